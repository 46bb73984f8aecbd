// Saving a frame's drawing as DXF: the outside reader accepts it, every text style has a name of
// its own, the outcome is reported, and a failed save keeps the previous file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "cad/formats/dxf_test_util.h"
#include "cad/formats/dxf_text_places.h"
#include "frame/frame_test_support.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {
namespace {

using frametest::FrameFixture;

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of the STYLE records of a DXF file.
std::vector<std::string> StyleNames(const std::string& dxf) {
  std::vector<std::string> lines;
  std::istringstream in(dxf);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i] != "  0" || lines[i + 1] != "STYLE") continue;
    for (std::size_t j = i + 2; j + 1 < lines.size() && lines[j] != "  0"; j += 2)
      if (lines[j] == "  2") names.push_back(lines[j + 1]);
  }
  return names;
}

// A survey drawing: points with their names in an added text style, on layers of their own.
void FillPointDrawing(TframePaintBox& f) {
  for (int i = 0; i < 3; ++i) {
    f.AddPoint(0, 0, 1000 + 10 * i, 2000 + 5 * i, 0, "_MeasPts");
    f.AddText(cp949("점") + std::to_string(i + 1), 0, 1001 + 10 * i, 2001 + 5 * i, 0, 1.5, 0, 0, cp949("맑은 고딕"),
              0, 0, "_PtNo");
  }
  f.AddText("STANDARD?", 0, 1000, 1990, 0, 1.5, 0, 0, "STANDARD", 0, 0, "_PtNo");
  f.FitDrawing();
}

TEST(SaveAsDxf, TheOutsideReaderAcceptsItAndStylesHaveTheirOwnNames) {
  FrameFixture fx;
  FillPointDrawing(*fx.frame);
  const std::string path = (fx.folder.dir.path() / "points.dxf").string();
  EXPECT_TRUE(fx.frame->SaveAsDxf(path));
  ASSERT_EQ(fx.ui.records.size(), 1u);
  EXPECT_EQ(fx.ui.records[0].caption, confirmation_caption());
  EXPECT_EQ(fx.ui.records[0].text, path + "\n\n" + cp949("DXF 파일 생성 완료!"));

  const std::vector<std::string> names = StyleNames(ReadFile(path));
  std::set<std::string> folded;
  for (const std::string& n : names) EXPECT_TRUE(folded.insert(ascii_upper(n)).second) << "two styles named " << n;
  EXPECT_TRUE(folded.count(ascii_upper(cp949("맑은 고딕"))));

  const auto result = dxftest::RunValidator(path, {"POINT=3", "TEXT=4", "--text", "점1", "--layer", "_PtNo"});
  if (result.status == 77) GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(result.status, 0) << result.output;
}

// The labels the program writes: the point names (centred above their points), the header texts
// written into a template's layers, and table rows added at the prototype texts' alignment. A
// reader that places a text by either of its points finds it where the frame draws it.
TEST(SaveAsDxf, EveryLabelStandsWhereItIsDrawnByEitherPoint) {
  if (::access(dxftest::kPython, X_OK) != 0) GTEST_SKIP() << dxftest::kPython << " is not available";
  FrameFixture fx;
  for (const char* file : {"Init.dll", "f4d001.dll", "f6d001.dll"}) {
    SCOPED_TRACE(file);
    fx.ui.records.clear();
    fx.Load(file);
    for (int i = 0; i < 3; ++i)
      fx.frame->AddText(cp949("도근") + std::to_string(21 + i), 1, 120.0 + 30 * i, 80.0 + 2.5, 0, 2.5, 0, 0,
                        cp949("맑은 고딕"), 0, 1, "_PtNo");
    for (int i = 0; i < 20; ++i) fx.frame->ReplaceLayerText("A" + format_float("000", i), "", cp949("재측 (도근21 확인측량)"));
    for (int j = 1; j <= 13; ++j) {
      const std::string layer = "B" + format_float("000", j);
      double x = std::nan(""), y = 0, h = 0;
      int hj = 0, vj = 0;
      fx.frame->FindLayerText(layer, "", x, y, h, hj, vj);
      if (std::isnan(x)) continue;
      fx.frame->ReplaceLayerText(layer, "", cp949("확인측량") + std::to_string(j));
      fx.frame->AddText(cp949("재측 (도근21 확인측량)"), hj, x, y - 8, 0, h, 0, vj, cp949("맑은 고딕"), 0, 0, layer);
    }
    fx.frame->FitDrawing();
    const std::string path = (fx.folder.dir.path() / "labels.dxf").string();
    fx.frame->SaveAsDxf(path);
    ASSERT_EQ(fx.ui.records.size(), 1u);
    EXPECT_EQ(fx.ui.records[0].caption, confirmation_caption());
    const dxftest::RunResult r =
        dxftest::RunTextPlaces(*fx.Model(), path, (fx.folder.dir.path() / "boxes.txt").string());
    if (r.status == 77) GTEST_SKIP() << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
  }
}

TEST(SaveAsDxf, AFailedSaveKeepsThePreviousFile) {
  FrameFixture fx;
  FillPointDrawing(*fx.frame);
  const auto folder = fx.folder.dir.path() / "out";
  std::filesystem::create_directory(folder);
  const auto target = folder / "points.dxf";
  { std::ofstream(target, std::ios::binary) << "the previous drawing\r\n"; }
  const std::string before = ReadFile(target);

  // A folder that cannot take the file: without write permission, or (for a user whom permissions
  // do not stop) a file size limit below the drawing's size.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const bool root = ::geteuid() == 0;
  if (root) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
  } else {
    ::chmod(folder.c_str(), 0555);
  }
  const bool saved_file = fx.frame->SaveAsDxf(target.string());
  if (root)
    ::setrlimit(RLIMIT_FSIZE, &saved);
  else
    ::chmod(folder.c_str(), 0755);

  EXPECT_FALSE(saved_file);
  ASSERT_EQ(fx.ui.records.size(), 1u);
  EXPECT_EQ(fx.ui.records[0].caption, warning_caption());
  EXPECT_EQ(fx.ui.records[0].text, target.string() + cp949("\n\nDXF 저장 실패"));  // names the file
  EXPECT_EQ(ReadFile(target), before);
  // Nothing half written is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace quorvi
