// The annotation kinds of real drawings (dimensions, hatches, wipeouts, multilines, solids, table
// entities and proxies) against the CAD program's own DXF export of the same drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/model/acis.h"
#include "cad/model/blocks.h"
#include "cad/model/dimensions.h"
#include "cad/model/hatches.h"
#include "cad/model/images.h"
#include "cad/model/layouts.h"
#include "cad/model/multilines.h"
#include "cad/model/proxy.h"
#include "cad/model/table_inserts.h"
#include "cad/model/table_items.h"

namespace quorvi {
namespace {

const std::filesystem::path kDwgDir = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

using Pairs = std::vector<std::pair<int, std::string>>;

struct OracleEntity {
  std::string kind;
  Pairs pairs;
  // The value of the first group `code`, empty when there is none.
  std::string Get(int code, int nth = 0) const {
    // Counts `nth` down on each match, so Get(14, 2) returns the third group 14 value in file
    // order; a group that occurs fewer times gives the empty string.
    for (const auto& [c, v] : pairs)
      if (c == code && nth-- == 0) return v;
    return {};
  }
  // std::stod throws on the empty string, so a group the export lacks fails the test instead of
  // reading as zero.
  double Real(int code, int nth = 0) const { return std::stod(Get(code, nth)); }
  int Count(int code) const {
    int n = 0;
    for (const auto& p : pairs) n += p.first == code;
    return n;
  }
  // Reads X from `code`, Y from code + 10 and Z from code + 20; for example, Point(10) takes
  // groups 10, 20 and 30. A missing Z group reads as 0 so that 2D exports still compare.
  TFPoint Point(int code) const { return TFPoint{Real(code), Real(code + 10), Get(code + 20).empty() ? 0.0 : Real(code + 20)}; }
};

// The entities of the ENTITIES section by handle, with all their group pairs.
std::map<std::uint64_t, OracleEntity> ReadOracle(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Group codes and values come padded, for example "  0" with a trailing CR, so both lines are
  // stripped before std::stoi and comparison.
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
  };
  std::map<std::uint64_t, OracleEntity> out;
  std::string code, value;
  bool inEntities = false;
  std::string previous;
  OracleEntity current;
  std::uint64_t handle = 0;
  auto flush = [&] {
    if (handle != 0) out[handle] = current;
    handle = 0;
  };
  // A DXF file alternates code lines and value lines; a file with an odd line count ends the loop
  // at the unpaired line.
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::stoi(trim(code));
    const std::string v = trim(value);
    // A group 2 directly after "0 SECTION" names the section, and ENTITIES stays on until the next
    // such name. The SECTION and ENDSEC markers in between become entries without a handle.
    if (c == 2 && previous == "SECTION") inEntities = v == "ENTITIES";
    // Keeps the value of the immediately preceding pair only when it was a group 0, so a later
    // group 2 does not count as a section name.
    previous = c == 0 ? v : std::string();
    if (!inEntities) continue;
    if (c == 0) {
      // flush stores only entries that got a group 5, which drops the ENDSEC and SECTION
      // pseudo-entries.
      flush();
      current = OracleEntity{v, {}};
      continue;
    }
    // Only the first group 5 is the handle, read as hex (for example, "1A" is 26). The pair itself
    // is still kept, which is why Get(5) works in the trace.
    if (c == 5 && handle == 0) handle = std::stoull(v, nullptr, 16);
    current.pairs.emplace_back(c, v);
  }
  // The last entity before the end of the file has no following group 0 to flush it.
  flush();
  return out;
}

void ExpectPoint(const TFPoint& got, const TFPoint& want, const char* what) {
  EXPECT_NEAR(got.X, want.X, 1e-9) << what;
  EXPECT_NEAR(got.Y, want.Y, 1e-9) << what;
  EXPECT_NEAR(got.Z, want.Z, 1e-9) << what;
}

class DwgAnnotationFixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(DwgAnnotationFixtures, AnnotationKindsMatchTheExport) {
  const std::filesystem::path dwg = kDwgDir / (std::string(GetParam()) + ".dwg");
  const std::filesystem::path dxf = kDwgDir / (std::string(GetParam()) + ".dxf");
  if (!std::filesystem::exists(dwg) || !std::filesystem::exists(dxf)) GTEST_SKIP() << "fixtures absent: " << dwg;
  TsgDWGImage image;
  image.LoadFromFile(dwg.string());
  TsgDWGConverter* conv = image.Converter();
  ASSERT_NE(conv, nullptr);
  // Loaded entities by handle from the space blocks of the first two layouts; a layout without a
  // space block adds nothing.
  std::map<std::uint64_t, TsgDXFEntity*> model;
  for (int l = 0; l < 2; ++l)
    if (TsgDXFBlock* space = conv->GetLayout(l)->SpaceBlockIfAny())
      for (TsgDXFEntity* e : space->Children()) model[e->GetHandle()] = e;

  std::map<std::string, int> checked;
  for (const auto& [handle, want] : ReadOracle(dxf)) {
    auto it = model.find(handle);
    // Export entities that have no loaded counterpart are neither checked nor counted.
    if (it == model.end()) continue;  // the loader's own test reports missing entities
    TsgDXFEntity* e = it->second;
    SCOPED_TRACE("handle " + want.Get(5) + " " + want.kind);
    if (want.kind == "DIMENSION") {
      auto* dim = As<TsgDXFDimension>(e);
      ASSERT_NE(dim, nullptr);
      // Only the bits in mask 0x4F of the type are compared against group 70.
      EXPECT_EQ(dim->GetDimType() & 0x4F, std::stoi(want.Get(70)) & 0x4F);
      ExpectPoint(dim->GetDefPoint(), want.Point(10), "definition point");
      // Points 13, 14 and 15 appear only for some dimension types, so each is compared only when
      // the export has it.
      if (!want.Get(13).empty()) ExpectPoint(dim->GetLinDefPoint1(), want.Point(13), "point 13");
      if (!want.Get(14).empty()) ExpectPoint(dim->GetLinDefPoint2(), want.Point(14), "point 14");
      if (!want.Get(15).empty()) ExpectPoint(dim->GetRadDefPoint(), want.Point(15), "point 15");
      EXPECT_NEAR(dim->GetTextMidPoint().X, want.Real(11), 1e-9);
      EXPECT_NEAR(dim->GetTextMidPoint().Y, want.Real(21), 1e-9);
      EXPECT_EQ(dim->GetTextOverride(), want.Get(1));
      ASSERT_NE(dim->GetBlock(), nullptr);
      // rfind with position 0 matches only a prefix, so the block name must start with "*D".
      EXPECT_EQ(dim->GetBlock()->GetName().rfind("*D", 0), 0u) << "an anonymous dimension block";
      ASSERT_NE(dim->GetStyle(), nullptr);
      EXPECT_EQ(dim->GetStyle()->GetName(), want.Get(3));
    } else if (want.kind == "HATCH") {
      auto* polygon = As<TsgCADCurvePolygon>(e);
      ASSERT_NE(polygon, nullptr);
      // Group 70 equal to "1" marks a solid fill, which must load as a curve polygon that is not a
      // hatch; every other value must load as a hatch.
      const bool solid = want.Get(70) == "1";
      EXPECT_EQ(IsA<TsgCADHatch>(e), !solid);
      EXPECT_EQ(polygon->GetBoundaryPathsCount(), std::stoi(want.Get(91)));
      if (auto* hatch = As<TsgCADHatch>(e)) {
        EXPECT_EQ(hatch->GetPatternName(), want.Get(2));
        // A missing group 78 means that no pattern lines are expected.
        EXPECT_EQ(static_cast<int>(hatch->PatternLines().size()), want.Get(78).empty() ? 0 : std::stoi(want.Get(78)));
      }
    } else if (want.kind == "WIPEOUT" || want.kind == "IMAGE") {
      auto* wipeout = As<TsgCADWipeout>(e);
      ASSERT_NE(wipeout, nullptr);
      ExpectPoint(wipeout->GetPoint(), want.Point(10), "insertion point");
      // The export closes a polygon by repeating its first point.
      const int count = wipeout->GetClipPointsCount();
      const int exported = std::stoi(want.Get(91));
      // Either the counts match, or the export has one point more whose X equals the first one.
      // For example, 4 loaded points against 5 exported, with Get(14, 4) == Get(14, 0).
      EXPECT_TRUE(count == exported || (count + 1 == exported && want.Get(14) == want.Get(14, exported - 1)))
          << count << " clip points, exported " << exported;
      // The loop walks only the shorter of the two lists, so the repeated closing point is never
      // indexed.
      for (int i = 0; i < count && i < exported; ++i) {
        EXPECT_NEAR(wipeout->GetClipPoint(i).X, want.Real(14, i), 1e-9) << "clip point " << i;
        EXPECT_NEAR(wipeout->GetClipPoint(i).Y, want.Real(24, i), 1e-9) << "clip point " << i;
      }
      EXPECT_EQ(wipeout->GetBoundaryType(), std::stoi(want.Get(71)));
    } else if (want.kind == "MLINE") {
      auto* mline = As<TsgCADMLine>(e);
      ASSERT_NE(mline, nullptr);
      ASSERT_EQ(mline->GetItemsCount(), std::stoi(want.Get(72)));
      ExpectPoint(mline->GetItem(0)->GetPoint(), want.Point(11), "first vertex");
      EXPECT_NEAR(mline->GetScaleFactor(), want.Real(40), 1e-9);
    } else if (want.kind == "REGION" || want.kind == "3DSOLID") {
      auto* solid = As<TsgDXFACISEntity>(e);
      ASSERT_NE(solid, nullptr);
      EXPECT_FALSE(solid->GetData().empty()) << "the modeller text is kept";
    } else if (want.kind == "ACAD_TABLE" && IsA<TsgDXFAcadTable>(e)) {
      ExpectPoint(static_cast<TsgDXFAcadTable*>(e)->GetPoint(), want.Point(10), "insertion point");
    } else if (want.kind == "ARC_DIMENSION" || want.kind == "MULTILEADER" || want.kind == "LIGHT") {
      auto* proxy = As<TsgDXFProxy>(e);
      ASSERT_NE(proxy, nullptr) << "a class the reader does not know is a proxy";
      // Arc dimensions and multileaders carry graphics: their children are announced with a layer.
      if (want.kind != "LIGHT") {
        EXPECT_GT(proxy->GetCount(), 0);
        for (int i = 0; i < proxy->GetCount(); ++i) EXPECT_NE(proxy->GetEntity(i)->GetLayer(), nullptr);
        EXPECT_FALSE(IsBadRect(proxy->GetBox()));
      }
    } else {
      continue;
    }
    ++checked[want.kind];
  }
  // These totals are the same for every fixture stem, except that R13 has no hatch; IMAGE and the
  // proxy kinds are counted but not asserted.
  EXPECT_GE(checked["DIMENSION"], 9);
  EXPECT_EQ(checked["WIPEOUT"], 2);
  // R13 drawings have no hatch objects.
  EXPECT_EQ(checked["HATCH"], std::string(GetParam()) == "example_r13" ? 0 : 1);
  EXPECT_EQ(checked["MLINE"], 1);
  EXPECT_EQ(checked["REGION"] + checked["3DSOLID"], 3);
}

// Each value is a file stem: the test needs both the .dwg and the .dxf file of that stem under
// kDwgDir and skips when either one is absent.
INSTANTIATE_TEST_SUITE_P(Versions, DwgAnnotationFixtures,
                         ::testing::Values("example_r13", "example_r14", "example_2000", "example_2004", "example_2007",
                                           "example_2010"));

}  // namespace
}  // namespace quorvi
