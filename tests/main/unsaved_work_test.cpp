// Unsaved work: what each kind holds that its project file would keep, the question every command
// that replaces a kind's data puts once its file is chosen, and a project opened as it was saved.
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "frame/frame_paint_box.h"
#include "main/grid_view.h"
#include "main/tf1.h"
#include "main/vrs_header_edits.h"
#include "main_test_support.h"
#include "pages/grid2.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "survey/data_sets.h"

namespace quorvi::test {
namespace {

class UnsavedWorkTest : public MainWindowTest {
 protected:
  std::filesystem::path Sample(const char* name) const { return TestData() / "survey" / name; }
  std::filesystem::path Damaged() {
    const auto path = Work("damaged.txt");
    std::ofstream(path, std::ios::binary) << "no survey file\r\n";
    return path;
  }
  void Show(TDataKind kind) {
    if (kind == dkControlPoint) F().btnSGClick();
    if (kind == dkStatus) F().btnSHClick();
    if (kind == dkCadastral) F().btnSJClick();
  }
  // The commands, each answering the question (when one comes) with `answer`.
  void OpenProject(const std::filesystem::path& path, bool answer = true) {
    ui_.yes_no_answers.push_back(answer);
    ui_.open_file_answers.push_back(path);
    F().AdvGlowButton20Click();
    ui_.yes_no_answers.clear();
    ui_.open_file_answers.clear();
  }
  void ReadSurveyFile(const std::filesystem::path& path, bool answer = true) {
    ui_.yes_no_answers.push_back(answer);
    ui_.open_file_answers.push_back(path);
    if (F().btnSJ->isChecked()) {
      F().AdvGlowButton1Click();
    } else {
      F().AdvGlowButton25Click();
    }
    ui_.yes_no_answers.clear();
    ui_.open_file_answers.clear();
  }
  void SaveProject(const char* name) {
    // Every save asks before it replaces a file: a case saves over what an earlier one saved.
    if (std::filesystem::is_regular_file(Work(name))) ui_.yes_no_answers.push_back(true);
    ui_.save_file_answers.push_back(Work(name));
    F().AdvGlowButton5Click();
  }
  void ApplySurveyBookHeader() {
    dialogs_.fi4.push_back([](DiF4& record, int& modified, std::optional<TDateTime>) {
      record.Count = 9;
      record.Texts[0] = "typed";
      modified = 1;
      return true;
    });
    F().AdvGlowButton6Click();
  }
  void EditLimit() {
    StringGridModel* model = F().GridChkView->Model();
    model->setData(model->index(grid_chk::kLimitsRow - 1, grid_chk::kFirstLimit), QStringLiteral("9"), Qt::EditRole);
  }
  void ChooseReceiver() {
    dialogs_.firs.push_back([&](const ReceiverFiles&, const ShownReceiver&, UnsavedReceiverValues&) {
      WriteSettings("[VRS_HEAD]\nMODEL=새 수신기\n");
      return true;
    });
    F().Panel27Click();
  }
  std::array<bool, 3> Marks() const {
    const UnsavedWork& w = window_->DataModified;
    return {w.Of(dkControlPoint), w.Of(dkStatus), w.Of(dkCadastral)};
  }
  // What a replacing command could change, line by line.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const VrsHeaderEdit& h : kVrsHeaderEdits) out.push_back(std::string(h.name) + " " + TF1::Text(F().*h.edit));
    for (const StringGrid* grid : {&F().Grid1, &F().Grid2, &F().Grid3, &F().GridChk}) {
      out.push_back("rows " + std::to_string(grid->RowCount()));
      for (int r = 0; r < grid->RowCount(); ++r) {
        for (int c = 0; c < grid->ColCount(); ++c) out.push_back(grid->Cell(c, r));
      }
    }
    out.push_back("paths " + F().CadastralPath + "|" + F().ControlPointPath + "|" + F().StatusPath);
    out.push_back("sets " + std::to_string(CadastralSet.ObservationCount) + " " +
                  std::to_string(ControlPointSet.SessionCount) + " " + std::to_string(StatusSet.ObservationCount));
    out.push_back("records " + std::to_string(F().SurveyBookHeader.Count) + " " + F().SurveyBookHeader.Texts[0]);
    for (const DrawnText& t : LayerTexts(F().SurveyBookFrame, "A000")) out.push_back("A000 " + t.text);
    const auto marks = Marks();
    out.push_back(std::string("marks ") + (marks[0] ? "1" : "0") + (marks[1] ? "1" : "0") + (marks[2] ? "1" : "0"));
    return out;
  }
  std::vector<ScriptedUi::Record> Questions() const { return ui_.of_kind(ScriptedUi::Kind::Question); }
};

// The question before a replace: what the kind holds that the replace removes, each unsaved change
// on its own line (CP949).
std::string ReplaceQuestion(bool data, const std::vector<const char*>& lost) {
  if (lost.empty()) return K("자료가 있습니다. 계속하면 기존 자료가 삭제 됩니다.\n\n계속하시겠습니까?");
  std::string text = data ? "자료가 있고, 자료 파일에 저장하지 않은 변경 내용도 있습니다. 계속하면 기존 자료와 다음 "
                            "변경 내용이 삭제 됩니다."
                          : "자료 파일에 저장하지 않은 변경 내용이 있습니다. 계속하면 다음 변경 내용이 삭제 됩니다.";
  for (const char* change : lost) text += std::string("\n- ") + change;
  return K((text + "\n\n계속하시겠습니까?").c_str());
}

constexpr const char* kVrsHeader = "관측기록부에 입력한 작업명, 관측자, 관측지점명, 비고 등";
constexpr const char* kDocuments = "'자료 입력'에서 적용한 문서의 내용";
constexpr const char* kLimitsAndReceiver = "검사 규정과 수신기 정보 (여는 파일의 것으로 바뀝니다)";

// Every command that replaces a kind's data asks whenever the kind holds unsaved work the replace
// removes, not only when data is loaded, and names each change: No changes nothing; Yes reads the
// file, and the kind then holds nothing unsaved the file does not hold. The limits and the receiver
// are shared by both public kinds and stay on the page through a survey file read: a change of
// them alone asks nothing there and stays unsaved, while a project file brings its own in their
// place, so its open names them.
TEST_F(UnsavedWorkTest, EveryReplacingCommandAsksWhereTheReplaceRemovesUnsavedWork) {
  struct Case {
    const char* name;
    TDataKind kind;
    std::function<void()> work;
    bool project;  // "자료 열기", else "측량파일 열기"
    const char* file;
    std::vector<const char*> lost;  // none: no question, the change stays
  };
  const auto type_work_name = [&] { TypeInto(F().Edit5, "작업"); };
  const auto type_site = [&] { TypeInto(F().Edit2, "현장"); };
  const auto apply_header = [&] { ApplySurveyBookHeader(); };
  const auto apply_elevation_header = [&] {
    dialogs_.fi14.push_back([](DiF14& record, int& modified) {
      record.Count = 43;
      modified = 1;
      return true;
    });
    F().AdvGlowButton13Click();
  };
  const auto limit = [&] { EditLimit(); };
  const auto receiver = [&] { ChooseReceiver(); };
  // As a user met it: a receiver model typed in the status kind, then the control-point kind.
  const auto receiver_typed_elsewhere = [&] {
    F().btnSHClick();
    TypeInto(F().Edit7, "수신기");
    F().btnSGClick();
  };
  const auto applied_checklist_and_typed = [&] {
    ReadSurveyFile(Sample("sample.CDF"));
    F().GridCLDblClickCell(2, grid_cl::kAnswer);
    F().btn_pnl_8_applyClick();
    TypeInto(F().Edit13, "비고");
    TypeInto(F().Edit8, "SN9");
    ui_.records.clear();
  };
  const Case cases[] = {
      {"작업명, ZQG", dkControlPoint, type_work_name, true, "sample_v11.ZQG", {kVrsHeader}},
      {"작업명, CDF", dkControlPoint, type_work_name, false, "sample.CDF", {kVrsHeader}},
      {"관측지점명, ZQH", dkStatus, type_site, true, "legacy.ZQH", {kVrsHeader}},
      {"관측지점명, ELT", dkStatus, type_site, false, "sample.ELT", {kVrsHeader}},
      {"limit, ZQG", dkControlPoint, limit, true, "sample_v11.ZQG", {kLimitsAndReceiver}},
      {"limit, status ELT", dkStatus, limit, false, "sample.ELT", {}},
      {"receiver, ZQH", dkStatus, receiver, true, "legacy.ZQH", {kLimitsAndReceiver}},
      {"receiver, CDF", dkControlPoint, receiver, false, "sample.CDF", {}},
      {"receiver typed in status, CDF", dkControlPoint, receiver_typed_elsewhere, false, "sample.CDF", {}},
      {"위성측량부 적 용, ELT", dkCadastral, apply_header, false, "sample.ELT", {kDocuments}},
      {"위성측량부 적 용, ZQJ", dkCadastral, apply_header, true, "legacy.ZQJ", {kDocuments}},
      {"표고계산부 적 용, ZQJ", dkCadastral, apply_elevation_header, true, "legacy.ZQJ", {kDocuments}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Show(c.kind);
    c.work();
    ASSERT_TRUE(F().DataModified.Of(c.kind));
    const std::vector<std::string> before = Shown();
    const auto run = [&](bool answer) {
      ui_.records.clear();
      if (c.project) {
        OpenProject(Sample(c.file), answer);
      } else {
        ReadSurveyFile(Sample(c.file), answer);
      }
      const auto asked = Questions();
      if (c.lost.empty()) {
        EXPECT_TRUE(asked.empty());
        return;
      }
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].caption, K("주의"));
      EXPECT_EQ(asked[0].text, ReplaceQuestion(false, c.lost));
    };
    const std::vector<std::string> limits_and_receiver = [&] {
      std::vector<std::string> out{TF1::Text(F().Edit7), TF1::Text(F().Edit8)};
      for (int col = grid_chk::kFirstLimit; col < F().GridChk.ColCount(); ++col) {
        out.push_back(F().GridChk.Cell(col, grid_chk::kLimitsRow));
      }
      return out;
    }();
    if (!c.lost.empty()) {
      run(false);
      EXPECT_EQ(Shown(), before);
    }
    run(true);
    EXPECT_NE(Shown(), before);
    // What was not asked about is still there, and still unsaved.
    EXPECT_EQ(F().DataModified.Of(c.kind), c.lost.empty());
    if (c.lost.empty()) {
      const std::vector<std::string> now{TF1::Text(F().Edit7), TF1::Text(F().Edit8)};
      EXPECT_EQ(now, std::vector<std::string>(limits_and_receiver.begin(), limits_and_receiver.begin() + 2));
      for (int col = grid_chk::kFirstLimit; col < F().GridChk.ColCount(); ++col) {
        EXPECT_EQ(F().GridChk.Cell(col, grid_chk::kLimitsRow),
                  limits_and_receiver[static_cast<std::size_t>(col - grid_chk::kFirstLimit + 2)]);
      }
    }
    const std::string& path = c.kind == dkControlPoint ? F().ControlPointPath
                              : c.kind == dkStatus       ? F().StatusPath
                                                         : F().CadastralPath;
    EXPECT_EQ(path, Sample(c.file).string());
  }

