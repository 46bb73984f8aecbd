// Survey files cut short at every byte, as a copy that stopped or a full disk leaves them. A cut
// file either fails to load or loads whole (what the whole file gives). The field files
// (measurement and control-point files) have no end marker, so a cut between two records is a
// shorter file like any other: it may load the whole records before the cut, each as the whole
// file has it. Never a shortened text, a zeroed value or an empty set reported as a good read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "survey/cadastral_file.h"
#include "survey/control_point_file.h"
#include "survey/control_point_reader.h"
#include "survey/fixed_text.h"
#include "survey/measurement_reader.h"
#include "survey/status_file.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

enum class Outcome {
  Fails,
  LoadsWhole,
  LoadsEarlierRecords,  // the whole records before the cut, each as in the whole file
  LoadsEmpty,           // nothing, reported as a good read
  LoadsDamaged,         // something else reported as a good read
};

const char* name_of(Outcome outcome) {
  switch (outcome) {
    case Outcome::Fails:
      return "fails";
    case Outcome::LoadsWhole:
      return "loads whole";
    case Outcome::LoadsEarlierRecords:
      return "loads the records before the cut";
    case Outcome::LoadsEmpty:
      return "loads an empty set";
    case Outcome::LoadsDamaged:
      return "loads damaged records";
  }
  return "?";
}

