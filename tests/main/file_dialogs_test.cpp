// Where the file dialogs start and what the save dialogs propose: each kind of file (survey files,
// project files, workbooks, DXF) starts in the folder last used for it, a typed path included, else
// in the home folder, never the program folder, and the memory outlives the session; "자료 저장"
// proposes the project's name, the workbook and DXF saves the document's.
#include <QDir>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <map>

#include "main/tf1.h"
#include "main_test_support.h"

namespace quorvi::test {
namespace {

std::filesystem::path Home() { return QDir::homePath().toStdString(); }

class FileDialogsTest : public MainWindowTest {
 protected:
  // The request of the next file dialog the command shows, the dialog cancelled.
  FileDialogRequest RequestOf(const std::function<void()>& command) {
    ui_.open_file_answers.clear();
    ui_.save_file_answers.clear();
    const std::size_t before = ui_.file_requests.size();
    command();
    EXPECT_EQ(ui_.file_requests.size(), before + 1);
    return ui_.file_requests.empty() ? FileDialogRequest{} : ui_.file_requests.back();
  }

  // One dialog of each command that shows one, with the kind of file it is for.
  struct Dialog {
    const char* name;
    FileKind kind;
    std::function<void()> show;
  };
  std::vector<Dialog> Dialogs() {
    return {
        {"지적: 측량파일 열기", FileKind::Survey, [this] { F().btnSJClick(); F().AdvGlowButton1Click(); }},
        {"현황: 측량파일 열기", FileKind::Survey, [this] { F().btnSHClick(); F().AdvGlowButton25Click(); }},
        {"기준점: 측량파일 열기", FileKind::Survey, [this] { F().btnSGClick(); F().AdvGlowButton25Click(); }},
        {"자료 열기", FileKind::Project, [this] { F().btnSGClick(); F().AdvGlowButton20Click(); }},
        {"자료 저장", FileKind::Project, [this] { F().btnSJClick(); F().AdvGlowButton5Click(); }},
        {"측량자료: 엑셀 저장", FileKind::Workbook, [this] { F().AdvGlowButton4Click(); }},
        {"표고계산부: 엑셀 저장", FileKind::Workbook, [this] { F().AdvGlowButton18Click(); }},
        {"VRS: 엑셀 저장", FileKind::Workbook, [this] { F().AdvGlowButton30Click(); }},
        {"측량자료: DXF 저장", FileKind::Dxf, [this] { F().AdvGlowButton3Click(); }},
        {"도면: DXF 저장", FileKind::Dxf, [this] { F().btnSHClick(); F().AdvGlowButton16Click(); }},
    };
  }
  void ExpectStartFolders(const std::map<FileKind, std::filesystem::path>& folders) {
    for (const Dialog& d : Dialogs()) {
      SCOPED_TRACE(d.name);
      const FileDialogRequest request = RequestOf(d.show);
      EXPECT_EQ(request.initial_dir, folders.at(d.kind));
      EXPECT_NE(request.initial_dir, ProgramFolder());
    }
  }
};

TEST_F(FileDialogsTest, EachKindOfFileStartsWhereTheUserLastWasEvenInTheNextSession) {
  ExpectStartFolders({{FileKind::Survey, Home()}, {FileKind::Project, Home()}, {FileKind::Workbook, Home()},
                      {FileKind::Dxf, Home()}});

  // A survey file read from a field folder; a project saved under a typed name in a folder of
  // projects (the name the dialog returns is whatever the user typed); a workbook written.
  std::filesystem::create_directories(Work("field"));
  std::filesystem::create_directories(Work("projects"));
  std::filesystem::create_directories(Work("books"));
  WriteElt(Work("field") / "site.ELT", NumberedObservations(3));
  OpenCadastral(Work("field") / "site.ELT");
  ui_.save_file_answers.push_back(Work("projects") / "typed");
  F().AdvGlowButton5Click();
  ui_.save_file_answers.push_back(Work("books") / "list.xls");
  F().AdvGlowButton4Click();
  const std::map<FileKind, std::filesystem::path> expected = {{FileKind::Survey, Work("field")},
                                                              {FileKind::Project, Work("projects")},
                                                              {FileKind::Workbook, Work("books")},
                                                              {FileKind::Dxf, Home()}};
  ExpectStartFolders(expected);

  Start();  // the next session
  ExpectStartFolders(expected);

  // A folder removed since: the home folder again.
  std::filesystem::remove_all(Work("books"));
  EXPECT_EQ(RequestOf([this] { F().AdvGlowButton7Click(); }).initial_dir, Home());
}

// Only a read or a save that succeeded becomes the folder its kind of file starts in: a survey file
// or a project that did not read, and a project, workbook or drawing that could not be written (its
// name a link into a folder that is not there), leave the folder of the last that did.
TEST_F(FileDialogsTest, OnlyAReadOrSaveThatSucceededIsRemembered) {
  std::filesystem::create_directories(Work("good"));
  WriteElt(Work("good") / "site.ELT", NumberedObservations(3));
  OpenCadastral(Work("good") / "site.ELT");
  ui_.save_file_answers.push_back(Work("good") / "site.ZQJ");
  F().AdvGlowButton5Click();
  ui_.save_file_answers.push_back(Work("good") / "list.XLS");
  F().AdvGlowButton4Click();
  ui_.save_file_answers.push_back(Work("good") / "points.DXF");
  F().AdvGlowButton3Click();
  const std::map<FileKind, std::filesystem::path> good = {{FileKind::Survey, Work("good")},
                                                          {FileKind::Project, Work("good")},
                                                          {FileKind::Workbook, Work("good")},
                                                          {FileKind::Dxf, Work("good")}};
  ExpectStartFolders(good);

  const auto bad = Work("bad");
  std::filesystem::create_directories(bad);
  std::ofstream(bad / "damaged.ELT") << "no survey file\r\n";
  std::ofstream(bad / "damaged.ZQJ") << "no project file\r\n";
  for (const char* name : {"link.ZQJ", "link.XLS", "link.DXF"}) {
    std::filesystem::create_symlink(Work("gone") / name, bad / name);
  }
  const auto save = [&](const char* name, void (TF1::*command)()) {
    return [this, name, command, bad] {
      ui_.save_file_answers = {bad / name};
      (F().*command)();
    };
  };
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"측량파일 열기", [&] { OpenCadastral(bad / "damaged.ELT"); }},
      {"자료 열기",
       [&] {
         ui_.yes_no_answers = {true};
         ui_.open_file_answers = {bad / "damaged.ZQJ"};
         F().AdvGlowButton20Click();
       }},
      {"자료 저장", save("link.ZQJ", &TF1::AdvGlowButton5Click)},
      {"엑셀 저장", save("link.XLS", &TF1::AdvGlowButton4Click)},
      {"DXF 저장", save("link.DXF", &TF1::AdvGlowButton3Click)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    F().btnSJClick();
    ui_.records.clear();
    c.run();
    EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::MessageBox).size(), 1u);  // the failure, told
    ui_.yes_no_answers.clear();
    ExpectStartFolders(good);
  }
  EXPECT_FALSE(std::filesystem::exists(Work("gone")));
}

