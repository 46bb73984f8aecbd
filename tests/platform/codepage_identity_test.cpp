// The code-page conversions against the way they were made before each thread kept its converters:
// a converter opened for every conversion and closed after it. Every text that was ever shown,
// saved or printed was converted that way, so the kept converters must give the same units and
// bytes for every character, every byte pair, every bad or cut sequence, and one conversion after
// another on one thread.
#include "platform/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp949_map.h"

namespace quorvi {
namespace {

// The earlier form, kept here only as the oracle: each conversion opens a fresh converter. Its one
// mend: a run stopped by an undefined byte hands on the letter the Hebrew and Vietnamese converters
// held back, which the earlier form lost.
namespace earlier {

constexpr char16_t kReplacement = 0xFFFD;

const char* iconv_name(CodePage cp) {
  switch (cp) {
    case CodePage::Cp949: return "CP949";
    case CodePage::Cp874: return "WINDOWS-874";
    case CodePage::Cp932: return "CP932";
    case CodePage::Cp936: return "CP936";
    case CodePage::Cp950: return "CP950";
    case CodePage::Cp1250: return "CP1250";
    case CodePage::Cp1251: return "CP1251";
    case CodePage::Cp1252: return "CP1252";
    case CodePage::Cp1253: return "CP1253";
    case CodePage::Cp1254: return "CP1254";
    case CodePage::Cp1255: return "CP1255";
    case CodePage::Cp1256: return "CP1256";
    case CodePage::Cp1257: return "CP1257";
    case CodePage::Cp1258: return "CP1258";
    case CodePage::Utf16Le: return "UTF-16LE";
  }
  return "CP949";
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::size_t run(const char* in, std::size_t in_len, std::string& out, int* error) {
    *error = 0;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    std::size_t src_left = in_len;
    char buffer[1024];
    while (src_left > 0) {
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      std::size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        *error = errno;
        break;
      }
    }
    {
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      iconv(cd_, nullptr, nullptr, &dst, &dst_left);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
    }
    return in_len - src_left;
  }

 private:
  iconv_t cd_;
};

std::u16string from_le_bytes(std::string_view bytes) {
  std::u16string out;
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  if (i < bytes.size()) out.push_back(kReplacement);
  return out;
}

std::string to_le_bytes(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return out;
}

std::u16string decode(std::string_view bytes, CodePage cp) {
  if (cp == CodePage::Utf16Le) return from_le_bytes(bytes);
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  if (ascii) return std::u16string(bytes.begin(), bytes.end());
  Converter conv("UTF-16LE", iconv_name(cp));
  std::string le;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (!conv.ok()) {
      auto c = static_cast<unsigned char>(bytes[pos]);
      if (c < 0x80) {
        le.push_back(static_cast<char>(c));
        le.push_back('\0');
      } else {
        le.append("\xFD\xFF", 2);
      }
      ++pos;
      continue;
    }
    int error = 0;
    pos += conv.run(bytes.data() + pos, bytes.size() - pos, le, &error);
    if (error != 0 && pos < bytes.size()) {
      le.append("\xFD\xFF", 2);
      ++pos;
    }
  }
  return from_le_bytes(le);
}

std::string encode(std::u16string_view text, CodePage cp) {
  if (cp == CodePage::Utf16Le) return to_le_bytes(text);
  bool ascii = true;
  for (char16_t c : text) ascii = ascii && c < 0x80;
  if (ascii) return std::string(text.begin(), text.end());
  const std::string le = to_le_bytes(text);
  Converter conv(iconv_name(cp), "UTF-16LE");
  std::string out;
  std::size_t pos = 0;
  while (pos < le.size()) {
    if (!conv.ok()) {
      char16_t c = static_cast<char16_t>(static_cast<unsigned char>(le[pos]) |
                                         (static_cast<unsigned char>(le[pos + 1]) << 8));
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
      pos += 2;
      continue;
    }
    int error = 0;
    pos += conv.run(le.data() + pos, le.size() - pos, out, &error);
    if (error != 0 && pos < le.size()) {
      out.push_back('?');
      std::size_t unit = pos / 2;
      char16_t c = text[unit];
      if (c >= 0xD800 && c <= 0xDBFF && unit + 1 < text.size() && text[unit + 1] >= 0xDC00 &&
          text[unit + 1] <= 0xDFFF) {
        pos += 4;
      } else {
        pos += 2;
      }
    }
  }
  return out;
}

// The unit's bytes when the page holds it (they decode back to exactly it), else nothing.
bool append(CodePage cp, char16_t c, std::string& out) {
  if (cp == CodePage::Utf16Le) {
    out += to_le_bytes(std::u16string_view(&c, 1));
    return true;
  }
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return true;
  }
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  Converter to(iconv_name(cp), "UTF-16LE");
  Converter back("UTF-16LE", iconv_name(cp));
  if (!to.ok() || !back.ok()) return false;
  const char unit[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  std::string bytes;
  int error = 0;
  if (to.run(unit, 2, bytes, &error) != 2 || error != 0 || bytes.empty()) return false;
  std::string again;
  if (back.run(bytes.data(), bytes.size(), again, &error) != bytes.size() || error != 0) return false;
  if (again.size() != 2 || again[0] != unit[0] || again[1] != unit[1]) return false;
  out += bytes;
  return true;
}

}  // namespace earlier

