// R12-and-older drawings made in memory: the block, layer and line-type tables, the entity records
// of each kind that matters, and damaged records that must end in the reader's error or be passed
// over without taking the rest of the drawing with them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg12_test_bits.h"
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
#include "platform/codepage.h"

namespace quorvi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Field writer of a record's payload. Bytes go in one at a time: GCC 12 at -O3 warns wrongly about
// the range inserts of these small vectors.
struct P {
  Bytes b;
  P& u8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  P& u16(std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  P& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  P& d(double v) {
    std::uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    for (const std::uint8_t byte : raw) b.push_back(byte);
    return *this;
  }
  P& text(const std::string& s) {
    u16(static_cast<std::uint16_t>(s.size()));
    for (const char c : s) b.push_back(static_cast<std::uint8_t>(c));
    return *this;
  }
  P& name(const std::string& s, std::size_t n = 32) {
    Bytes f(n, 0);
    std::memcpy(f.data(), s.data(), std::min(n, s.size()));
    for (const std::uint8_t byte : f) b.push_back(byte);
    return *this;
  }
};

Bytes Record(std::uint8_t kind, std::uint8_t flags, std::uint16_t layer, std::uint16_t options, const P& payload) {
  P r;
  r.u8(kind).u8(flags).u16(static_cast<std::uint16_t>(8 + payload.b.size())).u16(layer).u16(options);
  for (const std::uint8_t byte : payload.b) r.b.push_back(byte);
  return r.b;
}

struct BlockEntry {
  std::uint8_t flags;
  std::string name;
  int record;  // index into Plan::blockRecs of its BLOCK record
};
struct LayerEntry {
  std::string name;
  std::int16_t color;
  std::int16_t ltype;
};
struct LTypeEntry {
  std::string name;
  std::uint8_t count;
  std::vector<double> values;  // pattern length, then dashes
};
struct StyleEntry {
  std::uint8_t flags;
  std::string name;
  double fixedHeight;
  double widthFactor;
  double oblique;  // radians, as the file keeps it
  std::uint8_t generation;
  double lastHeight;
  std::string font;
  std::string bigFont;
};

struct Plan {
  std::string version = "AC1009";
  std::vector<BlockEntry> blocks;
  std::vector<LayerEntry> layers = {{"0", 7, 0}};
  std::vector<LTypeEntry> ltypes = {{"CONTINUOUS", 0, {}}};
  std::vector<StyleEntry> styles;
  std::vector<Bytes> blockRecs;
  std::vector<Bytes> entityRecs;
  bool blockEndZero = false;  // the header's block section end left 0 (block section last)
};

bool IsR12(const Plan& s) { return s.version == "AC1009"; }

void Put(Bytes& f, std::size_t at, const Bytes& v) {
  if (f.size() < at + v.size()) f.resize(at + v.size());
  std::memcpy(f.data() + at, v.data(), v.size());
}

Bytes Build(const Plan& s) {
  Bytes f(0x600, 0);
  std::memcpy(f.data(), s.version.data(), 6);
  Put(f, 569, P().d(0).d(0).d(1).b);
  // Tables.
  const bool r12 = IsR12(s);
  const std::uint16_t layerSize = r12 ? 41 : 37;
  const std::uint16_t ltypeSize = r12 ? 191 : 187;
  const std::uint16_t blockSize = r12 ? 45 : 37;
  std::size_t pos = f.size();
  const std::size_t layerStart = pos;
  for (const LayerEntry& l : s.layers) {
    P r;
    r.u8(0).name(l.name);
    if (r12) r.u16(0xFFFF);
    r.u16(static_cast<std::uint16_t>(l.color)).u16(static_cast<std::uint16_t>(l.ltype));
    r.b.resize(layerSize);
    Put(f, pos, r.b);
    pos += layerSize;
  }
  const std::size_t ltypeStart = pos;
  for (const LTypeEntry& l : s.ltypes) {
    P r;
    r.u8(0).name(l.name);
    if (r12) r.u16(0xFFFF);
    r.name("", 48).u8('A').u8(l.count);
    for (double v : l.values) r.d(v);
    r.b.resize(ltypeSize);
    Put(f, pos, r.b);
    pos += ltypeSize;
  }
  // Style records as the CAD program writes them: 194 bytes before R12, 196 in R12 (this drawing
  // carries no check values).
  const std::uint16_t styleSize = r12 ? 196 : 194;
  const std::size_t styleStart = pos;
  for (const StyleEntry& st : s.styles) {
    P r;
    r.u8(st.flags).name(st.name);
    if (r12) r.u16(0xFFFF);
    r.d(st.fixedHeight).d(st.widthFactor).d(st.oblique).u8(st.generation).d(st.lastHeight);
    r.name(st.font, 64).name(st.bigFont, 64);
    r.b.resize(styleSize);
    Put(f, pos, r.b);
    pos += styleSize;
  }
  const std::size_t blockTableStart = pos;
  pos += blockSize * s.blocks.size();
  // Entity section, then block section.
  const std::size_t entStart = pos;
  for (const Bytes& r : s.entityRecs) {
    Put(f, pos, r);
    pos += r.size();
  }
  const std::size_t entEnd = pos;
  const std::size_t blkStart = pos;
  std::vector<std::size_t> recOffsets;
  for (const Bytes& r : s.blockRecs) {
    recOffsets.push_back(pos - blkStart);
    Put(f, pos, r);
    pos += r.size();
  }
  const std::size_t blkEnd = pos;
  for (std::size_t i = 0; i < s.blocks.size(); ++i) {
    P r;
    r.u8(s.blocks[i].flags).name(s.blocks[i].name);
    if (r12) r.u16(0xFFFF);
    r.u32(static_cast<std::uint32_t>(recOffsets.at(static_cast<std::size_t>(s.blocks[i].record))) | 0x40000000u);
    r.b.resize(blockSize);
    Put(f, blockTableStart + i * blockSize, r.b);
  }
  auto table = [](std::size_t size, std::size_t count, std::size_t start) {
    return P().u16(static_cast<std::uint16_t>(size)).u16(static_cast<std::uint16_t>(count)).u16(0)
        .u32(static_cast<std::uint32_t>(start)).b;
  };
  Put(f, 0x14, P().u32(static_cast<std::uint32_t>(entStart)).u32(static_cast<std::uint32_t>(entEnd))
                   .u32(static_cast<std::uint32_t>(blkStart)).b);
  Put(f, 0x24, P().u32(s.blockEndZero ? 0 : static_cast<std::uint32_t>(blkEnd)).b);
  Put(f, 0x2C, table(blockSize, s.blocks.size(), blockTableStart));
  Put(f, 0x36, table(layerSize, s.layers.size(), layerStart));
  Put(f, 0x40, s.styles.empty() ? table(0, 0, 0) : table(styleSize, s.styles.size(), styleStart));
  Put(f, 0x4A, table(ltypeSize, s.ltypes.size(), ltypeStart));
  return f;
}

struct Loaded {
  std::unique_ptr<TsgDXFConverter> conv = std::make_unique<TsgDXFConverter>();
  std::int64_t skipped = 0;
  TsgDXFBlock* Model() { return conv->GetLayout(0)->GetPaperSpaceBlock(); }
  TsgDXFEntity* Ent(int i) { return Model()->GetEntity(i); }
};

Loaded Load(const Bytes& f, const std::function<bool()>& stop = {}, const Tdwg12ProgressEvent& progress = {}) {
  Loaded l;
  l.conv->InitializeSections();
  l.conv->SetLoading(true, nullptr);
  l.skipped = ReadDwg12(*l.conv, f.data(), f.size(), progress, stop);
  l.conv->SetLoading(false, nullptr);
  return l;
}

TFPoint Pt(double x, double y, double z) { return TFPoint{x, y, z}; }

void ExpectPt(const TFPoint& a, const TFPoint& b) {
  EXPECT_DOUBLE_EQ(a.X, b.X);
  EXPECT_DOUBLE_EQ(a.Y, b.Y);
  EXPECT_DOUBLE_EQ(a.Z, b.Z);
}

Bytes Line2D(std::uint8_t flags, const P& prefix, double x1, double y1, double x2, double y2) {
  P p = prefix;
  p.d(x1).d(y1).d(x2).d(y2);
  return Record(1, flags, 0, 0, p);
}

// --- texts

// The program's own templates are R12 drawings with Korean labels: layer names, block names and
// texts come back byte for byte, and the drawing counts as one of the Korean code page.
TEST(Dwg12Texts, KoreanNamesAndTextsReadBackByteForByte) {
  const std::string layer = cp949("측점"), block = cp949("도곽"), text = cp949("위성측량부 성과표");
  Plan s;
  s.layers = {{"0", 7, 0}, {layer, 3, 0}};
  s.blocks = {{0, block, 0}};
  s.blockRecs.push_back(Record(12, 0, 0, 0, P().d(0).d(0)));
  s.blockRecs.push_back(Record(7, 0, 1, 0, P().d(1).d(2).d(2.5).text(text)));
  s.blockRecs.push_back(Record(13, 0, 0, 0, P()));
  s.entityRecs.push_back(Record(7, 0, 1, 0, P().d(1).d(2).d(2.5).text(text)));
  s.entityRecs.push_back(Record(14, 0, 1, 0, P().u16(0).d(5).d(5)));
  Loaded l = Load(Build(s));
  EXPECT_EQ(l.conv->GetCodePage(), 949);
  auto* t = As<TsgDXFText>(l.Ent(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetText(), text);
  EXPECT_EQ(t->GetLayer()->GetName(), layer);
  TsgDXFBlock* b = l.conv->BlockByName(block);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetName(), block);
  ASSERT_EQ(b->GetCount(), 1);
  EXPECT_EQ(As<TsgDXFText>(b->GetEntity(0))->GetText(), text);
  EXPECT_EQ(As<TsgDXFInsert>(l.Ent(1))->GetBlock(), b);
}

// --- tables

TEST(Dwg12Tables, BlocksLayersAndLineTypes) {
  Plan s;
  s.blocks = {{0, "A", 0}, {0, "B", 2}, {0, "C", 4}, {1, "*U", 6}};
  for (int i = 0; i < 4; ++i) {
    s.blockRecs.push_back(Record(12, 0, 0, 0, P().d(i).d(0)));
    s.blockRecs.push_back(Record(13, 0, 0, 0, P()));
  }
  s.blockEndZero = true;  // the block section runs to the end of the file
  s.layers = {{"0", 7, 0}, {"OFF", -7, 0}, {"RED", 1, 1}, {"OFFRED", -1, 0}};
  std::vector<double> dashes = {2.0};
  for (int i = 0; i < 20; ++i) dashes.push_back(i % 2 ? -0.1 : 0.1);
  s.ltypes = {{"CONTINUOUS", 0, {}}, {"DASHED", 20, dashes}};
  s.entityRecs.push_back(Record(14, 0, 0, 0, P().u16(3).d(1).d(2)));
  Loaded l = Load(Build(s));

  // The anonymous block at record 3 gets its record number.
  ASSERT_NE(l.conv->BlockByName("*U3"), nullptr);
  ExpectPt(l.conv->BlockByName("C")->GetOffset(), Pt(2, 0, 0));
  auto* insert = As<TsgDXFInsert>(l.Ent(0));
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->GetBlock(), l.conv->BlockByName("*U3"));
  ExpectPt(insert->GetScale(), Pt(1, 1, 1));

