// Every real drawing the reader accepts is painted, and nothing is painted outside its extents:
// a dark pixel outside them is a box the model computes too small.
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
    QPainter p(&img);
    image.Paint(p, t, QRectF(0, 0, w, h), TsgPenMode::Screen);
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

}  // namespace
}  // namespace quorvi
