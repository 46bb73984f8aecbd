// Drawing edits by layer: finding and replacing texts, layers made once (names compared as the
// model compares them), the layer of added entities, visibility, justification, text styles with
// names of their own, deleting by layer; and every edit keeps the painted picture current.
#include <gtest/gtest.h>

#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/text_style.h"
#include "frame/frame_test_support.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

using frametest::CountLayers;
using frametest::DisplayListCurrent;
using frametest::FindLayer;
using frametest::FrameFixture;
using frametest::TextsOn;

struct LayerEdits : ::testing::Test {
  FrameFixture fx;
  TsgDXFConverter* conv = nullptr;

  void SetUp() override {
    conv = fx.Model();
    ASSERT_NE(conv, nullptr) << fx.frame->InitError();
  }
  // The picture's display list is built now, so that an edit that forgets to say it changed the
  // model leaves it stale.
  void Painted() { fx.frame->GetCadImage()->DisplayList(); }
  bool Current() { return DisplayListCurrent(fx.frame->GetCadImage()); }
  TsgDXFText* AddText(const std::string& value, const std::string& layer, int h = 1, int v = 2) {
    fx.frame->AddText(value, h, 10, 20, 0, 2.5, 0, v, cp949("맑은 고딕"), 0, 0, layer);
    return static_cast<TsgDXFText*>(conv->GetSection(csEntities)->Children().back());
  }
};

TEST_F(LayerEdits, ReplaceAndFindTexts) {
  // An attribute first on the layer, with the text the search asks for: never found.
  auto* attrib = new TsgDXFAttrib();
  attrib->SetValue("second");
  conv->FEntities()->AddEntity(attrib);
  attrib->SetLayer(conv->LayerByName("TX"));
  conv->Loads(attrib);
  TsgDXFText* first = AddText("first", "TX");
  TsgDXFText* second = AddText("second", "TX");

  Painted();
  fx.frame->ReplaceLayerText("TX", " ", "new1");
  EXPECT_EQ(first->GetText(), "new1");
  EXPECT_EQ(second->GetText(), "second");
  EXPECT_TRUE(Current());
  fx.frame->ReplaceLayerText("TX", "second", "new2");
  EXPECT_EQ(first->GetText(), "new1");
  EXPECT_EQ(second->GetText(), "new2");
  EXPECT_EQ(attrib->GetText(), "second");
  fx.frame->ReplaceLayerText("TX", "", "again");
  EXPECT_EQ(first->GetText(), "again");
  fx.frame->ReplaceLayerText("TX", "absent", "x");
  EXPECT_EQ(second->GetText(), "new2");

  double x = -1, y = -2, h = -3;
  int hj = -4, vj = -5;
  fx.frame->FindLayerText("NOPE", "", x, y, h, hj, vj);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -2);
  EXPECT_EQ(h, -3);
  EXPECT_EQ(hj, -4);
  EXPECT_EQ(vj, -5);
  fx.frame->FindLayerText("TX", "new2", x, y, h, hj, vj);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(h, 2.5);
  EXPECT_EQ(hj, 1);
  EXPECT_EQ(vj, 2);
}

TEST_F(LayerEdits, LayersAreMadeOnce) {
  Painted();
  fx.frame->AddPoint(0x0000FF, 0, 1, 2, 0, "_MeasPts");
  EXPECT_TRUE(Current());
  fx.frame->AddPoint(0x00FF00, 0, 3, 4, 0, "_MeasPts");
  EXPECT_EQ(CountLayers(conv, "_MeasPts"), 1);
  TsgDXFLayer* layer = FindLayer(conv, "_MeasPts");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetColor(), 0x0000FF);
  auto* point = As<TsgDXFPoint>(conv->GetSection(csEntities)->Children().back());
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->GetColor(), clByLayer);
  EXPECT_EQ(point->GetLayer(), layer);

  // "ABC" beside an existing "abc": the model's lookup and the layer check agree (no second layer).
  fx.frame->AddLine(0, 0, 0, 0, 0, 1, 1, 0, "abc");
  const int layers = conv->GetCount(csLayers);
  fx.frame->AddLine(0, 0, 0, 0, 0, 1, 1, 0, "ABC");
  EXPECT_EQ(conv->GetCount(csLayers), layers);
  EXPECT_EQ(conv->GetSection(csEntities)->Children().back()->GetLayer()->GetName(), "abc");
  // Hangul names are compared byte for byte.
  fx.frame->AddLine(0, 0, 0, 0, 0, 1, 1, 0, cp949("경계"));
  fx.frame->AddLine(0, 0, 0, 0, 0, 1, 1, 0, cp949("경게"));
  EXPECT_EQ(CountLayers(conv, cp949("경계")), 1);
  EXPECT_EQ(CountLayers(conv, cp949("경게")), 1);

  // An empty layer name: layer "0" with the colour given, and no layer without a name.
  TsgDXFText* t = AddText("on zero", "", 0, 0);
  EXPECT_EQ(t->GetLayer()->GetName(), "0");
  EXPECT_EQ(t->GetColor(), 0);
  EXPECT_EQ(CountLayers(conv, ""), 0);
  fx.frame->AddLine(0x0000FF, 35, 0, 0, 0, 5, 0, 0, "0");
  auto* line = As<TsgDXFLine>(conv->GetSection(csEntities)->Children().back());
  EXPECT_EQ(line->GetColor(), 0x0000FF);
  EXPECT_DOUBLE_EQ(line->GetLineWeight(), 0.35);
  EXPECT_TRUE(Current());
}

