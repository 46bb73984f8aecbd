#include "cad/fonts/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/codepage.h"

namespace quorvi::fonts_detail {

namespace {

FT_Face AsFace(const Face* face) { return static_cast<FT_Face>(face->ft_face); }

// Flattening tolerance in glyph units (cap height 1000): a chord strays at most this far from
// its curve, a thousandth of the text height.
constexpr double kFlatness = 1.0;
constexpr int kMaxCurveSteps = 64;
// Slant of a faked italic (x moves by this much per unit of y), as an oblique of about 12°.
constexpr double kSynthSlant = 0.21;

std::string BaseNameUtf8(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool IsRegularStyleName(std::string_view style) {
  return style.empty() || ascii_iequal(style, "Regular") || ascii_iequal(style, "Normal") ||
         ascii_iequal(style, "Book") || ascii_iequal(style, "Roman") || ascii_iequal(style, "Medium");
}

// Outline decomposition into closed polylines in glyph units.
struct Flattener {
  std::vector<std::vector<TF2DPoint>>* out = nullptr;
  double scale = 1.0;
  double slant = 0.0;
  TF2DPoint last;

  TF2DPoint Map(const FT_Vector* v) const {
    const double y = static_cast<double>(v->y) * scale;
    return {static_cast<double>(v->x) * scale + slant * y, y};
  }
  void Close() {
    if (out->empty()) return;
    auto& c = out->back();
    if (c.size() < 2) {
      out->pop_back();
      return;
    }
    if (!(c.front() == c.back())) c.push_back(c.front());
  }
  void Add(const TF2DPoint& p) {
    out->back().push_back(p);
    last = p;
  }
  static int Steps(double deviation) {
    if (!(deviation > kFlatness)) return 1;
    const double n = std::ceil(std::sqrt(deviation / kFlatness));
    return n >= kMaxCurveSteps ? kMaxCurveSteps : static_cast<int>(n);
  }

  static int MoveTo(const FT_Vector* to, void* user) {
    auto* self = static_cast<Flattener*>(user);
    self->Close();
    self->out->emplace_back();
    self->Add(self->Map(to));
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    auto* self = static_cast<Flattener*>(user);
    if (self->out->empty()) self->out->emplace_back();
    self->Add(self->Map(to));
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* self = static_cast<Flattener*>(user);
    if (self->out->empty()) self->out->emplace_back();
    const TF2DPoint p0 = self->last, p1 = self->Map(control), p2 = self->Map(to);
    // The chord of a quadratic piece strays at most |p0 - 2 p1 + p2| / 4 / n² from the curve.
    const double dx = p0.X - 2 * p1.X + p2.X, dy = p0.Y - 2 * p1.Y + p2.Y;
    const int n = Steps(std::hypot(dx, dy) / 4);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      self->Add({u * u * p0.X + 2 * u * t * p1.X + t * t * p2.X,
                 u * u * p0.Y + 2 * u * t * p1.Y + t * t * p2.Y});
    }
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* self = static_cast<Flattener*>(user);
    if (self->out->empty()) self->out->emplace_back();
    const TF2DPoint p0 = self->last, p1 = self->Map(c1), p2 = self->Map(c2), p3 = self->Map(to);
    const double d1 = std::hypot(p0.X - 2 * p1.X + p2.X, p0.Y - 2 * p1.Y + p2.Y);
    const double d2 = std::hypot(p1.X - 2 * p2.X + p3.X, p1.Y - 2 * p2.Y + p3.Y);
    const int n = Steps(0.75 * std::max(d1, d2));
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      self->Add({a * p0.X + b * p1.X + c * p2.X + d * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y});
    }
    return 0;
  }
};

// fontconfig's weight for a style.
int WantedWeight(TFontStyles style) { return (style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR; }

struct FcPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

}  // namespace

// The installed scalable fonts as fontconfig lists them, read once.
struct InstalledFont {
  std::vector<std::string> families;
  std::string family_en;
  std::string style;
  std::string file;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

namespace {

std::vector<InstalledFont> ListInstalled() {
  std::vector<InstalledFont> out;
  PatternPtr pattern(FcPatternCreate());
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FILE, FC_INDEX,
                                          FC_WEIGHT, FC_SLANT, FC_SCALABLE, static_cast<char*>(nullptr));
  if (!pattern || !objects) {
    if (objects) FcObjectSetDestroy(objects);
    return out;
  }
  FcFontSet* set = FcFontList(nullptr, pattern.get(), objects);
  FcObjectSetDestroy(objects);
  if (!set) return out;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    InstalledFont entry;
    entry.file = reinterpret_cast<const char*>(file);
    FcChar8* text = nullptr;
    int en = -1;
    for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &text) == FcResultMatch; ++k) {
      entry.families.emplace_back(reinterpret_cast<const char*>(text));
      FcChar8* lang = nullptr;
      if (en < 0 && FcPatternGetString(font, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
          std::string_view(reinterpret_cast<const char*>(lang)) == "en")
        en = k;
    }
    if (entry.families.empty()) continue;
    entry.family_en = entry.families[en < 0 ? 0 : static_cast<std::size_t>(en)];
    // The style as its English name, which is how face names carry it ("Bold", not a translation).
    int style_en = -1;
    for (int k = 0; style_en < 0 && FcPatternGetString(font, FC_STYLE, k, &text) == FcResultMatch; ++k) {
      FcChar8* lang = nullptr;
      if (FcPatternGetString(font, FC_STYLELANG, k, &lang) == FcResultMatch &&
          std::string_view(reinterpret_cast<const char*>(lang)) == "en")
        style_en = k;
    }
    if (FcPatternGetString(font, FC_STYLE, style_en < 0 ? 0 : style_en, &text) == FcResultMatch)
      entry.style = reinterpret_cast<const char*>(text);
    FcPatternGetInteger(font, FC_INDEX, 0, &entry.index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &entry.weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &entry.slant);
    out.push_back(std::move(entry));
  }
  FcFontSetDestroy(set);
  // fontconfig lists in no fixed order; sorting keeps every choice below the same from run to run.
  std::sort(out.begin(), out.end(), [](const InstalledFont& a, const InstalledFont& b) {
    return a.file != b.file ? a.file < b.file : a.index < b.index;
  });
  return out;
}

}  // namespace