  auto layer = [&](const char* n) { return l.conv->LayerByName(n); };
  // Switched off: hidden, not frozen, and its own colour kept.
  EXPECT_FALSE(layer("OFF")->GetVisible());
  EXPECT_FALSE(layer("OFF")->GetFrozen());
  EXPECT_EQ(layer("OFF")->GetColor(), clNone);
  EXPECT_FALSE(layer("OFFRED")->GetVisible());
  EXPECT_EQ(layer("OFFRED")->GetColor(), IntToColor(1));
  EXPECT_TRUE(layer("RED")->GetVisible());
  EXPECT_EQ(layer("RED")->GetColor(), IntToColor(1));
  ASSERT_NE(layer("RED")->GetLineType(), nullptr);
  EXPECT_EQ(layer("RED")->GetLineType()->GetName(), "DASHED");

  // A dash count above 12 is read as 12 dashes.
  TsgDXFLineType* dashed = l.conv->LTypeByName("DASHED");
  ASSERT_NE(dashed, nullptr);
  ASSERT_EQ(dashed->GetLines()->Count(), 12u);
  EXPECT_DOUBLE_EQ(dashed->GetLines()->Element(0).Length, 0.1);
  EXPECT_DOUBLE_EQ(dashed->GetLines()->Element(1).Length, -0.1);
}

