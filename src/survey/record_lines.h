// The line layouts of the records in the project files (see record_layout.h). Internal to
// src/survey; the tests use them to check that reader and writer agree field by field.
#pragma once

#include <span>

#include "survey/record_layout.h"
#include "survey/records.h"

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

// Makes head what a project file keeps of it: TH to the decimals the file writes, and each line
// break or '|' in its texts the blank the file writes in its place. Heads are merged by the head
// rule on what they hold once saved, so a read keeps the heads its project file opens with: two
// heads whose TH differ by 0.00100001 would be two in the read and one when the project opens.
void keep_as_saved(TGPSHead& head);

}  // namespace quorvi::survey_detail
