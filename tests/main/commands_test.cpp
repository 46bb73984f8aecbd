// The project-file, dialog and export commands.
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <cerrno>
#include <fstream>

#include "dialogs/form_test_support.h"
#include "dialogs/receiver_dialogs.h"
#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid1.h"
#include "pages/grid2.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/window_messages.h"
#include "reports/report_source.h"
#include "survey/data_sets.h"
#include "survey/survey_test_support.h"

namespace quorvi::test {
namespace {

class CommandsTest : public MainWindowTest {
 protected:
  std::size_t Questions() const { return ui_.of_kind(ScriptedUi::Kind::Question).size(); }
};

TEST_F(CommandsTest, OpeningAProjectFileAsksOnlyOnceAFileIsChosen) {
  struct Case {
    void (TF1::*kind)();
    const char* filter;
    std::filesystem::path file;
  };
  const Case cases[] = {
      {&TF1::btnSGClick, "공공기준점 데이터 파일(*.ZQG)|*.ZQG", TestData() / "survey" / "sample_v11.ZQG"},
      {&TF1::btnSHClick, "공공현황 데이터 파일(*.ZQH)|*.ZQH", TestData() / "survey" / "legacy.ZQH"},
      {&TF1::btnSJClick, "지적 데이터 파일(*.ZQJ)|*.ZQJ", TestData() / "survey" / "legacy.ZQJ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    (F().*c.kind)();
    // Nothing loaded: no question, the file is read.
    ui_.records.clear();
    ui_.open_file_answers.push_back(c.file);
    F().AdvGlowButton20Click();
    EXPECT_EQ(Questions(), 0u);
    ASSERT_FALSE(ui_.file_requests.empty());
    EXPECT_EQ(ui_.file_requests.back().filter, K(c.filter));
    EXPECT_EQ(ui_.file_requests.back().default_extension, "");
    const int rows = (F().btnSJ->isChecked() ? F().Grid1 : F().Grid2).RowCount();
    EXPECT_GT(rows, 1);
    // Cancel asks nothing.
    ui_.records.clear();
    F().AdvGlowButton20Click();
    EXPECT_EQ(Questions(), 0u);
    // No changes nothing.
    ui_.open_file_answers.push_back(c.file);
    F().AdvGlowButton20Click();
    EXPECT_EQ(Questions(), 1u);
    EXPECT_EQ((F().btnSJ->isChecked() ? F().Grid1 : F().Grid2).RowCount(), rows);
    // Yes clears and loads again.
    ui_.open_file_answers.push_back(c.file);
    ui_.yes_no_answers.push_back(true);
    F().AdvGlowButton20Click();
    EXPECT_EQ(Questions(), 2u);
    EXPECT_EQ((F().btnSJ->isChecked() ? F().Grid1 : F().Grid2).RowCount(), rows);
  }
}

TEST_F(CommandsTest, AControlPointProjectRoundTripsItsPage) {
  OpenPublic(TestData() / "survey" / "sample.CDF");
  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "2.5");
  F().GridChk.SetCell(grid_chk::kMode, grid_chk::kLimitsRow, "Float");
  TF1::SetText(F().Edit5, K("작업 이름"));
  TF1::SetText(F().Edit13, K("비고 내용"));
  TF1::SetText(F().Edit11, "1.55");
  F().GridCL.SetCell(grid_cl::kRemark, 2, K("비고"));
  F().btn_pnl_8_applyClick();
  const std::vector<std::string> grid2 = [&] {
    std::vector<std::string> cells;
    for (int r = 0; r < F().Grid2.RowCount(); ++r) {
      for (int c = 0; c < grid2::kColumnCount; ++c) cells.push_back(F().Grid2.Cell(c, r));
    }
    return cells;
  }();
  const std::string date = TF1::Text(F().Edit4);

  const auto path = Work("project.ZQG");
  ui_.save_file_answers.push_back(path);
  F().AdvGlowButton5Click();
  EXPECT_EQ(ui_.file_requests.back().default_extension, "ZQG");
  EXPECT_FALSE(F().DataModified.Of(dkControlPoint));

  // Another window, another start: the file gives the page back.
  Start();
  ui_.open_file_answers.push_back(path);
  F().AdvGlowButton20Click();
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kPdop, grid_chk::kLimitsRow), "2.5");
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kMode, grid_chk::kLimitsRow), "Float");
  EXPECT_EQ(TF1::Text(F().Edit5), K("작업 이름"));
  EXPECT_EQ(TF1::Text(F().Edit13), K("비고 내용"));
  EXPECT_EQ(TF1::Text(F().Edit11), "1.55");
  EXPECT_EQ(TF1::Text(F().Edit4), date);  // recomputed from the sessions
  std::vector<std::string> again;
  for (int r = 0; r < F().Grid2.RowCount(); ++r) {
    for (int c = 0; c < grid2::kColumnCount; ++c) again.push_back(F().Grid2.Cell(c, r));
  }
  EXPECT_EQ(again, grid2);
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kRemark, 2), K("비고"));
  EXPECT_EQ(F().ControlPointPath, path.string());
}

