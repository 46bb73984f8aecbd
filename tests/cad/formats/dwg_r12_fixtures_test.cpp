// R12-and-older drawings of the shared fixtures read into the model and compared with the DXF the
// CAD program itself exported from each: entity kinds in order, layers, points, texts, inserts,
// polyline vertices, block contents and layer states.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/model/blocks.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/converter.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/polylines.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"
#include "cad/model/text_style.h"

namespace quorvi {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Fixture root under QUORVI_SHARED_DIR; each test skips when its drawing is absent.
const std::filesystem::path kDwgDir = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

// Reads the whole file into memory; a file that cannot be opened yields an empty buffer.
Bytes LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double Num(const std::string& s) {
  double v = 0.0;
  // Group codes are padded with leading spaces, hence the skip; text that is not a number leaves v
  // at 0.0, since from_chars writes nothing on failure.
  std::from_chars(s.data() + s.find_first_not_of(' '), s.data() + s.size(), v);
  return v;
}

// One record of the oracle: its kind and its groups (first value of each code, in order).
struct OracleEntity {
  std::string kind;
  // emplace keeps only the first value of each code, so a repeated code such as a second 10 is
  // ignored.
  std::map<int, std::string> groups;
  bool Has(int code) const { return groups.count(code) != 0; }
  // Absent codes read as 0.0 or an empty string, which the checks use as the default, e.g. a
  // rotation of 0 when group 50 is missing.
  double D(int code) const { return Has(code) ? Num(groups.at(code)) : 0.0; }
  std::string S(int code) const { return Has(code) ? groups.at(code) : std::string(); }
};

struct Oracle {
  std::vector<OracleEntity> entities;                          // ENTITIES section
  std::vector<std::pair<std::string, std::vector<OracleEntity>>> blocks;  // BLOCKS section
  std::vector<OracleEntity> layers;
  std::vector<OracleEntity> styles;
};

Oracle ReadOracle(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  // Trailing CR is stripped so that files with CRLF line ends parse the same.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  Oracle o;
  std::string section;
  std::vector<OracleEntity> records;
  std::vector<std::string> sections;
  // Lines are taken as code/value pairs; a trailing unpaired line is dropped.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = static_cast<int>(Num(lines[i]));
    const std::string& value = lines[i + 1];
    // Each code 0 starts a record tagged with the section current at that moment; a SECTION record
    // itself gets the previous name, because its group 2 comes after it.
    if (code == 0) {
      records.push_back(OracleEntity{value, {}});
      sections.push_back(section);
      continue;
    }
    // Groups before the first code 0 belong to no record and are skipped.
    if (records.empty()) continue;
    // Group 2 of a SECTION record switches the section for the records after it, e.g. "0 SECTION",
    // "2 ENTITIES" tags everything up to the next section as ENTITIES; the ENDSEC still carries
    // that name, hence its filter below.
    if (code == 2 && records.back().kind == "SECTION") section = value;
    records.back().groups.emplace(code, value);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const OracleEntity& r = records[i];
    if (sections[i] == "TABLES" && r.kind == "LAYER") o.layers.push_back(r);
    if (sections[i] == "TABLES" && r.kind == "STYLE") o.styles.push_back(r);
    if (sections[i] == "ENTITIES" && r.kind != "ENDSEC" && r.kind != "EOF") o.entities.push_back(r);
    if (sections[i] == "BLOCKS") {
      // Each BLOCK opens a new list named by its group 2, and the records up to its ENDBLK go into
      // that list.
      if (r.kind == "BLOCK")
        o.blocks.push_back({r.S(2), {}});
      else if (r.kind != "ENDBLK" && r.kind != "ENDSEC" && r.kind != "SECTION" && r.kind != "EOF" && !o.blocks.empty())
        o.blocks.back().second.push_back(r);
    }
  }
  return o;
}

