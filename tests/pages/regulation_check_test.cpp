#include "pages/regulation_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "pages/grid2.h"
#include "pages/grid_chk.h"

namespace quorvi {
namespace {

using namespace grid2;

TEST(SolutionModes, CodesAndRanks) {
  struct Case {
    const char* text;
    int code;
    int rank;
  };
  const Case cases[] = {{"Fixed", 4, 4}, {"Float", 5, 3}, {"DGPS", 2, 2}, {"Single", 1, 1},
                        {"fixed", 0, 0}, {"Fixed ", 0, 0}, {"", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(SolutionModeCode(c.text), c.code) << c.text;
    EXPECT_EQ(SolutionModeRank(SolutionModeCode(c.text)), c.rank) << c.text;
  }
  EXPECT_EQ(SolutionModeRank(7), 0);
  EXPECT_EQ(SolutionModeRank(-1), 0);
}

// The limits read as numbers at the start of their texts; a text that starts with no number is no
// limit at all (and fails everything).
TEST(RegulationLimits, ReadFromTheLimitsRow) {
  struct Case {
    const char* text;
    std::optional<double> real;
    std::optional<std::int32_t> integer;
  };
  const Case cases[] = {
      {"3.0", 3.0, 3},     {"3.0abc", 3.0, 3},  {" 2.5", 2.5, 2},  {"\t7", 7.0, 7},   {"+4", 4.0, 4},
      {"-1", -1.0, -1},    {".5", 0.5, std::nullopt},           {"-.5", -0.5, std::nullopt},
      {"abc", std::nullopt, std::nullopt},     {"", std::nullopt, std::nullopt},
      {" ", std::nullopt, std::nullopt},       {"-", std::nullopt, std::nullopt},
      {"5 sats", 5.0, 5},
  };
  for (const Case& c : cases) {
    StringGrid chk = grid_chk::Make();
    for (int col = grid_chk::kPdop; col < grid_chk::kMode; ++col) chk.SetCell(col, grid_chk::kLimitsRow, c.text);
    const RegulationLimits limits = ReadRegulationLimits(chk);
    EXPECT_EQ(limits.pdop, c.real) << c.text;
    EXPECT_EQ(limits.horizontal_rms, c.real) << c.text;
    EXPECT_EQ(limits.vertical_sd, c.real) << c.text;
    EXPECT_EQ(limits.satellites, c.integer) << c.text;
  }
  StringGrid chk = grid_chk::Make();
  chk.SetCell(grid_chk::kMode, grid_chk::kLimitsRow, "Float");
  EXPECT_EQ(ReadRegulationLimits(chk).mode, 5);
}

RegulationLimits ShippedLimits() {
  RegulationLimits limits;
  limits.pdop = 3.0;
  limits.satellites = 5;
  limits.horizontal_rms = 0.050;
  limits.vertical_rms = 0.100;
  limits.horizontal_sd = 0.050;
  limits.vertical_sd = 0.100;
  limits.mode = SolutionModeCode("Fixed");
  return limits;
}

CheckRow Row(int number, double pdop, std::int32_t satellites, double n, double e, double v, const char* point) {
  CheckRow row;
  row.number = number;
  row.pdop = pdop;
  row.satellites = satellites;
  row.n = n;
  row.e = e;
  row.v = v;
  row.point = point;
  return row;
}

std::vector<int> Marked(const RowVerdict& verdict) {
  std::vector<int> columns;
  for (int c = 0; c < kColumnCount; ++c) {
    if (verdict.marks.test(static_cast<std::size_t>(c))) columns.push_back(c);
  }
  return columns;
}

TEST(RegulationCheck, EachRowAgainstTheLimitsAtTheirEdges) {
  constexpr double cm = 0.01;  // the precisions as the check reads them from centimetre texts
  const std::vector<CheckRow> rows = {
      Row(1, 3.0, 5, 3 * cm, 4 * cm, 9.999 * cm, "A"),  // PDOP at its limit; horizontal RMS 0.050 at its limit
      Row(2, 2.999, 4, 2 * cm, 2 * cm, 10 * cm, "B"),   // satellites below; vertical at its limit
      Row(3, 1.0, 12, 6 * cm, 8 * cm, -20 * cm, "C"),   // horizontal 0.100; a negative vertical passes
      Row(4, 1.0, 12, 1 * cm, 1 * cm, 1 * cm, "D"),
  };
  struct Expected {
    std::vector<int> marked;  // the summary column kRowNumber included
    double hrms;
  };
  const std::vector<Expected> expected = {{{kRowNumber, kPdop, kPrecisionN, kPrecisionE}, 0.05},
                                          {{kRowNumber, kSatellites, kPrecisionH}, std::sqrt(0.0008)},
                                          {{kRowNumber, kPrecisionN, kPrecisionE}, 0.1},
                                          {{}, std::sqrt(0.0002)}};
  const auto verdicts = CheckRegulations(ShippedLimits(), rows, {}, {});
  ASSERT_EQ(verdicts.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(Marked(verdicts[i]), expected[i].marked) << "row " << i + 1;
    EXPECT_DOUBLE_EQ(verdicts[i].horizontal_rms, expected[i].hrms) << "row " << i + 1;
    EXPECT_DOUBLE_EQ(verdicts[i].vertical_rms, rows[i].v) << "row " << i + 1;
  }
}

// An observation without its HDOP line shows empty PDOP and satellite cells: the check reads no
// value there, and a value the file did not give meets no limit (an empty PDOP read as 0 would
// pass any PDOP limit). A real 0 is judged as a number.
TEST(RegulationCheck, EmptyPdopAndSatelliteCellsMeetNoLimit) {
  StringGrid g2 = grid2::Make();
  g2.SetRowCount(4);
  const char* cells[][2] = {{"", ""}, {"0.000", "12"}, {"1.500", "0"}};  // PDOP, satellites
  for (int r = 1; r <= 3; ++r) {
    g2.SetCell(kRowNumber, r, std::to_string(r));
    g2.SetCell(kPdop, r, cells[r - 1][0]);
    g2.SetCell(kSatellites, r, cells[r - 1][1]);
    g2.SetCell(kPrecisionN, r, "1.000");
    g2.SetCell(kPrecisionE, r, "1.000");
    g2.SetCell(kPrecisionH, r, "1.000");
  }
  const auto rows = CheckRowsOf(g2);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0].pdop);
  EXPECT_FALSE(rows[0].satellites);
  EXPECT_EQ(rows[1].pdop, 0.0);
  EXPECT_EQ(rows[2].satellites, 0);
  const auto verdicts = CheckRegulations(ShippedLimits(), rows, {}, {});
  EXPECT_EQ(Marked(verdicts[0]), (std::vector<int>{kRowNumber, kPdop, kSatellites}));
  EXPECT_EQ(Marked(verdicts[1]), std::vector<int>{});
  EXPECT_EQ(Marked(verdicts[2]), (std::vector<int>{kRowNumber, kSatellites}));
}

TEST(RegulationCheck, LimitsThatAreNoNumbersFailEveryRow) {
  const RegulationLimits none;  // nothing read, no mode named
  const std::vector<CheckRow> rows = {Row(1, -1, 40, -0.01, -0.01, -0.09, "A"), Row(2, 0, 0, 0, 0, 0, "B")};
  const int modes[] = {4, 1};
  const PointDispersion points[] = {{"A", 0, 0, 0}};
  const auto verdicts = CheckRegulations(none, rows, points, modes);
  EXPECT_EQ(Marked(verdicts[0]), (std::vector<int>{kRowNumber, kPointName, kPdop, kSatellites, kPrecisionN,
                                                   kPrecisionE, kPrecisionH, kMeanN, kMeanE, kMeanEllHeight}));
  EXPECT_EQ(Marked(verdicts[1]), (std::vector<int>{kRowNumber, kPointName, kPdop, kSatellites, kPrecisionN,
                                                   kPrecisionE, kPrecisionH}));
}

// A point's dispersions mark its means on the first row of its name whose number is not negative;
// the limits are standard deviations, the dispersions variances.
TEST(RegulationCheck, DispersionsMarkTheRowOfThePointsMeans) {
  const std::vector<CheckRow> rows = {Row(-1, 1, 12, 0, 0, 0, "A"),  // a row numbered below zero is never the row
                                      Row(2, 1, 12, 0, 0, 0, "A"), Row(3, 1, 12, 0, 0, 0, "A"),
                                      Row(4, 1, 12, 0, 0, 0, "B")};
  const PointDispersion points[] = {
      {"A", 0.0025, 0.0024, 0.0099},  // 0.050 m in N at the limit; E and H below theirs
      {"B", 0.0, 0.0, 0.01},          // 0.100 m in height at the limit
      {"Z", 1, 1, 1},                 // no row of its name
  };
  const auto verdicts = CheckRegulations(ShippedLimits(), rows, points, {});
  EXPECT_EQ(Marked(verdicts[0]), std::vector<int>{});
  EXPECT_EQ(Marked(verdicts[1]), (std::vector<int>{kRowNumber, kMeanN}));
  EXPECT_EQ(Marked(verdicts[2]), std::vector<int>{});
  EXPECT_EQ(Marked(verdicts[3]), (std::vector<int>{kRowNumber, kMeanEllHeight}));
}

// The row of a point's means is found by its name's bytes as they are: a row numbered zero counts,
// a point listed twice marks the same row with both its lists' columns, an empty name finds a row
// without a name, and neither a trailing blank, a letter's case nor a CP949 syllable that shares
// the lead byte finds another name's row.
TEST(RegulationCheck, DispersionsFindTheirRowByTheWholeName) {
  const char* ga = "\xB0\xA1";   // CP949 syllables with the same lead byte
  const char* gak = "\xB0\xA2";
  const std::vector<CheckRow> rows = {
      Row(-1, 1, 12, 0, 0, 0, ga), Row(0, 1, 12, 0, 0, 0, ga),    Row(1, 1, 12, 0, 0, 0, ""),
      Row(2, 1, 12, 0, 0, 0, "A "), Row(3, 1, 12, 0, 0, 0, "A"),  Row(4, 1, 12, 0, 0, 0, "A"),
      Row(-3, 1, 12, 0, 0, 0, "B"), Row(5, 1, 12, 0, 0, 0, gak),
  };
  const PointDispersion points[] = {
      {ga, 1, 0, 0},     // N on its row numbered zero
      {ga, 0, 0, 1},     // the same point again: H on the same row
      {"", 0, 1, 0},     // E on the row without a name
      {"A", 1, 0, 0},    // not the row of "A "
      {"B", 1, 1, 1},    // its only row is numbered below zero
      {gak, 0, 0, 0},    // within every limit
      {"a", 1, 1, 1},    // no row of its name
  };
  const auto verdicts = CheckRegulations(ShippedLimits(), rows, points, {});
  const std::vector<std::vector<int>> expected = {
      {}, {kRowNumber, kMeanN, kMeanEllHeight}, {kRowNumber, kMeanE}, {}, {kRowNumber, kMeanN}, {}, {}, {}};
  ASSERT_EQ(verdicts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Marked(verdicts[i]), expected[i]) << "row " << i + 1;
}

// The verdicts as a scan of every row for every point made them: a point with a dispersion at or
// above its limit marks its means on the first row of its name whose number is not negative.
std::vector<RowVerdict> VerdictsByScan(const RegulationLimits& limits, std::span<const CheckRow> rows,
                                       std::span<const PointDispersion> points, std::span<const int> modes) {
  std::vector<RowVerdict> verdicts = CheckRegulations(limits, rows, {}, modes);
  const auto fails = [](double variance, const std::optional<double>& limit) {
    return !limit || std::sqrt(variance) >= *limit;
  };
  for (const PointDispersion& p : points) {
    const bool marks[3] = {fails(p.var_n, limits.horizontal_sd), fails(p.var_e, limits.horizontal_sd),
                           fails(p.var_h, limits.vertical_sd)};
    if (!marks[0] && !marks[1] && !marks[2]) continue;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].point != p.name || rows[r].number < 0) continue;
      const int columns[3] = {kMeanN, kMeanE, kMeanEllHeight};
      for (int k = 0; k < 3; ++k) {
        if (marks[k]) verdicts[r].marks.set(static_cast<std::size_t>(columns[k]));
      }
      verdicts[r].marks.set(kRowNumber);
      break;
    }
  }
  return verdicts;
}