TEST_F(LayerEdits, Visibility) {
  // Two layers named C000 (the table keeps the first under the name).
  for (int i = 0; i < 2; ++i) {
    auto* l = new TsgDXFLayer();
    l->SetName("C000");
    conv->GetSection(csLayers)->Children().push_back(l);
  }
  auto layersNamed = [&](const std::string& name) {
    std::vector<TsgDXFLayer*> out;
    for (TsgDXFEntity* e : conv->GetSection(csLayers)->Children())
      if (auto* l = As<TsgDXFLayer>(e); l != nullptr && l->GetName() == name) out.push_back(l);
    return out;
  };
  fx.frame->AddLine(0, 0, 0, 0, 0, 10, 10, 0, "C000");
  Painted();
  fx.frame->SetLayerVisible("__ALL", 2);
  for (TsgDXFEntity* e : conv->GetSection(csLayers)->Children()) EXPECT_TRUE(static_cast<TsgDXFLayer*>(e)->GetVisible());
  fx.frame->SetLayerVisible("C000", 0);
  const auto c000 = layersNamed("C000");
  ASSERT_EQ(c000.size(), 2u);
  EXPECT_FALSE(c000[0]->GetVisible());
  EXPECT_TRUE(c000[1]->GetVisible());
  EXPECT_TRUE(Current());
  fx.frame->SetLayerVisible("__ALL", 0);
  for (TsgDXFEntity* e : conv->GetSection(csLayers)->Children()) EXPECT_FALSE(static_cast<TsgDXFLayer*>(e)->GetVisible());
  fx.frame->SetLayerVisible("__ALL", 1);
  EXPECT_TRUE(c000[0]->GetVisible());
}

TEST_F(LayerEdits, JustificationChoosesThePoint) {
  TsgDXFText* plain = AddText("plain", "J", 0, 0);
  EXPECT_EQ(plain->GetPoint().X, 10);
  EXPECT_EQ(plain->GetPoint().Y, 20);
  TsgDXFText* aligned = AddText("aligned", "J", 2, 0);
  EXPECT_EQ(aligned->GetPoint1().X, 10);
  EXPECT_EQ(aligned->GetPoint1().Y, 20);
  EXPECT_EQ(aligned->GetHJustification(), 2);
  // Right-justified: the text ends at its alignment point.
  EXPECT_NEAR(aligned->GetBox().Right(), 10, 0.05);
}

TEST_F(LayerEdits, TextStylesGetNamesOfTheirOwn) {
  TsgDXFGroup* styles = conv->GetSection(csStyles);
  const int before = styles->GetCount();
  EXPECT_EQ(fx.frame->FindOrAddTextStyle(cp949("맑은 고딕")), -1);
  const int index = fx.frame->FindOrAddTextStyle(cp949("맑은 고딕"));
  EXPECT_EQ(index, before);
  EXPECT_EQ(styles->GetCount(), before + 1);
  auto* style = As<TsgDXFStyle>(styles->GetEntity(index));
  EXPECT_EQ(style->GetName(), cp949("맑은 고딕"));
  EXPECT_EQ(style->GetFontName(), cp949("맑은 고딕"));
  EXPECT_EQ(style->GetPrimaryFont(), "malgun.ttf");  // the file other programs find the face by
  // A name taken (ASCII case ignored) gives the first free number.
  auto* arial = new TsgDXFStyle();
  arial->SetName("ARIAL");
  arial->SetFontName("Other");
  styles->AddEntity(arial);
  EXPECT_EQ(fx.frame->FindOrAddTextStyle("Arial"), -1);
  EXPECT_EQ(fx.frame->FindOrAddTextStyle("ARIAL_1"), -1);
  EXPECT_EQ(fx.frame->FindOrAddTextStyle("arial"), -1);
  std::vector<std::string> names;
  for (TsgDXFEntity* e : styles->Children()) names.push_back(static_cast<TsgDXFStyle*>(e)->GetName());
  EXPECT_NE(std::find(names.begin(), names.end(), "Arial_1"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "ARIAL_1_1"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "arial_2"), names.end());
  // A face name already used: no new style.
  const int count = styles->GetCount();
  EXPECT_EQ(fx.frame->FindOrAddTextStyle("Arial"), fx.frame->FindOrAddTextStyle("Arial"));
  EXPECT_EQ(styles->GetCount(), count);
  // Texts added twice with one font share its style.
  TsgDXFText* a = AddText("a", "S");
  TsgDXFText* b = AddText("b", "S");
  EXPECT_EQ(a->GetStyle(), b->GetStyle());
  EXPECT_EQ(a->GetStyle()->GetName(), cp949("맑은 고딕"));
}

