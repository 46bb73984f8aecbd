#include "cad/model/mtext_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quorvi {
namespace {

// Every character advances by one height unit times its width factor: widths are easy to read.
double UnitMeasure(const MTextRun& r) {
  return static_cast<double>(r.text.size()) * r.style.height * r.style.width_factor;
}

MTextLayoutParams Params(double height, double rect_width = 0.0, int attachment = 1) {
  MTextLayoutParams p;
  p.base.height = height;
  p.rect_width = rect_width;
  p.attachment = attachment;
  return p;
}

// The text of each line, in order.
std::vector<std::u16string> Lines(const MTextLayout& l) {
  std::vector<std::u16string> out(static_cast<std::size_t>(l.line_count));
  for (const auto& r : l.runs) out[static_cast<std::size_t>(r.line)] += r.text;
  return out;
}

TEST(MTextLayout, ParagraphsGoDownByTheLinePitch) {
  MTextLayout l = LayoutMText("AB\\PCD\\PEF", Params(3.0), UnitMeasure);
  ASSERT_EQ(l.line_count, 3);
  EXPECT_EQ(Lines(l), (std::vector<std::u16string>{u"AB", u"CD", u"EF"}));
  ASSERT_EQ(l.runs.size(), 3u);
  EXPECT_DOUBLE_EQ(l.runs[0].y, -3.0);  // cap height touches the top
  EXPECT_DOUBLE_EQ(l.runs[1].y, -3.0 - 5.0);
  EXPECT_DOUBLE_EQ(l.runs[2].y, -3.0 - 10.0);
  for (const auto& r : l.runs) EXPECT_DOUBLE_EQ(r.x, 0.0);
  EXPECT_DOUBLE_EQ(l.width, 6.0);

  MTextLayoutParams doubled = Params(3.0);
  doubled.line_spacing_factor = 2.0;
  MTextLayout d = LayoutMText("AB\\PCD", doubled, UnitMeasure);
  ASSERT_EQ(d.runs.size(), 2u);
  EXPECT_DOUBLE_EQ(d.runs[1].y, -3.0 - 10.0);
}

TEST(MTextLayout, WrapsAtTheReferenceWidth) {
  struct Case {
    const char* value;
    double width;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {"aaa bbb ccc", 7.0, {u"aaa bbb", u"ccc"}},      // the blank at the break is dropped
      {"aaa bbb ccc", 6.9, {u"aaa", u"bbb", u"ccc"}},  // one word per line
      {"aaa bbb ccc", 0.0, {u"aaa bbb ccc"}},          // no width: no wrapping
      {"abcdefgh", 3.0, {u"abc", u"def", u"gh"}},      // a long word is cut between characters
      {"ab cdefgh", 3.0, {u"ab", u"cde", u"fgh"}},
      {"a\\~b c", 3.0, {u"a b", u"c"}},                // a non-breaking blank keeps the word
      {"abc\\Pd e", 2.0, {u"ab", u"c", u"d", u"e"}},  // wrapping within each paragraph
      {"x", 0.1, {u"x"}},                              // at least one character per line
  };
  for (const auto& c : cases) {
    MTextLayout l = LayoutMText(c.value, Params(1.0, c.width), UnitMeasure);
    EXPECT_EQ(Lines(l), c.lines) << c.value << " at " << c.width;
    if (c.width > 0.0) {
      EXPECT_LE(l.width, std::max(c.width, 1.0)) << c.value;
    }
  }
}

TEST(MTextLayout, WrapsKoreanTextByItsCodePage) {
  // "측량 성과 도면" in CP949: three words of two syllables.
  std::string value = cp949("측량 성과 도면");
  MTextLayout l = LayoutMText(value, Params(1.0, 5.5), UnitMeasure);
  EXPECT_EQ(Lines(l), (std::vector<std::u16string>{u"측량 성과", u"도면"}));
}

TEST(MTextLayout, AlignsLinesByTheAttachmentColumn) {
  // Lines of width 4 and 2 in a box of width 10.
  struct Case {
    int attachment;
    double x_first, x_second;
  };
  const Case cases[] = {{1, 0, 0}, {2, 3, 4}, {3, 6, 8}, {5, 3, 4}, {9, 6, 8}, {10, 0, 0}};
  for (const auto& c : cases) {
    MTextLayout l = LayoutMText("AAAA\\PBB", Params(1.0, 10.0, c.attachment), UnitMeasure);
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_DOUBLE_EQ(l.runs[0].x, c.x_first) << c.attachment;
    EXPECT_DOUBLE_EQ(l.runs[1].x, c.x_second) << c.attachment;
  }
  // Without a reference width the widest line decides, and trailing blanks do not count.
  MTextLayout r = LayoutMText("AAAA\\PBB  ", Params(1.0, 0.0, 3), UnitMeasure);
  ASSERT_EQ(r.runs.size(), 2u);
  EXPECT_DOUBLE_EQ(r.runs[1].x, 2.0);
}

TEST(MTextLayout, FormatCodesChangeTheLookOfRuns) {
  MTextLayoutParams p = Params(2.0);
  p.base.font = "Arial";
  MTextLayout l = LayoutMText("a{\\H2x;\\W0.5;\\Q15;\\C1;\\f굴림|b1|i1;b}c\\H1;d", p, UnitMeasure);
  ASSERT_EQ(l.runs.size(), 4u);
  EXPECT_EQ(l.runs[0].text, u"a");
  const MTextRunStyle& b = l.runs[1].style;
  EXPECT_EQ(l.runs[1].text, u"b");
  EXPECT_DOUBLE_EQ(b.height, 4.0);
  EXPECT_DOUBLE_EQ(b.width_factor, 0.5);
  EXPECT_DOUBLE_EQ(b.oblique, 15.0);
  EXPECT_EQ(b.color_index, 1);
  EXPECT_EQ(b.font, "굴림");
  EXPECT_TRUE(b.bold && b.italic);
  // The group ended: c is back in the base look, then \H1; makes d smaller.
  EXPECT_EQ(l.runs[2].text, u"c");
  EXPECT_EQ(l.runs[2].style.font, "Arial");
  EXPECT_DOUBLE_EQ(l.runs[2].style.height, 2.0);
  EXPECT_FALSE(l.runs[2].style.bold);
  EXPECT_EQ(l.runs[3].text, u"d");
  EXPECT_DOUBLE_EQ(l.runs[3].style.height, 1.0);
  // x advances by each run's measured width: a (2), b (4 x 0.5 = 2).
  EXPECT_DOUBLE_EQ(l.runs[1].x, 2.0);
  EXPECT_DOUBLE_EQ(l.runs[2].x, 4.0);
  // The tallest run sets the baseline of the line.
  EXPECT_DOUBLE_EQ(l.runs[0].y, -4.0);
}

TEST(MTextLayout, UnderlineAndOverlineMakeStrokes) {
  MTextLayout l = LayoutMText("a\\Lbc\\ld\\Oe\\o", Params(1.0), UnitMeasure);
  ASSERT_EQ(l.strokes.size(), 2u);
  EXPECT_TRUE(l.strokes[0].style.underline);
  EXPECT_DOUBLE_EQ(l.strokes[0].x1, 1.0);
  EXPECT_DOUBLE_EQ(l.strokes[0].x2, 3.0);
  EXPECT_LT(l.strokes[0].y1, l.runs[0].y);  // below the baseline
  EXPECT_TRUE(l.strokes[1].style.overline);
  EXPECT_DOUBLE_EQ(l.strokes[1].x1, 4.0);
  EXPECT_GT(l.strokes[1].y1, l.runs[0].y + 1.0);  // above the cap height

  // %%u toggles like \L and \l.
  MTextLayout t = LayoutMText("%%uab%%uc", Params(1.0), UnitMeasure);
  ASSERT_EQ(t.strokes.size(), 1u);
  EXPECT_DOUBLE_EQ(t.strokes[0].x2 - t.strokes[0].x1, 2.0);
}

TEST(MTextLayout, SpecialCharactersAndEscapes) {
  struct Case {
    const char* value;
    std::u16string text;
  };
  const Case cases[] = {
      {"30%%d", u"30\u00B0"},
      {"%%p0.5", u"\u00B10.5"},
      {"%%c10", u"\u220510"},
      {"100%%%", u"100%"},
      {"%%065B", u"AB"},
      {"\\U+AC00!", u"\uAC00!"},
      {"\\u+00b0C", u"\u00B0C"},  // escapes are read in either case
      {"\\M+3B0A1", u"\uAC00"},  // CP949 B0A1 is 가
      {"a\\\\b\\{c\\}", u"a\\b{c}"},
      {"\\S1/2;\"", u"1/2\""},
      {"\\S1^2;", u"1/2"},
      {"a\\zb", u"a\\zb"},  // an unknown code is shown as typed
      {"x^ y^Iz", u"x^yz"},  // the tab is a gap between runs
      {"\\A1;\\pxi2;\\T1.2;ok", u"ok"},
      {"bad\\Habc;height", u"badheight"},
      {"end\\", u"end\\"},
      {"unterminated\\H2", u"unterminated"},
      {"\\U+12", u"\\U+12"},
  };
  for (const auto& c : cases) {
    MTextLayout l = LayoutMText(c.value, Params(1.0), UnitMeasure);
    std::u16string all;
    for (const auto& r : l.runs) all += r.text;
    EXPECT_EQ(all, c.text) << c.value;
  }
}

TEST(MTextLayout, TabsMoveToTheNextStop) {
  // Stops every four heights (height 1): "ab" ends at 2, so "c" starts at 4; "abcdef" ends at 6,
  // so "g" starts at 8.
  MTextLayout l = LayoutMText("ab^Ic\\Pabcdef^Ig", Params(1.0), UnitMeasure);
  ASSERT_EQ(l.runs.size(), 4u);
  EXPECT_DOUBLE_EQ(l.runs[1].x, 4.0);
  EXPECT_DOUBLE_EQ(l.runs[3].x, 8.0);
  EXPECT_DOUBLE_EQ(l.width, 9.0);
}

TEST(MTextLayout, NothingVisibleGivesNoRuns) {
  for (const char* v : {"", "   ", "\\P\\P", "{\\H2;}", "\\~"}) {
    MTextLayout l = LayoutMText(v, Params(2.5), UnitMeasure);
    EXPECT_TRUE(l.runs.empty()) << v;
    EXPECT_EQ(l.line_count, 0) << v;
  }
}

TEST(MTextLayout, UnbalancedBracesAndBadNumbersAreHarmless) {
  MTextLayoutParams p = Params(1.0);
  MTextLayout l = LayoutMText("}}a{{{b\\H-3;\\W0;\\H1e999;\\C999;c", p, UnitMeasure);
  std::u16string all;
  for (const auto& r : l.runs) {
    all += r.text;
    EXPECT_DOUBLE_EQ(r.style.height, 1.0);
    EXPECT_DOUBLE_EQ(r.style.width_factor, 1.0);
    EXPECT_EQ(r.style.color_index, 256);
  }
  EXPECT_EQ(all, u"abc");
}

// Sizes from a damaged value never turn positions into infinities or NaN, whatever the column.
TEST(MTextLayout, HugeSizesKeepPositionsFinite) {
  struct Case {
    const char* value;
    double height;
  };
  const Case cases[] = {
      {"\\H1e300;\\W1e300;ab\\W1;c", 2.5},         // sizes beyond any drawing are refused
      {"\\W1e12;ab\\W1;c\\Pd^Ie", 1e300},          // a huge base height: advances overflow
      {"a\\H1e12;\\W1e12;bbbbbbbb\\Pc\\Pd", 1e300},
  };
  for (const auto& c : cases) {
    for (int attachment : {1, 2, 3}) {
      for (double rect : {0.0, 10.0}) {
        MTextLayout l = LayoutMText(c.value, Params(c.height, rect, attachment), EstimateMTextWidth);
        ASSERT_FALSE(l.runs.empty()) << c.value;
        for (const auto& r : l.runs) {
          EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width))
              << c.value << " " << attachment << " " << rect << ": " << r.x << "," << r.y << " " << r.width;
          EXPECT_LE(r.style.height, std::max(c.height, 1e12)) << c.value;
        }
        for (const auto& s : l.strokes) EXPECT_TRUE(std::isfinite(s.x1) && std::isfinite(s.x2)) << c.value;
      }
    }
  }
}