// Records of up to ten rows and up to eight points drawn from a few names (empty, differing in a
// blank, a letter's case, a zero byte or a CP949 trail byte, and one no row has), rows numbered
// below zero, zero and above, points listed more than once, dispersions below, at and above limits
// that are sometimes no number: every verdict is the scan's.
TEST(RegulationCheck, DispersionMarksMatchTheScanOfEveryRow) {
  const std::string names[] = {"", "A", "A ", "a", std::string("A\0", 2), "\xB0\xA1", "\xB0\xA2", "Z"};
  constexpr std::size_t kRowNames = 7;  // "Z" names points only
  const int numbers[] = {-5, -1, 0, 1, 7};
  const double variances[] = {0.0, 0.0024, 0.0025, 0.0099, 0.01, 1.0};
  const int mode_codes[] = {4, 5, 2, 1, 0};
  std::mt19937 random(20250125);
  const auto pick = [&](std::size_t count) -> std::size_t { return random() % count; };
  for (int round = 0; round < 20000; ++round) {
    RegulationLimits limits = ShippedLimits();
    if (pick(8) == 0) limits.horizontal_sd.reset();
    if (pick(8) == 0) limits.vertical_sd.reset();
    std::vector<CheckRow> rows(pick(11));
    std::string what = "rows";
    for (CheckRow& row : rows) {
      const auto name = pick(kRowNames);
      row.number = numbers[pick(std::size(numbers))];
      row.point = names[name];
      what += " " + std::to_string(row.number) + ":" + std::to_string(name);
    }
    std::vector<PointDispersion> points(pick(9));
    what += " points";
    for (PointDispersion& p : points) {
      const auto name = pick(std::size(names));
      p.name = names[name];
      p.var_n = variances[pick(std::size(variances))];
      p.var_e = variances[pick(std::size(variances))];
      p.var_h = variances[pick(std::size(variances))];
      what += " " + std::to_string(name);
    }
    std::vector<int> modes(pick(rows.size() + 2));
    for (int& mode : modes) mode = mode_codes[pick(std::size(mode_codes))];

    const auto verdicts = CheckRegulations(limits, rows, points, modes);
    const auto expected = VerdictsByScan(limits, rows, points, modes);
    ASSERT_EQ(verdicts.size(), expected.size()) << what;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
      ASSERT_EQ(verdicts[i].marks, expected[i].marks) << what << ", row " << i + 1;
    }
  }
}

