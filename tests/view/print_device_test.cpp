// The program's printer printing into a file: a job takes the file's place only when it ended
// whole, so an aborted job or one whose writes fail leaves the file printed before byte for byte;
// and a machine without a printer prints into a file, with the printer setup showing one.
#include "view/print_device.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QPrinter>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "view_test_support.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;
using viewtest::AppGuard;

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Paints pages of lines and a little text, enough to make a PDF of some size.
void PaintPages(TPrintDevice& device, int pages) {
  for (int page = 0; page < pages; ++page) {
    if (page > 0) device.NewPage();
    QPainter& canvas = *device.Canvas();
    for (int i = 0; i < 200; ++i) canvas.drawLine(i * 40, 0, device.PageWidth() - i * 40, device.PageHeight());
    canvas.drawText(500, 500, QStringLiteral("page %1").arg(page + 1));
  }
}

class PrintDeviceFile : public ::testing::Test {
 protected:
  AppGuard app_;
  ScratchDir dir_;
  bool installed_ = false;
  int asked_ = 0;
  TQPrinterDevice device_{[this] {
    ++asked_;
    return installed_;
  }};
};

TEST_F(PrintDeviceFile, AnAbortedJobLeavesTheFileItWasToReplace) {
  const fs::path target = dir_ / "위성측량부.pdf";
  Put(target, "the survey book printed before");
  device_.SetOutputFile(target);
  device_.SetTitle("book");
  device_.BeginDoc();
  PaintPages(device_, 3);
  device_.Abort();
  EXPECT_FALSE(device_.Printing());
  EXPECT_EQ(Get(target), "the survey book printed before");
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"위성측량부.pdf"}) << "the aborted job's own file is gone";

  // The next job ends whole and takes the file's place.
  device_.BeginDoc();
  PaintPages(device_, 2);
  device_.EndDoc();
  const std::string pdf = Get(target);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"위성측량부.pdf"});
}

// A file-size limit makes the job's writes fail, as a full disk would, for root too: on its way (a
// new page cannot be written) or at its end (the last bytes). The job runs in a process of its
// own, which tells what it found by its exit code.
TEST_F(PrintDeviceFile, AJobWhoseWritesFailLeavesTheFilePrintedBefore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The size of a whole one-page job.
  device_.SetOutputFile(dir_ / "whole.pdf");
  device_.BeginDoc();
  PaintPages(device_, 1);
  device_.EndDoc();
  const auto one_page = static_cast<rlim_t>(fs::file_size(dir_ / "whole.pdf"));
  fs::remove(dir_ / "whole.pdf");

  const fs::path target = dir_ / "record.pdf";
  const std::string before(300, 'x');
  Put(target, before);
  device_.SetOutputFile(target);
  const auto child = [&](int pages, rlim_t limit_bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{limit_bytes, limit_bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int code = 0;
    try {
      device_.BeginDoc();
      PaintPages(device_, pages);
      device_.EndDoc();
      code = 1;  // a job cut short reported as printed
    } catch (const EPrintError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      // As the print commands do with a job that fails on its way.
      if (device_.Printing()) device_.Abort();
    }
    if (code == 0 && Get(target) != before) code = 2;
    if (code == 0 && dir_.entries() != std::vector<std::string>{"record.pdf"}) code = 3;
    if (code == 0 && device_.Printing()) code = 4;
    std::error_code ec;
    fs::remove_all(dir_.path(), ec);
    return code;
  };
  EXPECT_EXIT(std::_Exit(child(20, 4096)), ::testing::ExitedWithCode(0), "cannot");
  EXPECT_EXIT(std::_Exit(child(1, one_page - 64)), ::testing::ExitedWithCode(0), "cannot be written");
}

TEST_F(PrintDeviceFile, WithoutAPrinterJobsGoIntoAFileAndTheSetupShowsOne) {
  EXPECT_EQ(asked_, 0) << "the print system is not asked before it is needed";
  EXPECT_TRUE(device_.PrintsToFile());
  EXPECT_THROW(device_.BeginDoc(), EPrintError) << "no file chosen yet";
  EXPECT_FALSE(device_.Printing());

  const QPrinter& setup = device_.PrinterForSetup();
  EXPECT_EQ(setup.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(setup.outputFileName(), QDir(QDir::homePath()).filePath(QString::fromUtf8("인쇄.pdf")));

  // The file printed last is the one the setup shows, and the file stays with an empty path.
  const fs::path last = dir_ / "last.pdf";
  device_.SetOutputFile(last);
  EXPECT_EQ(device_.PrinterForSetup().outputFileName().toStdString(), last.string());
  device_.SetOutputFile({});
  EXPECT_TRUE(device_.PrintsToFile());
  EXPECT_EQ(device_.PrinterForSetup().outputFormat(), QPrinter::PdfFormat);
}

}  // namespace
}  // namespace quorvi
