#include "cad/fonts/glyphs.h"

#include <utility>

#include "cad/fonts/font_library.h"

namespace quorvi {

using fonts_detail::FontLibrary;
using fonts_detail::Glyph;
using fonts_detail::GlyphSetData;

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// UTF-16 to code points; a lone surrogate becomes U+FFFD.
std::u32string CodePoints(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out.push_back(0xFFFD);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The base name of a font file named in CP949 (a lead byte's trail is never taken for a '\').
std::string_view FileBaseName(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto b = static_cast<unsigned char>(path[i]);
    if (is_lead_byte(b)) {
      ++i;
      continue;
    }
    if (b == '/' || b == '\\') start = i + 1;
  }
  return start < path.size() ? path.substr(start) : std::string_view{};
}

// Walks a text glyph by glyph: fn(glyph, pen x) for every character that is drawn, with kerning
// applied between neighbours of one face. Returns the pen position after the last character.
template <typename Fn>
double Walk(FontLibrary& lib, GlyphSetData& set, std::u16string_view text, Fn&& fn) {
  double pen = 0.0;
  const Glyph* previous = nullptr;
  for (char32_t ch : CodePoints(text)) {
    const Glyph& glyph = lib.GlyphOf(set, ch);
    if (!glyph.face.face) {  // control characters and characters nothing can draw
      previous = nullptr;
      continue;
    }
    if (previous && previous->face.face == glyph.face.face)
      pen += lib.Kerning(glyph.face, previous->index, glyph.index);
    fn(glyph, pen);
    pen += glyph.advance;
    previous = &glyph;
  }
  return pen;
}

std::u16string WideOf(std::string_view value, std::u16string_view wide, CodePage cp) {
  if (!wide.empty()) return std::u16string(wide);
  if (value.empty()) return {};
  return to_utf16(value, cp);
}

}  // namespace

// ---- TsgTextGlyphs ----

TsgTextGlyphs::TsgTextGlyphs(FontLibrary* lib, std::mutex* lock, std::string name, TFontStyles style)
    : lib_(lib), lock_(lock), data_(std::make_unique<GlyphSetData>()) {
  GlyphSetData& d = *data_;
  d.name = std::move(name);
  d.style = style & (fsBold | fsItalic);
  std::string face = to_utf8(TrimBlanks(d.name));
  // A font file asked for by name is drawn in the face it registers.
  const TFontFileKind kind = FontFileKind(d.name);
  if (kind == fkTrueType || kind == fkCollection) {
    std::string registered = KnownFaceNameOfFile(d.name);
    if (registered.empty()) registered = lib_->FaceNameOfInstalledFile(to_utf8(FileBaseName(TrimBlanks(d.name))));
    if (!registered.empty()) {
      const TFaceAndStyle split = SplitFaceStyle(registered);
      face = split.Face;
      d.style |= split.Style & (fsBold | fsItalic);
    } else {  // an unknown file: its base name without the extension stands for the face
      face = to_utf8(FileBaseName(TrimBlanks(d.name)));
      face = face.substr(0, face.rfind('.'));
    }
  } else {
    // A face name with style words ("Arial Bold", "NanumGothic Bold") that is itself no family
    // here is the family in that style; a family whose name ends in such a word stays whole.
    const TFaceAndStyle split = SplitFaceStyle(face);
    if (split.Face != face && !lib_->FamilyInstalled(face)) {
      face = split.Face;
      d.style |= split.Style & (fsBold | fsItalic);
    }
  }
  if (face.empty()) face = "Arial";
  d.name_utf8 = face;
  d.cls = ClassifyFace(face);
  d.primary = lib_->ResolveFace(face, d.style);
}

TsgTextGlyphs::~TsgTextGlyphs() = default;

const std::string& TsgTextGlyphs::FontName() const { return data_->name; }

TFontStyles TsgTextGlyphs::Style() const { return data_->style; }

std::string TsgTextGlyphs::FaceFamily() const {
  std::lock_guard<std::mutex> guard(*lock_);
  return data_->primary.face ? data_->primary.face->family : std::string();
}

double TsgTextGlyphs::SizeMeasure() const {
  // Every face is scaled to a cap height of kCapHeightUnits glyph units, so g = 5472 / 1000 makes
  // the model's glyph scale height * g / 5472 map the cap height onto the text height: a text of
  // height 2.5 has capitals 2.5 tall, as a drafter reads a text height.
  return kGlyphSizeDivisor / kCapHeightUnits;
}

TGlyphMetrics TsgTextGlyphs::Metrics() const {
  std::lock_guard<std::mutex> guard(*lock_);
  TGlyphMetrics m;
  if (const auto* face = data_->primary.face) {
    m.Ascent = face->ascent;
    m.Descent = face->descent;
    m.LineGap = face->line_gap;
  }
  return m;
}

bool TsgTextGlyphs::HasGlyph(char32_t ch) const {
  std::lock_guard<std::mutex> guard(*lock_);
  return lib_->FaceHasChar(data_->primary.face, ch);
}

double TsgTextGlyphs::TextAdvance(std::u16string_view text) const {
  std::lock_guard<std::mutex> guard(*lock_);
  return Walk(*lib_, *data_, text, [](const Glyph&, double) {});
}

TFRect TsgTextGlyphs::GetBox(std::u16string_view text, const TFMatrix& m) const {
  std::lock_guard<std::mutex> guard(*lock_);
  TFRect box = BadRect;
  bool ink = false;
  // Under a matrix that neither turns nor shears, a glyph's mapped box is the map of its box, so
  // the points need not be visited one by one; the result is the same.
  const bool straight = m.M[0][1] == 0.0 && m.M[0][2] == 0.0 && m.M[1][0] == 0.0 && m.M[1][2] == 0.0;
  const double end = Walk(*lib_, *data_, text, [&](const Glyph& glyph, double pen) {
    if (glyph.outline.Contours.empty()) return;
    ink = true;
    if (straight) {
      ExpandFRect(box, PtXMat(MakeFPoint(pen + glyph.outline.MinX, glyph.outline.MinY), m));
      ExpandFRect(box, PtXMat(MakeFPoint(pen + glyph.outline.MaxX, glyph.outline.MaxY), m));
      return;
    }
    for (const auto& contour : glyph.outline.Contours)
      for (const auto& p : contour) ExpandFRect(box, PtXMat(MakeFPoint(pen + p.X, p.Y), m));
  });
  if (!ink) return BadRect;
  ExpandFRect(box, PtXMat(MakeFPoint(0.0, 0.0), m));
  ExpandFRect(box, PtXMat(MakeFPoint(end, 0.0), m));
  return box;
}

TFRect TsgTextGlyphs::GetBox(std::string_view value, std::u16string_view wide, const TFMatrix& m,
                             CodePage cp) const {
  return GetBox(WideOf(value, wide, cp), m);
}

void TsgTextGlyphs::PlaceGlyphs(std::u16string_view text, std::vector<TPlacedGlyph>& out) const {
  std::lock_guard<std::mutex> guard(*lock_);
  Walk(*lib_, *data_, text, [&](const Glyph& glyph, double pen) {
    if (glyph.outline.Contours.empty()) return;
    out.push_back(TPlacedGlyph{&glyph.outline, pen});
  });
}

std::vector<TGlyphContour> TsgTextGlyphs::GetOutlines(std::u16string_view text, const TFMatrix& m) const {
  std::lock_guard<std::mutex> guard(*lock_);
  std::vector<TGlyphContour> out;
  Walk(*lib_, *data_, text, [&](const Glyph& glyph, double pen) {
    for (const auto& contour : glyph.outline.Contours) {
      TGlyphContour mapped;
      mapped.reserve(contour.size());
      for (const auto& p : contour) mapped.push_back(PtXMat(MakeFPoint(pen + p.X, p.Y), m));
      out.push_back(std::move(mapped));
    }
  });
  return out;
}

std::vector<TGlyphContour> TsgTextGlyphs::GetOutlines(std::string_view value, std::u16string_view wide,
                                                      const TFMatrix& m, CodePage cp) const {
  return GetOutlines(WideOf(value, wide, cp), m);
}

// ---- TsgContainerOfTextGlyphs ----

TsgContainerOfTextGlyphs::TsgContainerOfTextGlyphs() : lib_(std::make_unique<FontLibrary>()) {}

TsgContainerOfTextGlyphs::~TsgContainerOfTextGlyphs() {
  index_.clear();
  sets_.clear();  // the sets refer to the library's faces
  lib_.reset();
}

TsgTextGlyphs& TsgContainerOfTextGlyphs::GlyphSet(std::string_view font_name, TFontStyles style) {
  style &= fsBold | fsItalic;
  // Names match with ASCII case ignored; a drawing may name thousands of faces, so by hash.
  std::string key = ascii_lower(font_name);
  key.push_back('\0');
  key.push_back(static_cast<char>('0' + style));
  std::lock_guard<std::mutex> guard(lock_);
  if (auto it = index_.find(key); it != index_.end()) return *it->second;
  sets_.push_back(std::unique_ptr<TsgTextGlyphs>(new TsgTextGlyphs(lib_.get(), &lock_, std::string(font_name), style)));
  index_.emplace(std::move(key), sets_.back().get());
  return *sets_.back();
}

std::size_t TsgContainerOfTextGlyphs::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return sets_.size();
}

