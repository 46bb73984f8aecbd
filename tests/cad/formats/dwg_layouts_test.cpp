// Readers of layouts, viewports, sort tables, image definitions and the wipeout setting, fed
// hand-built objects.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_read_layouts.h"
#include "cad/model/blocks.h"
#include "cad/model/images.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/viewports.h"
#include "dwg_table_bits.h"

namespace quorvi {
namespace {

using dwgtest::Bits;
using dwgtest::Fixture;
using dwgtest::Stream;
using dwgtest::Streams2007;

constexpr double kPi = std::numbers::pi;

// The data of a LAYOUT up to its handles.
Bits LayoutData(TsgDWGVersion v, const std::string& name, int paperUnits) {
  Bits b;
  if (v < acR2000) b.rl(0);
  b.bl(1);
  if (v >= acR2004) b.b(1);
  const bool texts = v < acR2007;  // from 2007 the texts are in the string stream
  if (texts) b.tv("setup").tv("printer");
  b.bs(688).bds(6, 5.0);
  if (texts) b.tv("ISO_A3");
  b.bd2(0.0, 0.0).bs(paperUnits).bs(1).bs(5).bd2(0.0, 0.0).bd2(420.0, 297.0);
  if (v < acR2004) b.tv("");
  b.bd(1.0).bd(1.0);
  if (texts) b.tv("mono.ctb");
  b.bs(16).bd(1.0).bd(0.0).bd(0.0);
  if (v >= acR2004) b.bss(3, 0);
  if (texts) b.tv(name);
  b.bs(1).bs(0).bd3(0, 0, 0).rd2(0, 0).rd2(420, 297).bd3(0, 0, 0).bd3(1, 0, 0).bd3(0, 1, 0).bd(0.0).bs(0);
  b.bd3(0, 0, 0).bd3(420, 297, 0);
  if (v >= acR2004) b.bs(1);
  return b;
}

TEST(DwgLayouts, LayoutNamePaperUnitsAndSpaceBlock) {
  for (const TsgDWGVersion v : {acR14, acR2000, acR2004}) {
    Bits b = LayoutData(v, "Sheet 2", 1);
    // parent, reactor, dictionary (code 3 ends the first run), plot view, then the block (code 4).
    b.h(4, 0x1A).h(4, 0x1A).h(3, 0x9).h(5, 0).h(4, 0x1F).h(5, 0x22);
    Fixture<TdwgLayout, TsgDXFLayout> f(v);
    Stream s(b);
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.model->GetName(), "Sheet 2") << v;
    EXPECT_EQ(f.reader.PlotSettings.PaperUnits, 1);
    EXPECT_EQ(f.reader.PlotSettings.PlotLayoutFlags, 0);
    EXPECT_EQ(f.reader.SpaceBlockHandle, 0x1Fu) << v;
  }
  // 2007: the run ends at a null handle of code 4; the next one is the block.
  Fixture<TdwgLayout, TsgDXFLayout> f(acR2007);
  Bits strings;
  strings.tu(u"setup").tu(u"printer").tu(u"ISO_A3").tu(u"mono.ctb").tu(u"Layout1");
  Bits handles;
  handles.h(4, 0x1A).h(3, 0x9).h(4, 0).h(5, 0x1F).h(5, 0x30);
  Streams2007 st(f.reader, strings, handles);
  Stream s(LayoutData(acR2007, "", 0));
  f.reader.ReadData(s.cursor);
  EXPECT_EQ(f.model->GetName(), "Layout1");
  EXPECT_EQ(f.reader.SpaceBlockHandle, 0x1Fu);

