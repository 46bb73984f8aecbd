// The survey data page and the point drawings of page 8.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <tuple>

#include "cad/formats/dxf_test_util.h"
#include "cad/model/converter.h"
#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid1.h"
#include "pages/grid2.h"
#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "survey/data_sets.h"

namespace quorvi::test {
namespace {

class SurveyPageTest : public MainWindowTest {};

TEST_F(SurveyPageTest, TheSampleFileFillsTheGridAndTheDrawing) {
  OpenCadastral(TestData() / "survey" / "sample.ELT");
  EXPECT_EQ(F().aPager1->currentIndex(), pgSurveyData);
  const StringGrid& g = F().Grid1;
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Cell(grid1::kPointName, 0), K("번호"));
  EXPECT_EQ(g.Cell(grid1::kRemark, 0), K("비고"));
  EXPECT_EQ(g.Cell(grid1::kRowNumber, 1), "1");
  EXPECT_EQ(g.Cell(grid1::kPointName, 1), "P1");
  EXPECT_EQ(g.Cell(grid1::kStart, 1), "10:21:07");
  EXPECT_EQ(g.Cell(grid1::kEnd, 1), "10:24:07");
  EXPECT_EQ(g.Cell(grid1::kEpochs, 1), "180");
  EXPECT_EQ(g.Cell(grid1::kHorizontalPrecision, 1), "0.019");  // √(0.012² + 0.015²)
  EXPECT_EQ(g.Cell(grid1::kVerticalPrecision, 1), "0.025");
  EXPECT_EQ(g.Cell(grid1::kX, 1), "453210.123");
  EXPECT_EQ(g.Cell(grid1::kY, 1), "198765.432");
  EXPECT_EQ(g.Cell(grid1::kPdop, 1), "1.500");
  EXPECT_EQ(g.Cell(grid1::kStart, 2), "10:30:00");
  EXPECT_EQ(g.Cell(grid1::kEnd, 2), "");  // a single epoch has no end time
  EXPECT_EQ(g.Cell(grid1::kPointName, 3), K("경계1"));

