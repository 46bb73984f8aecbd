// Texts of the model (CP949) as a DXF file of the drawing's code page holds them.
#include <gtest/gtest.h>

#include <string>

#include "cad/formats/dxf/dxf_text_encoder.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

TEST(DxfTextEncoder, CodePageOfTheDrawingOrTheSystems) {
  struct Case {
    int number;
    const char* name;
  };
  // 0 is "the system's"; 1200 (UTF-16) and numbers without a converter fall back to CP949, in which
  // the model's bytes already are.
  const Case cases[] = {{0, "ANSI_949"},    {949, "ANSI_949"}, {1252, "ANSI_1252"}, {932, "ANSI_932"},
                        {936, "ANSI_936"},  {950, "ANSI_950"}, {1200, "ANSI_949"},  {-5, "ANSI_949"},
                        {1251, "ANSI_1251"}, {874, "ANSI_874"}, {123456, "ANSI_949"}};
  for (const Case& c : cases) EXPECT_EQ(TsgDXFTextEncoder(c.number).GetDwgCodePageName(), c.name) << c.number;
}

TEST(DxfTextEncoder, EveryCharacterReachesTheFileOrItsUNotation) {
  const TsgDXFTextEncoder korean(949);
  const TsgDXFTextEncoder western(1252);
  const std::string hangul = cp949("측점1 성과표");
  EXPECT_EQ(korean.Encode(hangul), hangul);
  EXPECT_EQ(korean.Encode("plain ASCII"), "plain ASCII");
  // "°" is a CP949 character (A1C6) and one byte in CP1252.
  const std::string degrees = cp949("108°");
  EXPECT_EQ(degrees, "108\xA1\xC6");
  EXPECT_EQ(western.Encode(degrees), "108\xB0");
  // Hangul has no place in CP1252: each syllable is written in the \U+ notation, never as "?".
  EXPECT_EQ(western.Encode(cp949("측점")), "\\U+CE21\\U+C810");
  // A character the model had to keep in the \U+ notation (no CP949 character) becomes its byte
  // where the file's code page holds it, and stays escaped where it does not.
  EXPECT_EQ(western.Encode("caf\\U+00E9"), "caf\xE9");
  EXPECT_EQ(korean.Encode("caf\\U+00E9"), "caf\\U+00E9");
  // An escaped backslash before "U+" is no escape.
  EXPECT_EQ(western.Encode("a\\\\U+00E9"), "a\\\\U+00E9");
  // Line breaks never leave the value's line.
  EXPECT_EQ(korean.Encode(cp949("첫줄\r\n둘째")), cp949("첫줄") + "^M^J" + cp949("둘째"));
  // A byte that is no CP949 character is written in the \U+ notation instead of being dropped.
  EXPECT_EQ(korean.Encode(std::string("x\x81", 2)), "x\\U+FFFD");
}

TEST(DxfTextEncoder, CutsFallBetweenWholeCharactersAndEscapes) {
  const TsgDXFTextEncoder korean(949);
  const TsgDXFTextEncoder western(1252);
  const std::string hangul = cp949("가나다");  // 6 bytes
  EXPECT_EQ(korean.CutLength(hangul, 3), 2u);
  EXPECT_EQ(korean.CutLength(hangul, 4), 4u);
  EXPECT_EQ(korean.CutLength(hangul, 100), 6u);
  EXPECT_EQ(western.CutLength("\xE9\xE9\xE9", 2), 2u);  // single-byte code page: any byte
  EXPECT_EQ(western.CutLength("ab\\U+CE21cd", 5), 2u);
  EXPECT_EQ(western.CutLength("ab\\U+CE21cd", 9), 9u);
  EXPECT_EQ(western.CutLength("a^Jb", 2), 1u);
}

}  // namespace
}  // namespace quorvi
