#include "pages/rtk_record_rows.h"

#include <cmath>

#include "pages/data_views.h"
#include "pages/grid1.h"
#include "platform/numbers.h"

namespace quorvi {

void RtkRecordRows::Fill(const TMeasurementSet& set, std::string_view decimal_format) {
  precisions_.clear();
  const auto observations = Observations(set);
  precisions_.reserve(observations.size());
  for (const TGPSData& d : observations) {
    precisions_.push_back({std::sqrt(d.PrecN * d.PrecN + d.PrecE * d.PrecE), d.PrecH});
  }
  decimal_format_ = decimal_format;
}

void RtkRecordRows::Clear() {
  precisions_.clear();
  precisions_.shrink_to_fit();
}

std::string RtkRecordRows::Cell(int col, int row) const {
  const bool precision = col == grid1::kHorizontalPrecision || col == grid1::kVerticalPrecision;
  if (!precision || row < 1 || static_cast<std::size_t>(row) > precisions_.size() || row >= grid1_->RowCount()) {
    return grid1_->Cell(col, row);
  }
  const Precisions& p = precisions_[static_cast<std::size_t>(row) - 1];
  const double metres = col == grid1::kHorizontalPrecision ? p.horizontal : p.vertical;
  return format_float(decimal_format_, metres * 100);  // centimetres
}

}  // namespace quorvi
