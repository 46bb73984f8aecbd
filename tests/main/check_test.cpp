// The regulation check of the VRS record and the settings file.
#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <iterator>

#include "main/grid_view.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid2.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "survey/data_sets.h"

namespace quorvi::test {
namespace {

// Fixture helpers write check inputs straight into the grids: Row fills the measured values of one
// Grid2 row, Limits fills the limits row of GridChk, and Marked reads the outcome from Grid2X, the
// grid that holds the marks cell for cell.
class CheckTest : public MainWindowTest {
 protected:
  // One Grid2 row of the values the check reads, with its row number.
  void Row(int row, const char* pdop, const char* sats, const char* pn, const char* pe, const char* ph) {
    StringGrid& g = F().Grid2;
    // Rows past the end are made by growing the grid to row + 1 rows, so a test can fill row 3
    // without first filling rows 1 and 2.
    if (g.RowCount() <= row) g.SetRowCount(row + 1);
    g.SetCell(grid2::kRowNumber, row, std::to_string(row));
    g.SetCell(grid2::kPdop, row, pdop);
    g.SetCell(grid2::kSatellites, row, sats);
    g.SetCell(grid2::kPrecisionN, row, pn);
    g.SetCell(grid2::kPrecisionE, row, pe);
    g.SetCell(grid2::kPrecisionH, row, ph);
  }
  // A cell counts as marked only when its Grid2X cell holds exactly "X"; an empty or other text is
  // unmarked.
  bool Marked(int col, int row) const { return window_->Grid2X.Cell(col, row) == "X"; }
  // Texts go in order PDOP, satellites, horizontal RMS, vertical RMS, horizontal SD, vertical SD
  // and mode, into the columns from kFirstLimit on.
  void Limits(const char* pdop, const char* sat, const char* hrms, const char* vrms, const char* hsd, const char* vsd,
              const char* mode) {
    const char* texts[] = {pdop, sat, hrms, vrms, hsd, vsd, mode};
    for (int i = 0; i < grid_chk::kLimitCount; ++i) {
      F().GridChk.SetCell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow, texts[i]);
    }
  }
};

// A value at the limit fails for PDOP and for the RMS values, while satellites fail only below the
// limit. A horizontal failure marks both the N and E precision columns.
TEST_F(CheckTest, LimitsMarkTheCellsThatFail) {
  Limits("3.0", "5", "0.050", "0.100", "0.050", "0.100", "Fixed");
  Row(1, "3.0", "5", "3.000", "4.000", "9.999");     // PDOP at the limit; RMS 0.050 at the limit
  Row(2, "2.999", "4", "2.000", "2.000", "10.000");  // satellites below; vertical at the limit
  Row(3, "1.0", "12", "6.000", "8.000", "-20.0");    // horizontal 0.100; a negative vertical passes
  Row(4, "1.0", "12", "1.000", "1.000", "1.000");    // nothing
  F().btn_chk_Pnl_6Click();
  // Precisions are divided by 100 before comparison: row 1 gives sqrt(3² + 4²) = 5, so 0.050. Row
  // 3 gives sqrt(6² + 8²) = 10, so 0.100, and its vertical -20.0 gives -0.200.
  EXPECT_EQ(F().Grid2.Cell(grid2::kHrms, 1), "0.050");
  EXPECT_EQ(F().Grid2.Cell(grid2::kHrms, 3), "0.100");
  EXPECT_EQ(F().Grid2.Cell(grid2::kVrms, 3), "-0.200");
  struct Expect {
    int row;
    std::vector<int> marked;
  };
  const Expect expected[] = {{1, {grid2::kPdop, grid2::kPrecisionN, grid2::kPrecisionE}},
                             {2, {grid2::kSatellites, grid2::kPrecisionH}},
                             {3, {grid2::kPrecisionN, grid2::kPrecisionE}},
                             {4, {}}};
  for (const Expect& e : expected) {
    // Every column after the row number is checked, so a mark in a column the case does not name
    // also fails the test.
    for (int col = grid2::kRowNumber + 1; col < grid2::kColumnCount; ++col) {
      const bool want = std::find(e.marked.begin(), e.marked.end(), col) != e.marked.end();
      EXPECT_EQ(Marked(col, e.row), want) << "row " << e.row << " column " << col;
    }
    // The row-number column is the row's summary: it is marked exactly when some other cell of the
    // row is.
    EXPECT_EQ(Marked(grid2::kRowNumber, e.row), !e.marked.empty()) << "summary of row " << e.row;
  }
}

// A limit whose text does not start with a number marks every row in its column, as a limit that
// names no mode does: a typing error must not let everything pass. A number followed by other
// characters is read as that number.
TEST_F(CheckTest, LimitsThatAreNoNumbersMarkEveryRow) {
  // Both rows are marked even with values of 0 or negative values, so an unreadable limit cannot
  // be passed by any value.
  Limits("abc", "x", "", " ", "", "", "Fixed");
  Row(1, "0.5", "12", "0.000", "0.000", "0.000");
  Row(2, "-1", "40", "-1.000", "-1.000", "-9.000");
  F().btn_chk_Pnl_6Click();
  for (int row : {1, 2}) {
    for (int col : {grid2::kPdop, grid2::kSatellites, grid2::kPrecisionN, grid2::kPrecisionE, grid2::kPrecisionH}) {
      EXPECT_TRUE(Marked(col, row)) << "row " << row << " column " << col;
    }
  }
  // The numeric prefixes are read: "3.0abc" gives 3.0, "5 sats" gives 5 and "0.050m" gives 0.050.
  // The empty SD limits do not mark the precision columns here.
  Limits("3.0abc", "5 sats", "0.050m", "0.100", "", "", "Fixed");
  Row(1, "2.9", "5", "3.000", "3.000", "1.000");
  Row(2, "3.0", "4", "3.000", "4.000", "1.000");
  F().btn_chk_Pnl_6Click();
  EXPECT_FALSE(Marked(grid2::kPdop, 1));
  EXPECT_FALSE(Marked(grid2::kSatellites, 1));
  // Row 1 gives sqrt(3² + 3²) ≈ 4.243, so 0.0424 against 0.050 passes. Row 2 gives 3, 4 → 0.050
  // and fails at the limit.
  EXPECT_FALSE(Marked(grid2::kPrecisionN, 1));
  EXPECT_TRUE(Marked(grid2::kPdop, 2));
  EXPECT_TRUE(Marked(grid2::kSatellites, 2));
  EXPECT_TRUE(Marked(grid2::kPrecisionN, 2));  // 0.050 m horizontal
}

// The check runs inside one command: its marks reach the view before the command returns to the
// event loop, whether or not the grid itself changed, and a second check clears them the same way.
TEST_F(CheckTest, MarksReachTheViewAtOnceAndASecondCheckClearsThem) {
  const auto cdf = Work("pdop.CDF");
  std::vector<CdfSession> sessions = {{"A", 1}, {"B", 1}};
  sessions[1].pdop = 2.5;
  WriteCdf(cdf, sessions, {{"A"}, {"B"}});
  OpenPublic(cdf);
  ProcessEvents();
  StringGridModel* model = F().Grid2View->Model();
  const QModelIndex pdop = model->index(1, grid2::kPdop);  // grid row 2
  ASSERT_EQ(F().Grid2.Cell(grid2::kPdop, 2), "2.500");
  ASSERT_FALSE(Marked(grid2::kPdop, 2));

  // Whether a change of the model reached the view for that cell since the last look.
  bool told = false;
  QObject listening;  // goes before `told` does
  // The listener only remembers whether a changed range covered the PDOP cell. It stays set until
  // a test resets it.
  QObject::connect(model, &QAbstractItemModel::dataChanged, &listening,
                   [&](const QModelIndex& from, const QModelIndex& to) {
                     told = told || (from.row() <= pdop.row() && pdop.row() <= to.row() &&
                                     from.column() <= pdop.column() && pdop.column() <= to.column());
                   });
  // A model reset refreshes every cell, so it counts as having told the view.
  QObject::connect(model, &QAbstractItemModel::modelReset, &listening, [&] { told = true; });

  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "2.0");
  // The button is clicked through the widget rather than by calling its slot, so the test follows
  // the same path as a user's click.
  F().findChild<QPushButton*>(QStringLiteral("btn_chk_Pnl_6"))->click();
  EXPECT_TRUE(Marked(grid2::kPdop, 2));
  EXPECT_TRUE(told) << "the marks were not shown";
  // The colour is read from the model as the view would see it, not from Grid2X.
  EXPECT_EQ(model->data(pdop, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));

