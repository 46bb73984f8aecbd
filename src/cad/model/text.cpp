#include "cad/model/text.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "cad/model/converter.h"
#include "cad/model/mtext.h"
#include "cad/model/text_conversions.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFText);

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// A single-line value as the content of the multiline text that displays it: backslashes and
// braces are characters of a single-line text, not format codes, so they are escaped; the "\U+"
// and "\M+" escapes, which single-line texts know too, are kept.
std::string AsMTextContent(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (is_lead_byte(static_cast<unsigned char>(c)) && i + 1 < v.size()) {
      out += c;
      out += v[++i];
    } else if (c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (c == '\\') {
      const bool escape = i + 2 < v.size() && v[i + 2] == '+' &&
                          (v[i + 1] == 'U' || v[i + 1] == 'u' || v[i + 1] == 'M' || v[i + 1] == 'm');
      out += escape ? "\\" : "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// An oblique angle as a text stores it: in [0, 180), with ±90 (no shear at all) as 0.
float NormalizedOblique(double degrees) {
  double a = degrees - 180.0 * std::floor(degrees / 180.0);
  if (std::fabs(a) == 90.0 || !std::isfinite(a)) a = 0.0;
  return static_cast<float>(a);
}

// --- what a text reads of its style

const std::string& StyleFaceName(const TsgDXFStyle* s) { return s->GetFontName(); }
const std::string& StylePrimaryFont(const TsgDXFStyle* s) { return s->GetPrimaryFont(); }
const std::string& StyleBigFont(const TsgDXFStyle* s) { return s->GetBigFont(); }
std::uint8_t StyleFontStyle(const TsgDXFStyle* s) { return s->GetFontStyle(); }
double StyleOblique(const TsgDXFStyle* s) { return s->GetObliqueAngle(); }
double StyleWidthFactor(const TsgDXFStyle* s) { return s->GetWidthFactor(); }
bool StyleBackward(const TsgDXFStyle* s) { return s->GetBackward(); }
bool StyleUpsideDown(const TsgDXFStyle* s) { return s->GetUpsideDown(); }

// --- the estimate used while no font engine is installed

// Advance in text heights: 0.6 for a single-byte (Latin) character, 1.0 for a wide one.
double EstimatedAdvance(std::string_view value, std::u16string_view wide) {
  double w = 0.0;
  if (!wide.empty()) {
    for (char16_t c : wide) w += c < 0x0100 ? 0.6 : 1.0;
    return w;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto b = static_cast<unsigned char>(value[i]);
    if (is_lead_byte(b) && i + 1 < value.size()) {
      w += 1.0;
      ++i;
    } else {
      w += 0.6;
    }
  }
  return w;
}

bool HasExtension(std::string_view name, std::string_view ext) {
  return name.size() >= ext.size() && ascii_iequal(name.substr(name.size() - ext.size()), ext);
}

class EstimateMeasurer final : public TsgTextMeasurer {
 public:
  void ResolveFont(TsgDXFText& text, TsgDXFConverter* /*converter*/) override {
    TsgDXFStyle* style = text.GetStyle();
    if (style == nullptr) return;
    if (text.GetLayoutPiece() || StyleFaceName(style).empty()) {
      const std::string candidate = text.GetLayoutPiece() ? text.Font().Name : StylePrimaryFont(style);
      std::string name = "Arial";
      if (HasExtension(candidate, ".ttf") || HasExtension(candidate, ".ttc") || HasExtension(candidate, ".otf"))
        name = candidate.substr(0, candidate.size() - 4);
      else if (text.GetLayoutPiece() && !candidate.empty() && candidate.find('.') == std::string::npos)
        name = candidate;
      text.Font().Name = name;
    }
    if (!StyleBigFont(style).empty() && text.GetIsUnicodeText()) text.Font().Name = "Arial Unicode MS";
  }

  bool GlyphBox(const TsgDXFText& /*text*/, std::string_view value, std::u16string_view wide,
                TsgTextGlyphBox& out) override {
    const double advance = EstimatedAdvance(value, wide);
    if (advance <= 0.0) return false;
    out.Box = {{0.0, 1.0, 0.0}, {advance, 0.0, 0.0}};
    out.SizeMeasure = 5472.0;
    return true;
  }
};

EstimateMeasurer& Estimate() {
  static EstimateMeasurer estimate;
  return estimate;
}

TsgTextMeasurer*& InstalledMeasurer() {
  static TsgTextMeasurer* installed = nullptr;
  return installed;
}

// --- escapes

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}
bool AllHex(std::string_view s) {
  for (char c : s)
    if (!IsHex(c)) return false;
  return true;
}

enum class Escape { None, Percent, Unicode, Multibyte };

// The earliest escape at or after `from`, stepping over two-byte characters.
Escape FindEscape(std::string_view s, std::size_t from, std::size_t& pos) {
  for (std::size_t i = from; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (is_lead_byte(b)) {
      ++i;
      continue;
    }
    if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == '%') {
      pos = i;
      return Escape::Percent;
    }
    if (s[i] == '\\' && i + 2 < s.size() && s[i + 2] == '+') {
      const char k = s[i + 1];
      if (k == 'U' || k == 'u') {
        pos = i;
        return Escape::Unicode;
      }
      if (k == 'M' || k == 'm') {
        pos = i;
        return Escape::Multibyte;
      }
    }
  }
  return Escape::None;
}

// Blanks and control characters.
bool IsBlankText(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}
bool IsBlankText(std::u16string_view s) {
  for (char16_t c : s)
    if (c > u' ') return false;
  return true;
}

// Upper-cased copy, ASCII letters only.
bool ContainsNoCase(std::string_view text, std::string_view what) {
  return ascii_upper(text).find(ascii_upper(what)) != std::string::npos;
}

}  // namespace