// The STYLE table's records become the model's text styles, field by field, in R12 and before;
// a text or attribute takes the style its record names by index, and STANDARD when it names none,
// names one beyond the table or one the user deleted.
TEST(Dwg12Tables, StylesAndTheTextsThatNameThem) {
  for (const char* version : {"AC1009", "AC1006"}) {
    SCOPED_TRACE(version);
    Plan s;
    s.version = version;
    const std::string korean = cp949("한글");
    s.styles = {{0, "STANDARD", 0, 1, 0, 0, 2.5, "malgun.ttf", ""},
                {0, korean, 3.5, 0.8, std::numbers::pi / 12, 2, 1.75, "romans", "whgtxt.shx"},
                {1, "", 0, 1, 0, 0, 0.2, "ltypeshp.shx", ""},  // a shape file's entry: no name
                {0x80, "GONE", 0, 1, 0, 0, 2.5, "txt", ""}};
    s.entityRecs.push_back(Record(7, 0, 0, 0, P().d(0).d(0).d(1).text("PLAIN")));
    s.entityRecs.push_back(Record(7, 0, 0, 0x08, P().d(0).d(0).d(1).text("NAMED").u8(1)));
    s.entityRecs.push_back(Record(7, 0, 0, 0x08, P().d(0).d(0).d(1).text("BEYOND").u8(9)));
    s.entityRecs.push_back(Record(7, 0, 0, 0x08, P().d(0).d(0).d(1).text("DELETED").u8(3)));
    s.blocks = {{0, "B", 0}};
    s.blockRecs.push_back(Record(12, 0, 0, 0, P().d(0).d(0)));
    s.blockRecs.push_back(Record(15, 0, 0, 0x10, P().d(0).d(0).d(1).text("D").text("P").text("T").u8(0).u8(1)));
    s.blockRecs.push_back(Record(13, 0, 0, 0, P()));
    Loaded l = Load(Build(s));

    auto* table = As<TsgDXFTable>(l.conv->GetSection(csStyles));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetCount(), 3) << "the deleted entry adds no style";
    auto* standard = As<TsgDXFStyle>(table->GetEntity(0));
    auto* named = As<TsgDXFStyle>(table->GetEntity(1));
    auto* shape = As<TsgDXFStyle>(table->GetEntity(2));
    ASSERT_TRUE(standard && named && shape);
    EXPECT_EQ(standard->GetName(), "STANDARD");
    EXPECT_EQ(standard->GetPrimaryFont(), "malgun.ttf");
    EXPECT_EQ(standard->GetFontName(), "Malgun Gothic");  // the face the file registers
    EXPECT_EQ(l.conv->StyleByName("STANDARD"), standard) << "the drawing's own STANDARD, not a new one";
    EXPECT_EQ(named->GetName(), korean);
    EXPECT_FLOAT_EQ(static_cast<float>(named->GetFixedHeight()), 3.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(named->GetWidthFactor()), 0.8f);
    EXPECT_NEAR(named->GetObliqueAngle(), 15.0, 1e-4);
    EXPECT_EQ(named->GetTextGenFlags(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(named->GetLastHeightUsed()), 1.75f);
    EXPECT_EQ(named->GetPrimaryFont(), "romans");
    EXPECT_EQ(named->GetBigFont(), "whgtxt.shx");
    EXPECT_EQ(shape->GetFlags(), 1);
    EXPECT_EQ(shape->GetName(), "");
    EXPECT_EQ(shape->GetPrimaryFont(), "ltypeshp.shx");

    auto styleOf = [&](int i) { return As<TsgDXFText>(l.Ent(i))->GetStyle(); };
    EXPECT_EQ(styleOf(0), standard);
    EXPECT_EQ(styleOf(1), named);
    EXPECT_EQ(styleOf(2), standard);
    EXPECT_EQ(styleOf(3), standard);
    auto* def = As<TsgDXFAttdef>(l.conv->BlockByName("B")->GetEntity(0));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetStyle(), named);
    EXPECT_EQ(def->GetTag(), "T");
  }
}

TEST(Dwg12Tables, LayerRecordsBeforeR12KeepTheirLineTypeBesideTheColour) {
  Plan s;
  s.version = "AC1006";
  s.ltypes = {{"CONTINUOUS", 0, {}}, {"DASHED", 2, {1.0, 0.5, -0.5}}};
  s.layers = {{"0", 7, 0}, {"L", 3, 1}, {"M", 2, 0}};
  Loaded l = Load(Build(s));
  ASSERT_NE(l.conv->LayerByName("L")->GetLineType(), nullptr);
  EXPECT_EQ(l.conv->LayerByName("L")->GetLineType()->GetName(), "DASHED");
  EXPECT_EQ(l.conv->LayerByName("L")->GetColor(), IntToColor(3));
  EXPECT_EQ(l.conv->LayerByName("M")->GetColor(), IntToColor(2));
}

// --- entities

TEST(Dwg12Entities, PointsAre2DAtTheElevationOr3DByVersionAndFlag) {
  struct Case {
    const char* version;
    std::uint8_t kind;
    std::uint8_t flags;
    P payload;
    TFPoint want;
  };
  const Case cases[] = {
      // The oldest lines are 2D; an elevation is read for every kind there.
      {"AC1004", 1, 0x04, P().d(5).d(1).d(2).d(3).d(4), Pt(1, 2, 5)},
      {"AC1004", 1, 0x00, P().d(1).d(2).d(3).d(4), Pt(1, 2, 0)},
      // From R10 on a line or point without the flag is 3D.
      {"AC1009", 1, 0x00, P().d(1).d(2).d(3).d(4).d(5).d(6), Pt(1, 2, 3)},
      {"AC1006", 1, 0x04, P().d(1).d(2).d(3).d(4), Pt(1, 2, 0)},
      {"AC1009", 2, 0x00, P().d(7).d(8).d(9), Pt(7, 8, 9)},
      {"AC1009", 2, 0x04, P().d(7).d(8), Pt(7, 8, 0)},
      {"AC1004", 2, 0x00, P().d(7).d(8), Pt(7, 8, 0)},
      // Other kinds carry the elevation in the common header.
      {"AC1009", 3, 0x04, P().d(2.5).d(1).d(1).d(0.5), Pt(1, 1, 2.5)},
  };
  for (const Case& c : cases) {
    Plan s;
    s.version = c.version;
    s.entityRecs.push_back(Record(c.kind, c.flags, 0, 0, c.payload));
    Loaded l = Load(Build(s));
    ASSERT_EQ(l.Model()->GetCount(), 1) << c.version << " kind " << int(c.kind);
    TsgDXFEntity* e = l.Ent(0);
    const TFPoint got = As<TsgDXFPoint>(e) ? As<TsgDXFPoint>(e)->GetPoint() : As<TsgDXFPenLine>(e)->GetPoint();
    ExpectPt(got, c.want);
  }
}

