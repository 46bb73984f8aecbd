/*
 * Turns the masked modeller text of solids, regions and bodies into child entities that draw their
 * edges. DecodeRecords unmasks the text into records of fields, and Loaded finds the first lump
 * record. A walker then follows lump, shell, face, loop and coedge links to collect each edge
 * once, and each edge's curve becomes a line, an ellipse arc or a spline. Any unreadable
 * reference, number or record raises a private error that discards everything built, so the
 * wireframe is complete or empty.
 */
#include "cad/model/acis.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include "cad/model/converter.h"
#include "cad/model/ellipses.h"
#include "cad/model/splines.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFACISEntity);
SG_REGISTER_CLASS(TsgDXFRegion);
SG_REGISTER_CLASS(TsgDXF3dSolid);
SG_REGISTER_CLASS(TsgDXFBody);

std::string ACISEncodeText(std::string_view plain) {
  std::string out(plain);
  // Blanks stay unmasked so that decoding them yields the field separator.
  for (char& c : out)
    if (c != ' ') c = static_cast<char>(static_cast<std::uint8_t>(c) ^ cnstACISMask);
  return out;
}

std::string ACISDecodeText(std::string_view stored) {
  std::string out(stored);
  for (char& c : out) {
    c = static_cast<char>(static_cast<std::uint8_t>(c) ^ cnstACISMask);
    // A byte that unmasks to the separator becomes a blank, so fields come back blank-separated.
    if (c == '\x7F') c = ' ';
  }
  return out;
}

namespace {

constexpr char kSeparator = '\x7F';
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// The walk gives up on the first thing it cannot read; the wireframe is then dropped whole.
struct TsgACISWalkError {};

// The modeller text decoded into records (one per line), each split into its fields.
std::vector<std::vector<std::string>> DecodeRecords(const std::string& data) {
  std::string text;
  text.reserve(data.size() + data.size() / 8);
  for (char stored : data) {
    const char c = static_cast<char>(static_cast<std::uint8_t>(stored) ^ cnstACISMask);
    // '#' ends a record: it stays as a field of its own and a newline follows it. Stored NUL,
    // line-feed and carriage-return bytes are dropped, so only '#' splits records.
    if (c == '#') {
      text += '#';
      text += kSeparator;
      text += '\n';
    } else if (c != '\0' && c != '\n' && c != '\r') {
      text += c;
    }
  }
  std::vector<std::vector<std::string>> records;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    std::size_t f = start;
    while (f < end) {
      std::size_t g = text.find(kSeparator, f);
      if (g == std::string::npos || g > end) g = end;
      // Runs of separators give no empty fields, so field positions count non-empty fields only.
      if (g > f) fields.emplace_back(text, f, g - f);
      f = g + 1;
    }
    records.push_back(std::move(fields));
    start = end + 1;
  }
  return records;
}

// Reads records by index for Loaded; base_ is the first field position scanned for references and
// data, fixed once from the lump record.
class TsgACISWalker {
 public:
  TsgACISWalker(const std::vector<std::vector<std::string>>& records, std::size_t base)
      : records_(records), base_(base) {}

  // The edges met from the lump on, each once.
  void Walk(std::size_t lump) {
    // Each set stops its chain when an index comes round again, so cyclic links end the walk. The
    // walk takes reference 0 of a lump, shell, face, loop or coedge as the next one of the same
    // kind.
    std::set<std::size_t> lumps, shells, faces, loops, coedges;
    for (long l = static_cast<long>(lump); l >= 0 && lumps.insert(static_cast<std::size_t>(l)).second;
         l = Ref(static_cast<std::size_t>(l), 0)) {
      for (long s = Ref(static_cast<std::size_t>(l), 1); s >= 0 && shells.insert(static_cast<std::size_t>(s)).second;
           s = Ref(static_cast<std::size_t>(s), 0)) {
        for (long f = Ref(static_cast<std::size_t>(s), 2); f >= 0 && faces.insert(static_cast<std::size_t>(f)).second;
             f = Ref(static_cast<std::size_t>(f), 0)) {
          for (long lp = Ref(static_cast<std::size_t>(f), 1);
               lp >= 0 && loops.insert(static_cast<std::size_t>(lp)).second; lp = Ref(static_cast<std::size_t>(lp), 0)) {
            for (long c = Ref(static_cast<std::size_t>(lp), 1);
                 c >= 0 && coedges.insert(static_cast<std::size_t>(c)).second; c = Ref(static_cast<std::size_t>(c), 0)) {
              // Reference 3 of a coedge is its edge; an edge shared by two coedges is listed once,
              // in first-met order.
              const long e = Ref(static_cast<std::size_t>(c), 3);
              if (e < 0) throw TsgACISWalkError{};
              if (edgeSeen_.insert(static_cast<std::size_t>(e)).second) edges_.push_back(static_cast<std::size_t>(e));
            }
          }
        }
      }
    }
  }

