// Builds a drawing the way the document pages do: layers by name, texts, points and lines added
// to the current space and announced, a text's value replaced, entities found by layer and deleted.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

class ProgramDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    conv.InitializeSections();
    conv.SetLoading(true, nullptr);
    conv.SetLoading(false, nullptr);  // a freshly "loaded" empty template
  }

  // Adds an entity to the current space and announces it, as the frame does.
  template <class T>
  T* Add(T* e, const std::string& layer) {
    e->SetLayer(conv.LayerByName(layer));
    conv.FEntities()->AddEntity(e);
    if (conv.OnCreate) conv.OnCreate(e);
    conv.Loads(e);
    return e;
  }

  TsgDXFText* AddText(const std::string& value, const TFPoint& at, const std::string& layer) {
    auto* t = new TsgDXFText();
    t->SetPoint(at);
    t->SetTextValue(value);
    t->SetHeight(2.5);
    return Add(t, layer);
  }

  std::vector<TsgDXFEntity*> OnLayer(const std::string& layer) {
    std::vector<TsgDXFEntity*> found;
    TsgDXFBlock* space = conv.FEntities();
    for (std::int32_t i = 0; i < space->GetCount(); ++i) {
      TsgDXFEntity* e = space->GetEntity(i);
      if (e->GetLayer() != nullptr && e->GetLayer()->GetName() == layer) found.push_back(e);
    }
    return found;
  }

  // The first text of exactly the text class on the layer.
  TsgDXFText* FirstText(const std::string& layer) {
    for (TsgDXFEntity* e : OnLayer(layer))
      if (IsExactly<TsgDXFText>(e)) return static_cast<TsgDXFText*>(e);
    return nullptr;
  }

  void DeleteLayerEntities(const std::string& layer) {
    std::vector<TsgDXFEntity*> found = OnLayer(layer);
    for (auto it = found.rbegin(); it != found.rend(); ++it) ASSERT_TRUE(conv.DeleteEntity(*it, true));
  }

  TsgDXFConverter conv;
};

TEST_F(ProgramDrawing, BuildReplaceFindAndDelete) {
  std::vector<TsgDXFEntity*> created;
  conv.OnCreate = [&](TsgDXFEntity* e) { created.push_back(e); };

  const std::string title = cp949("위성측량부");
  TsgDXFText* header = AddText(title, {10, 280, 0}, "A001");
  TsgDXFText* cell = AddText("P-01", {20, 200, 0}, "B001");
  AddText("P-02", {20, 190, 0}, "B001");
  for (int i = 0; i < 3; ++i) {
    auto* p = new TsgDXFPoint();
    p->SetPoint({100.0 + i, 200.0 + i, 0});
    Add(p, "_MeasPts");
  }
  auto* border = new TsgDXFLine();
  border->SetPoint({0, 0, 0});
  border->SetPoint1({297, 0, 0});
  Add(border, "L111");

  EXPECT_EQ(created.size(), 7u);
  EXPECT_EQ(conv.FEntities()->GetCount(), 7);
  EXPECT_EQ(conv.GetLoadedCount(), 7);

  // Every object of the drawing has its own handle.
  std::set<std::uint64_t> handles;
  for (TsgDXFEntity* e : created) {
    EXPECT_NE(e->GetHandle(), 0u);
    handles.insert(e->GetHandle());
  }
  for (TsgDXFEntity* l : conv.GetSection(csLayers)->Children()) handles.insert(l->GetHandle());
  EXPECT_EQ(handles.size(), created.size() + static_cast<std::size_t>(conv.GetCount(csLayers)));
  EXPECT_EQ(*handles.rbegin(), conv.GetMaxHandle());

  // Each layer exists once, with the name asked for.
  for (const char* name : {"A001", "B001", "_MeasPts", "L111"}) {
    int n = 0;
    for (TsgDXFEntity* l : conv.GetSection(csLayers)->Children())
      if (As<TsgDXFLayer>(l)->GetName() == name) ++n;
    EXPECT_EQ(n, 1) << name;
  }
  EXPECT_EQ(OnLayer("_MeasPts").size(), 3u);
  EXPECT_EQ(OnLayer("B001").size(), 2u);
  EXPECT_EQ(As<TsgDXFLine>(OnLayer("L111").front())->GetLength(), 297.0);

  // Replacing a value announces the text again and keeps its handle.
  const std::uint64_t headerHandle = header->GetHandle();
  EXPECT_EQ(FirstText("A001"), header);
  header->DoNewText(cp949("표고계산부"));
  EXPECT_EQ(header->GetText(), cp949("표고계산부"));
  EXPECT_EQ(header->GetHandle(), headerHandle);
  EXPECT_EQ(FirstText("B001"), cell);
  cell->DoNewText("P-99");
  EXPECT_EQ(cell->GetText(), "P-99");
  EXPECT_EQ(conv.GetMaxHandle(), *handles.rbegin());  // nothing new was numbered

  // Deleting by layer leaves the other layers' entities in order, and the layer itself.
  DeleteLayerEntities("B001");
  EXPECT_TRUE(OnLayer("B001").empty());
  EXPECT_EQ(conv.FEntities()->GetCount(), 5);
  EXPECT_EQ(conv.FEntities()->GetEntity(0), header);
  EXPECT_NE(As<TsgDXFTable>(conv.GetSection(csLayers))->FindEntByName("B001"), nullptr);

  // New entities continue above the highest handle.
  auto* late = new TsgDXFPoint();
  Add(late, "_MeasPts");
  EXPECT_EQ(late->GetHandle(), *handles.rbegin() + 1);

  // The extents cover what is left.
  conv.DoExtents();
  const TFRect box = conv.GetModelLayout()->GetBox();
  EXPECT_FALSE(IsBadRect(box));
  EXPECT_LE(box.Left(), 0.0);
  EXPECT_GE(box.Right(), 297.0);
  EXPECT_GE(box.Top(), 280.0);
}

TEST_F(ProgramDrawing, LayerLookupKeepsOneLayerPerNameIgnoringCase) {
  TsgDXFLayer* a = conv.LayerByName("_MeasPts");
  EXPECT_EQ(conv.LayerByName("_MEASPTS"), a);
  EXPECT_EQ(conv.LayerByName("_measpts"), a);
  EXPECT_EQ(a->GetName(), "_MeasPts");
}

}  // namespace
}  // namespace quorvi
