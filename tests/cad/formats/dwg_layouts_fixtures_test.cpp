// Every layout of the example drawings (R13 to 2010) against the CAD program's own DXF export of the
// same drawing: each LAYOUT of the export (found through the owners of its entities, in the
// ENTITIES and the BLOCKS section alike) is in the model with its name and its space block, and
// every entity of it is there with its handle, kind and layer — viewports and the sheet that is not
// shown included. What the model cannot hold is listed once, in kExpectedDifferences, with why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/model/blocks.h"
#include "cad/model/layouts.h"
#include "cad/model/table_items.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

const std::filesystem::path kDwgDir = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

// A difference between the export and the model that the model cannot avoid.
struct ExpectedDifference {
  const char* exportKind;  // empty: the export has no such entity
  const char* modelKind;
  const char* why;
  const char* only = nullptr;  // the examples it concerns (a file name prefix); none: every example
};

const ExpectedDifference kExpectedDifferences[] = {
    {"MULTILEADER", "ACAD_PROXY_ENTITY",
     "the model has no multileader; the object is kept as a proxy with its graphics, handle and layer"},
    {"LIGHT", "ACAD_PROXY_ENTITY", "the model has no lights; kept as a proxy"},
    {"ARC_DIMENSION", "ACAD_PROXY_ENTITY",
     "the model has no arc-length dimension; kept as a proxy with the dimension's picture"},
    // The exports of R13 and R14 write the kinds those versions lack as what the versions know.
    {"INSERT", "ACAD_TABLE", "an R13/R14 export writes a table as an insert of its block", "example_r1"},
    {"INSERT", "ACAD_PROXY_ENTITY", "an R13/R14 export writes an arc-length dimension as an insert of its block",
     "example_r1"},
    {"", "ACAD_PROXY_ENTITY", "the R13 and R14 exports leave the light out; the model keeps its proxy", "example_r1"},
};

const ExpectedDifference* FindExpected(const std::string& file, const std::string& exportKind,
                                       const std::string& modelKind) {
  for (const ExpectedDifference& d : kExpectedDifferences) {
    if (d.only != nullptr && file.rfind(d.only, 0) != 0) continue;
    if (exportKind == d.exportKind && modelKind == d.modelKind) return &d;
  }
  return nullptr;
}

// The DXF entity name of a model entity.
std::string DxfKind(TsgDXFEntity* e) {
  std::string name = e->EntName();
  name.resize(std::min(name.size(), name.find(' ')));  // the names of texts and inserts follow a blank
  static const std::map<std::string, std::string> renamed = {
      {"ACADTABLE", "ACAD_TABLE"}, {"PROXY", "ACAD_PROXY_ENTITY"}, {"CURVEPOLYGON", "HATCH"},
      {"IMAGEENT", "IMAGE"},       {"MINSERT", "INSERT"}};
  const auto it = renamed.find(name);
  return it != renamed.end() ? it->second : name;
}

struct Record {
  std::string kind;
  std::string section;
  std::vector<std::pair<int, std::string>> groups;
  // The first value of a code (after the subclass marker `after`, when given).
  std::string Value(int code, const char* after = nullptr) const {
    bool in = after == nullptr;
    for (const auto& [c, v] : groups) {
      if (!in && c == 100 && v == after) in = true;
      if (in && c == code) return v;
    }
    return {};
  }
};

std::vector<Record> ReadExport(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<Record> records;
  std::string section, code, value;
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  };
  bool wantName = false;
  bool inGroup = false;  // within a 102 "{…}" group: reactors and dictionaries, not the owner
  while (std::getline(in, code) && std::getline(in, value)) {
    trim(code);
    trim(value);
    const int c = std::stoi(code);
    if (c == 0) {
      wantName = value == "SECTION";
      inGroup = false;
      records.push_back(Record{value, section, {}});
      continue;
    }
    if (wantName && c == 2) section = value;
    wantName = false;
    if (c == 102) {
      inGroup = !value.empty() && value[0] == '{';
      continue;
    }
    if (!inGroup && !records.empty()) records.back().groups.emplace_back(c, value);
  }
  return records;
}

struct ExportLayout {
  std::string name;       // empty before 2000: the exports of R13 and R14 have no LAYOUT objects
  std::string record;     // handle of its block record
  std::string blockName;  // the block record's name
};

struct ExportEntity {
  std::string kind;
  std::string layer;
};

std::uint64_t Hex(const std::string& s) { return std::stoull(s, nullptr, 16); }

struct Version {
  const char* file;
  bool layoutObjects;  // the export names its layouts (2000 and later)
};

class DwgLayoutsFixtures : public ::testing::TestWithParam<Version> {};

