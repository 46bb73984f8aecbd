/*
 * Checks how a converter's layouts create, keep and lose their space blocks, how extents skip
 * entities that are not drawn, and how read layouts replace the ones a converter starts with.
 * Further tests cover external references found by path, by base folder or by bare name through
 * registered drawing loaders, including references that lead back into a drawing that is still
 * loading. Raster images are covered too: names, frames, transparency flags, rotation of a private
 * copy of a shared picture, and reduced copies of large pictures. Each test builds its own
 * converter or entities, and every test that registers a loader or writes a temporary folder
 * removes them again.
 */
#include "cad/model/layouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/images.h"
#include "cad/model/inserts.h"
#include "cad/model/lines_points.h"
#include "cad/model/xrefs.h"

namespace quorvi {
namespace {

TEST(Layout, SpaceBlockIsMadeOnFirstUse) {
  TsgDXFConverter conv;
  TsgDXFLayout* model = conv.GetModelLayout();
  // A fresh model layout reports no entities and a null entity for index 0 rather than creating
  // its space block.
  EXPECT_EQ(model->GetCount(), 0);
  EXPECT_EQ(model->GetEntity(0), nullptr);
  EXPECT_EQ(model->SpaceBlockIfAny(), nullptr);  // counting makes no block
  EXPECT_EQ(conv.GetCount(csBlocks), 0);
  // The first call creates the block, names it after the layout in brackets, marks it as a layout
  // block, gives it a handle and adds it to the blocks section, so the block count goes from 0 to
  // 1.
  TsgDXFBlock* space = model->GetPaperSpaceBlock();
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->GetName(), "*[Model]");
  EXPECT_TRUE(space->GetIsLayout());
  EXPECT_NE(space->GetHandle(), 0u);
  EXPECT_EQ(conv.GetCount(csBlocks), 1);
  // Later calls return the same block, and the converter's FEntities is that block.
  EXPECT_EQ(model->GetPaperSpaceBlock(), space);
  EXPECT_EQ(conv.FEntities(), space);
  // Without a converter there is no block to make.
  TsgDXFLayout loose;
  EXPECT_EQ(loose.GetPaperSpaceBlock(), nullptr);
  EXPECT_TRUE(loose.GetIsModel());
  // A converter starts with a second layout after the model one, and that layout is not a model
  // layout.
  EXPECT_FALSE(conv.GetLayout(1)->GetIsModel());
}

TEST(Layout, SpaceBlockFreedThroughBlocksIsMadeAnew) {
  TsgDXFConverter conv;
  TsgDXFBlock* space = conv.FEntities();
  space->AddEntity(new TsgDXFPoint());
  // Deleting the block with freeing through the blocks section must also clear the model layout's
  // pointer, or the layout would hand out a freed block.
  ASSERT_TRUE(conv.GetSection(csBlocks)->DeleteEntity(space, true));
  EXPECT_EQ(conv.GetModelLayout()->SpaceBlockIfAny(), nullptr);
  EXPECT_EQ(conv.GetCount(csEntities), 0);
  // FEntities then makes a new empty block that accepts entities, and the entity count follows it
  // from 0 to 1.
  TsgDXFBlock* fresh = conv.FEntities();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->AddEntity(new TsgDXFPoint()));
  EXPECT_EQ(conv.GetCount(csEntities), 1);
}

TEST(Layout, ExtentsSkipInvisibleAndPointsWithDisplayMode) {
  TsgDXFConverter conv;
  auto* p = new TsgDXFPoint();
  p->SetPoint({3, 4, 0});
  conv.FEntities()->AddEntity(p);
  conv.Loads(p);
  conv.DoExtents();
  // The box's left edge is the point's X, 3.
  EXPECT_EQ(conv.GetModelLayout()->GetBox().Left(), 3.0);
  // Points are not drawn as dots with a display mode set: they give no extents.
  conv.SetPointDisplayMode(3);
  conv.DoExtents();
  EXPECT_TRUE(IsBadRect(conv.GetModelLayout()->GetBox()));
  conv.SetPointDisplayMode(0);
  // Back in the default mode, an invisible point also leaves the box a bad rectangle.
  p->SetVisibility(false);
  conv.DoExtents();
  EXPECT_TRUE(IsBadRect(conv.GetModelLayout()->GetBox()));
}

