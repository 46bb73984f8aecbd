// The head lookup against the search from the first head it replaces: the same head, and the
// first one in order where several match, for every input. The tolerance of TH makes "equal" a
// relation that is not transitive (0 and 0.0008 are one head, 0.0008 and 0.0016 too, 0 and 0.0016
// are not), so the cases put heads inside and just outside it, and around texts that differ only
// in the case of ASCII letters or in CP949 trail bytes that look like letters.
#include "survey/head_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/numbers.h"
#include "survey/cadastral_file.h"
#include "survey/data_sets.h"
#include "survey/fixed_text.h"
#include "survey/measurement_reader.h"

namespace quorvi {
namespace {

// The search the lookup replaces, kept here as the oracle.
std::int32_t linear_find_or_add(RecordArray<TGPSHead>& heads, const TGPSHead& head) {
  for (std::size_t i = 0; i < heads.size(); ++i) {
    if (heads_equal(heads[i], head)) return static_cast<std::int32_t>(i);
  }
  heads.push_back(head);
  return static_cast<std::int32_t>(heads.size()) - 1;
}

// Heads the same to the bit: a TH that is no number is never == itself.
bool same_heads(const RecordArray<TGPSHead>& a, const RecordArray<TGPSHead>& b) {
  const auto same = [](const TGPSHead& x, const TGPSHead& y) {
    return x.Connected == y.Connected && std::bit_cast<std::uint64_t>(x.TH) == std::bit_cast<std::uint64_t>(y.TH) &&
           std::memcmp(x.Ellipsoid, y.Ellipsoid, sizeof x.Ellipsoid) == 0 &&
           std::memcmp(x.Projection, y.Projection, sizeof x.Projection) == 0 &&
           std::memcmp(x.Origin, y.Origin, sizeof x.Origin) == 0 &&
           std::memcmp(x.ConnectionId, y.ConnectionId, sizeof x.ConnectionId) == 0;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

TGPSHead make_head(double th, std::string_view ellipsoid, std::string_view projection = "",
                   std::string_view origin = "", std::string_view connection = "") {
  TGPSHead h;
  h.TH = th;
  set_text(h.Ellipsoid, ellipsoid);
  set_text(h.Projection, projection);
  set_text(h.Origin, origin);
  set_text(h.ConnectionId, connection);
  return h;
}

// Texts equal, different or equal only with ASCII letters folded. 0x81 0x41 and 0x81 0x61 are
// two Hangul syllables whose trail bytes are 'A' and 'a': folding them would merge them.
std::vector<std::string> text_pool() {
  return {"",
          "GRS80",
          "grs80",
          "Grs80",
          "BESSEL",
          "\x81\x41",
          "\x81\x61",
          "\x81\x41"
          "A",
          "\x81\x41"
          "a",
          cp949("중부원점"),
          cp949("중부원점") + "X",
          cp949("중부원점") + "x"};
}

// TH values inside and just outside the tolerance of each other, and those that equal nothing.
std::vector<double> th_pool() {
  const double t = kHeadThTolerance;
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0,
                                -0.0,
                                t,
                                -t,
                                std::nextafter(t, inf),
                                std::nextafter(-t, -inf),
                                10,
                                10.001,
                                10.0011,
                                10.002,
                                10 + t,
                                std::nextafter(10 + t, inf),
                                std::nextafter(10 + t, -inf),
                                10 - t,
                                std::nextafter(10 - t, -inf),
                                9.999,
                                9.9989,
                                1e15,
                                1e15 + 0.001,
                                1e15 + 0.002,
                                9007199254740992.0,  // 2^53: its neighbours are 2 apart
                                9007199254740994.0,
                                1e300,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(),
                                std::numeric_limits<double>::denorm_min(),
                                inf,
                                -inf,
                                std::numeric_limits<double>::quiet_NaN()};
  // Chains 0.0004 apart: each matches its neighbours, not the one after.
  for (int k = -6; k <= 6; ++k) values.push_back(k * 0.0004);
  for (int k = -6; k <= 6; ++k) values.push_back(5 + k * 0.0005);
  return values;
}

TEST(HeadLookup, FindsTheHeadTheSearchFromTheFirstHeadFinds) {
  const std::vector<std::string> texts = text_pool();
  const std::vector<double> ths = th_pool();
  std::mt19937 random(20240526);
  const auto pick_text = [&] { return texts[random() % texts.size()]; };
  const auto random_head = [&] {
    // Mostly one or two text sets, so that many heads share a bucket and differ in TH only.
    if (random() % 4 != 0) return make_head(ths[random() % ths.size()], random() % 2 ? "GRS80" : "grs80", "TM");
    return make_head(ths[random() % ths.size()], pick_text(), pick_text(), pick_text(), pick_text());
  };

  for (int round = 0; round < 8; ++round) {
    // A set may already hold heads that did not come through the rule (a project file keeps what
    // it was given): repeated ones, ones within the tolerance of each other, ones that equal none.
    TMeasurementSet set;
    const int given = round % 2 ? 40 : 0;
    for (int i = 0; i < given; ++i) {
      set.Heads.push_back(i % 5 == 0 && !set.Heads.empty() ? set.Heads[random() % set.Heads.size()] : random_head());
    }
    set.HeadCount = static_cast<std::int32_t>(set.Heads.size());
    RecordArray<TGPSHead> expected = set.Heads;

    HeadLookup lookup(set);
    for (int i = 0; i < 1500; ++i) {
      TGPSHead head = random_head();
      head.Connected = static_cast<std::int32_t>(random() % 3) - 1;  // not compared; the first one stays
      const std::int32_t want = linear_find_or_add(expected, head);
      ASSERT_EQ(lookup.find_or_add(head), want) << "round " << round << ", head " << i << ", TH " << head.TH;
      ASSERT_EQ(set.HeadCount, static_cast<std::int32_t>(set.Heads.size()));
    }
    EXPECT_TRUE(same_heads(set.Heads, expected)) << "round " << round;
  }
}

TEST(HeadLookup, TakesTheFirstOfSeveralMatchingHeadsInOrder) {
  // 0 and 0.0016 are two heads; 0.0008 is within the tolerance of both and goes to the one first
  // in order, whichever TH is smaller.
  const TGPSHead a = make_head(0, "GRS80");
  const TGPSHead b = make_head(0.0016, "GRS80");
  const TGPSHead between = make_head(0.0008, "grs80");
  for (const bool a_first : {true, false}) {
    TMeasurementSet set;
    HeadLookup lookup(set);
    EXPECT_EQ(lookup.find_or_add(a_first ? a : b), 0);
    EXPECT_EQ(lookup.find_or_add(a_first ? b : a), 1);
    EXPECT_EQ(lookup.find_or_add(between), 0) << (a_first ? "0 first" : "0.0016 first");
    EXPECT_EQ(set.HeadCount, 2);
  }
  // A head whose TH is no number equals no head, not even itself.
  TMeasurementSet set;
  HeadLookup lookup(set);
  const TGPSHead nan = make_head(std::numeric_limits<double>::quiet_NaN(), "GRS80");
  EXPECT_EQ(lookup.find_or_add(nan), 0);
  EXPECT_EQ(lookup.find_or_add(nan), 1);
}

// The lines of a measurement file that make the reader's current head equal to head, as far as
// they differ from the current one, followed by one observation.
void append_observation(std::string& text, TGPSHead& current, const TGPSHead& head) {
  if (text_of(head.Ellipsoid) != text_of(current.Ellipsoid)) {
    text += cp949(";타원체:") + std::string(text_of(head.Ellipsoid)) + "\n";  // the value starts at the blank
  }
  if (text_of(head.Projection) != text_of(current.Projection)) {
    text += cp949(";투영:") + std::string(text_of(head.Projection)) + "\n";
  }
  if (text_of(head.Origin) != text_of(current.Origin)) {
    text += cp949(";원점:") + std::string(text_of(head.Origin)) + "\n";
  }
  if (head.Connected == 1 && (current.Connected != 1 || text_of(head.ConnectionId) != text_of(current.ConnectionId))) {
    text += cp949(";접속ID: ") + std::string(text_of(head.ConnectionId)) + "\n";
  }
  if (head.TH != current.TH) text += ";TH " + format_int(static_cast<std::int64_t>(head.TH)) + "\n";
  current = head;
  text += ";LLH 37.1 127.1 70.5 0.5 0.01 0.02 0.03 4 180\n";
  text += ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 - 2023-05-01 10:24:07 0.5\n";
}

TEST(HeadLookup, AMeasurementFileOfManyHeadsMergesAsTheSearchFromTheFirstHead) {
  // Blank-led texts as the header lines give them; the TH of a measurement file is an integer.
  std::vector<std::string> texts;
  for (const std::string& t : text_pool()) texts.push_back(" " + t);
  std::mt19937 random(1103);
  std::string text;
  TGPSHead current;  // the reader's values before the first line
  RecordArray<TGPSHead> expected;
  std::vector<std::int32_t> expected_index;
  for (int i = 0; i < 3000; ++i) {
    TGPSHead head = current;
    // Mostly a new TH (a head per observation, many repeated), now and then other texts.
    head.TH = static_cast<double>(static_cast<int>(random() % 1200) - 100);
    if (random() % 8 == 0) set_text(head.Ellipsoid, texts[random() % texts.size()]);
    if (random() % 16 == 0) set_text(head.Projection, texts[random() % texts.size()]);
    if (random() % 16 == 0) set_text(head.Origin, texts[random() % texts.size()]);
    if (i > 1000 && random() % 16 == 0) {
      head.Connected = 1;
      set_text(head.ConnectionId, texts[random() % texts.size()].substr(1));
    }
    append_observation(text, current, head);
    expected_index.push_back(linear_find_or_add(expected, head));
  }

  std::istringstream in(text);
  TMeasurementSet set;
  const ReadResult result = read_measurement(in, set, MeasurementKind::Status);
  ASSERT_TRUE(result.ok()) << "line " << result.line;
  EXPECT_EQ(set.HeadCount, static_cast<std::int32_t>(expected.size()));
  EXPECT_EQ(set.Heads, expected);
  ASSERT_EQ(set.Observations.size(), expected_index.size());
  for (std::size_t i = 0; i < expected_index.size(); ++i) {
    ASSERT_EQ(set.Observations[i].HeadIndex, expected_index[i]) << "observation " << i;
  }
}

TEST(HeadLookup, AProjectFileOfHeadsInsideAndJustOutsideTheToleranceMergesAsBefore) {
  // THs of four decimals, as the file keeps them: 0.0010 apart is one head, 0.0011 apart two.
  std::vector<double> ths;
  for (int k = 0; k < 400; ++k) ths.push_back(read_double(format_fixed(10 + k * 0.0005, 4)));
  for (int k = 0; k < 200; ++k) ths.push_back(read_double(format_fixed(20 + k * 0.0011, 4)));
  for (int k = 0; k < 200; ++k) ths.push_back(read_double(format_fixed(30 + k * 0.0010, 4)));
  std::mt19937 random(1104);
  std::shuffle(ths.begin(), ths.end(), random);

  TMeasurementSet written;
  const std::vector<std::string> texts = text_pool();
  for (std::size_t i = 0; i < ths.size() * 2; ++i) {
    const std::string& ellipsoid = texts[random() % 4];  // GRS80 in three cases, or empty
    written.Heads.push_back(
        make_head(ths[random() % ths.size()], ellipsoid, "TM", random() % 8 ? "" : texts[random() % texts.size()]));
  }
  written.HeadCount = static_cast<std::int32_t>(written.Heads.size());
  for (std::size_t i = 0; i < written.Heads.size(); ++i) {
    TGPSData& data = written.Observations.emplace_back();
    data.HeadIndex = static_cast<std::int32_t>(i);
  }
  written.ObservationCount = static_cast<std::int32_t>(written.Observations.size());

  RecordArray<TGPSHead> expected;
  std::vector<std::int32_t> expected_index;
  for (const TGPSHead& head : written.Heads) expected_index.push_back(linear_find_or_add(expected, head));
  ASSERT_LT(expected.size(), written.Heads.size());  // some merged
  ASSERT_GT(expected.size(), 500u);                  // and many did not

  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  const HeaderRecords headers{f4, f6, f7, f14};
  std::istringstream in(cadastral_file_text(written, headers));
  TMeasurementSet read;
  const ReadResult result = load_cadastral(in, read, headers);
  ASSERT_TRUE(result.ok()) << "line " << result.line;
  EXPECT_EQ(read.Heads, expected);
  ASSERT_EQ(read.Observations.size(), expected_index.size());
  for (std::size_t i = 0; i < expected_index.size(); ++i) {
    ASSERT_EQ(read.Observations[i].HeadIndex, expected_index[i]) << "observation " << i;
  }
}

}  // namespace
}  // namespace quorvi
