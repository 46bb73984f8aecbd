// Readers of layers, line types, text styles, dimension styles, VPORTs, multiline styles and the
// line-type list, fed hand-built objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_read_tables.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"
#include "cad/model/lines_points.h"
#include "cad/model/multilines.h"
#include "cad/model/table_items.h"
#include "cad/model/text_style.h"
#include "cad/model/viewports.h"
#include "dwg_table_bits.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

using dwgtest::Bits;
using dwgtest::Fixture;
using dwgtest::Stream;
using dwgtest::Streams2007;

// Angles are written in radians from multiples of this value and read back in degrees: kPi / 2
// gives 90, kPi / 12 gives 15 and kPi / 6 gives 30.
constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------------------------------------

Bits LayerBits2000(int values, int color, int ltypeCode) {
  // Builds a 2000 layer record with the packed values word, a colour index and the handle list;
  // ltypeCode sets the reference code of the last handle, so a test can hand the reader a
  // line-type handle that is not code 5.
  Bits b;
  b.entry(acR2000, "WALLS").bs(values).bs(color);
  // table, reactor, dictionary, xref block (the first of code 5), plot style, line type
  b.h(4, 0x2).h(4, 0x3).h(3, 0x9).h(5, 0).h(5, 0xF).h(ltypeCode, 0x16);
  return b;
}

TEST(DwgTables, LayerOf2000TakesPlottingLineWeightStateAndLineType) {
  Fixture<TdwgLayer, TsgDXFLayer> f(acR2000);
  // 0x3B2 sets 0x2, which the state table below reads as off, and 0x10; 0x3A0 clears both. Shifted
  // right by five, both values give 29, the index the line-weight check refers to.
  Stream s(LayerBits2000(0x3B2, 3, 5));
  f.reader.ReadData(s.cursor);
  EXPECT_EQ(f.model->GetName(), "WALLS");
  EXPECT_TRUE(f.model->GetIsPlotting());
  EXPECT_EQ(f.model->GetLineWeight(), -1.0);  // index 29: by layer
  EXPECT_FALSE(f.model->GetVisible());         // off
  EXPECT_EQ(f.model->GetFlags(), 0);
  EXPECT_EQ(f.model->GetColor(), IntToColor(3));
  // The handle is only stored here; turning it into a line type happens later, in References.
  EXPECT_EQ(f.reader.LTypeHandle, 0x16u);

  Fixture<TdwgLayer, TsgDXFLayer> g(acR2000);
  // Clearing 0x10 flips plotting to false and clearing 0x2 makes the layer shown, while the line
  // weight index stays 29.
  Stream t(LayerBits2000(0x3A0, 1, 4));  // not plotting bit clear, shown
  g.reader.ReadData(t.cursor);
  EXPECT_TRUE(g.model->GetVisible());
  EXPECT_FALSE(g.model->GetIsPlotting());
  // With code 4 in the line-type slot, LTypeHandle stays 0, so the reader takes only a code-5
  // handle for it.
  EXPECT_EQ(g.reader.LTypeHandle, 0u) << "a line-type handle of code 4 names no line type";
}

TEST(DwgTables, LayerStateBitsBecomeTheTableFlags) {
  struct Case {
    int state;  // file bits: 1 frozen, 2 off, 4 frozen in new viewports, 8 locked
    std::uint8_t flags;
    bool visible;
  };
  // Worked case: state 15 sets all four bits. Frozen, frozen in new viewports and locked give 1 |
  // 2 | 4 = 7, while off only clears visibility and adds nothing to the flags.
  const Case cases[] = {{0, 0, true},  {1, 1, true},  {2, 0, false},
                        {4, 2, true},  {8, 4, true},  {15, 7, false}};
  for (const Case& c : cases) {
    // 2000: the state in the low bits of the values.
    Fixture<TdwgLayer, TsgDXFLayer> f(acR2000);
    Stream s(LayerBits2000(c.state, 7, 5));
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.model->GetFlags(), c.flags) << "2000 state " << c.state;
    EXPECT_EQ(f.model->GetVisible(), c.visible) << "2000 state " << c.state;
    // Locked and frozen have their own getters besides the flags, and both must agree with the
    // same state bits.
    EXPECT_EQ(f.model->GetLocked(), (c.state & 8) != 0);
    EXPECT_EQ(f.model->GetFrozen(), (c.state & 1) != 0);

    // R14: four bits in the same order.
    Bits b;
    // R14 stores the four states as separate bits in the same order as the 2000 word, so one table
    // serves both versions.
    b.entry(acR14, "L").b(c.state & 1).b(c.state & 2).b(c.state & 4).b(c.state & 8).bs(7);
    // The R14 handle list has no reactor and no plot-style handle, so the line type is the code-5
    // handle right after the xref block's.
    b.h(4, 0x2).h(3, 0x9).h(5, 0).h(5, 0x16);
    Fixture<TdwgLayer, TsgDXFLayer> g(acR14);
    Stream t(b);
    g.reader.ReadData(t.cursor);
    EXPECT_EQ(g.model->GetFlags(), c.flags) << "R14 state " << c.state;
    EXPECT_EQ(g.model->GetVisible(), c.visible) << "R14 state " << c.state;
    EXPECT_EQ(g.reader.LTypeHandle, 0x16u);
  }
}

