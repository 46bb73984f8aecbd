#include "view/print_device.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <QDir>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "platform/codepage.h"
#include "platform/file_save.h"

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

// The file of a job as the PDF writer's device: the bytes go through a buffer of its own to the
// descriptor, and a write that fails is remembered for the end of the job. The writer takes no
// notice of a failed write, and a file device forgets one at its next call (a file cut short by a
// full disk or a size limit would look whole).
class DescriptorSink final : public QIODevice {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) { open(QIODevice::WriteOnly); }

  // Writes what the buffer holds; false when any write of the job failed.
  bool Finish() {
    Drain();
    return !failed_;
  }
  // The system's reason for the first write that failed (0: none known).
  int Error() const { return error_; }

  bool seek(qint64 pos) override {
    // Where the writer goes back in the file, the descriptor goes too.
    if (!Drain() || !QIODevice::seek(pos)) return false;
    if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) != static_cast<off_t>(pos)) Fail(errno);
    return !failed_;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (failed_) return -1;
    buffer_.append(data, static_cast<std::size_t>(size));
    if (buffer_.size() >= kBufferBytes && !Drain()) return -1;
    return size;
  }

 private:
  static constexpr std::size_t kBufferBytes = 1 << 16;

  bool Drain() {
    const char* data = buffer_.data();
    std::size_t left = failed_ ? 0 : buffer_.size();
    while (left > 0) {
      const ssize_t written = ::write(fd_, data, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        Fail(written < 0 ? errno : EIO);
        break;
      }
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    buffer_.clear();
    return !failed_;
  }

  void Fail(int error) {
    if (!failed_) error_ = error;
    failed_ = true;
  }

  int fd_;
  std::string buffer_;
  bool failed_ = false;
  int error_ = 0;
};

// A4 in millimetres.
constexpr double kA4Width = 210.0;
constexpr double kA4Height = 297.0;

}  // namespace

// --- TQPrinterDevice

// A job into a file: the save that puts it in place, the file it writes through and the PDF
// writer. Declared in the order they are made, so that each goes before what it writes into.
struct TQPrinterDevice::FileJob {
  PendingSave save;
  std::unique_ptr<DescriptorSink> sink;
  std::unique_ptr<QPdfWriter> writer;
};

bool TQPrinterDevice::SystemHasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

TQPrinterDevice::TQPrinterDevice(PrinterProbe printer_installed)
    : printer_installed_(printer_installed ? std::move(printer_installed) : PrinterProbe(SystemHasPrinter)) {}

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

QPrinter& TQPrinterDevice::PrinterForSetup() {
  QPrinter& printer = Made();
  if (!printer_installed_()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Each print asks for its own file; the one shown here gives the folder the first is proposed in.
    if (printer.outputFileName().isEmpty()) {
      printer.setOutputFileName(QDir(QDir::homePath()).filePath(QString::fromUtf8("인쇄.pdf")));
    }
  }
  return printer;
}

bool TQPrinterDevice::PrintsToFile() const {
  return Made().outputFormat() == QPrinter::PdfFormat || !printer_installed_();
}

std::filesystem::path TQPrinterDevice::OutputFile() const {
  return std::filesystem::path(Made().outputFileName().toStdString());
}

void TQPrinterDevice::SetOutputFile(const std::filesystem::path& path) {
  if (Printing()) return;
  QPrinter& printer = Made();
  printer.setOutputFileName(QString::fromStdString(path.string()));
  if (!path.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else if (printer_installed_()) {
    printer.setOutputFormat(QPrinter::NativeFormat);
  }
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
  if (PrintsToFile()) {
    BeginFileJob();
    return;
  }
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&Made())) {
    painter.reset();
    RecoverAfterFailedBegin();
    throw EPrintError("The printer cannot start the print job");
  }
  painter_ = std::move(painter);
}

void TQPrinterDevice::BeginFileJob() {
  const QPrinter& printer = Made();
  const std::filesystem::path target = OutputFile();
  if (target.empty()) throw EPrintError("No file to print into");
  auto job = std::make_unique<FileJob>();
  const SaveResult begun = job->save.Begin(target);
  if (begun.Outcome != SaveOutcome::Saved) {
    throw EPrintError("The file " + target.string() + " cannot be made: " + save_error_description(begun.Error), begun.Error);
  }
  job->sink = std::make_unique<DescriptorSink>(job->save.fd());
  // The page as the printer has it, in full-page mode: the sheet's corner is the painter's origin,
  // as on the printer.
  QPageLayout layout = printer.pageLayout();
  layout.setMode(QPageLayout::FullPageMode);
  job->writer = std::make_unique<QPdfWriter>(job->sink.get());
  job->writer->setResolution(printer.resolution());
  job->writer->setPageLayout(layout);
  job->writer->setTitle(printer.docName());
  job->writer->setCreator(printer.creator());
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(job->writer.get())) throw EPrintError("The PDF of the print job cannot be started");
  file_job_ = std::move(job);
  painter_ = std::move(painter);
}

void TQPrinterDevice::RecoverAfterFailedBegin() {
  // Qt's printer marks itself active before its output is open, and a start that then fails
  // leaves it so: every setting and every later job would be refused for the rest of the session.
  if (Made().printerState() != QPrinter::Active) return;
  printer_ = FreshPrinter(*printer_);
}

void TQPrinterDevice::NewPage() {
  if (!Printing()) throw EPrintError("No print job is running");
  const bool ok = file_job_ != nullptr ? file_job_->writer->newPage() : Made().newPage();
  if (!ok) throw EPrintError("The printer cannot start a new page");
}

void TQPrinterDevice::EndDoc() {
  if (!Printing()) throw EPrintError("No print job is running");
  if (file_job_ != nullptr) {
    EndFileJob();
    return;
  }
  const bool ok = painter_->end();
  painter_.reset();
  if (!ok) throw EPrintError("The printer cannot finish the print job");
}

void TQPrinterDevice::EndFileJob() {
  const bool painted = painter_->end();
  painter_.reset();
  // The job ends here whatever follows: unless it is put in place, its file goes with it.
  const std::unique_ptr<FileJob> job = std::move(file_job_);
  job->writer.reset();
  // A PDF cut short by a write that failed must not replace the file printed before.
  const bool written = job->sink->Finish() && painted;
  if (!written) throw EPrintError("The file " + OutputFile().string() + " cannot be written", job->sink->Error());
  const SaveResult saved = job->save.Commit();
  if (saved.Outcome != SaveOutcome::Saved) {
    throw EPrintError("The file " + OutputFile().string() + " cannot be written: " + save_error_description(saved.Error),
                      saved.Error);
  }
}

void TQPrinterDevice::Abort() {
  if (!Printing()) return;
  if (file_job_ != nullptr) {
    // Only the job's own file goes; the file it was to replace is not touched.
    painter_->end();
    painter_.reset();
    file_job_.reset();
    return;
  }
  Made().abort();
  painter_->end();
  painter_.reset();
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