FontLibrary::FontLibrary() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) ft_ = lib;
  fc_ok_ = FcInit() == FcTrue;
}

FontLibrary::~FontLibrary() {
  for (auto& [key, sorted] : sorted_)
    if (sorted) FcFontSetDestroy(static_cast<FcFontSet*>(sorted));
  for (auto& [key, face] : faces_)
    if (face && face->ft_face) FT_Done_Face(AsFace(face.get()));
  faces_.clear();
  if (ft_) FT_Done_FreeType(static_cast<FT_Library>(ft_));
}

const std::vector<InstalledFont>& FontLibrary::Installed() {
  if (!catalog_read_) {
    catalog_read_ = true;
    if (fc_ok_) catalog_ = ListInstalled();
  }
  return catalog_;
}

const Face* FontLibrary::OpenFace(const std::string& path, int index, std::string_view family) {
  const auto key = std::make_pair(path, index);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  faces_[key] = nullptr;  // a file that fails to open is not tried again
  if (!ft_ || path.empty() || index < 0) return nullptr;
  FT_Face f = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(ft_), path.c_str(), index, &f) != 0 || !f) return nullptr;
  if (!FT_IS_SCALABLE(f)) {
    FT_Done_Face(f);
    return nullptr;
  }
  FT_Select_Charmap(f, FT_ENCODING_UNICODE);
  auto face = std::make_unique<Face>();
  face->ft_face = f;
  face->path = path;
  face->index = index;
  face->family = !family.empty() ? std::string(family) : f->family_name ? f->family_name : "";
  const int upem = f->units_per_EM > 0 ? f->units_per_EM : 1000;
  face->units_per_em = upem;

  // The cap height: the top of the font's "H" as drawn, else the figure the font states, else the
  // usual 70 % of the em. A figure far outside the em (a broken font) counts as none.
  auto plausible = [upem](double cap) { return cap > 0.05 * upem && cap < 2.0 * upem; };
  double cap = 0.0;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  const FT_UInt h = FT_Get_Char_Index(f, 'H');
  if (h != 0 && FT_Load_Glyph(f, h, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
      f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    if (FT_Outline_Get_BBox(&f->glyph->outline, &box) == 0) cap = static_cast<double>(box.yMax);
  }
  if (!plausible(cap) && os2 && os2->version != 0xFFFF && os2->version >= 2) cap = os2->sCapHeight;
  if (!plausible(cap)) cap = 0.7 * upem;
  face->scale = 1000.0 / cap;

  face->native_bold = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0 ||
                      (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 600);
  face->native_italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  face->has_kerning = FT_HAS_KERNING(f);
  face->ascent = std::abs(static_cast<double>(f->ascender)) * face->scale;
  face->descent = std::abs(static_cast<double>(f->descender)) * face->scale;
  face->line_gap =
      std::max(0.0, static_cast<double>(f->height) * face->scale - face->ascent - face->descent);
  faces_[key] = std::move(face);
  return faces_[key].get();
}