  // Every change the control-point kind can hold, each named once, in the order of the page.
  Restart();
  applied_checklist_and_typed();
  ui_.records.clear();
  OpenProject(Sample("sample_v11.ZQG"), false);
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Questions()[0].text,
            ReplaceQuestion(true, {kVrsHeader, "체크리스트에서 바꾼 답과 비고", kLimitsAndReceiver}));
  ui_.records.clear();
  ReadSurveyFile(Sample("sample.CDF"), false);
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Questions()[0].text, ReplaceQuestion(true, {kVrsHeader, "체크리스트에서 바꾼 답과 비고"}));

  // Answers changed on the checklist page and not applied are named too; the replace takes them.
  Restart();
  ReadSurveyFile(Sample("sample.CDF"));
  F().GridCLDblClickCell(3, grid_cl::kAnswer);
  ui_.records.clear();
  ReadSurveyFile(Sample("sample.CDF"), false);
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Questions()[0].text, ReplaceQuestion(true, {"체크리스트에서 바꾼 답과 비고"}));
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 3), K("아니오"));
}

// Every command that replaces a kind's work asks at the same point: once its file is chosen, so a
// cancelled dialog asks nothing, and the question names what would be lost: the data a file
// brought, the changes not saved that the replace removes, or both. A limit changed (even once
// kept as the settings' default) is named only by a project open, which brings the project's own.
TEST_F(UnsavedWorkTest, TheQuestionComesOnceTheFileIsChosenAndNamesWhatWouldBeLost) {
  struct Command {
    const char* name;
    TDataKind kind;
    bool project;  // "자료 열기", else "측량파일 열기"
    const char* file;
    std::vector<const char*> lost;  // what the change below is, as the question names it
  };
  const Command commands[] = {
      {"지적 측량파일 열기", dkCadastral, false, "sample.ELT", {kDocuments}},
      {"지적 자료 열기", dkCadastral, true, "legacy.ZQJ", {kDocuments}},
      {"기준점 측량파일 열기", dkControlPoint, false, "sample.CDF", {kVrsHeader}},
      {"기준점 자료 열기", dkControlPoint, true, "sample_v11.ZQG", {kVrsHeader, kLimitsAndReceiver}},
      {"현황 측량파일 열기", dkStatus, false, "sample.ELT", {kVrsHeader}},
      {"현황 자료 열기", dkStatus, true, "legacy.ZQH", {kVrsHeader, kLimitsAndReceiver}},
  };
  const auto change = [&](TDataKind kind) {
    if (kind == dkCadastral) {
      ApplySurveyBookHeader();
    } else {
      TypeInto(F().Edit5, "작업");
      EditLimit();
      // "규정 저장" keeps the limit as the settings' default; the project files keep it too.
      F().btn_chksave_Pnl_6Click();
    }
  };
  struct Held {
    const char* name;
    bool data;
    bool changed;
  };
  const Held helds[] = {{"data", true, false}, {"unsaved", false, true}, {"both", true, true}};
  for (const Command& c : commands) {
    for (const Held& h : helds) {
      SCOPED_TRACE(std::string(c.name) + ", " + h.name);
      Restart();
      Show(c.kind);
      if (h.data && c.project) OpenProject(Sample(c.file));
      if (h.data && !c.project) ReadSurveyFile(Sample(c.file));
      if (h.changed) change(c.kind);
      ASSERT_EQ(F().DataModified.Of(c.kind), h.changed);
      std::string question = ReplaceQuestion(h.data, {});
      if (h.changed) {
        question = ReplaceQuestion(h.data, c.lost);
      }
      const std::vector<std::string> before = Shown();
      const auto run = [&] {
        if (c.project) {
          F().AdvGlowButton20Click();
        } else if (c.kind == dkCadastral) {
          F().AdvGlowButton1Click();
        } else {
          F().AdvGlowButton25Click();
        }
      };

      // A cancelled dialog asks nothing.
      ui_.records.clear();
      ui_.yes_no_answers = {true};
      run();
      EXPECT_EQ(ui_.records.size(), 1u);
      EXPECT_EQ(ui_.records.front().kind, ScriptedUi::Kind::OpenFile);
      EXPECT_EQ(Shown(), before);

      // The file chosen, then the question; No changes nothing.
      ui_.records.clear();
      ui_.open_file_answers = {Sample(c.file)};
      ui_.yes_no_answers = {false};
      run();
      ASSERT_EQ(ui_.records.size(), 2u);
      EXPECT_EQ(ui_.records[0].kind, ScriptedUi::Kind::OpenFile);
      EXPECT_EQ(ui_.records[1].kind, ScriptedUi::Kind::Question);
      EXPECT_EQ(ui_.records[1].caption, K("주의"));
      EXPECT_EQ(ui_.records[1].text, question);
      EXPECT_EQ(Shown(), before);
      ui_.yes_no_answers.clear();
    }
  }
}

