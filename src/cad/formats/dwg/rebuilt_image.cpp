/*
 * Builds a memory image in the 2000 layout from section data. The image starts as a zero-filled
 * header holding the version text and the locator count. Plan then places each present slot's
 * bytes back to back, in slot order. BuildDwgImage fills each slot through Section, Drop can take
 * a slot out and shift the later ones down, and Finish writes the 9-byte locators and hands the
 * image over. Every step refuses an image beyond 32-bit offsets, since the locators store them in
 * 32 bits. ReadDwgImageLocators reads the locators back.
 */
#include "cad/formats/dwg/rebuilt_image.h"

#include <cstring>
#include <utility>

#include "cad/formats/dwg/dwg_error.h"

namespace quorvi {

std::uint32_t LoadLE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t LoadLE64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(LoadLE32(p)) | static_cast<std::uint64_t>(LoadLE32(p + 4)) << 32;
}

static void StoreLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

const char* DwgSectionPageMessage(std::size_t slot) {
  switch (slot) {
    case dsHeader: return kDwgHeaderVarsPageCorrupted;
    case dsClasses: return kDwgClassesPageCorrupted;
    case dsHandles: return kDwgObjectMapPageCorrupted;
    case dsObjects: return kDwgObjectsPageCorrupted;
    default: return kDwgTemplatePageCorrupted;  // the summary is not read, so never fails
  }
}

// The budget grows with the file: a 1000-byte file gives 256000 bytes plus kDwgSlotCount times
// kDwgPageSize.
std::uint64_t DwgRebuildBudget(std::size_t file_size) {
  return static_cast<std::uint64_t>(file_size) * 256 + kDwgSlotCount * kDwgPageSize;
}

TdwgImageBuilder::TdwgImageBuilder(const char* version_text, std::size_t locator_count)
    : image_(kDwgImageHeaderSize), locator_count_(locator_count) {
  // The header is zero-filled and exactly six bytes of version text are copied, so the caller must
  // pass at least six.
  std::memcpy(image_.data(), version_text, 6);
  StoreLE32(image_.data() + kDwgLocatorCountOffset, static_cast<std::uint32_t>(locator_count));
}

void TdwgImageBuilder::Plan(const TdwgSlotSizes& sizes) {
  // Locators hold 32-bit offsets: an image that could not hold them is refused before anything is
  // laid out, not after its pages have been read into gigabytes of it.
  std::uint64_t total = kDwgImageHeaderSize;
  for (const auto& size : sizes) {
    if (size && (total += *size) > 0xFFFFFFFFu) throw EdwgError(kDwgHeaderCorrupted);
  }
  std::size_t at = kDwgImageHeaderSize;
  // With a header of H bytes, slot 0 of 10 bytes and slot 2 of 5, slot 0 lands at H, slot 2 at H +
  // 10, and the image is H + 15 bytes long.
  for (std::size_t i = 0; i < kDwgSlotCount; ++i) {
    if (!sizes[i]) continue;
    placed_[i] = Placed{true, at, *sizes[i]};
    at += *sizes[i];
  }
  image_.resize(at, 0);
}

void TdwgImageBuilder::Drop(std::size_t slot) {
  Placed& dropped = placed_[slot];
  if (!dropped.present) return;
  const auto begin = image_.begin() + static_cast<std::ptrdiff_t>(dropped.offset);
  image_.erase(begin, begin + static_cast<std::ptrdiff_t>(dropped.size));
  // Every slot after the dropped one moves down by its size, so the sections stay back to back.
  // The dropped slot then reads as absent, and Finish writes no locator for it.
  for (Placed& later : placed_) {
    if (later.present && later.offset > dropped.offset) later.offset -= dropped.size;
  }
  dropped = Placed{};
}

std::vector<std::uint8_t> TdwgImageBuilder::Finish() {
  // Locators hold 32-bit offsets.
  if (image_.size() > 0xFFFFFFFFu) throw EdwgError(kDwgHeaderCorrupted);
  // Only slots below the locator count get a record. Each record is the slot number, then its
  // offset and its size as 32-bit little-endian values. Absent slots keep their zeroed record.
  for (std::size_t i = 0; i < locator_count_ && i < kDwgSlotCount; ++i) {
    if (!placed_[i].present) continue;
    std::uint8_t* locator = image_.data() + kDwgLocatorOffset + 9 * i;
    locator[0] = static_cast<std::uint8_t>(i);
    StoreLE32(locator + 1, static_cast<std::uint32_t>(placed_[i].offset));
    StoreLE32(locator + 5, static_cast<std::uint32_t>(placed_[i].size));
  }
  // The image is moved out, so Finish is the builder's last use.
  return std::move(image_);
}

std::size_t TdwgSectionPages::Add(std::size_t size) {
  // Each page goes at the section's current end and its offset is returned; an owned buffer grows,
  // zero-filled, without a limit.
  const std::size_t at = Size();
  if (own_ != nullptr) {
    own_->resize(at + size, 0);
  } else {
    // The place is laid out for the pages the section was planned with: no more can come.
    if (size > room_ - used_) throw EdwgError(kDwgHeaderCorrupted);
    used_ += size;
  }
  return at;
}

std::vector<std::uint8_t> BuildDwgImage(const char* version_text, std::size_t locator_count, const TdwgSlotData& slots) {
  std::uint64_t total = kDwgImageHeaderSize;
  TdwgSlotSizes sizes;
  // Only slots below the locator count are planned, while the total below counts every slot given,
  // so this check is at least as strict as the one in Plan.
  for (std::size_t i = 0; i < locator_count && i < kDwgSlotCount; ++i) {
    if (slots[i]) sizes[i] = slots[i]->size();
  }
  for (const auto& slot : slots) {
    if (slot) total += slot->size();
  }
  // Locators hold 32-bit offsets: nothing is laid out for an image that could not hold them.
  if (total > 0xFFFFFFFFu) throw EdwgError(kDwgHeaderCorrupted);
  TdwgImageBuilder builder(version_text, locator_count);
  builder.Plan(sizes);
  for (std::size_t i = 0; i < kDwgSlotCount; ++i) {
    // Empty slots are skipped, so no copy is made from an empty vector's data.
    if (sizes[i] && !slots[i]->empty()) std::memcpy(builder.Section(i), slots[i]->data(), slots[i]->size());
  }
  return builder.Finish();
}

std::vector<TdwgSectionLocator> ReadDwgImageLocators(const std::vector<std::uint8_t>& image) {
  std::vector<TdwgSectionLocator> locators;
  // An image too short for its header gives no locators, and a stored count above the slot count
  // is cut down to it.
  if (image.size() < kDwgImageHeaderSize) return locators;
  std::uint32_t count = LoadLE32(image.data() + kDwgLocatorCountOffset);
  if (count > kDwgSlotCount) count = kDwgSlotCount;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* p = image.data() + kDwgLocatorOffset + 9 * i;
    locators.push_back({p[0], LoadLE32(p + 1), LoadLE32(p + 5)});
  }
  return locators;
}

}  // namespace quorvi
