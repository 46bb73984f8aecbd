#include "view/print_device.h"

#include <cmath>
#include <cstdio>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include "platform/codepage.h"

namespace quorvi {

namespace {

QString ToQString(const std::string& cp949Text) { return QString::fromStdString(to_utf8(cp949Text)); }

// A printer with the settings of another: the device chosen (or the file), the page, the copies
// and the job's name; what a job left behind is not taken over.
std::unique_ptr<QPrinter> FreshPrinter(const QPrinter& old) {
  auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (old.outputFormat() == QPrinter::NativeFormat) {
    fresh->setPrinterName(old.printerName());
  } else {
    fresh->setOutputFormat(QPrinter::PdfFormat);
  }
  fresh->setOutputFileName(old.outputFileName());
  fresh->setFullPage(old.fullPage());
  fresh->setPageLayout(old.pageLayout());
  fresh->setCopyCount(old.copyCount());
  fresh->setCollateCopies(old.collateCopies());
  fresh->setDuplex(old.duplex());
  fresh->setColorMode(old.colorMode());
  fresh->setPageOrder(old.pageOrder());
  fresh->setPrintRange(old.printRange());
  fresh->setFromTo(old.fromPage(), old.toPage());
  fresh->setDocName(old.docName());
  fresh->setCreator(old.creator());
  return fresh;
}

// A4 in millimetres.
constexpr double kA4Width = 210.0;
constexpr double kA4Height = 297.0;

}  // namespace

// --- TQPrinterDevice

TQPrinterDevice::TQPrinterDevice() = default;

QPrinter& TQPrinterDevice::Made() const {
  if (printer_ == nullptr) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setFullPage(true);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setPageOrientation(QPageLayout::Portrait);
  }
  return *printer_;
}

TQPrinterDevice::~TQPrinterDevice() {
  if (Printing()) Abort();
}

void TQPrinterDevice::SetOutputFileName(const std::string& path) {
  QPrinter& printer = Made();
  printer.setOutputFileName(QString::fromStdString(path));
  if (!path.empty()) printer.setOutputFormat(QPrinter::PdfFormat);
}

void TQPrinterDevice::SetOrientation(TPrinterOrientation orientation) {
  if (Printing()) return;
  Made().setPageOrientation(orientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

TPrinterOrientation TQPrinterDevice::Orientation() const {
  return Made().pageLayout().orientation() == QPageLayout::Portrait ? poPortrait : poLandscape;
}

int TQPrinterDevice::PageWidth() const {
  const QPrinter& printer = Made();
  return printer.pageLayout().fullRectPixels(printer.resolution()).width();
}

int TQPrinterDevice::PageHeight() const {
  const QPrinter& printer = Made();
  return printer.pageLayout().fullRectPixels(printer.resolution()).height();
}

int TQPrinterDevice::LogPixelsX() const { return Made().resolution(); }
int TQPrinterDevice::LogPixelsY() const { return Made().resolution(); }

std::string TQPrinterDevice::Title() const { return title_; }

void TQPrinterDevice::SetTitle(const std::string& title) {
  title_ = title;
  Made().setDocName(ToQString(title));
}

void TQPrinterDevice::BeginDoc() {
  if (Printing()) throw EPrintError("A print job is already running");
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&Made())) {
    painter.reset();
    RecoverAfterFailedBegin();
    throw EPrintError("The printer cannot start the print job");
  }
  painter_ = std::move(painter);
}

void TQPrinterDevice::RecoverAfterFailedBegin() {
  // Qt's printer marks itself active before its output is open, and a start that then fails
  // leaves it so (a PDF output without a file, for one): every setting and every later job would
  // be refused for the rest of the session.
  if (Made().printerState() != QPrinter::Active) return;
  printer_ = FreshPrinter(*printer_);
}

void TQPrinterDevice::NewPage() {
  if (!Printing()) throw EPrintError("No print job is running");
  if (!Made().newPage()) throw EPrintError("The printer cannot start a new page");
}

void TQPrinterDevice::EndDoc() {
  if (!Printing()) throw EPrintError("No print job is running");
  const bool ok = painter_->end();
  painter_.reset();
  if (!ok) throw EPrintError("The printer cannot finish the print job");
}

void TQPrinterDevice::Abort() {
  if (!Printing()) return;
  QPrinter& printer = Made();
  printer.abort();
  painter_->end();
  painter_.reset();
  // A file output keeps nothing of an aborted job.
  const QString file = printer.outputFileName();
  if (!file.isEmpty()) std::remove(file.toLocal8Bit().constData());
}

// --- TImagePrintDevice

TImagePrintDevice::TImagePrintDevice(int dpi) : dpi_(dpi > 0 ? dpi : 254) {}

TImagePrintDevice::~TImagePrintDevice() {
  if (painter_) painter_->end();
}

int TImagePrintDevice::PageWidth() const {
  const double mm = orientation_ == poPortrait ? kA4Width : kA4Height;
  return static_cast<int>(std::lround(mm / 25.4 * dpi_));
}

int TImagePrintDevice::PageHeight() const {
  const double mm = orientation_ == poPortrait ? kA4Height : kA4Width;
  return static_cast<int>(std::lround(mm / 25.4 * dpi_));
}

void TImagePrintDevice::StartPage() {
  QImage page(PageWidth(), PageHeight(), QImage::Format_RGB32);
  if (page.isNull()) throw EPrintError("The page image cannot be made");
  page.fill(Qt::white);
  const int dotsPerMeter = static_cast<int>(std::lround(dpi_ / 0.0254));
  page.setDotsPerMeterX(dotsPerMeter);
  page.setDotsPerMeterY(dotsPerMeter);
  pages_.push_back(std::move(page));
  painter_ = std::make_unique<QPainter>(&pages_.back());
}

void TImagePrintDevice::FinishPage() {
  if (painter_) painter_->end();
  painter_.reset();
}

void TImagePrintDevice::BeginDoc() {
  if (Printing()) throw EPrintError("A print job is already running");
  if (failBegin_) throw EPrintError("The printer cannot start the print job");
  pages_.clear();
  ++begun_;
  StartPage();
}

void TImagePrintDevice::NewPage() {
  if (!Printing()) throw EPrintError("No print job is running");
  FinishPage();  // the painter ends before the list of pages may grow and move them
  StartPage();
}

void TImagePrintDevice::EndDoc() {
  if (!Printing()) throw EPrintError("No print job is running");
  FinishPage();
  ++ended_;
  endedTitles_.push_back(title_);
}

void TImagePrintDevice::Abort() {
  if (!Printing()) return;
  FinishPage();
  pages_.clear();
  ++aborted_;
}

}  // namespace quorvi
