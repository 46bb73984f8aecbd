#include "cad/fonts/glyphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cad/geom/matrix.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

// The fonts the program needs (Nanum and Liberation) are part of its installation; without them
// these tests have nothing to measure.
class GlyphsTest : public ::testing::Test {
 protected:
  static TsgContainerOfTextGlyphs& Fonts() {
    static TsgContainerOfTextGlyphs fonts;
    return fonts;
  }
  void SetUp() override {
    if (!Fonts().IsTrueTypeInstalled("NanumGothic") || !Fonts().IsTrueTypeInstalled("Liberation Sans"))
      GTEST_SKIP() << "fonts-nanum and fonts-liberation2 are not installed";
  }
  // The glyph-units-to-drawing matrix of a text of this height, as the drawing model builds it.
  static TFMatrix TextMatrix(const TsgTextGlyphs& set, double height, double width_factor = 1.0) {
    const double s = height * set.SizeMeasure() / kGlyphSizeDivisor;
    return StdMat(MakeFPoint(s * width_factor, s, 1.0), MakeFPoint(0, 0, 0));
  }
  // The filled area of a text's outlines (non-zero winding: holes run the other way round).
  static double InkArea(const std::vector<TGlyphContour>& outlines) {
    double twice = 0.0;
    for (const auto& c : outlines)
      for (std::size_t i = 0; i + 1 < c.size(); ++i) twice += c[i].X * c[i + 1].Y - c[i + 1].X * c[i].Y;
    return std::abs(twice) / 2;
  }
  static double Width(const TFRect& r) { return r.Right() - r.Left(); }
  static double Height(const TFRect& r) { return r.Top() - r.Bottom(); }
};