TsgCADEnities KindOf(const std::string& name) {
  static const std::map<std::string, TsgCADEnities> kinds = {
      {"POINT", cePoint},   {"LINE", ceLine},     {"ARC", ceArc},           {"CIRCLE", ceCircle},
      {"TEXT", ceText},     {"TRACE", ceTrace},   {"INSERT", ceInsert},     {"SOLID", ceSolid},
      {"ATTDEF", ceAttdef}, {"POLYLINE", cePolyline}, {"DIMENSION", ceDimension}, {"3DFACE", ce3dFace},
      {"SHAPE", ceShape},
      // The model has no kind of its own for the 3D line of old drawings: it is a line.
      {"3DLINE", ceLine}};
  // A name not in the table maps to ceEntity, which CompareList rejects with a message.
  auto it = kinds.find(name);
  return it == kinds.end() ? ceEntity : it->second;
}

// The first point (groups 10/20/30) as the model keeps it.
TFPoint FirstPoint(TsgDXFEntity* e) {
  // Vertex-based kinds are tried first, then pen lines; any other entity gives the zero point.
  if (auto* v = As<TsgDXFCustomVertex>(e)) return v->GetPoint();
  if (auto* p = As<TsgDXFPenLine>(e)) return p->GetPoint();
  return TFPoint{};
}

void ExpectPoint(const TFPoint& got, const OracleEntity& want, int code, const std::string& where) {
  // The oracle is written with six decimals.
  EXPECT_NEAR(got.X, want.D(code), 1e-6) << where << " X" << code;
  EXPECT_NEAR(got.Y, want.D(code + 10), 1e-6) << where << " Y" << code;
  // Z is compared only when the oracle carries it, since 2D records may omit group 30.
  if (want.Has(code + 20)) {
    EXPECT_NEAR(got.Z, want.D(code + 20), 1e-6) << where << " Z" << code;
  }
}

