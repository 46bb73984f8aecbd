// Program start, the pages and the frames' messages.
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "tools/dwg_small_drawing.h"
#include "view/print_device.h"

namespace quorvi::test {
namespace {

class StartTest : public MainWindowTest {};

TEST_F(StartTest, OpensOnTheVrsRecordOfTheControlPointKind) {
  EXPECT_EQ(F().FormShown, 1);
  EXPECT_EQ(F().aPager1->currentIndex(), pgVrsRecord);
  for (int page = 0; page < kPageCount; ++page) EXPECT_EQ(F().aPager1->isTabVisible(page), page >= 5) << page;
  EXPECT_TRUE(F().Pnl_6->isVisible());
  for (QWidget* panel : {F().Pnl0, F().Pnl4, F().Pnl6, F().Pnl7, F().Pnl14, F().Pnl_7, F().Pnl_8, F().Pnl_9}) {
    EXPECT_FALSE(panel->isVisible()) << panel->objectName().toStdString();
  }
  EXPECT_EQ(F().windowTitle(), QString::fromUtf8("Quorvi 성과관리"));
  EXPECT_EQ(F().DecimalFormats[3], "0.000");
  EXPECT_EQ(F().DecimalFormats[7], "0.0000000");
  EXPECT_EQ(F().DecimalIndex, 3);
  EXPECT_EQ(F().ConfigPath(), ConfigFolder() / "Quorvi.cfg");
  EXPECT_EQ(F().SolutionModes, (std::vector<std::string>{"Fixed", "Float", "DGPS", "Single"}));
  EXPECT_EQ(F().NetworkRtkPage, -1);
  EXPECT_EQ(F().SingleBaseRtkPage, -1);
  EXPECT_EQ(F1, window_.get());
  // Limits, checklist items and receiver fields from the shipped settings.
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kPdop, grid_chk::kLimitsRow), "3.0");
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kMode, grid_chk::kLimitsRow), "Fixed");
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kItem, 12), K("관측 기록부 작성 및 서명"));
  EXPECT_EQ(TF1::Text(F().Edit7), "");
  EXPECT_TRUE(ui_.records.empty());
}

// The settings file is named in one place: the path every change is written to, the file the
// window reads and the one the receiver dialogs write follow the configuration folder together.
TEST_F(StartTest, TheSettingsFileIsTheSameForTheWindowAndTheReceiverDialogs) {
  F().ConfigDir = ConfigFolder() / "elsewhere";
  EXPECT_EQ(F().ConfigPath(), ConfigFolder() / "elsewhere" / "Quorvi.cfg");
  EXPECT_EQ(F().SettingsFile().Own, F().ConfigPath());
  EXPECT_EQ(F().UserReceiverFiles().Settings.Own, F().ConfigPath());
  EXPECT_EQ(F().UserReceiverFiles().Settings.Defaults, F().SettingsFile().Defaults);
  EXPECT_EQ(F().UserReceiverFiles().List.Own, ConfigFolder() / "elsewhere" / "Quorvi.RCV");
}

TEST_F(StartTest, EachFrameHoldsItsDrawing) {
  struct Case {
    TframePaintBox* frame;
    int tag;
    bool document;
  };
  const Case cases[] = {{F().SurveyFrame, 1, false},          {F().SurveyBookFrame, 4, true},
                        {F().NetworkRtkFrame, 6, true},       {F().SingleBaseRtkFrame, 7, true},
                        {F().ElevationBookFrame, 14, true},   {F().ControlPointDrawingFrame, 109, false},
                        {F().StatusDrawingFrame, 119, false}};
  for (const Case& c : cases) {
    ASSERT_NE(c.frame, nullptr);
    EXPECT_EQ(c.frame->Tag(), c.tag);
    EXPECT_EQ(c.frame->NotifyWindow(), window_.get());
    ASSERT_NE(c.frame->GetCadImage(), nullptr) << c.tag;
    EXPECT_EQ(LayerExists(c.frame, "A000"), c.document) << c.tag;
  }
}

// How a drawing that cannot be loaded is told: in Korean, naming the file, once.
std::string CannotRead(const std::filesystem::path& path) {
  return path.string() + K("\n\n도면 파일을 읽을 수 없습니다. 이 페이지는 도면 없이 열립니다.");
}

TEST_F(StartTest, AMissingTemplateIsReportedOnceAndTheRestStart) {
  window_.reset();
  std::filesystem::remove(ProgramFolder() / "f6d001.dll");
  Start();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{CannotRead(ProgramFolder() / "f6d001.dll")});
  EXPECT_TRUE(Texts(ScriptedUi::Kind::PlainMessage).empty());
  EXPECT_EQ(F().NetworkRtkFrame->GetCadImage(), nullptr);
  EXPECT_TRUE(LayerExists(F().SingleBaseRtkFrame, "A000"));
  EXPECT_TRUE(LayerExists(F().ElevationBookFrame, "A000"));
  // The page without a drawing takes its fills without harm; loading the templates again for a
  // new survey does not say it again.
  OpenCadastralObservations(8);
  F().FillNetworkRtkFirstPage();
  EXPECT_EQ(F().NetworkRtkPageCount, 2);
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox).size(), 1u);
}