  // One point and one centred label one text height above it per observation, one cross each.
  TframePaintBox* frame = F().SurveyFrame;
  const auto points = LayerPoints(frame, "_MeasPts");
  ASSERT_EQ(points.size(), 3u);
  EXPECT_DOUBLE_EQ(points[0].first, 198765.4321);
  EXPECT_DOUBLE_EQ(points[0].second, 453210.1234);
  const auto labels = LayerTexts(frame, "_PtNo");
  ASSERT_EQ(labels.size(), 3u);
  const double h = read_double(TF1::Text(F().edTextHt));
  EXPECT_GT(h, 0);
  EXPECT_EQ(labels[2].text, K("경계1"));
  EXPECT_DOUBLE_EQ(labels[0].height, h);
  EXPECT_DOUBLE_EQ(labels[0].x, 198765.4321);
  EXPECT_DOUBLE_EQ(labels[0].y, 453210.1234 + h);
  EXPECT_EQ(OverlayCount(frame, "_MeasPts"), 3);
  EXPECT_EQ(F().CadastralPath, (TestData() / "survey" / "sample.ELT").string());
}

TEST_F(SurveyPageTest, PrecisionsAndSingleEpochs) {
  std::vector<EltObservation> obs = NumberedObservations(2);
  obs[0].prec_n = 0.003;
  obs[0].prec_e = 0.004;
  obs[1].epochs = 1;
  const auto path = Work("precision.ELT");
  WriteElt(path, obs);
  OpenCadastral(path);
  EXPECT_EQ(F().Grid1.Cell(grid1::kHorizontalPrecision, 1), "0.005");
  EXPECT_EQ(F().Grid1.Cell(grid1::kEnd, 2), "");
}

TEST_F(SurveyPageTest, SelectingARowMarksItsPoint) {
  OpenCadastral(TestData() / "survey" / "sample.ELT");
  TframePaintBox* frame = F().SurveyFrame;
  F().Grid1SelectCell(grid1::kEnd, 2);
  ASSERT_EQ(OverlayCount(frame, "_SelectedPt"), 2);
  for (const auto& o : frame->Overlays()) {
    if (o->Group != "_SelectedPt") continue;
    EXPECT_EQ(o->Color, 255);
    EXPECT_DOUBLE_EQ(o->X[0], 198770.25);
    EXPECT_DOUBLE_EQ(o->Y[0], 453220.5);
  }
  // A row without coordinates adds nothing and keeps the marker.
  F().Grid1.SetCell(grid1::kX, 3, "");
  F().Grid1SelectCell(grid1::kPointName, 3);
  EXPECT_EQ(OverlayCount(frame, "_SelectedPt"), 2);
  EXPECT_DOUBLE_EQ(frame->Overlays().back()->X[0], 198770.25);
  // A grid row past the observations reads nothing.
  F().Grid1.SetRowCount(9);
  F().Grid1.SetCell(grid1::kX, 8, "1");
  F().Grid1.SetCell(grid1::kY, 8, "1");
  F().Grid1SelectCell(grid1::kPointName, 8);
  EXPECT_EQ(OverlayCount(frame, "_SelectedPt"), 2);
  EXPECT_EQ(OverlayCount(frame, "_MeasPts"), 3);
}

// The points of a new file replace the old ones, and so does the marker: a red target where the
// new data has no point would mark nothing.
TEST_F(SurveyPageTest, ANewFileTakesTheMarkerOfTheOldOneAway) {
  OpenCadastral(TestData() / "survey" / "sample.ELT");
  TframePaintBox* frame = F().SurveyFrame;
  F().Grid1SelectCell(grid1::kEnd, 2);
  ASSERT_EQ(OverlayCount(frame, "_SelectedPt"), 2);
  OpenCadastralObservations(2);
  EXPECT_EQ(OverlayCount(frame, "_SelectedPt"), 0);
  EXPECT_EQ(OverlayCount(frame, "_MeasPts"), 2);
}

TEST_F(SurveyPageTest, ADoubleClickCentresThePoint) {
  OpenCadastral(TestData() / "survey" / "sample.ELT");
  F().btnSJClick();
  ProcessEvents();
  TframePaintBox* frame = F().SurveyFrame;
  TSGDrawingNavigator* view = frame->View();
  ASSERT_NE(view, nullptr);
  F().Grid1DblClickCell(3, grid1::kRowNumber);
  double sx = 0;
  double sy = 0;
  frame->DrawingToScreen(198780.0, 453230.0, sx, sy);
  EXPECT_NEAR(sx, view->Center().x(), 1.0);
  EXPECT_NEAR(sy, view->Center().y(), 1.0);
}

// A file that holds no observation is no measurement file: the read says so instead of showing
// an empty page as loaded, whatever the file was (only header lines, nothing at all, or some other
// file renamed).
TEST_F(SurveyPageTest, AFileWithoutObservationsIsReportedAsAFailedRead) {
  const auto headers = Work("none.ELT");
  WriteElt(headers, {});
  const auto empty = Work("empty.RAW");
  std::ofstream(empty, std::ios::binary).flush();
  const auto other = Work("letter.ELT");
  std::ofstream(other, std::ios::binary) << "Dear surveyor,\r\nthis is no measurement.\r\n";
  // What the file lacks, after the last line it holds (an empty file holds none).
  const std::pair<std::filesystem::path, std::string> files[] = {
      {headers, "4번째 줄: 파일이 이 줄에서 끝났습니다. 다음에 관측 자료(;LLH 줄과 ;HDOP 줄)가 와야 합니다."},
      {empty, "관측 자료(;LLH 줄과 ;HDOP 줄)가 없습니다."},
      {other, "2번째 줄: 파일이 이 줄에서 끝났습니다. 다음에 관측 자료(;LLH 줄과 ;HDOP 줄)가 와야 합니다."},
  };
  for (const auto& [path, lacks] : files) {
    ui_.records.clear();
    OpenCadastral(path);
    EXPECT_EQ(F().Grid1.RowCount(), 1) << path;
    EXPECT_EQ(LayerPointCount(F().SurveyFrame, "_MeasPts"), 0) << path;
    EXPECT_EQ(TF1::Text(F().edTextHt), "") << path;  // no label height for no labels, as at the start
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
              std::vector<std::string>{path.string() + K(("\n\n계측 원시 파일 읽기 실패 [A0004]\n" + lacks).c_str())})
        << path;
    EXPECT_EQ(F().CadastralPath, "");  // nothing is loaded: the next open asks nothing
  }
}

TEST_F(SurveyPageTest, PublicFilesWithoutDataAreReportedAsFailedReads) {
  const auto cdf = Work("none.CDF");
  WriteCdf(cdf, {}, {});
  OpenPublic(cdf);
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            std::vector<std::string>{cdf.string() + K("\n\n공공기준점 파일 읽기 실패 [A0006]\n"
                                                      "5번째 줄: 파일이 이 줄에서 끝났습니다. 다음에 "
                                                      "측점 자료(\";측점 데이타:\" 줄 다음의 측점 줄)가 와야 합니다.")});
  EXPECT_EQ(F().Grid2.RowCount(), 1);

  ui_.records.clear();
  F().btnSHClick();
  const auto elt = Work("none.ELT");
  WriteElt(elt, {});
  OpenPublic(elt);
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            std::vector<std::string>{elt.string() + K("\n\n계측 원시 파일 읽기 실패 [A0008]\n"
                                                      "4번째 줄: 파일이 이 줄에서 끝났습니다. 다음에 "
                                                      "관측 자료(;LLH 줄과 ;HDOP 줄)가 와야 합니다.")});
  EXPECT_EQ(F().Grid2.RowCount(), 1);
}

