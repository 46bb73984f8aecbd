// LibreOffice as the second reader: what the seven sample workbooks print as. It is the only
// outside check of paper, orientation, margins, repeated rows as printed, pictures and borders
// across merged areas. The samples and their conversions stay in lo-samples/ of the build folder
// for a look; the private LibreOffice profile in lo-profile/.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "reports/reports.h"
#include "report_test_source.h"

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;

std::string find_soffice() {
  for (const char* p : {"/usr/bin/soffice", "/usr/local/bin/soffice", "/usr/lib/libreoffice/program/soffice"}) {
    if (fs::exists(p)) return p;
  }
  return "";
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> f;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    f.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return f;
    start = tab + 1;
  }
}

struct Converted {
  std::map<std::pair<std::string, int>, std::vector<std::string>> page;   // file, sheet
  std::map<std::pair<std::string, int>, std::string> titles;
  std::map<std::pair<std::string, int>, int> merges;
  std::vector<std::vector<std::string>> pictures;
  std::map<std::tuple<std::string, int, std::string>, std::vector<std::string>> styles;  // fill, l, r, t, b
};

TEST(LibreOffice, SevenWorkbooksPrintAsTheFormsSay) {
  const std::string soffice = find_soffice();
  if (soffice.empty()) GTEST_SKIP() << "soffice is not installed: LibreOffice's reading is not checked";

  const fs::path base = fs::current_path();
  const fs::path samples = base / "lo-samples";
  fs::remove_all(samples);
  fs::create_directories(samples);
  FakeForm form;
  fill_all(form);
  std::string files;
  std::map<std::string, XlsDump> dumps;
  for (const auto& [name, write] : kWriters) {
    const std::string path = (samples / (std::string(name) + ".xls")).string();
    ASSERT_EQ(write(form, path, nullptr), 1) << name;
    dumps[name] = dump_xls(path);
    ASSERT_EQ(dumps[name].error, "") << name;
    files += " '" + path + "'";
  }

  const auto [out, status] = run_command("/usr/bin/python3 '" + tools_dir() + "/lo_check.py' '" + soffice + "' '" +
                                         (base / "lo-profile").string() + "' '" + (samples / "xlsx").string() + "'" +
                                         files);
  ASSERT_EQ(status, 0) << out;
  Converted lo;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const auto f = split(line);
    if (f[0] == "PAGE") lo.page[{f[1], std::stoi(f[2])}] = {f[3], f[4], f[5], f[6], f[7], f[8]};
    if (f[0] == "TITLES") lo.titles[{f[1], std::stoi(f[2])}] = f[3];
    if (f[0] == "MERGES") lo.merges[{f[1], std::stoi(f[2])}] = std::stoi(f[3]);
    if (f[0] == "PICTURE") lo.pictures.push_back(f);
    if (f[0] == "STYLE") lo.styles[{f[1], std::stoi(f[2]), f[3]}] = {f[4], f[5], f[6], f[7], f[8]};
  }

  // Paper, orientation and margins (inches, to 0.001).
  struct Page {
    const char* file;
    int sheet;
    const char* orientation;
    double side, top;
  };
  for (const Page& p : {Page{"survey_book", 0, "portrait", 0.709, 0.748}, Page{"elevation_book", 0, "portrait", 0.709, 0.748},
                        Page{"network_rtk", 0, "landscape", 0.709, 0.748}, Page{"single_base_rtk", 0, "landscape", 0.709, 0.748},
                        Page{"control_point_vrs", 0, "landscape", 0, 0.748}, Page{"control_point_vrs", 1, "portrait", 0.374, 0.748},
                        Page{"control_point_vrs", 2, "portrait", 0.374, 0.748}, Page{"survey_point_vrs", 0, "landscape", 0, 0.748},
                        Page{"survey_point_vrs", 1, "portrait", 0.374, 0.748}}) {
    const auto it = lo.page.find({p.file, p.sheet});
    ASSERT_NE(it, lo.page.end()) << p.file << " " << p.sheet;
    const auto& v = it->second;
    EXPECT_EQ(v[0], "9") << p.file << " " << p.sheet;
    EXPECT_EQ(v[1], p.orientation) << p.file << " " << p.sheet;
    EXPECT_NEAR(std::stod(v[2]), p.side, 0.001) << p.file << " " << p.sheet;
    EXPECT_NEAR(std::stod(v[3]), p.side, 0.001) << p.file << " " << p.sheet;
    EXPECT_NEAR(std::stod(v[4]), p.top, 0.001) << p.file << " " << p.sheet;
    EXPECT_NEAR(std::stod(v[5]), p.top, 0.001) << p.file << " " << p.sheet;
  }

  // Rows repeated on every printed page.
  const std::map<std::pair<std::string, int>, std::string> titles = {
      {{"network_rtk", 0}, "$9:$10"},       {{"single_base_rtk", 0}, "$10:$11"},
      {{"control_point_vrs", 0}, "$11:$12"}, {{"control_point_vrs", 1}, "$3:$5"},
      {{"control_point_vrs", 2}, "$1:$2"},   {{"survey_point_vrs", 0}, "$11:$12"},
      {{"survey_point_vrs", 1}, "$3:$5"}};
  EXPECT_EQ(lo.titles, titles);

  // The same merged areas as the first reader found.
  for (const auto& [name, dump] : dumps) {
    for (int s = 0; s < static_cast<int>(dump.sheets.size()); ++s) {
      EXPECT_EQ((lo.merges[{name, s}]), dump.merge_count(s)) << name << " sheet " << s;
    }
  }

  // The two pictures of the elevation book at (1, 1) and (1, 3) with their offsets, inside the
  // row of 213.75 points and inside their merged areas. Rows convert exactly; columns through
  // LibreOffice's own digit width of the default font, so their offsets only roughly.
  ASSERT_EQ(lo.pictures.size(), 2u);
  for (const auto& p : lo.pictures) {
    EXPECT_EQ(p[1], "elevation_book");
    const int col = std::stoi(p[3]);
    EXPECT_TRUE(col == 1 || col == 3) << col;
    EXPECT_EQ(std::stoi(p[5]), 1);                          // from row
    EXPECT_NEAR(std::stod(p[6]), 32, 2);                    // row offset, px
    EXPECT_NEAR(std::stod(p[4]), col == 1 ? 14 : 30, col == 1 ? 6 : 12);  // column offset, px
    EXPECT_EQ(std::stoi(p[8]), 1);                          // to row: still row 1
    EXPECT_LE(std::stoi(p[7]), col == 1 ? 2 : 6);           // to column: inside the area
    EXPECT_NEAR(std::stod(p[10]), 240, 3);                  // height, px
  }

  // Fills: the grey heads and the red failed cell of the VRS record; a neighbour without fill.
  auto style = [&](const char* file, int sheet, const char* cell) {
    const auto it = lo.styles.find({file, sheet, cell});
    return it == lo.styles.end() ? std::vector<std::string>{"", "none", "none", "none", "none"} : it->second;
  };
  EXPECT_EQ(style("control_point_vrs", 0, "A11")[0], "FFC0C0C0");
  EXPECT_EQ(style("control_point_vrs", 0, "A3")[0], "FFC0C0C0");
  EXPECT_EQ(style("control_point_vrs", 0, "E14")[0], "FFFF0000");
  EXPECT_EQ(style("control_point_vrs", 0, "D14")[0], "");
  EXPECT_EQ(style("control_point_vrs", 0, "F14")[0], "");
  EXPECT_EQ(style("survey_point_vrs", 0, "E14")[0], "FFFF0000");
  // A boxed merged area has its right border on its last column.
  EXPECT_EQ(style("survey_book", 0, "F7")[2], "thin");   // "측량구분", columns 3 to 5
  EXPECT_EQ(style("network_rtk", 0, "D3")[2], "thin");   // "측정년월일", columns 0 to 3
  EXPECT_EQ(style("elevation_book", 0, "G4")[2], "medium");  // t5, value-right over 4 to 6
}

}  // namespace
}  // namespace quorvi::test
