/*
 * Checks read_control_points, which parses a CDF text file into a TControlPointSet. Lines starting
 * with ';' are keys that set a head text or open a block: a session block of comma-separated
 * fields or a point block of space-separated tokens, each running to the next ';' line. After
 * reading, session IDs are split into point name and number, and sessions are ordered point by
 * point and linked to their points. Each point then gets its time span and variances from its
 * sessions. Small texts built by session, point and file test each rule, and a generated survey of
 * 2000 points is compared with described_set, a separate step-by-step rebuild of the same rules.
 * The last test goes through ReadControlPointFile and its messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/numbers.h"
#include "support/scripted_ui.h"
#include "survey/control_point_reader.h"
#include "survey/fixed_text.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

// A session line: the ID, then fields 2 to 22 (or as many as asked), with N in field 10.
std::string session(std::string_view id, double n = 100.0, int fields = 22) {
  // Fields in order: ID, start, end, PDOP, epochs, satellites, three precisions, N, E, field 12,
  // latitude, longitude, height, fields 16 and 17, mode, field 19, field 20, HDOP and VDOP. Asking
  // for 20 fields leaves out the two DOPs.
  std::vector<std::string> f = {std::string(id), "2023-05-01 10:00:00", "2023-05-01 10:03:00", "1.5", "180", "12",
                                "0.01", "0.02", "0.03", std::to_string(n), "200", "30", "37.1", "127.1", "70",
                                "0", "0", "4", "VRS01", "7", "0.8", "1.2"};
  std::string line;
  for (int i = 0; i < fields; ++i) {
    if (i > 0) line += ',';
    line += f[static_cast<std::size_t>(i)];
  }
  return line + "\n";
}

// A point line of seven tokens: name, latitude, longitude, height, N, E and a seventh value.
std::string point(std::string_view name, double n = 100.0) {
  return std::string(name) + " 37.1 127.1 70 " + std::to_string(n) + " 200 0\n";
}

// The session key, the sessions, the point key and the points; the text is UTF-8 here and becomes
// cp949 in read_ok.
std::string file(const std::string& sessions, const std::string& points) {
  return ";측번,시작,끝\n" + sessions + ";측점 데이타: \n" + points;
}

// Feeds the text as cp949 bytes and records any failure with its status and line, returning the
// set whatever the outcome.
TControlPointSet read_ok(const std::string& utf8) {
  TControlPointSet set;
  auto in = test::cp949_stream(utf8);
  const ReadResult result = read_control_points(in, set);
  EXPECT_TRUE(result.ok()) << status_code(result.status) << " at line " << result.line;
  return set;
}

// The ObsIds in the order the reader left the sessions.
std::vector<std::string> ids(const TControlPointSet& set) {
  std::vector<std::string> out;
  for (const TCPData2& s : set.Sessions) out.emplace_back(text_of(s.ObsId));
  return out;
}

TEST(ControlPointReader, ReadsTheSampleFile) {
  TControlPointSet set;
  std::ifstream in(test::survey_data("sample.CDF"), std::ios::binary);
  ASSERT_TRUE(in);
  const ReadResult result = read_control_points(in, set);
  ASSERT_TRUE(result.ok()) << result.line;
  // Head texts keep the space that follows the key's colon.
  EXPECT_EQ(text_of(set.Ellipsoid), " GRS80");
  EXPECT_EQ(text_of(set.Projection), " TM");
  EXPECT_EQ(text_of(set.Origin), cp949(" 중부원점"));
  ASSERT_EQ(set.PointCount, 2);
  ASSERT_EQ(set.SessionCount, 4);
  EXPECT_EQ(ids(set), (std::vector<std::string>{"P1-1", "P1-2", "P2-1", "P2-2"}));  // Q9-1 has no point

  const TCPTail& p1 = set.Points[0];
  EXPECT_EQ(text_of(p1.PointName), "P1");
  EXPECT_DOUBLE_EQ(p1.Lat, 37.123456789);
  EXPECT_DOUBLE_EQ(p1.N, 453210.12);
  EXPECT_EQ(p1.SessionCount, 2);
  // A point's start is its first session's start and its end is its last session's end.
  EXPECT_EQ(text_of(p1.Start), "2023-05-01 10:00:00");
  EXPECT_EQ(text_of(p1.End), "2023-05-01 10:10:00");
  EXPECT_NEAR(p1.VarN, 0.0002, 1e-9);
  EXPECT_NEAR(p1.VarE, 0.0002, 1e-9);
  EXPECT_NEAR(p1.VarH, 0.0002, 1e-9);
  const TCPTail& p2 = set.Points[1];
  EXPECT_EQ(text_of(p2.Start), "2023-05-01 11:00:00");
  EXPECT_EQ(text_of(p2.End), "2023-05-01 11:10:00");
  EXPECT_NEAR(p2.VarH, 0.0018, 1e-9);

  // The first session is P1-1, linked to point index 0.
  const TCPData2& s = set.Sessions[0];
  EXPECT_EQ(s.PointIndex, 0);
  EXPECT_EQ(text_of(s.PointName), "P1");
  EXPECT_EQ(s.Session, 1);
  EXPECT_DOUBLE_EQ(s.PDOP, 1.5);
  EXPECT_EQ(s.Epochs, 180);
  EXPECT_EQ(s.Satellites, 12);
  EXPECT_DOUBLE_EQ(s.PrecH, 0.020);
  EXPECT_DOUBLE_EQ(s.EllHeight, 70.11);
  EXPECT_EQ(s.Mode, 4);
  EXPECT_EQ(text_of(s.Field19), "VRS01");
  EXPECT_EQ(s.Field20, 1);
  EXPECT_DOUBLE_EQ(s.HDOP, 0.8);
  EXPECT_DOUBLE_EQ(s.VDOP, 1.2);
  // A line of 20 fields has no HDOP and VDOP.
  EXPECT_EQ(set.Sessions[1].HDOP, -1);
  EXPECT_EQ(set.Sessions[1].VDOP, -1);
  // The fourth session belongs to the second point.
  EXPECT_EQ(set.Sessions[3].PointIndex, 1);
}

// For each point, sessions are taken by number from 1 upward, and the first line read for each
// number wins. Numbers without a line are skipped. Sessions numbered 0, and sessions whose name,
// matched case-sensitively, has no point, are dropped.
TEST(ControlPointReader, OrdersSessionsByPointAndNumber) {
  struct Case {
    const char* name;
    std::string sessions;
    std::string points;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"later duplicate dropped", session("P1-2", 1) + session("P1-1") + session("P1-2", 2), point("P1"),
       {"P1-1", "P1-2"}},
      {"gap in the numbers", session("P1-3") + session("P1-1"), point("P1"), {"P1-1", "P1-3"}},
      {"points in file order", session("B-1") + session("A-1") + session("B-2"), point("A") + point("B"),
       {"A-1", "B-1", "B-2"}},
      {"no point of that name", session("P9-1"), point("P1"), {}},
      {"session 0 dropped", session("P1-0") + session("P1-1"), point("P1"), {"P1-1"}},
      {"names are case-sensitive", session("p1-1"), point("P1"), {}},
  };
  for (const Case& c : cases) {
    const TControlPointSet set = read_ok(file(c.sessions, c.points));
    EXPECT_EQ(ids(set), c.expected) << c.name;
    EXPECT_EQ(set.SessionCount, static_cast<int>(c.expected.size())) << c.name;
  }
  // The first P1-2 read is the one kept.
  const TControlPointSet set = read_ok(file(session("P1-2", 1) + session("P1-1") + session("P1-2", 2), point("P1")));
  // Sessions[1] is P1-2, and its N of 1 is that of the first P1-2 line, not the later 2.
  EXPECT_DOUBLE_EQ(set.Sessions[1].N, 1);
}

// An ID splits at its last dash into point name and number. With no dash, or a dash only at the
// start as in -5, the whole ID is the name and the number is 1.
TEST(ControlPointReader, SplitsTheIdAtItsLastDash) {
  struct Case {
    const char* id;
    const char* point;
    int session;
  };
  const Case cases[] = {
      {"P7", "P7", 1},     {"A-B-3", "A-B", 3}, {"-5", "-5", 1},
      {"P1-x", "P1", 0},  // no digits after the dash: session 0, which is dropped
  };
  for (const Case& c : cases) {
    const TControlPointSet set = read_ok(file(session(c.id), point(c.point)));
    if (c.session < 1) {
      EXPECT_EQ(set.SessionCount, 0) << c.id;
      continue;
    }
    ASSERT_EQ(set.SessionCount, 1) << c.id;
    EXPECT_EQ(text_of(set.Sessions[0].PointName), c.point) << c.id;
    EXPECT_EQ(set.Sessions[0].Session, c.session) << c.id;
    EXPECT_EQ(set.Sessions[0].PointIndex, 0) << c.id;
  }
}

// Each variance is the sum of squared differences from the point's own value, divided by the
// session count less one, with no square root taken. A point with one session or none gets 0.
TEST(ControlPointReader, VariancesAreSampleVariancesWithoutRoot) {
  // N of 100.01 and 100.03 about a point N of 100: (0.0001 + 0.0009) / 1.
  TControlPointSet set = read_ok(file(session("P1-1", 100.01) + session("P1-2", 100.03), point("P1", 100.0)));
  ASSERT_EQ(set.PointCount, 1);
  EXPECT_NEAR(set.Points[0].VarN, 0.001, 1e-12);
  // Both sessions have E 200 like the point, so E's variance is 0.
  EXPECT_EQ(set.Points[0].VarE, 0);
  set = read_ok(file(session("P1-1", 105), point("P1", 100.0)));
  EXPECT_EQ(set.Points[0].VarN, 0);  // one session
  // A point without sessions keeps a zero count, zero variances and an empty start.
  set = read_ok(file("", point("P1", 100.0)));
  EXPECT_EQ(set.Points[0].SessionCount, 0);
  EXPECT_EQ(set.Points[0].VarN, 0);
  EXPECT_EQ(text_of(set.Points[0].Start), "");
}

TEST(ControlPointReader, EveryCommaSeparatesAField) {
  // An empty field 19 stays empty and field 20 stays field 20.
  std::string line = session("P1-1");
  // Removing VRS01 leaves two adjacent commas, so field 19 is empty while the later fields keep
  // their positions.
  const std::size_t at = line.find("VRS01");
  line.replace(at, 5, "");
  TControlPointSet set = read_ok(file(line, point("P1")));
  ASSERT_EQ(set.SessionCount, 1);
  EXPECT_EQ(text_of(set.Sessions[0].Field19), "");
  EXPECT_EQ(set.Sessions[0].Field20, 7);
  EXPECT_DOUBLE_EQ(set.Sessions[0].HDOP, 0.8);
  // An empty number is 0; empty optional fields are present (0), not absent (-1).
  set = read_ok(file("P1-1,,,,,,,,,,,,,,,,,,,,,\n", point("P1")));
  ASSERT_EQ(set.SessionCount, 1);
  EXPECT_EQ(set.Sessions[0].PDOP, 0);
  EXPECT_EQ(set.Sessions[0].Mode, 0);
  // Twenty-one commas make 22 fields, so HDOP is present and reads 0.
  EXPECT_EQ(set.Sessions[0].HDOP, 0);
}

// A ';' line that is no known key still ends the open block, lines outside any block are ignored,
// and a key after the point block still sets its head text.
TEST(ControlPointReader, ABlockEndsAtTheNextSemicolonLine) {
  const std::string text = ";측번,시작,끝\n" + session("P1-1") + "; a comment ends the block\n" +
                           "this line is outside any block\n" + ";측점 데이타: \n" + point("P1") +
                           ";원점: 서부원점\n";
  const TControlPointSet set = read_ok(text);
  EXPECT_EQ(set.PointCount, 1);
  EXPECT_EQ(set.SessionCount, 1);
  // The origin keeps the space after the colon.
  EXPECT_EQ(text_of(set.Origin), cp949(" 서부원점"));
}

// A session line of fewer than 20 fields, a point line of fewer than seven tokens, or an empty
// line inside either block fails the whole read. The set is cleared, head texts included, and the
// failing line is reported.
TEST(ControlPointReader, ShortOrEmptyBlockLinesFailTheRead) {
  struct Case {
    const char* name;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"session line of 19 fields", file(session("P1-1", 100, 19), point("P1")), 2},
      {"point line of 6 tokens", file(session("P1-1"), "P1 1 2 3 4 5\n"), 4},
      {"blank last line in a point block", file(session("P1-1"), point("P1") + "\n"), 5},
      {"empty line in a session block", ";측번,시작,끝\n\n" + session("P1-1"), 2},
  };
  for (const Case& c : cases) {
    TControlPointSet set;
    set_text(set.Ellipsoid, "old");
    // The ellipsoid line in front shifts every line number by one, hence c.line + 1. It also shows
    // that a head text read before the fault is cleared.
    auto in = test::cp949_stream(";타원체: GRS80\n" + c.text);
    const ReadResult result = read_control_points(in, set);
    EXPECT_EQ(result.status, SurveyStatus::ControlPointReadFailed) << c.name;
    EXPECT_EQ(result.line, c.line + 1) << c.name;
    EXPECT_EQ(text_of(set.Ellipsoid), "") << c.name;
    EXPECT_TRUE(set.Points.empty()) << c.name;
    EXPECT_TRUE(set.Sessions.empty()) << c.name;
    EXPECT_EQ(set.PointCount, 0) << c.name;
  }
}

// A file from which no point is read fails, whatever else was read: sessions without their point
// block (cut off before it, or its key damaged), an empty point block, or nothing at all. The
// failure names the last line, where the points were due.
TEST(ControlPointReader, AFileWithoutPointsFailsTheRead) {
  // head is four lines: the ellipsoid key, the session key and two sessions.
  const std::string sessions = session("P1-1") + session("P1-2");
  const std::string head = ";타원체: GRS80\n;측번,시작,끝\n" + sessions;
  struct Case {
    const char* name;
    std::string text;
    int line;  // the last line read
  };
  // Each expected line is the last line of the text, counting an unterminated final line such as
  // the cut key. The empty file has no line at all and reports NoPoint instead of EndedInside.
  const Case cases[] = {
      {"cut before the point block", head, 4},
      {"cut inside the point block key", head + ";측점 데", 5},
      {"damaged point block key", head + ";측점 데이터: \n" + point("P1"), 6},
      {"empty point block", head + ";측점 데이타: \n", 5},
      {"empty point block, then a comment", head + ";측점 데이타: \n; end\n", 6},
      {"header lines only", ";타원체: GRS80\n;투영: TM\n", 2},
      {"empty file", "", 0},
      {"no control-point file", "P1 2 3\nsomething else\n", 2},
  };
  for (const Case& c : cases) {
    TControlPointSet set;
    set_text(set.Origin, "old");
    auto in = test::cp949_stream(c.text);
    const ReadResult result = read_control_points(in, set);
    EXPECT_EQ(result.status, SurveyStatus::ControlPointReadFailed) << c.name;
    EXPECT_EQ(result.line, c.line) << c.name;
    EXPECT_EQ(result.problem, c.line == 0 ? ReadProblem::NoPoint : ReadProblem::EndedInside) << c.name;
    EXPECT_EQ(text_of(set.Ellipsoid), "") << c.name;
    EXPECT_EQ(text_of(set.Origin), "") << c.name;
    EXPECT_TRUE(set.Sessions.empty()) << c.name;
    EXPECT_EQ(set.SessionCount, 0) << c.name;
  }
  // Points without sessions still read.
  EXPECT_EQ(read_ok(file("", point("P1"))).PointCount, 1);
}

// Session numbers saturate at the int32 maximum, and a second point of the same name gets none of
// its sessions. A 300-byte name is cut to the 32 bytes of PointName, yet its session is still
// kept.
TEST(ControlPointReader, HostileNumbersAndNamesStayHarmless) {
  // A huge session number must not make the reader count up to it.
  TControlPointSet set = read_ok(file(session("P1-2147483647") + session("P1-99999999999999"), point("P1")));
  ASSERT_EQ(set.SessionCount, 1);  // both saturate to the same number
  // Both IDs saturate to 2147483647, so the second is a duplicate and is dropped.
  EXPECT_EQ(set.Sessions[0].Session, 2147483647);
  // A point named twice takes its sessions once.
  set = read_ok(file(session("P1-1") + session("P1-2"), point("P1") + point("P1")));
  EXPECT_EQ(set.SessionCount, 2);
  EXPECT_EQ(set.Points[0].SessionCount, 2);
  EXPECT_EQ(set.Points[1].SessionCount, 0);
  // Over-long texts are cut to their fields.
  set = read_ok(file(session(std::string(300, 'A') + "-1"), point(std::string(300, 'A'))));
  EXPECT_EQ(text_of(set.Points[0].PointName).size(), 32u);
  EXPECT_EQ(set.SessionCount, 1);
}

// A survey of a few thousand points and sessions, generated with every case the ordering meets:
// sessions in shuffled order, gaps and repeats in the session numbers, later duplicates, session
// 0, IDs without a dash or with two, Hangul names, names without a point, a point named twice,
// lines of 20 and of 22 fields. Each line is kept beside the record it must read as.
struct GeneratedSurvey {
  // The full file text: head key, session block, point block.
  std::string text;
  std::vector<TCPData2> sessions;  // every session line, in file order, as read (not yet split)
  std::vector<TCPTail> points;     // every point line, in file order
};

// A fixed seed makes every run build the same survey.
GeneratedSurvey generate_survey(int point_count) {
  std::uint32_t seed = 12345;
  // A linear congruential step; dropping the low eight bits before the modulus avoids their short
  // period.
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  // A number as the file writes it, and the value the reader gets from it.
  const auto number = [](double value, std::string& line, double& field) {
    // Storing the value parsed back from the four-decimal text makes the expected field equal what
    // the reader gets, whatever the rounding.
    const std::string text = format_fixed(value, 4);
    line += text;
    field = read_double(text);
  };
  GeneratedSurvey g;
  std::vector<std::string> names;
  for (int i = 0; i < point_count; ++i) {
    std::string name;
    // Point i takes the name of point i / 2, an earlier one; point 50 takes point 25's name. This
    // test comes first, so such a point gets no Hangul or dashed name of its own.
    if (i % 97 == 50) {
      name = names[static_cast<std::size_t>(i / 2)];  // a point named twice
    } else if (i % 5 == 0) {
      name = cp949("기준") + format_int(i);
    } else if (i % 11 == 0) {
      name = "A-" + format_int(i);  // a dash inside the name
    } else {
      name = "P" + format_int(i);
    }
    names.push_back(name);
    TCPTail& p = g.points.emplace_back();
    set_text(p.PointName, name);
    std::string line = name + " ";
    number(37 + i * 1e-4, line, p.Lat);
    line += " ";
    number(127 + i * 1e-4, line, p.Lon);
    line += " ";
    number(70 + i % 7, line, p.EllHeight);
    line += " ";
    number(453210 + i, line, p.N);
    line += " ";
    number(198765 - i, line, p.E);
    line += " ";
    number(i % 3, line, p.PointValue6);
    g.text += line + "\n";
  }

  struct Planned {
    std::string id;
    int fields;
  };
  std::vector<Planned> planned;
  for (int i = 0; i < point_count; ++i) {
    const std::string& name = names[static_cast<std::size_t>(i)];
    // Every thirteenth point gets one bare ID. If that name holds a dash, as A-143 (143 = 11 * 13)
    // does, the ID splits there to point A, session 143, and links to nothing.
    if (i % 13 == 0) {
      planned.push_back({name, 22});  // no dash: session 1
      continue;
    }
    // Points get one to four numbered sessions. Number 2 is left out when i % 7 == 3, and number 3
    // is always a 20-field line.
    const int rounds = 1 + i % 4;
    for (int r = 1; r <= rounds; ++r) {
      if (i % 7 == 3 && r == 2) continue;  // a gap
      planned.push_back({name + "-" + format_int(r), r == 3 ? 20 : 22});
      if (i % 17 == 0) planned.push_back({name + "-" + format_int(r), 22});  // a later duplicate
    }
    // Both -0 and -x end in session 0 and are dropped; the Q names have no point at all.
    if (i % 19 == 0) planned.push_back({name + "-0", 22});
    if (i % 23 == 0) planned.push_back({name + "-x", 22});
    if (i % 29 == 0) planned.push_back({"Q" + format_int(i) + "-1", 22});  // no such point
  }
  // A Fisher-Yates shuffle: next(i) picks a slot below i to swap with slot i - 1, so sessions
  // reach the file out of order.
  for (std::size_t i = planned.size(); i > 1; --i) {
    std::swap(planned[i - 1], planned[next(static_cast<std::uint32_t>(i))]);
  }

  std::string sessions;
  // k is the line's position after the shuffle, and the field values vary with it so that records
  // differ.
  for (std::size_t k = 0; k < planned.size(); ++k) {
    // The record holds only the line's fields as read; point name, number and point index are left
    // for described_set.
    TCPData2& s = g.sessions.emplace_back();
    const double x = static_cast<double>(k);
    set_text(s.ObsId, planned[k].id);
    set_text(s.Start, "2023-05-01 10:" + format_int(10 + static_cast<int>(k % 50)) + ":00");
    set_text(s.End, "2023-05-02 11:" + format_int(10 + static_cast<int>(k % 40)) + ":00");
    std::string line = planned[k].id + "," + std::string(text_of(s.Start)) + "," + std::string(text_of(s.End)) + ",";
    number(1 + x * 1e-3, line, s.PDOP);
    s.Epochs = 100 + static_cast<int>(k % 100);
    s.Satellites = 5 + static_cast<int>(k % 9);
    line += "," + format_int(s.Epochs) + "," + format_int(s.Satellites) + ",";
    number(0.01 + (k % 10) * 1e-3, line, s.PrecN);
    line += ",";
    number(0.02, line, s.PrecE);
    line += ",";
    number(0.03, line, s.PrecH);
    line += ",";
    number(453210 + x * 0.37, line, s.N);
    line += ",";
    number(198765 - x * 0.21, line, s.E);
    line += ",";
    number(46.1, line, s.Field12);
    line += ",";
    number(37.5, line, s.Lat);
    line += ",";
    number(127.5, line, s.Lon);
    line += ",";
    number(70 + (k % 13) * 0.011, line, s.EllHeight);
    line += ",";
    number(0, line, s.Field16);
    line += ",";
    number(k % 2, line, s.Field17);
    s.Mode = static_cast<int>(k % 6);
    s.Field20 = static_cast<int>(k % 3);
    set_text(s.Field19, k % 4 == 0 ? cp949("기준국") : "VRS01");
    line += "," + format_int(s.Mode) + "," + std::string(text_of(s.Field19)) + "," + format_int(s.Field20);
    if (planned[k].fields == 22) {
      line += ",";
      number(0.8 + (k % 5) * 0.1, line, s.HDOP);
      line += ",";
      number(1.2, line, s.VDOP);
    } else {
      // A 20-field line reads with -1 for both DOPs.
      s.HDOP = s.VDOP = -1;
    }
    sessions += line + "\n";
  }
  // Both keys carry extra text after their usual beginning, which the reader still has to
  // recognise.
  g.text = cp949(";타원체: GRS80\n;측번,시작,끝,PDOP\n") + sessions + cp949(";측점 데이타: 점명\n") + g.text;
  return g;
}

// The set the description of the reader gives, step by step, from the lines as read: split each
// ID at its last dash; for each point in file order (a name listed again takes nothing), the first
// session of each number 1 to m; link each session to the first point of its name, which takes the
// first start and the last end; sample variances about the point's values.
TControlPointSet described_set(const GeneratedSurvey& g) {
  // The ellipsoid is the text after the colon, space included.
  TControlPointSet set;
  set_text(set.Ellipsoid, " GRS80");
  set.Points.assign(g.points.begin(), g.points.end());
  set.PointCount = static_cast<std::int32_t>(set.Points.size());
  // A copy of the lines as read, in which name and number are filled in before ordering.
  std::vector<TCPData2> work = g.sessions;
  std::map<std::string, std::vector<std::size_t>> by_name;  // file order
  for (std::size_t i = 0; i < work.size(); ++i) {
    TCPData2& s = work[i];
    const std::string id(text_of(s.ObsId));
    const std::size_t dash = id.rfind('-');
    // A dash at position 0 counts as no dash, matching the -5 case.
    if (dash == std::string::npos || dash == 0) {
      set_text(s.PointName, id);
      s.Session = 1;
    } else {
      set_text(s.PointName, id.substr(0, dash));
      // The tail goes through read_int; for x it must come out below 1, since the reader drops
      // P1-x.
      s.Session = read_int(id.substr(dash + 1));
    }
    by_name[std::string(text_of(s.PointName))].push_back(i);
  }
  // taken gives a name listed again no sessions.
  std::set<std::string> taken;
  for (const TCPTail& p : set.Points) {
    const std::string name(text_of(p.PointName));
    if (!taken.insert(name).second) continue;
    const std::vector<std::size_t>& group = by_name[name];
    std::int32_t m = 0;
    // m is the highest number read for the name; counting k from 1 leaves out numbers 0 and below.
    for (const std::size_t i : group) m = std::max(m, work[i].Session);
    for (std::int32_t k = 1; k <= m; ++k) {
      // The first line of number k in file order is kept, and later duplicates are never reached.
      for (const std::size_t i : group) {
        if (work[i].Session == k) {
          set.Sessions.push_back(work[i]);
          break;
        }
      }
    }
  }
  set.SessionCount = static_cast<std::int32_t>(set.Sessions.size());
  // Linking runs point by point over the ordered sessions, so each session goes to the first point
  // of its name. Start is copied from its first session, and End is overwritten by each one,
  // ending with the last.
  for (std::size_t j = 0; j < set.Points.size(); ++j) {
    TCPTail& p = set.Points[j];
    double sn = 0, se = 0, sh = 0;
    for (TCPData2& s : set.Sessions) {
      // Already-linked sessions are skipped; this relies on a fresh TCPData2 starting with a
      // negative PointIndex.
      if (s.PointIndex >= 0 || text_of(s.PointName) != text_of(p.PointName)) continue;
      s.PointIndex = static_cast<std::int32_t>(j);
      if (p.SessionCount == 0) std::memcpy(p.Start, s.Start, sizeof p.Start);
      std::memcpy(p.End, s.End, sizeof p.End);
      ++p.SessionCount;
      // Differences are taken from the point's own N, E and height, not from the mean of its
      // sessions.
      sn += (s.N - p.N) * (s.N - p.N);
      se += (s.E - p.E) * (s.E - p.E);
      sh += (s.EllHeight - p.EllHeight) * (s.EllHeight - p.EllHeight);
    }
    const int n = p.SessionCount;
    // With one session or none the divisor would be 0 or negative, so the variance is 0.
    p.VarN = n > 1 ? sn / (n - 1) : 0.0;
    p.VarE = n > 1 ? se / (n - 1) : 0.0;
    p.VarH = n > 1 ? sh / (n - 1) : 0.0;
  }
  return set;
}

// A stream that cannot seek, as a pipe would be: the reader cannot look ahead to size its arrays.
class ForwardOnly : public std::streambuf {
 public:
  // The buffer keeps its own copy and points the get area at it. std::streambuf's default seekoff
  // and seekpos fail every seek, so the reader must read straight through.
  explicit ForwardOnly(const std::string& text) : text_(text) {
    char* begin = text_.data();
    setg(begin, begin, begin + text_.size());
  }

 private:
  // The get area points into this string, so it must live as long as the buffer is read.
  std::string text_;
};

// Reads the generated survey from a seekable string stream and from ForwardOnly, and compares
// every point and session with described_set. Both must match, whether or not the reader can look
// ahead.
TEST(ControlPointReader, AGeneratedSurveyReadsAsItsDescriptionSays) {
  const GeneratedSurvey g = generate_survey(2000);
  const TControlPointSet expected = described_set(g);
  // More than 4000 sessions shows the generator reached its intended scale of about two per point.
  ASSERT_GT(expected.SessionCount, 4000);
  for (const bool seekable : {true, false}) {
    TControlPointSet set;
    ReadResult result;
    if (seekable) {
      std::istringstream in(g.text);
      result = read_control_points(in, set);
    } else {
      ForwardOnly buffer(g.text);
      std::istream in(&buffer);
      result = read_control_points(in, set);
    }
    ASSERT_TRUE(result.ok()) << status_code(result.status) << " at line " << result.line;
    EXPECT_EQ(set.PointCount, expected.PointCount);
    EXPECT_EQ(set.SessionCount, expected.SessionCount);
    EXPECT_EQ(text_of(set.Ellipsoid), text_of(expected.Ellipsoid));
    ASSERT_EQ(set.Points.size(), expected.Points.size());
    ASSERT_EQ(set.Sessions.size(), expected.Sessions.size());
    for (std::size_t j = 0; j < set.Points.size(); ++j) {
      // ASSERT stops at the first differing record and names it.
      ASSERT_EQ(set.Points[j], expected.Points[j]) << "point " << j << " " << text_of(set.Points[j].PointName);
    }
    for (std::size_t k = 0; k < set.Sessions.size(); ++k) {
      ASSERT_EQ(set.Sessions[k], expected.Sessions[k]) << "session " << k << " " << text_of(set.Sessions[k].ObsId);
    }
  }
}

// ReadControlPointFile reads into the shared ControlPointSet and reports failures through the ui.
// A missing file empties the points but keeps the head texts, a good file adds no message, and a
// bad line clears the set and names that line.
TEST(ControlPointReaderFiles, ReportThroughTheUi) {
  ScriptedUi ui;
  ControlPointSet.Clear();
  set_text(ControlPointSet.Ellipsoid, "old");
  // A stale point shows that a failed open still empties Points and PointCount.
  ControlPointSet.Points.resize(1);
  ControlPointSet.PointCount = 1;
  EXPECT_EQ(ReadControlPointFile(test::survey_data("missing.CDF"), ui), SurveyStatus::ControlPointOpenFailed);
  EXPECT_EQ(ui.last_text(),
            test::survey_data("missing.CDF").string() + cp949("\n\n공공기준점 파일 열기 실패 [A0005]\n파일이 없습니다."));
  EXPECT_EQ(ui.records.back().caption, cp949("주의"));
  EXPECT_TRUE(ControlPointSet.Points.empty());
  EXPECT_EQ(ControlPointSet.PointCount, 0);
  EXPECT_EQ(text_of(ControlPointSet.Ellipsoid), "old");

  EXPECT_EQ(ReadControlPointFile(test::survey_data("sample.CDF"), ui), SurveyStatus::Ok);
  EXPECT_EQ(ControlPointSet.SessionCount, 4);
  // Still one record, the warning from the missing file, so the successful read showed nothing.
  EXPECT_EQ(ui.records.size(), 1u);

  test::ScratchDir dir;
  // A session line of five fields, fewer than the 20 the reader needs.
  test::write_bytes(dir / "bad.CDF", cp949(file(session("P1-1", 1, 5), point("P1"))));
  EXPECT_EQ(ReadControlPointFile(dir / "bad.CDF", ui), SurveyStatus::ControlPointReadFailed);
  const std::string headline = (dir / "bad.CDF").string() + cp949("\n\n공공기준점 파일 읽기 실패 [A0006]\n");
  EXPECT_EQ(ui.last_text().substr(0, headline.size()), headline);
  // The detail names the failing line and says the session line has fewer than 20 values.
  EXPECT_NE(ui.last_text().find(cp949("번째 줄: 측번 줄의 값이 20개보다 적습니다.")), std::string::npos) << ui.last_text();
  EXPECT_EQ(ControlPointSet.PointCount, 0);
  // Leaves the shared set empty for later tests.
  ControlPointSet.Clear();
}

}  // namespace
}  // namespace quorvi