TEST_F(CommandsTest, ACadastralProjectLaysOutItsEnteredPages) {
  OpenCadastralObservations(8);
  dialogs_.fi6.push_back([](DiF6& record, int& modified, std::optional<TDateTime> preset) {
    EXPECT_TRUE(preset.has_value());
    record.Count = 8;
    for (int i = 0; i < 8; ++i) record.Texts[static_cast<std::size_t>(i)] = "N" + std::to_string(i);
    modified = 1;
    return true;
  });
  F().AdvGlowButton8Click();
  EXPECT_EQ(LayerTexts(F().NetworkRtkFrame, "A003")[0].text, "N3");
  const auto path = Work("project.ZQJ");
  ui_.save_file_answers.push_back(path);
  F().AdvGlowButton5Click();

  Start();
  F().btnSJClick();
  ui_.open_file_answers.push_back(path);
  F().AdvGlowButton20Click();
  EXPECT_EQ(F().Grid1.RowCount(), 9);
  EXPECT_EQ(F().NetworkRtkPage, 1);
  EXPECT_EQ(LayerTexts(F().NetworkRtkFrame, "A003")[0].text, "N3");
  EXPECT_EQ(F().SingleBaseRtkPage, -1);  // never entered: the template keeps its texts
}

TEST_F(CommandsTest, ANewMeasurementFileRestartsEveryPageFromItsTemplate) {
  // A header entered before any file: the reader clears the record, so the page must not keep it.
  dialogs_.fi4.push_back([](DiF4& record, int&, std::optional<TDateTime> preset) {
    EXPECT_FALSE(preset.has_value());
    record.Count = 9;
    record.Texts[0] = "stale";
    return true;
  });
  F().btnSJClick();
  F().AdvGlowButton6Click();
  ASSERT_EQ(LayerTexts(F().SurveyBookFrame, "A000")[0].text, "stale");
  OpenCadastralObservations(3);
  EXPECT_EQ(F().SurveyBookHeader.Count, 0);
  EXPECT_NE(LayerTexts(F().SurveyBookFrame, "A000")[0].text, "stale");
}

TEST_F(CommandsTest, DialogsAnsweredOkFillTheirPagesAndCancelDoesNothing) {
  OpenCadastralObservations(3);
  const auto before = LayerTexts(F().ElevationBookFrame, "A010");
  F().AdvGlowButton13Click();  // nothing scripted: cancel
  EXPECT_EQ(LayerTexts(F().ElevationBookFrame, "A010")[0].text, before[0].text);
  dialogs_.fi14.push_back([](DiF14& record, int& modified) {
    record.Count = 43;
    record.Texts[10] = "1.5 m";
    modified = 1;
    return true;
  });
  F().AdvGlowButton13Click();
  EXPECT_EQ(LayerTexts(F().ElevationBookFrame, "A010")[0].text, "1.5 m");
  dialogs_.fi7.push_back([](DiF7& record, int&, std::optional<TDateTime> preset) {
    EXPECT_DOUBLE_EQ(*preset, CadastralSet.Observations[0].Start);
    record.Count = 13;
    record.Texts[12] = "rover";
    return true;
  });
  F().AdvGlowButton2Click();
  EXPECT_EQ(LayerTexts(F().SingleBaseRtkFrame, "A012")[0].text, "rover");
  EXPECT_EQ(F().SingleBaseRtkPage, 1);
  EXPECT_EQ(dialogs_.calls, (std::vector<std::string>{"Fi14", "Fi14", "Fi7"}));
}