// Compares a list of model entities with the oracle's records of a section or block. Attributes
// and vertices are checked through their insert or polyline.
void CompareList(const std::vector<TsgDXFEntity*>& got, const std::vector<OracleEntity>& want,
                 const std::string& where) {
  // g walks the model list in step with the oracle, skipping the records that have no entity of
  // their own, so the model must keep the oracle's order.
  std::size_t g = 0;
  for (std::size_t w = 0; w < want.size(); ++w) {
    const OracleEntity& o = want[w];
    const TsgCADEnities kind = KindOf(o.kind);
    // Attributes, vertices and sequence ends are checked through their insert or polyline.
    if (o.kind == "ATTRIB" || o.kind == "VERTEX" || o.kind == "SEQEND") continue;
    ASSERT_NE(kind, ceEntity) << where << " #" << w << ": a kind the comparison does not know: " << o.kind;
    const std::string at = where + " #" + std::to_string(w) + " " + o.kind;
    ASSERT_LT(g, got.size()) << at << ": missing";
    TsgDXFEntity* e = got[g++];
    ASSERT_EQ(e->GetEntType(), kind) << at;
    // An entity without a layer counts as layer "0", and one without a line type counts as
    // BYLAYER.
    const std::string layer = e->GetLayer() != nullptr ? e->GetLayer()->GetName() : "0";
    EXPECT_EQ(layer, o.S(8)) << at;
    const std::string ltype = e->GetLineType() != nullptr ? e->GetLineType()->GetName() : "BYLAYER";
    // Line type and color are checked only for kinds other than texts, attribute definitions,
    // inserts, dimensions and shapes.
    if (kind != ceText && kind != ceAttdef && kind != ceInsert && kind != ceDimension && kind != ceShape) {
      // Points of the model keep no line type of their own.
      if (kind != cePoint) {
        EXPECT_EQ(ltype, o.Has(6) ? o.S(6) : "BYLAYER") << at;
      }
      // A missing group 62 means the color is taken from the layer.
      EXPECT_EQ(e->GetColor(), o.Has(62) ? IntToColor(static_cast<int>(o.D(62))) : clByLayer) << at;
    }
    if (kind != cePolyline && kind != ceDimension) ExpectPoint(FirstPoint(e), o, 10, at);
    if (kind == ceLine) ExpectPoint(static_cast<TsgDXFLine*>(e)->GetPoint1(), o, 11, at);
    if (kind == ceSolid || kind == ceTrace || kind == ce3dFace) {
      auto* s = static_cast<TsgDXFSolid*>(e);
      ExpectPoint(s->GetPoint1(), o, 11, at);
      ExpectPoint(s->GetPoint2(), o, 12, at);
      ExpectPoint(s->GetPoint3(), o, 13, at);
    }
    if (kind == ceCircle || kind == ceArc) {
      EXPECT_NEAR(static_cast<TsgDXFCircle*>(e)->GetRadius(), o.D(40), 1e-6) << at;
    }
    if (kind == ceArc) {
      EXPECT_NEAR(static_cast<TsgDXFArc*>(e)->GetStartAngle(), o.D(50), 1e-6) << at;
      EXPECT_NEAR(static_cast<TsgDXFArc*>(e)->GetEndAngle(), o.D(51), 1e-6) << at;
    }
    if (kind == ceText) {
      auto* t = static_cast<TsgDXFText*>(e);
      EXPECT_EQ(t->GetText(), o.S(1)) << at;
      // Aligned and fit texts take their height from their two points when announced.
      if (o.D(72) != 3 && o.D(72) != 5) {
        EXPECT_NEAR(t->GetHeight(), o.D(40), 1e-6) << at;
      }
      if (o.Has(11)) {
        ExpectPoint(t->GetPoint1(), o, 11, at);
      }
      // Horizontal justification is compared with group 72, 0 when absent.
      EXPECT_EQ(t->GetHJustification(), static_cast<int>(o.D(72))) << at;
    }
    if (kind == ceText || kind == ceAttdef) {
      const TsgDXFStyle* style = static_cast<TsgDXFText*>(e)->GetStyle();
      ASSERT_NE(style, nullptr) << at;
      EXPECT_EQ(style->GetName(), o.Has(7) ? o.S(7) : "STANDARD") << at;
    }
    if (kind == ceShape) {
      // Shapes are held in the text class, so height and rotation come from it.
      auto* shape = static_cast<TsgDXFText*>(e);
      EXPECT_NEAR(shape->GetHeight(), o.D(40), 1e-6) << at;
      EXPECT_NEAR(shape->GetRotation(), o.D(50), 1e-4) << at;
    }
    if (kind == cePolyline) {
      // Bit 1 of group 70 is the closed flag: 70 = 1 or 3 means closed.
      EXPECT_EQ(static_cast<TsgDXFPolyline*>(e)->GetClosed(), (static_cast<int>(o.D(70)) & 1) != 0) << at;
    }
    if (kind == ceAttdef) {
      auto* a = static_cast<TsgDXFAttdef*>(e);
      EXPECT_EQ(a->GetTag(), o.S(2)) << at;
      EXPECT_EQ(a->GetValue(), o.S(1)) << at;
      EXPECT_NEAR(a->GetRotation(), o.D(50), 1e-4) << at;
    }
    if (kind == ceInsert) {
      auto* ins = static_cast<TsgDXFInsert*>(e);
      ASSERT_NE(ins->GetBlock(), nullptr) << at;
      EXPECT_EQ(ins->GetBlock()->GetName(), o.S(2)) << at;
      EXPECT_NEAR(ins->GetScale().X, o.Has(41) ? o.D(41) : 1.0, 1e-6) << at;
      EXPECT_NEAR(ins->GetScale().Y, o.Has(42) ? o.D(42) : 1.0, 1e-6) << at;
      EXPECT_NEAR(ins->GetAngle(), o.D(50), 1e-4) << at;
      // The attributes that follow the insert in the oracle.
      std::size_t a = 0;
      // Takes the ATTRIB records that directly follow the insert, stopping at the first other
      // record; the count check after the loop rejects extra attributes in the model.
      for (std::size_t k = w + 1; k < want.size() && want[k].kind == "ATTRIB"; ++k, ++a) {
        ASSERT_LT(a, ins->Attribs().size()) << at;
        EXPECT_EQ(ins->Attribs()[a]->GetValue(), want[k].S(1)) << at;
        EXPECT_EQ(ins->Attribs()[a]->GetTag(), want[k].S(2)) << at;
        ExpectPoint(ins->Attribs()[a]->GetPoint(), want[k], 10, at + " attrib");
      }
      EXPECT_EQ(a, ins->Attribs().size()) << at;
    }
    if (kind == cePolyline) {
      auto* p = static_cast<TsgDXFPolyline*>(e);
      int v = 0;
      // The VERTEX records after the polyline are matched with its vertices in order, and the
      // count check after the loop rejects extra ones.
      for (std::size_t k = w + 1; k < want.size() && want[k].kind == "VERTEX"; ++k, ++v) {
        ASSERT_LT(v, p->VertexCount()) << at;
        ExpectPoint(p->GetVertex(v)->GetPoint(), want[k], 10, at + " vertex");
      }
      EXPECT_EQ(v, p->VertexCount()) << at;
      // Announced at its end: the points list is built.
      EXPECT_GT(p->PointCount(), 0) << at;
    }
  }
  // Every model child must have been matched, so the model holds nothing beyond the oracle.
  EXPECT_EQ(g, got.size()) << where << ": extra entities";
}

