// The main window: nine pages over one work area, the three data kinds, the seven drawing frames,
// the grids and edits of the pages, and every command of the program as a handler under its own
// name. The handlers of one concern live in a file of their own:
//   tf1.cpp           start, pages, layout, frame messages, templates
//   tf1_survey.cpp    the survey data page and the point drawings
//   tf1_pages.cpp     the document pages and their paging
//   tf1_print.cpp     printing
//   tf1_vrs.cpp       the VRS record and the results table
//   tf1_check.cpp     the regulation check and the settings file
//   tf1_checklist.cpp the network-RTK checklist
//   tf1_commands.cpp  project files and dialogs
//   tf1_exports.cpp   the workbook exports
//   tf1_kinds.cpp     the data kinds and their switches
//   tf1_widgets.cpp   building the widgets (the buttons: command_buttons.cpp)
// Beside them: the header edits of page 5 (vrs_header_edits.h) and the coded messages
// (platform/window_messages.h).
#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame_paint_box.h"
#include "pages/data_kind.h"
#include "pages/replace_kind.h"
#include "pages/rtk_paging.h"
#include "pages/rtk_record_rows.h"
#include "pages/unsaved_work.h"
#include "platform/held_messages.h"
#include "platform/ini.h"
#include "platform/last_folders.h"
#include "platform/string_grid.h"
#include "platform/ui.h"
#include "platform/user_file.h"
#include "survey/header_records.h"
#include "survey/project_texts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace quorvi {

class DialogRunner;
struct TCPTail;
struct TMeasurementSet;
enum class WindowMessage;
struct ReceiverFiles;
struct UnsavedReceiverValues;
struct ShownReceiver;
namespace reports {
class ReportSource;
}
class GridView;
class TPrintDevice;
class TframePaintBox;

// The tags of the seven frames: the last number of the position text of their messages.
enum TFrameTag : int {
  ftSurvey = 1,
  ftSurveyBook = 4,
  ftNetworkRtk = 6,
  ftSingleBaseRtk = 7,
  ftElevationBook = 14,
  ftControlPointDrawing = 109,
  ftStatusDrawing = 119,
};

// The codes of TF1::LoadDocumentTemplate: which template goes into which frame.
enum TTemplateCode : int {
  tcSurveyBook = 0,           // f4d001.dll
  tcNetworkRtkFirst = 1,      // f6d001.dll
  tcSingleBaseRtkFirst = 2,   // f7d001.dll
  tcElevationBook = 3,        // f14d001.dll
  tcControlPointDrawing = 9,  // Init.dll
  tcNetworkRtkNext = 11,      // f6d002.dll
  tcStatusDrawing = 19,       // Init.dll
  tcSingleBaseRtkNext = 22,   // f7d002.dll
};

// The pages of the pager.
enum TMainPage : int {
  pgSurveyData = 0,
  pgSurveyBook = 1,
  pgNetworkRtk = 2,
  pgSingleBaseRtk = 3,
  pgElevationBook = 4,
  pgVrsRecord = 5,
  pgResults = 6,
  pgChecklist = 7,
  pgDrawing = 8,
};
inline constexpr int kPageCount = 9;

class TF1 final : public QMainWindow, public TFrameListener {
 public:
  // program_dir: the folder of the program and its files, never written. config_dir: the user's
  // configuration folder, where the settings file, the receiver list and the folders the file
  // dialogs start in are kept for the user. ui, printer and dialogs outlive the window.
  TF1(const std::filesystem::path& program_dir, const std::filesystem::path& config_dir, Ui& ui,
      TPrintDevice& printer, DialogRunner& dialogs, QWidget* parent = nullptr);
  ~TF1() override;

  TF1(const TF1&) = delete;
  TF1& operator=(const TF1&) = delete;

  // A command button's click: its handler, run as the work its caption (UTF-8) names.
  void RunCommand(const char* caption, void (TF1::*handler)()) {
    Doing(caption, [&] { (this->*handler)(); });
  }

