// The main window: start, pages, layout, the frames' messages and the document templates.
#include "main/tf1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <cmath>

#include "frame/frame_paint_box.h"
#include "main/grid_view.h"
#include "main/qt_text.h"
#include "main/tf1_data.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "platform/window_messages.h"
#include "survey/settings_file.h"

namespace quorvi {

TF1* F1 = nullptr;

TF1::TF1(const std::filesystem::path& program_dir, const std::filesystem::path& config_dir, Ui& ui,
         TPrintDevice& printer, DialogRunner& dialogs, QWidget* parent)
    : QMainWindow(parent),
      messages_(ui),
      ui_(messages_),
      printer_(printer),
      dialogs_(dialogs),
      last_folders_(config_dir / std::string(kLastFoldersFileName)) {
  ProgramDir = program_dir;
  ConfigDir = config_dir;
  F1 = this;
  BuildWidgets();
  FormCreate();
  SyncGridViews();  // the settings read at start are in the views before the first event
}

TF1::~TF1() {
  // The frames report to this window: they are taken out before anything else goes.
  for (TframePaintBox** frame : {&SurveyFrame, &SurveyBookFrame, &NetworkRtkFrame, &SingleBaseRtkFrame,
                                 &ElevationBookFrame, &ControlPointDrawingFrame, &StatusDrawingFrame}) {
    if (*frame != nullptr) {
      (*frame)->SetNotifyWindow(nullptr);
      delete *frame;
      *frame = nullptr;
    }
  }
  // The grid views show grids that are members of this window: they go before the members do.
  delete takeCentralWidget();
  Grid1View = Grid2View = Grid3View = GridChkView = GridCLView = nullptr;
  if (F1 == this) F1 = nullptr;
}

void TF1::ShowException(const std::exception* e) noexcept {
  try {
    // The command in quotes, as its button names it.
    const std::string doing = doing_ != nullptr ? cp949(std::string("\"") + doing_ + "\"") : std::string();
    Tell(WindowMessage::CommandFailed, doing, failure_reason(e));
  } catch (...) {
    // Nothing more can be done from inside an event handler.
  }
}

void TF1::Tell(WindowMessage message, std::string_view subject, std::string_view reason) {
  tell(ui_, message, subject, reason);
}

bool TF1::Ask(WindowMessage question, std::string_view subject) {
  std::string text(subject);
  if (!text.empty()) text += ' ';
  text += window_message(question);
  return ui_.ask_yes_no(window_message_caption(question), text);
}

Ui::Answer TF1::AskOrStepBack(WindowMessage question, std::string_view subject) {
  std::string text(subject);
  if (!text.empty()) text += ' ';
  text += window_message(question);
  return ui_.ask_yes_no_cancel(window_message_caption(question), text);
}

void TF1::SyncGridViewsAfterCommand() noexcept {
  try {
    SyncGridViews();
  } catch (...) {
    // The views catch up at the next turn of the event loop, as their grids asked.
  }
}

// ---- text helpers ----------------------------------------------------------------------------

std::string TF1::Text(const QLineEdit* edit) { return edit != nullptr ? cp949_text(edit->text()) : std::string(); }

std::string TF1::Text(const QLabel* label) { return label != nullptr ? cp949_text(label->text()) : std::string(); }

void TF1::SetText(QLineEdit* edit, std::string_view text) {
  if (edit == nullptr) return;
  edit->setText(qt_text(text));
  // A text the program puts in is read from its beginning: with the cursor at its end, one longer
  // than the edit would show only its end (and, set while the edit was hidden and narrower, a
  // piece cut at both sides).
  edit->setCursorPosition(0);
}

void TF1::SetText(QLabel* label, std::string_view text) {
  if (label != nullptr) label->setText(qt_text(text));
}

TframePaintBox* TF1::FrameOfTag(int tag) const {
  switch (tag) {
    case ftSurvey: return SurveyFrame;
    case ftSurveyBook: return SurveyBookFrame;
    case ftNetworkRtk: return NetworkRtkFrame;
    case ftSingleBaseRtk: return SingleBaseRtkFrame;
    case ftElevationBook: return ElevationBookFrame;
    case ftControlPointDrawing: return ControlPointDrawingFrame;
    case ftStatusDrawing: return StatusDrawingFrame;
    default: return nullptr;
  }
}

void TF1::SyncGridViews() {
  for (GridView* view : {Grid1View, Grid2View, Grid3View, GridChkView, GridCLView}) {
    if (view != nullptr) view->Sync();
  }
}

// ---- form events -----------------------------------------------------------------------------

void TF1::FormCreate() {
  FormShown = 0;
  for (int i = 0; i < kDecimalFormatCount; ++i) {
    DecimalFormats[static_cast<std::size_t>(i)] = std::string(decimal_format_text(i));
  }
  DecimalIndex = 3;

  // The frames in the order of their tags; each starts with the empty drawing.
  TframePaintBox** frames[] = {&SurveyFrame,        &SurveyBookFrame,         &NetworkRtkFrame,   &SingleBaseRtkFrame,
                               &ElevationBookFrame, &ControlPointDrawingFrame, &StatusDrawingFrame};
  for (TframePaintBox** frame : frames) {
    *frame = new TframePaintBox(ProgramDir.string(), ui_);
    // A frame whose empty drawing could not be loaded has no drawing; said once, when the window
    // is shown.
    const bool loaded = (*frame)->InitError().empty();
    if (auto report = DrawingLoadReport(ProgramDir / "Init.dll", loaded, loaded ? (*frame)->SkippedObjects() : 0)) {
      start_reports_.push_back(std::move(*report));
    }
  }

  CadastralPath.clear();
  ControlPointPath.clear();
  StatusPath.clear();
  DataModified = UnsavedWork{};

  SolutionModes = {"Fixed", "Float", "DGPS", "Single"};

  SetKindButtons(dkControlPoint);
  btn_PrtSetting->setVisible(false);  // printer setup belongs to the cadastral kind
  PagerTag = dkControlPoint;
  for (int page = pgSurveyData; page <= pgElevationBook; ++page) aPager1->setTabVisible(page, false);

  for (QWidget* panel : {Pnl0, Pnl4, Pnl6, Pnl7, Pnl14, Pnl_7, Pnl_8, Pnl_9}) panel->hide();
  Pnl_6->show();

  SetActivePage(pgVrsRecord);
  LoadSettings();
  Pnl_6->raise();
}

void TF1::FormShow() {
  struct Dock {
    TframePaintBox* frame;
    QWidget* panel;
    TFrameTag tag;
  };
  const Dock docks[] = {{SurveyFrame, PanelDraw, ftSurvey},
                        {SurveyBookFrame, PanelDraw4, ftSurveyBook},
                        {NetworkRtkFrame, PanelDraw6, ftNetworkRtk},
                        {SingleBaseRtkFrame, PanelDraw7, ftSingleBaseRtk},
                        {ElevationBookFrame, PanelDraw14, ftElevationBook},
                        {ControlPointDrawingFrame, PanelDraw_G, ftControlPointDrawing},
                        {StatusDrawingFrame, PanelDraw_S, ftStatusDrawing}};
  for (const Dock& d : docks) {
    if (d.frame == nullptr) continue;
    d.frame->setParent(d.panel);
    if (d.panel->layout() != nullptr) d.panel->layout()->addWidget(d.frame);
    d.frame->show();
    d.frame->SetNotifyWindow(this);
    d.frame->SetTag(d.tag);
  }
  FormShown = 1;
  LayOutHiddenPages();
  const std::vector<std::string> reports = std::move(start_reports_);
  start_reports_.clear();
  for (const std::string& report : reports) ui_.warn(report);
  LoadDocumentTemplates();
}

void TF1::FormResize() {
  if (PnlMsg != nullptr && PnlMsg->parentWidget() != nullptr) {
    const QWidget* area = PnlMsg->parentWidget();
    PnlMsg->move(area->width() / 2 - PnlMsg->width() / 2, area->height() / 2 - PnlMsg->height());
  }
  LayOutHiddenPages();
  aPager1TabChanged();
}

void TF1::LayOutHiddenPages() {
  // Qt lays out only what is shown: a page never shown keeps its frame at the size it was made
  // with, and points drawn there would be fitted and labelled for a view of another size than the
  // one the user then sees. Each hidden drawing page is shown and hidden again at once, which lays
  // it out for the work area as it stands; nothing is painted in between.
  if (FormShown == 0 || !isVisible()) return;
  for (QWidget* page : {Pnl0, Pnl4, Pnl6, Pnl7, Pnl14, Pnl_9}) {
    if (page == nullptr) continue;
    std::vector<QWidget*> hidden;
    if (page->isHidden()) hidden.push_back(page);
    if (page == Pnl_9) {
      for (QWidget* drawing : {PanelDraw_G, PanelDraw_S}) {
        if (drawing != nullptr && drawing->isHidden()) hidden.push_back(drawing);
      }
    }
    for (QWidget* w : hidden) w->show();
    for (auto w = hidden.rbegin(); w != hidden.rend(); ++w) (*w)->hide();
  }
}

bool TF1::FormCloseQuery() {
  if (WorkUnsaved() &&
      !Ask(WindowMessage::CloseUnsaved)) {
    return false;
  }
  for (TframePaintBox** frame : {&SurveyFrame, &ControlPointDrawingFrame, &StatusDrawingFrame}) {
    if (*frame == nullptr) continue;
    (*frame)->SetNotifyWindow(nullptr);
    (*frame)->ReleaseDrawing();
    delete *frame;
    *frame = nullptr;
  }
  return true;
}

void TF1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FormShown == 0 && !event->spontaneous()) Doing("프로그램 시작", [this] { Protect([this] { FormShow(); }); });
}

