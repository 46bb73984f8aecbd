// A scripted session through the window, one per data kind, whose every output is kept by its
// digest: the page images printed on the image device (by their pixels), the project files, the
// settings file, the DXF files of every frame and the seven workbooks (by their bytes), and the
// messages the session showed. The digests are compared with tests/data/main/session_digests.txt,
// so a change of structure that changes any output shows here, naming each output that differs.
//
// None of these writers stamps a date or time of its own: the DXF header carries no creation or
// update time, the workbook's compound document leaves its directory times zero and its Workbook
// stream holds no time it was written, and the project files hold only the dates the user entered.
// So the bytes are compared whole. The page images depend on the fonts the project's scripts
// install (Nanum, Liberation).
//
// Every output whose digest differs is written whole into <build>/tests/main/session_digest_changes/
// (emptied at the start of each run, absent when everything matches), with a listing of its
// expected and actual digest, and the failure names that folder: look there first.
// QUORVI_WRITE_SESSION_DIGESTS=1 then writes the fixture from this run instead of failing (do that
// only once the changes are seen to be the intended ones; the folder still shows what it accepted).
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <variant>

#include "dialogs/elevation_book_values.h"
#include "dialogs/rtk_record_values.h"
#include "dialogs/survey_book_values.h"
#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "session_digest_changes.h"
#include "tools/scratch_dir.h"

namespace quorvi::test {
namespace {

std::filesystem::path FixturePath() { return TestData() / "main" / "session_digests.txt"; }

// The date the scripted dialogs put into their pickers: 2023-05-01.
constexpr TDateTime kDay = 45047;

class SessionDigestTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    std::ifstream in(FixturePath());
    if (!in) return;
    fixture_.emplace();
    std::string name, digest;
    while (in >> name >> digest) (*fixture_)[name] = digest;
  }

  // Kept by its digest; compared at once, so that a changed output is written out while it is at
  // hand (a page is gone with the next print job).
  void Record(const std::string& name, const SessionOutput& output) {
    for (const auto& [n, d] : outputs_) ASSERT_NE(n, name) << "two outputs of one name";
    const std::string digest = OutputDigest(output);
    outputs_.emplace_back(name, digest);
    if (!fixture_) return;
    const auto it = fixture_->find(name);
    changes_.Keep(name, it == fixture_->end() ? std::nullopt : std::optional(it->second), digest, output);
  }

  // Every page of the last print job.
  void RecordPages(const std::string& name) {
    ASSERT_FALSE(printer_.Pages().empty()) << name;
    for (std::size_t i = 0; i < printer_.Pages().size(); ++i) {
      Record(name + "/page" + std::to_string(i + 1), PageOutput{printer_.Pages()[i]});
    }
  }

  // A file that a command writes through its save dialog.
  template <class Command>
  void Save(const std::string& name, const std::string& file, Command command) {
    const auto path = Work(file);
    std::filesystem::remove(path);
    ui_.save_file_answers.push_back(path);
    command();
    ASSERT_TRUE(std::filesystem::exists(path)) << name;
    Record(name, FileOutput{path});
  }

  void SaveFrameDxf(const std::string& name, TframePaintBox* frame) {
    std::string file = name + ".dxf";
    std::replace(file.begin(), file.end(), '/', '-');
    const auto path = Work(file);
    ASSERT_NE(frame, nullptr);
    frame->SaveAsDxf(path.string());
    ASSERT_TRUE(std::filesystem::exists(path)) << name;
    Record(name, FileOutput{path});
  }

  // The messages shown so far, with the scratch folder's name taken out, as one output.
  void RecordMessages(const std::string& name) {
    const std::string work = Work("").string();
    std::string all;
    for (const auto& r : ui_.records) {
      std::string text = r.text;
      for (std::size_t at = text.find(work); at != std::string::npos; at = text.find(work)) {
        text.replace(at, work.size(), "<work>/");
      }
      all += std::to_string(static_cast<int>(r.kind)) + "|" + r.caption + "|" + text + "\n";
    }
    Record(name, TextOutput{all});
    ui_.records.clear();
  }

