// The baseline of the start benchmark: a plain Qt program with the main window's widgets and
// nothing else (no splash, no translations, no settings, no drawings, no printer): the ribbon of
// nine tabs with the toolbar, each tab's buttons, the nine work panels with their tables and
// edits, and the status bar, opened on the same page at the same size.
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <vector>

namespace {

// Every caption passes through here, so the Hangul string literals are decoded as UTF-8 into the
// QString the widgets show.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The page must already carry a QHBoxLayout, because the cast is not checked; only the nine tool
// pages built in main get one. Each button is added without a parent and is reparented to the page
// by the layout.
void Buttons(QWidget* page, std::initializer_list<const char*> captions) {
  auto* row = static_cast<QHBoxLayout*>(page->layout());
  for (const char* caption : captions) row->addWidget(new QPushButton(Utf8(caption)));
}

// The page counter "1 / 1" as three labels, then four navigation buttons, boxed together; tool
// pages 2, 3 and 7 each get their own copy.
QGroupBox* PageGroup() {
  auto* group = new QGroupBox;
  auto* layout = new QHBoxLayout(group);
  layout->setContentsMargins(6, 2, 6, 2);
  for (const char* caption : {"1", "/", "1"}) layout->addWidget(new QLabel(Utf8(caption)));
  for (const char* caption : {"이전", "다음", "≫", "≪"}) layout->addWidget(new QPushButton(Utf8(caption)));
  return group;
}

// Makes a table of `rows` rows and one column per head. Widths are applied only to the first
// min(widths.size(), columns) columns: a surplus width is ignored, and a missing one leaves Qt's
// default width.
QTableWidget* Table(int rows, std::initializer_list<const char*> heads, const std::vector<int>& widths) {
  auto* table = new QTableWidget(rows, static_cast<int>(heads.size()));
  QStringList labels;
  for (const char* head : heads) labels << Utf8(head);
  table->setHorizontalHeaderLabels(labels);
  for (int c = 0; c < static_cast<int>(widths.size()) && c < table->columnCount(); ++c) {
    table->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  }
  return table;
}

// An empty widget of at least 100x100 with no margins stands where a drawing would be. It fills
// pages 1 to 4 and 8 and the lower part of the survey panel.
QWidget* DrawingPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* drawing = new QWidget;
  drawing->setMinimumSize(100, 100);
  layout->addWidget(drawing);
  return page;
}

// An empty edit showing only a placeholder, kept at least 140 pixels wide so the "0.0000" text
// fits.
QLineEdit* HeightEdit() {
  auto* edit = new QLineEdit;
  edit->setPlaceholderText(QStringLiteral("0.0000"));
  edit->setMinimumWidth(140);
  return edit;
}

}  // namespace

