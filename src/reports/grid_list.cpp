// The survey data list: Grid1 as the page shows it, header row included, without formats.
#include "reports/reports.h"
#include "reports/workbook_frame.h"

namespace quorvi::reports {

int WriteGridXls(const ReportSource& form, const std::string& path) {
  return run_writer(path, [&](xls::Book& book) {
    xls::Sheet& sheet = document_sheets(book);
    const StringGrid& grid = form.Grid1();
    // Column 0 holds the row numbers of the page and is left out. Every row is written: a list
    // past the sheet's last row is refused by the book, and the export then fails as a whole.
    for (int r = 0; r < grid.RowCount(); ++r) {
      for (int c = 1; c < grid.ColCount(); ++c) sheet.WriteText(r, c - 1, grid.Cell(c, r));
    }
  });
}

}  // namespace quorvi::reports