  // ---- members of the main window ---------------------------------------------------------
  int FormShown = 0;
  std::array<std::string, 8> DecimalFormats;
  std::filesystem::path ProgramDir;
  std::filesystem::path ConfigDir;
  std::string CadastralPath;
  std::string ControlPointPath;
  std::string StatusPath;
  UnsavedWork DataModified;  // per kind: changes its project file would keep, not saved
  int DecimalIndex = 3;
  TframePaintBox* SurveyFrame = nullptr;
  TframePaintBox* SurveyBookFrame = nullptr;
  TframePaintBox* NetworkRtkFrame = nullptr;
  TframePaintBox* SingleBaseRtkFrame = nullptr;
  TframePaintBox* ElevationBookFrame = nullptr;
  TframePaintBox* ControlPointDrawingFrame = nullptr;
  TframePaintBox* StatusDrawingFrame = nullptr;
  DiF4 SurveyBookHeader;
  DiF6 NetworkRtkHeader;
  int NetworkRtkPageCount = 0;
  int NetworkRtkPage = -1;
  DiF7 SingleBaseRtkHeader;
  int SingleBaseRtkPageCount = 0;
  int SingleBaseRtkPage = -1;
  DiF14 ElevationBookHeader;
  std::vector<std::string> SolutionModes;

  // ---- grids (Qt-free text grids; the views show them) -----------------------------------
  StringGrid Grid1;    // survey data list
  RtkRecordRows RtkRows{Grid1};  // rows of the two RTK records: Grid1 with the precisions in centimetres
  StringGrid Grid2;    // VRS record rows
  StringGrid Grid2X;   // marks of the regulation check
  StringGrid Grid3;    // results table
  StringGrid GridChk;  // limits row
  StringGrid GridCL;   // checklist items
  GridView* Grid1View = nullptr;
  GridView* Grid2View = nullptr;
  GridView* Grid3View = nullptr;
  GridView* GridChkView = nullptr;
  GridView* GridCLView = nullptr;

  // ---- widgets -----------------------------------------------------------------------------
  QTabBar* aPager1 = nullptr;
  TDataKind PagerTag = dkControlPoint;
  std::array<QWidget*, kPageCount> PageTools{};  // each tab's command buttons
  QWidget* Pnl0 = nullptr;  // 측량자료: Grid1 over the survey drawing
  QWidget* Pnl4 = nullptr;  // 위성측량부: PanelDraw4
  QWidget* Pnl6 = nullptr;  // 네트워크 RTK: PanelDraw6
  QWidget* Pnl7 = nullptr;  // 단일기준국 RTK: PanelDraw7
  QWidget* Pnl14 = nullptr;  // 표고계산부: PanelDraw14
  QWidget* Pnl_6 = nullptr;  // 네트워크 RTK(VRS) 관측기록부: GridChk, the header edits, Grid2
  QWidget* Pnl_7 = nullptr;  // 성과표: "성과표" over Grid3
  QWidget* Pnl_8 = nullptr;  // 네트워크 RTK 체크리스트: the point fields over GridCL
  QWidget* Pnl_9 = nullptr;  // 도면: the two point drawings
  QWidget* PanelDraw = nullptr;  // 측량자료: the survey drawing (SurveyFrame)
  QWidget* PanelDraw4 = nullptr;  // 위성측량부 (SurveyBookFrame)
  QWidget* PanelDraw6 = nullptr;  // 네트워크 RTK (NetworkRtkFrame)
  QWidget* PanelDraw7 = nullptr;  // 단일기준국 RTK (SingleBaseRtkFrame)
  QWidget* PanelDraw14 = nullptr;  // 표고계산부 (ElevationBookFrame)
  QWidget* PanelDraw_G = nullptr;  // 도면, 공공 기준점 성과 (ControlPointDrawingFrame)
  QWidget* PanelDraw_S = nullptr;  // 도면, 공공 현황 성과 (StatusDrawingFrame)
  QLabel* PnlMsg = nullptr;  // "잠시 기다려 주세요!"
  QLabel* Pnl_7G = nullptr;  // 성과표: "GRS80"
  QLabel* Pnl_7P = nullptr;  // 성과표: "투영평면좌표"
  QLabel* StatusPanel0 = nullptr;  // status bar: the cursor's "N:… E:…"
  QLabel* StatusPanel1 = nullptr;  // status bar: the RMS of a VRS row

