// The 2004, 2007 and 2010 drawings of the shared fixtures rebuilt into the 2000 layout, and damaged
// copies of them made in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_page_checks.h"
#include "cad/formats/dwg/dwg_object.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/formats/dwg/sections_2004.h"
#include "cad/formats/dwg/sections_2007.h"
#include "cad/formats/dwg_2007_order.h"

namespace quorvi {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rebuild = std::function<Bytes(const std::uint8_t*, std::size_t)>;

const std::filesystem::path kDwgDir = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

Bytes LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr std::uint8_t kHeaderSentinel[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                              0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
constexpr std::uint8_t kHeaderEnd[16] = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                         0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
constexpr std::uint8_t kClassesSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                               0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
constexpr std::uint8_t kClassesEnd[16] = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                          0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};

struct Kind {
  const char* version;
  std::size_t locators;
  TsgDWGVersion dwg_version;
  Rebuild rebuild;
};

const Kind k2004{"AC1018", 6, acR2004, [](const std::uint8_t* f, std::size_t n) { return RebuildDwg2004(f, n); }};
const Kind k2007{"AC1021", 6, acR2007, [](const std::uint8_t* f, std::size_t n) { return RebuildDwg2007(f, n); }};
const Kind k2010{"AC1024", 6, acR2010, [](const std::uint8_t* f, std::size_t n) { return RebuildDwg2010(f, n); }};

struct Drawing {
  std::filesystem::path path;
  const Kind* kind;
};

// The sample drawing of each version and the small one-entity drawings beside it.
std::vector<Drawing> AllDrawings() {
  std::vector<Drawing> all = {{kDwgDir / "example_2004.dwg", &k2004},
                              {kDwgDir / "example_2007.dwg", &k2007},
                              {kDwgDir / "example_2010.dwg", &k2010}};
  const std::pair<const char*, const Kind*> folders[] = {{"2004", &k2004}, {"2007", &k2007}, {"2010", &k2010}};
  for (const auto& [folder, kind] : folders) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kDwgDir / folder)) {
      if (entry.path().extension() == ".dwg") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) all.push_back({file, kind});
  }
  return all;
}

#define SKIP_WITHOUT_FIXTURES()                                                        \
  if (!std::filesystem::exists(kDwgDir)) GTEST_SKIP() << "no shared fixtures at " << kDwgDir

bool Starts(const std::uint8_t* p, const std::uint8_t (&pattern)[16]) { return std::memcmp(p, pattern, 16) == 0; }

// The sections of every fixture come out whole: the header and classes sections between their
// sentinels at the places their own size fields give, and the object map as a chain of blocks
// that ends inside its section.
TEST(DwgSections, FixturesRebuildIntoWholeSections) {
  SKIP_WITHOUT_FIXTURES();
  for (const Drawing& d : AllDrawings()) {
    SCOPED_TRACE(d.path.string());
    const Bytes file = LoadFile(d.path);
    ASSERT_EQ(std::string(file.begin(), file.begin() + 6), d.kind->version);
    const Bytes image = d.kind->rebuild(file.data(), file.size());
    ASSERT_EQ(std::string(image.begin(), image.begin() + 6), d.kind->version);
    const auto locators = ReadDwgImageLocators(image);
    ASSERT_EQ(locators.size(), d.kind->locators);
    std::size_t expected_offset = kDwgImageHeaderSize;
    for (std::size_t i = 0; i < locators.size(); ++i) {
      // Small drawings of 2004 carry no template section.
      if (i == dsTemplate && d.kind == &k2004 && locators[i].Size == 0) continue;
      EXPECT_EQ(locators[i].Number, i);
      EXPECT_EQ(locators[i].Offset, expected_offset) << "slot " << i;
      ASSERT_GT(locators[i].Size, 0u) << "slot " << i;
      expected_offset += locators[i].Size;
      // Every page of a 2010 section takes a whole page in the image.
      if (d.kind == &k2010) {
        EXPECT_EQ(locators[i].Size % kDwgPageSize, 0u) << "slot " << i;
      }
    }
    EXPECT_EQ(image.size(), expected_offset);

    // Header: sentinel, RL size (2010: and one more RL), data, CRC, end sentinel.
    const std::uint8_t* header = image.data() + locators[dsHeader].Offset;
    ASSERT_TRUE(Starts(header, kHeaderSentinel));
    const std::size_t extra = d.kind == &k2010 ? 4 : 0;
    const std::size_t header_end = 16 + 4 + extra + LoadLE32(header + 16) + 2;
    ASSERT_LE(header_end + 16, locators[dsHeader].Size);
    EXPECT_TRUE(Starts(header + header_end, kHeaderEnd));

    const std::uint8_t* classes = image.data() + locators[dsClasses].Offset;
    ASSERT_TRUE(Starts(classes, kClassesSentinel));
    const std::size_t classes_end = 16 + 4 + extra + LoadLE32(classes + 16) + 2;
    ASSERT_LE(classes_end + 16, locators[dsClasses].Size);
    EXPECT_TRUE(Starts(classes + classes_end, kClassesEnd));
    // The 2004 rebuild keeps the classes section up to its end sentinel exactly.
    if (d.kind == &k2004) {
      EXPECT_EQ(classes_end + 16, locators[dsClasses].Size);
    }

    const std::uint8_t* map = image.data() + locators[dsHandles].Offset;
    std::size_t pos = 0;
    for (;;) {
      ASSERT_LE(pos + 2, locators[dsHandles].Size);
      const std::size_t block = static_cast<std::size_t>(map[pos] << 8 | map[pos + 1]);
      if (block <= 2) break;
      pos += block + 2;
    }
  }
}

