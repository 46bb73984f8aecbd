// The widgets of the main window: the pager with each tab's buttons, the nine work panels, the
// grids and edits, the status bar and the wait panel; and the wiring of every button and grid
// event to its handler.
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "main/grid_view.h"
#include "main/group_header.h"
#include "main/qt_text.h"
#include "main/tf1.h"
#include "pages/checklist.h"
#include "pages/grid1.h"
#include "pages/grid2.h"
#include "pages/grid3.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "survey/records.h"

namespace quorvi {

namespace {

QPushButton* Button(QWidget* parent, QLayout* layout, const char* name, const char* caption) {
  auto* b = new QPushButton(Utf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(b);
  return b;
}

QLabel* Label(const char* name, const char* caption, QWidget* parent = nullptr) {
  auto* l = new QLabel(Utf8(caption), parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

QWidget* Panel(const char* name, QWidget* parent = nullptr) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// A drawing panel: the frame docked into it fills it.
QWidget* DrawPanel(const char* name) {
  QWidget* w = Panel(name);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  w->setMinimumSize(100, 100);
  return w;
}

// A page group "n / N" with its four navigation buttons.
QWidget* PageGroup(const char* name, QLabel*& current, QLabel*& count, const char* prev, const char* next,
                   const char* last, const char* first, QPushButton* buttons[4], const char* current_name,
                   const char* count_name) {
  auto* group = new QGroupBox;
  group->setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(group);
  layout->setContentsMargins(6, 2, 6, 2);
  current = Label(current_name, "1");
  count = Label(count_name, "1");
  layout->addWidget(current);
  layout->addWidget(Label("", "/"));
  layout->addWidget(count);
  buttons[0] = Button(group, layout, prev, "이전");
  buttons[1] = Button(group, layout, next, "다음");
  buttons[2] = Button(group, layout, last, "≫");
  buttons[3] = Button(group, layout, first, "≪");
  return group;
}

// Enter in a height edit applies the height.
class EnterFilter final : public QObject {
 public:
  EnterFilter(TF1* form, QObject* parent) : QObject(parent), form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        form_->edTextHtKeyDown(13);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TF1* form_;
};

}  // namespace

void TF1::BuildWidgets() {
  setWindowTitle(Utf8("Quorvi 성과관리"));
  resize(1272, 823);
  setObjectName(QStringLiteral("F1"));

  // ---- grids ------------------------------------------------------------------------------
  Grid1 = grid1::Make();
  Grid2 = grid2::Make();
  Grid2X = grid2::MakeMarks();
  Grid3 = grid3::Make();
  GridChk = grid_chk::Make();
  GridCL = grid_cl::Make();

  GridRoles grid1_roles;
  Grid1View = new GridView(Grid1, grid1_roles);
  Grid1View->setObjectName(QStringLiteral("Grid1"));
  Grid1View->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid1View->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid1View->setFont(QFont(QStringLiteral("Tahoma")));
  Grid1View->SetColumnWidths(ColumnWidths(grid1::kColumns));

  GridRoles grid2_roles;
  grid2_roles.cell_color = [this](int col, int row, QColor& brush, QColor& font) {
    Grid2GetCellColor(row, col, brush, font);
  };
  grid2_roles.alignment = [this](int col, int row) { return Grid2GetAlignment(col, row); };
  grid2_roles.marks = &Grid2X;  // the check's marks colour the cells
  Grid2View = new GridView(Grid2, grid2_roles);
  Grid2View->setObjectName(QStringLiteral("Grid2"));
  Grid2View->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid2View->setSelectionMode(QAbstractItemView::SingleSelection);
  {
    std::vector<QString> captions;
    for (int c = 0; c < grid2::kColumnCount; ++c) captions.push_back(Utf8(grid2::HeadCaption(c)));
    std::vector<GroupHeader::Group> groups;
    for (const grid2::HeadGroup& g : grid2::kHeadGroups) groups.push_back({g.first, g.last, Utf8(g.caption)});
    auto* header = new GroupHeader(std::move(captions), std::move(groups), grid2::kHeadHeight, Grid2View);
    Grid2View->setHorizontalHeader(header);
  }
  Grid2View->SetColumnWidths(ColumnWidths(grid2::kColumns));

  GridRoles grid3_roles;
  grid3_roles.alignment = [this](int col, int row) { return Grid3GetAlignment(col, row); };
  Grid3View = new GridView(Grid3, grid3_roles);
  Grid3View->setObjectName(QStringLiteral("Grid3"));
  Grid3View->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid3View->SetColumnWidths(ColumnWidths(grid3::kColumns));

  GridRoles chk_roles;
  chk_roles.can_edit = [](int col, int row) { return row >= grid_chk::kLimitsRow && col > grid_chk::kFixed; };
  chk_roles.combo_items = [this](int col, int row) {
    QStringList items;
    if (GridChkGetEditorType(col, row)) {
      for (const std::string& mode : SolutionModes) items << qt_text(mode);
    }
    return items;
  };
  chk_roles.alignment = [](int, int) { return Qt::AlignHCenter | Qt::AlignVCenter; };
  GridChkView = new GridView(GridChk, chk_roles);
  GridChkView->setObjectName(QStringLiteral("GridChk"));
  GridChkView->SetColumnWidths(ColumnWidths(grid_chk::kColumns));
  GridChkView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GridChkView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GridChkView->verticalHeader()->setDefaultSectionSize(30);
  GridChkView->setFixedHeight(30 + 26 + 2 * GridChkView->frameWidth());
  GridChkView->setFixedWidth(WidthOfColumns(grid_chk::kColumns, 0, grid_chk::kColumnCount - 1) +
                             2 * GridChkView->frameWidth());

  GridRoles cl_roles;
  cl_roles.can_edit = [this](int col, int row) { return GridCLCanEditCell(row, col); };
  cl_roles.alignment = [this](int col, int row) { return GridCLGetAlignment(col, row); };
  cl_roles.max_bytes = [](int col, int) { return col == grid_cl::kRemark ? kRemarkBytes : std::size_t{0}; };
  GridCLView = new GridView(GridCL, cl_roles);
  GridCLView->setObjectName(QStringLiteral("GridCL"));
  GridCLView->SetColumnWidths(ColumnWidths(grid_cl::kColumns));
  GridCLView->verticalHeader()->setDefaultSectionSize(36);
  GridCLView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::SelectedClicked);

  // ---- the ribbon: tabs, each tab's buttons, the toolbar ------------------------------------
  auto* central = new QWidget;
  central->setObjectName(QStringLiteral("central"));
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 0);
  column->setSpacing(2);

  auto* ribbon = new QHBoxLayout;
  aPager1 = new QTabBar;
  aPager1->setObjectName(QStringLiteral("aPager1"));
  aPager1->setExpanding(false);
  const char* tabs[kPageCount] = {"측량자료",       "위성측량부", "네트워크 RTK",
                                  "단일기준국 RTK", "표고계산부", "네트워크 RTK(VRS) 관측기록부",
                                  "성과표",         "네트워크 RTK 체크리스트", "도면"};
  for (const char* caption : tabs) aPager1->addTab(Utf8(caption));
  ribbon->addWidget(aPager1);
  ribbon->addStretch(1);
  auto tool = [&](const char* name, const char* caption, const char* hint, bool checkable) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(Utf8(caption));
    if (hint != nullptr) b->setToolTip(Utf8(hint));
    b->setCheckable(checkable);
    b->setFocusPolicy(Qt::NoFocus);
    ribbon->addWidget(b);
    return b;
  };
  btn_PrtSetting = tool("btn_PrtSetting", "프린터 설정", "프린터 설정", false);
  QToolButton* save = tool("AdvGlowButton5", "자료 저장", "자료 저장", false);
  QToolButton* open = tool("AdvGlowButton20", "자료 열기", "자료 열기", false);
  btnSG = tool("btnSG", "공공 기준점 성과", nullptr, true);
  btnSH = tool("btnSH", "공공 현황 성과", nullptr, true);
  btnSJ = tool("btnSJ", "지적 성과", nullptr, true);
  QToolButton* help = tool("AdvGlowButton14", "도움말", nullptr, false);
  column->addLayout(ribbon);