TEST(DwgTables, LayerHandleWalkEndsAtTheObjectEnd) {
  // No handle of code 5 before the object ends: the layer keeps what it read and takes no line
  // type from the bytes that follow the object.
  Bits b;
  b.entry(acR2000, "A").bs(0).bs(1).h(4, 2).h(3, 9);
  // The object's end is recorded before the extra handles are written, so these handles lie past
  // DataEnd.
  const std::uint64_t end = b.size();
  // If the walk ran past DataEnd, these handles would hand the layer 0x16 as its line type.
  b.h(5, 0).h(5, 0xF).h(5, 0x16);
  Fixture<TdwgLayer, TsgDXFLayer> f(acR2000);
  Stream s(b);
  // DataEnd is a bit count, the same unit Bits::size returns.
  f.reader.DataEnd = end;
  f.reader.ReadData(s.cursor);
  EXPECT_EQ(f.model->GetName(), "A");
  EXPECT_EQ(f.reader.LTypeHandle, 0u);

  // Without a known end the stream's end stops the walk.
  Bits c;
  // Nothing follows the dictionary handle here, so the stream runs out before any code-5 handle.
  c.entry(acR2000, "B").bs(0).bs(1).h(4, 2).h(3, 9);
  Fixture<TdwgLayer, TsgDXFLayer> g(acR2000);
  Stream t(c);
  g.reader.ReadData(t.cursor);
  EXPECT_EQ(g.model->GetName(), "B");
  EXPECT_EQ(g.reader.LTypeHandle, 0u);
}

// ---------------------------------------------------------------------------------------------

struct Dash {
  // Negative lengths are written as they are, such as -0.5 for a gap, and read back unchanged.
  double length;
  // For a text dash this field carries the byte offset of its text in the strings area, not a
  // shape.
  int shape;
  int flags;
  double rotation;
};

// Each dash is written as length, shape field, two raw offsets (0.5 and -0.25), scale 0.1,
// rotation and flags. The strings area is then padded to 256 bytes, and one code-5 style handle
// follows for each dash.
Bits LTypeBits(TsgDWGVersion v, const std::vector<Dash>& dashes, const std::vector<std::uint8_t>& area) {
  Bits b;
  b.entry(v, "DASHTEXT").tv("text line").bd(2.0).rc(65).rc(static_cast<std::uint8_t>(dashes.size()));
  for (const Dash& d : dashes) {
    b.bd(d.length).bs(d.shape).rd(0.5).rd(-0.25).bd(0.1).bd(d.rotation).bs(d.flags);
  }
  std::vector<std::uint8_t> full = area;
  // The area is padded to a fixed 256 bytes so the handles start where the reader expects them,
  // whatever texts the test supplies.
  full.resize(256, 0);
  b.raw_bytes(full);
  b.h(4, 5).h(3, 9).h(5, 0);
  // Only the first dash gets a style handle (0x11); the rest get null handles.
  for (std::size_t i = 0; i < dashes.size(); ++i) b.h(5, i == 0 ? 0x11 : 0);
  return b;
}

