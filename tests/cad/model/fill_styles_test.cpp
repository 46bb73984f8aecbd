/*
 * Covers the fill style classes: gradient stops and how CheckParams normalises them, references
 * from one style to another, spread-method bits in the flags byte, identity transforms, pattern
 * containers with view boxes, and the gradient hatch entity. A style reaches its stops or its
 * container either directly or through a reference set with SetRef. A reference is kept only
 * between styles of the same kind. Stops() flattens the stop list a style sees, its own or a
 * referenced one, into colour and position pairs for comparison.
 */
#include "cad/model/fill_styles.h"

#include <gtest/gtest.h>

#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/gradients.h"
#include "cad/model/lines_points.h"

namespace quorvi {
namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// Returns an empty vector when the style has no stop list, neither its own nor through a
// reference.
std::vector<std::pair<std::uint32_t, float>> Stops(const TsgCADStyleGradient& g) {
  std::vector<std::pair<std::uint32_t, float>> out;
  if (const TsgGradientStops* list = g.GetStopList())
    for (const TsgGradientStop& s : *list) out.push_back({s.Color, s.Position});
  return out;
}

// CheckParams sorts the stops by position and multiplies positions by 100 when none exceeds 1,
// then clamps them to 0..100 and adds end stops at 0 and 100 with the nearest colour where
// missing. For example, 0.2 and 0.5 become 20 and 50, with blue added at 0 and red at 100. A
// single stop is left as it is.
TEST(StyleGradient, CheckParamsSortsScalesAndCompletesTheStops) {
  using V = std::vector<std::pair<std::uint32_t, float>>;
  struct Case {
    const char* what;
    V in;
    V out;
  };
  const Case cases[] = {
      {"fractions", {{kRed, 0.5f}, {kBlue, 0.2f}}, {{kBlue, 0}, {kBlue, 20}, {kRed, 50}, {kRed, 100}}},
      {"percentages", {{kRed, 30}, {kBlue, 120}}, {{kRed, 0}, {kRed, 30}, {kBlue, 100}}},
      {"below zero", {{kRed, -5}, {kBlue, 50}}, {{kRed, 0}, {kBlue, 50}, {kBlue, 100}}},
      {"complete already", {{kRed, 0}, {kBlue, 1}}, {{kRed, 0}, {kBlue, 100}}},
      {"one stop stays", {{kRed, 0.5f}}, {{kRed, 0.5f}}},
  };
  for (const Case& c : cases) {
    TsgCADStyleGradient g;
    for (const auto& [color, pos] : c.in) g.AddStops(color, pos);
    g.CheckParams();
    EXPECT_EQ(Stops(g), c.out) << c.what;
  }
}

// A style with no own stops and no reference has no stop list. After SetRef it returns the
// referenced style's own list, not a copy.
TEST(StyleGradient, ReferencesSupplyStopsAndRefuseOtherKinds) {
  TsgCADStyleGradient base, derived;
  EXPECT_EQ(derived.GetStopList(), nullptr);
  EXPECT_FALSE(derived.HasStops());
  base.AddStops(kRed, 0);
  base.AddStops(kBlue, 100);
  derived.SetRef(&base);
  EXPECT_EQ(derived.GetStopList(), base.OwnStops());
  EXPECT_EQ(derived.GetStopsCount(), 2);
  EXPECT_TRUE(derived.HasStops());

  TsgCADStylePattern pattern;
  // A reference to a style of another kind is refused and leaves the reference null, which also
  // replaces the earlier valid reference to base.
  derived.SetRef(&pattern);
  EXPECT_EQ(derived.GetRef(), nullptr);
  pattern.SetRef(&base);
  EXPECT_EQ(pattern.GetRef(), nullptr);

  // References that lead round in a circle end the search.
  TsgCADStyleGradient a, b;
  a.SetRef(&b);
  b.SetRef(&a);
  // a leads to b and back to a, and neither has stops, so the search ends with null.
  EXPECT_EQ(a.GetStopList(), nullptr);
}

// The spread method sits in bits 3 and 4 of the flags: 8 gives reflect, 16 gives repeat, and both
// 0 and 24 give pad. Other bits, such as kLocal, are kept.
TEST(StyleGradient, FlagsSpreadAndPositionColours) {
  TsgCADStyleGradient g;
  struct Spread {
    std::uint8_t bits;
    TsgStyleGradSpreadMethod method;
  };
  for (const Spread s : {Spread{0, gsmPad}, Spread{8, gsmReflect}, Spread{16, gsmRepeat}, Spread{24, gsmPad}}) {
    g.SetFlags(static_cast<std::uint8_t>(s.bits | TsgCADStyleFill::kLocal));
    EXPECT_EQ(g.GetSpreadMethod(), s.method) << int(s.bits);
  }
  g.SetSpreadMethod(gsmRepeat);
  EXPECT_EQ(g.GetFlags(), 16 | TsgCADStyleFill::kLocal);
  // An unknown method value clears the spread bits and leaves only kLocal.
  g.SetSpreadMethod(static_cast<TsgStyleGradSpreadMethod>(7));
  EXPECT_EQ(g.GetFlags(), TsgCADStyleFill::kLocal);

  g.AddStops(kRed, 0);
  g.AddStops(kBlue, 100);
  std::vector<double> pos;
  std::vector<std::uint32_t> col;
  // Positions come back as fractions, so 0 and 100 become 0 and 1. The colours are listed in
  // reverse stop order unless the gradient is linear.
  g.GetPositionColors(pos, col);
  EXPECT_EQ(pos, (std::vector<double>{0.0, 1.0}));
  EXPECT_EQ(col, (std::vector<std::uint32_t>{kBlue, kRed}));
  g.SetLinear(true);
  g.GetPositionColors(pos, col);
  EXPECT_EQ(col, (std::vector<std::uint32_t>{kRed, kBlue}));

  // Both points are kept in the plane, with Z set to 0.
  g.SetPoint1(TFPoint{1, 2, 9});
  g.SetPoint2(TFPoint{3, 4, 9});
  EXPECT_EQ(g.GetPoint1(), (TFPoint{1, 2, 0}));
  EXPECT_EQ(g.GetPoint2(), (TFPoint{3, 4, 0}));
  TsgCADStyleGradient copy;
  // Assign copies the flags and the stop values into a list the copy owns by itself.
  copy.Assign(&g);
  EXPECT_EQ(copy.GetFlags(), g.GetFlags());
  EXPECT_EQ(copy.GetV3(), 4);
  EXPECT_EQ(Stops(copy), Stops(g));
  EXPECT_NE(copy.OwnStops(), g.OwnStops());
}

// SetTransform keeps no matrix when given the identity, whether it comes from IdentityMat or from
// the constant. The gradient entity then still returns the identity from GetTransform.
TEST(StyleFill, IdentityTransformIsNotHeld) {
  TsgCADStyleFill s;
  s.SetTransform(IdentityMat());
  EXPECT_FALSE(s.HasMatrix());
  s.SetTransform(StdMat(TFPoint{2, 2, 1}, TFPoint{}));
  EXPECT_TRUE(s.HasMatrix());
  s.SetTransform(cnstIdentityMat);
  EXPECT_FALSE(s.HasMatrix());

  TsgDXFGradient g;
  g.SetTransform(cnstIdentityMat);
  EXPECT_FALSE(g.HasMatrix());
  EXPECT_EQ(g.GetTransform(), cnstIdentityMat);
}

// Each pattern style makes its own container block, named with the *SP prefix and a name of its
// own. GetContainerByHatch returns that container only once it holds entities, and it follows a
// reference to another pattern.
TEST(StylePattern, ContainerViewBoxAndCopies) {
  TsgCADStylePattern p, other;
  ASSERT_NE(p.GetContainer(), nullptr);
  EXPECT_EQ(p.GetContainer()->GetName().rfind("*SP", 0), 0u);
  EXPECT_NE(p.GetContainer()->GetName(), other.GetContainer()->GetName());
  EXPECT_EQ(p.GetContainerByHatch(), nullptr);  // nothing to draw yet

  auto* line = new TsgDXFLine();
  line->SetPoint(TFPoint{0, 0, 0});
  line->SetPoint1(TFPoint{4, 2, 0});
  line->Loaded(nullptr);
  ASSERT_TRUE(p.GetContainer()->AddEntity(line));
  EXPECT_EQ(p.GetContainerByHatch(), p.GetContainer());
  other.SetRef(&p);
  EXPECT_EQ(other.GetContainerByHatch(), p.GetContainer());

  // The container size is the box of its single line, from (0,0) to (4,2).
  const TFRect size = p.GetContainerSize();
  EXPECT_EQ(size.Left(), 0);
  EXPECT_EQ(size.Right(), 4);
  EXPECT_EQ(size.Top(), 2);
  // Without a view box the container's box; a box without width is not kept.
  p.SetViewBox(TsgViewBox{0, 1, 1, 0, 5});
  EXPECT_FALSE(p.HasViewBox());
  EXPECT_EQ(p.GetContainerBox(), size);
  EXPECT_EQ(p.GetViewBox().Height, 0);
  // Once the view box has a width, GetContainerBox returns the view box instead of the container's
  // box: left 1, bottom 2, right 4, top 6.
  p.SetViewBox(TsgViewBox{0, 1, 2, 3, 4});
  const TFRect vb = p.GetContainerBox();
  EXPECT_EQ(vb.TopLeft, (TFPoint{1, 6, 0}));
  EXPECT_EQ(vb.BottomRight, (TFPoint{4, 2, 0}));

  p.SetSize(TFPoint{5, 6, 0});
  TsgCADStylePattern copy;
  // Assign copies the size and gives the copy its own copies of the container entities rather than
  // the same pointers.
  copy.Assign(&p);
  EXPECT_EQ(copy.GetSize(), (TFPoint{5, 6, 0}));
  ASSERT_EQ(copy.GetContainer()->GetCount(), 1);
  EXPECT_NE(copy.GetContainer()->GetEntity(0), line);
  auto* copied = As<TsgDXFLine>(copy.GetContainer()->GetEntity(0));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetPoint1(), (TFPoint{4, 2, 0}));
  // Assigning again replaces the copied entities rather than adding to them.
  copy.Assign(&p);
  EXPECT_EQ(copy.GetContainer()->GetCount(), 1);
}