// The first object of the map, found through the rebuilt image, is the block control object with
// its own handle: the object map, the modular numbers and the object's leading bit-stream fields.
TEST(DwgSections, FirstObjectOfTheMapReadsThroughTheBitStream) {
  SKIP_WITHOUT_FIXTURES();
  for (const Drawing& d : AllDrawings()) {
    SCOPED_TRACE(d.path.string());
    const Bytes file = LoadFile(d.path);
    const Bytes image = d.kind->rebuild(file.data(), file.size());
    const auto locators = ReadDwgImageLocators(image);
    const std::uint8_t* p = image.data() + locators[dsHandles].Offset + 2;
    const std::uint8_t* end = image.data() + locators[dsHandles].Offset + locators[dsHandles].Size;
    const std::uint64_t handle = ReadUnsignedVarInt(p, end);
    const std::int32_t location = ReadModularChar(p, end);
    EXPECT_EQ(handle, 1u);
    ASSERT_GE(location, 0);
    const std::size_t at = locators[dsObjects].Offset + static_cast<std::size_t>(location);
    ASSERT_LT(at, image.size());

    const std::uint8_t* object = image.data() + at;
    const std::uint32_t size = ReadModularShort(object, image.data() + image.size());
    const std::size_t data_start = static_cast<std::size_t>(object - image.data());
    ASSERT_LE(data_start + size, image.size());
    TdwgBitCursor cursor(image.data(), data_start + size, data_start * 8);
    int type = 0;
    if (d.kind == &k2010) {
      const std::uint64_t handle_bits = ReadBitModularUnsigned(cursor);
      ASSERT_LT(handle_bits, size * 8u);
      TdwgBitCursor str, hnd;
      Init2010ObjectData(cursor, size * 8u - handle_bits, str, hnd);
      type = ReadObjectType(cursor);
    } else {
      type = ReadBitShort(cursor);
      const std::uint32_t bits = static_cast<std::uint32_t>(ReadRawLong(cursor));
      EXPECT_LE(bits, size * 8u);
      if (d.kind == &k2007) {
        TdwgBitCursor str, hnd;
        TdwgBitCursor main = cursor.At(cursor.Position() - 32);
        Init2007ObjectData(data_start * 8, main, true, 0, str, hnd);
        EXPECT_EQ(hnd.Position(), data_start * 8 + bits);
        EXPECT_LE(str.Position(), hnd.Position());
      }
    }
    EXPECT_EQ(type, 48);  // BLOCK_CONTROL
    int code = -1;
    EXPECT_EQ(ReadHandle(cursor, code, nullptr, 0), handle);
    EXPECT_EQ(code, 0);
  }
}

