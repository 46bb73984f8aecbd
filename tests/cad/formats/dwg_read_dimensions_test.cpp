// Dimension and leader readers: kinds and flags, definition points, the order of the style and
// block handles, leader vertices and arrow, the overrides of the extended data and the hook line.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <sstream>

#include "cad/formats/dwg/dwg_read_dimensions.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"
#include "cad/model/dimensions.h"
#include "cad/model/leaders.h"
#include "dwg_annotation_bits.h"

namespace quorvi {
namespace {

using dwgannot::Bits;
using dwgannot::Source;
constexpr double kPi = std::numbers::pi;

// The data every dimension has, as a 2000 drawing stores it.
Bits& Common(Bits& bits, std::uint8_t flags, const std::string& text) {
  // Extrusion, text midpoint (5, 6), elevation, the flag byte, the override text and two further
  // doubles; of these the tests check only the midpoint, the flags and the text.
  bits.bd3(0, 0, 1).rd2(5, 6).bd(0.0).rc(flags).tv(text).bd(0.0).bd(0.0);
  // Insertion scale (2, 2, 1), rotation pi/2 which reads back as 90 degrees, four fields left
  // unchecked, then (7, 8), which becomes the dimension's point.
  bits.bd3(2, 2, 1).bd(kPi / 2).bs(5).bs(1).bd(1.0).bd(10.0).rd2(7, 8);
  return bits;
}

TEST(DwgDimension, KindsFlagsAndDefinitionPoints) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TdwgDimension>()> reader;
    std::function<void(Bits&)> kind;
    std::uint8_t flags;
    std::uint8_t type;
    std::function<void(TsgDXFDimension&)> check;
  };
  // The ordinate's trailing byte 1 adds 64 and byte 0 adds nothing; the linear case's flag byte 2
  // turns into 128 | 32 on top of kind 0, while flag byte 1 adds no bit in any case.
  const Case cases[] = {
      {"ordinate X", [] { return std::make_unique<TdwgDimOrdinate>(acR2000); },
       [](Bits& b) { b.bd3(1, 0, 0).bd3(2, 0, 0).bd3(3, 0, 0).rc(1); }, 1, 6 | 64,
       [](TsgDXFDimension& d) {
         // Ordinate points map in stored order to the definition point, then the first and the
         // second linear definition points.
         EXPECT_EQ(d.GetDefPoint().X, 1.0);
         EXPECT_EQ(d.GetLinDefPoint1().X, 2.0);
         EXPECT_EQ(d.GetLinDefPoint2().X, 3.0);
       }},
      {"ordinate Y", [] { return std::make_unique<TdwgDimOrdinate>(acR2000); },
       [](Bits& b) { b.bd3(1, 0, 0).bd3(2, 0, 0).bd3(3, 0, 0).rc(0); }, 1, 6, [](TsgDXFDimension&) {}},
      {"linear, user text position, own block", [] { return std::make_unique<TdwgDimLinear>(acR2000); },
       [](Bits& b) { b.bd3(1, 1, 0).bd3(4, 1, 0).bd3(4, 3, 0).bd(0.0).bd(0.0); }, 2, 128 | 32 | 0,
       [](TsgDXFDimension& d) {
         // The linear order differs: the first two stored points are the linear definition points
         // and the third is the definition point, followed by two doubles.
         EXPECT_EQ(d.GetLinDefPoint1().X, 1.0);
         EXPECT_EQ(d.GetLinDefPoint2().X, 4.0);
         EXPECT_EQ(d.GetDefPoint().Y, 3.0);
       }},
      {"aligned", [] { return std::make_unique<TdwgDimAligned>(acR2000); },
       [](Bits& b) { b.bd3(1, 1, 0).bd3(4, 1, 0).bd3(4, 3, 0).bd(0.0); }, 1, 1,
       [](TsgDXFDimension& d) { EXPECT_EQ(d.GetDefPoint().X, 4.0); }},
      {"angular 3 points", [] { return std::make_unique<TdwgDimAngular3P>(acR2000); },
       [](Bits& b) { b.bd3(1, 0, 0).bd3(2, 0, 0).bd3(3, 0, 0).bd3(4, 0, 0); }, 1, 5,
       [](TsgDXFDimension& d) {
         EXPECT_EQ(d.GetDefPoint().X, 1.0);
         EXPECT_EQ(d.GetRadDefPoint().X, 4.0);
       }},
      {"angular 2 lines", [] { return std::make_unique<TdwgDimAngular2L>(acR2000); },
       [](Bits& b) { b.rd2(9, 9).bd3(1, 0, 0).bd3(2, 0, 0).bd3(3, 0, 0).bd3(4, 0, 0); }, 1, 2,
       [](TsgDXFDimension& d) {
         // The two-line angular dimension stores a 2D arc point first, then maps its four 3D
         // points to linear 1, linear 2, radial and definition point.
         EXPECT_EQ(d.GetArcDefPoint().X, 9.0);
         EXPECT_EQ(d.GetLinDefPoint1().X, 1.0);
         EXPECT_EQ(d.GetLinDefPoint2().X, 2.0);
         EXPECT_EQ(d.GetRadDefPoint().X, 3.0);
         EXPECT_EQ(d.GetDefPoint().X, 4.0);
       }},
      {"radius", [] { return std::make_unique<TdwgDimRadius>(acR2000); },
       [](Bits& b) { b.bd3(1, 0, 0).bd3(2, 0, 0).bd(0.5); }, 1, 4,
       [](TsgDXFDimension& d) { EXPECT_EQ(d.GetRadDefPoint().X, 2.0); }},
      {"diameter", [] { return std::make_unique<TdwgDimDiameter>(acR2000); },
       [](Bits& b) { b.bd3(1, 0, 0).bd3(2, 0, 0).bd(0.5); }, 1, 3, [](TsgDXFDimension&) {}},
  };
  for (const Case& c : cases) {
    Bits bits;
    Common(bits, c.flags, "<>mm");
    c.kind(bits);
    bits.marker();
    Source src(bits);
    std::unique_ptr<TdwgDimension> reader = c.reader();
    TsgDXFDimension dim;
    reader->Entity = &dim;
    reader->ReadEntityData(src.cursor);
    EXPECT_TRUE(src.AtMarker()) << c.name;
    // These checks hold for every kind because Common wrote the same values each time.
    EXPECT_EQ(dim.GetDimType(), c.type) << c.name;
    EXPECT_EQ(dim.GetTextOverride(), "<>mm") << c.name;
    EXPECT_EQ(dim.GetTextMidPoint().Y, 6.0) << c.name;
    EXPECT_EQ(dim.GetPoint().X, 7.0) << c.name;
    EXPECT_FLOAT_EQ(dim.GetAngle(), 90.0f) << c.name;
    EXPECT_EQ(dim.GetScale().X, 2.0) << c.name;
    c.check(dim);
  }
}

