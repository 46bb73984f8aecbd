// Printing the four document pages and the printer setup.
#include <QDir>
#include <QLabel>
#include <QStatusBar>

#include "frame/frame_paint_box.h"
#include "main/qt_text.h"
#include "main/tf1.h"
#include "main/tf1_rtk.h"
#include "main/wait_guard.h"
#include "platform/codepage.h"
#include "platform/file_save.h"
#include "platform/window_messages.h"
#include "view/print_device.h"

namespace quorvi {

namespace {

// How long the status bar names the file a print wrote.
constexpr int kPrintedMessageMs = 20000;

// The file a print proposes (UTF-8): the document's title, and for the page shown its number.
std::string PrintFileName(const char* title, int page) {
  std::string name = title;
  if (page > 0) name += " " + std::to_string(page) + "면";
  return name + ".pdf";
}

// The reason of a print of a page without a drawing (CP949).
std::string NoDrawingReason() { return cp949("이 페이지에는 인쇄할 도면이 없습니다."); }

// Why a print failed (CP949): the system's reason for a file that could not be made or written,
// a page left without its drawing, else what the printer or the command could not do.
std::string PrintFailureReason(const std::exception* e, const TframePaintBox* frame) {
  const auto* print = dynamic_cast<const EPrintError*>(e);
  if (print != nullptr && print->SystemError() == 0 && (frame == nullptr || frame->GetCadImage() == nullptr)) {
    return NoDrawingReason();
  }
  if (print == nullptr) return failure_reason(e);
  if (print->SystemError() != 0) return save_error_text(print->SystemError());
  return cp949("프린터가 인쇄 작업을 처리하지 못했습니다. (") + print->what() + ")";
}

// The job's file set on the printer for one print. A print that fails gives the printer back the
// file it had, so that no later print starts in the folder of a file that was never written.
class PrintTarget {
 public:
  PrintTarget(TPrintDevice& printer, const std::filesystem::path& file)
      : printer_(printer), file_(file), previous_(printer.OutputFile()) {
    if (!file_.empty()) printer_.SetOutputFile(file_);
  }
  ~PrintTarget() {
    if (!file_.empty() && !written_) printer_.SetOutputFile(previous_);
  }
  PrintTarget(const PrintTarget&) = delete;
  PrintTarget& operator=(const PrintTarget&) = delete;

  void Written() { written_ = true; }