// Every object of the map lies whole in the objects section and begins with its own handle: all
// pages of the objects and handles sections came out in place.
TEST(DwgSections, EveryObjectOfTheMapStartsWithItsOwnHandle) {
  SKIP_WITHOUT_FIXTURES();
  for (const Drawing& d : AllDrawings()) {
    SCOPED_TRACE(d.path.string());
    const Bytes file = LoadFile(d.path);
    const Bytes image = d.kind->rebuild(file.data(), file.size());
    const auto locators = ReadDwgImageLocators(image);
    const std::uint8_t* map = image.data() + locators[dsHandles].Offset;
    const std::uint8_t* map_end = map + locators[dsHandles].Size;
    const std::size_t objects_end = locators[dsObjects].Offset + locators[dsObjects].Size;
    std::size_t count = 0;
    while (map + 2 <= map_end) {
      const std::size_t block = static_cast<std::size_t>(map[0] << 8 | map[1]);
      if (block <= 2) break;
      const std::uint8_t* p = map + 2;
      const std::uint8_t* block_end = map + block;
      std::uint64_t handle = 0;
      std::int64_t location = locators[dsObjects].Offset;
      while (p < block_end) {
        handle += ReadUnsignedVarInt(p, block_end);
        location += ReadModularChar(p, block_end);
        ASSERT_GE(location, static_cast<std::int64_t>(locators[dsObjects].Offset));
        const std::uint8_t* object = image.data() + location;
        const std::uint32_t size = ReadModularShort(object, image.data() + objects_end);
        const std::size_t start = static_cast<std::size_t>(object - image.data());
        ASSERT_LE(start + size, objects_end) << "handle " << handle;
        TdwgBitCursor cursor(image.data(), start + size, start * 8);
        if (d.kind == &k2010) {
          ReadBitModularUnsigned(cursor);
          ReadObjectType(cursor);
        } else {
          ReadBitShort(cursor);
          ReadRawLong(cursor);
        }
        int code = -1;
        ASSERT_EQ(ReadHandle(cursor, code, nullptr, 0), handle);
        ++count;
      }
      map += block + 2;
    }
    EXPECT_GT(count, 50u);
  }
}

TEST(DwgSections, A2010HeaderWithoutItsFileIdIsRefused) {
  SKIP_WITHOUT_FIXTURES();
  Bytes file = LoadFile(kDwgDir / "example_2010.dwg");
  file[0x80] ^= 0x01;  // first byte of the encrypted file ID
  try {
    RebuildDwg2010(file.data(), file.size());
    FAIL() << "no error";
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "DWG file header is corrupted");
  }
}

// The encrypted header of 2004 places the page map and the section map: one that fails its CRC-32,
// zeroed or with one bit of a page id damaged, is refused as 2010's is.
TEST(DwgSections, A2004HeaderThatFailsItsCrcIsRefused) {
  SKIP_WITHOUT_FIXTURES();
  const Bytes original = LoadFile(kDwgDir / "example_2004.dwg");
  Bytes zeroed = original;
  std::fill(zeroed.begin() + 0x80, zeroed.begin() + 0x100, 0);
  Bytes flipped = original;
  flipped[0x80 + 0x5C] ^= 0x01;  // the section map's page id
  for (const Bytes& file : {zeroed, flipped}) {
    try {
      RebuildDwg2004(file.data(), file.size());
      ADD_FAILURE() << "no error";
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), "DWG file header is corrupted");
    }
  }
}

// A page map that claims more than the data in the file could ever hold sizes nothing: it fails its
// check value before anything is read.
TEST(DwgSections, A2004PageMapClaimingAHugeSizeAllocatesNothing) {
  SKIP_WITHOUT_FIXTURES();
  Bytes file = LoadFile(kDwgDir / "example_2004.dwg");
  std::uint8_t header[0x80];
  std::memcpy(header, file.data() + 0x80, sizeof header);
  DecryptDwg2004Header(header, sizeof header);
  const std::size_t page_map = static_cast<std::size_t>(LoadLE64(header + 0x54)) + 0x100;
  ASSERT_LT(page_map + 20, file.size());
  for (const std::uint32_t claim : {0xF0000000u, 0x7FFFFFFFu}) {
    // Decompressed size, and a compressed size far beyond the end of the file.
    for (int i = 0; i < 4; ++i) {
      file[page_map + 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(claim >> (8 * i));
      file[page_map + 8 + static_cast<std::size_t>(i)] = 0xFF;
    }
    try {
      RebuildDwg2004(file.data(), file.size());
      ADD_FAILURE() << "no error";
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), "DWG page map is corrupted");
    }
  }
}

