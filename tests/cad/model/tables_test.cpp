/*
 * Checks tables, sections and blocks as containers. A table keeps a case-insensitive name index
 * only when named after a real table, and the index must follow renames, duplicates and deletions.
 * Viewports are numbered by handle, with the lowest handle first. A loaded block refuses new
 * children until it is cleared or unflagged.
 */
#include "cad/model/tables.h"

#include <gtest/gtest.h>

#include <memory>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/viewports.h"

namespace quorvi {
namespace {

// Builds a named layer on the heap so the table under test can take it in with AddEntity.
TsgDXFLayer* NewLayer(const std::string& name) {
  auto* l = new TsgDXFLayer();
  l->SetName(name);
  return l;
}

TEST(Table, NameIndexOnlyForRealTableNames) {
  struct Case {
    const char* name;
    bool indexed;
  };
  // Only real table names such as LAYERS and BLOCKS get a name index; an empty name and section
  // names such as ENTITIES or HEADER do not.
  for (const Case& c : {Case{"", false}, Case{"ENTITIES", false}, Case{"HEADER", false}, Case{"LAYERS", true},
                        Case{"BLOCKS", true}}) {
    TsgDXFTable t;
    t.SetName(c.name);
    EXPECT_EQ(t.HasNameIndex(), c.indexed) << c.name;
  }
  TsgDXFTable t;
  t.SetName("LAYERS");
  t.SetName("HEADER");  // a later name without index drops it
  EXPECT_FALSE(t.HasNameIndex());
}

TEST(Table, FindIgnoresLetterCaseWithAndWithoutIndex) {
  // Lookup uses the whole name and ignores case, whether it goes through the index or scans the
  // items.
  for (bool indexed : {false, true}) {
    TsgDXFTable t;
    if (indexed) t.SetName("LAYERS");
    TsgDXFLayer* walls = NewLayer("Walls");
    ASSERT_TRUE(t.AddEntity(walls));
    ASSERT_TRUE(t.AddEntity(NewLayer("Doors")));
    EXPECT_EQ(t.FindEntByName("WALLS"), walls) << indexed;
    EXPECT_EQ(t.FindEntByName("walls"), walls) << indexed;
    // A prefix of a name is not a match.
    EXPECT_EQ(t.FindEntByName("wall"), nullptr) << indexed;
  }
}

TEST(Table, HangulNamesAreNotFoldedByTrailBytes) {
  // Two different syllables whose second bytes differ like 'A' and 'a'.
  const std::string first("\x81\x41", 2), second("\x81\x61", 2);
  // Case folding must not touch the second byte of a two-byte character, or these two distinct
  // names would collide in lookup.
  for (bool indexed : {false, true}) {
    TsgDXFTable t;
    if (indexed) t.SetName("LAYERS");
    TsgDXFLayer* a = NewLayer(first);
    TsgDXFLayer* b = NewLayer(second);
    t.AddEntity(a);
    t.AddEntity(b);
    EXPECT_EQ(t.FindEntByName(first), a) << indexed;
    EXPECT_EQ(t.FindEntByName(second), b) << indexed;
  }
}

TEST(Table, SeqendIsRefusedByTablesAndBlocks) {
  TsgDXFTable t;
  TsgDXFSeqend seqend;
  // A sequence end marker is refused by both tables and blocks, and nothing is added.
  EXPECT_FALSE(t.AddEntity(&seqend));
  EXPECT_EQ(t.GetCount(), 0);
  TsgDXFBlock b;
  EXPECT_FALSE(b.AddEntity(&seqend));
  EXPECT_EQ(b.GetCount(), 0);
}

TEST(Table, ViewportsNumberedLowestHandleFirst) {
  TsgDXFTable t;
  TsgDXFViewport* vp[3];
  // Handles arrive in descending order: 30, 20, 10.
  const std::uint64_t handles[3] = {30, 20, 10};
  for (int i = 0; i < 3; ++i) {
    vp[i] = new TsgDXFViewport();
    vp[i]->SetHandle(handles[i]);
    ASSERT_TRUE(t.AddEntity(vp[i]));
  }
  // The lowest handle gets number 0 and becomes the first viewport. Here the others end with 1 and
  // 2, their place in the list plus one.
  EXPECT_EQ(vp[0]->GetViewportNumber(), 1);
  EXPECT_EQ(vp[1]->GetViewportNumber(), 2);
  EXPECT_EQ(vp[2]->GetViewportNumber(), 0);
  EXPECT_EQ(t.GetFirstViewport(), vp[2]);
}

TEST(Table, DeletingADuplicateKeepsTheOtherItemsEntry) {
  TsgDXFTable t;
  t.SetName("LAYERS");
  TsgDXFLayer* first = NewLayer("A001");
  TsgDXFLayer* twin = NewLayer("a001");  // same name: indexed once, for the first
  t.AddEntity(first);
  t.AddEntity(twin);
  // Deleting the twin, which was never indexed, must not remove the entry that belongs to the
  // first item.
  EXPECT_TRUE(t.DeleteEntity(twin, true));
  EXPECT_EQ(t.FindEntByName("A001"), first);
}

TEST(Table, RenameRules) {
  TsgDXFTable t;
  t.SetName("LAYERS");
  TsgDXFLayer* a = NewLayer("A");
  TsgDXFLayer* b = NewLayer("B");
  t.AddEntity(a);
  t.AddEntity(b);
  // Refused, because "b" matches B without case.
  EXPECT_FALSE(t.RenameItem(a, "b"));
  // Accepted, and the index now holds C in place of A.
  EXPECT_TRUE(t.RenameItem(a, "C"));
  EXPECT_EQ(a->GetName(), "C");
  EXPECT_EQ(t.FindEntByName("c"), a);
  EXPECT_EQ(t.FindEntByName("A"), nullptr);
  // An item not indexed under its current name is not renamed.
  TsgDXFLayer stranger;
  stranger.SetName("X");
  EXPECT_FALSE(t.RenameItem(&stranger, "Y"));
  EXPECT_EQ(stranger.GetName(), "X");
  // Without an index every rename is accepted.
  TsgDXFTable plain;
  TsgDXFLayer* p = NewLayer("P");
  plain.AddEntity(p);
  EXPECT_TRUE(plain.RenameItem(p, "Q"));
  EXPECT_EQ(plain.FindEntByName("q"), p);
}

TEST(Table, CopiedTableIndexesItsOwnItems) {
  TsgDXFTable src;
  src.SetName("LAYERS");
  src.AddEntity(NewLayer("A"));
  TsgDXFTable copy;
  // Copies the name and, through it, the index, but not the items.
  copy.AssignEntity(&src);
  EXPECT_EQ(copy.GetName(), "LAYERS");
  EXPECT_TRUE(copy.HasNameIndex());
  // The copy holds no items (children are not copied), so it finds nothing of the source's.
  EXPECT_EQ(copy.FindEntByName("A"), nullptr);
  TsgDXFLayer* own = NewLayer("A");
  copy.AddEntity(own);
  EXPECT_EQ(copy.FindEntByName("a"), own);
}

TEST(Section, LayoutsAndSortTablesAreAnsweredButNotKept) {
  TsgDXFSection s;
  TsgDXFLayout layout;
  TsgDXFSortEntsTable sort;
  // Both calls report acceptance, yet the section's count stays 0.
  EXPECT_TRUE(s.AddEntity(&layout));
  EXPECT_TRUE(s.AddEntity(&sort));
  EXPECT_EQ(s.GetCount(), 0);
  // Sections take no handle.
  TsgDXFConverter conv;
  s.Loaded(&conv);
  EXPECT_EQ(s.GetHandle(), 0u);
}

TEST(Block, LoadedBlockRefusesChildrenUntilCleared) {
  TsgDXFConverter conv;
  TsgDXFBlock b;
  auto* p = new TsgDXFPoint();
  p->SetPoint({3, 4, 0});
  ASSERT_TRUE(b.AddEntity(p));
  // Loading sets the flag, gives the block a handle and builds its box from the point, so left is
  // 3.
  b.Loaded(&conv);
  EXPECT_TRUE(b.GetLoadedFlag());
  EXPECT_NE(b.GetHandle(), 0u);
  EXPECT_EQ(b.GetBox().Left(), 3.0);
  TsgDXFPoint extra;
  // Once loaded, the block refuses new children.
  EXPECT_FALSE(b.AddEntity(&extra));
  // Clear resets the loaded flag, the children and the box together.
  b.Clear();
  EXPECT_FALSE(b.GetLoadedFlag());
  EXPECT_EQ(b.GetCount(), 0);
  EXPECT_TRUE(IsBadRect(b.GetBox()));
}

TEST(Block, ViewportGetsOwnerEvenWhenRefused) {
  TsgDXFConverter conv;
  TsgDXFBlock b;
  b.Loaded(&conv);
  TsgDXFViewport vp;
  // The viewport is refused, yet it is still told its owner block and numbered 0.
  EXPECT_FALSE(b.AddEntity(&vp));
  EXPECT_EQ(vp.GetOwnerBlock(), &b);
  EXPECT_EQ(vp.GetViewportNumber(), 0);
}

TEST(Block, RefusedViewportIsNotKeptAsTheFirstOne) {
  TsgDXFConverter conv;
  TsgDXFBlock b;
  auto* kept = new TsgDXFViewport();
  kept->SetHandle(20);
  ASSERT_TRUE(b.AddEntity(kept));
  b.Loaded(&conv);
  {
    // Refused (the block is loaded) and freed by its caller at once.
    auto refused = std::make_unique<TsgDXFViewport>();
    refused->SetHandle(10);
    // The refused viewport has the lowest handle, 10, but must not replace kept as the first
    // viewport, because it is freed right after.
    EXPECT_FALSE(b.AddEntity(refused.get()));
  }
  EXPECT_EQ(b.GetFirstViewport(), kept);
  EXPECT_EQ(kept->GetViewportNumber(), 0);
  // Clearing the flag by hand lets the block take children again without emptying it.
  b.SetLoadedFlag(false);
  auto* later = new TsgDXFViewport();
  later->SetHandle(30);
  ASSERT_TRUE(b.AddEntity(later));  // compared with the kept first viewport, not a freed one
  EXPECT_EQ(kept->GetViewportNumber(), 0);
  // later has a higher handle than kept, so kept stays first with 0, and later, second in the
  // list, gets 2.
  EXPECT_EQ(later->GetViewportNumber(), 2);
}

TEST(Block, NamesAndXrefFlags) {
  TsgDXFBlock b;
  EXPECT_EQ(b.EntName(), "BLOCK");
  b.SetName("DOOR");
  EXPECT_EQ(b.EntName(), "DOOR");
  EXPECT_FALSE(b.IsBlockByXRef());
  // Flag values 4 and 32 each mark a block as coming from a reference; 8 does not.
  b.SetFlags(4);
  EXPECT_TRUE(b.IsBlockByXRef());
  b.SetFlags(32);
  EXPECT_TRUE(b.IsBlockByXRef());
  b.SetFlags(8);
  EXPECT_FALSE(b.IsBlockByXRef());
}

}  // namespace
}  // namespace quorvi

