// The tables, layouts and viewports of real drawings of every version read, compared with what the
// CAD program's own DXF export of the same drawing says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/model/blocks.h"
#include "cad/model/dimension_style.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/multilines.h"
#include "cad/model/table_items.h"
#include "cad/model/text_style.h"
#include "cad/model/viewports.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;

fs::path FixtureDir() { return fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg"; }

// One object of the oracle: its kind and its group pairs in order.
struct DxfRecord {
  std::string Kind;
  std::vector<std::pair<int, std::string>> Groups;
  std::string Get(int code, int nth = 0) const {
    for (const auto& [c, v] : Groups) {
      if (c == code && nth-- == 0) return v;
    }
    return {};
  }
  double Real(int code, int nth = 0) const {
    const std::string v = Get(code, nth);
    double d = 0.0;
    std::istringstream in(v);
    in.imbue(std::locale::classic());
    in >> d;
    return d;
  }
};

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\r' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\r' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

std::vector<DxfRecord> ReadOracle(const fs::path& path, const std::vector<std::string>& kinds) {
  std::ifstream in(path, std::ios::binary);
  std::vector<DxfRecord> out;
  std::string code, value;
  DxfRecord* cur = nullptr;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::atoi(Trim(code).c_str());
    value = Trim(value);
    if (c == 0) {
      cur = nullptr;
      for (const std::string& k : kinds) {
        if (value == k) {
          out.push_back({value, {}});
          cur = &out.back();
        }
      }
    } else if (cur != nullptr) {
      cur->Groups.emplace_back(c, value);
    }
  }
  return out;
}

template <class T>
std::vector<T*> Items(TsgDXFConverter* conv, TConvSection section) {
  std::vector<T*> out;
  if (TsgDXFGroup* g = conv->GetSection(section)) {
    for (TsgDXFEntity* e : g->Children()) {
      if (auto* t = As<T>(e)) out.push_back(t);
    }
  }
  return out;
}

class DwgTablesFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(DwgTablesFixture, TablesAndLayoutsMatchTheOracle) {
  const fs::path dwg = FixtureDir() / (std::string("example_") + GetParam() + ".dwg");
  const fs::path dxf = FixtureDir() / (std::string("example_") + GetParam() + ".dxf");
  if (!fs::exists(dwg) || !fs::exists(dxf)) GTEST_SKIP() << "fixture missing: " << dwg;
  TsgDWGImage image;
  image.LoadFromFile(dwg.string());
  TsgDXFConverter* conv = image.Converter();
  ASSERT_NE(conv, nullptr);
  const auto oracle = ReadOracle(dxf, {"LAYER", "LTYPE", "STYLE", "DIMSTYLE", "VPORT", "LAYOUT", "VIEWPORT",
                                       "MLINESTYLE", "WIPEOUTVARIABLES"});

  // Layers: every one, with colour, flags and line type.
  const auto layers = Items<TsgDXFLayer>(conv, csLayers);
  int layerCount = 0;
  for (const DxfRecord& r : oracle) {
    if (r.Kind != "LAYER") continue;
    ++layerCount;
    const std::string name = r.Get(2);
    TsgDXFLayer* layer = nullptr;
    for (TsgDXFLayer* l : layers) {
      if (ascii_iequal(l->GetName(), name)) layer = l;
    }
    ASSERT_NE(layer, nullptr) << "layer " << name;
    const int color = std::atoi(r.Get(62).c_str());
    EXPECT_EQ(layer->GetColor(), IntToColor(std::abs(color))) << name;
    EXPECT_EQ(layer->GetVisible(), color >= 0) << name;
    EXPECT_EQ(layer->GetFlags() & 0x0F, std::atoi(r.Get(70).c_str()) & 0x0F) << name;
    ASSERT_NE(layer->GetLineType(), nullptr) << name;
    EXPECT_TRUE(ascii_iequal(layer->GetLineType()->GetName(), r.Get(6))) << name;
  }
  EXPECT_GT(layerCount, 0);

  // Line types by name.
  const auto ltypes = Items<TsgDXFLineType>(conv, csLTypes);
  for (const DxfRecord& r : oracle) {
    if (r.Kind != "LTYPE") continue;
    bool found = false;
    for (TsgDXFLineType* l : ltypes) found = found || ascii_iequal(l->GetName(), r.Get(2));
    EXPECT_TRUE(found) << "line type " << r.Get(2);
  }

  // Text styles with their fonts and sizes.
  const auto styles = Items<TsgDXFStyle>(conv, csStyles);
  for (const DxfRecord& r : oracle) {
    if (r.Kind != "STYLE" || r.Get(2).empty()) continue;
    TsgDXFStyle* style = nullptr;
    for (TsgDXFStyle* s : styles) {
      if (ascii_iequal(s->GetName(), r.Get(2))) style = s;
    }
    ASSERT_NE(style, nullptr) << "style " << r.Get(2);
    EXPECT_EQ(style->GetPrimaryFont(), r.Get(3));
    EXPECT_NEAR(style->GetWidthFactor(), r.Real(41), 1e-6);
    EXPECT_NEAR(style->GetLastHeightUsed(), r.Real(42), 1e-4);
    EXPECT_NEAR(style->GetFixedHeight(), r.Real(40), 1e-6);
  }

