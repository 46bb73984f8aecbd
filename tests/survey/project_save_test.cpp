// What every project-file save shares: the confirmation, the two failure codes, and that a failed
// save never harms the file it was to replace.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "survey/cadastral_file.h"
#include "survey/control_point_file.h"
#include "survey/fixed_text.h"
#include "survey/status_file.h"
#include "survey/survey_status.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

struct SaveKind {
  const char* name;
  std::function<SurveyStatus(const std::filesystem::path&, Ui&)> save;
  SurveyStatus create_failed;
  SurveyStatus write_failed;
  const char* create_message;
  const char* write_message;
};

DiF4 f4;
DiF6 f6;
DiF7 f7;
DiF14 f14;
const HeaderRecords kHeaders{f4, f6, f7, f14};

std::vector<SaveKind> kinds() {
  return {
      {"cadastral", [](const std::filesystem::path& p, Ui& ui) { return SaveCadastralFile(p, ui, kHeaders); },
       SurveyStatus::CadastralSaveCreateFailed, SurveyStatus::CadastralSaveWriteFailed, "데이터 파일 실패 [A0009]",
       "데이터 파일 쓰기 실패 [A0010]"},
      {"control point",
       [](const std::filesystem::path& p, Ui& ui) {
         return SaveControlPointFile(p, ui, LimitTexts{}, VrsHeaderTexts{}, AntennaHeightMethod::kVertical);
       },
       SurveyStatus::ControlPointSaveCreateFailed, SurveyStatus::ControlPointSaveWriteFailed,
       "데이터 파일 실패 [A0011]", "데이터 파일 쓰기 실패 [A0012]"},
      {"status",
       [](const std::filesystem::path& p, Ui& ui) {
         return SaveStatusFile(p, ui, LimitTexts{}, VrsHeaderTexts{}, AntennaHeightMethod::kVertical);
       },
       SurveyStatus::StatusSaveCreateFailed, SurveyStatus::StatusSaveWriteFailed, "데이터 파일 실패 [A0013]",
       "데이터 파일 쓰기 실패 [A0014]"},
  };
}

// Enough records that every file is far larger than the file-size limit below.
void fill_sets() {
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
  TGPSData d;
  d.HeadIndex = 0;
  set_text(d.Remark, std::string(200, 'r'));
  CadastralSet.Heads = {TGPSHead{}};
  CadastralSet.HeadCount = 1;
  CadastralSet.Observations.assign(200, d);
  CadastralSet.ObservationCount = 200;
  StatusSet = CadastralSet;
  TCPTail p;
  set_text(p.PointName, "P1");
  ControlPointSet.Points.assign(100, p);
  ControlPointSet.PointCount = 100;
}

std::size_t entries(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(ProjectSave, ConfirmsWithThePath) {
  fill_sets();
  for (const SaveKind& kind : kinds()) {
    test::ScratchDir dir;
    ScriptedUi ui;
    test::write_bytes(dir / "old", "old contents");
    const auto path = dir / "old";
    EXPECT_EQ(kind.save(path, ui), SurveyStatus::Ok) << kind.name;
    ASSERT_EQ(ui.records.size(), 1u) << kind.name;
    EXPECT_EQ(ui.records[0].caption, cp949("확인")) << kind.name;
    EXPECT_EQ(ui.records[0].text, path.string() + cp949("\n\n자료 파일 저장 완료!")) << kind.name;
    EXPECT_EQ(test::read_bytes(path).substr(0, 7), "QUORVI ") << kind.name;
    EXPECT_EQ(entries(dir.path()), 1u) << kind.name;  // no temporary file left
  }
}

TEST(ProjectSave, AFileThatCannotBeCreatedReportsTheCreateCode) {
  fill_sets();
  for (const SaveKind& kind : kinds()) {
    test::ScratchDir dir;
    ScriptedUi ui;
    EXPECT_EQ(kind.save(dir / "no such folder" / "x.ZQJ", ui), kind.create_failed) << kind.name;
    // The warning names the file, as the confirmation of a save does, and says why.
    EXPECT_EQ(ui.last_text(), (dir / "no such folder" / "x.ZQJ").string() + "\n\n" + cp949(kind.create_message) +
                                  cp949("\n저장할 폴더가 없습니다."))
        << kind.name;
    EXPECT_EQ(ui.records.back().caption, cp949("주의")) << kind.name;
    // A folder in the way is not replaced.
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(kind.save(dir / "folder", ui), kind.create_failed) << kind.name;
    EXPECT_EQ(ui.last_text(),
              (dir / "folder").string() + "\n\n" + cp949(kind.create_message) + cp949("\n같은 이름의 폴더가 있습니다."))
        << kind.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder")) << kind.name;
  }
}

// Runs f with the process's file-size limit lowered, so that writing a large file fails part way.
void with_file_size_limit(rlim_t bytes, const std::function<void()>& f) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit low = old;
  low.rlim_cur = bytes;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  f();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
}

