// A text is drawn with exactly the glyphs it was measured with: every painted outline point lies in
// the text's box, the box is no larger than those points and the pen line of the text, and every
// dark pixel of the painted text lies in the box mapped to pixels. Texts blended from kept glyph
// coverage paint what filling their outlines paints, within antialiasing. On screen, texts too
// small to read are a line where their letters would stand.
#include <gtest/gtest.h>

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/model/text.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"
#include "view/glyph_raster.h"
#include "view/view_test_support.h"

namespace quorvi {
namespace {

struct TextCase {
  const char* what;
  const char* utf8;
  double height;
  double rotation;
  int hJust;
  int vJust;
  TFPoint second;   // the second alignment point, used with a justification
  double oblique;
  const char* face;  // a TrueType face of the text's style; none: the standard style
};

TsgDXFText* MakeText(viewtest::MemDrawing& d, const TextCase& c) {
  auto* t = new TsgDXFText();
  t->SetPoint({3, 4, 0});
  t->SetTextValue(cp949(c.utf8));
  t->SetHeight(c.height);
  t->SetRotation(c.rotation);
  t->SetOblique(c.oblique);
  t->SetHJustification(static_cast<std::uint8_t>(c.hJust));
  t->SetVJustification(static_cast<std::uint8_t>(c.vJust));
  t->SetPoint1(c.second);
  if (c.face != nullptr) {
    auto* style = new TsgDXFStyle();
    style->SetName(std::string("S_") + c.what);
    style->SetFontName(cp949(c.face));
    style->SetPrimaryFont(cp949(c.face));
    d.conv.GetSection(csStyles)->AddEntity(style);
    d.conv.Loads(style);
    t->SetStyle(style);
  }
  t->SetLayer(d.Layer("0", 7));
  return d.Add(t);
}

const TextCase kCases[] = {
    {"latin", "Quorvi 1234 gjy", 2.5, 0, 0, 0, {0, 0, 0}, 0, nullptr},
    {"hangul", "측량성과 관측기록부", 3.0, 0, 0, 0, {0, 0, 0}, 0, nullptr},
    {"mixed", "P-12 점 (경계)", 2.5, 0, 0, 0, {0, 0, 0}, 0, "맑은 고딕"},
    {"rotated", "Turned 회전 30", 2.5, 30, 0, 0, {0, 0, 0}, 0, nullptr},
    {"right", "Right 오른쪽", 2.5, 0, 2, 0, {20, 6, 0}, 0, nullptr},
    {"centre", "Centre 가운데", 2.5, 0, 1, 2, {12, 6, 0}, 0, "맑은 고딕"},
    {"fit", "Fit 맞춤", 2.5, 0, 5, 0, {18, 7, 0}, 0, nullptr},
    {"slanted", "Slanted 기울임", 2.5, 0, 0, 0, {0, 0, 0}, 15, nullptr},
};

TEST(TextDrawing, OutlinesLieInTheMeasuredBox) {
  viewtest::App();
  for (const TextCase& c : kCases) {
    viewtest::MemDrawing d;
    TsgDXFText* text = MakeText(d, c);
    const TFRect box = text->GetBox();
    ASSERT_FALSE(IsBadRect(box)) << c.what;
    TsgDisplayList list;
    BuildDisplayList(d.conv, list);
    ASSERT_EQ(list.Texts.size(), 1u) << c.what;
    const TsgTextItem& item = list.Texts[0];
    const std::vector<TGlyphContour> outlines = item.Glyphs->GetOutlines(item.Chars, item.Matrix);
    ASSERT_FALSE(outlines.empty()) << c.what;
    // The renderer's placed glyphs are these outlines, point for point.
    std::size_t contour = 0;
    for (std::uint32_t k = item.PlacedFirst; k < item.PlacedFirst + item.PlacedCount; ++k) {
      const TPlacedGlyph& g = list.Placed[k];
      for (const std::vector<TF2DPoint>& placed : g.Outline->Contours) {
        ASSERT_LT(contour, outlines.size()) << c.what;
        ASSERT_EQ(placed.size(), outlines[contour].size()) << c.what;
        for (std::size_t i = 0; i < placed.size(); ++i) {
          const TFPoint q = PtXMat({g.Pen + placed[i].X, placed[i].Y, 0.0}, item.Matrix);
          EXPECT_EQ(q.X, outlines[contour][i].X) << c.what;
          EXPECT_EQ(q.Y, outlines[contour][i].Y) << c.what;
        }
        ++contour;
      }
    }
    EXPECT_EQ(contour, outlines.size()) << c.what;
    TFRect drawn = BadRect;
    for (const TGlyphContour& contour : outlines)
      for (const TFPoint& p : contour) {
        EXPECT_GE(p.X, box.Left() - 1e-6) << c.what;
        EXPECT_LE(p.X, box.Right() + 1e-6) << c.what;
        EXPECT_GE(p.Y, box.Bottom() - 1e-6) << c.what;
        EXPECT_LE(p.Y, box.Top() + 1e-6) << c.what;
        ExpandFRect(drawn, p);
      }
    // The font engine's box: the outline points and the pen line from the start to the advance.
    const double advance = item.Glyphs->TextAdvance(item.Chars);
    ExpandFRect(drawn, PtXMat({0, 0, 0}, item.Matrix));
    ExpandFRect(drawn, PtXMat({advance, 0, 0}, item.Matrix));
    EXPECT_NEAR(box.Left(), drawn.Left(), 1e-6) << c.what;
    EXPECT_NEAR(box.Right(), drawn.Right(), 1e-6) << c.what;
    EXPECT_NEAR(box.Top(), drawn.Top(), 1e-6) << c.what;
    EXPECT_NEAR(box.Bottom(), drawn.Bottom(), 1e-6) << c.what;
    // The glyph set drawn is the one of the text's display font.
    EXPECT_EQ(item.Glyphs->FontName(), text->Font().Name) << c.what;
  }
}

TEST(TextDrawing, DarkPixelsLieInTheBox) {
  viewtest::App();
  for (const TextCase& c : kCases) {
    viewtest::MemDrawing d;
    TsgDXFText* text = MakeText(d, c);
    const TFRect box = text->GetBox();
    const int w = 640, h = 360;
    const TsgViewTransform t = FitTransform(box, w, h, 0.8);
    const QImage img = viewtest::Render(d.conv, w, h, t);
    const double left = t.ToDeviceX(box.Left()), right = t.ToDeviceX(box.Right());
    const double top = t.ToDeviceY(box.Top()), bottom = t.ToDeviceY(box.Bottom());
    int dark = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!viewtest::IsDark(img.pixel(x, y))) continue;
        ++dark;
        EXPECT_TRUE(x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1)
            << c.what << ": dark pixel at " << x << "," << y;
        if (HasFailure()) break;
      }
    EXPECT_GT(dark, 100) << c.what << ": the text is painted";
  }
}