TEST(DwgTables, LineTypeDashesAndTheirTexts) {
  // Text offsets in this area: "AB" at 0 and "CDE" at 6. The "xy" at 3 is never pointed to.
  const std::vector<std::uint8_t> area = {'A', 'B', 0, 'x', 'y', 0, 'C', 'D', 'E', 0};
  Fixture<TdwgLType, TsgDXFLineType> f(acR2000);
  // Flags 2 mark text dashes, whose shape fields 0 and 6 select "AB" and "CDE". Flags 4 marks a
  // shape dash that keeps 131, and flags 0 marks a plain gap.
  Stream s(LTypeBits(acR2000, {{1.0, 0, 2, kPi / 2}, {-0.5, 0, 0, 0.0}, {0.0, 6, 2, 0.0}, {0.0, 131, 4, 0.0}},
                     area));
  f.reader.ReadData(s.cursor);
  EXPECT_EQ(f.model->GetName(), "DASHTEXT");
  TsgLines* lines = f.model->GetLines();
  ASSERT_EQ(lines->Count(), 4u);
  const TsgLineTypeElement& first = lines->Element(0);
  EXPECT_EQ(first.Text, "AB");
  EXPECT_EQ(first.ShapeNumber, 0);
  // The kPi / 2 radians written for the first dash comes back as 90 degrees.
  EXPECT_DOUBLE_EQ(first.Rotation, 90.0);
  EXPECT_DOUBLE_EQ(first.XOffset, 0.5);
  EXPECT_DOUBLE_EQ(first.YOffset, -0.25);
  EXPECT_DOUBLE_EQ(first.Scale, 0.1);
  EXPECT_EQ(first.StyleHandle, 0x11u);
  EXPECT_DOUBLE_EQ(lines->Element(1).Length, -0.5);
  EXPECT_TRUE(lines->Element(1).Text.empty());
  // A second text dash takes the text at its own offset of the strings area.
  EXPECT_EQ(lines->Element(2).Text, "CDE");
  // After its text is taken, the text dash's shape number reads as 0 rather than the offset 6.
  EXPECT_EQ(lines->Element(2).ShapeNumber, 0);
  // A shape dash keeps its shape number.
  EXPECT_EQ(lines->Element(3).ShapeNumber, 131);
  EXPECT_TRUE(lines->Element(3).Text.empty());
}

