// Pictures of every page after scripted loads, written as PNG files into the build folder for a
// person to look at, with a few pixels checked that show the pages are drawn at all.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>

#include "frame/frame_paint_box.h"
#include "main/grid_view.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid1.h"
#include "pages/grid2.h"
#include "pages/grid_chk.h"

namespace quorvi::test {
namespace {

class Screenshots : public MainWindowTest {
 protected:
  static std::filesystem::path Folder() {
    const std::filesystem::path folder = QUORVI_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    return folder;
  }
  // Shows the page, lets the views catch up and grabs the whole window.
  QImage Page(int page, const std::string& name) {
    F().aPager1->setCurrentIndex(page);
    F().SyncGridViews();
    ProcessEvents();
    const QImage image = F().grab().toImage();
    image.save(QString::fromStdString((Folder() / (name + ".png")).string()));
    return image;
  }
  static bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }
  static bool IsYellow(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80; }
};

TEST_F(Screenshots, EveryPageAfterScriptedLoads) {
  // Page 5 at start, then the control-point kind with sample.CDF.
  Page(pgVrsRecord, "page5-start");
  OpenPublic(TestData() / "survey" / "sample.CDF");
  // So that some PDOP cells fail and show their colours.
  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "1.5");
  F().btn_chk_Pnl_6Click();
  int row = -1;
  for (int r = 1; r < F().Grid2X.RowCount() && row < 0; ++r) {
    if (F().Grid2X.Cell(grid2::kPdop, r) == "X") row = r;
  }
  ASSERT_GT(row, 0);
  // Another row selected on a precision cell: the status bar shows its RMS.
  F().SyncGridViews();
  F().Grid2View->setCurrentIndex(F().Grid2View->Model()->index(row == 1 ? 1 : 0, grid2::kPrecisionE));
  const QImage vrs = Page(pgVrsRecord, "page5-sample-cdf");
  {
    // A marked cell is yellow.
    const QRect cell = F().Grid2View->visualRect(F().Grid2View->Model()->index(row - 1, grid2::kPdop));
    const QPoint at = F().Grid2View->viewport()->mapTo(&F(), cell.topLeft() + QPoint(3, 3));
    EXPECT_TRUE(IsYellow(vrs.pixel(at))) << std::hex << vrs.pixel(at);
  }
  Page(pgResults, "page6-results");
  Page(pgChecklist, "page7-checklist");
  Page(pgDrawing, "page8-control-points");

  // The status kind with Korean point names: the drawing of page 8 and the VRS record.
  F().btnSHClick();
  std::vector<EltObservation> status = NumberedObservations(4);
  const char* names[] = {"기준점1", "경계점2", "도근3", "현황4"};
  for (std::size_t i = 0; i < status.size(); ++i) {
    status[i].name = names[i];
    status[i].n = 453200 + 7.0 * static_cast<double>(i % 2) + 3.0 * static_cast<double>(i);
    status[i].e = 198700 + 5.0 * static_cast<double>(i);
  }
  const auto elt = Work("status.ELT");
  WriteElt(elt, status);
  OpenPublic(elt);
  Page(pgDrawing, "page8-status-points");
  Page(pgVrsRecord, "page5-status");

  // The cadastral kind with sample.ELT: the survey page with a selected point.
  OpenCadastral(TestData() / "survey" / "sample.ELT");
  F().Grid1SelectCell(grid1::kPointName, 1);
  const QImage survey = Page(pgSurveyData, "page0-sample-elt");
  {
    double sx = 0;
    double sy = 0;
    F().SurveyFrame->DrawingToScreen(198765.4321, 453210.1234, sx, sy);
    const QPoint at = F().SurveyFrame->View()->mapTo(&F(), QPoint(static_cast<int>(sx), static_cast<int>(sy)));
    EXPECT_TRUE(IsRed(survey.pixel(at))) << std::hex << survey.pixel(at);
  }
  // Long names of the surveyor and the inspector: each stops at the "(서명 또는 인)" beside it.
  F().SurveyBookHeader.Count = 9;
  F().SurveyBookHeader.Texts[6] = K("측량기술자 홍길동 외 두 사람 (주)한국측량");
  F().SurveyBookHeader.Texts[8] = K("검사기술자 김철수 외 한 사람 (주)한국지적검사");
  F().FillSurveyBookPage();
  const QImage book = Page(pgSurveyBook, "page1-survey-book");
  {
    // The title area of the cover is drawn: dark pixels in the upper third of the drawing panel.
    const QRect panel(F().PanelDraw4->mapTo(&F(), QPoint(0, 0)), F().PanelDraw4->size());
    int dark = 0;
    for (int y = panel.top(); y < panel.top() + panel.height() / 3; ++y) {
      for (int x = panel.left(); x < panel.right(); ++x) dark += qGray(book.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 200);
  }
  Page(pgElevationBook, "page4-elevation-book");

  // A generated record of 30 observations: page 1 and the page group "1 / 3".
  OpenCadastralObservations(30);
  Page(pgNetworkRtk, "page2-network-rtk-30");
  EXPECT_EQ(TF1::Text(F().lblPgCntP6), "3");
  F().btnGoNP6Click();
  Page(pgNetworkRtk, "page2-network-rtk-30-p2");
  Page(pgSingleBaseRtk, "page3-single-base-rtk-30");
}

}  // namespace
}  // namespace quorvi::test