TEST(Layout, ExtentsSkipHiddenLayersButKeepInsertsOnSwitchedOffLayers) {
  TsgDXFConverter conv;
  TsgDXFLayer* off = conv.LayerByName("OFF");
  // Layer OFF is switched off, while ON stays visible.
  off->SetVisible(false);
  TsgDXFLayer* on = conv.LayerByName("ON");
  auto* hidden = new TsgDXFPoint();
  hidden->SetPoint({100, 100, 0});
  hidden->SetLayer(off);
  conv.FEntities()->AddEntity(hidden);
  conv.Loads(hidden);

  auto* block = new TsgDXFBlock();
  block->SetName("B");
  auto* inner = new TsgDXFPoint();
  inner->SetPoint({1, 1, 0});
  inner->SetLayer(on);
  block->AddEntity(inner);
  conv.GetSection(csBlocks)->AddEntity(block);
  conv.Loads(inner);
  auto* ins = new TsgDXFInsert();
  ins->SetBlock(block);
  // The insert sits on the switched-off layer, while its block's point sits on ON.
  ins->SetLayer(off);
  conv.FEntities()->AddEntity(ins);
  conv.Loads(ins);

  conv.DoExtents();
  const TFRect box = conv.GetModelLayout()->GetBox();
  // Only the block's point at (1, 1) counts, so both edges are 1: the insert is kept even though
  // its layer is off, while the point at (100, 100) on that same layer is dropped.
  EXPECT_EQ(box.Left(), 1.0);
  EXPECT_EQ(box.Right(), 1.0);  // the point on the switched-off layer does not count
  // Nor does the insert when its block's layer is frozen in the viewport being drawn.
  on->SetState1(1);
  conv.DoExtents();
  EXPECT_TRUE(IsBadRect(conv.GetModelLayout()->GetBox()));
  on->SetState1(0);
  conv.DoExtents();
  // After extents the space block accepts entities again.
  EXPECT_FALSE(conv.FEntities()->GetLoadedFlag());
  EXPECT_TRUE(conv.FEntities()->AddEntity(new TsgDXFPoint()));
}

TEST(Layout, AssignCopiesTheName) {
  TsgDXFLayout a;
  a.SetName("Sheet");
  TsgDXFLayout b;
  // AssignEntity copies the name; the kind and plot flags checked next are the same defaults in a
  // and b, and the copy leaves them as they were.
  b.AssignEntity(&a);
  EXPECT_EQ(b.GetName(), "Sheet");
  EXPECT_EQ(b.GetKind(), 1);
  EXPECT_EQ(b.PlotSettings().PlotLayoutFlags, 688);
}

TEST(Layout, AddACADLayoutTakesOverTheReplacedLayoutsSpace) {
  TsgDXFConverter conv;
  // Entities read before the layouts arrive live in the model layout's own space block.
  TsgDXFBlock* readSpace = conv.FEntities();
  readSpace->AddEntity(new TsgDXFPoint());
  auto* modelBlock = new TsgDXFBlock();
  modelBlock->SetName("*Model_Space");
  conv.GetSection(csBlocks)->AddEntity(modelBlock);
  auto* model = new TsgDXFLayout();
  model->SetPaperSpaceBlock(modelBlock);
  // The first layout added takes the model layout's place and adopts the block that already holds
  // the read point, so FEntities still returns readSpace with its one entity.
  conv.AddACADLayout(model);
  EXPECT_EQ(conv.GetModelLayout(), model);
  EXPECT_EQ(conv.FEntities(), readSpace);
  EXPECT_EQ(conv.FEntities()->GetCount(), 1);
  EXPECT_TRUE(modelBlock->GetIsLayout());  // stays, only naming the layout

  // A paper layout replacing a layout without a space block has none either until first use.
  auto* paperBlock = new TsgDXFBlock();
  paperBlock->SetName("*Paper_Space");
  conv.GetSection(csBlocks)->AddEntity(paperBlock);
  auto* paper = new TsgDXFLayout();
  paper->SetName("Sheet");
  paper->SetPaperSpaceBlock(paperBlock);
  // Paper replaces the layout at index 1 and becomes kind 2.
  conv.AddACADLayout(paper);
  EXPECT_EQ(conv.GetLayout(1), paper);
  EXPECT_EQ(paper->GetKind(), 2);
  EXPECT_EQ(paper->SpaceBlockIfAny(), nullptr);
  // The block is made on first use and named from the layout name in brackets, not taken from the
  // *Paper_Space block set earlier.
  EXPECT_EQ(paper->GetPaperSpaceBlock()->GetName(), "*[Sheet]");

  auto* other = new TsgDXFLayout();
  other->SetName("Extra");
  // A layout with no place left to take is appended, giving three layouts, and it is also kind 2.
  conv.AddACADLayout(other);
  EXPECT_EQ(conv.GetLayoutsCount(), 3);
  EXPECT_EQ(other->GetKind(), 2);
}

