// The coverage rasterizer of the texts: each pixel gets the exact part of its area inside the
// outlines, also where an outline leaves the raster; windings add up and hold at full coverage,
// holes drawn the other way round stay empty.
#include "view/glyph_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvi {
namespace {

// A closed polygon as edges (x, y pairs in raster pixels, y down).
using Polygon = std::vector<std::pair<double, double>>;

void AddPolygon(TsgCoverageRaster& r, const Polygon& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    r.Edge(a.first, a.second, b.first, b.second);
  }
}

Polygon Rect(double x0, double y0, double x1, double y1, bool reversed = false) {
  if (reversed) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The exact part of pixel (x, y) inside the axis-parallel rectangle, as a coverage byte.
int RectCoverage(int x, int y, double x0, double y0, double x1, double y1) {
  const double w = std::max(0.0, std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x)));
  const double h = std::max(0.0, std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y)));
  return static_cast<int>(std::lround(w * h * 255.0));
}

TEST(CoverageRaster, ExactAreasTable) {
  struct Case {
    const char* what;
    std::vector<Polygon> polygons;
    double x0, y0, x1, y1;  // the area expected covered (one rectangle)
  };
  const Case cases[] = {
      {"a rectangle on parts of pixels", {Rect(0.25, 0.5, 2.75, 2.5)}, 0.25, 0.5, 2.75, 2.5},
      {"the same drawn the other way round", {Rect(0.25, 0.5, 2.75, 2.5, true)}, 0.25, 0.5, 2.75, 2.5},
      {"left of the raster (still counts to its right)", {Rect(-7.5, 1.25, 2.5, 3.0)}, 0.0, 1.25, 2.5, 3.0},
      {"above and below the raster", {Rect(1.5, -9.0, 3.25, 12.0)}, 1.5, 0.0, 3.25, 5.0},
      {"right of the raster", {Rect(3.5, 0.5, 40.0, 1.5)}, 3.5, 0.5, 5.0, 1.5},
      {"far outside on every side", {Rect(-1e9, -1e9, 1e9, 1e9)}, 0.0, 0.0, 5.0, 5.0},
      {"one inside another the same way round (covered once)", {Rect(0.5, 0.5, 3.5, 3.5), Rect(1.0, 1.0, 3.0, 3.0)},
       0.5, 0.5, 3.5, 3.5},
  };
  for (const Case& c : cases) {
    TsgCoverageRaster r;
    r.Reset(5, 5);
    for (const Polygon& p : c.polygons) AddPolygon(r, p);
    std::vector<std::uint8_t> cov(25);
    r.Resolve(cov.data());
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_NEAR(cov[static_cast<std::size_t>(y * 5 + x)], RectCoverage(x, y, c.x0, c.y0, c.x1, c.y1), 1)
            << c.what << " at " << x << "," << y;
  }
}

TEST(CoverageRaster, HolesAndSlantedEdges) {
  // A hole drawn the other way round stays empty.
  TsgCoverageRaster r;
  r.Reset(6, 6);
  AddPolygon(r, Rect(0.0, 0.0, 6.0, 6.0));
  AddPolygon(r, Rect(2.0, 2.0, 4.0, 4.0, true));
  std::vector<std::uint8_t> cov(36);
  r.Resolve(cov.data());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool hole = x >= 2 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(cov[static_cast<std::size_t>(y * 6 + x)], hole ? 0 : 255) << x << "," << y;
    }
  // The triangle x + y < 4: pixels the diagonal cuts corner to corner are half covered, those
  // it only touches at a corner are empty or full.
  r.Reset(6, 6);
  AddPolygon(r, {{0.0, 0.0}, {4.0, 0.0}, {0.0, 4.0}});
  r.Resolve(cov.data());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const int expected = x + y < 3 ? 255 : (x + y == 3 ? 128 : 0);
      EXPECT_NEAR(cov[static_cast<std::size_t>(y * 6 + x)], expected, 1) << x << "," << y;
    }
}

}  // namespace
}  // namespace quorvi
