// The memory a load of an R13-to-2010 drawing holds beyond the drawing's bytes, its object map and
// its model. Loading the same drawing again in one process (reopening it, or a benchmark's loop)
// should find all of it in the process's heap; every block a load holds on top raises the heap's
// top, and past the allocator's trim threshold each load gives its memory back to the system at
// its end and takes it again, zeroed page by page, at the next. The figures here are the live
// bytes the allocator counts, exact and the same on every run, not page faults or times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#if defined(__SANITIZE_ADDRESS__)
// The AddressSanitizer runtime's count of the bytes its allocator holds for the program.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "cad/formats/dwg/dwg_converter.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "tools/dwg_small_drawing.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;

// The bytes the program holds allocated on its heap now.
std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// The check values of the objects are worked out once per offset and bounded by the next object's
// offset, which needs the map's offsets in file order: that plan is kept within the map's own
// entries, so reading the objects holds nothing per entry beyond the map, whether the map is in
// file order already or names an offset twice and must be ordered.
TEST(DwgLoadMemory, ReadingTheObjectsHoldsNothingPerMapEntry) {
  constexpr int kRecords = 20000;
  const struct {
    const char* what;
    std::vector<dwgsample::ExtraLocation> extra;
  } cases[] = {{"a map in file order", {}},
               {"a map that names the first record again under a later handle", {{1, 0}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A line and small records that the model does not keep, each with its check value.
    const std::string bytes = dwgsample::LargeRecordsDrawing(kRecords, 16, c.extra);
    TsgDWGConverter converter;
    converter.SetLoading(true, nullptr);
    std::istringstream in(bytes);
    TdwgReader reader(converter, in);
    reader.SetVersion(acR2000);
    // Stage 0 comes when the map has been read, before the first object; stage 1 with each
    // object read, from the first of which on the checks have been planned.
    std::size_t beforeObjects = 0;
    std::size_t most = 0;
    int objectsRead = 0;
    reader.SetProgress([&](int stage, std::int64_t, std::int64_t) {
      const std::size_t live = LiveHeapBytes();
      if (stage == 0) beforeObjects = live;
      if (stage != 1) return;
      ++objectsRead;
      most = std::max(most, live);
    });
    reader.ReadFile();
    converter.SetLoading(false, nullptr);
    ASSERT_EQ(reader.MapCount(), static_cast<std::size_t>(kRecords + 1) + c.extra.size());
    ASSERT_GT(objectsRead, kRecords);
    ASSERT_GT(beforeObjects, 0u);
    // The line and what reading it made: hundreds of bytes, where a word per entry is 160,000.
    EXPECT_LT(most - beforeObjects, reader.MapCount()) << "bytes held while the objects are read";
  }
}

// The readers take a drawing whole, in one read straight into memory of their own: a load from the
// drawing's file holds no more than a load of the same bytes from memory, but for a page that
// holds the version text looked at first.
TEST(DwgLoadMemory, AFileLoadHoldsNoBufferBeyondAPage) {
  const std::string bytes = dwgsample::LargeRecordsDrawing(4000, 16);
  std::string dir = (fs::temp_directory_path() / "quorvi_load_memory_XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/records.dwg";
  std::ofstream(path, std::ios::binary) << bytes;
  // What a load holds when its objects are about to be read, above what was held before it.
  const auto heldAtObjects = [](const auto& load) {
    TsgDWGImage image;
    std::size_t atObjects = 0;
    image.SetOnProgress([&](int stage, int) {
      if (stage == 0) atObjects = LiveHeapBytes();
    });
    const std::size_t before = LiveHeapBytes();
    load(image);
    EXPECT_GT(atObjects, before);
    return atObjects - before;
  };
  std::istringstream in(bytes);
  const std::size_t fromMemory = heldAtObjects([&](TsgDWGImage& image) { image.LoadFromStream(in); });
  const std::size_t fromFile = heldAtObjects([&](TsgDWGImage& image) { image.LoadFromFile(path); });
  std::error_code ec;
  fs::remove_all(dir, ec);
  EXPECT_LE(fromFile, fromMemory + 4096 + 1024);
}

}  // namespace
}  // namespace quorvi
