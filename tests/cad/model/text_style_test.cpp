/*
 * Checks the text style record TsgDXFStyle: the values a new style starts with, what Loaded
 * repairs or derives, the generation bits, copying with AssignEntity, and styles made by a
 * drawing's StyleByName. Loaded sets the width factor right, takes a face name and font style from
 * a TrueType file name, and fills an empty font file from the global sDefaultSHXFont. Most tests
 * call Loaded with nullptr. Only the StyleByName test expects a shape style from GetSHXStyle, for
 * a style made by a TsgDXFConverter or loaded into one.
 */
#include "cad/model/text_style.h"

#include <gtest/gtest.h>

#include <limits>

#include "cad/model/converter.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

// A default-constructed style is expected to be complete before any Loaded call: its name also
// serves as EntName, and it has no shape style yet.
TEST(TextStyle, NewStyleDefaults) {
  TsgDXFStyle s;
  EXPECT_EQ(s.GetName(), "STANDARD");
  EXPECT_EQ(s.GetPrimaryFont(), "txt");
  EXPECT_FLOAT_EQ(s.GetWidthFactor(), 1.0);
  EXPECT_FLOAT_EQ(s.GetLastHeightUsed(), 2.5);
  EXPECT_EQ(s.GetFixedHeight(), 0.0);
  EXPECT_EQ(s.GetObliqueAngle(), 0.0);
  EXPECT_EQ(s.GetTextGenFlags(), 0);
  EXPECT_TRUE(s.GetFontName().empty());
  EXPECT_TRUE(s.GetBigFont().empty());
  EXPECT_EQ(s.GetSHXStyle(), nullptr);
  EXPECT_EQ(s.EntName(), "STANDARD");
}

TEST(TextStyle, LoadedMendsWidthFactorAndClearsShapeFileNames) {
  // Zero, negative, near-zero and NaN widths are all expected to come back as 1.0 after Loaded,
  // while the usable 0.8 below is kept.
  for (double wf : {0.0, -2.0, 1e-9, std::numeric_limits<double>::quiet_NaN()}) {
    TsgDXFStyle s;
    s.SetWidthFactor(wf);
    s.Loaded(nullptr);
    EXPECT_FLOAT_EQ(s.GetWidthFactor(), 1.0) << wf;
  }
  TsgDXFStyle keep;
  keep.SetWidthFactor(0.8);
  keep.Loaded(nullptr);
  // The expected value is written as 0.8f, so the kept factor is checked at float precision.
  EXPECT_FLOAT_EQ(keep.GetWidthFactor(), 0.8f);

  TsgDXFStyle shapes;
  shapes.SetName("SHAPES");
  // With kNoNameBit in the flags, Loaded is expected to empty the name, so "SHAPES" disappears.
  shapes.SetFlags(TsgDXFStyle::kNoNameBit);
  shapes.Loaded(nullptr);
  EXPECT_EQ(shapes.GetName(), "");
}

TEST(TextStyle, FaceNameFromTrueTypeFile) {
  struct Case {
    const char* file;
    const char* face;
    TFontStyles style;
  } cases[] = {
      {"arial.ttf", "Arial", 0},
      {"ARIALBD.TTF", "Arial", fsBold},
      {"myfont.ttf", "myfont", 0},           // unknown file: its name without ".ttf"
      {"Custom.TTF.bak", "Custom", 0},       // everything from ".TTF" on is dropped
      {"txt", "", 0},                        // shape font: no face name
  };
  // Only the primary font file is set in each case. Loaded must derive the face name and font
  // style from it and must leave the file name itself unchanged. "arial.ttf" and "ARIALBD.TTF"
  // both give Arial, so the file lookup ignores case.
  for (const Case& c : cases) {
    TsgDXFStyle s;
    s.SetPrimaryFont(c.file);
    s.Loaded(nullptr);
    EXPECT_EQ(s.GetFontName(), c.face) << c.file;
    EXPECT_EQ(s.GetFontStyle(), c.style) << c.file;
    EXPECT_EQ(s.GetPrimaryFont(), c.file);
  }
  // A face name that is set stays; Hangul in the file name is never case-folded.
  TsgDXFStyle named;
  named.SetPrimaryFont("arial.ttf");
  // A face name set before Loaded takes precedence over the Arial that arial.ttf would otherwise
  // give.
  named.SetFontName(cp949("굴림"));
  named.Loaded(nullptr);
  EXPECT_EQ(named.GetFontName(), cp949("굴림"));
  TsgDXFStyle korean;
  // The face name is the file name without ".ttf", with its cp949 bytes kept as they are.
  korean.SetPrimaryFont(cp949("한글글꼴") + ".ttf");
  korean.Loaded(nullptr);
  EXPECT_EQ(korean.GetFontName(), cp949("한글글꼴"));
}

