// The 43 cells of the elevation computation book dialog (TFi14) and their rules, without the
// widgets.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "dialogs/header_dialog_seams.h"
#include "survey/header_records.h"

namespace quorvi {

inline constexpr std::size_t kElevationCells = 43;

// The cells as typed, Edit1 … Edit43.
using ElevationBookValues = std::array<std::string, kElevationCells>;

// When the record's count is above 0, its inputs replace the cells; otherwise nothing changes.
void elevation_book_show(const DiF14& record, ElevationBookValues& values);

// "적 용": inputs := cells, text i := the rule of cell i, count 43; data_modified := 1.
void elevation_book_apply(const ElevationBookValues& values, DiF14& record, DataModifiedFlag& data_modified);

// Document text of cell i (0-based) for the typed input: known points + " 점", lengths and
// heights + " m", the h1 and h2 cells "h1=" / "h2=" + input + " m", the points sought and the
// three "계 산 자" cells as typed.
std::string elevation_cell_text(std::size_t cell, std::string_view input);

}  // namespace quorvi