TsgTextParse& TextParseTemplate() {
  static TsgTextParse parse;
  return parse;
}

void SetTextMeasurer(TsgTextMeasurer* measurer) { InstalledMeasurer() = measurer; }

TsgTextMeasurer* GetTextMeasurer() {
  TsgTextMeasurer* m = InstalledMeasurer();
  return m != nullptr ? m : &Estimate();
}

// ---------------------------------------------------------------------------------------------

TsgDXFText::TsgDXFText() = default;
TsgDXFText::~TsgDXFText() = default;

void TsgDXFText::SetLWeight(std::int32_t hundredthsOfMm) {
  if (lineWeight_ == 0.0) lineWeight_ = hundredthsOfMm / 100.0;
}

int TsgDXFText::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  if (mtext_ && IsInvoke(converter)) return mtext_->Invoke(converter, procs);
  return TsgDXFCustomVertex::Invoke(converter, procs);
}

std::string TsgDXFText::EntName() { return TsgDXFCustomVertex::EntName() + " " + value_; }

bool TsgDXFText::GetIsEmpty() { return IsBlankText(value_) && IsBlankText(wide_); }

void TsgDXFText::SetRotation(double degrees) { rotation_ = ConvertDoubleToSingle(degrees); }
void TsgDXFText::SetXScale(double value) { xScale_ = ConvertDoubleToSingle(value); }

void TsgDXFText::SetOblique(double degrees) {
  double a = degrees - 180.0 * std::floor(degrees / 180.0);
  if (std::fabs(a) == 90.0 || !std::isfinite(a)) a = 0.0;
  oblique_ = ConvertDoubleToSingle(a);
}

bool TsgDXFText::HasSecond() const { return point1_.X != cnstIllegalCoord && point1_.Y != cnstIllegalCoord; }

TFPoint TsgDXFText::GetStartPoint() const {
  if (!IsJustified() || !HasSecond() || hJust_ == hjAligned || hJust_ == hjFit || mtext_) return point_;
  if (!matrixComputed_) return point1_;
  // The alignment offset is the origin of the glyph frame in drawing coordinates.
  return extrusion_ == cnstExtrusion ? alignOffset_ : DoPreExtrusion(alignOffset_, extrusion_);
}