std::string TsgContainerOfTextGlyphs::FaceNameOfFile(std::string_view font_file) {
  std::string known = KnownFaceNameOfFile(font_file);
  if (!known.empty()) return known;
  const std::string_view base = FileBaseName(TrimBlanks(font_file));
  if (base.empty()) return {};
  std::lock_guard<std::mutex> guard(lock_);
  const std::string face = lib_->FaceNameOfInstalledFile(to_utf8(base));
  return face.empty() ? std::string() : from_utf8(face);
}

bool TsgContainerOfTextGlyphs::IsTrueTypeInstalled(std::string_view face_name) {
  // Every text whose style names a font without a face asks this once per announcement, so the
  // answer is kept per name.
  std::lock_guard<std::mutex> guard(lock_);
  if (auto it = installed_.find(std::string(face_name)); it != installed_.end()) return it->second;
  const std::string face = to_utf8(TrimBlanks(face_name));
  bool installed = !face.empty() && lib_->FamilyInstalled(face);
  if (!face.empty())
    for (const auto& family : SubstituteFamilies(face)) installed = installed || lib_->FamilyInstalled(family);
  installed_.emplace(std::string(face_name), installed);
  return installed;
}

bool TsgContainerOfTextGlyphs::HasGlyph(std::string_view font_name, TFontStyles style, char32_t ch) {
  return GlyphSet(font_name, style).HasGlyph(ch);
}

TsgContainerOfTextGlyphs& SharedTextGlyphs() {
  static TsgContainerOfTextGlyphs container;
  return container;
}

}  // namespace quorvi