void CompareDrawing(const std::string& file) {
  const auto dwg = kDwgDir / file;
  if (!std::filesystem::exists(dwg)) GTEST_SKIP() << "fixture absent: " << dwg;
  const Bytes bytes = LoadFile(dwg);
  // The oracle is the .dxf with the same stem beside each .dwg.
  const Oracle oracle = ReadOracle(std::filesystem::path(dwg).replace_extension(".dxf"));
  TsgDXFConverter conv;
  conv.InitializeSections();
  // The read runs between SetLoading(true) and SetLoading(false), and the comparison runs only
  // after loading has ended.
  conv.SetLoading(true, nullptr);
  ASSERT_NO_THROW(ReadDwg12(conv, bytes.data(), bytes.size()));
  conv.SetLoading(false, nullptr);

  // The model-space entities are compared through layout 0's block.
  TsgDXFBlock* model = conv.GetLayout(0)->GetPaperSpaceBlock();
  ASSERT_NE(model, nullptr);
  CompareList(model->Children(), oracle.entities, file + " ENTITIES");

  ASSERT_FALSE(oracle.blocks.empty());
  for (const auto& [name, entities] : oracle.blocks) {
    TsgDXFBlock* block = conv.BlockByName(name);
    ASSERT_NE(block, nullptr) << file << " block " << name;
    CompareList(block->Children(), entities, file + " block " + name);
  }

  ASSERT_FALSE(oracle.layers.empty());
  for (const OracleEntity& l : oracle.layers) {
    auto* layer = As<TsgDXFLayer>(As<TsgDXFTable>(conv.GetSection(csLayers))->FindEntByName(l.S(2)));
    ASSERT_NE(layer, nullptr) << file << " layer " << l.S(2);
    const int color = static_cast<int>(l.D(62));
    // A negative color in the oracle marks an invisible layer: e.g. 62 = -7 expects an invisible
    // layer with color 7.
    EXPECT_EQ(layer->GetVisible(), color >= 0) << file << " layer " << l.S(2);
    EXPECT_EQ(layer->GetColor(), IntToColor(std::abs(color))) << file << " layer " << l.S(2);
    EXPECT_FALSE(layer->GetFrozen()) << file << " layer " << l.S(2);
  }

  // The STYLE table, record by record in the file's order, shape-file entries included.
  auto* styles = As<TsgDXFTable>(conv.GetSection(csStyles));
  ASSERT_NE(styles, nullptr);
  ASSERT_FALSE(oracle.styles.empty());
  // Counts must match exactly, and records are compared by position, so the order must match too.
  ASSERT_EQ(styles->GetCount(), static_cast<std::int32_t>(oracle.styles.size())) << file;
  for (std::size_t i = 0; i < oracle.styles.size(); ++i) {
    const OracleEntity& o = oracle.styles[i];
    const std::string at = file + " style #" + std::to_string(i);
    auto* style = As<TsgDXFStyle>(styles->GetEntity(static_cast<std::int32_t>(i)));
    ASSERT_NE(style, nullptr) << at;
    EXPECT_EQ(style->GetName(), o.S(2)) << at;
    EXPECT_EQ(style->GetFlags(), static_cast<int>(o.D(70))) << at;
    EXPECT_NEAR(style->GetFixedHeight(), o.D(40), 1e-6) << at;
    EXPECT_NEAR(style->GetWidthFactor(), o.D(41), 1e-6) << at;
    EXPECT_NEAR(style->GetObliqueAngle(), o.D(50), 1e-4) << at;
    EXPECT_EQ(style->GetTextGenFlags(), static_cast<int>(o.D(71))) << at;
    EXPECT_NEAR(style->GetLastHeightUsed(), o.D(42), 1e-6) << at;
    EXPECT_EQ(style->GetPrimaryFont(), o.S(3)) << at;
    EXPECT_EQ(style->GetBigFont(), o.S(4)) << at;
  }
}

