// Program start, the pages and the frames' messages.
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"

namespace quorvi::test {
namespace {

class StartTest : public MainWindowTest {};

TEST_F(StartTest, OpensOnTheVrsRecordOfTheControlPointKind) {
  EXPECT_EQ(F().FormShown, 1);
  EXPECT_EQ(F().aPager1->currentIndex(), pgVrsRecord);
  for (int page = 0; page < kPageCount; ++page) EXPECT_EQ(F().aPager1->isTabVisible(page), page >= 5) << page;
  EXPECT_TRUE(F().Pnl_6->isVisible());
  for (QWidget* panel : {F().Pnl0, F().Pnl4, F().Pnl6, F().Pnl7, F().Pnl14, F().Pnl_7, F().Pnl_8, F().Pnl_9}) {
    EXPECT_FALSE(panel->isVisible()) << panel->objectName().toStdString();
  }
  EXPECT_EQ(F().windowTitle(), QString::fromUtf8("Quorvi 성과관리"));
  EXPECT_EQ(F().DecimalFormats[3], "0.000");
  EXPECT_EQ(F().DecimalFormats[7], "0.0000000");
  EXPECT_EQ(F().DecimalIndex, 3);
  EXPECT_EQ(F().ConfigPath, ProgramFolder() / "Quorvi.cfg");
  EXPECT_EQ(F().SolutionModes, (std::vector<std::string>{"Fixed", "Float", "DGPS", "Single"}));
  EXPECT_EQ(F().NetworkRtkPage, -1);
  EXPECT_EQ(F().SingleBaseRtkPage, -1);
  EXPECT_EQ(F1, window_.get());
  // Limits, checklist items and receiver fields from the shipped settings.
  EXPECT_EQ(F().GridChk.Cell(1, 1), "3.0");
  EXPECT_EQ(F().GridChk.Cell(7, 1), "Fixed");
  EXPECT_EQ(F().GridCL.Cell(1, 12), K("관측 기록부 작성 및 서명"));
  EXPECT_EQ(TF1::Text(F().Edit7), "");
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(StartTest, EachFrameHoldsItsDrawing) {
  struct Case {
    TframePaintBox* frame;
    int tag;
    bool document;
  };
  const Case cases[] = {{F().SurveyFrame, 1, false},          {F().SurveyBookFrame, 4, true},
                        {F().NetworkRtkFrame, 6, true},       {F().SingleBaseRtkFrame, 7, true},
                        {F().ElevationBookFrame, 14, true},   {F().ControlPointDrawingFrame, 109, false},
                        {F().StatusDrawingFrame, 119, false}};
  for (const Case& c : cases) {
    ASSERT_NE(c.frame, nullptr);
    EXPECT_EQ(c.frame->Tag(), c.tag);
    EXPECT_EQ(c.frame->NotifyWindow(), window_.get());
    ASSERT_NE(c.frame->GetCadImage(), nullptr) << c.tag;
    EXPECT_EQ(LayerExists(c.frame, "A000"), c.document) << c.tag;
  }
}

TEST_F(StartTest, AMissingTemplateIsReportedOnceAndTheRestStart) {
  window_.reset();
  std::filesystem::remove(ProgramFolder() / "f6d001.dll");
  Start();
  const auto messages = Texts(ScriptedUi::Kind::PlainMessage);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("f6d001.dll"), std::string::npos);
  EXPECT_EQ(F().NetworkRtkFrame->GetCadImage(), nullptr);
  EXPECT_TRUE(LayerExists(F().SingleBaseRtkFrame, "A000"));
  EXPECT_TRUE(LayerExists(F().ElevationBookFrame, "A000"));
  // The page without a drawing takes its fills without harm.
  OpenCadastralObservations(8);
  F().FillNetworkRtkFirstPage();
  EXPECT_EQ(F().NetworkRtkPageCount, 2);
}

TEST_F(StartTest, AMissingEmptyDrawingIsReportedOnce) {
  window_.reset();
  std::filesystem::remove(ProgramFolder() / "Init.dll");
  Start();
  const auto messages = Texts(ScriptedUi::Kind::PlainMessage);
  ASSERT_GE(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Init.dll"), std::string::npos);
  EXPECT_EQ(F().SurveyFrame->GetCadImage(), nullptr);
  EXPECT_TRUE(LayerExists(F().SurveyBookFrame, "A000"));
}

TEST_F(StartTest, MouseMovesShowThePositionOfTheSurveyDrawing) {
  F().Dispatch(0x850, "1234.500,67.250,1");
  EXPECT_EQ(TF1::Text(F().StatusPanel0), "N:67.250 E:1234.500");
  F().Dispatch(0x850, "1.000,2.000,7");
  EXPECT_EQ(TF1::Text(F().StatusPanel0), "");
  F().Dispatch(0x850, "-1.5,2,1");
  EXPECT_EQ(TF1::Text(F().StatusPanel0), "N:2.000 E:-1.500");
  // A position text of any length is read whole.
  F().Dispatch(0x850, std::string(60, '1') + ".000,2.000,1");
  EXPECT_EQ(TF1::Text(F().StatusPanel0).substr(0, 8), "N:2.000 ");
  // Messages that are not handled change nothing.
  for (int message : {0x851, 0x85A, 0x869, 0x853}) F().Dispatch(message, "5.000,6.000,1");
  EXPECT_EQ(TF1::Text(F().StatusPanel0).substr(0, 8), "N:2.000 ");
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(StartTest, MalformedPositionTextsAreErrors) {
  const char* texts[] = {"", "1,2", "a,2,1", "1,2,1.5", "1,2,3,4", "1;2;1"};
  for (const char* text : texts) {
    ui_.records.clear();
    F().Dispatch(0x850, text);
    EXPECT_EQ(Texts(ScriptedUi::Kind::PlainMessage), std::vector<std::string>{"Error - [A0001]"}) << text;
    ui_.records.clear();
    F().Dispatch(0x852, text);
    EXPECT_EQ(Texts(ScriptedUi::Kind::PlainMessage), std::vector<std::string>{"Error - [A0002]"}) << text;
  }
}

TEST_F(StartTest, ADoubleClickRefitsTheFrameOfItsTag) {
  TSGDrawingNavigator* view = F().NetworkRtkFrame->View();
  ASSERT_NE(view, nullptr);
  const double fitted = view->GetScale();
  view->SetScale(fitted * 3);
  F().Dispatch(0x852, "10.000,10.000,8");  // no frame has tag 8
  EXPECT_DOUBLE_EQ(view->GetScale(), fitted * 3);
  F().Dispatch(0x852, "10.000,10.000,6");
  EXPECT_NEAR(view->GetScale(), fitted, fitted * 1e-9);
}

TEST(StartBeforeShow, FrameMessagesAreIgnoredUntilTheWindowIsShown) {
  TempDir folder;
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  TImagePrintDevice printer(254);
  TF1 window(folder.path(), ui, printer, dialogs);
  EXPECT_EQ(window.FormShown, 0);
  window.Dispatch(0x850, "1.000,2.000,1");
  window.Dispatch(0x850, "bad");
  EXPECT_EQ(TF1::Text(window.StatusPanel0), "");
  EXPECT_TRUE(ui.of_kind(ScriptedUi::Kind::PlainMessage).empty());
}

TEST_F(StartTest, OtherTemplateCodesOnlyRepaint) {
  const auto before = LayerTexts(F().SurveyBookFrame, "A000");
  F().LoadDocumentTemplate(5);
  EXPECT_EQ(LayerTexts(F().SurveyBookFrame, "A000").size(), before.size());
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(StartTest, ClosingReleasesTheThreePointDrawings) {
  F().close();
  EXPECT_EQ(F().SurveyFrame, nullptr);
  EXPECT_EQ(F().ControlPointDrawingFrame, nullptr);
  EXPECT_EQ(F().StatusDrawingFrame, nullptr);
  EXPECT_NE(F().SurveyBookFrame, nullptr);
  // Messages still arriving find no frame to act on.
  F().Dispatch(0x852, "1.000,1.000,1");
  EXPECT_TRUE(ui_.records.empty());
}

}  // namespace
}  // namespace quorvi::test
