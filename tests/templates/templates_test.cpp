// The seven template drawings as the program reads them: the layer vocabulary of the documents,
// one plain text per field layer, the prototype row's placement, the row-pitch line, the stored
// visibility, labels that survive CP949, and a DXF of each that the outside reader accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dxf/dxf_picture.h"
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/formats/dxf_test_util.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"
#include "form_builder.h"
#include "forms.h"
#include "platform/codepage.h"
#include "tools/scratch_dir.h"

namespace quorvi {
namespace {

using templates::FieldLayer;

// Holds what one template must contain: how many numbered header-field layers it has, whether it
// carries the record layers, and whether P000 is stored switched off.
struct Expect {
  const char* file;
  // Each of layers A000 upward holds exactly one plain text, and the layer numbered headerFields
  // must not exist, so the count is exact; 0 means the template has no A layer at all.
  int headerFields;  // A000 .. A(n-1)
  bool record;       // B, T, L111, P000, C000, L001
  // When true, P000 is stored switched off, as checked against GetVisible below.
  bool firstPage;
};

const Expect kFiles[] = {
    {"Init.dll", 0, false, false},  {"f4d001.dll", 9, false, false}, {"f6d001.dll", 8, true, true},
    {"f6d002.dll", 0, true, false}, {"f7d001.dll", 13, true, true},  {"f7d002.dll", 0, true, false},
    {"f14d001.dll", 43, false, false},
};

// Finds the reader format by the file name in a registry holding only the DWG image, then loads
// the file from QUORVI_PROGRAM_DIR; returns null when no format matches the name.
std::unique_ptr<TsgDWGImage> LoadTemplate(const char* name) {
  TsgPictureRegistry registry;
  RegisterDwgImage(registry);
  const TsgPictureRegistry::Format* format = registry.FindByFileName(name);
  if (format == nullptr) return nullptr;
  std::unique_ptr<TsgDWGImage> image = format->Create();
  image->LoadFromFile((std::filesystem::path(QUORVI_PROGRAM_DIR) / name).string());
  return image;
}

// Searches the layer section by exact name; null when absent, which the tests use to assert that a
// layer does not exist.
TsgDXFLayer* Layer(TsgDXFConverter* conv, const std::string& name) {
  for (TsgDXFEntity* e : conv->GetSection(csLayers)->Children())
    if (auto* l = As<TsgDXFLayer>(e); l != nullptr && l->GetName() == name) return l;
  return nullptr;
}

// Model-space entities by layer name.
std::map<std::string, std::vector<TsgDXFEntity*>> ByLayer(TsgDXFConverter* conv) {
  std::map<std::string, std::vector<TsgDXFEntity*>> out;
  // An entity with no layer is filed under the empty name.
  for (TsgDXFEntity* e : conv->GetSection(csEntities)->Children())
    out[e->GetLayer() != nullptr ? e->GetLayer()->GetName() : std::string()].push_back(e);
  return out;
}

TEST(Templates, LayerVocabularyAndFields) {
  for (const Expect& x : kFiles) {
    SCOPED_TRACE(x.file);
    std::unique_ptr<TsgDWGImage> image = LoadTemplate(x.file);
    ASSERT_NE(image, nullptr);
    TsgDXFConverter* conv = image->Converter();
    ASSERT_NE(Layer(conv, "0"), nullptr);
    // Nothing lives in blocks: the code searches model space only.
    for (TsgDXFEntity* b : conv->GetSection(csBlocks)->Children()) {
      auto* block = As<TsgDXFBlock>(b);
      // Layout blocks are skipped; every other block must hold no entities.
      if (block != nullptr && !block->GetIsLayout()) {
        EXPECT_EQ(block->GetCount(), 0) << block->GetName();
      }
    }
    auto layers = ByLayer(conv);
    // ASSERT inside a void lambda returns only from the lambda, so a failed layer stops its own
    // checks while the loop goes on to the next layer.
    auto oneText = [&](const std::string& layer) {
      ASSERT_NE(Layer(conv, layer), nullptr) << layer;
      // operator[] inserts an empty vector for a name with no entities, so the size check then
      // fails reporting 0.
      const auto& on = layers[layer];
      ASSERT_EQ(on.size(), 1u) << layer;
      EXPECT_TRUE(IsExactly<TsgDXFText>(on[0])) << layer;
    };
    for (int i = 0; i < x.headerFields; ++i) oneText(FieldLayer('A', i));
    EXPECT_EQ(Layer(conv, FieldLayer('A', x.headerFields)), nullptr);
    if (!x.record) {
      // Templates without records must lack B001, and the record checks below are skipped for
      // them.
      EXPECT_EQ(Layer(conv, "B001"), nullptr);
      continue;
    }
    oneText("P000");
    // at(0) throws if B001 has no entity; B001's own check runs as the first pass of the loop
    // below.
    const auto* b1 = static_cast<TsgDXFText*>(layers["B001"].at(0));
    for (int j = 1; j <= 13; ++j) {
      oneText(FieldLayer('B', j));
      const auto* b = static_cast<TsgDXFText*>(layers[FieldLayer('B', j)].at(0));
      // All thirteen prototype cells share one justification pair and have a second alignment
      // point.
      EXPECT_EQ(b->GetHJustification(), 1);
      EXPECT_EQ(b->GetVJustification(), 2);
      EXPECT_TRUE(b->HasSecond());
      EXPECT_EQ(b->GetPoint1().Y, b1->GetPoint1().Y) << "all prototype cells on B001's row";
      EXPECT_GT(b->GetPoint1().X, 15.0);
      EXPECT_LT(b->GetPoint1().X, 282.0);
      // Each cell's T layer needs at least one entity of any kind, not exactly one text.
      EXPECT_GE(layers[FieldLayer('T', j)].size(), 1u);
    }
    // The row pitch: one line of the slot height on a layer stored switched off.
    ASSERT_EQ(layers["L111"].size(), 1u);
    ASSERT_TRUE(IsExactly<TsgDXFLine>(layers["L111"][0]));
    EXPECT_DOUBLE_EQ(static_cast<TsgDXFLine*>(layers["L111"][0])->GetLength(), templates::kSlotHeight);
    EXPECT_FALSE(Layer(conv, "L111")->GetVisible());
    // What a one-page record shows, and what a continuation page shows.
    EXPECT_TRUE(Layer(conv, "C000")->GetVisible());
    EXPECT_FALSE(Layer(conv, "L001")->GetVisible());
    // P000 shows only on continuation-page templates, those with firstPage false.
    EXPECT_EQ(Layer(conv, "P000")->GetVisible(), !x.firstPage);
    EXPECT_EQ(layers["C000"].size(), 4u) << "the four footnotes";
    EXPECT_GE(layers["L001"].size(), 2u);
  }
}

TEST(Templates, LabelsSurviveCp949) {
  for (const Expect& x : kFiles) {
    SCOPED_TRACE(x.file);
    std::unique_ptr<TsgDWGImage> image = LoadTemplate(x.file);
    for (TsgDXFEntity* e : image->Converter()->GetSection(csEntities)->Children()) {
      auto* t = As<TsgDXFText>(e);
      if (t == nullptr) continue;
      // Text converted to UTF-8 and back must match the stored text exactly.
      const std::string utf8 = to_utf8(t->GetText());
      EXPECT_EQ(from_utf8(utf8), t->GetText());
      // These three bytes encode U+FFFD, the replacement character, so no stored byte may have
      // failed to decode.
      EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << utf8;
      EXPECT_EQ(t->GetText().find('?'), std::string::npos) << utf8;
    }
  }
}

TEST(Templates, TheFootnotesAreTheWorkbooks) {
  std::unique_ptr<TsgDWGImage> image = LoadTemplate("f6d001.dll");
  std::vector<std::string> notes;
  auto layers = ByLayer(image->Converter());
  // Collects the C000 texts in model-space order, so the expected order below is the section
  // order.
  for (TsgDXFEntity* e : layers["C000"]) notes.push_back(to_utf8(static_cast<TsgDXFText*>(e)->GetText()));
  ASSERT_EQ(notes.size(), 4u);
  // rfind with position 0 is a starts-with test: each note must begin with its expected prefix.
  EXPECT_EQ(notes[0].rfind("※ 비고란에는", 0), 0u);
  EXPECT_EQ(notes[1].rfind("※ 이동측량의 경우에는", 0), 0u);
  EXPECT_EQ(notes[2].rfind("※ 이동관측점의 경우에는", 0), 0u);
  EXPECT_EQ(notes[3].rfind("※ 부속 소프트웨어의", 0), 0u);
}

TEST(Templates, ALabelCp949CannotHoldStopsTheTool) {
  EXPECT_EQ(templates::Label("측량"), cp949("측량"));
  try {
    // The trailing four bytes are one UTF-8 character outside CP949, so Label throws ELabelError,
    // whose message must quote the whole label.
    templates::Label("측량 \xF0\x9F\x93\x90");
    FAIL() << "no error";
  } catch (const templates::ELabelError& e) {
    EXPECT_NE(std::string(e.what()).find("측량 \xF0\x9F\x93\x90"), std::string::npos) << "the label is named";
  }
  templates::R12Drawing d;
  // A drawing whose first layer is not "0" makes WriteR12 throw.
  d.Layers.push_back({"FORM", 7, false});
  EXPECT_THROW(templates::WriteR12(d), std::runtime_error) << "layer 0 comes first";
}

TEST(Templates, EachSavesAsADxfTheOutsideReaderAccepts) {
  const test::ScratchDir dir;
  for (const Expect& x : kFiles) {
    SCOPED_TRACE(x.file);
    std::unique_ptr<TsgDWGImage> image = LoadTemplate(x.file);
    TsgDXFPictureData picture(image->Converter());
    // The image's extents are copied onto the picture data before the DXF is written.
    picture.Extents = image->Extents();
    const std::string path = (dir / (std::string(x.file) + ".dxf")).string();
    TsgCADtoDXF(&picture).SaveToFile(path);
    std::vector<std::string> checks;
    // Record templates also ask the validator to check layers B001 and C000.
    if (x.record) checks = {"--layer", "B001", "--layer", "C000"};
    const auto result = dxftest::RunValidator(path, checks);
    // Status 77 means ezdxf is missing; GTEST_SKIP ends the whole test, so the remaining files go
    // unchecked.
    if (result.status == 77) GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_EQ(result.status, 0) << result.output;
  }
}

}  // namespace
}  // namespace quorvi
