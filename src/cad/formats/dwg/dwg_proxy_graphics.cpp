/*
 * Turns the proxy graphics of an object of unknown class into model entities owned by its
 * TsgDXFProxy, and later resolves their attributes against the drawing's tables. ReadProxyData
 * runs a TdwgProxyDecoder over the bit cursor up to a clamped end; Run steps through size-and-type
 * commands, and Command either draws an entity or changes the decoder's current attributes, fill
 * flag or transform stack. Each child the proxy accepts gets the packed attributes current at that
 * moment, so records and children stay index-aligned. Any bounds failure throws TdwgProxyStop,
 * which ReadProxyData catches before padding the records to one per child; LoadProxySubEntities
 * later reads those records back.
 */
#include "cad/formats/dwg/dwg_proxy_graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "cad/fonts/font_names.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_object.h"
#include "cad/geom/matrix.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/lines_points.h"
#include "cad/model/polygons.h"
#include "cad/model/polylines.h"
#include "cad/model/table_items.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"
#include "cad/model/text_conversions.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// The part count handed to ArcFromTwoVectors and CircleFromThreePoints for every circle and arc.
constexpr int kArcParts = 47;

// Ends the decoding of malformed graphics; what was made so far stays.
struct TdwgProxyStop {};

// Right-handed cross product; for example Cross((0,0,1),(0,1,0)) gives (-1,0,0).
TFPoint Cross(const TFPoint& a, const TFPoint& b) {
  return TFPoint{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

// Holds the reading state for one proxy: the attributes, the transform stack and the fill flag
// change as commands arrive and apply to every entity drawn after them.
class TdwgProxyDecoder {
 public:
  // Positions are in bits, so clamping to the cursor's EndBit keeps every byte count below inside
  // the cursor's data even when the caller's end is larger.
  TdwgProxyDecoder(TsgDXFProxy& proxy, TdwgBitCursor& cursor, std::uint64_t end, int codepage)
      : proxy_(proxy), c_(cursor), end_(std::min(end, cursor.EndBit())), codepage_(codepage) {}

  // Each command starts with its byte size, which counts its own size and type words, then its
  // type. For example, size 20 at bit 800 ends at bit 800 + 20 * 8 = 960. The loop also ends early
  // when fewer than 8 bytes remain.
  void Run() {
    Need(8);
    ReadRawLong(c_);  // total size: the caller bounds the graphics
    const std::int32_t count = ReadRawLong(c_);
    for (std::int32_t i = 0; i < count; ++i) {
      if (BytesLeft() < 8) break;
      const std::uint64_t start = c_.Position();
      const std::int32_t size = ReadRawLong(c_);
      const std::int32_t type = ReadRawLong(c_);
      // A command shorter than its own size and type words, or reaching past the graphics, cannot
      // be stepped over: nothing after it can be found.
      if (size < 8 || static_cast<std::uint64_t>(size) > (end_ - start) / 8) break;
      const std::uint64_t commandEnd = start + static_cast<std::uint64_t>(size) * 8;
      // Kept so that the text readers cannot run past the current command.
      commandEnd_ = commandEnd;
      // Commands that return true continue from wherever their data reading stopped, not from
      // commandEnd.
      if (!Command(type)) c_.SetPosition(commandEnd);
    }
  }

 private:
  // Whole bytes only: at bit 100 with the end at bit 120, 20 bits remain, which gives 2 bytes.
  std::uint64_t BytesLeft() const { return c_.Position() < end_ ? (end_ - c_.Position()) / 8 : 0; }
  void Need(std::uint64_t bytes) const {
    if (BytesLeft() < bytes) throw TdwgProxyStop{};
  }
  // A count of items of `itemBytes` each that must fit in what is left.
  std::uint64_t Count(std::int32_t n, std::uint64_t itemBytes) const {
    if (n < 0 || static_cast<std::uint64_t>(n) > BytesLeft() / itemBytes) throw TdwgProxyStop{};
    return static_cast<std::uint64_t>(n);
  }

  std::int32_t RL() {
    Need(4);
    return ReadRawLong(c_);
  }
  double RD() {
    Need(8);
    return ReadRawDouble(c_);
  }
  TFPoint P3() {
    Need(24);
    return Read3RawDouble(c_);
  }
  // The top level's matrix already includes every enclosing level (see PushTransform), so one
  // multiplication maps the point.
  TFPoint Mapped() {
    const TFPoint p = P3();
    return stack_.empty() ? p : PtXMat(p, stack_.back().Matrix);
  }
  // Text heights are multiplied by this so they follow the transform's X scale.
  double Scale() const { return stack_.empty() ? 1.0 : stack_.back().XScale; }

  // The proxy owns the entity only when AddEntity accepts it; otherwise the unique_ptr frees it
  // and no record is pushed, which keeps record k matched to child k.
  void Add(std::unique_ptr<TsgDXFEntity> entity) {
    if (!proxy_.AddEntity(entity.get())) return;
    entity.release();
    proxy_.Records().push_back(PackProxyAttributes(current_));
  }

  // True when the command leaves the cursor where its data ended; false to move to its end.
  bool Command(std::int32_t type) {
    // Attribute commands only change current_, which applies to the entities drawn later. Popping
    // an empty transform stack does nothing, and fill is on only for the value 1.
    switch (type) {
      case 2: Circle(); return true;
      case 3: ThreePointArc(true); return true;
      case 4: Arc(); return true;
      case 5: ThreePointArc(false); return true;
      case 6: Polyline(false); return true;
      case 7: Polygon(); return true;
      case 8: Mesh(); return false;
      case 9: Shell(); return false;
      case 11: Text(); return false;
      case 14: current_.Color = RL(); return true;
      case 16: current_.Layer = RL(); return true;
      case 18: current_.LineType = RL(); return true;
      case 19: current_.Marker = RL(); return true;
      case 20: fill_ = RL() == 1; return true;
      // Four bytes: the first is taken as the colour and the other three are skipped.
      case 22:
        Need(4);
        current_.Color = ReadRawChar(c_);
        ReadRawChar(c_);
        ReadRawChar(c_);
        ReadRawChar(c_);
        return true;
      case 23: current_.LineWeight = RL(); return true;
      case 24: current_.LineTypeScale = RD(); return true;
      case 26:
        current_.PlotStyle[0] = RL();
        current_.PlotStyle[1] = RL();
        return true;
      case 29: PushTransform(); return true;
      case 31:
        if (!stack_.empty()) stack_.pop_back();
        return true;
      // Read like type 6; the trailing normal is read and ignored.
      case 32:
        Polyline(false);
        P3();  // normal
        return true;
      case 36: WideText(false); return true;
      case 38: WideText(true); return false;
      default: return false;
    }
  }

  // When the builder reports failure, the polyline is dropped here and no record is added.
  void AddArc(std::unique_ptr<TsgDXFPolyline> poly, bool built) {
    if (built) Add(std::move(poly));
  }

  // The helper axis is Y unless |normal.Y| is 1. For normal (0,0,1), the start is (-1,0,0); for
  // normal (0,1,0), X is used and the start is (0,0,-1). A zero or non-finite start vector skips
  // the circle, and the sweep is a full 2π.
  void Circle() {
    const TFPoint centre = Mapped();
    const double radius = RD();
    const TFPoint normal = P3();
    const TFPoint axis = (normal.X <= 1.000001 && std::fabs(normal.Y) != 1.0) ? TFPoint{0.0, 1.0, 0.0}
                                                                               : TFPoint{1.0, 0.0, 0.0};
    TFPoint start = Cross(normal, axis);
    const double len = std::sqrt(start.X * start.X + start.Y * start.Y + start.Z * start.Z);
    if (!(len > 0.0) || !std::isfinite(len)) return;
    start = TFPoint{start.X / len, start.Y / len, start.Z / len};
    auto poly = std::make_unique<TsgDXFPolyline>();
    const bool built =
        ArcFromTwoVectors(*poly, 2.0 * std::numbers::pi, radius, centre, normal, start, kArcParts);
    AddArc(std::move(poly), built);
  }

  // The start vector is read from the data and normalised; a zero or non-finite vector skips the
  // arc, while the sweep goes to the builder as read.
  void Arc() {
    const TFPoint centre = Mapped();
    const double radius = RD();
    const TFPoint normal = P3();
    TFPoint start = P3();
    const double sweep = RD();
    RL();  // arc type
    const double len = std::sqrt(start.X * start.X + start.Y * start.Y + start.Z * start.Z);
    if (!(len > 0.0) || !std::isfinite(len)) return;
    start = TFPoint{start.X / len, start.Y / len, start.Z / len};
    auto poly = std::make_unique<TsgDXFPolyline>();
    const bool built = ArcFromTwoVectors(*poly, sweep, radius, centre, normal, start, kArcParts);
    AddArc(std::move(poly), built);
  }

  // Type 3 (full circle) has no trailing arc-type word, while type 5 has one.
  void ThreePointArc(bool full) {
    const TFPoint p1 = P3();
    const TFPoint p2 = P3();
    const TFPoint p3 = P3();
    if (!full) RL();  // arc type
    auto poly = std::make_unique<TsgDXFPolyline>();
    const bool built = CircleFromThreePoints(*poly, p1, p2, p3, kArcParts, full);
    AddArc(std::move(poly), built);
  }

  // The count is checked against 24 bytes per point before anything is reserved, so a bogus count
  // stops the decoding instead of allocating.
  std::vector<TFPoint> Points(std::int32_t n) {
    const std::uint64_t count = Count(n, 24);
    std::vector<TFPoint> points;
    points.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) points.push_back(Mapped());
    return points;
  }

  // Exactly two points become a TsgDXFLine; any other count becomes a polyline, and vertices the
  // polyline rejects are freed.
  static std::unique_ptr<TsgDXFEntity> MakePolyline(const std::vector<TFPoint>& points, bool closed) {
    if (points.size() == 2) {
      auto line = std::make_unique<TsgDXFLine>();
      line->SetPoint(points[0]);
      line->SetPoint1(points[1]);
      return line;
    }
    auto poly = std::make_unique<TsgDXFPolyline>();
    for (const TFPoint& p : points) {
      auto v = std::make_unique<TsgDXFVertex>();
      v->SetPoint(p);
      if (poly->AddEntity(v.get())) v.release();
    }
    poly->SetClosed(closed);
    return poly;
  }

  void Polyline(bool closed) {
    const std::vector<TFPoint> points = Points(RL());
    Add(MakePolyline(points, closed));
  }

  // With fill off the polygon is a closed outline; with fill on it becomes a single boundary that
  // keeps only X and Y.
  void Polygon() {
    const std::vector<TFPoint> points = Points(RL());
    if (!fill_) {
      Add(MakePolyline(points, true));
      return;
    }
    auto polygon = std::make_unique<TsgCADPolyPolygon>();
    TsgBorderPolyline& border = polygon->AddBoundary();
    for (const TFPoint& p : points) border.push_back(TF2DPoint{p.X, p.Y});
    Add(std::move(polygon));
  }

  // rows * columns is computed in 64 bits and checked against 24 bytes per vertex. For example, 3
  // by 4 needs 12 vertices, which is 288 bytes.
  void Mesh() {
    const std::int32_t rows = RL();
    const std::int32_t columns = RL();
    if (rows < 0 || columns < 0) throw TdwgProxyStop{};
    const std::uint64_t cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns);
    if (cells > BytesLeft() / 24) throw TdwgProxyStop{};
    auto poly = std::make_unique<TsgDXFPolyline>();
    for (std::uint64_t i = 0; i < cells; ++i) {
      auto v = std::make_unique<TsgDXFVertex>();
      v->SetPoint(Mapped());
      if (poly->AddEntity(v.get())) v.release();
    }
    poly->SetMeshM(rows);
    poly->SetMeshN(columns);
    Add(std::move(poly));
  }

  // Layout: vertex count and vertices, then the number of face words and the words themselves.
  // Each face is a count followed by that many zero-based indexes. Only the first four indexes of
  // a face are stored, but all of them are consumed; {3,0,1,2} gives a face with the indexes 1, 2
  // and 3.
  void Shell() {
    const std::vector<TFPoint> points = Points(RL());
    const std::uint64_t faceWords = Count(RL(), 4);
    std::vector<std::int32_t> faces;
    faces.reserve(faceWords);
    for (std::uint64_t i = 0; i < faceWords; ++i) faces.push_back(ReadRawLong(c_));
    auto poly = std::make_unique<TsgDXFPolyline>();
    poly->SetFlags(TsgDXFPolyline::kPolyfaceMesh);
    for (const TFPoint& p : points) {
      auto v = std::make_unique<TsgDXFVertex>();
      v->SetPoint(p);
      if (poly->AddEntity(v.get())) v.release();
    }
    poly->SetMeshM(static_cast<std::int32_t>(points.size()));
    poly->SetMeshN(1);
    std::size_t i = 0;
    while (i < faces.size()) {
      // A negative count marks a hole; its indexes follow all the same.
      const std::int64_t n = std::llabs(static_cast<std::int64_t>(faces[i]));
      ++i;
      auto face = std::make_unique<TsgDXFVertex>();
      face->SetFlags(TsgDXFVertex::kPolyfaceFace);
      // A count longer than the remaining words stops at the end of the list.
      for (std::int64_t k = 0; k < n && i < faces.size(); ++k, ++i) {
        // The stored indexes are one-based; INT32_MAX is kept as is so the increment cannot
        // overflow.
        const std::int32_t index = faces[i] == INT32_MAX ? faces[i] : faces[i] + 1;
        switch (k) {
          case 0: face->SetPolyFaceIndex1(index); break;
          case 1: face->SetPolyFaceIndex2(index); break;
          case 2: face->SetPolyFaceIndex3(index); break;
          case 3: face->SetPolyFaceIndex4(index); break;
          default: break;
        }
      }
      if (poly->AddEntity(face.get())) face.release();
    }
    Add(std::move(poly));
  }

  // Bytes up to a NUL (not included), within the command, in the drawing's code page; as the
  // model keeps texts.
  std::string ByteText() {
    std::string text;
    while (true) {
      // A text with no NUL before the command's end stops the whole decoding.
      if (c_.Position() >= commandEnd_ || BytesLeft() < 1) throw TdwgProxyStop{};
      const std::uint8_t b = ReadRawChar(c_);
      if (b == 0) break;
      text.push_back(static_cast<char>(b));
    }
    return DwgAnsiText(text, codepage_);
  }
  std::u16string WideChars() {
    std::u16string text;
    while (true) {
      // Each 16-bit unit must end inside the current command.
      if (c_.Position() + 16 > commandEnd_ || BytesLeft() < 2) throw TdwgProxyStop{};
      const char16_t ch = static_cast<char16_t>(static_cast<std::uint16_t>(ReadRawShort(c_)));
      if (ch == 0) break;
      text.push_back(ch);
    }
    return text;
  }

  // The font name is set only for the kinds fkNone and fkOtherFile; for other kinds the text's
  // font is left unchanged.
  static void SetFontFile(TsgDXFText& text, const std::string& file) {
    const TFontFileKind kind = FontFileKind(file);
    if (kind == fkNone || kind == fkOtherFile) text.Font().Name = file;
  }

  // Layout: point, extrusion, direction, NUL-terminated text padded to 4 bytes, length, one word,
  // height, width factor, oblique in radians, a second vector, one word, then the font file.
  void Text() {
    auto text = std::make_unique<TsgDXFText>();
    text->SetPoint(Mapped());
    text->SetExtrusion(P3());
    const TFPoint dir = P3();
    double rotation = ProxyDirectionAngle(dir.X, dir.Y);
    std::string value = ByteText();
    const std::size_t stored = value.size() + 1;
    // The NUL counts toward the padding: "ABC" takes 4 bytes and pads 0, while "ABCD" takes 5 and
    // pads 3.
    const std::size_t pad = (4 - stored % 4) % 4;
    Need(pad);
    SkipBits(c_, pad * 8);
    const std::int32_t length = RL();
    // A stated length shorter than the text cuts the text down to that length; a longer or
    // negative length leaves it as it is.
    if (length >= 0 && static_cast<std::size_t>(length) < value.size())
      value = cut_text(value, static_cast<std::size_t>(length));
    text->SetTextValue(value);
    RL();
    text->SetHeight(RD() * Scale());
    text->SetXScale(RD());
    text->SetOblique(RD() * kRadToDeg);
    const TFPoint second = P3();
    rotation += ProxyDirectionAngle(second.X, second.Y);
    text->SetRotation(rotation);
    RL();
    SetFontFile(*text, ByteText());
    Add(std::move(text));
  }

  // Type 36 has the height, width and oblique before the text and no font. Type 38 has the text
  // first, then the words and sizes, six skipped words and a 16-bit font name.
  void WideText(bool second) {
    auto text = std::make_unique<TsgDXFText>();
    text->SetPoint(Mapped());
    text->SetExtrusion(P3());
    const TFPoint dir = P3();
    double rotation = ProxyDirectionAngle(dir.X, dir.Y);
    if (!second) {
      text->SetHeight(RD() * Scale());
      text->SetXScale(RD());
      text->SetOblique(RD() * kRadToDeg);
      text->SetTextValue(ProxyWideText(WideChars()));
      text->SetRotation(rotation);
      Add(std::move(text));
      return;
    }
    text->SetTextValue(ProxyWideText(WideChars()));
    RL();
    const std::int32_t k = RL();
    // A count above 1 brings one extra 16-bit value, which is read and skipped.
    if (k > 1) {
      Need(2);
      ReadRawShort(c_);
    }
    text->SetHeight(RD() * Scale());
    text->SetXScale(RD());
    text->SetOblique(RD() * kRadToDeg);
    const TFPoint other = P3();
    rotation += ProxyDirectionAngle(other.X, other.Y);
    text->SetRotation(rotation);
    for (int i = 0; i < 6; ++i) RL();
    SetFontFile(*text, DwgUnicodeText(WideChars()));
    Add(std::move(text));
  }

  // The twelve doubles fill M[k % 4][k / 4], so the first four go to M[0..3][0]. The next 32 bytes
  // are skipped, and DoScale2D derives the XScale that Scale() uses.
  void PushTransform() {
    TFMatrix m;
    for (int k = 0; k < 12; ++k) m.M[k % 4][k / 4] = RD();
    Need(32);
    SkipBits(c_, 32 * 8);
    TsgCADIterate record;
    // Composing with the enclosing level at push time is what lets Mapped apply a single matrix.
    record.Matrix = stack_.empty() ? m : MatXMat(m, stack_.back().Matrix);
    DoScale2D(record);
    stack_.push_back(Level{record.Matrix, record.XScale});
  }

  struct Level {
    TFMatrix Matrix;
    double XScale = 1.0;
  };

  TsgDXFProxy& proxy_;
  TdwgBitCursor& c_;
  std::uint64_t end_;
  int codepage_;
  // Bit position where the current command ends; set by Run before each command.
  std::uint64_t commandEnd_ = 0;
  TdwgProxyAttributes current_;
  std::vector<Level> stack_;
  // Starts true, so polygons are filled until a type 20 command says otherwise.
  bool fill_ = true;
};

}  // namespace