  auto* tools = new QStackedWidget;
  tools->setObjectName(QStringLiteral("PageTools"));
  tools->setFixedHeight(74);
  column->addWidget(tools);
  for (int page = 0; page < kPageCount; ++page) {
    PageTools[static_cast<std::size_t>(page)] = new QWidget;
    auto* row = new QHBoxLayout(PageTools[static_cast<std::size_t>(page)]);
    row->setContentsMargins(2, 2, 2, 2);
    tools->addWidget(PageTools[static_cast<std::size_t>(page)]);
  }
  auto tools_of = [&](int page) { return PageTools[static_cast<std::size_t>(page)]; };
  auto row_of = [&](int page) { return static_cast<QHBoxLayout*>(tools_of(page)->layout()); };

  // Page 0.
  QPushButton* b1 = Button(tools_of(0), row_of(0), "AdvGlowButton1", "측량파일 열기");
  QPushButton* b3 = Button(tools_of(0), row_of(0), "AdvGlowButton3", "DXF 저장");
  QPushButton* b4 = Button(tools_of(0), row_of(0), "AdvGlowButton4", "엑셀 (XLS) 저장");
  {
    auto* group = new QGroupBox(Utf8("글자크기"));
    group->setObjectName(QStringLiteral("AdvGroupBox1"));
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(6, 2, 6, 2);
    edTextHt = make_edit("edTextHt", nullptr);
    edTextHt->setPlaceholderText(QStringLiteral("0.0000"));
    edTextHt->setMinimumWidth(140);
    layout->addWidget(edTextHt);
    Button(group, layout, "AdvGlowButton17", "적용");  // the cadastral kind has no re-labelling
    row_of(0)->addWidget(group);
  }
  // Page 1.
  QPushButton* b11 = Button(tools_of(1), row_of(1), "AdvGlowButton11", "인쇄");
  QPushButton* b6 = Button(tools_of(1), row_of(1), "AdvGlowButton6", "자료 입력");
  QPushButton* b7 = Button(tools_of(1), row_of(1), "AdvGlowButton7", "엑셀 (XLS) 저장");
  // Page 2.
  QPushButton* b8 = Button(tools_of(2), row_of(2), "AdvGlowButton8", "자료 입력");
  QPushButton* b9 = Button(tools_of(2), row_of(2), "AdvGlowButton9", "엑셀 (XLS) 저장");
  QPushButton* b10 = Button(tools_of(2), row_of(2), "AdvGlowButton10", "인쇄");
  QPushButton* b12 = Button(tools_of(2), row_of(2), "AdvGlowButton12", "현재면 인쇄");
  QPushButton* nav6[4];
  gPGP6 = PageGroup("gPGP6", lblPnoP6, lblPgCntP6, "btnGoSP6", "btnGoNP6", "btnGoEndP6", "btnGoStartP6", nav6,
                    "lblPnoP6", "lblPgCntP6");
  row_of(2)->addWidget(gPGP6);
  gPGP6->hide();
  // Page 3.
  QPushButton* b2 = Button(tools_of(3), row_of(3), "AdvGlowButton2", "자료 입력");
  QPushButton* b27 = Button(tools_of(3), row_of(3), "AdvGlowButton27", "엑셀 (XLS) 저장");
  QPushButton* b28 = Button(tools_of(3), row_of(3), "AdvGlowButton28", "인쇄");
  QPushButton* b29 = Button(tools_of(3), row_of(3), "AdvGlowButton29", "현재면 인쇄");
  QPushButton* nav7[4];
  gPGP7 = PageGroup("gPGP7", lblPnoP7, lblPgCntP7, "AdvGlowButton21", "AdvGlowButton22", "AdvGlowButton23",
                    "AdvGlowButton24", nav7, "lblPnoP7", "lblPgCntP7");
  row_of(3)->addWidget(gPGP7);
  gPGP7->hide();
  // Page 4.
  QPushButton* b18 = Button(tools_of(4), row_of(4), "AdvGlowButton18", "엑셀 (XLS) 저장");
  QPushButton* b19 = Button(tools_of(4), row_of(4), "AdvGlowButton19", "인쇄");
  QPushButton* b13 = Button(tools_of(4), row_of(4), "AdvGlowButton13", "자료 입력");
  // Page 5.
  QPushButton* b25 = Button(tools_of(5), row_of(5), "AdvGlowButton25", "측량파일 열기");
  QPushButton* b30 = Button(tools_of(5), row_of(5), "AdvGlowButton30", "엑셀 (XLS) 저장");
  QPushButton* chksave = Button(tools_of(5), row_of(5), "btn_chksave_Pnl_6", "규정 저장");
  QPushButton* chk = Button(tools_of(5), row_of(5), "btn_chk_Pnl_6", "규정 검사 ");
  QPushButton* receivers = Button(tools_of(5), row_of(5), "btn_Pnl_6_Save_Def", "수신기 정보 관리");
  // Page 7.
  QPushButton* apply8 = Button(tools_of(7), row_of(7), "btn_pnl_8_apply", "체크리스트 적용");
  QPushButton* nav8[4];
  ag_pnl_8 = PageGroup("ag_pnl_8", lbl_c_pnl_8, lbl_a_pnl_8, "btn_p_pnl_8", "btn_n_pnl_8", "btn_l_pnl_8",
                       "btn_f_pnl_8", nav8, "lbl_c_pnl_8", "lbl_a_pnl_8");
  lbl_c_pnl_8->setText(QStringLiteral("0"));
  lbl_a_pnl_8->setText(QStringLiteral("0"));
  row_of(7)->addWidget(ag_pnl_8);
  // Page 8.
  QPushButton* b15 = nullptr;
  {
    auto* group = new QGroupBox(Utf8("글자크기"));
    group->setObjectName(QStringLiteral("AdvGroupBox2"));
    auto* layout = new QHBoxLayout(group);
    edTexCdftHt = make_edit("edTexCdftHt", nullptr);
    edTexElttHt = make_edit("edTexElttHt", nullptr);
    layout->setContentsMargins(6, 2, 6, 2);
    edTexCdftHt->setPlaceholderText(QStringLiteral("0.0000"));
    edTexElttHt->setPlaceholderText(QStringLiteral("0.0000"));
    edTexCdftHt->setMinimumWidth(140);
    edTexElttHt->setMinimumWidth(140);
    layout->addWidget(edTexCdftHt);
    layout->addWidget(edTexElttHt);
    b15 = Button(group, layout, "AdvGlowButton15", "적용");
    row_of(8)->addWidget(group);
  }
  QPushButton* b16 = Button(tools_of(8), row_of(8), "AdvGlowButton16", "DXF 저장");
  for (int page = 0; page < kPageCount; ++page) row_of(page)->addStretch(1);

