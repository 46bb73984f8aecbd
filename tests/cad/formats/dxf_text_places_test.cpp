// Where the DXF writer says a single-line text stands: group 10 is the point the text is drawn from,
// group 11 the alignment point of a justified text, for every justification, turned, slanted,
// mirrored and extruded, in model space, in a block and as an attribute of an insert, so that a
// reader that takes either point finds the text where the program draws it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/formats/dxf_test_util.h"
#include "cad/formats/dxf_text_places.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/inserts.h"
#include "cad/model/mtext.h"
#include "cad/model/text.h"
#include "cad/model/text_measuring.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {
namespace {

using dxftest::Pairs;
using dxftest::Values;

struct Case {
  int h;
  int v;
  double rotation = 0;
  double oblique = 0;
  std::uint8_t generation = 0;  // 2 backward, 4 upside down
  TFPoint extrusion = cnstExtrusion;
};

// Every justification at baseline and at the three heights, aligned and fit on the baseline, each
// also turned; slanted, mirrored, upside-down and extruded texts of a few of them.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (int h : {0, 1, 2, 4})
    for (int v : {0, 1, 2, 3})
      for (double r : {0.0, 35.0, 200.0}) cases.push_back({h, v, r});
  for (int h : {3, 5})
    for (double r : {0.0, 35.0}) cases.push_back({h, 0, r});
  cases.push_back({1, 0, 0, 15});
  cases.push_back({2, 3, 35, 15});
  cases.push_back({2, 0, 0, 0, 2});
  cases.push_back({1, 3, 0, 0, 4});
  cases.push_back({2, 1, 20, 0, 6});
  cases.push_back({1, 2, 30, 0, 0, {0, 0, -1}});
  cases.push_back({2, 0, 0, 0, 0, {0.6, 0, 0.8}});
  return cases;
}

// A drawing with every case as the frame adds its labels: a justified text gets its alignment
// point only (its insertion point stays unset), an aligned or fit text both points; and the same
// cases in a block, as its attribute definitions, and as the attributes of an insert of it.
class TextsOfEveryPlacement {
 public:
  TextsOfEveryPlacement() {
    UseFontTextMeasurer();
    conv.InitializeSections();
    style = conv.StyleByName(cp949("맑은 고딕"));
    style->SetFontName(cp949("맑은 고딕"));
    style->SetPrimaryFont(cp949("맑은 고딕"));
    layer = conv.LayerByName("B013");

    const std::vector<Case> cases = Cases();
    block = new TsgDXFBlock();
    block->SetName("MARK");
    conv.GetSection(csBlocks)->AddEntity(block);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const TFPoint at{400.0 + 60.0 * static_cast<double>(i % 8), 300.0 + 20.0 * static_cast<double>(i / 8), 0.0};
      auto* text = Make<TsgDXFText>(cases[i], at);
      conv.FEntities()->AddEntity(text);
      conv.Loads(text);
      texts.push_back(text);
      auto* inBlock = Make<TsgDXFText>(cases[i], SubFPoint(at, {400.0, 300.0, 0.0}));
      block->AddEntity(inBlock);
      conv.Loads(inBlock);
      auto* def = Make<TsgDXFAttdef>(cases[i], SubFPoint(at, {380.0, 290.0, 0.0}));
      def->SetTag("T" + format_int(static_cast<std::int64_t>(i)));
      block->AddEntity(def);
      conv.Loads(def);
    }
    conv.Loads(block);
    auto* insert = new TsgDXFInsert();
    insert->SetBlock(block);
    insert->SetPoint({100.0, 50.0, 0.0});
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const TFPoint at{120.0 + 60.0 * static_cast<double>(i % 8), 60.0 + 20.0 * static_cast<double>(i / 8), 0.0};
      auto* att = Make<TsgDXFAttrib>(cases[i], at);
      att->SetTag("T" + format_int(static_cast<std::int64_t>(i)));
      att->SetValue(cp949("재측 (도근21 확인측량)"));
      conv.Loads(att);
      insert->AddEntity(att);
      texts.push_back(att);
    }
    insert->SetLayer(layer);
    conv.FEntities()->AddEntity(insert);
    conv.Loads(insert);
    conv.SetLoading(false, nullptr);
  }
  ~TextsOfEveryPlacement() { SetTextMeasurer(nullptr); }

  template <class T>
  T* Make(const Case& c, const TFPoint& at) {
    auto* t = new T();
    const bool twoPoints = c.h == TsgDXFText::hjAligned || c.h == TsgDXFText::hjFit;
    if (twoPoints) {
      t->SetPoint(at);
      t->SetPoint1(AddFPoint(at, RotateFPoint({40.0, 0.0, 0.0}, c.rotation)));
    } else if (c.h != 0 || c.v != 0) {
      t->SetPoint1(at);
    } else {
      t->SetPoint(at);
    }
    t->SetTextValue(cp949("재측 (도근21 확인측량)"));
    t->SetHeight(2.5);
    t->SetRotation(c.rotation);
    t->SetOblique(c.oblique);
    t->SetGeneration(c.generation);
    t->SetExtrusion(c.extrusion);
    t->SetHJustification(static_cast<std::uint8_t>(c.h));
    t->SetVJustification(static_cast<std::uint8_t>(c.v));
    t->SetStyle(style);
    t->SetLayer(layer);
    return t;
  }

  TsgDXFConverter conv;
  TsgDXFStyle* style = nullptr;
  TsgDXFLayer* layer = nullptr;
  TsgDXFBlock* block = nullptr;
  std::vector<TsgDXFText*> texts;  // of model space and the insert's attributes, owned by the model
};

