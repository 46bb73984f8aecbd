// The line layouts of the records in the project files (see record_layout.h). Internal to
// src/survey; the tests use them to check that reader and writer agree field by field.
#pragma once

#include <span>

#include "survey/record_layout.h"

namespace quorvi::survey_detail {

// TGPSHead: "Connected|TH", "Ellipsoid|Projection|Origin|ConnectionId".
std::span<const LineDef> head_lines();
// TGPSData: eight lines, the last one the remark by itself.
std::span<const LineDef> observation_lines();
// TCPTail: three lines of values, then twelve "answer|remark" lines.
std::span<const LineDef> control_point_lines();
// TCPData2: six lines; the version 1.1 layout differs in its second line (no HDOP, VDOP).
std::span<const LineDef> session_lines();
std::span<const LineDef> session_lines_v11();

}  // namespace quorvi::survey_detail
