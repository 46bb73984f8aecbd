/*
 * Checks the survey record types: their default values, clearing header records through
 * HeaderRecords, copying an observation with a long remark, cutting texts only on whole CP949
 * characters, the rule that decides when two heads are one, and emptying a data set.
 * find_or_add_head works on a given set, while FindOrAddHead and FindOrAddStatusHead change the
 * program-wide CadastralSet and StatusSet, which that test clears before and after use.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "survey/data_sets.h"
#include "survey/fixed_text.h"
#include "survey/header_records.h"
#include "survey/records.h"

namespace quorvi {
namespace {

// Only TH, Connected and two texts are set, so two heads built here differ only in what a case
// names.
TGPSHead head(double th, std::string_view ellipsoid, std::string_view origin = "", std::int32_t connected = -1) {
  TGPSHead h;
  h.TH = th;
  h.Connected = connected;
  set_text(h.Ellipsoid, ellipsoid);
  set_text(h.Origin, origin);
  return h;
}

TEST(Records, DefaultsAreThoseOfTheRecordTables) {
  const TGPSHead h;
  EXPECT_EQ(h.Connected, -1);
  EXPECT_EQ(text_of(h.ConnectionId), "");
  const TGPSData d;
  EXPECT_EQ(d.HeadIndex, -1);
  EXPECT_EQ(d.Mode, -1);
  EXPECT_EQ(d.Epochs, 0);
  EXPECT_EQ(d.Start, 0.0);
  const TCPTail p;
  for (int k = 0; k < kChecklistItems; ++k) {
    EXPECT_EQ(p.Answers[k], 1);
    EXPECT_EQ(text_of(p.Remarks[k]), "");
  }
  EXPECT_EQ(p.SessionCount, 0);
  const TCPData2 s;
  EXPECT_EQ(s.PointIndex, -1);
  EXPECT_EQ(s.Mode, -1);
  EXPECT_EQ(s.Field20, -1);
  EXPECT_EQ(s.HDOP, 0.0);
}

TEST(Records, ClearedHeaderRecordsHaveTheirClearedValues) {
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  EXPECT_EQ(f6.LandType, -1);
  f4.Count = 9;
  f4.Method = 2;
  f4.Texts[8] = "x";
  f6.LandType = 2;
  f6.Count = 8;
  f7.LandType = 0;
  f7.Inputs[11] = "y";
  f14.Count = 43;
  f14.Texts[42] = "z";
  const HeaderRecords all{f4, f6, f7, f14};
  // Clear is called on a const HeaderRecords yet the four records below come back equal to fresh
  // ones, so it reaches f4, f6, f7 and f14 themselves rather than copies.
  all.Clear();
  EXPECT_EQ(f4, DiF4{});
  // LandType clears to -1, not 0, which a zeroing clear would miss.
  EXPECT_EQ(f6.LandType, -1);
  EXPECT_EQ(f6, DiF6{});
  EXPECT_EQ(f7, DiF7{});
  EXPECT_EQ(f14, DiF14{});
}

TEST(Records, ObservationCopyKeepsALongRemark) {
  TGPSData a;
  // 255 bytes is far longer than the short texts elsewhere in these tests.
  const std::string remark(255, 'r');
  set_text(a.Remark, remark);
  set_text(a.PointName, "P1");
  a.N = 1.5;
  TGPSData b;
  b = a;
  EXPECT_EQ(text_of(b.Remark), remark);
  EXPECT_EQ(b, a);
}

TEST(Records, LongTextsAreCutOnAWholeCharacter) {
  // Six bytes hold five text bytes and the terminator: "abcdefgh" keeps "abcde".
  char field[6];
  // Three Hangul syllables are six bytes; only two fit in five usable bytes.
  set_text(field, cp949("가나다"));
  EXPECT_EQ(text_of(field), cp949("가나"));
  set_text(field, "abcdefgh");
  EXPECT_EQ(text_of(field), "abcde");
  // One ASCII byte and two syllables take 1 + 2 + 2 = 5 bytes, so the third syllable is dropped
  // whole rather than split.
  set_text(field, cp949("a가나다"));
  EXPECT_EQ(text_of(field), cp949("a가나"));
}

struct HeadCase {
  const char* name;
  TGPSHead a;
  TGPSHead b;
  bool equal;
};

TEST(HeadRule, DecidesWhichHeadsAreOne) {
  const std::string gana = cp949("가나");
  const std::string ganada = cp949("가다");
  // 0x81 0x41 and 0x81 0x61 are two different syllables whose trail bytes differ only in the
  // case of an ASCII letter: folding them would merge distinct heads.
  const std::string trail_upper = "\x81\x41";
  const std::string trail_lower = "\x81\x61";
  const HeadCase cases[] = {
      {"TH within 0.001", head(10, "GRS80"), head(10.001, "GRS80"), true},
      {"TH 0.002 apart", head(10, "GRS80"), head(10.002, "GRS80"), false},
      {"ASCII case folded", head(0, "grs80", "Bessel"), head(0, "GRS80", "BESSEL"), true},
      {"Korean character differs", head(0, gana), head(0, ganada), false},
      {"trail byte never folded", head(0, trail_upper), head(0, trail_lower), false},
      {"connection flag not compared", head(0, "A", "", 1), head(0, "A", "", -1), true},
      {"origin differs", head(0, "A", "X"), head(0, "A", "Y"), false},
  };
  // Each case is checked in both orders, so heads_equal must be symmetric.
  for (const HeadCase& c : cases) {
    EXPECT_EQ(heads_equal(c.a, c.b), c.equal) << c.name;
    EXPECT_EQ(heads_equal(c.b, c.a), c.equal) << c.name;
  }
}

TEST(HeadRule, FindOrAddKeepsHeadsUniqueAndTheFirstFlag) {
  TMeasurementSet set;
  EXPECT_EQ(find_or_add_head(set, head(10, "A", "", 1)), 0);
  EXPECT_EQ(find_or_add_head(set, head(12, "A")), 1);
  // TH 10.001 is within 0.001 of 10 and "a" folds to "A", so this matches head 0; the stored head
  // keeps its Connected of 1.
  EXPECT_EQ(find_or_add_head(set, head(10.001, "a", "", -1)), 0);
  EXPECT_EQ(set.HeadCount, 2);
  ASSERT_EQ(set.Heads.size(), 2u);
  EXPECT_EQ(set.Heads[0].Connected, 1);

  // The program-wide sets have their own lookups.
  CadastralSet.Clear();
  StatusSet.Clear();
  EXPECT_EQ(FindOrAddHead(head(1, "A")), 0);
  EXPECT_EQ(FindOrAddHead(head(2, "A")), 1);
  // StatusSet has its own heads, so a head already in CadastralSet still gets index 0 here.
  EXPECT_EQ(FindOrAddStatusHead(head(2, "A")), 0);
  EXPECT_EQ(CadastralSet.HeadCount, 2);
  EXPECT_EQ(StatusSet.HeadCount, 1);
  CadastralSet.Clear();
  StatusSet.Clear();
}

TEST(DataSets, ClearEmptiesEverything) {
  TControlPointSet set;
  set_text(set.Ellipsoid, "GRS80");
  set.Points.resize(2);
  set.PointCount = 2;
  set.Sessions.resize(3);
  set.SessionCount = 3;
  // Clear empties both the vectors and their separate counts.
  set.Clear();
  EXPECT_EQ(text_of(set.Ellipsoid), "");
  EXPECT_TRUE(set.Points.empty());
  EXPECT_TRUE(set.Sessions.empty());
  EXPECT_EQ(set.PointCount, 0);
  EXPECT_EQ(set.SessionCount, 0);
}

}  // namespace
}  // namespace quorvi
