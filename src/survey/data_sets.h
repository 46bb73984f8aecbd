// The data sets that hold the loaded results, and the three program-wide sets of the data kinds.
// The counts are stored values: whoever changes an array stores its count, and every consumer
// iterates to the count.
#pragma once

#include <cstdint>
#include <vector>

#include "survey/large_pages.h"
#include "survey/record_array.h"
#include "survey/records.h"

namespace quorvi {

// One run of measurements (cadastral or public status kind).
struct TMeasurementSet {
  // Unique under heads_equal. A file may start a head before every observation: the heads, like
  // the observations, are stored where they stay rather than copied as the array grows.
  RecordArray<TGPSHead> Heads;
  std::int32_t HeadCount = 0;
  RecordArray<TGPSData> Observations;  // file order; a measurement file may hold 100,000 and more
  std::int32_t ObservationCount = 0;

  // Erases heads and observations; both counts 0.
  void Clear();
};

// The public control-point kind.
struct TControlPointSet {
  char Ellipsoid[30] = {};
  char Projection[30] = {};
  char Origin[30] = {};
  // A control-point file may hold hundreds of thousands of sessions: the arrays take large pages.
  std::vector<TCPTail, LargePageAllocator<TCPTail>> Points;  // file order
  std::int32_t PointCount = 0;
  std::vector<TCPData2, LargePageAllocator<TCPData2>> Sessions;  // by point, then by session number
  std::int32_t SessionCount = 0;

  // Empties the three texts, erases points and sessions; both counts 0.
  void Clear();
};

// The program-wide data sets; they start empty and live until exit.
extern TMeasurementSet CadastralSet;
extern TMeasurementSet StatusSet;
extern TControlPointSet ControlPointSet;

// The head rule: TH within 0.001 and the four texts equal with single-byte ASCII letters folded
// (a CP949 trail byte is never folded, so different Hangul syllables stay different). The
// connection flag is not compared. A TH that is not a finite number is within no tolerance, so
// such a head equals no head, itself included.
bool heads_equal(const TGPSHead& a, const TGPSHead& b);

// The TH tolerance of the head rule: |a.TH - b.TH| <= kHeadThTolerance, the difference as the
// machine computes it. Two decimal values 0.001 apart can differ by a hair more than 0.001 in
// binary; the tiny allowance keeps such heads one head.
inline constexpr double kHeadThTolerance = 0.001 + 1e-9;

// The index of the first head of the set equal to head, appending a copy when there is none.
// Leaves HeadCount equal to the number of heads. It searches the heads one by one: to look up the
// heads of a whole file, use a HeadLookup (head_lookup.h), which gives the same indexes.
std::int32_t find_or_add_head(TMeasurementSet& set, const TGPSHead& head);

// find_or_add_head on CadastralSet and on StatusSet.
std::int32_t FindOrAddHead(const TGPSHead& head);
std::int32_t FindOrAddStatusHead(const TGPSHead& head);

}  // namespace quorvi
