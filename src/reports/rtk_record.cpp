// The network-RTK and single-base-RTK observation records of the cadastral kind: a landscape
// sheet with the observation environment from the record's header, a two-row table head printed
// on every page, one row per observation (the record rows: Grid1's, the precisions in
// centimetres) and four footnotes.
#include "pages/grid1.h"
#include "platform/codepage.h"
#include "reports/reports.h"
#include "reports/workbook_frame.h"

namespace quorvi::reports {
namespace {

// Data rows end here at the latest, leaving room for the footnotes inside the sheet.
constexpr int kLastDataRow = 65499;

// The seven formats both RTK records use; rtk_formats builds one set for the book being written,
// and the network and single-base writers pass it to every helper below.
struct RtkFormats {
  const xls::Format* title;
  const xls::Format* heading;
  // boxed has a thin border on all four sides; open_right is the same without the right border.
  const xls::Format* boxed;
  const xls::Format* open_right;
  // head_top leaves out the bottom border and head_bottom the top one, so the two separate cells
  // of 경계점 and 번호 read as one box across both head rows.
  const xls::Format* head_top;
  const xls::Format* head_bottom;
  const xls::Format* note;
};

// Two fonts are made: a 14-point bold one for the title only and a 9-point one for every body
// format; heading names no font and keeps the book's default.
RtkFormats rtk_formats(xls::Book& book) {
  constexpr int C = xls::kAlignCentre, VC = xls::kAlignVCentre, T = xls::kBorderThin;
  const xls::Font* title = book.AddFont(cp949("맑은 고딕"), 14, true);
  const xls::Font* body = book.AddFont(cp949("맑은 고딕"), 9, false);
  RtkFormats f;
  f.title = make_format(book, {.font = title, .align_h = C, .align_v = VC});
  f.heading = make_format(book, {.align_v = VC});
  f.boxed = make_format(book, {.font = body, .align_h = C, .align_v = VC, .left = T, .right = T, .top = T, .bottom = T});
  f.open_right = make_format(book, {.font = body, .align_h = C, .align_v = VC, .left = T, .top = T, .bottom = T});
  f.head_top = make_format(book, {.font = body, .align_h = C, .align_v = VC, .left = T, .right = T, .top = T});
  f.head_bottom = make_format(book, {.font = body, .align_h = C, .align_v = VC, .left = T, .right = T, .bottom = T});
  f.note = make_format(book, {.font = body, .align_h = xls::kAlignLeft, .align_v = VC});
  return f;
}

// Widths for columns 0 to 22; the tables and header use columns 0 to 19, and 20 to 22 stay narrow
// at the right edge.
void set_rtk_columns(xls::Sheet& sheet) {
  set_column_widths(sheet, {{0, 0, 9.35},   {1, 4, 4.26},   {5, 5, 6.01},   {6, 7, 3.75},   {8, 8, 7.87},
                            {9, 9, 5.37},   {10, 10, 5.75}, {11, 11, 5.63}, {12, 12, 5.75}, {13, 14, 4.26},
                            {15, 15, 6.76}, {16, 16, 3.12}, {17, 17, 3.01}, {18, 18, 6.76}, {19, 19, 8.01},
                            {20, 20, 1.01}, {21, 21, 0.84}, {22, 22, 1.01}});
}

// The title in row 0 and the heading of the observation environment in row 1.
void title_and_heading(xls::Sheet& sheet, const RtkFormats& f, const std::string& title) {
  title_rows(sheet, title, f.title, 19, 22.5);
  sheet.WriteText(1, 0, cp949("1.관측환경"), f.heading);  // row 1 is merged across the sheet
}

// The two rows of the table head at rows h and h + 1, printed on every page.
void table_head(xls::Sheet& sheet, const RtkFormats& f, int h) {
  sheet.SetRowHeight(h, 15.75);
  sheet.SetRowHeight(h + 1, 15.75);
  // The point-number column is not merged: 경계점 and 번호 sit in two cells of column 0.
  sheet.WriteText(h, 0, cp949("경계점"), f.head_top);
  sheet.WriteText(h + 1, 0, cp949("번호"), f.head_bottom);
  // put_area spans both head rows for a heading with no sub-heading; put spans one row, so 정밀도(cm)
  // covers columns 6 to 8 over 수평 (6 to 7) and 수직 (8), and 평면직각좌표 covers 9 to 14 over X, Y and H.
  put_area(sheet, h, h + 1, 1, 2, cp949("시작시간"), f.boxed);
  put_area(sheet, h, h + 1, 3, 4, cp949("종료시간"), f.boxed);
  put_area(sheet, h, h + 1, 5, 5, cp949("에포크"), f.boxed);
  put(sheet, h, 6, 8, cp949("정밀도(cm)"), f.boxed);
  put(sheet, h + 1, 6, 7, cp949("수평"), f.boxed);
  sheet.WriteText(h + 1, 8, cp949("수직"), f.boxed);
  put(sheet, h, 9, 14, cp949("평면직각좌표"), f.boxed);
  put(sheet, h + 1, 9, 10, "X", f.boxed);
  put(sheet, h + 1, 11, 12, "Y", f.boxed);
  put(sheet, h + 1, 13, 14, "H", f.boxed);
  put_area(sheet, h, h + 1, 15, 15, "PDOP", f.boxed);
  put_area(sheet, h, h + 1, 16, 17, "HDOP", f.boxed);
  put_area(sheet, h, h + 1, 18, 18, "VDOP", f.boxed);
  put_area(sheet, h, h + 1, 19, 19, cp949("비고"), f.boxed);
  sheet.SetPrintRepeatRows(h, h + 1);
}

// One row per observation below the head, then the four footnotes.
void observations_and_notes(xls::Sheet& sheet, const RtkFormats& f, const RtkRecordRows& grid, int h) {
  // Sheet column, its last merged column and the Grid1 column it shows.
  struct Column {
    // col to last is the merged span in the sheet, grid the column read from the record rows.
    int col, last, grid;
  };
  using namespace grid1;
  // These spans match the head written by table_head, e.g. {6, 7, kHorizontalPrecision} puts the
  // horizontal precision under 수평.
  constexpr Column kColumns[] = {{0, 0, kPointName},      {1, 2, kStart},         {3, 4, kEnd},
                                 {5, 5, kEpochs},         {6, 7, kHorizontalPrecision},
                                 {8, 8, kVerticalPrecision}, {9, 10, kX},         {11, 12, kY},
                                 {13, 14, kH},            {15, 15, kPdop},        {16, 17, kHdop},
                                 {18, 18, kVdop},         {19, 19, kRemark}};
  // Starting at the head's second row means a record with only its header row puts the footnotes
  // straight below the head: with h = 8, rows 10 to 13.
  int row = h + 1;  // the last row written so far
  // g starts at 1 to skip the header row, and row g lands in sheet row h + 1 + g; with h = 8 the
  // loop stops after g = 65490 (row 65499), leaving any later rows out without an error.
  for (int g = 1; g < grid.RowCount() && h + 1 + g <= kLastDataRow; ++g) {
    row = h + 1 + g;
    // Every cell is boxed, empty ones included; a grid column the rows lack reads "".
    for (const Column& c : kColumns) put(sheet, row, c.col, c.last, grid.Cell(c.grid, g), f.boxed);
  }
  const char* const kNotes[] = {
      "※ 비고란에는 수시로 측정시작 시간을 기록하고, 신호단절/재초기화 등 필요한 조치사항, 관측 환경 등을 기록한다.",
      "※ 이동측량의 경우에는 안테나폴을 이용하며, 규격에 나와 있는 높이를 기록한다.",
      "※ 이동관측점의 경우에는 필요한 일부점만 기록",
      "※ 부속 소프트웨어의 출력물이 있을 경우 출력물로 대체 가능",
  };
  // The last merged column of each footnote, which spans from column 0 to it.
  constexpr int kNoteLast[] = {12, 9, 5, 7};
  // The notes follow the last row written, e.g. rows 10 to 13 with no observations and h = 8.
  for (int i = 0; i < 4; ++i) put(sheet, row + 1 + i, 0, kNoteLast[i], cp949(kNotes[i]), f.note);
}

}  // namespace

int WriteNetworkRtkRecordXls(const ReportSource& form, const std::string& path, int* system_error) {
  return run_writer(path, system_error, [&](xls::Book& book) {
    xls::Sheet& sheet = document_sheets(book);
    set_document_page(sheet, true, 0.709);
    const RtkFormats f = rtk_formats(book);
    set_rtk_columns(sheet);
    const DiF6& header = form.NetworkRtkHeader();
    auto t = [&](int k) -> const std::string& { return header.Texts[static_cast<std::size_t>(k)]; };

    title_and_heading(sheet, f, cp949("네트워크 RTK 위성측량 관측기록부"));
    const char* const kLeft[] = {"측정년월일", "지구특성", "사업지구 명칭", "비    고"};
    const char* const kRight[] = {"수신기 명", "안테나 명", "데이터 수신 간격", "안테나 높이"};
    // Rows 2 to 5: a left label over 0 to 3, its text t(i) over 4 to 9, a right label over 10 to
    // 14 and its text t(4 + i) over 15 to 19; row 5, for instance, pairs 비 고 with t(3) and 안테나 높이
    // with t(7).
    for (int i = 0; i < 4; ++i) {
      const int r = 2 + i;
      sheet.SetRowHeight(r, 15.75);
      put(sheet, r, 0, 3, cp949(kLeft[i]), f.boxed);
      // Row 3's text, t(1), takes open_right, the only header value here without a right border.
      put(sheet, r, 4, 9, t(i), r == 3 ? f.open_right : f.boxed);
      put(sheet, r, 10, 14, cp949(kRight[i]), f.boxed);
      put(sheet, r, 15, 19, t(4 + i), f.boxed);
    }
    // Row 6 is a narrow gap and row 7 the results heading, so the table head sits at rows 8 and 9
    // and observations start at row 10.
    sheet.SetRowHeight(6, 11.25);
    sheet.SetRowHeight(7, 22.5);
    put(sheet, 7, 0, 19, cp949("2.측량성과"), f.heading);
    table_head(sheet, f, 8);
    observations_and_notes(sheet, f, form.RtkRecordRows(), 8);
  });
}

// Its header reads thirteen texts: t(0) to t(3) on the left, t(4) to t(8) for the base station and
// t(9) to t(12) for the rover.
int WriteSingleBaseRtkRecordXls(const ReportSource& form, const std::string& path, int* system_error) {
  return run_writer(path, system_error, [&](xls::Book& book) {
    xls::Sheet& sheet = document_sheets(book);
    set_document_page(sheet, true, 0.709);
    const RtkFormats f = rtk_formats(book);
    set_rtk_columns(sheet);
    const DiF7& header = form.SingleBaseRtkHeader();
    auto t = [&](int k) -> const std::string& { return header.Texts[static_cast<std::size_t>(k)]; };

    title_and_heading(sheet, f, cp949("단일기준국 RTK 위성측량 관측기록부"));
    for (int r = 2; r <= 6; ++r) sheet.SetRowHeight(r, 15.75);
    put(sheet, 2, 0, 3, cp949("측정년월일"), f.boxed);
    put(sheet, 2, 4, 9, t(0), f.boxed);
    put(sheet, 3, 0, 3, cp949("지구특성"), f.boxed);
    put(sheet, 3, 4, 9, t(1), f.open_right);
    put(sheet, 4, 0, 3, cp949("사업지구 명칭"), f.boxed);
    put(sheet, 4, 4, 9, t(2), f.boxed);
    // 비 고 and its text span rows 5 and 6 so the left side ends with the base station's fifth row.
    put_area(sheet, 5, 6, 0, 3, cp949("비    고"), f.boxed);
    put_area(sheet, 5, 6, 4, 9, t(3), f.boxed);
    // Columns 10 to 14: the base station; 15 to 19: the rover.
    const char* const kBase[] = {"기준국 점명", "수신기 명", "안테나 명", "안테나 높이", "데이터 수신 간격"};
    // The base station fills rows 2 to 6: labels over columns 10 to 11, texts over 12 to 14.
    for (int i = 0; i < 5; ++i) {
      put(sheet, 2 + i, 10, 11, cp949(kBase[i]), f.boxed);
      put(sheet, 2 + i, 12, 14, t(4 + i), f.boxed);
    }
    // 이동국 heads the rover in row 2, so its four items take rows 3 to 6.
    put(sheet, 2, 15, 19, cp949("이동국"), f.boxed);
    const char* const kRover[] = {"수신기 명", "안테나 명", "안테나 높이", "데이터 수신 간격"};
    for (int i = 0; i < 4; ++i) {
      put(sheet, 3 + i, 15, 17, cp949(kRover[i]), f.boxed);
      put(sheet, 3 + i, 18, 19, t(9 + i), f.boxed);
    }
    // The gap and the results heading come one row lower than in the network record, putting the
    // head at rows 9 and 10 and the first observation at row 11.
    sheet.SetRowHeight(7, 11.25);
    sheet.SetRowHeight(8, 22.5);
    put(sheet, 8, 0, 19, cp949("2.측량성과"), f.heading);
    table_head(sheet, f, 9);
    observations_and_notes(sheet, f, form.RtkRecordRows(), 9);
  });
}

}  // namespace quorvi::reports
