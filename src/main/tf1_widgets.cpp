// The widgets of the main window: the grids, the nine work panels, the status bar and the wait
// panel around the tabs and tool rows that the table of command buttons gives
// (command_buttons.cpp); and the wiring of the edits, grid events and tabs to their handlers.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "main/command_buttons.h"
#include "main/grid_view.h"
#include "main/group_header.h"
#include "main/qt_text.h"
#include "main/tf1.h"
#include "main/vrs_header_edits.h"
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
  // Both public kinds' project files keep the limits.
  chk_roles.edited = [this](int, int) { DataModified.ChangedPublic(); };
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

  // ---- the tabs with the buttons beside them, and each page's tool row (command_buttons.cpp) ---
  auto* central = new QWidget;
  central->setObjectName(QStringLiteral("central"));
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 0);
  column->setSpacing(2);

  ButtonsByName buttons;
  QStackedWidget* tools = BuildCommandBars(*this, column, buttons);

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
    // Made row by row, so that the keyboard goes through the fields in reading order.
    std::vector<VrsHeaderEdit> fields(std::begin(kVrsHeaderEdits), std::end(kVrsHeaderEdits));
    std::sort(fields.begin(), fields.end(), [](const VrsHeaderEdit& a, const VrsHeaderEdit& b) {
      return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    for (const VrsHeaderEdit& f : fields) {
      this->*f.edit = make_edit(f.name, nullptr);
      // The project files keep every header text: what the user types needs a save, as a header
      // dialog's "적 용" does; the receiver, which both public kinds show, a save of each. The
      // program's own fills of the edits are no typing.
      const bool shared = f.role == VrsHeaderRole::kReceiver;
      QObject::connect(this->*f.edit, &QLineEdit::textEdited, this, [this, shared] {
        if (shared) {
          DataModified.ChangedPublic();
        } else {
          DataModified.Changed(header_kind_, kHeaderChanged);
        }
      });
      grid->addWidget(Label("", f.caption), f.row, f.column * 3);
      grid->addWidget(this->*f.edit, f.row, f.column * 3 + 1);
    }
    QAbstractButton* panel27 = buttons.at("Panel27");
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

  // One minimum size for the window, that of its largest page in its fullest row of buttons: the
  // hidden pages, the printer button of the cadastral kind and the page groups of the records
  // keep their room while hidden. Otherwise the minimum changes with the page and the kind, and a
  // window made small on one page leaves the next with less than it needs: its panel is squeezed
  // and the tab strip slides under the buttons beside it. The hidden button and groups stand next
  // to their row's stretch, so their kept room only widens the empty space there.
  const std::initializer_list<QWidget*> kept_room = {Pnl0,  Pnl4,  Pnl6,  Pnl7, Pnl14,          Pnl_6,
                                                     Pnl_7, Pnl_8, Pnl_9, btn_PrtSetting, gPGP6, gPGP7};
  for (QWidget* kept : kept_room) {
    QSizePolicy policy = kept->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    kept->setSizePolicy(policy);
  }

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

  // ---- wiring: the buttons are wired as they are made; here the edits, grids and tabs ---------
  auto* enter = new EnterFilter(this, this);
  for (QLineEdit* e : {edTextHt, edTexCdftHt, edTexElttHt}) e->installEventFilter(enter);

  Grid1View->on_select = [this](int col, int row) { Grid1SelectCell(col, row); };
  Grid1View->on_double_click = [this](int col, int row) { Grid1DblClickCell(row, col); };
  Grid2View->on_select = [this](int col, int row) { Grid2SelectCell(col, row); };
  Grid2View->on_exit = [this] { Grid2Exit(); };
  GridCLView->on_double_click = [this](int col, int row) { GridCLDblClickCell(row, col); };
  QObject::connect(rb2, &QRadioButton::toggled, this, [this](bool) { HeightMethodChanged(); });

  page_tools_ = tools;
  QObject::connect(aPager1, &QTabBar::currentChanged, this, [this](int index) { PageChosen(index); });
}

}  // namespace quorvi