// Sections whose sizes together pass the 32-bit offsets of the locators are refused before the
// image is laid out (a hostile page map of a file of some megabytes can plan gigabytes).
TEST(DwgSections, AnImagePlannedPastItsLocatorsIsRefusedBeforeItIsLaidOut) {
  TdwgSlotSizes sizes;
  sizes[0] = std::size_t{0x80000000u};
  sizes[2] = std::size_t{0x80000000u};
  TdwgImageBuilder builder("AC1018", 6);
  EXPECT_THROW(builder.Plan(sizes), EdwgError);
  TdwgSlotSizes fits;
  fits[0] = std::size_t{16};
  TdwgImageBuilder small("AC1018", 6);
  small.Plan(fits);
  EXPECT_EQ(small.Finish().size(), kDwgImageHeaderSize + 16);
}

// The 2007 header is coded in three interleaved blocks that each correct up to eight bytes.
TEST(DwgSections, A2007HeaderCorrectsEightBadBytesPerBlockAndRefusesMore) {
  SKIP_WITHOUT_FIXTURES();
  const Bytes original = LoadFile(kDwgDir / "example_2007.dwg");
  const Bytes expected = RebuildDwg2007(original.data(), original.size());

  Bytes damaged = original;
  for (std::size_t block = 0; block < 3; ++block) {
    for (std::size_t i = 0; i < 8; ++i) damaged[0x80 + block + 3 * (i * 29)] ^= 0x5A;
  }
  EXPECT_EQ(RebuildDwg2007(damaged.data(), damaged.size()), expected);

  damaged = original;
  for (std::size_t i = 0; i < 9; ++i) damaged[0x80 + 1 + 3 * (i * 29)] ^= 0x5A;
  EXPECT_THROW(RebuildDwg2007(damaged.data(), damaged.size()), EsgRSCoderError);
}

// A 2007 data page that cannot be decoded keeps its place, zero-filled, so the pages after it stay
// at their offsets in the section.
TEST(DwgSections, A2007DataPageBeyondRepairKeepsItsPlace) {
  SKIP_WITHOUT_FIXTURES();
  const Bytes original = LoadFile(kDwgDir / "example_2007.dwg");
  const Bytes expected = RebuildDwg2007(original.data(), original.size());
  Bytes damaged = original;
  std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(original.size() * 3 / 4),
            damaged.begin() + static_cast<std::ptrdiff_t>(original.size() * 3 / 4 + 4000), 0xFF);
  const Bytes image = RebuildDwg2007(damaged.data(), damaged.size());
  ASSERT_EQ(image.size(), expected.size());
  const auto before = ReadDwgImageLocators(expected);
  const auto after = ReadDwgImageLocators(image);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].Offset, before[i].Offset);
    EXPECT_EQ(after[i].Size, before[i].Size);
  }
  EXPECT_NE(image, expected);
  // The end of the objects section, past the damaged page, is as it was.
  const std::size_t end = before[dsObjects].Offset + before[dsObjects].Size;
  EXPECT_TRUE(std::equal(image.begin() + static_cast<std::ptrdiff_t>(end) - 100, image.begin() + static_cast<std::ptrdiff_t>(end),
                         expected.begin() + static_cast<std::ptrdiff_t>(end) - 100));
}

// The sum a 2007 section map states for each page. Two pages of a public drawing with the values
// its map states (the template and the revision history), and pages of every length up to past the
// first fold against the page sum of 2004 over the bytes in the order the 2007 sum takes them.
TEST(DwgSections, The2007PageSumTakesEachGroupOfEightAsWordsFromTheLast) {
  const std::uint8_t measurement[] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00};
  EXPECT_EQ(DwgPage2007Checksum(measurement, sizeof measurement), 0x487536B3u);
  std::uint8_t history[16] = {};
  history[8] = 0x01;
  EXPECT_EQ(DwgPage2007Checksum(history, sizeof history), 0xEA4FDE94u);

  Bytes data(0x15B0 * 2 + 13);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 151 + (i >> 8) * 7 + 3);
  for (const std::size_t size : {0, 1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 0x15B0 - 1, 0x15B0, 0x15B0 + 5, 0x15B0 * 2 + 13}) {
    const Bytes taken = dwgtest::TakenIn2007Order(data.data(), size);
    const std::uint32_t seed = static_cast<std::uint32_t>(size) * 0x343FDu + 0x269EC3u;
    EXPECT_EQ(DwgPage2007Checksum(data.data(), size), DwgPageChecksum(seed, taken.data(), taken.size())) << size;
  }
}

