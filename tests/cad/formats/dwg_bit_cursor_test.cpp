// The DWG bit stream: hand-built bit strings for each field type, their short forms and edges, the
// compound values read through a reader object, and reads at the end of the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_object.h"
#include "cad/model/entity.h"
#include "dwg_test_bits.h"

namespace quorvi {
namespace {

class Bits final : public dwgtest::BitWriter<Bits> {};

double FromBits(std::uint64_t bits) {
  double d = 0.0;
  std::memcpy(&d, &bits, 8);
  return d;
}

struct IntCase {
  const char* name;
  Bits input;
  std::function<std::int64_t(TdwgBitCursor&)> read;
  std::int64_t expected;
  std::uint64_t consumed;
};

TEST(DwgBitCursor, IntegerFieldsAndTheirShortForms) {
  const auto bs = [](TdwgBitCursor& c) -> std::int64_t { return ReadBitShort(c); };
  const auto bl = [](TdwgBitCursor& c) -> std::int64_t { return ReadBitLong(c); };
  const auto bll = [](TdwgBitCursor& c) -> std::int64_t { return static_cast<std::int64_t>(ReadBitLongLong(c)); };
  const auto ot = [](TdwgBitCursor& c) -> std::int64_t { return ReadObjectType(c); };
  const std::vector<IntCase> cases = {
      {"B", Bits().bits("1"), [](TdwgBitCursor& c) -> std::int64_t { return ReadBit(c); }, 1, 1},
      {"BB", Bits().bits("10"), [](TdwgBitCursor& c) -> std::int64_t { return ReadBitPair(c); }, 2, 2},
      {"3B", Bits().bits("110"), [](TdwgBitCursor& c) -> std::int64_t { return ReadThreeBits(c); }, 6, 3},
      {"RC 0xFF", Bits().rc(0xFF), [](TdwgBitCursor& c) -> std::int64_t { return ReadRawChar(c); }, 255, 8},
      {"RS 0xFFFF is -1", Bits().rs(0xFFFF), [](TdwgBitCursor& c) -> std::int64_t { return ReadRawShort(c); }, -1, 16},
      {"RS little-endian", Bits().rs(0x1234), [](TdwgBitCursor& c) -> std::int64_t { return ReadRawShort(c); }, 0x1234, 16},
      {"RL", Bits().rl(0x89ABCDEF), [](TdwgBitCursor& c) -> std::int64_t { return ReadRawLong(c); },
       static_cast<std::int32_t>(0x89ABCDEF), 32},
      {"BS 00 + RS", Bits().bits("00").rs(0xFFFE), bs, -2, 18},
      {"BS 01 + RC", Bits().bits("01").rc(0xFF), bs, 255, 10},
      {"BS 10 is 0", Bits().bits("10"), bs, 0, 2},
      {"BS 11 is 256", Bits().bits("11"), bs, 256, 2},
      {"BL 00 + RL", Bits().bits("00").rl(0x12345678), bl, 0x12345678, 34},
      {"BL 01 + RC", Bits().bits("01").rc(0x80), bl, 0x80, 10},
      {"BL 10 is 0", Bits().bits("10"), bl, 0, 2},
      {"BL 11 is 0", Bits().bits("11"), bl, 0, 2},
      {"BLL count 0", Bits().bits("000"), bll, 0, 3},
      {"BLL count 3", Bits().bits("011").raw_bytes({0x01, 0x02, 0x03}), bll, 0x030201, 27},
      {"BLL count 7", Bits().bits("111").raw_bytes({1, 0, 0, 0, 0, 0, 0x80}), bll, 0x0080000000000001, 59},
      {"OT 00 + RC", Bits().bits("00").rc(0x30), ot, 0x30, 10},
      {"OT 01 + RC + 0x1F0", Bits().bits("01").rc(0x02), ot, 0x1F2, 10},
      {"OT 10 + RS", Bits().bits("10").rs(0x01F4), ot, 500, 18},
      {"OT 11 + RS", Bits().bits("11").rs(0x0201), ot, 513, 18},
      {"big-endian int64", Bits().raw_bytes({1, 2, 3, 4, 5, 6, 7, 8}),
       [](TdwgBitCursor& c) -> std::int64_t { return static_cast<std::int64_t>(ReadBigEndianInt64(c)); },
       0x0102030405060708, 64},
      {"modular unsigned", Bits().raw_bytes({0x81, 0x01}),
       [](TdwgBitCursor& c) -> std::int64_t { return static_cast<std::int64_t>(ReadBitModularUnsigned(c)); }, 129, 16},
  };
  for (const IntCase& c : cases) {
    // Every field is read at each of the eight bit positions within a byte.
    for (unsigned lead = 0; lead < 8; ++lead) {
      Bits input = Bits().bits(std::string(lead, '1'));
      const std::vector<std::uint8_t> tail = c.input.bytes();
      Bits whole = input;
      for (std::size_t i = 0; i < c.input.size(); ++i) whole.bits((tail[i / 8] & (0x80 >> (i % 8))) ? "1" : "0");
      const std::vector<std::uint8_t> bytes = whole.bytes();
      TdwgBitCursor cursor(bytes.data(), bytes.size(), lead);
      EXPECT_EQ(c.read(cursor), c.expected) << c.name << " at bit " << lead;
      EXPECT_EQ(cursor.Position() - lead, c.consumed) << c.name << " at bit " << lead;
    }
  }
}

struct DoubleCase {
  const char* name;
  Bits input;
  std::function<double(TdwgBitCursor&)> read;
  double expected;
  std::uint64_t consumed;
};

TEST(DwgBitCursor, DoubleFieldsShortFormsAndTheFilter) {
  const auto rd = [](TdwgBitCursor& c) { return ReadRawDouble(c); };
  const auto bd = [](TdwgBitCursor& c) { return ReadBitDouble(c); };
  const auto dd1 = [](TdwgBitCursor& c) { return ReadDefaultDouble(c, 1.0); };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<DoubleCase> cases = {
      {"RD", Bits().rd(-12.5), rd, -12.5, 64},
      {"RD 1e101 is kept", Bits().rd(1e101), rd, 1e101, 64},
      {"RD 1e102 is 0", Bits().rd(1e102), rd, 0.0, 64},
      {"RD -1e102 is 0", Bits().rd(-1e102), rd, 0.0, 64},
      {"RD NaN is 0", Bits().rd(nan), rd, 0.0, 64},
      {"RD infinity is 0", Bits().rd(inf), rd, 0.0, 64},
      {"BD 00 + RD", Bits().bits("00").rd(3.25), bd, 3.25, 66},
      {"BD 00 + NaN is 0", Bits().bits("00").rd(nan), bd, 0.0, 66},
      {"BD 01 is 1.0", Bits().bits("01"), bd, 1.0, 2},
      {"BD 10 is 0.0", Bits().bits("10"), bd, 0.0, 2},
      {"BD 11 is 0.0", Bits().bits("11"), bd, 0.0, 2},
      {"DD 00 is the default", Bits().bits("00"), dd1, 1.0, 2},
      // 1.0 is 00 00 00 00 00 00 F0 3F: bytes 6 and 7 stay whatever replaces the rest.
      {"DD 10 with zeros keeps 1.0", Bits().bits("10").raw_bytes({0, 0, 0, 0, 0, 0}), dd1, 1.0, 50},
      {"DD 01 replaces bytes 0-3", Bits().bits("01").raw_bytes({1, 0, 0, 0}), dd1,
       FromBits(0x3FF0000000000001), 34},
      {"DD 10 replaces bytes 4-5 then 0-3", Bits().bits("10").raw_bytes({0x00, 0x08, 2, 0, 0, 0}), dd1,
       FromBits(0x3FF0080000000002), 50},
      {"DD 11 is a full RD", Bits().bits("11").rd(-7.0), dd1, -7.0, 66},
      {"DD 11 above 1e101 is 0", Bits().bits("11").rd(5e101), dd1, 0.0, 66},
      {"DD 10 making NaN is 0", Bits().bits("10").raw_bytes({0xFF, 0xFF, 1, 0, 0, 0}),
       [](TdwgBitCursor& c) { return ReadDefaultDouble(c, FromBits(0x7FF0000000000000)); }, 0.0, 50},
  };
  for (const DoubleCase& c : cases) {
    const std::vector<std::uint8_t> bytes = c.input.bytes();
    TdwgBitCursor cursor(bytes.data(), bytes.size());
    EXPECT_EQ(c.read(cursor), c.expected) << c.name;
    EXPECT_EQ(cursor.Position(), c.consumed) << c.name;
  }
}

TEST(DwgBitCursor, ThicknessExtrusionAndPointsByVersion) {
  {
    const auto bytes = Bits().bits("1").bits("01").bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    EXPECT_EQ(ReadBitThickness(acR2000, c), 0.0);
    EXPECT_EQ(c.Position(), 1u);
    EXPECT_EQ(ReadBitThickness(acR14, c), 1.0);  // R14: a plain BD
  }
  {
    const auto bytes = Bits().bits("0").bits("00").rd(2.5).bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    EXPECT_EQ(ReadBitThickness(acR2010, c), 2.5);
  }
  {
    // 2000: a leading 1 is the default extrusion without reading more.
    const auto bytes = Bits().bits("1").bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    const TFPoint p = ReadBitExtrusion(acR2000, c);
    EXPECT_EQ(p.Z, 1.0);
    EXPECT_EQ(c.Position(), 1u);
  }
  {
    // R14 reads three BD whatever the first bit: "10" "10" "01" is (0, 0, 1) in six bits.
    const auto bytes = Bits().bits("10 10 01").bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    const TFPoint p = ReadBitExtrusion(acR14, c);
    EXPECT_EQ(p.X, 0.0);
    EXPECT_EQ(p.Y, 0.0);
    EXPECT_EQ(p.Z, 1.0);
    EXPECT_EQ(c.Position(), 6u);
  }
  {
    const auto bytes = Bits().bits("0").bits("01").bits("00").rd(-3.0).bits("10").bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    const TFPoint p = ReadBitExtrusion(acR2004, c);
    EXPECT_EQ(p.X, 1.0);
    EXPECT_EQ(p.Y, -3.0);
    EXPECT_EQ(p.Z, 0.0);
  }
  {
    const auto bytes = Bits().rd(1).rd(2).rd(1).rd(2).rd(3).bits("01 10").bits("01 01 10").bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    const TFPoint a = Read2RawDouble(c);
    const TFPoint b = Read3RawDouble(c);
    const TFPoint e = Read2BitDouble(c);
    const TFPoint f = Read3BitDouble(c);
    EXPECT_EQ(a.X + a.Y + a.Z, 3.0);
    EXPECT_EQ(b.X + 10 * b.Y + 100 * b.Z, 321.0);
    EXPECT_EQ(e.X, 1.0);
    EXPECT_EQ(e.Y, 0.0);
    EXPECT_EQ(e.Z, 0.0);
    EXPECT_EQ(f.X + f.Y + f.Z, 2.0);
    EXPECT_EQ(c.Position(), 5u * 64 + 10);
  }
}

TEST(DwgBitCursor, UnalignedBytesTakeTheNextBytesLeadingBits) {
  const std::vector<std::uint8_t> data = {0x12, 0x34, 0x56};
  TdwgBitCursor c(data.data(), data.size(), 4);
  std::uint8_t out[2] = {};
  ReadBitBytes(c, out, 2);
  EXPECT_EQ(out[0], 0x23);
  EXPECT_EQ(out[1], 0x45);
  EXPECT_EQ(c.Position(), 20u);
  SkipBitsBack(c, 20);
  EXPECT_EQ(c.Position(), 0u);
  EXPECT_THROW(SkipBitsBack(c, 1), EdwgError);
}

// Every read of n bits (0 to 64) from every bit of buffers of 1 to 24 bytes gives the bits one at a
// time would: reads that lie within a word of the buffer and reads at its end alike. A read that
// would pass the end raises the reader's error and leaves the cursor where it was.
TEST(DwgBitCursor, EveryReadIsTheBitsOneAtATime) {
  std::uint32_t seed = 0x9E3779B9u;
  std::vector<std::uint8_t> data(24);
  for (std::uint8_t& b : data) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  const auto bitAt = [&](std::uint64_t pos) { return (data[pos >> 3] >> (7 - (pos & 7))) & 1u; };
  for (std::size_t size = 1; size <= data.size(); ++size) {
    const std::uint64_t end = size * 8;
    for (std::uint64_t start = 0; start <= end; ++start) {
      for (unsigned n = 0; n <= 64; ++n) {
        TdwgBitCursor c(data.data(), size, start);
        if (start + n > end) {
          EXPECT_THROW(c.TakeBits(n), EdwgError) << size << " bytes, bit " << start << ", " << n << " bits";
          EXPECT_EQ(c.Position(), start);
          continue;
        }
        std::uint64_t expected = 0;
        for (unsigned i = 0; i < n; ++i) expected = expected << 1 | bitAt(start + i);
        ASSERT_EQ(c.TakeBits(n), expected) << size << " bytes, bit " << start << ", " << n << " bits";
        ASSERT_EQ(c.Position(), start + n);
      }
    }
  }
}

// Every read that would pass the end of the buffer raises the reader's error; the cursor then
// reads nothing beyond the buffer (the sanitizers see to that).
TEST(DwgBitCursor, ReadsPastTheEndRaiseTheReadersError) {
  const std::vector<std::uint8_t> data = {0x00, 0xFF};
  const std::vector<std::function<void(TdwgBitCursor&)>> reads = {
      [](TdwgBitCursor& c) { ReadRawLong(c); },
      [](TdwgBitCursor& c) { ReadRawDouble(c); },
      [](TdwgBitCursor& c) { ReadBitLong(c); },           // 00 + RL
      [](TdwgBitCursor& c) { ReadBitLongLong(c); },       // count 0, then more bits than remain
      [](TdwgBitCursor& c) { ReadAnsiText(c); },
      [](TdwgBitCursor& c) { ReadBigEndianInt64(c); },
      [](TdwgBitCursor& c) { std::uint8_t b[3]; ReadBitBytes(c, b, 3); },
      [](TdwgBitCursor& c) { for (int i = 0; i < 17; ++i) ReadBit(c); },
  };
  for (std::size_t i = 0; i < reads.size(); ++i) {
    TdwgBitCursor c(data.data(), data.size(), i == 3 ? 8 : 0);
    if (i == 3) {
      // "111" would ask for seven bytes.
      TdwgBitCursor d(data.data(), data.size(), 8);
      try {
        ReadBitLongLong(d);
        ADD_FAILURE() << "BLL past the end";
      } catch (const EdwgError& e) {
        EXPECT_STREQ(e.what(), "DWG file header is corrupted");
      }
      continue;
    }
    try {
      reads[i](c);
      ADD_FAILURE() << "read " << i << " passed the end";
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), "DWG file header is corrupted");
    }
  }
  // A position set beyond the buffer reads nothing.
  TdwgBitCursor far(data.data(), data.size(), 1000);
  EXPECT_THROW(ReadBit(far), EdwgError);
  EXPECT_EQ(far.BitsLeft(), 0u);
}