// Handles the axes exactly, then takes acos of |dx| / length and places it in its quadrant: (1,1)
// gives 45, (-1,1) gives 135, (-1,-1) gives 225 and (1,-1) gives 315. A zero or non-finite length
// gives 270.
double ProxyDirectionAngle(double dx, double dy) {
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0) || !std::isfinite(length)) return 270.0;
  if (dy == 0.0) return dx > 0.0 ? 0.0 : 180.0;
  if (dx == 0.0) return dy > 0.0 ? 90.0 : 270.0;
  const double a = std::acos(std::clamp(std::fabs(dx) / length, 0.0, 1.0)) * kRadToDeg;
  if (dx > 0.0 && dy > 0.0) return a;
  if (dx < 0.0 && dy > 0.0) return 180.0 - a;
  if (dx < 0.0) return 180.0 + a;
  return 360.0 - a;
}

std::string ProxyWideText(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  CharEncoder model(CodePageFromNumber(cnstModelCodePage));
  for (const char16_t ch : text) {
    // Only 0x20 to 0x7E pass through as they are; 0x7F and the control characters go to the
    // escape.
    if (ch >= 0x20 && ch <= 0x7E) {
      out.push_back(static_cast<char>(ch));
      continue;
    }
    // A character of 0x80 or more that the model code page cannot encode falls through to the
    // escape.
    if (ch >= 0x80 && model.Append(ch, out)) continue;
    AppendUEscape(out, ch);
  }
  return out;
}

