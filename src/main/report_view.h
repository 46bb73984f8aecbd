// The Qt-free view of the main window that the workbook writers read: its grids, the thirteen
// header edits of the VRS record page with the antenna-height choice, the four header records,
// the control points and the program folder.
#pragma once

#include "reports/report_source.h"

namespace quorvi {

class TF1;

class TF1ReportView final : public reports::ReportSource {
 public:
  explicit TF1ReportView(const TF1& form) : form_(form) {}

  const StringGrid& Grid1() const override;
  const quorvi::RtkRecordRows& RtkRecordRows() const override;
  const StringGrid& Grid2() const override;
  const StringGrid& Grid2X() const override;
  const StringGrid& Grid3() const override;
  const StringGrid& GridCL() const override;
  std::string VrsEdit(VrsHeaderField field) const override;
  bool Rb1Checked() const override;
  const DiF4& SurveyBookHeader() const override;
  const DiF6& NetworkRtkHeader() const override;
  const DiF7& SingleBaseRtkHeader() const override;
  const DiF14& ElevationBookHeader() const override;
  std::span<const TCPTail> ControlPoints() const override;
  std::string ProgramDir() const override;

 private:
  const TF1& form_;
};

}  // namespace quorvi