// A UTF-8 copy of a survey file with a byte that is no UTF-8 is refused with the line of that byte,
// and the kind keeps what it showed: the file read before, its rows and its drawing.
TEST_F(SurveyPageTest, ADamagedUtf8FileIsRefusedAndTheKindKeepsWhatItHad) {
  const auto sample = TestData() / "survey" / "sample.ELT";
  OpenCadastral(sample);
  ASSERT_EQ(F().Grid1.RowCount(), 4);
  std::string utf8;
  {
    std::ifstream in(sample, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    utf8 = to_utf8(bytes.str());
  }
  utf8.insert(utf8.find("P2 extra") + 2, "\xC0\xAF");  // line 11
  const auto damaged = Work("damaged.ELT");
  std::ofstream(damaged, std::ios::binary) << utf8;
  ui_.records.clear();
  OpenCadastral(damaged);
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            std::vector<std::string>{damaged.string() +
                                     K("\n\n계측 원시 파일 읽기 실패 [A0004]\nUTF-8로 저장된 파일인데 11번째 줄의 바이트 "
                                       "C0 AF(16진수)는 UTF-8 글자가 아닙니다. 파일이 손상되었거나 다른 한글 코드로 "
                                       "저장된 부분이 섞여 있습니다.")});
  EXPECT_EQ(F().CadastralPath, sample.string());
  EXPECT_EQ(F().Grid1.RowCount(), 4);
  EXPECT_EQ(F().Grid1.Cell(grid1::kPointName, 3), K("경계1"));
  EXPECT_EQ(LayerPointCount(F().SurveyFrame, "_MeasPts"), 3);
}

// A cut export or project file: the message names the file, the line and what was wrong there,
// and comes up once the wait panel is gone, over the page it speaks of.
TEST_F(SurveyPageTest, AFailedReadIsReportedWithItsLineOnceTheWaitPanelIsGone) {
  std::vector<std::pair<bool, bool>> seen;  // the wait panel and the survey page, at each message
  ui_.on_message_box = [&](const ScriptedUi::Record&) {
    seen.emplace_back(F().PnlMsg->isVisible(), F().Pnl0->isVisible());
  };
  const auto elt = Work("cut.ELT");
  std::ofstream(elt, std::ios::binary) << ";LLH 37.1 127.1 70.1 0.5 0.01 0.01 0.02 4 1\r\n;HDOP 0.8 1.2";
  OpenCadastral(elt);
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            std::vector<std::string>{elt.string() + K("\n\n계측 원시 파일 읽기 실패 [A0004]\n"
                                                      "2번째 줄: ;HDOP 줄의 값이 모자랍니다.")});
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}}));

  // A status project cut after its observations keeps them, and says so.
  seen.clear();
  ui_.records.clear();
  F().btnSHClick();
  const auto zqh = Work("cut.ZQH");
  {
    std::ifstream whole(TestData() / "survey" / "legacy.ZQH", std::ios::binary);
    std::ofstream cut(zqh, std::ios::binary);
    std::string line;
    for (int i = 0; i < 14 && std::getline(whole, line); ++i) cut << line << '\n';
  }
  ui_.open_file_answers.push_back(zqh);
  F().AdvGlowButton20Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            std::vector<std::string>{zqh.string() + K("\n\n자료 파일 열기 실패 [A0035]\n"
                                                      "14번째 줄: 파일이 이 줄에서 끝났습니다. 다음에 검사 규정이 와야 합니다.\n"
                                                      "관측 1개까지 읽었습니다.")});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].first);
}

