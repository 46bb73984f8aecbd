/*
 * Reads the main window's members directly through a const reference taken at construction. The
 * view therefore must not outlive the window, and each answer reflects the window's state at the
 * moment of the call.
 */
#include "main/report_view.h"

#include <QLineEdit>
#include <QRadioButton>

#include "main/tf1.h"
#include "main/vrs_header_edits.h"
#include "pages/data_views.h"
#include "survey/data_sets.h"

namespace quorvi {

const StringGrid& TF1ReportView::Grid1() const { return form_.Grid1; }
const RtkRecordRows& TF1ReportView::RtkRecordRows() const { return form_.RtkRows; }
const StringGrid& TF1ReportView::Grid2() const { return form_.Grid2; }
const StringGrid& TF1ReportView::Grid2X() const { return form_.Grid2X; }
const StringGrid& TF1ReportView::Grid3() const { return form_.Grid3; }
const StringGrid& TF1ReportView::GridCL() const { return form_.GridCL; }

// The field's table entry gives a pointer to a TF1 edit member, which is read through form_. Its
// text comes back as CP949 through TF1::Text, or empty for a null edit.
std::string TF1ReportView::VrsEdit(VrsHeaderField field) const { return TF1::Text(form_.*VrsHeaderEditOf(field).edit); }

// A null rb1 reads as unchecked.
bool TF1ReportView::Rb1Checked() const { return form_.rb1 != nullptr && form_.rb1->isChecked(); }

const DiF4& TF1ReportView::SurveyBookHeader() const { return form_.SurveyBookHeader; }
const DiF6& TF1ReportView::NetworkRtkHeader() const { return form_.NetworkRtkHeader; }
const DiF7& TF1ReportView::SingleBaseRtkHeader() const { return form_.SingleBaseRtkHeader; }
const DiF14& TF1ReportView::ElevationBookHeader() const { return form_.ElevationBookHeader; }

std::span<const TCPTail> TF1ReportView::ControlPoints() const {
  return std::span<const TCPTail>(ControlPointSet.Points.data(), Points(ControlPointSet).size());
}

std::string TF1ReportView::ProgramDir() const { return form_.ProgramDir.string(); }

}  // namespace quorvi