  // The four header dialogs answered with fixed values, as a user would type them.
  void ApplyHeaderDialogs() {
    dialogs_.fi4.push_back([](DiF4& record, int& modified, std::optional<TDateTime>) {
      SurveyBookValues v = survey_book_created(kDay);
      v.SurveyDate = kDay + 1;
      v.InspectionDate = kDay + 7;
      v.Division = 1;
      v.Method = 1;
      v.Inputs = {K("경기도"), K("수원시"), K("팔달구"), K("매산동 1-2"), K("경계점 측량"), K("홍길동"),
                  K("김검사")};
      survey_book_apply(v, record, modified);
      return true;
    });
    dialogs_.fi6.push_back([](DiF6& record, int& modified, std::optional<TDateTime>) {
      NetworkRtkValues v = network_rtk_created(kDay);
      v.LandType = 2;
      v.Inputs = {K("매산"), K("3"), K("비고 없음"), K("수신기 A"), K("안테나 A"), "1", "1.800"};
      network_rtk_apply(v, record, modified);
      return true;
    });
    dialogs_.fi7.push_back([](DiF7& record, int& modified, std::optional<TDateTime>) {
      SingleBaseRtkValues v = single_base_rtk_created(kDay);
      v.LandType = 1;
      v.Inputs = {K("매산"), K("7"), K("야간"), "BASE-1", K("기준 수신기"), K("기준 안테나"), "1.500", "1",
                  K("이동 수신기"), K("이동 안테나"), "2.000", "5"};
      single_base_rtk_apply(v, record, modified);
      return true;
    });
    dialogs_.fi14.push_back([](DiF14& record, int& modified) {
      ElevationBookValues v;
      for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::to_string(100 + i) + ".25";
      v[0] = K("기지1");
      v[4] = K("소구1");
      elevation_book_apply(v, record, modified);
      return true;
    });
    F().AdvGlowButton6Click();
    F().AdvGlowButton8Click();
    F().AdvGlowButton2Click();
    F().AdvGlowButton13Click();
  }

  // The cadastral outputs of what is loaded: prints, the project file, the DXF of every frame of
  // the kind, the five workbooks.
  void CadastralOutputs(const std::string& session) {
    const std::string s = "cadastral-" + session;
    F().AdvGlowButton11Click();
    RecordPages(s + "/print-survey-book");
    F().AdvGlowButton19Click();
    RecordPages(s + "/print-elevation-book");
    F().AdvGlowButton10Click();
    RecordPages(s + "/print-network-rtk");
    F().AdvGlowButton28Click();
    RecordPages(s + "/print-single-base-rtk");
    Save(s + "/project.ZQJ", s + ".ZQJ", [&] { F().AdvGlowButton5Click(); });
    Save(s + "/survey.dxf", s + "-survey.dxf", [&] { F().AdvGlowButton3Click(); });
    SaveFrameDxf(s + "/survey-book", F().SurveyBookFrame);
    SaveFrameDxf(s + "/network-rtk", F().NetworkRtkFrame);
    SaveFrameDxf(s + "/single-base-rtk", F().SingleBaseRtkFrame);
    SaveFrameDxf(s + "/elevation-book", F().ElevationBookFrame);
    Save(s + "/list.xls", s + "-list.xls", [&] { F().AdvGlowButton4Click(); });
    Save(s + "/survey-book.xls", s + "-book.xls", [&] { F().AdvGlowButton7Click(); });
    Save(s + "/network-rtk.xls", s + "-network.xls", [&] { F().AdvGlowButton9Click(); });
    Save(s + "/single-base-rtk.xls", s + "-single.xls", [&] { F().AdvGlowButton27Click(); });
    Save(s + "/elevation-book.xls", s + "-elevation.xls", [&] { F().AdvGlowButton18Click(); });
    RecordMessages(s + "/messages");
  }