// What the window shows of a kind, line by line, for comparing it with the window at the start.
class FailedReadTest : public MainWindowTest {
 protected:
  static void Add(std::vector<std::string>& out, const std::string& name, const StringGrid& grid) {
    out.push_back(name + " rows " + std::to_string(grid.RowCount()));
    for (int r = 1; r < grid.RowCount(); ++r) {
      for (int c = 0; c < grid.ColCount(); ++c) {
        if (!grid.Cell(c, r).empty()) out.push_back(name + " " + std::to_string(c) + "," + std::to_string(r) + " " + grid.Cell(c, r));
      }
    }
  }
  std::vector<std::string> Common() {
    return {"status N/E " + TF1::Text(F().StatusPanel0), "status RMS " + TF1::Text(F().StatusPanel1)};
  }
  std::vector<std::string> Cadastral() {
    std::vector<std::string> out = Common();
    Add(out, "Grid1", F().Grid1);
    out.push_back("path " + F().CadastralPath);
    out.push_back("height " + TF1::Text(F().edTextHt));
    out.push_back("points " + std::to_string(LayerPointCount(F().SurveyFrame, "_MeasPts")));
    out.push_back("marker " + std::to_string(OverlayCount(F().SurveyFrame, "_SelectedPt")));
    out.push_back("network " + TF1::Text(F().lblPnoP6) + "/" + TF1::Text(F().lblPgCntP6) + " of " +
                  std::to_string(F().NetworkRtkPageCount) + (F().gPGP6->isVisibleTo(&F()) ? " shown" : " hidden"));
    out.push_back("single " + TF1::Text(F().lblPnoP7) + "/" + TF1::Text(F().lblPgCntP7) + " of " +
                  std::to_string(F().SingleBaseRtkPageCount) + (F().gPGP7->isVisibleTo(&F()) ? " shown" : " hidden"));
    for (const DrawnText& t : LayerTexts(F().NetworkRtkFrame, "B001")) out.push_back("network row " + t.text);
    for (const DrawnText& t : LayerTexts(F().NetworkRtkFrame, "P000")) out.push_back("network page " + t.text);
    return out;
  }
  std::vector<std::string> Public() {
    std::vector<std::string> out = Common();
    Add(out, "Grid2", F().Grid2);
    Add(out, "Grid2X", F().Grid2X);
    Add(out, "Grid3", F().Grid3);
    for (int r = 1; r < F().GridCL.RowCount(); ++r) {
      out.push_back("answer " + F().GridCL.Cell(grid_cl::kAnswer, r) + F().GridCL.Cell(grid_cl::kRemark, r));
    }
    out.push_back("checklist " + TF1::Text(F().lbl_c_pnl_8) + "/" + TF1::Text(F().lbl_a_pnl_8) + " " + TF1::Text(F().Pnl_8_PtNo));
    for (QLineEdit* e : {F().Edit5, F().Edit4, F().Edit3, F().Edit2, F().Edit1, F().Edit6, F().Edit13}) {
      out.push_back(e->objectName().toStdString() + " " + TF1::Text(e));
    }
    out.push_back("paths " + F().ControlPointPath + "|" + F().StatusPath);
    out.push_back("cp points " + std::to_string(LayerPointCount(F().ControlPointDrawingFrame, "_MeasPts")));
    out.push_back("status points " + std::to_string(LayerPointCount(F().StatusDrawingFrame, "_MeasPts")));
    out.push_back("heights " + TF1::Text(F().edTexCdftHt) + "|" + TF1::Text(F().edTexElttHt));
    return out;
  }
  std::filesystem::path Letter() {
    const auto path = Work("letter.txt");
    std::ofstream(path, std::ios::binary) << "Dear surveyor,\r\nthis is no measurement.\r\n";
    return path;
  }
  // Files the cadastral kind fails to read: a time of no such second, no observation ("none.ELT"),
  // a letter, and a project file of which nothing can be read (as a measurement file fails).
  std::vector<std::filesystem::path> FailingCadastralFiles() {
    const auto bad_second = Work("bad.ELT");
    std::vector<EltObservation> obs = NumberedObservations(2);
    obs[1].start = "2023-05-01 10:21:60";
    WriteElt(bad_second, obs);
    const auto none = Work("none.ELT");
    WriteElt(none, {});
    const auto project = Work("letter.ZQJ");
    std::filesystem::copy_file(Letter(), project, std::filesystem::copy_options::overwrite_existing);
    return {bad_second, none, Letter(), project};
  }
};

// Yes to "자료가 있습니다…" agrees to replace the kind's data with the file's, not to lose it for
// nothing: after a read that fails or brings no data, the kind is as it was before, with its data,
// pages, the page shown, the point chosen and the cursor's position, and the next open asks again.
TEST_F(FailedReadTest, TheCadastralKindStaysAsItWas) {
  F().btnSJClick();
  for (const auto& path : FailingCadastralFiles()) {
    // Two pages of a network-RTK record, the second shown, a point chosen, the cursor over it.
    OpenCadastralObservations(12);
    dialogs_.fi6.push_back([](DiF6&, int&, std::optional<TDateTime>) { return true; });
    F().AdvGlowButton8Click();
    F().aPager1->setCurrentIndex(pgNetworkRtk);
    F().btnGoNP6Click();
    ASSERT_EQ(TF1::Text(F().lblPnoP6), "2");
    F().aPager1->setCurrentIndex(pgSurveyData);
    F().Grid1SelectCell(grid1::kPointName, 1);
    F().Dispatch(0x850, "1.000,2.000,1");
    const std::vector<std::string> before = Cadastral();
    ui_.records.clear();
    ui_.yes_no_answers.push_back(true);
    ui_.open_file_answers.push_back(path);
    if (path.extension() == ".ZQJ") {
      F().AdvGlowButton20Click();
    } else {
      F().AdvGlowButton1Click();
    }
    EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::Question).size(), 1u) << path;
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox).size(), 1u) << path;
    EXPECT_EQ(Cadastral(), before) << path;
    // The next open asks again once its file is chosen: No changes nothing either.
    ui_.records.clear();
    ui_.open_file_answers.push_back(path);
    F().AdvGlowButton1Click();
    EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::Question).size(), 1u) << path;
    EXPECT_EQ(Cadastral(), before) << path;
    // The pages still page.
    F().btnGoStartP6Click();
    EXPECT_EQ(TF1::Text(F().lblPnoP6), "1") << path;
  }
}

