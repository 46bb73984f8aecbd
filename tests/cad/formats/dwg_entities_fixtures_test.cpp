// The entity kinds of texts, geometry, polylines, blocks and inserts in the real sample drawings
// (R13 to 2010), compared with the DXF the CAD program exported from each: every such entity of
// the oracle is found by its handle with its kind, layer, points, sizes and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_converter.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/blocks.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/converter.h"
#include "cad/model/ellipses.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/polylines.h"
#include "cad/model/splines.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"

namespace quorvi {
namespace {

// Loads the sample drawings from R13 to 2010 through the DWG reader and checks the model against
// two oracles: the DXF exported from each drawing, parsed into records that keep the first value
// of each group code, and, for single-entity drawings, a property dump of that entity. Model
// entities are gathered into one map by handle, walking the blocks section first and then every
// layout's space block, and each oracle record is looked up there by its handle and checked
// according to its kind. VERTEX records have no usable handles, so they are matched by position
// against the most recent POLYLINE record, which is why the oracle must be walked in file order.
const std::filesystem::path kDwgDir = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

// Leading spaces are skipped by hand because std::from_chars does not skip whitespace and DXF pads
// group codes, as in "  10". On blank or unparsable text v is left untouched, so the result is
// 0.0; trailing text is ignored, so "1.5abc" gives 1.5.
double Num(const std::string& s) {
  double v = 0.0;
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return 0.0;
  std::from_chars(s.data() + first, s.data() + s.size(), v);
  return v;
}

// One entity record of the oracle: its kind and the first value of each group code.
struct Record {
  std::string kind;
  std::map<int, std::string> groups;
  bool Has(int code) const { return groups.count(code) != 0; }
  // Absent codes read as 0.0 or as an empty string, so a check against a missing code compares
  // with zero rather than failing outright.
  double D(int code) const { return Has(code) ? Num(groups.at(code)) : 0.0; }
  std::string S(int code) const { return Has(code) ? groups.at(code) : std::string(); }
  // Group 5 is read as hexadecimal, so "8B" gives 139. With no group 5, or text that does not
  // parse, the handle stays 0.
  std::uint64_t Handle() const {
    std::uint64_t h = 0;
    const std::string s = S(5);
    std::from_chars(s.data(), s.data() + s.size(), h, 16);
    return h;
  }
};

// The records of the ENTITIES and BLOCKS sections, without those of "*X" blocks: the exporter
// makes the hatch blocks of old drawings anew, with handles of its own.
std::vector<Record> ReadOracle(const std::filesystem::path& path) {
  // The file is opened in binary mode, so the carriage return of CRLF line ends is stripped by
  // hand below.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<Record> records;
  std::string section, previous, last_handle;
  std::set<std::string> hatch_records;
  bool keep = false;
  // DXF alternates a code line and a value line. i steps by two, and a last unpaired line is
  // dropped.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = static_cast<int>(Num(lines[i]));
    const std::string& value = lines[i + 1];
    // previous holds the kind of the last 0 record only until the next group is read, so only the
    // group 2 directly after "0 SECTION" names the section.
    if (code == 2 && previous == "SECTION") section = value;
    if (code == 0) {
      previous = value;
      // keep is set again at every 0 record. ENDSEC, ENDBLK, SEQEND and similar records of these
      // sections are also stored, and callers filter by kind.
      keep = section == "ENTITIES" || section == "BLOCKS";
      if (keep) records.push_back(Record{value, {}});
      continue;
    }
    previous.clear();
    // emplace never overwrites. For an LWPOLYLINE, whose 10 and 20 codes repeat per vertex, only
    // the first vertex's coordinates are kept, which is the one CheckRecord compares.
    if (keep && !records.empty()) records.back().groups.emplace(code, value);
    if (section == "TABLES" && code == 5) last_handle = value;
    // This relies on the handle (5) of a table entry coming before its name (2): the handle last
    // seen is recorded as a hatch block record when the name starts with "*X".
    if (section == "TABLES" && code == 2 && value.rfind("*X", 0) == 0) hatch_records.insert(last_handle);
  }
  std::vector<Record> kept;
  for (const Record& r : records) {
    // Records whose owner (330) is one of those block records are dropped, including their
    // entities and ENDBLK. The BLOCK record itself is dropped by name on the next line.
    if (hatch_records.count(r.S(330)) != 0) continue;
    if (r.kind == "BLOCK" && r.S(2).rfind("*X", 0) == 0) continue;
    kept.push_back(r);
  }
  return kept;
}

// Loading is switched on before reading and off again on both paths; on failure the exception is
// rethrown after the switch. The version comes from the caller rather than being detected from the
// file.
std::unique_ptr<TsgDWGConverter> LoadDwg(const std::filesystem::path& path, TsgDWGVersion version) {
  auto converter = std::make_unique<TsgDWGConverter>();
  converter->Initialize(path.string());
  std::ifstream in(path, std::ios::binary);
  converter->SetLoading(true, nullptr);
  try {
    TdwgReader reader(*converter, in);
    reader.SetVersion(version);
    reader.ReadFile();
  } catch (...) {
    converter->SetLoading(false, nullptr);
    throw;
  }
  converter->SetLoading(false, nullptr);
  return converter;
}

// Every model object reachable from the blocks and the layouts' space blocks, by handle.
void Collect(TsgDXFEntity* e, std::map<std::uint64_t, TsgDXFEntity*>& out, int depth) {
  if (e == nullptr || depth > 6) return;
  // Blocks are checked by name; a layout's own space block may carry a handle of the model's.
  if (!IsA<TsgDXFGroup>(e)) out.emplace(e->GetHandle(), e);
  // Vertices are collected and the walk returns there. Children of MTEXT are not walked, and only
  // inserts and groups have their children walked.
  if (auto* polyline = As<TsgDXFPolyline>(e)) {
    for (int i = 0; i < polyline->VertexCount(); ++i) Collect(polyline->GetVertex(i), out, depth + 1);
    return;
  }
  if (IsA<TsgDXFMText>(e)) return;
  if (IsA<TsgDXFInsert>(e) || IsA<TsgDXFGroup>(e)) {
    for (std::int32_t i = 0; i < e->GetCount(); ++i) Collect(e->GetEntity(i), out, depth + 1);
  }
}

std::map<std::uint64_t, TsgDXFEntity*> AllEntities(TsgDXFConverter& converter) {
  std::map<std::uint64_t, TsgDXFEntity*> out;
  // The blocks section is collected before the layouts, so an entity reached both ways is kept
  // from the blocks section.
  Collect(converter.GetSection(csBlocks), out, 0);
  for (std::int32_t i = 0; i < converter.GetLayoutsCount(); ++i) {
    if (TsgDXFLayout* layout = converter.GetLayout(i)) Collect(layout->GetPaperSpaceBlock(), out, 0);
  }
  return out;
}

// Only ASCII letters are mapped. Other bytes, including those of a code page, stay as they are.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The tolerance is relative to the oracle value and absolute below magnitude 1: for b = 1000 a
// difference of 1e-6 passes, and for b = 0.001 it is 1e-9.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// The DXF convention puts X at code, Y at code + 10 and Z at code + 20, for example 10, 20 and 30.
// Z is compared only when the record has it.
void ExpectPoint(const Record& r, int code, const TFPoint& p) {
  SCOPED_TRACE(code);
  EXPECT_TRUE(Near(p.X, r.D(code))) << p.X << " vs " << r.S(code);
  EXPECT_TRUE(Near(p.Y, r.D(code + 10))) << p.Y << " vs " << r.S(code + 10);
  if (r.Has(code + 20)) { EXPECT_TRUE(Near(p.Z, r.D(code + 20))) << p.Z << " vs " << r.S(code + 20); }
}

// Only records of these kinds, plus VERTEX, are checked. Every other kind of the oracle is skipped
// by the test.
const std::map<std::string, TsgCADEnities> kKinds = {
    {"LINE", ceLine},       {"ARC", ceArc},         {"CIRCLE", ceCircle},   {"POINT", cePoint},
    {"TEXT", ceText},       {"MTEXT", ceMText},     {"INSERT", ceInsert},   {"LWPOLYLINE", ceLWPolyline},
    {"SOLID", ceSolid},     {"3DFACE", ce3dFace},   {"ELLIPSE", ceEllipse}, {"SPLINE", ceSpline},
    {"ATTDEF", ceAttdef},   {"ATTRIB", ceAttrib},   {"POLYLINE", cePolyline}, {"TOLERANCE", ceTolerance},
};

// A failing ASSERT in this void helper ends only this call, so the test goes on to the next
// record.
void CheckRecord(const Record& r, TsgDXFEntity* e) {
  if (r.kind == "VERTEX") {
    auto* vertex = As<TsgDXFVertex>(e);
    ASSERT_NE(vertex, nullptr);
    if (r.Has(10)) ExpectPoint(r, 10, vertex->GetPoint());
    return;
  }
  // kKinds.at throws for a kind not in the map. Callers pass only VERTEX or kinds found in it.
  ASSERT_EQ(e->GetEntType(), kKinds.at(r.kind)) << e->ClassInfo().name;
  if (r.Has(8)) {
    ASSERT_NE(e->GetLayer(), nullptr);
    auto* layer = As<TsgDXFPenTableItem>(e->GetLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), r.S(8));
  }
  // Object coordinates of entities off the XY plane go to world coordinates in the model.
  if (r.Has(230) && r.D(230) != 1.0) return;
  if (r.kind == "LINE") {
    auto* line = As<TsgDXFLine>(e);
    ExpectPoint(r, 10, line->GetPoint());
    ExpectPoint(r, 11, line->GetPoint1());
  } else if (r.kind == "ARC" || r.kind == "CIRCLE") {
    auto* circle = As<TsgDXFCircle>(e);
    ExpectPoint(r, 10, circle->GetPoint());
    EXPECT_TRUE(Near(circle->GetRadius(), r.D(40)));
    if (r.kind == "ARC") {
      // Arc angles are in degrees on both sides and are compared with an absolute tolerance of
      // 1e-9 of a full turn.
      EXPECT_NEAR(As<TsgDXFArc>(e)->GetStartAngle(), r.D(50), 1e-9 * 360);
      EXPECT_NEAR(As<TsgDXFArc>(e)->GetEndAngle(), r.D(51), 1e-9 * 360);
    }
  } else if (r.kind == "POINT") {
    ExpectPoint(r, 10, As<TsgDXFPoint>(e)->GetPoint());
  } else if (r.kind == "TEXT" || r.kind == "ATTRIB" || r.kind == "ATTDEF") {
    auto* text = As<TsgDXFText>(e);
    ExpectPoint(r, 10, text->GetPoint());
    // Aligned and fit texts are exported with the height that fills their two points.
    const int h_just = static_cast<int>(r.D(72));
    if (h_just != 3 && h_just != 5) {
      EXPECT_TRUE(Near(text->GetHeight(), r.D(40))) << text->GetHeight() << " vs " << r.S(40);
    }
    // The text string is compared only for TEXT records whose exported string holds no "%%"
    // sequence.
    if (r.kind == "TEXT" && r.S(1).find("%%") == std::string::npos) { EXPECT_EQ(text->GetText(), r.S(1)); }
    if (r.kind == "ATTRIB") { EXPECT_EQ(As<TsgDXFAttdef>(e)->GetValue(), r.S(1)); }
    // ATTRIB and ATTDEF records carry their tag in code 2; an ATTRIB also carries its value in
    // code 1.
    if (r.kind != "TEXT") { EXPECT_EQ(As<TsgDXFAttdef>(e)->GetTag(), r.S(2)); }
  } else if (r.kind == "MTEXT") {
    auto* mtext = As<TsgDXFMText>(e);
    ExpectPoint(r, 10, mtext->GetPoint());
    EXPECT_TRUE(Near(mtext->GetHeight(), r.D(40)));
    // The exported text spells some characters as the code page's bytes instead of "\\U+" codes.
    const std::string exported = r.S(1);
    const bool ascii = std::all_of(exported.begin(), exported.end(), [](char c) { return (c & 0x80) == 0; });
    // Code 3 holds further chunks of a long MTEXT string, so only texts exported in one code 1
    // value, and only pure ASCII ones, are compared.
    if (!r.Has(3) && ascii) { EXPECT_EQ(mtext->GetText(), exported); }
  } else if (r.kind == "INSERT") {
    auto* insert = As<TsgDXFInsert>(e);
    ExpectPoint(r, 10, insert->GetPoint());
    ASSERT_NE(insert->GetBlock(), nullptr);
    // The hatch pictures of an R13 drawing ("*X" blocks) are made anew by the exporter, numbered
    // afresh: only the kind of name can agree.
    if (r.S(2).rfind("*X", 0) == 0) {
      EXPECT_EQ(Upper(insert->GetBlock()->GetName()).substr(0, 2), "*X");
    } else {
      EXPECT_EQ(Upper(insert->GetBlock()->GetName()), Upper(r.S(2)));
    }
    if (r.Has(41)) { EXPECT_TRUE(Near(insert->GetScale().X, r.D(41))); }
  } else if (r.kind == "LWPOLYLINE") {
    auto* polyline = As<TsgDXFPolyline>(e);
    // Code 90 is the vertex count; this is asserted before the first vertex is read.
    ASSERT_EQ(polyline->VertexCount(), static_cast<int>(r.D(90)));
    TFPoint first = polyline->GetVertex(0)->GetPoint();
    EXPECT_TRUE(Near(first.X, r.D(10)));
    EXPECT_TRUE(Near(first.Y, r.D(20)));
    // Bit 1 of code 70 is the closed flag, for example 1 or 129 closed and 128 open.
    EXPECT_EQ(polyline->GetClosed(), (static_cast<int>(r.D(70)) & 1) != 0);
  } else if (r.kind == "SOLID" || r.kind == "3DFACE") {
    auto* solid = As<TsgDXFSolid>(e);
    ExpectPoint(r, 10, solid->GetPoint());
    ExpectPoint(r, 11, solid->GetPoint1());
    ExpectPoint(r, 12, solid->GetPoint2());
    ExpectPoint(r, 13, solid->GetPoint3());
  } else if (r.kind == "ELLIPSE") {
    auto* ellipse = As<TsgDXFEllipse>(e);
    ExpectPoint(r, 10, ellipse->GetPoint());
    ExpectPoint(r, 11, ellipse->GetRadPt());
    EXPECT_TRUE(Near(ellipse->GetRatio(), r.D(40)));
  } else if (r.kind == "SPLINE") {
    auto* spline = As<TsgDXFSpline>(e);
    // Code 71 is the degree, 72 the knot count, 73 the control point count and 74 the fit point
    // count.
    EXPECT_EQ(spline->GetDegree(), static_cast<int>(r.D(71)));
    // A spline drawn through fit points keeps only those in the drawing; the exported knots and
    // control points are computed from them.
    if (r.D(74) > 0) {
      EXPECT_EQ(spline->FitCount(), static_cast<int>(r.D(74)));
    } else {
      EXPECT_EQ(spline->KnotCount(), static_cast<int>(r.D(72)));
      EXPECT_EQ(spline->ControlCount(), static_cast<int>(r.D(73)));
    }
  } else if (r.kind == "POLYLINE") {
    auto* polyline = As<TsgDXFPolyline>(e);
    EXPECT_EQ(polyline->GetClosed(), (static_cast<int>(r.D(70)) & 1) != 0);
  }
}