constexpr CodePage kPages[] = {CodePage::Cp949,  CodePage::Cp874,  CodePage::Cp932,  CodePage::Cp936,
                               CodePage::Cp950,  CodePage::Cp1250, CodePage::Cp1251, CodePage::Cp1252,
                               CodePage::Cp1253, CodePage::Cp1254, CodePage::Cp1255, CodePage::Cp1256,
                               CodePage::Cp1257, CodePage::Cp1258, CodePage::Utf16Le};

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
    out += ' ';
  }
  return out;
}

// Every character of the basic plane but the surrogates, alone, each way and through the encoder
// that tells which characters a page holds; a character the page lacks becomes '?' as before, and
// the bytes it comes out as decode as before.
TEST(CodepageIdentity, EveryBmpCharacterConvertsAsBeforeOnEveryPage) {
  for (const CodePage cp : kPages) {
    SCOPED_TRACE(static_cast<int>(cp));
    int characters = 0;
    int differences = 0;
    CharEncoder encoder(cp);
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      ++characters;
      const std::u16string text(1, static_cast<char16_t>(c));
      const std::string bytes = from_utf16(text, cp);
      std::string held;
      std::string held_before;
      const bool holds = encoder.Append(text[0], held);
      const bool held_earlier = earlier::append(cp, text[0], held_before);
      if (bytes != earlier::encode(text, cp) || to_utf16(bytes, cp) != earlier::decode(bytes, cp) ||
          holds != held_earlier || held != held_before) {
        if (++differences <= 5) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": " << Hex(bytes);
      }
    }
    EXPECT_EQ(characters, 63488);
    EXPECT_EQ(differences, 0);
  }
}

// True when the converter takes the pair as one sequence and refuses it without making anything:
// the earlier form showed nothing for it and took the byte after it along.
bool TakenWholeWithoutCharacter(const std::string& pair) {
  const iconv_t cd = iconv_open("UTF-16LE", "CP949");
  char in[2] = {pair[0], pair[1]};
  char out[8];
  char* src = in;
  char* dst = out;
  std::size_t src_left = 2;
  std::size_t dst_left = sizeof out;
  const bool refused = iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1);
  iconv_close(cd);
  return refused && src_left == 0 && dst == out;
}

// Every pair of bytes, alone, cut short by a lead byte after it, and with a letter after it: the
// characters, the bad pairs (one U+FFFD for the lead, the trail read again on its own) and the lone
// lead byte at the end decode as before. A pair the converter takes whole and refuses is one
// U+FFFD, and what follows it decodes as it does on its own.
TEST(CodepageIdentity, EveryCp949BytePairDecodesAsBefore) {
  int differences = 0;
  int taken_whole = 0;
  for (unsigned lead = 0; lead <= 0xFF; ++lead) {
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const bool whole = TakenWholeWithoutCharacter(pair);
      taken_whole += whole;
      for (const std::string& rest : {std::string(), std::string("\xB0"), std::string("A")}) {
        const std::u16string expected = whole ? u"\uFFFD" + earlier::decode(rest, CodePage::Cp949)
                                              : earlier::decode(pair + rest, CodePage::Cp949);
        if (to_utf16(pair + rest) != expected) {
          if (++differences <= 5) ADD_FAILURE() << Hex(pair + rest);
        }
      }
    }
    const std::string alone(1, static_cast<char>(lead));
    EXPECT_EQ(to_utf16(alone), earlier::decode(alone, CodePage::Cp949)) << Hex(alone);
  }
  EXPECT_EQ(differences, 0);
  EXPECT_LE(taken_whole, 1);
}

// The converter takes A2 E8 (a mark a later edition of the standard added) as one sequence and
// refuses it: the text showed nothing for it and lost the byte after it. It is one unknown
// character now, no character of the code page for judging a file, and what follows is kept.
TEST(CodepageIdentity, APairTheConverterRefusesWholeIsOneUnknownCharacter) {
  EXPECT_EQ(to_utf16("\xA2\xE8"), u"\uFFFD");
  EXPECT_EQ(to_utf16("\xA2\xE8" "A"), u"\uFFFDA");
  EXPECT_EQ(to_utf16("\xA2\xE8\xBC\xAD\xBF\xEF"), u"\uFFFD서울");
  EXPECT_EQ(to_utf8("\xA2\xE7\xA2\xE8"), "®\xEF\xBF\xBD");
  EXPECT_FALSE(Cp949Map::get().is_character(0xA2, 0xE8));
  EXPECT_EQ(Cp949Map::get().code_of(0xFFFD), 0);
}

