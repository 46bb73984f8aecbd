#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvi {
namespace {

// "위성측량부" in CP949.
const std::string kSurveyDept = "\xC0\xA7\xBC\xBA\xC3\xF8\xB7\xAE\xBA\xCE";

TEST(Codepage, Cp949LiteralsAndRoundTrips) {
  EXPECT_EQ(cp949("위성측량부"), kSurveyDept);
  EXPECT_EQ(to_utf8(kSurveyDept), "위성측량부");
  EXPECT_EQ(to_utf16(kSurveyDept), u"위성측량부");
  EXPECT_EQ(from_utf16(u"위성측량부"), kSurveyDept);
  EXPECT_EQ(cp949("주의"), "\xC1\xD6\xC0\xC7");
  EXPECT_EQ(cp949("P12 A-1"), "P12 A-1");
  EXPECT_EQ(cp949(""), "");
  // The extended CP949 range: lead 0x81 with an ASCII-letter trail.
  EXPECT_EQ(to_utf8("\x81\x41"), "갂");
  EXPECT_EQ(cp949("갂"), "\x81\x41");
}

TEST(Codepage, OtherCodePages) {
  struct Case {
    CodePage cp;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {CodePage::Cp1252, "caf\xE9 \x80", u"café €"},
      {CodePage::Cp932, "\x93\xFA\x96\x7B", u"日本"},
      {CodePage::Cp936, "\xD6\xD0\xCE\xC4", u"中文"},
      {CodePage::Cp950, "\xA4\xA4\xA4\xE5", u"中文"},
      {CodePage::Utf16Le, std::string("A\0\x00\xAC", 4), u"A가"},
      // The Windows pages a drawing header can name.
      {CodePage::Cp874, "\xA1", u"\u0E01"},
      {CodePage::Cp1250, "\x8A", u"\u0160"},
      {CodePage::Cp1251, "\xC0", u"\u0410"},
      {CodePage::Cp1253, "\xC1", u"\u0391"},
      {CodePage::Cp1254, "\xD0", u"\u011E"},
      {CodePage::Cp1255, "\xE0", u"\u05D0"},
      {CodePage::Cp1256, "\xC7", u"\u0627"},
      {CodePage::Cp1257, "\xC0", u"\u0104"},
      {CodePage::Cp1258, "\xC3", u"\u0102"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cp));
    EXPECT_EQ(to_utf16(c.bytes, c.cp), c.text);
    EXPECT_EQ(from_utf16(c.text, c.cp), c.bytes);
    EXPECT_EQ(from_utf8(utf16_to_utf8(c.text), c.cp), c.bytes);
  }
}

// One encoder for a whole text: a character counts as held only when it comes back as itself.
TEST(Codepage, CharEncoderTellsWhichCharactersAPageHolds) {
  struct Case {
    CodePage cp;
    char16_t c;
    const char* bytes;  // none when the page lacks the character
  } cases[] = {
      {CodePage::Cp949, u'가', "\xB0\xA1"}, {CodePage::Cp949, u'°', "\xA1\xC6"},
      {CodePage::Cp949, u'\u00E9', nullptr},  {CodePage::Cp949, static_cast<char16_t>(0xD800), nullptr},
      {CodePage::Cp1252, u'\u00E9', "\xE9"},  {CodePage::Cp1252, u'가', nullptr},
      {CodePage::Cp1251, u'\u0416', "\xC6"},  {CodePage::Cp949, u'A', "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    CharEncoder encoder(c.cp);
    std::string out = "x";
    EXPECT_EQ(encoder.Append(c.c, out), c.bytes != nullptr);
    EXPECT_EQ(out, std::string("x") + (c.bytes != nullptr ? c.bytes : ""));
  }
}

TEST(Codepage, BadBytesBecomeOneReplacementEach) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"AB\xB0", u"AB\uFFFD"},                        // lone lead byte at the end
      {"\xB0", u"\uFFFD"},                             // nothing but a lead byte
      {"\xB0\x20x", u"\uFFFD x"},                      // invalid pair: the blank survives
      {"\xFF" "A", u"\uFFFDA"},                        // a byte that is never a lead byte
      {kSurveyDept + "\xC8", u"위성측량부\uFFFD"},
      {"\x80\x80", u"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(to_utf16(c.bytes), c.text);
    EXPECT_FALSE(to_utf8(c.bytes).empty());
  }
  // An odd trailing byte of UTF-16LE text.
  EXPECT_EQ(to_utf16(std::string("A\0B", 3), CodePage::Utf16Le), u"A\uFFFD");
}

