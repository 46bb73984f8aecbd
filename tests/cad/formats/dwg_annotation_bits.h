// The bit string writer of the annotation readers' tests (dimensions, leaders, hatches, images,
// solids, multilines, proxies), and little-endian byte strings for proxy graphics.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dwg_test_bits.h"

namespace quorvi::dwgannot {

class Bits final : public dwgtest::BitWriter<Bits> {};

using Source = dwgtest::BitSource;

// Little-endian byte strings (proxy graphics, binary modeller data).
class Bytes {
 public:
  Bytes& u8(std::uint8_t v) {
    b_.push_back(v);
    return *this;
  }
  Bytes& u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8)); }
  Bytes& i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return u16(static_cast<std::uint16_t>(u)).u16(static_cast<std::uint16_t>(u >> 16));
  }
  Bytes& f64(double d) {
    std::uint8_t x[8];
    std::memcpy(x, &d, 8);
    for (const std::uint8_t c : x) u8(c);
    return *this;
  }
  Bytes& p3(double x, double y, double z) { return f64(x).f64(y).f64(z); }
  Bytes& text(const std::string& s) {
    for (const char c : s) u8(static_cast<std::uint8_t>(c));
    return *this;
  }
  Bytes& append(const std::vector<std::uint8_t>& v) {
    b_.insert(b_.end(), v.begin(), v.end());
    return *this;
  }
  std::size_t size() const { return b_.size(); }
  const std::vector<std::uint8_t>& get() const { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

}  // namespace quorvi::dwgannot