// "자료 저장" starts where the kind's data came from, the folder of the survey file read or of the
// project opened, so that the project lands beside its data; each kind its own. With nothing read,
// or the folder gone since, it starts where the last project file was opened or saved.
TEST_F(FileDialogsTest, SavingAProjectStartsBesideItsData) {
  for (const char* folder : {"projects", "field A", "field B", "opened"}) std::filesystem::create_directories(Work(folder));
  const auto start = [this] { return RequestOf([this] { F().AdvGlowButton5Click(); }).initial_dir; };
  F().btnSJClick();
  ui_.save_file_answers.push_back(Work("projects") / "first.ZQJ");
  F().AdvGlowButton5Click();
  ASSERT_TRUE(std::filesystem::is_regular_file(Work("projects") / "first.ZQJ"));

  WriteElt(Work("field A") / "site.ELT", NumberedObservations(2));
  OpenCadastral(Work("field A") / "site.ELT");
  EXPECT_EQ(start(), Work("field A"));

  F().btnSHClick();
  EXPECT_EQ(start(), Work("projects"));
  std::filesystem::copy_file(TestData() / "survey" / "sample.ELT", Work("field B") / "status.RAW");
  OpenPublic(Work("field B") / "status.RAW");
  EXPECT_EQ(start(), Work("field B"));

  std::filesystem::copy_file(TestData() / "survey" / "sample_v11.ZQG", Work("opened") / "cp.ZQG");
  F().btnSGClick();
  ui_.open_file_answers.push_back(Work("opened") / "cp.ZQG");
  F().AdvGlowButton20Click();
  EXPECT_EQ(start(), Work("opened"));

  F().btnSJClick();
  EXPECT_EQ(start(), Work("field A"));
  std::filesystem::remove_all(Work("field A"));
  EXPECT_EQ(start(), Work("opened"));
}