TFPoint PointOf(const Pairs& p, int code) {
  auto at = [&](int c) { return parse_double(Values(p, c).at(0)).value_or(std::nan("")); };
  return {at(code), at(code + 10), at(code + 20)};
}

TEST(DxfTextPlaces, GroupTenIsWhereTheTextIsDrawnFromAndElevenItsAlignmentPoint) {
  TextsOfEveryPlacement d;
  TsgDXFPictureData picture(&d.conv);
  TsgCADtoDXF writer(&picture);
  TsgDXFVectorSink sink;
  writer.SetOutput(&sink);
  for (TsgDXFText* t : d.texts) {
    SCOPED_TRACE(::testing::Message() << "72=" << int(t->GetHJustification()) << " 73=" << int(t->GetVJustification())
                                      << " rotation " << t->GetRotation() << " oblique " << t->GetOblique()
                                      << " generation " << int(t->GetGeneration()));
    ASSERT_TRUE(t->GetIsSHXBox()) << "measured";
    sink.Clear();
    writer.DoExport(t);
    const Pairs p = dxftest::PairsOf(sink);
    // The glyph frame starts where the drawing matrix puts the glyphs' origin; group 10 is that
    // point in the text's own coordinates.
    TFPoint drawnFrom = PtXMat(TFPoint{0.0, 0.0, 0.0}, t->GetMatrix());
    if (!(t->GetExtrusion() == cnstExtrusion)) drawnFrom = DoPreExtrusion(drawnFrom, t->GetExtrusion());
    const TFPoint ten = PointOf(p, 10);
    EXPECT_NEAR(ten.X, drawnFrom.X, 1e-9);
    EXPECT_NEAR(ten.Y, drawnFrom.Y, 1e-9);
    EXPECT_NEAR(ten.Z, drawnFrom.Z, 1e-9);
    const int h = t->GetHJustification();
    if (h == TsgDXFText::hjAligned || h == TsgDXFText::hjFit) {
      EXPECT_NEAR(ten.X, t->GetPoint().X, 1e-9) << "an aligned or fit text keeps the first of its two points";
      EXPECT_NEAR(ten.Y, t->GetPoint().Y, 1e-9);
    }
    if (t->GetHJustification() != 0 || t->GetVJustification() != 0) {
      const TFPoint eleven = PointOf(p, 11);
      EXPECT_NEAR(eleven.X, t->GetPoint1().X, 1e-9);
      EXPECT_NEAR(eleven.Y, t->GetPoint1().Y, 1e-9);
    } else {
      EXPECT_FALSE(dxftest::Has(p, 11)) << "a left-baseline text has no alignment point";
    }
  }
}

TEST(DxfTextPlaces, TextsNotMeasuredStandWhereTheirPointsAre) {
  TsgDXFConverter conv;
  TsgDXFPictureData picture(&conv);
  TsgCADtoDXF writer(&picture);
  TsgDXFVectorSink sink;
  writer.SetOutput(&sink);
  auto groupTen = [&](TsgDXFText& t) {
    sink.Clear();
    writer.DoExport(&t);
    return PointOf(dxftest::PairsOf(sink), 10);
  };
  // Justified, never announced: drawn from its alignment point, having no measured width.
  TsgDXFText centred;
  centred.SetHJustification(TsgDXFText::hjCenter);
  centred.SetPoint1({5, 6, 0});
  EXPECT_EQ(groupTen(centred), (TFPoint{5, 6, 0}));
  // Justified with its alignment point unset: its insertion point, never the unset marker.
  TsgDXFText unset;
  unset.SetHJustification(TsgDXFText::hjRight);
  unset.SetPoint({1, 2, 0});
  unset.SetPoint1(cnstFPointIllegal);
  EXPECT_EQ(groupTen(unset), (TFPoint{1, 2, 0}));
  // Blank, announced: no glyphs to measure, so its alignment point.
  TsgDXFText blank;
  blank.SetTextValue(" ");
  blank.SetHeight(2.5);
  blank.SetHJustification(TsgDXFText::hjCenter);
  blank.SetVJustification(TsgDXFText::vjMiddle);
  blank.SetPoint1({7, 8, 0});
  conv.Loads(&blank);
  EXPECT_EQ(groupTen(blank), (TFPoint{7, 8, 0}));
}

TEST(DxfTextPlaces, TheOutsideReaderFindsEveryTextWhereItIsDrawnByEitherPoint) {
  if (::access(dxftest::kPython, X_OK) != 0) GTEST_SKIP() << dxftest::kPython << " is not available";
  dxftest::TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  TextsOfEveryPlacement d;
  TsgDXFPictureData picture(&d.conv);
  const std::string path = dir / "places.dxf";
  TsgCADtoDXF(&picture).SaveToFile(path);
  const dxftest::RunResult valid = dxftest::RunValidator(path, {"--codepage", "ANSI_949"});
  if (valid.status == 77) GTEST_SKIP() << valid.output;
  EXPECT_EQ(valid.status, 0) << valid.output;
  const dxftest::RunResult r = dxftest::RunTextPlaces(d.conv, path, dir / "boxes.txt");
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace quorvi