// Handles are read in the stream's order; if the reader took the block before the style, the two
// expectations below would swap 0x1D and 0x40.
TEST(DwgDimension, StyleHandleComesBeforeTheBlockHandle) {
  Bits bits;
  // Common entity data of 2000: no graphics, model space, no reactors, no links, colour by layer.
  bits.b(0).bb(2).bl(0).b(1).bs(256).bd(1.0).bb(0).bb(0).bs(0).rc(29);
  Common(bits, 1, "");
  bits.bd3(1, 0, 0).bd3(2, 0, 0).bd(0.0);  // radius points
  bits.h(3, 0);                              // extension dictionary (ends the reactor list)
  bits.h(5, 0x10);                           // layer
  bits.h(5, 0x1D).h(5, 0x40);                // dimension style, anonymous block
  bits.marker();
  Source src(bits);
  TdwgDimRadius reader(acR2000);
  TsgDXFDimension dim;
  reader.Entity = &dim;
  reader.Handle = 0x99;
  // ReadData, unlike ReadEntityData in the tests above, also walks the common entity data and the
  // handle section, so the layer handle is recovered as well.
  reader.ReadData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  EXPECT_EQ(reader.DimStyleHandle, 0x1Du);
  EXPECT_EQ(reader.BlockHeaderHandle, 0x40u);
  EXPECT_EQ(reader.LayerHandle, 0x10u);
  EXPECT_EQ(dim.GetDimType(), 4);
}

// Leader data of 2000 (or R14 with its gap and arrow fields).
Bits LeaderBits(TsgDWGVersion version, int annotation, double arrowSize) {
  Bits bits;
  // A leading bit, annotation type, path type 1, a vertex count of 2 and the two vertices (0, 0,
  // 0) and (10, 0, 0).
  bits.b(0).bs(annotation).bs(1).bl(2).bd3(0, 0, 0).bd3(10, 0, 0);
  bits.bd3(0, 0, 0).bd3(0, 0, 1).bd3(0, 1, 0);  // origin, extrusion, X direction (90 degrees)
  bits.bd3(0, 0, 0).bd3(0, 0, 0);               // block offset, end-point projection
  if (version <= acR14) bits.bd(0.625);         // gap
  bits.bd(1.0).bd(4.0);                          // box height, box width
  bits.b(1).b(1);                                // hook line along X, arrow head on
  // Fields that only R14 stores; the double among them is the leader's arrow size.
  if (version <= acR14) bits.bs(0).bd(arrowSize).b(0).b(0).bs(0);
  // Closing fields written for every version.
  bits.bs(0).b(0).b(0);
  return bits;
}

