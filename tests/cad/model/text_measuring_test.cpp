#include "cad/model/text_measuring.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/mtext.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

// Texts measured with the installed fonts (Nanum for Hangul, Liberation Sans for Arial).
class TextMeasuringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseFontTextMeasurer();
    korean_ = conv_.StyleByName("KOREAN");
    korean_->SetFontName(cp949("굴림"));
    if (FontTextMeasurer().Glyphs().GlyphSet("Arial").FaceFamily().empty()) {
      GTEST_SKIP() << "no installed font draws Arial here";
    }
  }
  void TearDown() override { SetTextMeasurer(nullptr); }

  TsgDXFText* Text(const std::string& value, TsgDXFStyle* style = nullptr, double height = 2.5) {
    auto* t = new TsgDXFText();
    t->SetTextValue(value);
    t->SetHeight(height);
    if (style != nullptr) t->SetStyle(style);
    EXPECT_TRUE(conv_.FEntities()->AddEntity(t));
    t->Loaded(&conv_);
    return t;
  }

  static double Width(const TFRect& r) { return r.Right() - r.Left(); }

  TsgDXFConverter conv_;
  TsgDXFStyle* korean_ = nullptr;
};

TEST_F(TextMeasuringTest, LatinAndKoreanBoxesHaveTheirHeightAndGrow) {
  // Latin capitals stand exactly one height tall on the baseline (overshoot aside).
  TsgDXFText* latin = Text("HELLO");
  TFRect b = latin->GetBox();
  ASSERT_FALSE(IsBadRect(b));
  EXPECT_EQ(latin->Font().Name, "Arial");
  EXPECT_NEAR(b.Top(), 2.5, 0.05 * 2.5);
  EXPECT_NEAR(b.Bottom(), 0.0, 0.03 * 2.5);
  EXPECT_GT(Width(b), 2.5 * 2.0);
  EXPECT_LT(Width(b), 2.5 * 5.0);
  EXPECT_GT(Width(Text("HELLO WORLD")->GetBox()), Width(b) * 1.8);

  // Hangul in the Korean face: a little taller than capitals, a little below the baseline.
  TsgDXFText* hangul = Text(cp949("측량"), korean_);
  TFRect k = hangul->GetBox();
  ASSERT_FALSE(IsBadRect(k));
  EXPECT_GT(k.Top(), 0.9 * 2.5);
  EXPECT_LT(k.Top(), 1.35 * 2.5);
  EXPECT_LT(k.Bottom(), 0.0);
  EXPECT_GT(k.Bottom(), -0.4 * 2.5);
  double two = Width(k);
  double four = Width(Text(cp949("측량성과"), korean_)->GetBox());
  EXPECT_GT(two, 2.5 * 1.5);
  EXPECT_NEAR(four, 2.0 * two, 0.15 * two);

  // Hangul in a Latin face is still drawn (from a Korean fallback face), never as empty boxes.
  TFRect mixed = Text(cp949("점 A"))->GetBox();
  EXPECT_FALSE(IsBadRect(mixed));
  EXPECT_GT(mixed.Top(), 0.9 * 2.5);
}

TEST_F(TextMeasuringTest, HeightAndWidthFactorScaleTheBox) {
  TFRect one = Text("ABC", nullptr, 1.0)->GetBox();
  TFRect ten = Text("ABC", nullptr, 10.0)->GetBox();
  EXPECT_NEAR(Width(ten), 10.0 * Width(one), 1e-6);
  TsgDXFText* wide = new TsgDXFText();
  wide->SetTextValue("ABC");
  wide->SetHeight(1.0);
  wide->SetXScale(2.0);
  ASSERT_TRUE(conv_.FEntities()->AddEntity(wide));
  wide->Loaded(&conv_);
  EXPECT_NEAR(Width(wide->GetBox()), 2.0 * Width(one), 1e-5);
}