TEST_F(GlyphsTest, SubstitutedFaces) {
  struct Case {
    const char* name;  // UTF-8; the model hands names in CP949
    const char* family;
  };
  const Case cases[] = {
      {"굴림", "NanumGothic"},          {"맑은 고딕", "NanumGothic"},    {"돋움", "NanumGothic"},
      {"Gulim", "NanumGothic"},         {"Malgun Gothic", "NanumGothic"}, {"바탕", "NanumMyeongjo"},
      {"궁서", "NanumMyeongjo"},        {"Batang", "NanumMyeongjo"},     {"굴림체", "NanumGothicCoding"},
      {"Arial", "Liberation Sans"},     {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"}, {"NanumGothic", "NanumGothic"},
      {"arial.ttf", "Liberation Sans"},  // a font file draws in the face it registers
      {"C:\\WINDOWS\\Fonts\\NanumMyeongjo.ttf", "NanumMyeongjo"},
      {"D:\\fonts\\ARIALBD.TTF", "Liberation Sans"},
      {"", "Liberation Sans"},           // no name: Arial
      {"휴먼명조", "NanumMyeongjo"},     // Korean faces nobody listed still draw in a Korean face
      {"@굴림", "NanumGothic"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fonts().GlyphSet(cp949(c.name)).FaceFamily(), c.family) << c.name;
  // A face nobody knows still gets a face.
  EXPECT_FALSE(Fonts().GlyphSet("NoSuchFace").FaceFamily().empty());
}

TEST_F(GlyphsTest, StyleWordsInFaceNames) {
  struct Case {
    const char* name;  // UTF-8
    const char* family;
    TFontStyles style;
  };
  const Case cases[] = {
      {"Arial Bold", "Liberation Sans", fsBold},
      {"Times New Roman Italic", "Liberation Serif", fsItalic},
      {"NanumGothic Bold", "NanumGothic", fsBold},
      {"굴림 Bold Italic", "NanumGothic", fsBold | fsItalic},
      {"arialbi.ttf", "Liberation Sans", fsBold | fsItalic},
      {"Times New Roman", "Liberation Serif", 0},  // "Roman" is part of the name
      {"NanumSquare Bold", "NanumSquare", 0},      // an installed family of that very name
  };
  for (const auto& c : cases) {
    const TsgTextGlyphs& set = Fonts().GlyphSet(cp949(c.name));
    EXPECT_EQ(set.FaceFamily(), c.family) << c.name;
    EXPECT_EQ(set.Style(), c.style) << c.name;
  }
  // The bold face is the one drawn: its strokes differ from the regular face's.
  const TFMatrix m = TextMatrix(Fonts().GlyphSet("Arial"), 2.5);
  EXPECT_EQ(Fonts().GlyphSet("Arial Bold").GetOutlines(u"Il", m), Fonts().GlyphSet("Arial", fsBold).GetOutlines(u"Il", m));
  EXPECT_NE(Fonts().GlyphSet("Arial Bold").GetOutlines(u"Il", m), Fonts().GlyphSet("Arial").GetOutlines(u"Il", m));
}

TEST_F(GlyphsTest, CapHeightEqualsTextHeight) {
  for (const char* name : {"Arial", "Times New Roman", "굴림", "바탕"}) {
    const TsgTextGlyphs& set = Fonts().GlyphSet(cp949(name));
    EXPECT_DOUBLE_EQ(set.SizeMeasure(), 5.472) << name;
    for (double height : {2.5, 0.18, 350.0}) {
      // Flat-topped capitals: their tops stand exactly the text height above the baseline.
      const TFRect box = set.GetBox(u"HIE", TextMatrix(set, height));
      ASSERT_FALSE(IsBadRect(box)) << name;
      EXPECT_NEAR(box.Top(), height, height * 1e-9) << name << ' ' << height;
      EXPECT_LE(box.Bottom(), 0.0) << name << ' ' << height;
      EXPECT_GT(box.Bottom(), -0.1 * height) << name << ' ' << height;
    }
  }
}

TEST_F(GlyphsTest, LatinAndKoreanBoxesGrowWithTheText) {
  const double h = 2.5;
  struct Case {
    const char* font;
    const char16_t* texts[3];
    double min_height, max_height;  // in text heights
  };
  const Case cases[] = {
      {"Arial", {u"A", u"AB", u"ABC"}, 0.99, 1.05},
      {"굴림", {u"가", u"가나", u"가나다"}, 1.0, 1.5},
      {"맑은 고딕", {u"측", u"측량", u"측량성과"}, 1.0, 1.5},
      {"바탕", {u"지", u"지적", u"지적측량"}, 1.0, 1.5},
      {"Arial", {u"가", u"가나", u"가나다"}, 1.0, 1.5},  // Hangul through the Korean fallback face
  };
  for (const auto& c : cases) {
    const TsgTextGlyphs& set = Fonts().GlyphSet(cp949(c.font));
    double previous = 0.0;
    for (const char16_t* text : c.texts) {
      const TFRect box = set.GetBox(text, TextMatrix(set, h));
      ASSERT_FALSE(IsBadRect(box)) << c.font;
      EXPECT_GT(Width(box), previous + 0.3 * h) << c.font;
      EXPECT_GE(Height(box), c.min_height * h) << c.font;
      EXPECT_LE(Height(box), c.max_height * h) << c.font;
      EXPECT_LE(box.Left(), 0.0);
      previous = Width(box);
    }
  }
}

TEST_F(GlyphsTest, WidthIsThePenAdvanceAndFollowsTheWidthFactor) {
  const TsgTextGlyphs& set = Fonts().GlyphSet("Arial");
  const double h = 2.5;
  const TFRect box = set.GetBox(u"HH", TextMatrix(set, h));
  const double s = h * set.SizeMeasure() / kGlyphSizeDivisor;
  EXPECT_NEAR(Width(box), set.TextAdvance(u"HH") * s, 1e-9);
  EXPECT_NEAR(box.Left(), 0.0, 1e-12);  // the pen starts at the insertion point
  const TFRect narrow = set.GetBox(u"HH", TextMatrix(set, h, 0.5));
  EXPECT_NEAR(Width(narrow), Width(box) / 2, 1e-9);
  EXPECT_NEAR(Height(narrow), Height(box), 1e-9);
  // Trailing and leading blanks count in the width: right-aligned texts end at their advance.
  EXPECT_GT(Width(set.GetBox(u" HH ", TextMatrix(set, h))), Width(box) + 0.3 * h);
}

TEST_F(GlyphsTest, SameTextMeasuresTheSameEveryTime) {
  const TFMatrix m = MatXMat(StdMat(MakeFPoint(0.0031, 0.0025, 1), MakeFPoint(0, 0, 0)), RotateZMat(33.0));
  TsgContainerOfTextGlyphs other;  // a fresh container chooses the same faces
  for (const char* name : {"굴림", "Arial", "NoSuchFace"}) {
    const std::u16string text = u"측량 AV 12.5m";
    const TFRect first = Fonts().GlyphSet(cp949(name)).GetBox(text, m);
    const TFRect second = Fonts().GlyphSet(cp949(name)).GetBox(text, m);
    const TFRect third = other.GlyphSet(cp949(name)).GetBox(text, m);
    EXPECT_EQ(first, second) << name;
    EXPECT_EQ(first, third) << name;
  }
  EXPECT_EQ(&Fonts().GlyphSet("ARIAL"), &Fonts().GlyphSet("arial"));
  EXPECT_NE(&Fonts().GlyphSet("Arial", fsBold), &Fonts().GlyphSet("Arial"));
  // Underline and strike-out do not change the glyphs, so they share a set.
  EXPECT_EQ(&Fonts().GlyphSet("Arial", fsUnderline), &Fonts().GlyphSet("Arial"));
}

TEST_F(GlyphsTest, MissingGlyphComesFromAFaceThatHasIt) {
  TsgTextGlyphs& latin = Fonts().GlyphSet("Arial");
  TsgTextGlyphs& korean = Fonts().GlyphSet(cp949("굴림"));
  EXPECT_FALSE(latin.HasGlyph(U'가'));
  EXPECT_TRUE(korean.HasGlyph(U'가'));
  EXPECT_TRUE(latin.HasGlyph(U'A'));
  EXPECT_FALSE(Fonts().HasGlyph("Arial", 0, U'가'));
  EXPECT_TRUE(Fonts().HasGlyph(cp949("굴림"), 0, U'가'));

  // Hangul in a Latin face, or in a face that is not installed at all, is drawn by the Korean
  // face of its kind: the same outlines as in that Korean set, never the missing-glyph box.
  const TFMatrix m = TextMatrix(korean, 2.5);
  struct Case {
    const char* face;
    const char* korean;  // UTF-8
  };
  const Case cases[] = {
      {"Arial", "굴림"}, {"NoSuchFace", "굴림"}, {"Times New Roman", "바탕"}, {"Courier New", "굴림체"}};
  for (const auto& c : cases) {
    const TsgTextGlyphs& own = Fonts().GlyphSet(cp949(c.korean));
    TsgTextGlyphs& set = Fonts().GlyphSet(c.face);
    EXPECT_EQ(set.GetBox(u"가나다", m), own.GetBox(u"가나다", m)) << c.face;
    const auto outlines = set.GetOutlines(u"가나다", m);
    const auto wanted = own.GetOutlines(u"가나다", m);
    ASSERT_FALSE(wanted.empty());
    ASSERT_EQ(outlines.size(), wanted.size()) << c.face;
    for (std::size_t i = 0; i < outlines.size(); ++i) ASSERT_EQ(outlines[i], wanted[i]) << c.face;
  }
  // Mixed text: Latin from the Latin face, Hangul from the Korean one, one box around both.
  const TFRect mixed = latin.GetBox(u"AB가나", m);
  EXPECT_GT(Width(mixed), Width(latin.GetBox(u"AB", m)) + Width(korean.GetBox(u"가나", m)) * 0.9);
}

TEST_F(GlyphsTest, TextsWithoutOutlineMeasureTheEmptyBox) {
  const TsgTextGlyphs& set = Fonts().GlyphSet("Arial");
  const TFMatrix m = TextMatrix(set, 2.5);
  const std::u16string texts[] = {u"", u" ", u"   ", u"\t\r\n\u007F\u0085", std::u16string(1, u'\0')};
  for (const auto& text : texts) {
    EXPECT_TRUE(IsBadRect(set.GetBox(text, m)));
    EXPECT_TRUE(set.GetOutlines(text, m).empty());
  }
  EXPECT_GT(set.TextAdvance(u" "), 0.0);
  EXPECT_EQ(set.TextAdvance(u"\n"), 0.0);
  EXPECT_TRUE(IsBadRect(set.GetBox("", u"", m)));
  // A character no installed face has shows the face's missing-glyph shape: the text keeps a box.
  EXPECT_FALSE(IsBadRect(set.GetBox(std::u16string(1, static_cast<char16_t>(0x0378)), m)));
  // A lone surrogate is one replacement character, not a crash.
  const std::u16string broken{u'A', static_cast<char16_t>(0xD800), u'B'};
  EXPECT_FALSE(IsBadRect(set.GetBox(broken, m)));
}

TEST_F(GlyphsTest, ModelTextsInCp949AndWideTexts) {
  const TsgTextGlyphs& set = Fonts().GlyphSet(cp949("굴림"));
  const TFMatrix m = TextMatrix(set, 3.0);
  const TFRect wide = set.GetBox(u"지적측량 1:500", m);
  EXPECT_EQ(set.GetBox(cp949("지적측량 1:500"), u"", m), wide);
  // The wide text, when there is one, is what is drawn.
  EXPECT_EQ(set.GetBox("ignored", u"지적측량 1:500", m), wide);
  EXPECT_EQ(set.GetOutlines(cp949("지적측량 1:500"), u"", m).size(), set.GetOutlines(u"지적측량 1:500", m).size());
  // Bytes that are no CP949 character still measure (as replacement characters), never crash.
  EXPECT_FALSE(IsBadRect(set.GetBox(std::string("A\xFF\x81"), u"", m)));
}

TEST_F(GlyphsTest, OutlinesAreClosedAndInsideTheBox) {
  const TFMatrix m = MatXMat(TextMatrix(Fonts().GlyphSet("Arial"), 2.5), MatXMat(RotateZMat(30.0), TranslateMat(MakeFPoint(100, 200, 5))));
  for (const char* name : {"Arial", "굴림", "바탕"}) {
    const TsgTextGlyphs& set = Fonts().GlyphSet(cp949(name));
    const std::u16string text = u"Og측량%";
    const TFRect box = set.GetBox(text, m);
    const auto outlines = set.GetOutlines(text, m);
    ASSERT_FALSE(outlines.empty()) << name;
    for (const auto& contour : outlines) {
      ASSERT_GE(contour.size(), 3u) << name;
      EXPECT_EQ(contour.front(), contour.back()) << name;
      for (const auto& p : contour) {
        EXPECT_GE(p.X, box.Left()) << name;
        EXPECT_LE(p.X, box.Right()) << name;
        EXPECT_GE(p.Y, box.Bottom()) << name;
        EXPECT_LE(p.Y, box.Top()) << name;
        EXPECT_DOUBLE_EQ(p.Z, 5.0);
      }
    }
  }
}

TEST_F(GlyphsTest, BoxIsExactlyTheDrawnOutlinesAndThePenLine) {
  const TsgTextGlyphs& set = Fonts().GlyphSet(cp949("굴림"));
  const std::u16string text = u"gj측량Ö";
  const TFMatrix scaled = MatXMat(TextMatrix(set, 2.5, 0.8), TranslateMat(MakeFPoint(10, -4, 1)));
  const TFMatrix turned = MatXMat(scaled, RotateZMat(17.0));
  for (const TFMatrix& m : {scaled, turned}) {
    TFRect drawn = BadRect;
    for (const auto& contour : set.GetOutlines(text, m))
      for (const auto& p : contour) ExpandFRect(drawn, p);
    ExpandFRect(drawn, PtXMat(MakeFPoint(0, 0), m));
    ExpandFRect(drawn, PtXMat(MakeFPoint(set.TextAdvance(text), 0), m));
    const TFRect box = set.GetBox(text, m);
    EXPECT_NEAR(box.Left(), drawn.Left(), 1e-12);
    EXPECT_NEAR(box.Right(), drawn.Right(), 1e-12);
    EXPECT_NEAR(box.Top(), drawn.Top(), 1e-12);
    EXPECT_NEAR(box.Bottom(), drawn.Bottom(), 1e-12);
  }
}

TEST_F(GlyphsTest, RotatedBoxTurnsWithTheText) {
  const TsgTextGlyphs& set = Fonts().GlyphSet("Arial");
  const TFMatrix flat = TextMatrix(set, 2.5);
  const TFRect a = set.GetBox(u"HIH", flat);
  const TFRect b = set.GetBox(u"HIH", MatXMat(flat, RotateZMat(90.0)));
  EXPECT_NEAR(Width(b), Height(a), 1e-9);
  EXPECT_NEAR(Height(b), Width(a), 1e-9);
  EXPECT_NEAR(b.Right(), 0.0, 1e-9);  // the capitals' height now extends to the left
}

TEST_F(GlyphsTest, BoldAndItalic) {
  const double h = 2.5;
  for (const char* name : {"Arial", "굴림", "바탕"}) {
    TsgTextGlyphs& regular = Fonts().GlyphSet(cp949(name));
    TsgTextGlyphs& bold = Fonts().GlyphSet(cp949(name), fsBold);
    TsgTextGlyphs& italic = Fonts().GlyphSet(cp949(name), fsItalic);
    const TFMatrix m = TextMatrix(regular, h);
    // Bold strokes are thicker: more ink in the same letters.
    EXPECT_GT(InkArea(bold.GetOutlines(u"측량Il", m)), 1.1 * InkArea(regular.GetOutlines(u"측량Il", m))) << name;
    // Nanum faces have no italic: the outlines lean, so the box reaches further right on top.
    const auto upright = regular.GetOutlines(u"I", m);
    const auto leaning = italic.GetOutlines(u"I", m);
    ASSERT_FALSE(leaning.empty()) << name;
    EXPECT_NE(upright, leaning) << name;
    EXPECT_NEAR(Height(italic.GetBox(u"HI", m)), Height(regular.GetBox(u"HI", m)), 0.05 * h) << name;
  }
}

TEST_F(GlyphsTest, KerningWhereTheFaceHasIt) {
  const TsgTextGlyphs& set = Fonts().GlyphSet("Arial");
  // Liberation Sans kerns "AV" closer; without kerning the advance is the sum of the two.
  EXPECT_LT(set.TextAdvance(u"AV"), set.TextAdvance(u"A") + set.TextAdvance(u"V"));
  EXPECT_DOUBLE_EQ(set.TextAdvance(u"HH"), 2 * set.TextAdvance(u"H"));
}

TEST_F(GlyphsTest, FaceNamesOfFontFiles) {
  struct Case {
    const char* file;
    const char* face;  // UTF-8; "" for none
  };
  const Case cases[] = {
      {"arial.ttf", "Arial"},
      {"ARIALBI.TTF", "Arial Bold Italic"},
      {"gulim.ttc", "Gulim"},
      {"NanumGothic.ttf", "NanumGothic"},
      {"nanumgothicbold.TTF", "NanumGothic Bold"},
      {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf", "Liberation Serif Italic"},
      {"nosuchfont.ttf", ""},
      {"txt.shx", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(to_utf8(Fonts().FaceNameOfFile(c.file)), c.face) << c.file;
}

TEST_F(GlyphsTest, InstalledFontTest) {
  struct Case {
    const char* name;  // UTF-8
    bool installed;
  };
  const Case cases[] = {
      {"Arial", true},           {"arial", true},       {"굴림", true},     {"맑은 고딕", true},
      {"Liberation Sans", true}, {"liberationsans", true}, {"NanumGothic", true}, {"나눔고딕", true},
      {"txt", false},            {"NoSuchFace", false}, {"", false},       {"   ", false},
      {"휴먼명조", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Fonts().IsTrueTypeInstalled(cp949(c.name)), c.installed) << c.name;
}

TEST(SharedTextGlyphs, OneContainerForTheProcess) {
  EXPECT_EQ(&SharedTextGlyphs(), &SharedTextGlyphs());
  EXPECT_DOUBLE_EQ(SharedTextGlyphs().GlyphSet("Arial").SizeMeasure(), kGlyphSizeDivisor / kCapHeightUnits);
}

}  // namespace
}  // namespace quorvi
