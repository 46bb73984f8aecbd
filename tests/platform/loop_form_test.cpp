// Both forms of the fast loops are built on x86-64, so that the tests of each run there (a form a
// build lacks is skipped), and the program runs the vector form.
#include "platform/loop_form.h"

#include <gtest/gtest.h>

namespace quorvi {
namespace {

TEST(LoopForm, X86_64BuildsBothFormsAndRunsTheVectorOne) {
  EXPECT_TRUE(HasLoopForm(LoopForm::Plain));
#if defined(__x86_64__)
  EXPECT_TRUE(HasLoopForm(LoopForm::Sse2));
  EXPECT_EQ(FastestLoopForm(), LoopForm::Sse2);
#else
  GTEST_SKIP() << "not an x86-64 build";
#endif
}

}  // namespace
}  // namespace quorvi
