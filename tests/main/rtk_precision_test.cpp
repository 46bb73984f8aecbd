// The two RTK observation records head their precisions "정밀도(cm)": the record pages (shown,
// printed and saved as DXF from the same drawing) and both workbooks state centimetres, while the
// survey list Grid1, whose heads name no unit, keeps metres.
#include <QTabBar>

#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid1.h"
#include "xls/xls_test_support.h"

namespace quorvi::test {
namespace {

class RtkPrecisionTest : public MainWindowTest {
 protected:
  // Two observations: N/E/H precision 0.008/0.007/0.015 m and 0.0004/0/0.1234 m.
  void OpenSurvey() {
    std::vector<EltObservation> obs = NumberedObservations(2);
    obs[0].prec_n = 0.008;
    obs[0].prec_e = 0.007;
    obs[0].prec_h = 0.015;
    obs[1].prec_n = 0.0004;
    obs[1].prec_e = 0;
    obs[1].prec_h = 0.1234;
    const auto path = Work("precision.ELT");
    WriteElt(path, obs);
    OpenCadastral(path);
  }

  // Horizontal and vertical precision of the two rows, in centimetres.
  static constexpr const char* kCentimetres[2][2] = {{"1.063", "1.500"}, {"0.040", "12.340"}};
};

TEST_F(RtkPrecisionTest, ThePagesOfBothRecordsShowCentimetres) {
  OpenSurvey();
  EXPECT_EQ(F().Grid1.Cell(grid1::kHorizontalPrecision, 1), "0.011");
  EXPECT_EQ(F().Grid1.Cell(grid1::kVerticalPrecision, 1), "0.015");
  EXPECT_EQ(F().Grid1.Cell(grid1::kVerticalPrecision, 2), "0.123");
  for (const auto& [tab, frame] :
       {std::pair{pgNetworkRtk, &TF1::NetworkRtkFrame}, std::pair{pgSingleBaseRtk, &TF1::SingleBaseRtkFrame}}) {
    F().aPager1->setCurrentIndex(tab);
    // B005 and B006 hold the two precision columns (Grid1 columns 5 and 6): the prototype row, then the added row.
    for (const auto& [layer, column] : {std::pair{"B005", 0}, std::pair{"B006", 1}}) {
      const std::vector<DrawnText> texts = LayerTexts(F().*frame, layer);
      ASSERT_EQ(texts.size(), 2u) << tab << layer;
      for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(texts[static_cast<std::size_t>(r)].text, kCentimetres[r][column]) << tab << layer << r;
      }
    }
  }
}

TEST_F(RtkPrecisionTest, BothWorkbooksShowCentimetresAndTheSurveyListMetres) {
  OpenSurvey();
  struct Book {
    const char* file;
    void (TF1::*command)();
    int first_row;  // sheet row of the first observation
    int horizontal_col;
    int vertical_col;
    const char* const (*expected)[2];
  };
  static constexpr const char* kMetres[2][2] = {{"0.011", "0.015"}, {"0.000", "0.123"}};
  const Book books[] = {
      {"network.xls", &TF1::AdvGlowButton9Click, 10, 6, 8, kCentimetres},
      {"single.xls", &TF1::AdvGlowButton27Click, 11, 6, 8, kCentimetres},
      // The list leaves out Grid1's row numbers: its columns start at the point name.
      {"list.xls", &TF1::AdvGlowButton4Click, 1, grid1::kHorizontalPrecision - grid1::kPointName,
       grid1::kVerticalPrecision - grid1::kPointName, kMetres},
  };
  for (const Book& b : books) {
    const auto path = Work(b.file);
    ui_.save_file_answers.push_back(path);
    (F().*b.command)();
    const XlsDump d = dump_xls(path.string());
    ASSERT_EQ(d.error, "") << b.file << d.output.substr(0, 2000);
    for (int r = 0; r < 2; ++r) {
      EXPECT_EQ(d.text(0, b.first_row + r, b.horizontal_col), b.expected[r][0]) << b.file << r;
      EXPECT_EQ(d.text(0, b.first_row + r, b.vertical_col), b.expected[r][1]) << b.file << r;
    }
  }
  // The head over the record's columns names the unit.
  const XlsDump network = dump_xls(Work("network.xls").string(), "8-9");
  EXPECT_EQ(network.text(0, 8, 6), "정밀도(cm)");
}

// A new survey replaces every row of the records: none of the earlier survey's stays.
TEST_F(RtkPrecisionTest, ANewSurveyReplacesTheRecordRows) {
  OpenCadastralObservations(8);
  EXPECT_EQ(F().RtkRows.RowCount(), 9);
  OpenSurvey();
  EXPECT_EQ(F().RtkRows.RowCount(), 3);
  EXPECT_EQ(F().RtkRows.Cell(grid1::kPointName, 2), "P2");
}

}  // namespace
}  // namespace quorvi::test