TEST_F(StartTest, AMissingEmptyDrawingIsReportedOnce) {
  window_.reset();
  std::filesystem::remove(ProgramFolder() / "Init.dll");
  Start();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{CannotRead(ProgramFolder() / "Init.dll")});
  EXPECT_EQ(F().SurveyFrame->GetCadImage(), nullptr);
  EXPECT_TRUE(LayerExists(F().SurveyBookFrame, "A000"));
  // The empty drawing is loaded again at every switch of kind: told once.
  F().btnSHClick();
  F().btnSGClick();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox).size(), 1u);
}

// A damaged template is told in Korean with its name, not with the reader's own words, and only
// once; a template whose reader left damaged objects out opens with the rest and says how many.
TEST_F(StartTest, DamagedTemplatesAreToldOnceInKorean) {
  window_.reset();
  const auto damaged = ProgramFolder() / "f4d001.dll";
  std::ofstream(damaged, std::ios::binary | std::ios::trunc) << "AC1015" << std::string(40, '\x7f');
  std::string drawing = dwgsample::PolylineDrawing(4, false);
  // The object map's one entry points at the polyline: its size, a modular short, becomes 0.
  const auto le32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(drawing[at + static_cast<std::size_t>(k)]);
    return static_cast<std::size_t>(v);
  };
  const std::size_t map = le32(25 + 9 * 2 + 1);
  std::size_t object = 0;
  for (std::size_t i = map + 3, shift = 0;; ++i, shift += 7) {
    const auto byte = static_cast<unsigned char>(drawing[i]);
    object |= static_cast<std::size_t>(byte & (byte & 0x80 ? 0x7F : 0x3F)) << shift;
    if ((byte & 0x80) == 0) break;
  }
  drawing[object] = 0;
  drawing[object + 1] = 0;
  const auto partly = ProgramFolder() / "f14d001.dll";
  std::ofstream(partly, std::ios::binary | std::ios::trunc) << drawing;
  Start();
  const auto messages = Texts(ScriptedUi::Kind::MessageBox);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], CannotRead(damaged));
  EXPECT_EQ(messages[1], partly.string() + K("\n\n도면 파일의 개체 1개를 읽을 수 없어 빼고 열었습니다."));
  EXPECT_EQ(ui_.records[0].caption, K("주의"));
  EXPECT_NE(F().ElevationBookFrame->GetCadImage(), nullptr);  // the rest of the drawing is shown
  EXPECT_EQ(F().SurveyBookFrame->GetCadImage(), nullptr);
  OpenCadastralObservations(3);  // the templates are loaded again
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox).size(), 2u);
}

// Opens the FIFO for writing, again and again, once a few seconds have passed: a reader that waits
// on it is let go, so that a load that waits fails the test instead of hanging it.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::filesystem::path fifo)
      : fifo_(std::move(fifo)), thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (done_changed_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
          fired_ = true;
          while (!done_changed_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; })) {
            const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
          }
        }) {}
  ~FifoWatchdog() { Stop(); }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // True when a reader had to be let go.
  bool Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::filesystem::path fifo_;
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

// A template of no bytes, and a FIFO in a template's place, fail at once as any template that
// cannot be read: the page opens without a drawing and says so, instead of showing a blank page or
// waiting for a writer.
TEST_F(StartTest, EmptyOrNonRegularTemplatesAreToldAtOnce) {
  window_.reset();
  const auto empty = ProgramFolder() / "f4d001.dll";
  std::ofstream(empty, std::ios::binary | std::ios::trunc).flush();
  const auto fifo = ProgramFolder() / "f14d001.dll";
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  FifoWatchdog watchdog(fifo);
  Start();
  EXPECT_FALSE(watchdog.Stop()) << "the start waited on the FIFO";
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), (std::vector<std::string>{CannotRead(empty), CannotRead(fifo)}));
  EXPECT_EQ(F().SurveyBookFrame->GetCadImage(), nullptr);
  EXPECT_EQ(F().ElevationBookFrame->GetCadImage(), nullptr);
  EXPECT_TRUE(LayerExists(F().NetworkRtkFrame, "A000"));
}