// From 2007 on the strings area holds 512 bytes of UTF-16 texts, and is there only when a dash
// carries text; each text dash takes the text at its own offset.
TEST(DwgTables, LineTypeTextsOf2007AreUtf16InAnAreaOf512Bytes) {
  // "Hi" sits at byte 0 as UTF-16, low byte first, ended by a zero code unit; the second text
  // starts at byte 300.
  std::vector<std::uint8_t> area = {'H', 0, 'i', 0, 0, 0};
  area.resize(300, 0);
  // Each UTF-16 unit is pushed low byte first, the order rs also uses.
  for (const char16_t c : std::u16string(u"측점")) {
    area.push_back(static_cast<std::uint8_t>(c));
    area.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  // The area must be exactly 512 bytes; the marker check below fails if the reader takes more or
  // fewer.
  area.resize(512, 0);
  Fixture<TdwgLType, TsgDXFLineType> f(acR2007);
  Bits strings;
  strings.tu(u"LT").tu(u"desc");
  Bits handles;
  // After the two leading handles come one style handle per dash: 0x20 for the first and 0x21 for
  // the second.
  handles.h(4, 5).h(5, 0).h(5, 0x20).h(5, 0x21);
  Streams2007 st(f.reader, strings, handles);
  // The header and the description are read from the string stream; the main stream starts at
  // the reactor count.
  Bits data;
  // The main stream holds a dash count of 2 here; name and description come only from the string
  // stream set up above.
  data.bl(0).b(1).bs(0).bd(0.0).rc(65).rc(2);
  data.bd(0.0).bs(0).rd(0.0).rd(0.0).bd(1.0).bd(0.0).bs(2);
  // The second text dash's shape field, 300, is the byte offset of its text in the 512-byte area.
  data.bd(0.0).bs(300).rd(0.0).rd(0.0).bd(1.0).bd(0.0).bs(2);
  data.raw_bytes(area).marker();
  Stream s(data);
  f.reader.ReadData(s.cursor);
  EXPECT_TRUE(s.AtMarker());
  EXPECT_EQ(f.model->GetName(), "LT");
  ASSERT_EQ(f.model->GetLines()->Count(), 2u);
  EXPECT_EQ(f.model->GetLines()->Element(0).Text, "Hi");
  EXPECT_EQ(f.model->GetLines()->Element(0).StyleHandle, 0x20u);
  // The expected text goes through cp949, so the reader's output is compared in that conversion's
  // form of the same two characters.
  EXPECT_EQ(f.model->GetLines()->Element(1).Text, cp949("측점"));
  EXPECT_EQ(f.model->GetLines()->Element(1).StyleHandle, 0x21u);

  // Without a text dash no strings area follows the dashes.
  Fixture<TdwgLType, TsgDXFLineType> g(acR2007);
  Bits handles2;
  handles2.h(4, 5).h(5, 0).h(5, 0x20);
  Streams2007 st2(g.reader, strings, handles2);
  Bits plain;
  // A single dash with flags 0 is followed directly by the marker, so reading any strings area
  // would consume it and fail AtMarker.
  plain.bl(0).b(1).bs(0).bd(0.0).rc(65).rc(1).bd(1.0).bs(0).rd(0.0).rd(0.0).bd(1.0).bd(0.0).bs(0).marker();
  Stream t(plain);
  g.reader.ReadData(t.cursor);
  EXPECT_TRUE(t.AtMarker());
  ASSERT_EQ(g.model->GetLines()->Count(), 1u);
  EXPECT_TRUE(g.model->GetLines()->Element(0).Text.empty());
}

// ---------------------------------------------------------------------------------------------

Bits StyleBits(int vertical, int shapeFile) {
  Bits b;
  b.entry(acR2000, "ROMANS").b(vertical).b(shapeFile);
  // Fixed height 2.5, width factor 0.8, oblique kPi / 12, generation flags 2, last height 3.5,
  // then the primary and big font names.
  b.bd(2.5).bd(0.8).bd(kPi / 12).rc(2).bd(3.5).tv("romans.shx").tv("whgtxt.shx");
  b.h(4, 3).h(4, 7).h(3, 0x9);
  return b;
}

TEST(DwgTables, StyleFlagsFieldsAndFonts) {
  struct Case {
    int vertical, shapeFile;
    std::uint8_t flags;
  };
  // The vertical and shape-file bits map to kVerticalBit and kNoNameBit independently; the fourth
  // case shows they combine by OR.
  for (const Case c : {Case{0, 0, 0}, Case{1, 0, TsgDXFStyle::kVerticalBit}, Case{0, 1, TsgDXFStyle::kNoNameBit},
                       Case{1, 1, TsgDXFStyle::kVerticalBit | TsgDXFStyle::kNoNameBit}}) {
    Fixture<TdwgStyle, TsgDXFStyle> f(acR2000);
    Stream s(StyleBits(c.vertical, c.shapeFile));
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.model->GetFlags(), c.flags);
    EXPECT_EQ(f.model->GetVertical(), c.vertical != 0);
    EXPECT_EQ(f.model->GetName(), "ROMANS");
    EXPECT_FLOAT_EQ(static_cast<float>(f.model->GetFixedHeight()), 2.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(f.model->GetWidthFactor()), 0.8f);
    // kPi / 12 radians reads as 15 degrees, within a small tolerance for the conversion.
    EXPECT_NEAR(f.model->GetObliqueAngle(), 15.0, 1e-5);
    EXPECT_EQ(f.model->GetTextGenFlags(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(f.model->GetLastHeightUsed()), 3.5f);
    EXPECT_EQ(f.model->GetPrimaryFont(), "romans.shx");
    EXPECT_EQ(f.model->GetBigFont(), "whgtxt.shx");
  }
}

TEST(DwgTables, StyleExtendedDataGivesFaceAndFontStyle) {
  struct Case {
    std::uint32_t value;
    TFontStyles style;
  };
  // Only bit 0x1000000 (italic) and bit 0x2000000 (bold) of the long matter. 0x22 has neither and
  // gives no style.
  for (const Case c : {Case{0x3000000, static_cast<TFontStyles>(fsItalic | fsBold)}, Case{0x1000000, fsItalic},
                       Case{0x2000000, fsBold}, Case{0x22, 0}}) {
    // A control byte, then the face name, then the long and a short.
    Bits y;
    // The leading bytes and the 30 are written as fixed values; the test checks only the face name
    // and the style taken from the long.
    y.rc(2).rc(0).rc(0).rc(5).rs(30);
    for (const char ch : std::string("Arial")) y.rc(static_cast<std::uint8_t>(ch));
    // Bytes 71 and 70 come right before the long and the short, and the long alone decides the
    // font style.
    y.rc(71).rl(c.value).rc(70).rs(1);
    Fixture<TdwgStyle, TsgDXFStyle> f(acR2000);
    Stream s(y);
    // The reader is given the whole buffer, bits 0 to y.size(), as the extended-data range.
    f.reader.ReadExtendedData(s.cursor, 0, y.size());
    EXPECT_EQ(f.model->GetFontName(), "Arial");
    EXPECT_EQ(f.model->GetFontStyle(), c.style) << std::hex << c.value;
  }
  // An empty string ends the walk: what follows is not taken.
  Bits z;
  // If the long 0x3000000 were read, the style would be italic and bold; the expected 0 shows the
  // walk stopped before it.
  z.rc(0).rc(0).rs(30).rc(71).rl(0x3000000);
  Fixture<TdwgStyle, TsgDXFStyle> f(acR2000);
  Stream s(z);
  f.reader.ReadExtendedData(s.cursor, 0, z.size());
  EXPECT_EQ(f.model->GetFontStyle(), 0);
}

// ---------------------------------------------------------------------------------------------

Bits DimStyleBits(TsgDWGVersion v, int tad) {
  // The layout depends on the version. Before 2000, 78 flag bits and the vertical position as an
  // RC come first. From 2000 on, two texts come first, and the vertical position follows later as
  // a BS. Both versions end in the same handle list.
  Bits b;
  b.entry(v, "ISO-25");
  if (v < acR2000) {
    for (int i = 0; i < 78; ++i) b.b(i % 3 == 0);
    b.rc(static_cast<std::uint8_t>(tad)).bss(6, 2);
  } else {
    b.tv("<>mm").tv("");
  }
  // Scale 1.5, arrow size 2.5, extension offset 0.625 and extension 1.25 come from this run of
  // doubles.
  b.bd(1.5).bd(2.5).bd(0.625).bd(3.75).bd(1.25).bds(3, 0.5).bd(0.0);
  if (v >= acR2007) b.bds(2).bs(0).bs(0).bl(0x00C2FF00).rc(0);
  if (v >= acR2000) b.bits("101010").bs(tad).bs(8).bs(0);
  if (v >= acR2007) b.bs(0);
  // Text height 2.5, centre mark 2.5 and text offset 0.625 come from this run.
  b.bd(2.5).bd(2.5).bds(3, 1.0).bds(2, 0.0).bd(0.625);
  if (v < acR2000) {
    for (int i = 0; i < 5; ++i) b.tv("x");
  } else {
    b.bd(0.0).b(1).bs(2).bits("0101");
    if (v >= acR2004) {
      // From 2004 on, each of the three colours is a BS, a BL and an RC.
      for (int i = 0; i < 3; ++i) b.bs(0).bl(0xC2000000).rc(0);  // colours
      b.bss(11, 3);
    } else {
      b.bss(14, 3);
    }
    b.bits("11").bss(4, 4).b(0);
  }
  b.bs(1).bs(2).bs(3).b(1);
  // The text style is the second code-5 handle (0x11); the null one before it must be skipped.
  b.h(4, 0xA).h(4, 0xB).h(3, 0xC).h(5, 0).h(5, 0x11);
  return b;
}

TEST(DwgTables, DimensionStyleValuesAndTextStyleHandle) {
  for (const TsgDWGVersion v : {acR14, acR2000, acR2004}) {
    Fixture<TdwgDimStyle, TsgDXFDimensionStyle> f(v);
    Stream s(DimStyleBits(v, 1));
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.model->GetName(), "ISO-25") << v;
    EXPECT_DOUBLE_EQ(f.model->GetScale(), 1.5);
    EXPECT_DOUBLE_EQ(f.model->GetArrowSize(), 2.5);
    EXPECT_DOUBLE_EQ(f.model->GetExtLineOffset(), 0.625);
    EXPECT_DOUBLE_EQ(f.model->GetExtLineExt(), 1.25);
    EXPECT_DOUBLE_EQ(f.model->GetTextHeight(), 2.5);
    EXPECT_DOUBLE_EQ(f.model->GetSizeCenterMark(), 2.5);
    EXPECT_DOUBLE_EQ(f.model->GetTextOffset(), 0.625);
    EXPECT_EQ(f.model->GetTextPosVert(), pvAbove);
    EXPECT_EQ(f.reader.TextStyleHandle, 0x11u) << v;
    // Bits left must equal only the byte padding. If the writer produced 1001 bits, the 126 bytes
    // hold 1008, so exactly 7 bits remain unread.
    EXPECT_EQ(s.cursor.BitsLeft(), s.data.size() * 8 - DimStyleBits(v, 1).size()) << "read to the end, " << v;
  }
}

