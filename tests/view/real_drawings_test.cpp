// Every real drawing the reader accepts is painted, and nothing is painted outside its extents:
// a dark pixel outside them is a box the model computes too small. Construction lines (rays and
// infinite lines) have no end and cross every extents by nature: they are left out of the check
// (the renderer tests draw them).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "view/cad_image.h"
#include "view/view_test_support.h"

namespace quorvi {
namespace {

std::vector<std::filesystem::path> FixtureDrawings() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path root = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (e.is_regular_file() && ext == ".dwg") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(RealDrawings, PaintedInsideTheirExtents) {
  viewtest::App();
  InitViewLibrary();
  const auto files = FixtureDrawings();
  if (files.empty()) GTEST_SKIP() << "no drawings under " << QUORVI_SHARED_DIR << "/fixtures/dwg";
  int painted = 0;
  for (const auto& file : files) {
    TsgCADImage image;
    try {
      image.LoadFromFile(file.string());
    } catch (const std::exception&) {
      continue;  // a version the reader refuses
    }
    const TFRect e = image.Extents();
    if (IsBadRect(e)) continue;
    const int w = 800, h = 600;
    const TsgViewTransform t = FitTransform(e, w, h, 0.8);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    TsgDisplayList bounded = image.DisplayList();
    std::erase_if(bounded.Items, [](const TsgDrawItem& item) { return item.Kind == TsgDrawKind::Construction; });
    QPainter p(&img);
    PaintDisplayList(bounded, p, t, QRectF(0, 0, w, h), TsgPaintSettings{});
    p.end();
    ++painted;
    double pen = 1.0;
    for (const TsgDrawItem& item : image.DisplayList().Items) pen = std::max(pen, PenWidthPixels(item.WeightMm, {}));
    const double margin = 3.0 + pen;
    const double left = t.ToDeviceX(e.Left()) - margin, right = t.ToDeviceX(e.Right()) + margin;
    const double top = t.ToDeviceY(e.Top()) - margin, bottom = t.ToDeviceY(e.Bottom()) + margin;
    int outside = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!viewtest::IsWhite(img.pixel(x, y)) && (x < left || x > right || y < top || y > bottom)) {
          if (outside++ == 0) {
            firstX = x;
            firstY = y;
          }
        }
    EXPECT_EQ(outside, 0) << file.filename().string() << ": first dark pixel outside at " << firstX << ","
                          << firstY << " (extents in pixels " << left << "," << top << " - " << right << ","
                          << bottom << ")";
  }
  EXPECT_GT(painted, 0);
}

// Real drawings' texts (turned, slanted, multiline, Hangul and Latin from their own fonts) blended
// from kept glyph coverage paint what filling their outlines paints, within antialiasing: fitted
// and four times closer.
TEST(RealDrawings, CachedGlyphsPaintTheFilledOutlines) {
  viewtest::App();
  InitViewLibrary();
  const auto files = FixtureDrawings();
  if (files.empty()) GTEST_SKIP() << "no drawings under " << QUORVI_SHARED_DIR << "/fixtures/dwg";
  int compared = 0;
  for (const auto& file : files) {
    TsgCADImage image;
    try {
      image.LoadFromFile(file.string());
    } catch (const std::exception&) {
      continue;  // a version the reader refuses
    }
    const TFRect e = image.Extents();
    if (IsBadRect(e) || image.DisplayList().Texts.empty()) continue;
    const int w = 800, h = 600;
    for (const double zoom : {1.0, 4.0}) {
      const TsgViewTransform fit = FitTransform(e, w, h, 0.8);
      const TsgViewTransform t = ZoomAbout(fit, fit.ScaleX * zoom, w / 2.0, h / 2.0);
      QImage painted[2];
      for (int plain = 0; plain < 2; ++plain) {
        image.SetCachedGlyphs(plain == 0);
        painted[plain] = QImage(w, h, QImage::Format_RGB32);
        painted[plain].fill(Qt::white);
        QPainter p(&painted[plain]);
        image.Paint(p, t, QRectF(0, 0, w, h), TsgPenMode::Screen);
      }
      const viewtest::PaintDifference d = viewtest::Compare(painted[1], painted[0]);
      EXPECT_LE(d.Largest, viewtest::kAntialiasingTolerance) << file.filename().string() << " at " << zoom;
      EXPECT_EQ(d.AwayFromEdges, 0) << file.filename().string() << " at " << zoom;
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace quorvi
