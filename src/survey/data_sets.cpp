/*
 * Defines the three program-wide data sets, resets for both set kinds, and the head rule used to
 * keep each measurement set's heads unique. find_or_add_head scans the heads linearly with
 * heads_equal, and FindOrAddHead and FindOrAddStatusHead apply it to the cadastral and status
 * sets.
 */
#include "survey/data_sets.h"

#include <cmath>
#include <cstring>

#include "platform/codepage.h"
#include "survey/fixed_text.h"

namespace quorvi {

TMeasurementSet CadastralSet;
TMeasurementSet StatusSet;
TControlPointSet ControlPointSet;

void TMeasurementSet::Clear() {
  Heads.clear();
  Observations.clear();
  HeadCount = 0;
  ObservationCount = 0;
}

void TControlPointSet::Clear() {
  // Every byte of each text array is zeroed, not only the first, so a cleared set leaves no old
  // text behind its terminator.
  std::memset(Ellipsoid, 0, sizeof Ellipsoid);
  std::memset(Projection, 0, sizeof Projection);
  std::memset(Origin, 0, sizeof Origin);
  // The storage goes back as well: a large file's sessions take hundreds of megabytes.
  decltype(Points)().swap(Points);
  decltype(Sessions)().swap(Sessions);
  PointCount = 0;
  SessionCount = 0;
}

bool heads_equal(const TGPSHead& a, const TGPSHead& b) {
  if (!(std::fabs(a.TH - b.TH) <= kHeadThTolerance)) return false;
  return ascii_iequal(text_of(a.Ellipsoid), text_of(b.Ellipsoid)) &&
         ascii_iequal(text_of(a.Projection), text_of(b.Projection)) &&
         ascii_iequal(text_of(a.Origin), text_of(b.Origin)) &&
         ascii_iequal(text_of(a.ConnectionId), text_of(b.ConnectionId));
}

std::int32_t find_or_add_head(TMeasurementSet& set, const TGPSHead& head) {
  // The count is stored before the search, so a match found early still leaves HeadCount equal to
  // Heads.size().
  set.HeadCount = static_cast<std::int32_t>(set.Heads.size());
  for (std::size_t i = 0; i < set.Heads.size(); ++i) {
    if (heads_equal(set.Heads[i], head)) return static_cast<std::int32_t>(i);
  }
  set.Heads.push_back(head);
  set.HeadCount = static_cast<std::int32_t>(set.Heads.size());
  // The new head's index is the count minus one: with three heads already stored, the appended one
  // gets index 3.
  return set.HeadCount - 1;
}

std::int32_t FindOrAddHead(const TGPSHead& head) { return find_or_add_head(CadastralSet, head); }
std::int32_t FindOrAddStatusHead(const TGPSHead& head) { return find_or_add_head(StatusSet, head); }

}  // namespace quorvi
