#include "main/report_view.h"

#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "main/tf1.h"
#include "survey/data_sets.h"

namespace quorvi {

const StringGrid& TF1ReportView::Grid1() const { return form_.Grid1; }
const StringGrid& TF1ReportView::Grid2() const { return form_.Grid2; }
const StringGrid& TF1ReportView::Grid2X() const { return form_.Grid2X; }
const StringGrid& TF1ReportView::Grid3() const { return form_.Grid3; }
const StringGrid& TF1ReportView::GridCL() const { return form_.GridCL; }

std::string TF1ReportView::VrsEdit(int number) const {
  const std::array<const QLineEdit*, 13> edits = {form_.Edit1, form_.Edit2,  form_.Edit3,  form_.Edit4, form_.Edit5,
                                                  form_.Edit6, form_.Edit7,  form_.Edit8,  form_.Edit9, form_.Edit10,
                                                  form_.Edit11, form_.Edit12, form_.Edit13};
  if (number < 1 || number > 13) return {};
  return TF1::Text(edits[static_cast<std::size_t>(number - 1)]);
}

bool TF1ReportView::Rb1Checked() const { return form_.rb1 != nullptr && form_.rb1->isChecked(); }

const DiF4& TF1ReportView::SurveyBookHeader() const { return form_.SurveyBookHeader; }
const DiF6& TF1ReportView::NetworkRtkHeader() const { return form_.NetworkRtkHeader; }
const DiF7& TF1ReportView::SingleBaseRtkHeader() const { return form_.SingleBaseRtkHeader; }
const DiF14& TF1ReportView::ElevationBookHeader() const { return form_.ElevationBookHeader; }

std::span<const TCPTail> TF1ReportView::ControlPoints() const {
  // Never beyond the points that exist, whatever the stored count says.
  const auto count = static_cast<std::size_t>(std::max(ControlPointSet.PointCount, 0));
  return std::span<const TCPTail>(ControlPointSet.Points.data(), std::min(count, ControlPointSet.Points.size()));
}

std::string TF1ReportView::ProgramDir() const { return form_.ProgramDir.string(); }

}  // namespace quorvi
