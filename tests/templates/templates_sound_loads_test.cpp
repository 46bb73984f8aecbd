// The seven templates load as they did before the reader read their structure's check values, and
// the two damaged copies of the survey book's template that loaded partly or changed without a word
// now load whole or fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cad/formats/dwg12_loads.h"
#include "cad/formats/dwg12_test_bits.h"

namespace quorvi {
namespace {

std::string LoadBytes(const char* name) {
  return dwg12test::FileBytes(std::filesystem::path(QUORVI_PROGRAM_DIR) / name);
}

struct CountCase {
  const char* file;
  dwg12test::LoadCounts counts;
};

// {loaded, model, paper, in blocks, vertices, blocks, layers, line types, skipped}
const CountCase kTemplates[] = {
    {"Init.dll", {true, 0, 0, 0, 0, 0, 1, 3, 0}},         {"f4d001.dll", {true, 32, 0, 0, 16, 0, 12, 3, 0}},
    {"f6d001.dll", {true, 134, 0, 0, 12, 0, 41, 3, 0}},   {"f6d002.dll", {true, 117, 0, 0, 4, 0, 33, 3, 0}},
    {"f7d001.dll", {true, 148, 0, 0, 12, 0, 46, 3, 0}},   {"f7d002.dll", {true, 117, 0, 0, 4, 0, 33, 3, 0}},
    {"f14d001.dll", {true, 140, 0, 0, 10, 0, 46, 3, 0}},
};

TEST(TemplateLoads, EveryTemplateLoadsAsBefore) {
  for (const CountCase& c : kTemplates) EXPECT_EQ(dwg12test::CountLoad(LoadBytes(c.file)), c.counts) << c.file;
}

// Bit 3 of header byte 0x19 (the entity section's end) once ended the section on a record
// boundary: the survey book loaded 2 of its 32 entities. The header fails its check value now, and
// the second header gives the addresses.
TEST(TemplateLoads, ADamagedHeaderGivesWayToTheSecondHeader) {
  const std::string bytes = LoadBytes("f4d001.dll");
  const dwg12test::R12Load whole = dwg12test::LoadR12(bytes);
  std::string damaged = bytes;
  damaged[0x19] = static_cast<char>(damaged[0x19] ^ 0x08);
  const dwg12test::R12Load got = dwg12test::LoadR12(damaged);
  EXPECT_EQ(got.Counts, whole.Counts);
  EXPECT_EQ(got.Contents, whole.Contents);
}

// Bit 1 of the third name byte of layer "A002" renamed it "A202", and its text went with it: the
// window fills the header fields by layer name, so that field was missing from the printed book.
// The layer record fails its check value now, and the load fails.
TEST(TemplateLoads, ADamagedLayerNameFailsTheLoad) {
  std::string bytes = LoadBytes("f4d001.dll");
  const std::size_t size = dwgtest::Le(bytes, 0x36, 2), count = dwgtest::Le(bytes, 0x38, 2);
  const std::size_t start = dwgtest::Le(bytes, 0x3C, 4);
  std::size_t record = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (bytes.compare(start + i * size + 1, 5, std::string("A002\0", 5)) == 0) record = start + i * size;
  ASSERT_NE(record, 0u) << "layer A002";
  bytes[record + 2] = static_cast<char>(bytes[record + 2] ^ 0x02);
  ASSERT_EQ(bytes.compare(record + 1, 4, "A202"), 0);
  EXPECT_FALSE(dwg12test::LoadR12(bytes).Counts.Loaded);
}

}  // namespace
}  // namespace quorvi