void TsgDXFText::SetStyle(TsgDXFStyle* style) {
  if (style != nullptr) style_ = style;
}

void TsgDXFText::ApplyStyle(TsgDXFStyle* style) {
  if (style == nullptr) return;
  SetStyle(style);
  oblique_ = ConvertDoubleToSingle(StyleOblique(style));
  xScale_ = ConvertDoubleToSingle(StyleWidthFactor(style));
}

void TsgDXFText::SetBackward(bool v) { generation_ = static_cast<std::uint8_t>(v ? (generation_ | 2) : (generation_ & ~2)); }

bool TsgDXFText::GetUpsideDown() const {
  const bool own = (generation_ & 4) != 0;
  return style_ != nullptr ? (own || StyleUpsideDown(style_)) : own;
}

std::uint8_t TsgDXFText::GetGeneration() {
  return static_cast<std::uint8_t>((GetBackward() ? 2 : 0) + (GetUpsideDown() ? 4 : 0));
}

std::string TsgDXFText::GetFontName() const {
  if (style_ == nullptr || layoutPiece_) return font_.Name;
  return StylePrimaryFont(style_);
}

TsgTextParse* TsgDXFText::CreateTextParse() {
  if (!parse_) parse_ = std::make_unique<TsgTextParse>(TextParseTemplate());
  return parse_.get();
}

void TsgDXFText::ChangeByStyle(TsgDXFStyle* style) {
  if (style == nullptr) return;
  const std::string& face = StyleFaceName(style);
  font_.Name = face;
  font_.Style = 0;
  if (!face.empty()) {
    font_.Style = StyleFontStyle(style);
    const std::size_t dot = face.find('.');
    if (dot != std::string::npos) font_.Name = face.substr(0, dot);
    trueType_ = true;
  } else {
    const std::string& file = StylePrimaryFont(style);
    trueType_ = ascii_upper(file).find(".TTF") != std::string::npos;
    const std::size_t dot = file.find('.');
    font_.Name = (trueType_ || dot == std::string::npos) ? file : file.substr(0, dot);
  }
  if (layoutPiece_) {
    if (oblique_ == 0.0f) oblique_ = ConvertDoubleToSingle(StyleOblique(style));
    if (xScale_ == 1.0f) xScale_ = ConvertDoubleToSingle(StyleWidthFactor(style));
  }
}

float TsgDXFText::RotationApplied() const {
  if (!matrixComputed_ && GetBackward() && GetUpsideDown()) return rotation_ > 180.0f ? rotation_ - 180.0f : rotation_ + 180.0f;
  return rotation_;
}

void TsgDXFText::ApplyRotation() { rotation_ = RotationApplied(); }

char16_t TsgDXFText::GetSymbolFromMultibyte(TsgDXFConverter* converter, std::uint8_t hi, std::uint8_t lo, int charset,
                                            bool unicode) const {
  const bool shx = converter != nullptr && converter->GetUseSHXFonts();
  if (unicode || (!trueType_ && shx)) return static_cast<char16_t>(hi * 256 + lo);
  return GetMultibyteSymbol(hi, lo, charset);
}

// ---------------------------------------------------------------------------------------------
// Value

void TsgDXFText::SetTextValue(const std::string& text) {
  value_ = ConvertSpecialCodes(text);
  wide_.clear();
}

void TsgDXFText::DoNewText(const std::string& text) {
  if (converter_ == nullptr || text == value_) return;
  value_ = text;
  Loaded(converter_);
}