TEST(DwgLeader, VerticesArrowAndVersionFields) {
  for (const TsgDWGVersion version : {acR14, acR2000}) {
    Bits bits = LeaderBits(version, 3, 0.18);
    bits.marker();
    Source src(bits);
    TdwgLeader reader(version);
    TsgDXFLeader leader;
    reader.Entity = &leader;
    reader.ReadEntityData(src.cursor);
    EXPECT_TRUE(src.AtMarker()) << version;
    EXPECT_EQ(reader.AnnotationType, 3);
    EXPECT_EQ(leader.GetPathType(), 1);
    ASSERT_EQ(leader.Controls().size(), 2u);
    EXPECT_EQ(leader.Controls()[1].X, 10.0);
    EXPECT_FLOAT_EQ(leader.GetArrowInsert()->GetAngle(), 90.0f);
    EXPECT_EQ(reader.BoxWidth, 4.0);
    EXPECT_EQ(reader.HookLineFlag, 1);
    // A 2000 leader stores neither field, so both keep their zero start values.
    EXPECT_EQ(reader.Gap, version <= acR14 ? 0.625 : 0.0);
    EXPECT_FLOAT_EQ(leader.GetArrowSize(), version <= acR14 ? 0.18f : 0.0f);
  }
}

// One application's extended data of 2000 as a byte string inside a bit string.
struct XData {
  Bits bits;
  XData& Short(int value) {
    // Group code byte 70, then the value as a raw 16-bit short.
    bits.rc(70).rs(static_cast<std::uint16_t>(value));
    return *this;
  }
  XData& Real(double value) {
    // Group code byte 40, then a raw double.
    bits.rc(40).rd(value);
    return *this;
  }
  XData& Text(const std::string& s) {
    // Group code byte 0, a one-byte length that keeps only the low 8 bits of the size, a 16-bit
    // field, then one byte per character.
    bits.rc(0).rc(static_cast<std::uint8_t>(s.size())).rs(949);
    for (const char c : s) bits.rc(static_cast<std::uint8_t>(c));
    return *this;
  }
};

TEST(DwgLeader, ExtendedDataOverrides) {
  struct Case {
    const char* name;
    XData data;
    std::int32_t vert;
    std::uint8_t arrow;
  };
  // A 77 followed by a short sets the vertical text position; a lone 77 leaves the start value -1;
  // a short 5 followed by a known name selects arrow type 3, while an unknown name leaves 0; an
  // empty string stops the walk, so the later 77 and 2 never apply.
  Case cases[] = {
      {"vertical position after 77", XData().Short(77).Short(1), 1, 0},
      {"77 without a following value", XData().Short(77), -1, 0},
      {"arrow by name", XData().Short(5).Text("dot"), -1, 3},
      {"unknown arrow name", XData().Short(6).Text("NOSUCH"), -1, 0},
      {"empty string ends the walk", XData().Text("").Short(77).Short(2), -1, 0},
  };
  for (Case& c : cases) {
    // The size is taken before the marker is appended, so the range handed to ReadExtendedData
    // covers only the extended data.
    const std::size_t bits = c.data.bits.size();
    c.data.bits.marker();
    Source src(c.data.bits);
    TdwgLeader reader(acR2000);
    TsgDXFLeader leader;
    reader.Entity = &leader;
    reader.ReadExtendedData(src.cursor, 0, bits);
    EXPECT_EQ(reader.VertTextPos, c.vert) << c.name;
    EXPECT_EQ(leader.GetArrowType(), c.arrow) << c.name;
  }

  XData scales;
  // Each short names the override and the real after it is its value: 41 sets the arrow size, 40
  // the overall dimension scale and 147 the gap.
  scales.Short(41).Real(0.5).Short(40).Real(3.0).Short(147).Real(0.2);
  Source src(scales.bits);
  TdwgLeader reader(acR2000);
  TsgDXFLeader leader;
  reader.Entity = &leader;
  reader.ReadExtendedData(src.cursor, 0, scales.bits.size());
  EXPECT_FLOAT_EQ(leader.GetArrowSize(), 0.5f);
  EXPECT_FLOAT_EQ(leader.GetDimScaleOverall(), 3.0f);
  EXPECT_EQ(reader.Gap, 0.2);
}