  // Header edits of page 5.
  QLineEdit* Edit1 = nullptr;   // 작업시작시간
  QLineEdit* Edit2 = nullptr;   // 관측지점명
  QLineEdit* Edit3 = nullptr;   // 관측자
  QLineEdit* Edit4 = nullptr;   // 관측일자
  QLineEdit* Edit5 = nullptr;   // 작업명
  QLineEdit* Edit6 = nullptr;   // 작업종료시간
  QLineEdit* Edit7 = nullptr;   // GNSS 수신기 제조사/모델
  QLineEdit* Edit8 = nullptr;   // GNSS 수신기 일련번호
  QLineEdit* Edit9 = nullptr;   // 안테나 제조사/모델
  QLineEdit* Edit10 = nullptr;  // 안테나 일련번호
  QLineEdit* Edit11 = nullptr;  // 안테나고
  QLineEdit* Edit12 = nullptr;  // 펌웨어Ver.
  QLineEdit* Edit13 = nullptr;  // 비고
  QRadioButton* rb1 = nullptr;  // 수직
  QRadioButton* rb2 = nullptr;  // 사거리

  // Label heights of pages 0 and 8.
  QLineEdit* edTextHt = nullptr;
  QLineEdit* edTexCdftHt = nullptr;
  QLineEdit* edTexElttHt = nullptr;

  // Page groups of the two RTK records and of the checklist.
  QWidget* gPGP6 = nullptr;  // 네트워크 RTK: "n / N" 이전 다음 ≫ ≪
  QLabel* lblPnoP6 = nullptr;
  QLabel* lblPgCntP6 = nullptr;
  QWidget* gPGP7 = nullptr;  // 단일기준국 RTK: "n / N" 이전 다음 ≫ ≪
  QLabel* lblPnoP7 = nullptr;
  QLabel* lblPgCntP7 = nullptr;
  QWidget* ag_pnl_8 = nullptr;  // 네트워크 RTK 체크리스트: "n / N" 이전 다음 ≫ ≪
  QLabel* lbl_c_pnl_8 = nullptr;
  QLabel* lbl_a_pnl_8 = nullptr;

  // Checklist fields.
  QLabel* Pnl_8_PtNo = nullptr;
  QLabel* Pnl_8_DtStart = nullptr;
  QLabel* Pnl_8_DtEnd = nullptr;
  QLineEdit* ed_8_DtStart = nullptr;
  QLineEdit* ed_8_DtEnd = nullptr;

  // Kind buttons and the printer-setup button.
  QToolButton* btnSG = nullptr;
  QToolButton* btnSH = nullptr;
  QToolButton* btnSJ = nullptr;
  QToolButton* btn_PrtSetting = nullptr;

  // ---- program start and main window -----------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormResize();
  // Whether the window may close: where work the project files would keep is not saved, only
  // the user's Yes to closing without it. Frees the point drawings when it may.
  bool FormCloseQuery();
  void Dispatch(int message, const std::string& text);
  void WMFrameMouseMove(int message, const std::string& text);
  void WMFrameMouseDown(int message, const std::string& text);
  void WMFrameDblClick(int message, const std::string& text);
  void LoadDocumentTemplate(TTemplateCode code);
  // The four document templates, each record's layout reset (at show and when the cadastral kind
  // is cleared).
  void LoadDocumentTemplates();
  void aPager1Changing(int from, int to);  // a tab chosen, before the change
  void aPager1TabChanged();  // a tab chosen, after the change
  // Lays out the drawing pages that are hidden, so that every frame has the size its page shows
  // before anything is fitted in it (at show and after every change of the window's size).
  void LayOutHiddenPages();
  // The frame's listener call: the frames' messages arrive here.
  void FrameMessage(int message, const std::string& text) override;

