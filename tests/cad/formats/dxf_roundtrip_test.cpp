// Real drawings through the whole way a user takes them: each example DWG of every version loaded,
// saved as DXF, opened by the outside reader (no audit error or fix) and compared with the CAD
// program's own DXF export beside it: every entity of every layout by handle, kind and layer, every
// dimension's type, the layouts and $DWGCODEPAGE. The differences that cannot be avoided yet are
// one table, in compare_dxf.py.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/formats/dxf_test_util.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/layouts.h"
#include "platform/numbers.h"

namespace quorvi {
namespace {

const std::filesystem::path kDwgDir = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

// The model's kinds that the writer writes as something else, named as compare_dxf.py knows them.
const char* HeldAs(TsgDXFEntity* e) {
  switch (e->GetEntType() & 0x7F) {
    case ceProxy: return "PROXY";
    case ceRegion: return "REGION";
    case ceBody: return "BODY";
    case ce3DSolid: return "3DSOLID";
    case ceACADTable: return "ACADTABLE";
    default: return nullptr;
  }
}

class DxfRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(DxfRoundTrip, KeepsTheDrawingTheCadProgramExported) {
  const std::filesystem::path dwg = kDwgDir / (std::string(GetParam()) + ".dwg");
  const std::filesystem::path oracle = kDwgDir / (std::string(GetParam()) + ".dxf");
  if (!std::filesystem::exists(dwg) || !std::filesystem::exists(oracle)) GTEST_SKIP() << "fixtures absent: " << dwg;
  if (::access(dxftest::kPython, X_OK) != 0) GTEST_SKIP() << dxftest::kPython << " is not available";

  TsgDWGImage image;
  image.LoadFromFile(dwg.string());
  TsgDWGConverter* conv = image.Converter();
  ASSERT_NE(conv, nullptr);
  TsgDXFPictureData picture(conv);
  picture.Extents = image.Extents();
  picture.Millimetres = image.Millimetres();
  dxftest::TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string path = dir / "saved.dxf";
  TsgCADtoDXF(&picture).SaveToFile(path);

  const std::string codepage = "ANSI_" + format_int(conv->GetCodePage());
  const dxftest::RunResult valid = dxftest::RunValidator(path, {"--codepage", codepage});
  if (valid.status == 77) GTEST_SKIP() << valid.output;
  EXPECT_EQ(valid.status, 0) << valid.output;

  std::vector<std::string> args{dxftest::kPython, dxftest::ScriptPath("compare_dxf.py"), path, oracle.string()};
  for (std::int32_t i = 0; i < conv->GetLayoutsCount(); ++i) {
    TsgDXFBlock* space = conv->GetLayout(i)->SpaceBlockIfAny();
    if (space == nullptr) continue;
    for (TsgDXFEntity* e : space->Children()) {
      if (const char* kind = HeldAs(e)) {
        args.push_back("--held");
        args.push_back(dxftest::HexHandle(e->GetHandle()) + "=" + kind);
      }
    }
  }
  const dxftest::RunResult same = dxftest::RunProgram(args);
  EXPECT_EQ(same.status, 0) << same.output;
  // How much of the export the drawing kept, for the log.
  if (const std::size_t at = same.output.rfind("kept"); at != std::string::npos) std::cout << same.output.substr(at);
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfRoundTrip,
                         ::testing::Values("example_r13", "example_r14", "example_2000", "example_2004", "example_2007",
                                           "example_2010"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace quorvi