FaceRef FontLibrary::MakeRef(const Face* face, TFontStyles style) const {
  FaceRef ref;
  ref.face = face;
  if (face) {
    ref.synth_bold = (style & fsBold) && !face->native_bold;
    ref.synth_italic = (style & fsItalic) && !face->native_italic;
  }
  return ref;
}

bool FontLibrary::FamilyInstalled(std::string_view family_utf8) {
  if (family_utf8.empty()) return false;
  // Asked for every text whose style names a font without a face, so the answer is kept.
  std::string key = ascii_lower(family_utf8);
  std::erase_if(key, [](char c) { return c == ' ' || c == '\t'; });
  if (auto it = installed_.find(key); it != installed_.end()) return it->second;
  bool found = false;
  for (const auto& font : Installed())
    for (const auto& name : font.families) found = found || SameFamily(name, family_utf8);
  installed_.emplace(std::move(key), found);
  return found;
}

FaceRef FontLibrary::FaceOfFamily(std::string_view family_utf8, TFontStyles style) {
  const InstalledFont* best = nullptr;
  int best_score = 0;
  const int weight = WantedWeight(style);
  const bool italic = (style & fsItalic) != 0;
  for (const auto& font : Installed()) {
    bool named = false;
    for (const auto& name : font.families) named = named || SameFamily(name, family_utf8);
    if (!named) continue;
    const int score = std::abs(font.weight - weight) + ((font.slant != FC_SLANT_ROMAN) != italic ? 1000 : 0);
    if (!best || score < best_score) {
      best = &font;
      best_score = score;
    }
  }
  if (!best) return {};
  return MakeRef(OpenFace(best->file, best->index, best->family_en), style);
}

