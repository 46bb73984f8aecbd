// The view's transform: fitting, zooming about a point, the rectangle zoom, the conversions
// between view pixels and drawing points, loading (a failed load leaves the view empty), and the
// picture the view keeps between paints.
#include "view/drawing_navigator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cad/model/lines_points.h"

#include "view/view_test_support.h"

namespace quorvi {
namespace {

TEST(ViewTransform, FitTable) {
  struct Case {
    const char* what;
    TFRect extents;
    double w, h;
    double scale;
    TFPoint centre;  // the drawing point at the view centre
  };
  const Case cases[] = {
      {"A4 portrait in a wide view", {{0, 297, 0}, {210, 0, 0}}, 1272, 823, 0.8 * 823 / 297, {105, 148.5, 0}},
      {"A4 landscape in a wide view", {{0, 210, 0}, {297, 0, 0}}, 1272, 823, 0.8 * 823 / 210, {148.5, 105, 0}},
      {"metres far from the origin", {{200000, 450010, 0}, {200020, 450000, 0}}, 640, 480, 0.8 * 640 / 20,
       {200010, 450005, 0}},
      {"a horizontal line (no height)", {{0, 5, 0}, {100, 5, 0}}, 640, 480, 0.8 * 640 / 100, {50, 5, 0}},
      {"a single point", {{7, 3, 0}, {7, 3, 0}}, 640, 480, 0.8 * 480, {7, 3, 0}},
      {"empty extents", BadRect, 640, 480, 1.0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TsgViewTransform t = FitTransform(c.extents, c.w, c.h, 0.8);
    EXPECT_NEAR(t.ScaleX, c.scale, 1e-9 * c.scale) << c.what;
    EXPECT_EQ(t.ScaleX, t.ScaleY) << c.what;
    EXPECT_NEAR(t.ToDrawingX(c.w / 2), c.centre.X, 1e-6) << c.what;
    EXPECT_NEAR(t.ToDrawingY(c.h / 2), c.centre.Y, 1e-6) << c.what;
  }
  // A view without size, a scale beyond any range: finite, positive scales always.
  for (const TsgViewTransform& t : {FitTransform({{0, 1, 0}, {1, 0, 0}}, 0, 0, 0.8),
                                    FitTransform({{0, 1e-300, 0}, {1e-300, 0, 0}}, 640, 480, 0.8),
                                    FitTransform({{-1e300, 1e300, 0}, {1e300, -1e300, 0}}, 640, 480, 0.8)}) {
    EXPECT_TRUE(std::isfinite(t.ScaleX) && t.ScaleX > 0);
    EXPECT_TRUE(std::isfinite(t.OriginX) && std::isfinite(t.OriginY));
  }
}

TEST(ViewTransform, ZoomKeepsThePointUnderTheCursor) {
  TsgViewTransform t{2.0, 2.0, 100.0, 300.0};
  const double x = t.ToDrawingX(37), y = t.ToDrawingY(211);
  const TsgViewTransform z = ZoomAbout(t, 2.0 * 1.25, 37, 211);
  EXPECT_DOUBLE_EQ(z.ScaleX, 2.5);
  EXPECT_NEAR(z.ToDeviceX(x), 37, 1e-9);
  EXPECT_NEAR(z.ToDeviceY(y), 211, 1e-9);
}

struct NavigatorFixture : ::testing::Test {
  void SetUp() override {
    viewtest::App();
    view.resize(640, 480);
    view.show();
    QCoreApplication::processEvents();
  }
  std::string Template(const char* name) { return (std::filesystem::path(QUORVI_PROGRAM_DIR) / name).string(); }
  viewtest::AppGuard app;
  TSGDrawingNavigator view;
};

TEST_F(NavigatorFixture, FitRoundTripAndScale) {
  view.LoadFromFile(Template("f4d001.dll"));
  ASSERT_FALSE(view.Empty());
  const TFRect e = view.Picture()->Extents();
  view.FitToSize();
  EXPECT_NEAR(view.GetScale(), 0.8 * std::min(640 / (e.Right() - e.Left()), 480 / (e.Top() - e.Bottom())), 1e-9);
  // View point -> drawing point -> view point.
  for (const QPoint p : {QPoint(0, 0), QPoint(17, 400), QPoint(639, 479)}) {
    const TFPoint d = view.GetDrawingCoords(p.x(), p.y());
    EXPECT_EQ(d.Z, 0.0);
    EXPECT_EQ(view.Picture()->GetPoint(d), p);
  }
  EXPECT_EQ(view.GetDrawingInternalCoordsWithoutSnap(5, 6).X, view.GetDrawingCoords(5, 6).X);
  // SetScale keeps the drawing point under the view centre.
  const TFPoint c = view.GetDrawingCoords(view.Center().x(), view.Center().y());
  view.SetScale(view.GetScale() * 3);
  const TFPoint c2 = view.GetDrawingCoords(view.Center().x(), view.Center().y());
  EXPECT_NEAR(c.X, c2.X, 1e-9);
  EXPECT_NEAR(c.Y, c2.Y, 1e-9);
  // Whole-pixel scrolling.
  const QPoint before = view.Picture()->GetPoint({100, 100, 0});
  view.MovePictureRect(7, -3);
  EXPECT_EQ(view.Picture()->GetPoint({100, 100, 0}), before + QPoint(7, -3));
  // A point far away at a high zoom stays within the int range.
  view.SetScale(1e9);
  const QPoint far = view.Picture()->GetPoint({1e6, -1e6, 0});
  EXPECT_EQ(far, QPoint(1000000, 1000000));
}

TEST_F(NavigatorFixture, WheelAndRectangleZoom) {
  view.LoadFromFile(Template("f6d001.dll"));
  view.FitToSize();
  const double s = view.GetScale();
  const QPoint cursor(200, 150);
  const TFPoint under = view.GetDrawingCoords(cursor.x(), cursor.y());
  QWheelEvent wheel(QPointF(cursor), QPointF(view.mapToGlobal(cursor)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&view, &wheel);
  EXPECT_NEAR(view.GetScale(), s * 1.25, 1e-9);
  const QPoint again = view.Picture()->GetPoint(under);
  EXPECT_LE(std::abs(again.x() - cursor.x()), 1);
  EXPECT_LE(std::abs(again.y() - cursor.y()), 1);

  // A dragged box of 100 × 50 pixels fills the view afterwards.
  const TFPoint a = view.GetDrawingCoords(100, 100), b = view.GetDrawingCoords(200, 150);
  auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(view.mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &e);
  };
  send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {150, 120}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {199, 149}, Qt::LeftButton, Qt::NoButton);
  const double boxW = std::fabs(b.X - a.X), boxH = std::fabs(b.Y - a.Y);
  EXPECT_NEAR(view.GetScale(), std::min(640 / boxW, 480 / boxH), 1e-6);
  const TFPoint mid = view.GetDrawingCoords(320, 240);
  EXPECT_NEAR(mid.X, (a.X + b.X) / 2, 0.01);
  EXPECT_NEAR(mid.Y, (a.Y + b.Y) / 2, 0.01);
  // A click (a box under 4 × 4 pixels) does not zoom.
  const double s2 = view.GetScale();
  send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {12, 12}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(view.GetScale(), s2);
}

TEST_F(NavigatorFixture, EmptyDrawingAndFitBeforeASize) {
  view.LoadFromFile(Template("Init.dll"));
  view.FitToSize();
  EXPECT_EQ(view.GetScale(), 1.0);
  EXPECT_EQ(view.Picture()->GetPoint({0, 0, 0}), view.Center());

  // A view without size fits once it gets one.
  TSGDrawingNavigator hidden;
  hidden.resize(0, 0);
  hidden.LoadFromFile(Template("f4d001.dll"));
  hidden.FitToSize(1.17);
  hidden.resize(400, 300);
  hidden.show();
  QCoreApplication::processEvents();
  const TFRect e = hidden.Picture()->Extents();
  EXPECT_NEAR(hidden.GetScale(), 1.17 * 0.8 * std::min(400 / (e.Right() - e.Left()), 300 / (e.Top() - e.Bottom())),
              1e-9);
}

TEST_F(NavigatorFixture, AFailedLoadLeavesTheViewEmpty) {
  view.LoadFromFile(Template("f4d001.dll"));
  EXPECT_THROW(view.LoadFromFile(Template("missing.dll")), std::exception);
  EXPECT_TRUE(view.Empty());
  viewtest::TempDir dir;
  const auto cut = dir.path() / "cut.dll";
  const auto size = std::filesystem::file_size(Template("f6d001.dll"));
  std::filesystem::copy_file(Template("f6d001.dll"), cut);
  std::filesystem::resize_file(cut, size / 2);
  view.LoadFromFile(Template("f4d001.dll"));
  EXPECT_THROW(view.LoadFromFile(cut.string()), std::exception);
  EXPECT_TRUE(view.Empty());
  EXPECT_EQ(view.Picture(), nullptr);
  view.repaint();  // painting an empty view is fine
}

// A page loaded again from its template (as every new measurement file does) keeps the glyph
// coverage its texts were painted with: the texts of the same glyphs at the same sizes are not
// rasterized again, and the page shows the same pixels.
TEST_F(NavigatorFixture, ADrawingLoadedAgainKeepsItsGlyphCoverage) {
  const auto shown = [this] {
    view.FitToSize();
    QImage img(view.size(), QImage::Format_RGB32);
    QPainter p(&img);
    view.render(&p);
    return img;
  };
  view.LoadFromFile(Template("f6d001.dll"));
  const QImage first = shown();
  const std::size_t kept = view.Picture()->GlyphCache().Count();
  ASSERT_GT(kept, 0u);
  view.LoadFromFile(Template("f6d001.dll"));
  EXPECT_EQ(view.Picture()->GlyphCache().Count(), kept);
  EXPECT_EQ(shown(), first);
  EXPECT_EQ(view.Picture()->GlyphCache().Count(), kept) << "nothing rasterized anew";
  // A failed load leaves the view empty; the next picture starts its coverage afresh.
  EXPECT_THROW(view.LoadFromFile(Template("missing.dll")), std::exception);
  view.LoadFromFile(Template("f6d001.dll"));
  EXPECT_EQ(shown(), first);
}

// The view paints its picture anew only when something it shows changed, and shows what it kept
// otherwise. OnPaint runs with every fresh painting, so it counts them; after each change the view
// shows what a fresh painting shows.
TEST_F(NavigatorFixture, KeptPictureIsPaintedAnewOnlyAfterAChange) {
  view.LoadFromFile(Template("f4d001.dll"));
  view.FitToSize();
  int painted = 0;
  view.OnPaint = [&painted](QPainter&) { ++painted; };
  const auto shown = [this] {
    QImage img(view.size(), QImage::Format_RGB32);
    img.fill(Qt::gray);
    QPainter p(&img);
    view.render(&p);
    return img;
  };
  // What the view shows painted anew, the kept picture set aside for it.
  const auto fresh = [&] {
    view.KeepPicture = false;
    const QImage img = shown();
    view.KeepPicture = true;
    return img;
  };
  // Texts filled as paths either way, so the kept and the fresh picture are the same pixels.
  view.Picture()->SetCachedGlyphs(false);
  QCoreApplication::processEvents();
  view.OverlaysChanged();
  painted = 0;
  const QImage first = shown();
  EXPECT_EQ(painted, 1);
  // Nothing changed: shown again, repainted, the same transform set again.
  EXPECT_EQ(shown(), first);
  view.repaint();
  view.SetTransform(view.Transform());
  EXPECT_EQ(shown(), first);
  EXPECT_EQ(painted, 1);

  const auto hasRed = [](const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == qRgb(255, 0, 0)) return true;
    return false;
  };
  struct Change {
    const char* what;
    std::function<void()> make;
    bool red;        // the red line added to the model shows
    int paints = 1;  // a pan paints the strips it uncovers, each on its own
  };
  const Change changes[] = {
      {"panned", [&] { view.MovePictureRect(5, -3); }, false, 2},
      {"zoomed", [&] { view.SetScale(view.GetScale() * 1.25); }, false},
      {"resized", [&] { view.resize(600, 460); }, false},
      {"model changed",
       [&] {
         TsgDXFConverter* conv = view.Picture()->Converter();
         auto* line = new TsgDXFLine();
         line->SetPoint({0, 0, 0});
         line->SetPoint1({300, 300, 0});
         line->SetLayer(conv->LayerByName("0"));
         line->SetColor(IntToColor(1));
         conv->FEntities()->AddEntity(line);
         conv->Loads(line);
         view.Picture()->Changed();
       },
       true},
      {"overlays changed", [&] { view.OverlaysChanged(); }, true},
      {"loaded again",
       [&] {
         view.LoadFromFile(Template("f4d001.dll"));
         view.Picture()->SetCachedGlyphs(false);
         view.FitToSize();
       },
       false},
  };
  for (const Change& c : changes) {
    const int before = painted;
    c.make();
    const QImage now = shown();
    EXPECT_EQ(painted, before + c.paints) << c.what;
    EXPECT_EQ(shown(), now) << c.what;
    EXPECT_EQ(painted, before + c.paints) << c.what << ": shown again as kept";
    EXPECT_EQ(hasRed(now), c.red) << c.what;
    EXPECT_EQ(now, fresh()) << c.what;
  }
}

// The moves a user makes with the mouse and the wheel, in the order that leaves a kept picture to
// move at each: one pixel on each axis and back, a few pixels on both at once, a fraction of a
// pixel (the view cannot move its picture by that: painted whole), a pan past the view, zooms in
// and out and pans at each scale, where lines, texts and hatches cross the view's edges.
std::vector<viewtest::ViewMove> UserMoves(const QSize& view) {
  const double w = view.width(), h = view.height();
  return {{1, 0},      {0, 1},       {-1, 0},  {0, -1},  {3, -2},  {-7, 5},  {24, 0},     {0, -40},
          {0.5, 0},    {-0.5, 0.25}, {1, 0},   {w + 9, 0}, {-(w + 9), 0}, {0, h},  {0, -h},
          {0, 0, 3.0}, {1, 0},       {-2, 3},  {10, -10}, {-31, 26}, {0, 0, 4.0}, {2, 1},     {-1, -1},
          {40, 13},    {0, 0, 0.25}, {-5, -5}, {0, 0, 1.0 / 6}, {6, -4},  {1, 1}};
}

// A pan moves the picture the view kept and paints what it uncovers; what the view then shows is
// pixel for pixel what painting the whole view at that place shows, however the view got there.
// Each drawing gets heavy slanted lines across it too, whose wide pens the edges cut.
TEST_F(NavigatorFixture, PansShowWhatAWholeRepaintShows) {
  std::vector<std::string> drawings = {Template("f4d001.dll"), Template("f6d001.dll")};
  for (const char* name : {"example_2000.dwg", "example_2010.dwg"}) {
    const std::filesystem::path real = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg" / name;
    if (std::filesystem::exists(real)) drawings.push_back(real.string());
  }
  for (const std::string& drawing : drawings) {
    SCOPED_TRACE(drawing);
    view.LoadFromFile(drawing);
    TsgDXFConverter* conv = view.Picture()->Converter();
    const TFRect e = view.Picture()->Extents();
    const double w = e.Right() - e.Left(), h = e.Top() - e.Bottom();
    for (int i = 0; i < 4; ++i) {
      auto* line = new TsgDXFLine();
      line->SetPoint({e.Left() - w * 0.3, e.Bottom() + h * (0.1 + 0.27 * i), 0});
      line->SetPoint1({e.Right() + w * 0.2, e.Bottom() + h * (0.83 - 0.21 * i), 0});
      line->SetLayer(conv->LayerByName("0"));
      line->SetColor(IntToColor(1 + i));
      line->SetLineWeight(0.5 + 0.5 * i);
      conv->FEntities()->AddEntity(line);
      conv->Loads(line);
    }
    view.Picture()->Changed();
    view.FitToSize();
    viewtest::Shown(view);
    const int parts = viewtest::ExpectMovesShowWholeRepaints(view, UserMoves(view.size()));
    EXPECT_GT(parts, 0) << "no pan painted a part of the view alone";
  }
}

}  // namespace
}  // namespace quorvi
