/*
 * Checks the drawing converter's whole contract from the outside, with each test building its own
 * converter. The areas covered are defaults, sections made on demand, handle numbering, case-blind
 * name lookups, and the clean-up when loading ends. Layout pruning, version-text parsing, Z and
 * sort-handle ordering, reference counting while loading, Clear, deletion, header values, the
 * source buffer, circle resolution and table extraction are covered too. Entities made with new
 * are handed to sections, blocks or layouts and never deleted by the tests, except for the
 * extracted view record.
 */
#include "cad/model/converter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/dimension_style.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"
#include "cad/model/text_style.h"
#include "cad/model/viewports.h"

namespace quorvi {
namespace {

// Keeps only pen table items, in child order, so a table's contents can be compared as one ordered
// list of names.
std::vector<std::string> ItemNames(TsgDXFGroup* g) {
  std::vector<std::string> names;
  for (TsgDXFEntity* e : g->Children())
    if (auto* item = As<TsgDXFPenTableItem>(e)) names.push_back(item->GetName());
  return names;
}

// A fresh converter has only the TABLES and BLOCKS sections and two layouts. Layout indexes
// outside 0..1 give nullptr on both sides. The 47 circle parts give 48 points per full circle, as
// a later test shows.
TEST(Converter, NewConverterParts) {
  TsgDXFConverter conv;
  EXPECT_EQ(conv.GetCount(csMLineStyles), 0);
  EXPECT_EQ(conv.GetSection(11), nullptr);
  EXPECT_EQ(conv.GetSection(csLayers), nullptr);  // made on demand
  EXPECT_NE(conv.GetSection(csTables), nullptr);
  EXPECT_NE(conv.GetSection(csBlocks), nullptr);
  ASSERT_EQ(conv.GetLayoutsCount(), 2);
  EXPECT_EQ(conv.GetLayout(0)->GetName(), "Model");
  EXPECT_EQ(conv.GetLayout(1)->GetName(), "Layout1");
  EXPECT_EQ(conv.GetLayout(2), nullptr);
  EXPECT_EQ(conv.GetLayout(-1), nullptr);
  EXPECT_EQ(conv.GetNumberOfPartsInCircle(), 47);
  EXPECT_EQ(conv.GetNumberOfPartsInSpline(), 24);
  EXPECT_EQ(conv.HeadVar().TextStyle, "STANDARD");
  EXPECT_EQ(conv.HeadVar().InsUnits, 4);
  EXPECT_EQ(conv.Count(), 1);  // never 0: a progress denominator
}

// After InitializeSections each of the eight tables exists under its exact name and has a name
// index. The root section still counts only two entries.
TEST(Converter, InitializeSectionsNamesTablesWithIndexes) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  const std::pair<TConvSection, const char*> named[] = {{csTables, "TABLES"}, {csBlocks, "BLOCKS"},
                                                        {csLTypes, "LTYPE"},  {csLayers, "LAYERS"},
                                                        {csStyles, "STYLE"},  {csDimStyles, "DIMSTYLE"},
                                                        {csBlockRecords, "BLOCK_RECORD"}, {csVPorts, "VPORTS"}};
  for (const auto& [section, name] : named) {
    auto* t = As<TsgDXFTable>(conv.GetSection(section));
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->GetName(), name);
    EXPECT_TRUE(t->HasNameIndex()) << name;
  }
  EXPECT_EQ(conv.RootSection()->GetCount(), 2);
}

// A handle read from a file is kept and raises the maximum. A lower one (0x10) leaves the maximum
// at 0x2A0. A zero handle gets maximum + 1 = 0x2A1. The loaded count counts every Loads call, the
// repeated one included, so it is 4.
TEST(Converter, HandlesContinueAboveTheHighestHandle) {
  TsgDXFConverter conv;
  TsgDXFPoint read;
  read.SetHandle(0x2A0);  // as read from a file
  conv.Loads(&read);
  EXPECT_EQ(read.GetHandle(), 0x2A0u);
  TsgDXFPoint lower;
  lower.SetHandle(0x10);
  conv.Loads(&lower);
  EXPECT_EQ(conv.GetMaxHandle(), 0x2A0u);
  TsgDXFPoint fresh;
  EXPECT_EQ(fresh.GetHandle(), 0u);
  conv.Loads(&fresh);
  EXPECT_EQ(fresh.GetHandle(), 0x2A1u);
  // Announcing again keeps the handle.
  conv.Loads(&fresh);
  EXPECT_EQ(fresh.GetHandle(), 0x2A1u);
  EXPECT_EQ(conv.GetLoadedCount(), 4);
}

