#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/cp949_map.h"

namespace quorvi {
namespace {

constexpr auto kCp949 = TextEncoding::Cp949;
constexpr auto kUtf8 = TextEncoding::Utf8;

TextJudgement judged(TextEncoding encoding) { return TextJudgement{encoding, std::nullopt}; }
TextJudgement damaged(int line, std::string bytes, bool at_end = false) {
  return TextJudgement{kUtf8, Utf8Damage{line, std::move(bytes), at_end}};
}

struct Case {
  const char* name;
  std::string bytes;
  TextJudgement expected;
};

// Judges each case whole, and byte by byte as a file comes in chunks, with the scan that stops
// counting where one code fails and with the one that counts to the end: all must agree.
void expect_judgements(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const TextJudgement whole = detect_text_encoding(c.bytes);
    EXPECT_EQ(whole.encoding, c.expected.encoding) << c.name;
    EXPECT_EQ(whole.damage.has_value(), c.expected.damage.has_value()) << c.name;
    if (whole.damage && c.expected.damage) {
      EXPECT_EQ(whole.damage->line, c.expected.damage->line) << c.name;
      EXPECT_EQ(bytes_text(whole.damage->bytes), bytes_text(c.expected.damage->bytes)) << c.name;
      EXPECT_EQ(whole.damage->at_end, c.expected.damage->at_end) << c.name;
    }
    for (const bool count_to_end : {false, true}) {
      TextEncodingScan scan(count_to_end);
      for (const char b : c.bytes) scan.feed(std::string_view(&b, 1));
      if (scan.needs_full_scan()) {
        EXPECT_FALSE(count_to_end) << c.name;
        continue;
      }
      EXPECT_EQ(scan.result(), whole) << c.name << " byte by byte, counting to the end: " << count_to_end;
    }
  }
}

// Which files are UTF-8: those whose bytes can only be UTF-8, and those valid in both codes whose
// UTF-8 reading is Korean of the common syllables where the CP949 reading is not. Everything else
// is CP949, as every file always read.
TEST(TextEncoding, AFileValidInBothCodesIsJudgedByWhatItsTextSays) {
  expect_judgements({
      {"empty", "", judged(kCp949)},
      {"ASCII", "P1\r\n453210.1 198765.4 45.6\r\n", judged(kCp949)},
      {"CP949 Hangul", cp949(";타원체: GRS80\r\n경계1\r\n"), judged(kCp949)},
      {"UTF-8 Hangul", ";타원체: GRS80\r\n경계1\r\n", judged(kUtf8)},
      {"UTF-8 mark before ASCII", "\xEF\xBB\xBFQUORVI J 1.1\r\n", judged(kUtf8)},
      // A two-byte letter that is no CP949 (trail byte 0x80) can only be UTF-8, and so can a
      // character of four bytes.
      {"UTF-8 letter no CP949 holds", "\xC3\x80\r\n", judged(kUtf8)},
      {"four-byte character", "P\xF0\x9F\x98\x80", judged(kUtf8)},
      // CP949 syllables of these rows are valid two-byte UTF-8 as well ("화천" is "ȭõ"): Latin
      // letters say less than Hangul.
      {"CP949 that is valid UTF-8", cp949("화천|청\r\n"), judged(kCp949)},
      // And so is a UTF-8 text of two-byte letters that are valid CP949 ("°" is "째").
      {"UTF-8 degree sign alone", "37\xC2\xB0 N\r\n", judged(kCp949)},
      // A Hanja and a syllable of the extended range, valid UTF-8 as a Hanja and a letter: neither
      // reading holds a common syllable, and a tie goes to CP949.
      {"CP949 Hanja and extended syllable", "P\xE5\xBE\x90\x4F\r\n", judged(kCp949)},
      {"CP949 Hanja name of a status project", "1|\xE5\xBE\x90\x4F|S1\r\nEND\r\n", judged(kCp949)},
      // "경계1" in UTF-8 is valid CP949 too ("寃쎄퀎1": a Hanja, a syllable, an extended one).
      {"UTF-8 that is valid CP949", "\xEA\xB2\xBD\xEA\xB3\x84\x31\r\n", judged(kUtf8)},
      {"UTF-8 Hangul with a degree sign", "\xEA\xB2\xBD\xEA\xB3\x84\x31 37\xC2\xB0\r\n", judged(kUtf8)},
      // What stays ambiguous: these CP949 bytes of a Hanja and an extended syllable ("媛륮") spell
      // an ordinary syllable in UTF-8 ("감O"), which says more.
      {"CP949 that spells common UTF-8", "\xEA\xB0\x90\x4F\r\n", judged(kUtf8)},
      {"UTF-8 mark before Hanja and extended syllable", "\xEF\xBB\xBF\xE5\xBE\x90\x4F\r\n", judged(kUtf8)},
  });
}

// A UTF-8 file of Hangul with bytes that are neither UTF-8 nor CP949 is damaged: its first such
// character is named with its line. Without UTF-8 Hangul, or where the CP949 reading says more, a
// file with such bytes is CP949, read as it always was.
TEST(TextEncoding, AUtf8FileWithBytesOfNeitherCodeIsDamagedAtItsFirstFault) {
  const std::string hangul = ";타원체: GRS80\r\n;투영: TM\r\n;원점: 중부원점\r\n경계1\r\n";  // 4 lines
  expect_judgements({
      {"FF", hangul + "P\xFF" "2\r\n", damaged(5, "\xFF")},
      {"overlong slash", hangul + "P\xC0\xAF" "2\r\n", damaged(5, "\xC0\xAF")},
      {"lone continuation byte", hangul + "P\x80" "2\r\n", damaged(5, "\x80")},
      {"surrogate", hangul + "P\xED\xA0\x80\r\n", damaged(5, "\xED\xA0\x80")},
      {"past U+10FFFF", hangul + "P\xF4\x90\x80\x80\r\n", damaged(5, "\xF4\x90\x80\x80")},
      {"character cut by the line end", hangul + "P\xEC\x9D\r\nP3\r\n", damaged(5, "\xEC\x9D")},
      {"last character cut", hangul + "\xEA\xB2\xBD\xEC\x9D", damaged(5, "\xEC\x9D", true)},
      {"fault before the Hangul", "P\xFF\r\n" + hangul, damaged(1, "\xFF")},
      // A line in CP949 among lines in UTF-8: the first CP949 byte is where UTF-8 stops.
      {"lines of both codes", hangul + cp949("경계2\r\n") + hangul, damaged(5, "\xB0")},
      // No UTF-8 Hangul: as before.
      {"overlong slash alone", "\xC0\xAF", judged(kCp949)},
      {"surrogate alone", "\xED\xA0\x80", judged(kCp949)},
      {"UTF-8 mark and a bad byte", "\xEF\xBB\xBFP\xFF\r\n", judged(kCp949)},
      {"damaged CP949", cp949(hangul) + "P\xFF\r\n", judged(kCp949)},
      {"CP949 cut inside a character", cp949("경계") + "\xB0", judged(kCp949)},
      // "산갇" in CP949 holds the UTF-8 bytes of "갤" by chance; its CP949 reading says more.
      {"damaged CP949 with a UTF-8 syllable by chance", cp949("측점 산갇\r\n경계1\r\n") + "P\xFF\r\n",
       judged(kCp949)},
  });
}

// The whole file is judged, not a part of it: a fault or the Hangul may come after many chunks.
TEST(TextEncoding, AStreamIsJudgedToItsEndFromItsPositionAndPutBack) {
  std::string ascii;
  for (int i = 0; i < 40000; ++i) ascii += "453210.1234 198765.4321 45.678\n";  // 1.2 MB, 40,000 lines
  const std::string cases[] = {
      ascii + "경계\n",                           // UTF-8 Hangul at the end
      "P\xFF\n" + ascii + "경계\n",               // a fault at the start, the Hangul at the end
      "경계\n" + ascii + "P\xFF\n",               // the Hangul at the start, a fault at the end
      cp949("경계\n") + ascii + "\xEA\xB2\xBD\n",  // CP949, a UTF-8 syllable at the end
  };
  const TextJudgement expected[] = {judged(kUtf8), damaged(1, "\xFF"), damaged(40002, "\xFF"), judged(kCp949)};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::istringstream in("skip" + cases[i]);
    in.seekg(4);
    EXPECT_EQ(detect_text_encoding(in), expected[i]) << i;
    EXPECT_EQ(in.tellg(), std::istream::pos_type(4)) << i;
    EXPECT_TRUE(in.good()) << i;
    EXPECT_EQ(detect_text_encoding(cases[i]), expected[i]) << i;
  }
}

