// The four header dialogs offscreen: their controls by name, "적 용", "취 소", "X", the preset and
// the reopened record, and the model buttons with a scripted chooser.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <deque>
#include <optional>

#include "dialogs/elevation_book_dialog.h"
#include "dialogs/model_list.h"
#include "dialogs/rtk_record_dialogs.h"
#include "dialogs/survey_book_dialog.h"
#include "form_test_support.h"

namespace quorvi {
namespace {

using test::click;
using test::control;
using test::date_of;
using test::ended_with;
using test::text_of;
using test::type;

// Dereferences encode_date's result without a check, so only real calendar dates may be passed.
TDateTime day(int year, int month, int d) { return *encode_date(year, month, d); }
// The 0.4 adds a time of day past midnight, so the tests can check that pickers and records keep
// only the day of 15 March 2024.
const TDateTime kToday = day(2024, 3, 15) + 0.4;

// False both when the radio is missing (control has already failed the test then) and when it is
// unchecked.
bool checked(const QWidget& dialog, const char* name) {
  auto* radio = control<QRadioButton>(dialog, name);
  return radio && radio->isChecked();
}

// The braces end the first dialog before the record is read, so the checks below see only what "적
// 용" wrote.
TEST(SurveyBookForm, ApplyWritesTheRecordAndReopeningShowsIt) {
  DiF4 record;
  DataModifiedFlag modified = 0;
  {
    TFi4 dialog(record, modified, kToday);
    // The preset carries a time of 0.3; adate2 shows its day, and the record later holds day(2024,
    // 3, 1) with no time.
    dialog.PresetSurveyDate(day(2024, 3, 1) + 0.3);
    dialog.show();
    EXPECT_EQ(date_of(dialog, "adate1"), QDate(2024, 3, 15));
    EXPECT_EQ(date_of(dialog, "adate2"), QDate(2024, 3, 1));  // the preset
    EXPECT_EQ(date_of(dialog, "adate3"), QDate(2024, 3, 15));
    // A fresh record opens on the first radio of each group.
    EXPECT_TRUE(checked(dialog, "rb1"));
    EXPECT_TRUE(checked(dialog, "rb101"));
    click(dialog, "rb2");
    click(dialog, "rb103");
    type(dialog, "Edit1", "서울특별시");
    type(dialog, "Edit3", "역삼동");
    type(dialog, "Edit4", "123");
    type(dialog, "Edit5", "행복");
    // The emoji has no CP949 form; the stored input turns it into "?".
    type(dialog, "Edit6", "김측량 😀");  // a character CP949 lacks
    // One blank is not an empty input, so it reaches Texts[8] unchanged.
    type(dialog, "Edit7", " ");
    click(dialog, "AdvGlowButton2");
    EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
  }
  EXPECT_EQ(modified, 1);
  // Count is nine however many edits were typed, one per text.
  EXPECT_EQ(record.Count, 9);
  // rb2 gives Division 1 and rb103 gives Method 2; their texts are "일필지 경계점측량" and "정지측량".
  EXPECT_EQ(record.Division, 1);
  EXPECT_EQ(record.Method, 2);
  EXPECT_EQ(record.SurveyDate, day(2024, 3, 1));
  // The creation date has one blank before the month and two before the day; the survey date below
  // has two before each.
  EXPECT_EQ(record.Texts[0], cp949("2024년 03월  15일"));
  EXPECT_EQ(record.Texts[1], cp949("일필지 경계점측량"));
  EXPECT_EQ(record.Texts[2], cp949("정지측량"));
  // Edit2 was left empty, so only its label "(읍.면)" appears, after two blanks.
  EXPECT_EQ(record.Texts[3], cp949("서울특별시 (시.군.구)  (읍.면)역삼동 (동.리)123 번지"));
  EXPECT_EQ(record.Texts[5], cp949("2024년  03월  01일"));
  EXPECT_EQ(record.Inputs[5], cp949("김측량 ?"));
  EXPECT_EQ(record.Texts[8], " ");

  // Opened again on another day with another preset: the record's values win.
  TFi4 again(record, modified, day(2025, 1, 1));
  again.PresetSurveyDate(day(2024, 12, 31));
  again.show();
  // Both dates come from the record, neither from 2025-01-01 nor from the new preset.
  EXPECT_EQ(date_of(again, "adate1"), QDate(2024, 3, 15));
  EXPECT_EQ(date_of(again, "adate2"), QDate(2024, 3, 1));
  EXPECT_TRUE(checked(again, "rb2"));
  EXPECT_TRUE(checked(again, "rb103"));
  EXPECT_EQ(text_of(again, "Edit1"), cp949("서울특별시"));
  // An edit left empty on apply reopens empty, and the single blank of Edit7 reopens as a blank.
  EXPECT_EQ(text_of(again, "Edit2"), "");
  EXPECT_EQ(text_of(again, "Edit7"), " ");
}

TEST(SurveyBookForm, CancelAndCloseChangeNothing) {
  // AdvGlowButton3 and AdvGlowButton4 are each tried on a fresh record and dialog; both must end
  // Rejected.
  for (const char* button : {"AdvGlowButton3", "AdvGlowButton4"}) {
    DiF4 record;
    record.Count = 9;
    record.Inputs[0] = "keep";
    // The whole record is kept so that the comparison below catches a change to any field, not
    // just the edited ones.
    const DiF4 before = record;
    DataModifiedFlag modified = 0;
    TFi4 dialog(record, modified, kToday);
    dialog.show();
    type(dialog, "Edit1", "changed");
    click(dialog, "rb2");
    click(dialog, button);
    EXPECT_TRUE(ended_with(dialog, QDialog::Rejected)) << button;
    EXPECT_EQ(record, before) << button;
    EXPECT_EQ(modified, 0) << button;
  }
}

TEST(SurveyBookForm, TheWindowPattern) {
  QWidget owner;
  owner.setGeometry(200, 150, 1000, 700);
  owner.show();
  DiF4 record;
  DataModifiedFlag modified = 0;
  TFi4 dialog(record, modified, kToday, &owner);
  dialog.show();
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
  // The dialog's centre is the owner's frame centre, so the owner's title bar and borders count in
  // the centring.
  EXPECT_EQ(dialog.geometry().center(), owner.frameGeometry().center());
  auto* close = control<QAbstractButton>(dialog, "AdvGlowButton4");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("X"));
  // "X" sits in the caption band at its right end.
  const QRect box(close->mapTo(&dialog, QPoint(0, 0)), close->size());
  EXPECT_LT(box.bottom(), DialogFrame::kCaptionHeight);
  EXPECT_GT(box.left(), dialog.width() * 3 / 4);
  EXPECT_NE(control<QWidget>(dialog, "AdvPanel1"), nullptr);
}

// A chooser that answers from a script and counts its calls.
struct ScriptedChooser {
  // Answers are given front first; an empty optional stands for a choice the user cancelled.
  std::deque<std::optional<std::string>> answers;
  int calls = 0;
  // The returned function captures this, so the chooser must outlive the dialog that calls it; the
  // tests declare it before the dialog.
  ModelChooser function() {
    return [this]() -> std::optional<std::string> {
      ++calls;
      // Once the script runs out every further call answers as a cancel.
      if (answers.empty()) return std::nullopt;
      auto answer = answers.front();
      answers.pop_front();
      return answer;
    };
  }
};

TEST(NetworkRtkForm, ModelButtonsAndApply) {
  DiF6 record;
  DataModifiedFlag modified = 0;
  ScriptedChooser chooser;
  // One answer per button click below: R-9 for the receiver, a cancel for the first antenna click,
  // A-7 for the second.
  chooser.answers = {std::string("R-9"), std::nullopt, std::string("A-7")};
  TFi6 dialog(record, modified, kToday, chooser.function());
  dialog.PresetDate(day(2024, 2, 2));
  dialog.show();
  EXPECT_EQ(date_of(dialog, "adate1"), QDate(2024, 2, 2));
  EXPECT_TRUE(checked(dialog, "rb101"));
  EXPECT_EQ(text_of(dialog, "Edit4"), default_model_text());
  EXPECT_EQ(text_of(dialog, "Edit5"), default_model_text());

  type(dialog, "Edit1", "행복");
  type(dialog, "Edit6", "1");
  // One answer fills both edits: the antenna takes the receiver's model too.
  click(dialog, "AdvGlowButton1");  // receiver: receiver and antenna
  EXPECT_EQ(text_of(dialog, "Edit4"), "R-9");
  EXPECT_EQ(text_of(dialog, "Edit5"), "R-9");
  click(dialog, "AdvGlowButton5");  // cancelled: nothing changes
  EXPECT_EQ(text_of(dialog, "Edit5"), "R-9");
  click(dialog, "AdvGlowButton5");  // antenna alone
  EXPECT_EQ(text_of(dialog, "Edit4"), "R-9");
  EXPECT_EQ(text_of(dialog, "Edit5"), "A-7");
  // The cancelled click still called the chooser, so the count is three.
  EXPECT_EQ(chooser.calls, 3);
  EXPECT_EQ(text_of(dialog, "Edit1"), cp949("행복"));  // the other fields untouched

  // rb102 is the second land type: LandType 1 and the middle box filled.
  click(dialog, "rb102");
  click(dialog, "AdvGlowButton2");
  EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(record.Count, 8);
  EXPECT_EQ(record.LandType, 1);
  EXPECT_EQ(record.Texts[1], cp949("□ 택지, ▣ 농경지, □ 임야"));
  // Edit2 was never typed, so the block part shows blanks only.
  EXPECT_EQ(record.Texts[2], cp949("행복 지구   블럭"));
  EXPECT_EQ(record.Texts[4], "R-9");
  EXPECT_EQ(record.Texts[5], "A-7");
  // Edit6 gets the unit " 초", and Edit7, never typed, leaves only " m".
  EXPECT_EQ(record.Texts[6], cp949("1 초"));
  EXPECT_EQ(record.Texts[7], " m");
}

TEST(SingleBaseRtkForm, RoverButtonsLeaveTheBaseAndApplyHasNoUnits) {
  DiF7 record;
  DataModifiedFlag modified = 0;
  ScriptedChooser chooser;
  chooser.answers = {std::string("ROVER"), std::string("RA")};
  TFi7 dialog(record, modified, kToday, chooser.function());
  dialog.show();
  for (const char* name : {"Edit102", "Edit103", "Edit106", "Edit107"}) {
    EXPECT_EQ(text_of(dialog, name), default_model_text()) << name;
  }
  // The rover receiver button fills the rover's two edits and leaves the base station's Edit102
  // and Edit103 at the default.
  click(dialog, "AdvGlowButton6");
  EXPECT_EQ(text_of(dialog, "Edit106"), "ROVER");
  EXPECT_EQ(text_of(dialog, "Edit107"), "ROVER");
  EXPECT_EQ(text_of(dialog, "Edit102"), default_model_text());
  EXPECT_EQ(text_of(dialog, "Edit103"), default_model_text());
  click(dialog, "AdvGlowButton7");
  EXPECT_EQ(text_of(dialog, "Edit107"), "RA");
  EXPECT_EQ(text_of(dialog, "Edit106"), "ROVER");
  type(dialog, "Edit104", "1.5");
  type(dialog, "Edit109", "1");
  click(dialog, "AdvGlowButton2");
  EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
  // Thirteen texts are counted, and Texts[13] stays empty.
  EXPECT_EQ(record.Count, 13);
  // No land type radio was clicked, so the first one holds.
  EXPECT_EQ(record.LandType, 0);
  // Unlike the network record, the heights are stored bare, without " m".
  EXPECT_EQ(record.Texts[7], "1.5");
  EXPECT_EQ(record.Texts[12], "1");
  EXPECT_EQ(record.Texts[13], "");

  // An empty chooser: the model buttons have nothing to call.
  TFi7 again(record, modified, kToday, {});
  again.show();
  EXPECT_EQ(text_of(again, "Edit106"), "ROVER");
  EXPECT_EQ(text_of(again, "Edit104"), "1.5");
  click(again, "AdvGlowButton1");  // no chooser given: nothing happens
  EXPECT_EQ(text_of(again, "Edit102"), default_model_text());
}

TEST(ElevationBookForm, FortyThreeCells) {
  DiF14 record;
  DataModifiedFlag modified = 0;
  {
    TFi14 dialog(record, modified);
    dialog.show();
    // Edit1 to Edit43 map to Texts[0] to Texts[42]; a new record shows them all empty.
    for (int i = 1; i <= 43; ++i) {
      const std::string name = "Edit" + std::to_string(i);
      EXPECT_EQ(text_of(dialog, name.c_str()), "") << name;
    }
    type(dialog, "Edit1", "P1");
    type(dialog, "Edit5", "소구점");
    type(dialog, "Edit17", "35.123");
    type(dialog, "Edit41", "홍길동");
    click(dialog, "AdvGlowButton2");
    EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
  }
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(record.Count, 43);
  // Edit1 gets " 점", Edit17 "h1=" and " m", and the untyped Edit21 still shows "h2= m".
  EXPECT_EQ(record.Texts[0], cp949("P1 점"));
  EXPECT_EQ(record.Texts[4], cp949("소구점"));
  EXPECT_EQ(record.Texts[16], "h1=35.123 m");
  EXPECT_EQ(record.Texts[20], "h2= m");
  EXPECT_EQ(record.Texts[40], cp949("홍길동"));

  TFi14 again(record, modified);
  again.show();
  // Reopening strips the prefix and unit that "적 용" added.
  EXPECT_EQ(text_of(again, "Edit17"), "35.123");  // without units
  EXPECT_EQ(text_of(again, "Edit1"), "P1");
  // The "X" button ends the dialog Rejected.
  click(again, "AdvGlowButton4");
  EXPECT_TRUE(ended_with(again, QDialog::Rejected));
}

}  // namespace
}  // namespace quorvi