TEST(Converter, LayerByNameFindsIgnoringCaseAndKeepsANewNamesCase) {
  // Runs the same checks with and without InitializeSections, so the layer table must also be made
  // on demand.
  for (bool initialized : {false, true}) {
    TsgDXFConverter conv;
    if (initialized) conv.InitializeSections();
    TsgDXFLayer* walls = conv.LayerByName("WALLS");
    walls->SetHandle(0x500);
    // Registering the hand-set handle is what lets the next created layer's handle come out above
    // 0x500.
    conv.SetHandle(walls);
    EXPECT_EQ(conv.LayerByName("walls"), walls);
    TsgDXFLayer* doors = conv.LayerByName("doors");
    EXPECT_EQ(doors->GetName(), "doors");
    EXPECT_GT(doors->GetHandle(), 0x500u);
    auto* table = conv.GetSection(csLayers);
    // A layer made by lookup is appended as the last item of the layer table.
    EXPECT_EQ(table->GetEntity(table->GetCount() - 1), doors);
    EXPECT_EQ(conv.GetLoadedCount(), 0);  // lookups are not counted as loads
  }
}

// StyleByName makes a missing style and stores its name upper-cased, and the empty name resolves
// to STANDARD. DimensionStyleByName keeps the name's case as given but still finds it case-blind.
TEST(Converter, StyleLookups) {
  TsgDXFConverter conv;
  TsgDXFStyle* romans = conv.StyleByName("romans");
  ASSERT_NE(romans, nullptr);
  EXPECT_EQ(romans->GetName(), "ROMANS");
  EXPECT_EQ(conv.StyleByName("RomanS"), romans);
  TsgDXFStyle* standard = conv.StyleByName("");
  EXPECT_EQ(standard->GetName(), "STANDARD");
  EXPECT_EQ(conv.StyleByName("standard"), standard);

  TsgDXFDimensionStyle* ds = conv.DimensionStyleByName("Metric");
  EXPECT_EQ(ds->GetName(), "Metric");
  EXPECT_EQ(conv.DimensionStyleByName("METRIC"), ds);
}

// These lookups never create: without tables they give nullptr or an empty name.
// BlockRecordNameByHandle returns the record's name upper-cased, and an empty string for an
// unknown handle.
TEST(Converter, FindOnlyLookups) {
  TsgDXFConverter conv;
  EXPECT_EQ(conv.LTypeByName("DASHED"), nullptr);
  EXPECT_EQ(conv.BlockByName("DOOR"), nullptr);
  EXPECT_EQ(conv.BlockRecordNameByHandle(5), "");
  conv.InitializeSections();
  auto* rec = new TsgDXFBlockRecord();
  rec->SetName("*Model_Space");
  rec->SetHandle(0x1F);
  conv.GetSection(csBlockRecords)->AddEntity(rec);
  EXPECT_EQ(conv.BlockRecordNameByHandle(0x1F), "*MODEL_SPACE");
  EXPECT_EQ(conv.BlockRecordNameByHandle(0x20), "");
}

// Ending the loading state appends BYLAYER, BYBLOCK and CONTINUOUS after the drawing's own line
// types, adds STANDARD to the style and dimension style tables and gives the line type table a
// nonzero handle.
TEST(Converter, LeavingTheLoadingStateAddsTheStandardItems) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  auto* own = new TsgDXFLineType();
  own->SetName("DASHED");
  conv.GetSection(csLTypes)->AddEntity(own);
  conv.SetLoading(true, nullptr);
  EXPECT_TRUE(conv.IsLoading());
  conv.SetLoading(false, nullptr);
  EXPECT_EQ(conv.GetStatus(), stDefault);
  EXPECT_EQ(ItemNames(conv.GetSection(csLTypes)),
            (std::vector<std::string>{"DASHED", "BYLAYER", "BYBLOCK", "CONTINUOUS"}));
  EXPECT_EQ(ItemNames(conv.GetSection(csStyles)), std::vector<std::string>{"STANDARD"});
  EXPECT_EQ(ItemNames(conv.GetSection(csDimStyles)), std::vector<std::string>{"STANDARD"});
  EXPECT_NE(conv.GetSection(csLTypes)->GetHandle(), 0u);
  // Finalising again adds nothing twice.
  conv.SetLoading(false, nullptr);
  // One own line type plus the three standard ones: the count stays 4, so the standard items are
  // only added when missing.
  EXPECT_EQ(conv.GetCount(csLTypes), 4);
}