FaceRef FontLibrary::ResolveFace(std::string_view name_utf8, TFontStyles style) {
  style &= fsBold | fsItalic;
  const auto key = std::make_pair(std::string(name_utf8), style);
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  FaceRef ref = FaceOfFamily(name_utf8, style);
  if (!ref.face)
    for (const auto& family : SubstituteFamilies(name_utf8)) {
      ref = FaceOfFamily(family, style);
      if (ref.face) break;
    }
  if (!ref.face && fc_ok_) {
    // A face nobody here knows: fontconfig's choice for the name.
    PatternPtr pattern(FcPatternCreate());
    if (pattern) {
      const std::string name(name_utf8);
      if (!name.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
      FcPatternAddInteger(pattern.get(), FC_WEIGHT, WantedWeight(style));
      FcPatternAddInteger(pattern.get(), FC_SLANT, (style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
      FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
      FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
      FcDefaultSubstitute(pattern.get());
      FcResult result = FcResultNoMatch;
      PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
      FcChar8* file = nullptr;
      int index = 0;
      if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch && file) {
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
        ref = MakeRef(OpenFace(reinterpret_cast<const char*>(file), index, {}), style);
      }
    }
  }
  if (!ref.face)  // no fontconfig answer: any installed font rather than nothing
    for (const auto& font : Installed()) {
      ref = MakeRef(OpenFace(font.file, font.index, font.family_en), style);
      if (ref.face) break;
    }
  resolved_[key] = ref;
  return ref;
}

std::string FontLibrary::FaceNameOfInstalledFile(std::string_view base_name_utf8) {
  std::string key = ascii_lower(base_name_utf8);
  if (auto it = file_faces_.find(key); it != file_faces_.end()) return it->second;
  std::string face;
  for (const auto& font : Installed()) {
    if (!ascii_iequal(BaseNameUtf8(font.file), base_name_utf8)) continue;
    face = IsRegularStyleName(font.style) ? font.family_en : font.family_en + " " + font.style;
    break;
  }
  file_faces_.emplace(std::move(key), face);
  return face;
}

bool FontLibrary::FaceHasChar(const Face* face, char32_t ch) const {
  return face && FT_Get_Char_Index(AsFace(face), static_cast<FT_ULong>(ch)) != 0;
}

double FontLibrary::Kerning(const FaceRef& ref, unsigned left, unsigned right) const {
  if (!ref.face || !ref.face->has_kerning || left == 0 || right == 0) return 0.0;
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(AsFace(ref.face), left, right, FT_KERNING_UNSCALED, &delta) != 0) return 0.0;
  // A kerning pair never moves a glyph by more than an em; a larger figure is a broken table.
  const double k = static_cast<double>(delta.x);
  if (std::abs(k) > ref.face->units_per_em) return 0.0;
  return k * ref.face->scale;
}

void* FontLibrary::SortedFonts(const GlyphSetData& set) {
  const auto key = std::make_pair(set.name_utf8, static_cast<int>(set.style));
  if (auto it = sorted_.find(key); it != sorted_.end()) return it->second;
  FcFontSet* sorted = nullptr;
  if (fc_ok_) {
    PatternPtr pattern(FcPatternCreate());
    if (pattern) {
      if (!set.name_utf8.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(set.name_utf8.c_str()));
      FcPatternAddInteger(pattern.get(), FC_WEIGHT, WantedWeight(set.style));
      FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
      FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
      FcDefaultSubstitute(pattern.get());
      FcResult result = FcResultNoMatch;
      sorted = FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result);
    }
  }
  sorted_[key] = sorted;
  return sorted;
}

FaceRef FontLibrary::FallbackFor(const GlyphSetData& set, char32_t ch) {
  auto key = std::make_tuple(ch, static_cast<int>(set.style), set.name_utf8);
  if (auto it = fallback_.find(key); it != fallback_.end()) return it->second;
  FaceRef ref;
  // Hangul and the other characters of Korean documents: from a Korean face of the set's kind.
  for (const auto& family : KoreanFallbackFamilies(set.cls)) {
    FaceRef candidate = FaceOfFamily(family, set.style);
    if (FaceHasChar(candidate.face, ch)) {
      ref = candidate;
      break;
    }
  }
  // Anything else: the nearest font to the set's face, in fontconfig's order, that has the
  // character. The order is sorted once per set, so a text full of rare characters stays cheap.
  if (const auto* sorted = static_cast<const FcFontSet*>(SortedFonts(set)))
    for (int i = 0; i < sorted->nfont && !ref.face; ++i) {
      FcCharSet* has = nullptr;
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
          !FcCharSetHasChar(has, static_cast<FcChar32>(ch)))
        continue;
      if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
      FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
      FaceRef candidate = MakeRef(OpenFace(reinterpret_cast<const char*>(file), index, {}), set.style);
      if (FaceHasChar(candidate.face, ch)) ref = candidate;
    }
  fallback_.emplace(std::move(key), ref);
  return ref;
}

