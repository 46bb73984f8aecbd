/*
 * Builds the main window's tab bar, the buttons beside it and one tool row per page from the
 * kButtons table, and later enables a page group's paging buttons from the same table.
 * BuildCommandBars makes each entry's button with MakeButton, wires its click to the form's
 * RunCommand with the entry's caption and handler, and places the button by its place. A group box
 * is made by ToolGroup at its group's first button, which also stores the box, its labels or its
 * height edits into the form. EnablePageButtons finds the buttons again by object name inside a
 * group box, so the group and button names must match the table.
 */
#include "main/command_buttons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string_view>

#include "dialogs/form_support.h"
#include "main/qt_text.h"
#include "main/tf1.h"

namespace quorvi {

namespace {

using B = CommandButton;

// The tabs, by page.
constexpr const char* kPageCaptions[kPageCount] = {
    "측량자료", "위성측량부",   "네트워크 RTK", "단일기준국 RTK", "표고계산부", "네트워크 RTK(VRS) 관측기록부",
    "성과표",   "네트워크 RTK 체크리스트", "도면"};
// A page left out of the list would have no caption.
static_assert(std::all_of(std::begin(kPageCaptions), std::end(kPageCaptions), [](const char* c) { return c != nullptr; }),
              "every page has its tab caption");

// clang-format off
constexpr CommandButton kButtons[] = {
  // name                   place      page             group         caption              handler                      hint           checkable
  {"btn_PrtSetting",        B::kRibbon, -1,             nullptr,      "프린터 설정",        &TF1::btn_PrtSettingClick,     "프린터 설정", false},
  {"AdvGlowButton5",        B::kRibbon, -1,             nullptr,      "자료 저장",          &TF1::AdvGlowButton5Click,     "자료 저장",   false},
  {"AdvGlowButton20",       B::kRibbon, -1,             nullptr,      "자료 열기",          &TF1::AdvGlowButton20Click,    "자료 열기",   false},
  {"btnSG",                 B::kRibbon, -1,             nullptr,      "공공 기준점 성과",    &TF1::btnSGClick,              nullptr,       true},
  {"btnSH",                 B::kRibbon, -1,             nullptr,      "공공 현황 성과",      &TF1::btnSHClick,              nullptr,       true},
  {"btnSJ",                 B::kRibbon, -1,             nullptr,      "지적 성과",          &TF1::btnSJClick,              nullptr,       true},
  {"AdvGlowButton14",       B::kRibbon, -1,             nullptr,      "도움말",             &TF1::AdvGlowButton14Click,    nullptr,       false},

  {"AdvGlowButton1",        B::kTools, pgSurveyData,    nullptr,      "측량파일 열기",       &TF1::AdvGlowButton1Click,     nullptr, false},
  {"AdvGlowButton3",        B::kTools, pgSurveyData,    nullptr,      "DXF 저장",           &TF1::AdvGlowButton3Click,     nullptr, false},
  {"AdvGlowButton4",        B::kTools, pgSurveyData,    nullptr,      "엑셀 (XLS) 저장",     &TF1::AdvGlowButton4Click,     nullptr, false},
  {"AdvGlowButton17",       B::kTools, pgSurveyData,    "AdvGroupBox1", "적용",             &TF1::AdvGlowButton17Click,    nullptr, false},

  {"AdvGlowButton11",       B::kTools, pgSurveyBook,    nullptr,      "인쇄",               &TF1::AdvGlowButton11Click,    nullptr, false},
  {"AdvGlowButton6",        B::kTools, pgSurveyBook,    nullptr,      "자료 입력",          &TF1::AdvGlowButton6Click,     nullptr, false},
  {"AdvGlowButton7",        B::kTools, pgSurveyBook,    nullptr,      "엑셀 (XLS) 저장",     &TF1::AdvGlowButton7Click,     nullptr, false},

  {"AdvGlowButton8",        B::kTools, pgNetworkRtk,    nullptr,      "자료 입력",          &TF1::AdvGlowButton8Click,     nullptr, false},
  {"AdvGlowButton9",        B::kTools, pgNetworkRtk,    nullptr,      "엑셀 (XLS) 저장",     &TF1::AdvGlowButton9Click,     nullptr, false},
  {"AdvGlowButton10",       B::kTools, pgNetworkRtk,    nullptr,      "인쇄",               &TF1::AdvGlowButton10Click,    nullptr, false},
  {"AdvGlowButton12",       B::kTools, pgNetworkRtk,    nullptr,      "현재면 인쇄",         &TF1::AdvGlowButton12Click,    nullptr, false},
  {"btnGoSP6",              B::kTools, pgNetworkRtk,    "gPGP6",      "이전",               &TF1::btnGoSP6Click,           nullptr, false},
  {"btnGoNP6",              B::kTools, pgNetworkRtk,    "gPGP6",      "다음",               &TF1::btnGoNP6Click,           nullptr, false},
  {"btnGoEndP6",            B::kTools, pgNetworkRtk,    "gPGP6",      "≫",                  &TF1::btnGoEndP6Click,         nullptr, false},
  {"btnGoStartP6",          B::kTools, pgNetworkRtk,    "gPGP6",      "≪",                  &TF1::btnGoStartP6Click,       nullptr, false},

  {"AdvGlowButton2",        B::kTools, pgSingleBaseRtk, nullptr,      "자료 입력",          &TF1::AdvGlowButton2Click,     nullptr, false},
  {"AdvGlowButton27",       B::kTools, pgSingleBaseRtk, nullptr,      "엑셀 (XLS) 저장",     &TF1::AdvGlowButton27Click,    nullptr, false},
  {"AdvGlowButton28",       B::kTools, pgSingleBaseRtk, nullptr,      "인쇄",               &TF1::AdvGlowButton28Click,    nullptr, false},
  {"AdvGlowButton29",       B::kTools, pgSingleBaseRtk, nullptr,      "현재면 인쇄",         &TF1::AdvGlowButton29Click,    nullptr, false},
  {"AdvGlowButton21",       B::kTools, pgSingleBaseRtk, "gPGP7",      "이전",               &TF1::AdvGlowButton21Click,    nullptr, false},
  {"AdvGlowButton22",       B::kTools, pgSingleBaseRtk, "gPGP7",      "다음",               &TF1::AdvGlowButton22Click,    nullptr, false},
  {"AdvGlowButton23",       B::kTools, pgSingleBaseRtk, "gPGP7",      "≫",                  &TF1::AdvGlowButton23Click,    nullptr, false},
  {"AdvGlowButton24",       B::kTools, pgSingleBaseRtk, "gPGP7",      "≪",                  &TF1::AdvGlowButton24Click,    nullptr, false},

  {"AdvGlowButton18",       B::kTools, pgElevationBook, nullptr,      "엑셀 (XLS) 저장",     &TF1::AdvGlowButton18Click,    nullptr, false},
  {"AdvGlowButton19",       B::kTools, pgElevationBook, nullptr,      "인쇄",               &TF1::AdvGlowButton19Click,    nullptr, false},
  {"AdvGlowButton13",       B::kTools, pgElevationBook, nullptr,      "자료 입력",          &TF1::AdvGlowButton13Click,    nullptr, false},

  {"AdvGlowButton25",       B::kTools, pgVrsRecord,     nullptr,      "측량파일 열기",       &TF1::AdvGlowButton25Click,    nullptr, false},
  {"AdvGlowButton30",       B::kTools, pgVrsRecord,     nullptr,      "엑셀 (XLS) 저장",     &TF1::AdvGlowButton30Click,    nullptr, false},
  {"btn_chksave_Pnl_6",     B::kTools, pgVrsRecord,     nullptr,      "규정 저장",          &TF1::btn_chksave_Pnl_6Click,  nullptr, false},
  {"btn_chk_Pnl_6",         B::kTools, pgVrsRecord,     nullptr,      "규정 검사 ",         &TF1::btn_chk_Pnl_6Click,      nullptr, false},
  {"btn_Pnl_6_Save_Def",    B::kTools, pgVrsRecord,     nullptr,      "수신기 정보 관리",    &TF1::btn_Pnl_6_Save_DefClick, nullptr, false},
  // Beside the receiver fields of the header: picks a receiver from the list.
  {"Panel27",               B::kPanel, pgVrsRecord,     nullptr,      "...",                &TF1::Panel27Click,            nullptr, false},

  {"btn_pnl_8_apply",       B::kTools, pgChecklist,     nullptr,      "체크리스트 적용",     &TF1::btn_pnl_8_applyClick,    nullptr, false},
  {"btn_p_pnl_8",           B::kTools, pgChecklist,     "ag_pnl_8",   "이전",               &TF1::btn_p_pnl_8Click,        nullptr, false},
  {"btn_n_pnl_8",           B::kTools, pgChecklist,     "ag_pnl_8",   "다음",               &TF1::btn_n_pnl_8Click,        nullptr, false},
  {"btn_l_pnl_8",           B::kTools, pgChecklist,     "ag_pnl_8",   "≫",                  &TF1::btn_l_pnl_8Click,        nullptr, false},
  {"btn_f_pnl_8",           B::kTools, pgChecklist,     "ag_pnl_8",   "≪",                  &TF1::btn_f_pnl_8Click,        nullptr, false},

  // Enter in one of the height edits runs the same handler.
  {"AdvGlowButton15",       B::kTools, pgDrawing,       "AdvGroupBox2", "적용",             &TF1::AdvGlowButton15Click,    nullptr, false},
  {"AdvGlowButton16",       B::kTools, pgDrawing,       nullptr,      "DXF 저장",           &TF1::AdvGlowButton16Click,    nullptr, false},
};
// clang-format on

// The captions of a page group's buttons that go back, and on.
constexpr std::string_view kBackCaptions[] = {"이전", "≪"};
// EnablePageButtons tells a group's back buttons from its on buttons only by these captions; a
// group button whose caption is in neither list keeps its enabled state.
constexpr std::string_view kOnCaptions[] = {"다음", "≫"};

// The label gets an object name as well as its UTF-8 text; the separating slash is made with an
// empty name.
QLabel* Label(const char* name, const char* caption) {
  auto* l = new QLabel(Utf8(caption));
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

// A height edit of a "글자크기" group.
QLineEdit* HeightEdit(const char* name) {
  // ToolGroup stores the edit in the form member of the same name; the placeholder shows only
  // while the edit is empty.
  QLineEdit* edit = make_edit(name, nullptr);
  edit->setPlaceholderText(QStringLiteral("0.0000"));
  edit->setMinimumWidth(140);
  return edit;
}

// A group box of a tool row with what comes before its buttons: the label heights of the
// drawings, or the "n / N" of a record's or the checklist's pages (the buttons follow).
QGroupBox* ToolGroup(TF1& form, std::string_view name) {
  // Only the two height groups get a titled box; the paging groups' boxes have no title.
  const bool heights = name == "AdvGroupBox1" || name == "AdvGroupBox2";
  auto* group = heights ? new QGroupBox(Utf8("글자크기")) : new QGroupBox;
  // The length is passed along with the pointer, because a string_view need not end at a null.
  group->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  auto* layout = new QHBoxLayout(group);
  layout->setContentsMargins(6, 2, 6, 2);
  // A height group holds only its edits and returns before the paging labels; the table's apply
  // button of that group follows them in the box.
  if (name == "AdvGroupBox1") {
    form.edTextHt = HeightEdit("edTextHt");
    layout->addWidget(form.edTextHt);
    return group;
  }
  if (name == "AdvGroupBox2") {
    form.edTexCdftHt = HeightEdit("edTexCdftHt");
    form.edTexElttHt = HeightEdit("edTexElttHt");
    layout->addWidget(form.edTexCdftHt);
    layout->addWidget(form.edTexElttHt);
    return group;
  }
  QLabel** current = nullptr;
  QLabel** count = nullptr;
  const char* names[2] = {};
  if (name == "gPGP6") {
    form.gPGP6 = group;
    current = &form.lblPnoP6;
    count = &form.lblPgCntP6;
    names[0] = "lblPnoP6";
    names[1] = "lblPgCntP6";
  } else if (name == "gPGP7") {
    form.gPGP7 = group;
    current = &form.lblPnoP7;
    count = &form.lblPgCntP7;
    names[0] = "lblPnoP7";
    names[1] = "lblPgCntP7";
  } else {
    // Every name other than the height groups, gPGP6 and gPGP7 lands here, so a further group
    // added to the table would take over the checklist's box and labels.
    form.ag_pnl_8 = group;
    current = &form.lbl_c_pnl_8;
    count = &form.lbl_a_pnl_8;
    names[0] = "lbl_c_pnl_8";
    names[1] = "lbl_a_pnl_8";
  }
  *current = Label(names[0], "1");
  *count = Label(names[1], "1");
  // The row reads current, slash, count, and BuildCommandBars appends the group's buttons after
  // them; both labels start at 1 here, and BuildCommandBars then sets the checklist's pair to 0.
  layout->addWidget(*current);
  layout->addWidget(Label("", "/"));
  layout->addWidget(*count);
  return group;
}

// Ribbon entries become tool buttons that take no focus, show the hint as a tooltip and may stay
// down. Every other entry becomes a push button, and its hint and checkable flag are not used.
// Only tool-row push buttons lose focus, so a panel's button can still take it.
QAbstractButton* MakeButton(const CommandButton& b) {
  if (b.place == CommandButton::kRibbon) {
    auto* tool = new QToolButton;
    tool->setObjectName(QString::fromLatin1(b.name));
    tool->setText(Utf8(b.caption));
    if (b.hint != nullptr) tool->setToolTip(Utf8(b.hint));
    tool->setCheckable(b.checkable);
    tool->setFocusPolicy(Qt::NoFocus);
    return tool;
  }
  auto* push = new QPushButton(Utf8(b.caption));
  push->setObjectName(QString::fromLatin1(b.name));
  if (b.place == CommandButton::kTools) push->setFocusPolicy(Qt::NoFocus);
  return push;
}

}  // namespace

// The span views the constexpr table itself, so it stays valid for the whole run of the program.
std::span<const CommandButton> CommandButtons() { return kButtons; }

QStackedWidget* BuildCommandBars(TF1& form, QVBoxLayout* column, ButtonsByName& made) {
  auto* ribbon = new QHBoxLayout;
  form.aPager1 = new QTabBar;
  form.aPager1->setObjectName(QStringLiteral("aPager1"));
  form.aPager1->setExpanding(false);
  // Tabs are added in page order, so a tab's index is its page number; the static_assert above
  // keeps every page captioned.
  for (const char* caption : kPageCaptions) form.aPager1->addTab(Utf8(caption));
  ribbon->addWidget(form.aPager1);
  // The stretch comes before the ribbon buttons, which the loop below adds, so they sit at the
  // right end of the tab row.
  ribbon->addStretch(1);
  column->addLayout(ribbon);

  auto* tools = new QStackedWidget;
  tools->setObjectName(QStringLiteral("PageTools"));
  tools->setFixedHeight(74);
  column->addWidget(tools);
  std::array<QHBoxLayout*, kPageCount> rows{};
  // Rows are added to the stack in page order, so a row's stack index equals its page number, and
  // rows[page] below is the layout of that row.
  for (int page = 0; page < kPageCount; ++page) {
    auto* widget = new QWidget;
    form.PageTools[static_cast<std::size_t>(page)] = widget;
    rows[static_cast<std::size_t>(page)] = new QHBoxLayout(widget);
    rows[static_cast<std::size_t>(page)]->setContentsMargins(2, 2, 2, 2);
    tools->addWidget(widget);
  }

  // A group box takes its place in the row at its first button.
  std::map<std::string_view, QGroupBox*> groups;
  for (const CommandButton& b : kButtons) {
    QAbstractButton* button = MakeButton(b);
    // The map is keyed by object name: if a name appeared twice, only the later button would be
    // kept here, though both would be made and wired.
    made[b.name] = button;
    if (b.handler != nullptr) {
      // The lambda copies the table entry, and the form is the connection's context, so the
      // connection ends when the form is destroyed. The click goes through RunCommand with the
      // caption rather than calling the handler directly.
      QObject::connect(button, &QAbstractButton::clicked, &form, [f = &form, b] { f->RunCommand(b.caption, b.handler); });
    }
    switch (b.place) {
      case CommandButton::kRibbon:
        ribbon->addWidget(button);
        break;
      // A panel button goes into no layout and gets no parent here; until its panel places it, it
      // can be reached only through made.
      case CommandButton::kPanel:
        break;  // laid out by the panel
      case CommandButton::kTools: {
        // The page indexes rows directly, so every tool-row entry needs a page from 0 to
        // kPageCount - 1; the -1 of the ribbon entries never reaches this point.
        QHBoxLayout* row = rows[static_cast<std::size_t>(b.page)];
        if (b.group == nullptr) {
          row->addWidget(button);
          break;
        }
        // Through the reference, the first button of a group stores the new box, and the box takes
        // that button's position in the row; later buttons of the group go into the box, not the
        // row. On the network RTK row, for example, the four plain buttons come first and then the
        // gPGP6 box.
        QGroupBox*& group = groups[b.group];
        if (group == nullptr) {
          group = ToolGroup(form, b.group);
          row->addWidget(group);
        }
        // The box's layout is the horizontal layout ToolGroup made, so each button lands after the
        // group's labels or edits.
        group->layout()->addWidget(button);
        break;
      }
    }
  }
  // A trailing stretch keeps each row's widgets packed to the left.
  for (QHBoxLayout* row : rows) row->addStretch(1);

  // The record's page groups show once a record has pages; the checklist's counts none yet.
  form.gPGP6->hide();
  form.gPGP7->hide();
  form.lbl_c_pnl_8->setText(QStringLiteral("0"));
  form.lbl_a_pnl_8->setText(QStringLiteral("0"));
  // made.at throws std::out_of_range for a name missing from the table; the casts hold because
  // ribbon entries are made as QToolButton.
  form.btn_PrtSetting = static_cast<QToolButton*>(made.at("btn_PrtSetting"));
  form.btnSG = static_cast<QToolButton*>(made.at("btnSG"));
  form.btnSH = static_cast<QToolButton*>(made.at("btnSH"));
  form.btnSJ = static_cast<QToolButton*>(made.at("btnSJ"));
  return tools;
}

// With shown 1 of 3, the back buttons are disabled and the on buttons enabled; at 3 of 3 it is the
// reverse, 2 of 3 enables both, and 0 of 0 disables both.
void EnablePageButtons(QWidget* group, int shown, int count) {
  // A null group changes nothing.
  if (group == nullptr) return;
  const QString group_name = group->objectName();
  for (const CommandButton& b : kButtons) {
    if (b.group == nullptr || group_name != QLatin1String(b.group)) continue;
    // findChild searches the box's children recursively by object name; a table entry whose button
    // is not in this box is skipped.
    auto* button = group->findChild<QAbstractButton*>(QString::fromLatin1(b.name));
    if (button == nullptr) continue;
    // The comparison is by the exact caption text, so a caption that differs even by a space
    // matches neither list.
    const std::string_view caption = b.caption;
    if (std::find(std::begin(kBackCaptions), std::end(kBackCaptions), caption) != std::end(kBackCaptions)) {
      button->setEnabled(shown > 1);
    } else if (std::find(std::begin(kOnCaptions), std::end(kOnCaptions), caption) != std::end(kOnCaptions)) {
      button->setEnabled(shown >= 1 && shown < count);
    }
  }
}

}  // namespace quorvi
