/*
 * Builds the common frame of the workbook writers: document_sheets sets the default font and adds
 * three sheets, set_document_page and set_column_widths fix the page and columns, title_rows puts
 * a merged title row over a merged spacer row, make_format turns one FormatSpec value into a book
 * format, and put and put_area write a text into the first cell of an area and then merge it.
 */
#include "reports/workbook_frame.h"

#include <stdexcept>

#include "platform/codepage.h"

namespace quorvi::reports {

xls::Sheet& document_sheets(xls::Book& book) {
  book.SetDefaultFont(cp949("맑은 고딕"), 11);
  xls::Sheet* first = book.AddSheet("Sheet1");
  book.AddSheet("Sheet2");
  book.AddSheet("Sheet3");
  // The check comes only after all three AddSheet calls, so Sheet2 and Sheet3 are requested even
  // when Sheet1 was refused; inside run_writer's build the throw ends as kException.
  if (first == nullptr) throw std::logic_error("a fresh book refused its first sheet");
  return *first;
}

void set_document_page(xls::Sheet& sheet, bool landscape, double side_margin) {
  sheet.SetPaper(xls::kPaperA4);
  sheet.SetLandscape(landscape);
  sheet.SetHeader("", 0.315);
  sheet.SetFooter("", 0.315);
  sheet.SetMarginTop(0.748);
  sheet.SetMarginBottom(0.748);
  sheet.SetMarginLeft(side_margin);
  sheet.SetMarginRight(side_margin);
}

void set_column_widths(xls::Sheet& sheet, std::initializer_list<ColumnWidth> widths) {
  for (const ColumnWidth& w : widths) sheet.SetColumnWidth(w.first, w.last, w.width);
}

void title_rows(xls::Sheet& sheet, std::string_view title, const xls::Format* format, int last_col,
                double second_height) {
  sheet.SetRowHeight(0, 30.75);
  put(sheet, 0, 0, last_col, title, format);
  sheet.SetRowHeight(1, second_height);
  sheet.Merge(1, 1, 0, last_col);
}

const xls::Format* make_format(xls::Book& book, const FormatSpec& spec) {
  xls::Format* f = book.AddFormat();
  // A refused format returns nullptr with none of the spec's attributes applied.
  if (f == nullptr) return nullptr;
  if (spec.font) f->SetFont(spec.font);
  if (spec.align_h >= 0) f->SetAlignH(spec.align_h);
  if (spec.align_v >= 0) f->SetAlignV(spec.align_v);
  f->SetBorderLeft(spec.left);
  f->SetBorderRight(spec.right);
  f->SetBorderTop(spec.top);
  f->SetBorderBottom(spec.bottom);
  if (spec.wrap) f->SetWrap(true);
  if (spec.num_format >= 0) f->SetNumFormat(spec.num_format);
  if (spec.fill) f->SetFillPattern(spec.fill);
  if (spec.fill_colour >= 0) f->SetPatternColour(spec.fill_colour);
  return f;
}

void put(xls::Sheet& sheet, int row, int col, int last_col, std::string_view text, const xls::Format* format) {
  put_area(sheet, row, row, col, last_col, text, format);
}

void put_area(xls::Sheet& sheet, int row, int last_row, int col, int last_col, std::string_view text,
              const xls::Format* format) {
  // The text goes into the area's top-left cell, the one cell whose content a merged area shows.
  sheet.WriteText(row, col, text, format);
  sheet.Merge(row, last_row, col, last_col);
}

}  // namespace quorvi::reports
