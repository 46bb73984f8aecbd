/*
 * Tests the OLE frame's hex-fed data. The first SetBinData chunk that does not begin with D0CF11E0
 * is taken as a header, and its byte at index 24 is kept as the header byte. Later chunks are
 * decoded and appended, and a bad digit keeps the pairs decoded before it.
 */
#include "cad/model/ole.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/model/converter.h"

namespace quorvi {
namespace {

// Gives 2·bytes hex digits for the bytes 0, 1, 2 and so on, with byte 24 replaced by special. For
// example, Hex(40, 0x9C) puts "9C" at digits 48 and 49.
std::string Hex(int bytes, int special) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < bytes; ++i) {
    const int b = i == 24 ? special : i;
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

TEST(Ole2Frame, FirstBlockThatIsNoStorageFileIsAHeader) {
  TsgDXFOle2Frame f;
  EXPECT_TRUE(f.SetBinData(Hex(40, 0x9C)));
  EXPECT_EQ(f.GetHeaderByte(), 0x9C);
  EXPECT_TRUE(f.GetData().empty());
  // The object itself follows.
  EXPECT_TRUE(f.SetBinData("D0CF11E0"));
  // Lowercase digits are accepted and appended after the earlier bytes.
  EXPECT_TRUE(f.SetBinData("a1b1"));
  EXPECT_EQ(f.GetData(), std::string("\xD0\xCF\x11\xE0\xA1\xB1", 6));
  EXPECT_EQ(f.GetHeaderByte(), 0x9C);
}

TEST(Ole2Frame, BadHexKeepsThePairsBeforeIt) {
  TsgDXFOle2Frame f;
  EXPECT_FALSE(f.SetBinData("D0CF1G22"));
  EXPECT_EQ(f.GetData(), std::string("\xD0\xCF", 2));
  // The pair 12 is still appended after D0 CF, and the lone trailing digit is dropped.
  EXPECT_FALSE(f.SetBinData("123"));  // odd digit count
  EXPECT_EQ(f.GetData(), std::string("\xD0\xCF\x12", 3));
  TsgDXFOle2Frame shortHeader;
  // Too short to reach byte 24: it is still taken as the header, giving header byte 0 and no data.
  shortHeader.SetBinData("0102");
  EXPECT_EQ(shortHeader.GetHeaderByte(), 0);
  EXPECT_TRUE(shortHeader.GetData().empty());
}

TEST(Ole2Frame, BoxCopyAndAnnouncement) {
  TsgDXFConverter conv;
  TsgDXFOle2Frame f;
  f.SetPoint({5, 1, 0});
  f.SetPoint1({2, 7, 0});
  f.SetBinData("D0CF");
  f.Loaded(&conv);
  EXPECT_EQ(f.GetEntType(), ceOle2Frame);
  EXPECT_NE(f.GetHandle(), 0u);
  EXPECT_EQ(f.GetOleObject(), nullptr);
  EXPECT_EQ(f.GetOleObjectType(), 2);
  EXPECT_EQ(f.GetData().size(), 2u);  // kept without an OLE service
  // The box spans the two corners, with top-left (2, 7) and bottom-right (5, 1).
  EXPECT_EQ(f.GetBox(), (TFRect{{2, 7, 0}, {5, 1, 0}}));
  TsgDXFOle2Frame g;
  g.AssignEntity(&f);
  EXPECT_EQ(g.GetData(), f.GetData());
  EXPECT_EQ(g.GetPoint1(), f.GetPoint1());
  EXPECT_EQ(g.GetBox(), f.GetBox());
}

}  // namespace
}  // namespace quorvi