// Layout: bytes 0-19 hold Layer, LineType, Color, LineWeight and Marker; 20-27 hold LineTypeScale;
// 28-35 hold PlotStyle, all in native byte order. UnpackProxyAttributes reads the same offsets, so
// the two must change together.
std::string PackProxyAttributes(const TdwgProxyAttributes& a) {
  std::string out(36, '\0');
  const std::int32_t words[5] = {a.Layer, a.LineType, a.Color, a.LineWeight, a.Marker};
  std::memcpy(out.data(), words, 20);
  std::memcpy(out.data() + 20, &a.LineTypeScale, 8);
  std::memcpy(out.data() + 28, a.PlotStyle, 8);
  return out;
}

TdwgProxyAttributes UnpackProxyAttributes(const std::string& record) {
  TdwgProxyAttributes a;
  if (record.size() != 36) return a;
  std::int32_t words[5];
  std::memcpy(words, record.data(), 20);
  a.Layer = words[0];
  a.LineType = words[1];
  a.Color = words[2];
  a.LineWeight = words[3];
  a.Marker = words[4];
  std::memcpy(&a.LineTypeScale, record.data() + 20, 8);
  std::memcpy(a.PlotStyle, record.data() + 28, 8);
  return a;
}

void ReadProxyData(TsgDXFProxy& proxy, TdwgBitCursor& cursor, std::uint64_t end, int codepage) {
  TdwgProxyDecoder decoder(proxy, cursor, end, codepage);
  // Both the decoder's own stop and a cursor error end the decoding quietly, keeping the children
  // already added.
  try {
    decoder.Run();
  } catch (const TdwgProxyStop&) {
  } catch (const EdwgError&) {
  }
  // Every child has its record, whatever stopped the decoding.
  while (proxy.Records().size() < static_cast<std::size_t>(proxy.GetCount()))
    proxy.Records().push_back(PackProxyAttributes(TdwgProxyAttributes{}));
}

