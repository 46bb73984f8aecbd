#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/cp949_map.h"

namespace quorvi {
namespace {

// Which files are UTF-8: every one whose text cannot be CP949, never one that reads as CP949
// today and could be it.
TEST(TextEncoding, AFileIsUtf8OnlyWhenItCannotBeCp949) {
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding expected;
  };
  const std::vector<Case> cases = {
      {"empty", "", TextEncoding::Cp949},
      {"ASCII", "P1\r\n453210.1 198765.4 45.6\r\n", TextEncoding::Cp949},
      {"CP949 Hangul", cp949(";타원체: GRS80\r\n경계1\r\n"), TextEncoding::Cp949},
      {"UTF-8 Hangul", ";타원체: GRS80\r\n경계1\r\n", TextEncoding::Utf8},
      {"UTF-8 mark before ASCII", "\xEF\xBB\xBFQUORVI J 1.1\r\n", TextEncoding::Utf8},
      // CP949 syllables of these rows are valid two-byte UTF-8 as well ("화천" is "ȭõ"):
      // they stay CP949, as they always read.
      {"CP949 that is valid UTF-8", cp949("화천|청\r\n"), TextEncoding::Cp949},
      // And so is a UTF-8 text of two-byte letters that are valid CP949 ("°" is "째").
      {"UTF-8 degree sign", "37\xC2\xB0 N\r\n", TextEncoding::Cp949},
      // A two-byte letter that is no CP949 (trail byte 0x80) can only be UTF-8.
      {"UTF-8 letter no CP949 holds", "\xC3\x80\r\n", TextEncoding::Utf8},
      {"UTF-8 cut inside a character", "경계\xEC\x9D", TextEncoding::Cp949},
      {"overlong form", "\xC0\xAF", TextEncoding::Cp949},
      {"surrogate", "\xED\xA0\x80", TextEncoding::Cp949},
      {"past U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Cp949},
      {"four-byte character", "P\xF0\x9F\x98\x80", TextEncoding::Utf8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detect_text_encoding(c.bytes), c.expected) << c.name;
    // Given byte by byte, as a file comes in chunks, the scan judges alike.
    TextEncodingScan scan;
    for (const char b : c.bytes) scan.feed(std::string_view(&b, 1));
    EXPECT_EQ(scan.result(), c.expected) << c.name << " byte by byte";
  }
}

TEST(TextEncoding, AStreamIsJudgedFromItsPositionAndPutBack) {
  // Larger than one chunk of the scan, the Hangul at the end.
  std::string text(200 * 1024, 'a');
  text += "경계";
  std::istringstream in(text);
  in.seekg(10);
  EXPECT_EQ(detect_text_encoding(in), TextEncoding::Utf8);
  EXPECT_EQ(in.tellg(), std::istream::pos_type(10));
  std::istringstream cp(cp949("경계") + text);
  EXPECT_EQ(detect_text_encoding(cp), TextEncoding::Cp949);
  EXPECT_EQ(cp.tellg(), std::istream::pos_type(0));
  EXPECT_TRUE(cp.good());
}

TEST(TextEncoding, Utf8ConvertsToCp949ExactlyOrNamesTheCharacterItLacks) {
  const Utf8ToCp949 convert;
  std::string out;
  char32_t lacking = 0;
  ASSERT_TRUE(convert.convert("0|경계1 °", out, &lacking));
  EXPECT_EQ(out, cp949("0|경계1 °"));
  // Every character of CP949, from its UTF-8, converts back into its own two bytes.
  const Cp949Map& map = Cp949Map::get();
  int characters = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
      if (!map.is_character(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))) continue;
      ++characters;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      ASSERT_TRUE(convert.convert("a" + to_utf8(code) + "b", out, &lacking)) << to_utf8(code);
      ASSERT_EQ(out, "a" + code + "b") << to_utf8(code);
    }
  }
  // KS X 1001 and the extended syllables.
  EXPECT_EQ(characters, 17048);
  // Thai, an emoji and bytes that are no UTF-8: none is replaced by '?' or a look-alike.
  const std::vector<std::pair<std::string, char32_t>> lacks = {{"P1\xE0\xB8\x81", 0x0E01},
                                                               {"P\xF0\x9F\x98\x80", 0x1F600},
                                                               {"P\xFF", 0xFFFD},
                                                               {"P\xC0\xAF", 0xFFFD},
                                                               {"P\xED\xA0\x80", 0xFFFD},
                                                               {"\xEA\xB2", 0xFFFD}};
  for (const auto& [text, code] : lacks) {
    EXPECT_FALSE(convert.convert(text, out, &lacking)) << text;
    EXPECT_EQ(lacking, code) << text;
  }
  EXPECT_EQ(code_point_text(0x0E01), "U+0E01");
  EXPECT_EQ(code_point_text(0x1F600), "U+1F600");
}

}  // namespace
}  // namespace quorvi
