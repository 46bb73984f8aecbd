/*
 * Checks the registry that maps a class name, compared without regard to case, and a numeric code
 * to an entity class. It covers registering, creating an entity and removing. Counts are measured
 * against the count taken before the test, and everything added is removed again.
 */
#include "cad/model/class_registry.h"

#include <gtest/gtest.h>

#include "cad/model/converter.h"
#include "cad/model/extended_data.h"
#include "cad/model/lines_points.h"
#include "cad/model/proxy.h"

namespace quorvi {
namespace {

TEST(EntityClassRegistry, RegisterCreateAndRemove) {
  const std::size_t before = RegisteredEntityNameCount();
  EXPECT_TRUE(RegisterEntityClass("AcmeWidget", 2, TsgDXFProxy::StaticClass()));
  // Differently cased names share one entry. Code 2 can be registered only once, so the third call
  // fails.
  EXPECT_TRUE(RegisterEntityClass("ACMEWIDGET", 1, TsgDXFLine::StaticClass()));
  EXPECT_FALSE(RegisterEntityClass("acmewidget", 2, TsgDXFLine::StaticClass()));  // code taken
  EXPECT_EQ(RegisteredEntityNameCount(), before + 1);

  TsgDXFConverter conv;
  auto data = std::make_unique<TsgCADExtendedData>();
  data->AddInt(1070, 5);
  // On success CreateRegEntity takes the extended data, leaving the caller's pointer null.
  TsgDXFEntity* e = CreateRegEntity("acmeWidget", 2, &conv, data);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(IsExactly<TsgDXFProxy>(e));  // the first registration of code 2 stands
  EXPECT_EQ(e->GetConverter(), &conv);
  EXPECT_EQ(data, nullptr);  // handed over
  delete e;

  auto kept = std::make_unique<TsgCADExtendedData>();
  // An unknown code or name gives null and leaves the data with the caller.
  EXPECT_EQ(CreateRegEntity("AcmeWidget", 3, &conv, kept), nullptr);
  EXPECT_EQ(CreateRegEntity("Other", 1, &conv, kept), nullptr);
  EXPECT_NE(kept, nullptr);  // left to the caller

  // The name stays while code 1 remains registered under it; removing the last code drops the
  // name.
  EXPECT_TRUE(UnRegisterEntityClass("ACMEWIDGET", 2));
  EXPECT_FALSE(UnRegisterEntityClass("ACMEWIDGET", 2));
  EXPECT_EQ(RegisteredEntityNameCount(), before + 1);
  EXPECT_TRUE(UnRegisterEntityClass("acmewidget", 1));
  EXPECT_EQ(RegisteredEntityNameCount(), before);
  EXPECT_FALSE(UnRegisterEntityClass("acmewidget", 1));
}

}  // namespace
}  // namespace quorvi