TEST(TextDrawing, CachedGlyphsPaintTheFilledOutlines) {
  viewtest::App();
  const int w = 400, h = 200;
  struct Paint {
    const char* what;
    double pxPerUnit;  // the text's box centred in the image at this scale
    QImage::Format format;
    QTransform painter;
    QRect clip;
    int kept;  // glyph coverage is kept (1: small glyphs on a blendable image), or not (0), or either (-1)
  };
  const Paint paints[] = {
      {"5 px capitals", 2.0, QImage::Format_RGB32, QTransform(), QRect(0, 0, w, h), 1},
      {"10 px capitals", 4.0, QImage::Format_RGB32, QTransform(), QRect(0, 0, w, h), 1},
      {"25 px capitals", 10.0, QImage::Format_RGB32, QTransform(), QRect(0, 0, w, h), 1},
      {"premultiplied image", 4.0, QImage::Format_ARGB32_Premultiplied, QTransform(), QRect(0, 0, w, h), 1},
      {"painter moved by parts of a pixel", 4.0, QImage::Format_RGB32, QTransform::fromTranslate(7.5, -3.25),
       QRect(0, 0, w, h), 1},
      {"painter scaled by 2 (pixel ratio)", 4.0, QImage::Format_RGB32, QTransform::fromScale(2, 2),
       QRect(0, 0, w / 2, h / 2), 1},
      {"only part of the image painted", 4.0, QImage::Format_RGB32, QTransform(), QRect(150, 80, 60, 30), 1},
      {"glyphs too large to keep", 60.0, QImage::Format_RGB32, QTransform(), QRect(0, 0, w, h), -1},
      {"text far larger than the image", 400.0, QImage::Format_RGB32, QTransform(), QRect(0, 0, w, h), -1},
      {"turned painter (outlines filled)", 4.0, QImage::Format_RGB32, QTransform().rotate(10), QRect(0, 0, w, h),
       0},
  };
  for (const TextCase& c : kCases) {
    viewtest::MemDrawing d;
    const TFRect box = MakeText(d, c)->GetBox();
    TsgDisplayList list;
    BuildDisplayList(d.conv, list);
    for (const Paint& p : paints) {
      const double cx = (box.Left() + box.Right()) / 2, cy = (box.Top() + box.Bottom()) / 2;
      const TsgViewTransform t{p.pxPerUnit, p.pxPerUnit, w / 2.0 - cx * p.pxPerUnit, h / 2.0 + cy * p.pxPerUnit};
      TsgGlyphMaskCache cache;
      const auto paint = [&](bool cached) {
        QImage img(w, h, p.format);
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.setTransform(p.painter);
        TsgPaintSettings s;
        s.CachedGlyphs = cached;
        s.GlyphCache = &cache;
        PaintDisplayList(list, painter, t, QRectF(p.clip), s);
        return img;
      };
      const QImage reference = paint(false);
      const QImage painted = paint(true);
      const std::string what = std::string(c.what) + ", " + p.what;
      if (p.kept >= 0) {
        EXPECT_EQ(cache.Count() > 0, p.kept == 1) << what;
      }
      const viewtest::PaintDifference diff = viewtest::Compare(reference, painted);
      EXPECT_LE(diff.Largest, viewtest::kAntialiasingTolerance) << what;
      EXPECT_EQ(diff.AwayFromEdges, 0) << what;
      if (p.pxPerUnit < 100.0) {
        EXPECT_GT(viewtest::InkPixels(reference), 20) << what << ": the text is painted";
      }
    }
  }
}