// Mends of the same class: after a read that failed, the kind keeps its data and its unsaved
// header, so the next read asks again rather than emptying them.
TEST_F(UnsavedWorkTest, AfterAFailedReadTheNextReadAsksAgain) {
  F().btnSJClick();
  ApplySurveyBookHeader();
  ReadSurveyFile(Damaged());
  EXPECT_EQ(F().SurveyBookHeader.Count, 9);
  ui_.records.clear();
  ReadSurveyFile(Sample("sample.ELT"), false);
  EXPECT_EQ(Questions().size(), 1u);
  EXPECT_EQ(F().SurveyBookHeader.Count, 9);
  EXPECT_EQ(LayerTexts(F().SurveyBookFrame, "A000")[0].text, "typed");
}

// A project file cut after its first sections is a read that succeeds with a warning: it takes
// the kind's place with what came before the cut, and the kind holds nothing unsaved.
TEST_F(UnsavedWorkTest, AProjectCutAfterItsSessionsReplacesTheKindWithAWarning) {
  std::ifstream in(Sample("sample_v11.ZQG"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto cut = Work("cut.ZQG");
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.find("CHK"));
  ReadSurveyFile(Sample("sample.CDF"));
  TypeInto(F().Edit5, "작업");
  ui_.records.clear();
  OpenProject(cut);
  EXPECT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox).size(), 1u);
  EXPECT_EQ(F().ControlPointPath, cut.string());
  EXPECT_EQ(ControlPointSet.SessionCount, 2);  // the project's two sessions, not the four of the CDF
  EXPECT_EQ(TF1::Text(F().Edit5), "");
  EXPECT_FALSE(F().DataModified.Any());
}

