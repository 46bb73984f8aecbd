/*
 * Loads image definitions' pictures from disk, lays out wipeout and image frames from an insertion
 * point and per-pixel U and V steps, and manages which picture an image shows. An image shows
 * either its definition's shared picture or a picture of its own; SetImageDef and SetImage switch
 * between the two and refresh the monochrome bit each time. Large pictures get a reduced copy
 * through CreateImgLittle, which Loaded and AssignEntity drop so that it is made again from the
 * current picture. DoRotate turns both the reduced copy and the picture with the local rotation
 * helper, keeping the turned picture as the image's own.
 */
#include "cad/model/images.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "cad/geom/lines.h"
#include "cad/model/converter.h"
#include "platform/codepage.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFImageDef);
SG_REGISTER_CLASS(TsgCADWipeout);
SG_REGISTER_CLASS(TsgDXFImageEnt);

namespace {
// The error_code overload keeps filesystem errors from throwing; an empty path is false without
// touching the disk.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}
std::string FileNameOf(const std::string& path) {
  // Both separators are searched so a Windows path gives its bare name on any platform:
  // "C:\img\a.png" gives "a.png"; a path with no separator is returned whole.
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The bitmap turned counter-clockwise (as seen, rows running downwards) by whole degrees about
// its centre, each target pixel taking the source pixel under its centre.
TsgBitmap RotatedBitmap(const TsgBitmap& g, long degrees) {
  // Brings the angle into 0..359: -90 becomes 270.
  degrees %= 360;
  if (degrees < 0) degrees += 360;
  const std::size_t w = static_cast<std::size_t>(std::max(g.Width, 0));
  const std::size_t h = static_cast<std::size_t>(std::max(g.Height, 0));
  // An unchanged copy is returned when there is nothing to turn or the pixel buffer is shorter
  // than width × height, so the indexing below never reads past it.
  if (degrees == 0 || g.Empty() || g.Pixels.size() < w * h) return g;
  double c = 0.0, s = 0.0;
  // Right angles use exact sine and cosine so no rounding error shifts whole rows of pixels.
  switch (degrees) {
    case 90: s = 1.0; break;
    case 180: c = -1.0; break;
    case 270: s = -1.0; break;
    default: {
      const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
      c = std::cos(a);
      s = std::sin(a);
    }
  }
  const double W = static_cast<double>(g.Width), H = static_cast<double>(g.Height);
  TsgBitmap out;
  out.BitsPerPixel = g.BitsPerPixel;
  // The turned rectangle's bounding size; the 1e-9 keeps a value like 2.0000000001 from growing to
  // 3. For a 4 × 2 bitmap at 90°: width |4·0| + |2·1| = 2, height 4.
  out.Width = std::max(1, static_cast<std::int32_t>(std::ceil(std::fabs(W * c) + std::fabs(H * s) - 1e-9)));
  out.Height = std::max(1, static_cast<std::int32_t>(std::ceil(std::fabs(W * s) + std::fabs(H * c) - 1e-9)));
  out.Pixels.assign(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height), 0u);
  const double halfOutW = out.Width / 2.0, halfOutH = out.Height / 2.0;
  for (std::int32_t y = 0; y < out.Height; ++y) {
    const double dy = y + 0.5 - halfOutH;
    for (std::int32_t x = 0; x < out.Width; ++x) {
      const double dx = x + 0.5 - halfOutW;
      // Each target pixel centre, measured from the output centre, is turned back into source
      // coordinates about the source centre and floored to a pixel. 4 × 2 at 90°, target (0,0): dx
      // -0.5, dy -1.5, sx floor(3.5) = 3, sy floor(0.5) = 0, so the source's top-right pixel lands
      // top-left.
      const double sx = std::floor(dx * c - dy * s + W / 2.0);
      const double sy = std::floor(dx * s + dy * c + H / 2.0);
      // Target pixels with no source pixel under them keep the 0 from the assign above.
      if (sx < 0.0 || sy < 0.0 || sx >= W || sy >= H) continue;
      out.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) + static_cast<std::size_t>(x)] =
          g.Pixels[static_cast<std::size_t>(sy) * w + static_cast<std::size_t>(sx)];
    }
  }
  return out;
}

}  // namespace