TEST(Xref, NetworkPathsAreNeverTried) {
  TsgDXFXref x;
  // Both the backslash and the forward-slash form of a network share fail without running a
  // loader, so no content is attached.
  EXPECT_FALSE(x.AddCADImage("\\\\server\\share\\plan.dwg", ""));
  EXPECT_FALSE(x.AddCADImage("//server/share/plan.dwg", ""));
  EXPECT_EQ(x.GetContent(), nullptr);
}

TEST(Xref, FileFoundByBareNameOrInTheBaseFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "quorvi_core_xref";
  fs::create_directories(dir);
  { std::ofstream(dir / "plan.qxt") << "x"; }
  bool loaded = false;
  // The loader is registered under the upper-case extension; it records whether it was handed
  // plan.qxt and returns an empty converter.
  RegisterDrawingLoader("QXT", [&](const std::string& path) {
    loaded = fs::path(path).filename() == "plan.qxt";
    return std::make_unique<TsgDXFConverter>();
  });
  TsgDXFXref x;
  // The given folder does not exist, so the file is found by its name inside the base folder dir.
  EXPECT_TRUE(x.AddCADImage("/no/such/folder/plan.qxt", dir.string()));
  EXPECT_TRUE(loaded);
  // The xref takes the file's stem as its name and owns the loaded drawing, which is flagged as an
  // xref.
  EXPECT_EQ(x.GetName(), "plan");
  ASSERT_NE(x.GetContent(), nullptr);
  EXPECT_EQ(x.GetContent()->GetXRefFlag(), 1);
  EXPECT_EQ(x.GetContent()->GetOwnerXref(), &x);
  // Missing at its path but present as its bare name in the current folder.
  const fs::path before = fs::current_path();
  // With dir as the current folder and no base folder, the bare file name is found; the folder is
  // restored before any check, so a failed expectation cannot leave the process elsewhere.
  fs::current_path(dir);
  loaded = false;
  TsgDXFXref here;
  const bool found = here.AddCADImage("/no/such/folder/plan.qxt", "");
  fs::current_path(before);
  EXPECT_TRUE(found);
  EXPECT_TRUE(loaded);
  // The loader is removed using the lower-case extension; the next call asks for a file that
  // exists in neither place and fails.
  UnregisterDrawingLoader("qxt");
  EXPECT_FALSE(x.AddCADImage("/no/such/folder/missing.qxt", dir.string()));
  fs::remove_all(dir);
}

TEST(ImageDef, WebAddressesAreNotLoaded) {
  TsgDXFConverter conv;
  TsgDXFImageDef def;
  def.SetFileName("www.example.invalid/picture.bmp");
  // Loaded does not read a file whose name starts like a web address, so the size stays zero, but
  // the definition still gets a handle.
  def.Loaded(&conv);
  EXPECT_EQ(def.GetSize(), (TFPoint{0, 0, 0}));
  EXPECT_NE(def.GetHandle(), 0u);
}

TEST(ImageEnt, NameFrameAndPicture) {
  TsgDXFImageEnt img;
  EXPECT_EQ(img.GetEntType(), ceImageEnt);
  EXPECT_EQ(img.EntName(), "IMAGEENT");
  TsgBitmap bmp;
  bmp.Width = 640;
  bmp.Height = 480;
  bmp.Pixels.assign(640 * 480, 0);
  img.SetImage(bmp);
  // Once a picture is set, the name carries its width x height.
  EXPECT_EQ(img.EntName(), "IMAGEENT 640 x 480");
  // The picture was set directly rather than taken from an image definition.
  EXPECT_TRUE(img.IsNotImageDefPicture());
  img.SetSize({640, 480, 1});
  img.SetUVector({0.01, 0, 0});
  img.SetVVector({0, 0.01, 0});
  // Point3 is the far corner: 640 × 0.01 = 6.4 along U and 480 × 0.01 = 4.8 along V.
  EXPECT_EQ(img.GetPoint3(), (TFPoint{6.4, 4.8, 0}));
  img.SetTransparency(true);
  EXPECT_TRUE(img.GetTransparency());
  // Transparency adds bit 8 to the default flags 3, and clearing it removes only that bit.
  EXPECT_EQ(img.GetFlags(), 3u | 8u);
  img.SetTransparency(false);
  EXPECT_EQ(img.GetFlags(), 3u);
}