void TF1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Protect([this] { FormResize(); });
}

void TF1::closeEvent(QCloseEvent* event) {
  // Anything that goes wrong before the user's answer keeps the window and the work in it.
  bool may_close = false;
  Doing("프로그램 종료", [&] { Protect([&] { may_close = FormCloseQuery(); }); });
  if (may_close) {
    event->accept();
  } else {
    event->ignore();
  }
}

// ---- the frames' messages --------------------------------------------------------------------

void TF1::FrameMessage(int message, const std::string& text) { Dispatch(message, text); }

void TF1::Dispatch(int message, const std::string& text) {
  switch (message) {
    case WM_FRAMEMOUSEMOVE: WMFrameMouseMove(message, text); break;
    case WM_FRAMEMOUSEDOWN: WMFrameMouseDown(message, text); break;
    case WM_FRAMEDBLCLICK: WMFrameDblClick(message, text); break;
    default: break;
  }
}

namespace {

struct FramePosition {
  double x = 0;
  double y = 0;
  int tag = 0;
};

// Why a frame's position text could not be used (CP949), naming the text (cut short).
std::string FramePositionReason(std::string_view text) {
  return cp949("위치 \"") + cut_text(text, 64) + cp949("\"이(가) \"X,Y,번호\"의 꼴이 아닙니다.");
}

// The position text "x,y,tag" of a frame, read locale-free whatever its length; none when it
// does not read as two numbers and a whole number.
std::optional<FramePosition> ReadFramePosition(std::string_view text) {
  std::string_view fields[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = text.find(',', start);
    if (i < 2 && comma == std::string_view::npos) return std::nullopt;
    if (i == 2 && comma != std::string_view::npos) return std::nullopt;
    fields[i] = text.substr(start, i < 2 ? comma - start : std::string_view::npos);
    start = comma + 1;
  }
  const auto x = parse_double(fields[0]);
  const auto y = parse_double(fields[1]);
  const auto tag = parse_int(fields[2]);
  if (!x || !y || !tag) return std::nullopt;
  return FramePosition{*x, *y, *tag};
}

}  // namespace

