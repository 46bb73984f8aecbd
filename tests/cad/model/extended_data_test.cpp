/*
 * Exercises the extended-data list, a sequence of items that each hold a DXF group code, a type
 * tag and a value. Items are addressed by position by default, or by group code once
 * SetUseCode(true) is set. Getters of the wrong type, or for missing items, give neutral values,
 * and setters then leave the item as it is. Also covered are ordering by code, the 255-byte limit
 * on strings cut at character boundaries, point lists stored behind a count, and ClearData.
 */
#include "cad/model/extended_data.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace quorvi {
namespace {

// Each Add appends one item, so the nine values come back at positions 0..8 with their declared
// type and code.
TEST(ExtendedData, EveryTypeRoundTripsByPosition) {
  TsgCADExtendedData d;
  d.AddByte(280, 200);
  d.AddInt16(1070, -12);
  d.AddInt(1071, 123456);
  d.AddInt64(1160, -5000000000LL);
  d.AddSingle(1040, 1.5f);
  d.AddDouble(1041, 2.25);
  d.AddString(1000, "ACAD");
  d.AddPoint2D(1010, {1, 2});
  d.AddPoint(1011, {3, 4, 5});
  ASSERT_EQ(d.GetDataCount(), 9);
  EXPECT_EQ(d.GetDataByte(0), 200);
  EXPECT_EQ(d.GetDataInt16(1), -12);
  EXPECT_EQ(d.GetDataInt(2), 123456);
  EXPECT_EQ(d.GetDataInt64(3), -5000000000LL);
  EXPECT_EQ(d.GetDataSingle(4), 1.5f);
  EXPECT_EQ(d.GetDataDouble(5), 2.25);
  EXPECT_EQ(d.GetDataString(6), "ACAD");
  EXPECT_EQ(d.GetDataPoint2D(7), (TF2DPoint{1, 2}));
  EXPECT_EQ(d.GetDataPoint(8), (TFPoint{3, 4, 5}));
  EXPECT_EQ(d.GetDataType(8), edtF3DPoint);
  EXPECT_EQ(d.GetDataCode(6), 1000);
}

// A getter whose type differs from the item's stored type returns zero, an empty string or the
// origin rather than reading the stored bytes as another type.
TEST(ExtendedData, AGetterOfAnotherTypeGivesTheNeutralValue) {
  TsgCADExtendedData d;
  d.AddByte(1, 7);
  d.AddString(2, "text");
  d.AddDouble(3, 9.5);
  EXPECT_EQ(d.GetDataDouble(0), 0.0);  // no reading past a one-byte value
  EXPECT_EQ(d.GetDataPoint(0), (TFPoint{}));
  EXPECT_EQ(d.GetDataInt(1), 0);
  EXPECT_EQ(d.GetDataString(2), "");
  EXPECT_EQ(d.GetDataByte(2), 0);
  // Writers leave an item of another type alone.
  d.SetDataDouble(0, 1e300);
  EXPECT_EQ(d.GetDataByte(0), 7);
  EXPECT_EQ(d.GetDataType(0), edtByte);
  d.SetDataDouble(2, 1.25);
  EXPECT_EQ(d.GetDataDouble(2), 1.25);
}

// AddExtData records the code and the declared type even when the value is empty or of another
// type. The value stays neutral until a setter of the declared type fills it, so the int32 value 5
// is not kept.
TEST(ExtendedData, ItemsAddedWithoutAValueTakeOneThroughTheirSetter) {
  TsgCADExtendedData d;
  d.AddExtData(1000, edtString, {});
  d.AddExtData(1040, edtDouble, {});
  d.AddExtData(1070, edtInt16, std::int32_t{5});  // a value of another type than declared
  EXPECT_EQ(d.GetDataString(0), "");
  EXPECT_EQ(d.GetDataDouble(1), 0.0);
  EXPECT_EQ(d.GetDataInt16(2), 0);
  EXPECT_EQ(d.GetDataInt(2), 0);
  d.SetDataString(0, "ACAD");
  d.SetDataDouble(1, 2.5);
  d.SetDataInt16(2, -3);
  EXPECT_EQ(d.GetDataString(0), "ACAD");
  EXPECT_EQ(d.GetDataDouble(1), 2.5);
  EXPECT_EQ(d.GetDataInt16(2), -3);
  EXPECT_EQ(d.GetDataType(2), edtInt16);
}

// Out-of-range positions, negative ones included, give code -1, type edtEndefined and null or zero
// values. SetDataInt and Delete at such positions change nothing.
TEST(ExtendedData, MissingIndexesGiveNeutralValues) {
  TsgCADExtendedData d;
  EXPECT_EQ(d.GetDataCount(), 0);
  EXPECT_EQ(d.GetDataCode(0), -1);
  EXPECT_EQ(d.GetDataInt(0), 0);
  EXPECT_EQ(d.GetDataString(-1), "");
  EXPECT_EQ(d.GetDataType(3), edtEndefined);
  EXPECT_EQ(d.GetExtData(0), nullptr);
  EXPECT_EQ(d.GetData(5).Type, edtEndefined);
  d.SetDataInt(0, 5);  // nothing to overwrite
  d.Delete(0);
  EXPECT_EQ(d.GetDataCount(), 0);
  d.AddInt(1071, 4);
  // Only one item exists now, so position 1 is out of range.
  EXPECT_EQ(d.GetDataCode(1), -1);
  d.Delete(0);
  EXPECT_EQ(d.GetDataCount(), 0);
  EXPECT_EQ(d.GetDataCode(0), -1);
}

// With UseCode on, the index passed to value getters, setters and Delete is a group code searched
// for in the list, while GetDataCode still takes a position. HasCode writes the found position, or
// -1 when the code is absent.
TEST(ExtendedData, UseCodeFlagSwitchesIndexesToGroupCodes) {
  TsgCADExtendedData d;
  d.AddString(1000, "a");
  d.AddInt(1071, 42);
  EXPECT_EQ(d.GetDataInt(1071), 0);  // position 1071 does not exist
  d.SetUseCode(true);
  EXPECT_TRUE(d.GetUseCode());
  EXPECT_EQ(d.GetDataInt(1071), 42);
  d.SetDataInt(1071, 43);
  EXPECT_EQ(d.GetDataInt(1071), 43);
  EXPECT_EQ(d.GetDataCode(1), 1071);  // always a position
  int pos = -5;
  EXPECT_TRUE(d.HasCode(1071, &pos));
  EXPECT_EQ(pos, 1);
  EXPECT_FALSE(d.HasCode(1, &pos));
  EXPECT_EQ(pos, -1);
  // Removes the item with code 1000 and keeps the one with code 1071.
  d.Delete(1000);
  EXPECT_EQ(d.GetDataCount(), 1);
  d.Delete(999);  // an absent code deletes nothing
  EXPECT_EQ(d.GetDataCount(), 1);
}

// With ordering on, each new item goes after every item whose code is not greater. Codes 10, 10,
// 20, 30, 30 therefore keep the values 2, 5 and 1, 3 in the order they were added, and IndexOfCode
// gives 3, the first position of code 30.
TEST(ExtendedData, SortedListKeepsEqualCodesInArrivalOrder) {
  TsgCADExtendedData d;
  d.SetSorted(true);
  d.AddInt(30, 1);
  d.AddInt(10, 2);
  d.AddInt(30, 3);
  d.AddInt(20, 4);
  d.AddInt(10, 5);
  const int codes[] = {10, 10, 20, 30, 30};
  const int values[] = {2, 5, 4, 1, 3};
  ASSERT_EQ(d.GetDataCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d.GetDataCode(i), codes[i]);
    EXPECT_EQ(d.GetDataInt(i), values[i]);
  }
  EXPECT_EQ(d.IndexOfCode(30), 3);
  // Turning sorting on later sorts what is there.
  TsgCADExtendedData u;
  u.AddInt(5, 1);
  u.AddInt(1, 2);
  u.AddInt(5, 3);
  // The later ordering is stable as well: code 1 moves to the front, and the two items with code 5
  // keep the values 1 and then 3.
  u.SetSorted(true);
  EXPECT_EQ(u.GetDataInt(0), 2);
  EXPECT_EQ(u.GetDataInt(1), 1);
  EXPECT_EQ(u.GetDataInt(2), 3);
}

