// Texts in the cells of a form: the cell a text stands in (the upright rules around it), the room
// its justification gives it, and field texts wider than their cells drawn narrower by their width
// factor, so that no rule of the form runs through them; a text that fits again gets its own
// factor back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cad/formats/dxf_test_util.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"
#include "frame/frame_test_support.h"
#include "frame/text_cells.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

using frametest::FrameFixture;
using frametest::TextsOn;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CellSpan, TheNearestRulesThatTakeInTheTextsHeight) {
  // Three columns 0-10-30-40 from y 0 to 20; a heavy rule at 40; a short rule at 20 that stops at
  // y 5; a rule at 25 above the table.
  const std::vector<TCellRule> rules = {{0, 0, 20, 0},   {10, 0, 20, 0},  {30, 0, 20, 0},
                                        {40, 0, 20, 0.25}, {20, 0, 5, 0}, {25, 30, 40, 0}};
  struct Case {
    double x, y;
    double left, right;
  } cases[] = {
      {15, 10, 10, 30},       // between two rules
      {35, 10, 30, 39.75},    // the heavy rule's inner edge
      {20, 3, 10, 30},        // a rule through the point bounds neither side
      {22, 3, 20, 30},        // the short rule, within its height
      {22, 10, 10, 30},       // ... and above it
      {25, 35, -kInf, kInf},  // above the table: only the lone rule, through the point
      {50, 10, 40.25, kInf},  // right of the table
      {15, 20, 10, 30},       // on the rules' top end
  };
  for (const Case& c : cases) {
    const TCellSpan s = CellSpanAt(rules, c.x, c.y);
    EXPECT_EQ(s.Left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(s.Right, c.right) << c.x << "," << c.y;
  }
}

TEST(CellSpan, RoomByJustification) {
  const TCellSpan cell{10, 40};
  const struct {
    int h;
    double x;
    double room;
  } cases[] = {
      {0, 12, 27.5},    // left: up to the right edge
      {2, 38, 27.5},    // right: back to the left edge
      {1, 25, 29},      // centred: twice the nearer side
      {4, 20, 19},      // middle, off centre: the nearer side rules
      {1, 45, -11},     // outside the cell: no room
      {3, 25, kInf},    // aligned and fit set their own width
      {5, 25, kInf},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextRoom(cell, c.h, c.x, 0.5), c.room) << "72=" << c.h;
  EXPECT_EQ(TextRoom(TCellSpan{}, 1, 0, 0.5), kInf) << "no rules, no limit";
  EXPECT_EQ(TextRoom(TCellSpan{10, kInf}, 0, 12, 0.5), kInf);
}

TEST(CellSpan, ALabelInTheCellIsAnEdge) {
  // A cell 0-100 by its rules; a label 60-80 on the line y 8-12.
  const TCellSpan cell{0, 100};
  const std::vector<TCellLabel> labels = {{60, 80, 8, 12}};
  struct Case {
    double x, y;
    double left, right;
  } cases[] = {
      {30, 10, 0, 60},    // left of the label: it is the right edge
      {90, 10, 80, 100},  // right of it: the left edge
      {70, 10, 0, 100},   // a text on the label bounds neither side
      {30, 20, 0, 100},   // another line
      {30, 12, 0, 60},    // on the label's top
  };
  for (const Case& c : cases) {
    const TCellSpan s = NarrowByLabels(cell, labels, c.x, c.y);
    EXPECT_EQ(s.Left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(s.Right, c.right) << c.x << "," << c.y;
  }
  // A text crossing the cell's rule belongs to another cell (one running out of it): no edge.
  EXPECT_EQ(NarrowByLabels(cell, {{90, 110, 8, 12}}, 30, 10).Right, 100);
  EXPECT_EQ(NarrowByLabels(cell, {{-10, 5, 8, 12}}, 30, 10).Left, 0);
  // Without rules, any label on the line bounds.
  EXPECT_EQ(NarrowByLabels(TCellSpan{}, labels, 30, 10).Right, 60);
}

// The upright rules of the drawing (visible lines and polyline segments), as the test sees them.
std::vector<TCellRule> Rules(TsgDXFConverter* conv) { return CellRules(*conv); }

// The rules that run through the text as it is drawn (inside its box, taking in its middle).
std::vector<double> RulesThrough(TsgDXFConverter* conv, TsgDXFText* t) {
  std::vector<double> through;
  const TFRect box = t->GetBox();
  const double middle = (box.Top() + box.Bottom()) / 2.0;
  for (const TCellRule& r : Rules(conv))
    if (middle >= r.Bottom && middle <= r.Top && r.X + r.HalfWidth > box.Left() && r.X - r.HalfWidth < box.Right())
      through.push_back(r.X);
  return through;
}

// The texts of other layers beside the text that it runs over as it is drawn (on its middle line);
// a text standing at the text's own place (the dash of an empty row) is none.
std::vector<std::string> LabelsUnder(TsgDXFConverter* conv, TsgDXFText* t, const std::string& layer) {
  std::vector<std::string> under;
  const TFRect box = t->GetBox();
  const double at = t->IsJustified() ? t->GetPoint1().X : t->GetPoint().X;
  const double middle = (box.Top() + box.Bottom()) / 2.0;
  for (TsgDXFEntity* e : conv->GetSection(csEntities)->Children()) {
    auto* other = As<TsgDXFText>(e);
    if (other == nullptr || other == t || other->GetLayer() == nullptr) continue;
    if (other->GetLayer()->GetName() == layer) continue;
    if (other->GetText().empty() || other->GetText() == " ") continue;
    const TFRect o = other->GetBox();
    if (middle < std::min(o.Top(), o.Bottom()) || middle > std::max(o.Top(), o.Bottom())) continue;
    if (o.Left() <= at && o.Right() >= at) continue;
    if (o.Left() < box.Right() && o.Right() > box.Left()) under.push_back(other->GetText());
  }
  return under;
}

struct CellTexts : ::testing::Test {
  FrameFixture fx;
  const std::string remark = cp949("재측 (도근21 확인측량)");
};

TEST_F(CellTexts, ALongRemarkIsDrawnNarrowerInsideItsCellAndAShortOneAsItWas) {
  fx.Load("f6d001.dll");
  TsgDXFConverter* conv = fx.Model();
  // The remark column: the prototype text, then a row added below it as the record pages add them.
  fx.frame->ReplaceLayerText("B013", "", remark);
  double x = 0, y = 0, h = 0;
  int hj = 0, vj = 0;
  fx.frame->FindLayerText("B013", "", x, y, h, hj, vj);
  fx.frame->AddText(remark, hj, x, y - 6.5, 0, h, 0, vj, cp949("맑은 고딕"), 0, 0, "B013");
  fx.frame->AddText("OK", hj, x, y - 13, 0, h, 0, vj, cp949("맑은 고딕"), 0, 0, "B013");
  const std::vector<TsgDXFText*> texts = TextsOn(conv, "B013");
  ASSERT_EQ(texts.size(), 3u);
  ASSERT_FALSE(RulesThrough(conv, texts[0]).empty()) << "the remark runs over the column's rules as it stands";

  fx.frame->FitLayerTextsToCells("B013");
  const TCellSpan cell = CellSpanAt(Rules(conv), x, y);
  for (TsgDXFText* t : {texts[0], texts[1]}) {
    EXPECT_LT(t->GetXScale(), 1.0f);
    EXPECT_GT(t->GetXScale(), 0.5f);
    EXPECT_TRUE(RulesThrough(conv, t).empty());
    EXPECT_GE(t->GetBox().Left(), cell.Left);
    EXPECT_LE(t->GetBox().Right(), cell.Right);
    EXPECT_EQ(t->GetHeight(), h) << "only the width gives way";
    EXPECT_NEAR((t->GetBox().Left() + t->GetBox().Right()) / 2.0, x, 0.3) << "still centred";
  }
  EXPECT_EQ(texts[2]->GetXScale(), 1.0f) << "a text that fits keeps its width";
  EXPECT_TRUE(fx.frame->GetCadImage() != nullptr && frametest::DisplayListCurrent(fx.frame->GetCadImage()));

  // The same text given a short value fits again at its own factor; fitting twice changes nothing.
  fx.frame->ReplaceLayerText("B013", "", "OK");
  fx.frame->FitLayerTextsToCells("B013");
  EXPECT_EQ(texts[0]->GetXScale(), 1.0f);
  const float narrowed = texts[1]->GetXScale();
  fx.frame->FitLayerTextsToCells("B013");
  EXPECT_EQ(texts[1]->GetXScale(), narrowed);

  // Saved as DXF, the narrowed row carries its factor (group 41).
  const std::string path = (fx.folder.dir.path() / "record.dxf").string();
  fx.frame->SaveAsDxf(path);
  const std::string bytes = dxftest::ReadFile(path);
  const std::string value = "\r\n  1\r\n" + remark + "\r\n";
  ASSERT_NE(bytes.find(value), std::string::npos);
  const std::size_t at = bytes.find(" 41\r\n", bytes.find(value));
  ASSERT_NE(at, std::string::npos);
  EXPECT_NEAR(std::stod(bytes.substr(at + 5, 20)), narrowed, 1e-6);
}

TEST_F(CellTexts, EveryFieldOfTheFormsStaysInItsCell) {
  // Every header field and table column of the document templates, given a text far too long for
  // any of them.
  const std::string longText = cp949("재측 (도근21 확인측량) 재측 (도근21 확인측량) 재측 (도근21 확인측량) 재측");
  for (const char* file : {"f4d001.dll", "f6d001.dll", "f6d002.dll", "f7d001.dll", "f7d002.dll", "f14d001.dll"}) {
    SCOPED_TRACE(file);
    fx.Load(file);
    TsgDXFConverter* conv = fx.Model();
    int fitted = 0;
    for (char letter : {'A', 'B'}) {
      for (int i = 0; i <= 42; ++i) {
        char layer[16];
        std::snprintf(layer, sizeof layer, "%c%03d", letter, i);
        if (TextsOn(conv, layer).empty()) continue;
        fx.frame->ReplaceLayerText(layer, "", longText);
        fx.frame->FitLayerTextsToCells(layer);
        for (TsgDXFText* t : TextsOn(conv, layer)) {
          EXPECT_TRUE(RulesThrough(conv, t).empty()) << layer;
          // A label beside a field with no rule before it ("(서명 또는 인)") is its edge too.
          const std::vector<std::string> under = LabelsUnder(conv, t, layer);
          EXPECT_TRUE(under.empty()) << layer << " runs over " << (under.empty() ? "" : to_utf8(under.front()));
          if (t->GetXScale() < 1.0f) ++fitted;
        }
      }
    }
    EXPECT_GT(fitted, 0);
  }
}

TEST_F(CellTexts, TextsOutsideCellsAndTurnedTextsKeepTheirWidth) {
  // A turned text is not in an upright cell.
  fx.Load("f6d001.dll");
  double x = 0, y = 0, h = 0;
  int hj = 0, vj = 0;
  fx.frame->FindLayerText("B013", "", x, y, h, hj, vj);
  fx.frame->AddText(remark + remark, hj, x, y, 0, h, 90, vj, cp949("맑은 고딕"), 0, 0, "B013");
  fx.frame->FitLayerTextsToCells("B013");
  EXPECT_EQ(TextsOn(fx.Model(), "B013").back()->GetXScale(), 1.0f);

  // The empty drawing has no rules: no cell, no limit.
  fx.Load("Init.dll");
  fx.frame->AddText(remark + remark + remark, 1, 10, 10, 0, 2.5, 0, 2, cp949("맑은 고딕"), 0, 0, "B013");
  fx.frame->FitLayerTextsToCells("B013");
  EXPECT_EQ(TextsOn(fx.Model(), "B013").back()->GetXScale(), 1.0f);
}

}  // namespace
}  // namespace quorvi
