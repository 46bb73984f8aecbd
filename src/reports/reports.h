// The seven workbook writers: each builds one document of the main window as an .xls workbook
// from a ReportSource and saves it at path. Result: 1 saved; 0 the book refused an operation or
// the save failed (the file at path is then left as it was); -9 an exception escaped while the
// book was built or saved (the book is released). They catch everything. system_error (when
// given) receives the system's reason of a failed write (an errno value), else 0.
#pragma once

#include <string>

#include "reports/report_source.h"

namespace quorvi::reports {

// Survey data list: Grid1 as it stands, header row included, without formats.
int WriteGridXls(const ReportSource& form, const std::string& path, int* system_error = nullptr);
// Cover of the satellite survey book (DiF4).
int WriteSurveyBookXls(const ReportSource& form, const std::string& path, int* system_error = nullptr);
// Elevation computation book (DiF14) with the pictures P1.bmp and P2.bmp of the program folder.
int WriteElevationBookXls(const ReportSource& form, const std::string& path, int* system_error = nullptr);
// Network-RTK observation record (DiF6 and Grid1).
int WriteNetworkRtkRecordXls(const ReportSource& form, const std::string& path, int* system_error = nullptr);
// Single-base-RTK observation record (DiF7 and Grid1).
int WriteSingleBaseRtkRecordXls(const ReportSource& form, const std::string& path, int* system_error = nullptr);
// VRS record, results table and checklist of the public control-point kind.
int WriteControlPointVrsXls(const ReportSource& form, const std::string& path, int* system_error = nullptr);
// VRS record and results table of the public status kind.
int WriteSurveyPointVrsXls(const ReportSource& form, const std::string& path, int* system_error = nullptr);

}  // namespace quorvi::reports