TEST(RegulationCheck, ModesWorseThanTheLimitMarkTheirRow) {
  const std::vector<CheckRow> rows(5, Row(1, 1, 12, 0, 0, 0, "A"));
  const int modes[] = {4, 5, 2, 1, 7, 4};  // one more mode than rows: it has no row to mark
  struct Case {
    const char* limit;
    std::vector<bool> marked;
  };
  const Case cases[] = {{"Fixed", {false, true, true, true, true}},
                        {"Float", {false, false, true, true, true}},
                        {"DGPS", {false, false, false, true, true}},
                        {"Single", {false, false, false, false, true}},
                        {"none", {true, true, true, true, true}}};
  for (const Case& c : cases) {
    RegulationLimits limits = ShippedLimits();
    limits.mode = SolutionModeCode(c.limit);
    const auto verdicts = CheckRegulations(limits, rows, {}, modes);
    ASSERT_EQ(verdicts.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(verdicts[i].marks.test(kPointName), c.marked[i]) << c.limit << " " << i;
      EXPECT_EQ(verdicts[i].marks.test(kRowNumber), c.marked[i]) << c.limit << " " << i;
    }
  }
}

// The grid as the check reads it back, and the verdicts written into the grid and its marks: old
// marks go, the RMS columns get their texts.
TEST(RegulationCheck, ReadsTheGridAndWritesTheMarks) {
  StringGrid g2 = grid2::Make();
  g2.SetRowCount(3);
  const char* row1[] = {"1", "P1", "1", "", "", "3.500", "", "4", "3.000", "4.000", "20.000"};
  for (int c = 0; c < 11; ++c) g2.SetCell(c, 1, row1[c]);
  g2.SetCell(kPoint, 1, "P1");
  g2.SetCell(kRowNumber, 2, "2");
  const auto rows = CheckRowsOf(g2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].number, 1);
  ASSERT_TRUE(rows[0].pdop);
  EXPECT_DOUBLE_EQ(*rows[0].pdop, 3.5);
  EXPECT_EQ(rows[0].satellites, 4);
  EXPECT_DOUBLE_EQ(rows[0].n, 0.03);  // centimetres shown, metres judged
  EXPECT_DOUBLE_EQ(rows[0].v, 0.2);
  EXPECT_EQ(rows[0].point, "P1");

  StringGrid marks = grid2::MakeMarks();
  marks.SetRowCount(3);
  marks.SetCell(kRemark, 2, kMark);  // a mark of an earlier check
  const auto verdicts = CheckRegulations(ShippedLimits(), rows, {}, {});
  ShowVerdicts(verdicts, "0.000", g2, marks);
  EXPECT_EQ(marks.RowCount(), 3);
  const int failed[] = {kRowNumber, kPdop, kSatellites, kPrecisionN, kPrecisionE, kPrecisionH};
  for (int c = 0; c < kColumnCount; ++c) {
    const bool want = std::find(std::begin(failed), std::end(failed), c) != std::end(failed);
    EXPECT_EQ(marks.Cell(c, 1), want ? kMark : "") << c;
  }
  EXPECT_EQ(marks.Cell(kRemark, 2), "");
  // A row without its texts has no PDOP and no satellites: it meets neither limit.
  EXPECT_EQ(marks.Cell(kPdop, 2), kMark);
  EXPECT_EQ(marks.Cell(kSatellites, 2), kMark);
  EXPECT_EQ(g2.Cell(kHrms, 1), "0.050");
  EXPECT_EQ(g2.Cell(kVrms, 1), "0.200");
  EXPECT_EQ(g2.Cell(kHrms, 2), "0.000");

  ClearMarks(g2, marks);
  EXPECT_EQ(marks.Cell(kPdop, 1), "");
  EXPECT_EQ(marks.Cell(kRowNumber, 1), kMark) << "the summary column is left to the next check";
}

}  // namespace
}  // namespace quorvi