void TsgDXFText::ConvertEscapes(TsgDXFConverter* converter) {
  // The model's texts are in its own code page, whatever code page the drawing was saved in.
  const int codepage = cnstModelCodePage;
  const std::string_view copy = value_;
  std::u16string wide;
  std::size_t at = 0;  // start of what is not converted yet
  std::size_t scan = 0;
  bool converted = false;
  for (;;) {
    std::size_t pos = 0;
    const Escape kind = FindEscape(copy, scan, pos);
    if (kind == Escape::None) break;
    const std::string_view before = copy.substr(at, pos - at);
    if (kind == Escape::Percent) {
      std::size_t digits = 0;
      while (digits < 3 && pos + 2 + digits < copy.size() &&
             copy[pos + 2 + digits] >= '0' && copy[pos + 2 + digits] <= '9')
        ++digits;
      wide += ConvertToWideString(before, codepage);
      if (digits > 0) {
        int code = 0;
        for (std::size_t k = 0; k < digits; ++k) code = code * 10 + (copy[pos + 2 + k] - '0');
        wide += static_cast<char16_t>(code);
      }
      at = scan = pos + 2 + digits;
      converted = true;
      continue;
    }
    const std::size_t length = kind == Escape::Unicode ? 7 : 8;
    const std::size_t hexAt = kind == Escape::Unicode ? pos + 3 : pos + 4;
    const bool complete = pos + length <= copy.size();
    const bool valid = complete && AllHex(copy.substr(hexAt, 4)) &&
                       (kind == Escape::Unicode || (copy[pos + 3] >= '0' && copy[pos + 3] <= '9'));
    if (!valid) {
      // A cut or malformed escape stays as typed; the scan goes on after it so that nothing of
      // the value is lost from the display.
      scan = pos + 3;
      continue;
    }
    const auto hi = static_cast<std::uint8_t>(HexValue(copy[hexAt]) * 16 + HexValue(copy[hexAt + 1]));
    const auto lo = static_cast<std::uint8_t>(HexValue(copy[hexAt + 2]) * 16 + HexValue(copy[hexAt + 3]));
    wide += ConvertToWideString(before, codepage);
    if (kind == Escape::Unicode)
      wide += GetSymbolFromMultibyte(converter, hi, lo, 0, true);
    else
      wide += GetSymbolFromMultibyte(converter, hi, lo, copy[pos + 3] - '0', false);
    at = scan = pos + length;
    converted = true;
  }
  if (converted) wide += ConvertToWideString(copy.substr(at), codepage);
  wide_ = std::move(wide);
}

// ---------------------------------------------------------------------------------------------
// Announcing

void TsgDXFText::MakeDisplayMText(TsgDXFConverter* converter) {
  auto mt = std::make_unique<TsgDXFMText>();
  if (converter != nullptr && converter->OnCreate) converter->OnCreate(mt.get());
  mt->SetVisibility(GetVisibility());
  mt->SetStyle(style_);
  // The layout sets the pieces in the style's width factor (1 for a style without a usable one);
  // the scale makes up the rest, so that the text is drawn in its own width factor.
  if (style_ != nullptr && xScale_ != static_cast<float>(StyleWidthFactor(style_))) {
    const double styleFactor = StyleWidthFactor(style_) > 1e-6 ? StyleWidthFactor(style_) : 1.0;
    mt->SetScale({xScale_ / styleFactor, 1.0, 1.0});
  }
  // The display copy gets the turned rotation and the world-coordinate point; the text keeps its
  // own values, so that announcing it again does not turn or move it once more.
  const TFPoint world = DoExtrusion(point_, extrusion_);
  mt->SetPoint(world);
  mt->SetExtrusion(extrusion_);
  mt->SetAngle(RotationApplied());
  mt->SetColor(font_.Color);
  mt->SetHeight(height_);
  mt->SetAttachment(10);
  mt->SetLayer(layer_);
  mt->SetLineWeight(lineWeight_);
  std::string value = ReplaceToggleCodes(AsMTextContent(value_), "%%u", "\\L", "\\l");
  value = ReplaceToggleCodes(value, "%%o", "\\O", "\\o");
  // The layout slants the pieces by the style's oblique angle; a text slanted otherwise says so.
  if (style_ != nullptr && oblique_ != NormalizedOblique(StyleOblique(style_))) {
    char number[32];
    const auto [end, ec] = std::to_chars(number, number + sizeof number, static_cast<double>(oblique_));
    if (ec == std::errc()) value = "\\Q" + std::string(number, end) + ";" + value;
  }
  mt->SetTextValue(value);
  mt->Loaded(converter);
  box_ = mt->GetBox();
  mtext_ = std::move(mt);
}

void TsgDXFText::Loaded(TsgDXFConverter* converter) {
  TsgDXFCustomVertex::Loaded(converter);
  mtext_.reset();
  if (parse_ && parse_->PlaceholderCount > 0) {
    value_.assign(static_cast<std::size_t>(parse_->PlaceholderCount), '.');
    wide_.clear();
  }
  matrixComputed_ = false;
  if (style_ == nullptr && converter != nullptr) style_ = converter->StyleByName("STANDARD");
  if (!layoutPiece_) {
    wide_.clear();
    ChangeByStyle(style_);
  }
  bool diameter = false;
  if (converter != nullptr && converter->CheckUnicode()) {
    // "%%176" and "%%128" stay as they are: the escape pass below turns them into wide
    // characters, whereas the single bytes 0xB0 and 0x88 would start a two-byte character here.
    value_ = ReplaceAllNoCase(value_, "%%127", "?");
    value_ = ReplaceAllNoCase(value_, "%%179", "?");
    value_ = ReplaceAllNoCase(value_, "%%220", "U");
    diameter = ContainsNoCase(value_, "\\U+2205") || ContainsNoCase(value_, "\\U+00D8");
  }
  if (diameter || (!layoutPiece_ && (ContainsNoCase(value_, "%%U") || ContainsNoCase(value_, "%%O")))) {
    MakeDisplayMText(converter);
    converter_ = converter;
    if (layer_ == nullptr && converter != nullptr) layer_ = converter->LayerByName("0");
    return;
  }
  if (!layoutPiece_) ConvertEscapes(converter);
  if (!HasSecond()) {
    hJust_ = 0;
    vJust_ = 0;
  }
  converter_ = converter;
  if (layer_ == nullptr && converter != nullptr) layer_ = converter->LayerByName("0");
  MeasureText(converter);
}

TFMatrix TsgDXFText::BaseMatrix(TsgDXFConverter* converter, double s) const {
  TFMatrix m = IdentityMat();
  if (converter != nullptr && converter->GetNormalOrientation() == 0) m = StdMat({1.0, -1.0, 1.0}, {0, 0, 0});
  if (oblique_ != 0.0f) {
    const double shear = std::tan(oblique_ * kDegToRad) / xScale_;
    if (std::isfinite(shear)) {
      TFMatrix sh = IdentityMat();
      sh.M[1][0] = shear;
      m = MatXMat(sh, m);
    }
  }
  return MatXMat(m, StdMat({s * xScale_, s, 1.0}, {0, 0, 0}));
}

void TsgDXFText::MeasureText(TsgDXFConverter* converter) {
  MeasureGlyphs(converter);
  // Layout pieces that stand for placeholders are drawn as blanks of their measured width.
  if (parse_ && parse_->PlaceholderCount > 0) {
    value_.assign(static_cast<std::size_t>(parse_->PlaceholderCount), ' ');
    wide_.clear();
  }
}

void TsgDXFText::MeasureGlyphs(TsgDXFConverter* converter) {
  box_ = BadRect;
  if (value_.empty() && wide_.empty()) return;
  if (!layoutPiece_ && GetIsEmpty()) return;
  const int codepage = cnstModelCodePage;
  if (wide_.empty() && !(value_ == "\xC6" && font_.Name == "Symbol")) wide_ = ConvertToWideString(value_, codepage);
  if (converter != nullptr && converter->GetClipTestMode() == 1 && !wide_.empty()) {
    value_ = from_utf16(wide_, CodePageFromNumber(codepage));
    wide_.clear();
  }
  TsgTextMeasurer* measurer = GetTextMeasurer();
  measurer->ResolveFont(*this, converter);
  // "^ " is how a lone caret is stored; it is measured as the caret alone but kept as stored.
  std::string measured = value_;
  for (std::size_t p; (p = measured.find("^ ")) != std::string::npos;) measured.erase(p + 1, 1);
  shxText_.clear();
  shxWide_.clear();

  TsgTextGlyphBox glyphs;
  if (!measurer->GlyphBox(*this, measured, wide_, glyphs) || IsBadRect(glyphs.Box)) return;
  const double s = height_ * glyphs.SizeMeasure / 5472.0;

  ySign_ = GetUpsideDown() ? -1.0 : 1.0;
  const int k = 2 * ((style_ != nullptr && StyleBackward(style_)) ? 1 : 0) + (GetBackward() ? 1 : 0);
  xSign_ = k == 0 ? 1.0 : -1.0;
  shiftSign_ = k == 2 ? 1.0 : -1.0;
  matrixComputed_ = true;

  matrix_ = BaseMatrix(converter, s);
  TFRect box = TransRectCorners(glyphs.Box, matrix_);
  const double width = [&] {
    double w = box.Right() - box.Left();
    if (std::fabs(xScale_) > 1e-6) w /= xScale_;
    return w;
  }();
  const double heightBefore = height_;
  const float xScaleBefore = xScale_;
  Expand(xSign_ * width, ySign_ * height_, height_);
  // Aligned and fit texts take their size from the two points: the matrix follows at once, so
  // that the box of this announcement already has the new size.
  if (height_ != heightBefore || xScale_ != xScaleBefore)
    matrix_ = BaseMatrix(converter, height_ * glyphs.SizeMeasure / 5472.0);
  matrix_ = MatXMat(matrix_, MatFromExtr(extrusion_, xSign_ * ySign_ * rotation_));
  matrix_ = MatXMat(matrix_, StdMat({xSign_, ySign_, 1.0}, alignOffset_));
  TFRect glyphBox = glyphs.Box;
  if (parse_ && !IsBadRect(parse_->FontMeasures)) {
    // A layout piece stands as high as its font, whatever its characters.
    glyphBox.TopLeft.Y = std::max(glyphBox.TopLeft.Y, parse_->FontMeasures.TopLeft.Y);
    glyphBox.BottomRight.Y = std::min(glyphBox.BottomRight.Y, parse_->FontMeasures.BottomRight.Y);
    box_ = TransRectCorners(glyphBox, matrix_);
  } else {
    box_ = measurer->MappedGlyphBox(*this, measured, wide_, glyphBox, matrix_);
  }
}