// The scan that stops counting where one code fails (and reads again where the other fails too)
// judges every text as the scan that counts both readings to the end, whatever pieces the text
// comes in: random texts of the pieces survey files are made of, whole and in random chunks.
TEST(TextEncoding, TheShortScanJudgesAsTheScanThatCountsToTheEnd) {
  const std::vector<std::string> pieces = {
      "453210.1234 ", "\r\n", "\n", cp949("경계점"), "경계점", "\xE5\xBE\x90\x4F", "\xEA\xB0\x90\x4F",
      "\xC2\xB0", "\xFF", "\x80", "\xC0\xAF", "\xEC\x9D", "\xB0", "\xEF\xBB\xBF", "\xF0\x9F\x98\x80"};
  std::mt19937 random(48);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 24)(random);
    for (int k = 0; k < count; ++k) text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    TextEncodingScan full(true);
    full.feed(text);
    ASSERT_FALSE(full.needs_full_scan());
    ASSERT_EQ(detect_text_encoding(text), full.result()) << bytes_text(text);
    TextEncodingScan chunked;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 7)(random);
      chunked.feed(std::string_view(text).substr(at, size));
      at += size;
    }
    if (!chunked.needs_full_scan()) {
      ASSERT_EQ(chunked.result(), full.result()) << bytes_text(text);
    }
  }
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
      ASSERT_TRUE(convert.convert("a" + to_utf8(code) + "b", out, &lacking)) << bytes_text(code);
      ASSERT_EQ(out, "a" + code + "b") << bytes_text(code);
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
  EXPECT_EQ(bytes_text("\xC0\xAF"), "C0 AF");
}

}  // namespace
}  // namespace quorvi