TEST(Dwg12Entities, CommonHeaderFields) {
  Plan s;
  s.ltypes = {{"CONTINUOUS", 0, {}}, {"DASHED", 2, {1.0, 0.5, -0.5}}};
  s.layers = {{"0", 7, 0}, {"L1", 5, 0}};
  // Extra flags with extended data and paper space, colour, line type, thickness and a handle.
  P p;
  p.u8(0x06).u16(3).u8(1).u8(2).u8(3)  // extra flags, extended data of 3 bytes
      .u8(1)                             // colour 1
      .u16(1)                            // line type 1
      .d(0.25)                           // thickness
      .u8(2).u8(0xAB).u8(0xCD)           // handle
      .u16(1)                            // paper space
      .d(1).d(2).d(3).d(4).d(5).d(6);
  s.entityRecs.push_back(Record(1, 0x40 | 0x01 | 0x02 | 0x08 | 0x20, 1, 0, p));
  // A deleted record and a kind without a reader are passed over by their length.
  s.entityRecs.push_back(Record(0x81, 0, 0, 0, P().d(9).d(9).d(9).d(9)));
  s.entityRecs.push_back(Record(10, 0, 0, 0, P().d(9)));
  s.entityRecs.push_back(Record(2, 0, 1, 0, P().d(1).d(1).d(1)));
  Loaded l = Load(Build(s));
  TsgDXFBlock* paper = l.conv->GetLayout(1) != nullptr ? l.conv->GetLayout(1)->GetPaperSpaceBlock() : nullptr;
  ASSERT_NE(paper, nullptr);
  ASSERT_EQ(paper->GetCount(), 1);
  auto* line = As<TsgDXFLine>(paper->GetEntity(0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetColor(), IntToColor(1));
  EXPECT_EQ(line->GetLineType()->GetName(), "DASHED");
  EXPECT_FLOAT_EQ(line->GetZThick(), 0.25f);
  EXPECT_EQ(line->GetLayer()->GetName(), "L1");
  ExpectPt(line->GetPoint1(), Pt(4, 5, 6));
  ASSERT_EQ(l.Model()->GetCount(), 1);
  EXPECT_NE(As<TsgDXFPoint>(l.Ent(0)), nullptr);
}

TEST(Dwg12Entities, ArcAnglesInDegrees) {
  Plan s;
  s.entityRecs.push_back(Record(8, 0x04, 0, 0, P().d(1).d(2).d(3).d(4).d(std::numbers::pi / 2).d(2 * std::numbers::pi)));
  s.entityRecs.push_back(Record(8, 0x04, 0, 0, P().d(0).d(0).d(0).d(1).d(1e300).d(-1e300)));
  Loaded l = Load(Build(s));
  auto* arc = As<TsgDXFArc>(l.Ent(0));
  ASSERT_NE(arc, nullptr);
  ExpectPt(arc->GetPoint(), Pt(2, 3, 1));
  EXPECT_DOUBLE_EQ(arc->GetRadius(), 4.0);
  EXPECT_DOUBLE_EQ(arc->GetStartAngle(), 90.0);
  EXPECT_DOUBLE_EQ(arc->GetEndAngle(), 360.0);  // a full turn stays a full turn
  auto* wild = As<TsgDXFArc>(l.Ent(1));
  ASSERT_NE(wild, nullptr);
  EXPECT_LE(std::abs(wild->GetStartAngle()), 360.0);
  EXPECT_LE(std::abs(wild->GetEndAngle()), 360.0);
}

TEST(Dwg12Entities, TextWithRotationAndSecondPoint) {
  Plan s;
  s.entityRecs.push_back(Record(7, 0, 0, 0x0141,
                                P().d(1).d(2).d(0.5).text("ABC").d(std::numbers::pi / 2).d(5).d(6).u8(2)));
  // A text longer than 256 bytes keeps 256 of them; the fields after it are read from their place.
  s.entityRecs.push_back(Record(7, 0, 0, 0x0001, P().d(0).d(0).d(1).text(std::string(300, 'x')).d(std::numbers::pi)));
  Loaded l = Load(Build(s));
  auto* t = As<TsgDXFText>(l.Ent(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetText(), "ABC");
  EXPECT_NEAR(t->GetRotation(), 90.0, 1e-4);
  ExpectPt(t->GetPoint1(), Pt(5, 6, 0));
  EXPECT_EQ(t->GetVJustification(), 2);
  auto* longText = As<TsgDXFText>(l.Ent(1));
  ASSERT_NE(longText, nullptr);
  EXPECT_EQ(longText->GetText(), std::string(256, 'x'));
  EXPECT_NEAR(longText->GetRotation(), 180.0, 1e-4);
}

TEST(Dwg12Entities, PolylineIsCompleteWithItsVertices) {
  Plan s;
  s.entityRecs.push_back(Record(19, 0, 0, 0x01, P().u8(1)));
  s.entityRecs.push_back(Record(20, 0, 0, 0, P().d(0).d(0)));
  s.entityRecs.push_back(Record(20, 0, 0, 0x04, P().d(1).d(0).d(1.0)));
  s.entityRecs.push_back(Record(20, 0, 0, 0, P().d(1).d(1)));
  s.entityRecs.push_back(Record(17, 0, 0, 0, P().u32(0)));
  // Vertices and attributes without their polyline or insert are dropped.
  s.entityRecs.push_back(Record(20, 0, 0, 0, P().d(9).d(9)));
  s.entityRecs.push_back(Record(16, 0, 0, 0, P().d(0).d(0).d(1).text("V").text("T").u8(0)));
  // A polyline whose end marker never comes is still completed.
  s.entityRecs.push_back(Record(19, 0, 0, 0, P()));
  s.entityRecs.push_back(Record(20, 0, 0, 0, P().d(5).d(5)));
  s.entityRecs.push_back(Record(20, 0, 0, 0, P().d(6).d(5)));
  Loaded l = Load(Build(s));
  ASSERT_EQ(l.Model()->GetCount(), 2);
  auto* p = As<TsgDXFPolyline>(l.Ent(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->VertexCount(), 3);
  EXPECT_TRUE(p->GetClosed());
  EXPECT_DOUBLE_EQ(p->GetVertex(1)->GetBulge(), 1.0);
  EXPECT_GT(p->PointCount(), 3);  // announced after its vertices: the bulge became an arc
  EXPECT_NE(p->GetHandle(), 0u);
  auto* open = As<TsgDXFPolyline>(l.Ent(1));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->VertexCount(), 2);
  EXPECT_EQ(open->PointCount(), 2);
}

TEST(Dwg12Entities, InsertsWithAttributesAndDefinitions) {
  Plan s;
  s.blocks = {{0, "B", 0}};
  s.blockRecs.push_back(Record(12, 0, 0, 0, P().d(0).d(0)));
  s.blockRecs.push_back(Record(15, 0, 0, 0, P().d(0).d(0).d(1).text("DEF").text("PROMPT").text("TAG").u8(0)));
  s.blockRecs.push_back(Record(13, 0, 0, 0, P()));
  s.entityRecs.push_back(Record(14, 0x80, 0, 0x0F, P().u16(0).d(3).d(4).d(2).d(3).d(0).d(4)));
  s.entityRecs.push_back(Record(16, 0, 0, 0, P().d(3).d(4).d(1).text("VAL").text("TAG").u8(0)));
  s.entityRecs.push_back(Record(17, 0, 0, 0, P().u32(0)));
  // An index outside the block table names no block.
  s.entityRecs.push_back(Record(14, 0, 0, 0, P().u16(7).d(0).d(0)));
  Loaded l = Load(Build(s));
  TsgDXFBlock* b = l.conv->BlockByName("B");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->GetCount(), 1);
  auto* def = As<TsgDXFAttdef>(b->GetEntity(0));
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->GetTag(), "TAG");
  EXPECT_EQ(def->GetValue(), "DEF");
  ASSERT_EQ(l.Model()->GetCount(), 2);
  auto* ins = As<TsgDXFInsert>(l.Ent(0));
  ASSERT_NE(ins, nullptr);
  EXPECT_EQ(ins->GetBlock(), b);
  ExpectPt(ins->GetScale(), Pt(2, 3, 4));
  ASSERT_EQ(ins->Attribs().size(), 1u);
  EXPECT_EQ(ins->Attribs()[0]->GetValue(), "VAL");
  EXPECT_EQ(ins->Attribs()[0]->GetTag(), "TAG");
  EXPECT_EQ(As<TsgDXFInsert>(l.Ent(1))->GetBlock(), nullptr);
}