TEST_F(FileDialogsTest, SavingAProjectProposesTheNameOfWhatWasOpened) {
  const auto proposed = [this] { return RequestOf([this] { F().AdvGlowButton5Click(); }).initial_name; };
  F().btnSJClick();
  EXPECT_EQ(proposed(), std::filesystem::path());  // nothing read: no name

  // A survey file lends its name, with the project's extension.
  WriteElt(Work("현장 A.ELT"), NumberedObservations(2));
  OpenCadastral(Work("현장 A.ELT"));
  EXPECT_EQ(proposed(), std::filesystem::path("현장 A.ZQJ"));
  // Saved under another name: that name from then on.
  ui_.save_file_answers.push_back(Work("other.ZQJ"));
  F().AdvGlowButton5Click();
  EXPECT_EQ(proposed(), std::filesystem::path("other.ZQJ"));

  // A project file keeps its own name, a lower-case extension too.
  std::filesystem::copy_file(TestData() / "survey" / "sample_v11.ZQG", Work("기준점.zqg"));
  F().btnSGClick();
  ui_.open_file_answers.push_back(Work("기준점.zqg"));
  F().AdvGlowButton20Click();
  EXPECT_EQ(proposed(), std::filesystem::path("기준점.zqg"));

  // Each kind names its own project; the status kind's from its RAW file.
  std::filesystem::copy_file(TestData() / "survey" / "sample.ELT", Work("status.RAW"));
  F().btnSHClick();
  EXPECT_EQ(proposed(), std::filesystem::path());
  ui_.open_file_answers.push_back(Work("status.RAW"));
  F().AdvGlowButton25Click();
  EXPECT_EQ(proposed(), std::filesystem::path("status.ZQH"));
  F().btnSJClick();
  EXPECT_EQ(proposed(), std::filesystem::path("other.ZQJ"));

  // A read that fails leaves the kind as it was, its name included.
  std::ofstream(Work("empty.ELT")) << "";
  OpenCadastral(Work("empty.ELT"));
  EXPECT_EQ(proposed(), std::filesystem::path("other.ZQJ"));
}

TEST_F(FileDialogsTest, WorkbookAndDxfSavesProposeTheDocumentsName) {
  struct Case {
    const char* name;
    std::function<void()> command;
  };
  const Case cases[] = {
      {"측량자료.XLS", [this] { F().AdvGlowButton4Click(); }},
      {"위성측량부.XLS", [this] { F().AdvGlowButton7Click(); }},
      {"VRS 위성측량 관측기록부.XLS", [this] { F().AdvGlowButton9Click(); }},
      {"RTK 위성측량 관측기록부.XLS", [this] { F().AdvGlowButton27Click(); }},
      {"표고계산부.XLS", [this] { F().AdvGlowButton18Click(); }},
      {"공공 기준점 성과 네트워크 RTK(VRS) 관측기록부.XLS", [this] { F().btnSGClick(); F().AdvGlowButton30Click(); }},
      {"공공 현황 성과 네트워크 RTK(VRS) 관측기록부.XLS", [this] { F().btnSHClick(); F().AdvGlowButton30Click(); }},
      {"측량자료.DXF", [this] { F().AdvGlowButton3Click(); }},
      {"공공 기준점 성과 도면.DXF", [this] { F().btnSGClick(); F().AdvGlowButton16Click(); }},
      {"공공 현황 성과 도면.DXF", [this] { F().btnSHClick(); F().AdvGlowButton16Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileDialogRequest request = RequestOf(c.command);
    EXPECT_EQ(request.initial_name, std::filesystem::path(c.name));
  }
}

// The status kind reads RAW files as the cadastral kind does: its dialog lists them.
TEST_F(FileDialogsTest, TheStatusKindListsRawFiles) {
  F().btnSHClick();
  const FileDialogRequest request = RequestOf([this] { F().AdvGlowButton25Click(); });
  EXPECT_EQ(request.filter, K("측정 파일(*.ELT)|*.ELT|RAW 파일(*.RAW)|*.RAW"));
  EXPECT_EQ(request.filter_index, 1);
  F().btnSGClick();
  EXPECT_EQ(RequestOf([this] { F().AdvGlowButton25Click(); }).filter, K("측정 파일(*.CDF)|*.CDF"));
}

}  // namespace
}  // namespace quorvi::test
