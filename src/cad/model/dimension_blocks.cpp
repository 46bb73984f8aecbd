// The block of an internal dimension: definition points, extension lines, the dimension line in
// two halves, the measurement text (inside, or outside on a leader when it does not fit), the
// arrows and the short extension-end ticks, all in drawing coordinates.
#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <cmath>
#include <numbers>
#include <string>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/dimensions.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

// ---------------------------------------------------------------------------------------------
// The measured value as text

std::string DimensionValueText(double value, int decimals, char separator) {
  // NaN and the infinities are answered with fixed words before any formatting, so the digit
  // parsing below only ever sees a finite value, whose scientific form always holds an 'e'.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // A negative precision counts as 0 and gives neither a fraction nor a separator.
  decimals = std::clamp(decimals, 0, 18);
  constexpr int kPrecision = 7;
  // Seven significant digits first, as a digit string and a decimal exponent.
  char buf[64];
  // Scientific notation with six digits after the point gives seven significant digits, e.g.
  // 1234.5678 becomes "1.234568e+03".
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kPrecision - 1);
  std::string sci(buf, res.ptr);
  bool negative = false;
  // The sign is stripped so that digits and rounding work on the magnitude, which makes the
  // rounding below half away from zero; the sign is restored only when the printed digits are not
  // all 0, so -0.0001 with 2 decimals prints "0.00".
  if (!sci.empty() && sci.front() == '-') {
    negative = true;
    sci.erase(sci.begin());
  }
  const std::size_t ePos = sci.find('e');
  std::string digits;
  // The point is dropped, so "1.234568e+03" leaves the seven digits "1234568".
  for (std::size_t i = 0; i < ePos; ++i)
    if (sci[i] != '.') digits.push_back(sci[i]);
  int exponent = 0;
  // from_chars takes a '-' but not a leading '+', so a '+' after the 'e' is skipped; "e+03" gives
  // 3.
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  if (zero) exponent = 0;

  // exponent + 1 is the number of integer digits, so values from 1e7 up use mantissa form and
  // ignore decimals: 123456789 gives "1.234568E8" (with the given separator), and 1e8 trims its
  // zeros to "1E8".
  if (!zero && exponent + 1 > kPrecision) {
    // Too many integer digits for fixed notation: shortest mantissa with an exponent.
    std::string mantissa = digits.substr(0, 1);
    std::string rest = digits.substr(1);
    while (!rest.empty() && rest.back() == '0') rest.pop_back();
    if (!rest.empty()) mantissa += separator + rest;
    return (negative ? "-" : "") + mantissa + "E" + std::to_string(exponent);
  }

  // Value = 0.d1d2d3… × 10^(exponent + 1): integer digits come first, then the fraction.
  const int intDigits = exponent + 1;  // may be zero or negative for values below 1
  std::string all;                     // digits aligned so that `all` = integer part + fraction
  int intCount = intDigits;
  if (intDigits <= 0) {
    // Below 1 the missing leading zeros are prepended, so the whole string is fraction: 0.00123
    // gives digits "1230000" and exponent -3, so all = "001230000" with intCount 0.
    all = std::string(static_cast<std::size_t>(-intDigits), '0') + digits;
    intCount = 0;
  } else {
    all = digits;
  }
  // Keep intCount + decimals digits, rounding half away from zero on the next one.
  const std::size_t keep = static_cast<std::size_t>(intCount + decimals);
  // Short strings are padded with zeros: 1234.5678 with 5 decimals keeps 9 digits, "123456800",
  // printed "1234.56800"; places past the seventh significant digit are always 0.
  if (all.size() < keep) all.append(keep - all.size(), '0');
  if (all.size() > keep) {
    // The first dropped digit decides: 2.5 with 0 decimals keeps "2" and sees '5', so it becomes
    // "3".
    const bool up = all[keep] >= '5';
    all.resize(keep);
    if (up) {
      int i = static_cast<int>(keep) - 1;
      // The carry runs left through 9s: 9.96 with 1 decimal keeps "99", sees '6', and both 9s
      // become 0.
      for (; i >= 0; --i) {
        if (all[static_cast<std::size_t>(i)] == '9') {
          all[static_cast<std::size_t>(i)] = '0';
        } else {
          ++all[static_cast<std::size_t>(i)];
          break;
        }
      }
      // Every kept digit was 9, so the carry adds a new leading 1 and one more integer digit: 9.96
      // becomes "10.0", and 0.6 with 0 decimals (keep 0) becomes "1".
      if (i < 0) {
        all.insert(all.begin(), '1');
        ++intCount;
      }
    }
  }
  std::string intPart = all.substr(0, static_cast<std::size_t>(intCount));
  std::string frac = all.substr(static_cast<std::size_t>(intCount));
  // A value below 1 has no integer digits and prints a single 0 before the separator.
  if (intPart.empty()) intPart = "0";
  const bool allZero = (intPart + frac).find_first_not_of('0') == std::string::npos;
  std::string out = (negative && !allZero) ? "-" : "";
  out += intPart;
  if (decimals > 0) out += separator + frac;
  return out;
}

// ---------------------------------------------------------------------------------------------
// Layout helpers

namespace {

// Tolerance in drawing units for degenerate lengths, vertical tests and the crossing parameters.
constexpr double kEps = 1e-6;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// A segment from s to e; for the dimension-line halves s lies on an extension line and e is the
// inner end.
struct Seg {
  TFPoint s;
  TFPoint e;
};

// Only X and Y count: the whole layout is planar, and Z is carried along unchanged.
double Dist(const TFPoint& a, const TFPoint& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }
double SegLength(const Seg& l) { return Dist(l.s, l.e); }
TFPoint Mid(const TFPoint& a, const TFPoint& b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2}; }
TFPoint Offset(const TFPoint& p, double dx, double dy) { return {p.X + dx, p.Y + dy, p.Z}; }

// Foot of the perpendicular from p on the line through a with direction (dx, dy).
TFPoint Foot(const TFPoint& p, const TFPoint& a, double dx, double dy) {
  // A zero direction has no line, so the foot is a itself; the result keeps p's Z.
  const double len2 = dx * dx + dy * dy;
  if (len2 <= 0.0) return a;
  const double t = ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2;
  return {a.X + t * dx, a.Y + t * dy, p.Z};
}
TFPoint FootOnLine(const TFPoint& p, const TFPoint& a, const TFPoint& b) { return Foot(p, a, b.X - a.X, b.Y - a.Y); }

// The point turned about the centre by degrees.
TFPoint TurnAbout(const TFPoint& p, const TFPoint& c, double degrees) {
  const TFPoint r = RotateFPoint(TFPoint{p.X - c.X, p.Y - c.Y, 0.0}, degrees);
  return {c.X + r.X, c.Y + r.Y, p.Z};
}

// Crossing of the segments a1-a2 and b1-b2, both parameters within the tolerance.
bool SegmentsCross(const TFPoint& a1, const TFPoint& a2, const TFPoint& b1, const TFPoint& b2, TFPoint& out) {
  // Parametric crossing: t runs along a1-a2 and u along b1-b2. For a (0,0)-(2,0) and b
  // (1,-1)-(1,1), cross = 4 and t = u = 0.5, giving (1,0).
  const double rx = a2.X - a1.X, ry = a2.Y - a1.Y;
  const double sx = b2.X - b1.X, sy = b2.Y - b1.Y;
  const double cross = rx * sy - ry * sx;
  // Parallel or degenerate segments have a near-zero cross product and count as not crossing.
  if (std::fabs(cross) <= kEps) return false;
  const double qx = b1.X - a1.X, qy = b1.Y - a1.Y;
  const double t = (qx * sy - qy * sx) / cross;
  const double u = (qx * ry - qy * rx) / cross;
  // The tolerance lets a crossing exactly at an end of either segment count.
  if (t < -kEps || t > 1 + kEps || u < -kEps || u > 1 + kEps) return false;
  out = {a1.X + t * rx, a1.Y + t * ry, a1.Z};
  return true;
}

// -1 when the point lies more than the tolerance below the line through a and b, else 1.
int SideOf(const TFPoint& p, const TFPoint& a, const TFPoint& b) {
  // For a near-vertical line a point more than the tolerance right of it counts as -1.
  if (std::fabs(a.X - b.X) <= kEps) return (a.X - p.X < -kEps) ? -1 : 1;
  // y is the line's height at p.X, and p is compared against it.
  const double y = a.Y + (p.X - a.X) * (b.Y - a.Y) / (b.X - a.X);
  return (p.Y < y - kEps) ? -1 : 1;
}

// Angle of the segment from b to a with the X axis by its slope, in degrees.
double SlopeAngle(const TFPoint& from, const TFPoint& to) {
  const double dx = to.X - from.X, dy = to.Y - from.Y;
  const double len = std::hypot(dx, dy);
  if (len <= 0.0) return 0.0;
  // Near-vertical segments use asin, so the result is ±90; otherwise atan of the slope. Either way
  // the angle lies in -90…90 and a segment pointing left gets the same angle as one pointing
  // right.
  if (std::fabs(dx) <= kEps) return std::asin(std::clamp(dy / len, -1.0, 1.0)) * kRadToDeg;
  return std::atan(dy / dx) * kRadToDeg;
}

