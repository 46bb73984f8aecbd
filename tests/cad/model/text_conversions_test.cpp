/*
 * Checks free text and binary helpers. These are arrow names and kinds, hex parsing with a
 * fallback, special percent codes and user macros that must respect two-byte characters, toggle
 * codes, and code-page round trips with \U+ escapes. It also covers small lookup and clamping
 * helpers, picture loading through a registered loader with a current-folder fallback, and reduced
 * bitmaps. The picture tests switch the process's current folder and the loader registry, and
 * restore both in TearDown.
 */
#include "cad/model/text_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <unistd.h>

#include "platform/codepage.h"

namespace quorvi {
namespace {

TEST(ArrowNames, ByNameAndByKind) {
  // The leading underscore and the letter case are both optional: "dot" and "_Dot" both give 3.
  EXPECT_EQ(GetArrowTypeByName("dot", -1), 3);
  EXPECT_EQ(GetArrowTypeByName("_Dot", -1), 3);
  // An empty name returns the default that was passed in.
  EXPECT_EQ(GetArrowTypeByName("", 7), 7);
  EXPECT_EQ(GetArrowTypeByName("_ARROW", 7), 7);
  EXPECT_EQ(GetArrowTypeByName("none", -1), 20);
  // Upper-casing touches ASCII letters only: a Hangul name never becomes an arrow name.
  EXPECT_EQ(GetArrowTypeByName(cp949("점"), 9), 9);
  EXPECT_EQ(GetNameByArrowType(0, "x"), "_CLOSEDFILLED");
  EXPECT_EQ(GetNameByArrowType(20, "x"), "_NONE");
  // Types past 20 have no name, so the default string passed in is returned.
  EXPECT_EQ(GetNameByArrowType(21, "dflt"), "dflt");
  EXPECT_EQ(GetNameByArrowType(-1, ""), "");
}

TEST(HexText, HandlesAndBadInput) {
  EXPECT_EQ(StringHexToIntDef("1F", -1), 31);
  EXPECT_EQ(StringHexToIntDef("1f", -1), 31);
  // Anything other than bare hex digits returns the default, including spaces, a sign or a 0x
  // prefix.
  EXPECT_EQ(StringHexToIntDef("XYZ", -1), -1);
  EXPECT_EQ(StringHexToIntDef("", -1), -1);
  EXPECT_EQ(StringHexToIntDef("12 ", -1), -1);
  EXPECT_EQ(StringHexToIntDef(" 12", -1), -1);
  EXPECT_EQ(StringHexToIntDef("-1", 7), 7);
  EXPECT_EQ(StringHexToIntDef("0x1F", 7), 7);
  // Sixteen F digits fill 64 bits and come back as -1; leading zeros do not count toward the
  // width.
  EXPECT_EQ(StringHexToIntDef("FFFFFFFFFFFFFFFF", 0), -1);
  EXPECT_EQ(StringHexToIntDef("000000000000000000A", 0), 10);
  EXPECT_EQ(StringHexToIntDef("10000000000000000", 5), 5);  // 65 bits
}

TEST(SpecialCodes, SignsBecomeUnicodeNotation) {
  // %%d, %%p and %%c, in either letter case, become fixed \U+ escapes; other text is copied
  // unchanged.
  EXPECT_EQ(ConvertSpecialCodes("45%%D"), "45\\U+00B0");
  EXPECT_EQ(ConvertSpecialCodes("%%p0.05"), "\\U+00B10.05");
  EXPECT_EQ(ConvertSpecialCodes("%%c100"), "\\U+2205100");
  // The first percent sign is left as it is, and the %%d after it is converted.
  EXPECT_EQ(ConvertSpecialCodes("%%%d"), "%\\U+00B0");
  // Hangul around the codes is kept byte for byte.
  const std::string kor = cp949("각도");
  EXPECT_EQ(ConvertSpecialCodes(kor + "%%d" + kor), kor + "\\U+00B0" + kor);
  EXPECT_EQ(ConvertSpecialCodes(""), "");
}

TEST(SpecialCodes, MacrosNeverMatchInsideATwoByteCharacter) {
  // "가" is B0 A1 and "각" is B0 A2; a macro of trail-byte letters must not split a character.
  MacroStrings() = {"A=X", "noequals", "=empty"};
  const std::string kor = cp949("갉");
  EXPECT_EQ(ConvertSpecialCodes(kor + "a"), kor + "X");
  const std::string trail_a("\x81\x41", 2);  // a two-byte character whose trail byte is 'A'
  // Only the standalone A is replaced; the A that is the trail byte of the preceding character is
  // kept.
  EXPECT_EQ(ConvertSpecialCodes(trail_a + "A"), trail_a + "X");
  MacroStrings().clear();
}

TEST(SpecialCodes, ToggleCodesAlternate) {
  // The code is matched without case and replaced in turn by the on text and the off text: on,
  // off, on.
  EXPECT_EQ(ReplaceToggleCodes("%%uA%%Ub%%uc", "%%u", "\\L", "\\l"), "\\LA\\lb\\Lc");
  EXPECT_EQ(ReplaceToggleCodes("none", "%%o", "\\O", "\\o"), "none");
  EXPECT_EQ(ReplaceToggleCodes("%%o%%o", "%%O", "\\O", "\\o"), "\\O\\o");
}

TEST(WideText, Cp949RoundTripAndEscapes) {
  const std::u16string wide = u"측량 ABC 123";
  const std::string bytes = StringToACADPresentation(wide, 949);
  EXPECT_EQ(bytes, cp949("측량 ABC 123"));
  EXPECT_EQ(ConvertToWideString(bytes, 949), wide);
  EXPECT_EQ(ConvertToWideString("", 949), u"");
  // Characters the code page lacks become "\U+XXXX" with upper-case digits.
  EXPECT_EQ(StringToACADPresentation(u"a\u2205b", 1252), "a\\U+2205b");
  // A character beyond 16 bits is written as its two UTF-16 surrogates, each escaped separately.
  EXPECT_EQ(StringToACADPresentation(u"\U0001F600", 949), "\\U+D83D\\U+DE00");
  EXPECT_EQ(StringToACADPresentation(u"", 949), "");
  EXPECT_EQ(StringToACADPresentation(u"plain", 949), "plain");
}

TEST(WideText, MultibyteSymbolByCharSet) {
  const std::string ga = cp949("가");
  ASSERT_EQ(ga.size(), 2u);
  // Charset 3 decodes the two cp949 bytes back to the same syllable.
  EXPECT_EQ(GetMultibyteSymbol(static_cast<std::uint8_t>(ga[0]), static_cast<std::uint8_t>(ga[1]), 3), u'가');
  EXPECT_EQ(GetMultibyteSymbol(0x82, 0xA0, 1), u'あ');  // Shift-JIS
  // An invalid byte pair gives 0.
  EXPECT_EQ(GetMultibyteSymbol(0xFF, 0xFF, 3), 0);
}

TEST(SmallFunctions, Table) {
  const char* const names[] = {"a", "B", "c", "d", "e", "f"};
  EXPECT_EQ(StrIndex("c", names, 4), 2);
  // Matching is case-sensitive, so "b" misses "B", and a miss returns the high index plus one,
  // here 5.
  EXPECT_EQ(StrIndex("b", names, 4), 5);
  EXPECT_EQ(StrIndex("f", names, 4), 5);   // beyond the high index
  EXPECT_EQ(StrIndex("x", names, 40), 41); // a high index past the array is safe
  // 0x33221100 byte-reversed is 0x00112233; for 0xAABBCCDD the reversed top byte is dropped,
  // giving 0x00CCBBAA.
  EXPECT_EQ(BSwap(0x00332211u << 8), 0x00112233u);
  EXPECT_EQ(BSwap(0xAABBCCDDu), 0x00CCBBAAu);
  // Values beyond the float range, infinity included, are clamped to plus or minus 3.4e38.
  EXPECT_EQ(ConvertDoubleToSingle(1e39), 3.4e38f);
  EXPECT_EQ(ConvertDoubleToSingle(-1e300), -3.4e38f);
  EXPECT_EQ(ConvertDoubleToSingle(1.5), 1.5f);
  EXPECT_EQ(ConvertDoubleToSingle(std::numeric_limits<double>::infinity()), 3.4e38f);
  // Positions count from 1, and 0 means the character was not found.
  EXPECT_EQ(WideCharPos(u"abc", u'c'), 3);
  EXPECT_EQ(WideCharPos(u"abc", u'z'), 0);
  EXPECT_TRUE(IsFileOnWeb("http://x/a.png"));
  EXPECT_TRUE(IsFileOnWeb("www.x"));
  EXPECT_FALSE(IsFileOnWeb("HTTP://x"));
  EXPECT_FALSE(IsFileOnWeb("https://x"));
  EXPECT_TRUE(IsDigit(u'7'));
  EXPECT_FALSE(IsDigit(u'a'));
}

// A loader that accepts any ".qpic" file and makes a 2 × 1 picture of it.
bool FakeLoader(const std::string& path, TsgBitmap& out) {
  // Paths containing "throw" make the loader throw, to check that the picture loader catches the
  // exception.
  if (path.find("throw") != std::string::npos) throw std::runtime_error("bad");
  out.Width = 2;
  out.Height = 1;
  out.Pixels = {0xFF000000u, 0xFFFFFFFFu};
  return true;
}

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder named with the process id keeps parallel runs apart, and the tests work inside it
    // as the current folder.
    dir_ = std::filesystem::temp_directory_path() / ("quorvi_pic_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream("here.qpic") << "x";
    std::ofstream("throw.qpic") << "x";
    // The loader is registered as QPIC while the files end in .qpic, so this also shows that the
    // extension lookup ignores case.
    RegisterPictureLoader("QPIC", &FakeLoader);
  }
  void TearDown() override {
    RegisterPictureLoader("qpic", nullptr);
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, old_;
};

TEST_F(PictureFiles, LoadsTheFileNameFromTheCurrentFolderWhenThePathIsGone) {
  TsgPicture pic;
  // The Windows folders do not exist, so the file name alone is found in the current folder.
  EXPECT_TRUE(LoadPictureFromDisk(pic, "C:\\drawings\\images\\here.qpic"));
  EXPECT_EQ(pic.Width(), 2);
  TsgPicture none;
  EXPECT_FALSE(LoadPictureFromDisk(none, "/no/such/missing.qpic"));
  EXPECT_FALSE(LoadPictureFromDisk(none, (dir_ / "throw.qpic").string()));  // exception swallowed
  EXPECT_FALSE(LoadPictureFromWEB(none, "http://x/here.qpic"));
  EXPECT_TRUE(IsLocalExistingFile("here.qpic"));
  // Network share paths are never treated as local, with either slash style.
  EXPECT_FALSE(IsLocalExistingFile("//server/share/here.qpic"));
  EXPECT_FALSE(IsLocalExistingFile("\\\\server\\here.qpic"));
  EXPECT_FALSE(IsLocalExistingFile(dir_.string()));  // a folder is no file
}

TEST(ReducedBitmaps, SizesAndAveraging) {
  TsgBitmap src;
  src.Width = 8;
  src.Height = 4;
  src.Pixels.assign(32, 0xFF000000u);
  // The left half (x < 4) is white and the rest black.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) src.Pixels[static_cast<std::size_t>(y * 8 + x)] = 0xFFFFFFFFu;
  // A quarter bitmap averages 4 × 4 blocks, so 8 × 4 becomes 2 × 1: one white pixel and one black.
  auto q = MakeQuarterBitmap(src);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->Width, 2);
  EXPECT_EQ(q->Height, 1);
  EXPECT_EQ(q->Pixels[0], 0xFFFFFFFFu);
  EXPECT_EQ(q->Pixels[1], 0xFF000000u);
  // An eighth bitmap reduces 8 × 4 to a single pixel; equal white and black average to 0x80 per
  // colour channel.
  auto e = MakeEighthBitmap(src);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Width, 1);
  EXPECT_EQ(e->Height, 1);
  EXPECT_EQ(e->Pixels[0], 0xFF808080u);
  // The longer side is capped at 4096.
  TsgBitmap wide;
  wide.Width = 40000;
  wide.Height = 8;
  wide.Pixels.assign(320000, 0u);
  // 40000 / 4 would give 10000, so the width is capped at 4096.
  auto w = MakeQuarterBitmap(wide);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Width, 4096);
  EXPECT_EQ(w->Height, 1);
  // An empty bitmap gives no result.
  EXPECT_FALSE(MakeQuarterBitmap(TsgBitmap{}));
}

}  // namespace
}  // namespace quorvi