// A block-table entry the user deleted keeps its index, by which inserts name blocks, but places no
// block: its offset may be that of any record since, here a line of the live block before it. An
// erased BLOCK record begins a run that belongs to no block, wherever the table puts it.
TEST(Dwg12Tables, ADeletedBlockEntryPlacesNoBlock) {
  auto line = [](double x) { return Line2D(0x04, P(), x, 0, x, 1); };
  auto block = [] { return Record(12, 0, 0, 0, P().d(0).d(0)); };
  auto endblk = [] { return Record(13, 0, 0, 0, P()); };
  Bytes erasedBlock = block(), erasedLine = line(9);
  erasedBlock[0] |= 0x80;
  erasedLine[0] |= 0x80;
  Plan s;
  s.blockRecs = {block(), line(0), line(1), endblk(), erasedBlock, erasedLine, endblk(), block(), line(2), endblk()};
  s.blocks = {{0, "A", 0}, {0x80, "OLD", 2}, {0, "B", 7}, {0x80, "GONE", 4}};
  s.entityRecs = {Record(14, 0, 0, 0, P().u16(2).d(0).d(0))};  // an insert of "B", by its index
  Loaded l = Load(Build(s));
  ASSERT_NE(l.conv->BlockByName("A"), nullptr);
  ASSERT_NE(l.conv->BlockByName("B"), nullptr);
  EXPECT_EQ(l.conv->BlockByName("A")->GetCount(), 2);
  EXPECT_EQ(l.conv->BlockByName("B")->GetCount(), 1);
  EXPECT_EQ(l.conv->BlockByName("OLD"), nullptr);
  EXPECT_EQ(l.skipped, 0);
  ASSERT_EQ(l.Model()->GetCount(), 1);
  EXPECT_EQ(As<TsgDXFInsert>(l.Ent(0))->GetBlock(), l.conv->BlockByName("B"));
}

// --- damaged files, stop and progress

// The length of one record of a section made wrong. Where the record's own fields end and the
// records after them lead exactly to the section's end, that is where the record ends: nothing is
// lost. Where neither the length nor the fields lead on, the load fails; it never goes on with
// records quietly missing.
TEST(Dwg12Damaged, ARecordLengthThatLeadsAstray) {
  // A text, a line, a polyline of two vertices, a line; `tail` bytes after each record's fields
  // (the check value of R11 and later drawings).
  auto records = [](std::size_t tail) {
    std::vector<Bytes> r = {
        Record(7, 0, 0, 0, P().d(0).d(0).d(2.5).text("TEXT")), Line2D(0x04, P(), 0, 0, 1, 1),
        Record(19, 0, 0, 1, P().u8(1)),                        Record(20, 0, 0, 0, P().d(0).d(0)),
        Record(20, 0, 0, 0, P().d(5).d(5)),                    Record(17, 0, 0, 0, P().u32(0)),
        Line2D(0x04, P(), 2, 2, 3, 3),
    };
    for (Bytes& b : r) {
      b.resize(b.size() + tail, 0xA5);
      const std::size_t n = b.size();
      b[2] = static_cast<std::uint8_t>(n);
      b[3] = static_cast<std::uint8_t>(n >> 8);
    }
    return r;
  };
  enum class Expect { Whole, Fails };
  struct Case {
    const char* what;
    std::size_t record;
    int length;  // the new length; below 0: the length plus the next record's length
    std::size_t tail;
    Expect expect;
  };
  const Case cases[] = {
      {"length 0", 1, 0, 0, Expect::Whole},
      {"length of a header alone", 1, 8, 0, Expect::Whole},
      {"length cut into the fields", 0, 20, 0, Expect::Whole},
      {"length one byte long", 1, 41, 0, Expect::Whole},
      {"length past the section's end", 1, 0x8028, 0, Expect::Whole},
      {"length of the last record past the section's end", 6, 0x1000, 0, Expect::Whole},
      {"length over the next record exactly", 3, -1, 0, Expect::Whole},
      {"length of a SEQEND past the section's end", 5, 0x4008, 0, Expect::Whole},
      {"with check values: length 0", 1, 0, 2, Expect::Whole},
      {"with check values: length over the next record exactly", 0, -1, 2, Expect::Whole},
      {"with check values: length past the section's end", 2, 0x7000, 2, Expect::Whole},
  };
  for (const Case& c : cases) {
    std::vector<Bytes> r = records(c.tail);
    const std::size_t n = c.length < 0 ? r[c.record].size() + r[c.record + 1].size() : static_cast<std::size_t>(c.length);
    r[c.record][2] = static_cast<std::uint8_t>(n);
    r[c.record][3] = static_cast<std::uint8_t>(n >> 8);
    Plan s;
    s.entityRecs = r;
    const Bytes f = Build(s);
    TsgDXFConverter conv;
    conv.InitializeSections();
    conv.SetLoading(true, nullptr);
    try {
      const std::int64_t skipped = ReadDwg12(conv, f.data(), f.size());
      EXPECT_EQ(c.expect, Expect::Whole) << c.what;
      EXPECT_EQ(skipped, 0) << c.what;
      TsgDXFBlock* model = conv.GetLayout(0)->GetPaperSpaceBlock();
      ASSERT_EQ(model->GetCount(), 4) << c.what;
      EXPECT_EQ(As<TsgDXFPolyline>(model->GetEntity(2))->GetCount(), 2) << c.what;
      EXPECT_DOUBLE_EQ(As<TsgDXFLine>(model->GetEntity(3))->GetPoint1().X, 3.0) << c.what;
    } catch (const EdwgError& e) {
      EXPECT_EQ(c.expect, Expect::Fails) << c.what << ": " << e.what();
      EXPECT_STREQ(e.what(), kDwg12RecordError) << c.what;
    }
    conv.SetLoading(false, nullptr);
  }
}

TEST(Dwg12Damaged, RecordsWhoseEndCannotBeFoundFailTheLoad) {
  struct Case {
    const char* what;
    std::vector<Bytes> records;
  };
  P zero;
  zero.u8(0).u8(0).u16(0).u16(0).u16(0);  // no kind, no length
  P deleted;
  deleted.u8(0x81).u8(0).u16(0x1000).u16(0).u16(0).d(0).d(0);  // a deleted line: its fields are not known
  Bytes extruded = Line2D(0x04, P(), 0, 0, 1, 1);
  extruded[6] = 0x01;  // an extrusion of 24 bytes, as long as the vertex after it
  const Case cases[] = {
      {"record without kind or length", {Line2D(0x04, P(), 0, 0, 1, 1), zero.b, Line2D(0x04, P(), 2, 2, 3, 3)}},
      {"deleted record past the section's end", {Line2D(0x04, P(), 0, 0, 1, 1), deleted.b, Line2D(0x04, P(), 2, 2, 3, 3)}},
      // The line's fields run over the vertex, and from their end the records lead on as well as
      // from its length: which records are real cannot be told.
      {"fields and length both leading on", {extruded, Record(20, 0, 0, 0, P().d(0).d(0)), Line2D(0x04, P(), 2, 2, 3, 3)}},
  };
  for (const Case& c : cases) {
    Plan s;
    s.entityRecs = c.records;
    const Bytes f = Build(s);
    TsgDXFConverter conv;
    conv.InitializeSections();
    conv.SetLoading(true, nullptr);
    try {
      ReadDwg12(conv, f.data(), f.size());
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), kDwg12RecordError) << c.what;
    }
    conv.SetLoading(false, nullptr);
  }
}