void TF1::WMFrameMouseMove(int message, const std::string& text) {
  if (FormShown == 0 || message != WM_FRAMEMOUSEMOVE) return;
  const auto pos = ReadFramePosition(text);
  if (!pos) {
    Tell(WindowMessage::FramePositionUnreadable, {}, FramePositionReason(text));
    return;
  }
  if (pos->tag == ftSurvey) {
    SetText(StatusPanel0, "N:" + format_fixed(pos->y, 3) + " E:" + format_fixed(pos->x, 3));
  } else {
    SetText(StatusPanel0, "");
  }
}

void TF1::WMFrameMouseDown(int, const std::string&) {}

void TF1::WMFrameDblClick(int message, const std::string& text) {
  if (FormShown == 0 || message != WM_FRAMEDBLCLICK) return;
  const auto pos = ReadFramePosition(text);
  if (!pos) {
    Tell(WindowMessage::FrameRefitFailed, {}, FramePositionReason(text));
    return;
  }
  try {
    if (TframePaintBox* frame = FrameOfTag(pos->tag)) frame->FitDrawing();
  } catch (const std::exception& e) {
    Tell(WindowMessage::FrameRefitFailed, {}, failure_reason(&e));
  } catch (...) {
    Tell(WindowMessage::FrameRefitFailed, {}, failure_reason(nullptr));
  }
}

// ---- document templates ----------------------------------------------------------------------

void TF1::LoadDocumentTemplate(TTemplateCode code) {
  struct Template {
    TTemplateCode code;
    const char* file;
    TframePaintBox* frame;
    int border;  // 1 portrait, 0 landscape, -1 none
  };
  const Template table[] = {
      {tcSurveyBook, "f4d001.dll", SurveyBookFrame, 1},
      {tcNetworkRtkFirst, "f6d001.dll", NetworkRtkFrame, 0},
      {tcSingleBaseRtkFirst, "f7d001.dll", SingleBaseRtkFrame, 0},
      {tcElevationBook, "f14d001.dll", ElevationBookFrame, 1},
      {tcControlPointDrawing, "Init.dll", ControlPointDrawingFrame, -1},
      {tcNetworkRtkNext, "f6d002.dll", NetworkRtkFrame, 0},
      {tcStatusDrawing, "Init.dll", StatusDrawingFrame, -1},
      {tcSingleBaseRtkNext, "f7d002.dll", SingleBaseRtkFrame, 0},
  };
  for (const Template& t : table) {
    if (t.code != code) continue;
    if (t.frame == nullptr) break;
    const std::filesystem::path path = ProgramDir / t.file;
    bool loaded = false;
    try {
      t.frame->LoadDrawing(path.string());
      loaded = true;
      if (t.border >= 0) t.frame->AddPageBorder(t.border);
      t.frame->FitDrawing();
    } catch (const std::exception&) {
      // The page stays without a drawing and its fills do nothing; the next template still loads.
      loaded = false;
    }
    if (auto report = DrawingLoadReport(path, loaded, loaded ? t.frame->SkippedObjects() : 0)) ui_.warn(*report);
    break;
  }
  update();
}

