// Readers of images, wipeouts, OLE frames, modeller solids, multilines and table entities.

#include <gtest/gtest.h>

#include <string>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_read_special.h"
#include "cad/model/acis.h"
#include "cad/model/images.h"
#include "cad/model/multilines.h"
#include "cad/model/ole.h"
#include "cad/model/table_inserts.h"
#include "dwg_annotation_bits.h"

namespace quorvi {
namespace {

using dwgannot::Bits;
using dwgannot::Bytes;
using dwgannot::Source;

TEST(DwgWipeOut, ClipBoundariesOfWipeoutsAndImages) {
  struct Case {
    const char* name;
    TsgDWGVersion version;
    int boundary;
    int points;
  };
  const Case cases[] = {{"rectangle", acR2000, 1, 2}, {"polygon", acR2000, 2, 5}, {"rectangle 2010", acR2010, 1, 2}};
  for (const Case& c : cases) {
    Bits bits;
    // After the leading bl come the insertion point, the u and v vectors, and the 2D size, which
    // comes back with z 0. Then come the flags (7), the clipping bit and three bytes; 2010 adds
    // one more bit before the boundary type.
    bits.bl(0).bd3(1, 2, 0).bd3(0.5, 0, 0).bd3(0, 0.5, 0).rd2(640, 480).bs(7).b(1).rc(50).rc(50).rc(0);
    if (c.version >= acR2010) bits.b(0);
    bits.bs(c.boundary);
    // A boundary type of 1 is a rectangle, which has no point count and exactly two points. Any
    // other type reads a bl count first.
    if (c.boundary != 1) bits.bl(c.points);
    for (int i = 0; i < c.points; ++i) bits.rd2(i, i * 2.0);
    bits.marker();
    for (const bool image : {false, true}) {
      Source src(bits);
      TsgDXFImageEnt imageEnt;
      TsgCADWipeout wipeout;
      TdwgImageEnt imageReader(c.version);
      TdwgWipeOut wipeoutReader(c.version);
      // The image reader and the image entity are used through their wipeout bases, which checks
      // that both read the same layout.
      TdwgWipeOut& reader = image ? imageReader : wipeoutReader;
      TsgCADWipeout& target = image ? imageEnt : wipeout;
      reader.Entity = &target;
      reader.ReadEntityData(src.cursor);
      EXPECT_TRUE(src.AtMarker()) << c.name;
      EXPECT_EQ(target.GetClipPointsCount(), c.points) << c.name;
      EXPECT_EQ(target.GetClipPoint(c.points - 1).Y, (c.points - 1) * 2.0) << c.name;
      EXPECT_EQ(target.GetBoundaryType(), c.boundary);
      EXPECT_EQ(target.GetClipping(), 1);
      EXPECT_EQ(target.GetSize().X, 640.0);
      EXPECT_EQ(target.GetSize().Z, 0.0);
      EXPECT_EQ(target.GetUVector().X, 0.5);
      EXPECT_EQ(target.GetPoint().Y, 2.0);
      EXPECT_EQ(target.GetFlags(), 7u);
    }
  }
}

TEST(DwgOle2Frame, HeaderCornersAndData) {
  for (const int extra : {0, 4}) {
    Bits bits;
    // The bl gives the data size: 128 header bytes plus any extra. In the header, the two bytes
    // and four 3RD corners take 98 bytes, and 22 zeros bring the offset to 120. The header byte
    // sits there, and 7 more zeros complete the 128.
    bits.bs(2).bs(1).bl(128 + extra).rc(0).rc(0);
    bits.rd3(1, 2, 0).rd3(0, 0, 0).rd3(5, 6, 0).rd3(0, 0, 0);
    for (int i = 0; i < 22; ++i) bits.rc(0);
    bits.rc(3);
    for (int i = 0; i < 7; ++i) bits.rc(0);
    const std::uint8_t storage[] = {0xD0, 0xCF, 0x11, 0xE0};
    for (int i = 0; i < extra; ++i) bits.rc(storage[i]);
    // A single byte follows the data and is consumed before the marker.
    bits.rc(0).marker();
    Source src(bits);
    TdwgOLE2Frame reader(acR2000);
    TsgDXFOle2Frame frame;
    reader.Entity = &frame;
    reader.ReadEntityData(src.cursor);
    EXPECT_TRUE(src.AtMarker());
    EXPECT_EQ(frame.GetOleObjectType(), 2);
    EXPECT_EQ(frame.GetPoint().Y, 2.0);
    EXPECT_EQ(frame.GetPoint1().X, 5.0);
    EXPECT_EQ(frame.GetHeaderByte(), 3);
    EXPECT_EQ(frame.GetData().size(), static_cast<std::size_t>(extra)) << "data after the 128-byte header";
  }
}

TEST(DwgAcis, SatBlocksAreKeptUnderTheModelMask) {
  Bits bits;
  // Each text byte is stored as 159 minus the character. The count given is the text plus two raw
  // bytes.
  bits.bb(1).rc(64).bb(1);  // SAT blocks, short version form, the version's last bits
  const std::string plain = "body $-1";
  bits.bl(static_cast<std::int64_t>(plain.size() + 2));
  for (const char c : plain) bits.rc(static_cast<std::uint8_t>(159 - c));
  bits.rc('\t').rc(0x05);  // a tab, and a control byte that is dropped
  // A zero length after the first block ends the SAT data.
  bits.bl(0).marker();
  Source src(bits);
  Tdwg3dSolid reader(acR2000);
  TsgDXF3dSolid solid;
  reader.Entity = &solid;
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  EXPECT_EQ(ACISDecodeText(solid.GetData()), "body $-1 ");
  EXPECT_EQ(solid.GetData().back(), ' ') << "the tab is kept as an unmasked blank";
}

TEST(DwgAcis, OtherVersionFormsKeepNoDataAndSkipToTheHandles) {
  Bits bits;
  bits.bb(1).rc(65);
  for (int i = 0; i < 40; ++i) bits.rc(0x33);
  const std::size_t handles = bits.size();
  bits.marker();
  Source src(bits);
  TdwgRegion reader(acR2000);
  TsgDXFRegion region;
  region.SetData("old");
  reader.Entity = &region;
  // With the object starting at 0 and its bit size set to where the marker begins, the reader
  // jumps over the 40 bytes of an unknown version form. It also clears data the entity held
  // before.
  reader.SetObjectBeginning(0);
  reader.SetBitSize(handles);
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  EXPECT_TRUE(region.GetData().empty());
}

// The record is binary ACIS data; its expected text form is the string asserted in the test below.
Bytes SabRecord() {
  Bytes b;
  b.u8(13).u8(4).text("body").u8(12).i32(-1).u8(4).i32(7).u8(6).f64(1.5);
  b.u8(7).u8(2).text("ab").u8(15).u8(14).u8(8).text("intcurve").u8(21).u8(0).u8(21).u8(0).u8(21).u8(2).u8(21).u8(1);
  b.u8(16).u8(19).f64(1).f64(2).f64(0.25).u8(17);
  return b;
}

TEST(DwgAcis, BinaryDataBecomesText) {
  const std::vector<std::uint8_t> record = SabRecord().get();
  // The second argument is the separator placed between values.
  EXPECT_EQ(DwgSabToSat(std::string(record.begin(), record.end()), ' '),
            "body $-1 7 1.5 2 ab {intcurve- full open periodic 1 } 1 2 0.25 #");
  // A value cut off ends the walk.
  EXPECT_EQ(DwgSabToSat(std::string("\x04\x01\x02", 3), ' '), "");

  Bytes data = SabRecord();
  data.text("End").u8(0x0E).u8(0x02).text("of").u8(0x0E).u8(0x04).text("ACIS").u8(0x0D).u8(0x04).text("data");
  Bits bits;
  // The binary form stops at the End/of/ACIS/data sequence appended to the record. The 1200 bytes
  // placed after the marker therefore stay unread.
  bits.bb(0).rc(64).bb(2).raw_bytes(data.get()).marker();
  for (int i = 0; i < 1200; ++i) bits.rc(0x77);  // more data than the marker needs
  Source src(bits);
  TdwgBody reader(acR2000);
  TsgDXFBody body;
  reader.Entity = &body;
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker()) << "the cursor stands just after the end marker";
  EXPECT_EQ(ACISDecodeText(body.GetData()), "body $-1 7 1.5 2 ab {intcurve- full open periodic 1 } 1 2 0.25 #");
}

TEST(DwgAcis, BinaryDataWithoutEndMarkerStopsAtTheObjectEnd) {
  Bits bits;
  bits.bb(0).rc(64).bb(2);
  // There is no end sequence, so only the bit size set below stops the reader. The 500 bytes after
  // the marker must not be read.
  for (int i = 0; i < 3000; ++i) bits.rc(static_cast<std::uint8_t>(i * 7));
  const std::size_t handles = bits.size();
  bits.marker();
  for (int i = 0; i < 500; ++i) bits.rc(0x11);
  Source src(bits);
  Tdwg3dSolid reader(acR2000);
  TsgDXF3dSolid solid;
  reader.Entity = &solid;
  reader.SetObjectBeginning(0);
  reader.SetBitSize(handles);
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
}

TEST(DwgMLine, VerticesAndTheirParameters) {
  Bits bits;
  // The fields are scale, justification, base point, extrusion, flags (3), two lines per vertex
  // and a vertex count of 2. Each vertex then gives its point, direction and miter, followed, for
  // each line, by a count of segment values and a count of fill values, each count with its
  // values.
  bits.bd(2.0).rc(1).bd3(1, 1, 0).bd3(0, 0, 1).bs(3).rc(2).bs(2);
  for (int v = 0; v < 2; ++v) {
    bits.bd3(v * 10.0, 0, 0).bd3(1, 0, 0).bd3(0, 1, 0);
    bits.bs(2).bd(0.5).bd(1.0).bs(1).bd(9.0);  // line 1: two segment values, one fill value
    bits.bs(0).bs(0);                           // line 2: none
  }
  bits.marker();
  Source src(bits);
  TdwgMLine reader(acR2000);
  TsgCADMLine mline;
  reader.Entity = &mline;
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  EXPECT_EQ(mline.GetScaleFactor(), 2.0);
  EXPECT_EQ(mline.GetJustify(), 1);
  EXPECT_EQ(mline.GetStartPoint().X, 1.0);
  EXPECT_EQ(mline.GetMLineFlags(), 3);
  ASSERT_EQ(mline.GetItemsCount(), 2);
  TsgMVertex* second = mline.GetItem(1);
  EXPECT_EQ(second->GetPoint().X, 10.0);
  EXPECT_EQ(second->GetMiter().Y, 1.0);
  EXPECT_EQ(second->GetPCount(0), 2);
  EXPECT_FLOAT_EQ(second->GetParam(0, 1), 1.0f);
  EXPECT_EQ(second->GetPCount(1), 2) << "an empty list is padded to two values";

  Bits bad;
  // This declares one line and 30000 vertices with no data behind them, which must throw rather
  // than allocate.
  bad.bd(1.0).rc(0).bd3(0, 0, 0).bd3(0, 0, 1).bs(0).rc(1).bs(30000);
  Source bsrc(bad);
  TdwgMLine badReader(acR2000);
  TsgCADMLine other;
  badReader.Entity = &other;
  EXPECT_THROW(badReader.ReadEntityData(bsrc.cursor), EdwgError);
}

TEST(DwgAcadTable, InsertionPointThenTheRestIsSteppedOver) {
  Bits bits;
  bits.bd3(3, 4, 0);
  for (int i = 0; i < 50; ++i) bits.rc(0x42);
  const std::size_t handles = bits.size();
  bits.marker();
  Source src(bits);
  TdwgAcadTable reader(acR2000);
  TsgDXFAcadTable table;
  reader.Entity = &table;
  reader.SetObjectBeginning(0);
  // Only the insertion point is read. The bit size, set to the marker's position, makes the reader
  // step over the 50 bytes after it.
  reader.SetBitSize(handles);
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  EXPECT_EQ(table.GetPoint().Y, 4.0);
}

}  // namespace
}  // namespace quorvi