  const std::vector<std::size_t>& Edges() const { return edges_; }

  const std::vector<std::string>& Record(std::size_t i) const {
    if (i >= records_.size()) throw TsgACISWalkError{};
    return records_[i];
  }

  // The record's references (fields beginning with '$' from the base position on), in order.
  std::vector<long> Refs(std::size_t i) const {
    const auto& r = Record(i);
    std::vector<long> refs;
    for (std::size_t k = base_; k < r.size(); ++k) {
      // Non-reference fields are skipped, so reference j counts only '$' fields; "$-1" is the null
      // reference and yields -1.
      if (r[k].empty() || r[k][0] != '$') continue;
      long v = 0;
      const char* b = r[k].data() + 1;
      const char* e = r[k].data() + r[k].size();
      auto [p, ec] = std::from_chars(b, e, v);
      // The whole field must be an integer from -1 up to the last record index; anything else
      // aborts the walk.
      if (ec != std::errc() || p != e || v < -1) throw TsgACISWalkError{};
      if (v >= static_cast<long>(records_.size())) throw TsgACISWalkError{};
      refs.push_back(v);
    }
    return refs;
  }

  // Reference j of record i; -1 when it is none or the record has fewer references.
  long Ref(std::size_t i, std::size_t j) const {
    const std::vector<long> refs = Refs(i);
    return j < refs.size() ? refs[j] : -1;
  }

  // The first field after the references that is no reference: the sense of edges and coedges.
  bool Reversed(std::size_t i) const {
    const auto& r = Record(i);
    for (std::size_t k = base_; k < r.size(); ++k)
      if (!r[k].empty() && r[k][0] != '$' && (r[k] == "forward" || r[k] == "reversed")) return r[k] == "reversed";
    return false;
  }

  // Numbers of a record from field `from` on.
  static double Number(const std::vector<std::string>& r, std::size_t k) {
    if (k >= r.size()) throw TsgACISWalkError{};
    double v = 0.0;
    const char* b = r[k].data();
    const char* e = b + r[k].size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || !std::isfinite(v)) throw TsgACISWalkError{};
    return v;
  }

  // The coordinates of a vertex record (through its point record).
  TFPoint VertexPoint(long vertex) const {
    if (vertex < 0) throw TsgACISWalkError{};
    const auto& v = Record(static_cast<std::size_t>(vertex));
    // Reference 1 of a vertex must lead to a "point" record whose coordinates start at the base
    // field, e.g. fields 2, 3 and 4 for base 2.
    if (v.empty() || v[0].find("vertex") == std::string::npos) throw TsgACISWalkError{};
    const long p = Ref(static_cast<std::size_t>(vertex), 1);
    if (p < 0) throw TsgACISWalkError{};
    const auto& pt = Record(static_cast<std::size_t>(p));
    if (pt.empty() || pt[0] != "point") throw TsgACISWalkError{};
    return {Number(pt, base_), Number(pt, base_ + 1), Number(pt, base_ + 2)};
  }

  std::size_t Base() const { return base_; }

 private:
  const std::vector<std::vector<std::string>>& records_;
  std::size_t base_;
  std::set<std::size_t> edgeSeen_;
  std::vector<std::size_t> edges_;
};

// The parameter angle (degrees) of a point on the ellipse of centre c, unit major u, unit minor v.
double EllipseParam(const TFPoint& p, const TFPoint& c, const TFPoint& u, const TFPoint& v, double major,
                    double minor) {
  const TFPoint d = SubFPoint(p, c);
  // Projects p - c on the unit axes and divides by the axis lengths, so atan2 gives the parametric
  // angle in (-180, 180] degrees rather than the polar angle.
  return std::atan2(DotProduct(d, v) / minor, DotProduct(d, u) / major) * kRadToDeg;
}