// After a receiver dialog's OK the window takes the receiver "선 택" wrote and nothing else of the
// settings: the observer and the antenna height typed on the page stay (the editor hands an applied
// height over by itself).
TEST_F(CommandsTest, ReceiverDialogsReadBackOnlyTheReceiverTheyChose) {
  TF1::SetText(F().Edit3, K("입력한 관측자"));
  TF1::SetText(F().Edit11, "1.65");
  dialogs_.fivrs.push_back([&](const ReceiverFiles& files, const ShownReceiver&, const AntennaHeightSink&,
                               UnsavedReceiverValues&) {
    EXPECT_EQ(files.Settings.Own, ConfigFolder() / "Quorvi.cfg");
    EXPECT_EQ(files.Settings.Defaults, ProgramFolder() / "Quorvi.cfg");
    EXPECT_EQ(files.List.Own, ConfigFolder() / "Quorvi.RCV");
    EXPECT_EQ(files.List.Defaults, ProgramFolder() / "Quorvi.RCV");
    WriteSettings("[VRS_HEAD]\nMODEL=새 수신기\nSN=123\nANT_HT=1.8\nMAN=설정의 관측자\n");
    return true;
  });
  F().btn_Pnl_6_Save_DefClick();
  EXPECT_EQ(TF1::Text(F().Edit7), K("새 수신기"));
  EXPECT_EQ(TF1::Text(F().Edit8), "123");
  EXPECT_EQ(TF1::Text(F().Edit9), " ");
  EXPECT_EQ(TF1::Text(F().Edit11), "1.65");
  EXPECT_EQ(TF1::Text(F().Edit3), K("입력한 관측자"));
  // Cancel reads nothing.
  WriteSettings("[VRS_HEAD]\nMODEL=other\n");
  dialogs_.firs.push_back([](const ReceiverFiles&, const ShownReceiver&, UnsavedReceiverValues&) { return false; });
  F().Panel27Click();
  EXPECT_EQ(TF1::Text(F().Edit7), K("새 수신기"));
  F().AdvGlowButton14Click();
  EXPECT_EQ(dialogs_.calls.back(), "FAbout");
}

// The receiver typed on the page is not the settings file's: "선 택" in the chooser with no line
// selected says so, and closing the chooser then leaves the page and its need of a save as they were.
TEST_F(CommandsTest, ChoosingNoReceiverKeepsTheTypedOne) {
  ReceiverList list;
  DiReciever entry;
  entry.Texts = {"MS-1", "S-1", "ANT", "FW", "AS-1"};
  list.Receivers.push_back(entry);
  ASSERT_TRUE(WriteReceiverList(receiver_list_path(ProgramFolder()), list, ui_));
  WriteSettings("[VRS_HEAD]\nMODEL=설정의 수신기\nSN=OLD-1\n");
  TF1::SetText(F().Edit7, K("입력한 수신기"));
  TF1::SetText(F().Edit8, "NEW-7");
  F().DataModified = UnsavedWork{};
  dialogs_.firs.push_back([&](const ReceiverFiles& files, const ShownReceiver& shown, UnsavedReceiverValues& unsaved) {
    TFiRS dialog(ui_, files, shown);
    dialog.show();
    test::click(dialog, "AdvGlowButton5");  // "선 택", nothing selected
    EXPECT_TRUE(dialog.isVisible());
    test::click(dialog, "AdvGlowButton3");  // "닫 기"
    unsaved = dialog.Unsaved();
    return dialog.result() == QDialog::Accepted;
  });
  F().Panel27Click();
  EXPECT_EQ(TF1::Text(F().Edit7), K("입력한 수신기"));
  EXPECT_EQ(TF1::Text(F().Edit8), "NEW-7");
  EXPECT_FALSE(F().DataModified.Any());
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{K("자료를 먼저 선택해 주세요!")});
  EXPECT_FALSE(std::filesystem::exists(F().ConfigPath()));  // nothing was written
}

