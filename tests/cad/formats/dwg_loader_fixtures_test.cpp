// Whole drawings through the DWG picture: every version the reader reads loads with the header
// values of the CAD program's own DXF export of the same drawing; versions it does not read are
// refused with their message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/model/blocks.h"
#include "cad/model/layouts.h"
#include "cad/model/table_items.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

const std::filesystem::path kDwgDir = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

struct Version {
  const char* file;
  TsgDWGVersion version;
};

class DwgLoaderFixtures : public ::testing::TestWithParam<Version> {};

// The header values the model keeps, against the export's HEADER. (The layouts and their
// entities are compared in dwg_layouts_fixtures_test.cpp.)
TEST_P(DwgLoaderFixtures, HeaderValuesAsExported) {
  const std::filesystem::path dwg = kDwgDir / (std::string(GetParam().file) + ".dwg");
  if (!std::filesystem::exists(dwg)) GTEST_SKIP() << "fixtures absent: " << dwg;

  TsgDWGImage image;
  image.LoadFromFile(dwg.string());
  TsgDWGConverter* conv = image.Converter();
  ASSERT_NE(conv, nullptr);
  EXPECT_FALSE(conv->IsLoading());
  EXPECT_EQ(conv->HeadVar().Version, GetParam().version);

  // The header values the model keeps.
  const TsgHeadVarStruct& hv = conv->HeadVar();
  EXPECT_NEAR(hv.ExtMin.X, -2680430.068109198, 1e-6);
  EXPECT_NEAR(hv.ExtMax.Y, 1053820.515069022, 1e-6);
  EXPECT_EQ(hv.InsUnits, 4);
  EXPECT_DOUBLE_EQ(hv.TextSize, 100.0);
  EXPECT_DOUBLE_EQ(hv.DimProps.Txt, 2.5);
  EXPECT_EQ(hv.TileMode, 1);
  EXPECT_EQ(conv->GetCodePage(), 1252);

  // The current layer, line type and text style by the names of the objects their handles name.
  EXPECT_EQ(ascii_upper(hv.CLayer), ascii_upper(std::string(GetParam().version == acR13 || GetParam().version == acR14
                                                                ? "TAVOLO_3"
                                                                : "Tavolo 3")));
  EXPECT_EQ(ascii_upper(hv.CELType), "BYLAYER");
  EXPECT_EQ(ascii_upper(hv.TextStyle), "STANDARD");
  // Metric: from the measurement section up to 2000 and the template section from 2004; the
  // picture is in millimetres for a metric drawing.
  EXPECT_EQ(hv.Measurement, 1);
  EXPECT_TRUE(image.Millimetres());
}

INSTANTIATE_TEST_SUITE_P(Versions, DwgLoaderFixtures,
                         ::testing::Values(Version{"example_r13", acR13}, Version{"example_r14", acR14},
                                           Version{"example_2000", acR2000}, Version{"example_2004", acR2004},
                                           Version{"example_2007", acR2007}, Version{"example_2010", acR2010}),
                         [](const ::testing::TestParamInfo<Version>& info) { return std::string(info.param.file); });

// The X and Y of a point variable of an export's HEADER ("$LIMMIN"); empty when it has none.
std::vector<double> ExportHeaderPoint(const std::filesystem::path& dxf, const std::string& name) {
  std::ifstream in(dxf, std::ios::binary);
  std::string code, value;
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.erase(s.size() - 1);
    s.erase(0, s.find_first_not_of(' '));
  };
  bool in_var = false;
  std::vector<double> xy;
  while (std::getline(in, code) && std::getline(in, value)) {
    trim(code);
    trim(value);
    if (code == "9") {
      if (in_var) break;
      in_var = value == name;
    } else if (in_var && (code == "10" || code == "20")) {
      xy.push_back(std::stod(value));
    } else if (code == "0" && value == "ENDSEC") {
      break;
    }
  }
  return xy;
}

