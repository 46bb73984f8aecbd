// The template drawings in the frame: with the sheet border their extents are exactly the sheet,
// and the record pages laid out row by row (as the document pages do it) keep every row inside
// the table and out of the closing block on the last page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/model/lines_points.h"
#include "forms.h"
#include "frame/frame_test_support.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {
namespace {

using frametest::FrameFixture;
using frametest::TextsOn;
using templates::FieldLayer;

TEST(TemplatePages, WithTheBorderTheExtentsAreTheSheet) {
  FrameFixture fx;
  const struct {
    const char* file;
    int orientation;
    double w, h;
  } sheets[] = {{"f4d001.dll", 1, 210, 297}, {"f6d001.dll", 0, 297, 210}, {"f6d002.dll", 0, 297, 210},
                {"f7d001.dll", 0, 297, 210}, {"f7d002.dll", 0, 297, 210}, {"f14d001.dll", 1, 210, 297}};
  for (const auto& s : sheets) {
    fx.Load(s.file);
    const TFRect bare = fx.frame->GetCadImage()->Extents();
    // Everything at least 10 mm inside the sheet, text boxes included.
    EXPECT_GE(bare.Left(), 10.0) << s.file;
    EXPECT_GE(bare.Bottom(), 10.0) << s.file;
    EXPECT_LE(bare.Right(), s.w - 10.0) << s.file;
    EXPECT_LE(bare.Top(), s.h - 10.0) << s.file;
    fx.frame->AddPageBorder(s.orientation);
    fx.frame->FitDrawing();
    const TFRect e = fx.frame->GetCadImage()->Extents();
    EXPECT_EQ(e.Left(), 0.0) << s.file;
    EXPECT_EQ(e.Bottom(), 0.0) << s.file;
    EXPECT_EQ(e.Right(), s.w) << s.file;
    EXPECT_EQ(e.Top(), s.h) << s.file;
  }
}

// One observation row of the survey grid, columns 1 to 13, as the document pages show them.
std::string Cell(int row, int column) {
  switch (column) {
    case 1: return cp949("경계") + format_int(row);
    case 2: return "09:" + std::string(row < 10 ? "0" : "") + format_int(row) + ":00";
    case 3: return "09:" + std::string(row < 10 ? "0" : "") + format_int(row) + ":30";
    case 4: return "180";
    case 5: case 6: return "0.012";
    case 7: return "452310." + format_int(100 + row);
    case 8: return "198765." + format_int(100 + row);
    case 9: return "45.678";
    case 10: case 11: case 12: return "1.234";
    default: return cp949("고정해");
  }
}

// The layout of the document pages: page 1 of a record (rows 1 to 10, 1 to n when n <= 5) and
// page p >= 2 (rows 20p - 29 to 20p - 10), with the page count of the paging rule.
struct RecordLayout {
  TframePaintBox& frame;
  const frametest::ProgramFolder& folder;
  const char* firstFile;
  const char* nextFile;
  int n;

  int Pages() const { return 1 + (std::max(0, n - 5) + 19) / 20; }

  void Rows(int from, int to) {
    double x[14] = {}, y = 0, h[14] = {};
    int hj[14] = {}, vj[14] = {};
    for (int j = 1; j <= 13; ++j) {
      double yj = 0;
      frame.FindLayerText(FieldLayer('B', j), "", x[j], yj, h[j], hj[j], vj[j]);
      if (j == 1) y = yj;
    }
    const double pitch = frame.LayerLineLength("L111");
    for (int j = 1; j <= 13; ++j) frame.ReplaceLayerText(FieldLayer('B', j), "", Cell(from, j));
    y -= pitch;
    for (int j = 1; j <= 13; ++j) frame.DeleteLayerEntities(FieldLayer('T', j));
    for (int r = from + 1; r <= to; ++r) {
      for (int j = 1; j <= 13; ++j)
        frame.AddText(Cell(r, j), hj[j], x[j], y, 0, h[j], 0, vj[j], cp949("맑은 고딕"), 0, 0, FieldLayer('B', j));
      y -= pitch;
    }
  }