// The receiver editor opens with the receiver typed on the page, not the settings file's (the shipped
// one is empty): "선 택" and "안테나고 적용" with nothing changed leave the page as it was and ask
// for no save; a receiver then chosen from the list is taken.
TEST_F(CommandsTest, TheReceiverEditorOpensWithTheReceiverThePageShows) {
  ReceiverList list;
  DiReciever entry;
  entry.Texts = {"MS-1", "S-1", "ANT", "FW", "AS-1"};
  list.Receivers.push_back(entry);
  ASSERT_TRUE(WriteReceiverList(receiver_list_path(ProgramFolder()), list, ui_));
  const std::vector<std::pair<QLineEdit*, std::string>> typed = {
      {F().Edit7, K("입력한 수신기")}, {F().Edit8, "NEW-7"}, {F().Edit9, K("입력한 안테나")},
      {F().Edit12, "3.1"},           {F().Edit10, "ANT-7"}, {F().Edit11, "1.65"}};
  for (const auto& [edit, text] : typed) TF1::SetText(edit, text);
  F().DataModified = UnsavedWork{};
  std::vector<std::string> shown;
  dialogs_.fivrs.push_back([&](const ReceiverFiles& files, const ShownReceiver& receiver, const AntennaHeightSink& sink,
                               UnsavedReceiverValues& unsaved) {
    TFivrs dialog(ui_, files, receiver, sink);
    dialog.show();
    for (const char* name : {"Edit7", "Edit8", "Edit9", "Edit12", "Edit10", "Edit11"}) {
      shown.push_back(test::text_of(dialog, name));
    }
    test::click(dialog, "AdvGlowButton7");  // "안테나고 적용"
    test::click(dialog, "AdvGlowButton5");  // "선 택"
    unsaved = dialog.Unsaved();
    return dialog.result() == QDialog::Accepted;
  });
  F().btn_Pnl_6_Save_DefClick();
  std::vector<std::string> expected;
  for (const auto& [edit, text] : typed) expected.push_back(text);
  EXPECT_EQ(shown, expected) << "the editor shows what the page shows";
  for (const auto& [edit, text] : typed) EXPECT_EQ(TF1::Text(edit), text) << edit->objectName().toStdString();
  EXPECT_FALSE(F().DataModified.Any());
  EXPECT_TRUE(ui_.records.empty());
  EXPECT_EQ(read_profile_string(F().ConfigPath(), "VRS_HEAD", "SN", "?"), "NEW-7");

  // An entry of the list chosen in the editor replaces the receiver.
  dialogs_.fivrs.push_back([&](const ReceiverFiles& files, const ShownReceiver& receiver, const AntennaHeightSink& sink,
                               UnsavedReceiverValues& unsaved) {
    TFivrs dialog(ui_, files, receiver, sink);
    dialog.show();
    test::click_line(test::control<QListWidget>(dialog, "ListBox1"), 0);
    test::click(dialog, "AdvGlowButton5");
    unsaved = dialog.Unsaved();
    return dialog.result() == QDialog::Accepted;
  });
  F().btn_Pnl_6_Save_DefClick();
  EXPECT_EQ(TF1::Text(F().Edit7), "MS-1");
  EXPECT_EQ(TF1::Text(F().Edit8), "S-1");
  EXPECT_EQ(TF1::Text(F().Edit11), "1.65");
  EXPECT_TRUE(F().DataModified.Of(dkControlPoint));
}