  // Both RTK records paged through with their buttons, the current page printed at each stop.
  void PageThroughRecords(const std::string& session) {
    struct Book {
      const char* name;
      int page;
      void (TF1::*next)();
      void (TF1::*previous)();
      void (TF1::*last)();
      void (TF1::*first)();
      void (TF1::*print)();
    };
    const Book records[] = {
        {"network-rtk", pgNetworkRtk, &TF1::btnGoNP6Click, &TF1::btnGoSP6Click, &TF1::btnGoEndP6Click,
         &TF1::btnGoStartP6Click, &TF1::AdvGlowButton12Click},
        {"single-base-rtk", pgSingleBaseRtk, &TF1::AdvGlowButton22Click, &TF1::AdvGlowButton21Click,
         &TF1::AdvGlowButton23Click, &TF1::AdvGlowButton24Click, &TF1::AdvGlowButton29Click},
    };
    for (const Book& r : records) {
      F().aPager1->setCurrentIndex(r.page);
      const std::string s = "cadastral-" + session + "/paging-" + r.name;
      const std::pair<const char*, void (TF1::*)()> steps[] = {
          {"next", r.next}, {"next", r.next}, {"next", r.next}, {"previous", r.previous},
          {"last", r.last}, {"first", r.first}, {"previous", r.previous}};
      int i = 0;
      for (const auto& [step, handler] : steps) {
        (F().*handler)();
        (F().*r.print)();
        RecordPages(s + "/" + std::to_string(++i) + "-" + step);
      }
    }
  }

  void PublicOutputs(const std::string& s) {
    F().btn_chk_Pnl_6Click();
    Save(s + "/project", s + ".project", [&] { F().AdvGlowButton5Click(); });
    F().aPager1->setCurrentIndex(pgDrawing);
    Save(s + "/drawing.dxf", s + "-drawing.dxf", [&] { F().AdvGlowButton16Click(); });
    Save(s + "/vrs-record.xls", s + "-vrs.xls", [&] { F().AdvGlowButton30Click(); });
    RecordMessages(s + "/messages");
  }

  void TypeHeaderEdits() {
    TF1::SetText(F().Edit5, K("기준점 측량 2023"));
    TF1::SetText(F().Edit2, K("수원 매산"));
    TF1::SetText(F().Edit3, K("홍길동"));
    TF1::SetText(F().Edit13, K("맑음"));
    F().rb2->setChecked(true);
  }

  // Compares with the fixture, or writes it when asked to.
  void Finish() {
    std::vector<std::string> differing;
    if (fixture_) {
      std::map<std::string, std::string> expected = *fixture_;
      for (const auto& [n, d] : outputs_) {
        const auto it = expected.find(n);
        if (it == expected.end()) {
          differing.push_back(n + " (not in the fixture)");
        } else if (it->second != d) {
          differing.push_back(n);
        }
        if (it != expected.end()) expected.erase(it);
      }
      for (const auto& [n, d] : expected) {
        differing.push_back(n + " (not produced)");
        changes_.KeepUnproduced(n, d);
      }
    }
    if (std::getenv("QUORVI_WRITE_SESSION_DIGESTS") != nullptr) {
      std::filesystem::create_directories(FixturePath().parent_path());
      std::ofstream out(FixturePath(), std::ios::binary);
      for (const auto& [name, digest] : outputs_) out << name << ' ' << digest << '\n';
      ASSERT_TRUE(out.good());
      if (!fixture_ || differing.empty()) GTEST_SKIP() << "wrote " << FixturePath();
      GTEST_SKIP() << "wrote " << FixturePath() << " accepting " << differing.size() << " changed outputs, kept in "
                   << changes_.folder().string();
    }
    ASSERT_TRUE(fixture_) << "no fixture at " << FixturePath();
    std::string list;
    for (const std::string& n : differing) list += "\n  " + n;
    EXPECT_TRUE(differing.empty()) << differing.size() << " of " << outputs_.size() << " outputs differ:" << list
                                   << "\nEach changed output and its expected and actual digest are in "
                                   << changes_.folder().string()
                                   << "\nLook at them; only if every change is meant, rewrite the fixture with "
                                      "QUORVI_WRITE_SESSION_DIGESTS=1 in the commit that makes the change.";
  }

  std::optional<std::map<std::string, std::string>> fixture_;
  DigestChanges changes_{QUORVI_SESSION_DIGEST_CHANGES_DIR};
  std::vector<std::pair<std::string, std::string>> outputs_;
};

