#include "pages/rtk_record_rows.h"

#include "pages/data_views.h"
#include "pages/grid1.h"
#include "platform/numbers.h"

namespace quorvi {

void RtkRecordRows::Fill(const TMeasurementSet& set, std::string_view decimal_format) {
  set_ = &set;
  filled_ = Observations(set).size();
  decimal_format_ = decimal_format;
}

void RtkRecordRows::Clear() {
  set_ = nullptr;
  filled_ = 0;
}

std::string RtkRecordRows::Cell(int col, int row) const {
  const bool precision = col == grid1::kHorizontalPrecision || col == grid1::kVerticalPrecision;
  if (!precision || row < 1 || static_cast<std::size_t>(row) > filled_ || row >= grid1_->RowCount()) {
    return grid1_->Cell(col, row);
  }
  // A set that lost observations since the fill has no precision for the rows past its end:
  // Grid1's text there is in metres, not the centimetres the records head the column with.
  const auto observations = Observations(*set_);
  if (static_cast<std::size_t>(row) > observations.size()) return std::string();
  const TGPSData& d = observations[static_cast<std::size_t>(row) - 1];
  const double metres = col == grid1::kHorizontalPrecision ? HorizontalPrecision(d) : d.PrecH;
  return format_float(decimal_format_, metres * 100);  // centimetres
}

}  // namespace quorvi
