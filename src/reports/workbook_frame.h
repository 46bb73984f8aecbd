// What the seven workbook writers share: the result codes and the catch-all around building and
// saving a book, the document sheets and page setup, cell formats given as one value, and writing
// a text into a merged area.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "xls/xls.h"

namespace quorvi::reports {

inline constexpr int kSaved = 1;
inline constexpr int kNotSaved = 0;
inline constexpr int kException = -9;

// Builds a book with build(book) and saves it at path: kSaved, kNotSaved when the book refused
// an operation or the save failed, kException when anything was thrown (the book is released).
// system_error (when given) receives the system's reason of a failed write, else 0.
template <class Build>
int run_writer(const std::string& path, int* system_error, Build&& build) {
  if (system_error != nullptr) *system_error = 0;
  try {
    xls::Book book;
    build(book);
    return book.Save(path, system_error) ? kSaved : kNotSaved;
  } catch (...) {
    return kException;
  }
}

// The frame of the five document writers: default font "맑은 고딕" 11 and the sheets Sheet1 to
// Sheet3; returns Sheet1, which holds the document.
xls::Sheet& document_sheets(xls::Book& book);

// A4, header and footer "" with margin 0.315, top and bottom margins 0.748, the given side
// margins, landscape or portrait.
void set_document_page(xls::Sheet& sheet, bool landscape, double side_margin);

// Columns first to last of one width, in characters.
struct ColumnWidth {
  int first, last;
  double width;
};
void set_column_widths(xls::Sheet& sheet, std::initializer_list<ColumnWidth> widths);

// The title of a sheet in row 0 (30.75 points high) and an empty row 1 of the given height, both
// merged over columns 0 to last_col.
void title_rows(xls::Sheet& sheet, std::string_view title, const xls::Format* format, int last_col,
                double second_height);

// A cell format: -1 leaves an attribute at the format's default.
struct FormatSpec {
  const xls::Font* font = nullptr;
  int align_h = -1;
  int align_v = -1;
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool wrap = false;
  int num_format = -1;
  int fill = 0;
  int fill_colour = -1;
};
const xls::Format* make_format(xls::Book& book, const FormatSpec& spec);

// Writes text at (row, col) and merges columns col to last_col of the row (nothing to merge when
// last_col is col).
void put(xls::Sheet& sheet, int row, int col, int last_col, std::string_view text, const xls::Format* format);
// Writes text at (row, col) and merges rows row to last_row and columns col to last_col.
void put_area(xls::Sheet& sheet, int row, int last_row, int col, int last_col, std::string_view text,
              const xls::Format* format);

}  // namespace quorvi::reports