TEST(Wipeout, ClipPointsBecomePixelCentres) {
  TsgCADWipeout w;
  w.SetSize({100, 50, 1});
  w.SetUVector({0.01, 0, 0});
  w.SetVVector({0, 0.01, 0});
  w.AddPoint(0, 0);
  // ReloadPolyPoints turns the clip point, given in pixels, into a point in the image plane; it
  // takes pixel centres and counts rows from the top.
  w.ReloadPolyPoints();
  ASSERT_EQ(w.PointCount(), 1);
  const TFPoint p = w.GetPoint(0);
  // X is (0 + 0.5) × 0.01 = 0.005, and Y is (50 − 0 − 0.5) × 0.01 = 0.495.
  EXPECT_NEAR(p.X, 0.005, 1e-12);
  EXPECT_NEAR(p.Y, 0.495, 1e-12);
  // A width of 2 over 100 pixels makes each pixel 0.02 wide, and V grows by the same amount so the
  // pixels stay square.
  w.SetWidth(2.0);
  EXPECT_NEAR(w.GetWidth(), 2.0, 1e-12);
  EXPECT_NEAR(w.GetVVector().Y, 0.02, 1e-12);
}

}  // namespace
}  // namespace quorvi

namespace quorvi {
namespace {

TEST(ImageEnt, RotationTurnsAnOwnCopyOfTheDefinitionsPicture) {
  TsgBitmap src;
  src.Width = 3;
  src.Height = 2;
  // These are rows [1, 2, 3] and [4, 5, 6] of a 3 by 2 picture.
  src.Pixels = {1, 2, 3, 4, 5, 6};
  TsgDXFImageDef def;
  def.Picture()->SetGraphic(std::make_unique<TsgBitmap>(src));
  // At 90 degrees the picture turns counterclockwise, so the right column 3, 6 becomes the top
  // row; 269.6 rounds to 270, the same as −90, and 720.2 rounds to 720.
  const struct {
    double degrees;
    std::int32_t width, height;
    std::vector<std::uint32_t> pixels;
  } cases[] = {
      {90.0, 2, 3, {3, 6, 2, 5, 1, 4}},
      {180.0, 3, 2, {6, 5, 4, 3, 2, 1}},
      {-90.0, 2, 3, {4, 1, 5, 2, 6, 3}},
      {269.6, 2, 3, {4, 1, 5, 2, 6, 3}},  // rounded to whole degrees
      {720.2, 3, 2, {1, 2, 3, 4, 5, 6}},  // a whole turn changes nothing
  };
  for (const auto& c : cases) {
    TsgDXFImageEnt img;
    // The image starts from the shared definition, so DoRotate must turn a private copy; the check
    // on def's pixels confirms that it does.
    img.SetImageDef(&def);
    img.DoRotate(c.degrees);
    ASSERT_NE(img.GetPicture(), nullptr);
    const TsgBitmap* g = img.GetPicture()->Graphic();
    EXPECT_EQ(g->Width, c.width) << c.degrees;
    EXPECT_EQ(g->Height, c.height) << c.degrees;
    EXPECT_EQ(g->Pixels, c.pixels) << c.degrees;
    // Other images of the definition keep seeing it unturned.
    EXPECT_EQ(def.Picture()->Graphic()->Pixels, src.Pixels);
    EXPECT_EQ(img.GetImageDef(), &def);
  }
  // Any other angle grows the canvas to hold the turned picture.
  TsgDXFImageEnt img;
  TsgBitmap square;
  square.Width = square.Height = 10;
  square.Pixels.assign(100, 7u);
  img.SetImage(square);
  // At 45 degrees a side of 10 needs 10 × (cos 45 + sin 45) ≈ 14.14, so the canvas becomes 15 by
  // 15.
  img.DoRotate(45.0);
  const TsgBitmap* g = img.GetPicture()->Graphic();
  EXPECT_EQ(g->Width, 15);
  EXPECT_EQ(g->Height, 15);
  EXPECT_EQ(g->Pixels[0], 0u);                      // a corner left clear
  // Index 7 × 15 + 7 = 112 is row 7, column 7, the middle of the 15 by 15 canvas.
  EXPECT_EQ(g->Pixels[7 * 15 + 7], 7u);             // the centre taken from the picture
}

TEST(ImageEnt, LargePictureGetsAReducedCopy) {
  TsgDXFImageEnt img;
  TsgBitmap big;
  big.Width = 8192;
  big.Height = 4096;  // 2 x 16 777 216 pixels
  big.Pixels.assign(static_cast<std::size_t>(big.Width) * big.Height, 0xFF112233u);
  img.SetImage(big);
  // This picture is large enough to get a reduced copy; each side is halved to 4096 by 2048, and
  // the uniform pixel value survives.
  img.CreateImgLittle(8);
  ASSERT_NE(img.GetImgLittle(), nullptr);
  EXPECT_EQ(img.GetImgLittle()->Width, 4096);
  EXPECT_EQ(img.GetImgLittle()->Height, 2048);
  EXPECT_EQ(img.GetImgLittle()->Pixels.front(), 0xFF112233u);
  {
    // A copy of another image drops the reduced copy of the picture it replaces.
    TsgDXFImageEnt other;
    TsgBitmap tiny;
    tiny.Width = tiny.Height = 2;
    tiny.Pixels.assign(4, 0);
    other.SetImage(tiny);
    TsgDXFImageEnt copy;
    copy.SetImage(big);
    copy.CreateImgLittle(8);
    ASSERT_NE(copy.GetImgLittle(), nullptr);
    // AssignEntity takes the 2 by 2 picture from other and drops copy's reduced copy along with
    // its depth.
    copy.AssignEntity(&other);
    EXPECT_EQ(copy.GetImgLittle(), nullptr);
    EXPECT_EQ(copy.GetImgLittleDepth(), 0);
    EXPECT_EQ(copy.EntName(), "IMAGEENT 2 x 2");
  }
  TsgBitmap small;
  small.Width = small.Height = 10;
  small.Pixels.assign(100, 0);
  img.SetImage(small);
  // A 10 by 10 picture gets no reduced copy.
  img.CreateImgLittle(8);
  EXPECT_EQ(img.GetImgLittle(), nullptr);
}

}  // namespace
}  // namespace quorvi

