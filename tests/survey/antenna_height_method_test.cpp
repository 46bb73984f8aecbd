// The antenna-height method ("수직" or "사거리") kept by the control-point and status project files.
// It follows the "END" line, where a reader of the files' layout has stopped, so every such reader
// reads a file the same whatever its method; a file that does not name it is vertical.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "survey/control_point_file.h"
#include "survey/fixed_text.h"
#include "survey/status_file.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

using test::lines_of;

LimitTexts limits() { return {"3", "4", "0.05", "0.05", "0.03", "0.05", "Fixed"}; }
VrsHeaderTexts headers() {
  VrsHeaderTexts h;
  for (std::size_t i = 0; i < h.size(); ++i) h[i] = cp949("머리 ") + std::to_string(i);
  h[static_cast<int>(VrsHeaderField::kAntennaHeight)] = "1.500";
  return h;
}

// One project-file kind: its text for a method, and what its reader makes of some bytes (the
// result and the data set written out again, to compare two reads whole).
struct Format {
  const char* name;
  std::function<std::string(AntennaHeightMethod)> text;
  std::function<std::pair<ProjectLoadResult, std::string>(const std::string&)> load;
  const char* old_file;  // a file written before the method was kept
};

std::vector<Format> formats() {
  return {
      {"status",
       [](AntennaHeightMethod method) {
         TMeasurementSet set;
         set.Heads = {TGPSHead{}};
         set.HeadCount = 1;
         TGPSData d;
         d.HeadIndex = 0;
         set_text(d.PointName, cp949("현황1"));
         d.Start = 45047.5;
         set.Observations.push_back(d);
         set.ObservationCount = 1;
         return status_file_text(set, limits(), headers(), method);
       },
       [](const std::string& bytes) {
         std::istringstream in(bytes);
         TMeasurementSet set;
         ProjectLoadResult result = load_status(in, set);
         return std::pair(result, status_file_text(set, LimitTexts{}, VrsHeaderTexts{}));
       },
       "legacy.ZQH"},
      {"control point",
       [](AntennaHeightMethod method) {
         TControlPointSet set;
         TCPTail p;
         set_text(p.PointName, cp949("기준1"));
         p.SessionCount = 1;
         set.Points.push_back(p);
         set.PointCount = 1;
         TCPData2 s;
         s.PointIndex = 0;
         set_text(s.PointName, cp949("기준1"));
         set.Sessions.push_back(s);
         set.SessionCount = 1;
         return control_point_file_text(set, limits(), headers(), method);
       },
       [](const std::string& bytes) {
         std::istringstream in(bytes);
         TControlPointSet set;
         ProjectLoadResult result = load_control_point(in, set);
         return std::pair(result, control_point_file_text(set, LimitTexts{}, VrsHeaderTexts{}));
       },
       "sample_v11.ZQG"},
  };
}

TEST(AntennaHeightMethod, SlantRoundTripsAndOldFilesAreVertical) {
  for (const Format& f : formats()) {
    const std::string vertical = f.text(AntennaHeightMethod::kVertical);
    const std::string slant = f.text(AntennaHeightMethod::kSlant);
    // Vertical adds nothing: the file is laid out as before, ending with "END".
    EXPECT_TRUE(vertical.ends_with("\r\nEND\r\n")) << f.name;
    EXPECT_EQ(f.load(vertical).first.height_method, AntennaHeightMethod::kVertical) << f.name;
    const auto [read, set] = f.load(slant);
    ASSERT_TRUE(read.ok()) << f.name << " " << status_code(read.status);
    EXPECT_EQ(read.height_method, AntennaHeightMethod::kSlant) << f.name;

    const auto old = f.load(test::read_bytes(test::survey_data(f.old_file)));
    ASSERT_TRUE(old.first.ok()) << f.name;
    EXPECT_EQ(old.first.height_method, AntennaHeightMethod::kVertical) << f.name;
  }
}

// A reader of the files' layout reads the header texts and closes the file: the bytes it reads
// are the same in a slant file as in a vertical one, and the method's two lines follow "END". The
// project reader's own view of the slant file is that of the vertical file in everything else.
TEST(AntennaHeightMethod, AReaderOfTheLayoutReadsASlantFileAsBefore) {
  for (const Format& f : formats()) {
    const std::string vertical = f.text(AntennaHeightMethod::kVertical);
    const std::string slant = f.text(AntennaHeightMethod::kSlant);
    ASSERT_TRUE(slant.starts_with(vertical)) << f.name;
    EXPECT_EQ(lines_of(slant.substr(vertical.size())), (std::vector<std::string>{"ANT_HT", cp949("사거리")}))
        << f.name;

    const auto [vertical_read, vertical_set] = f.load(vertical);
    const auto [slant_read, slant_set] = f.load(slant);
    EXPECT_EQ(slant_read.status, vertical_read.status) << f.name;
    EXPECT_EQ(slant_set, vertical_set) << f.name;
    EXPECT_EQ(slant_read.limits, vertical_read.limits) << f.name;
    EXPECT_EQ(slant_read.headers, vertical_read.headers) << f.name;
    EXPECT_EQ(slant_read.headers, headers()) << f.name;
  }
}

// What may follow "END": only the marker (any case) and the word 사거리 make a slant height;
// anything else leaves it vertical and the file loads as it did. (A file that ends after the marker,
// or inside either line, is cut: ReadFailures.ACutInsideTheAntennaHeightMethodIsNamed.)
TEST(AntennaHeightMethod, OnlyTheMarkerAndTheWordMakeItSlant) {
  struct Case {
    const char* name;
    std::string after_end;
    AntennaHeightMethod expected;
  };
  const Case cases[] = {
      {"the marker in lower case", "ant_ht\r\n" + cp949("사거리") + "\r\n", AntennaHeightMethod::kSlant},
      {"the word without its line end", "ANT_HT\r\n" + cp949("사거리"), AntennaHeightMethod::kSlant},
      {"vertical named", "ANT_HT\r\n" + cp949("수직") + "\r\n", AntennaHeightMethod::kVertical},
      {"another word", "ANT_HT\r\nslant\r\n", AntennaHeightMethod::kVertical},
      {"the word with a blank", "ANT_HT\r\n" + cp949("사거리 ") + "\r\n", AntennaHeightMethod::kVertical},
      {"other lines", "MORE\r\n" + cp949("사거리") + "\r\n", AntennaHeightMethod::kVertical},
      {"an empty line", "\r\n", AntennaHeightMethod::kVertical},
  };
  for (const Format& f : formats()) {
    const std::string vertical = f.text(AntennaHeightMethod::kVertical);
    for (const Case& c : cases) {
      const auto [read, set] = f.load(vertical + c.after_end);
      EXPECT_TRUE(read.ok()) << f.name << ": " << c.name;
      EXPECT_EQ(read.height_method, c.expected) << f.name << ": " << c.name;
      EXPECT_EQ(set, f.load(vertical).second) << f.name << ": " << c.name;
    }
    // A file cut inside its header texts hands back no header texts, and no method with them.
    const std::string slant = f.text(AntennaHeightMethod::kSlant);
    const std::size_t end = slant.rfind("END\r\n");
    const auto [cut, set] = f.load(slant.substr(0, end - 4));
    EXPECT_FALSE(cut.headers) << f.name;
    EXPECT_EQ(cut.height_method, AntennaHeightMethod::kVertical) << f.name;
  }
}

}  // namespace
}  // namespace quorvi
