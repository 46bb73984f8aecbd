// Printing the four document pages and the printer setup.
#include <QLabel>

#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main/tf1_rtk.h"
#include "main/wait_guard.h"
#include "main/window_messages.h"
#include "platform/codepage.h"
#include "view/print_device.h"

namespace quorvi {

void TF1::PrintOnePage(TframePaintBox* frame, bool portrait, const char* title, WindowMessage error) {
  WaitCursor wait;
  try {
    if (frame == nullptr) throw std::runtime_error("no frame");
    frame->PrintDrawing(printer_, portrait ? 1 : 0, cp949(title));
  } catch (...) {
    // Nothing of a job that failed half-way reaches the printer.
    if (printer_.Printing()) printer_.Abort();
    ui_.show_message(window_message(error));
  }
}

void TF1::PrintAllPages(const RtkRecord& record, const char* title, WindowMessage error) {
  // Without observations there is no page to print: no job is begun.
  if (RtkRows.RowCount() - 1 < 1) return;
  QWidget* drawing = record.frame == NetworkRtkFrame ? PanelDraw6 : PanelDraw7;
  WaitGuard wait(PnlMsg, drawing);
  try {
    TframePaintBox* frame = record.frame;
    if (frame == nullptr) throw std::runtime_error("no frame");
    // The orientation is set before the job begins and stays for all its pages.
    printer_.SetOrientation(poLandscape);
    printer_.SetTitle(cp949(title));
    printer_.BeginDoc();
    // The count is read again after each page: laying out page 1 computes it anew. Page 1 is
    // always laid out, so a count never computed (or left from earlier data) cannot leave the job
    // without pages.
    for (int i = 1; i == 1 || i <= *record.page_count; ++i) {
      FillRtkPage(record, i);
      frame->FitDrawing();
      // Each page is painted at 1:1 by its own extents, centred on the sheet.
      frame->DrawPrintPage(printer_);
      if (i < *record.page_count) printer_.NewPage();
    }
    printer_.EndDoc();
    FillRtkPage(record, 1);
  } catch (...) {
    if (printer_.Printing()) printer_.Abort();
    ui_.show_message(window_message(error));
  }
}

void TF1::AdvGlowButton11Click() {
  Protect([&] { PrintOnePage(SurveyBookFrame, true, "위성측량부", WindowMessage::SurveyBookPrintFailed); });
}

void TF1::AdvGlowButton19Click() {
  Protect([&] { PrintOnePage(ElevationBookFrame, true, "표고계산부", WindowMessage::ElevationBookPrintFailed); });
}

void TF1::AdvGlowButton12Click() {
  Protect([&] {
    PrintOnePage(NetworkRtkFrame, false, "VRS 위성측량 관측기록부", WindowMessage::NetworkRtkPagePrintFailed);
  });
}

void TF1::AdvGlowButton29Click() {
  Protect([&] {
    PrintOnePage(SingleBaseRtkFrame, false, "RTK 위성측량 관측기록부", WindowMessage::SingleBaseRtkPagePrintFailed);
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
    } catch (...) {
      ui_.show_message(window_message(WindowMessage::PrinterSetupFailed));
    }
  });
}

}  // namespace quorvi
