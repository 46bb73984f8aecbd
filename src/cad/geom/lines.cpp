#include "cad/geom/lines.h"

#include <cmath>

namespace quorvi {

TsgLineTypeElement& TsgLines::Add(const TsgLineTypeElement& e) {
  elements_.push_back(e);
  return elements_.back();
}

void TsgLines::AddTick(double length) {
  TsgLineTypeElement e;
  e.Length = length;
  elements_.push_back(e);
}

void TsgLines::Assign(const TsgLines& other) {
  if (&other == this) return;
  elements_ = other.elements_;
  scale_ = other.scale_;
}

double TsgLines::EffectiveScale() const { return (std::isfinite(scale_) && scale_ > 0.0) ? scale_ : 1.0; }

double TsgLines::PatternLength() const {
  double sum = 0.0;
  for (const TsgLineTypeElement& e : elements_)
    if (std::isfinite(e.Length)) sum += std::fabs(e.Length);
  return sum;
}

double TsgLines::ScaledPatternLength() const {
  // Element by element, as the dashing walks them: an element too short to survive scaling is a
  // dot there, so a pattern made only of such elements has no length to walk.
  const double scale = EffectiveScale();
  double sum = 0.0;
  for (const TsgLineTypeElement& e : elements_)
    if (std::isfinite(e.Length)) sum += std::fabs(e.Length) * scale;
  return sum;
}

bool TsgLines::IsSolid() const {
  if (elements_.empty()) return true;
  const double len = ScaledPatternLength();
  return !(len > 0.0) || !std::isfinite(len);
}

void TsgLines::Loaded() {
  for (TsgLineTypeElement& e : elements_)
    if (!std::isfinite(e.Length)) e.Length = 0.0;
}

namespace {

// Walks a polyline by the pattern and emits the drawn pieces.
class Dasher {
 public:
  Dasher(const std::vector<TsgLineTypeElement>& elements, double scale, TFPointList& out)
      : elements_(elements), scale_(scale), out_(out) {
    Start();
  }

  void Segment(const TFPoint& a, const TFPoint& b) {
    const double len = DistanceFPoint(a, b);
    if (!(len > 0.0)) return;
    const TFPoint dir = PtXScalar(SubFPoint(b, a), 1.0 / len);
    double pos = 0.0;
    while (true) {
      const double left = len - pos;
      if (remaining_ == 0.0) {
        // A dot: a pair of equal points where it falls, then on to the next element.
        if (drawing_) EmitDot(AddFPoint(a, PtXScalar(dir, pos)));
        Next();
        continue;
      }
      if (remaining_ > left) {
        if (drawing_) EmitPiece(a, dir, pos, len);
        remaining_ -= left;
        return;
      }
      const double end = pos + remaining_;
      if (drawing_) EmitPiece(a, dir, pos, end);
      pos = end;
      Next();
      if (pos >= len) return;
    }
  }

 private:
  void Start() {
    index_ = 0;
    Load();
  }
  void Next() {
    index_ = (index_ + 1) % elements_.size();
    Load();
  }
  void Load() {
    // A length that is not a number (a pattern not yet prepared by Loaded) counts as a dot.
    const double raw = elements_[index_].Length;
    const double l = std::isfinite(raw) ? raw : 0.0;
    drawing_ = l >= 0.0;
    remaining_ = std::fabs(l) * scale_;
  }
  void EmitPiece(const TFPoint& a, const TFPoint& dir, double from, double to) {
    out_.push_back(AddFPoint(a, PtXScalar(dir, from)));
    out_.push_back(AddFPoint(a, PtXScalar(dir, to)));
  }
  void EmitDot(const TFPoint& p) {
    out_.push_back(p);
    out_.push_back(p);
  }

  const std::vector<TsgLineTypeElement>& elements_;
  double scale_;
  TFPointList& out_;
  std::size_t index_ = 0;
  bool drawing_ = true;
  double remaining_ = 0.0;
};

}  // namespace

bool TsgLines::TooDense(double length, double pattern) const {
  return length / pattern * static_cast<double>(elements_.size()) > kMaxPieces;
}

void TsgLines::Line(const TFPoint& p1, const TFPoint& p2, TFPointList& out) const {
  const double len = DistanceFPoint(p1, p2);
  const double pattern = ScaledPatternLength();
  if (IsSolid() || !std::isfinite(len) || TooDense(len, pattern)) {
    out.push_back(p1);
    out.push_back(p2);
    return;
  }
  Dasher d(elements_, EffectiveScale(), out);
  d.Segment(p1, p2);
}

void TsgLines::Curve(const TFPointList& points, TFPointList& out, bool closed) const {
  if (points.empty()) return;
  const std::size_t n = points.size();
  const std::size_t segments = closed ? n : n - 1;
  double total = 0.0;
  for (std::size_t i = 0; i < segments; ++i) total += DistanceFPoint(points[i], points[(i + 1) % n]);
  const double pattern = ScaledPatternLength();
  if (IsSolid() || !std::isfinite(total) || TooDense(total, pattern)) {
    for (std::size_t i = 0; i < segments; ++i) {
      out.push_back(points[i]);
      out.push_back(points[(i + 1) % n]);
    }
    return;
  }
  Dasher d(elements_, EffectiveScale(), out);
  for (std::size_t i = 0; i < segments; ++i) d.Segment(points[i], points[(i + 1) % n]);
}

TsgLines* sgSolidLines() {
  static TsgLines solid;
  // Callers may have changed its scale or (by mistake) its elements; it must stay solid.
  solid.Clear();
  return &solid;
}

}  // namespace quorvi