  // Dimension styles and the text style they name.
  const auto dimStyles = Items<TsgDXFDimensionStyle>(conv, csDimStyles);
  for (const DxfRecord& r : oracle) {
    if (r.Kind != "DIMSTYLE") continue;
    TsgDXFDimensionStyle* ds = nullptr;
    for (TsgDXFDimensionStyle* d : dimStyles) {
      if (ascii_iequal(d->GetName(), r.Get(2))) ds = d;
    }
    ASSERT_NE(ds, nullptr) << "dimension style " << r.Get(2);
    // Every value the export writes lies after a long run of others: each one read right shows
    // that none before it was skipped or misread.
    const struct {
      int code;
      double value;
    } values[] = {{40, ds->GetScale()},        {41, ds->GetArrowSize()},      {42, ds->GetExtLineOffset()},
                  {44, ds->GetExtLineExt()},   {140, ds->GetTextHeight()},    {141, ds->GetSizeCenterMark()},
                  {147, ds->GetTextOffset()},  {77, static_cast<double>(ds->GetTextPosVert())},
                  {278, static_cast<double>(static_cast<unsigned char>(ds->GetDimProps().DSep))}};
    for (const auto& v : values) {
      if (!r.Get(v.code).empty()) {
        EXPECT_NEAR(v.value, r.Real(v.code), 1e-9) << "group " << v.code;
      }
    }
    ASSERT_NE(ds->GetTextStyle(), nullptr);
    EXPECT_TRUE(ascii_iequal(ds->GetTextStyle()->GetName(), "Standard"));
  }

  // The active view.
  for (const DxfRecord& r : oracle) {
    if (r.Kind != "VPORT" || !ascii_iequal(r.Get(2), "*Active")) continue;
    TsgDXFVport* vp = conv->GetActiveVPort();
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetName(), "*ACTIVE");
    // The export fits the view to its own window, changing the height and the centre's Y: the
    // view's width and the centre's X are what both keep.
    EXPECT_NEAR(vp->GetViewHeight() * vp->GetAspectRatio(), r.Real(40) * r.Real(41), 1e-6);
    EXPECT_NEAR(vp->GetViewCenter().X, r.Real(12), 1e-6);
    EXPECT_NEAR(vp->GetViewDirection().Z, r.Get(36).empty() ? 1.0 : r.Real(36), 1e-12);
    EXPECT_EQ(vp->GetCircleZoomPercent(), std::atoi(r.Get(72).c_str()));
    break;
  }

  // Multiline styles and their element count.
  const auto mlStyles = Items<TsgMLineStyle>(conv, csMLineStyles);
  for (const DxfRecord& r : oracle) {
    if (r.Kind != "MLINESTYLE") continue;
    TsgMLineStyle* ms = nullptr;
    for (TsgMLineStyle* m : mlStyles) {
      if (ascii_iequal(m->GetName(), r.Get(2))) ms = m;
    }
    ASSERT_NE(ms, nullptr) << "multiline style " << r.Get(2);
    ASSERT_EQ(ms->GetCount(), std::atoi(r.Get(71).c_str()));
    // The elements in the order the drawing keeps them (the order of each multiline's lines).
    for (int i = 0; i < ms->GetCount(); ++i) EXPECT_NEAR(ms->GetEntry(i)->GetOffset(), r.Real(49, i), 1e-12) << i;
  }

  // Layouts: model first, then a paper sheet named as in the oracle (drawings of R13 and R14 have
  // no layout objects and keep the two sheets every drawing starts with).
  std::vector<std::string> sheetNames;
  for (const DxfRecord& r : oracle) {
    if (r.Kind == "LAYOUT") sheetNames.push_back(r.Get(1, 1));
  }
  ASSERT_GE(conv->GetLayoutsCount(), 2);
  if (!sheetNames.empty()) {
    EXPECT_EQ(conv->GetLayout(0)->GetName(), "Model");
    const std::string paper = conv->GetLayout(1)->GetName();
    bool found = false;
    for (const std::string& name : sheetNames) found = found || name == paper;
    EXPECT_TRUE(found) << "layout 1 " << paper;
    EXPECT_NE(paper, "Model");
  }

  // Paper-space viewports, wherever their block is.
  std::map<std::string, const DxfRecord*> viewports;
  for (const DxfRecord& r : oracle) {
    if (r.Kind == "VIEWPORT") viewports[r.Get(5)] = &r;
  }
  std::vector<TsgDXFGroup*> groups;
  for (TsgDXFEntity* e : conv->GetSection(csBlocks)->Children()) {
    if (auto* g = As<TsgDXFGroup>(e)) groups.push_back(g);
  }
  for (int i = 0; i < conv->GetLayoutsCount(); ++i) {
    if (TsgDXFBlock* block = conv->GetLayout(i)->SpaceBlockIfAny()) groups.push_back(block);
  }
  std::map<std::string, bool> seen;
  for (TsgDXFGroup* g : groups) {
    for (TsgDXFEntity* e : g->Children()) {
      auto* vp = As<TsgDXFViewport>(e);
      if (vp == nullptr) continue;
      std::ostringstream h;
      h << std::uppercase << std::hex << vp->GetHandle();
      const auto it = viewports.find(h.str());
      if (it == viewports.end() || seen[h.str()]) continue;
      seen[h.str()] = true;
      EXPECT_NEAR(vp->GetPSpaceWidth(), it->second->Real(40), 1e-9) << h.str();
      EXPECT_NEAR(vp->GetPSpaceHeight(), it->second->Real(41), 1e-9) << h.str();
      EXPECT_EQ(vp->GetStatusFlags() & 0xFFFF, static_cast<std::uint32_t>(std::atoi(it->second->Get(90).c_str())))
          << h.str();
    }
  }
  EXPECT_EQ(seen.size(), viewports.size());

  for (const DxfRecord& r : oracle) {
    if (r.Kind == "WIPEOUTVARIABLES") {
      EXPECT_EQ(conv->GetWipeoutFrameHidden(), r.Get(70) == "0" ? 1 : 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, DwgTablesFixture,
                         ::testing::Values("r13", "r14", "2000", "2004", "2007", "2010"));

}  // namespace
}  // namespace quorvi