// --- TsgDXFImageDef

TsgDXFImageDef::TsgDXFImageDef() : picture_(std::make_unique<TsgPicture>()) {}
TsgDXFImageDef::~TsgDXFImageDef() = default;

void TsgDXFImageDef::Loaded(TsgDXFConverter* converter) {
  TsgDXFObjectEntity::Loaded(converter);
  const std::string lower = ascii_lower(fileName_);
  if (lower.rfind("http://", 0) == 0 || lower.rfind("www.", 0) == 0) return;
  try {
    if (IsFile(fileName_))
      picture_->LoadFromFile(fileName_);
    else if (IsFile(FileNameOf(fileName_)))
      picture_->LoadFromFile(FileNameOf(fileName_));
  } catch (...) {
    // A picture that cannot be read is shown as an empty frame.
    picture_->Clear();
  }
}

void TsgDXFImageDef::AssignEntity(TsgDXFEntity* source) {
  TsgDXFObjectEntity::AssignEntity(source);
  // Only the file name is copied; the picture is read from that file in Loaded.
  if (auto* src = As<TsgDXFImageDef>(source)) fileName_ = src->fileName_;
}

TFPoint TsgDXFImageDef::GetSize() const {
  // Checks for a graphic so an empty picture reports no size whatever its fields hold.
  if (!picture_->HasGraphic()) return TFPoint{0.0, 0.0, 0.0};
  return TFPoint{static_cast<double>(picture_->Width()), static_cast<double>(picture_->Height()), 0.0};
}

// --- TsgCADWipeout

TsgCADWipeout::TsgCADWipeout() { flags_ = 7; }

void TsgCADWipeout::AssignEntity(TsgDXFEntity* source) {
  // The polyline part is copied by the base; this adds the frame's vectors, size and clip points
  // when the source is a wipeout.
  TsgCADBasePolyline::AssignEntity(source);
  if (auto* src = As<TsgCADWipeout>(source)) {
    boundaryType_ = src->boundaryType_;
    clipping_ = src->clipping_;
    u_ = src->u_;
    v_ = src->v_;
    size_ = src->size_;
    clipPoints_ = src->clipPoints_;
  }
}

void TsgCADWipeout::ReloadPolyPoints() {
  TsgCADBasePolyline::ReloadPolyPoints();
  SetClosed(true);
  // Clip points count pixels from the top row down: adding 0.5 takes the pixel centre and size_.Y
  // - 0.5 - y turns the row into a V step. With size 10 × 4, clip point (0,0) becomes
  // GetPointAt(0.5, 3.5).
  for (const TF2DPoint& p : clipPoints_) points_.push_back(GetPointAt(p.X + 0.5, size_.Y - 0.5 - p.Y));
}

void TsgCADWipeout::CreateDottedList() {
  TsgCADBasePolyline::CreateDottedList();
  TsgLines* pattern = GetLines();
  // With no line type or a solid one the base's list stands.
  if (pattern == nullptr || pattern->IsSolid()) return;
  pattern->Curve(points_, SeparateDotted(), GetClosed());
}

TF2DPoint TsgCADWipeout::GetClipPoint(std::int32_t i) const {
  // An out-of-range index gives a zero point; SetClipPoint ignores one.
  if (i < 0 || static_cast<std::size_t>(i) >= clipPoints_.size()) return {};
  return clipPoints_[static_cast<std::size_t>(i)];
}

void TsgCADWipeout::SetClipPoint(std::int32_t i, const TF2DPoint& p) {
  if (i < 0 || static_cast<std::size_t>(i) >= clipPoints_.size()) return;
  clipPoints_[static_cast<std::size_t>(i)] = p;
}

// Only the XY length of U counts: u (3,4,0) and 10 pixels give a width of 50.
double TsgCADWipeout::GetWidth() const { return std::hypot(u_.X, u_.Y) * size_.X; }
double TsgCADWipeout::GetHeight() const { return std::hypot(v_.X, v_.Y) * size_.Y; }

