// The renderer paints what the model resolves: colours and layers through inserts, line types
// through the display lists, widths, fills with islands and pictures; and it survives drawings
// that are damaged or extreme.
#include "view/renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "cad/model/construction_lines.h"
#include "cad/model/hatches.h"
#include "cad/model/images.h"
#include "cad/model/inserts.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"
#include "cad/model/text.h"
#include "platform/codepage.h"
#include "tools/scratch_dir.h"
#include "tools/special_files.h"
#include "view/view_test_support.h"

namespace quorvi {
namespace {

using viewtest::At;
using viewtest::IsDark;
using viewtest::IsWhite;
using viewtest::MemDrawing;
using viewtest::Render;
using viewtest::TenPerUnit;

TsgDXFLine* NewLine(TFPoint a, TFPoint b, TsgDXFLayer* layer, TColor color = clByLayer) {
  auto* l = new TsgDXFLine();
  l->SetPoint(a);
  l->SetPoint1(b);
  l->SetLayer(layer);
  l->SetColor(color);
  return l;
}

bool IsColour(QRgb c, int r, int g, int b) { return qRed(c) == r && qGreen(c) == g && qBlue(c) == b; }

// A line type of one dash and one gap (drawing units), added to the drawing's table.
TsgDXFLineType* AddDashes(MemDrawing& d, const char* name, double dash, double gap) {
  auto* type = new TsgDXFLineType();
  type->SetName(name);
  type->GetLines()->AddTick(dash);
  type->GetLines()->AddTick(-gap);
  d.conv.GetSection(csLTypes)->AddEntity(type);
  d.conv.Loads(type);
  return type;
}

TEST(Renderer, ColoursFollowLayersAndInserts) {
  viewtest::App();
  MemDrawing d;
  TsgDXFLayer* zero = d.Layer("0", 7);
  TsgDXFLayer* black = d.Layer("BLACK", 7);
  TsgDXFLayer* hidden = d.Layer("HIDDEN", 1);
  hidden->SetVisible(false);
  TsgDXFLayer* off = d.Layer("OFF", 2);
  off->SetVisible(false);
  TsgDXFLayer* frozen = d.Layer("FROZEN", 2);
  frozen->SetFrozen(true);

  // Horizontal lines at y = 1, 3, 5, ... each testing one rule.
  d.Add(NewLine({1, 1, 0}, {19, 1, 0}, zero, IntToColor(1)));      // index 1: red
  d.Add(NewLine({1, 3, 0}, {19, 3, 0}, zero, IntToColor(7)));      // index 7: black on the sheet
  d.Add(NewLine({1, 5, 0}, {19, 5, 0}, black, clByLayer));         // by layer on a layer of index 7
  d.Add(NewLine({1, 7, 0}, {19, 7, 0}, hidden, IntToColor(1)));    // a hidden layer paints nothing
  // A by-block line in a block inserted with colour 3 (green); the same block inserted on a layer
  // that is only off still shows its entities on shown layers; on a frozen layer it shows nothing.
  TsgDXFBlock* b = d.Block("B", {NewLine({1, 0, 0}, {19, 0, 0}, zero, clByBlock),
                                 NewLine({1, 0.5, 0}, {19, 0.5, 0}, black, IntToColor(5))});
  auto insert = [&](double y, TsgDXFLayer* layer, TColor color) {
    auto* ins = new TsgDXFInsert();
    ins->SetBlock(b);
    ins->SetPoint({0, y, 0});
    ins->SetLayer(layer);
    ins->SetColor(color);
    d.Add(ins);
  };
  insert(9, zero, IntToColor(3));
  insert(12, off, IntToColor(3));
  insert(15, frozen, IntToColor(3));

  const QImage img = Render(d.conv, 200, 200, TenPerUnit(200));
  EXPECT_TRUE(IsColour(At(img, 10, 1), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(img, 10, 3), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(img, 10, 5), 0, 0, 0));
  EXPECT_TRUE(IsWhite(At(img, 10, 7))) << "hidden layer";
  EXPECT_TRUE(IsColour(At(img, 10, 9), 0, 255, 0)) << "by block in a green insert";
  EXPECT_TRUE(IsColour(At(img, 10, 9.5), 0, 0, 255)) << "own colour inside the block";
  // On the off layer: the by-block line sits on layer 0, which takes the insert's (off) layer;
  // the blue line on its own shown layer still appears.
  EXPECT_TRUE(IsWhite(At(img, 10, 12))) << "layer-0 entity of an insert on an off layer";
  EXPECT_TRUE(IsColour(At(img, 10, 12.5), 0, 0, 255)) << "shown-layer entity of an insert on an off layer";
  EXPECT_TRUE(IsWhite(At(img, 10, 15.5))) << "insert on a frozen layer";
}

TEST(Renderer, DashedLineShowsItsGaps) {
  viewtest::App();
  MemDrawing d;
  TsgDXFLineType* dashed = AddDashes(d, "DASHED", 2.0, 1.0);
  TsgDXFLine* line = NewLine({0, 5, 0}, {18, 5, 0}, d.Layer("0", 7), IntToColor(7));
  line->SetLineType(dashed);
  d.Add(line);
  const QImage img = Render(d.conv, 200, 100, TenPerUnit(100));
  // Dashes of 2 with gaps of 1: drawn at 0-2, 3-5, 6-8 ...; gaps at 2-3, 5-6, ...
  for (double x : {1.0, 4.0, 7.0, 16.0}) EXPECT_TRUE(IsDark(At(img, x, 5))) << "dash at " << x;
  for (double x : {2.5, 5.5, 8.5, 14.5}) EXPECT_TRUE(IsWhite(At(img, x, 5))) << "gap at " << x;
}

// A ray runs from its base point to the edge of what is painted, an infinite line to both edges,
// wherever their base points lie, even far outside the painted part.
TEST(Renderer, ConstructionLinesReachTheEdgesOfThePaintedPart) {
  viewtest::App();
  MemDrawing d;
  TsgDXFLayer* zero = d.Layer("0", 7);
  auto* ray = new TsgDXFRay();
  ray->SetPoint({5, 2, 0});
  ray->SetDirection({1, 0, 0});
  ray->SetLayer(zero);
  d.Add(ray);
  auto* xline = new TsgDXFXline();
  xline->SetPoint({1e6, 6, 0});  // far to the right, pointing back across the picture
  xline->SetDirection({-1, 0, 0});
  xline->SetLayer(zero);
  d.Add(xline);
  auto* steep = new TsgDXFXline();
  steep->SetPoint({15, -1e5, 0});  // far below, running up through the picture
  steep->SetDirection({0, 3, 0});
  steep->SetLayer(zero);
  d.Add(steep);
  const QImage img = Render(d.conv, 200, 100, TenPerUnit(100));
  for (double x : {5.5, 10.0, 19.9}) EXPECT_TRUE(IsDark(At(img, x, 2))) << "ray at " << x;
  for (double x : {0.1, 4.5}) EXPECT_TRUE(IsWhite(At(img, x, 2))) << "nothing before the ray's base at " << x;
  for (double x : {0.05, 10.0, 19.95}) EXPECT_TRUE(IsDark(At(img, x, 6))) << "infinite line at " << x;
  for (double y : {0.05, 4.0, 9.95}) EXPECT_TRUE(IsDark(At(img, 15, y))) << "steep line at " << y;
}

TEST(Renderer, WidePolylineIsFilledToItsWidth) {
  viewtest::App();
  MemDrawing d;
  auto* p = new TsgDXFPolyline();
  for (double x : {2.0, 18.0}) {
    auto* v = new TsgDXFVertex();
    v->SetPoint({x, 10, 0});
    v->SetStartWidth(2.0);
    v->SetEndWidth(2.0);
    p->AddEntity(v);
  }
  p->SetLayer(d.Layer("0", 7));
  p->SetColor(IntToColor(1));
  d.Add(p);
  const QImage img = Render(d.conv, 200, 200, TenPerUnit(200));
  for (double y : {9.2, 10.0, 10.8}) EXPECT_TRUE(IsColour(At(img, 10, y), 255, 0, 0)) << y;
  for (double y : {8.7, 11.3}) EXPECT_TRUE(IsWhite(At(img, 10, y))) << y;
}

void AddSquarePath(TsgCADHatch& h, double lo, double hi) {
  Tsg2DBoundaryList* path = h.AddBoundaryList();
  const TF2DPoint c[4] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  for (int i = 0; i < 4; ++i) {
    auto edge = std::make_unique<Tsg2DLine>();
    edge->SetStartPoint(c[i]);
    edge->SetEndPoint(c[(i + 1) % 4]);
    h.AddEdge(path, std::move(edge));
  }
}

TEST(Renderer, SolidHatchLeavesItsIslandOpen) {
  viewtest::App();
  MemDrawing d;
  auto* h = new TsgCADHatch();
  h->SetHatchName("SOLID");
  AddSquarePath(*h, 2, 18);
  AddSquarePath(*h, 8, 12);
  h->SetLayer(d.Layer("0", 7));
  h->SetColor(IntToColor(5));
  d.Add(h);
  const QImage img = Render(d.conv, 200, 200, TenPerUnit(200));
  EXPECT_TRUE(IsColour(At(img, 5, 5), 0, 0, 255));
  EXPECT_TRUE(IsColour(At(img, 15, 15), 0, 0, 255));
  EXPECT_TRUE(IsWhite(At(img, 10, 10))) << "the island";
  EXPECT_TRUE(IsWhite(At(img, 1, 1))) << "outside";
}

TEST(Renderer, ImagePaintsItsPictureInItsParallelogram) {
  viewtest::App();
  MemDrawing d;
  // A 4 × 2 picture: left half red, right half blue; one pixel is 2 × 3 drawing units.
  TsgBitmap bmp;
  bmp.Width = 4;
  bmp.Height = 2;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) bmp.Pixels.push_back(x < 2 ? 0xFFFF0000u : 0xFF0000FFu);
  auto* image = new TsgDXFImageEnt();
  image->SetImage(bmp);
  image->SetPoint({4, 5, 0});
  image->SetUVector({2, 0, 0});
  image->SetVVector({0, 3, 0});
  image->SetSize({4, 2, 1});
  image->SetLayer(d.Layer("0", 7));
  d.Add(image);
  const QImage img = Render(d.conv, 200, 200, TenPerUnit(200));
  // The picture covers x 4..12, y 5..11.
  EXPECT_TRUE(IsColour(At(img, 5, 6), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(img, 7, 10), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(img, 9, 6), 0, 0, 255));
  EXPECT_TRUE(IsColour(At(img, 11.5, 10.5), 0, 0, 255));
  EXPECT_TRUE(IsWhite(At(img, 13, 8)));
  EXPECT_TRUE(IsWhite(At(img, 8, 12)));
}

TEST(Renderer, PicturesLoadThroughTheViewsLoaders) {
  viewtest::App();
  InitViewLibrary();
  viewtest::TempDir dir;
  QImage source(3, 2, QImage::Format_ARGB32);
  source.fill(QColor(10, 20, 30));
  source.setPixel(2, 1, qRgb(200, 100, 50));
  const std::string png = (dir.path() / "p.png").string();
  ASSERT_TRUE(source.save(QString::fromStdString(png)));
  TsgPicture picture;
  ASSERT_TRUE(picture.LoadFromFile(png));
  ASSERT_EQ(picture.Width(), 3);
  ASSERT_EQ(picture.Height(), 2);
  EXPECT_EQ(picture.Graphic()->Pixels[0], 0xFF0A141Eu);
  EXPECT_EQ(picture.Graphic()->Pixels[5], 0xFFC86432u);
  // A file that is no picture leaves the picture empty.
  { std::ofstream(dir.path() / "bad.png") << "not a picture"; }
  TsgPicture bad;
  EXPECT_FALSE(bad.LoadFromFile((dir.path() / "bad.png").string()));
  EXPECT_FALSE(bad.HasGraphic());
  // What a drawing names may be no regular file at all: refused at once, a FIFO without a writer
  // included, and the picture stays empty.
  test::ScratchDir special_dir;
  for (const test::SpecialFile& special : test::special_files(special_dir.path(), ".png")) {
    SCOPED_TRACE(special.what);
    TsgPicture none;
    const auto [loaded, released] = test::run_released([&] { return none.LoadFromFile(special.path.string()); },
                                                       {special.path});
    EXPECT_FALSE(released) << "the load waited for a writer";
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(none.HasGraphic());
  }
}

// Damaged or extreme content: the renderer paints what it can and returns.
TEST(Renderer, SurvivesExtremeContent) {
  viewtest::App();
  MemDrawing d;
  TsgDXFLayer* zero = d.Layer("0", 7);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  d.Add(NewLine({0, 0, 0}, {inf, 5, 0}, zero));
  d.Add(NewLine({nan, 0, 0}, {5, 5, 0}, zero));
  d.Add(NewLine({-1e300, 1, 0}, {1e300, 1, 0}, zero, IntToColor(1)));  // crosses the view
  d.Add(NewLine({1e15, 1e15, 0}, {1e15 + 1, 1e15, 0}, zero));
  auto* t = new TsgDXFText();
  t->SetTextValue("zero height");
  t->SetHeight(0.0);
  t->SetLayer(zero);
  d.Add(t);
  // A dash pattern so dense that it is drawn solid.
  TsgDXFLineType* dense = AddDashes(d, "DENSE", 1e-9, 1e-9);
  TsgDXFLine* l = NewLine({0, 3, 0}, {20, 3, 0}, zero, IntToColor(3));
  l->SetLineType(dense);
  d.Add(l);
  // A block that holds an insert of itself, and an empty block.
  auto* self = new TsgDXFInsert();
  TsgDXFBlock* b = d.Block("SELF", {NewLine({0, 0, 0}, {1, 1, 0}, zero), self});
  self->SetBlock(b);
  d.conv.Loads(self);
  auto* top = new TsgDXFInsert();
  top->SetBlock(b);
  d.Add(top);
  auto* empty = new TsgDXFInsert();
  empty->SetBlock(d.Block("EMPTY", {}));
  d.Add(empty);
  // An image whose picture never loaded draws its frame only.
  auto* image = new TsgDXFImageEnt();
  image->SetPoint({1, 1, 0});
  image->SetSize({10, 10, 1});
  image->SetLayer(zero);
  d.Add(image);

  const QImage img = Render(d.conv, 200, 200, TenPerUnit(200));
  EXPECT_TRUE(IsColour(At(img, 10, 1), 255, 0, 0)) << "a line from far away crosses the view";
  EXPECT_TRUE(IsColour(At(img, 10, 3), 0, 255, 0)) << "a too dense pattern is drawn solid";
}

// Painting only what reaches a part of the view gives the part the pixels a paint of the whole
// view gives it, for everything that straddles the part's edges: dashed, wide and heavy lines,
// fills with islands, a turned picture, rays and infinite lines, texts turned, slanted and in
// Hangul (blended from glyph coverage and filled as paths), on screen and on paper (antialiased
// pens). The parts: single columns and rows, the view's edges, a block, a part reaching out of the
// view.
TEST(Renderer, APartPaintedWithinIsTheWholePaintThere) {
  viewtest::App();
  MemDrawing d;
  TsgDXFLayer* zero = d.Layer("0", 7);
  TsgDXFLineType* dashed = AddDashes(d, "DASHED", 1.3, 0.7);
  for (int i = 0; i < 6; ++i) {
    TsgDXFLine* line = d.Add(NewLine({-3.0 + i * 0.37, 0.3 + i * 3.1, 0}, {24.0 - i, 19.7 - i * 2.9, 0}, zero,
                                     IntToColor(1 + i)));
    if (i % 2 == 0) line->SetLineType(dashed);
    line->SetLineWeight(i * 0.2);
  }
  auto* wide = new TsgDXFPolyline();
  for (const TFPoint& at : {TFPoint{1.3, 2.2, 0}, TFPoint{9.7, 14.1, 0}, TFPoint{17.2, 3.3, 0}}) {
    auto* v = new TsgDXFVertex();
    v->SetPoint(at);
    v->SetStartWidth(0.9);
    v->SetEndWidth(0.4);
    wide->AddEntity(v);
  }
  wide->SetLayer(zero);
  wide->SetColor(IntToColor(3));
  d.Add(wide);
  auto* hatch = new TsgCADHatch();
  hatch->SetHatchName("SOLID");
  AddSquarePath(*hatch, 4.33, 15.71);
  AddSquarePath(*hatch, 8.1, 11.9);
  hatch->SetLayer(zero);
  hatch->SetColor(IntToColor(5));
  d.Add(hatch);
  TsgBitmap bmp;
  bmp.Width = 3;
  bmp.Height = 2;
  for (int k = 0; k < 6; ++k) bmp.Pixels.push_back(k % 2 == 0 ? 0xFFFF8000u : 0xFF0080FFu);
  auto* image = new TsgDXFImageEnt();
  image->SetImage(bmp);
  image->SetPoint({11.1, 9.2, 0});
  image->SetUVector({1.7, 0.6, 0});
  image->SetVVector({-0.5, 1.9, 0});
  image->SetSize({3, 2, 1});
  image->SetLayer(zero);
  d.Add(image);
  auto* xline = new TsgDXFXline();
  xline->SetPoint({7.77, 3.21, 0});
  xline->SetDirection({0.83, 0.31, 0});
  xline->SetLayer(zero);
  d.Add(xline);
  auto* ray = new TsgDXFRay();
  ray->SetPoint({2.5, 17.3, 0});
  ray->SetDirection({0.2, -1.0, 0});
  ray->SetLayer(zero);
  d.Add(ray);
  const struct {
    const char* utf8;
    TFPoint at;
    double height, rotation, oblique;
  } texts[] = {{"측량성과 P-12", {5.05, 6.13, 0}, 1.9, 0, 0},
               {"Turned 회전", {9.93, 1.21, 0}, 1.3, 33, 0},
               {"Slanted gjy", {-0.6, 12.37, 0}, 2.2, 0, 15},
               {"경계", {16.2, 16.9, 0}, 3.1, -20, 0}};
  for (const auto& c : texts) {
    auto* t = new TsgDXFText();
    t->SetPoint(c.at);
    t->SetTextValue(cp949(c.utf8));
    t->SetHeight(c.height);
    t->SetRotation(c.rotation);
    t->SetOblique(c.oblique);
    t->SetLayer(zero);
    d.Add(t);
  }
  TsgDisplayList list;
  BuildDisplayList(d.conv, list);
  const TsgViewTransform t{10.0, 10.0, 0.37, 200.0};
  const QRect view(0, 0, 200, 200);
  const QRect parts[] = {{0, 0, 1, 200},  {1, 0, 1, 200},   {77, 0, 1, 200},   {199, 0, 1, 200}, {0, 0, 200, 1},
                         {0, 61, 200, 1}, {0, 199, 200, 1}, {40, 50, 33, 27}, {150, -20, 80, 60}};
  for (const bool printer : {false, true})
    for (const bool blended : {true, false}) {
      TsgPaintSettings s;
      s.Printer = printer;
      s.DevicePxPerMm = 10.0;
      s.CachedGlyphs = blended;
      QImage whole(view.size(), QImage::Format_RGB32);
      whole.fill(Qt::white);
      {
        QPainter p(&whole);
        PaintDisplayList(list, p, t, QRectF(view), s);
      }
      for (const QRect& part : parts) {
        QImage painted(view.size(), QImage::Format_RGB32);
        painted.fill(Qt::gray);
        {
          QPainter p(&painted);
          p.fillRect(part, Qt::white);
          TsgPaintSettings within = s;
          within.Within = QRectF(part);
          PaintDisplayList(list, p, t, QRectF(view), within);
        }
        int differ = 0;
        const QRect shown = part & view;
        for (int y = shown.top(); y <= shown.bottom(); ++y)
          for (int x = shown.left(); x <= shown.right(); ++x) differ += whole.pixel(x, y) != painted.pixel(x, y);
        EXPECT_EQ(differ, 0) << (printer ? "paper" : "screen") << (blended ? ", blended texts" : ", texts as paths")
                             << ", part " << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
      }
    }
}

// What reaches past an edge that a move shifts is where a moved paint may differ; an item cut by
// an edge that stays is not, nor one that keeps inside; a ray is cut where it leaves the view.
TEST(Renderer, ItemsReachingOutOfTheKeptPart) {
  viewtest::App();
  MemDrawing d;
  TsgDXFLayer* zero = d.Layer("0", 7);
  d.Add(NewLine({2, 5, 0}, {8, 5, 0}, zero));     // inside
  d.Add(NewLine({-5, 10, 0}, {3, 10, 0}, zero));  // past the left edge
  d.Add(NewLine({10, -5, 0}, {10, 3, 0}, zero));  // past the bottom edge
  TsgDisplayList list;
  BuildDisplayList(d.conv, list);
  const TsgViewTransform t = TenPerUnit(200);
  const QRectF view(0, 0, 200, 200);
  const TsgPaintSettings s;
  // Moved right by 4 pixels: the left edge moved. The line past it is cut; the one past the bottom
  // is cut by an edge that stays.
  const QRegion right = ItemsReachingOut(list, t, view, QRectF(4, 0, 196, 200), s);
  EXPECT_TRUE(right.contains(QPoint(10, 100)));
  EXPECT_FALSE(right.contains(QPoint(100, 190)));
  EXPECT_FALSE(right.contains(QPoint(50, 150)));
  // Moved up by 4 pixels: the bottom edge moved.
  const QRegion up = ItemsReachingOut(list, t, view, QRectF(0, 0, 200, 196), s);
  EXPECT_FALSE(up.contains(QPoint(10, 100)));
  EXPECT_TRUE(up.contains(QPoint(100, 190)));
  EXPECT_FALSE(up.contains(QPoint(50, 150)));
  // Both: both lines.
  const QRegion both = ItemsReachingOut(list, t, view, QRectF(4, 0, 196, 196), s);
  EXPECT_TRUE(both.contains(QPoint(10, 100)));
  EXPECT_TRUE(both.contains(QPoint(100, 190)));
  EXPECT_FALSE(both.contains(QPoint(50, 150)));

  auto* ray = new TsgDXFRay();
  ray->SetPoint({5, 15, 0});
  ray->SetDirection({1, 0, 0});
  ray->SetLayer(zero);
  d.Add(ray);
  BuildDisplayList(d.conv, list);
  // Cut by the right edge: moved with a move to the right, not with a move up.
  const QRegion withRay = ItemsReachingOut(list, t, view, QRectF(4, 0, 196, 200), s);
  EXPECT_TRUE(withRay.contains(QPoint(120, 50))) << "along the ray";
  EXPECT_FALSE(withRay.contains(QPoint(120, 80)));
  EXPECT_FALSE(ItemsReachingOut(list, t, view, QRectF(0, 0, 200, 196), s).contains(QPoint(120, 50)));
}

TEST(Renderer, SheetColours) {
  EXPECT_EQ(SheetColor(clNone), qRgb(0, 0, 0));
  EXPECT_EQ(SheetColor(0xFFFFFF), qRgb(0, 0, 0));
  EXPECT_EQ(SheetColor(clByLayer), qRgb(0, 0, 0));
  EXPECT_EQ(SheetColor(-3), qRgb(0, 0, 0));
  EXPECT_EQ(SheetColor(MakeRGBColor(10, 20, 30)), qRgb(10, 20, 30));
}

TEST(Renderer, PenWidths) {
  TsgPaintSettings screen;
  TsgPaintSettings printer;
  printer.Printer = true;
  printer.DevicePxPerMm = 1200 / 25.4;
  EXPECT_DOUBLE_EQ(PenWidthPixels(0.0, screen), 1.0);
  EXPECT_DOUBLE_EQ(PenWidthPixels(0.25, screen), 1.0);
  EXPECT_DOUBLE_EQ(PenWidthPixels(0.5, screen), 0.5 * 96 / 25.4);
  // On paper: never thinner than 0.1 mm (one dot at 1200 dpi would be 0.02 mm).
  EXPECT_DOUBLE_EQ(PenWidthPixels(0.0, printer), 0.1 * 1200 / 25.4);
  EXPECT_DOUBLE_EQ(PenWidthPixels(0.35, printer), 0.35 * 1200 / 25.4);
}

}  // namespace
}  // namespace quorvi
