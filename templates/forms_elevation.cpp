// The elevation computation book (A4 portrait): the title, a band of line sketches of the known
// and the sought point (in place of the workbook's two pictures) and the 14-row table of the
// workbook, with the header fields A000-A042 in the cells where the workbook writes document
// texts 0-42.
#include <array>
#include <string>

#include "forms.h"

namespace quorvi::templates {

namespace {

// Column boundaries: labels, then workbook columns 2, 3, 4, 5 and 6.
constexpr std::array<double, 7> kX = {20, 56, 90, 124, 140, 156, 190};
constexpr double kTableTop = 190.0;
constexpr double kRow = 10.0;
constexpr double kBandTop = 262.0;
constexpr double kTableBottom = kTableTop - 14 * kRow;

// How a row divides its value cells.
enum class Cells {
  Four,   // 2 | 3 | 4-5 | 6
  Two,    // 2-3 | 4-6
  Last,   // 2 | 3-4 | 5-6
};

struct Row {
  const char* label;  // none for the second row of a merged label
  Cells cells;
  int firstField;
};

constexpr Row kRows[14] = {
    {"기지점명", Cells::Four, 0},       {"소구점명", Cells::Two, 4},        {"평면거리(D)", Cells::Four, 6},
    {"기계고(i1)", Cells::Four, 10},     {"기계고(i2)", Cells::Two, 14},      {"GPS변환성과", Cells::Four, 16},
    {nullptr, Cells::Two, 20},           {"△h", Cells::Four, 22},            {"기지점표고(H1)", Cells::Four, 26},
    {"소구점표고(H2)", Cells::Four, 30}, {"평 균", Cells::Two, 34},           {"교 차", Cells::Two, 36},
    {"공 차", Cells::Two, 38},           {"계산자", Cells::Last, 40},
};

// The value cells of a row as (from column, to column) boundary indexes.
std::vector<std::pair<int, int>> CellSpans(Cells c) {
  switch (c) {
    case Cells::Four: return {{1, 2}, {2, 3}, {3, 5}, {5, 6}};
    case Cells::Two: return {{1, 3}, {3, 6}};
    case Cells::Last: return {{1, 2}, {2, 4}, {4, 6}};
  }
  return {};
}

// Line sketches of the two set-ups: instrument heights over the marks, the horizontal distance,
// and the heights over the datum.
void Sketches(FormBuilder& f) {
  const char* L = kFormLayer;
  // Left: the ground between the known point and the sought point, the antennas above them.
  f.Line(L, 28, 212, 84, 222);
  f.Line(L, 34, 213, 34, 236);
  f.Line(L, 78, 221, 78, 244);
  f.Line(L, 31, 236, 37, 236);
  f.Line(L, 75, 244, 81, 244);
  f.Text(kLabelLayer, "i1", 37, 225, kLabelHeight, kLeft, kMiddle);
  f.Text(kLabelLayer, "i2", 81, 233, kLabelHeight, kLeft, kMiddle);
  f.Line(L, 34, 203, 78, 203);
  f.Line(L, 34, 200, 34, 206);
  f.Line(L, 78, 200, 78, 206);
  f.Text(kLabelLayer, "D", 56, 199, kLabelHeight, kCenter, kMiddle);
  f.Text(kLabelLayer, "기지점", 34, 250, kLabelHeight, kCenter, kMiddle);
  f.Text(kLabelLayer, "소구점", 78, 252, kLabelHeight, kCenter, kMiddle);
  // Right: the heights of the two points over the datum.
  f.Line(L, 100, 202, 180, 202);
  f.Line(L, 118, 202, 118, 226);
  f.Line(L, 162, 202, 162, 242);
  f.Line(L, 118, 226, 162, 242);
  f.Line(L, 118, 226, 162, 226);
  f.Text(kLabelLayer, "h1", 115, 214, kLabelHeight, kRight, kMiddle);
  f.Text(kLabelLayer, "h2", 165, 222, kLabelHeight, kLeft, kMiddle);
  f.Text(kLabelLayer, "D", 140, 222, kLabelHeight, kCenter, kMiddle);
}

}  // namespace

TemplateForm ElevationBookForm() {
  FormBuilder f("f14d001.dll");
  f.Layer(kFormLayer);
  f.Layer(kLabelLayer);
  for (int i = 0; i <= 42; ++i) f.Layer(FieldLayer('A', i));

  f.Text(kLabelLayer, "표고계산부", 105, 272, 8.0, kCenter, kMiddle);
  f.HeavyRect(kFormLayer, kX.front(), kTableBottom, kX.back(), kBandTop);
  f.Heavy(kFormLayer, kX.front(), kTableTop, kX.back(), kTableTop);
  f.Line(kFormLayer, kX[2], kTableTop, kX[2], kBandTop);
  Sketches(f);

  for (int r = 0; r < 14; ++r) {
    const Row& row = kRows[r];
    const double top = kTableTop - r * kRow, bottom = top - kRow;
    // The line above the row; the merged label keeps its column open.
    if (r > 0) f.Line(kFormLayer, row.label != nullptr ? kX[0] : kX[1], top, kX.back(), top);
    f.Line(kFormLayer, kX[1], bottom, kX[1], top);
    if (row.label != nullptr) {
      const bool merged = r + 1 < 14 && kRows[r + 1].label == nullptr;
      f.CellText(kLabelLayer, row.label, kX[0], merged ? bottom - kRow : bottom, kX[1], top, kLabelHeight);
    }
    int field = row.firstField;
    for (const auto& [from, to] : CellSpans(row.cells)) {
      if (to < 6) f.Line(kFormLayer, kX[static_cast<std::size_t>(to)], bottom, kX[static_cast<std::size_t>(to)], top);
      f.CellText(FieldLayer('A', field++), " ", kX[static_cast<std::size_t>(from)], bottom,
                 kX[static_cast<std::size_t>(to)], top, kValueHeight);
    }
  }
  return {f.FileName(), f.Drawing()};
}

}  // namespace quorvi::templates
