// How the antenna height was measured ("수직" rb1, "사거리" rb2 on the VRS record page) belongs
// to the project: it is saved with the header texts, comes back when the project opens (also in a
// new run of the program), a file without it opens as 수직, and no other project or data file
// opened afterwards inherits it. The user's choice is a change the project file keeps.
#include <QRadioButton>
#include <QToolButton>

#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/data_views.h"
#include "xls/xls_test_support.h"

namespace quorvi::test {
namespace {

class AntennaHeightMethodTest : public MainWindowTest {
 protected:
  bool Slant() { return F().rb2->isChecked() && !F().rb1->isChecked(); }
  bool Vertical() { return F().rb1->isChecked() && !F().rb2->isChecked(); }

  void OpenProject(const std::filesystem::path& path) {
    const bool control_point = F().btnSG->isChecked();
    if ((control_point ? Present(F().ControlPointPath) : Present(F().StatusPath)) ||
        F().DataModified.Of(control_point ? dkControlPoint : dkStatus)) {
      ui_.yes_no_answers.push_back(true);
    }
    ui_.open_file_answers.push_back(path);
    F().AdvGlowButton20Click();
  }

  void SaveProject(const std::filesystem::path& path) {
    if (std::filesystem::exists(path)) ui_.yes_no_answers.push_back(true);  // "…이미 존재합니다. 바꾸시겠습니까?"
    ui_.save_file_answers.push_back(path);
    F().AdvGlowButton5Click();
    ASSERT_TRUE(std::filesystem::exists(path));
  }

  // The antenna-height cell of the VRS workbook (sheet 0, row 7, column 12).
  std::string WorkbookHeight() {
    const auto path = Work("vrs.xls");
    std::filesystem::remove(path);
    ui_.save_file_answers.push_back(path);
    F().AdvGlowButton30Click();
    const XlsDump d = dump_xls(path.string(), "7-7");
    EXPECT_EQ(d.error, "") << d.output.substr(0, 2000);
    return d.text(0, 7, 12);
  }

  // A public kind with its data and 사거리 chosen by the user.
  void LoadAndChooseSlant(bool control_point) {
    if (control_point) {
      F().btnSGClick();
      OpenPublic(TestData() / "survey" / "sample.CDF");
    } else {
      F().btnSHClick();
      OpenPublic(TestData() / "survey" / "sample.ELT");
    }
    TF1::SetText(F().Edit11, "1.500");
    ASSERT_TRUE(Vertical());
    ASSERT_FALSE(F().DataModified.Of(control_point ? dkControlPoint : dkStatus));
    F().rb2->setChecked(true);
  }
};

TEST_F(AntennaHeightMethodTest, SlantIsSavedAndComesBackInANewRun) {
  for (const bool control_point : {false, true}) {
    SCOPED_TRACE(control_point ? "control point" : "status");
    const TDataKind kind = control_point ? dkControlPoint : dkStatus;
    LoadAndChooseSlant(control_point);
    EXPECT_TRUE(F().DataModified.Of(kind)) << "the choice is a change the project keeps";
    const auto project = Work(control_point ? "slant.ZQG" : "slant.ZQH");
    SaveProject(project);
    EXPECT_FALSE(F().DataModified.Of(kind));

    Start();  // the program started again
    EXPECT_TRUE(Vertical());
    (control_point ? F().btnSGClick() : F().btnSHClick());
    OpenProject(project);
    EXPECT_TRUE(Slant());
    EXPECT_FALSE(F().DataModified.Any()) << "opening a project changes nothing of it";
    EXPECT_EQ(WorkbookHeight(), "□ 수직 ▣ 사거리  1.500");

    // Back to 수직: the project keeps that too.
    F().rb1->setChecked(true);
    EXPECT_TRUE(F().DataModified.Of(kind));
    SaveProject(project);
    Start();
    (control_point ? F().btnSGClick() : F().btnSHClick());
    OpenProject(project);
    EXPECT_TRUE(Vertical());
    Start();
  }
}

// A project written before the method was kept opens as 수직, whether a project with 사거리 was
// shown before it or 사거리 was only chosen on the empty page; a data file opened over a project
// with 사거리 starts from 수직 as well.
TEST_F(AntennaHeightMethodTest, NoOtherProjectOrDataFileInheritsIt) {
  struct Case {
    const char* name;
    bool control_point;
    bool loaded_before;  // false: 사거리 chosen with no data loaded
    std::filesystem::path file;
    bool project;
  };
  const auto data = TestData() / "survey";
  const Case cases[] = {
      {"status project of the old layout over a project", false, true, data / "legacy.ZQH", true},
      {"status project of the old layout on the empty page", false, false, data / "legacy.ZQH", true},
      {"status measurement file over a project", false, true, data / "sample.ELT", false},
      {"control-point project of the old layout over a project", true, true, data / "sample_v11.ZQG", true},
      {"control-point project of the old layout on the empty page", true, false, data / "sample_v11.ZQG", true},
      {"control-point file over a project", true, true, data / "sample.CDF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.loaded_before) {
      LoadAndChooseSlant(c.control_point);
    } else {
      (c.control_point ? F().btnSGClick() : F().btnSHClick());
      F().rb2->setChecked(true);
    }
    if (c.project) {
      OpenProject(c.file);
    } else {
      OpenPublic(c.file);
    }
    EXPECT_TRUE(Vertical());
    EXPECT_EQ(WorkbookHeight().substr(0, std::string("▣ 수직 □ 사거리").size()), "▣ 수직 □ 사거리");
    Start();
  }
}

// Page 5 shows one public kind at a time: each keeps its own method through switches, as it keeps
// what was typed.
TEST_F(AntennaHeightMethodTest, EachPublicKindKeepsItsOwn) {
  LoadAndChooseSlant(false);
  F().btnSGClick();
  EXPECT_TRUE(Vertical());
  OpenPublic(TestData() / "survey" / "sample.CDF");
  EXPECT_TRUE(Vertical());
  F().btnSJClick();
  F().btnSHClick();
  EXPECT_TRUE(Slant());
  F().btnSGClick();
  EXPECT_TRUE(Vertical());
}

}  // namespace
}  // namespace quorvi::test