  void Page(int p) {
    const int pages = Pages();
    frame.LoadDrawing(folder.File(p == 1 ? firstFile : nextFile));
    if (p == 1 && pages > 1) {
      frame.SetLayerVisible("C000", 0);
      frame.SetLayerVisible("L001", 1);
      frame.SetLayerVisible("P000", 1);
    } else if (p > 1) {
      frame.SetLayerVisible("C000", p == pages ? 1 : 0);
      frame.SetLayerVisible("L001", p == pages ? 0 : 1);
    }
    frame.ReplaceLayerText("P000", "", "[ " + format_int(p) + "/" + format_int(pages) + " ]");
    const int first = p == 1 ? 1 : 20 * p - 29;
    const int last = p == 1 ? (n <= 5 ? n : std::min(n, 10)) : std::min(20 * p - 10, n);
    Rows(first, last);
    frame.FitDrawing();
  }
};

// The drawing box of the row texts and of the footnotes on the page shown.
TFRect BoxOf(const std::vector<TsgDXFText*>& texts) {
  TFRect box = BadRect;
  for (TsgDXFText* t : texts) UnionFRect(box, t->GetBox());
  return box;
}

TEST(TemplatePages, RowsStayInTheTableAndOutOfTheClosingBlock) {
  FrameFixture fx;
  for (auto [first, next] : {std::pair{"f6d001.dll", "f6d002.dll"}, std::pair{"f7d001.dll", "f7d002.dll"}}) {
    for (int n : {1, 3, 5, 6, 8, 10, 11, 20, 25, 26, 45}) {
      RecordLayout layout{*fx.frame, fx.folder, first, next, n};
      for (int p = 1; p <= layout.Pages(); ++p) {
        SCOPED_TRACE(std::string(first) + " n=" + std::to_string(n) + " page " + std::to_string(p));
        layout.Page(p);
        TsgDXFConverter* conv = fx.Model();
        std::vector<TsgDXFText*> rows;
        for (int j = 1; j <= 13; ++j)
          for (TsgDXFText* t : TextsOn(conv, FieldLayer('B', j))) rows.push_back(t);
        const int expectedRows = p == 1 ? (n <= 5 ? n : std::min(n, 10)) : std::min(20 * p - 10, n) - (20 * p - 29) + 1;
        EXPECT_EQ(static_cast<int>(rows.size()), 13 * std::max(expectedRows, 1));
        // The table: the grid lines of model space on the form layer and, when shown, "L001".
        double tableBottom = 1e9, tableTop = -1e9;
        for (TsgDXFEntity* e : conv->GetSection(csEntities)->Children()) {
          auto* l = As<TsgDXFLine>(e);
          if (l == nullptr || !l->GetLayer()->GetVisible()) continue;
          const std::string& layer = l->GetLayer()->GetName();
          if (layer != "FORM" && layer != "L001") continue;
          if (l->GetPoint().X == 15.0 && l->GetPoint1().X == 15.0) {  // the table's left edge
            tableBottom = std::min({tableBottom, l->GetPoint().Y, l->GetPoint1().Y});
            tableTop = std::max({tableTop, l->GetPoint().Y, l->GetPoint1().Y});
          }
        }
        const TFRect box = BoxOf(rows);
        EXPECT_GE(box.Left(), 15.0);
        EXPECT_LE(box.Right(), 282.0);
        EXPECT_GE(box.Bottom(), tableBottom);
        EXPECT_LE(box.Top(), tableTop);
        const bool last = p == layout.Pages();
        if (last) {
          const TFRect notes = BoxOf(TextsOn(conv, "C000"));
          EXPECT_GT(box.Bottom(), notes.Top()) << "a row reaches into the closing block";
          EXPECT_TRUE(fx.frame->GetCadImage()->Converter()->LayerByName("C000")->GetVisible());
        }
        const auto pageText = TextsOn(conv, "P000");
        ASSERT_EQ(pageText.size(), 1u);
        EXPECT_EQ(pageText[0]->GetText(), "[ " + format_int(p) + "/" + format_int(layout.Pages()) + " ]");
      }
    }
  }
}

}  // namespace
}  // namespace quorvi