  // ---- survey data page and point drawings -------------------------------------------------
  void FillSurveyGrid();
  void DrawMeasuredPoints();
  void DrawControlPointSessions();
  void DrawStatusPoints();
  void MarkSelectedPoint(double x, double y);
  bool Grid1SelectCell(int col, int row);  // 측량자료: a cell of Grid1 chosen
  void Grid1DblClickCell(int row, int col);  // 측량자료: a row of Grid1 double-clicked
  void AdvGlowButton15Click();  // 도면: "적용" of 글자크기 (and Enter in a height edit)
  void AdvGlowButton17Click();  // 측량자료: "적용" of 글자크기
  void edTextHtKeyDown(int key);  // a key in a 글자크기 edit: Enter is "적용"
  void AdvGlowButton1Click();  // 측량자료: "측량파일 열기"
  void AdvGlowButton3Click();  // 측량자료: "DXF 저장"
  void AdvGlowButton16Click();  // 도면: "DXF 저장"

  // ---- document pages and paging -----------------------------------------------------------
  void FillSurveyBookPage();
  void FillElevationBookPage();
  void FillNetworkRtkFirstPage();
  void FillNetworkRtkPage(int page);
  void FillSingleBaseRtkFirstPage();
  void FillSingleBaseRtkPage(int page);
  void btnGoStartP6Click();  // 네트워크 RTK: "≪"
  void btnGoEndP6Click();  // 네트워크 RTK: "≫"
  void btnGoSP6Click();  // 네트워크 RTK: "이전"
  void btnGoNP6Click();  // 네트워크 RTK: "다음"
  void AdvGlowButton24Click();  // 단일기준국 RTK: "≪"
  void AdvGlowButton23Click();  // 단일기준국 RTK: "≫"
  void AdvGlowButton21Click();  // 단일기준국 RTK: "이전"
  void AdvGlowButton22Click();  // 단일기준국 RTK: "다음"

  // ---- printing ----------------------------------------------------------------------------
  void AdvGlowButton11Click();  // 위성측량부: "인쇄"
  void AdvGlowButton19Click();  // 표고계산부: "인쇄"
  void AdvGlowButton12Click();  // 네트워크 RTK: "현재면 인쇄"
  void AdvGlowButton29Click();  // 단일기준국 RTK: "현재면 인쇄"
  void AdvGlowButton10Click();  // 네트워크 RTK: "인쇄"
  void AdvGlowButton28Click();  // 단일기준국 RTK: "인쇄"
  void btn_PrtSettingClick();  // beside the tabs: "프린터 설정"

  // ---- VRS record and results table --------------------------------------------------------
  void FillControlPointVrsGrid();
  void FillStatusVrsGrid();
  void FillControlPointResultsGrid();
  void FillStatusResultsGrid();
  static std::string FormatDms(int mode, double value);
  void AdvGlowButton25Click();  // 네트워크 RTK(VRS) 관측기록부: "측량파일 열기"
  bool Grid2SelectCell(int col, int row);  // 네트워크 RTK(VRS) 관측기록부: a cell of Grid2 chosen
  void Grid2Exit();  // 네트워크 RTK(VRS) 관측기록부: Grid2 left
  // 네트워크 RTK(VRS) 관측기록부: the user chose "수직" (rb1) or "사거리" (rb2); the project file keeps it.
  void HeightMethodChanged();
  Qt::Alignment Grid2GetAlignment(int col, int row) const;
  Qt::Alignment Grid3GetAlignment(int col, int row) const;

  // ---- regulation check and settings -------------------------------------------------------
  // The settings file: the user's (ConfigPath), with the program folder's as its defaults.
  UserFile SettingsFile() const;
  // The user's settings file in ConfigDir: every change is written here.
  std::filesystem::path ConfigPath() const;
  ReceiverFiles UserReceiverFiles() const;
  void LoadSettings();
  void WarnOfUnreadableSettings(const std::filesystem::path& settings_path, ProfileRead read);
  SaveResult SaveRegulationLimits();
  void btn_chksave_Pnl_6Click();  // 네트워크 RTK(VRS) 관측기록부: "규정 저장"
  void btn_chk_Pnl_6Click();  // 네트워크 RTK(VRS) 관측기록부: "규정 검사 "
  // The check of "규정 검사" on the rows the page shows, as every fill of the page runs it: without
  // a row it marks nothing and says nothing.
  void CheckShownRows();
  void CalcSd();
  // Colours of a Grid2 or Grid2X cell; false for the header row (the grid's own colours).
  bool Grid2GetCellColor(int row, int col, QColor& brush, QColor& font) const;
  // True when the cell is edited with the drop-down list of the solution modes.
  bool GridChkGetEditorType(int col, int row) const;