// Where the lengths lead from record to record up to the section's end, a record whose own fields
// run past its length is damaged in itself: its entity is left out and counted, the rest is read.
// So is a vertex that has no polyline to go to.
TEST(Dwg12Damaged, DamagedRecordsAreLeftOutAndCounted) {
  Plan s;
  s.entityRecs.push_back(Line2D(0x04, P(), 0, 0, 1, 1));
  Bytes bad = Line2D(0x04, P(), 2, 2, 3, 3);
  bad[6] = 0x01;  // says an extrusion follows, which the record has no room for
  s.entityRecs.push_back(bad);
  s.entityRecs.push_back(Line2D(0x04, P(), 4, 4, 5, 5));
  s.entityRecs.push_back(Record(20, 0, 0, 0, P().d(0).d(0)));  // a vertex without its polyline
  Loaded l = Load(Build(s));
  EXPECT_EQ(l.skipped, 2);
  ASSERT_EQ(l.Model()->GetCount(), 2);
  EXPECT_DOUBLE_EQ(As<TsgDXFLine>(l.Ent(1))->GetPoint1().X, 5.0);
}

// A record that ends with its check value, as R11 and later drawings of the CAD program write them.
Bytes Checked(Bytes r) {
  const std::size_t n = r.size() + 2;
  r[2] = static_cast<std::uint8_t>(n);
  r[3] = static_cast<std::uint8_t>(n >> 8);
  const std::uint16_t crc = DwgCrc16(r.data(), r.size());
  r.push_back(static_cast<std::uint8_t>(crc));
  r.push_back(static_cast<std::uint8_t>(crc >> 8));
  return r;
}

// Loads the drawing; false when the load fails with the record error.
bool TryLoad(const Bytes& f, Loaded& l) {
  l.conv->InitializeSections();
  l.conv->SetLoading(true, nullptr);
  bool read = true;
  try {
    l.skipped = ReadDwg12(*l.conv, f.data(), f.size());
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), kDwg12RecordError);
    read = false;
  }
  l.conv->SetLoading(false, nullptr);
  return read;
}

// A drawing of the given entity records: how many entities its model gets, and how many records
// the load says it left out.
struct EntityCase {
  const char* what;
  std::vector<Bytes> records;
  std::int32_t entities;
  std::int64_t skipped;
};

void ExpectEntities(const EntityCase& c) {
  Plan s;
  s.entityRecs = c.records;
  Loaded l;
  ASSERT_TRUE(TryLoad(Build(s), l)) << c.what;
  EXPECT_EQ(l.Model()->GetCount(), c.entities) << c.what;
  EXPECT_EQ(l.skipped, c.skipped) << c.what;
}

// Every record the drawing holds that gives the model no entity, other than one the user erased,
// is counted as left out: a kind no entity is read from, a block or its end outside the block
// section, a SEQEND that closes nothing. The records after it are read by their lengths even where
// a record's bytes, read as a record, would lead past it.
TEST(Dwg12Damaged, RecordsThatGiveNoEntityAreCounted) {
  auto line = [](double x) { return Line2D(0x04, P(), x, 0, x, 1); };
  auto withKind = [](Bytes r, std::uint8_t kind) {
    r[0] = kind;
    return r;
  };
  // A text whose length, read as a kind, is an erased record's and whose layer index, read as that
  // record's length, reaches from just after the line before it to the last line.
  Bytes longText = Record(7, 0, 208, 0, P().d(0).d(0).d(1).text(std::string(96, 't')));
  ASSERT_EQ(longText.size(), 0x82u);
  const EntityCase cases[] = {
      {"kind 0", {line(0), withKind(line(1), 0), line(2)}, 2, 1},
      {"kind 0x41", {line(0), withKind(line(1), 0x41), line(2)}, 2, 1},
      {"kind with no entity read from it", {line(0), withKind(line(1), 5), line(2)}, 2, 1},
      {"erased line", {line(0), withKind(line(1), 0x81), line(2)}, 2, 0},
      {"BLOCK in the entity section", {line(0), Record(12, 0, 0, 0, P().d(0).d(0)), line(2)}, 2, 1},
      {"ENDBLK in the entity section", {line(0), Record(13, 0, 0, 0, P()), line(2)}, 2, 1},
      {"SEQEND after a line", {line(0), Record(17, 0, 0, 0, P().u32(0)), line(2)}, 2, 1},
      {"SEQEND after a polyline",
       {Record(19, 0, 0, 0, P()), Record(20, 0, 0, 0, P().d(0).d(0)), Record(17, 0, 0, 0, P().u32(0))}, 1, 0},
      {"SEQEND after an insert with attributes",
       {Record(14, 0x80, 0, 0, P().u16(0).d(0).d(0)), Record(16, 0, 0, 0, P().d(0).d(0).d(1).text("V").text("T").u8(0)),
        Record(17, 0, 0, 0, P().u32(0))},
       1, 0},
      {"SEQEND after an insert without attributes", {Record(14, 0, 0, 0, P().u16(0).d(0).d(0)), Record(17, 0, 0, 0, P().u32(0))}, 1, 1},
      {"kind 0 where a record's bytes lead past it", {line(0), longText, line(2), withKind(line(3), 0), line(4), line(5)}, 5, 1},
  };
  for (const EntityCase& c : cases) ExpectEntities(c);
}