namespace {

// The items of a table sorted by handle (the table itself keeps its order).
std::vector<TsgDXFEntity*> ItemsByHandle(TsgDXFConverter& converter, TConvSection section) {
  std::vector<TsgDXFEntity*> items;
  TsgDXFGroup* table = converter.GetSection(section);
  if (table == nullptr) return items;
  for (std::int32_t i = 0; i < table->GetCount(); ++i)
    if (TsgDXFEntity* e = table->GetEntity(i)) items.push_back(e);
  std::stable_sort(items.begin(), items.end(),
                   [](TsgDXFEntity* a, TsgDXFEntity* b) { return a->GetHandle() < b->GetHandle(); });
  return items;
}

}  // namespace

// Layer "0" is kept apart: index 0 picks it, index i > 0 picks the i-th other layer by handle, and
// anything else takes the proxy's layer. With "0", "Walls" and "Doors", Layer 2 gives Doors.
void LoadProxySubEntities(TsgDXFConverter& converter, const std::vector<TsgDXFProxy*>& proxies) {
  if (proxies.empty()) return;
  std::vector<TsgDXFLayer*> layers;
  TsgDXFLayer* layerZero = nullptr;
  for (TsgDXFEntity* e : ItemsByHandle(converter, csLayers)) {
    auto* layer = As<TsgDXFLayer>(e);
    if (layer == nullptr) continue;
    if (layer->GetName() == "0")
      layerZero = layer;
    else
      layers.push_back(layer);
  }
  std::vector<TsgDXFLineType*> ltypes;
  for (TsgDXFEntity* e : ItemsByHandle(converter, csLTypes)) {
    auto* ltype = As<TsgDXFLineType>(e);
    if (ltype == nullptr) continue;
    const std::string& name = ltype->GetName();
    // These three names are left out of the numbering, so LineType 1 is the first other line type
    // by handle.
    if (ascii_iequal(name, "CONTINUOUS") || ascii_iequal(name, "BYBLOCK") || ascii_iequal(name, "BYLAYER"))
      continue;
    ltypes.push_back(ltype);
  }

  for (TsgDXFProxy* proxy : proxies) {
    if (proxy == nullptr) continue;
    const std::vector<std::string>& records = proxy->Records();
    const std::int32_t count = proxy->GetCount();
    for (std::int32_t k = 0; k < count; ++k) {
      TsgDXFEntity* child = proxy->GetEntity(k);
      if (child == nullptr) continue;
      const TdwgProxyAttributes attr = static_cast<std::size_t>(k) < records.size()
                                           ? UnpackProxyAttributes(records[static_cast<std::size_t>(k)])
                                           : TdwgProxyAttributes{};
      const std::int64_t i = attr.Layer;
      if (i > 0 && i <= static_cast<std::int64_t>(layers.size()))
        child->SetLayer(layers[static_cast<std::size_t>(i - 1)]);
      else if (i == 0 && layerZero != nullptr)
        child->SetLayer(layerZero);
      else
        child->SetLayer(proxy->GetLayer());
      const std::int64_t j = attr.LineType;
      // An out-of-range line type index leaves the child's line type as it was.
      if (j > 0 && j <= static_cast<std::int64_t>(ltypes.size()))
        child->SetLType(ltypes[static_cast<std::size_t>(j - 1)]);
      // A colour of 0 or below takes the proxy's colour.
      child->SetColor(attr.Color > 0 ? TsgDXFConverter::IntToColor(attr.Color) : proxy->GetColor());
      child->SetVisibility(proxy->GetVisibility());
      child->SetLineTypeScale(proxy->GetLineTypeScale());
      // Each child is loaded before the proxy that owns it.
      converter.Loads(child);
    }
    converter.Loads(proxy);
  }
}

}  // namespace quorvi