  // ---- network-RTK checklist ---------------------------------------------------------------
  void ShowChecklistPoint(int index);
  void btn_pnl_8_applyClick();  // 네트워크 RTK 체크리스트: "체크리스트 적용"
  // Before the shown point is left (another point, another kind): answers changed and not applied
  // are applied on Yes, left on No; false when the user steps back (취소), and the point stays.
  bool ConfirmChecklistChanges();
  // What the user chose for the checklist before a save.
  enum class ChecklistAtSave {
    kWhole,     // nothing was left unapplied, or it was applied on Yes
    kLeftOut,   // saved without it on No (the caller tells so once the save is done)
    kCancelled  // 취소: no save
  };
  // Before a save of what the control points hold (their project file, their workbook): answers or
  // remarks changed on page 7 and not applied are applied on the user's Yes.
  ChecklistAtSave ChecklistBeforeSave();
  void TellChecklistLeftOut();
  void btn_f_pnl_8Click();  // 네트워크 RTK 체크리스트: "≪"
  void btn_l_pnl_8Click();  // 네트워크 RTK 체크리스트: "≫"
  void btn_p_pnl_8Click();  // 네트워크 RTK 체크리스트: "이전"
  void btn_n_pnl_8Click();  // 네트워크 RTK 체크리스트: "다음"
  void GridCLDblClickCell(int row, int col);  // 네트워크 RTK 체크리스트: a cell of GridCL double-clicked
  bool GridCLCanEditCell(int row, int col) const;
  Qt::Alignment GridCLGetAlignment(int col, int row) const;

  // ---- project files, dialogs and exports --------------------------------------------------
  void AdvGlowButton20Click();  // beside the tabs: "자료 열기"
  void AdvGlowButton5Click();  // beside the tabs: "자료 저장"
  void AdvGlowButton6Click();  // 위성측량부: "자료 입력"
  void AdvGlowButton8Click();  // 네트워크 RTK: "자료 입력"
  void AdvGlowButton2Click();  // 단일기준국 RTK: "자료 입력"
  void AdvGlowButton13Click();  // 표고계산부: "자료 입력"
  void btn_Pnl_6_Save_DefClick();  // 네트워크 RTK(VRS) 관측기록부: "수신기 정보 관리"
  void Panel27Click();  // 네트워크 RTK(VRS) 관측기록부: "..." beside the receiver edits
  void AdvGlowButton14Click();  // beside the tabs: "도움말"
  void AdvGlowButton4Click();  // 측량자료: "엑셀 (XLS) 저장"
  void AdvGlowButton7Click();  // 위성측량부: "엑셀 (XLS) 저장"
  void AdvGlowButton9Click();  // 네트워크 RTK: "엑셀 (XLS) 저장"
  void AdvGlowButton27Click();  // 단일기준국 RTK: "엑셀 (XLS) 저장"
  void AdvGlowButton18Click();  // 표고계산부: "엑셀 (XLS) 저장"
  void AdvGlowButton30Click();  // 네트워크 RTK(VRS) 관측기록부: "엑셀 (XLS) 저장"

  // ---- data kinds --------------------------------------------------------------------------
  void ClearDataSets(TDataKind kind);
  // The VRS record's header of one public kind, as page 5 showed it: work name, observer, site,
  // remark, the date and the work times (filled from the data, or a project's, or typed), and how
  // the antenna height was measured.
  struct TypedHeader {
    std::array<std::string, 7> texts;
    AntennaHeightMethod height_method = AntennaHeightMethod::kVertical;
  };
  void btnSGClick();  // beside the tabs: "공공 기준점 성과"
  void btnSHClick();  // beside the tabs: "공공 현황 성과"
  void btnSJClick();  // beside the tabs: "지적 성과"