TEST_F(StartTest, MouseMovesShowThePositionOfTheSurveyDrawing) {
  F().Dispatch(0x850, "1234.500,67.250,1");
  EXPECT_EQ(TF1::Text(F().StatusPanel0), "N:67.250 E:1234.500");
  F().Dispatch(0x850, "1.000,2.000,7");
  EXPECT_EQ(TF1::Text(F().StatusPanel0), "");
  F().Dispatch(0x850, "-1.5,2,1");
  EXPECT_EQ(TF1::Text(F().StatusPanel0), "N:2.000 E:-1.500");
  // A position text of any length is read whole.
  F().Dispatch(0x850, std::string(60, '1') + ".000,2.000,1");
  EXPECT_EQ(TF1::Text(F().StatusPanel0).substr(0, 8), "N:2.000 ");
  // Messages that are not handled change nothing.
  for (int message : {0x851, 0x85A, 0x869, 0x853}) F().Dispatch(message, "5.000,6.000,1");
  EXPECT_EQ(TF1::Text(F().StatusPanel0).substr(0, 8), "N:2.000 ");
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(StartTest, MalformedPositionTextsAreErrors) {
  const char* texts[] = {"", "1,2", "a,2,1", "1,2,1.5", "1,2,3,4", "1;2;1"};
  for (const char* text : texts) {
    ui_.records.clear();
    // What failed, with its code, and the text that could not be read, as a warning.
    const std::string why = K("\n위치 \"") + text + K("\"이(가) \"X,Y,번호\"의 꼴이 아닙니다.");
    F().Dispatch(0x850, text);
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{K("도면의 마우스 위치를 읽지 못했습니다. [A0001]") + why}) << text;
    EXPECT_EQ(ui_.records.back().caption, K("주의"));
    ui_.records.clear();
    F().Dispatch(0x852, text);
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{K("도면을 화면에 맞추지 못했습니다. [A0002]") + why}) << text;
  }
}

TEST_F(StartTest, ADoubleClickRefitsTheFrameOfItsTag) {
  TSGDrawingNavigator* view = F().NetworkRtkFrame->View();
  ASSERT_NE(view, nullptr);
  const double fitted = view->GetScale();
  view->SetScale(fitted * 3);
  F().Dispatch(0x852, "10.000,10.000,8");  // no frame has tag 8
  EXPECT_DOUBLE_EQ(view->GetScale(), fitted * 3);
  F().Dispatch(0x852, "10.000,10.000,6");
  EXPECT_NEAR(view->GetScale(), fitted, fitted * 1e-9);
}

TEST(StartBeforeShow, FrameMessagesAreIgnoredUntilTheWindowIsShown) {
  TempDir folder;
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  TImagePrintDevice printer(254);
  TF1 window(folder.path(), folder / "config", ui, printer, dialogs);
  EXPECT_EQ(window.FormShown, 0);
  window.Dispatch(0x850, "1.000,2.000,1");
  window.Dispatch(0x850, "bad");
  EXPECT_EQ(TF1::Text(window.StatusPanel0), "");
  EXPECT_TRUE(ui.of_kind(ScriptedUi::Kind::PlainMessage).empty());
}

// The files mapped into this process whose path holds one of the parts.
std::string MappedFilesWith(std::initializer_list<const char*> parts) {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> found;
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    for (const char* part : parts) {
      if (path.find(part) != std::string::npos) found.insert(path);
    }
  }
  std::string list;
  for (const std::string& path : found) list += path + "\n";
  return list;
}

// The first window waits for nothing it does not show: the print system (Qt's printer plugin and
// the libraries it brings, which also ask for the printers) and the workbook container (libgsf
// with GIO and libxml2) come when the first print or workbook save needs them. Run in a process
// of its own, so that no earlier test has loaded them.
TEST_F(StartTest, TheFirstWindowLoadsNeitherThePrintSystemNorTheWorkbookContainer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  window_.reset();
  EXPECT_EXIT(
      {
        TQPrinterDevice printer;
        TF1 window(ProgramFolder(), ConfigFolder(), ui_, printer, dialogs_);
        window.resize(1272, 823);
        window.show();
        ProcessEvents();
        const std::string loaded = MappedFilesWith({"/printsupport/", "libcups", "libgsf"});
        std::fputs(loaded.c_str(), stderr);
        std::_Exit(loaded.empty() && window.FormShown == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(StartTest, OtherTemplateCodesOnlyRepaint) {
  const auto before = LayerTexts(F().SurveyBookFrame, "A000");
  F().LoadDocumentTemplate(static_cast<TTemplateCode>(5));  // no template has this code
  EXPECT_EQ(LayerTexts(F().SurveyBookFrame, "A000").size(), before.size());
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(StartTest, ClosingReleasesTheThreePointDrawings) {
  F().close();
  EXPECT_EQ(F().SurveyFrame, nullptr);
  EXPECT_EQ(F().ControlPointDrawingFrame, nullptr);
  EXPECT_EQ(F().StatusDrawingFrame, nullptr);
  EXPECT_NE(F().SurveyBookFrame, nullptr);
  // Messages still arriving find no frame to act on.
  F().Dispatch(0x852, "1.000,1.000,1");
  EXPECT_TRUE(ui_.records.empty());
}

}  // namespace
}  // namespace quorvi::test