  // Handles that never end the run leave the layout without a block of its own.
  Bits c = LayoutData(acR2000, "X", 0);
  c.h(4, 0x1A).h(4, 0x1B);
  Fixture<TdwgLayout, TsgDXFLayout> g(acR2000);
  Stream t(c);
  g.reader.ReadData(t.cursor);
  EXPECT_EQ(g.reader.SpaceBlockHandle, 0u);
}

// ---------------------------------------------------------------------------------------------

// The common entity data of a paper-space entity of 2000 around the viewport's own data.
Bits Viewport2000(int frozen, const std::vector<std::uint64_t>& frozenHandles, std::uint64_t clip) {
  Bits b;
  b.b(0).bb(1).bl(0).b(1).bs(256).bd(1.0).bb(0).bb(0).bs(0).rc(29);
  b.bd3(100.0, 50.0, 0.0).bd(200.0).bd(100.0);
  b.bd3(1.0, 2.0, 0.0).bd3(0.0, 0.0, 1.0).bd(kPi / 4).bd(80.0).bd(50.0).bd(2.0).bd(-3.0).bd(0.0);
  b.rd2(30.0, 40.0).rd2(0, 0).rd2(1, 1).rd2(1, 1).bs(100).bl(frozen).bl(0x8060).tv("").rc(0).b(0).b(1);
  b.bd3(0, 0, 0).bd3(1, 0, 0).bd3(0, 1, 0).bd(0.0).bs(0);
  // Handles: the dictionary ends the reactors; the layer; then the viewport's own.
  b.h(3, 0).h(5, 0x10);
  for (const std::uint64_t h : frozenHandles) b.h(5, h);
  b.h(5, clip).h(5, 0x12).h(5, 0x13).h(5, 0x14);
  return b;
}

TEST(DwgLayouts, ViewportOf2000) {
  Fixture<TdwgViewport, TsgDXFViewport> f(acR2000);
  Stream s(Viewport2000(2, {0x30, 0x31}, 0x50));
  f.reader.ReadData(s.cursor);
  TsgDXFViewport& vp = *f.model;
  EXPECT_EQ(vp.GetPSpaceCenter(), (TFPoint{100.0, 50.0, 0.0}));
  EXPECT_DOUBLE_EQ(vp.GetPSpaceWidth(), 200.0);
  EXPECT_DOUBLE_EQ(vp.GetPSpaceHeight(), 100.0);
  EXPECT_EQ(vp.GetViewTarget(), (TFPoint{1.0, 2.0, 0.0}));
  EXPECT_NEAR(vp.GetViewTwistAngle(), 45.0f, 1e-4);
  EXPECT_DOUBLE_EQ(vp.GetViewHeight(), 80.0);
  EXPECT_FLOAT_EQ(vp.GetFrontClipPlane(), 2.0f);
  EXPECT_FLOAT_EQ(vp.GetBackClipPlane(), -3.0f);
  EXPECT_EQ(vp.GetMSpaceCenter(), (TFPoint{30.0, 40.0, 0.0}));
  EXPECT_EQ(vp.GetStatusFlags(), 0x8060u);
  EXPECT_EQ(vp.FrozenLayers(), (std::vector<std::uint64_t>{0x30, 0x31}));
  EXPECT_EQ(f.reader.ClipBoundaryHandle, 0x50u);
  EXPECT_EQ(f.reader.LayerHandle, 0x10u);
  EXPECT_EQ(f.reader.EntityMode, 1);

  // A frozen-layer count the object cannot hold is refused before anything is reserved.
  Fixture<TdwgViewport, TsgDXFViewport> g(acR2000);
  Stream t(Viewport2000(0x7FFFFFF, {0x30}, 0x50));
  EXPECT_THROW(g.reader.ReadData(t.cursor), EdwgError);
}

Bits& BigEndian(Bits& b, std::uint64_t v) {
  for (int i = 7; i >= 0; --i) b.rc(static_cast<std::uint8_t>(v >> (8 * i)));
  return b;
}

TEST(DwgLayouts, ViewportOfR14TakesTheViewFromExtendedData) {
  Bits y;
  y.rc(0).rc(5).rs(30);
  for (const char c : std::string("MVIEW")) y.rc(static_cast<std::uint8_t>(c));
  y.rc(2).rc(0);
  y.rc(10).rd3(5.0, 6.0, 7.0);    // target
  y.rc(40).rd(kPi / 2);          // twist
  y.rc(70).rs(3);
  y.rc(10).rd3(0.0, 1.0, 1.0);    // direction
  y.rc(40).rd(60.0);             // view height
  y.rc(40).rd(11.0);             // centre X
  y.rc(5);
  BigEndian(y, 0x99);            // an entity handle: consumed only
  y.rc(40).rd(-4.0);             // centre Y
  y.rc(10).rd3(9.0, 9.0, 9.0);    // a third point: nothing
  y.rc(40).rd(1234.0);           // a fifth real: nothing
  y.rc(3);
  BigEndian(y, 0x2C);            // a frozen layer
  y.rc(71).rl(7).rc(41).rd(0.0).rc(2).rc(1);
  Fixture<TdwgViewport, TsgDXFViewport> f(acR14);
  Stream s(y);
  f.reader.ReadExtendedData(s.cursor, 0, y.size());
  TsgDXFViewport& vp = *f.model;
  EXPECT_EQ(vp.GetViewTarget(), (TFPoint{5.0, 6.0, 7.0}));
  EXPECT_EQ(vp.GetViewDirection(), (TFPoint{0.0, 1.0, 1.0}));
  EXPECT_NEAR(vp.GetViewTwistAngle(), 90.0f, 1e-4);
  EXPECT_DOUBLE_EQ(vp.GetViewHeight(), 60.0);
  EXPECT_EQ(vp.GetMSpaceCenter(), (TFPoint{11.0, -4.0, 0.0}));
  EXPECT_EQ(vp.FrozenLayers(), (std::vector<std::uint64_t>{0x2C}));
  EXPECT_EQ(f.reader.Handle, 0x40u) << "an entity handle item leaves the object's handle alone";
}

// ---------------------------------------------------------------------------------------------

TEST(DwgLayouts, SortTableEntriesInFileOrder) {
  {
    Bits b;
    b.bl(0).bl(3).h(0, 0x60).h(0, 0x61).h(0, 0x62);
    b.h(4, 0x1F).h(3, 0).h(4, 0x1F).h(5, 0x70).h(5, 0x71).h(5, 0x72);
    Fixture<TdwgSortEntsTable, TsgDXFSortEntsTable> f(acR2000);
    Stream s(b);
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.model->SortHandles(), (std::vector<std::uint64_t>{0x60, 0x61, 0x62}));
    EXPECT_EQ(f.model->EntityHandles(), (std::vector<std::uint64_t>{0x70, 0x71, 0x72}));
    EXPECT_EQ(f.model->GetOwnerHandle(), 0x1Fu);
  }
  {
    // 2004 with an extension dictionary: its handle follows the reactors and is not the owner.
    Bits b;
    b.bl(1).b(0).bl(2).h(0, 0x60).h(0, 0x61);
    b.h(4, 0x1F).h(4, 0x1F).h(3, 0x77).h(4, 0x1E).h(5, 0x70).h(5, 0x71);
    Fixture<TdwgSortEntsTable, TsgDXFSortEntsTable> f(acR2004);
    Stream s(b);
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.model->GetOwnerHandle(), 0x1Eu);
    EXPECT_EQ(f.model->EntityHandles(), (std::vector<std::uint64_t>{0x70, 0x71}));
  }
  {
    // 2007: the sort handles in the data, the owner and the entities in the handle stream;
    // every entry makes a pair.
    Bits b;
    b.bl(0).b(1).bl(3).h(0, 0x60).h(0, 0x61).h(0, 0x62);
    Bits handles;
    handles.h(4, 0x1F).h(4, 0x1E).h(5, 0x70).h(5, 0x71).h(5, 0x72);
    Fixture<TdwgSortEntsTable, TsgDXFSortEntsTable> f(acR2007);
    Streams2007 st(f.reader, Bits(), handles);
    Stream s(b);
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.model->GetOwnerHandle(), 0x1Eu);
    EXPECT_EQ(f.model->SortHandles(), (std::vector<std::uint64_t>{0x60, 0x61, 0x62}));
    EXPECT_EQ(f.model->EntityHandles(), (std::vector<std::uint64_t>{0x70, 0x71, 0x72}));
  }
  {
    // An entry count beyond what the object holds.
    Bits b;
    b.bl(0).bl(100000).h(0, 0x60);
    Fixture<TdwgSortEntsTable, TsgDXFSortEntsTable> f(acR2000);
    Stream s(b);
    EXPECT_THROW(f.reader.ReadData(s.cursor), EdwgError);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(DwgLayouts, ImageDefinitionPath) {
  struct Case {
    TsgDWGVersion version;
    int dictionaryMissing;
  };
  for (const Case c : {Case{acR14, 0}, Case{acR2000, 0}, Case{acR2004, 1}, Case{acR2004, 0}}) {
    Bits b;
    if (c.version < acR2000) b.rl(0);
    b.bl(1);
    if (c.version >= acR2004) b.b(c.dictionaryMissing);
    b.bl(0).rd2(640.0, 480.0).tv("maps/sheet.png");
    Fixture<TdwgImageDef, TsgDXFImageDef> f(c.version);
    Stream s(b);
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.model->GetFileName(), "maps/sheet.png") << c.version << " " << c.dictionaryMissing;
  }
}

