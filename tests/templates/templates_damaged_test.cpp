// The seven template drawings with one bit of one entity record's length flipped, for every bit of
// every record: the load either fails with the reader's error, or gives the whole drawing, or says
// how many entities it left out. Never fewer entities without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/formats/dwg12_test_bits.h"
#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/layouts.h"
#include "cad/model/text.h"

namespace quorvi {
namespace {

const char* const kTemplates[] = {"Init.dll",   "f4d001.dll", "f6d001.dll", "f6d002.dll",
                                  "f7d001.dll", "f7d002.dll", "f14d001.dll"};

std::string LoadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a drawing holds, entity by entity (with the vertices of its polylines): kind, layer and text.
std::vector<std::string> Contents(TsgDXFConverter& conv) {
  std::vector<std::string> out;
  TsgDXFBlock* model = conv.GetLayout(0)->GetPaperSpaceBlock();
  for (std::int32_t i = 0; i < model->GetCount(); ++i) {
    TsgDXFEntity* e = model->GetEntity(i);
    std::string line = e->ClassInfo().name;
    if (e->GetLayer() != nullptr) line += " " + e->GetLayer()->GetName();
    if (auto* t = As<TsgDXFText>(e)) line += " " + t->GetText();
    out.push_back(line);
    for (std::int32_t k = 0; k < e->GetCount(); ++k) out.push_back("  " + std::string(e->GetEntity(k)->ClassInfo().name));
  }
  return out;
}

// Reads a drawing with the R12 reader as the picture runs it (what the reader leaves out is what
// the picture reports): its contents and the count of what it left out; false when the load fails.
bool Read(const std::string& bytes, std::vector<std::string>& contents, std::int64_t& skipped) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  conv.SetLoading(true, nullptr);
  bool read = true;
  try {
    skipped = ReadDwg12(conv, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  } catch (const EdwgError&) {
    read = false;
  }
  conv.SetLoading(false, nullptr);
  if (read) contents = Contents(conv);
  return read;
}

// The template as the build writes it, and what it holds read whole.
class TemplatesDamaged : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    bytes = LoadBytes(std::filesystem::path(QUORVI_PROGRAM_DIR) / GetParam());
    ASSERT_GT(bytes.size(), 0x60u);
    std::int64_t skipped = 0;
    ASSERT_TRUE(Read(bytes, contents, skipped));
    ASSERT_EQ(skipped, 0);
  }
  std::string bytes;
  std::vector<std::string> contents;
};

TEST_P(TemplatesDamaged, FlippedLengthBitsFailOrLoseNothingQuietly) {
  std::int64_t skipped = 0;
  int failed = 0, whole = 0, reported = 0;
  for (const std::size_t record : dwgtest::R12Records(bytes)) {
    for (int bit = 0; bit < 16; ++bit) {
      std::string damaged = bytes;
      damaged[record + 2 + static_cast<std::size_t>(bit / 8)] ^= static_cast<char>(1 << (bit % 8));
      std::vector<std::string> got;
      if (!Read(damaged, got, skipped)) {
        ++failed;
      } else if (skipped == 0) {
        EXPECT_EQ(got, contents) << "record at " << record << ", bit " << bit;
        ++whole;
      } else {
        EXPECT_LE(contents.size() - std::min(got.size(), contents.size()), static_cast<std::size_t>(skipped))
            << "record at " << record << ", bit " << bit;
        ++reported;
      }
    }
  }
  // Most flips change only a length, and the records themselves say where they end.
  EXPECT_GE(whole, 10 * (failed + reported));
  std::printf("%s, flipped length bits: %d whole, %d reported, %d failed\n", GetParam(), whole, reported, failed);
}

// The kind byte of one record made wrong, for every record of the entity and block sections: set to
// 0 and to 0x41 (kinds no drawing holds) and each of its eight bits flipped. The load fails, or
// keeps every entity and vertex, or says that it left out at least as many as it lost. A live
// record with bit 7 set reads as one the user erased: without a check value in the record the two
// cannot be told apart, and that record alone may go.
TEST_P(TemplatesDamaged, KindBytesFailOrLoseNothingQuietly) {
  std::int64_t skipped = 0;
  int failed = 0, whole = 0, changed = 0, reported = 0, erasedUnseen = 0;
  for (const std::size_t p : dwgtest::R12Records(bytes)) {
    const auto kind = static_cast<std::uint8_t>(bytes[p]);
    for (const std::uint8_t damagedKind : dwgtest::DamagedKinds(kind)) {
      std::string damaged = bytes;
      damaged[p] = static_cast<char>(damagedKind);
      std::vector<std::string> got;
      if (!Read(damaged, got, skipped)) {
        ++failed;
        continue;
      }
      const auto lost = static_cast<std::int64_t>(contents.size() - std::min(got.size(), contents.size()));
      const bool erased = dwgtest::ReadsAsErased(bytes, p, damagedKind);
      EXPECT_LE(lost, skipped + (erased ? 1 : 0))
          << GetParam() << ": record at " << p << ", kind " << int(kind) << " made " << int(damagedKind) << ": lost "
          << lost << " of " << contents.size() << ", " << skipped << " reported";
      if (lost > skipped)
        ++erasedUnseen;
      else if (skipped > 0)
        ++reported;
      else if (got == contents)
        ++whole;
      else
        ++changed;  // one entity read as another kind, with nothing missing
    }
  }
  std::printf("%s, damaged kind bytes: %d whole, %d changed, %d reported, %d failed, %d read as erased\n", GetParam(),
              whole, changed, reported, failed, erasedUnseen);
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplatesDamaged, testing::ValuesIn(kTemplates),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace quorvi