// The drawing limits come from the drawing, whatever they are: an imperial drawing's 12 by 9 stays
// 12 by 9 rather than turning into an A3 sheet when it is saved again.
TEST(DwgLoader, DrawingLimitsAsExported) {
  std::vector<std::filesystem::path> drawings;
  for (const char* name : {"example_r13", "example_r14", "example_2000", "example_2004", "example_2007", "example_2010"})
    drawings.push_back(kDwgDir / (std::string(name) + ".dwg"));
  for (const char* folder : {"2000", "2007"}) {
    if (!std::filesystem::is_directory(kDwgDir / folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(kDwgDir / folder))
      if (entry.path().extension() == ".dwg") drawings.push_back(entry.path());
  }
  int compared = 0;
  bool other_than_a3 = false;
  for (const std::filesystem::path& dwg : drawings) {
    std::filesystem::path dxf = dwg;
    dxf.replace_extension(".dxf");
    if (!std::filesystem::exists(dwg) || !std::filesystem::exists(dxf)) continue;
    SCOPED_TRACE(dwg.string());
    const std::vector<double> lo = ExportHeaderPoint(dxf, "$LIMMIN");
    const std::vector<double> hi = ExportHeaderPoint(dxf, "$LIMMAX");
    ASSERT_EQ(lo.size(), 2u);
    ASSERT_EQ(hi.size(), 2u);
    TsgDWGImage image;
    image.LoadFromFile(dwg.string());
    ASSERT_NE(image.Converter(), nullptr);
    const TsgHeadVarStruct& hv = image.Converter()->HeadVar();
    EXPECT_DOUBLE_EQ(hv.LimMin.X, lo[0]);
    EXPECT_DOUBLE_EQ(hv.LimMin.Y, lo[1]);
    EXPECT_DOUBLE_EQ(hv.LimMax.X, hi[0]);
    EXPECT_DOUBLE_EQ(hv.LimMax.Y, hi[1]);
    other_than_a3 = other_than_a3 || hi[0] != 420.0;
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "fixtures absent: " << kDwgDir;
  EXPECT_TRUE(other_than_a3) << "no drawing whose limits differ from the model's default";
}

std::uint32_t LE32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
  return v;
}

// The file offset of the section a locator record of a 2000 drawing names; 0 when there is none.
std::size_t SectionOffset(const std::string& bytes, std::uint8_t record) {
  for (std::uint32_t i = 0; i < LE32(bytes, 0x15); ++i) {
    const std::size_t loc = 25 + 9 * static_cast<std::size_t>(i);
    if (static_cast<std::uint8_t>(bytes.at(loc)) == record) return LE32(bytes, loc + 1);
  }
  return 0;
}

// Without its classes the drawing's lightweight polylines, wipeouts, table and proxies would be
// gone while it looks whole: a damaged classes sentinel fails the load by name.
TEST(DwgLoader, DrawingWithoutClassesSentinelFailsToLoad) {
  const std::filesystem::path path = kDwgDir / "example_2000.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t classes = SectionOffset(bytes, 1);
  ASSERT_NE(classes, 0u);
  bytes[classes] ^= 0x55;  // the first byte of the sentinel
  std::istringstream damaged(bytes);
  TsgDWGImage image;
  try {
    image.LoadFromStream(damaged);
    ADD_FAILURE() << "loaded";
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "DWG classes section is corrupted");
  }
}

// The same drawing saved as imperial: its ISOLINES stays 4, and it is not in millimetres.
TEST(DwgLoader, ImperialDrawingIsNotInMillimetres) {
  const std::filesystem::path path = kDwgDir / "example_2000.dwg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t measurement = SectionOffset(bytes, 4);
  ASSERT_NE(measurement, 0u);
  ASSERT_NE(LE32(bytes, measurement), 0u) << "metric as saved";
  bytes.replace(measurement, 4, std::string(4, '\0'));
  std::istringstream imperial(bytes);
  TsgDWGImage image;
  image.LoadFromStream(imperial);
  EXPECT_EQ(image.Converter()->HeadVar().Measurement, 0);
  EXPECT_FALSE(image.Millimetres());
}

TEST(DwgLoader, NewerVersionsAreRefusedBeforeAnythingIsRead) {
  for (const char* name : {"example_2013.dwg", "example_2018.dwg"}) {
    const std::filesystem::path path = kDwgDir / name;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    std::ifstream in(path, std::ios::binary);
    char head[7] = {};
    in.read(head, 6);
    in.seekg(0);
    TsgDWGImage image;
    try {
      image.LoadFromStream(in);
      ADD_FAILURE() << name << " was read";
    } catch (const EdwgError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Unsupported new DWG version ID: \"") + head + "\"");
    }
    EXPECT_EQ(image.Converter(), nullptr);  // no model was made for it
  }
}

}  // namespace
}  // namespace quorvi