std::optional<std::string> TF1::DrawingLoadReport(const std::filesystem::path& path, bool loaded,
                                                  std::int64_t skipped) {
  const std::string key = path.string();
  if (loaded && skipped <= 0) {
    reported_drawings_.erase(key);
    return std::nullopt;
  }
  // The templates are loaded again with every new survey: a damaged one is told the first time.
  if (!reported_drawings_.insert(key).second) return std::nullopt;
  const std::string name = from_utf8(key);
  if (!loaded) return name + cp949("\n\n도면 파일을 읽을 수 없습니다. 이 페이지는 도면 없이 열립니다.");
  return name + cp949("\n\n도면 파일의 개체 ") + format_int(skipped) +
         cp949("개를 읽을 수 없어 빼고 열었습니다.");
}

void TF1::LoadDocumentTemplates() {
  LoadDocumentTemplate(tcSurveyBook);
  LoadDocumentTemplate(tcNetworkRtkFirst);
  NetworkRtkPage = -1;
  LoadDocumentTemplate(tcSingleBaseRtkFirst);
  SingleBaseRtkPage = -1;
  LoadDocumentTemplate(tcElevationBook);
  // No page of a record is laid out: its page group shows nothing of an earlier layout.
  NetworkRtkPageCount = 0;
  SingleBaseRtkPageCount = 0;
  for (QLabel* label : {lblPnoP6, lblPgCntP6, lblPnoP7, lblPgCntP7}) SetText(label, "1");
  for (QWidget* group : {gPGP6, gPGP7}) {
    if (group != nullptr) group->hide();
  }
}

// ---- pages -----------------------------------------------------------------------------------

void TF1::SetActivePage(int page) {
  if (aPager1->currentIndex() == page) return;
  aPager1->setCurrentIndex(page);
}

void TF1::PageChosen(int index) {
  const int from = current_page_;
  current_page_ = index;
  if (index >= 0 && index < kPageCount) page_tools_->setCurrentIndex(index);
  Protect([&] {
    aPager1Changing(from, index);
    aPager1TabChanged();
  });
}

void TF1::aPager1Changing(int from, int to) {
  QWidget* panels[kPageCount] = {Pnl0, Pnl4, Pnl6, Pnl7, Pnl14, Pnl_6, Pnl_7, Pnl_8, Pnl_9};
  if (to >= 0 && to < kPageCount) {
    panels[to]->show();
    panels[to]->raise();
    if (to == pgNetworkRtk && NetworkRtkPage <= 0) FillNetworkRtkFirstPage();
    if (to == pgSingleBaseRtk && SingleBaseRtkPage <= 0) FillSingleBaseRtkFirstPage();
  }
  if (from >= 0 && from < kPageCount && from != to) panels[from]->hide();
  FormResize();
}

void TF1::aPager1TabChanged() {
  if (FormShown == 0) return;
  TframePaintBox* frame = nullptr;
  const int page = aPager1->currentIndex();
  switch (page) {
    case pgSurveyData: frame = SurveyFrame; break;
    case pgSurveyBook: frame = SurveyBookFrame; break;
    case pgNetworkRtk: frame = NetworkRtkFrame; break;
    case pgSingleBaseRtk: frame = SingleBaseRtkFrame; break;
    case pgElevationBook: frame = ElevationBookFrame; break;
    case pgDrawing:
      if (btnSG->isChecked()) {
        edTexElttHt->hide();
        edTexCdftHt->show();
        edTexCdftHt->raise();
        PanelDraw_S->hide();
        PanelDraw_G->show();
        PanelDraw_G->raise();
        frame = ControlPointDrawingFrame;
      } else if (btnSH->isChecked()) {
        edTexCdftHt->hide();
        edTexElttHt->show();
        edTexElttHt->raise();
        PanelDraw_G->hide();
        PanelDraw_S->show();
        PanelDraw_S->raise();
        frame = StatusDrawingFrame;
      } else {
        return;
      }
      break;
    default:
      return;
  }
  if (frame != nullptr) frame->FitDrawing();
}

}  // namespace quorvi