TEST_F(FailedReadTest, ThePublicKindsStayAsTheyWere) {
  const auto bad_cdf = Work("bad.CDF");
  WriteCdf(bad_cdf, {}, {});
  const auto bad_elt = Work("bad.ELT");
  WriteElt(bad_elt, {});
  struct Case {
    void (TF1::*kind)();
    std::filesystem::path good;
    std::filesystem::path bad;
  };
  const auto status_elt = Work("status.ELT");
  WriteElt(status_elt, NumberedObservations(6));
  const Case cases[] = {{&TF1::btnSGClick, TestData() / "survey" / "sample.CDF", bad_cdf},
                        {&TF1::btnSGClick, TestData() / "survey" / "sample.CDF", Letter()},
                        {&TF1::btnSHClick, status_elt, bad_elt},
                        {&TF1::btnSHClick, status_elt, Letter()}};
  const auto zqg = Work("letter.ZQG");
  std::filesystem::copy_file(Letter(), zqg);
  const auto zqh = Work("letter.ZQH");
  std::filesystem::copy_file(Letter(), zqh);
  const Case projects[] = {{&TF1::btnSGClick, TestData() / "survey" / "sample.CDF", zqg},
                           {&TF1::btnSHClick, status_elt, zqh}};
  // The data loaded, 작업명 typed, a row and the cursor's place shown; then Yes and a file that
  // fails, through "측량파일 열기" or "자료 열기".
  const auto read_after_yes = [&](const Case& c, void (TF1::*command)()) {
    SCOPED_TRACE(c.bad.filename().string());
    Restart();
    (F().*c.kind)();
    OpenPublic(c.good);
    TypeInto(F().Edit5, "작업");
    F().Grid2SelectCell(grid2::kPrecisionN, 1);
    F().Dispatch(0x850, "1.000,2.000,109");
    const std::vector<std::string> before = Public();
    ui_.records.clear();
    ui_.yes_no_answers.push_back(true);
    ui_.open_file_answers.push_back(c.bad);
    (F().*command)();
    EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::Question).size(), 1u);
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox).size(), 1u);
    EXPECT_EQ(Public(), before);
    EXPECT_TRUE(F().DataModified.Of(c.kind == &TF1::btnSGClick ? dkControlPoint : dkStatus));
    // The kind shown again after a switch is the same too, but for the cursor's place and the
    // row's RMS in the status bar, which belong to the page left.
    F().btnSJClick();
    (F().*c.kind)();
    const std::vector<std::string> back = Public();
    EXPECT_EQ(std::vector<std::string>(back.begin() + 2, back.end()),
              std::vector<std::string>(before.begin() + 2, before.end()));
  };
  for (const Case& c : projects) read_after_yes(c, &TF1::AdvGlowButton20Click);
  for (const Case& c : cases) read_after_yes(c, &TF1::AdvGlowButton25Click);
}

// A read never empties what the user typed without a question. In the public kinds the typed
// header of the VRS record (and the receiver typed beside it) is unsaved work: a read asks first,
// and No changes nothing. After Yes, a file that fails or holds no data leaves it as it is, still
// to be saved; a file that reads replaces the kind, its typed header with it (the receiver, which
// both kinds share, stays), and the kind then holds nothing unsaved.
TEST_F(FailedReadTest, WhatTheUserTypedInThePublicKindsStays) {
  const auto no_sessions = Work("no_sessions.CDF");
  WriteCdf(no_sessions, {}, {});
  const auto no_observations = Work("none.ELT");
  WriteElt(no_observations, {});
  const auto status_elt = Work("status.ELT");
  WriteElt(status_elt, NumberedObservations(4));
  const auto zqg = Work("letter.ZQG");
  std::filesystem::copy_file(Letter(), zqg);
  const auto zqh = Work("letter.ZQH");
  std::filesystem::copy_file(Letter(), zqh);
  struct Case {
    void (TF1::*kind)();
    std::filesystem::path file;
    bool project;
    bool reads;
  };
  const Case cases[] = {
      {&TF1::btnSGClick, no_sessions, false, false},
      {&TF1::btnSGClick, Letter(), false, false},
      {&TF1::btnSGClick, Work("missing.CDF"), false, false},
      {&TF1::btnSGClick, TestData() / "survey" / "sample.CDF", false, true},
      {&TF1::btnSGClick, zqg, true, false},
      {&TF1::btnSHClick, no_observations, false, false},
      {&TF1::btnSHClick, Letter(), false, false},
      {&TF1::btnSHClick, status_elt, false, true},
      {&TF1::btnSHClick, zqh, true, false},
  };
  const auto typed = [&] {
    std::vector<std::string> out;
    for (QLineEdit* e : {F().Edit5, F().Edit3, F().Edit2, F().Edit13, F().Edit7}) out.push_back(TF1::Text(e));
    return out;
  };
  const auto open = [&](const Case& c, bool answer) {
    ui_.records.clear();
    ui_.yes_no_answers.push_back(answer);
    ui_.open_file_answers.push_back(c.file);
    if (c.project) {
      F().AdvGlowButton20Click();
    } else {
      F().AdvGlowButton25Click();
    }
    ui_.open_file_answers.clear();  // "측량파일 열기" asks before its file dialog
    EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::Question).size(), 1u);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    Restart();
    (F().*c.kind)();
    const TDataKind kind = c.kind == &TF1::btnSGClick ? dkControlPoint : dkStatus;
    for (QLineEdit* e : {F().Edit5, F().Edit3, F().Edit2, F().Edit13, F().Edit7}) {
      e->clear();
      TypeInto(e, "측량 ");
      TypeInto(e, e->objectName().toUtf8().constData());
    }
    const auto before = typed();
    open(c, false);
    EXPECT_EQ(typed(), before);
    EXPECT_TRUE(F().Grid2.Cell(grid2::kPointName, 1).empty());
    open(c, true);
    if (c.reads) {
      std::vector<std::string> replaced(before.size());
      replaced.back() = before.back();  // Edit7, the receiver
      EXPECT_EQ(typed(), replaced);
      // The receiver typed stays on the page, and unsaved: only a project save keeps it.
      EXPECT_EQ(F().DataModified.Changes(kind), unsigned{kSharedChanged});
      EXPECT_FALSE(F().Grid2.Cell(grid2::kPointName, 1).empty());
      continue;
    }
    EXPECT_EQ(typed(), before);
    EXPECT_TRUE(F().DataModified.Of(kind));
    // The kind shown again keeps it too.
    F().btnSJClick();
    (F().*c.kind)();
    EXPECT_EQ(typed(), before);
  }
}