TEST(Codepage, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(from_utf16(u"a\u0E01b"), "a?b");            // no Thai letters in CP949
  EXPECT_EQ(from_utf16(u"x\U0001F600y"), "x?y");        // a surrogate pair is one character
  EXPECT_EQ(from_utf16(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x?y");  // unpaired
  EXPECT_EQ(from_utf8("가\xFFz"), "\xB0\xA1?z");        // bad UTF-8 input
}

TEST(Codepage, Utf8Utf16Conversions) {
  EXPECT_EQ(utf8_to_utf16("a가\U0001F600"), u"a가\U0001F600");
  EXPECT_EQ(utf16_to_utf8(u"a가\U0001F600"), "a가\U0001F600");
  struct Case {
    std::string utf8;
    std::u16string text;
  } bad[] = {
      {"\xC0\x80", u"\uFFFD\uFFFD"},          // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
      {"\xE3\x81", u"\uFFFD\uFFFD"},           // cut short
      {"a\x80", u"a\uFFFD"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(utf8_to_utf16(c.utf8), c.text);
  }
}

TEST(Codepage, CutsOnlyBetweenWholeCharacters) {
  struct Case {
    std::string text;
    std::size_t max;
    std::size_t expected;
  } cases[] = {
      {kSurveyDept, 10, 10}, {kSurveyDept, 9, 8}, {kSurveyDept, 1, 0}, {kSurveyDept, 0, 0},
      {"ab" + kSurveyDept, 3, 2}, {"ab" + kSurveyDept, 4, 4}, {"abc", 2, 2}, {"abc", 5, 3},
      // A text whose trail byte is an ASCII letter: cutting after 'A' must not keep a half.
      {"\x81\x41\x81\x41", 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " max " + std::to_string(c.max));
    EXPECT_EQ(cut_length(c.text, c.max), c.expected);
    EXPECT_EQ(cut_text(c.text, c.max), c.text.substr(0, c.expected));
  }
}

TEST(Codepage, CaseFoldingNeverTouchesTrailBytes) {
  const std::string gat = "\x81\x61";  // 갵: trail byte 'a'
  const std::string gak = "\x81\x41";  // 갂: trail byte 'A'
  EXPECT_EQ(ascii_upper("p1" + gat + "x"), "P1" + gat + "X");
  EXPECT_EQ(ascii_lower("P1" + gak + "X"), "p1" + gak + "x");
  EXPECT_EQ(ascii_upper(kSurveyDept), kSurveyDept);
  EXPECT_FALSE(ascii_iequal(gat, gak));
  EXPECT_TRUE(ascii_iequal("quorvi j 1.1", "QUORVI J 1.1"));
  EXPECT_TRUE(ascii_iequal("a" + gat + "b", "A" + gat + "B"));
  EXPECT_FALSE(ascii_iequal("a" + gat, "A" + gak));
  EXPECT_LT(ascii_icompare("abc", "ABD"), 0);
  EXPECT_GT(ascii_icompare("abcd", "ABC"), 0);
  EXPECT_EQ(ascii_icompare("", ""), 0);
  // A lead byte's trail in one text lines up with an ASCII letter in the other.
  EXPECT_NE(ascii_icompare("\xB0" "a", "\xB0" "A"), 0);
}

}  // namespace
}  // namespace quorvi