// The program folder may not be written (an installed program's is not): the receiver chosen in
// the chooser and the antenna height applied in the editor still reach the VRS record, and the
// user is told once for each that the settings file did not keep them.
TEST_F(CommandsTest, AReceiverChoiceTheSettingsCannotKeepStillReachesTheWindow) {
  ReceiverList list;
  for (const char* serial : {"S-1", "S-2"}) {
    DiReciever entry;
    entry.Texts = {std::string("M") + serial, serial, "ANT", "FW", std::string("A") + serial};
    list.Receivers.push_back(entry);
  }
  ASSERT_TRUE(WriteReceiverList(receiver_list_path(ProgramFolder()), list, ui_));
  std::filesystem::remove(F().ConfigPath());
  std::filesystem::create_directory(F().ConfigPath());  // a folder in its place: no write succeeds
  const std::string told = from_utf8(F().ConfigPath().string()) + K("\n\n수신기 정보 저장 실패!\n같은 이름의 폴더가 있습니다.");

  dialogs_.firs.push_back([&](const ReceiverFiles& files, const ShownReceiver& shown, UnsavedReceiverValues& unsaved) {
    TFiRS dialog(ui_, files, shown);
    dialog.show();
    test::click_line(test::control<QListWidget>(dialog, "ListBox1"), 1);
    test::click(dialog, "AdvGlowButton5");
    unsaved = dialog.Unsaved();
    return dialog.result() == QDialog::Accepted;
  });
  F().Panel27Click();
  EXPECT_EQ(TF1::Text(F().Edit7), "MS-2");
  EXPECT_EQ(TF1::Text(F().Edit8), "S-2");
  EXPECT_EQ(TF1::Text(F().Edit9), "ANT");
  EXPECT_EQ(TF1::Text(F().Edit12), "FW");
  EXPECT_EQ(TF1::Text(F().Edit10), "AS-2");
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{told});

  ui_.records.clear();
  dialogs_.fivrs.push_back([&](const ReceiverFiles& files, const ShownReceiver& shown, const AntennaHeightSink& sink,
                               UnsavedReceiverValues& unsaved) {
    TFivrs dialog(ui_, files, shown, sink);
    dialog.show();
    test::type(dialog, "Edit11", "1.65");
    test::click(dialog, "AdvGlowButton7");  // "안테나고 적용"
    test::click_line(test::control<QListWidget>(dialog, "ListBox1"), 0);
    test::click(dialog, "AdvGlowButton5");
    unsaved = dialog.Unsaved();
    return dialog.result() == QDialog::Accepted;
  });
  F().btn_Pnl_6_Save_DefClick();
  EXPECT_EQ(TF1::Text(F().Edit11), "1.65");
  EXPECT_EQ(TF1::Text(F().Edit8), "S-1");
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            (std::vector<std::string>{from_utf8(F().ConfigPath().string()) + K("\n\n안테나고 저장 실패!\n같은 이름의 폴더가 있습니다."), told}));
}

int g_export_result = 0;
int g_export_error = 0;
int ScriptedWriter(const reports::ReportSource& source, const std::string&, int* system_error) {
  EXPECT_EQ(source.Grid1().Cell(grid1::kPointName, 0), K("번호"));
  if (g_export_result == -99) throw std::runtime_error("escaped");
  *system_error = g_export_error;
  return g_export_result;
}

TEST_F(CommandsTest, ExportResultsBecomeTheirMessages) {
  struct Case {
    int result;
    int system_error;
    const char* caption;
    std::string text;
  };
  const auto path = Work("out.xls");
  const Case cases[] = {
      {1, 0, "확인", path.string() + K("\n\n엑셀 파일 생성 완료!")},
      // A failure names the file as the confirmation does, and says why on the next line.
      {0, EACCES, "주의", path.string() + K("\n\n엑셀 파일 쓰기 실패 [A0038]\n쓰기 권한이 없습니다.")},
      {0, ENOSPC, "주의", path.string() + K("\n\n엑셀 파일 쓰기 실패 [A0038]\n디스크 공간이 부족합니다.")},
      {0, EISDIR, "주의", path.string() + K("\n\n엑셀 파일 쓰기 실패 [A0038]\n같은 이름의 폴더가 있습니다.")},
      {0, 0, "주의",
       path.string() + K("\n\n엑셀 파일 쓰기 실패 [A0038]\n문서의 내용이 엑셀 파일에 담을 수 있는 한도를 넘습니다.")},
      {-9, 0, "주의",
       path.string() + K("\n\n엑셀 파일 쓰기 실패 [A0038]\n엑셀 파일을 만드는 중 예기치 않은 오류가 났습니다.")},
  };
  for (const Case& c : cases) {
    ui_.records.clear();
    g_export_result = c.result;
    g_export_error = c.system_error;
    ui_.save_file_answers.push_back(path);
    F().Export(ScriptedWriter, WindowMessage::GridXlsFailed, "측량자료");
    ASSERT_EQ(ui_.of_kind(ScriptedUi::Kind::MessageBox).size(), 1u) << c.result;
    EXPECT_EQ(ui_.records.back().caption, K(c.caption));
    EXPECT_EQ(ui_.records.back().text, c.text);
  }
  // Cancel writes and says nothing.
  ui_.records.clear();
  F().Export(ScriptedWriter, WindowMessage::GridXlsFailed, "측량자료");
  EXPECT_TRUE(ui_.of_kind(ScriptedUi::Kind::MessageBox).empty());
  EXPECT_EQ(ui_.file_requests.back().filter, K("엑셀 파일(*.XLS)|*.XLS"));
  EXPECT_EQ(ui_.file_requests.back().default_extension, "XLS");
}

