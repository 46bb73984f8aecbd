// The rows of the two RTK observation records: Grid1's rows and columns, but the horizontal and
// vertical precision in centimetres (metres × 100, in Grid1's decimal format), as the records'
// "정밀도(cm)" heads them, computed from the observations rather than from Grid1's rounded texts.
//
// Only those two columns differ from Grid1, so the rows keep no copy of anything: every other cell
// is read from Grid1, and the two precisions are computed from the filled set's observations when
// a record reads them. Opening a measurement file thus costs one grid fill, not two, and nothing
// per observation beyond it; a record page formats only the rows it shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/string_grid.h"
#include "survey/data_sets.h"

namespace quorvi {

class RtkRecordRows {
 public:
  // Rows over `grid1`, which must outlive them; no set yet.
  explicit RtkRecordRows(const StringGrid& grid1) : grid1_(&grid1) {}
  // Rows belong to one grid: a copy would read the other's.
  RtkRecordRows(const RtkRecordRows&) = delete;
  RtkRecordRows& operator=(const RtkRecordRows&) = delete;

  // Reads the precisions of the set's observations from now on, shown in `decimal_format`; made
  // with the fill of Grid1 from the same set, which must outlive the rows or their next Fill or
  // Clear and keep the observations the fill found.
  void Fill(const TMeasurementSet& set, std::string_view decimal_format);
  // No set: every cell reads Grid1's.
  void Clear();

  // Grid1's row count, header row included.
  int RowCount() const { return grid1_->RowCount(); }
  // The text of a cell: a precision column of an observation row in centimetres; any other cell
  // (and a row the last fill did not reach) as Grid1 holds it; "" outside Grid1.
  std::string Cell(int col, int row) const;

 private:
  const StringGrid* grid1_;               // not owned
  const TMeasurementSet* set_ = nullptr;  // not owned; the last fill's
  std::size_t filled_ = 0;                // observations the last fill found: rows 1 to filled_
  std::string decimal_format_;
};

}  // namespace quorvi