void TsgCADWipeout::SetWidth(double w) {
  const double cur = GetWidth();
  // Both vectors are scaled, so the height follows the width in proportion; a zero width has no
  // ratio and is left alone. Width 50 set to 100 scales by 2.
  if (cur != 0.0) ChangeSizes(w / cur);
}

void TsgCADWipeout::SetHeight(double h) {
  const double cur = GetHeight();
  if (cur != 0.0) ChangeSizes(h / cur);
}

void TsgCADWipeout::ChangeSizes(double k) {
  // The absolute factor keeps U and V pointing the same way, so a negative factor never mirrors
  // the frame; zero is ignored so the frame never collapses.
  if (k == 0.0) return;
  const double a = std::fabs(k);
  u_.X *= a;
  u_.Y *= a;
  v_.X *= a;
  v_.Y *= a;
}

// Holds the same mapping as GetPointAt: U and V as the first two rows, the Z axis, and the
// insertion point as the translation row.
TFMatrix TsgCADWipeout::GetMatrix() const {
  TFMatrix m;
  m.SetRow(0, u_);
  m.SetRow(1, v_);
  m.SetRow(2, TFPoint{0.0, 0.0, 1.0});
  m.SetRow(3, point_);
  return m;
}

TFPoint TsgCADWipeout::GetPointAt(double x, double y) const {
  return TFPoint{point_.X + x * u_.X + y * v_.X, point_.Y + x * u_.Y + y * v_.Y, point_.Z + x * u_.Z + y * v_.Z};
}

// --- TsgDXFImageEnt

TsgDXFImageEnt::TsgDXFImageEnt() { flags_ = 3; }
TsgDXFImageEnt::~TsgDXFImageEnt() = default;

void TsgDXFImageEnt::Loaded(TsgDXFConverter* converter) {
  // A reduced copy made from an earlier picture would otherwise still be drawn; it is made again
  // only through CreateImgLittle.
  little_.reset();
  littleDepth_ = 0;
  TsgCADWipeout::Loaded(converter);
}

void TsgDXFImageEnt::CreateImgLittle(std::int32_t bitDepth) {
  little_.reset();
  littleDepth_ = 0;
  const TsgBitmap* g = picture_ != nullptr ? picture_->Graphic() : nullptr;
  if (g == nullptr || g->Empty()) return;
  // The limit is about 20.1 million pixels: a 4096 × 4096 picture is drawn as it is, a 5000 × 5000
  // one gets a reduced copy.
  if (static_cast<double>(g->Width) * static_cast<double>(g->Height) <= kLargePicturePixels) return;
  // A 1-bit picture is copied whole, pixels unchanged, with only its bit depth marked 4 or 8.
  if (g->BitsPerPixel == 1) {
    little_ = std::make_unique<TsgBitmap>(*g);
    little_->BitsPerPixel = bitDepth == 4 ? 4 : 8;
    littleDepth_ = little_->BitsPerPixel;
    return;
  }
  // Nearest-pixel reduction so that the longer side is kReducedSide.
  const double k = static_cast<double>(kReducedSide) / std::max(g->Width, g->Height);
  auto out = std::make_unique<TsgBitmap>();
  out->Width = std::max(1, static_cast<std::int32_t>(std::lround(g->Width * k)));
  out->Height = std::max(1, static_cast<std::int32_t>(std::lround(g->Height * k)));
  out->BitsPerPixel = g->BitsPerPixel;
  out->Pixels.resize(static_cast<std::size_t>(out->Width) * static_cast<std::size_t>(out->Height));
  // A pixel buffer shorter than width × height yields an all-zero copy rather than reads past its
  // end.
  const bool full = g->Pixels.size() >= static_cast<std::size_t>(g->Width) * static_cast<std::size_t>(g->Height);
  for (std::int32_t y = 0; y < out->Height; ++y) {
    // Dividing by k maps back to the source row; the min keeps rounding at the last row inside the
    // picture.
    const std::int32_t sy = std::min(g->Height - 1, static_cast<std::int32_t>(y / k));
    for (std::int32_t x = 0; x < out->Width; ++x) {
      const std::int32_t sx = std::min(g->Width - 1, static_cast<std::int32_t>(x / k));
      out->Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out->Width) + static_cast<std::size_t>(x)] =
          full ? g->Pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(g->Width) + static_cast<std::size_t>(sx)]
               : 0u;
    }
  }
  little_ = std::move(out);
}

