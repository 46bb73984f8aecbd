// The DWG readers of texts, attributes, shapes, multiline texts and tolerances, on hand-built
// entity data of R14, 2000 and 2004.
#include <gtest/gtest.h>

#include <numbers>
#include <sstream>
#include <string>

#include "cad/formats/dwg/dwg_converter.h"
#include "cad/formats/dwg/dwg_read_texts.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/mtext.h"
#include "cad/model/shapes.h"
#include "cad/model/text.h"
#include "cad/model/tolerances.h"
#include "dwg_entity_bits.h"

namespace quorvi {
namespace {

using dwgtest::BitSource;
using dwgtest::EntityBits;
using dwgtest::ExpectPoint;
using dwgtest::ReadEntity;

TEST(DwgReadTexts, TextOf2000WithEveryOptionalFieldAbsentKeepsTheModelDefaults) {
  EntityBits bits;
  // Data flags 0xFF mark every optional field absent, so only the insertion point, extrusion,
  // thickness, height 2.5 and "ABC" are stored, and the reader must leave the other fields at
  // their model defaults.
  bits.rc(0xFF).rd2(10, 20).be(0, 0, 1).bt(0.0).rd(2.5).tv("ABC").marker();
  TsgDXFText text;
  // The width factor is taken from a fresh model text before the read, so the test compares
  // against the model's own default rather than a fixed number.
  const float xscale = text.GetXScale();
  ReadEntity<TdwgText>(acR2000, bits, text);
  ExpectPoint(text.GetPoint(), 10, 20, 0);
  // With no alignment point stored, the second point is expected to repeat the insertion point
  // (10, 20, 0).
  ExpectPoint(text.GetPoint1(), 10, 20, 0);
  EXPECT_DOUBLE_EQ(text.GetHeight(), 2.5);
  EXPECT_EQ(text.GetText(), "ABC");
  EXPECT_EQ(text.GetRotation(), 0.0f);
  EXPECT_EQ(text.GetOblique(), 0.0f);
  EXPECT_EQ(text.GetXScale(), xscale);
  EXPECT_EQ(text.GetGeneration(), 0);
  EXPECT_EQ(text.GetHJustification(), 0);
  EXPECT_EQ(text.GetVJustification(), 0);
}

TEST(DwgReadTexts, TextOf2000WithEveryFieldPresent) {
  EntityBits bits;
  // Flags 0x00 make every optional field follow. Elevation 3.0 comes first, and each dd is coded
  // against the default given as its second argument, here the insertion point's coordinates. That
  // gives the alignment point (15, 20), lifted to z 3.
  bits.rc(0x00).rd(3.0).rd2(10, 20).dd(15, 10).dd(20, 20).be(0, 0, 1).bt(1.0);
  // The angles are stored in radians and read back in degrees: pi/12 gives an oblique of 15 and
  // pi/2 a rotation of 90. The remaining reals are height 2.0 and width factor 0.8.
  bits.rd(std::numbers::pi / 12).rd(std::numbers::pi / 2).rd(2.0).rd(0.8).tv("%%c100");
  // Generation 2, horizontal justification 1 and vertical justification 3, in that order.
  bits.bs(2).bs(1).bs(3).marker();
  TsgDXFText text;
  ReadEntity<TdwgText>(acR2000, bits, text);
  ExpectPoint(text.GetPoint(), 10, 20, 3);
  ExpectPoint(text.GetPoint1(), 15, 20, 3);
  EXPECT_NEAR(text.GetOblique(), 15.0f, 1e-4);
  EXPECT_NEAR(text.GetRotation(), 90.0f, 1e-4);
  EXPECT_FLOAT_EQ(text.GetXScale(), 0.8f);
  EXPECT_EQ(text.GetGeneration(), 2);
  EXPECT_EQ(text.GetHJustification(), 1);
  EXPECT_EQ(text.GetVJustification(), 3);
  // Only inequality is checked, so the exact form the model gives the diameter code stays the
  // model's choice.
  EXPECT_NE(text.GetText(), "%%c100");  // the model maps the diameter code
}

TEST(DwgReadTexts, TextOfR14PointsLieInThePlaneOfTheElevation) {
  EntityBits bits;
  // R14 stores the elevation (5.0) as a plain double before the two points. Both 2D points take it
  // as their z. Extrusion, thickness, oblique and rotation follow, then height 1.5, width 1.0 and
  // the text.
  bits.bd(5.0).rd2(1, 2).rd2(3, 4).bd3(0, 0, 1).bd(0.0).bd(0.0).bd(0.0).bd(1.5).bd(1.0).tv("R14");
  bits.bs(0).bs(2).bs(0).marker();
  TsgDXFText text;
  ReadEntity<TdwgText>(acR14, bits, text);
  ExpectPoint(text.GetPoint(), 1, 2, 5);
  ExpectPoint(text.GetPoint1(), 3, 4, 5);
  EXPECT_DOUBLE_EQ(text.GetHeight(), 1.5);
  EXPECT_EQ(text.GetHJustification(), 2);
  EXPECT_EQ(text.GetText(), "R14");
}

// TEXT fields of 2000 with only the insertion point, height and text stored.
EntityBits ShortText(const std::string& value) {
  EntityBits bits;
  // Flags 0xFF, so no elevation, alignment point, angles or justifications follow; callers append
  // the fields of their own entity after the text.
  bits.rc(0xFF).rd2(1, 1).be(0, 0, 1).bt(0.0).rd(1.0).tv(value);
  return bits;
}

TEST(DwgReadTexts, AttributeShowsItsValueAndDefinitionItsTag) {
  {
    EntityBits bits = ShortText("VALUE");
    // After the text come the tag, a zero short and the flags byte 8. The attribute's text and
    // value are both expected to be the text field.
    bits.tv("TAG").bs(0).rc(8).marker();
    TsgDXFAttrib attrib;
    ReadEntity<TdwgAttrib>(acR2000, bits, attrib);
    EXPECT_EQ(attrib.GetText(), "VALUE");
    EXPECT_EQ(attrib.GetValue(), "VALUE");
    EXPECT_EQ(attrib.GetTag(), "TAG");
    EXPECT_EQ(attrib.GetAttFlags(), 8);
  }
  {
    EntityBits bits = ShortText("DEFAULT");
    // A definition adds its prompt after the flags. Its text reports the tag, while its value
    // keeps the stored text "DEFAULT".
    bits.tv("TAG").bs(0).rc(1).tv("Prompt?").marker();
    TsgDXFAttdef attdef;
    ReadEntity<TdwgAttdef>(acR2000, bits, attdef);
    EXPECT_EQ(attdef.GetText(), "TAG");
    EXPECT_EQ(attdef.GetValue(), "DEFAULT");
    EXPECT_EQ(attdef.GetAttFlags(), 1);
  }
}

TEST(DwgReadTexts, ShapeFields) {
  EntityBits bits;
  // Shape order: insertion point, height 2.0, rotation pi (read as 180 degrees), width 0.5,
  // oblique, thickness, shape number 135, extrusion.
  bits.bd3(1, 2, 3).bd(2.0).bd(std::numbers::pi).bd(0.5).bd(0.0).bd(0.0).bs(135).bd3(0, 0, 1).marker();
  TsgDXFShape shape;
  ReadEntity<TdwgShape>(acR2000, bits, shape);
  ExpectPoint(shape.GetPoint(), 1, 2, 3);
  EXPECT_DOUBLE_EQ(shape.GetHeight(), 2.0);
  EXPECT_NEAR(shape.GetRotation(), 180.0f, 1e-4);
  EXPECT_FLOAT_EQ(shape.GetXScale(), 0.5f);
  EXPECT_EQ(shape.GetShapeNumber(), 135);
}

// MTEXT fields up to the text.
EntityBits MTextHead(TsgDWGVersion version, const std::string& value) {
  EntityBits bits;
  bits.bd3(5, 6, 0).bd3(0, 0, 1).bd3(1, 0, 0).bd(40.0);
  // Only 2007 and later store a rectangle height between the width and the text height; the head
  // must match the version passed to the reader.
  if (version >= acR2007) bits.bd(10.0);
  // Text height 2.5, attachment 7, drawing direction 1, extents height 3.0 and extents width 30.0,
  // then the text.
  bits.bd(2.5).bs(7).bs(1).bd(3.0).bd(30.0).tv(value);
  return bits;
}

TEST(DwgReadTexts, MTextTabAndLineFeedArriveEscaped) {
  // The length 5 is given explicitly so the string holds exactly the tab and the line feed between
  // the letters.
  EntityBits bits = MTextHead(acR2000, std::string("A\tB\nC", 5));
  // Line spacing style 2 and factor 1.5, then one bit before the end marker.
  bits.bs(2).bd(1.5).b(0).marker();
  TsgDXFMText mtext;
  ReadEntity<TdwgMText>(acR2000, bits, mtext);
  EXPECT_EQ(mtext.GetText(), "A^IB^JC");
  ExpectPoint(mtext.GetPoint(), 5, 6, 0);
  ExpectPoint(mtext.GetPoint1(), 1, 0, 0);
  EXPECT_FLOAT_EQ(mtext.GetRectWidth(), 40.0f);
  EXPECT_DOUBLE_EQ(mtext.GetHeight(), 2.5);
  EXPECT_EQ(mtext.GetAlign(), 7);
  EXPECT_EQ(mtext.GetLineSpacingStyle(), 2);
  EXPECT_FLOAT_EQ(mtext.GetLineSpacingFactor(), 1.5f);
}

TEST(DwgReadTexts, MTextOf2004PassesOverABackgroundFill) {
  {
    EntityBits bits = MTextHead(acR2004, "plain");
    // From 2004 a background flags long follows; 0 means no fill fields come after it.
    bits.bs(1).bd(1.0).b(0).bl(0).marker();
    TsgDXFMText mtext;
    ReadEntity<TdwgMText>(acR2004, bits, mtext);
  }
  {
    // Fill on: scale, colour (index, colour word, flags byte) and transparency follow the flags.
    EntityBits bits = MTextHead(acR2004, "filled");
    // Flags 1 bring a fill scale of 1.5, then the colour (index, colour word, flags byte) and the
    // transparency. The text reading back whole shows the reader took exactly these fields.
    bits.bs(1).bd(1.0).b(0).bl(1).bd(1.5).bs(0).bl(0).rc(0).bl(0).marker();
    TsgDXFMText mtext;
    ReadEntity<TdwgMText>(acR2004, bits, mtext);
    EXPECT_EQ(mtext.GetText(), "filled");
  }
}

TEST(DwgReadTexts, ToleranceOfR14HasHeightBeforeThePoints) {
  EntityBits bits;
  // After a leading short, R14 stores the height 3.5 and a gap of 0.0 ahead of the insertion
  // point, x direction and extrusion. The text is kept byte for byte.
  bits.bs(0).bd(3.5).bd(0.0).bd3(1, 2, 0).bd3(1, 0, 0).bd3(0, 0, 1).tv("{\\Fgdt;j}%%v0.1").marker();
  TsgDXFTolerance tolerance;
  ReadEntity<TdwgTolerance>(acR14, bits, tolerance);
  EXPECT_DOUBLE_EQ(tolerance.GetHeight(), 3.5);
  ExpectPoint(tolerance.GetPoint(), 1, 2, 0);
  EXPECT_EQ(tolerance.GetText(), "{\\Fgdt;j}%%v0.1");
}

// Extended data items as stored before 2007.
EntityBits& XString(EntityBits& bits, const std::string& s) {
  // Code 0 opens a string item, followed by a length byte, a code page word and the raw
  // characters.
  bits.rc(0).rc(static_cast<std::uint8_t>(s.size())).rs(949);
  for (const char c : s) bits.rc(static_cast<std::uint8_t>(c));
  return bits;
}
// A short item is group code 70 with a raw 16-bit value; a real item (next line) is code 40 with a
// raw double.
EntityBits& XShort(EntityBits& bits, int v) { return bits.rc(70).rs(static_cast<std::uint16_t>(v)); }
EntityBits& XReal(EntityBits& bits, double v) { return bits.rc(40).rd(v); }

TEST(DwgReadTexts, ToleranceExtendedDataOverrides) {
  EntityBits bits;
  XString(bits, "DSTYLE");
  // Control string code 2 with 0 opens the list that 2 with 1 closes below. Inside it, each short
  // code is followed by its value item.
  bits.rc(2).rc(0);
  XShort(bits, 176);
  XShort(bits, 5);                    // the dimension line colour
  XShort(bits, 147);
  XReal(bits, 0.625);                 // the gap
  XShort(bits, 140);
  XReal(bits, 4.0);                   // the text height
  XShort(bits, 40);
  XReal(bits, 2.0);                   // the overall scale
  // Code 5 carries eight handle bytes with the most significant first, so seven zeros and 0x2A
  // give 0x2A.
  bits.rc(5).rl(0).rc(0).rc(0).rc(0).rc(0x2A);  // a handle, most significant byte first
  bits.rc(2).rc(1);
  const std::uint64_t end = bits.size();
  TsgDXFTolerance tolerance;
  TdwgTolerance reader(acR2000);
  reader.Entity = &tolerance;
  BitSource src(bits);
  // The items are read straight from position 0 up to `end`, with no entity fields before them.
  reader.ReadExtendedData(src.cursor, 0, end);
  EXPECT_EQ(reader.DimlineColor, 5);
  EXPECT_DOUBLE_EQ(reader.Gap, 0.625);
  EXPECT_DOUBLE_EQ(tolerance.GetHeight(), 4.0);
  EXPECT_FLOAT_EQ(tolerance.GetDimScaleOverall(), 2.0f);
  EXPECT_EQ(reader.StyleHandle, 0x2Au);
}

TEST(DwgReadTexts, ToleranceExtendedDataStopsAtAnEmptyStringOrAnUnknownCode) {
  // After code 176 the value item is replaced by the stopper. The short 3 that follows must not be
  // taken as the colour, so the colour stays 0.
  for (const int stopper : {0, 99}) {
    SCOPED_TRACE(stopper);
    EntityBits bits;
    XShort(bits, 176);
    if (stopper == 0) {
      XString(bits, "");
    } else {
      bits.rc(static_cast<std::uint8_t>(stopper));
    }
    XShort(bits, 3);
    TsgDXFTolerance tolerance;
    TdwgTolerance reader(acR2000);
    reader.Entity = &tolerance;
    BitSource src(bits);
    reader.ReadExtendedData(src.cursor, 0, bits.size());
    EXPECT_EQ(reader.DimlineColor, 0);
  }
}

TEST(DwgReadTexts, ToleranceExtendedDataNeverReadsPastItsEnd) {
  EntityBits bits;
  // Code 147 (the gap) followed by the real 0.5; the end passed below falls inside that real.
  XShort(bits, 147);
  XReal(bits, 0.5);
  TsgDXFTolerance tolerance;
  TdwgTolerance reader(acR2000);
  reader.Entity = &tolerance;
  BitSource src(bits);
  // The end cuts the real short: the item is not taken.
  reader.ReadExtendedData(src.cursor, 0, bits.size() - 8);
  EXPECT_DOUBLE_EQ(reader.Gap, 0.0);
}

TEST(DwgReadTexts, ToleranceGapFromExtendedDataAppliesOnlyToR14Drawings) {
  for (const TsgDWGVersion version : {acR14, acR2000}) {
    SCOPED_TRACE(static_cast<int>(version));
    TsgDWGConverter converter;
    std::istringstream empty;
    TdwgReader reader(converter, empty);
    // The version is set on the reader so that References can tell an R14 drawing from a 2000 one.
    reader.SetVersion(version);
    TsgDXFTolerance tolerance;
    TdwgTolerance object(version);
    object.Entity = &tolerance;
    object.Gap = 0.625;
    object.DimlineColor = 5;
    // References copies the gap into the entity only for R14, while the colour 5 reaches it
    // through IntToColor in both versions.
    object.References(reader);
    EXPECT_EQ(tolerance.HasOwnGap(), version == acR14);
    if (version == acR14) { EXPECT_DOUBLE_EQ(tolerance.GetGap(), 0.625); }
    EXPECT_EQ(tolerance.GetDimlineColor(), IntToColor(5));
  }
}

}  // namespace
}  // namespace quorvi