namespace quorvi {
namespace {

TEST(Xref, ReferencesBackIntoADrawingBeingLoadedAreNotFollowed) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "quorvi_core_xref_loop";
  fs::create_directories(dir);
  { std::ofstream(dir / "a.qxl") << "a"; }
  { std::ofstream(dir / "b.qxl") << "b"; }
  int loads = 0;
  bool innerGotXref = true;
  // The loader counts loads and builds a drawing whose block A refers back to a.qxl, the outer
  // drawing's file.
  RegisterDrawingLoader("qxl", [&](const std::string& path) {
    ++loads;
    auto drawing = std::make_unique<TsgDXFConverter>();
    drawing->SetFileName(fs::path(path).filename().string());
    // The referenced drawing refers back to the drawing that is loading it.
    auto* back = new TsgDXFBlock();
    back->SetName("A");
    back->SetFlags(TsgDXFBlock::kXrefBit);
    back->SetXrefPath((dir / "a.qxl").string());
    drawing->GetSection(csBlocks)->AddEntity(back);
    back->Loaded(drawing.get());
    // This records whether the inner back reference got an xref; it must not, because a.qxl is
    // still loading.
    innerGotXref = back->GetXref() != nullptr;
    return drawing;
  });
  TsgDXFConverter outer;
  // The outer drawing is named a.qxl, so it counts as loading while block B loads b.qxl.
  outer.SetFileName("a.qxl");
  auto* block = new TsgDXFBlock();
  block->SetName("B");
  block->SetFlags(TsgDXFBlock::kXrefBit);
  block->SetXrefPath((dir / "b.qxl").string());
  outer.GetSection(csBlocks)->AddEntity(block);
  block->Loaded(&outer);
  // Exactly one load happened, for b.qxl; the back reference to a.qxl ran no loader.
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(innerGotXref);
  ASSERT_NE(block->GetXref(), nullptr);
  EXPECT_EQ(block->GetXref()->GetName(), "b");
  // Once loading ends, the list of drawings being loaded is empty again.
  EXPECT_TRUE(TsgDXFConverter::LoadingXRefConverters().empty());

  // A block that names the drawing's own file is not loaded at all.
  auto* self = new TsgDXFBlock();
  self->SetName("SELF");
  self->SetFlags(TsgDXFBlock::kXrefBit);
  // The path names the outer drawing's own file in upper case and is still recognised, so no
  // loader runs and the count stays at 1.
  self->SetXrefPath((dir / "A.QXL").string());
  outer.GetSection(csBlocks)->AddEntity(self);
  self->Loaded(&outer);
  EXPECT_EQ(self->GetXref(), nullptr);
  EXPECT_EQ(loads, 1);
  UnregisterDrawingLoader("qxl");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvi
