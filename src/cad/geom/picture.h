// Pictures of image entities: a plain 32-bit bitmap, a picture container that loads one from a
// file through loaders registered by file extension, and the reduced copies used to draw a large
// picture small. Decoding belongs to the registered loaders (the view layer registers those of its
// image library); the model itself registers none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvi {

// Pixels 0xAARRGGBB, rows from top to bottom, Width × Height of them.
struct TsgBitmap {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t BitsPerPixel = 32;  // the pixel format of the source (1, 4, 8, 24, 32)
  std::vector<std::uint32_t> Pixels;

  bool Empty() const { return Width <= 0 || Height <= 0; }
};

// Decodes the file into the bitmap; false (or an exception) when it cannot.
using TsgPictureLoader = bool (*)(const std::string& path, TsgBitmap& out);

// Loaders by extension without the dot, ASCII case ignored ("bmp", "png"). A later registration
// of the same extension replaces the earlier one; a null loader removes it.
void RegisterPictureLoader(std::string_view extension, TsgPictureLoader loader);
TsgPictureLoader FindPictureLoader(std::string_view extension);

// A picture container: empty, or holding one graphic.
class TsgPicture {
 public:
  bool HasGraphic() const { return graphic_ != nullptr && !graphic_->Empty(); }
  const TsgBitmap* Graphic() const { return graphic_.get(); }
  void SetGraphic(std::unique_ptr<TsgBitmap> graphic) { graphic_ = std::move(graphic); }
  void Clear() { graphic_.reset(); }
  std::int32_t Width() const { return HasGraphic() ? graphic_->Width : 0; }
  std::int32_t Height() const { return HasGraphic() ? graphic_->Height : 0; }

  // Loads the file with the loader of its extension. On failure the picture is left empty and
  // the loader's exception, if any, is passed on.
  bool LoadFromFile(const std::string& path);

 private:
  std::unique_ptr<TsgBitmap> graphic_;
};

}  // namespace quorvi