// One rule for unsaved work, walked through every transition of the window: typing, a dialog's
// apply, a choice of receiver, a switch, a save, a clear, an open, a read, a read that fails, and
// the close that asks while any kind holds unsaved work: a limit or a receiver that only a project
// save keeps, only where a public kind holds data to save it with.
TEST_F(UnsavedWorkTest, EveryTransitionMarksTheKindsItChanges) {
  struct Case {
    const char* steps;
    std::function<void()> run;
    std::array<bool, 3> marks;  // control point, status, cadastral
    std::optional<bool> close_asks = std::nullopt;  // none: where any kind is marked
  };
  const auto type_cp = [&] {
    F().btnSGClick();
    TypeInto(F().Edit5, "작업");
  };
  const auto type_status = [&] {
    F().btnSHClick();
    TypeInto(F().Edit13, "비고");
  };
  const Case cases[] = {
      {"nothing", [] {}, {false, false, false}},
      {"type", type_cp, {true, false, false}},
      {"type a time", [&] { TypeInto(F().Edit1, "09:10"); }, {true, false, false}},
      {"type, status", type_status, {false, true, false}},
      {"type the receiver", [&] { TypeInto(F().Edit8, "SN9"); }, {true, true, false}, false},
      {"read, type the receiver",
       [&] {
         ReadSurveyFile(Sample("sample.CDF"));
         TypeInto(F().Edit8, "SN9");
       },
       {true, true, false},
       true},
      {"read, edit a limit, show the status kind",
       [&] {
         ReadSurveyFile(Sample("sample.CDF"));
         EditLimit();
         F().btnSHClick();
       },
       {true, true, false},
       true},
      {"read, edit a limit, read again",
       [&] {
         ReadSurveyFile(Sample("sample.CDF"));
         EditLimit();
         ReadSurveyFile(Sample("sample.CDF"));
       },
       {true, true, false},
       true},
      {"apply a header dialog", [&] { F().btnSJClick(); ApplySurveyBookHeader(); }, {false, false, true}},
      {"apply the checklist",
       [&] {
         ReadSurveyFile(Sample("sample.CDF"));
         F().GridCLDblClickCell(2, grid_cl::kAnswer);
         F().btn_pnl_8_applyClick();
       },
       {true, false, false}},
      {"choose 사거리",
       [&] {
         ReadSurveyFile(Sample("sample.CDF"));
         F().rb2->setChecked(true);
       },
       {true, false, false}},
      {"choose a receiver", [&] { ChooseReceiver(); }, {true, true, false}, false},
      {"choose a receiver, cadastral kind shown", [&] { F().btnSJClick(); ChooseReceiver(); }, {true, true, false}, false},
      {"edit a limit", [&] { EditLimit(); }, {true, true, false}, false},
      {"type, switch through every kind",
       [&] {
         type_cp();
         F().btnSHClick();
         F().btnSJClick();
         F().btnSGClick();
       },
       {true, false, false}},
      {"type in both public kinds", [&] { type_status(); type_cp(); F().btnSJClick(); }, {true, true, false}},
      {"type, save", [&] { type_cp(); SaveProject("a.ZQG"); }, {false, false, false}},
      {"type, save another kind",
       [&] {
         type_cp();
         F().btnSHClick();
         SaveProject("a.ZQH");
       },
       {true, false, false}},
      {"choose a receiver, save one public kind", [&] { ChooseReceiver(); SaveProject("a.ZQG"); }, {false, true, false}, false},
      {"type, save into a folder",
       [&] {
         type_cp();
         std::filesystem::create_directory(Work("folder.ZQG"));
         SaveProject("folder.ZQG");
       },
       {true, false, false}},
      {"type, clear", [&] { type_cp(); F().ClearDataSets(dkControlPoint); }, {false, false, false}},
      {"type, clear another kind", [&] { type_cp(); F().ClearDataSets(dkStatus); }, {true, false, false}},
      {"type, open", [&] { type_cp(); OpenProject(Sample("sample_v11.ZQG")); }, {false, false, false}},
      {"type, status, open in the other kind",
       [&] {
         type_status();
         F().btnSGClick();
         OpenProject(Sample("sample_v11.ZQG"));
       },
       {false, true, false}},
      {"edit a limit, open", [&] { EditLimit(); OpenProject(Sample("sample_v11.ZQG")); }, {false, true, false}, false},
      {"type, read", [&] { type_cp(); ReadSurveyFile(Sample("sample.CDF")); }, {false, false, false}},
      {"type, read that fails", [&] { type_cp(); ReadSurveyFile(Damaged()); }, {true, false, false}},
      {"type, open that fails", [&] { type_cp(); OpenProject(Damaged()); }, {true, false, false}},
      {"apply, read", [&] { F().btnSJClick(); ApplySurveyBookHeader(); ReadSurveyFile(Sample("sample.ELT")); },
       {false, false, false}},
      {"apply, read that fails", [&] { F().btnSJClick(); ApplySurveyBookHeader(); ReadSurveyFile(Damaged()); },
       {false, false, true}},
      {"apply, open that fails", [&] { F().btnSJClick(); ApplySurveyBookHeader(); OpenProject(Damaged()); },
       {false, false, true}},
      {"apply, save, read", [&] {
         F().btnSJClick();
         ApplySurveyBookHeader();
         SaveProject("a.ZQJ");
         ReadSurveyFile(Sample("sample.ELT"));
       },
       {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Restart();
    c.run();
    EXPECT_EQ(Marks(), c.marks);
    // Closing asks while any kind holds unsaved work.
    const bool any = c.close_asks.value_or(c.marks[0] || c.marks[1] || c.marks[2]);
    ui_.records.clear();
    ui_.yes_no_answers.push_back(false);
    EXPECT_EQ(F().close(), !any);
    ui_.yes_no_answers.clear();
    EXPECT_EQ(Questions().size(), any ? 1u : 0u);
  }
}

// A project opens as it was saved: the date and the work times it holds are shown as they are, and
// come back so after a switch and in the next save; the times computed from the sessions fill only
// what the project holds none of, and a survey file read fills them as always.
TEST_F(UnsavedWorkTest, AProjectOpensWithTheHeaderItHolds) {
  struct Case {
    TDataKind kind;
    const char* file;
    const char* saved_as;
  };
  const Case cases[] = {{dkControlPoint, "sample_v11.ZQG", "again.ZQG"}, {dkStatus, "legacy.ZQH", "again.ZQH"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Restart();
    Show(c.kind);
    OpenProject(Sample(c.file));
    ASSERT_FALSE(F().Grid2.Cell(grid2::kPointName, 1).empty());
    const auto header = [&] {
      return std::vector<std::string>{TF1::Text(F().Edit4), TF1::Text(F().Edit1), TF1::Text(F().Edit6),
                                      TF1::Text(F().Edit5)};
    };
    const std::vector<std::string> saved = {"2023-05-01", "10:00", "10:10", header()[3]};
    EXPECT_EQ(header(), saved);
    EXPECT_FALSE(F().DataModified.Any());
    Show(c.kind == dkControlPoint ? dkStatus : dkControlPoint);
    Show(dkCadastral);
    Show(c.kind);
    EXPECT_EQ(header(), saved);

    // Saved again and opened in a new start: the same texts.
    SaveProject(c.saved_as);
    Start();
    Show(c.kind);
    OpenProject(Work(c.saved_as));
    EXPECT_EQ(header(), saved);

    // A project that holds no times gets the ones of its sessions.
    TF1::SetText(F().Edit1, "");
    TF1::SetText(F().Edit6, "");
    SaveProject(c.saved_as);
    Start();
    Show(c.kind);
    OpenProject(Work(c.saved_as));
    const auto computed = header();
    EXPECT_FALSE(computed[1].empty());
    EXPECT_FALSE(computed[2].empty());
    EXPECT_NE(computed[1], "10:00");
    EXPECT_EQ(computed[0], "2023-05-01");

    // A survey file read fills the times from its data, over what the project held.
    OpenProject(Sample(c.file));
    ReadSurveyFile(Sample(c.kind == dkControlPoint ? "sample.CDF" : "sample.ELT"));
    EXPECT_NE(TF1::Text(F().Edit1), "10:00");
    EXPECT_FALSE(TF1::Text(F().Edit1).empty());
  }
}

}  // namespace
}  // namespace quorvi::test
