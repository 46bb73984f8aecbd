// The image that drawings of 2004, 2007 and 2010 are rebuilt into: the layout of a 2000 drawing,
// an 80-byte header with section locators followed by the decompressed sections, each in one piece.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvi {

// Section slots of the rebuilt image, in image order.
enum TdwgSectionSlot : std::uint8_t {
  dsHeader = 0,
  dsClasses = 1,
  dsHandles = 2,
  dsObjects = 3,
  dsSummaryInfo = 4,
  dsTemplate = 5,
};
inline constexpr std::size_t kDwgSlotCount = 6;
inline constexpr std::size_t kDwgImageHeaderSize = 80;
inline constexpr std::size_t kDwgLocatorOffset = 25;
inline constexpr std::size_t kDwgLocatorCountOffset = 0x15;
inline constexpr std::size_t kDwgPageSize = 0x7400;  // the decompressed size of a full page

// One section locator: record number, offset of the section in the image, its size.
struct TdwgSectionLocator {
  std::uint8_t Number = 0;
  std::uint32_t Offset = 0;
  std::uint32_t Size = 0;
};

using TdwgSlotData = std::array<std::optional<std::vector<std::uint8_t>>, kDwgSlotCount>;

// Bytes of the objects section, from its start, that came from a data page which failed its check
// value or could not be read whole. The objects' own check values tell which of them are damaged.
struct TdwgByteRange {
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
};
using TdwgDamagedPages = std::vector<TdwgByteRange>;

// The message of a data page of slot `slot` that fails its check value or cannot be read.
const char* DwgSectionPageMessage(std::size_t slot);

// The image built in place: the header, then the sections appended in slot order, each read
// straight into its place, so that no section is held apart and copied. A slot left out keeps a
// zero locator; each locator records its section's place and length.
class TdwgImageBuilder {
 public:
  TdwgImageBuilder(const char* version_text, std::size_t locator_count);

  // Room for `bytes` of sections after the header, so that appending moves nothing.
  void Reserve(std::uint64_t bytes);
  // Starts the section of `slot` at the end of the image; the slots come in order.
  void BeginSection(std::size_t slot);
  // Adds `size` zero bytes to the section begun and returns where they start in the image.
  std::size_t Grow(std::size_t size);
  std::uint8_t* At(std::size_t offset) { return image_.data() + offset; }
  // Keeps the section begun, or leaves it out of the image.
  void EndSection();
  void DropSection();
  // The image with its locators; EdwgError where it passes the 32-bit offsets they hold.
  std::vector<std::uint8_t> Finish();

 private:
  struct Placed {
    bool present = false;
    std::size_t offset = 0;
    std::size_t size = 0;
  };
  std::vector<std::uint8_t> image_;
  std::size_t locator_count_ = 0;
  std::size_t open_slot_ = kDwgSlotCount;
  std::size_t open_at_ = 0;
  std::array<Placed, kDwgSlotCount> placed_{};
};

// Lays out the image: the version text, `locator_count` locators, and the present slots appended
// in slot order (a missing slot keeps a zero locator); each locator records its slot's length.
std::vector<std::uint8_t> BuildDwgImage(const char* version_text, std::size_t locator_count, const TdwgSlotData& slots);

// The locators of a rebuilt image (the count at 0x15, at most six).
std::vector<TdwgSectionLocator> ReadDwgImageLocators(const std::vector<std::uint8_t>& image);

// The most bytes a file of `file_size` bytes may rebuild into: more than any compression of the
// format can produce, so a larger claim is corrupt and never sizes an allocation.
std::uint64_t DwgRebuildBudget(std::size_t file_size);

// Little-endian reads from a byte buffer; the caller has checked the range.
std::uint32_t LoadLE32(const std::uint8_t* p);
std::uint64_t LoadLE64(const std::uint8_t* p);

}  // namespace quorvi
