// The DWG readers of block headers, blocks and inserts, on hand-built object data.
#include <gtest/gtest.h>

#include "cad/formats/dwg/dwg_read_blocks.h"
#include "cad/model/blocks.h"
#include "cad/model/inserts.h"
#include "cad/model/table_items.h"
#include "dwg_entity_bits.h"

namespace quorvi {
namespace {

using dwgtest::BitSource;
using dwgtest::EntityBits;
using dwgtest::ExpectPoint;

// Each case writes the insertion point, the two-bit scale form and only the scale values that form
// stores. Flags 0 stores X raw and Y, Z as defaults against X. Flags 1 implies X = 1 and stores Y,
// Z against 1.0. Flags 2 stores one value that is used for all three axes. Flags 3 stores nothing
// and gives 1, 1, 1.
TEST(DwgReadBlocks, InsertScaleForms) {
  struct Case {
    int flags;
    double x, y, z;  // as stored (ignored where the form implies them)
    TFPoint expected;
  } const cases[] = {
      {0, 2.0, 3.0, 2.0, {2.0, 3.0, 2.0}},
      {1, 1.0, 4.0, 1.0, {1.0, 4.0, 1.0}},
      {2, 2.5, 0.0, 0.0, {2.5, 2.5, 2.5}},
      {3, 0.0, 0.0, 0.0, {1.0, 1.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EntityBits bits;
    bits.bd3(5, 6, 0).bb(c.flags);
    if (c.flags == 0) bits.rd(c.x).dd(c.y, c.x).dd(c.z, c.x);
    if (c.flags == 1) bits.dd(c.y, 1.0).dd(c.z, 1.0);
    if (c.flags == 2) bits.rd(c.x);
    // Rotation, extrusion and a clear has-attributes bit close the data; the marker after them
    // lets the test see that the reader consumed exactly these bits, no fewer and no more.
    bits.bd(0.0).bd3(0, 0, 1).b(0).marker();
    TsgDXFInsert insert;
    TdwgInsert reader(acR2000);
    reader.Entity = &insert;
    BitSource src(bits);
    reader.ReadEntityData(src.cursor);
    EXPECT_TRUE(src.AtMarker());
    ExpectPoint(insert.GetScale(), c.expected.X, c.expected.Y, c.expected.Z);
    ExpectPoint(insert.GetPoint(), 5, 6, 0);
  }
}

// With the has-attributes bit set, a 2004 insert carries a long owned count after it, here 2; the
// rotation stored as pi/2 radians comes back as 90 degrees.
TEST(DwgReadBlocks, InsertOf2004WithAttributesReadsTheOwnedCount) {
  EntityBits bits;
  bits.bd3(0, 0, 0).bb(3).bd(1.5707963267948966).bd3(0, 0, 1).b(1).bl(2).marker();
  TsgDXFInsert insert;
  TdwgInsert reader(acR2004);
  reader.Entity = &insert;
  BitSource src(bits);
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  EXPECT_EQ(reader.HasAttribs, 1);
  EXPECT_EQ(reader.OwnedCount, 2);
  EXPECT_NEAR(insert.GetAngle(), 90.0f, 1e-4);
}

// An R14 minsert stores its scale as three plain doubles, then columns before rows and column
// spacing before row spacing; swapping either pair would show as 4 columns or a column spacing of
// 20.
TEST(DwgReadBlocks, MInsertOfR14GridFields) {
  EntityBits bits;
  bits.bd3(1, 1, 0).bd3(2, 2, 1).bd(0.0).bd3(0, 0, 1).b(0).bs(3).bs(4).bd(10.0).bd(20.0).marker();
  TsgCADMInsert minsert;
  TdwgMInsert reader(acR14);
  reader.Entity = &minsert;
  BitSource src(bits);
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  ExpectPoint(minsert.GetScale(), 2, 2, 1);
  EXPECT_EQ(minsert.GetNumCols(), 3);
  EXPECT_EQ(minsert.GetNumRows(), 4);
  EXPECT_DOUBLE_EQ(minsert.GetColSpacing(), 10.0);
  EXPECT_DOUBLE_EQ(minsert.GetRowSpacing(), 20.0);
}

// A BLOCK_HEADER of 2000 up to its base point and path.
EntityBits BlockHead(const std::string& name, int anonymous, int xref, int overlay) {
  EntityBits bits;
  bits.bl(0).tv(name).b(0).bs(0).b(0);  // table entry: reactors, name, referenced, xref index, dependent
  bits.b(anonymous).b(1).b(xref).b(overlay).b(1);
  // Base point (1, 2, 3), then a path that is non-empty only when xref or overlay is set.
  bits.bd3(1, 2, 3).tv(xref || overlay ? "C:\\other.dwg" : "");
  return bits;
}

// Each pass sets exactly one of xref and overlay: xref gives flags 2 | 4 = 6, overlay gives 2 | 8
// = 10.
TEST(DwgReadBlocks, ExternalReferenceBlockHeaderReadsNoHandles) {
  for (const int overlay : {0, 1}) {
    // Nothing follows the path: any further read would run past the data.
    EntityBits bits = BlockHead("XREF", 0, 1 - overlay, overlay);
    TsgDXFBlock block;
    TdwgBlock reader(acR2000);
    reader.Entity = &block;
    BitSource src(bits);
    reader.ReadData(src.cursor);
    EXPECT_EQ(block.GetName(), "XREF");
    EXPECT_EQ(block.GetFlags(), overlay ? 2 | 8 : 2 | 4);
    ExpectPoint(block.GetOffset(), 1, 2, 3);
    EXPECT_EQ(block.GetXrefPath(), "C:\\other.dwg");
    // Both stay zero, which shows that no handle section was read for an external reference.
    EXPECT_EQ(reader.BlockEntityHandle, 0u);
    EXPECT_EQ(block.GetCount(), 0);
  }
}

// The anonymous bit of the *U7 header adds 1 to the 2 that the external headers also show, giving
// flags 3.
TEST(DwgReadBlocks, BlockHeaderOf2000FindsItsBlockEntityAndOwnedRange) {
  EntityBits bits = BlockHead("*U7", 1, 0, 0);
  bits.rc(1).rc(1).rc(0);                 // two inserts
  bits.tv("").bl(3).rc(0xAA).rc(0xBB).rc(0xCC);  // description, preview
  bits.h(4, 0x1).h(3, 0x0).h(5, 0x0);     // control, extension dictionary, null hard pointer
  bits.h(3, 0x20).h(4, 0x21).h(4, 0x2F);  // block entity, first and last entity
  bits.marker();
  TsgDXFBlock block;
  TdwgBlock reader(acR2000);
  reader.Entity = &block;
  reader.Handle = 0x1F;
  BitSource src(bits);
  reader.ReadData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  EXPECT_EQ(block.GetFlags(), 1 | 2);
  // The stored handles come back unchanged, so the reader's own Handle 0x1F enters none of them.
  EXPECT_EQ(reader.BlockEntityHandle, 0x20u);
  EXPECT_EQ(reader.FirstOwned, 0x21u);
  EXPECT_EQ(reader.LastOwned, 0x2Fu);
}

}  // namespace
}  // namespace quorvi