// The block section: a damaged record that would hand a block's entities to another block, or to
// model space, fails the load; other damaged records of a block are counted.
TEST(Dwg12Damaged, DamagedBlockRecordsFailOrAreCounted) {
  auto line = [](double x) { return Line2D(0x04, P(), x, 0, x, 1); };
  auto block = [] { return Record(12, 0, 0, 0, P().d(0).d(0)); };
  auto endblk = [] { return Record(13, 0, 0, 0, P()); };
  struct Case {
    const char* what;
    std::vector<Bytes> records;  // of the blocks "A" (at record `a`, 0 unless said) and "B" (third from the end)
    bool fails;
    std::int32_t inA, inB;
    std::int64_t skipped;
    int a = 0;
    int c = -1;  // the record of a third block "C", when there is one
  };
  Bytes notABlock = block();
  notABlock[0] = 0;
  Bytes erasedBlock = block(), erasedLine = line(1);
  erasedBlock[0] |= 0x80;
  erasedLine[0] |= 0x80;
  // A BLOCK that the table does not name and that carries no name of its own.
  const Bytes nameless = Record(12, 0, 0, 0, P().d(0).d(0));
  const Case cases[] = {
      {"intact", {block(), line(0), line(1), endblk(), block(), line(2), endblk()}, false, 2, 1, 0},
      {"the second BLOCK made kind 0", {block(), line(0), line(1), endblk(), notABlock, line(2), endblk()}, true, 0, 0, 0},
      {"the first BLOCK made kind 0", {notABlock, line(0), line(1), endblk(), block(), line(2), endblk()}, true, 0, 0, 0},
      {"a nameless BLOCK inside a block", {block(), line(0), nameless, line(1), endblk(), block(), line(2), endblk()}, true, 0, 0, 0},
      {"a line of a block made kind 0", {block(), line(0), notABlock, endblk(), block(), line(2), endblk()}, false, 1, 1, 1},
      {"a line of a block made ENDBLK", {block(), line(0), endblk(), line(1), endblk(), block(), line(2), endblk()}, false, 2, 1, 1},
      {"a last line of a block made ENDBLK", {block(), line(0), endblk(), endblk(), block(), line(2), endblk()}, false, 1, 1, 1},
      {"a line before the first BLOCK", {line(0), block(), line(1), endblk(), block(), line(2), endblk()}, true, 0, 0, 0, 1},
      // An erased block in its place in the table: its erased entities go with it; a live one
      // belongs to no block.
      {"an erased block", {block(), line(0), endblk(), erasedBlock, erasedLine, endblk(), block(), line(2), endblk()}, false, 1, 1, 0, 0, 3},
      {"an erased block with a live line", {block(), line(0), endblk(), erasedBlock, line(1), endblk(), block(), line(2), endblk()}, true, 0, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    Plan s;
    s.blocks = {{0, "A", c.a}, {0, "B", static_cast<int>(c.records.size()) - 3}};
    if (c.c >= 0) s.blocks.push_back({0, "C", c.c});
    s.blockRecs = c.records;
    Loaded l;
    const bool read = TryLoad(Build(s), l);
    EXPECT_EQ(read, !c.fails) << c.what;
    if (!read || c.fails) continue;
    ASSERT_NE(l.conv->BlockByName("A"), nullptr) << c.what;
    ASSERT_NE(l.conv->BlockByName("B"), nullptr) << c.what;
    EXPECT_EQ(l.conv->BlockByName("A")->GetCount(), c.inA) << c.what;
    EXPECT_EQ(l.conv->BlockByName("B")->GetCount(), c.inB) << c.what;
    EXPECT_EQ(l.skipped, c.skipped) << c.what;
  }
}

// Where the records end with check values, a record whose value does not match its bytes is damaged
// (in its kind, its flags or its fields): its entity is left out and counted, or the load fails when
// it is a block. A record whose length alone is wrong is mended from its fields and checks whole.
TEST(Dwg12Damaged, CheckValuesTellDamagedRecords) {
  // A line whose check value's low byte, read as a kind, is an erased record's.
  Bytes first;
  for (int x = 0; first.empty() || (first[first.size() - 2] & 0x80) == 0; ++x)
    first = Checked(Line2D(0x04, P(), x, 0, 1, 1));
  Bytes erased = Checked(Record(0x81, 0x01, 0, 0, P().name("", 117)));
  const Bytes text = Checked(Record(7, 0, 0, 0, P().d(0).d(0).d(1).text(std::string(220, 't'))));
  const Bytes last = Checked(Line2D(0x04, P(), 5, 5, 6, 6));
  // Whether a drawing's records carry check values is found by their lengths from the start of
  // each section: the first record is left whole.
  const Bytes lead = Checked(Line2D(0x04, P(), 0, 0, 0, 1));
  ASSERT_EQ(erased.size(), 127u);
  ASSERT_EQ(text.size(), 256u);
  auto flip = [](Bytes r, std::size_t at, std::uint8_t bits) {
    r[at] ^= bits;
    return r;
  };
  auto length = [](Bytes r, std::uint16_t n) {
    r[2] = static_cast<std::uint8_t>(n);
    r[3] = static_cast<std::uint8_t>(n >> 8);
    return r;
  };
  const EntityCase cases[] = {
      {"intact", {lead, first, erased, text, last}, 4, 0},
      {"a coordinate byte changed", {lead, first, erased, flip(text, 12, 0x10), last}, 3, 1},
      {"a line made a circle", {lead, first, erased, text, flip(last, 0, 0x02)}, 3, 1},
      {"a line made erased", {lead, first, erased, text, flip(last, 0, 0x80)}, 3, 1},
      {"an erased record made live", {lead, first, flip(erased, 0, 0x80), text, last}, 4, 1},
      {"a length made 0", {lead, first, erased, length(text, 0), last}, 4, 0},
      // From the line's check value a record of its own leads over the erased record and the
      // text to the last line; only the records that check lead on.
      {"a length made 0 where a check value leads astray", {lead, length(first, 0), erased, text, last}, 4, 0},
  };
  for (const EntityCase& c : cases) ExpectEntities(c);

  // A BLOCK whose check value does not match fails the load.
  Plan blocks;
  blocks.blocks = {{0, "A", 0}};
  blocks.blockRecs = {flip(Checked(Record(12, 0, 0, 0, P().d(0).d(0))), 9, 0x01), Checked(Line2D(0x04, P(), 0, 0, 1, 1)),
                      Checked(Record(13, 0, 0, 0, P()))};
  blocks.entityRecs = {first, last};
  Loaded l;
  EXPECT_FALSE(TryLoad(Build(blocks), l));

  // Drawings whose writers leave the check values out or zero are read by their fields alone.
  Plan zeros;
  for (const Bytes& r : {first, text, last}) {
    Bytes z = r;
    z[z.size() - 2] = z[z.size() - 1] = 0;
    zeros.entityRecs.push_back(z);
  }
  zeros.entityRecs.push_back(flip(Checked(Line2D(0x04, P(), 7, 7, 8, 8)), 12, 0x10));
  Loaded z;
  ASSERT_TRUE(TryLoad(Build(zeros), z));
  EXPECT_EQ(z.Model()->GetCount(), 4);
  EXPECT_EQ(z.skipped, 0);
}

// Table counts and record sizes must fit the file: a record size below the fields read from each
// record (0 would make 65,535 layers of one record), or records beyond the file, fail the load.
TEST(Dwg12Damaged, TablesThatDoNotFitTheFileFailTheLoad) {
  Plan s;
  s.entityRecs.push_back(Line2D(0x04, P(), 0, 0, 1, 1));
  const Bytes good = Build(s);
  struct Case {
    const char* what;
    std::size_t table;  // offset of the table header
    int size;           // the new record size, or -1 to keep it
    int count;          // the new count, or -1 to keep it
    const char* message;
  };
  const Case cases[] = {
      {"layers of size 0", 0x36, 0, 65535, kDwg12TableError},
      {"layers of size 1", 0x36, 1, 65535, kDwg12TableError},
      {"layers smaller than their fields", 0x36, 38, 1, kDwg12TableError},
      {"line types of size 1", 0x4A, 1, 65535, kDwg12TableError},
      {"line types smaller than their fields", 0x4A, 84, 1, kDwg12TableError},
      {"blocks of size 0", 0x2C, 0, 65535, kDwg12TableError},
      {"view ports of size 0", 0x500, 0, 65535, kDwg12TableError},
      {"styles of size 0", 0x40, 0, 65535, kDwg12TableError},
      {"styles smaller than their fields", 0x40, 131, 1, kDwg12TableError},
      {"styles beyond the file", 0x40, 196, 400, kDwg12ReadError},
      {"layers beyond the file", 0x36, -1, 65535, kDwg12ReadError},
      {"line types beyond the file", 0x4A, -1, 400, kDwg12ReadError},
      {"blocks beyond the file", 0x2C, 45, 1000, kDwg12ReadError},
  };
  for (const Case& c : cases) {
    Bytes f = good;
    if (c.size >= 0) Put(f, c.table, P().u16(static_cast<std::uint16_t>(c.size)).b);
    if (c.count >= 0) Put(f, c.table + 2, P().u16(static_cast<std::uint16_t>(c.count)).b);
    if (c.table == 0x500) Put(f, c.table + 6, P().u32(0x100).b);
    TsgDXFConverter conv;
    conv.InitializeSections();
    conv.SetLoading(true, nullptr);
    try {
      ReadDwg12(conv, f.data(), f.size());
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
    conv.SetLoading(false, nullptr);
  }
  // An empty table may give any record size.
  Bytes empty = good;
  Put(empty, 0x2C, P().u16(0).u16(0).b);
  EXPECT_EQ(Load(empty).Model()->GetCount(), 1);
}

// A line type's dashes are read from inside its record: a dash count larger than the record holds
// reads the dashes that are there.
TEST(Dwg12Tables, DashesAreReadFromInsideTheRecord) {
  Plan s;
  std::vector<double> values = {1.0};
  for (int i = 0; i < 12; ++i) values.push_back(i % 2 ? -0.25 : 0.25);
  s.ltypes = {{"DASHED", 12, values}};
  Bytes f = Build(s);
  Put(f, 0x4A, P().u16(85 + 8 + 2 * 8).b);
  Loaded l = Load(f);
  TsgDXFLineType* dashed = l.conv->LTypeByName("DASHED");
  ASSERT_NE(dashed, nullptr);
  EXPECT_EQ(dashed->GetLines()->Count(), 2u);
}

TEST(Dwg12Damaged, ReadsPastTheEndRaiseTheReadError) {
  Plan s;
  s.entityRecs.push_back(Line2D(0x04, P(), 0, 0, 1, 1));
  s.entityRecs.push_back(Record(7, 0, 0, 0, P().d(0).d(0).d(1).u16(60000)));  // text beyond the file
  const Bytes f = Build(s);
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes shortHeader(f.begin(), f.begin() + 40);
  Bytes noViewDirection(f.begin(), f.begin() + 300);
  Bytes badTable = f;
  std::memcpy(badTable.data() + 0x36 + 6, "\xFF\xFF\xFF\x7F", 4);  // layer table far beyond the file
  for (const Case& c : {Case{"text", f}, Case{"header", shortHeader}, Case{"view", noViewDirection},
                        Case{"table", badTable}}) {
    TsgDXFConverter conv;
    conv.InitializeSections();
    conv.SetLoading(true, nullptr);
    try {
      ReadDwg12(conv, c.bytes.data(), c.bytes.size());
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), kDwg12ReadError) << c.what;
    }
    conv.SetLoading(false, nullptr);
  }
}

