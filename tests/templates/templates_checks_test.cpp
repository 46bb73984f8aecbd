// The seven template drawings the build writes carry every check value a real R12 file carries,
// where it carries it: the header's CRC, the sentinels around the entity section, each table, the
// block and extra sections and the second header, and the CRC of every entity and table record
// (the same walk passes the CAD program's own R11 drawings, tests/cad/formats).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg12_checks.h"
#include "cad/formats/dwg12_layout_walk.h"
#include "forms.h"
#include "r12_writer.h"

namespace quorvi {
namespace {

// Entity records the writer puts down for a form: one for a line or a text, and a polyline's own
// record, one per vertex and its SEQEND.
int EntityRecords(const templates::R12Drawing& d) {
  int n = 0;
  for (const templates::R12Entity& e : d.Entities)
    n += e.Type == templates::R12Entity::Kind::Polyline ? 2 + static_cast<int>(e.Polyline.Points.size()) : 1;
  return n;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + "\n";
  return s;
}

TEST(TemplateChecks, EveryCrcAndSentinelAsInARealR12File) {
  for (const templates::TemplateForm& form : templates::AllForms()) {
    SCOPED_TRACE(form.FileName);
    const std::filesystem::path path = std::filesystem::path(QUORVI_PROGRAM_DIR) / form.FileName;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty()) << path;
    EXPECT_EQ(bytes, templates::WriteR12(form.Drawing)) << "the program folder holds what the writer writes";

    const dwg12test::LayoutWalk walk = dwg12test::WalkDwg12Layout(bytes);
    EXPECT_TRUE(walk.Faults.empty()) << Joined(walk.Faults);
    EXPECT_EQ(walk.HeaderCrcs, 2);
    EXPECT_EQ(walk.Sentinels, 2 * 14);
    EXPECT_EQ(walk.EntityCrcs, EntityRecords(form.Drawing));
    // The layers, the text style, the line type and the active viewport.
    EXPECT_EQ(walk.TableCrcs, static_cast<int>(form.Drawing.Layers.size()) + 3);
  }
}

TEST(TemplateChecks, AnEmptyDrawingIsLaidOutWhole) {
  templates::R12Drawing d;
  d.Layers.push_back({"0", 7, false});
  const dwg12test::LayoutWalk walk = dwg12test::WalkDwg12Layout(templates::WriteR12(d));
  EXPECT_TRUE(walk.Faults.empty()) << Joined(walk.Faults);
  EXPECT_EQ(walk.EntityCrcs, 0);
  EXPECT_EQ(walk.Sentinels, 2 * 14);
}

}  // namespace
}  // namespace quorvi
