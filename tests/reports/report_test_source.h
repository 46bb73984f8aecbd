// An in-memory data source for the workbook writers, filled with Korean texts in every field,
// and the expectations the workbook tests share.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pages/grid1.h"
#include "pages/grid2.h"
#include "pages/grid3.h"
#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "reports/report_source.h"
#include "reports/reports.h"
#include "survey/fixed_text.h"
#include "xls/xls_test_support.h"

namespace quorvi::test {

class FakeForm : public reports::ReportSource {
 public:
  StringGrid grid1{grid1::kColumnCount, 1}, rtk_grid{grid1::kColumnCount, 1}, grid2{grid2::kColumnCount, 1},
      grid2x{grid2::kColumnCount, 1}, grid3{grid3::kColumnCount, 1}, gridcl{grid_cl::kColumnCount, 13};
  quorvi::RtkRecordRows rtk_rows{rtk_grid};  // the record rows read every text of rtk_grid
  std::string edits[14];
  bool rb1 = true;
  DiF4 dif4;
  DiF6 dif6;
  DiF7 dif7;
  DiF14 dif14;
  std::vector<TCPTail> points;
  std::string program_dir = QUORVI_PROGRAM_DIR;
  bool throw_on_rows = false;  // Grid1 and the RTK record rows throw