struct FixtureCase {
  const char* file;
  TsgDWGVersion version;
};

class DwgEntitiesFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(DwgEntitiesFixtures, EveryEntityOfTheseKindsMatchesTheOracle) {
  const std::filesystem::path dwg = kDwgDir / (std::string(GetParam().file) + ".dwg");
  const std::filesystem::path dxf = kDwgDir / (std::string(GetParam().file) + ".dxf");
  if (!std::filesystem::exists(dwg) || !std::filesystem::exists(dxf)) GTEST_SKIP() << "fixtures absent: " << dwg;
  std::unique_ptr<TsgDWGConverter> converter = LoadDwg(dwg, GetParam().version);
  const std::map<std::uint64_t, TsgDXFEntity*> entities = AllEntities(*converter);
  int checked = 0;
  // Vertices are compared in order with those of their polyline: the export of an R13 drawing
  // gives them new handles.
  TsgDXFPolyline* polyline = nullptr;
  int vertex = 0;
  for (const Record& r : ReadOracle(dxf)) {
    if (kKinds.count(r.kind) == 0 && r.kind != "VERTEX") continue;
    SCOPED_TRACE(r.kind + " " + r.S(5));
    if (r.kind == "VERTEX") {
      // A VERTEX met before any POLYLINE record fails here. SEQEND is not in kKinds, so it neither
      // resets nor clears the current polyline.
      ASSERT_NE(polyline, nullptr);
      ASSERT_LT(vertex, polyline->VertexCount());
      CheckRecord(r, polyline->GetVertex(vertex++));
      continue;
    }
    const auto it = entities.find(r.Handle());
    ASSERT_NE(it, entities.end()) << "no model entity with this handle";
    // Entities of kinds an older version does not know are exported as inserts of anonymous blocks.
    if (r.kind == "INSERT" && it->second->GetEntType() != ceInsert) continue;
    CheckRecord(r, it->second);
    if (r.kind == "POLYLINE") {
      // The polyline and its vertex index are set only after its own record was checked, and each
      // following VERTEX takes the next vertex in order.
      polyline = As<TsgDXFPolyline>(it->second);
      vertex = 0;
    }
    ++checked;
  }
  // Only entity records are counted here, not vertices.
  EXPECT_GT(checked, 50);
}

