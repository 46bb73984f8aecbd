// The survey data list: Grid1 as the page shows it, header row included, without formats.
#include "pages/grid1.h"
#include "reports/reports.h"
#include "reports/workbook_frame.h"

namespace quorvi::reports {

int WriteGridXls(const ReportSource& form, const std::string& path, int* system_error) {
  return run_writer(path, system_error, [&](xls::Book& book) {
    xls::Sheet& sheet = document_sheets(book);
    const StringGrid& grid = form.Grid1();
    // The row numbers of the page are left out: the sheet starts with the point names. Every row
    // is written: a list past the sheet's last row is refused by the book, and the export then
    // fails as a whole.
    for (int r = 0; r < grid.RowCount(); ++r) {
      for (int c = grid1::kPointName; c < grid.ColCount(); ++c) {
        sheet.WriteText(r, c - grid1::kPointName, grid.Cell(c, r));
      }
    }
  });
}

}  // namespace quorvi::reports