namespace quorvi {
namespace {

TEST(Table, ItemRenamedBehindTheTablesBackLeavesNoStaleEntry) {
  TsgDXFTable t;
  t.SetName("LAYERS");
  auto* l = new TsgDXFLayer();
  l->SetName("OLD");
  t.AddEntity(l);
  l->SetName("NEW");  // not announced: stored directly, the index still says OLD
  // The table still removes the entry under the old name, so neither name is found afterwards.
  EXPECT_TRUE(t.DeleteEntity(l, true));
  EXPECT_EQ(t.FindEntByName("OLD"), nullptr);
  EXPECT_EQ(t.FindEntByName("NEW"), nullptr);
}

}  // namespace
}  // namespace quorvi

namespace quorvi {
namespace {

TEST(Table, BlockNamedAfterItWasAddedIsFoundByItsName) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  auto* block = new TsgDXFBlock();
  block->SetName("*U1");
  conv.GetSection(csBlocks)->AddEntity(block);
  block->SetName("DOOR");  // a reader names the block from its block record later
  // The index follows SetName, so the new name is found without case and the old one is gone.
  EXPECT_EQ(conv.BlockByName("door"), block);
  EXPECT_EQ(conv.BlockByName("*U1"), nullptr);
}

}  // namespace
}  // namespace quorvi