  // ---- the work area: one panel per page over the same place --------------------------------
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("WorkArea"));
  auto* stack = new QGridLayout(area);
  stack->setContentsMargins(0, 0, 0, 0);
  column->addWidget(area, 1);

  // Page 0: the survey data list above the survey drawing.
  Pnl0 = Panel("Pnl0");
  {
    auto* layout = new QVBoxLayout(Pnl0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid1View, 2);
    PanelDraw = DrawPanel("PanelDraw");
    layout->addWidget(PanelDraw, 3);
  }
  auto drawing_page = [&](const char* name, QWidget*& panel, const char* draw_name) {
    QWidget* page = Panel(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    panel = DrawPanel(draw_name);
    layout->addWidget(panel);
    return page;
  };
  Pnl4 = drawing_page("Pnl4", PanelDraw4, "PanelDraw4");
  Pnl6 = drawing_page("Pnl6", PanelDraw6, "PanelDraw6");
  Pnl7 = drawing_page("Pnl7", PanelDraw7, "PanelDraw7");
  Pnl14 = drawing_page("Pnl14", PanelDraw14, "PanelDraw14");

  // Page 5: the limits row, the thirteen header edits, the VRS record.
  QPushButton* panel27 = nullptr;
  Pnl_6 = Panel("Pnl_6");
  {
    auto* layout = new QVBoxLayout(Pnl_6);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* t1 = Panel("Pnl_6T1");
    auto* t1_layout = new QHBoxLayout(t1);
    t1_layout->addStretch(1);
    t1_layout->addWidget(GridChkView);
    t1_layout->addStretch(1);
    layout->addWidget(t1);

    auto* t2 = Panel("Pnl_6T2");
    auto* t2_layout = new QHBoxLayout(t2);
    auto* t21 = Panel("Pnl_6T21");
    auto* grid = new QGridLayout(t21);
    grid->setContentsMargins(0, 0, 0, 0);
    struct Field {
      QLineEdit** edit;
      const char* name;
      const char* caption;
      int row;
      int col;
    };
    const Field fields[] = {{&Edit5, "Edit5", "작업명", 0, 0},
                            {&Edit4, "Edit4", "관측일자", 0, 1},
                            {&Edit3, "Edit3", "관측자", 0, 2},
                            {&Edit2, "Edit2", "관측지점명", 1, 0},
                            {&Edit1, "Edit1", "작업시작시간", 1, 1},
                            {&Edit6, "Edit6", "작업종료시간", 1, 2},
                            {&Edit7, "Edit7", "GNSS 수신기 제조사/모델", 2, 0},
                            {&Edit8, "Edit8", "GNSS 수신기 일련번호", 2, 1},
                            {&Edit12, "Edit12", "펌웨어Ver.", 2, 2},
                            {&Edit9, "Edit9", "안테나 제조사/모델", 3, 0},
                            {&Edit10, "Edit10", "안테나 일련번호", 3, 1},
                            {&Edit11, "Edit11", "안테나고", 3, 2},
                            {&Edit13, "Edit13", "비고", 4, 0}};
    for (const Field& f : fields) {
      *f.edit = make_edit(f.name, nullptr);
      grid->addWidget(Label("", f.caption), f.row, f.col * 3);
      grid->addWidget(*f.edit, f.row, f.col * 3 + 1);
    }
    panel27 = new QPushButton(QStringLiteral("..."));
    panel27->setObjectName(QStringLiteral("Panel27"));
    panel27->setFixedWidth(28);
    grid->addWidget(panel27, 2, 2);
    rb1 = new QRadioButton(Utf8("수직"));
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(Utf8("사거리"));
    rb2->setObjectName(QStringLiteral("rb2"));
    rb1->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rb1);
    radios->addWidget(rb2);
    grid->addLayout(radios, 3, 8);
    t2_layout->addStretch(1);
    t2_layout->addWidget(t21);
    t2_layout->addStretch(1);
    layout->addWidget(t2);
    layout->addWidget(Grid2View, 1);
  }