// Ending loading without InitializeSections or a prior SetLoading(true) still creates all six
// tables and the standard line types.
TEST(Converter, FinalizeOnABareConverterMakesTheTables) {
  TsgDXFConverter conv;
  conv.SetLoading(false, nullptr);
  for (TConvSection s : {csLTypes, csLayers, csStyles, csDimStyles, csBlockRecords, csVPorts})
    EXPECT_NE(conv.GetSection(s), nullptr) << int(s);
  EXPECT_EQ(ItemNames(conv.GetSection(csLTypes)),
            (std::vector<std::string>{"BYLAYER", "BYBLOCK", "CONTINUOUS"}));
}

// Both empty paper layouts (Layout1 and the added Layout2) are dropped, leaving only Model.
TEST(Converter, EmptyPaperLayoutIsRemovedAfterLoading) {
  TsgDXFConverter conv;
  auto* extra = new TsgDXFLayout();
  extra->SetName("Layout2");
  conv.AddLayout(extra);
  conv.SetLoading(true, nullptr);
  conv.SetLoading(false, nullptr);
  ASSERT_EQ(conv.GetLayoutsCount(), 1);
  EXPECT_EQ(conv.GetLayout(0)->GetName(), "Model");
  // A paper layout that holds something stays.
  TsgDXFConverter conv2;
  // One point in Layout1 is enough to keep it, even though loading was never started.
  conv2.GetLayout(1)->AddEntity(new TsgDXFPoint());
  conv2.SetLoading(false, nullptr);
  EXPECT_EQ(conv2.GetLayoutsCount(), 2);
}

// The expected codes fix the contract: 0 and the version set for a listed text. 1 for "XY1015" and
// "A", 2 for "AC", "AC10X5" and "AC1001", and 3 for "AC1027", each leaving the version untouched.
TEST(Converter, DWGVersionTexts) {
  struct Case {
    const char* text;
    int result;
    TsgDWGVersion version;
  };
  const Case cases[] = {{"AC1015", 0, acR2000}, {"AC1002", 0, acR09},  {"AC1009", 0, acR12},
                        {"AC1024", 0, acR2010}, {"AC1027", 3, acR14},  {"AC1001", 2, acR14},
                        {"XY1015", 1, acR14},   {"AC10X5", 2, acR14},  {"A", 1, acR14},
                        {"AC", 2, acR14}};
  for (const Case& c : cases) {
    TsgDXFConverter conv;
    TsgDWGVersion v = acR14;  // untouched unless the text is a known version
    EXPECT_EQ(conv.GetDWGVersion(c.text, v), c.result) << c.text;
    EXPECT_EQ(v, c.version) << c.text;
  }
}

// Lower Z comes first, and equal Z keeps insertion order. After the second sort, low (-5) leads,
// a, b, c and d keep their order, and high (5) ends.
TEST(Converter, SortInZDepthKeepsPlaneOrderAndSortsStably) {
  TsgDXFConverter conv;
  auto add = [&](double z) {
    auto* p = new TsgDXFPoint();
    p->SetPoint({0, 0, z});
    conv.FEntities()->AddEntity(p);
    conv.Loads(p);
    return p;
  };
  TsgDXFPoint* a = add(0);
  TsgDXFPoint* b = add(0);
  TsgDXFPoint* c = add(0);
  conv.SortEntitiesInZDepth();
  EXPECT_EQ(conv.GetEntity(0), a);
  EXPECT_EQ(conv.GetEntity(1), b);
  EXPECT_EQ(conv.GetEntity(2), c);
  TsgDXFPoint* high = add(5);
  TsgDXFPoint* low = add(-5);
  TsgDXFPoint* d = add(0);
  conv.SortEntitiesInZDepth();
  const std::vector<TsgDXFEntity*> want{low, a, b, c, d, high};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(conv.GetEntity(static_cast<int>(i)), want[i]) << i;
}

