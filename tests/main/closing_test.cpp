// Closing the window: it asks before work that the project file would keep is lost, and closes at
// once when there is none.
#include <QLineEdit>
#include <functional>

#include "main/grid_view.h"
#include "main/tf1.h"
#include "main/vrs_header_edits.h"
#include "main_test_support.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "survey/data_sets.h"

namespace quorvi::test {
namespace {

class ClosingTest : public MainWindowTest {
 protected:
  // Closes the window as its close button does, answering the question (if one comes) with
  // `answer`; true when the window closed.
  bool Close(bool answer = false) {
    ui_.yes_no_answers.clear();
    ui_.yes_no_answers.push_back(answer);
    ui_.records.clear();
    const bool closed = F().close();
    ui_.yes_no_answers.clear();
    return closed;
  }
  // The questions the last Close asked.
  std::vector<ScriptedUi::Record> Asked() const { return ui_.of_kind(ScriptedUi::Kind::Question); }
  bool AskedToClose() const {
    const auto asked = Asked();
    return asked.size() == 1 && asked[0].caption == K("주의") &&
           asked[0].text == K("저장하지 않은 자료가 있습니다.\n\n저장하지 않고 종료하시겠습니까?");
  }
  // A cell of a grid changed as its editor does when the user finishes typing.
  static void EditCell(GridView* view, int col, int row, const QString& text) {
    StringGridModel* model = view->Model();
    ASSERT_TRUE(model->flags(model->index(row - 1, col)) & Qt::ItemIsEditable);
    model->setData(model->index(row - 1, col), text, Qt::EditRole);
  }
  void OpenSample() { OpenPublic(TestData() / "survey" / "sample.CDF"); }
};

TEST_F(ClosingTest, NothingChangedClosesAtOnce) {
  // What the program fills by itself is no work of the user: reading files, checking, paging.
  OpenSample();
  F().btn_chk_Pnl_6Click();
  F().btnSHClick();
  F().btnSGClick();
  ui_.open_file_answers.push_back(TestData() / "survey" / "sample_v11.ZQG");
  ui_.yes_no_answers.push_back(true);
  F().AdvGlowButton20Click();
  F().btnSJClick();
  OpenCadastralObservations(3);
  EXPECT_TRUE(Close());
  EXPECT_TRUE(Asked().empty());
  EXPECT_FALSE(F().isVisible());
}

// Each change that saving the project file would keep makes closing ask; No keeps the window
// and everything in it, Yes closes. A limit or the receiver, which only a public kind's project
// keeps, is asked about where a public kind holds data to save it with; without any, closing loses
// no project work and asks nothing.
TEST_F(ClosingTest, EachUnsavedChangeAsksAndNoKeepsTheWindow) {
  struct Case {
    const char* change;
    std::function<void()> make;
    bool asks = true;
  };
  const auto header_dialog = [](auto& queue) {
    queue.push_back([](auto& record, int& modified, auto&&...) {
      record.Count = 1;
      modified = 1;  // as "적 용" does
      return true;
    });
  };
  std::vector<Case> cases = {
      {"체크리스트 적용",
       [&] {
         OpenSample();
         F().GridCLDblClickCell(2, grid_cl::kAnswer);
         F().btn_pnl_8_applyClick();
       }},
      {"위성측량부 적 용", [&] { F().btnSJClick(); header_dialog(dialogs_.fi4); F().AdvGlowButton6Click(); }},
      {"네트워크 RTK 적 용", [&] { F().btnSJClick(); header_dialog(dialogs_.fi6); F().AdvGlowButton8Click(); }},
      {"단일기준국 RTK 적 용", [&] { F().btnSJClick(); header_dialog(dialogs_.fi7); F().AdvGlowButton2Click(); }},
      {"표고계산부 적 용",
       [&] {
         F().btnSJClick();
         dialogs_.fi14.push_back([](DiF14& record, int& modified) {
           record.Count = 43;
           modified = 1;
           return true;
         });
         F().AdvGlowButton13Click();
       }},
      {"a limit of the regulation row",
       [&] {
         OpenSample();
         EditCell(F().GridChkView, grid_chk::kFirstLimit, grid_chk::kLimitsRow, "9");
       }},
      {"a limit of the regulation row, no data",
       [&] { EditCell(F().GridChkView, grid_chk::kFirstLimit, grid_chk::kLimitsRow, "9"); }, false},
      {"a limit, status data",
       [&] {
         F().btnSHClick();
         OpenPublic(TestData() / "survey" / "sample.ELT");
         F().btnSGClick();
         EditCell(F().GridChkView, grid_chk::kFirstLimit, grid_chk::kLimitsRow, "9");
       }},
      {"수신기 선택",
       [&] {
         OpenSample();
         dialogs_.firs.push_back([&](const ReceiverFiles&, const ShownReceiver&, UnsavedReceiverValues&) {
           WriteSettings("[VRS_HEAD]\nMODEL=새 수신기\n");
           return true;
         });
         F().Panel27Click();
       }},
      {"수신기 정보 관리: 안테나고 적용",
       [&] {
         OpenSample();
         dialogs_.fivrs.push_back(
             [](const ReceiverFiles&, const ShownReceiver&, const AntennaHeightSink& sink, UnsavedReceiverValues& unsaved) {
               sink("1.75");
               unsaved.antenna_height = "1.75";  // the settings file did not keep it
               return true;
             });
         F().btn_Pnl_6_Save_DefClick();
       }},
  };
  // Typing into each header edit of the VRS record, all of which the project file keeps, whatever
  // data is loaded.
  for (const VrsHeaderEdit& h : kVrsHeaderEdits) {
    cases.push_back({h.name, [&] { TypeInto(F().*h.edit, "가1"); }, h.role != VrsHeaderRole::kReceiver});
    cases.push_back({h.name, [&] {
                       OpenSample();
                       TypeInto(F().*h.edit, "x");
                     }});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Restart();
    c.make();
    ASSERT_TRUE(F().isVisible());
    if (!c.asks) {
      EXPECT_TRUE(Close(false));
      EXPECT_TRUE(Asked().empty());
      continue;
    }
    EXPECT_FALSE(Close(false));
    EXPECT_TRUE(AskedToClose());
    // No: the window and its drawings stay, and the next close asks again.
    EXPECT_TRUE(F().isVisible());
    EXPECT_NE(F().SurveyFrame, nullptr);
    EXPECT_NE(F().ControlPointDrawingFrame, nullptr);
    EXPECT_FALSE(Close(false));
    EXPECT_TRUE(AskedToClose());
    EXPECT_TRUE(Close(true));
    EXPECT_TRUE(AskedToClose());
    EXPECT_FALSE(F().isVisible());
    EXPECT_EQ(F().SurveyFrame, nullptr);
  }
}

// What a program fill puts into the header edits is no typing: loading the settings and filling the
// date and times from the data set nothing.
TEST_F(ClosingTest, EditsFilledByTheProgramAreNoChange) {
  OpenSample();
  ASSERT_NE(TF1::Text(F().Edit4), "");
  TF1::SetText(F().Edit5, "set by a fill");
  F().SetHeaderTexts(F().CurrentHeaderTexts());
  EXPECT_FALSE(F().DataModified.Any());
  EXPECT_TRUE(Close());
}

// Saving the kind's project file, or clearing its data at the user's word, ends the question;
// a save that fails does not.
TEST_F(ClosingTest, ASavedOrClearedKindClosesAtOnce) {
  TypeInto(F().Edit5, "작업");
  EXPECT_TRUE(F().DataModified.Of(dkControlPoint));
  const auto blocked = Work("blocked.ZQG");
  std::filesystem::create_directory(blocked);  // a folder in the file's place: the save fails
  ui_.save_file_answers.push_back(blocked);
  F().AdvGlowButton5Click();
  EXPECT_FALSE(Close());
  EXPECT_TRUE(AskedToClose());
  ui_.save_file_answers.push_back(Work("saved.ZQG"));
  F().AdvGlowButton5Click();
  EXPECT_FALSE(F().DataModified.Of(dkControlPoint));
  EXPECT_TRUE(Close());
  EXPECT_TRUE(Asked().empty());

  Restart();
  OpenSample();
  TypeInto(F().Edit13, "r");
  OpenSample();  // "자료가 있습니다 … 삭제 됩니다": Yes clears the kind, what was typed with it
  EXPECT_FALSE(F().DataModified.Any());
  EXPECT_TRUE(Close());
  EXPECT_TRUE(Asked().empty());
}

// Each kind keeps its own project file: a change of one kind is not lost by switching kinds, nor
// by saving or clearing another kind.
TEST_F(ClosingTest, EachKindKeepsItsUnsavedChangeThroughSwitchesAndOtherKindsSaves) {
  struct Case {
    TDataKind kind;
    std::function<void()> make;
  };
  const Case cases[] = {
      {dkControlPoint, [&] { TypeInto(F().Edit5, "cp"); }},
      {dkStatus,
       [&] {
         F().btnSHClick();
         TypeInto(F().Edit2, "st");
       }},
      {dkCadastral,
       [&] {
         F().btnSJClick();
         dialogs_.fi4.push_back([](DiF4& record, int& modified, std::optional<TDateTime>) {
           record.Count = 9;
           modified = 1;
           return true;
         });
         F().AdvGlowButton6Click();
       }},
  };
  struct Other {
    TDataKind kind;
    void (TF1::*show)();
    std::filesystem::path data;
    const char* project;
  };
  const Other others[] = {
      {dkControlPoint, &TF1::btnSGClick, TestData() / "survey" / "sample.CDF", "other.ZQG"},
      {dkStatus, &TF1::btnSHClick, TestData() / "survey" / "sample.ELT", "other.ZQH"},
      {dkCadastral, &TF1::btnSJClick, TestData() / "survey" / "sample.ELT", "other.ZQJ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Restart();
    c.make();
    // Every other kind shown, loaded (a kind with data cleared at the user's word) and saved.
    for (int round = 0; round < 2; ++round) {
      for (const Other& o : others) {
        if (o.kind == c.kind) continue;
        (F().*o.show)();
        if (o.kind == dkCadastral) {
          OpenCadastral(o.data);
        } else {
          OpenPublic(o.data);
        }
        ui_.save_file_answers.push_back(Work(o.project));
        F().AdvGlowButton5Click();
        EXPECT_FALSE(Close());
        EXPECT_TRUE(AskedToClose());
      }
    }
  }
}

// Checklist answers changed on the page but not applied are no more kept than the others: closing
// asks for them too.
TEST_F(ClosingTest, ChecklistChangesNotAppliedAsk) {
  OpenSample();
  F().GridCLDblClickCell(3, grid_cl::kAnswer);
  EXPECT_FALSE(Close());
  EXPECT_TRUE(AskedToClose());
  F().GridCLDblClickCell(3, grid_cl::kAnswer);  // back as it was
  EXPECT_TRUE(Close());
}

}  // namespace
}  // namespace quorvi::test
