// The header dialogs' rules without widgets: what "적 용" makes of the typed values, what an
// entered record shows again.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dialogs/elevation_book_values.h"
#include "dialogs/header_texts.h"
#include "dialogs/model_list.h"
#include "dialogs/rtk_record_values.h"
#include "dialogs/survey_book_values.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

// Dereferences encode_date's result without a check, so only real dates may be passed.
TDateTime day(int year, int month, int d) { return *encode_date(year, month, d); }

// An input counts as empty when it compares less than the one-character string " ".
TEST(HeaderTexts, AnInputIsEmptyWhenItSortsBeforeOneBlank) {
  struct Case {
    std::string input;
    bool empty;
  };
  // "" and any first byte below 0x20 sort before " ", so "\x01z" is empty despite its letter; "  "
  // is longer than " " and sorts after it.
  const Case cases[] = {
      {"", true},       {"\t", true},  {"\x1f", true}, {" ", false},
      {"  ", false},    {"a", false},  {cp949("역삼동"), false},  // a Hangul lead byte sorts after " "
      {"\x01z", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_empty_input(c.input), c.empty) << "input '" << c.input << "'";
}

TEST(HeaderTexts, DatesAreShownByTheirDay) {
  // The creation date has one blank before the month and two before the day; the survey date has
  // two before each.
  EXPECT_EQ(creation_date_text(day(2019, 5, 3)), cp949("2019년 05월  03일"));
  EXPECT_EQ(survey_date_text(day(2019, 5, 3)), cp949("2019년  05월  03일"));
  // 0.99 of a day later is still 3 May 2019.
  EXPECT_EQ(day_of(day(2019, 5, 3) + 0.99), day(2019, 5, 3));
  // The day is the integer part toward zero, since TDateTime keeps the time as a positive fraction
  // even below zero; a floor would give -2 here.
  EXPECT_EQ(day_of(-1.25), -1);  // 1899-12-29 06:00 is on day -1
}

// ---- the satellite survey book ---------------------------------------------------------------

TEST(SurveyBook, AddressLine) {
  struct Case {
    std::array<const char*, 4> inputs;
    const char* text;
  };
  const Case cases[] = {
      {{"서울특별시", "", "역삼동", "123"}, "서울특별시 (시.군.구)  (읍.면)역삼동 (동.리)123 번지"},
      {{"", "", "", ""}, "(시.군.구)  (읍.면)  (동.리)  번지"},
      // One blank is typed text, not an empty input: it stays, and the city gets its separator.
      {{" ", " ", " ", " "}, "  (시.군.구)  (읍.면)  (동.리)  번지"},
      // A control character sorts before " ": empty.
      {{"\t", "\t", "a", "\t"}, "(시.군.구)  (읍.면)a (동.리)  번지"},
      {{"수원시", "팔달구", "인계동", "1-2"}, "수원시 (시.군.구)팔달구 (읍.면)인계동 (동.리)1-2 번지"},
  };
  for (const Case& c : cases) {
    // address_text reads only the first four of the seven inputs; the rest stay empty.
    std::array<std::string, 7> inputs;
    for (std::size_t i = 0; i < 4; ++i) inputs[i] = cp949(c.inputs[i]);
    EXPECT_EQ(address_text(inputs), cp949(c.text)) << c.text;
  }
}

TEST(SurveyBook, ApplyBuildsTheNineTexts) {
  // The 0.6 of a day is dropped: CreatedDate is checked below at 00:00.
  SurveyBookValues values = survey_book_created(day(2019, 5, 3) + 0.6);
  values.SurveyDate = day(2019, 4, 30);
  values.InspectionDate = day(2019, 5, 2);
  // Input 1 is left empty, so the address shows only its label after two blanks.
  const char* inputs[7] = {"서울특별시", "", "역삼동", "123", "행복", "김측량", "이검사"};
  for (std::size_t i = 0; i < 7; ++i) values.Inputs[i] = cp949(inputs[i]);

  struct Choice {
    int division, method;
    const char* division_text;
    const char* method_text;
  };
  // Division and Method are the radio indexes; each picks its label by position.
  const Choice choices[] = {
      {0, 0, "지적기준점측량", "네트워크 RTK"},
      {1, 1, "일필지 경계점측량", "단일기지국 RTK"},
      {0, 2, "지적기준점측량", "정지측량"},
  };
  for (const Choice& choice : choices) {
    values.Division = choice.division;
    values.Method = choice.method;
    // A fresh record each time shows that apply sets every text and count itself.
    DiF4 record;
    DataModifiedFlag modified = 0;
    survey_book_apply(values, record, modified);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(record.Count, 9);
    EXPECT_EQ(record.Division, choice.division);
    EXPECT_EQ(record.Method, choice.method);
    EXPECT_EQ(record.CreatedDate, day(2019, 5, 3));  // the picker's day, at 00:00
    // Texts[4] is the district with " 지구", Texts[5] and Texts[7] the survey and inspection dates,
    // Texts[6] and Texts[8] the surveyor and inspector.
    const std::array<std::string, 9> expected{
        cp949("2019년 05월  03일"),
        cp949(choice.division_text),
        cp949(choice.method_text),
        cp949("서울특별시 (시.군.구)  (읍.면)역삼동 (동.리)123 번지"),
        cp949("행복 지구"),
        cp949("2019년  04월  30일"),
        cp949("김측량"),
        cp949("2019년  05월  02일"),
        cp949("이검사"),
    };
    EXPECT_EQ(record.Texts, expected);
    // The inputs are kept raw, without the address labels or units.
    EXPECT_EQ(record.Inputs, values.Inputs);
  }
}

TEST(SurveyBook, ShowTakesAnEnteredRecordOverThePreset) {
  // Not entered: today and the opener's preset survey date stay.
  SurveyBookValues values = survey_book_created(day(2024, 1, 10));
  values.SurveyDate = day(2023, 12, 24);  // preset: the first observation's day
  const SurveyBookValues preset = values;
  DiF4 record;
  // A record of Count 0 counts as not entered, so show leaves every value as the opener set it.
  survey_book_show(record, values);
  EXPECT_EQ(values, preset);
  EXPECT_EQ(values.CreatedDate, day(2024, 1, 10));
  // A new record's inspection date starts on the creation day.
  EXPECT_EQ(values.InspectionDate, day(2024, 1, 10));

  // Applied once, shown again: everything as applied, the preset overridden.
  SurveyBookValues typed = preset;
  typed.Division = 1;
  typed.Method = 2;
  // Blanks and empty strings are both included, to check that show gives each back exactly.
  typed.Inputs = {cp949("a"), " ", "", cp949("번지"), "", cp949("측량자"), cp949("검사자")};
  DataModifiedFlag modified = 0;
  survey_book_apply(typed, record, modified);
  // Another creation day and preset, both overridden by the record below.
  SurveyBookValues reopened = survey_book_created(day(2025, 6, 1));
  reopened.SurveyDate = day(2025, 5, 31);
  survey_book_show(record, reopened);
  EXPECT_EQ(reopened, typed);

  // A record date with a time of day shows its day; unknown choices show the first radio.
  record.SurveyDate = day(2020, 2, 29) + 0.75;
  // Division 7 and Method -1 are out of range; both fall back to index 0.
  record.Division = 7;
  record.Method = -1;
  survey_book_show(record, reopened);
  EXPECT_EQ(reopened.SurveyDate, day(2020, 2, 29));
  EXPECT_EQ(reopened.Division, 0);
  EXPECT_EQ(reopened.Method, 0);
}

// ---- the RTK records --------------------------------------------------------------------------

TEST(RtkRecord, LandTypeLines) {
  // The filled box marks the chosen land type; the others stay empty.
  EXPECT_EQ(land_type_text(0), cp949("▣ 택지, □ 농경지, □ 임야"));
  EXPECT_EQ(land_type_text(1), cp949("□ 택지, ▣ 농경지, □ 임야"));
  EXPECT_EQ(land_type_text(2), cp949("□ 택지, □ 농경지, ▣ 임야"));
  // The two glyphs are the CP949 characters A2C3 and A1E0.
  EXPECT_EQ(land_type_text(0).substr(0, 3), "\xA2\xC3 ");
  EXPECT_EQ(land_type_text(1).substr(0, 3), "\xA1\xE0 ");
}

TEST(RtkRecord, DistrictAndBlock) {
  // The district part is the district and " 지구", the block part a blank, the block and " 블럭"; an
  // empty input is replaced by one blank, so "" gives "  지구   블럭".
  EXPECT_EQ(district_block_text(cp949("행복"), ""), cp949("행복 지구   블럭"));
  EXPECT_EQ(district_block_text("", ""), cp949("  지구   블럭"));
  EXPECT_EQ(district_block_text(cp949("행복"), "3"), cp949("행복 지구 3 블럭"));
  // The tab is an empty input and the blank already a blank, so both give the same line as two
  // empty inputs.
  EXPECT_EQ(district_block_text(" ", "\t"), cp949("  지구   블럭"));
}

TEST(RtkRecord, NetworkApply) {
  NetworkRtkValues values = network_rtk_created(day(2021, 9, 8) + 0.4);
  EXPECT_EQ(values.LandType, 0);
  EXPECT_EQ(values.Inputs[3], default_model_text());
  EXPECT_EQ(values.Inputs[4], default_model_text());
  EXPECT_EQ(values.Inputs[5], "");
  values.LandType = 1;
  // Input 2 goes to Texts[3], inputs 3 and 4 to the model texts, input 5 gets " 초" and the empty
  // input 6 just " m".
  values.Inputs = {cp949("행복"), "", cp949("비고"), "R", "A", "1", ""};
  DiF6 record;
  DataModifiedFlag modified = 0;
  network_rtk_apply(values, record, modified);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(record.Count, 8);
  EXPECT_EQ(record.Date, day(2021, 9, 8));
  EXPECT_EQ(record.LandType, 1);
  const std::array<std::string, 8> expected{
      cp949("2021년 09월  08일"), cp949("□ 택지, ▣ 농경지, □ 임야"), cp949("행복 지구   블럭"), cp949("비고"), "R", "A",
      cp949("1 초"),              " m"};
  EXPECT_EQ(record.Texts, expected);

  // Created on another day, the values must still come back equal to those applied, so the record
  // supplies all of them.
  NetworkRtkValues reopened = network_rtk_created(day(2030, 1, 1));
  network_rtk_show(record, reopened);
  EXPECT_EQ(reopened, values);
}

TEST(RtkRecord, SingleBaseApplyHasNoUnitsAndLeavesText13Empty) {
  SingleBaseRtkValues values = single_base_rtk_created(day(2022, 3, 4));
  // The model inputs start at the default model text on a new record.
  for (std::size_t i : kSingleBaseRtkModelInputs) EXPECT_EQ(values.Inputs[i], default_model_text());
  values.LandType = 2;
  values.Inputs = {"", cp949("블"), "r", "BS1", "BR", "BA", "1.5", "1", "RR", "RA", "2.0", "5"};
  DiF7 record;
  // Apply clears Texts[13], whatever it held before.
  record.Texts[13] = "stale";
  DataModifiedFlag modified = 0;
  single_base_rtk_apply(values, record, modified);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(record.Count, 13);
  EXPECT_EQ(record.LandType, 2);
  EXPECT_EQ(record.Texts[0], cp949("2022년 03월  04일"));
  EXPECT_EQ(record.Texts[1], cp949("□ 택지, □ 농경지, ▣ 임야"));
  EXPECT_EQ(record.Texts[2], cp949("  지구 블 블럭"));
  // Inputs 2 to 11 are stored unchanged one text later, in Texts[3] to Texts[12].
  for (std::size_t i = 2; i < 12; ++i) EXPECT_EQ(record.Texts[i + 1], values.Inputs[i]) << i;
  EXPECT_EQ(record.Texts[13], "");

  SingleBaseRtkValues reopened = single_base_rtk_created(day(2030, 1, 1));
  single_base_rtk_show(record, reopened);
  EXPECT_EQ(reopened, values);
}

TEST(RtkRecord, ShowLeavesAnUnenteredRecordAndMapsLandTypes) {
  // Count 0 marks the record as not entered.
  DiF6 record;  // land type -1, count 0
  NetworkRtkValues values = network_rtk_created(day(2020, 1, 1));
  values.Date = day(2019, 12, 31);  // the preset
  const NetworkRtkValues preset = values;
  network_rtk_show(record, values);
  EXPECT_EQ(values, preset);
  record.Count = 8;
  // 0 is valid; -1 and 3 are out of range and show the first land type.
  for (int stored : {-1, 0, 3}) {
    record.LandType = stored;
    network_rtk_show(record, values);
    EXPECT_EQ(values.LandType, 0) << stored;
  }
}

TEST(RtkRecord, ModelButtonsFillTheirStation) {
  struct Case {
    ModelButton button;
    std::vector<std::size_t> changed;  // single-base inputs that take the chosen text
  };
  // Receiver fills receiver and antenna (4, 5), Antenna only 5; the rover buttons do the same at 8
  // and 9.
  const Case cases[] = {
      {ModelButton::Receiver, {4, 5}},
      {ModelButton::Antenna, {5}},
      {ModelButton::RoverReceiver, {8, 9}},  // the base station stays as it was
      {ModelButton::RoverAntenna, {9}},
  };
  for (const Case& c : cases) {
    SingleBaseRtkValues values = single_base_rtk_created(day(2020, 1, 1));
    const SingleBaseRtkValues before = values;
    single_base_rtk_choose_model(c.button, "X9", values);
    // All twelve inputs are checked, so a button that touched another station would fail here.
    for (std::size_t i = 0; i < 12; ++i) {
      const bool changed = std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
      EXPECT_EQ(values.Inputs[i], changed ? std::string("X9") : before.Inputs[i]) << i;
    }
  }
  NetworkRtkValues network = network_rtk_created(day(2020, 1, 1));
  network_rtk_choose_model(ModelButton::Receiver, "R", network);
  EXPECT_EQ(network.Inputs[3], "R");
  EXPECT_EQ(network.Inputs[4], "R");
  // The antenna button leaves the receiver as the receiver button left it.
  network_rtk_choose_model(ModelButton::Antenna, "A", network);
  EXPECT_EQ(network.Inputs[3], "R");
  EXPECT_EQ(network.Inputs[4], "A");
}

// ---- the elevation book -----------------------------------------------------------------------

TEST(ElevationBook, CellTexts) {
  struct Case {
    std::size_t cell;
    const char* input;
    const char* text;
  };
  // Cells 0 to 3 take " 점"; 4, 40 and 42 stay as typed; 16 to 19 take "h1=" and 20 to 21 "h2=";
  // the other cells shown take " m", even when empty.
  const Case cases[] = {
      {0, "P1", "P1 점"},        {3, "P4", "P4 점"},       {4, "소구1", "소구1"},   {5, "", ""},
      {6, "1234.56", "1234.56 m"}, {13, "1.5", "1.5 m"},  {14, "1.6", "1.6 m"},    {15, "", " m"},
      {16, "35.123", "h1=35.123 m"}, {19, "1", "h1=1 m"}, {20, "", "h2= m"},       {21, "2", "h2=2 m"},
      {22, "0.1", "0.1 m"},      {33, "9", "9 m"},         {34, "5", "5 m"},        {39, "0.05", "0.05 m"},
      {40, "홍길동", "홍길동"},  {42, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(elevation_cell_text(c.cell, cp949(c.input)), cp949(c.text)) << c.cell;
}

TEST(ElevationBook, ApplyAndShowAgain) {
  ElevationBookValues typed;
  // Each cell holds its own index, so a cell shifted on apply or show would be caught.
  for (std::size_t i = 0; i < kElevationCells; ++i) typed[i] = std::to_string(i);
  DiF14 record;
  DataModifiedFlag modified = 0;
  ElevationBookValues shown{};
  // An unentered record leaves the cells as they were.
  elevation_book_show(record, shown);  // not entered: nothing
  EXPECT_EQ(shown, ElevationBookValues{});
  elevation_book_apply(typed, record, modified);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(record.Count, 43);
  EXPECT_EQ(record.Texts[0], cp949("0 점"));
  // Cell 16 is "16" with its "h1=" prefix and unit; cell 42 takes none.
  EXPECT_EQ(record.Texts[16], "h1=16 m");
  EXPECT_EQ(record.Texts[42], "42");
  // Show strips the " 점", " m" and "h1=" decorations back off.
  elevation_book_show(record, shown);
  EXPECT_EQ(shown, typed);  // the cells as typed, without units
}

}  // namespace
}  // namespace quorvi