// The sort table belongs to the model space record through owner handle 0x1F. Entity 0x30 takes
// sort handle 0x33, above 0x31 and 0x32, so the order becomes 0x31, 0x32, 0x30.
TEST(Converter, SortEntsTableOrdersTheSpaceBySortHandle) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  auto* rec = new TsgDXFBlockRecord();
  rec->SetName("*Model_Space");
  rec->SetHandle(0x1F);
  conv.GetSection(csBlockRecords)->AddEntity(rec);
  std::vector<TsgDXFPoint*> pts;
  for (std::uint64_t h : {0x30u, 0x31u, 0x32u}) {
    auto* p = new TsgDXFPoint();
    p->SetHandle(h);
    conv.FEntities()->AddEntity(p);
    pts.push_back(p);
  }
  auto* sort = new TsgDXFSortEntsTable();
  sort->SetOwnerHandle(0x1F);
  // Draw 0x30 last: it takes the slot of 0x33 (after everything).
  sort->EntityHandles() = {0x30};
  sort->SortHandles() = {0x33};
  conv.Loads(sort);
  conv.Loads(sort);  // announced twice: applied once, freed once
  EXPECT_EQ(conv.GetSortEntsCount(), 1);
  conv.SortEntities();
  EXPECT_EQ(conv.GetEntity(0), pts[1]);
  EXPECT_EQ(conv.GetEntity(1), pts[2]);
  EXPECT_EQ(conv.GetEntity(2), pts[0]);
}

// Entities 12 and 10 both take sort handle 11. Entity 11 stays in front of both, then 12 and 10
// follow in table order: 11, 12, 10.
TEST(Converter, SortEntsSharedSlotKeepsOccupantFirst) {
  TsgDXFConverter conv;
  TsgDXFBlock block;
  std::vector<TsgDXFPoint*> pts;
  for (std::uint64_t h : {10u, 11u, 12u}) {
    auto* p = new TsgDXFPoint();
    p->SetHandle(h);
    block.AddEntity(p);
    pts.push_back(p);
  }
  TsgDXFSortEntsTable table;
  table.EntityHandles() = {12, 10, 0};
  table.SortHandles() = {11, 11, 5};  // both move behind 11; the pair with entity 0 is skipped
  conv.SortEntitiesByHandle(&table, &block);
  ASSERT_EQ(block.GetCount(), 3);
  EXPECT_EQ(block.GetEntity(0), pts[1]);
  EXPECT_EQ(block.GetEntity(1), pts[2]);
  EXPECT_EQ(block.GetEntity(2), pts[0]);
}

// After Reference and Release the count is back to 1. The release during loading drops it to 0
// without freeing, so the converter stays usable until SetLoading(false).
TEST(Converter, ReleaseWhileLoadingFreesWhenLoadingEnds) {
  auto* conv = new TsgDXFConverter();
  conv->Reference();
  conv->Release();  // one reference left
  EXPECT_EQ(conv->GetRefCount(), 1);
  conv->SetLoading(true, nullptr);
  conv->Release();  // not freed while the reader works on it
  EXPECT_EQ(conv->GetRefCount(), 0);
  conv->LayerByName("still usable");
  conv->SetLoading(false, nullptr);  // frees it; the sanitizer reports a leak otherwise
}

// Clear returns to the fresh state: default status, two layouts, no loads, no layer table and an
// empty BLOCKS section.
TEST(Converter, ClearLeavesAUsableDrawing) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  conv.LayerByName("A001");
  conv.GetActiveVPort();
  auto* p = new TsgDXFPoint();
  conv.FEntities()->AddEntity(p);
  conv.Loads(p);
  auto* extra = new TsgDXFLayout();
  conv.AddLayout(extra);
  conv.Clear();
  EXPECT_EQ(conv.GetStatus(), stDefault);
  EXPECT_EQ(conv.GetLayoutsCount(), 2);
  EXPECT_EQ(conv.GetLoadedCount(), 0);
  EXPECT_EQ(conv.GetSection(csLayers), nullptr);
  EXPECT_EQ(conv.GetCount(csBlocks), 0);
  // Everything asked for again is made again.
  TsgDXFBlock* space = conv.FEntities();
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->GetCount(), 0);
  // The model space block made again is found under the name "*[Model]".
  EXPECT_EQ(conv.BlockByName("*[Model]"), space);
  EXPECT_NE(conv.LayerByName("A001"), nullptr);
  EXPECT_NE(conv.GetActiveVPort(), nullptr);
}

// DeleteEntity only succeeds for an entity of the current space and reports false otherwise, also
// when the space is empty.
TEST(Converter, DeleteEntityOfTheCurrentSpace) {
  TsgDXFConverter conv;
  TsgDXFPoint outside;
  EXPECT_FALSE(conv.DeleteEntity(&outside, false));  // empty space
  auto* p = new TsgDXFPoint();
  conv.FEntities()->AddEntity(p);
  EXPECT_FALSE(conv.DeleteEntity(&outside, false));
  EXPECT_TRUE(conv.DeleteEntity(p, true));
  EXPECT_EQ(conv.FEntities()->GetCount(), 0);
}