TEST_F(CommandsTest, TheSurveyListExportsThroughItsWriter) {
  OpenCadastralObservations(3);
  const auto path = Work("list.xls");
  ui_.save_file_answers.push_back(path);
  F().AdvGlowButton4Click();
  EXPECT_EQ(ui_.records.back().caption, K("확인"));
  EXPECT_TRUE(std::filesystem::exists(path));
  // A folder that does not exist: the writer's failure and its code.
  ui_.save_file_answers.push_back(Work("missing") / "list.xls");
  F().AdvGlowButton4Click();
  EXPECT_EQ(ui_.records.back().text, (Work("missing") / "list.xls").string() + K("\n\n엑셀 파일 쓰기 실패 [A0038]\n저장할 폴더가 없습니다."));
  // The VRS record's code depends on the kind.
  F().btnSHClick();
  ui_.save_file_answers.push_back(Work("missing") / "vrs.xls");
  F().AdvGlowButton30Click();
  EXPECT_EQ(ui_.records.back().text, (Work("missing") / "vrs.xls").string() + K("\n\n엑셀 파일 쓰기 실패 [A0051]\n저장할 폴더가 없습니다."));
  F().btnSGClick();
  ui_.save_file_answers.push_back(Work("missing") / "vrs.xls");
  F().AdvGlowButton30Click();
  EXPECT_EQ(ui_.records.back().text, (Work("missing") / "vrs.xls").string() + K("\n\n엑셀 파일 쓰기 실패 [A0050]\n저장할 폴더가 없습니다."));
}

TEST_F(CommandsTest, DxfSavesGoThroughTheFrames) {
  OpenPublic(TestData() / "survey" / "sample.CDF");
  const auto path = Work("points.dxf");
  ui_.save_file_answers.push_back(path);
  F().AdvGlowButton16Click();
  EXPECT_EQ(ui_.file_requests.back().filter, K("DXF 파일(*.DXF)|*.DXF"));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(ui_.records.back().text, path.string() + K("\n\nDXF 파일 생성 완료!"));
}

// The project, workbook and DXF saves confirm a replace as the prints do, in one way: a file that
// exists is asked about, No brings the dialog again (here cancelled) and the file stays; a folder
// is refused with its reason and nothing is asked.
TEST_F(CommandsTest, EverySaveConfirmsAReplaceTheSameWay) {
  OpenPublic(TestData() / "survey" / "sample.CDF");
  const struct {
    const char* name;
    void (TF1::*save)();
  } saves[] = {
      {"project.ZQG", &TF1::AdvGlowButton5Click},
      {"vrs.XLS", &TF1::AdvGlowButton30Click},
      {"points.DXF", &TF1::AdvGlowButton16Click},
  };
  for (const auto& c : saves) {
    SCOPED_TRACE(c.name);
    const auto file = Work(c.name);
    std::ofstream(file, std::ios::binary) << "before";
    ui_.records.clear();
    ui_.save_file_answers = {file, std::nullopt};
    ui_.yes_no_answers = {false};
    (F().*c.save)();
    EXPECT_EQ(Texts(ScriptedUi::Kind::Question),
              std::vector<std::string>{std::string(c.name) + K("이(가) 이미 존재합니다.\n바꾸시겠습니까?")});
    EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::SaveFile).size(), 2u);
    EXPECT_EQ(test::read_bytes(file), "before");

    const auto folder = Work(std::string("folder_") + c.name);
    std::filesystem::create_directory(folder);
    ui_.records.clear();
    ui_.save_file_answers = {folder, std::nullopt};
    (F().*c.save)();
    EXPECT_EQ(Texts(ScriptedUi::Kind::Question), std::vector<std::string>{});
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
              std::vector<std::string>{from_utf8(folder.string()) +
                                       K("\n\n같은 이름의 폴더가 있어 파일로 저장할 수 없습니다.\n다른 파일 이름을 정해 주세요.")});
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
}

}  // namespace
}  // namespace quorvi::test