// Conversions one after another on one thread, of texts mixing ASCII, characters of the page,
// characters it lacks, bad and cut sequences and lone surrogates: no conversion leaves anything
// behind for the next, whether it stopped at a bad sequence or not.
TEST(CodepageIdentity, MixedTextsOneAfterAnotherConvertAsBefore) {
  std::mt19937 random(51);
  const char16_t units[] = {u'A', u' ', u'가', u'힣', u'°', u'中', u'日', u'é', u'€', u'Ж', u'ก', 0xFFFD,
                            0xD83D, 0xDE00, 0xDBFF, 0xDC00, 0x3000, 0xAC00, 0x0080, 0xFFFF};
  const unsigned char bytes_of[] = {0x41, 0x20, 0xB0, 0xA1, 0x81, 0x41, 0xC8, 0xFE, 0xFF, 0x80, 0xC9, 0xA1,
                                    0xFE, 0xFE, 0xA4, 0xE5, 0x93, 0xFA, 0x00, 0x7F};
  for (const CodePage cp : kPages) {
    SCOPED_TRACE(static_cast<int>(cp));
    for (int round = 0; round < 2000; ++round) {
      // Mostly labels; now and then a text about as long as a short one may be, or much longer.
      const std::size_t length = round % 50 == 0 ? 250 + random() % 12 : round % 50 == 1 ? 1000 : random() % 9;
      std::u16string text;
      std::string bytes;
      for (std::size_t i = 0; i < length; ++i) {
        text.push_back(units[random() % std::size(units)]);
        bytes.push_back(static_cast<char>(bytes_of[random() % std::size(bytes_of)]));
      }
      ASSERT_EQ(from_utf16(text, cp), earlier::encode(text, cp)) << utf16_to_utf8(text);
      ASSERT_EQ(to_utf16(bytes, cp), earlier::decode(bytes, cp)) << Hex(bytes);
    }
  }
}

// A conversion that stops at a cut or bad sequence starts the next one afresh: a lead byte left at
// the end of one text does not join the first byte of the next, nor a high surrogate the low one.
TEST(CodepageIdentity, AConversionThatFailsLeavesNothingForTheNext) {
  EXPECT_EQ(to_utf16("\xB0"), u"\uFFFD");
  EXPECT_EQ(to_utf16("\xA1"), u"\uFFFD");
  EXPECT_EQ(to_utf16("\xB0\xA1"), u"가");
  EXPECT_EQ(to_utf16("\xC0\xA7\xFF\xB0"), u"위\uFFFD\uFFFD");
  EXPECT_EQ(to_utf16("\xFF\xB0\xA1"), u"\uFFFD가");
  EXPECT_EQ(from_utf16(std::u16string(u"가") + char16_t(0xD83D)), "\xB0\xA1?");
  EXPECT_EQ(from_utf16(std::u16string(1, char16_t(0xDE00)) + u"가"), "?\xB0\xA1");
  EXPECT_EQ(from_utf16(u"\U0001F600가"), "?\xB0\xA1");
  EXPECT_EQ(from_utf16(u"a\u0E01"), "a?");
  EXPECT_EQ(from_utf16(u"가"), "\xB0\xA1");
  // The Hebrew and Vietnamese converters hold a letter back until they see whether a mark
  // follows: a conversion that stops at an undefined byte after one must not hand it to the next.
  for (const CodePage cp : {CodePage::Cp1255, CodePage::Cp1258}) {
    SCOPED_TRACE(static_cast<int>(cp));
    const std::string stopped = cp == CodePage::Cp1255 ? "\xE5\x81" : "\xC3\x81";
    EXPECT_EQ(to_utf16(stopped, cp), earlier::decode(stopped, cp));
    EXPECT_EQ(to_utf16("\xE0", cp), earlier::decode("\xE0", cp));
  }
  // The letter held back before an undefined byte is kept, not lost with the run that stopped.
  EXPECT_EQ(to_utf16("\xE5\x81", CodePage::Cp1255), u"\u05D5\uFFFD");
  EXPECT_EQ(to_utf16("\xC3\x81", CodePage::Cp1258), u"\u0102\uFFFD");
  EXPECT_EQ(to_utf16("\xE5\x81\xE5", CodePage::Cp1255), u"\u05D5\uFFFD\u05D5");
  CharEncoder encoder(CodePage::Cp949);
  std::string out;
  EXPECT_FALSE(encoder.Append(u'\u0E01', out));
  EXPECT_TRUE(encoder.Append(u'가', out));
  EXPECT_EQ(out, "\xB0\xA1");
}

// Threads converting at once each use converters of their own and give what one thread gives;
// their converters are closed when they end.
TEST(CodepageIdentity, ThreadsConvertAtOnceAsOneDoes) {
  const std::string korean = "\xC0\xA7\xBC\xBA\xC3\xF8\xB7\xAE\xBA\xCE\xB0";
  const std::u16string wide = u"위성측량부\u0E01\U0001F600中";
  const std::u16string decoded = to_utf16(korean);
  const std::string encoded = from_utf16(wide);
  const std::string chinese = from_utf16(wide, CodePage::Cp936);
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int& w : wrong) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        if (to_utf16(korean) != decoded || from_utf16(wide) != encoded ||
            from_utf16(wide, CodePage::Cp936) != chinese) {
          ++w;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int w : wrong) EXPECT_EQ(w, 0);
}

}  // namespace
}  // namespace quorvi