  // ---- helpers the pages share -------------------------------------------------------------
  // The CP949 text of an edit or label, and setting it.
  static std::string Text(const QLineEdit* edit);
  static std::string Text(const QLabel* label);
  static void SetText(QLineEdit* edit, std::string_view text);
  static void SetText(QLabel* label, std::string_view text);
  // The frame of a tag, or none.
  TframePaintBox* FrameOfTag(int tag) const;
  // The limit and header texts of page 5 as the project files carry them.
  LimitTexts CurrentLimitTexts() const;
  VrsHeaderTexts CurrentHeaderTexts() const;
  // rb1 "수직" or rb2 "사거리", and setting them (not a change of the user's: DataModified stays).
  AntennaHeightMethod CurrentHeightMethod() const;
  void SetHeightMethod(AntennaHeightMethod method);
  void SetLimitTexts(const LimitTexts& limits);
  void SetHeaderTexts(const VrsHeaderTexts& headers);
  // Brings every grid view up to date at once (they also follow by themselves).
  void SyncGridViews();

  // The export of a page: the save dialog proposing name (UTF-8, the document's name with the
  // workbook's extension), the writer, and its result (1 saved, 0 failed, -9 an exception) as the
  // message of the command; failure is the command's message, and the line after it says why
  // (the reason of a failed save the writer gives back, else what kept the book from being made).
  // with_checklist: the workbook holds the control points' checklist (ChecklistBeforeSave).
  void Export(int (*writer)(const reports::ReportSource&, const std::string&, int*), WindowMessage failure,
              const char* name, bool with_checklist = false);

  Ui& UserInterface() { return ui_; }
  // Shows a message of the window's table in a message box with its caption: subject (a path:
  // empty for none) and a blank line, the message, and the reason on the next line.
  void Tell(WindowMessage message, std::string_view subject = {}, std::string_view reason = {});
  // Asks a question of the table; true only on Yes. subject (a point's name) goes before it.
  bool Ask(WindowMessage question, std::string_view subject = {});
  // The same with 취소 beside 예 and 아니요.
  Ui::Answer AskOrStepBack(WindowMessage question, std::string_view subject = {});

  // The folder a file dialog for the kind of file starts in: where the user last read such a file
  // from or saved one (a typed path counts), else the home folder; never the program folder.
  std::filesystem::path StartFolder(FileKind kind) const;
  // The open and save dialogs for a kind of file: they start in its folder unless the request names
  // one. The folder of the file chosen becomes its folder, for this session and the next, only once
  // the command has read or saved it (RememberFolder): a read or save that failed leaves it.
  std::optional<std::filesystem::path> OpenFileDialog(FileKind kind, FileDialogRequest request);
  std::optional<std::filesystem::path> SaveFileDialog(FileKind kind, FileDialogRequest request);
  void RememberFolder(FileKind kind, const std::filesystem::path& file);
  // The name "자료 저장" proposes for a data kind (empty: none): the project file opened or saved
  // last, or the survey file read last with the kind's project extension.
  std::filesystem::path ProposedProjectName(TDataKind kind) const;
  // The folder "자료 저장" starts in for a data kind: the folder of that file while it still is one,
  // so that the project lands beside its data; else the folder of the last project file.
  std::filesystem::path ProjectStartFolder(TDataKind kind) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Runs a command body; an exception that escapes it is shown as a failure of the command
  // (exceptions must never cross a Qt event handler). Whatever the command changed in the grids
  // reaches their views before control returns to the event loop.
  template <class F>
  void Protect(F&& body) noexcept;
  // Shows an exception that ended a command: what the program was doing (the command's name, when
  // one runs), then the failure, then its reason, in Korean before the exception's own words.
  void ShowException(const std::exception* e) noexcept;
  // Runs body as the work named doing (UTF-8: a button's caption, "프로그램 종료"): a failure that
  // nothing else reports names it.
  template <class F>
  void Doing(const char* doing, F&& body);
  void SyncGridViewsAfterCommand() noexcept;