  // Page 6: the results table under its two captions.
  Pnl_7 = Panel("Pnl_7");
  {
    auto* layout = new QVBoxLayout(Pnl_7);
    auto* title = Label("Pnl_7T", "성과표");
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* heads = new QHBoxLayout;
    Pnl_7G = Label("Pnl_7G", "GRS80");
    Pnl_7P = Label("Pnl_7P", "투영평면좌표");
    for (QLabel* l : {Pnl_7G, Pnl_7P}) {
      l->setAlignment(Qt::AlignCenter);
      l->setFrameShape(QFrame::Box);
    }
    Pnl_7G->setFixedWidth(WidthOfColumns(grid3::kColumns, grid3::kGeodeticFirst, grid3::kGeodeticLast));
    Pnl_7P->setFixedWidth(WidthOfColumns(grid3::kColumns, grid3::kPlaneFirst, grid3::kPlaneLast));
    heads->addStretch(1);
    heads->addSpacing(0);
    heads->addWidget(Pnl_7G);
    heads->addWidget(Pnl_7P);
    heads->addStretch(1);
    layout->addLayout(heads);
    auto* grid_row = new QHBoxLayout;
    grid_row->addStretch(1);
    Grid3View->setFixedWidth(WidthOfColumns(grid3::kColumns, 0, grid3::kColumnCount - 1) + 4);
    grid_row->addWidget(Grid3View);
    grid_row->addStretch(1);
    layout->addLayout(grid_row, 1);
  }