TsgDXFEntity* MakeEllipse(const std::vector<std::string>& curve, std::size_t base, const TFPoint& p1,
                          const TFPoint& p2) {
  // From the base field on, the curve holds the centre, the normal, the major axis vector and the
  // minor-to-major ratio: ten numbers.
  const TFPoint c{TsgACISWalker::Number(curve, base), TsgACISWalker::Number(curve, base + 1),
                  TsgACISWalker::Number(curve, base + 2)};
  const TFPoint n{TsgACISWalker::Number(curve, base + 3), TsgACISWalker::Number(curve, base + 4),
                  TsgACISWalker::Number(curve, base + 5)};
  const TFPoint m{TsgACISWalker::Number(curve, base + 6), TsgACISWalker::Number(curve, base + 7),
                  TsgACISWalker::Number(curve, base + 8)};
  const double ratio = TsgACISWalker::Number(curve, base + 9);
  const double major = VectorLength(m);
  const TFPoint nu = Normalize(n);
  if (major <= fRadiusAccuracy || ratio <= 0.0 || !IsNotZeroFPoint(nu)) throw TsgACISWalkError{};
  const TFPoint u = PtXScalar(m, 1.0 / major);
  const TFPoint v = Normalize(Vector(nu, u));
  double start = EllipseParam(p1, c, u, v, major, major * ratio);
  double end = EllipseParam(p2, c, u, v, major, major * ratio);
  // The arc runs counter-clockwise from start to end: start 90 and end -90 become end 270, and
  // coinciding end points give a full turn.
  if (end <= start) end += 360.0;
  auto* e = new TsgDXFEllipse();
  e->SetPoint(c);
  e->SetExtrusion(nu);
  e->SetRadPt(m);
  e->SetRatio(ratio);
  e->SetStartAngle(start);
  e->SetEndAngle(end);
  return e;
}

// "nurbs" (weighted) or "nubs" data: degree, closure, knot count, knot and multiplicity pairs,
// then the control points (with their weights).
TsgDXFEntity* MakeSpline(const std::vector<std::string>& curve) {
  std::size_t k = 0;
  while (k < curve.size() && curve[k] != "nurbs" && curve[k] != "nubs") ++k;
  if (k >= curve.size()) throw TsgACISWalkError{};
  const bool rational = curve[k] == "nurbs";
  ++k;
  const double degreeValue = TsgACISWalker::Number(curve, k++);
  if (degreeValue < 1.0 || degreeValue > 25.0 || degreeValue != std::floor(degreeValue)) throw TsgACISWalkError{};
  const int degree = static_cast<int>(degreeValue);
  if (k >= curve.size() || (curve[k] != "open" && curve[k] != "closed" && curve[k] != "periodic"))
    throw TsgACISWalkError{};
  ++k;
  const double knotValues = TsgACISWalker::Number(curve, k++);
  // Every knot takes two fields: the count cannot exceed what the record holds.
  if (knotValues < 2.0 || knotValues > static_cast<double>(curve.size()) || knotValues != std::floor(knotValues))
    throw TsgACISWalkError{};
  std::vector<double> knots;
  for (int i = 0; i < static_cast<int>(knotValues); ++i) {
    const double value = TsgACISWalker::Number(curve, k++);
    const double mult = TsgACISWalker::Number(curve, k++);
    // Each knot value is repeated as many times as its multiplicity, which must lie in 1..degree +
    // 1.
    if (mult < 1.0 || mult > degree + 1 || mult != std::floor(mult)) throw TsgACISWalkError{};
    for (int j = 0; j < static_cast<int>(mult); ++j) knots.push_back(value);
  }
  // The stored knots leave out one end knot at each side.
  const std::size_t controls = knots.size() + 1 - static_cast<std::size_t>(degree);
  // The first test rejects knot lists too short for the degree, for which the unsigned count above
  // has no meaning.
  if (knots.size() + 1 <= static_cast<std::size_t>(degree) || controls < 2) throw TsgACISWalkError{};
  const std::size_t per = rational ? 4 : 3;
  // Each control point takes three coordinates plus a weight when rational, so the remaining
  // fields must hold them all.
  if (controls > (curve.size() - std::min(k, curve.size())) / per) throw TsgACISWalkError{};
  // Held by unique_ptr until released, so a throw on a later field frees the partial spline.
  auto s = std::make_unique<TsgDXFSpline>();
  s->SetDegree(static_cast<std::uint8_t>(degree));
  if (rational) s->SetFlags(s->GetFlags() | TsgCADBasePolyline::kRational);
  // The first and last knots are repeated once more to restore the end knots. Degree 3 with knots
  // 0 and 1 of multiplicity 3 stores six knots and gives 6 + 1 - 3 = 4 controls; eight knots
  // result.
  s->AddKnot(knots.front());
  for (double kv : knots) s->AddKnot(kv);
  s->AddKnot(knots.back());
  for (std::size_t i = 0; i < controls; ++i) {
    const TFPoint p{TsgACISWalker::Number(curve, k), TsgACISWalker::Number(curve, k + 1),
                    TsgACISWalker::Number(curve, k + 2)};
    k += 3;
    s->AddControlPoint(p);
    if (rational) s->AddWeight(TsgACISWalker::Number(curve, k++));
  }
  return s.release();
}

}  // namespace