// A text added in the style of a text the drawing has takes that style and adds none; without a
// style it takes the drawing's STANDARD.
TEST_F(LayerEdits, TextsAddedInTheStyleOfAnother) {
  TsgDXFText* prototype = AddText("prototype", "B001");
  TsgDXFStyle* style = fx.frame->LayerTextStyle("B001", "");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style, prototype->GetStyle());
  EXPECT_EQ(fx.frame->LayerTextStyle("ABSENT", ""), nullptr);
  const int styles = conv->GetSection(csStyles)->GetCount();
  Painted();
  fx.frame->AddTextInStyle("row 2", 1, 10, 13, 0, 2.5, 0, 2, style, 0, 0, "B001");
  EXPECT_TRUE(Current());
  fx.frame->AddTextInStyle("plain", 1, 10, 6, 0, 2.5, 0, 2, nullptr, 0, 0, "B001");
  const std::vector<TsgDXFEntity*>& texts = conv->GetSection(csEntities)->Children();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(static_cast<TsgDXFText*>(texts[texts.size() - 2])->GetStyle(), style);
  EXPECT_EQ(static_cast<TsgDXFText*>(texts.back())->GetStyle(), conv->StyleByName("STANDARD"));
  EXPECT_EQ(conv->GetSection(csStyles)->GetCount(), styles);
}

TEST_F(LayerEdits, DeleteKeepsTheLayerAndTheOthersOrder) {
  for (int i = 0; i < 6; ++i) fx.frame->AddPoint(0, 0, i, 0, 0, i % 2 == 0 ? "EVEN" : "ODD");
  Painted();
  fx.frame->DeleteLayerEntities("EVEN");
  EXPECT_TRUE(Current());
  ASSERT_NE(FindLayer(conv, "EVEN"), nullptr);
  std::vector<double> xs;
  for (TsgDXFEntity* e : conv->GetSection(csEntities)->Children())
    if (auto* p = As<TsgDXFPoint>(e)) xs.push_back(p->GetPoint().X);
  EXPECT_EQ(xs, (std::vector<double>{1, 3, 5}));
  fx.frame->DeleteLayerEntities("NONE");
  EXPECT_EQ(conv->GetSection(csEntities)->GetCount(), 3);
  EXPECT_EQ(fx.frame->LayerLineLength("NONE"), 0.0);
  fx.frame->AddLine(0, 0, 0, 0, 0, 3, 4, 0, "L111");
  EXPECT_DOUBLE_EQ(fx.frame->LayerLineLength("L111"), 5.0);
}

TEST_F(LayerEdits, ARefusedEntityIsFreedAndNotAnnounced) {
  int created = 0;
  conv->OnCreate = [&](TsgDXFEntity*) { ++created; };
  const int before = conv->GetSection(csEntities)->GetCount();
  fx.frame->AddDrawingEntity(conv, new TsgDXFSeqend());  // no space takes a sequence end
  EXPECT_EQ(created, 0);
  EXPECT_EQ(conv->GetSection(csEntities)->GetCount(), before);
  fx.frame->AddPoint(0, 0, 1, 1, 0, "P");
  EXPECT_EQ(created, 1);
  conv->OnCreate = nullptr;
}

TEST_F(LayerEdits, PageBorderEveryTime) {
  fx.Load("f4d001.dll");
  conv = fx.Model();
  fx.frame->AddPageBorder(1);
  fx.frame->FitDrawing();
  const TFRect once = fx.frame->GetCadImage()->Extents();
  EXPECT_EQ(once.Left(), 0);
  EXPECT_EQ(once.Bottom(), 0);
  EXPECT_EQ(once.Right(), 210);
  EXPECT_EQ(once.Top(), 297);
  Painted();
  fx.frame->AddPageBorder(1);
  EXPECT_TRUE(Current());
  fx.frame->FitDrawing();
  EXPECT_EQ(fx.frame->GetCadImage()->Extents(), once);
  int borderLines = 0;
  for (TsgDXFEntity* e : conv->GetSection(csEntities)->Children())
    if (auto* l = As<TsgDXFLine>(e); l != nullptr && l->GetLayer()->GetName() == "0") {
      ++borderLines;
      EXPECT_EQ(l->GetColor(), 0);
      EXPECT_DOUBLE_EQ(l->GetLineWeight(), 0.01);
    }
  EXPECT_EQ(borderLines, 8);
}

}  // namespace
}  // namespace quorvi