class Dwg12Fixture : public ::testing::TestWithParam<const char*> {};

TEST_P(Dwg12Fixture, MatchesTheExportedDxf) { CompareDrawing(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Drawings, Dwg12Fixture,
                         ::testing::Values("r9/entities.dwg", "r10/entities.dwg", "r10/tmp_line.dwg",
                                           "r11/entities-2d.dwg", "r11/entities-3d.dwg",
                                           "r2.6/entities.dwg"));

TEST(Dwg12Fixtures, OlderVersionsAreRefusedAsOld) {
  // Each of these older files must throw EdwgError and leave layout 0 without entities.
  for (const char* file : {"r1.4/entities.dwg", "r2.10/entities.dwg", "r2.10/block.dwg"}) {
    const auto path = kDwgDir / file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
    const Bytes bytes = LoadFile(path);
    TsgDXFConverter conv;
    conv.InitializeSections();
    try {
      ReadDwg12(conv, bytes.data(), bytes.size());
      ADD_FAILURE() << file << " was read";
    } catch (const EdwgError& e) {
      // rfind with position 0 tests that the message starts with this prefix.
      EXPECT_EQ(std::string(e.what()).rfind("Unsupported old DWG version ID: \"AC", 0), 0u) << e.what();
    }
    EXPECT_EQ(conv.GetLayout(0)->GetCount(), 0) << file;
  }
}

// Through the picture class: the R12 reader runs inside the loading state, progress runs to 100
// percent and the drawing has its extents.
TEST(Dwg12Fixtures, LoadsThroughThePicture) {
  const auto path = kDwgDir / "r11/entities-3d.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
  TsgDWGImage image;
  std::vector<int> percents;
  // Records every reported percent in order, so the first and last values can be checked.
  image.SetOnProgress([&](int, int percent) { percents.push_back(percent); });
  image.LoadFromFile(path.string());
  ASSERT_NE(image.Converter(), nullptr);
  EXPECT_FALSE(image.Converter()->IsLoading());
  EXPECT_EQ(image.Converter()->HeadVar().Version, acR12);
  EXPECT_GT(image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->GetCount(), 10);
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  // The extents must be non-empty in X.
  EXPECT_LT(image.Extents().TopLeft.X, image.Extents().BottomRight.X);
}

// Every byte prefix of a real drawing ends in the reader's error or a partial drawing, never a
// crash; the stream read error is the only failure.
TEST(Dwg12Fixtures, TruncatedCopiesEndInTheReadError) {
  const auto path = kDwgDir / "r11/entities-3d.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
  const Bytes bytes = LoadFile(path);
  // Reads prefixes of 0, 97, 194, … bytes; any exception other than EdwgError leaves the loop and
  // fails the test.
  for (std::size_t n = 0; n < bytes.size(); n += 97) {
    TsgDXFConverter conv;
    conv.InitializeSections();
    conv.SetLoading(true, nullptr);
    try {
      ReadDwg12(conv, bytes.data(), n);
    } catch (const EdwgError& e) {
      const std::string m = e.what();
      // Only the reader's read error or the old-version message is accepted; a prefix that reads
      // without throwing passes too.
      EXPECT_TRUE(m == kDwg12ReadError || m.rfind("Unsupported old", 0) == 0) << n << ": " << m;
    }
    // The loading state is reset after every prefix, also when the read threw.
    conv.SetLoading(false, nullptr);
  }
}

}  // namespace
}  // namespace quorvi
