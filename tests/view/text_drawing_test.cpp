// A text is drawn with exactly the glyphs it was measured with: every painted outline point lies in
// the text's box, the box is no larger than those points and the pen line of the text, and every
// dark pixel of the painted text lies in the box mapped to pixels. Texts blended from kept glyph
// coverage paint what filling their outlines paints, within antialiasing.
#include <gtest/gtest.h>

#include <QTransform>

#include <algorithm>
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

}  // namespace
}  // namespace quorvi