TEST_P(DwgLayoutsFixtures, EveryLayoutAndItsEntitiesAsExported) {
  const std::filesystem::path dwg = kDwgDir / (std::string(GetParam().file) + ".dwg");
  const std::filesystem::path dxf = kDwgDir / (std::string(GetParam().file) + ".dxf");
  if (!std::filesystem::exists(dwg) || !std::filesystem::exists(dxf)) GTEST_SKIP() << "fixtures absent: " << dwg;
  const std::vector<Record> records = ReadExport(dxf);

  std::map<std::string, std::string> blockRecords;  // handle -> name
  for (const Record& r : records) {
    if (r.section != "TABLES" || r.kind != "BLOCK_RECORD" || r.Value(5).empty()) continue;
    // An R14 export names the model space record "*U" and keeps its true name in extended data.
    const std::string trueName = r.Value(1000, nullptr);
    const bool renamed = r.Value(1001) == "ACDBDYNAMICBLOCKTRUENAME2" && !trueName.empty();
    blockRecords[r.Value(5)] = renamed ? trueName : r.Value(2);
  }
  std::vector<ExportLayout> layouts;
  for (const Record& r : records) {
    if (r.section != "OBJECTS" || r.kind != "LAYOUT") continue;
    const std::string record = r.Value(330, "AcDbLayout");
    layouts.push_back({r.Value(1, "AcDbLayout"), record, blockRecords[record]});
  }
  ASSERT_EQ(!layouts.empty(), GetParam().layoutObjects);
  if (layouts.empty()) {
    for (const auto& [handle, name] : blockRecords) {
      if (name == "*MODEL_SPACE" || name == "*PAPER_SPACE") layouts.push_back({"", handle, name});
    }
  }
  ASSERT_GE(layouts.size(), 2u);

  TsgDWGImage image;
  image.LoadFromFile(dwg.string());
  TsgDWGConverter* conv = image.Converter();
  ASSERT_NE(conv, nullptr);
  EXPECT_EQ(image.SkippedObjects(), 0);

  std::set<const TsgDXFLayout*> matched;
  for (const ExportLayout& want : layouts) {
    SCOPED_TRACE("layout \"" + want.name + "\" on " + want.blockName);
    // The model's layout: by name, or for the exports without layout names model space first.
    TsgDXFLayout* layout = nullptr;
    if (!want.name.empty()) {
      for (std::int32_t i = 0; i < conv->GetLayoutsCount(); ++i) {
        if (conv->GetLayout(i)->GetName() == want.name) layout = conv->GetLayout(i);
      }
    } else {
      layout = conv->GetLayout(want.blockName == "*MODEL_SPACE" ? 0 : 1);
    }
    ASSERT_NE(layout, nullptr) << "no layout of that name";
    matched.insert(layout);
    // The block record names the layout's space: the model keeps a block of that name; a sheet
    // beside model and paper space has that very block as its space block.
    TsgDXFBlock* named = conv->BlockByName(want.blockName);
    ASSERT_NE(named, nullptr) << "no block " << want.blockName;
    const std::string upper = ascii_upper(want.blockName);
    if (upper != "*MODEL_SPACE" && upper != "*PAPER_SPACE") {
      EXPECT_EQ(layout->GetPaperSpaceBlock(), named) << "the sheet's own block is its space block";
    }

    // Every entity of the layout, wherever the export wrote it.
    std::map<std::uint64_t, ExportEntity> expected;
    for (const Record& r : records) {
      if (r.section != "ENTITIES" && r.section != "BLOCKS") continue;
      if (r.kind == "BLOCK" || r.kind == "ENDBLK" || r.Value(330) != want.record) continue;
      expected[Hex(r.Value(5))] = {r.kind, r.Value(8)};
    }
    ASSERT_FALSE(expected.empty());
    std::map<std::uint64_t, TsgDXFEntity*> got;
    for (TsgDXFEntity* e : layout->GetPaperSpaceBlock()->Children()) got[e->GetHandle()] = e;

    for (const auto& [handle, e] : expected) {
      SCOPED_TRACE(e.kind + " " + std::to_string(handle));
      const auto it = got.find(handle);
      if (it == got.end()) {
        ADD_FAILURE() << "not in the layout's space block";
        continue;
      }
      const std::string kind = DxfKind(it->second);
      if (kind != e.kind && FindExpected(GetParam().file, e.kind, kind) == nullptr) {
        ADD_FAILURE() << "read as " << kind;
      }
      TsgDXFLayer* layer = it->second->GetLayer();
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(layer->GetName(), e.layer);
    }
    for (const auto& [handle, e] : got) {
      if (expected.count(handle) == 0 && FindExpected(GetParam().file, "", DxfKind(e)) == nullptr) {
        ADD_FAILURE() << "an entity the export does not have: " << DxfKind(e) << " " << handle;
      }
    }
  }
  // Nothing the export does not have either (before 2000 a drawing may keep sheets its export
  // leaves out, as those versions show one paper space only).
  if (GetParam().layoutObjects) {
    EXPECT_EQ(matched.size(), static_cast<std::size_t>(conv->GetLayoutsCount()));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, DwgLayoutsFixtures,
                         ::testing::Values(Version{"example_r13", false}, Version{"example_r14", false},
                                           Version{"example_2000", true}, Version{"example_2004", true},
                                           Version{"example_2007", true}, Version{"example_2010", true}),
                         [](const ::testing::TestParamInfo<Version>& info) { return std::string(info.param.file); });

}  // namespace
}  // namespace quorvi