// 300 single-byte characters are cut to 255.
TEST(ExtendedData, TextsAreCutTo255BytesOnCharacterBoundaries) {
  TsgCADExtendedData d;
  d.AddString(1000, std::string(300, 'x'));
  EXPECT_EQ(d.GetDataString(0), std::string(255, 'x'));
  // 127 Hangul syllables are 254 bytes; one more would split at byte 255.
  std::string kor;
  for (int i = 0; i < 130; ++i) kor += cp949("가");
  // With the leading "a", 1 + 254 bytes fill the limit exactly, so the stored text ends on a
  // syllable boundary and holds 127 whole syllables.
  d.AddString(1000, "a" + kor);
  const std::string stored = d.GetDataString(1);
  EXPECT_EQ(stored.size(), 255u);
  EXPECT_EQ(stored, "a" + kor.substr(0, 254));
  // An empty string still makes an edtString item, and the same 255-byte limit applies to
  // SetDataString.
  d.AddString(1000, "");
  EXPECT_EQ(d.GetDataString(2), "");
  EXPECT_EQ(d.GetDataType(2), edtString);
  d.SetDataString(2, std::string(400, 'y'));
  EXPECT_EQ(d.GetDataString(2).size(), 255u);
}

// AddListPoints adds nothing for a null or empty list. Otherwise it adds a count item followed by
// one item per point, so two 3D points take positions 0..2, one 2D point takes positions 3..4, and
// the list holds five items.
TEST(ExtendedData, PointListsAndClear) {
  TsgCADExtendedData d;
  d.AddListPoints(90, 10, nullptr);
  TFPointList empty;
  d.AddListPoints(90, 10, &empty);
  EXPECT_EQ(d.GetDataCount(), 0);
  TFPointList pts{{1, 2, 3}, {4, 5, 6}};
  d.AddListPoints(90, 10, &pts);
  TF2DPointList pts2{{7, 8}};
  d.AddListPoints2D(91, 11, &pts2);
  ASSERT_EQ(d.GetDataCount(), 5);
  EXPECT_EQ(d.GetDataInt(0), 2);
  EXPECT_EQ(d.GetDataPoint(2), (TFPoint{4, 5, 6}));
  EXPECT_EQ(d.GetDataInt(3), 1);
  EXPECT_EQ(d.GetDataPoint2D(4), (TF2DPoint{7, 8}));
  d.ClearData();
  EXPECT_EQ(d.GetDataCount(), 0);
}

}  // namespace
}  // namespace quorvi
