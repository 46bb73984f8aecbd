// The VRS record workbooks of the two public kinds: the observation record with the page-5 header
// and Grid2 (failed cells red), the results table from Grid3 and, for control points, the
// network-RTK checklist of every point.
#include <span>
#include <stdexcept>

#include "pages/grid2.h"
#include "pages/grid3.h"
#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "reports/reports.h"
#include "reports/workbook_frame.h"
#include "survey/fixed_text.h"

namespace quorvi::reports {
namespace {

// Data rows of the record and the results table end here at the latest.
constexpr int kLastDataRow = 9999;

struct VrsFormats {
  const xls::Format* title;
  const xls::Format* header;
  const xls::Format* label;
  const xls::Format* value;
  const xls::Format* data;
  const xls::Format* failed;
};

VrsFormats vrs_formats(xls::Book& book) {
  constexpr int C = xls::kAlignCentre, VC = xls::kAlignVCentre, L = xls::kAlignLeft, T = xls::kBorderThin;
  // The cells hold texts, so the angle format shows only on numbers typed in later.
  const int angle = book.AddCustomNumFormat(cp949("###°##'##.00000''"));
  const xls::Font* title = book.AddFont(cp949("맑은 고딕"), 14, true);
  const xls::Font* body = book.AddFont(cp949("맑은 고딕"), 9, false);
  auto boxed = [&](int h, int fill_colour) {
    FormatSpec spec{.font = body, .align_h = h, .align_v = VC, .left = T, .right = T, .top = T, .bottom = T,
                    .wrap = true, .num_format = angle};
    if (fill_colour >= 0) {
      spec.fill = xls::kFillSolid;
      spec.fill_colour = fill_colour;
    }
    return make_format(book, spec);
  };
  VrsFormats f;
  f.title = make_format(book, {.font = title, .align_h = C, .align_v = VC});
  f.header = boxed(C, xls::kColourGrey25);
  f.label = boxed(L, xls::kColourGrey25);
  f.value = boxed(L, -1);
  f.data = boxed(C, -1);
  f.failed = boxed(C, xls::kColourRed);
  return f;
}

// The observation record's table head stands in sheet rows 10 and 11; Grid2's row j (from 1)
// goes into sheet row 11 + j.
constexpr int kHeadFirstRow = 10;
constexpr int kHeadLastRow = 11;
constexpr int sheet_row(int grid_row) { return kHeadLastRow + grid_row; }
constexpr int grid_row(int sheet_row) { return sheet_row - kHeadLastRow; }

// Sheet 0: the observation record.
void observation_record(xls::Sheet& sheet, const VrsFormats& f, const ReportSource& form, bool control_points) {
  set_document_page(sheet, true, 0);
  set_column_widths(sheet, {{0, 0, 5.0}, {1, 1, 4.0}, {2, 3, 7.5}, {4, 9, 4.87}, {10, 16, 9.75}});
  title_rows(sheet, cp949("네트워크 RTK 관측기록부"), f.title, 16, 14.25);

  for (int r = 2; r <= 8; ++r) sheet.SetRowHeight(r, 15.75);
  using Field = VrsHeaderField;
  auto edit = [&](Field field) { return form.VrsEdit(field); };
  auto left_pair = [&](int r, const char* label, Field field, int last) {
    put(sheet, r, 0, 2, cp949(label), f.label);
    put(sheet, r, 3, last, edit(field), f.value);
  };
  auto right_pair = [&](int r, const char* label, const std::string& value) {
    put(sheet, r, 9, 11, cp949(label), f.label);
    put(sheet, r, 12, 16, value, f.value);
  };
  left_pair(2, "작업명", Field::kWorkName, 16);
  left_pair(3, "관측일자", Field::kDate, 8);
  right_pair(3, "GNSS 수신기 제조사/모델", edit(Field::kReceiverModel));
  left_pair(4, "관측자", Field::kObserver, 8);
  put(sheet, 4, 9, 11, cp949("GNSS 수신기 일련번호"), f.label);
  put(sheet, 4, 12, 13, edit(Field::kReceiverSerial), f.value);
  sheet.WriteText(4, 14, cp949("펌웨어Ver."), f.label);
  put(sheet, 4, 15, 16, edit(Field::kFirmware), f.value);
  left_pair(5, "관측지점명", Field::kSite, 8);
  right_pair(5, "안테나 제조사/모델", edit(Field::kAntennaModel));
  left_pair(6, "작업시작시간", Field::kStart, 8);
  right_pair(6, "안테나 일련번호", edit(Field::kAntennaSerial));
  left_pair(7, "작업종료시간", Field::kEnd, 8);
  right_pair(7, "안테나고",
             cp949(form.Rb1Checked() ? "▣ 수직 □ 사거리  " : "□ 수직 ▣ 사거리  ") + edit(Field::kAntennaHeight));
  left_pair(8, "비고", Field::kRemark, 16);
  sheet.SetRowHeight(9, 22.5);
  sheet.Merge(9, 9, 0, 16);

  // The table head, printed on every page.
  sheet.SetRowHeight(kHeadFirstRow, 15.75);
  const char* const kSingle[] = {"관측ID", "세션번호", "관측시작", "관측종료", "PDOP", "Epoch수", "위성수"};
  for (int c = 0; c < 7; ++c) put_area(sheet, kHeadFirstRow, kHeadLastRow, c, c, cp949(kSingle[c]), f.header);
  put_area(sheet, kHeadFirstRow, kHeadLastRow, 16, 16, cp949("비고"), f.header);
  const char* const kGroups[] = {"정밀도[cm]", "관측값[m]", "세션평균[m]"};
  const char* const kParts[3][3] = {{"N/X", "E/Y", "H/Z"}, {"N/X", "E/Y", "H(타원체고)"}, {"N/X", "E/Y", "H(타원체고)"}};
  for (int g = 0; g < 3; ++g) {
    const int c = 7 + 3 * g;
    put(sheet, kHeadFirstRow, c, c + 2, cp949(kGroups[g]), f.header);
    for (int k = 0; k < 3; ++k) sheet.WriteText(kHeadLastRow, c + k, cp949(kParts[g][k]), f.header);
  }
  sheet.SetPrintRepeatRows(kHeadFirstRow, kHeadLastRow);

  // One row per Grid2 row under the head, Grid2's columns from the point name to the remark side
  // by side; a cell whose check failed (marked in Grid2X) is red.
  using namespace grid2;
  auto sheet_col = [](int grid_col) { return grid_col - kPointName; };
  const StringGrid& grid = form.Grid2();
  const StringGrid& marks = form.Grid2X();
  auto state = [&](int c, int j) { return marks.Cell(c, j) == kMark ? f.failed : f.data; };
  int last_row = kHeadLastRow;
  for (int j = 1; j < grid.RowCount() && sheet_row(j) <= kLastDataRow; ++j) {
    const int r = sheet_row(j);
    last_row = r;
    if (control_points) {
      for (int c = kPointName; c <= kRemark; ++c) sheet.WriteText(r, sheet_col(c), grid.Cell(c, j), state(c, j));
    } else {
      // An observation has no session means.
      for (int c = kPointName; c <= kEllHeight; ++c) sheet.WriteText(r, sheet_col(c), grid.Cell(c, j), state(c, j));
      for (int c = kMeanN; c <= kMeanEllHeight; ++c) sheet.WriteText(r, sheet_col(c), "", f.data);
      sheet.WriteText(r, sheet_col(kRemark), grid.Cell(kRemark, j), f.data);
    }
  }
  if (!control_points) return;

  // The sessions of one point: a run of rows with the same point name (Grid2's kPoint) shares its
  // name and session means. Runs end at the last row written.
  for (int r = sheet_row(1); r <= last_row;) {
    const std::string& name = grid.Cell(kPoint, grid_row(r));
    int end = r;
    while (end + 1 <= last_row && grid.Cell(kPoint, grid_row(end + 1)) == name) ++end;
    if (end > r) {
      for (int c : {kPointName, kMeanN, kMeanE, kMeanEllHeight}) sheet.Merge(r, end, sheet_col(c), sheet_col(c));
    }
    r = end + 1;
  }
}

// Sheet 1: the results table.
void results_table(xls::Sheet& sheet, const VrsFormats& f, const StringGrid& grid) {
  set_document_page(sheet, false, 0.374);
  set_column_widths(sheet, {{1, 2, 19.12}, {3, 3, 11.37}, {4, 5, 12.26}});
  title_rows(sheet, cp949("성과표"), f.title, 5, 22.5);
  put_area(sheet, 2, 4, 0, 0, cp949("측점"), f.header);
  // The form's fixed heading, whatever the ellipsoid of the data.
  put(sheet, 2, 1, 5, "GRS80", f.header);
  put_area(sheet, 3, 4, 1, 1, cp949("위도"), f.header);
  put_area(sheet, 3, 4, 2, 2, cp949("경도"), f.header);
  put_area(sheet, 3, 4, 3, 3, cp949("타원체고(m)"), f.header);
  put(sheet, 3, 4, 5, cp949("투영평면좌표"), f.header);
  sheet.WriteText(4, 4, cp949("N(X)좌표(m)"), f.header);
  sheet.WriteText(4, 5, cp949("E(Y)좌표(m)"), f.header);
  sheet.SetPrintRepeatRows(2, 4);
  // Grid3's columns from the point name on, side by side.
  for (int j = 1; j < grid.RowCount() && 4 + j <= kLastDataRow; ++j) {
    for (int c = grid3::kPointName; c <= grid3::kE; ++c) {
      sheet.WriteText(4 + j, c - grid3::kPointName, grid.Cell(c, j), f.data);
    }
  }
}

// Sheet 2: one block of 16 rows per control point.
void checklist(xls::Sheet& sheet, const VrsFormats& f, const StringGrid& items, std::span<const TCPTail> points) {
  set_document_page(sheet, false, 0.374);
  sheet.SetColumnWidth(0, 9, 7.25);
  sheet.SetPrintRepeatRows(0, 1);
  title_rows(sheet, cp949("네트워크 RTK 체크리스트"), f.title, 9, 22.5);
  const std::string yes = cp949("예");
  const std::string no = cp949("아니오");
  int u = 2;
  for (const TCPTail& point : points) {
    for (int r = u; r <= u + 14; ++r) sheet.SetRowHeight(r, 43.5);
    put(sheet, u, 0, 1, cp949("측점 번호"), f.header);
    put(sheet, u, 2, 9, std::string(text_of(point.PointName)), f.data);
    put(sheet, u + 1, 0, 1, cp949("관측시작시간"), f.header);
    put(sheet, u + 1, 2, 4, std::string(text_of(point.Start)), f.data);
    put(sheet, u + 1, 5, 6, cp949("관측종료시간"), f.header);
    put(sheet, u + 1, 7, 9, std::string(text_of(point.End)), f.data);
    sheet.WriteText(u + 2, 0, cp949("번호"), f.header);
    put(sheet, u + 2, 1, 7, cp949("항목"), f.header);
    sheet.WriteText(u + 2, 8, cp949("확인"), f.header);
    sheet.WriteText(u + 2, 9, cp949("비고"), f.header);
    for (int n = 1; n <= kChecklistItems; ++n) {
      const int r = u + 2 + n;
      sheet.WriteText(r, 0, std::to_string(n), f.data);
      put(sheet, r, 1, 7, items.Cell(grid_cl::kItem, n), f.value);
      sheet.WriteText(r, 8, point.Answers[n - 1] == 1 ? yes : no, f.data);
      sheet.WriteText(r, 9, std::string(text_of(point.Remarks[n - 1])), f.data);
    }
    sheet.SetRowHeight(u + 15, 20);
    u += 16;
  }
}

// Both writers: default font "돋음" 11 as the form gives it (only empty cells show it) and their
// named sheets.
xls::Sheet* vrs_sheet(xls::Book& book, const char* name) {
  xls::Sheet* sheet = book.AddSheet(cp949(name));
  if (sheet == nullptr) throw std::logic_error("a fixed sheet name was refused");
  return sheet;
}

}  // namespace

int WriteControlPointVrsXls(const ReportSource& form, const std::string& path, int* system_error) {
  return run_writer(path, system_error, [&](xls::Book& book) {
    book.SetDefaultFont(cp949("돋음"), 11);
    xls::Sheet* record = vrs_sheet(book, "(기준점)네트워크RTK(VRS) 관측기록부");
    xls::Sheet* results = vrs_sheet(book, "(기준점)성과표");
    xls::Sheet* list = vrs_sheet(book, "(기준점)네트워크RTK체크리스트");
    const VrsFormats f = vrs_formats(book);
    observation_record(*record, f, form, true);
    results_table(*results, f, form.Grid3());
    checklist(*list, f, form.GridCL(), form.ControlPoints());
  });
}

int WriteSurveyPointVrsXls(const ReportSource& form, const std::string& path, int* system_error) {
  return run_writer(path, system_error, [&](xls::Book& book) {
    book.SetDefaultFont(cp949("돋음"), 11);
    xls::Sheet* record = vrs_sheet(book, "(측점)네트워크RTK(VRS) 관측기록부");
    xls::Sheet* results = vrs_sheet(book, "(측점)성과표");
    const VrsFormats f = vrs_formats(book);
    observation_record(*record, f, form, false);
    results_table(*results, f, form.Grid3());
  });
}

}  // namespace quorvi::reports