  told = false;
  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "3.0");
  F().findChild<QPushButton*>(QStringLiteral("btn_chk_Pnl_6"))->click();
  EXPECT_FALSE(Marked(grid2::kPdop, 2));
  EXPECT_TRUE(told) << "the old marks stayed on the screen";
  // Raising the limit to 3.0 lets 2.5 pass, so the cell goes back to a white background.
  EXPECT_EQ(model->data(pdop, Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

// Sessions of each mode against each limit: a session worse than the limit is marked; a limit
// that names no mode marks all.
TEST_F(CheckTest, SolutionModesAreRanked) {
  const auto cdf = Work("modes.CDF");
  std::vector<CdfSession> sessions = {{"F", 1}, {"L", 1}, {"D", 1}, {"S", 1}, {"U", 1}};
  // Mode codes in session order: 4 Fixed, 5 Float, 2 DGPS, 1 Single, and 7 stands for an unknown
  // mode.
  const int codes[] = {4, 5, 2, 1, 7};
  for (std::size_t i = 0; i < sessions.size(); ++i) sessions[i].mode = codes[i];
  WriteCdf(cdf, sessions, {{"F"}, {"L"}, {"D"}, {"S"}, {"U"}});
  OpenPublic(cdf);
  struct Case {
    const char* limit;
    std::vector<bool> marked;  // Fixed, Float, DGPS, Single, unknown
  };
  // Modes rank Fixed, Float, DGPS, Single. A limit passes its own mode and better ones, and the
  // unknown mode fails every limit. "Fixed " with a trailing space names no mode, so the mode text
  // is matched exactly.
  const Case cases[] = {
      {"Fixed", {false, true, true, true, true}},
      {"Float", {false, false, true, true, true}},
      {"DGPS", {false, false, false, true, true}},
      {"Single", {false, false, false, false, true}},
      {"Fixed ", {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    F().GridChk.SetCell(grid_chk::kMode, grid_chk::kLimitsRow, c.limit);
    F().btn_chk_Pnl_6Click();
    for (int i = 0; i < 5; ++i) {
      // Mode failures are marked in the point-name column of each session's row.
      EXPECT_EQ(Marked(grid2::kPointName, i + 1), c.marked[static_cast<std::size_t>(i)]) << c.limit << " " << i;
    }
  }
}

TEST_F(CheckTest, DispersionsAreComparedAsStandardDeviations) {
  const auto cdf = Work("spread.CDF");
  // Point A: sessions 0.07 m apart in N about the mean (variance 0.0098, deviation 0.099);
  // point B: one session.
  std::vector<CdfSession> sessions = {{"A", 1}, {"A", 2}, {"B", 1}};
  sessions[0].n = 453210.0 - 0.07;
  sessions[1].n = 453210.0 + 0.07;
  // Each point record holds the name, two angles, a height, N and E. A sits on the sessions' mean
  // N, and B lies apart with its one session.
  WriteCdf(cdf, sessions, {{"A", 37.1, 127.1, 70, 453210.0, 198765}, {"B", 37.1, 127.1, 70, 453300, 198765}});
  OpenPublic(cdf);
  ASSERT_EQ(F().Grid2.Cell(grid2::kPoint, 1), "A");
  EXPECT_TRUE(Marked(grid2::kMeanN, 1));
  EXPECT_FALSE(Marked(grid2::kMeanE, 1));
  EXPECT_FALSE(Marked(grid2::kMeanN, 2));  // the second row of A is not the row of its means
  EXPECT_FALSE(Marked(grid2::kMeanN, 3) || Marked(grid2::kMeanE, 3) || Marked(grid2::kMeanEllHeight, 3));
  // A deviation of 0.07 m against 0.050: marked, although its variance (0.0049) is below.
  ControlPointSet.Sessions[0].N = 453210.0 - 0.0495;
  ControlPointSet.Sessions[1].N = 453210.0 + 0.0495;
  // The check recomputes the variances from ControlPointSet, as the new VarN below shows. Each
  // session is 0.0495 from the mean: 2 × 0.0495² / (2 − 1) ≈ 0.0049.
  F().btn_chk_Pnl_6Click();
  EXPECT_NEAR(ControlPointSet.Points[0].VarN, 0.0049, 1e-6);
  EXPECT_TRUE(Marked(grid2::kMeanN, 1));
}

TEST_F(CheckTest, SessionsBelongToTheFirstPointOfTheirName) {
  ControlPointSet.Clear();
  TCPTail a;
  std::snprintf(a.PointName, sizeof a.PointName, "%s", "A");
  a.N = 100;
  TCPTail a2 = a;
  a2.N = 200;
  // Two points share the name A, and both sessions name A.
  ControlPointSet.Points = {a, a2};
  ControlPointSet.PointCount = 2;
  for (double n : {99.0, 101.0}) {
    TCPData2 s;
    std::snprintf(s.PointName, sizeof s.PointName, "%s", "A");
    s.N = n;
    ControlPointSet.Sessions.push_back(s);
  }
  ControlPointSet.SessionCount = 2;
  F().CalcSd();
  EXPECT_EQ(ControlPointSet.Sessions[0].PointIndex, 0);
  EXPECT_EQ(ControlPointSet.Sessions[1].PointIndex, 0);
  // Both sessions go to point 0, with mean 100 and variance ((−1)² + 1²) / (2 − 1) = 2.0. Point 1
  // gets no session and keeps 0.
  EXPECT_DOUBLE_EQ(ControlPointSet.Points[0].VarN, 2.0);
  EXPECT_DOUBLE_EQ(ControlPointSet.Points[1].VarN, 0.0);
}

TEST_F(CheckTest, MarkedCellsArePaintedYellowAndRed) {
  Limits("3.0", "5", "0.050", "0.100", "0.050", "0.100", "Fixed");
  Row(1, "4.0", "12", "1.000", "1.000", "1.000");
  F().btn_chk_Pnl_6Click();
  F().SyncGridViews();
  StringGridModel* model = F().Grid2View->Model();
  // Model row 0 is grid row 1, the row that Row(1, …) filled.
  const QModelIndex marked = model->index(0, grid2::kPdop);
  EXPECT_EQ(model->data(marked, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
  EXPECT_EQ(model->data(marked, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(model->data(model->index(0, grid2::kEpochs), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
  // The row-number column is marked as a summary, so it too is yellow.
  EXPECT_EQ(model->data(model->index(0, grid2::kRowNumber), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
  QColor brush, font;
  F().Grid2X.SetCell(grid2::kRowNumber, 1, "");
  // Grid2GetCellColor takes the row before the column, unlike SetCell. A row-number cell without a
  // mark still gets the grey F0F0F0 brush.
  ASSERT_TRUE(F().Grid2GetCellColor(1, grid2::kRowNumber, brush, font));
  EXPECT_EQ(brush, QColor(0xF0, 0xF0, 0xF0));
  // A plain unmarked cell has no colour of its own, and the call returns false.
  EXPECT_FALSE(F().Grid2GetCellColor(0, grid2::kStart, brush, font));
}

TEST_F(CheckTest, TheModeCellIsEditedWithTheListOfModes) {
  F().SyncGridViews();
  // Only the mode cell of the limits row opens the list editor; the same column in row 0 and the
  // other limit cells do not.
  EXPECT_TRUE(F().GridChkGetEditorType(grid_chk::kMode, grid_chk::kLimitsRow));
  EXPECT_FALSE(F().GridChkGetEditorType(grid_chk::kVerticalSd, grid_chk::kLimitsRow));
  EXPECT_FALSE(F().GridChkGetEditorType(grid_chk::kMode, 0));
  const auto items = F().GridChkView->Model()->Roles().combo_items(grid_chk::kMode, grid_chk::kLimitsRow);
  EXPECT_EQ(items, (QStringList{"Fixed", "Float", "DGPS", "Single"}));
  EXPECT_TRUE(F().GridChkView->Model()->Roles().combo_items(grid_chk::kHorizontalRms, grid_chk::kLimitsRow).isEmpty());
}

// ---- settings --------------------------------------------------------------------------------

TEST_F(CheckTest, DefaultsWithoutASettingsFile) {
  // With no settings file, the limits take the values of the shipped file, each checklist item is
  // "-" and the receiver model field holds a single blank.
  Start(Settings::None);
  const char* expected[] = {"3.0", "5", "0.050", "0.100", "0.050", "0.100", "Fixed"};
  for (int i = 0; i < grid_chk::kLimitCount; ++i) {
    EXPECT_EQ(F().GridChk.Cell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow), expected[i]);
  }
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kItem, 1), "-");
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kItem, 12), "-");
  EXPECT_EQ(TF1::Text(F().Edit7), " ");
}

TEST_F(CheckTest, SettingsFileFillsLimitsItemsAndReceiver) {
  WriteSettings("[PUBLIC_CP]\nPDOP=2.5\nMOD=Float\n[NETWORKRTK_CHK]\n3=세 번째 항목\n[VRS_HEAD]\nMODEL=수신기 A\nANT_HT=1.5\n");
  Start();
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kPdop, grid_chk::kLimitsRow), "2.5");
  // Keys missing from the file keep their defaults: SAT stays 5, checklist item 4 stays "-" and
  // the missing SN leaves Edit8 blank.
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kSatellites, grid_chk::kLimitsRow), "5");
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kMode, grid_chk::kLimitsRow), "Float");
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kItem, 3), K("세 번째 항목"));
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kItem, 4), "-");
  EXPECT_EQ(TF1::Text(F().Edit7), K("수신기 A"));
  EXPECT_EQ(TF1::Text(F().Edit11), "1.5");
  EXPECT_EQ(TF1::Text(F().Edit8), " ");
}

