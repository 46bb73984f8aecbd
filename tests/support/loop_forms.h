// Tests of a loop that comes in a vector and a plain form (platform/loop_form.h) run once for each:
//   class Sums : public testsupport::EachLoopForm {};
//   TEST_P(Sums, ...) { ... Sum(data, size, Form()) ... }
//   INSTANTIATE_TEST_SUITE_P(Forms, Sums, testing::ValuesIn(testsupport::kLoopForms), testsupport::LoopFormTestName);
// A form this build lacks is skipped, with a message saying so.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/loop_form.h"

namespace quorvi {

inline void PrintTo(LoopForm form, std::ostream* os) { *os << LoopFormName(form); }

}  // namespace quorvi

namespace quorvi::testsupport {

inline constexpr LoopForm kLoopForms[] = {LoopForm::Plain, LoopForm::Sse2};

inline std::string LoopFormTestName(const testing::TestParamInfo<LoopForm>& info) {
  return LoopFormName(info.param);
}

class EachLoopForm : public testing::TestWithParam<LoopForm> {
 protected:
  void SetUp() override {
    if (!HasLoopForm(GetParam())) GTEST_SKIP() << "this build has no " << LoopFormName(GetParam()) << " form";
  }
  LoopForm Form() const { return GetParam(); }
};

}  // namespace quorvi::testsupport
