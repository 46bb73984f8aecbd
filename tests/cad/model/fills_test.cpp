#include "cad/model/fills.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/lines_points.h"

namespace quorvi {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kInk = 0xFF000000;

// Marks the top-left pixel of every tile, so that the tiling can be read back.
class CornerPainter : public TsgPatternPainter {
 public:
  void Paint(const std::vector<TsgDXFEntity*>& entities, const TFRect& box, TsgBitmap& tile) override {
    ++calls;
    lastCount = entities.size();
    lastBox = box;
    tile.Pixels[0] = kInk;
  }
  int calls = 0;
  std::size_t lastCount = 0;
  TFRect lastBox = BadRect;
};

// A fill over the box (x0, y0)–(x1, y1) with a pattern style holding one line.
std::unique_ptr<TsgCADFill> MakeFill(double x0, double y0, double x1, double y1, TsgCADStylePattern& style) {
  auto fill = std::make_unique<TsgCADFill>();
  fill->AddBoundary() = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  fill->ClearBoundaryData();
  fill->SetStyleFill(&style);
  fill->Loaded(nullptr);
  return fill;
}

void AddPatternLine(TsgCADStylePattern& style) {
  auto* line = new TsgDXFLine();
  line->SetPoint1(TFPoint{1, 1, 0});
  line->Loaded(nullptr);
  ASSERT_TRUE(style.GetContainer()->AddEntity(line));
}

TEST(Fill, StyleOwnershipAndGradientKind) {
  TsgCADFill fill;
  fill.Loaded(nullptr);
  EXPECT_EQ(fill.GetGradientKind(), gkNone);

  TsgCADStyleGradient shared;
  fill.SetStyleFill(&shared);
  EXPECT_EQ(fill.GetStyleFill(), &shared);
  fill.Loaded(nullptr);
  EXPECT_EQ(fill.GetGradientKind(), gkUnknown);

  auto local = std::make_unique<TsgCADStyleGradient>();
  local->SetLocal(true);
  local->AddStops(1, 0);
  fill.SetStyleFill(local.get());
  TsgCADStyleFill* held = fill.GetStyleFill();
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, local.get());
  ASSERT_NE(dynamic_cast<TsgCADStyleGradient*>(held), nullptr);
  EXPECT_EQ(static_cast<TsgCADStyleGradient*>(held)->GetStopsCount(), 1);
  local.reset();
  // Giving the fill its own held style again keeps a sound copy (ASan checks the reads).
  fill.SetStyleFill(fill.GetStyleFill());
  EXPECT_EQ(static_cast<TsgCADStyleGradient*>(fill.GetStyleFill())->GetStopsCount(), 1);

  TsgCADFill copy;
  copy.AssignEntity(&fill);
  EXPECT_NE(copy.GetStyleFill(), fill.GetStyleFill());
  EXPECT_TRUE(copy.GetStyleFill()->GetLocal());
}

TEST(Fill, BitmapsBeyondTheLimitOrWithoutATileAreRefused) {
  TsgCADStylePattern style;
  style.SetSize(TFPoint{10, 10, 0});
  AddPatternLine(style);
  CornerPainter painter;
  auto wide = MakeFill(0, 0, 5000, 10, style);
  EXPECT_FALSE(wide->CreateBMPFill(IdentityMat(), &painter));
  EXPECT_EQ(wide->GetBitmap(), nullptr);

  auto fill = MakeFill(0, 0, 50, 20, style);
  ASSERT_TRUE(fill->CreateBMPFill(IdentityMat(), &painter));
  ASSERT_NE(fill->GetBitmap(), nullptr);
  // A tile of no size would never cover the area; the bitmap held before is released.
  style.SetUnits(true);
  style.SetSize(TFPoint{0, 50, 0});
  EXPECT_FALSE(fill->CreateBMPFill(IdentityMat(), &painter));
  EXPECT_EQ(fill->GetBitmap(), nullptr);

  // Without a pattern style there is nothing to tile.
  TsgCADFill plain;
  plain.AddBoundary() = {{0, 0}, {5, 0}, {5, 5}};
  plain.ClearBoundaryData();
  plain.Loaded(nullptr);
  EXPECT_FALSE(plain.CreateBMPFill(IdentityMat(), &painter));
}

TEST(Fill, TilesPassThroughThePatternOrigin) {
  struct Case {
    double originX, originY;
    std::vector<int> inkColumns;  // along the first ink row
  };
  // Area 0..23 × 0..10 in pixels, tiles of 5 × 5.
  const Case cases[] = {
      {0, 0, {0, 5, 10, 15, 20}},
      {2, 0, {2, 7, 12, 17, 22}},
      {-3, 0, {2, 7, 12, 17, 22}},
      {103, 0, {3, 8, 13, 18}},
  };
  for (const Case& c : cases) {
    TsgCADStylePattern style;
    style.SetSize(TFPoint{5, 5, 0});
    style.SetPoint1(TFPoint{c.originX, c.originY, 0});
    AddPatternLine(style);
    auto fill = MakeFill(0, 0, 23, 10, style);
    CornerPainter painter;
    ASSERT_TRUE(fill->CreateBMPFill(IdentityMat(), &painter)) << c.originX;
    const TsgFillBitmap* bmp = fill->GetBitmap();
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->Image.Width, 23);
    EXPECT_EQ(bmp->Image.Height, 10);
    EXPECT_EQ(bmp->Image.BitsPerPixel, 24);
    EXPECT_TRUE(bmp->Transparent);
    EXPECT_EQ(bmp->TransparentColor, 0xFFFFFF);
    EXPECT_EQ(painter.calls, 1);
    EXPECT_EQ(painter.lastCount, 1u);
    std::vector<int> ink;
    for (int x = 0; x < 23; ++x)
      if (bmp->Image.Pixels[static_cast<std::size_t>(x)] == kInk) ink.push_back(x);
    EXPECT_EQ(ink, c.inkColumns) << c.originX;
    // Every pixel is the background or a tile corner.
    for (std::uint32_t px : bmp->Image.Pixels) EXPECT_TRUE(px == kWhite || px == kInk);
    // The same size again keeps the bitmap as it is.
    const TsgFillBitmap* before = fill->GetBitmap();
    EXPECT_TRUE(fill->CreateBMPFill(IdentityMat(), &painter));
    EXPECT_EQ(fill->GetBitmap(), before);
    EXPECT_EQ(painter.calls, 1);
  }
}

TEST(Fill, PatternTilesAreCappedAndTransparent) {
  TsgCADStylePattern style;
  AddPatternLine(style);
  style.SetViewBox(TsgViewBox{0, 0, 0, 2, 2});
  TsgCADFill fill;
  fill.SetStyleFill(&style);
  CornerPainter painter;
  const TsgFillBitmap tile = fill.CreateBMPPattern(5000, 3, &painter);
  EXPECT_EQ(tile.Image.Width, 4096);
  EXPECT_EQ(tile.Image.Height, 3);
  EXPECT_TRUE(tile.Transparent);
  EXPECT_EQ(painter.lastBox.TopLeft, (TFPoint{0, 2, 0}));
  EXPECT_EQ(tile.Image.Pixels[1], kWhite);

  // No painter at all: the tile is the background.
  const TsgFillBitmap blank = fill.GetBush(2, 2);
  EXPECT_EQ(blank.Image.Pixels, (std::vector<std::uint32_t>(4, kWhite)));
  EXPECT_FALSE(blank.Transparent);
}

}  // namespace
}  // namespace quorvi