// Both bounds are excluded, and the order of a and b does not matter.
bool StrictlyBetween(double x, double a, double b) { return x > std::min(a, b) && x < std::max(a, b); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// GenerateBlock

namespace {

// Everything the generation of one block works with.
class DimBlockBuilder {
 public:
  // The builder holds references only; all its state lives for a single Run.
  DimBlockBuilder(TsgDXFDimension& dim, TsgDXFConverter& conv, TsgDXFBlock& block)
      : dim_(dim), conv_(conv), block_(block) {}

  void Run();

 private:
  // The new entity is owned by the caller until Add hands it to the block.
  template <class T>
  T* Make() {
    auto* e = new T();
    if (conv_.OnCreate) conv_.OnCreate(e);
    return e;
  }
  void Add(TsgDXFEntity* e) {
    // A block that refuses the entity leaves it here, so it is deleted rather than leaked.
    if (!block_.AddEntity(e)) delete e;
  }
  TsgDXFLine* AddLine(const Seg& s, bool visible) {
    auto* line = Make<TsgDXFLine>();
    // Colour by block, so the line takes the colour of the block's insert.
    line->SetColor(clByBlock);
    line->SetPoint(s.s);
    line->SetPoint1(s.e);
    line->SetVisibility(visible);
    conv_.Loads(line);
    Add(line);
    return line;
  }

  void MakeTickBlock();
  void MakeDefPoints();
  void SetValue(double distance);
  void MeasureText();
  void ApplyText();
  void PlaceText();
  void Lines();
  void UsualLines();
  void CoincidingLines();
  void Stretch(Seg& line, const Seg& along);
  void Crossings();
  int FitMode();
  void ApplyMode(int mode);
  void Leader(double length);
  void VerticalPosition(int mode);
  std::array<TFPoint, 4> Corners() const;
  double Clearance(const TFPoint& a, const TFPoint& b) const;
  void Arrows();
  TsgDXFBlock* ArrowBlock(int kind);

  TsgDXFDimension& dim_;
  TsgDXFConverter& conv_;
  TsgDXFBlock& block_;

  // Dimension type flags; the code compares them with 0, 128 and 129 and masks the low four bits.
  std::uint8_t type_ = 0;
  // Definition point, the two linear definition points and the text midpoint, copied in Run.
  TFPoint D_, D1_, D2_, T_;
  // Text gap (always its absolute value), arrow size, extension-line offset and extension beyond
  // the dimension line.
  double gap_ = 0.0, asz_ = 0.0, exo_ = 0.0, exe_ = 0.0;
  TFPoint overshoot_{0.0, 0.0, 0.0};  // how far the extension lines reach beyond the dimension line

  TsgDXFText* text_ = nullptr;  // owned here until added to the block
  // Measured by MeasureText with the text unturned at the origin.
  double textW_ = 0.0, textH_ = 0.0;
  double textX0_ = 0.0;  // where the measured box starts right of the insertion point
  // Text insertion point and rotation in degrees; ApplyText pushes them into the text.
  TFPoint pos_;
  double rot_ = 0.0;
  // Set by Leader; once set, PlaceText no longer aligns the text with the dimension line.
  bool leaderMade_ = false;
  bool usual_ = true;  // the definition point is off the second point

  std::array<Seg, 4> L_{};  // L0, L1 extension lines; L2, L3 dimension-line halves
  // Where the dimension line crosses the text box, or the two halves' starts when it crosses fewer
  // than two edges.
  TFPoint P1_, P2_;
  int crossings_ = 0;
  // Indexes into the edge list of Crossings: 1 is the box's right side and 3 its left side.
  std::array<int, 2> crossEdges_{-1, -1};
  // Set by modes 3 and 4; Arrows then keeps theta unflipped.
  bool arrowsOut_ = false;

  // Not owned: the block owns both lines once they are added; they stay null when Leader is never
  // called.
  TsgDXFLine* leaderLine_ = nullptr;
  TsgDXFLine* landingLine_ = nullptr;
  // Which half the leader starts from; that half's suppression flag also governs the leader's
  // visibility.
  bool leaderFromL2_ = true;
};

void DimBlockBuilder::MakeTickBlock() {
  // The tick block is shared by name, so it is made only once per converter.
  if (conv_.BlockByName(cnstDimExtEndBlockName) != nullptr) return;
  auto* tick = new TsgDXFBlock();
  tick->SetName(cnstDimExtEndBlockName);
  auto* line = Make<TsgDXFLine>();
  // A unit-length stroke from y = -1/3 to y = -1; Arrows scales it by the extension-beyond value.
  line->SetPoint(TFPoint{0.0, -1.0 / 3.0, 0.0});
  line->SetPoint1(TFPoint{0.0, -1.0, 0.0});
  line->SetColor(clByBlock);
  conv_.Loads(line);
  if (!tick->AddEntity(line)) delete line;
  // If BLOCKS refuses the tick block it is deleted, and later lookups find nothing, so no ticks
  // are inserted.
  if (!conv_.GetSection(csBlocks)->AddEntity(tick)) {
    delete tick;
    return;
  }
  conv_.Loads(tick);
}

void DimBlockBuilder::MakeDefPoints() {
  TsgDXFLayer* layer = conv_.LayerByName("DEFPOINTS");
  // The definition-point layer, when present, is made non-plotting.
  if (layer != nullptr) layer->SetIsPlotting(false);
  const std::int32_t mode = conv_.GetPointDisplayMode();
  // The drawing's point display mode is set to 0 while the points load and then restored.
  conv_.SetPointDisplayMode(0);
  for (const TFPoint& p : {D2_, D1_}) {
    auto* pt = Make<TsgDXFPoint>();
    pt->SetPoint(p);
    pt->SetColor(clByBlock);
    pt->SetLayer(layer);
    conv_.Loads(pt);
    Add(pt);
  }
  conv_.SetPointDisplayMode(mode);
}

void DimBlockBuilder::SetValue(double distance) {
  const std::string& over = dim_.GetTextOverride();
  // An override replaces the measured text entirely; otherwise measurement scale × distance is
  // formatted. The text is then re-measured because its width drives the fit.
  text_->SetTextValue(over.empty() ? DimensionValueText(dim_.GetMeasurementsScale() * distance, dim_.GetPrecision(),
                                                       dim_.GetDecimalSeparator())
                                   : over);
  MeasureText();
}

// Width from the text's own measuring, unturned at the origin.
void DimBlockBuilder::MeasureText() {
  // Measuring at the origin unturned makes the box's Left and Right give the width and the left
  // offset, whatever the final placement.
  text_->SetPoint(TFPoint{0.0, 0.0, 0.0});
  text_->SetRotation(0.0);
  text_->Loaded(&conv_);
  const TFRect box = text_->GetBox();
  // A bad box counts as zero width.
  textW_ = IsBadRect(box) ? 0.0 : box.Right() - box.Left();
  textX0_ = IsBadRect(box) ? 0.0 : box.Left();
  textH_ = text_->GetHeight();
}

void DimBlockBuilder::ApplyText() {
  // Must follow every change of pos_ or rot_, so that the text's box matches the layout that is
  // read next.
  text_->SetPoint(pos_);
  text_->SetRotation(rot_);
  text_->Loaded(&conv_);
}

void DimBlockBuilder::PlaceText() {
  const bool own = (type_ & cnstDimTextOwnPosition) != 0;
  // Centred on the text point when it has its own position, otherwise on the midpoint between the
  // two halves' starts.
  pos_ = own ? T_ : Mid(L_[2].s, L_[3].s);
  // pos_ is the lower-left insertion point, so half the box is taken off to centre it.
  pos_.X -= textW_ / 2;
  pos_.Y -= textH_ / 2;
  // Own-position text is lifted by the gap, or by 1.4 × gap for an SHX box.
  if (own) pos_.Y += text_->GetIsSHXBox() ? 1.4 * gap_ : gap_;
  const double rotation = dim_.GetTextRotation();
  const bool rotationSet = std::fabs(rotation) > kEps;
  const int align = dim_.GetTextAlign();
  // Precedence: an explicit rotation, then alignment with the dimension line unless a leader
  // placed the text, else horizontal.
  if (rotationSet) {
    rot_ = rotation;
  } else if (align != 0 && !leaderMade_) {
    // The angle is folded so that text reads left to right: 135 becomes 315 and 200 becomes 20.
    double b = GetAngleByPoints(L_[3].s, L_[2].s);
    if (b > 90 && b < 180)
      b += 180;
    else if (b >= 180 && b <= 270)
      b -= 180;
    rot_ = b;
  } else {
    rot_ = 0.0;
  }
  // Turning about the box centre keeps the rotated text centred on the same spot; 0 and 360 need
  // no turn.
  if ((align == 1 || rotationSet) && std::fabs(rot_) > 1e-9 && std::fabs(rot_ - 360.0) > 1e-9) {
    const TFPoint centre = Offset(pos_, textX0_ + textW_ / 2, textH_ / 2);
    pos_ = TurnAbout(pos_, centre, rot_);
  }
  ApplyText();
}

std::array<TFPoint, 4> DimBlockBuilder::Corners() const {
  // An SHX box is widened by the gap on both sides, so clearances keep that gap from the lines.
  const double widen = text_->GetIsSHXBox() ? gap_ : 0.0;
  const double l = textX0_ - widen, r = textX0_ + textW_ + widen;
  // Corners in the order top-left, top-right, bottom-right, bottom-left; the edge indexes in
  // Crossings follow this order.
  std::array<TFPoint, 4> c = {TFPoint{l, textH_, 0.0}, TFPoint{r, textH_, 0.0}, TFPoint{r, 0.0, 0.0},
                              TFPoint{l, 0.0, 0.0}};
  for (TFPoint& p : c) {
    const TFPoint r = RotateFPoint(p, rot_);
    p = TFPoint{pos_.X + r.X, pos_.Y + r.Y, pos_.Z};
  }
  return c;
}

// The largest distance from any corner to the line through a and b; shifting the text by it along
// the line's normal clears the whole box. A degenerate line measures from a.
double DimBlockBuilder::Clearance(const TFPoint& a, const TFPoint& b) const {
  double best = 0.0;
  for (const TFPoint& c : Corners()) {
    const TFPoint f = (Dist(a, b) <= 0.0) ? a : FootOnLine(c, a, b);
    best = std::max(best, Dist(c, f));
  }
  return best;
}

void DimBlockBuilder::Stretch(Seg& line, const Seg& along) {
  const double len = SegLength(along);
  // asin covers only the right half-plane, so the X sign comes from the line's own direction; a
  // degenerate guide points straight up.
  const double beta = len <= kEps ? std::numbers::pi / 2
                                  : std::asin(std::clamp((along.e.Y - along.s.Y) / len, -1.0, 1.0));
  const double sx = line.s.X <= line.e.X ? 1.0 : -1.0;
  const double cx = sx * std::cos(beta), cy = std::sin(beta);
  // The start moves by the offset and the end by the extension, both along the guide's direction.
  line.s = Offset(line.s, exo_ * cx, exo_ * cy);
  line.e = Offset(line.e, exe_ * cx, exe_ * cy);
}

void DimBlockBuilder::UsualLines() {
  // Lines only calls this when D and D2 are more than the tolerance apart, so len is not zero.
  const double len = Dist(D2_, D_);
  const double ux = (D_.X - D2_.X) / len, uy = (D_.Y - D2_.Y) / len;
  const bool vertical = std::fabs(D_.X - D2_.X) <= kEps;
  // Both extension lines end on the line through D: L0 runs from D2 to D, and L1 ends at D's foot
  // on the line through D1 along the same direction.
  L_[0] = {D2_, D_};
  L_[1] = {D1_, vertical ? TFPoint{D1_.X, D_.Y, D1_.Z} : Foot(D_, D1_, ux, uy)};
  // Moving the starts towards the dimension line leaves the offset gap at the measured object.
  L_[0].s = Offset(L_[0].s, exo_ * ux, exo_ * uy);
  L_[1].s = Offset(L_[1].s, exo_ * ux, exo_ * uy);
  if ((type_ & cnstDimTextOwnPosition) != 0) {
    const double dy = D_.Y - D2_.Y;
    if (dy > 0 || (dy < 0 && T_.X < D_.X)) {
      // Under these conditions both ends are moved onto the line through the text point parallel
      // to the dimension line, so the dimension line passes through the text.
      const double lx = L_[1].e.X - L_[0].e.X, ly = L_[1].e.Y - L_[0].e.Y;
      if (std::fabs(lx) <= kEps) {
        L_[0].e.X = T_.X;
        L_[1].e.X = T_.X;
      } else {
        L_[0].e = Foot(L_[0].e, T_, lx, ly);
        L_[1].e = Foot(L_[1].e, T_, lx, ly);
      }
    }
  }
  // The dimension line runs through the definition point; the extension lines reach DIMEXE
  // beyond it (added when they are made, so that the layout measures from the dimension line).
  L_[2].s = L_[0].e;
  // Each half starts at one extension-line end and, until ApplyMode, reaches the other, so each
  // covers the whole line.
  L_[3].s = L_[1].e;
  overshoot_ = TFPoint{exe_ * ux, exe_ * uy, 0.0};
  L_[2].e = L_[3].s;
  L_[3].e = L_[2].s;
}

void DimBlockBuilder::CoincidingLines() {
  // Both extension lines end on the line through the text point parallel to D1-D2; when D1-D2 is
  // vertical that line is the vertical through T.
  if (type_ == 129) {
    TFPoint e0, e1;
    if (std::fabs(D2_.X - D1_.X) <= kEps) {
      e0 = {T_.X, D2_.Y, D2_.Z};
      e1 = {T_.X, D1_.Y, D1_.Z};
    } else {
      e0 = FootOnLine(D2_, T_, Offset(T_, D2_.X - D1_.X, D2_.Y - D1_.Y));
      e1 = FootOnLine(D1_, T_, Offset(T_, D2_.X - D1_.X, D2_.Y - D1_.Y));
    }
    const bool inside = T_.X >= std::min(e0.X, e1.X) && T_.X <= std::max(e0.X, e1.X) &&
                        T_.Y >= std::min(e0.Y, e1.Y) && T_.Y <= std::max(e0.Y, e1.Y);
    // The bottom edge of the (still unturned) text runs along its rotation.
    const double r = text_->GetRotation() / kRadToDeg;
    // Non-zero when the text's baseline is not parallel to D2-D1.
    const double cross = std::cos(r) * (D1_.Y - D2_.Y) - std::sin(r) * (D1_.X - D2_.X);
    const double l1len = Dist(D1_, e1);
    if (!inside && std::fabs(cross) >= kEps && l1len > kEps && std::fabs(D1_.X - e1.X) > 0.2 &&
        !(T_.X < D_.X && T_.Y < D_.Y)) {
      const double alpha = std::asin(std::clamp((D1_.Y - e1.Y) / l1len, -1.0, 1.0));
      const TFPoint& low = e0.X < e1.X ? e0 : e1;
      const TFPoint& high = e0.X < e1.X ? e1 : e0;
      const bool falls = low.X < high.X && low.Y > high.Y;
      const double sx = (falls && !(T_.X > D_.X && T_.Y < D_.Y)) ? 1.0 : -1.0;
      const double sy = T_.Y >= D_.Y ? 1.0 : -1.0;
      // Both ends shift by the text width in X and by tan(alpha) × width in Y, with signs from the
      // slope of e0-e1 and from the text point's place relative to D.
      const double dx = sx * textW_, dy = sy * std::fabs(std::tan(alpha)) * textW_;
      e0 = Offset(e0, dx, dy);
      e1 = Offset(e1, dx, dy);
    }
    L_[0] = {D2_, e0};
    L_[1] = {D1_, e1};
    L_[2].s = e0;
    L_[3].s = e1;
    const Seg along = L_[1];
    // Both extension lines are stretched along L1's direction.
    Stretch(L_[0], along);
    Stretch(L_[1], along);
  } else if (type_ == 0 && [&] {
               const TPointClassify c = PointClassify(T_, D1_, D2_);
               return c == pcLEFT || c == pcRIGHT;
             }()) {
    // The measured direction is the line through the definition point and the text: the second
    // point becomes the projection of the first onto it.
    const TFPoint n = std::fabs(T_.X - D_.X) <= kEps ? TFPoint{D_.X, D1_.Y, D1_.Z} : FootOnLine(D1_, D_, T_);
    // The dimension's own second point is rewritten, so the change outlasts this build; D2_
    // follows it below.
    dim_.SetLinDefPoint2(n);
    SetValue(Dist(D_, n));
    // L0 has zero length, so no first extension line is drawn.
    L_[0] = {D2_, D2_};
    L_[1] = {D1_, n};
    const Seg along = L_[1];
    Stretch(L_[1], along);
    L_[2] = {n, D_};
    L_[3] = {D_, n};
    D2_ = n;
  } else {
    // No extension lines; the dimension line runs straight between the two definition points.
    L_[0] = {D2_, D2_};
    L_[1] = {D1_, D1_};
    L_[2] = {D2_, D1_};
    L_[3] = {D1_, D2_};
  }
  // The halves are joined only for type 129; the other branches set full segments themselves.
  if (type_ == 129) {
    L_[2].e = L_[3].s;
    L_[3].e = L_[2].s;
  }
}

void DimBlockBuilder::Lines() {
  // Decides between the two layouts and, in Run, whether a rotated dimension is re-measured.
  usual_ = Dist(D_, D2_) > kEps;
  if (usual_)
    UsualLines();
  else
    CoincidingLines();
}

void DimBlockBuilder::Crossings() {
  const auto c = Corners();
  // Edges top, right, bottom and left by corner index; the search stops at the second crossing.
  const std::array<std::array<int, 2>, 4> edges = {{{0, 1}, {1, 2}, {2, 3}, {0, 3}}};
  crossings_ = 0;
  crossEdges_ = {-1, -1};
  TFPoint found[2];
  for (int i = 0; i < 4 && crossings_ < 2; ++i) {
    TFPoint x;
    if (SegmentsCross(c[static_cast<std::size_t>(edges[i][0])], c[static_cast<std::size_t>(edges[i][1])], L_[2].s,
                      L_[3].s, x)) {
      found[crossings_] = x;
      crossEdges_[static_cast<std::size_t>(crossings_)] = i;
      ++crossings_;
    }
  }
  if (crossings_ < 2) {
    // Without two crossings there is no gap to cut, and FitMode takes the text width instead.
    P1_ = L_[3].s;
    P2_ = L_[2].s;
    return;
  }
  P1_ = found[0];
  P2_ = found[1];
  const bool rightAndLeft = crossEdges_[0] == 1 && crossEdges_[1] == 3;
  const bool swapUp = L_[3].s.Y > L_[2].s.Y && !rightAndLeft;
  const bool swapType0 = type_ == 0 && L_[2].s.X < L_[3].s.X && P1_.X > P2_.X;
  // After a swap P1 and P2 are in swapped order for the cases above; mode 1 still picks for each
  // half the crossing nearer its own start.
  if (swapUp || swapType0) std::swap(P1_, P2_);
}

int DimBlockBuilder::FitMode() {
  // l is the dimension-line length and w the part of it inside the text box, or the text width.
  const double l = Dist(L_[2].s, L_[3].s);
  const double a = asz_, g = gap_;
  const double w = crossings_ >= 2 ? Dist(P1_, P2_) : textW_;
  int mode;
  if (type_ < 129) {
    // Mode 1 needs room for both arrows, the text and four gaps: with arrow size 0.18, gap 0.09
    // and w 1.0, l must exceed 1.72. With l 0.6, 4a = 0.72 > l and 3a = 0.54 < l, giving mode 2.
    if (2 * a + w + 4 * g < l)
      mode = 1;
    else if (4 * a > l)
      mode = l <= 3 * a ? 4 : 2;
    else if (l > 1)
      mode = 3;
    else
      mode = 3 * a >= l ? 4 : 2;
    // Type 128 demotes mode 1 to a leader when the text's insertion X is not strictly between the
    // halves' starts.
    if (type_ == 128 && mode == 1 && !StrictlyBetween(pos_.X, L_[2].s.X, L_[3].s.X)) mode = 2;
    return mode;
  }
  if (crossings_ >= 2) {
    double minX = L_[0].s.X, maxX = minX, minY = L_[0].s.Y, maxY = minY;
    for (const Seg& s : L_) {
      minX = std::min(minX, s.s.X);
      maxX = std::max(maxX, s.s.X);
      minY = std::min(minY, s.s.Y);
      maxY = std::max(maxY, s.s.Y);
    }
    const auto in = [&](const TFPoint& p) { return p.X >= minX && p.X <= maxX && p.Y >= minY && p.Y <= maxY; };
    // Type 129 with both crossings inside the lines' bounds: mode 1 when each half is longer than
    // an arrow, else 3.
    if (in(P1_) && in(P2_)) return (Dist(L_[2].s, P1_) > a && Dist(L_[3].s, P2_) > a) ? 1 : 3;
  }
  // Otherwise mode 4 when the text crosses the line, sits between the halves or the line is at
  // most three arrows long; else mode 2.
  return (crossings_ >= 2 || StrictlyBetween(T_.X, L_[2].s.X, L_[3].s.X) || 3 * a >= l) ? 4 : 2;
}

void DimBlockBuilder::ApplyMode(int mode) {
  const double l = Dist(L_[2].s, L_[3].s);
  const double w = crossings_ >= 2 ? Dist(P1_, P2_) : textW_;
  switch (mode) {
    case 1: {
      const bool p1Nearer = Dist(L_[2].s, P1_) < Dist(L_[2].s, P2_);
      // Each half ends at the crossing nearer its start, breaking the line around the text.
      L_[2].e = p1Nearer ? P1_ : P2_;
      L_[3].e = p1Nearer ? P2_ : P1_;
      break;
    }
    case 2:
      // Both halves span the full line, and the text moves out on a leader one arrow long.
      L_[2].e = L_[3].s;
      L_[3].e = L_[2].s;
      Leader(asz_);
      break;
    default:  // 3 and 4: arrows turned outwards, both halves collapse
      // The starts swap and each half shrinks to a point, so no line is drawn between the arrows;
      // a leader twice the arrow size follows when the text plus three gaps is longer than the
      // line, except for type 129.
      std::swap(L_[2].s, L_[3].s);
      L_[2].e = L_[2].s;
      L_[3].e = L_[3].s;
      arrowsOut_ = true;
      if (mode == 4 && w + 3 * gap_ > l && type_ != 129) Leader(2 * asz_);
      break;
  }
}

void DimBlockBuilder::Leader(double length) {
  // The leader starts at the half start nearer the text point when the text has its own position,
  // else nearer the definition point; a tie picks L2.
  const TFPoint ref = (type_ & cnstDimTextOwnPosition) != 0 ? T_ : D_;
  leaderFromL2_ = Dist(L_[2].s, ref) <= Dist(L_[3].s, ref);
  const TFPoint N = leaderFromL2_ ? L_[2].s : L_[3].s;
  const TFPoint F = leaderFromL2_ ? L_[3].s : L_[2].s;
  // +1 when the leader's start is right of the far end, so the leader heads away from the other
  // end.
  double h = N.X > F.X ? 1.0 : -1.0;
  const double dx = F.X - N.X, dy = F.Y - N.Y;
  const double nf = std::hypot(dx, dy);
  double psi = 0.0;
  // psi is the line's angle with the X axis folded into 0…90 degrees.
  if (nf > 0.0) psi = std::fabs(dx) <= kEps ? std::asin(std::min(1.0, std::fabs(dy) / nf)) : std::atan(std::fabs(dy / dx));
  const double psiDeg = psi * kRadToDeg;
  leaderMade_ = true;
  rot_ = 0.0;

  Seg leader{N, N};
  Seg landing{};
  bool hasLanding = false;
  // Other types extend the dimension line's direction outwards by length; up to 15° the text sits
  // one gap past the leader's end, and steeper leaders get a horizontal landing one arrow long
  // before the text.
  if (type_ != 129) {
    const double sy = N.Y > F.Y ? 1.0 : -1.0;
    leader.e = Offset(N, h * length * std::cos(psi), sy * length * std::sin(psi));
    if (psiDeg <= 15.0) {
      pos_ = Offset(leader.e, h * gap_, 0.0);
      pos_.Y = leader.e.Y;
    } else {
      hasLanding = true;
      landing = {leader.e, Offset(leader.e, h * asz_, 0.0)};
      pos_ = Offset(landing.e, h * gap_, 0.0);
      // A landing running left puts the text's right end at it by moving the text back by its
      // width.
      if (pos_.X < landing.s.X) pos_.X -= textW_;
    }
  } else {
    // Type 129 leads to the text point; h points from the text towards the leader's start.
    h = T_.X < N.X ? 1.0 : -1.0;
    TFPoint ls = Offset(T_, h * (textW_ / 2 + gap_), 0.0);
    if (psiDeg < 15.0) {
      leader.e = T_;
      if (Dist(leader.s, leader.e) > asz_ + gap_) leader.e.X += (dx >= 0 ? 1.0 : -1.0) * textW_ / 2;
      leader.e.Y += (N.Y > F.Y ? -1.0 : 1.0) * 2 * asz_ * std::sin(psi);
      hasLanding = true;
      landing = {N, N};
      pos_ = leader.e.X > N.X ? Offset(leader.e, -h * asz_, 0.0) : Offset(leader.e, -h * gap_ - textW_ / 2, 0.0);
    } else {
      // The leader ends where the line through N along the dimension line meets the landing's
      // height; the landing runs one arrow size along that height.
      const double x = std::fabs(dy) > 0.0 ? N.X + (ls.Y - N.Y) * dx / dy : N.X;
      const TFPoint end{x, ls.Y, ls.Z};
      leader.e = end;
      ls.X = end.X - h * asz_;
      hasLanding = true;
      landing = {ls, end};
      pos_ = ls.X > end.X ? Offset(ls, gap_, 0.0) : Offset(ls, -(gap_ + textW_), 0.0);
    }
  }
  // The text is centred vertically on the leader's end.
  pos_.Y -= textH_ / 2;

  const bool visible = leaderFromL2_ ? !dim_.GetDIMSD1() : !dim_.GetDIMSD2();
  // Added to the block now; the pointers stay so VerticalPosition can move the ends.
  if (hasLanding) landingLine_ = AddLine(landing, visible);
  leaderLine_ = AddLine(leader, visible);
}

void DimBlockBuilder::VerticalPosition(int mode) {
  const TsgDimTextPosVert tad = dim_.GetTextPosVert();
  // Only text placed above the line or outside it moves.
  if (tad != pvAbove && tad != pvOutSide) return;
  if (mode == 1 || mode == 3) {
    TFPoint phi;
    // Direction to move along: an extension line, or the dimension line's normal when both
    // extension lines are collapsed.
    if (SegLength(L_[0]) > kEps)
      phi = SubFPoint(L_[0].e, L_[0].s);
    else if (SegLength(L_[1]) > kEps)
      phi = SubFPoint(L_[1].e, L_[1].s);
    else
      phi = TFPoint{L_[2].e.Y - L_[2].s.Y, -(L_[2].e.X - L_[2].s.X), 0.0};
    const double plen = std::hypot(phi.X, phi.Y);
    if (plen <= 0.0) return;
    const double ux = phi.X / plen, uy = phi.Y / plen;
    Seg ml;
    if (SegLength(L_[2]) > kEps)
      ml = L_[2];
    else if (SegLength(L_[3]) > kEps)
      ml = L_[3];
    else
      ml = {L_[0].e, L_[1].e};
    int s = 1;
    if (tad == pvAbove) {
      double len = SegLength(ml);
      // A degenerate reference line still needs a distant probe, so 1024 units are used; the
      // probe's side tells which way is up.
      if (len <= kEps) len = 1024.0;
      s = SideOf(Offset(pos_, len * ux, len * uy), ml.s, ml.e);
    }
    // Re-centring first makes the shift start from the centred box, which then just clears the
    // line.
    PlaceText();
    const double c = Clearance(ml.s, ml.e);
    pos_ = Offset(pos_, s * c * ux, s * c * uy);
    ApplyText();
    if (mode == 1) {
      // With the text now clear of the line, L2 spans the whole line unbroken and L3 collapses.
      L_[2].e = L_[3].s;
      L_[3].e = L_[3].s;
    }
    return;
  }
  // Modes 2 and 4 without a leader have nothing to move.
  if (leaderLine_ == nullptr) return;
  ApplyText();
  const Seg leader{leaderLine_->GetPoint(), leaderLine_->GetPoint1()};
  const bool landing = landingLine_ != nullptr && Dist(landingLine_->GetPoint(), landingLine_->GetPoint1()) > kEps;
  if (landing) {
    const TFPoint ls = landingLine_->GetPoint(), le = landingLine_->GetPoint1();
    // Above moves the text away from the side it is on; outside moves it to the definition point's
    // side of the leader.
    const int s = tad == pvAbove ? -SideOf(pos_, ls, le) : SideOf(D_, leader.s, leader.e);
    pos_.Y += s * (Clearance(ls, le) + gap_);
    ApplyText();
    // The landing runs under the whole text: its free end goes to the far side of the text box.
    const bool startFree = Dist(ls, leader.e) > Dist(le, leader.e);
    const TFPoint fixed = startFree ? le : ls;
    const double left = pos_.X, right = pos_.X + textW_;
    // The free end goes to the box edge farther from the fixed end.
    const double x = std::fabs(left - fixed.X) > std::fabs(right - fixed.X) ? left : right;
    TFPoint freeEnd = startFree ? ls : le;
    freeEnd.X = x;
    if (startFree)
      landingLine_->SetPoint(freeEnd);
    else
      landingLine_->SetPoint1(freeEnd);
    // Reloaded so the line's stored data follows its new point.
    conv_.Loads(landingLine_);
    return;
  }
  // Without a landing the text clears the leader itself, and the leader is then stretched under
  // the text.
  const int s = tad == pvAbove ? -SideOf(pos_, leader.s, leader.e) : SideOf(D_, leader.s, leader.e);
  pos_.Y += s * (Clearance(leader.s, leader.e) + gap_);
  ApplyText();
  const TFPoint mid = Mid(leader.s, leader.e);
  TFPoint far = leader.e;
  double farDist = -1.0;
  for (const TFPoint& c : Corners()) {
    const TFPoint f = Dist(leader.s, leader.e) > 0.0 ? FootOnLine(c, leader.s, leader.e) : leader.s;
    const double d = Dist(f, mid);
    if (d > farDist) {
      farDist = d;
      far = f;
    }
  }
  // The leader end nearer the farthest corner projection from the midpoint is moved there.
  if (Dist(leader.s, far) < Dist(leader.e, far))
    leaderLine_->SetPoint(far);
  else
    leaderLine_->SetPoint1(far);
  conv_.Loads(leaderLine_);
}

TsgDXFBlock* DimBlockBuilder::ArrowBlock(int kind) {
  // An arrow kind out of range falls back to kind 0.
  if (kind < 0 || kind >= cnstArrowTypeCount) kind = 0;
  const std::string name = sgDimensionArrowTypeNames[kind];
  // Arrow blocks are shared by name and made on first use; a refused one gives null, and the arrow
  // is skipped.
  if (TsgDXFBlock* b = conv_.BlockByName(name)) return b;
  auto* b = new TsgDXFBlock();
  b->SetName(name);
  if (!conv_.GetSection(csBlocks)->AddEntity(b)) {
    delete b;
    return nullptr;
  }
  FillArrowBlock(&conv_, b, kind);
  conv_.Loads(b);
  return b;
}

void DimBlockBuilder::Arrows() {
  // A is the half start nearer the first definition point, B the other.
  const bool aIsL3 = Dist(L_[3].s, D1_) <= Dist(L_[2].s, D1_);
  const TFPoint A = aIsL3 ? L_[3].s : L_[2].s;
  const TFPoint B = aIsL3 ? L_[2].s : L_[3].s;
  double theta = (A == B) ? 0.0 : SlopeAngle(B, A);
  // SlopeAngle only spans -90…90, so 180 is added when A lies left of B; outward arrows keep the
  // angle so they point the other way. B's arrow is always A's turned by 180.
  if (A.X < B.X && !arrowsOut_) theta += 180.0;
  const TColor color = dim_.GetDIMCLRD();
  const double weight = dim_.GetDIMLWD();
  // The arrow at L3's start follows the second suppression flag, the one at L2's start the first.
  const bool visA = aIsL3 ? !dim_.GetDIMSD2() : !dim_.GetDIMSD1();
  const bool visB = aIsL3 ? !dim_.GetDIMSD1() : !dim_.GetDIMSD2();
  const auto insert = [&](TsgDXFBlock* b, const TFPoint& at, double angle, double scale, bool visible) {
    if (b == nullptr) return;
    auto* ins = Make<TsgDXFInsert>();
    ins->SetBlock(b);
    ins->SetColor(color);
    ins->SetLineWeight(weight);
    ins->SetScaleField(TFPoint{scale, scale, scale});
    ins->SetPoint(at);
    ins->SetAngleField(angle);
    ins->SetVisibility(visible);
    conv_.Loads(ins);
    Add(ins);
  };
  insert(ArrowBlock(dim_.GetArrowType1()), A, theta, asz_, visA);
  insert(ArrowBlock(dim_.GetArrowType2()), B, theta + 180.0, asz_, visB);
  // Extension-end ticks are drawn only for types below 128, scaled by the extension beyond the
  // line.
  if (type_ < 128) {
    TsgDXFBlock* tick = conv_.BlockByName(cnstDimExtEndBlockName);
    insert(tick, A, theta + 180.0, exe_, visA);
    insert(tick, B, theta + 180.0, exe_, visB);
  }
}

void DimBlockBuilder::Run() {
  type_ = dim_.GetDimType();
  D_ = dim_.GetDefPoint();
  D1_ = dim_.GetLinDefPoint1();
  D2_ = dim_.GetLinDefPoint2();
  T_ = dim_.GetTextMidPoint();
  // A negative text offset counts by its magnitude.
  gap_ = std::fabs(dim_.GetTextOffset());
  asz_ = dim_.GetArrowSize();
  exo_ = dim_.GetExtLineOffset();
  exe_ = dim_.GetExtLineExt();

  MakeTickBlock();
  block_.SetOffset(TFPoint{0.0, 0.0, 0.0});
  block_.SetColor(clByLayer);
  MakeDefPoints();

  // The unique_ptr owns the text until the release that adds it to the block at the end.
  auto text = std::unique_ptr<TsgDXFText>(Make<TsgDXFText>());
  text_ = text.get();
  text_->SetColor(dim_.GetDIMCLRT());
  text_->SetHeight(dim_.GetTextHeight());
  text_->ApplyStyle(dim_.GetTextStyle());
  // First measured as the distance between the two definition points; Lines may re-measure for the
  // coinciding layout.
  SetValue(Dist(D1_, D2_));

  Lines();
  // A rotated dimension measures along its dimension line, not the slant between its points.
  if ((type_ & 0x0F) == 0 && usual_) SetValue(Dist(L_[2].s, L_[3].s));
  // Order matters: Crossings reads the placed text box, FitMode reads the crossings, and ApplyMode
  // and VerticalPosition reshape the halves that are drawn below.
  PlaceText();
  Crossings();
  const int mode = FitMode();
  ApplyMode(mode);
  VerticalPosition(mode);

  const TColor clrE = dim_.GetDIMCLRE(), clrD = dim_.GetDIMCLRD();
  const double lwE = dim_.GetDIMLWE(), lwD = dim_.GetDIMLWD();
  const bool vis[4] = {!dim_.GetDIMSE1(), !dim_.GetDIMSE2(), !dim_.GetDIMSD1(), !dim_.GetDIMSD2()};
  // The overshoot is applied only now, after layout measured from the dimension line; it stays
  // zero for the coinciding layouts.
  L_[0].e = Offset(L_[0].e, overshoot_.X, overshoot_.Y);
  L_[1].e = Offset(L_[1].e, overshoot_.X, overshoot_.Y);
  for (std::size_t i = 0; i < 4; ++i) {
    auto* line = Make<TsgDXFLine>();
    line->SetColor(i < 2 ? clrE : clrD);
    line->SetLineWeight(i < 2 ? lwE : lwD);
    line->SetPoint(L_[i].s);
    line->SetPoint1(L_[i].e);
    line->SetVisibility(vis[i]);
    conv_.Loads(line);
    Add(line);
  }
  // Type 128 shows the final distance between the halves' starts; the text is re-centred only
  // without a leader and with centred vertical text.
  if (type_ == 128 && dim_.GetTextOverride().empty()) {
    SetValue(Dist(L_[2].s, L_[3].s));
    if (!leaderMade_ && (dim_.GetTextPosVert() == pvCenter || dim_.GetTextPosVert() == pvJIS)) PlaceText();
  }
  ApplyText();
  // Ownership passes to the block, or Add deletes the text when the block refuses it.
  Add(text.release());

  Arrows();
}

}  // namespace

void TsgDXFDimension::GenerateBlock(TsgDXFConverter* converter) {
  if (converter == nullptr) return;
  // Text on the definition point in X and Y builds nothing and keeps any old block.
  if (textMidPoint_.X == defPoint_.X && textMidPoint_.Y == defPoint_.Y) return;
  // A busy block is not rebuilt.
  if (block_ != nullptr && block_->IsBusy()) return;
  // A block equal to copiedBlock_ is not cleared and reused; a block is looked up or made instead.
  // copiedBlock_ is reset so this happens only once.
  TsgDXFBlock* block = block_ != copiedBlock_ ? block_ : nullptr;
  copiedBlock_ = nullptr;
  // A pending name refers to an existing block, which is reused.
  if (block == nullptr && !pendingName_.empty()) block = converter->BlockByName(pendingName_);
  if (block == nullptr) {
    std::string name = pendingName_;
    if (name.empty()) {
      // A name already in BLOCKS (a drawing saved with generated blocks) is skipped: two blocks
      // of one name would make the drawing unreadable once written.
      std::int32_t& counter = converter->DimensionBlockCounter();
      // The counter lives in the converter and advances past every taken name, so later dimensions
      // continue from it.
      do {
        name = cnstGeneratedDimBlockPrefix + std::to_string(counter);
        ++counter;
      } while (converter->BlockByName(name) != nullptr);
    }
    block = new TsgDXFBlock();
    block->SetName(name);
    // A refused block is deleted and block_ keeps its old value.
    if (!converter->GetSection(csBlocks)->AddEntity(block)) {
      delete block;
      return;
    }
  } else {
    // An existing block is emptied and refilled in place.
    block->Clear();
  }
  block_ = block;
  pendingName_.clear();

  DimBlockBuilder(*this, *converter, *block).Run();

  converter->Loads(block);
  // The block's entities are in drawing coordinates, so the dimension's own point is reset to the
  // origin.
  SetPoint(TFPoint{0.0, 0.0, 0.0});
}

}  // namespace quorvi