TEST_P(DwgEntitiesFixtures, BlocksCarryTheirBlockEntityHandleAndName) {
  const std::filesystem::path dwg = kDwgDir / (std::string(GetParam().file) + ".dwg");
  const std::filesystem::path dxf = kDwgDir / (std::string(GetParam().file) + ".dxf");
  if (!std::filesystem::exists(dwg) || !std::filesystem::exists(dxf)) GTEST_SKIP() << "fixtures absent: " << dwg;
  std::unique_ptr<TsgDWGConverter> converter = LoadDwg(dwg, GetParam().version);
  std::map<std::uint64_t, TsgDXFBlock*> blocks;
  TsgDXFGroup* section = converter->GetSection(csBlocks);
  for (std::int32_t i = 0; i < section->GetCount(); ++i) {
    // Only items of the blocks section that are blocks are mapped, keyed by their own handle.
    // BLOCK records of "*X" blocks never reach the loop below, since ReadOracle removed them.
    if (auto* block = As<TsgDXFBlock>(section->GetEntity(i))) blocks.emplace(block->GetHandle(), block);
  }
  int checked = 0;
  for (const Record& r : ReadOracle(dxf)) {
    if (r.kind != "BLOCK") continue;
    SCOPED_TRACE(r.S(2));
    const auto it = blocks.find(r.Handle());
    ASSERT_NE(it, blocks.end()) << "no block with the handle of its BLOCK entity";
    const std::string name = Upper(r.S(2));
    // The exporter names the model space block of an R14 drawing "*U".
    if (name != "*U") { EXPECT_EQ(Upper(it->second->GetName()), name); }
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

// ---------------------------------------------------------------------------------------------
// One entity per drawing, compared with the CAD program's property dump of it (six significant
// digits).

std::map<std::string, std::string> ReadDump(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::map<std::string, std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only lines that start with a semicolon and three spaces hold properties. For example ";
    // Radius (RO) = 2.5" gives the key "Radius" and the value "2.5", and surrounding double quotes
    // are stripped from a value.
    if (line.rfind(";   ", 0) != 0) continue;
    const std::size_t eq = line.find(" = ");
    if (eq == std::string::npos) continue;
    std::string key = line.substr(4, eq - 4);
    if (const std::size_t ro = key.find(" (RO)"); ro != std::string::npos) key.erase(ro);
    std::string value = line.substr(eq + 3);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // If a key repeats, its first value is kept.
    out.emplace(key, value);
  }
  return out;
}

// The numbers of a "(x y z ...)" value.
std::vector<double> Numbers(const std::string& value) {
  // A number starts at a minus sign or a digit and everything else is skipped, so "(1.5 -2 0)"
  // gives 1.5, -2 and 0. Scanning stops at the first text that does not parse, such as a lone "-".
  std::vector<double> out;
  const char* p = value.data();
  const char* end = p + value.size();
  while (p < end) {
    if (*p == '-' || (*p >= '0' && *p <= '9')) {
      double v = 0.0;
      const auto r = std::from_chars(p, end, v);
      if (r.ec != std::errc()) break;
      out.push_back(v);
      p = r.ptr;
    } else {
      ++p;
    }
  }
  return out;
}

// The relative tolerance of 2e-5 covers the dump's rounding to six significant digits: a dumped
// 12345.6 accepts model values within about 0.25.
bool NearDump(double model, double dumped) { return std::fabs(model - dumped) <= 2e-5 * std::max(1.0, std::fabs(dumped)); }

void ExpectDumpPoint(const TFPoint& p, const std::string& value) {
  const std::vector<double> v = Numbers(value);
  ASSERT_GE(v.size(), 2u) << value;
  EXPECT_TRUE(NearDump(p.X, v[0])) << p.X << " vs " << value;
  EXPECT_TRUE(NearDump(p.Y, v[1])) << p.Y << " vs " << value;
  if (v.size() >= 3) { EXPECT_TRUE(NearDump(p.Z, v[2])) << p.Z << " vs " << value; }
}

// Model arc angles are in degrees and the dump's are in radians, so dividing by kDeg converts
// them: 90 degrees becomes about 1.5708.
constexpr double kDeg = 180.0 / std::numbers::pi;

// The map is non-const because operator[] is used. A missing key is inserted as an empty string,
// which reads as 0 through Num and as no numbers through Numbers.
void CheckDumped(const std::string& stem, TsgDXFEntity* e, std::map<std::string, std::string>& d) {
  ASSERT_NE(e->GetLayer(), nullptr);
  EXPECT_EQ(As<TsgDXFPenTableItem>(e->GetLayer())->GetName(), d["Layer"]);
  if (stem == "Line") {
    ASSERT_EQ(e->GetEntType(), ceLine);
    ExpectDumpPoint(As<TsgDXFLine>(e)->GetPoint(), d["StartPoint"]);
    ExpectDumpPoint(As<TsgDXFLine>(e)->GetPoint1(), d["EndPoint"]);
  } else if (stem == "Point") {
    ASSERT_EQ(e->GetEntType(), cePoint);
    ExpectDumpPoint(As<TsgDXFPoint>(e)->GetPoint(), d["Coordinates"]);
  } else if (stem == "circle" || stem == "Arc") {
    auto* circle = As<TsgDXFCircle>(e);
    ASSERT_NE(circle, nullptr);
    ExpectDumpPoint(circle->GetPoint(), d["Center"]);
    EXPECT_TRUE(NearDump(circle->GetRadius(), Num(d["Radius"])));
    if (stem == "Arc") {
      ASSERT_EQ(e->GetEntType(), ceArc);
      EXPECT_TRUE(NearDump(As<TsgDXFArc>(e)->GetStartAngle() / kDeg, Num(d["StartAngle"])));
      EXPECT_TRUE(NearDump(As<TsgDXFArc>(e)->GetEndAngle() / kDeg, Num(d["EndAngle"])));
    }
  } else if (stem == "Ellipse") {
    auto* ellipse = As<TsgDXFEllipse>(e);
    ASSERT_NE(ellipse, nullptr);
    ExpectDumpPoint(ellipse->GetPoint(), d["Center"]);
    ExpectDumpPoint(ellipse->GetRadPt(), d["MajorAxis"]);
    EXPECT_TRUE(NearDump(ellipse->GetRatio(), Num(d["RadiusRatio"])));
  } else if (stem == "Spline") {
    auto* spline = As<TsgDXFSpline>(e);
    ASSERT_NE(spline, nullptr);
    if (Num(d["NumberOfFitPoints"]) > 0) {
      EXPECT_EQ(spline->FitCount(), static_cast<int>(Num(d["NumberOfFitPoints"])));
    } else {
      EXPECT_EQ(spline->ControlCount(), static_cast<int>(Num(d["NumberOfControlPoints"])));
    }
  } else if (stem == "Polygon" || stem == "Polyline" || stem == "Donut" || stem == "PolyLine3D") {
    auto* polyline = As<TsgDXFPolyline>(e);
    ASSERT_NE(polyline, nullptr);
    // Only PolyLine3D must load as a heavy polyline; the other polyline drawings are expected as
    // light polylines.
    EXPECT_EQ(e->GetEntType(), stem == "PolyLine3D" ? cePolyline : ceLWPolyline);
    ASSERT_GT(polyline->VertexCount(), 1);
    const std::vector<double> v = Numbers(d["Coordinates"]);
    const std::size_t dim = stem == "PolyLine3D" ? 3 : 2;
    ASSERT_GE(v.size(), 2 * dim);
    // Only the X and Y of the first two vertices are compared. The dump lists coordinates flat
    // with a stride of dim, so for a 3D polyline the values used are v[0], v[1], v[3] and v[4].
    for (std::size_t i = 0; i < 2; ++i) {
      const TFPoint p = polyline->GetVertex(static_cast<int>(i))->GetPoint();
      EXPECT_TRUE(NearDump(p.X, v[i * dim])) << p.X;
      EXPECT_TRUE(NearDump(p.Y, v[i * dim + 1])) << p.Y;
    }
    EXPECT_EQ(polyline->GetClosed(), Num(d["Closed"]) != 0.0);
  } else if (stem == "Text") {
    // The Text drawings are expected to hold an MTEXT entity.
    auto* mtext = As<TsgDXFMText>(e);
    ASSERT_NE(mtext, nullptr);
    ExpectDumpPoint(mtext->GetPoint(), d["InsertionPoint"]);
    EXPECT_TRUE(NearDump(mtext->GetHeight(), Num(d["Height"])));
    EXPECT_EQ(mtext->GetText(), d["TextString"]);
  }
}

TEST(DwgEntityDrawings, EachDrawingsEntityMatchesItsPropertyDump) {
  const struct {
    const char* folder;
    TsgDWGVersion version;
  } versions[] = {{"2000", acR2000}, {"2004", acR2004}, {"2007", acR2007}, {"2010", acR2010}};
  const char* stems[] = {"Line", "Point", "circle", "Arc", "Ellipse", "Spline",
                         "Polygon", "Polyline", "Donut", "PolyLine3D", "Text"};
  int checked = 0;
  for (const auto& v : versions) {
    for (const char* stem : stems) {
      const std::filesystem::path dwg = kDwgDir / v.folder / (std::string(stem) + ".dwg");
      const std::filesystem::path txt = kDwgDir / v.folder / (std::string(stem) + ".txt");
      if (!std::filesystem::exists(dwg) || !std::filesystem::exists(txt)) continue;
      SCOPED_TRACE(dwg.string());
      std::map<std::string, std::string> dump = ReadDump(txt);
      std::uint64_t handle = 0;
      const std::string& h = dump["Handle"];
      // The dump gives the handle in hexadecimal. A missing key leaves it 0, and the lookup below
      // then fails.
      std::from_chars(h.data(), h.data() + h.size(), handle, 16);
      std::unique_ptr<TsgDWGConverter> converter = LoadDwg(dwg, v.version);
      const std::map<std::uint64_t, TsgDXFEntity*> entities = AllEntities(*converter);
      const auto it = entities.find(handle);
      ASSERT_NE(it, entities.end()) << "no entity with handle " << h;
      CheckDumped(stem, it->second, dump);
      ++checked;
    }
  }
  // Drawings without both their .dwg and .txt are skipped one by one. The test is skipped only
  // when none is present; otherwise all 4 versions times 11 stems, 44 drawings, must have been
  // checked.
  if (checked == 0) GTEST_SKIP() << "fixtures absent: " << kDwgDir;
  EXPECT_EQ(checked, 44);
}

INSTANTIATE_TEST_SUITE_P(Versions, DwgEntitiesFixtures,
                         ::testing::Values(FixtureCase{"example_r13", acR13}, FixtureCase{"example_r14", acR14},
                                           FixtureCase{"example_2000", acR2000},
                                           FixtureCase{"example_2004", acR2004},
                                           FixtureCase{"example_2007", acR2007},
                                           FixtureCase{"example_2010", acR2010}),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) {
                           // Dropping the first eight characters, the "example_" prefix, names
                           // each instance by version, for example "r13" or "2004".
                           return std::string(info.param.file).substr(8);
                         });

}  // namespace
}  // namespace quorvi