TEST_F(TextMeasuringTest, JustificationShiftsByTheMeasuredWidth) {
  TFRect left = Text("Survey 12")->GetBox();
  const double w = Width(left);
  struct Case {
    std::uint8_t h, v;
    double dx, dy;  // shift of the box relative to the left-justified one, in w and height
  };
  const Case cases[] = {
      {1, 0, -0.5, 0.0},       // centre
      {2, 0, -1.0, 0.0},       // right
      {4, 0, -0.5, -0.5},      // middle: centred both ways
      {0, 3, 0.0, -1.0},       // top
      {0, 1, 0.0, 1.0 / 3.0},  // bottom
  };
  for (const auto& c : cases) {
    auto* t = new TsgDXFText();
    t->SetTextValue("Survey 12");
    t->SetHeight(2.5);
    t->SetHJustification(c.h);
    t->SetVJustification(c.v);
    t->SetPoint({100.0, 100.0, 0.0});  // ignored: justified texts hang on the second point
    t->SetPoint1({0.0, 0.0, 0.0});
    ASSERT_TRUE(conv_.FEntities()->AddEntity(t));
    t->Loaded(&conv_);
    TFRect b = t->GetBox();
    EXPECT_NEAR(b.Left() - left.Left(), c.dx * w, 1e-6) << int(c.h) << "/" << int(c.v);
    EXPECT_NEAR(b.Top() - left.Top(), c.dy * 2.5, 1e-6) << int(c.h) << "/" << int(c.v);
    EXPECT_NEAR(Width(b), w, 1e-6);
  }
}

TEST_F(TextMeasuringTest, TheSameTextMeasuresTheSameEveryTime) {
  TsgDXFText* a = Text(cp949("성과표 No.1"), korean_);
  TFRect first = a->GetBox();
  TFMatrix m = a->GetMatrix();
  for (int i = 0; i < 3; ++i) {
    a->Loaded(&conv_);
    EXPECT_EQ(a->GetBox(), first);
    EXPECT_EQ(a->GetMatrix(), m);
  }
  EXPECT_EQ(Text(cp949("성과표 No.1"), korean_)->GetBox(), first);
}

TEST_F(TextMeasuringTest, TextWithoutOutlineKeepsTheEmptyBox) {
  EXPECT_EQ(Text("   ")->GetBox(), BadRect);
  // A layout piece of blanks is measured, but blanks have no outline.
  auto* piece = new TsgDXFText();
  piece->SetLayoutPiece(true);
  piece->SetTextValue("  ");
  piece->SetUnicodeText(u"  ");
  piece->SetHeight(2.0);
  ASSERT_TRUE(conv_.FEntities()->AddEntity(piece));
  piece->Loaded(&conv_);
  EXPECT_EQ(piece->GetBox(), BadRect);
  // The drawing's extents are not spoilt by it.
  conv_.FEntities()->Loaded(&conv_);
  TFRect all = conv_.FEntities()->GetBox();
  if (!IsBadRect(all)) {
    EXPECT_GT(all.Left(), -1e10);
  }
}

TEST_F(TextMeasuringTest, FontChoiceFromTheStyle) {
  struct Case {
    const char* primary;
    const char* face;
    const char* expected;
  };
  const Case cases[] = {
      {"txt", "", "Arial"},          // a shape font: drawn as Arial
      {"romans.shx", "", "Arial"},
      {"arial.ttf", "", "Arial"},     // the face registered for the file
      {"arialbd.ttf", "", "Arial"},   // bold comes from the face name
      {"", "", "Arial"},
      {"txt", "Times New Roman", "Times New Roman"},
  };
  for (const auto& c : cases) {
    TsgDXFStyle* style = conv_.StyleByName(std::string("S_") + c.primary + c.face);
    style->SetPrimaryFont(c.primary);
    style->SetFontName(c.face);
    TsgDXFText* t = Text("Ab", style);
    EXPECT_EQ(t->Font().Name, c.expected) << c.primary << "|" << c.face;
    EXPECT_FALSE(IsBadRect(t->GetBox())) << c.primary;
  }
  TsgDXFStyle* bold = conv_.StyleByName("S_BOLD");
  bold->SetPrimaryFont("arialbd.ttf");
  bold->SetFontName("");
  EXPECT_TRUE(Text("Ab", bold)->Font().Style & fsBold);
}

TEST_F(TextMeasuringTest, DiameterSignFallsBackWhenTheFaceLacksIt) {
  TsgDXFText* t = Text("%%c20");
  const std::u16string& wide = t->GetUnicodeText();
  ASSERT_FALSE(wide.empty());
  bool has = FontTextMeasurer().Glyphs().HasGlyph("Arial", 0, U'\u2205');
  EXPECT_EQ(wide.find(has ? u'\u2205' : u'\u00D8'), 0u);
  EXPECT_FALSE(IsBadRect(t->GetBox()));
}