TEST(TextStyle, EmptyFontFileGetsTheDefaultShapeFont) {
  // sDefaultSHXFont is shared by all tests, so its value is saved here and restored at the end.
  const std::string saved = sDefaultSHXFont;
  sDefaultSHXFont = "TXT.SHX";
  TsgDXFStyle s;
  s.SetPrimaryFont("");
  s.Loaded(nullptr);
  // An empty primary font is replaced by the default shape font, and because that is no TrueType
  // file no face name follows.
  EXPECT_EQ(s.GetPrimaryFont(), "TXT.SHX");
  EXPECT_TRUE(s.GetFontName().empty());
  sDefaultSHXFont = saved;
}

TEST(TextStyle, GenerationBitsAndCopy) {
  TsgDXFStyle s;
  // Backward is the bit worth 2 and upside down the bit worth 4: both set give 6, and clearing
  // backward leaves 4.
  s.SetBackward(true);
  s.SetUpsideDown(true);
  EXPECT_EQ(s.GetTextGenFlags(), 6);
  s.SetBackward(false);
  EXPECT_EQ(s.GetTextGenFlags(), 4);
  EXPECT_TRUE(s.GetUpsideDown());

  s.SetName("ROMANS");
  // Flags value 4 is what GetVertical reads back on the copy.
  s.SetFlags(4);
  s.SetBigFont("whgtxt.shx");
  s.SetFixedHeight(3.0);
  s.SetFontName("Arial");
  s.SetFontStyle(fsItalic);
  s.SetLastHeightUsed(5.0);
  s.SetObliqueAngle(15.0);
  s.SetPrimaryFont("romans.shx");
  s.SetWidthFactor(0.7);
  TsgDXFStyle copy;
  // AssignEntity carries over every field set above, but not the shape style, which a copy gets
  // only when loaded into a drawing.
  copy.AssignEntity(&s);
  EXPECT_EQ(copy.GetName(), "ROMANS");
  EXPECT_EQ(copy.GetFlags(), 4);
  EXPECT_TRUE(copy.GetVertical());
  EXPECT_EQ(copy.GetBigFont(), "whgtxt.shx");
  EXPECT_FLOAT_EQ(copy.GetFixedHeight(), 3.0);
  EXPECT_EQ(copy.GetFontName(), "Arial");
  EXPECT_EQ(copy.GetFontStyle(), fsItalic);
  EXPECT_FLOAT_EQ(copy.GetLastHeightUsed(), 5.0);
  EXPECT_FLOAT_EQ(copy.GetObliqueAngle(), 15.0);
  EXPECT_EQ(copy.GetPrimaryFont(), "romans.shx");
  EXPECT_EQ(copy.GetTextGenFlags(), 4);
  EXPECT_FLOAT_EQ(copy.GetWidthFactor(), 0.7f);
  EXPECT_EQ(copy.GetSHXStyle(), nullptr);
  // Single-precision fields saturate instead of overflowing.
  copy.SetFixedHeight(1e300);
  // 1e300 does not fit a float, so the setter is expected to clamp it to about the float maximum
  // instead of storing infinity.
  EXPECT_FLOAT_EQ(copy.GetFixedHeight(), 3.4e38f);
}

TEST(TextStyle, StyleByNameRegistersWithTheDrawing) {
  TsgDXFConverter drawing;
  // StyleByName creates the style when it is missing. It stores the name upper-cased, uses a new
  // style's defaults, and gives it a handle and a shape style with the same name and font.
  TsgDXFStyle* s = drawing.StyleByName("romans");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetName(), "ROMANS");
  EXPECT_EQ(s->GetPrimaryFont(), "txt");
  EXPECT_FLOAT_EQ(s->GetWidthFactor(), 1.0);
  EXPECT_FLOAT_EQ(s->GetLastHeightUsed(), 2.5);
  EXPECT_TRUE(s->GetFontName().empty());
  EXPECT_NE(s->GetHandle(), 0u);
  ASSERT_NE(s->GetSHXStyle(), nullptr);
  EXPECT_EQ(s->GetSHXStyle()->Name, "ROMANS");
  EXPECT_EQ(s->GetSHXStyle()->PrimaryFont, "txt");
  // The lookup ignores case, so a second call returns the same object rather than a new style.
  EXPECT_EQ(drawing.StyleByName("Romans"), s);
  // A copy registers again only when it is announced.
  TsgDXFStyle copy;
  copy.AssignEntity(s);
  EXPECT_EQ(copy.GetSHXStyle(), nullptr);
  copy.SetObliqueAngle(10);
  // Loaded with a drawing builds the copy's shape style from its current values, so the oblique
  // angle changed after copying appears there.
  copy.Loaded(&drawing);
  ASSERT_NE(copy.GetSHXStyle(), nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(copy.GetSHXStyle()->ObliqueAngle), 10.0f);
}

}  // namespace
}  // namespace quorvi