// Deleting a block drops its case-blind index entry and detaches each insert that used it. The
// insert keeps the name as pending, its box becomes a bad rectangle, and iteration no longer
// enters the block.
TEST(Converter, DeleteBlockRemovesItsIndexEntry) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  auto* block = new TsgDXFBlock();
  block->SetName("DOOR");
  conv.GetSection(csBlocks)->AddEntity(block);
  EXPECT_EQ(conv.BlockByName("door"), block);
  auto* p = new TsgDXFPoint();
  p->SetPoint({1, 1, 0});
  block->AddEntity(p);
  conv.Loads(p);
  auto* ins = new TsgDXFInsert();
  ins->SetBlock(block);
  conv.FEntities()->AddEntity(ins);
  conv.Loads(ins);
  // The insert's box is valid before deletion, so the later bad rectangle comes from the deletion
  // alone.
  ASSERT_FALSE(IsBadRect(ins->GetBox()));
  EXPECT_TRUE(conv.DeleteBlock(block, true));
  EXPECT_EQ(conv.BlockByName("DOOR"), nullptr);
  // The insert no longer refers to the freed block; it keeps the name and shows nothing.
  EXPECT_EQ(ins->GetBlock(), nullptr);
  EXPECT_EQ(ins->GetPendingBlockName(), "DOOR");
  EXPECT_EQ(ins->EntName(), "INSERT");
  EXPECT_TRUE(IsBadRect(ins->GetBox()));
  TsgCADIterate record;
  int handed = 0;
  conv.Iterate(&record, TsgInvokeProcs{[&](TsgDXFEntity*) { return ++handed, 1; }, {}});
  EXPECT_EQ(handed, 1);  // the insert itself, its block no more
  TsgDXFBlock stranger;
  // A block that is not in the drawing is refused with false.
  EXPECT_FALSE(conv.DeleteBlock(&stranger, false));
}

// $UCSORG copies the header origin, while $UCSXDIR gives the default X direction (1,0,0).
TEST(Converter, HeaderPointsAndUCS) {
  TsgDXFConverter conv;
  conv.HeadVar().UCSOrigin = {10, 20, 0};
  TFPoint out{7, 7, 7};
  conv.GetHeadVarAsFPt("$UCSORG", out);
  EXPECT_EQ(out, (TFPoint{10, 20, 0}));
  conv.GetHeadVarAsFPt("$ucsorg", out);  // names are exact
  conv.GetHeadVarAsFPt("$UCSXDIR", out);
  EXPECT_EQ(out, (TFPoint{1, 0, 0}));
  // The model's UCS moves points by minus the origin; a paper layout's UCS is the world.
  EXPECT_EQ(PtXMat({11, 22, 0}, conv.GetUCS(conv.GetModelLayout())), (TFPoint{1, 2, 0}));
  EXPECT_EQ(PtXMat({11, 22, 0}, conv.GetUCS(conv.GetLayout(1))), (TFPoint{11, 22, 0}));
}

// TileMode 0 selects the first paper layout (index 1). Because the index is computed once, setting
// TileMode back to 1 changes nothing.
TEST(Converter, DefaultLayoutIndexFollowsTileMode) {
  TsgDXFConverter model;
  EXPECT_EQ(model.GetDefaultLayoutIndex(), 0);
  TsgDXFConverter paper;
  paper.HeadVar().TileMode = 0;
  EXPECT_EQ(paper.GetDefaultLayoutIndex(), 1);
  paper.HeadVar().TileMode = 1;
  EXPECT_EQ(paper.GetDefaultLayoutIndex(), 1);  // computed once and kept
}

// SetSourceStream copies from the stream's current position, so skipping 4 bytes leaves "REST".
TEST(Converter, SourceStreamPositionAndCount) {
  TsgDXFConverter conv;
  std::istringstream in("skipREST");
  in.seekg(4);
  conv.SetSourceStream(in);
  ASSERT_NE(conv.GetSource(), nullptr);
  EXPECT_EQ(std::string(conv.GetSource()->begin(), conv.GetSource()->end()), "REST");
  // While loading from the source, Pos is 1 and Count is the source length 4. StopLoading resets
  // Pos to 0.
  conv.SetLoading(true, conv.GetSource()->data());
  EXPECT_EQ(conv.Pos(), 1);
  EXPECT_EQ(conv.Count(), 4);
  conv.StopLoading();
  EXPECT_EQ(conv.Pos(), 0);
  conv.SetLoading(false, nullptr);
  conv.FreeSource();
  EXPECT_EQ(conv.Pos(), 0);
}