TEST(DwgLayouts, WipeoutFrameValue) {
  struct Case {
    TsgDWGVersion version;
    int value;
    std::uint8_t hidden;
  };
  for (const Case c : {Case{acR2000, 0, 1}, Case{acR2000, 1, 0}, Case{acR2004, 0, 1}, Case{acR14, 1, 0}}) {
    Bits b;
    if (c.version < acR2000) b.rl(0);
    b.bl(0);
    if (c.version >= acR2004) b.b(1);
    b.bl(c.value);
    Fixture<TdwgWipeoutVar, TsgDXFSeqend> f(c.version);
    Stream s(b);
    f.reader.ReadData(s.cursor);
    EXPECT_EQ(f.reader.FrameHidden, c.hidden);
  }
}

// ---------------------------------------------------------------------------------------------
// References, resolved through a reader whose map holds the objects named.

struct ReaderFixture {
  ReaderFixture() : reader(conv) {}
  TsgDXFConverter conv;
  dwgtest::MapReader reader;
  // A block in BLOCKS, known to the reader by `handle`.
  TsgDXFBlock* Block(std::uint64_t handle, const std::string& name) {
    auto* block = new TsgDXFBlock();
    block->SetName(name);
    conv.GetSection(csBlocks)->AddEntity(block);
    reader.Put(handle, block);
    return block;
  }
  // A layout read with `block` as its space block record, as the object loop hands it on.
  TsgDXFLayout* Layout(std::uint64_t handle, const std::string& name, std::uint64_t block, int paperUnits = 0) {
    TdwgLayout r(acR2000);
    auto* layout = new TsgDXFLayout();
    r.Entity = layout;
    r.Handle = handle;
    layout->SetHandle(handle);
    layout->SetName(name);
    r.SpaceBlockHandle = block;
    r.PlotSettings.PaperUnits = paperUnits;
    r.References(reader);
    reader.Put(handle, layout);
    conv.Loads(layout);
    return layout;
  }
};