// The header records of the cadastral documents, typed in their dialogs, are replaced by a file
// that reads (a measurement file clears them, a project file brings its own), never by one that
// fails: the pages keep showing them and they still need saving.
TEST_F(FailedReadTest, CadastralHeadersStayThroughAReadThatFails) {
  for (const auto& path : FailingCadastralFiles()) {
    SCOPED_TRACE(path.filename().string());
    Restart();
    F().btnSJClick();
    dialogs_.fi4.push_back([](DiF4& record, int& modified, std::optional<TDateTime>) {
      record.Count = 9;
      record.Texts[0] = "typed";
      record.Inputs[0] = "input";
      modified = 1;
      return true;
    });
    F().AdvGlowButton6Click();
    ASSERT_EQ(LayerTexts(F().SurveyBookFrame, "A000")[0].text, "typed");
    // The applied header is unsaved work: the read asks, and Yes lets it try.
    ui_.records.clear();
    ui_.yes_no_answers.push_back(true);
    ui_.open_file_answers.push_back(path);
    if (path.extension() == ".ZQJ") {
      F().AdvGlowButton20Click();
    } else {
      F().AdvGlowButton1Click();
    }
    EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::Question).size(), 1u);
    EXPECT_TRUE(F().CadastralPath.empty());
    EXPECT_EQ(F().SurveyBookHeader.Count, 9);
    EXPECT_EQ(F().SurveyBookHeader.Texts[0], "typed");
    EXPECT_EQ(F().SurveyBookHeader.Inputs[0], "input");
    EXPECT_EQ(LayerTexts(F().SurveyBookFrame, "A000")[0].text, "typed");
    EXPECT_TRUE(F().DataModified.Of(dkCadastral));
  }
}

class PointDrawingTest : public MainWindowTest {};

// The labels stand one 9-pixel height above their points in the view the user sees: opening the
// file before the drawing page was ever shown gives the same height as opening it afterwards.
TEST_F(PointDrawingTest, LabelsAreSizedForTheViewThePageShows) {
  const auto sample = TestData() / "survey" / "sample.CDF";
  OpenPublic(sample);
  const double unseen = read_double(TF1::Text(F().edTexCdftHt));
  const QSize unseen_view = F().ControlPointDrawingFrame->View()->size();

  Start();
  F().aPager1->setCurrentIndex(pgDrawing);
  ProcessEvents();
  const QSize shown_view = F().ControlPointDrawingFrame->View()->size();
  OpenPublic(sample);
  const double seen = read_double(TF1::Text(F().edTexCdftHt));
  ASSERT_GT(seen, 0);
  EXPECT_EQ(unseen_view, shown_view);
  EXPECT_NEAR(unseen / seen, 1.0, 0.01) << "before the page was shown " << unseen << ", after " << seen;
}