TEST_F(TextMeasuringTest, MultilineTextPiecesMeasureWithTheFonts) {
  auto* m = new TsgDXFMText();
  m->SetTextValue(cp949("측량 성과 도면 작성") + "\\PSurvey");
  m->SetHeight(2.0);
  m->SetStyle(korean_);
  m->SetRectWidth(12.0);
  ASSERT_TRUE(conv_.FEntities()->AddEntity(m));
  m->Loaded(&conv_);
  TFRect box = m->GetBox();
  ASSERT_FALSE(IsBadRect(box));
  // Every wrapped line fits the reference width.
  for (TsgDXFEntity* e : m->OwnBlock()->Children()) {
    if (auto* t = As<TsgDXFText>(e)) {
      EXPECT_LE(t->GetBox().Right(), 12.0 + 0.05) << utf16_to_utf8(t->GetUnicodeText());
    }
  }
  EXPECT_GE(m->OwnBlock()->GetCount(), 3);

  // A run in a font file is measured in the face drawn for it: the next run starts where it ends.
  auto* f = new TsgDXFMText();
  f->SetTextValue("{\\Farialbd.ttf;WW}ii");
  f->SetHeight(2.0);
  ASSERT_TRUE(conv_.FEntities()->AddEntity(f));
  f->Loaded(&conv_);
  std::vector<TsgDXFText*> runs;
  for (TsgDXFEntity* e : f->OwnBlock()->Children()) {
    if (auto* t = As<TsgDXFText>(e)) runs.push_back(t);
  }
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]->Font().Name, "Arial");
  EXPECT_TRUE(runs[0]->Font().Style & fsBold);
  const double advance = MeasureTextAdvance(*runs[0], u"WW", 2.0, 1.0);
  EXPECT_NEAR(runs[1]->GetPoint().X - runs[0]->GetPoint().X, advance, 1e-9);
  EXPECT_NEAR(runs[0]->GetBox().Right() - f->GetBox().Left(), advance, 0.1);
}

}  // namespace
}  // namespace quorvi

namespace quorvi {
namespace {

// One text with both alignment points, announced three times: the first announcement fixes its
// size, the later ones change nothing.
TsgDXFText* TwoPointText(TsgDXFConverter& conv, std::uint8_t h, double x_scale, TFRect& first,
                         std::uint8_t v = 0) {
  auto* t = new TsgDXFText();
  t->SetVJustification(v);
  t->SetTextValue("HELLO");
  t->SetHeight(2.5);
  t->SetXScale(x_scale);
  t->SetHJustification(h);
  t->SetPoint({0.0, 0.0, 0.0});
  t->SetPoint1({20.0, 0.0, 0.0});
  EXPECT_TRUE(conv.FEntities()->AddEntity(t));
  t->Loaded(&conv);
  first = t->GetBox();
  const double h1 = t->GetHeight();
  const float x1 = t->GetXScale();
  t->Loaded(&conv);
  t->Loaded(&conv);
  EXPECT_NEAR(t->GetHeight(), h1, 1e-6 * h1) << int(h) << " " << x_scale;
  EXPECT_FLOAT_EQ(t->GetXScale(), x1) << int(h) << " " << x_scale;
  EXPECT_EQ(t->GetBox(), first);
  return t;
}

TEST_F(TextMeasuringTest, FitTextSpansItsTwoPointsOnce) {
  for (double x_scale : {1.0, 0.8, 1.5}) {
    TFRect first;
    TsgDXFText* t = TwoPointText(conv_, TsgDXFText::hjFit, x_scale, first);
    EXPECT_DOUBLE_EQ(t->GetHeight(), 2.5);
    EXPECT_NEAR(Width(first), 20.0, 0.05) << x_scale;
  }
}

// A fit text off the baseline takes its width factor once, not again at every announcement.
TEST_F(TextMeasuringTest, FitTextOffTheBaselineSpansItsPointsOnce) {
  for (std::uint8_t v : {1, 2, 3}) {
    TFRect first;
    TwoPointText(conv_, TsgDXFText::hjFit, 1.0, first, v);
    EXPECT_NEAR(Width(first), 20.0, 0.05) << int(v);
  }
}

// An aligned text keeps its width factor and spans its two points through its height: a narrower
// factor gives a taller text of the same drawn width.
TEST_F(TextMeasuringTest, AlignedTextKeepsItsWidthFactor) {
  double height_at_1 = 0.0;
  for (double x_scale : {1.0, 0.8, 1.5}) {
    TFRect first;
    TsgDXFText* t = TwoPointText(conv_, TsgDXFText::hjAligned, x_scale, first);
    EXPECT_FLOAT_EQ(t->GetXScale(), static_cast<float>(x_scale));
    EXPECT_NEAR(Width(first), 20.0, 0.05) << x_scale;
    if (x_scale == 1.0) height_at_1 = t->GetHeight();
    else EXPECT_NEAR(t->GetHeight(), height_at_1 / x_scale, 1e-3 * height_at_1) << x_scale;
  }
}

}  // namespace
}  // namespace quorvi