// Zoomed in so far that glyphs are kept in tiles, each paint with the glyph coverage kept from the
// paints before it is pixel for pixel the paint with none kept: painted again, moved by whole
// pixels and by parts of a pixel, cut by the view's edge, only part of it painted, on a screen of
// two pixels a unit, then zoomed. Painted again unchanged, no tile is rasterized anew.
TEST(TextDrawing, LargeGlyphsKeptRepaintPixelForPixel) {
  viewtest::App();
  const int w = 400, h = 200;
  struct Step {
    const char* what;
    double zoom;  // times the first scale
    double dx, dy;  // the view moved by, in view pixels
    QRect clip;
    double painterScale;
  };
  const Step steps[] = {
      {"first paint", 1.0, 0.0, 0.0, QRect(0, 0, w, h), 1.0},
      {"painted again", 1.0, 0.0, 0.0, QRect(0, 0, w, h), 1.0},
      {"moved by whole pixels", 1.0, 3.0, -2.0, QRect(0, 0, w, h), 1.0},
      {"moved back", 1.0, 0.0, 0.0, QRect(0, 0, w, h), 1.0},
      {"moved by parts of a pixel", 1.0, 0.5, 0.25, QRect(0, 0, w, h), 1.0},
      {"moved off the edge", 1.0, 170.0, 60.0, QRect(0, 0, w, h), 1.0},
      {"only part of it painted", 1.0, 0.0, 0.0, QRect(150, 80, 60, 30), 1.0},
      {"on a screen of two pixels a unit", 1.0, 0.0, 0.0, QRect(0, 0, w / 2, h / 2), 2.0},
      {"zoomed in", 1.5, 0.0, 0.0, QRect(0, 0, w, h), 1.0},
      {"zoomed back", 1.0, 0.0, 0.0, QRect(0, 0, w, h), 1.0},
  };
  for (const TextCase& c : kCases) {
    viewtest::MemDrawing d;
    const TFRect box = MakeText(d, c)->GetBox();
    TsgDisplayList list;
    BuildDisplayList(d.conv, list);
    for (const double pxPerUnit : {60.0, 400.0}) {
      TsgGlyphMaskCache kept;
      std::size_t keptAfterFirst = 0;
      for (const Step& step : steps) {
        const double scale = pxPerUnit * step.zoom;
        const double cx = (box.Left() + box.Right()) / 2, cy = (box.Top() + box.Bottom()) / 2;
        const TsgViewTransform t{scale, scale, w / 2.0 - cx * scale + step.dx, h / 2.0 + cy * scale + step.dy};
        const auto paint = [&](TsgGlyphMaskCache& cache) {
          QImage img(static_cast<int>(w * step.painterScale), static_cast<int>(h * step.painterScale),
                     QImage::Format_RGB32);
          img.fill(Qt::white);
          QPainter painter(&img);
          painter.setTransform(QTransform::fromScale(step.painterScale, step.painterScale));
          TsgPaintSettings s;
          s.GlyphCache = &cache;
          PaintDisplayList(list, painter, t, QRectF(step.clip), s);
          return img;
        };
        const std::string what = std::string(c.what) + " at " + std::to_string(static_cast<int>(pxPerUnit)) +
                                 " px a unit, " + step.what;
        TsgGlyphMaskCache none;
        const QImage fresh = paint(none);
        const QImage painted = paint(kept);
        EXPECT_TRUE(painted == fresh) << what << ": " << viewtest::Compare(fresh, painted).Largest
                                      << " the largest difference";
        if (pxPerUnit < 100.0 && &step == &steps[0]) {
          EXPECT_GT(viewtest::InkPixels(fresh), 20) << what << ": the text shows";
        }
        if (keptAfterFirst == 0) {
          keptAfterFirst = kept.LargeCount();
          EXPECT_GT(keptAfterFirst, 0u) << what << ": large glyphs are kept";
        } else if (std::string(step.what) == "painted again") {
          EXPECT_EQ(kept.LargeCount(), keptAfterFirst) << what << ": nothing rasterized anew";
        }
      }
    }
  }
}