// "DXF 저장" of a survey drawing says what it is: metres, and points as the diagonal crosses the
// screen marks them with, of the markers' size at the fitted scale. Read back by the outside reader.
TEST_F(PointDrawingTest, TheDxfOfAPointDrawingSaysMetresAndShowsItsPoints) {
  if (::access(dxftest::kPython, X_OK) != 0) GTEST_SKIP() << dxftest::kPython << " is not available";
  const char* const kHeader =
      "import sys, ezdxf\n"
      "d = ezdxf.readfile(sys.argv[1])\n"
      "h = d.header\n"
      "print(h.get('$INSUNITS'), h.get('$PDMODE'), repr(h.get('$PDSIZE')), len(d.modelspace().query('POINT')))\n";
  auto header = [&](const std::filesystem::path& path) {
    const auto r = dxftest::RunProgram({dxftest::kPython, "-c", kHeader, path.string()});
    EXPECT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    int units = -1, mode = -1, points = -1;
    std::string size;
    in >> units >> mode >> size >> points;
    return std::tuple(units, mode, read_double(size), points);
  };
  OpenCadastral(TestData() / "survey" / "sample.ELT");
  const double label = read_double(TF1::Text(F().edTextHt));
  ASSERT_GT(label, 0);
  const auto survey = Work("survey.dxf");
  ui_.save_file_answers.push_back(survey);
  F().AdvGlowButton3Click();
  const auto [units, mode, size, points] = header(survey);
  EXPECT_EQ(units, 6) << "metres";
  EXPECT_EQ(mode, 3) << "a diagonal cross, as on screen";
  EXPECT_NEAR(size, 2 * label, 0.02 * label) << "the marker is two label heights across";
  EXPECT_EQ(points, 3);

  F().btnSGClick();
  OpenPublic(TestData() / "survey" / "sample.CDF");
  const auto sessions = Work("sessions.dxf");
  ui_.save_file_answers.push_back(sessions);
  F().AdvGlowButton16Click();
  EXPECT_EQ(std::get<0>(header(sessions)), 6);
  EXPECT_EQ(std::get<1>(header(sessions)), 3);

  // The model keeps its own values (the screen shows the markers, not point figures), and a
  // drawing loaded from a file keeps its header in its DXF.
  EXPECT_EQ(F().SurveyFrame->GetCadImage()->Converter()->HeadVar().PointDisplayMode, 0);
  F().SurveyFrame->LoadDrawing((F().ProgramDir / "f4d001.dll").string());
  const auto form = Work("form.dxf");
  F().SurveyFrame->SaveAsDxf(form.string());
  EXPECT_EQ(std::get<0>(header(form)), 4) << "the forms are drawn in millimetres";
  EXPECT_EQ(std::get<1>(header(form)), 0);
}

// The height a drawing computes for its labels is shown as a surveyor types a height, three
// decimals, and the labels have the height shown; a height refused afterwards gives it back.
TEST_F(PointDrawingTest, TheComputedLabelHeightIsShownWithThreeDecimalsAndIsTheOneInUse) {
  struct Case {
    const char* name;
    QLineEdit* TF1::*edit;
    TframePaintBox* TF1::*frame;
  };
  const Case cases[] = {
      {"cadastral", &TF1::edTextHt, &TF1::SurveyFrame},
      {"control point", &TF1::edTexCdftHt, &TF1::ControlPointDrawingFrame},
  };
  OpenCadastral(TestData() / "survey" / "sample.ELT");
  F().btnSGClick();
  OpenPublic(TestData() / "survey" / "sample.CDF");
  for (const Case& c : cases) {
    const std::string shown = TF1::Text(F().*c.edit);
    const std::size_t point = shown.find('.');
    ASSERT_NE(point, std::string::npos) << c.name << " " << shown;
    EXPECT_EQ(shown.size() - point - 1, 3u) << c.name << " " << shown;
    const auto labels = LayerTexts(F().*c.frame, "_PtNo");
    ASSERT_FALSE(labels.empty()) << c.name;
    EXPECT_DOUBLE_EQ(labels[0].height, read_double(shown)) << c.name;

    ui_.records.clear();
    TF1::SetText(F().*c.edit, "abc");
    c.edit == &TF1::edTextHt ? F().AdvGlowButton17Click() : F().AdvGlowButton15Click();
    EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::MessageBox).size(), 1u) << c.name;
    EXPECT_EQ(TF1::Text(F().*c.edit), shown) << c.name;
    EXPECT_DOUBLE_EQ(LayerTexts(F().*c.frame, "_PtNo")[0].height, read_double(shown)) << c.name;
  }
}