// Builds the whole window, shows it, and runs the event loop until the window is closed or the
// process is killed.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(Utf8("Quorvi 성과관리"));
  // The same 1272x823 size the main-window benchmark gives the real form, so both lay out the same
  // area.
  window.resize(1272, 823);

  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 0);
  column->setSpacing(2);

  // The ribbon: the nine tabs and the toolbar.
  auto* ribbon = new QHBoxLayout;
  auto* tabs = new QTabBar;
  // Tabs keep their text width instead of filling the row, which leaves room for the stretch and
  // the tool buttons.
  tabs->setExpanding(false);
  for (const char* caption : {"측량자료", "위성측량부", "네트워크 RTK", "단일기준국 RTK", "표고계산부",
                              "네트워크 RTK(VRS) 관측기록부", "성과표", "네트워크 RTK 체크리스트", "도면"}) {
    tabs->addTab(Utf8(caption));
  }
  ribbon->addWidget(tabs);
  ribbon->addStretch(1);
  for (const char* caption :
       {"프린터 설정", "자료 저장", "자료 열기", "공공 기준점 성과", "공공 현황 성과", "지적 성과", "도움말"}) {
    auto* tool = new QToolButton;
    tool->setText(Utf8(caption));
    ribbon->addWidget(tool);
  }
  column->addLayout(ribbon);

  // Each tab's buttons.
  auto* tools = new QStackedWidget;
  // A fixed height keeps the button strip from taking space from the work area, which gets all the
  // stretch further down.
  tools->setFixedHeight(74);
  column->addWidget(tools);
  // Nine pages indexed like the tabs; page 6 gets no buttons and ends up holding only its stretch.
  QWidget* page_tools[9];
  for (QWidget*& page : page_tools) {
    page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    tools->addWidget(page);
  }
  Buttons(page_tools[0], {"측량파일 열기", "DXF 저장", "엑셀 (XLS) 저장"});
  {
    auto* group = new QGroupBox(Utf8("글자크기"));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(HeightEdit());
    layout->addWidget(new QPushButton(Utf8("적용")));
    page_tools[0]->layout()->addWidget(group);
  }
  Buttons(page_tools[1], {"인쇄", "자료 입력", "엑셀 (XLS) 저장"});
  Buttons(page_tools[2], {"자료 입력", "엑셀 (XLS) 저장", "인쇄", "현재면 인쇄"});
  page_tools[2]->layout()->addWidget(PageGroup());
  Buttons(page_tools[3], {"자료 입력", "엑셀 (XLS) 저장", "인쇄", "현재면 인쇄"});
  page_tools[3]->layout()->addWidget(PageGroup());
  Buttons(page_tools[4], {"엑셀 (XLS) 저장", "인쇄", "자료 입력"});
  Buttons(page_tools[5], {"측량파일 열기", "엑셀 (XLS) 저장", "규정 저장", "규정 검사 ", "수신기 정보 관리"});
  Buttons(page_tools[7], {"체크리스트 적용"});
  page_tools[7]->layout()->addWidget(PageGroup());
  {
    auto* group = new QGroupBox(Utf8("글자크기"));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(HeightEdit());
    layout->addWidget(HeightEdit());
    layout->addWidget(new QPushButton(Utf8("적용")));
    // The font-size group goes in before the DXF button, so on page 8 the button sits to its
    // right.
    page_tools[8]->layout()->addWidget(group);
  }
  Buttons(page_tools[8], {"DXF 저장"});
  // This must come after every widget is added: a stretch placed earlier would push the later
  // buttons to the right edge.
  for (QWidget* page : page_tools) static_cast<QHBoxLayout*>(page->layout())->addStretch(1);

  // The work area: one panel per page over the same place.
  auto* area = new QWidget;
  // Every panel is put in cell (0,0) of this grid, so the panels overlap and only the one not
  // hidden shows.
  auto* stack = new QGridLayout(area);
  stack->setContentsMargins(0, 0, 0, 0);
  column->addWidget(area, 1);
  std::vector<QWidget*> panels;

  auto* survey = new QWidget;
  {
    auto* layout = new QVBoxLayout(survey);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Table(0,
                            {"", "번호", "시작시간", "종료시간", "에포크", "수평정밀도", "수직정밀도", "X", "Y", "H",
                             "PDOP", "HDOP", "VDOP", "비고"},
                            {35, 80, 80, 80, 50, 70, 70, 100, 100, 70, 50, 50, 50, 112}),
                      2);
    layout->addWidget(DrawingPage(), 3);
  }
  panels = {survey, DrawingPage(), DrawingPage(), DrawingPage(), DrawingPage()};

  auto* vrs = new QWidget;
  {
    auto* layout = new QVBoxLayout(vrs);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* limits = Table(1,
                         {"PDOP (미만)", "위성수 (이상)", "수평 RMS (미만)", "수직 RMS (미만)", "수평 표준편차 (미만)",
                          "수직 표준편차 (미만)", "측위 모드 (이상)"},
                         {100, 100, 110, 110, 130, 130, 120});
    // The width is the vertical header's 20 plus the seven column widths
    // (100+100+110+110+130+130+120 = 800), plus both frame sides, giving 820 plus frames. The
    // height is the header's 30 plus one 26-pixel row, so no scroll bar is ever needed.
    limits->setFixedSize(20 + 100 + 100 + 110 + 110 + 130 + 130 + 120 + 2 * limits->frameWidth(),
                         30 + 26 + 2 * limits->frameWidth());
    limits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    limits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* limits_row = new QHBoxLayout;
    limits_row->addStretch(1);
    limits_row->addWidget(limits);
    limits_row->addStretch(1);
    layout->addLayout(limits_row);

    auto* fields = new QGridLayout;
    const char* captions[] = {"작업명",     "관측일자",           "관측자",          "관측지점명",
                              "작업시작시간", "작업종료시간",        "GNSS 수신기 제조사/모델", "GNSS 수신기 일련번호",
                              "펌웨어Ver.", "안테나 제조사/모델", "안테나 일련번호",  "안테나고",
                              "비고"};
    // Three captions per grid row, each followed by its edit: caption i goes to row i/3, column
    // (i%3)*3. For example, i = 7 lands at row 2, column 3, and i = 12 ("비고") at row 4, column 0.
    for (int i = 0; i < 13; ++i) {
      fields->addWidget(new QLabel(Utf8(captions[i])), i / 3, (i % 3) * 3);
      fields->addWidget(new QLineEdit, i / 3, (i % 3) * 3 + 1);
    }
    auto* more = new QPushButton(QStringLiteral("..."));
    more->setFixedWidth(28);
    // Cell (2,2) sits right after the edit of caption 6, the receiver model.
    fields->addWidget(more, 2, 2);
    auto* radios = new QHBoxLayout;
    auto* vertical = new QRadioButton(Utf8("수직"));
    vertical->setChecked(true);
    radios->addWidget(vertical);
    radios->addWidget(new QRadioButton(Utf8("사거리")));
    // Row 3 holds captions 9 to 11, and caption 11 (antenna height) has its edit at column 7, so
    // these radios sit beside it.
    fields->addLayout(radios, 3, 8);
    auto* fields_row = new QHBoxLayout;
    fields_row->addStretch(1);
    fields_row->addLayout(fields);
    fields_row->addStretch(1);
    layout->addLayout(fields_row);
    layout->addWidget(Table(0,
                            {"", "관측 ID", "세션\n번호", "관측 시작", "관측 종료", "PDOP", "Epoch", "위성수", "N(X)",
                             "E(Y)", "H", "N(X)", "E(Y)", "H (타원체고)", "N(X)", "E(Y)", "H (타원체고)", "비고", "", "",
                             "", "", ""},
                            {30, 90, 40, 80, 80, 50, 50, 50, 60, 60, 60, 90, 90, 81, 90, 90, 81, 69, 28, 90, 90, 90, 90}),
                      1);
  }
  panels.push_back(vrs);

  auto* results = new QWidget;
  {
    auto* layout = new QVBoxLayout(results);
    layout->addWidget(new QLabel(Utf8("성과표")));
    layout->addWidget(Table(0, {"", "측점", "위도", "경도", "타원체고(m)", "N(X) 좌표(m)", "E(Y)좌표(m)"},
                            {40, 120, 120, 120, 120, 120, 118}),
                      1);
  }
  panels.push_back(results);

  auto* checklist = new QWidget;
  {
    auto* layout = new QVBoxLayout(checklist);
    layout->addWidget(new QLineEdit);
    layout->addWidget(Table(12, {"번호", "항목", "확인", "비고"}, {40, 700, 60, 122}), 1);
  }
  panels.push_back(checklist);
  panels.push_back(DrawingPage());

  for (QWidget* panel : panels) {
    stack->addWidget(panel, 0, 0);
    panel->hide();
  }
  window.setCentralWidget(central);
  window.statusBar()->addWidget(new QLabel, 1);

  // Opened on the VRS record with the five document tabs hidden, as the program opens.
  tabs->setCurrentIndex(5);
  for (int page = 0; page <= 4; ++page) tabs->setTabVisible(page, false);
  tools->setCurrentIndex(5);
  panels[5]->show();
  window.show();
  return app.exec();
}