// ---------------------------------------------------------------------------------------------

Bits VPortBits(TsgDWGVersion v, const std::string& name) {
  Bits b;
  b.entry(v, name);
  // View height 200 and width 300 give an aspect ratio of 300 / 200 = 1.5. The twist of kPi / 6
  // reads as 30 degrees.
  b.bd(200.0).bd(300.0).rd2(10.0, 20.0).bd3(1.0, 2.0, 3.0).bd3(0.0, 0.0, 1.0).bd(kPi / 6);
  b.bds(3, 0.0).bits("0000");
  if (v >= acR2000) b.rc(0);
  // The BS of 1000 is the circle zoom percent checked below.
  b.rd2(0.0, 0.0).rd2(1.0, 1.0).b(0).bs(1000);
  if (v >= acR2000) {
    b.bits("0000").rd2(10.0, 10.0).bits("00").bs(0).bd(0.0).rd2(0.0, 0.0).rd2(1.0, 1.0).b(0);
    // The 1 turns on the per-viewport UCS, followed by the UCS origin, X direction and Y
    // direction.
    b.b(1).bd3(5.0, 6.0, 7.0).bd3(1.0, 0.0, 0.0).bd3(0.0, 1.0, 0.0);
  }
  return b;
}

TEST(DwgTables, VPortView) {
  for (const TsgDWGVersion v : {acR14, acR2000}) {
    Fixture<TdwgVPort, TsgDXFVport> f(v);
    Stream s(VPortBits(v, "*Active"));
    f.reader.ReadData(s.cursor);
    // The name is written as "*Active" and read back upper-cased.
    EXPECT_EQ(f.model->GetName(), "*ACTIVE");
    EXPECT_DOUBLE_EQ(f.model->GetViewHeight(), 200.0);
    EXPECT_DOUBLE_EQ(f.model->GetAspectRatio(), 1.5);
    EXPECT_EQ(f.model->GetViewCenter(), (TFPoint{10.0, 20.0, 0.0}));
    EXPECT_EQ(f.model->GetViewTarget(), (TFPoint{1.0, 2.0, 3.0}));
    EXPECT_NEAR(f.model->GetViewTwistAngle(), 30.0f, 1e-4);
    EXPECT_EQ(f.model->GetCircleZoomPercent(), 1000);
    if (v >= acR2000) {
      EXPECT_EQ(f.model->GetUCSVP(), 1);
      EXPECT_EQ(f.model->GetUCSOrigin(), (TFPoint{5.0, 6.0, 7.0}));
      EXPECT_EQ(f.model->GetUCSYDir(), (TFPoint{0.0, 1.0, 0.0}));
    }
  }
}