// The pen-backed getters and setters rely on the style pen existing from construction on.
TsgDXFACISEntity::TsgDXFACISEntity() : pen_(std::make_unique<TsgDXFPenLine>()) {}

TsgDXFACISEntity::~TsgDXFACISEntity() { data_.clear(); }

void TsgDXFACISEntity::AssignEntity(TsgDXFEntity* source) {
  TsgDXFObjectEntity::AssignEntity(source);
  // A copy starts with no wireframe until Loaded decodes the copied data.
  FreeChildren();
  auto* o = As<TsgDXFACISEntity>(source);
  // Self-assignment and sources of other classes keep only the base copy.
  if (o == nullptr || o == this) return;
  data_ = o->data_;
  pen_->AssignEntity(o->pen_.get());
  version_ = o->version_;
}

int TsgDXFACISEntity::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  Iterate(converter, procs);
  return 0;
}

void TsgDXFACISEntity::Loaded(TsgDXFConverter* converter) {
  // Clearing first keeps repeated announcements from piling up wireframes.
  FreeChildren();
  if (converter != nullptr) converter_ = converter;
  box_ = BadRect;
  if (layer_ == nullptr) {
    // With no own layer, the pen's layer is taken, else the converter's layer "0".
    layer_ = pen_->GetLayer();
    if (layer_ == nullptr && converter != nullptr) layer_ = converter->LayerByName("0");
  }
  if (data_.empty()) {
    TsgDXFGroup::Loaded(converter);
    return;
  }

  std::vector<TsgDXFEntity*> made;
  try {
    const auto records = DecodeRecords(data_);
    std::size_t lump = records.size();
    // Record 0 is never searched; the first later record with a field containing "lump" starts the
    // walk.
    for (std::size_t i = 1; i < records.size(); ++i) {
      const auto& r = records[i];
      bool hit = false;
      for (const std::string& f : r)
        if (f.find("lump") != std::string::npos) hit = true;
      if (hit) {
        lump = i;
        break;
      }
    }
    if (lump >= records.size()) throw TsgACISWalkError{};
    // A lump record of exactly six fields sets base 2, any other count base 4; the base places the
    // references, the point numbers and the ellipse numbers.
    const std::size_t base = records[lump].size() == 6 ? 2 : 4;
    TsgACISWalker walker(records, base);
    walker.Walk(lump);

    for (std::size_t edge : walker.Edges()) {
      const std::vector<long> refs = walker.Refs(edge);
      if (refs.size() < 4) throw TsgACISWalkError{};
      // References 0 and 1 of an edge are its vertices and reference 3 its curve.
      TFPoint p1 = walker.VertexPoint(refs[0]);
      TFPoint p2 = walker.VertexPoint(refs[1]);
      // An edge that runs against its curve goes from its end vertex to its start vertex.
      if (walker.Reversed(edge)) std::swap(p1, p2);
      const long curveRef = refs[3];
      if (curveRef < 0) continue;  // a degenerate edge (the apex of a cone) has no curve to draw
      const auto& curve = walker.Record(static_cast<std::size_t>(curveRef));
      if (curve.empty()) throw TsgACISWalkError{};
      TsgDXFEntity* e = nullptr;
      const std::string& kind = curve[0];
      // Curve kinds are matched by substring of the curve record's first field.
      if (kind.find("straight") != std::string::npos) {
        auto* line = new TsgDXFLine();
        line->SetPoint(p1);
        line->SetPoint1(p2);
        e = line;
      } else if (kind.find("ellipse") != std::string::npos) {
        e = MakeEllipse(curve, base, p1, p2);
      } else if (kind.find("intcurve") != std::string::npos) {
        e = MakeSpline(curve);
      } else {
        continue;  // curve kinds without a wireframe form are left out
      }
      made.push_back(e);
    }
  } catch (const TsgACISWalkError&) {
    // One bad edge discards every entity made so far, not only its own.
    for (TsgDXFEntity* e : made) delete e;
    made.clear();
  }

  for (TsgDXFEntity* e : made) {
    // OnCreate sees each child first; then the child takes the solid's pen (pen lines only), line
    // type, scale and layer before its own Loaded runs.
    if (converter != nullptr && converter->OnCreate) converter->OnCreate(e);
    if (auto* pl = As<TsgDXFPenLine>(e)) pl->Pen() = pen_->Pen();
    e->SetLineType(pen_->GetLineType());
    e->SetLineTypeScale(pen_->GetLineTypeScale());
    e->SetLayer(layer_);
    e->Loaded(converter);
    children_.push_back(e);
  }
  // The group is announced last, after the children are in place.
  TsgDXFGroup::Loaded(converter);
}

}  // namespace quorvi