void TsgDXFText::Expand(double signedWidth, double signedHeight, double height) {
  TFPoint offset{0.0, 0.0, 0.0};
  TFPoint base = (hJust_ != 0 || vJust_ != 0) ? point1_ : point_;
  const double w = signedWidth;
  double hs = signedHeight;
  switch (hJust_) {
    case hjCenter:
    case hjMiddle:
      offset.X = w * shiftSign_ * xScale_ / 2.0;
      break;
    case hjRight:
      offset.X = (w < 0.0 && xSign_ > 0.0) ? 0.0 : w * shiftSign_ * xScale_;
      break;
    default:
      break;
  }
  if (w > 0.0 && (hJust_ == hjAligned || hJust_ == hjFit)) {
    base = point_;
    const TFPoint v = SubFPoint(point1_, point_);
    const double length = std::hypot(v.X, v.Y);
    // w is the width at width factor 1. An aligned text keeps its width factor and takes the
    // height at which its drawn width (w times the factor) spans the two points; a fit text keeps
    // its height and takes the width factor that does. Both are set outright, never multiplied
    // into the previous value, so announcing again changes nothing.
    const double r = length / w;
    if (hJust_ == hjAligned) {
      // A ratio within rounding of 1 means the height already fits: keeping it exactly lets a
      // repeated announcement reproduce the same box to the bit.
      const double k = std::fabs(xScale_) > 1e-6 ? r / std::fabs(xScale_) : r;
      if (std::fabs(k - 1.0) > 1e-9) {
        height_ *= k;
        hs *= k;
      }
    } else {
      xScale_ = ConvertDoubleToSingle(r);
    }
    if (hJust_ == hjFit && vJust_ == vjBaseline) {
      double rot = 0.0;
      if (v.X != 0.0 && v.Y != 0.0)
        rot = std::atan2(v.Y, v.X) / kDegToRad;
      else if (v.X == 0.0 && v.Y != 0.0)
        rot = v.Y < 0.0 ? 270.0 : 90.0;
      rotation_ = ConvertDoubleToSingle(rot);
    }
    ApplyRotation();
  }
  switch (vJust_) {
    case vjBottom:
      offset.Y = hs / 3.0;
      break;
    case vjMiddle:
      offset.Y = -hs / 2.0;
      break;
    case vjTop:
    case 4:
      offset.Y = -hs;
      break;
    default:
      break;
  }
  if (hJust_ == hjMiddle) offset.Y = -height / 2.0;
  offset = RotateFPoint(offset, rotation_);
  alignOffset_ = {offset.X + base.X, offset.Y + base.Y, base.Z};
  if (!(extrusion_ == cnstExtrusion)) alignOffset_ = DoExtrusion(alignOffset_, extrusion_);
}

void TsgDXFText::GetBase(double a, double b, TFPoint& base, TFPoint& offset) {
  base = (hJust_ != 0 || vJust_ != 0) ? point1_ : point_;
  if (hJust_ == hjCenter || hJust_ == hjMiddle) offset.X = -b / 2.0;
  if (hJust_ == hjRight) offset.X = -b;
  if (b > 1e-6 && (hJust_ == hjAligned || hJust_ == hjFit)) {
    base = point_;
    const TFPoint v = SubFPoint(point1_, point_);
    // b is the drawn width: an aligned text grows in height with its width factor kept, a fit
    // text in width factor with its height kept.
    const double r = std::hypot(v.X, v.Y) / b;
    if (hJust_ == hjAligned)
      height_ *= r;
    else
      xScale_ = ConvertDoubleToSingle(xScale_ * r);
    if (hJust_ == hjFit && vJust_ == vjBaseline) {
      double rot = 0.0;
      if (v.X != 0.0 && v.Y != 0.0)
        rot = std::atan2(v.Y, v.X) / kDegToRad;
      else if (v.X == 0.0 && v.Y != 0.0)
        rot = v.Y < 0.0 ? 270.0 : 90.0;
      rotation_ = ConvertDoubleToSingle(rot);
    }
    ApplyRotation();
  }
  switch (vJust_) {
    case vjBaseline:
      offset.Y = 0.8 * a;
      break;
    case vjBottom:
      offset.Y = a;
      break;
    case vjMiddle:
      offset.Y = a / 2.0;
      break;
    default:
      break;
  }
  if (hJust_ == hjMiddle) offset.Y = a / 2.0;
}

void TsgDXFText::AssignEntity(TsgDXFEntity* source) {
  TsgDXFCustomVertex::AssignEntity(source);
  if (auto* src = As<TsgDXFText>(source)) {
    extrusion_ = src->extrusion_;
    font_ = src->font_;
    hJust_ = src->hJust_;
    height_ = src->height_;
    layoutPiece_ = src->layoutPiece_;
    matrix_ = src->matrix_;
    oblique_ = src->oblique_;
    point1_ = src->point1_;
    rotation_ = src->rotation_;
    xScale_ = src->xScale_;
    SetStyle(src->style_);
    shxFontName_ = src->shxFontName_;
    value_ = src->value_;
    generation_ = src->generation_;
    lineWeight_ = src->lineWeight_;
    vJust_ = src->vJust_;
  }
  mtext_.reset();
  shxText_.clear();
  shxWide_.clear();
  wide_.clear();
}

}  // namespace quorvi