Glyph FontLibrary::LoadGlyph(const FaceRef& ref, char32_t ch) {
  Glyph glyph;
  glyph.face = ref;
  if (!ref.face) return glyph;
  FT_Face f = AsFace(ref.face);
  const FT_UInt index = FT_Get_Char_Index(f, static_cast<FT_ULong>(ch));
  glyph.index = index;
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM) != 0)
    return glyph;
  FT_GlyphSlot slot = f->glyph;
  const double em = ref.face->units_per_em;
  double advance = static_cast<double>(slot->metrics.horiAdvance);
  if (!(advance >= 0.0 && advance <= 8.0 * em)) advance = 0.0;  // a broken metric draws nothing wider
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (ref.synth_bold) {
      // A faked bold thickens every stem by a 24th of the em and widens the advance as much.
      const FT_Pos strength = static_cast<FT_Pos>(em / 24.0);
      if (FT_Outline_EmboldenXY(&slot->outline, strength, 0) == 0) advance += static_cast<double>(strength);
    }
    Flattener flat;
    flat.out = &glyph.outline.Contours;
    flat.scale = ref.face->scale;
    flat.slant = ref.synth_italic ? kSynthSlant : 0.0;
    FT_Outline_Funcs funcs{};
    funcs.move_to = &Flattener::MoveTo;
    funcs.line_to = &Flattener::LineTo;
    funcs.conic_to = &Flattener::ConicTo;
    funcs.cubic_to = &Flattener::CubicTo;
    if (FT_Outline_Decompose(&slot->outline, &funcs, &flat) == 0)
      flat.Close();
    else
      glyph.outline.Contours.clear();
  }
  glyph.advance = advance * ref.face->scale;
  bool first = true;
  for (const auto& contour : glyph.outline.Contours)
    for (const auto& p : contour) {
      if (first || p.X < glyph.outline.MinX) glyph.outline.MinX = p.X;
      if (first || p.X > glyph.outline.MaxX) glyph.outline.MaxX = p.X;
      if (first || p.Y < glyph.outline.MinY) glyph.outline.MinY = p.Y;
      if (first || p.Y > glyph.outline.MaxY) glyph.outline.MaxY = p.Y;
      first = false;
    }
  return glyph;
}

const Glyph& FontLibrary::GlyphOf(GlyphSetData& set, char32_t ch) {
  if (auto it = set.glyphs.find(ch); it != set.glyphs.end()) return it->second;
  Glyph glyph;
  const bool control = ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
  if (!control) {
    FaceRef ref = set.primary;
    if (!FaceHasChar(ref.face, ch)) {
      const FaceRef other = FallbackFor(set, ch);
      if (other.face) ref = other;  // else the own face's missing-glyph shape shows the gap
    }
    glyph = LoadGlyph(ref, ch);
  }
  return set.glyphs.emplace(ch, std::move(glyph)).first->second;
}

}  // namespace quorvi::fonts_detail

// fontconfig keeps a few hundred bytes of its configuration parse unreachable for the life of the
// process (in the library itself, not in our use of it); so does p11-kit's initialiser, through the C
// library's locale names (argz_add_sep, which some C libraries name __argz_add_sep), when the
// printer support loads it with the system's print service. Leak checking skips those so the
// sanitizer builds report only our own leaks. (This is the one list of the process.)
#if defined(__SANITIZE_ADDRESS__)
#define QUORVI_FONTS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVI_FONTS_LSAN 1
#endif
#endif
#ifdef QUORVI_FONTS_LSAN
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libp11-kit.so\nleak:argz_add_sep\n"; }
#endif