TEST(DwgBitCursor, BitsLeftAndBoundedUnicodeTexts) {
  const std::vector<std::uint8_t> data(16, 0);
  TdwgBitCursor c(data.data(), data.size(), 10);
  EXPECT_TRUE(HasBitsLeft(c, 20, 9));
  EXPECT_FALSE(HasBitsLeft(c, 20, 10));
  EXPECT_FALSE(HasBitsLeft(c, 10, 0));
  EXPECT_FALSE(HasBitsLeft(c, (std::uint64_t{1} << 32) + 20, 0));  // a different upper half

  // "AB" in a bounded stream; the same bytes with the end cut after the first character.
  const auto bytes = Bits().bits("01").rc(2).rs('A').rs('B').bytes();
  TdwgBitCursor t(bytes.data(), bytes.size());
  EXPECT_EQ(ReadBoundedUnicodeText(t, 42), u"AB");
  TdwgBitCursor cut(bytes.data(), bytes.size());
  EXPECT_EQ(ReadBoundedUnicodeText(cut, 26), u"A");
  TdwgBitCursor none(bytes.data(), bytes.size());
  EXPECT_EQ(ReadBoundedUnicodeText(none, 8), u"");
  EXPECT_EQ(none.Position(), 0u);
}

TEST(DwgBitCursor, ByteAlignedModularNumbers) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::int64_t mc;
    std::size_t mc_length;
  };
  const Case mc_cases[] = {
      {{0x05}, 5, 1},
      {{0x45}, -5, 1},                  // bit 6 of the last byte is the sign
      {{0x82, 0x01}, 130, 2},           // 2 + (1 << 7)
      {{0x82, 0x41}, -130, 2},
      {{0xFF, 0xFF, 0xFF, 0x3F}, (std::int64_t{1} << 27) - 1, 4},
  };
  for (const Case& c : mc_cases) {
    const std::uint8_t* p = c.bytes.data();
    EXPECT_EQ(ReadModularChar(p, c.bytes.data() + c.bytes.size()), c.mc);
    EXPECT_EQ(static_cast<std::size_t>(p - c.bytes.data()), c.mc_length);
  }
  {
    const std::vector<std::uint8_t> ms = {0x01, 0x80, 0x02, 0x00};  // 1 + (2 << 15)
    const std::uint8_t* p = ms.data();
    EXPECT_EQ(ReadModularShort(p, ms.data() + ms.size()), 1u + (2u << 15));
    EXPECT_EQ(p, ms.data() + 4);
  }
  {
    const std::vector<std::uint8_t> v = {0xE5, 0x8E, 0x26};  // 624485
    const std::uint8_t* p = v.data();
    EXPECT_EQ(ReadUnsignedVarInt(p, v.data() + v.size()), 624485u);
  }
  {
    // Ten bytes of continuation: groups beyond bit 63 are dropped, nothing overflows.
    std::vector<std::uint8_t> v(11, 0xFF);
    v.back() = 0x01;
    const std::uint8_t* p = v.data();
    EXPECT_EQ(ReadUnsignedVarInt(p, v.data() + v.size()), std::numeric_limits<std::uint64_t>::max());
  }
  // A number cut off by the end of the data.
  const std::vector<std::uint8_t> cut = {0x81, 0x81};
  const std::uint8_t* p = cut.data();
  EXPECT_THROW(ReadModularChar(p, cut.data() + cut.size()), EdwgError);
  p = cut.data();
  EXPECT_THROW(ReadModularShort(p, cut.data() + 1), EdwgError);
  p = cut.data();
  EXPECT_THROW(ReadUnsignedVarInt(p, cut.data() + cut.size()), EdwgError);
}

