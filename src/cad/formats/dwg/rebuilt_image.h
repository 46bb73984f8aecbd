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

// The sizes of the sections an image holds, by slot (a section may hold nothing).
using TdwgSlotSizes = std::array<std::optional<std::size_t>, kDwgSlotCount>;

// The image built in place: the header, then the sections in slot order, each laid out before its
// pages are read and read straight into its place, so that no section is held apart and copied. A
// slot left out keeps a zero locator; each locator records its section's place and length.
class TdwgImageBuilder {
 public:
  TdwgImageBuilder(const char* version_text, std::size_t locator_count);

  // Lays out the sections of `sizes` after the header, each zero; EdwgError where they would pass
  // the 32-bit offsets the locators hold.
  void Plan(const TdwgSlotSizes& sizes);
  // Where the section laid out for `slot` lies.
  std::uint8_t* Section(std::size_t slot) { return image_.data() + placed_[slot].offset; }
  // Leaves the section of `slot` out of the image; the sections after it move up.
  void Drop(std::size_t slot);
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
  std::array<Placed, kDwgSlotCount> placed_{};
};

// Where the pages of one section go as they are read: a buffer of the section's own, which grows
// page by page, or its place laid out in the image (TdwgImageBuilder) for as many bytes as its
// pages hold.
class TdwgSectionPages {
 public:
  explicit TdwgSectionPages(std::vector<std::uint8_t>* own) : own_(own) {}
  TdwgSectionPages(std::uint8_t* place, std::size_t room) : place_(place), room_(room) {}

  // Adds a page of `size` zero bytes at the end and returns where it starts in the section.
  std::size_t Add(std::size_t size);
  std::uint8_t* Data() { return own_ != nullptr ? own_->data() : place_; }
  std::size_t Size() const { return own_ != nullptr ? own_->size() : used_; }

 private:
  std::vector<std::uint8_t>* own_ = nullptr;
  std::uint8_t* place_ = nullptr;
  std::size_t room_ = 0;
  std::size_t used_ = 0;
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
