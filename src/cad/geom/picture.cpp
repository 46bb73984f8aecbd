/*
 * Keeps one table of picture loaders, keyed by lower-case extension, and loads a TsgPicture
 * through it. The file's extension picks the loader, which fills a fresh bitmap; the bitmap is
 * kept only if its pixel count matches its size.
 */
#include "cad/geom/picture.h"

#include <map>

#include "platform/codepage.h"

namespace quorvi {

namespace {

// A function-local static, so the table exists before any registration made during static
// initialisation.
std::map<std::string, TsgPictureLoader>& Loaders() {
  static std::map<std::string, TsgPictureLoader> loaders;
  return loaders;
}

std::string ExtensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  // The dot must follow the last slash or backslash: "dir.d/file" has no extension, and "a/b.PNG"
  // gives "png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return ascii_lower(std::string_view(path).substr(dot + 1));
}

}  // namespace

void RegisterPictureLoader(std::string_view extension, TsgPictureLoader loader) {
  const std::string key = ascii_lower(extension);
  if (loader == nullptr)
    Loaders().erase(key);
  else
    Loaders()[key] = loader;
}

TsgPictureLoader FindPictureLoader(std::string_view extension) {
  const auto it = Loaders().find(ascii_lower(extension));
  return it == Loaders().end() ? nullptr : it->second;
}

bool TsgPicture::LoadFromFile(const std::string& path) {
  // Cleared first, so every false return and any exception from the loader leaves the picture
  // empty.
  graphic_.reset();
  const TsgPictureLoader loader = FindPictureLoader(ExtensionOf(path));
  if (loader == nullptr) return false;
  auto bitmap = std::make_unique<TsgBitmap>();
  if (!loader(path, *bitmap)) return false;
  // A loader must hand back exactly Width × Height pixels; anything else is not a picture.
  if (bitmap->Empty() ||
      bitmap->Pixels.size() != static_cast<std::size_t>(bitmap->Width) * static_cast<std::size_t>(bitmap->Height))
    return false;
  graphic_ = std::move(bitmap);
  return true;
}

}  // namespace quorvi