TEST_F(SessionDigestTest, EveryOutputOfAScriptedSessionKeepsItsDigest) {
  // ---- cadastral: the sample file, then a long survey of three record pages, then a project ---
  OpenCadastral(TestData() / "survey" / "sample.ELT");
  ApplyHeaderDialogs();
  CadastralOutputs("sample");

  const auto long_survey = Work("long.ELT");
  WriteElt(long_survey, NumberedObservations(37));
  OpenCadastral(long_survey);
  ApplyHeaderDialogs();
  PageThroughRecords("long");
  CadastralOutputs("long");

  ui_.yes_no_answers.push_back(true);
  ui_.open_file_answers.push_back(TestData() / "survey" / "legacy.ZQJ");
  F().AdvGlowButton20Click();
  CadastralOutputs("legacy");

  // ---- public status: the sample file with stricter limits, new label heights, a project ------
  F().btnSHClick();
  OpenPublic(TestData() / "survey" / "sample.ELT");
  TypeHeaderEdits();
  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "1.55");
  F().GridChk.SetCell(grid_chk::kHorizontalRms, grid_chk::kLimitsRow, "0.015");
  F().GridChk.SetCell(grid_chk::kMode, grid_chk::kLimitsRow, "Float");
  PublicOutputs("status-sample");
  TF1::SetText(F().edTexElttHt, "2.5");
  F().AdvGlowButton15Click();
  Save("status-sample/relabelled.dxf", "status-relabelled.dxf", [&] { F().AdvGlowButton16Click(); });

  ui_.yes_no_answers.push_back(true);
  ui_.open_file_answers.push_back(TestData() / "survey" / "legacy.ZQH");
  F().AdvGlowButton20Click();
  PublicOutputs("status-legacy");

  // ---- public control point: the sample file, the checklist, limits saved, a project ----------
  F().btnSGClick();
  OpenPublic(TestData() / "survey" / "sample.CDF");
  TypeHeaderEdits();
  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "1.45");
  F().GridChk.SetCell(grid_chk::kHorizontalSd, grid_chk::kLimitsRow, "0.012");
  F().GridChk.SetCell(grid_chk::kVerticalSd, grid_chk::kLimitsRow, "0.01");
  F().GridCLDblClickCell(2, grid_cl::kAnswer);
  F().GridCLDblClickCell(5, grid_cl::kAnswer);
  F().GridCL.SetCell(grid_cl::kRemark, 4, K("수신 양호"));
  F().btn_pnl_8_applyClick();
  F().GridCLDblClickCell(7, grid_cl::kAnswer);
  ui_.yes_no_cancel_answers.push_back(Ui::Answer::Yes);  // apply the change before moving on
  F().btn_n_pnl_8Click();
  F().GridCL.SetCell(grid_cl::kRemark, 1, K("다중경로 의심"));
  ui_.yes_no_cancel_answers.push_back(Ui::Answer::Yes);
  F().btn_f_pnl_8Click();
  F().btn_chksave_Pnl_6Click();
  Record("control-point-sample/settings", FileOutput{F().ConfigPath()});
  PublicOutputs("control-point-sample");
  TF1::SetText(F().edTexCdftHt, "0.75");
  F().edTextHtKeyDown(13);
  Save("control-point-sample/relabelled.dxf", "control-point-relabelled.dxf", [&] { F().AdvGlowButton16Click(); });

  ui_.yes_no_answers.push_back(true);
  ui_.open_file_answers.push_back(TestData() / "survey" / "sample_v11.ZQG");
  F().AdvGlowButton20Click();
  PublicOutputs("control-point-v11");

  Finish();
}

// ---- the folder of changed outputs ------------------------------------------------------------

QImage SmallPage(QRgb ground) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(ground);
  image.setPixel(3, 4, qRgb(200, 0, 0));
  return image;
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The names in a folder, sorted (none when it is absent).
std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Listing(const std::string& name, const std::string& expected, const std::string& actual) {
  return "output   " + name + "\nexpected " + expected + "\nactual   " + actual + "\n";
}