  void BuildWidgets();
  // Shows the tabs of a kind, makes active the page given and hides the other tabs.
  void ShowTabs(std::initializer_list<int> shown, int active);
  void SetActivePage(int page);
  // The tab bar's current page changed: the page's panel and command buttons are shown.
  void PageChosen(int index);
  void SetKindButtons(TDataKind kind);
  bool KindLoaded(TDataKind kind) const;
  // What the kind holds that a file of file_kind, read or opened, would replace: data, and the
  // unsaved changes it removes (a survey file read keeps the limits and the receiver).
  KindWork WorkOf(TDataKind kind, FileKind file_kind) const;
  // The question before such a replace (CP949): the data, and each unsaved change it removes.
  std::string ReplaceQuestion(TDataKind kind, KindWork work) const;
  // The steps every command that replaces a kind's work shares (pages/replace_kind.h): the open
  // dialog of the kind of file, the question, the clear, the path and the project's name, the
  // kind's first page with its data, the mark. The command adds its read and its move-in, and may
  // put its own show in place.
  KindReplacement ReplacementSteps(TDataKind kind, FileKind file_kind, const FileDialogRequest& request);
  // Runs them; a file that took the kind's place becomes the folder of its kind of file.
  void ReplaceKindWork(FileKind file_kind, const KindReplacement& steps);
  // The kind's first page, shown once a file has replaced its work: the survey data list, or the
  // VRS record.
  void ShowFirstPageOf(TDataKind kind);
  TDataKind ActiveKind() const;

  // Shared steps of the two RTK records.
  struct RtkRecord;
  RtkRecord NetworkRecord();
  RtkRecord SingleBaseRecord();
  // Lays out a page of a record by its plan (pages/rtk_page_plan.h); the page group shows it.
  void FillRtkPage(const RtkRecord& record, int page);
  // The page the record shows: the one laid out last, page 1 before any.
  int ShownPage(const RtkRecord& record) const;
  void RtkGoStart(const RtkRecord& record);
  void RtkGoEnd(const RtkRecord& record);
  void RtkGoPrevious(const RtkRecord& record);
  void RtkGoNext(const RtkRecord& record);
  // page: the page of a record the one-page print names in its file (0: a document of one page).
  void PrintOnePage(TframePaintBox* frame, bool portrait, const char* title, WindowMessage error, int page = 0);
  void PrintAllPages(const RtkRecord& record, const char* title, WindowMessage error);
  // Where the output is a file: the save dialog for the job's file, proposing name (UTF-8) in the
  // folder of the last print, refusing what is no file and confirming a replace as every save does
  // (Ui::save_file_dialog). False when the user cancelled; file stays empty for a printer.
  bool ChoosePrintFile(const std::string& name, std::filesystem::path& file);
  // After a job: the status bar names the file written; a failure shows the command's message,
  // naming the file where there is one, with the reason (CP949) on the line after it.
  void PrintedInto(const std::filesystem::path& file);
  void PrintFailed(WindowMessage error, const std::filesystem::path& file, const std::string& reason);
  void FillHeaderPage(TframePaintBox* frame, const std::string* texts, int count);
  void DrawPoints(TframePaintBox* frame, QLineEdit* height_edit, TDataKind kind);
  void AddPointLabels(TframePaintBox* frame, double height, TDataKind kind);
  // The labels of the kind's point drawing again, at the height its 글자크기 edit holds; points and
  // markers stay.
  void RelabelPoints(TDataKind kind);
  void ShowVrsHeadSettings(const Profile& settings);
  // The receiver the VRS record page shows, which the receiver dialogs open with.
  ShownReceiver ReceiverShown() const;
  // After a receiver dialog's OK: the five receiver keys "선 택" writes read back from the settings
  // file, and over them what the dialog chose that the file could not keep.
  void ShowReceiverChoice(const UnsavedReceiverValues& unsaved);
  // The drawing, grids and pages of a kind from its loaded data set.
  void ShowCadastralData();
  void ShowPublicData(TDataKind kind);
  // The switch to a public kind (control point or status).
  void SwitchToPublicKind(TDataKind kind);
  // A point drawing without its points, labels and markers, and its label height empty.
  void ClearPointDrawing(TframePaintBox* frame, QLineEdit* height_edit);
  // The 글자크기 edit shows height (CP949), the height its drawing's labels now have ("" for none).
  void ShowLabelHeight(QLineEdit* height_edit, const std::string& height);
  // The cadastral documents whose header was entered, laid out from their header records.
  void ShowCadastralHeaders();
  // Replaces the cadastral kind's work (ReplaceKindWork) with what a cadastral reader reads into a
  // data set and header records of its own: a file that does not read leaves the kind's data,
  // pages and records as they were.
  void ReplaceCadastralWork(FileKind file_kind, const FileDialogRequest& request,
                            const std::function<bool(const std::filesystem::path&, TMeasurementSet&,
                                                     const HeaderRecords&)>& read);
  // Each public kind keeps its typed header while the other kind shows: kept when page 5 is
  // cleared for a switch, shown again when its kind comes back, emptied with its data.
  TypedHeader& TypedHeaderOf(TDataKind kind);
  void KeepTypedHeader();
  void ShowTypedHeader(TDataKind kind);
  // Changes the project file would keep that are not saved, of any kind (a limit or the receiver
  // only where a public kind holds data), or checklist answers changed on page 7 and not applied.
  bool WorkUnsaved() const;
  // The checklist point page 7 shows, when there is one.
  const TCPTail* ShownChecklistPoint() const;
  // "체크리스트 적용" without its message: the shown answers and remarks into the shown point; false
  // when no point is shown.
  bool ApplyShownChecklist();

