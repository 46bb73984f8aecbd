// Records of the workbook globals: the substream frame (BOF, EOF), the code page, the window,
// the sheet list, and the built-in print-titles name with the references it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xls/byte_sink.h"

namespace quorvi::xls {

enum class Substream : std::uint16_t { Globals = 0x0005, Worksheet = 0x0010 };

void write_bof(ByteSink& out, Substream kind);
void write_eof(ByteSink& out);
// CODEPAGE 1200: every text of the book is Unicode.
void write_codepage(ByteSink& out);
// WINDOW1: the first sheet shown and the only one selected.
void write_window1(ByteSink& out);
// BOUNDSHEET of a visible worksheet; returns the position of its stream-offset field, which the
// caller fills in once the sheet's BOF position is known.
std::size_t write_boundsheet(ByteSink& out, std::u16string_view name);
// SUPBOOK of the book's own sheets.
void write_supbook_self(ByteSink& out, std::uint16_t sheet_count);
// EXTERNSHEET with one reference per sheet index given (each to that single sheet).
void write_externsheet(ByteSink& out, const std::uint16_t* sheets, std::size_t count);
// NAME Print_Titles of a sheet: rows first_row to last_row over all columns, through reference
// ixti of EXTERNSHEET.
void write_print_titles(ByteSink& out, std::uint16_t sheet_index, std::uint16_t ixti,
                        std::uint16_t first_row, std::uint16_t last_row);

}  // namespace quorvi::xls