TEST(DwgLayouts, LayoutsTakeTheirPlaceAndSpaceBlock) {
  ReaderFixture f;
  // Paper-space entities read before the layout went to layout 1's space block.
  TsgDXFBlock* paperSpace = f.conv.GetLayout(1)->GetPaperSpaceBlock();
  paperSpace->AddEntity(new TsgDXFLine());
  TsgDXFBlock* paperHeader = f.Block(0x50, "*PAPER_SPACE");
  TsgDXFLayout* sheet1 = f.Layout(0x51, "Layout1", 0x50, 1);
  EXPECT_EQ(f.conv.GetLayout(1), sheet1);
  EXPECT_EQ(sheet1->SpaceBlockIfAny(), paperSpace) << "keeps the block of the layout it replaced";
  EXPECT_EQ(sheet1->GetCount(), 1);
  EXPECT_EQ(paperHeader->GetCount(), 0);
  EXPECT_GE(f.conv.GetSection(csBlocks)->IndexOf(paperHeader), 0) << "the named block stays in BLOCKS";
  EXPECT_EQ(sheet1->PlotSettings().PaperUnits, 1);
  EXPECT_EQ(sheet1->PlotSettings().PlotLayoutFlags, 0);
  EXPECT_EQ(sheet1->PlotSettings().StdScaleType, 0);

  // A third sheet keeps its own block and is appended.
  TsgDXFBlock* third = f.Block(0x55, "*Paper_Space0");
  TsgDXFLayout* sheet2 = f.Layout(0x56, "Layout2", 0x55);
  ASSERT_EQ(f.conv.GetLayoutsCount(), 3);
  EXPECT_EQ(f.conv.GetLayout(2), sheet2);
  EXPECT_EQ(sheet2->SpaceBlockIfAny(), third);

  // A layout whose block record names no block (damaged, or read as another kind) has nothing to
  // show: it is not filed, and the object loop leaves it out and counts it, where filed it would be
  // an empty sheet that the model drops at the end of the load without a word.
  {
    TdwgLayout r(acR2000);
    TsgDXFLayout layout;
    r.Entity = &layout;
    r.Handle = 0x60;
    r.SpaceBlockHandle = 0x99;
    r.References(f.reader);
    EXPECT_FALSE(r.Filed);
    EXPECT_EQ(f.conv.GetLayoutsCount(), 3);
  }

  // The model layout replaces layout 0.
  f.Block(0x1F, "*Model_Space");
  TsgDXFLayout* model = f.Layout(0x22, "Model", 0x1F);
  EXPECT_EQ(f.conv.GetLayout(0), model);
  EXPECT_EQ(f.conv.GetLayoutsCount(), 3);
}