  // Every message of the window goes through messages_, which holds them while a wait panel shows.
  HeldMessages messages_;
  Ui& ui_;
  TPrintDevice& printer_;
  DialogRunner& dialogs_;
  int current_page_ = pgSurveyData;  // the page whose panel shows; the tab bar starts on its first tab
  QStackedWidget* page_tools_ = nullptr;  // the command buttons of each page, one page shown
  std::array<TypedHeader, 2> typed_headers_{};  // control point, status
  TDataKind header_kind_ = dkControlPoint;      // the public kind whose typed header page 5 shows
  // What to tell of a drawing's load (CP949, naming the file), or nothing: a file that failed or
  // left objects out is told once, until it loads whole again.
  std::optional<std::string> DrawingLoadReport(const std::filesystem::path& path, bool loaded,
                                               std::int64_t skipped);

  // The file each data kind (control point, status, cadastral) was opened from, read from or
  // saved into last, with the kind's project extension (a project file keeps its own name): the
  // name and the folder "자료 저장" proposes. Gone with the kind's data.
  std::array<std::filesystem::path, 3> project_files_{};
  void NameProject(TDataKind kind, const std::filesystem::path& file);
  LastFolders last_folders_;

  std::vector<std::string> start_reports_;  // drawings the frames could not load, told at show
  std::set<std::string> reported_drawings_;  // drawings told of and not loaded whole since
  const char* doing_ = nullptr;               // the work Doing runs now (UTF-8); nullptr for none
  // By 글자크기 edit, the height its drawing's labels have, which a refused height gives back.
  std::map<const QLineEdit*, std::string> label_heights_;
};

// The one main window of the program; set by its constructor, cleared by its destructor.
extern TF1* F1;

template <class F>
void TF1::Doing(const char* doing, F&& body) {
  const char* outer = doing_;
  doing_ = doing;
  struct Restore {
    const char*& at;
    const char* value;
    ~Restore() { at = value; }
  } restore{doing_, outer};
  body();
}

template <class F>
void TF1::Protect(F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    ShowException(&e);
  } catch (...) {
    ShowException(nullptr);
  }
  SyncGridViewsAfterCommand();
}

}  // namespace quorvi
