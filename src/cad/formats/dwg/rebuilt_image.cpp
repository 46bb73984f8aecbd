#include "cad/formats/dwg/rebuilt_image.h"

#include <cstring>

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

std::uint64_t DwgRebuildBudget(std::size_t file_size) {
  return static_cast<std::uint64_t>(file_size) * 256 + kDwgSlotCount * kDwgPageSize;
}

std::vector<std::uint8_t> BuildDwgImage(const char* version_text, std::size_t locator_count, const TdwgSlotData& slots) {
  std::uint64_t total = kDwgImageHeaderSize;
  for (const auto& slot : slots) {
    if (slot) total += slot->size();
  }
  // Locators hold 32-bit offsets.
  if (total > 0xFFFFFFFFu) throw EdwgError(kDwgHeaderCorrupted);
  std::vector<std::uint8_t> image(kDwgImageHeaderSize);
  image.reserve(static_cast<std::size_t>(total));
  std::memcpy(image.data(), version_text, 6);
  StoreLE32(image.data() + kDwgLocatorCountOffset, static_cast<std::uint32_t>(locator_count));
  for (std::size_t i = 0; i < locator_count && i < kDwgSlotCount; ++i) {
    if (!slots[i]) continue;
    std::uint8_t* locator = image.data() + kDwgLocatorOffset + 9 * i;
    locator[0] = static_cast<std::uint8_t>(i);
    StoreLE32(locator + 1, static_cast<std::uint32_t>(image.size()));
    StoreLE32(locator + 5, static_cast<std::uint32_t>(slots[i]->size()));
    image.insert(image.end(), slots[i]->begin(), slots[i]->end());
  }
  return image;
}

std::vector<TdwgSectionLocator> ReadDwgImageLocators(const std::vector<std::uint8_t>& image) {
  std::vector<TdwgSectionLocator> locators;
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