// On screen a text whose capitals stand lower than a few device pixels is one line in its colour
// through the middle of its letters, along its baseline, from its first letter to its last; no
// glyph is rasterized for it. Larger texts, texts on a high-density screen that stand tall enough
// in its pixels, and every text on paper keep their glyphs.
TEST(TextDrawing, TextsTooSmallToReadAreALineOnScreen) {
  viewtest::App();
  const int w = 300, h = 200;
  struct Paint {
    const char* what;
    const TextCase& text;
    double capPixels;      // the text's height in view pixels
    double painterScale;   // device pixels per view pixel
    bool printer;
    bool cached;           // glyphs blended into the image (else filled as paths)
    bool mark;             // drawn as its line
  };
  const TextCase& latin = kCases[0];
  const TextCase& hangul = kCases[1];
  const TextCase& turned = kCases[3];
  const Paint paints[] = {
      {"2.5 px latin", latin, 2.5, 1.0, false, true, true},
      {"2.5 px latin, outlines filled", latin, 2.5, 1.0, false, false, true},
      {"1.5 px hangul", hangul, 1.5, 1.0, false, true, true},
      {"2.9 px turned by 30 degrees", turned, 2.9, 1.0, false, true, true},
      {"3.5 px latin", latin, 3.5, 1.0, false, true, false},
      {"2.5 px latin on a screen of two pixels a unit", latin, 2.5, 2.0, false, true, false},
      {"2.5 px latin printed", latin, 2.5, 1.0, true, true, false},
      {"2.5 px hangul printed, outlines filled", hangul, 2.5, 1.0, true, false, false},
  };
  for (const Paint& p : paints) {
    viewtest::MemDrawing d;
    TsgDXFText* text = MakeText(d, p.text);
    const TFRect box = text->GetBox();
    TsgDisplayList list;
    BuildDisplayList(d.conv, list);
    ASSERT_EQ(list.Texts.size(), 1u) << p.what;
    const double scale = p.capPixels / p.text.height;
    const double cx = (box.Left() + box.Right()) / 2, cy = (box.Top() + box.Bottom()) / 2;
    const TsgViewTransform t{scale, scale, w / 2.0 - cx * scale, h / 2.0 + cy * scale};
    const auto paint = [&](bool cached, TsgGlyphMaskCache& cache) {
      QImage img(static_cast<int>(w * p.painterScale), static_cast<int>(h * p.painterScale), QImage::Format_RGB32);
      img.fill(Qt::white);
      QPainter painter(&img);
      painter.setTransform(QTransform::fromScale(p.painterScale, p.painterScale));
      TsgPaintSettings s;
      s.Printer = p.printer;
      s.DevicePxPerMm = 10.0;
      s.CachedGlyphs = cached;
      s.GlyphCache = &cache;
      PaintDisplayList(list, painter, t, QRectF(0, 0, w, h), s);
      return img;
    };
    TsgGlyphMaskCache cache;
    const QImage img = paint(p.cached, cache);
    ASSERT_GT(viewtest::InkPixels(img), 0) << p.what << ": the text shows";
    if (p.cached) {
      EXPECT_EQ(cache.Count() == 0, p.mark) << p.what << ": glyphs rasterized";
    }
    if (!p.mark) {
      // The glyphs themselves, as their outlines filled paint them.
      TsgGlyphMaskCache none;
      const viewtest::PaintDifference diff = viewtest::Compare(paint(false, none), img);
      EXPECT_LE(diff.Largest, viewtest::kAntialiasingTolerance) << p.what;
      EXPECT_EQ(diff.AwayFromEdges, 0) << p.what;
      continue;
    }
    // The line through the middle of the letters' outlines, in device pixels.
    const TsgTextItem& item = list.Texts[0];
    const std::vector<TGlyphContour> outlines = item.Glyphs->GetOutlines(item.Chars, IdentityMat());
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    for (const TGlyphContour& contour : outlines)
      for (const TFPoint& q : contour) {
        left = std::min(left, q.X);
        right = std::max(right, q.X);
        bottom = std::min(bottom, q.Y);
        top = std::max(top, q.Y);
      }
    const auto device = [&](double x) {
      const TFPoint q = PtXMat({x, (bottom + top) / 2, 0.0}, item.Matrix);
      return QPointF(t.ToDeviceX(q.X), t.ToDeviceY(q.Y));
    };
    const QPointF a = device(left), b = device(right);
    const QPointF along = b - a;
    const double length = std::hypot(along.x(), along.y());
    ASSERT_GT(length, 1.0) << p.what;
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        if (qGray(c) >= 250) continue;
        ++ink;
        EXPECT_TRUE(viewtest::IsDark(c)) << p.what << ": a crisp line, not blended glyphs, at " << x << "," << y;
        // The pixel's centre lies within a pixel of the line, between its ends.
        const QPointF r = QPointF(x + 0.5, y + 0.5) - a;
        const double s = (r.x() * along.x() + r.y() * along.y()) / length;
        const double off = std::fabs(r.x() * along.y() - r.y() * along.x()) / length;
        EXPECT_TRUE(s >= -1.0 && s <= length + 1.0 && off <= 1.0) << p.what << ": ink away from the line at " << x << ","
                                                                   << y;
        if (HasFailure()) break;
      }
    // The line runs the whole length of the letters: a pixel for each step along its longer axis.
    EXPECT_GE(ink, static_cast<int>(std::max(std::fabs(along.x()), std::fabs(along.y())))) << p.what;
  }
}

}  // namespace
}  // namespace quorvi