TEST(DwgLeader, StyleAndHookLineOnResolution) {
  struct Case {
    const char* name;
    int annotation;
    double arrowSize;      // the leader's own, 0 for the style's
    double styleArrow;
    std::int32_t vert;     // as the extended data left it
    bool hook;
    std::size_t drawn;     // points drawn: the vertices, then the hook's far end when it has one
    TFPoint last;          // where the drawn path leaves the last vertex's place
    TFPoint added;         // the hook's far end
  };
  // Two vertices (0, 0, 0) and (10, 0, 0) with box width 4, gap 1 and a style arrow size of 2 at
  // scale 1: along X the drawn last point moves to 12, against X to 8, and the hook's far end is
  // 10, or 5 when text sits above; annotation type 3 or an arrow size of 0 draws no hook.
  const Case cases[] = {
      {"hook along X", 0, 0.0, 2.0, 0, true, 3, {12, 0, 0}, {10, 0, 0}},
      {"hook against X", 0, 0.0, 2.0, 0, false, 3, {8, 0, 0}, {10, 0, 0}},
      {"text above moves the hook end", 0, 0.0, 2.0, 1, true, 3, {12, 0, 0}, {5, 0, 0}},
      {"no annotation", 3, 0.0, 2.0, 0, true, 2, {10, 0, 0}, {}},
      {"no arrow size anywhere", 0, 0.0, 0.0, 0, true, 2, {10, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    TsgDXFConverter conv;
    // Runs before the lookup, which the test expects to return the STANDARD style that it then
    // sets up.
    conv.InitializeSections();
    TsgDXFDimensionStyle* standard = conv.DimensionStyleByName("STANDARD");
    standard->SetArrowSize(c.styleArrow);
    standard->DimProps().Scale = 1.0;
    standard->DimProps().Tad = 0;
    // The TdwgReader wraps an empty stream; the test passes it to References as its context.
    std::istringstream none;
    TdwgReader dwg(conv, none);
    TdwgLeader reader(acR2000);
    TsgDXFLeader leader;
    reader.Entity = &leader;
    leader.AddControlPoint(TFPoint{0, 0, 0});
    leader.AddControlPoint(TFPoint{10, 0, 0});
    if (c.arrowSize != 0.0) leader.SetArrowSize(c.arrowSize);
    reader.AnnotationType = c.annotation;
    reader.HookLineFlag = c.hook ? 1 : 0;
    reader.VertTextPos = c.vert;
    reader.BoxWidth = 4.0;
    reader.Gap = 1.0;
    // References attaches STANDARD because the leader names no style, and decides from the fields
    // set above whether a hook is drawn.
    reader.References(dwg);
    EXPECT_EQ(leader.GetDimStyle(), standard) << c.name << ": a leader without style gets STANDARD";
    // The vertices are saved as read; the hook is only drawn.
    ASSERT_EQ(leader.Controls().size(), 2u) << c.name;
    EXPECT_NEAR(leader.Controls()[1].X, 10.0, 1e-9) << c.name;
    EXPECT_EQ(leader.HasHook(), c.drawn == 3) << c.name;
    // Loaded builds the drawn points from the two vertices and, when HasHook holds, adds the
    // hook's far end as a third point.
    leader.Loaded(&conv);
    ASSERT_EQ(leader.Points().size(), c.drawn) << c.name;
    EXPECT_NEAR(leader.Points()[1].X, c.last.X, 1e-9) << c.name;
    if (c.drawn == 3) {
      EXPECT_NEAR(leader.Points()[2].X, c.added.X, 1e-9) << c.name;
    }
    EXPECT_EQ(leader.Controls().size(), 2u) << c.name << ": announcing draws the hook, it adds no vertex";
  }

  // A negative vertical position takes the style's.
  TsgDXFConverter conv;
  conv.InitializeSections();
  // Tad 1 differs from the reader's -1 and from the 0 used above, so the copied value is visible.
  conv.DimensionStyleByName("STANDARD")->DimProps().Tad = 1;
  std::istringstream none;
  TdwgReader dwg(conv, none);
  TdwgLeader reader(acR2000);
  TsgDXFLeader leader;
  reader.Entity = &leader;
  reader.VertTextPos = -1;
  reader.References(dwg);
  EXPECT_EQ(reader.VertTextPos, 1);
}

}  // namespace
}  // namespace quorvi