 private:
  TPrintDevice& printer_;
  std::filesystem::path file_;
  std::filesystem::path previous_;
  bool written_ = false;
};

}  // namespace

bool TF1::ChoosePrintFile(const std::string& name, std::filesystem::path& file) {
  file.clear();
  if (!printer_.PrintsToFile()) return true;
  FileDialogRequest request;
  request.filter = cp949("PDF 파일(*.pdf)|*.pdf");
  request.filter_index = 1;
  request.default_extension = "pdf";
  // The folder of the last print written, in this session or an earlier one; before any, the
  // folder of the file named in the printer setup, else the home folder.
  std::filesystem::path folder = last_folders_.Folder(FileKind::Print);
  const std::filesystem::path named = printer_.OutputFile();
  if (folder.empty() && named.has_parent_path()) folder = named.parent_path();
  request.initial_dir = folder.empty() ? std::filesystem::path(QDir::homePath().toStdString()) : folder;
  request.initial_name = name;
  const auto chosen = ui_.save_file_dialog(request);
  if (!chosen) return false;
  file = *chosen;
  return true;
}

void TF1::PrintedInto(const std::filesystem::path& file) {
  if (file.empty()) return;
  RememberFolder(FileKind::Print, file);
  statusBar()->showMessage(qt_text(cp949("인쇄 완료: ") + from_utf8(file.string())), kPrintedMessageMs);
}

void TF1::PrintFailed(WindowMessage error, const std::filesystem::path& file, const std::string& reason) {
  // Nothing of a job that failed half-way reaches the printer, and a file keeps what it held. The
  // status bar no longer tells of an earlier print, as if it were this one.
  if (printer_.Printing()) printer_.Abort();
  statusBar()->clearMessage();
  Tell(error, file.empty() ? std::string() : from_utf8(file.string()), reason);
}

void TF1::PrintOnePage(TframePaintBox* frame, bool portrait, const char* title, WindowMessage error, int page) {
  // A page without a drawing has nothing to print: no file is asked for.
  if (frame == nullptr || frame->GetCadImage() == nullptr) {
    PrintFailed(error, {}, NoDrawingReason());
    return;
  }
  std::filesystem::path file;
  if (!ChoosePrintFile(PrintFileName(title, page), file)) return;
  PrintTarget target(printer_, file);
  {
    WaitCursor wait;
    try {
      frame->PrintDrawing(printer_, portrait ? 1 : 0, cp949(title));
    } catch (const std::exception& e) {
      PrintFailed(error, file, PrintFailureReason(&e, frame));
      return;
    } catch (...) {
      PrintFailed(error, file, PrintFailureReason(nullptr, frame));
      return;
    }
  }
  target.Written();
  PrintedInto(file);
}

void TF1::PrintAllPages(const RtkRecord& record, const char* title, WindowMessage error) {
  // Without observations the job holds the one page the record shows, the empty form, as
  // "현재면 인쇄" prints it.
  std::filesystem::path file;
  if (!ChoosePrintFile(PrintFileName(title, 0), file)) return;
  PrintTarget target(printer_, file);
  {
    QWidget* drawing = record.frame == NetworkRtkFrame ? PanelDraw6 : PanelDraw7;
    WaitGuard wait(messages_, PnlMsg, drawing);
    try {
      TframePaintBox* frame = record.frame;
      if (frame == nullptr) throw EPrintError("The page has no frame");
      // The orientation is set before the job begins and stays for all its pages.
      printer_.SetOrientation(poLandscape);
      printer_.SetTitle(cp949(title));
      printer_.BeginDoc();
      // The count is read again after each page: laying out page 1 computes it anew. Page 1 is
      // always laid out, so a count never computed (or left from earlier data) cannot leave the
      // job without pages.
      for (int i = 1; i == 1 || i <= *record.page_count; ++i) {
        FillRtkPage(record, i);
        frame->FitDrawing();
        // Each page is painted at 1:1 by its own extents, centred on the sheet.
        frame->DrawPrintPage(printer_);
        if (i < *record.page_count) printer_.NewPage();
      }
      printer_.EndDoc();
      FillRtkPage(record, 1);
    } catch (const std::exception& e) {
      PrintFailed(error, file, PrintFailureReason(&e, record.frame));
      return;
    } catch (...) {
      PrintFailed(error, file, PrintFailureReason(nullptr, record.frame));
      return;
    }
  }
  target.Written();
  PrintedInto(file);
}

void TF1::AdvGlowButton11Click() {
  Protect([&] { PrintOnePage(SurveyBookFrame, true, "위성측량부", WindowMessage::SurveyBookPrintFailed); });
}

void TF1::AdvGlowButton19Click() {
  Protect([&] { PrintOnePage(ElevationBookFrame, true, "표고계산부", WindowMessage::ElevationBookPrintFailed); });
}

void TF1::AdvGlowButton12Click() {
  Protect([&] {
    PrintOnePage(NetworkRtkFrame, false, "VRS 위성측량 관측기록부", WindowMessage::NetworkRtkPagePrintFailed,
                 ShownPage(NetworkRecord()));
  });
}

void TF1::AdvGlowButton29Click() {
  Protect([&] {
    PrintOnePage(SingleBaseRtkFrame, false, "RTK 위성측량 관측기록부", WindowMessage::SingleBaseRtkPagePrintFailed,
                 ShownPage(SingleBaseRecord()));
  });
}

void TF1::AdvGlowButton10Click() {
  Protect([&] { PrintAllPages(NetworkRecord(), "VRS 위성측량 관측기록부", WindowMessage::NetworkRtkPrintFailed); });
}

void TF1::AdvGlowButton28Click() {
  Protect(
      [&] { PrintAllPages(SingleBaseRecord(), "RTK 위성측량 관측기록부", WindowMessage::SingleBaseRtkPrintFailed); });
}

void TF1::btn_PrtSettingClick() {
  Protect([&] {
    try {
      ui_.printer_setup_dialog();
    } catch (const std::exception& e) {
      Tell(WindowMessage::PrinterSetupFailed, {}, failure_reason(&e));
    } catch (...) {
      Tell(WindowMessage::PrinterSetupFailed, {}, failure_reason(nullptr));
    }
  });
}

}  // namespace quorvi