TEST_F(CheckTest, SavingTheLimitsWritesTheSevenKeysAndKeepsTheRest) {
  WriteSettings("; comment\n[PUBLIC_CP]\nPDOP=3.0\n[NETWORKRTK_CHK]\n1=첫 항목\n");
  Start();
  Limits("2.0", "6", "0.04", "0.08", "0.03", "0.06", "Float");
  F().btn_chksave_Pnl_6Click();
  // Success is told in a single message box with the caption checked below.
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{K("검사 규정을 수정했습니다!")});
  EXPECT_EQ(ui_.records.back().caption, K("주의"));
  const auto cfg = ConfigFolder() / "Quorvi.cfg";
  const char* keys[] = {"PDOP", "SAT", "HRMS", "VRMS", "HSD", "VSD", "MOD"};
  const char* values[] = {"2.0", "6", "0.04", "0.08", "0.03", "0.06", "Float"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(read_profile_string(cfg, "PUBLIC_CP", keys[i], "?"), values[i]);
  EXPECT_EQ(read_profile_string(cfg, "NETWORKRTK_CHK", "1", "?"), K("첫 항목"));
  std::ifstream in(cfg, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The saved file keeps its leading comment line and is written with CRLF line ends.
  EXPECT_EQ(text.rfind("; comment\r\n", 0), 0u);
}

TEST_F(CheckTest, AFailedSaveIsReportedAsAFailure) {
  // A folder in place of the settings file cannot be replaced, whoever runs the test.
  std::filesystem::create_directory(ConfigFolder() / "Quorvi.cfg");
  F().btn_chksave_Pnl_6Click();
  ASSERT_EQ(ui_.of_kind(ScriptedUi::Kind::MessageBox).size(), 1u);
  EXPECT_EQ(ui_.records.back().caption, K("주의"));
  // The message names the full path of the settings file, then the failure and its reason on lines
  // of their own.
  EXPECT_EQ(ui_.records.back().text, (ConfigFolder() / "Quorvi.cfg").string() + K("\n\n검사 규정 저장 실패!\n같은 이름의 폴더가 있습니다."));
}

TEST_F(CheckTest, TheShippedSettingsHoldEveryKey) {
  // This is the settings file next to the built program, not the test's config folder.
  const auto cfg = BuiltProgramDir() / "Quorvi.cfg";
  const char* keys[] = {"PDOP", "SAT", "HRMS", "VRMS", "HSD", "VSD", "MOD"};
  const char* values[] = {"3.0", "5", "0.050", "0.100", "0.050", "0.100", "Fixed"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(read_profile_string(cfg, "PUBLIC_CP", keys[i], "?"), values[i]);
  // All twelve checklist items must be filled, neither absent ("?") nor the "-" used for an empty
  // item.
  for (int k = 1; k <= 12; ++k) {
    const std::string item = read_profile_string(cfg, "NETWORKRTK_CHK", std::to_string(k), "?");
    EXPECT_NE(item, "?");
    EXPECT_NE(item, "-");
  }
  EXPECT_EQ(read_profile_string(cfg, "NETWORKRTK_CHK", "3", "?"), K("위성 고도각(15° 이상) 설정 확인"));
  for (const char* key : {"MAN", "MODEL", "SN", "ANT_MODEL", "FW", "ANT_SN", "ANT_HT"}) {
    // The receiver keys must be present but empty; an absent key would return "?".
    EXPECT_EQ(read_profile_string(cfg, "VRS_HEAD", key, "?"), "") << key;
  }
}

}  // namespace
}  // namespace quorvi::test
