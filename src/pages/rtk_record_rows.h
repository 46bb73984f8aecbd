// The rows of the two RTK observation records: Grid1's rows and columns, but the horizontal and
// vertical precision in centimetres (metres × 100, in Grid1's decimal format), as the records'
// "정밀도(cm)" heads them, computed from the observations rather than from Grid1's rounded texts.
//
// Only those two columns differ from Grid1, so the rows keep nothing else: every other cell is
// read from Grid1, and the two precisions are kept as numbers and written out when a record reads
// them. Opening a measurement file thus costs one grid fill, not two, and a record page formats
// only the rows it shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/string_grid.h"
#include "survey/data_sets.h"

namespace quorvi {

class RtkRecordRows {
 public:
  // Rows over `grid1`, which must outlive them; no precisions yet.
  explicit RtkRecordRows(const StringGrid& grid1) : grid1_(&grid1) {}
  // Rows belong to one grid: a copy would read the other's.
  RtkRecordRows(const RtkRecordRows&) = delete;
  RtkRecordRows& operator=(const RtkRecordRows&) = delete;

  // Keeps the precisions of every observation of the set, to be shown in `decimal_format`; made
  // with the fill of Grid1 from the same set.
  void Fill(const TMeasurementSet& set, std::string_view decimal_format);
  // No precisions: every cell reads Grid1's.
  void Clear();

  // Grid1's row count, header row included.
  int RowCount() const { return grid1_->RowCount(); }
  // The text of a cell: a precision column of an observation row in centimetres; any other cell
  // (and a row the last fill did not reach) as Grid1 holds it; "" outside Grid1.
  std::string Cell(int col, int row) const;

 private:
  struct Precisions {
    double horizontal = 0;  // metres
    double vertical = 0;
  };

  const StringGrid* grid1_;          // not owned
  std::vector<Precisions> precisions_;  // of rows 1, 2, …
  std::string decimal_format_;
};

}  // namespace quorvi
