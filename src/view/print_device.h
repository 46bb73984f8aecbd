// The printer the frames print on: orientation, the physical sheet in device pixels, the device
// resolution, the job title and the job itself (begin, new page, end, abort) with the painter of
// the current page.
//
// Two devices: TQPrinterDevice over the program's one QPrinter (a real printer or a PDF file; the
// printer-setup dialog works on the same QPrinter), and TImagePrintDevice, which keeps every page
// as a white image of a chosen resolution (tests and benchmarks).
//
// A job into a file is written beside the file and takes its place only when it ended whole: a job
// that fails or is aborted leaves the file as it was, or leaves no file where there was none.
//
// Page sizes are those of the whole physical sheet (full-page mode): a drawing centred on the page
// is centred on the paper, and an A4 drawing printed at 1:1 covers an A4 sheet exactly.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

class QPrinter;

namespace quorvi {

enum TPrinterOrientation { poPortrait = 0, poLandscape = 1 };

// A print job that cannot start or go on (no printer, an output file that cannot be written, a
// page asked for outside a job).
class EPrintError : public std::runtime_error {
 public:
  explicit EPrintError(const std::string& what, int system_error = 0)
      : std::runtime_error(what), system_error_(system_error) {}
  // The system's reason (an errno value) when the job's file could not be made or written; 0
  // otherwise.
  int SystemError() const { return system_error_; }

 private:
  int system_error_;
};

class TPrintDevice {
 public:
  virtual ~TPrintDevice() = default;

  virtual void SetOrientation(TPrinterOrientation orientation) = 0;
  virtual TPrinterOrientation Orientation() const = 0;
  // The physical sheet in device pixels, in the current orientation.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // Device pixels per inch (the LOGPIXELSX / LOGPIXELSY capabilities).
  virtual int LogPixelsX() const = 0;
  virtual int LogPixelsY() const = 0;
  // The job title (CP949); kept from job to job until changed.
  virtual std::string Title() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Whether the jobs go into a file (the output chosen, or the machine has no printer) rather than
  // to a printer; the file is the one set last (empty: none yet).
  virtual bool PrintsToFile() const = 0;
  virtual std::filesystem::path OutputFile() const = 0;
  virtual void SetOutputFile(const std::filesystem::path& path) = 0;

  // Starts a job on its first page. Raises EPrintError when it cannot start; never reports a
  // failure as a started job. The orientation is fixed for the job.
  virtual void BeginDoc() = 0;
  // Ends the current page and starts the next.
  virtual void NewPage() = 0;
  // Finishes the job (for a PDF: the file is complete). Raises EPrintError outside a job.
  virtual void EndDoc() = 0;
  // Drops the job: nothing of it reaches the printer, and a file printed into stays as it was.
  // Nothing outside a job.
  virtual void Abort() = 0;
  virtual bool Printing() const = 0;
  // The painter of the current page; none outside a job.
  virtual QPainter* Canvas() = 0;
};

// The program's printer: one QPrinter (high resolution, full page, A4 unless the user chooses
// otherwise), owned by the device, handed to the printer-setup dialog through Printer(). A job that
// cannot start may leave Qt's printer locked as if a job were running (every later setting and job
// refused); the device then replaces it by a fresh one with the same settings, so Printer() is to
// be asked anew each time, never kept.
//
// Where the output is a file (chosen in the printer setup, or always on a machine without a
// printer), a job is a PDF of the printer's page, resolution and title, written beside the output
// file and put in its place by EndDoc once every byte is on the disk; a write that fails is a job
// that fails.
//
// The QPrinter is made when it is first needed, not with the device: making one loads the print
// system's plugin and libraries and asks it for its printers, which would hold up the program's
// start for a printer most sessions never use.
class TQPrinterDevice final : public TPrintDevice {
 public:
  // Whether the machine has a printer; asked whenever a print or the printer setup needs to know,
  // never at the device's construction.
  using PrinterProbe = std::function<bool()>;
  // The print system's answer: at least one printer installed.
  static bool SystemHasPrinter();

