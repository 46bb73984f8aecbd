/*
 * Defines, as constant tables, the line layouts the project files use for heads, observations,
 * control points and sessions, and hands them out as spans for write_line and read_line. Each
 * table lists the fields of one line in file order with their offset, width, kind and decimals,
 * and the tables of a record list its lines in the order they stand in the file. The control
 * point's twelve checklist lines are built at compile time. keep_as_saved gives a head the
 * rounding of TH and the replacement of '|', CR and LF that a save applies.
 */
#include "survey/record_lines.h"

#include <array>
#include <cstddef>

#include "platform/numbers.h"
#include "survey/records.h"

namespace quorvi::survey_detail {
namespace {

// One-letter aliases of the decimal counts keep the tables short: P plain values, A angles, T
// date-times, V variances.
constexpr int P = kPlainDecimals;
constexpr int A = kAngleDecimals;
constexpr int T = kDateTimeDecimals;
constexpr int V = kVarianceDecimals;

// ---- TGPSHead ----
constexpr FieldDef kHead1[] = {QUORVI_INT_FIELD(TGPSHead, Connected), QUORVI_REAL_FIELD(TGPSHead, TH, P)};
constexpr FieldDef kHead2[] = {QUORVI_TEXT_FIELD(TGPSHead, Ellipsoid), QUORVI_TEXT_FIELD(TGPSHead, Projection),
                               QUORVI_TEXT_FIELD(TGPSHead, Origin), QUORVI_TEXT_FIELD(TGPSHead, ConnectionId)};
constexpr LineDef kHeadLines[] = {kHead1, kHead2};

// ---- TGPSData ----
constexpr FieldDef kObs1[] = {QUORVI_INT_FIELD(TGPSData, HeadIndex), QUORVI_TEXT_FIELD(TGPSData, PointName)};
// The coordinate line of an observation read before any coordinate line of its file is "|||".
constexpr FieldDef kObs2[] = {QUORVI_HELD_REAL_FIELD(TGPSData, N, P, CoordinatesRead),
                              QUORVI_HELD_REAL_FIELD(TGPSData, E, P, CoordinatesRead),
                              QUORVI_HELD_REAL_FIELD(TGPSData, H, P, CoordinatesRead),
                              QUORVI_HELD_REAL_FIELD(TGPSData, CoordValue4, P, CoordinatesRead)};
constexpr FieldDef kObs3[] = {QUORVI_REAL_FIELD(TGPSData, Lat, A), QUORVI_REAL_FIELD(TGPSData, Lon, A),
                              QUORVI_REAL_FIELD(TGPSData, EllHeight, P), QUORVI_REAL_FIELD(TGPSData, LlhValue4, P)};
constexpr FieldDef kObs4[] = {QUORVI_REAL_FIELD(TGPSData, PrecN, P), QUORVI_REAL_FIELD(TGPSData, PrecE, P),
                              QUORVI_REAL_FIELD(TGPSData, PrecH, P)};
constexpr FieldDef kObs5[] = {QUORVI_INT_FIELD(TGPSData, Mode), QUORVI_INT_FIELD(TGPSData, Epochs)};
constexpr FieldDef kObs6[] = {QUORVI_REAL_FIELD(TGPSData, HDOP, P), QUORVI_REAL_FIELD(TGPSData, VDOP, P),
                              QUORVI_REAL_FIELD(TGPSData, PDOP, P)};
// Start and End are TDateTime numbers, so they take the date-time decimals while the HDOP value
// keeps four.
constexpr FieldDef kObs7[] = {QUORVI_INT_FIELD(TGPSData, Satellites), QUORVI_REAL_FIELD(TGPSData, Start, T),
                              QUORVI_REAL_FIELD(TGPSData, End, T), QUORVI_REAL_FIELD(TGPSData, HdopLineValue, P)};
// A layout of one text field: the writer puts the remark out whole and the reader takes the whole
// line, '|' included.
constexpr FieldDef kObs8[] = {QUORVI_TEXT_FIELD(TGPSData, Remark)};
constexpr LineDef kObservationLines[] = {kObs1, kObs2, kObs3, kObs4, kObs5, kObs6, kObs7, kObs8};

// ---- TCPTail ----
constexpr FieldDef kPoint1[] = {QUORVI_TEXT_FIELD(TCPTail, PointName), QUORVI_TEXT_FIELD(TCPTail, Start),
                                QUORVI_TEXT_FIELD(TCPTail, End)};
constexpr FieldDef kPoint2[] = {QUORVI_REAL_FIELD(TCPTail, Lat, A),       QUORVI_REAL_FIELD(TCPTail, Lon, A),
                                QUORVI_REAL_FIELD(TCPTail, EllHeight, P), QUORVI_REAL_FIELD(TCPTail, N, P),
                                QUORVI_REAL_FIELD(TCPTail, E, P),         QUORVI_REAL_FIELD(TCPTail, PointValue6, P)};
// The variances keep ten decimals, and the session count closes the line as an int.
constexpr FieldDef kPoint3[] = {QUORVI_REAL_FIELD(TCPTail, VarN, V), QUORVI_REAL_FIELD(TCPTail, VarE, V),
                                QUORVI_REAL_FIELD(TCPTail, VarH, V), QUORVI_INT_FIELD(TCPTail, SessionCount)};

// Builds the checklist lines: line k holds Answers[k] and Remarks[k], the offsets stepping by 4
// bytes and by one remark's 33 bytes; for k = 2 that is Answers + 8 and Remarks + 66.
constexpr std::array<std::array<FieldDef, 2>, kChecklistItems> make_checklist() {
  // Value-initialised so that every element is defined during constant evaluation before the loop
  // fills it.
  std::array<std::array<FieldDef, 2>, kChecklistItems> lines{};
  for (std::size_t k = 0; k < kChecklistItems; ++k) {
    lines[k][0] = FieldDef{offsetof(TCPTail, Answers) + k * sizeof(std::int32_t), sizeof(std::int32_t),
                           FieldKind::Int32, 0};
    lines[k][1] = FieldDef{offsetof(TCPTail, Remarks) + k * sizeof(TCPTail::Remarks[0]), sizeof(TCPTail::Remarks[0]),
                           FieldKind::Text, 0};
  }
  return lines;
}
constexpr auto kChecklist = make_checklist();

// Joins the three value lines and the twelve checklist lines into fifteen layouts, in file order.
constexpr std::array<LineDef, 3 + kChecklistItems> make_point_lines() {
  std::array<LineDef, 3 + kChecklistItems> lines{};
  lines[0] = kPoint1;
  lines[1] = kPoint2;
  lines[2] = kPoint3;
  for (std::size_t k = 0; k < kChecklistItems; ++k) lines[3 + k] = kChecklist[k];
  return lines;
}
// The spans in this array point into kPoint1 to kPoint3 and kChecklist, all of which live as long
// as the program.
constexpr auto kControlPointLines = make_point_lines();

// ---- TCPData2 ----
constexpr FieldDef kSession1[] = {QUORVI_INT_FIELD(TCPData2, PointIndex), QUORVI_TEXT_FIELD(TCPData2, ObsId),
                                  QUORVI_TEXT_FIELD(TCPData2, PointName), QUORVI_INT_FIELD(TCPData2, Session)};
constexpr FieldDef kSession2[] = {QUORVI_TEXT_FIELD(TCPData2, Start),   QUORVI_TEXT_FIELD(TCPData2, End),
                                  QUORVI_REAL_FIELD(TCPData2, PDOP, P), QUORVI_REAL_FIELD(TCPData2, HDOP, P),
                                  QUORVI_REAL_FIELD(TCPData2, VDOP, P), QUORVI_INT_FIELD(TCPData2, Epochs),
                                  QUORVI_INT_FIELD(TCPData2, Satellites)};
// The version 1.1 session line has no HDOP and VDOP. A record read with this layout keeps whatever
// those two members held before the read.
constexpr FieldDef kSession2V11[] = {QUORVI_TEXT_FIELD(TCPData2, Start), QUORVI_TEXT_FIELD(TCPData2, End),
                                     QUORVI_REAL_FIELD(TCPData2, PDOP, P), QUORVI_INT_FIELD(TCPData2, Epochs),
                                     QUORVI_INT_FIELD(TCPData2, Satellites)};
constexpr FieldDef kSession3[] = {QUORVI_REAL_FIELD(TCPData2, PrecN, P), QUORVI_REAL_FIELD(TCPData2, PrecE, P),
                                  QUORVI_REAL_FIELD(TCPData2, PrecH, P), QUORVI_REAL_FIELD(TCPData2, N, P),
                                  QUORVI_REAL_FIELD(TCPData2, E, P),     QUORVI_REAL_FIELD(TCPData2, Field12, P)};
constexpr FieldDef kSession4[] = {QUORVI_REAL_FIELD(TCPData2, Lat, A), QUORVI_REAL_FIELD(TCPData2, Lon, A)};
constexpr FieldDef kSession5[] = {QUORVI_REAL_FIELD(TCPData2, EllHeight, P), QUORVI_REAL_FIELD(TCPData2, Field16, P),
                                  QUORVI_REAL_FIELD(TCPData2, Field17, P), QUORVI_INT_FIELD(TCPData2, Mode)};
constexpr FieldDef kSession6[] = {QUORVI_TEXT_FIELD(TCPData2, Field19), QUORVI_INT_FIELD(TCPData2, Field20),
                                  QUORVI_TEXT_FIELD(TCPData2, Remark)};
// The current and version 1.1 session layouts differ only in their second line.
constexpr LineDef kSessionLines[] = {kSession1, kSession2, kSession3, kSession4, kSession5, kSession6};
constexpr LineDef kSessionLinesV11[] = {kSession1, kSession2V11, kSession3, kSession4, kSession5, kSession6};

}  // namespace

// Each accessor returns a span over a static table, so the span stays valid for the program's
// lifetime.
std::span<const LineDef> head_lines() { return kHeadLines; }
std::span<const LineDef> observation_lines() { return kObservationLines; }
std::span<const LineDef> control_point_lines() { return kControlPointLines; }
std::span<const LineDef> session_lines() { return kSessionLines; }
std::span<const LineDef> session_lines_v11() { return kSessionLinesV11; }

void keep_as_saved(TGPSHead& head) {
  // Puts TH through the same fixed formatting to kHead1[1].decimals (four) that the writer uses,
  // then reads it back, so the head compares as it will after a save and a reload.
  head.TH = read_double(format_fixed(head.TH, kHead1[1].decimals));
  for (auto* text : {&head.Ellipsoid, &head.Projection, &head.Origin, &head.ConnectionId}) {
    for (char& c : *text) {
      // Stops at the terminator, so the bytes after it stay unchanged and the whole array still
      // compares the same way.
      if (c == '\0') break;
      // The replacement field_text makes when the texts are written.
      if (c == '\r' || c == '\n' || c == '|') c = ' ';
    }
  }
}

}  // namespace quorvi::survey_detail