TEST(ProjectSave, AFailedWriteKeepsThePreviousFile) {
  fill_sets();
  for (const SaveKind& kind : kinds()) {
    test::ScratchDir dir;
    ScriptedUi ui;
    const auto path = dir / "kept";
    test::write_bytes(path, "the previous save");
    SurveyStatus status = SurveyStatus::Ok;
    with_file_size_limit(4096, [&] { status = kind.save(path, ui); });
    EXPECT_EQ(status, kind.write_failed) << kind.name;
    EXPECT_EQ(ui.last_text(), path.string() + "\n\n" + cp949(kind.write_message) + cp949("\n파일이 허용된 크기를 넘습니다."))
        << kind.name;
    EXPECT_EQ(test::read_bytes(path), "the previous save") << kind.name;
    EXPECT_EQ(entries(dir.path()), 1u) << kind.name;
  }
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
}

TEST(ProjectSave, ALinkKeepsPointingAtTheSavedFile) {
  fill_sets();
  for (const SaveKind& kind : kinds()) {
    test::ScratchDir dir;
    ScriptedUi ui;
    std::filesystem::create_directory(dir / "real");
    test::write_bytes(dir / "real" / "data", "old contents");
    std::filesystem::create_symlink(std::filesystem::path("real") / "data", dir / "link");
    EXPECT_EQ(kind.save(dir / "link", ui), SurveyStatus::Ok) << kind.name;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link")) << kind.name;
    EXPECT_EQ(test::read_bytes(dir / "real" / "data").substr(0, 7), "QUORVI ") << kind.name;
    EXPECT_EQ(entries(dir / "real"), 1u) << kind.name;
  }
}

// Where the user points a save: a name as long as the folder allows is saved, a link to a file
// not yet made makes it where the link points, and a FIFO in the file's place is refused at once
// with the create code.
TEST(ProjectSave, LongNamesLinksToNowhereAndFifos) {
  fill_sets();
  for (const SaveKind& kind : kinds()) {
    test::ScratchDir dir;
    for (const std::string& name : {std::string(255, 'x'), std::string(254, 'x')}) {
      ScriptedUi ui;
      EXPECT_EQ(kind.save(dir / name, ui), SurveyStatus::Ok) << kind.name << " " << name.size();
      EXPECT_EQ(ui.last_text(), (dir / name).string() + cp949("\n\n자료 파일 저장 완료!")) << kind.name;
      EXPECT_EQ(test::read_bytes(dir / name).substr(0, 7), "QUORVI ") << kind.name;
      std::filesystem::remove(dir / name);
    }

    ScriptedUi ui;
    std::filesystem::create_directory(dir / "real");
    std::filesystem::create_symlink(std::filesystem::path("real") / "made", dir / "link");
    EXPECT_EQ(kind.save(dir / "link", ui), SurveyStatus::Ok) << kind.name;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link")) << kind.name;
    EXPECT_EQ(test::read_bytes(dir / "real" / "made").substr(0, 7), "QUORVI ") << kind.name;
    EXPECT_EQ(entries(dir / "real"), 1u) << kind.name;

    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    EXPECT_EQ(kind.save(dir / "pipe", ui), kind.create_failed) << kind.name;
    EXPECT_EQ(ui.last_text(), (dir / "pipe").string() + "\n\n" + cp949(kind.create_message) +
                                  cp949("\n파일이 아닌 것(장치, FIFO 등)이 있습니다."))
        << kind.name;
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe")) << kind.name;
    EXPECT_EQ(entries(dir.path()), 3u) << kind.name;  // the folder, the link, the FIFO
  }
}

// Checked in a child that runs as an ordinary user, since the superuser may write any file: the
// folder lets the file be replaced, the file itself may not be written.
TEST(ProjectSave, AFileTheUserMayNotWriteIsNotReplaced) {
  fill_sets();
  const std::vector<SaveKind> all = kinds();
  const uid_t nobody = 65534;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const SaveKind& kind = all[k];
    test::ScratchDir dir;
    const auto path = dir / "read only";
    test::write_bytes(path, "protected");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
      ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
      ScriptedUi ui;
      if (kind.save(path, ui) != kind.create_failed) ::_exit(1);
      // The warning names the file and the reason, as every failed save does.
      ::_exit(ui.last_text() == path.string() + "\n\n" + cp949(kind.create_message) + cp949("\n쓰기 권한이 없습니다.") ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << kind.name;
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << kind.name << " (1: not refused with the create code; 2: another message; 3: could not become an ordinary user)";
    EXPECT_EQ(test::read_bytes(path), "protected") << kind.name;
    EXPECT_EQ(entries(dir.path()), 1u) << kind.name;
  }
}

TEST(SurveyStatusTexts, EveryFailureHasItsOwnCodeInItsMessage) {
  std::set<std::string> codes;
  for (int i = 1; i <= static_cast<int>(SurveyStatus::StatusLoadBadContent); ++i) {
    const auto status = static_cast<SurveyStatus>(i);
    const std::string code(status_code(status));
    ASSERT_EQ(code.size(), 5u) << i;
    EXPECT_TRUE(codes.insert(code).second) << code;
    const std::string message = to_utf8(status_message(status));
    EXPECT_EQ(message.substr(message.size() - 7), "[" + code + "]") << code;
  }
  EXPECT_EQ(codes.size(), 35u);  // A0003 to A0037
  EXPECT_EQ(*codes.begin(), "A0003");
  EXPECT_EQ(*codes.rbegin(), "A0037");
  EXPECT_EQ(status_message(SurveyStatus::Ok), "");
}

}  // namespace
}  // namespace quorvi
