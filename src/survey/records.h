// The result records of the three data kinds. They are plain fixed-size structs copied bytewise;
// text fields are NUL-terminated CP949 strings in char arrays (see fixed_text.h).
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "platform/datetime.h"

namespace quorvi {

// One coordinate-system and connection header under which observations were measured.
struct TGPSHead {
  std::int32_t Connected = -1;  // 1 when a connection-ID line preceded the observation
  double TH = 0;
  char Ellipsoid[30] = {};
  char Projection[30] = {};
  char Origin[30] = {};
  char ConnectionId[30] = {};

  bool operator==(const TGPSHead&) const = default;
};

// One observed point of the cadastral or the public status kind.
struct TGPSData {
  std::int32_t HeadIndex = -1;  // index into the heads of the same data set
  char PointName[36] = {};
  double N = 0;
  double E = 0;
  double H = 0;
  double CoordValue4 = 0;  // fourth number of the coordinate line
  double Lat = 0;          // LLH line, stored as read
  double Lon = 0;
  double EllHeight = 0;
  double LlhValue4 = 0;
  double PrecN = 0;
  double PrecE = 0;
  double PrecH = 0;
  std::int32_t Mode = -1;  // solution-mode code
  std::int32_t Epochs = 0;
  double HDOP = 0;
  double VDOP = 0;
  double PDOP = 0;
  std::int32_t Satellites = 0;
  // 1 when a coordinate line preceded the observation in its file, so that N, E, H and
  // CoordValue4 are that line's; 0 when none did and they are no position (see HoldsCoordinates).
  // It stands in the four bytes the doubles' alignment leaves after Satellites: the record keeps
  // its size.
  std::int32_t CoordinatesRead = 1;
  TDateTime Start = 0;  // 0 when the file gives no time (see HoldsTime)
  TDateTime End = 0;    // 0 for an observation of fewer than 2 epochs
  double HdopLineValue = 0;
  char Remark[256] = {};

  bool operator==(const TGPSData&) const = default;
};

// Whether a start or end of an observation is a time the file gave. The readers leave 0 (day 0,
// 1899-12-30 00:00) where a file gives none: an observation without its HDOP line has neither, one
// of a single epoch has no end. A time read from a file always carries its date, so a real
// midnight (of any day a survey is made) is never 0.
constexpr bool HoldsTime(TDateTime value) { return value != TDateTime{}; }

// Whether N, E and H of an observation are a position its file gave. An observation read before
// the first coordinate line of its file has none; a real coordinate 0 (a local grid) is one.
constexpr bool HoldsCoordinates(const TGPSData& d) { return d.CoordinatesRead != 0; }

// Whether the DOPs and the satellite count of an observation are values its file gave: the HDOP
// line gives them together with the start, so an observation without a start (see HoldsTime) had
// no HDOP line and its zeros are no values. Project files keep the start, so the distinction
// comes back with them.
constexpr bool HoldsDops(const TGPSData& d) { return HoldsTime(d.Start); }

// The horizontal precision of an observation in metres: √(precision N² + precision E²).
inline double HorizontalPrecision(const TGPSData& d) { return std::sqrt(d.PrecN * d.PrecN + d.PrecE * d.PrecE); }

inline constexpr int kChecklistItems = 12;

// One public control point with its checklist answers.
struct TCPTail {
  char PointName[33];
  char Start[33];
  char End[33];
  double Lat;  // packed degrees D.MMSSsssss
  double Lon;
  double EllHeight;
  double N;
  double E;
  double PointValue6;
  double VarN;  // sample variance of the sessions about N, no square root
  double VarE;
  double VarH;
  std::int32_t Answers[kChecklistItems];  // 1 = yes, 0 = no
  char Remarks[kChecklistItems][33];
  std::int32_t SessionCount;

  TCPTail() { Clear(); }
  // All texts empty, numbers 0, every answer 1.
  void Clear();

  bool operator==(const TCPTail&) const = default;
};

// One observation session of a public control point.
struct TCPData2 {
  std::int32_t PointIndex = -1;  // index of the session's point; -1 until linked
  char ObsId[33] = {};           // "name-session" as read
  char PointName[33] = {};
  std::int32_t Session = 0;
  char Start[33] = {};
  char End[33] = {};
  double PDOP = 0;
  double HDOP = 0;
  double VDOP = 0;
  std::int32_t Epochs = 0;
  std::int32_t Satellites = 0;
  double PrecN = 0;
  double PrecE = 0;
  double PrecH = 0;
  double N = 0;
  double E = 0;
  double Field12 = 0;
  double Lat = 0;
  double Lon = 0;
  double EllHeight = 0;
  double Field16 = 0;
  double Field17 = 0;
  std::int32_t Mode = -1;
  char Field19[36] = {};
  std::int32_t Field20 = -1;
  char Remark[256] = {};

  bool operator==(const TCPData2&) const = default;
};

static_assert(std::is_trivially_copyable_v<TGPSHead> && std::is_standard_layout_v<TGPSHead>);
static_assert(std::is_trivially_copyable_v<TGPSData> && std::is_standard_layout_v<TGPSData>);
static_assert(std::is_trivially_copyable_v<TCPTail> && std::is_standard_layout_v<TCPTail>);
static_assert(std::is_trivially_copyable_v<TCPData2> && std::is_standard_layout_v<TCPData2>);

}  // namespace quorvi