TEST(DwgLayouts, SecondLayoutOfPaperSpaceDoesNotFreeTheFirst) {
  ReaderFixture f;
  f.Block(0x50, "*Paper_Space");
  f.Block(0x55, "*Paper_Space");
  TsgDXFLayout* first = f.Layout(0x51, "Layout1", 0x50);
  TsgDXFLayout* second = f.Layout(0x56, "Layout2", 0x55);
  // The first is still known to the reader by its handle and must stay alive.
  EXPECT_EQ(f.reader.ObjByHandle<TsgDXFLayout>(0x51), first);
  EXPECT_EQ(f.conv.GetLayout(1), first);
  ASSERT_EQ(f.conv.GetLayoutsCount(), 3);
  EXPECT_EQ(f.conv.GetLayout(2), second);
  EXPECT_EQ(first->GetName(), "Layout1");
}

TEST(DwgLayouts, ViewportBoundaryWipeoutSettingAndImageDefinition) {
  ReaderFixture f;
  auto* boundary = new TsgDXFLine();
  f.conv.GetLayout(1)->GetPaperSpaceBlock()->AddEntity(boundary);
  f.reader.Put(0x50, boundary);
  {
    TdwgViewport r(acR2000);
    TsgDXFViewport vp;
    r.Entity = &vp;
    r.ClipBoundaryHandle = 0x50;
    r.ColorNumber = 256;
    r.References(f.reader);
    EXPECT_EQ(vp.GetBoundary(&f.conv), boundary);
    EXPECT_NE(vp.GetStatusFlags() & TsgDXFViewport::kNonRectClipping, 0u);
  }
  {
    TdwgViewport r(acR2000);
    TsgDXFViewport vp;
    r.Entity = &vp;
    r.References(f.reader);
    EXPECT_EQ(vp.GetStatusFlags() & TsgDXFViewport::kNonRectClipping, 0u) << "no boundary handle";
  }
  for (const std::uint8_t hidden : {1, 0}) {
    TdwgWipeoutVar r(acR2000);
    r.FrameHidden = hidden;
    r.References(f.reader);
    EXPECT_EQ(f.conv.GetWipeoutFrameHidden(), hidden);
  }
  TdwgImageDef r(acR2000);
  auto* def = new TsgDXFImageDef();
  r.Entity = def;
  r.References(f.reader);
  EXPECT_EQ(f.conv.GetImageDef(0), def);
  EXPECT_EQ(r.GetOwner(f.reader), nullptr);
}

}  // namespace
}  // namespace quorvi
