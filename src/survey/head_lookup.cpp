#include "survey/head_lookup.h"

#include <cmath>

#include "platform/codepage.h"
#include "survey/fixed_text.h"

namespace quorvi {

HeadLookup::HeadLookup(TMeasurementSet& set) : set_(set) {
  for (std::size_t i = 0; i < set_.Heads.size(); ++i) {
    const TGPSHead& head = set_.Heads[i];
    if (std::isfinite(head.TH)) heads_of_texts(head).emplace(head.TH, static_cast<std::int32_t>(i));
  }
}

HeadLookup::ThIndex& HeadLookup::heads_of_texts(const TGPSHead& head) {
  // Equal folded texts are what ascii_iequal calls equal: both fold single-byte letters only, never
  // a trail byte. A text ends at its first NUL, so NUL separates them without ambiguity.
  key_.clear();
  for (const std::string_view text :
       {text_of(head.Ellipsoid), text_of(head.Projection), text_of(head.Origin), text_of(head.ConnectionId)}) {
    key_ += ascii_lower(text);
    key_ += '\0';
  }
  return by_texts_.try_emplace(key_, &nodes_).first->second;
}

std::int32_t HeadLookup::find_or_add(const TGPSHead& head) {
  set_.HeadCount = static_cast<std::int32_t>(set_.Heads.size());
  ThIndex* same_texts = nullptr;
  if (std::isfinite(head.TH)) {
    same_texts = &heads_of_texts(head);
    // A head within the tolerance has its TH in [TH - 2 tolerance, TH + 2 tolerance], however the
    // bounds and the difference round; the rule itself decides inside. Heads added through the
    // lookup are more than the tolerance apart, so only a few lie in that range; of those that
    // match, the first in order is the one.
    const double reach = 2 * kHeadThTolerance;
    const double last_th = head.TH + reach;
    std::int32_t first = -1;
    for (auto it = same_texts->lower_bound(head.TH - reach); it != same_texts->end() && it->first <= last_th; ++it) {
      if ((first < 0 || it->second < first) && heads_equal(set_.Heads[static_cast<std::size_t>(it->second)], head)) {
        first = it->second;
      }
    }
    if (first >= 0) return first;
  }
  set_.Heads.push_back(head);
  set_.HeadCount = static_cast<std::int32_t>(set_.Heads.size());
  if (same_texts) same_texts->emplace(head.TH, set_.HeadCount - 1);
  return set_.HeadCount - 1;
}

}  // namespace quorvi
