/*
 * Checks that a proxy holds child entities in the order they were added. AddEntity rejects null,
 * and GetEntity returns null outside 0..count-1. Its box covers only visible children. Invoke
 * still passes every child, the hidden one included, to the entity callback.
 */
#include "cad/model/proxy.h"

#include <gtest/gtest.h>

#include <vector>

#include "cad/model/converter.h"

namespace quorvi {
namespace {

TEST(Proxy, HoldsItsEntitiesAndBoxesTheVisibleOnes) {
  TsgDXFConverter conv;
  TsgDXFProxy proxy;
  EXPECT_FALSE(proxy.AddEntity(nullptr));
  auto* a = new TsgDXFLine();
  a->SetPoint({0, 0, 0});
  a->SetPoint1({2, 1, 0});
  auto* hidden = new TsgDXFLine();
  hidden->SetPoint({50, 50, 0});
  hidden->SetPoint1({60, 60, 0});
  hidden->SetVisibility(false);
  EXPECT_TRUE(proxy.AddEntity(a));
  EXPECT_TRUE(proxy.AddEntity(hidden));
  a->Loaded(&conv);
  hidden->Loaded(&conv);
  proxy.Loaded(&conv);
  EXPECT_EQ(proxy.GetEntType(), ceProxy);
  EXPECT_EQ(proxy.GetCount(), 2);
  EXPECT_EQ(proxy.GetEntity(1), hidden);
  // Both one past the end and a negative index give null rather than failing.
  EXPECT_EQ(proxy.GetEntity(2), nullptr);
  EXPECT_EQ(proxy.GetEntity(-1), nullptr);
  // The box ends at 2 and 1, the visible line's far corner; the hidden line at 50..60 is left out.
  EXPECT_EQ(proxy.GetBox().Right(), 2.0);
  EXPECT_EQ(proxy.GetBox().Top(), 1.0);

  std::vector<TsgDXFEntity*> seen;
  TsgInvokeProcs procs;
  procs.entity = [&](TsgDXFEntity* e) {
    seen.push_back(e);
    return 0;
  };
  proxy.Invoke(&conv, procs);
  EXPECT_EQ(seen, (std::vector<TsgDXFEntity*>{a, hidden}));
}

TEST(Proxy, WithoutEntitiesHasTheEmptyBox) {
  TsgDXFProxy proxy;
  // With no children the box stays the empty marker, even without a converter.
  proxy.Loaded(nullptr);
  EXPECT_TRUE(IsBadRect(proxy.GetBox()));
}

}  // namespace
}  // namespace quorvi