  // Page 7: the point's fields over the checklist.
  Pnl_8 = Panel("Pnl_8");
  {
    auto* layout = new QVBoxLayout(Pnl_8);
    auto* t1 = Panel("Pnl_8T1");
    auto* fields = new QHBoxLayout(t1);
    Pnl_8_PtNo = Label("Pnl_8_PtNo", "");
    Pnl_8_PtNo->setFrameShape(QFrame::Box);
    Pnl_8_PtNo->setMinimumWidth(160);
    Pnl_8_DtStart = Label("Pnl_8_DtStart", "");
    Pnl_8_DtEnd = Label("Pnl_8_DtEnd", "");
    ed_8_DtStart = make_edit("ed_8_DtStart", nullptr);
    ed_8_DtEnd = make_edit("ed_8_DtEnd", nullptr);
    ed_8_DtStart->setReadOnly(true);
    ed_8_DtEnd->setReadOnly(true);
    ed_8_DtStart->setMinimumWidth(170);
    ed_8_DtEnd->setMinimumWidth(170);
    fields->addStretch(1);
    fields->addWidget(Label("", "관측 번호"));
    fields->addWidget(Pnl_8_PtNo);
    fields->addWidget(Label("", "관측 시작 시간"));
    fields->addWidget(Pnl_8_DtStart);
    fields->addWidget(ed_8_DtStart);
    fields->addWidget(Label("", "관측 종료 시간"));
    fields->addWidget(Pnl_8_DtEnd);
    fields->addWidget(ed_8_DtEnd);
    fields->addStretch(1);
    layout->addWidget(t1);
    auto* grid_row = new QHBoxLayout;
    grid_row->addStretch(1);
    GridCLView->setFixedWidth(WidthOfColumns(grid_cl::kColumns, 0, grid_cl::kColumnCount - 1) + 4);
    grid_row->addWidget(GridCLView);
    grid_row->addStretch(1);
    layout->addLayout(grid_row, 1);
  }