TEST_F(PointDrawingTest, ControlPointSessionsAndRelabelling) {
  OpenPublic(TestData() / "survey" / "sample.CDF");
  TframePaintBox* frame = F().ControlPointDrawingFrame;
  EXPECT_EQ(LayerPointCount(frame, "_MeasPts"), 4);
  auto labels = LayerTexts(frame, "_PtNo");
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0].text, "P1-1");

  TF1::SetText(F().edTexCdftHt, "2.5");
  F().AdvGlowButton15Click();
  labels = LayerTexts(frame, "_PtNo");
  ASSERT_EQ(labels.size(), 4u);
  const auto points = LayerPoints(frame, "_MeasPts");
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_DOUBLE_EQ(labels[i].height, 2.5);
    EXPECT_DOUBLE_EQ(labels[i].x, points[i].first);
    EXPECT_DOUBLE_EQ(labels[i].y, points[i].second + 2.5);
  }
  // A height that is no number, or none above 0, keeps the labels and says so in Korean as a
  // warning; the edit shows the height the labels keep.
  for (const char* typed : {"abc", "1,5", "", "0", "-2", "nan", "inf", "1e999"}) {
    ui_.records.clear();
    TF1::SetText(F().edTexCdftHt, typed);
    F().AdvGlowButton15Click();
    EXPECT_EQ(LayerTexts(frame, "_PtNo").size(), 4u) << typed;
    EXPECT_DOUBLE_EQ(LayerTexts(frame, "_PtNo")[0].height, 2.5) << typed;
    EXPECT_EQ(TF1::Text(F().edTexCdftHt), "2.5") << typed;
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
              std::vector<std::string>{"'" + std::string(typed) + "'\n\n" +
                                       K("글자크기는 0보다 큰 숫자로 입력해 주세요. 점 이름은 그대로 둡니다.")})
        << typed;
    EXPECT_EQ(ui_.records.back().caption, K("주의")) << typed;
  }
  // Enter in the height edit applies it.
  TF1::SetText(F().edTexCdftHt, "1");
  F().edTextHtKeyDown(13);
  EXPECT_DOUBLE_EQ(LayerTexts(frame, "_PtNo")[0].height, 1.0);
}

TEST_F(PointDrawingTest, StatusPointsAndTheCadastralKind) {
  F().btnSHClick();
  const auto elt = Work("status.ELT");
  WriteElt(elt, NumberedObservations(3));
  OpenPublic(elt);
  TframePaintBox* frame = F().StatusDrawingFrame;
  EXPECT_EQ(LayerPointCount(frame, "_MeasPts"), 3);
  TF1::SetText(F().edTexElttHt, "2.5");
  F().AdvGlowButton15Click();
  const auto labels = LayerTexts(frame, "_PtNo");
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_DOUBLE_EQ(labels[1].height, 2.5);
  EXPECT_EQ(labels[1].text, "P2");
  // In the cadastral kind the status drawing's labels stay as they are.
  F().btnSJClick();
  TF1::SetText(F().edTexElttHt, "9");
  F().AdvGlowButton15Click();
  EXPECT_DOUBLE_EQ(LayerTexts(frame, "_PtNo")[1].height, 2.5);
}

// The survey drawing of page 0 takes a typed label height as the point drawings of page 8 do: its
// "적용" and Enter in its edit relabel it, the points and markers stay, and "DXF 저장" writes the
// labels at that height (read back by the outside reader).
TEST_F(PointDrawingTest, TheSurveyDrawingTakesATypedHeight) {
  OpenCadastral(TestData() / "survey" / "sample.ELT");
  TframePaintBox* frame = F().SurveyFrame;
  const auto points = LayerPoints(frame, "_MeasPts");
  ASSERT_EQ(points.size(), 3u);
  const int markers = OverlayCount(frame, "_MeasPts");
  auto heights_are = [&](double h) {
    const auto labels = LayerTexts(frame, "_PtNo");
    ASSERT_EQ(labels.size(), points.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_DOUBLE_EQ(labels[i].height, h) << i;
      EXPECT_DOUBLE_EQ(labels[i].x, points[i].first) << i;
      EXPECT_DOUBLE_EQ(labels[i].y, points[i].second + h) << i;
    }
    EXPECT_EQ(LayerTexts(frame, "_PtNo")[2].text, K("경계1"));
  };

  TF1::SetText(F().edTextHt, "2.5");
  F().findChild<QAbstractButton*>(QStringLiteral("AdvGlowButton17"))->click();
  heights_are(2.5);
  TF1::SetText(F().edTextHt, "0.75");
  F().edTextHtKeyDown(13);
  heights_are(0.75);
  EXPECT_EQ(LayerPoints(frame, "_MeasPts"), points);
  EXPECT_EQ(OverlayCount(frame, "_MeasPts"), markers);
  EXPECT_TRUE(Texts(ScriptedUi::Kind::PlainMessage).empty());
  EXPECT_FALSE(F().DataModified.Of(dkCadastral)) << "the label height is no part of the project";

  if (::access(dxftest::kPython, X_OK) != 0) GTEST_SKIP() << dxftest::kPython << " is not available";
  const auto dxf = Work("relabelled.dxf");
  ui_.save_file_answers.push_back(dxf);
  F().AdvGlowButton3Click();
  const auto r = dxftest::RunProgram(
      {dxftest::kPython, "-c",
       "import sys, ezdxf\n"
       "d = ezdxf.readfile(sys.argv[1])\n"
       "for t in d.modelspace().query('TEXT[layer==\"_PtNo\"]'): print(t.dxf.text, repr(t.dxf.height))\n",
       dxf.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "P1 0.75\nP2 0.75\n" + std::string("경계1 0.75\n")) << r.output;
}

}  // namespace
}  // namespace quorvi::test
