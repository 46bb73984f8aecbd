// A real R12 drawing read and saved again as DXF: the outside reader (ezdxf, run by the system's
// Python) opens the saved file without audit errors and finds the drawing's entities, texts and
// blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dxf/dxf_picture.h"
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/formats/dxf_test_util.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using dxftest::RunResult;
using dxftest::RunValidator;

TEST(Dwg12RoundTrip, SavedDrawingPassesTheOutsideReader) {
  const fs::path dwg = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg" / "r11" / "entities-3d.dwg";
  if (!fs::exists(dwg)) GTEST_SKIP() << "fixture absent: " << dwg;
  TsgDWGImage image;
  image.LoadFromFile(dwg.string());
  ASSERT_NE(image.Converter(), nullptr);

  std::string dir = (fs::temp_directory_path() / "quorvi_r12_XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string out = dir + "/entities.dxf";
  TsgDXFPictureData picture(image.Converter());
  picture.Extents = image.Extents();
  TsgCADtoDXF writer(&picture);
  writer.SaveToFile(out);

  const RunResult r = RunValidator(out, {"POINT=1", "LINE=1", "ARC=1", "CIRCLE=1",
                                  "TEXT=1", "TRACE=1", "INSERT=2", "SOLID=1", "ATTDEF=1", "POLYLINE=1",
                                  "DIMENSION=1", "3DFACE=1", "--text", "FOO", "--text", "4", "--block",
                                  "BLOCK1", "--block", "BLOCK2"});
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (r.status == 77) GTEST_SKIP() << "ezdxf is not available";
  EXPECT_EQ(r.status, 0) << r.output;
}

// Every text of a real R12 drawing saved again stands where the CAD program's own export puts it:
// the same justification, group 10 and group 11 (compare_dxf.py states the tolerance).
class Dwg12TextPlaces : public ::testing::TestWithParam<const char*> {};

TEST_P(Dwg12TextPlaces, MatchTheCadProgramsExport) {
  const fs::path base = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg" / GetParam();
  const fs::path dwg = base.string() + ".dwg";
  const fs::path oracle = base.string() + ".dxf";
  if (!fs::exists(dwg) || !fs::exists(oracle)) GTEST_SKIP() << "fixture absent: " << dwg;
  if (::access(dxftest::kPython, X_OK) != 0) GTEST_SKIP() << dxftest::kPython << " is not available";
  TsgDWGImage image;
  image.LoadFromFile(dwg.string());
  ASSERT_NE(image.Converter(), nullptr);
  dxftest::TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string out = dir / "saved.dxf";
  TsgDXFPictureData picture(image.Converter());
  picture.Extents = image.Extents();
  TsgCADtoDXF(&picture).SaveToFile(out);
  const RunResult r = dxftest::RunProgram(
      {dxftest::kPython, dxftest::ScriptPath("compare_dxf.py"), out, oracle.string(), "--texts-only"});
  if (r.status == 77) GTEST_SKIP() << r.output;
  EXPECT_EQ(r.status, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Dwg12TextPlaces,
                         ::testing::Values("r9/entities", "r10/entities", "r11/entities-2d", "r11/entities-3d",
                                           "r2.6/entities"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '/' || c == '.' || c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace quorvi