  // Page 8: the two point drawings, one shown at a time.
  Pnl_9 = Panel("Pnl_9");
  {
    auto* layout = new QGridLayout(Pnl_9);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelDraw_G = DrawPanel("PanelDraw_G");
    PanelDraw_S = DrawPanel("PanelDraw_S");
    layout->addWidget(PanelDraw_G, 0, 0);
    layout->addWidget(PanelDraw_S, 0, 0);
    PanelDraw_S->hide();
  }

  for (QWidget* panel : {Pnl0, Pnl4, Pnl6, Pnl7, Pnl14, Pnl_6, Pnl_7, Pnl_8, Pnl_9}) stack->addWidget(panel, 0, 0);

  PnlMsg = new QLabel(Utf8("잠시 기다려 주세요!"), area);
  PnlMsg->setObjectName(QStringLiteral("PnlMsg"));
  PnlMsg->setAlignment(Qt::AlignCenter);
  PnlMsg->setFrameShape(QFrame::Box);
  PnlMsg->setAutoFillBackground(true);
  PnlMsg->setFixedSize(300, 60);
  PnlMsg->hide();

  setCentralWidget(central);

  // ---- status bar ---------------------------------------------------------------------------
  StatusPanel0 = Label("StatusPanel0", "");
  StatusPanel1 = Label("StatusPanel1", "");
  StatusPanel0->setMinimumWidth(300);
  statusBar()->addWidget(StatusPanel0);
  statusBar()->addWidget(StatusPanel1, 1);