  const StringGrid& Grid1() const override {
    if (throw_on_rows) throw std::runtime_error("the source failed");
    return grid1;
  }
  const quorvi::RtkRecordRows& RtkRecordRows() const override {
    if (throw_on_rows) throw std::runtime_error("the source failed");
    return rtk_rows;
  }
  const StringGrid& Grid2() const override { return grid2; }
  const StringGrid& Grid2X() const override { return grid2x; }
  const StringGrid& Grid3() const override { return grid3; }
  const StringGrid& GridCL() const override { return gridcl; }
  // edits[n] is what the page's edit EditN holds.
  std::string VrsEdit(VrsHeaderField field) const override {
    constexpr int kEditNumber[kVrsHeaderTextCount] = {5, 4, 3, 2, 1, 6, 13, 7, 8, 9, 10, 11, 12};
    return edits[kEditNumber[static_cast<int>(field)]];
  }
  bool Rb1Checked() const override { return rb1; }
  const DiF4& SurveyBookHeader() const override { return dif4; }
  const DiF6& NetworkRtkHeader() const override { return dif6; }
  const DiF7& SingleBaseRtkHeader() const override { return dif7; }
  const DiF14& ElevationBookHeader() const override { return dif14; }
  std::span<const TCPTail> ControlPoints() const override { return points; }
  std::string ProgramDir() const override { return program_dir; }
};

// Document text i of a header record, Korean and distinct: "문서3".
inline std::string doc_text(int i) { return "문서" + std::to_string(i); }

template <std::size_t N>
void fill_texts(std::array<std::string, N>& texts, std::size_t count) {
  for (std::size_t i = 0; i < count && i < N; ++i) texts[i] = cp949(doc_text(static_cast<int>(i)));
}

// Grid1 (or the RTK record rows, which have its columns) with n observations: header texts and
// rows of Korean point names and numbers.
inline void fill_grid1(StringGrid& g, int n) {
  g.SetRowCount(n + 1);
  const char* heads[] = {"", "번호", "시작시간", "종료시간", "에포크", "수평정밀도", "수직정밀도", "X", "Y", "H",
                         "PDOP", "HDOP", "VDOP", "비고"};
  for (int c = 0; c < grid1::kColumnCount; ++c) g.SetCell(c, 0, cp949(heads[c]));
  for (int r = 1; r <= n; ++r) {
    g.SetCell(grid1::kRowNumber, r, std::to_string(r));
    g.SetCell(grid1::kPointName, r, cp949("경계점" + std::to_string(r)));
    for (int c = grid1::kStart; c <= grid1::kVdop; ++c) g.SetCell(c, r, std::to_string(r) + "." + std::to_string(c));
    g.SetCell(grid1::kRemark, r, cp949("비고" + std::to_string(r)));
  }
}

// The expected look of a cell.
struct Look {
  std::string font = "맑은 고딕";
  double size = 11;
  int bold = 0;
  int hor = 0, vert = 2, wrap = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
  int pattern = 0, colour = 64;
  std::string num_format = "General";
};

inline void expect_look(const XlsDump& d, int sheet, int row, int col, const Look& want, const std::string& where) {
  const DumpCell* c = d.cell(sheet, row, col);
  ASSERT_NE(c, nullptr) << where << ": no cell at " << row << "," << col;
  const std::string at = where + " at " + std::to_string(row) + "," + std::to_string(col);
  EXPECT_EQ(c->font, want.font) << at;
  EXPECT_EQ(c->size, want.size) << at;
  EXPECT_EQ(c->bold, want.bold) << at;
  EXPECT_EQ(c->hor, want.hor) << at;
  EXPECT_EQ(c->vert, want.vert) << at;
  EXPECT_EQ(c->wrap, want.wrap) << at;
  EXPECT_EQ(c->left, want.left) << at;
  EXPECT_EQ(c->right, want.right) << at;
  EXPECT_EQ(c->top, want.top) << at;
  EXPECT_EQ(c->bottom, want.bottom) << at;
  EXPECT_EQ(c->pattern, want.pattern) << at;
  EXPECT_EQ(c->colour, want.colour) << at;
  EXPECT_EQ(c->num_format, want.num_format) << at;
}

// A text cell with its look; "" means a formatted blank cell.
inline void expect_cell(const XlsDump& d, int sheet, int row, int col, const std::string& text, const Look& look) {
  const DumpCell* c = d.cell(sheet, row, col);
  ASSERT_NE(c, nullptr) << "no cell at " << row << "," << col << " (expected \"" << text << "\")";
  EXPECT_EQ(c->text, text) << "at " << row << "," << col;
  EXPECT_EQ(c->type, text.empty() ? "blank" : "text") << "at " << row << "," << col;
  expect_look(d, sheet, row, col, look, "\"" + text + "\"");
}

// The merged areas of a sheet, exactly: (first row, last row, first column, last column).
inline void expect_merges(const XlsDump& d, int sheet, std::vector<std::array<int, 4>> want) {
  std::vector<std::array<int, 4>> got;
  for (const auto& m : d.merges) {
    if (m[0] == sheet) got.push_back({m[1], m[2], m[3], m[4]});
  }
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

inline void expect_widths(const XlsDump& d, int sheet, const std::vector<std::pair<int, double>>& want) {
  int count = 0;
  for (const auto& [key, width] : d.widths) count += key.first == sheet;
  EXPECT_EQ(count, static_cast<int>(want.size())) << "columns with a width";
  for (const auto& [col, width] : want) {
    auto it = d.widths.find({sheet, col});
    ASSERT_NE(it, d.widths.end()) << "no width for column " << col;
    EXPECT_NEAR(it->second, width, 1.0 / 256) << "column " << col;
  }
}

// Rows set by hand to the given heights.
inline void expect_heights(const XlsDump& d, int sheet, const std::vector<std::pair<int, double>>& want) {
  for (const auto& [row, height] : want) {
    auto it = d.heights.find({sheet, row});
    ASSERT_NE(it, d.heights.end()) << "no height for row " << row;
    EXPECT_EQ(it->second, height) << "row " << row;
    EXPECT_TRUE(d.custom_heights.count({sheet, row})) << "row " << row << " not set by hand";
  }
}

// A row that keeps the default height (readers size it to its text).
inline void expect_default_height(const XlsDump& d, int sheet, int row) {
  EXPECT_FALSE(d.custom_heights.count({sheet, row})) << "row " << row << " has a height of its own";
}

// Sessions: point 가 three times, point 나 once, point 다 twice; the means and the name only on a
// point's first row, as the page shows them.
inline void fill_sessions(FakeForm& form) {
  const char* names[] = {"가", "가", "가", "나", "다", "다"};
  form.grid2.SetRowCount(7);
  form.grid2x.SetRowCount(7);
  for (int j = 1; j <= 6; ++j) {
    const std::string name = cp949(std::string("측점") + names[j - 1]);
    const bool first = j == 1 || names[j - 1] != std::string(names[j - 2]);
    form.grid2.SetCell(grid2::kRowNumber, j, std::to_string(j));
    form.grid2.SetCell(grid2::kPointName, j, first ? name : "");
    for (int c = grid2::kSession; c <= grid2::kEllHeight; ++c) {
      form.grid2.SetCell(c, j, std::to_string(j) + ":" + std::to_string(c));
    }
    for (int c = grid2::kMeanN; c <= grid2::kMeanEllHeight; ++c) {
      form.grid2.SetCell(c, j, first ? std::to_string(j) + ":" + std::to_string(c) : "");
    }
    form.grid2.SetCell(grid2::kRemark, j, cp949("비고" + std::to_string(j)));
    form.grid2.SetCell(grid2::kPoint, j, name);
  }
  form.grid2x.SetCell(grid2::kPdop, 2, "X");        // the PDOP of session row 2 failed
  form.grid2x.SetCell(grid2::kPrecisionE, 5, "x");  // not exactly "X": no failure
  form.grid3.SetRowCount(4);
  for (int j = 1; j <= 3; ++j) {
    for (int c = grid3::kPointName; c <= grid3::kE; ++c) {
      form.grid3.SetCell(c, j, cp949("성과" + std::to_string(j) + "-" + std::to_string(c)));
    }
  }
}

inline void fill_vrs_header(FakeForm& form) {
  for (int n = 1; n <= 13; ++n) form.edits[n] = cp949("편집" + std::to_string(n));
  form.edits[11] = "1.500";
}

inline TCPTail control_point(const std::string& name, int no_item) {
  TCPTail p;
  set_text(p.PointName, cp949(name));
  set_text(p.Start, "2024-05-01 09:00:00");
  set_text(p.End, "2024-05-01 10:30:00");
  p.Answers[no_item] = 0;
  set_text(p.Remarks[no_item], cp949("확인 필요"));
  return p;
}

// The seven writers by a short name.
using WriterFunction = int (*)(const reports::ReportSource&, const std::string&, int*);
struct NamedWriter {
  const char* name;
  WriterFunction write;
};
inline constexpr NamedWriter kWriters[] = {
    {"grid", reports::WriteGridXls},
    {"survey_book", reports::WriteSurveyBookXls},
    {"elevation_book", reports::WriteElevationBookXls},
    {"network_rtk", reports::WriteNetworkRtkRecordXls},
    {"single_base_rtk", reports::WriteSingleBaseRtkRecordXls},
    {"control_point_vrs", reports::WriteControlPointVrsXls},
    {"survey_point_vrs", reports::WriteSurveyPointVrsXls},
};
inline void PrintTo(const NamedWriter& w, std::ostream* os) { *os << w.name; }

// Every field of the source filled: the sample each workbook is made from.
inline void fill_all(FakeForm& form) {
  form.dif4.Count = 9;
  fill_texts(form.dif4.Texts, 9);
  form.dif6.Count = 8;
  fill_texts(form.dif6.Texts, 8);
  form.dif7.Count = 13;
  fill_texts(form.dif7.Texts, 13);
  form.dif14.Count = 43;
  fill_texts(form.dif14.Texts, 43);
  fill_grid1(form.grid1, 3);
  fill_grid1(form.rtk_grid, 3);
  fill_sessions(form);
  fill_vrs_header(form);
  for (int n = 1; n <= 12; ++n) form.gridcl.SetCell(grid_cl::kItem, n, cp949("점검 항목 " + std::to_string(n)));
  form.points = {control_point("측점가", 0), control_point("측점나", 11)};
}

}  // namespace quorvi::test