TEST(Dwg12Damaged, VersionsOutsideR12AndOlderAreRefused) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {Case{"AC1001", "Unsupported old DWG version ID: \"AC1001\""},
                        Case{"AC1015", "Unsupported new DWG version ID: \"AC1015\""},
                        Case{"AC1005", "Unsupported new DWG version ID: \"AC1005\""},
                        Case{"hello!", "Unsupported old DWG version ID: \"hello!\""}}) {
    Plan s;
    s.version = c.text;
    const Bytes f = Build(s);
    TsgDXFConverter conv;
    try {
      ReadDwg12(conv, f.data(), f.size());
      ADD_FAILURE() << c.text;
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// A load runs no byte of a sound drawing through the CRC twice, and refuses a length that would end
// past its section before any CRC. Here one line holds, after its fields, bytes that read as a record
// of 65,535 bytes: from there, that length would reach past the entity section into the large block
// section, and the reader looks there for where the line ends.
TEST(Dwg12Loading, EachByteGoesThroughTheCrcAtMostOnce) {
  auto line = [](double x) { return Checked(Line2D(0x04, P(), x, 0, x, 1)); };
  Plan s;
  for (int i = 0; i < 20; ++i) s.entityRecs.push_back(line(i));
  s.entityRecs.push_back(Checked(Record(1, 0x04, 0, 0, P().d(0).d(0).d(1).d(1).u16(0).u16(0xFFFF))));
  for (int i = 0; i < 20; ++i) s.entityRecs.push_back(line(i));
  s.blocks = {{0, "A", 0}};
  s.blockRecs.push_back(Checked(Record(12, 0, 0, 0, P().d(0).d(0))));
  for (int i = 0; i < 1700; ++i) s.blockRecs.push_back(line(i));
  s.blockRecs.push_back(Checked(Record(13, 0, 0, 0, P())));
  const Bytes f = Build(s);
  TsgDXFConverter conv;
  conv.InitializeSections();
  conv.SetLoading(true, nullptr);
  Tdwg12Reader reader(&conv, f.data(), f.size());
  reader.SetVersion(acR12);
  reader.ReadFile();
  conv.SetLoading(false, nullptr);
  EXPECT_EQ(reader.SkippedRecords(), 0);
  EXPECT_EQ(conv.GetLayout(0)->GetPaperSpaceBlock()->GetCount(), 41);
  ASSERT_NE(conv.BlockByName("A"), nullptr);
  EXPECT_EQ(conv.BlockByName("A")->GetCount(), 1700);
  EXPECT_LE(reader.CrcBytes(), f.size());
}

TEST(Dwg12Loading, StopEndsTheLoopsAndProgressCoversTheBytes) {
  Plan s;
  for (int i = 0; i < 10; ++i) s.entityRecs.push_back(Line2D(0x04, P(), i, 0, i, 1));
  const Bytes f = Build(s);
  std::vector<std::int64_t> done;
  std::int64_t total = 0;
  int stages[3] = {};
  Loaded all = Load(f, {}, [&](int stage, std::int64_t d, std::int64_t t) {
    ++stages[stage];
    done.push_back(d);
    total = t;
  });
  EXPECT_EQ(all.Model()->GetCount(), 10);
  EXPECT_EQ(stages[0], 1);
  EXPECT_EQ(stages[2], 1);
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.back(), total);

  int asked = 0;
  Loaded part = Load(f, [&] { return ++asked > 6; });
  EXPECT_LT(part.Model()->GetCount(), 10);
}

}  // namespace
}  // namespace quorvi
