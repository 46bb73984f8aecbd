/*
 * Implements the common fill style and its gradient and pattern kinds. Styles point to other
 * styles through an unowned reference. The gradient's stops and the pattern's entity container are
 * looked up first on the style itself and then along that chain by FindAlongRefs, which gives up
 * on a loop or on a style of another class. Assign copies the common data and then, in each kind,
 * its own content: a deep copy of the stops, or a copy of every entity of the container. Each
 * pattern owns a block named from a process-wide counter.
 */
#include "cad/model/fill_styles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "cad/model/blocks.h"

namespace quorvi {

namespace {

// References are set freely; a chain that leads back to a style it passed must still end.
template <class Style, class Pred>
const Style* FindAlongRefs(const Style* start, Pred has) {
  // These are the styles already visited; a second visit means the chain loops. For example, if A
  // refers to B and B to A and neither has stops, the walk stops there with none.
  std::vector<const TsgCADStyleFill*> seen;
  for (const TsgCADStyleFill* s = start; s != nullptr; s = s->GetRef()) {
    if (std::find(seen.begin(), seen.end(), s) != seen.end()) return nullptr;
    seen.push_back(s);
    const auto* typed = dynamic_cast<const Style*>(s);
    // A style of another class ends the search, so a pattern never takes a gradient's data, nor a
    // gradient a pattern's.
    if (typed == nullptr) return nullptr;
    if (has(*typed)) return typed;
  }
  return nullptr;
}

std::string HexNumber(std::uint64_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  do {
    // Digits are put in front, low nibble first: 26 gives 'A', then 1 gives '1', making "1A". The
    // do-while yields "0" for 0.
    s.insert(s.begin(), kDigits[n & 0xF]);
    n >>= 4;
  } while (n != 0);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TsgCADStyleFill

std::unique_ptr<TsgCADStyleFill> TsgCADStyleFill::NewInstance() const { return std::make_unique<TsgCADStyleFill>(); }

void TsgCADStyleFill::SetBit(std::uint8_t bit, bool value) {
  flags_ = static_cast<std::uint8_t>(value ? (flags_ | bit) : (flags_ & ~bit));
}

void TsgCADStyleFill::SetPoint1(const TFPoint& p) {
  v_[0] = p.X;
  v_[1] = p.Y;
}

void TsgCADStyleFill::SetTransform(const TFMatrix& m) {
  // Holding no matrix for the identity keeps HasMatrix false for an untransformed style, while
  // GetTransform still returns the identity.
  if (m == cnstIdentityMat)
    transform_.reset();
  else if (transform_)
    *transform_ = m;
  else
    transform_ = std::make_unique<TFMatrix>(m);
}

void TsgCADStyleFill::Assign(const TsgCADStyleFill* source) {
  if (source == nullptr || source == this) return;
  // All flags are copied, the local and kind-specific bits included.
  flags_ = source->flags_;
  // Through SetRef, so that a style keeps only a reference of its own kind.
  SetRef(source->ref_ == this ? nullptr : source->ref_);
  SetTransform(source->GetTransform());
  std::copy(std::begin(source->v_), std::end(source->v_), std::begin(v_));
}

// ---------------------------------------------------------------------------------------------
// TsgCADStyleGradient

std::unique_ptr<TsgCADStyleFill> TsgCADStyleGradient::NewInstance() const {
  return std::make_unique<TsgCADStyleGradient>();
}

void TsgCADStyleGradient::Assign(const TsgCADStyleFill* source) {
  TsgCADStyleFill::Assign(source);
  const auto* src = dynamic_cast<const TsgCADStyleGradient*>(source);
  if (src == nullptr || src == this) return;
  // The stops are copied deeply, so the two styles never share a list. A source without stops of
  // its own clears this style's stops.
  stops_ = src->stops_ ? std::make_unique<TsgGradientStops>(*src->stops_) : nullptr;
}

void TsgCADStyleGradient::SetRef(TsgCADStyleFill* style) {
  ref_ = dynamic_cast<TsgCADStyleGradient*>(style);
}

void TsgCADStyleGradient::SetPoint2(const TFPoint& p) {
  v_[2] = p.X;
  v_[3] = p.Y;
}

TsgStyleGradSpreadMethod TsgCADStyleGradient::GetSpreadMethod() const {
  // Both spread bits set (0x18) match no case and read as pad.
  switch (flags_ & kSpreadMask) {
    case 0x08:
      return gsmReflect;
    case 0x10:
      return gsmRepeat;
    default:
      return gsmPad;
  }
}

void TsgCADStyleGradient::SetSpreadMethod(TsgStyleGradSpreadMethod kind) {
  std::uint8_t bits = 0;
  if (kind == gsmReflect) bits = 0x08;
  if (kind == gsmRepeat) bits = 0x10;
  flags_ = static_cast<std::uint8_t>((flags_ & ~kSpreadMask) | bits);
}

const TsgGradientStops* TsgCADStyleGradient::GetStopList() const {
  const TsgCADStyleGradient* s =
      FindAlongRefs<TsgCADStyleGradient>(this, [](const TsgCADStyleGradient& g) { return g.stops_ != nullptr; });
  return s != nullptr ? s->stops_.get() : nullptr;
}

int TsgCADStyleGradient::GetStopsCount() const {
  const TsgGradientStops* list = GetStopList();
  return list != nullptr ? static_cast<int>(list->size()) : 0;
}

void TsgCADStyleGradient::AddStops(std::uint32_t color, float position) {
  if (!stops_) stops_ = std::make_unique<TsgGradientStops>();
  stops_->push_back(TsgGradientStop{color, position});
}

void TsgCADStyleGradient::GetPositionColors(std::vector<double>& positions, std::vector<std::uint32_t>& colors) const {
  positions.clear();
  colors.clear();
  const TsgGradientStops* list = GetStopList();
  if (list == nullptr) return;
  for (const TsgGradientStop& s : *list) {
    // Positions are taken as percentages, as CheckParams leaves them: 50 becomes 0.5.
    positions.push_back(static_cast<double>(s.Position) * 0.01);
    colors.push_back(s.Color);
  }
  if (!GetLinear()) std::reverse(colors.begin(), colors.end());
}

void TsgCADStyleGradient::CheckParams() {
  if (!stops_ || stops_->size() < 2) return;
  TsgGradientStops& s = *stops_;
  // A position that is no number counts as the start; sorting needs comparable values.
  for (TsgGradientStop& stop : s)
    if (std::isnan(stop.Position)) stop.Position = 0.0f;
  std::stable_sort(s.begin(), s.end(),
                   [](const TsgGradientStop& a, const TsgGradientStop& b) { return a.Position < b.Position; });
  // The last position decides the scale. With fractions such as 0.2 and 0.5 it is below 10, so all
  // are multiplied by 100; with 30 and 80 they are kept as they are.
  const bool percentages = s.back().Position >= 10.0f;
  for (TsgGradientStop& stop : s) {
    const float p = percentages ? stop.Position : stop.Position * 100.0f;
    stop.Position = std::clamp(p, 0.0f, 100.0f);
  }
  // Example: stops at 20 and 50 gain one at 0 with the colour of the 20 stop and one at 100 with
  // the colour of the 50 stop, four stops in all.
  if (s.front().Position > 0.0f) s.insert(s.begin(), TsgGradientStop{s.front().Color, 0.0f});
  if (s.back().Position < 100.0f) s.push_back(TsgGradientStop{s.back().Color, 100.0f});
}

// ---------------------------------------------------------------------------------------------
// TsgCADStylePattern

TsgCADStylePattern::TsgCADStylePattern() : container_(new TsgDXFBlock()) {
  // The counter is static and atomic, shared by all patterns, so each container gets its own name
  // even when patterns are made on several threads: "*SP1", "*SP2" and so on.
  static std::atomic<std::uint64_t> counter{0};
  container_->SetName("*SP" + HexNumber(++counter));
}

// The container is owned by the pattern and is freed with it.
TsgCADStylePattern::~TsgCADStylePattern() { delete container_; }

std::unique_ptr<TsgCADStyleFill> TsgCADStylePattern::NewInstance() const {
  return std::make_unique<TsgCADStylePattern>();
}

void TsgCADStylePattern::SetRef(TsgCADStyleFill* style) { ref_ = dynamic_cast<TsgCADStylePattern*>(style); }

void TsgCADStylePattern::SetSize(const TFPoint& p) {
  v_[2] = p.X;
  v_[3] = p.Y;
}

void TsgCADStylePattern::Assign(const TsgCADStyleFill* source) {
  TsgCADStyleFill::Assign(source);
  const auto* src = dynamic_cast<const TsgCADStylePattern*>(source);
  if (src == nullptr || src == this) return;
  // The old entities are cleared first, so the container ends up holding only copies of the
  // source's entities.
  container_->Clear();
  for (TsgDXFEntity* e : src->container_->Children()) {
    if (e == nullptr) continue;
    TsgDXFEntity* copy = e->NewInstance();
    copy->AssignEntity(e);
    // A copy the container does not accept is deleted here, so it is not leaked.
    if (!container_->AddEntity(copy)) delete copy;
  }
}

TsgDXFBlock* TsgCADStylePattern::GetContainerByHatch() const {
  const TsgCADStylePattern* s = FindAlongRefs<TsgCADStylePattern>(
      this, [](const TsgCADStylePattern& p) { return p.container_->GetCount() > 0; });
  return s != nullptr ? s->container_ : nullptr;
}

TFRect TsgCADStylePattern::GetContainerSize() const {
  container_->ApplyBox();
  return container_->GetBox();
}

TFRect TsgCADStylePattern::GetContainerBox() const {
  if (viewBox_)
    return TFRect{{viewBox_->X, viewBox_->Y + viewBox_->Height, 0.0}, {viewBox_->X + viewBox_->Width, viewBox_->Y, 0.0}};
  return GetContainerSize();
}

void TsgCADStylePattern::SetViewBox(const TsgViewBox& box) {
  // NaN or non-positive sizes fail this test and release the view box, after which GetContainerBox
  // falls back to the container's box.
  if (box.Width > 0.0 && box.Height > 0.0)
    viewBox_ = std::make_unique<TsgViewBox>(box);
  else
    viewBox_.reset();
}

}  // namespace quorvi
