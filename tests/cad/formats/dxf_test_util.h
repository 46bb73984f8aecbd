// Helpers of the DXF writer tests: groups as (code, value) pairs and the records among them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cad/formats/dxf/dxf_tag_sink.h"

namespace quorvi::dxftest {

using Pair = std::pair<int, std::string>;
using Pairs = std::vector<Pair>;

inline Pairs PairsOf(const TsgDXFVectorSink& sink) {
  Pairs out;
  for (const TsgDXFTag& t : sink.Tags()) out.emplace_back(t.Code, t.Value.value_or("<none>"));
  return out;
}

// Every record (from a 0 group up to the next) whose 0 group is `name`.
inline std::vector<Pairs> Records(const Pairs& all, const std::string& name) {
  std::vector<Pairs> found;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].first != 0 || all[i].second != name) continue;
    Pairs rec{all[i]};
    for (std::size_t j = i + 1; j < all.size() && all[j].first != 0; ++j) rec.push_back(all[j]);
    found.push_back(rec);
  }
  return found;
}

// The values of a code within a record, in order.
inline std::vector<std::string> Values(const Pairs& rec, int code) {
  std::vector<std::string> v;
  for (const Pair& p : rec)
    if (p.first == code) v.push_back(p.second);
  return v;
}

inline bool Has(const Pairs& rec, int code) { return !Values(rec, code).empty(); }

// The value after the 9 group naming a header variable (the first group after it).
inline Pairs HeaderVar(const Pairs& all, const std::string& name) {
  Pairs v;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].first != 9 || all[i].second != name) continue;
    for (std::size_t j = i + 1; j < all.size() && all[j].first != 9 && all[j].first != 0; ++j) v.push_back(all[j]);
    break;
  }
  return v;
}

// The groups of a section (between 2 name and ENDSEC).
inline Pairs Section(const Pairs& all, const std::string& name) {
  Pairs s;
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i] != Pair{0, "SECTION"} || all[i + 1] != Pair{2, name}) continue;
    for (std::size_t j = i + 2; j < all.size() && all[j] != Pair{0, "ENDSEC"}; ++j) s.push_back(all[j]);
    break;
  }
  return s;
}

}  // namespace quorvi::dxftest