  // ---- wiring ---------------------------------------------------------------------------------
  auto on = [this](auto* button, void (TF1::*handler)()) {
    QObject::connect(button, &std::remove_pointer_t<decltype(button)>::clicked, this, [this, handler] { (this->*handler)(); });
  };
  on(b1, &TF1::AdvGlowButton1Click);
  on(b3, &TF1::AdvGlowButton3Click);
  on(b4, &TF1::AdvGlowButton4Click);
  on(b11, &TF1::AdvGlowButton11Click);
  on(b6, &TF1::AdvGlowButton6Click);
  on(b7, &TF1::AdvGlowButton7Click);
  on(b8, &TF1::AdvGlowButton8Click);
  on(b9, &TF1::AdvGlowButton9Click);
  on(b10, &TF1::AdvGlowButton10Click);
  on(b12, &TF1::AdvGlowButton12Click);
  on(nav6[0], &TF1::btnGoSP6Click);
  on(nav6[1], &TF1::btnGoNP6Click);
  on(nav6[2], &TF1::btnGoEndP6Click);
  on(nav6[3], &TF1::btnGoStartP6Click);
  on(b2, &TF1::AdvGlowButton2Click);
  on(b27, &TF1::AdvGlowButton27Click);
  on(b28, &TF1::AdvGlowButton28Click);
  on(b29, &TF1::AdvGlowButton29Click);
  on(nav7[0], &TF1::AdvGlowButton21Click);
  on(nav7[1], &TF1::AdvGlowButton22Click);
  on(nav7[2], &TF1::AdvGlowButton23Click);
  on(nav7[3], &TF1::AdvGlowButton24Click);
  on(b18, &TF1::AdvGlowButton18Click);
  on(b19, &TF1::AdvGlowButton19Click);
  on(b13, &TF1::AdvGlowButton13Click);
  on(b25, &TF1::AdvGlowButton25Click);
  on(b30, &TF1::AdvGlowButton30Click);
  on(chksave, &TF1::btn_chksave_Pnl_6Click);
  on(chk, &TF1::btn_chk_Pnl_6Click);
  on(receivers, &TF1::btn_Pnl_6_Save_DefClick);
  on(panel27, &TF1::Panel27Click);
  on(apply8, &TF1::btn_pnl_8_applyClick);
  on(nav8[0], &TF1::btn_p_pnl_8Click);
  on(nav8[1], &TF1::btn_n_pnl_8Click);
  on(nav8[2], &TF1::btn_l_pnl_8Click);
  on(nav8[3], &TF1::btn_f_pnl_8Click);
  on(b15, &TF1::AdvGlowButton15Click);
  on(b16, &TF1::AdvGlowButton16Click);
  on(btn_PrtSetting, &TF1::btn_PrtSettingClick);
  on(save, &TF1::AdvGlowButton5Click);
  on(open, &TF1::AdvGlowButton20Click);
  on(btnSG, &TF1::btnSGClick);
  on(btnSH, &TF1::btnSHClick);
  on(btnSJ, &TF1::btnSJClick);
  on(help, &TF1::AdvGlowButton14Click);

  auto* enter = new EnterFilter(this, this);
  for (QLineEdit* e : {edTextHt, edTexCdftHt, edTexElttHt}) e->installEventFilter(enter);

  Grid1View->on_select = [this](int col, int row) { Grid1SelectCell(col, row); };
  Grid1View->on_double_click = [this](int col, int row) { Grid1DblClickCell(row, col); };
  Grid2View->on_select = [this](int col, int row) { Grid2SelectCell(col, row); };
  Grid2View->on_exit = [this] { Grid2Exit(); };
  GridCLView->on_double_click = [this](int col, int row) { GridCLDblClickCell(row, col); };

  QObject::connect(aPager1, &QTabBar::currentChanged, this, [this, tools](int index) {
    const int from = current_page_;
    current_page_ = index;
    if (index >= 0 && index < kPageCount) tools->setCurrentIndex(index);
    Protect([&] {
      aPager1Changing(from, index);
      aPager1TabChanged();
    });
  });
}

}  // namespace quorvi