  explicit TQPrinterDevice(PrinterProbe printer_installed = SystemHasPrinter);
  ~TQPrinterDevice() override;
  TQPrinterDevice(const TQPrinterDevice&) = delete;
  TQPrinterDevice& operator=(const TQPrinterDevice&) = delete;

  QPrinter& Printer() { return Made(); }
  // The printer as the printer-setup dialog should find it: without a printer on the machine, set
  // to print into a PDF file (the file printed last, else "인쇄.pdf" in the home folder).
  QPrinter& PrinterForSetup();

  void SetOrientation(TPrinterOrientation orientation) override;
  TPrinterOrientation Orientation() const override;
  int PageWidth() const override;
  int PageHeight() const override;
  int LogPixelsX() const override;
  int LogPixelsY() const override;
  std::string Title() const override;
  void SetTitle(const std::string& title) override;
  bool PrintsToFile() const override;
  std::filesystem::path OutputFile() const override;
  // Prints into this PDF file instead of the printer (an empty path: the printer again, where the
  // machine has one).
  void SetOutputFile(const std::filesystem::path& path) override;
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override { return painter_ != nullptr; }
  QPainter* Canvas() override { return painter_.get(); }

 private:
  struct FileJob;

  // The printer, made on first use.
  QPrinter& Made() const;
  void BeginFileJob();
  void EndFileJob();
  // After a failed start: a printer that still counts as printing is replaced by a fresh one.
  void RecoverAfterFailedBegin();

  PrinterProbe printer_installed_;
  mutable std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<FileJob> file_job_;  // the job into a file that runs; none for the printer's
  std::unique_ptr<QPainter> painter_;
  std::string title_;
};

// A printer whose pages are kept as images: A4 sheets (210 × 297 mm) at `dpi` dots per inch,
// white at the start of each page. 254 dpi gives exactly 10 pixels per millimetre (2100 × 2970).
class TImagePrintDevice final : public TPrintDevice {
 public:
  explicit TImagePrintDevice(int dpi = 254);
  ~TImagePrintDevice() override;

  void SetOrientation(TPrinterOrientation orientation) override { if (!Printing()) orientation_ = orientation; }
  TPrinterOrientation Orientation() const override { return orientation_; }
  int PageWidth() const override;
  int PageHeight() const override;
  int LogPixelsX() const override { return dpi_; }
  int LogPixelsY() const override { return dpi_; }
  std::string Title() const override { return title_; }
  void SetTitle(const std::string& title) override { title_ = title; }
  // Always a printer: the file is kept and never written.
  bool PrintsToFile() const override { return false; }
  std::filesystem::path OutputFile() const override { return outputFile_; }
  void SetOutputFile(const std::filesystem::path& path) override { outputFile_ = path; }
  // A new job empties the pages of the previous one. With SetFailBegin(true) it raises instead.
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override { return painter_ != nullptr; }
  QPainter* Canvas() override { return painter_.get(); }

  // The pages of the last job that ended (or the pages so far while one runs).
  const std::vector<QImage>& Pages() const { return pages_; }
  // Jobs begun, ended and aborted since construction; the title each ended job had.
  int JobsBegun() const { return begun_; }
  int JobsEnded() const { return ended_; }
  int JobsAborted() const { return aborted_; }
  const std::vector<std::string>& EndedTitles() const { return endedTitles_; }
  // Makes the next BeginDoc fail, as a missing printer would.
  void SetFailBegin(bool fail) { failBegin_ = fail; }

 private:
  void StartPage();
  void FinishPage();

  int dpi_;
  TPrinterOrientation orientation_ = poPortrait;
  std::string title_;
  std::filesystem::path outputFile_;
  std::vector<QImage> pages_;
  std::unique_ptr<QPainter> painter_;
  int begun_ = 0;
  int ended_ = 0;
  int aborted_ = 0;
  std::vector<std::string> endedTitles_;
  bool failBegin_ = false;
};

}  // namespace quorvi
