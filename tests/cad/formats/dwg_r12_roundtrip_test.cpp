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

}  // namespace
}  // namespace quorvi