void TsgDXFImageEnt::AssignEntity(TsgDXFEntity* source) {
  TsgCADWipeout::AssignEntity(source);
  auto* src = As<TsgDXFImageEnt>(source);
  if (src == nullptr) return;
  // The reduced copy was made from the picture being replaced.
  little_.reset();
  littleDepth_ = 0;
  mono_ = src->mono_;
  // The definition's picture is taken first; when the source showed a picture of its own and the
  // definition gives none, a copy of that graphic becomes this image's own and the definition link
  // is dropped.
  SetImageDef(src->imageDef_);
  if (picture_ == nullptr && src->picture_ != nullptr && src->IsNotImageDefPicture() &&
      src->picture_->Graphic() != nullptr) {
    imageDef_ = nullptr;
    SetImage(*src->picture_->Graphic());
  }
}

std::string TsgDXFImageEnt::EntName() {
  std::string base = TsgDXFEntity::EntName();
  // Without a graphic the name carries no size.
  if (picture_ == nullptr || !picture_->HasGraphic()) return base;
  return base + " " + std::to_string(picture_->Width()) + " x " + std::to_string(picture_->Height());
}

void TsgDXFImageEnt::GetBoxPoints(const TsgPointProc& proc, bool) {
  // All four corners are reported, not only the clip frame, so the box covers the whole picture.
  if (!proc) return;
  proc(point_);
  proc(GetPoint1());
  proc(GetPoint2());
  proc(GetPoint3());
}

void TsgDXFImageEnt::ApplyBox() {
  // The clip frame's box is widened by the four picture corners, so a clip smaller than the
  // picture never shrinks the box.
  TsgCADWipeout::ApplyBox();
  ExpandFRect(box_, point_);
  ExpandFRect(box_, GetPoint1());
  ExpandFRect(box_, GetPoint2());
  ExpandFRect(box_, GetPoint3());
}

void TsgDXFImageEnt::SetImageDef(TsgDXFImageDef* def) {
  ownPicture_.reset();
  imageDef_ = def;
  // A definition whose picture holds no graphic leaves the image with no picture at all.
  picture_ = (def != nullptr && def->Picture()->HasGraphic()) ? def->Picture() : nullptr;
  SetMonoChrome();
}

void TsgDXFImageEnt::SetImage(const TsgBitmap& graphic) {
  // The own picture object is reused; the graphic is copied, so the caller's bitmap may change
  // afterwards.
  if (!ownPicture_) ownPicture_ = std::make_unique<TsgPicture>();
  ownPicture_->SetGraphic(std::make_unique<TsgBitmap>(graphic));
  picture_ = ownPicture_.get();
  SetMonoChrome();
}

void TsgDXFImageEnt::SetMonoChrome() {
  const TsgBitmap* g = picture_ != nullptr ? picture_->Graphic() : nullptr;
  SetMnChrome(g != nullptr && g->BitsPerPixel == 1);
}

void TsgDXFImageEnt::DoRotate(double degrees) {
  if (!std::isfinite(degrees)) return;
  // fmod then rounding: 450.4 gives 90; 359.6 rounds to 360, a full turn, and nothing is done.
  const long turn = std::lround(std::fmod(degrees, 360.0));
  if (turn % 360 == 0) return;
  ChangeGraphic();
  if (little_) *little_ = RotatedBitmap(*little_, turn);
  if (picture_ != nullptr && picture_->HasGraphic()) {
    // The turned picture goes through SetImage, so a definition's picture shared with other images
    // stays unturned.
    const TsgBitmap turned = RotatedBitmap(*picture_->Graphic(), turn);
    SetImage(turned);
  }
}

bool TsgDXFImageEnt::IsNotImageDefPicture() const {
  // Also true when the image has no definition.
  return imageDef_ == nullptr || picture_ != imageDef_->Picture();
}

}  // namespace quorvi