// A new part count rebuilds curves in model space and inside blocks, giving parts + 1 points each.
TEST(Converter, CircleResolutionRebuildsTheCurvesOfEveryBlock) {
  TsgDXFConverter conv;
  auto* inSpace = new TsgDXFCircle();
  inSpace->SetRadius(1.0);
  conv.FEntities()->AddEntity(inSpace);
  auto* block = new TsgDXFBlock();
  block->SetName("RING");
  auto* inBlock = new TsgDXFArc();
  inBlock->SetRadius(2.0);
  block->AddEntity(inBlock);
  conv.GetSection(csBlocks)->AddEntity(block);
  conv.Loads(inSpace);
  conv.Loads(inBlock);
  EXPECT_EQ(inSpace->PointCount(), 48);
  const struct {
    std::int32_t asked, kept;
  } cases[] = {{10, 10}, {1, 47}, {16, 16}, {0, 47}, {-5, 47}};
  for (const auto& c : cases) {
    conv.SetNumberOfPartsInCircle(c.asked);
    EXPECT_EQ(conv.GetNumberOfPartsInCircle(), c.kept) << c.asked;
    EXPECT_EQ(inSpace->PointCount(), c.kept + 1) << c.asked;
    EXPECT_EQ(inBlock->PointCount(), c.kept + 1) << c.asked;
  }
}

// Turning ownership on keeps the source. Turning it off frees an owned source and clears the
// pointer, but leaves a source that is not owned in place.
TEST(Converter, OwningASourceKeepsIt) {
  TsgDXFConverter conv;
  // A source handed over and then owned stays the source (and is freed by the converter).
  auto* source = new TsgSourceBuffer{'A', 'C'};
  conv.SetSource(source);
  conv.SetOwnSource(true);
  EXPECT_EQ(conv.GetSource(), source);
  // Giving up ownership frees the owned source.
  conv.SetOwnSource(false);
  EXPECT_EQ(conv.GetSource(), nullptr);
  TsgSourceBuffer kept{'x'};
  conv.SetSource(&kept);
  conv.SetOwnSource(false);  // no change: nothing freed
  EXPECT_EQ(conv.GetSource(), &kept);
  // Resets the source so the converter never refers to the stack buffer.
  conv.SetSource(nullptr);
}

// Extraction removes the item together with its name index entry, and returns nullptr for an item
// that is no longer there.
TEST(Converter, ExtractedItemsLeaveNoIndexEntry) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  // An active view record is an item of the indexed VPORT table without being a table item.
  TsgDXFVport* vport = conv.GetActiveVPort();
  TsgDXFTable* vports = As<TsgDXFTable>(conv.GetSection(csVPorts));
  ASSERT_NE(vports, nullptr);
  const std::string name = vport->EntName();
  ASSERT_EQ(vports->FindEntByName(name), vport);
  EXPECT_EQ(conv.ExtractFromTable(vports, vport), vport);
  delete vport;
  EXPECT_EQ(vports->FindEntByName(name), nullptr);
  EXPECT_EQ(conv.ExtractFromTable(vports, vport), nullptr);
  // The drawing no longer refers to the extracted view record: the next use makes a new one.
  TsgDXFVport* fresh = conv.GetActiveVPort();
  ASSERT_NE(fresh, nullptr);
  // After extraction the next GetActiveVPort makes a new record as the table's first item.
  EXPECT_EQ(vports->IndexOf(fresh), 0);
}

// The iterate record is reported only while Iterate runs the callback, and is nullptr again once
// the walk ends.
TEST(Converter, IterateRecordIsCurrentOnlyDuringTheWalk) {
  TsgDXFConverter conv;
  conv.FEntities()->AddEntity(new TsgDXFPoint());
  TsgCADIterate* seen = nullptr;
  {
    TsgCADIterate record;
    // Captures the record from inside the callback, because that is the only time it is current.
    conv.Iterate(&record, TsgInvokeProcs{[&](TsgDXFEntity*) {
                                           seen = conv.GetIterateRecord();
                                           return 1;
                                         },
                                         {}});
    EXPECT_EQ(seen, &record);
  }
  EXPECT_EQ(conv.GetIterateRecord(), nullptr);
}

}  // namespace
}  // namespace quorvi
