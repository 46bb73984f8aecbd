#include "cad/fonts/font_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace quorvi {
namespace {

// Only the last extension decides, in any case and after trimming blanks: ".otf" counts as a
// collection like ".ttc", known non-TrueType extensions such as ".pfb" or ".shp" give fkOtherFile,
// and names without an extension or with an unknown one (".ab", ".2") give fkNone.
TEST(FontFileKind, ByExtension) {
  struct Case {
    const char* name;
    TFontFileKind kind;
  };
  const Case cases[] = {
      {"arial.ttf", fkTrueType},   {"ARIAL.TTF", fkTrueType},     {"c:\\fonts\\gulim.ttc", fkCollection},
      {"Nanum.otf", fkCollection}, {"txt.shx", fkSHX},            {"ROMANS.SHX", fkSHX},
      {"romans.pfb", fkOtherFile}, {"Arial", fkNone},             {"txt", fkNone},
      {"", fkNone},                {".ttf", fkTrueType},          {"name.ab", fkNone},
      {"a.b.c.shp", fkOtherFile},  {" arial.ttf ", fkTrueType},   {"ver.1.2", fkNone},
  };
  // The name is quoted so an empty name or its surrounding blanks stay visible in a failure.
  for (const auto& c : cases) EXPECT_EQ(FontFileKind(c.name), c.kind) << '"' << c.name << '"';
}

// Style words are taken off in any order and any case and combined into one style set; "Regular"
// adds no flag, "Oblique" counts as italic, and surrounding blanks are trimmed.
TEST(SplitFaceStyle, TrailingStyleWords) {
  struct Case {
    const char* face;
    const char* family;
    TFontStyles style;
  };
  const Case cases[] = {
      {"Arial", "Arial", 0},
      {"Arial Bold", "Arial", fsBold},
      {"Arial Bold Italic", "Arial", fsBold | fsItalic},
      {"Arial Italic Bold", "Arial", fsBold | fsItalic},
      {"Times New Roman", "Times New Roman", 0},
      {"Times New Roman Bold", "Times New Roman", fsBold},
      {"Liberation Sans Regular", "Liberation Sans", 0},
      {"Courier New Oblique", "Courier New", fsItalic},
      {"arial BOLD", "arial", fsBold},
      {"Bold", "Bold", 0},           // a face is never only a style word
      {"Boldface", "Boldface", 0},   // whole words only
      {"Bold Sans", "Bold Sans", 0},  // only trailing words count
      {"  Arial  ", "Arial", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    const TFaceAndStyle split = SplitFaceStyle(c.face);
    EXPECT_EQ(split.Face, c.family) << c.face;
    EXPECT_EQ(split.Style, c.style) << c.face;
  }
}

// Only the file part after the last slash or backslash counts; a name without a font extension, or
// an SHX file, gives "".
TEST(KnownFaceNameOfFile, WindowsFontFiles) {
  EXPECT_EQ(KnownFaceNameOfFile("arial.ttf"), "Arial");
  EXPECT_EQ(KnownFaceNameOfFile("ARIALBD.TTF"), "Arial Bold");
  EXPECT_EQ(KnownFaceNameOfFile("C:\\WINDOWS\\Fonts\\malgun.ttf"), "Malgun Gothic");
  EXPECT_EQ(KnownFaceNameOfFile("/x/gulim.ttc"), "Gulim");
  EXPECT_EQ(KnownFaceNameOfFile("arial"), "");
  EXPECT_EQ(KnownFaceNameOfFile("txt.shx"), "");
  EXPECT_EQ(KnownFaceNameOfFile(""), "");
  // A folder name in CP949 bytes in front of the file must not disturb finding the file name after
  // it.
  const std::string korean_folder = cp949("글꼴") + "\\arial.ttf";
  EXPECT_EQ(KnownFaceNameOfFile(korean_folder), "Arial");
}

TEST(FaceSubstitution, TableCases) {
  struct Case {
    const char* face;  // UTF-8
    TFaceClass cls;
    const char* first;  // first stand-in family, "" for none
  };
  const Case cases[] = {
      {"굴림", TFaceClass::KoreanSans, "NanumGothic"},
      {"Gulim", TFaceClass::KoreanSans, "NanumGothic"},
      {"GULIM", TFaceClass::KoreanSans, "NanumGothic"},
      {"맑은 고딕", TFaceClass::KoreanSans, "NanumGothic"},
      {"맑은고딕", TFaceClass::KoreanSans, "NanumGothic"},
      {"Malgun Gothic", TFaceClass::KoreanSans, "NanumGothic"},
      {"돋움", TFaceClass::KoreanSans, "NanumGothic"},
      {"Dotum", TFaceClass::KoreanSans, "NanumGothic"},
      {"굴림체", TFaceClass::KoreanMono, "NanumGothicCoding"},
      {"돋움체", TFaceClass::KoreanMono, "NanumGothicCoding"},
      {"바탕", TFaceClass::KoreanSerif, "NanumMyeongjo"},
      {"Batang", TFaceClass::KoreanSerif, "NanumMyeongjo"},
      {"궁서", TFaceClass::KoreanSerif, "NanumMyeongjo"},
      {"Arial", TFaceClass::LatinSans, "Liberation Sans"},
      {"arial", TFaceClass::LatinSans, "Liberation Sans"},
      {"Helvetica", TFaceClass::LatinSans, "Liberation Sans"},
      {"Times New Roman", TFaceClass::LatinSerif, "Liberation Serif"},
      {"Courier New", TFaceClass::LatinMono, "Liberation Mono"},
      // Korean faces the table does not list, by the Hangul or the Korean face kind in the name.
      {"휴먼명조", TFaceClass::KoreanSerif, "NanumMyeongjo"},
      {"HY신명조", TFaceClass::KoreanSerif, "NanumMyeongjo"},
      {"HYMyeongJo-Extra", TFaceClass::KoreanSerif, "NanumMyeongjo"},
      {"HY그래픽", TFaceClass::KoreanSans, "NanumGothic"},
      {"@굴림", TFaceClass::KoreanSans, "NanumGothic"},
      {"HYGothic-Medium", TFaceClass::KoreanSans, "NanumGothic"},
      {"Century Gothic", TFaceClass::Unknown, ""},
      {"Ωmega", TFaceClass::Unknown, ""},
      {"NoSuchFace", TFaceClass::Unknown, ""},
      {"", TFaceClass::Unknown, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyFace(c.face), c.cls) << c.face;
    const auto families = SubstituteFamilies(c.face);
    // An empty expected family means the list must be empty; the ASSERT ends the test before
    // front() could read an empty list.
    if (*c.first == 0) {
      EXPECT_TRUE(families.empty()) << c.face;
    } else {
      ASSERT_FALSE(families.empty()) << c.face;
      EXPECT_EQ(families.front(), c.first) << c.face;
    }
  }
  // Latin serif text falls back to the serif Nanum face for Hangul, while an unknown class falls
  // back to the sans one.
  EXPECT_EQ(KoreanFallbackFamilies(TFaceClass::LatinSerif).front(), "NanumMyeongjo");
  EXPECT_EQ(KoreanFallbackFamilies(TFaceClass::Unknown).front(), "NanumGothic");
}

}  // namespace
}  // namespace quorvi