template <class A, class B>
bool starts_with_records(const A& part, const B& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// What each cut of a file gives.
struct Table {
  std::string file;
  std::string bytes;
  std::vector<Outcome> outcome;  // for each cut: the first `at` bytes kept
};

Table cut_at_every_byte(std::string file, std::string bytes,
                        const std::function<Outcome(const std::string&)>& load) {
  Table table{std::move(file), std::move(bytes), {}};
  for (std::size_t at = 0; at < table.bytes.size(); ++at) table.outcome.push_back(load(table.bytes.substr(0, at)));
  return table;
}

// The cuts whose outcome the rule refuses (the first ten), with the text before them.
std::string refused(const Table& table, const std::function<bool(std::size_t at, Outcome)>& allowed) {
  std::string out;
  int shown = 0;
  for (std::size_t at = 0; at < table.outcome.size(); ++at) {
    if (allowed(at, table.outcome[at])) continue;
    if (++shown > 10) {
      out += "...\n";
      break;
    }
    const std::size_t from = at < 24 ? 0 : at - 24;
    out += table.file + " cut at " + std::to_string(at) + " " + name_of(table.outcome[at]) + ": ..." +
           to_utf8(table.bytes.substr(from, at - from)) + "|\n";
  }
  return out;
}

// A cut at a line end, before or after it: the lines before the cut are whole.
bool at_line_end(const std::string& bytes, std::size_t at) {
  return (at > 0 && bytes[at - 1] == '\n') || bytes[at] == '\r' || bytes[at] == '\n';
}

bool whole_or_fails(std::size_t, Outcome outcome) {
  return outcome == Outcome::Fails || outcome == Outcome::LoadsWhole;
}

std::string sample(std::string_view name) { return test::read_bytes(test::survey_data(name)); }

// ---- measurement files -------------------------------------------------------------------------

Outcome load_measurement(const std::string& bytes, const TMeasurementSet& whole) {
  TMeasurementSet set;
  std::istringstream in(bytes);
  if (!read_measurement(in, set, MeasurementKind::Cadastral).ok()) return Outcome::Fails;
  if (set.Heads == whole.Heads && set.Observations == whole.Observations) return Outcome::LoadsWhole;
  if (set.Observations.empty()) return Outcome::LoadsEmpty;
  if (starts_with_records(set.Heads, whole.Heads) && starts_with_records(set.Observations, whole.Observations)) {
    return Outcome::LoadsEarlierRecords;
  }
  return Outcome::LoadsDamaged;
}

TEST(DamagedFiles, AMeasurementFileCutAnywhereLosesNoPartOfARecord) {
  const std::string bytes = sample("sample.ELT");
  TMeasurementSet whole;
  std::istringstream in(bytes);
  ASSERT_TRUE(read_measurement(in, whole, MeasurementKind::Cadastral).ok());
  ASSERT_EQ(whole.Observations.size(), 3u);
  const Table table =
      cut_at_every_byte("sample.ELT", bytes, [&](const std::string& b) { return load_measurement(b, whole); });
  // A file cut before its first observation is whole reads as an empty set without error (an LLH
  // line that ends a file gives no observation). A last HDOP line without a line end is read, so a
  // cut inside its last number, the value the program only keeps and saves, cannot be told from a
  // file whose last line has no line end: that number alone may come out shorter.
  const std::size_t first_whole = bytes.find('\n', bytes.find(";HDOP ")) + 1;
  const auto inside_last_number_of_hdop_line = [&](std::size_t at) {
    const std::size_t line = bytes.rfind('\n', at - 1) + 1;
    const std::size_t end = bytes.find_first_of("\r\n", at);
    return at > 0 && bytes.compare(line, 6, ";HDOP ") == 0 && bytes[at - 1] != ' ' &&
           bytes.find(' ', at) > end;
  };
  EXPECT_EQ(refused(table,
                    [&](std::size_t at, Outcome outcome) {
                      return whole_or_fails(at, outcome) || outcome == Outcome::LoadsEarlierRecords ||
                             (outcome == Outcome::LoadsEmpty && at < first_whole) ||
                             (outcome == Outcome::LoadsDamaged && inside_last_number_of_hdop_line(at));
                    }),
            "");
  // The cut inside the last observation's HDOP key leaves the two observations before it.
  const std::size_t last_key = bytes.rfind(";HDOP ");
  for (std::size_t at = last_key; at < last_key + 6; ++at) {
    EXPECT_EQ(std::string(name_of(table.outcome[at])), name_of(Outcome::LoadsEarlierRecords)) << at;
  }
}

// ---- control-point files -----------------------------------------------------------------------

Outcome load_control_points(const std::string& bytes, const TControlPointSet& whole) {
  TControlPointSet set;
  std::istringstream in(bytes);
  if (!read_control_points(in, set).ok()) return Outcome::Fails;
  if (set.Points == whole.Points && set.Sessions == whole.Sessions && text_of(set.Origin) == text_of(whole.Origin)) {
    return Outcome::LoadsWhole;
  }
  if (set.Points.empty()) return Outcome::LoadsEmpty;
  if (starts_with_records(set.Points, whole.Points) && starts_with_records(set.Sessions, whole.Sessions)) {
    return Outcome::LoadsEarlierRecords;
  }
  return Outcome::LoadsDamaged;
}

TEST(DamagedFiles, AControlPointFileCutAnywhereFailsOrLoadsWholePoints) {
  const std::string bytes = sample("sample.CDF");
  TControlPointSet whole;
  std::istringstream in(bytes);
  ASSERT_TRUE(read_control_points(in, whole).ok());
  ASSERT_EQ(whole.Points.size(), 2u);
  const Table table =
      cut_at_every_byte("sample.CDF", bytes, [&](const std::string& b) { return load_control_points(b, whole); });
  // Only a cut at the end of a point line leaves a shorter file that reads as such: the points
  // before it, with all their sessions. Every cut before the point block fails.
  EXPECT_EQ(refused(table,
                    [&](std::size_t at, Outcome outcome) {
                      return whole_or_fails(at, outcome) ||
                             (outcome == Outcome::LoadsEarlierRecords && at_line_end(bytes, at));
                    }),
            "");
  const std::size_t point_block = bytes.find(cp949(";측점 데이타: "));
  for (std::size_t at = 0; at < point_block; ++at) {
    ASSERT_EQ(std::string(name_of(table.outcome[at])), name_of(Outcome::Fails)) << at;
  }
}

// ---- project files -----------------------------------------------------------------------------

LimitTexts some_limits() { return {"3", "4", "0.05", "0.05", "0.03", "0.05", "Fixed"}; }
VrsHeaderTexts some_headers() {
  VrsHeaderTexts headers;
  for (std::size_t i = 0; i < headers.size(); ++i) headers[i] = cp949("머리글 ") + std::to_string(i);
  return headers;
}

Outcome load_control_point_project(const std::string& bytes, const TControlPointSet& whole,
                                   const ProjectLoadResult& texts) {
  TControlPointSet set;
  std::istringstream in(bytes);
  const ProjectLoadResult result = load_control_point(in, set);
  if (!result.ok()) return Outcome::Fails;
  if (set.Points == whole.Points && set.Sessions == whole.Sessions && text_of(set.Origin) == text_of(whole.Origin) &&
      result.limits == texts.limits && result.headers == texts.headers) {
    return Outcome::LoadsWhole;
  }
  return set.Points.empty() && set.Sessions.empty() ? Outcome::LoadsEmpty : Outcome::LoadsDamaged;
}

Outcome load_status_project(const std::string& bytes, const TMeasurementSet& whole, const ProjectLoadResult& texts) {
  TMeasurementSet set;
  std::istringstream in(bytes);
  const ProjectLoadResult result = load_status(in, set);
  if (!result.ok()) return Outcome::Fails;
  if (set.Heads == whole.Heads && set.Observations == whole.Observations && result.limits == texts.limits &&
      result.headers == texts.headers) {
    return Outcome::LoadsWhole;
  }
  return set.Observations.empty() ? Outcome::LoadsEmpty : Outcome::LoadsDamaged;
}

struct CadastralHeaders {
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  HeaderRecords records() { return HeaderRecords{f4, f6, f7, f14}; }
  bool operator==(const CadastralHeaders&) const = default;
};

Outcome load_cadastral_project(const std::string& bytes, const TMeasurementSet& whole,
                               const CadastralHeaders& whole_headers) {
  TMeasurementSet set;
  CadastralHeaders headers;
  std::istringstream in(bytes);
  if (!load_cadastral(in, set, headers.records()).ok()) return Outcome::Fails;
  if (set.Heads == whole.Heads && set.Observations == whole.Observations && headers == whole_headers) {
    return Outcome::LoadsWhole;
  }
  return set.Observations.empty() ? Outcome::LoadsEmpty : Outcome::LoadsDamaged;
}

// The program's own saves of the samples, every header text filled, and the samples of older
// saves: each ends with a text that a cut can shorten.
TEST(DamagedFiles, AProjectFileCutAnywhereFailsOrLoadsWhole) {
  TMeasurementSet measured;
  {
    std::istringstream in(sample("sample.ELT"));
    ASSERT_TRUE(read_measurement(in, measured, MeasurementKind::Status).ok());
  }
  TControlPointSet control_points;
  {
    std::istringstream in(sample("sample.CDF"));
    ASSERT_TRUE(read_control_points(in, control_points).ok());
  }
  CadastralHeaders cadastral_headers;
  {
    cadastral_headers.f4.Count = 9;
    for (std::string& t : cadastral_headers.f4.Inputs) t = cp949("입력");
    for (std::string& t : cadastral_headers.f4.Texts) t = cp949("문구");
    cadastral_headers.f6.Count = 8;
    for (std::string& t : cadastral_headers.f6.Texts) t = cp949("망 문구");
    cadastral_headers.f7.Count = 13;
    for (std::string& t : cadastral_headers.f7.Inputs) t = "7";
    cadastral_headers.f14.Count = 43;
    for (std::size_t i = 0; i < 43; ++i) cadastral_headers.f14.Texts[i] = cp949("표고 ") + std::to_string(i);
  }

  struct File {
    std::string name;
    std::string bytes;
  };
  std::vector<Table> tables;
  const auto control_point_tables = [&](const File& file) {
    TControlPointSet whole;
    std::istringstream in(file.bytes);
    const ProjectLoadResult texts = load_control_point(in, whole);
    ASSERT_TRUE(texts.ok()) << file.name;
    tables.push_back(cut_at_every_byte(file.name, file.bytes, [&](const std::string& b) {
      return load_control_point_project(b, whole, texts);
    }));
  };
  const auto status_tables = [&](const File& file) {
    TMeasurementSet whole;
    std::istringstream in(file.bytes);
    const ProjectLoadResult texts = load_status(in, whole);
    ASSERT_TRUE(texts.ok()) << file.name;
    tables.push_back(cut_at_every_byte(file.name, file.bytes,
                                       [&](const std::string& b) { return load_status_project(b, whole, texts); }));
  };
  const auto cadastral_tables = [&](const File& file) {
    TMeasurementSet whole;
    CadastralHeaders headers;
    std::istringstream in(file.bytes);
    ASSERT_TRUE(load_cadastral(in, whole, headers.records()).ok()) << file.name;
    tables.push_back(cut_at_every_byte(file.name, file.bytes, [&](const std::string& b) {
      return load_cadastral_project(b, whole, headers);
    }));
  };
  control_point_tables({"sample_v11.ZQG", sample("sample_v11.ZQG")});
  control_point_tables({"saved.ZQG", control_point_file_text(control_points, some_limits(), some_headers())});
  status_tables({"legacy.ZQH", sample("legacy.ZQH")});
  status_tables({"saved.ZQH", status_file_text(measured, some_limits(), some_headers())});
  cadastral_tables({"legacy.ZQJ", sample("legacy.ZQJ")});
  cadastral_tables({"saved.ZQJ", cadastral_file_text(measured, cadastral_headers.records())});

  for (const Table& table : tables) {
    EXPECT_EQ(refused(table, whole_or_fails), "");
    // Only the line end of the last line may go: the whole "END" line ends the other two, while
    // the last line of a cadastral file is a text that only its line end shows whole (a cut
    // between its CR and LF keeps it).
    const bool cadastral = table.file.ends_with(".ZQJ");
    const std::size_t whole_from = table.bytes.size() - (cadastral ? 1 : 2);
    for (std::size_t at = 0; at < table.outcome.size(); ++at) {
      EXPECT_EQ(table.outcome[at] == Outcome::LoadsWhole, at >= whole_from) << table.file << " cut at " << at;
    }
  }
}

}  // namespace
}  // namespace quorvi