// The 64-bit CRCs of 2007: two pages of a public drawing with the values its section map states
// (the template, stored as it is, and the revision history, compressed), and the values of an
// independent working of both CRCs for inputs that take every part of the byte order.
TEST(DwgSections, The2007CrcsTakeTheBytesInTheOrderOfThePageSum) {
  const std::uint8_t measurement[] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00};
  EXPECT_EQ(DwgPage2007Crc(measurement, sizeof measurement), 0x6742121188BA9609u);
  const std::uint8_t history[] = {0x20, 0x00, 0x00, 0x01, 0x00, 0x70, 0x01, 0x01, 0x77, 0x00};
  EXPECT_EQ(DwgPage2007Crc(history, sizeof history), 0x22503377BF3DED13u);

  const std::string digits = "123456789";
  const auto* d = reinterpret_cast<const std::uint8_t*>(digits.data());
  EXPECT_EQ(DwgPage2007Crc(d, digits.size()), 0x39557F282C02B821u);
  EXPECT_EQ(DwgHeader2007Crc(d, digits.size()), 0xB4268774201869A1u);
  std::uint8_t counting[21];
  for (std::size_t i = 0; i < sizeof counting; ++i) counting[i] = static_cast<std::uint8_t>(i + 1);
  EXPECT_EQ(DwgPage2007Crc(counting, sizeof counting), 0xBA45F41ED4FFDF85u);
  EXPECT_EQ(DwgHeader2007Crc(counting, sizeof counting), 0x893B4B33310CA5DFu);
}

// A damaged or cut copy ends in the reader's errors or in an image, never outside the buffers.
void Damage(const char* name, const Kind& kind) {
  SCOPED_TRACE(name);
  const Bytes original = LoadFile(kDwgDir / name);
  const auto attempt = [&](const Bytes& file) {
    try {
      const Bytes image = kind.rebuild(file.data(), file.size());
      ASSERT_GE(image.size(), kDwgImageHeaderSize);
      for (const auto& locator : ReadDwgImageLocators(image)) {
        ASSERT_LE(static_cast<std::uint64_t>(locator.Offset) + locator.Size, image.size());
      }
    } catch (const EdwgError&) {
    } catch (const EsgRSCoderError&) {
    }
  };
  for (const std::size_t length : {std::size_t{0}, std::size_t{0x7F}, std::size_t{0x100}, std::size_t{0x47F},
                                    std::size_t{0x600}, std::size_t{0x1000}, original.size() / 3,
                                    original.size() / 2, original.size() - 1}) {
    attempt(Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length)));
  }
  // Bit flips: every byte of the file header area and a spread over the rest.
  std::vector<std::size_t> positions;
  for (std::size_t i = 0x80; i < 0x100; i += 5) positions.push_back(i);
  for (std::size_t i = 0x100; i < original.size(); i += original.size() / 40) positions.push_back(i);
  for (const std::size_t at : positions) {
    Bytes file = original;
    file[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
    attempt(file);
  }
  // Bytes overwritten with 0xFF where the system pages and the first data pages lie.
  for (std::size_t at = 0x100; at < 0x2000 && at + 8 < original.size(); at += 0x1A3) {
    Bytes file = original;
    std::fill(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + 8), 0xFF);
    attempt(file);
  }
}

TEST(DwgSections, DamagedCopiesEndInTheReadersErrors) {
  SKIP_WITHOUT_FIXTURES();
  Damage("example_2004.dwg", k2004);
  Damage("example_2007.dwg", k2007);
  Damage("example_2010.dwg", k2010);
}

}  // namespace
}  // namespace quorvi
