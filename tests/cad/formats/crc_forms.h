// Tests of a DWG CRC run once for each of its forms (DwgCrcForm, cad/formats/dwg/dwg_crc16.h):
//   class Crcs : public dwgtest::EachCrcForm {};
//   TEST_P(Crcs, ...) { ... DwgCrc16(data, size, seed, Form()) ... }
//   INSTANTIATE_TEST_SUITE_P(Forms, Crcs, testing::ValuesIn(dwgtest::kCrcForms), dwgtest::CrcFormTestName);
// A form this processor does not run is skipped, with a message saying so.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cad/formats/dwg/dwg_crc16.h"

namespace quorvi {

inline const char* CrcFormName(DwgCrcForm form) { return form == DwgCrcForm::Folded ? "Folded" : "Tables"; }

inline void PrintTo(DwgCrcForm form, std::ostream* os) { *os << CrcFormName(form); }

}  // namespace quorvi

namespace quorvi::dwgtest {

inline constexpr DwgCrcForm kCrcForms[] = {DwgCrcForm::Tables, DwgCrcForm::Folded};

inline std::string CrcFormTestName(const testing::TestParamInfo<DwgCrcForm>& info) { return CrcFormName(info.param); }

class EachCrcForm : public testing::TestWithParam<DwgCrcForm> {
 protected:
  void SetUp() override {
    if (!HasDwgCrcForm(GetParam())) {
      GTEST_SKIP() << "this processor does not run the " << CrcFormName(GetParam()) << " form";
    }
  }
  DwgCrcForm Form() const { return GetParam(); }
};

}  // namespace quorvi::dwgtest