// ---------------------------------------------------------------------------------------------

Bits MLStyleBits(TsgDWGVersion v, int flags) {
  // Before 2000 a raw long comes first, and from 2004 each colour carries an extra BL and RC. Each
  // element is written as offset, colour i + 1 and line-type index i.
  Bits b;
  if (v < acR2000) b.rl(0);
  b.bl(0);
  if (v >= acR2004) b.b(1);
  b.tv("TRIPLE").tv("three lines").bs(flags).bs(5);
  if (v >= acR2004) b.bl(0).rc(0);
  b.bd(kPi / 2).bd(kPi / 2).rc(3);
  const double offsets[] = {0.5, 0.0, -0.5};
  for (int i = 0; i < 3; ++i) {
    // The line-type index i written here is resolved by position in the line-type list, as the
    // last test shows.
    b.bd(offsets[i]).bs(i + 1);
    if (v >= acR2004) b.bl(0).rc(0);
    b.bs(i);
  }
  return b;
}

TEST(DwgTables, MultilineStyleElementsFlagsAndOrder) {
  struct Case {
    TsgDWGVersion version;
    double firstOffset;
  };
  // File order in every version: a multiline's lines come in that order.
  for (const Case c : {Case{acR14, 0.5}, Case{acR2000, 0.5}, Case{acR2004, 0.5}, Case{acR2007, 0.5}}) {
    Fixture<TdwgMLStyle, TsgMLineStyle> f(c.version);
    Bits strings;
    strings.tu(u"TRIPLE").tu(u"three lines");
    Bits none;
    Streams2007 st(f.reader, strings, none);
    Bits b = MLStyleBits(c.version, 1 | 64 | 512 | 4);
    if (c.version >= acR2007) {
      // Texts come from the string stream.
      b = Bits();
      // From 2007 on the name and description come from the string stream, so this main-stream
      // layout has no texts.
      b.bl(0).b(1).bs(1 | 64 | 512 | 4).bs(5).bl(0).rc(0).bd(0.0).bd(0.0).rc(3);
      const double offsets[] = {0.5, 0.0, -0.5};
      for (int i = 0; i < 3; ++i) b.bd(offsets[i]).bs(i + 1).bl(0).rc(0).bs(i);
    }
    Stream s(b);
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.model->GetName(), "TRIPLE");
    EXPECT_EQ(f.model->GetStyleFlags(), 2 | 32 | 1024 | 4) << "pairs exchanged, other bits kept";
    ASSERT_EQ(f.model->GetCount(), 3);
    // Offsets come back in file order, 0.5, 0.0, -0.5, with nothing reversed in any version.
    EXPECT_DOUBLE_EQ(f.model->GetEntry(0)->GetOffset(), c.firstOffset) << c.version;
    EXPECT_DOUBLE_EQ(f.model->GetEntry(1)->GetOffset(), 0.0);
    EXPECT_DOUBLE_EQ(f.model->GetEntry(2)->GetOffset(), -c.firstOffset);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(DwgTables, LineTypeListTakesOnlyListedHandles) {
  Bits b;
  // Only code-2 handles enter the list; the code-3 ones are passed over. The 0x100000017 handle is
  // stored as 0x17 in the 32-bit list.
  b.bl(0).bs(3).h(4, 0).h(3, 0x9).h(2, 0x14).h(2, 0x15).h(3, 0x16).h(2, 0x100000017ULL).h(3, 0x18);
  Fixture<TdwgLTControl, TsgDXFSeqend> f(acR2000);
  Stream s(b);
  f.reader.ReadData(s.cursor);
  EXPECT_EQ(f.reader.LineTypes, (std::vector<std::uint32_t>{0x14, 0x15, 0x17}));

  // A count larger than the handles present ends at the object's end.
  Bits c;
  // The count says 30000, but only two handles exist, so DataEnd stops the loop after 0x14 and
  // 0x15.
  c.bl(0).bs(30000).h(2, 0x14).h(2, 0x15);
  Fixture<TdwgLTControl, TsgDXFSeqend> g(acR2000);
  Stream t(c);
  g.reader.DataEnd = c.size();
  g.reader.ReadData(t.cursor);
  EXPECT_EQ(g.reader.LineTypes.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// References, resolved through a reader whose map holds the objects named.

TEST(DwgTables, FirstActiveVPortBecomesTheDrawingsView) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  dwgtest::MapReader reader(conv);
  std::vector<TsgDXFVport*> read;
  // Two vports share the name *ACTIVE, and the earlier one must win.
  for (const std::string name : {"*ACTIVE", "OTHER", "*ACTIVE"}) {
    TdwgVPort r(acR2000);
    auto* vp = new TsgDXFVport();
    vp->SetName(name);
    r.Entity = vp;
    // References runs before the vport is added to the owner the reader returns, the same order
    // each object follows here.
    r.References(reader);
    r.GetOwner(reader)->AddEntity(vp);
    read.push_back(vp);
  }
  // The later *ACTIVE does not replace the first as the drawing's active vport.
  EXPECT_EQ(conv.GetActiveVPort(), read[0]);
}

TEST(DwgTables, TableReferencesResolveOnlyToTheirClass) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  dwgtest::MapReader reader(conv);
  auto* dashed = new TsgDXFLineType();
  dashed->SetName("DASHED");
  conv.GetSection(csLTypes)->AddEntity(dashed);
  // Put maps a handle to an object, and References looks handles up through this map.
  reader.Put(0x16, dashed);
  auto* standard = new TsgDXFStyle();
  conv.GetSection(csStyles)->AddEntity(standard);
  reader.Put(0x11, standard);
  auto* other = new TsgDXFLayer();
  conv.GetSection(csLayers)->AddEntity(other);
  reader.Put(0x20, other);

  struct LayerCase {
    std::uint64_t handle;
    TsgDXFLineType* expected;
  };
  // 0x16 maps to a line type and resolves. 0x20 maps to a layer and 0x77 is not mapped; both
  // resolve to nullptr.
  for (const LayerCase c : {LayerCase{0x16, dashed}, LayerCase{0x20, nullptr}, LayerCase{0x77, nullptr}}) {
    TdwgLayer r(acR2000);
    TsgDXFLayer layer;
    r.Entity = &layer;
    r.LTypeHandle = c.handle;
    r.References(reader);
    EXPECT_EQ(layer.GetLineType(), c.expected) << std::hex << c.handle;
  }

  TdwgDimStyle d(acR2000);
  TsgDXFDimensionStyle ds;
  d.Entity = &ds;
  d.TextStyleHandle = 0x11;
  d.References(reader);
  EXPECT_EQ(ds.GetTextStyle(), standard);
  // A second References call with a wrong-class handle also clears the earlier resolved style.
  d.TextStyleHandle = 0x16;  // a line type is no text style
  d.References(reader);
  EXPECT_EQ(ds.GetTextStyle(), nullptr);

  // Dash styles: a style handle gives the style, anything else none.
  TdwgLType l(acR2000);
  TsgDXFLineType lt;
  l.Entity = &lt;
  TsgLineTypeElement text;
  text.StyleHandle = 0x11;
  lt.GetLines()->Add(text);
  TsgLineTypeElement wrong;
  wrong.StyleHandle = 0x20;
  lt.GetLines()->Add(wrong);
  l.References(reader);
  EXPECT_EQ(lt.GetLines()->Element(0).Style, standard);
  // 0x20 maps to a layer, so the dash gets no style.
  EXPECT_EQ(lt.GetLines()->Element(1).Style, nullptr);
}

TEST(DwgTables, MultilineStyleLineTypesByListPosition) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  dwgtest::MapReader reader(conv);
  TsgDXFLineType* types[2];
  for (int i = 0; i < 2; ++i) {
    types[i] = new TsgDXFLineType();
    conv.GetSection(csLTypes)->AddEntity(types[i]);
    reader.Put(0x30 + static_cast<std::uint64_t>(i), types[i]);
  }
  // The line-type list: handles of code 2 only.
  Bits list;
  // The list holds two line types, 0x30 and 0x31; the trailing code-3 0x15 is not in it.
  list.bl(0).bs(2).h(4, 0).h(3, 0x9).h(2, 0x30).h(2, 0x31).h(3, 0x15);
  TdwgLTControl control(acR2000);
  TsgDXFSeqend placeholder;
  control.Entity = &placeholder;
  Stream ls(list);
  control.ReadData(ls.cursor);
  control.References(reader);
  // The control object resolves to no owner through this reader.
  EXPECT_EQ(control.GetOwner(reader), nullptr);

  // Elements with indexes 0, 1, 2 in the file.
  Fixture<TdwgMLStyle, TsgMLineStyle> f(acR2000);
  Stream s(MLStyleBits(acR2000, 0));
  f.reader.ReadData(s.cursor);
  // Element indexes 0, 1 and 2 are looked up by position in the list the control read above: 0x30,
  // 0x31, then nothing.
  f.reader.References(reader);
  ASSERT_EQ(f.model->GetCount(), 3);
  EXPECT_EQ(f.model->GetEntry(0)->GetLineType(), types[0]);
  EXPECT_EQ(f.model->GetEntry(1)->GetLineType(), types[1]);
  EXPECT_EQ(f.model->GetEntry(2)->GetLineType(), nullptr) << "index 2 is past the list";
  EXPECT_DOUBLE_EQ(f.model->GetEntry(0)->GetOffset(), 0.5);
}

}  // namespace
}  // namespace quorvi