// The gradient entity keeps its two data points in the plane, with Z dropped. Equal Y makes the
// axis horizontal, and a nonzero radius makes the gradient spherical. AssignEntity copies the
// points, the radius, the absolute-parameter flag, the colours, the positions and the transform.
TEST(Gradient, AxisRadiusAndCopy) {
  TsgDXFGradient g;
  EXPECT_EQ(g.GetEntType(), ceGradient);
  EXPECT_EQ(g.GetHatchName(), "GRADIENT");
  g.SetPData1(TFPoint{1, 2, 3});
  g.SetPData2(TFPoint{5, 2, 3});
  EXPECT_EQ(g.GetPData1(), (TFPoint{1, 2, 0}));
  EXPECT_TRUE(g.IsHorizontal());
  EXPECT_FALSE(g.IsVertical());
  EXPECT_FALSE(g.IsSpheric());
  g.SetRadius(2);
  EXPECT_TRUE(g.IsSpheric());
  g.SetAbsParams(true);
  EXPECT_TRUE(g.GetAbsParam());
  g.Colors() = {kRed, kBlue};
  g.Positions() = {0.0f, 1.0f};
  g.SetTransform(StdMat(TFPoint{2, 2, 1}, TFPoint{}));
  TsgDXFGradient copy;
  copy.AssignEntity(&g);
  EXPECT_EQ(copy.GetPData2(), (TFPoint{5, 2, 0}));
  EXPECT_EQ(copy.GetRadius(), 2);
  EXPECT_TRUE(copy.GetAbsParam());
  EXPECT_EQ(copy.Colors(), g.Colors());
  EXPECT_EQ(copy.Positions(), g.Positions());
  EXPECT_TRUE(copy.HasMatrix());
  EXPECT_EQ(copy.GetTransform(), g.GetTransform());
}

}  // namespace
}  // namespace quorvi
