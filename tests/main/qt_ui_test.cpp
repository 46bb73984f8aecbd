#include "main/qt_ui.h"

#include <gtest/gtest.h>

#include "main_test_support.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

TEST(QtUi, FiltersBecomeQtNameFiltersThatAlsoAcceptLowerCase) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"측정 파일(*.ELT)|*.ELT|RAW 파일(*.RAW)|*.RAW",
       {QString::fromUtf8("측정 파일(*.ELT) (*.ELT *.elt)"), QString::fromUtf8("RAW 파일(*.RAW) (*.RAW *.raw)")}},
      {"DXF 파일(*.DXF)|*.DXF", {QString::fromUtf8("DXF 파일(*.DXF) (*.DXF *.dxf)")}},
      {"지적 데이터 파일(*.ZQJ)|*.ZQJ", {QString::fromUtf8("지적 데이터 파일(*.ZQJ) (*.ZQJ *.zqj)")}},
      // Several patterns of one entry, a pattern already in lower case, and a lone description.
      {"모두|*.ELT;*.RAW|작은|*.txt|끝", {QString::fromUtf8("모두 (*.ELT *.elt *.RAW *.raw)"), QString::fromUtf8("작은 (*.txt)")}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QtNameFilters(cp949(c.filter)), c.expected) << c.filter;
  }
}

TEST(QtUi, TheDefaultExtensionIsAppendedOnlyToANameWithoutOne) {
  struct Case {
    const char* chosen;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"/tmp/a", "ELT", "/tmp/a.ELT"},
      {"/tmp/a.elt", "ELT", "/tmp/a.elt"},
      {"/tmp/a.txt", "XLS", "/tmp/a.txt"},
      {"/tmp/a", "", "/tmp/a"},
      {"/tmp/dir.d/a", "DXF", "/tmp/dir.d/a.DXF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithDefaultExtension(c.chosen, c.extension), std::filesystem::path(c.expected)) << c.chosen;
  }
}

}  // namespace
}  // namespace quorvi