TEST(DwgBitCursor, HandlesAbsoluteAndRelativeToTheReference) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint64_t reference;
    int code;
    std::uint64_t handle;
  };
  const Case cases[] = {
      {{0x80}, 0x10, 8, 0x0F},             // code 8: reference - 1
      {{0x60}, 0x10, 6, 0x11},             // code 6: reference + 1
      {{0x61, 0x7F}, 0x10, 6, 0x11},       // a stored byte does not change it
      {{0xC1, 0x05}, 0x10, 12, 0x0B},      // code 12: reference - value
      {{0xA1, 0x05}, 0x10, 10, 0x15},      // code 10: reference + value
      {{0x50}, 0x10, 5, 0},                // code 5 with no bytes: none
      {{0x32, 0x01, 0x02}, 0x10, 3, 0x102},  // bytes most significant first
      {{0x07, 1, 2, 3, 4, 5, 6, 7}, 0, 0, 0x01020304050607},
      {{0x08, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 0, 0x0102030405060708},
      // More bytes than a handle holds: the last eight.
      {{0x0A, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 0, 0x0102030405060708},
  };
  for (const Case& c : cases) {
    TdwgBitCursor cursor(c.bytes.data(), c.bytes.size());
    int code = -1;
    EXPECT_EQ(ReadHandle(cursor, code, nullptr, c.reference), c.handle);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(cursor.Position(), c.bytes.size() * 8);
    // The same handle from every other bit of a byte.
    for (unsigned shift = 1; shift < 8; ++shift) {
      std::vector<std::uint8_t> shifted(c.bytes.size() + 1, 0);
      for (std::size_t i = 0; i < c.bytes.size(); ++i) {
        shifted[i] = static_cast<std::uint8_t>(shifted[i] | c.bytes[i] >> shift);
        shifted[i + 1] = static_cast<std::uint8_t>(c.bytes[i] << (8 - shift));
      }
      TdwgBitCursor at(shifted.data(), shifted.size(), shift);
      EXPECT_EQ(ReadHandle(at, code, nullptr, c.reference), c.handle) << "from bit " << shift;
      EXPECT_EQ(at.Position(), shift + c.bytes.size() * 8);
    }
  }
  // A byte count beyond the data.
  const std::vector<std::uint8_t> cut = {0x03, 0x01};
  TdwgBitCursor cursor(cut.data(), cut.size());
  int code = 0;
  EXPECT_THROW(ReadHandle(cursor, code, nullptr, 0), EdwgError);
}

TEST(DwgBitCursor, AnsiAndUnicodeTexts) {
  {
    const auto bytes = Bits().bits("01").rc(4).raw_bytes({'A', 'B', 'C', 0}).bits("01").rc(3).raw_bytes({'A', 'B', 'C'}).bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    EXPECT_EQ(ReadAnsiText(c), "ABC");
    EXPECT_EQ(ReadAnsiText(c), "ABC");
  }
  {
    // Text bytes are kept as they are; a count of 0 is an empty text.
    const auto bytes = Bits().bits("01").rc(2).raw_bytes({0xB0, 0xA1}).bits("10").bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    EXPECT_EQ(ReadAnsiText(c), "\xB0\xA1");
    EXPECT_EQ(ReadAnsiText(c), "");
  }
  {
    const auto bytes = Bits().bits("01").rc(2).rs(0xAC00).rs('x').bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    EXPECT_EQ(ReadUnicodeText(c), u"\uAC00x");
  }
  // Counts are unsigned: texts of 32,768 units and more are read whole, and the field after them
  // is read from its own place; a count the data cannot hold is an error, not an empty text.
  {
    Bits bits;
    bits.bits("00").rs(40000).raw_bytes(std::vector<std::uint8_t>(40000, 'x')).bits("01").rc(1).raw_bytes({'Z'});
    bits.bits("00").rs(33000);
    for (int i = 0; i < 33000; ++i) bits.rs(0xAC00);
    bits.bits("01").rc(1).rs('z').bits("00").rs(0xFFFF).raw_bytes({'y'});
    const auto bytes = bits.bytes();
    TdwgBitCursor c(bytes.data(), bytes.size());
    EXPECT_EQ(ReadAnsiText(c), std::string(40000, 'x'));
    EXPECT_EQ(ReadAnsiText(c), "Z");
    EXPECT_EQ(ReadUnicodeText(c), std::u16string(33000, u'\uAC00'));
    EXPECT_EQ(ReadUnicodeText(c), u"z");
    EXPECT_THROW(ReadAnsiText(c), EdwgError);
  }
}

TEST(DwgBitCursor, VariableTextsFollowTheVersion) {
  // Before 2007: a T from the given cursor, even with an object.
  const auto t = Bits().bits("01").rc(3).raw_bytes({'a', '\t', 'b'}).bytes();
  TdwgObject r2004(acR2004);
  TdwgBitCursor c(t.data(), t.size());
  EXPECT_EQ(ReadEscapedText(&r2004, c), "a^Ib");
  EXPECT_EQ(c.Position(), 2u + 8 + 24);

  // From 2007: a TU from the object's string stream converted to the system code page; the
  // given cursor does not move.
  const auto tu = Bits().bits("01").rc(3).rs(0xAC00).rs('\n').rs(0).bytes();  // "가\n\0"
  TdwgObject r2007(acR2007);
  r2007.StrCursor = TdwgBitCursor(tu.data(), tu.size());
  TdwgBitCursor main(t.data(), t.size());
  EXPECT_EQ(ReadEscapedText(&r2007, main), "\xB0\xA1^J");
  EXPECT_EQ(main.Position(), 0u);
  // Without an object a 2007 text is a T from the cursor.
  EXPECT_EQ(ReadVariableText(nullptr, main), "a\tb");
}

TEST(DwgBitCursor, ColoursByVersionAndColourWord) {
  struct Case {
    const char* name;
    TsgDWGVersion version;
    Bits input;
    TColor expected;
  };
  const Case cases[] = {
      {"R2000 index", acR2000, Bits().bits("01").rc(1), IntToColor(1)},
      {"R2000 index 256", acR2000, Bits().bits("11"), clByLayer},
      {"2004 RGB", acR2004, Bits().bits("01").rc(5).bits("00").rl(0xC2FF8000).rc(0), static_cast<TColor>(0x0080FF)},
      {"2004 0xC0 is by layer", acR2004, Bits().bits("01").rc(5).bits("00").rl(0xC0000001).rc(0), clByLayer},
      {"2004 0xC1 is by block", acR2004, Bits().bits("01").rc(5).bits("00").rl(0xC1000000).rc(0), clByBlock},
      {"2004 0xC3 is an index", acR2004, Bits().bits("01").rc(5).bits("00").rl(0xC3000003).rc(0), IntToColor(3)},
      {"2004 names are read and dropped", acR2004,
       Bits().bits("01").rc(5).bits("00").rl(0xC3000002).rc(3).bits("01").rc(1).rc('n').bits("01").rc(1).rc('b'),
       IntToColor(2)},
  };
  for (const Case& c : cases) {
    Bits input = c.input;
    input.bits("10101010");  // a marker after the colour
    const auto bytes = input.bytes();
    TdwgObject object(c.version);
    TdwgBitCursor cursor(bytes.data(), bytes.size());
    EXPECT_EQ(ReadColor(object, cursor), c.expected) << c.name;
    EXPECT_EQ(ReadRawChar(cursor), 0xAA) << c.name;
  }
  const auto rgb = Bits().bits("10").bits("00").rl(0x00112233).rc(7).bytes();
  TdwgBitCursor cursor(rgb.data(), rgb.size());
  EXPECT_EQ(ReadRGBColor(cursor), static_cast<TColor>(0x332211));
}

TEST(DwgBitCursor, LineWeightIndexes) {
  const std::pair<int, double> cases[] = {{0, 0.0},  {1, 0.05},  {7, 0.25}, {23, 2.11}, {24, -1.0},
                                          {29, -1.0}, {30, -2.0}, {31, -3.0}, {40, -1.0}, {255, -1.0}};
  for (const auto& [index, mm] : cases) EXPECT_DOUBLE_EQ(DwgLineWeightIndexToMM(index), mm) << index;
}

TEST(DwgBitCursor, TableEntryHeadersByVersion) {
  {
    // R2000: BL reactors, name, the referenced bit, BS xref index, the xref-dependent bit.
    const auto bytes = Bits().bits("10").bits("01").rc(2).raw_bytes({'L', '1'}).bits("1").bits("10").bits("1").bytes();
    TdwgObject object(acR2000);
    TdwgBitCursor c(bytes.data(), bytes.size());
    int flags = 0;
    std::string name;
    ReadTableEntryHeader(object, c, flags, name);
    EXPECT_EQ(name, "L1");
    EXPECT_EQ(flags, 64 | 16);
  }
  {
    // R14: an RL first.
    const auto bytes = Bits().rl(0).bits("10").bits("01").rc(1).rc('Z').bits("0").bits("10").bits("1").bytes();
    TdwgObject object(acR14);
    TdwgBitCursor c(bytes.data(), bytes.size());
    int flags = 0;
    std::string name;
    ReadTableEntryHeader(object, c, flags, name);
    EXPECT_EQ(name, "Z");
    EXPECT_EQ(flags, 16);
  }
  {
    // 2007: the name from the string stream and the flags as one BS.
    const auto strings = Bits().bits("01").rc(1).rs('Q').bytes();
    const auto bytes = Bits().bits("10").bits("0").bits("01").rc(0x30).bytes();
    TdwgObject object(acR2007);
    object.StrCursor = TdwgBitCursor(strings.data(), strings.size());
    TdwgBitCursor c(bytes.data(), bytes.size());
    int flags = 0;
    std::string name;
    ReadTableEntryHeader(object, c, flags, name);
    EXPECT_EQ(name, "Q");
    EXPECT_EQ(flags, 0x30);
  }
}

TEST(DwgBitCursor, OwnedHandlesAndSkippedHandles) {
  {
    const auto bytes = Bits().rc(0x31).rc(0x20).rc(0x80).bytes();  // first 0x20, last = 0x41 - 1
    TdwgObject object(acR2000);
    object.Handle = 0x41;
    TdwgBitCursor c(bytes.data(), bytes.size());
    ReadOwnedHandles(c, object);
    EXPECT_EQ(object.FirstOwned, 0x20u);
    EXPECT_EQ(object.LastOwned, 0x40u);
    EXPECT_FALSE(object.OwnedHandles.has_value());
  }
  {
    const auto bytes = Bits().rc(0x41).rc(0x2A).rc(0x60).rc(0x41).rc(0x30).bytes();
    TdwgObject object(acR2004);
    object.Handle = 0x2A;
    object.OwnedCount = 3;
    TdwgBitCursor c(bytes.data(), bytes.size());
    ReadOwnedHandles(c, object);
    ASSERT_TRUE(object.OwnedHandles.has_value());
    EXPECT_EQ(*object.OwnedHandles, (std::vector<std::uint64_t>{0x2A, 0x2B, 0x30}));
    EXPECT_EQ(object.FirstOwned, 0x2Au);
    EXPECT_EQ(object.LastOwned, 0x30u);
  }
  {
    // A count the data cannot hold is refused before anything is reserved.
    const auto bytes = Bits().rc(0x41).rc(0x2A).bytes();
    TdwgObject object(acR2004);
    object.OwnedCount = 1 << 30;
    TdwgBitCursor c(bytes.data(), bytes.size());
    EXPECT_THROW(ReadOwnedHandles(c, object), EdwgError);
  }
  {
    // Before 2004 handles are skipped up to the one with code 3; from 2004 exactly `count`.
    const auto bytes = Bits().rc(0x41).rc(1).rc(0x41).rc(2).rc(0x31).rc(3).rc(0xAA).bytes();
    TdwgObject old(acR2000);
    TdwgBitCursor c(bytes.data(), bytes.size());
    old.SkipHandles(c, 0);
    EXPECT_EQ(ReadRawChar(c), 0xAA);
    TdwgObject recent(acR2004);
    TdwgBitCursor d(bytes.data(), bytes.size());
    recent.SkipHandles(d, 2);
    EXPECT_EQ(d.Position(), 32u);
    TdwgBitCursor e(bytes.data(), bytes.size());
    EXPECT_THROW(recent.SkipHandles(e, 100), EdwgError);
  }
  {
    // From 2007 the handles come from the object's handle stream.
    const auto handles = Bits().rc(0x60).bytes();
    const std::vector<std::uint8_t> empty = {0};
    TdwgObject object(acR2007);
    object.Handle = 7;
    object.HndCursor = TdwgBitCursor(handles.data(), handles.size());
    TdwgBitCursor c(empty.data(), empty.size());
    int code = 0;
    EXPECT_EQ(ReadHandle(c, code, &object, object.Handle), 8u);
    EXPECT_EQ(c.Position(), 0u);
    EXPECT_EQ(object.HndCursor.Position(), 8u);
  }
}

// The string stream of a 2007 object is found from the end of its data.
TEST(DwgBitCursor, StringStreamsFoundFromTheEndOfTheData) {
  // Data of 64 bits: text "A" (BS 01 + RC 1 + RS) at bit 4, then the size RS and the flag bit.
  Bits data = Bits().bits("1010");
  data.bits("01").rc(1).rs('A');                 // 26 bits of string data, bits 4..29
  data.bits(std::string(64 - 4 - 26 - 17, '0'));  // padding up to the size field
  data.rs(26 + static_cast<std::uint16_t>(64 - 4 - 26 - 17)).bits("1");
  ASSERT_EQ(data.size(), 64u);
  data.rc(0x51);  // the handle stream: code 5, one byte
  data.rc(0x99);
  const auto bytes = data.bytes();

  TdwgBitCursor main(bytes.data(), bytes.size());
  TdwgBitCursor str, hnd;
  Init2007ObjectData(0, main, false, 64, str, hnd);
  EXPECT_EQ(str.Position(), 4u);
  EXPECT_EQ(hnd.Position(), 64u);
  EXPECT_EQ(ReadUnicodeText(str), u"A");
  int code = 0;
  EXPECT_EQ(ReadHandle(hnd, code, nullptr, 0), 0x99u);

  // A flag bit of 0: no strings, the string cursor at the flag.
  Bits plain = Bits().bits(std::string(63, '1')).bits("0");
  const auto plain_bytes = plain.bytes();
  TdwgBitCursor at(plain_bytes.data(), plain_bytes.size());
  Init2010ObjectData(at, 64, str, hnd);
  EXPECT_EQ(str.Position(), 63u);

  // A size with bit 15 set takes its high part from the 16 bits before it.
  Bits big = Bits().bits(std::string(7, '0'));
  big.rs(0x0000).rs(0x8000 | 20).bits("1");  // 20 bits of strings, no high part
  const auto big_bytes = big.bytes();
  std::uint64_t start = 0;
  TdwgBitCursor image(big_bytes.data(), big_bytes.size());
  EXPECT_THROW(Read2007StrDataLength(image, 0, 40, start), EdwgError);  // 20 > 7 bits of room
  Bits fits = Bits().bits(std::string(20, '0'));
  fits.rs(0x0000).rs(0x8000 | 20).bits("1");
  const auto fits_bytes = fits.bytes();
  TdwgBitCursor fits_image(fits_bytes.data(), fits_bytes.size());
  EXPECT_EQ(Read2007StrDataLength(fits_image, 0, 53, start), 20u);
  EXPECT_EQ(start, 0u);

  // A data size beyond the buffer, or one with no room for the size field, is corrupt.
  EXPECT_THROW(Read2007StrDataLength(image, 0, 1000, start), EdwgError);
  const auto flag_only = Bits().bits("1").bytes();
  TdwgBitCursor tiny(flag_only.data(), flag_only.size());
  EXPECT_THROW(Read2007StrDataLength(tiny, 0, 1, start), EdwgError);
}

}  // namespace
}  // namespace quorvi