TEST(SessionDigestChanges, KeepsOnlyTheChangedOutputWithBothDigests) {
  ScratchDir build;
  const auto folder = build / "changes";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "s-old-page1.png") << "left by an earlier run";

  DigestChanges changes(folder);
  const PageOutput page{SmallPage(qRgb(255, 255, 255))};
  const std::string digest = OutputDigest(page);
  EXPECT_FALSE(changes.Keep("s/print/page1", digest, digest, page));
  EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing is written while everything matches";

  const PageOutput changed{SmallPage(qRgb(255, 255, 250))};
  const std::string actual = OutputDigest(changed);
  ASSERT_NE(actual, digest);
  EXPECT_TRUE(changes.Keep("s/print/page2", digest, actual, changed));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"s-print-page2.digests.txt", "s-print-page2.png"}));
  EXPECT_EQ(Bytes(folder / "s-print-page2.digests.txt"), Listing("s/print/page2", digest, actual));
  // The picture is the page that was digested, pixel for pixel.
  const QImage shown(QString::fromStdString((folder / "s-print-page2.png").string()));
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(OutputDigest(PageOutput{shown}), actual);
}

TEST(SessionDigestChanges, WritesEachKindUnderItsOwnName) {
  ScratchDir work;
  ScratchDir build;
  const auto folder = build / "changes";
  const std::string dxf_bytes = "0\r\nSECTION\r\n";
  std::ofstream(work / "s-survey-book.dxf", std::ios::binary) << dxf_bytes;
  std::ofstream(work / "s-list.xls", std::ios::binary) << "BIFF";
  const std::string messages = "1|" + K("확인") + "|" + K("저장했습니다") + "\n";

  struct Case {
    const char* name;
    SessionOutput output;
    std::optional<std::string> expected;  // none: not in the fixture
    const char* file;                     // what the folder shows of it; empty: its listing alone
    const char* listing;
  };
  const Case cases[] = {
      {"s/survey-book", FileOutput{work / "s-survey-book.dxf"}, "0", "s-survey-book.dxf", "s-survey-book.digests.txt"},
      {"s/list.xls", FileOutput{work / "s-list.xls"}, "0", "s-list.xls", "s-list.xls.digests.txt"},
      {"s/project", FileOutput{work / "s.ZQJ"}, "0", "", "s-project.digests.txt"},  // the command wrote nothing
      {"s/messages", TextOutput{messages}, std::nullopt, "s-messages.txt", "s-messages.digests.txt"},
      // Two names that flatten alike are kept apart.
      {"s/print-page1", PageOutput{SmallPage(qRgb(0, 0, 0))}, "0", "s-print-page1.png", "s-print-page1.digests.txt"},
      {"s-print/page1", PageOutput{SmallPage(qRgb(0, 0, 9))}, "0", "s-print-page1~2.png",
       "s-print-page1~2.digests.txt"},
  };
  DigestChanges changes(folder);
  std::vector<std::string> expected_entries;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string actual = OutputDigest(c.output);
    ASSERT_TRUE(changes.Keep(c.name, c.expected, actual, c.output));
    EXPECT_EQ(Bytes(folder / c.listing), Listing(c.name, c.expected.value_or("(not in the fixture)"), actual));
    expected_entries.emplace_back(c.listing);
    if (*c.file == '\0') continue;
    expected_entries.emplace_back(c.file);
    // A file or a text is shown by the very bytes that were digested; a page by its pixels.
    const SessionOutput shown = std::holds_alternative<PageOutput>(c.output)
                                    ? SessionOutput(PageOutput{QImage(QString::fromStdString((folder / c.file).string()))})
                                    : SessionOutput(FileOutput{folder / c.file});
    EXPECT_EQ(OutputDigest(shown), actual);
  }
  changes.KeepUnproduced("s/gone", "1234");
  EXPECT_EQ(Bytes(folder / "s-gone.digests.txt"), Listing("s/gone", "1234", "(not produced)"));
  expected_entries.emplace_back("s-gone.digests.txt");

  std::sort(expected_entries.begin(), expected_entries.end());
  EXPECT_EQ(Entries(folder), expected_entries);
  EXPECT_EQ(changes.count(), 7);
}

}  // namespace
}  // namespace quorvi::test