TEST(MTextLayout, EstimateGrowsWithTheText) {
  MTextRun r;
  r.style.height = 2.0;
  r.text = u"ab";
  double latin = EstimateMTextWidth(r);
  r.text = u"가나";
  double korean = EstimateMTextWidth(r);
  EXPECT_GT(latin, 0.0);
  EXPECT_GT(korean, latin);
  // The layout falls back to the estimate without a measure.
  MTextLayout l = LayoutMText("ab cd", Params(2.0, 0.0, 3), nullptr);
  EXPECT_GT(l.width, 0.0);
}

}  // namespace
}  // namespace quorvi

namespace quorvi {
namespace {

TEST(MTextLayout, LongValuesWrapInOnePass) {
  // One endless word and many short ones: every line is full, none is lost.
  std::string word(20000, 'a');
  MTextLayout l = LayoutMText(word, Params(1.0, 10.0), UnitMeasure);
  EXPECT_EQ(l.line_count, 2000);
  std::string words;
  for (int i = 0; i < 5000; ++i) words += "abc ";
  MTextLayout w = LayoutMText(words, Params(1.0, 7.0), UnitMeasure);
  EXPECT_EQ(w.line_count, 2500);
  for (const auto& r : w.runs) {
    EXPECT_EQ(r.text, r.line + 1 < w.line_count ? u"abc abc" : u"abc abc ");
  }
}

}  // namespace
}  // namespace quorvi
