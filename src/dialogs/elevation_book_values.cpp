#include "dialogs/elevation_book_values.h"

#include "platform/codepage.h"

namespace quorvi {
namespace {

enum class CellRule { Point, AsTyped, Metres, H1, H2 };

// The rows of the book's table: the first cell of the row and its rule; a row runs to the next.
struct CellRow {
  std::size_t first;
  CellRule rule;
};
constexpr CellRow kRows[] = {
    {0, CellRule::Point},     // 기지점명
    {4, CellRule::AsTyped},   // 소구점명
    {6, CellRule::Metres},    // 평면거리 ( D ), 기계고 ( i1 ), 기계고 ( i2 )
    {16, CellRule::H1},       // GPS 변환성과, first line
    {20, CellRule::H2},       // GPS 변환성과, second line
    {22, CellRule::Metres},   // Δh, 기지점고, 소구점고, 평균, 교차, 공차
    {40, CellRule::AsTyped},  // 계 산 자
};

CellRule rule_of(std::size_t cell) {
  CellRule rule = CellRule::AsTyped;
  for (const CellRow& row : kRows) {
    if (cell >= row.first) rule = row.rule;
  }
  return rule;
}

}  // namespace

std::string elevation_cell_text(std::size_t cell, std::string_view input) {
  const std::string typed(input);
  switch (rule_of(cell)) {
    case CellRule::Point:
      return typed + cp949(" 점");
    case CellRule::Metres:
      return typed + " m";
    case CellRule::H1:
      return "h1=" + typed + " m";
    case CellRule::H2:
      return "h2=" + typed + " m";
    case CellRule::AsTyped:
      break;
  }
  return typed;
}

void elevation_book_show(const DiF14& record, ElevationBookValues& values) {
  if (record.Count <= 0) return;
  values = record.Inputs;
}

void elevation_book_apply(const ElevationBookValues& values, DiF14& record, DataModifiedFlag& data_modified) {
  record.Inputs = values;
  for (std::size_t i = 0; i < kElevationCells; ++i) record.Texts[i] = elevation_cell_text(i, values[i]);
  record.Count = static_cast<std::int32_t>(kElevationCells);
  data_modified = 1;
}

}  // namespace quorvi
