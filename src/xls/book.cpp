/*
 * Implements the building side of an xls workbook. Book owns a BookData in which it creates
 * sheets, fonts, formats, number formats and pictures, and it hands out Sheet, Font and Format
 * handles that hold their book and an index into BookData's vectors. Every setter checks its
 * arguments and on failure calls Refuse, which keeps only the first error and returns false. Save
 * writes nothing while an error is recorded. Text arrives as CP949 bytes and is converted to
 * UTF-16 before its length is checked, and cells are kept per row in column order so that lookups
 * can binary-search.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/codepage.h"
#include "xls/book_data.h"
#include "xls/drawing.h"

namespace quorvi::xls {
namespace {

constexpr int kMaxFonts = 500;
constexpr int kMaxFormats = 4000;
constexpr int kMaxSheets = 255;
constexpr int kMaxNumFormatLength = 255;

// All narrow text given to the book is decoded as code page 949. The length limits below count
// UTF-16 units of the result.
std::u16string wide(std::string_view cp949_text) { return to_utf16(cp949_text, CodePage::Cp949); }

// Only ASCII letters are folded, so two names that differ only in the case of a non-ASCII letter
// count as different.
char16_t fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool same_sheet_name(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool valid_sheet_name(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxSheetNameLength) return false;
  for (char16_t c : name) {
    if (c == u':' || c == u'\\' || c == u'/' || c == u'?' || c == u'*' || c == u'[' || c == u']') return false;
  }
  return true;
}

std::optional<std::uint16_t> font_height(double size) {
  if (!std::isfinite(size) || size < 1 || size > 409) return std::nullopt;
  return static_cast<std::uint16_t>(std::lround(size * 20));
}

}  // namespace

// ---- SheetData -----------------------------------------------------------------------------

Cell& SheetData::cell(int row, int col) {
  // Callers check the row first, so row is never negative. Growing the vector adds empty rows for
  // any row numbers skipped.
  if (rows.size() <= static_cast<std::size_t>(row)) rows.resize(static_cast<std::size_t>(row) + 1);
  auto& cells = rows[static_cast<std::size_t>(row)].cells;
  // Cells come mostly in column order: look at the end first.
  if (cells.empty() || cells.back().col < col) {
    cells.push_back(Cell{static_cast<std::uint16_t>(col)});
    return cells.back();
  }
  // Otherwise a binary search finds the slot, and a missing column is inserted there so the cells
  // stay sorted. Example: with cells at columns 1 and 3, cell(r, 2) inserts between them, and
  // cell(r, 3) returns the existing cell.
  auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const Cell& c, int v) { return c.col < v; });
  if (it == cells.end() || it->col != col) it = cells.insert(it, Cell{static_cast<std::uint16_t>(col)});
  return *it;
}

// Unlike cell, find never creates anything. It returns null for a row outside the vector or a
// column with no cell.
const Cell* SheetData::find(int row, int col) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
  const auto& cells = rows[static_cast<std::size_t>(row)].cells;
  auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const Cell& c, int v) { return c.col < v; });
  return (it != cells.end() && it->col == col) ? &*it : nullptr;
}

// ---- Book ----------------------------------------------------------------------------------

Book::Book() : data_(std::make_unique<BookData>()) { data_->default_font.name = u"Arial"; }

Book::~Book() = default;

Error Book::error() const { return data_->error; }

// Only the first error is kept. Later refusals still return false but leave it, so error() reports
// the earliest failure.
bool Book::Refuse(Error error) {
  if (data_->error == Error::None) data_->error = error;
  return false;
}

// On failure the previous default font stays in place.
bool Book::SetDefaultFont(std::string_view name, double size) {
  const auto height = font_height(size);
  if (name.empty() || !height) return Refuse(Error::FontInvalid);
  std::u16string w = wide(name);
  if (w.size() > 255) return Refuse(Error::FontInvalid);
  data_->default_font = FontSpec{std::move(w), *height, false};
  return true;
}

// Handles live on the heap, so the pointer returned stays valid as sheet_handles grows. The index
// ties each handle to its SheetData.
Sheet* Book::AddSheet(std::string_view name) {
  if (data_->sheets.size() >= kMaxSheets) {
    Refuse(Error::TooManySheets);
    return nullptr;
  }
  std::u16string w = wide(name);
  if (!valid_sheet_name(w)) {
    Refuse(Error::SheetNameInvalid);
    return nullptr;
  }
  // Duplicates are found by same_sheet_name, so "Data" and "DATA" cannot both exist.
  for (const SheetData& s : data_->sheets) {
    if (same_sheet_name(s.name, w)) {
      Refuse(Error::SheetNameTaken);
      return nullptr;
    }
  }
  const int index = static_cast<int>(data_->sheets.size());
  data_->sheets.emplace_back().name = std::move(w);
  data_->sheet_handles.push_back(std::unique_ptr<Sheet>(new Sheet(this, index)));
  return data_->sheet_handles.back().get();
}

Font* Book::AddFont(std::string_view name, double size, bool bold) {
  if (data_->fonts.size() >= kMaxFonts) {
    Refuse(Error::TooManyFonts);
    return nullptr;
  }
  const auto height = font_height(size);
  std::u16string w = wide(name);
  if (w.empty() || w.size() > 255 || !height) {
    Refuse(Error::FontInvalid);
    return nullptr;
  }
  // A font's id is its position in fonts. Format::SetFont turns it into the FONT index 5 + id.
  const int id = static_cast<int>(data_->fonts.size());
  data_->fonts.push_back(FontSpec{std::move(w), *height, bold});
  data_->font_handles.push_back(std::unique_ptr<Font>(new Font(this, id)));
  return data_->font_handles.back().get();
}

Format* Book::AddFormat() {
  if (data_->formats.size() >= kMaxFormats) {
    Refuse(Error::TooManyFormats);
    return nullptr;
  }
  const int id = static_cast<int>(data_->formats.size());
  data_->formats.emplace_back();
  data_->format_handles.push_back(std::unique_ptr<Format>(new Format(this, id)));
  return data_->format_handles.back().get();
}

int Book::AddCustomNumFormat(std::string_view format_text) {
  std::u16string w = wide(format_text);
  // The limit is checked before the search for an existing text, and it keeps the next id within
  // 16 bits: the check passes only while kFirstCustomNumFormat + size ≤ 0xFFFF.
  if (w.empty() || w.size() > kMaxNumFormatLength || kFirstCustomNumFormat + data_->num_formats.size() > 0xFFFF) {
    Refuse(Error::NumFormatInvalid);
    return -1;
  }
  // An identical text (exact, case-sensitive match) returns the id it already has, so adding the
  // same format twice yields one id.
  for (std::size_t i = 0; i < data_->num_formats.size(); ++i) {
    if (data_->num_formats[i] == w) return kFirstCustomNumFormat + static_cast<int>(i);
  }
  data_->num_formats.push_back(std::move(w));
  return kFirstCustomNumFormat + static_cast<int>(data_->num_formats.size()) - 1;
}

// A picture that cannot be read returns -1 without calling Refuse, so the book stays savable.
// PlacePicture accepts -1 as placing nothing.
int Book::AddPicture(const std::string& path) {
  std::optional<Bitmap> bmp = read_bitmap_file(path);
  if (!bmp) return -1;
  data_->pictures.push_back(std::move(*bmp));
  return static_cast<int>(data_->pictures.size()) - 1;
}

bool Book::Save(const std::string& path, int* system_error) {
  // The output is reset first, so a save stopped by the book's recorded error leaves 0 there.
  if (system_error != nullptr) *system_error = 0;
  if (data_->error != Error::None) return false;
  // A failed write is no fault of the book: it may be saved again elsewhere.
  return save_compound_file(path, build_workbook_stream(*data_), system_error);
}

// ---- Format --------------------------------------------------------------------------------

namespace {
bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }
}  // namespace

// field points at a byte member of XfSpec, so each setter below only names its field and its
// inclusive range. An out-of-range value leaves the format unchanged.
bool Format::SetAttribute(std::uint8_t XfSpec::*field, int value, int lo, int hi) {
  if (!in_range(value, lo, hi)) return owner_->Refuse(Error::AttributeOutOfRange);
  owner_->data_->formats[static_cast<std::size_t>(id_)].*field = static_cast<std::uint8_t>(value);
  return true;
}

bool Format::SetFont(const Font* font) {
  XfSpec& xf = owner_->data_->formats[static_cast<std::size_t>(id_)];
  if (font == nullptr) {
    xf.font_index = 0;
    return true;
  }
  if (font->owner_ != owner_) return owner_->Refuse(Error::FontUnknown);
  // A null font has already restored index 0, and a font from another book is refused. Example:
  // the first added font, id 0, becomes FONT index 5.
  xf.font_index = static_cast<std::uint16_t>(5 + font->id_);  // FONT index 4 does not exist
  return true;
}
bool Format::SetAlignH(int alignment) { return SetAttribute(&XfSpec::align_h, alignment, 0, 7); }
bool Format::SetAlignV(int alignment) { return SetAttribute(&XfSpec::align_v, alignment, 0, 4); }
bool Format::SetBorderLeft(int style) { return SetAttribute(&XfSpec::border_left, style, 0, 13); }
bool Format::SetBorderRight(int style) { return SetAttribute(&XfSpec::border_right, style, 0, 13); }
bool Format::SetBorderTop(int style) { return SetAttribute(&XfSpec::border_top, style, 0, 13); }
bool Format::SetBorderBottom(int style) { return SetAttribute(&XfSpec::border_bottom, style, 0, 13); }
bool Format::SetFillPattern(int pattern) { return SetAttribute(&XfSpec::fill_pattern, pattern, 0, 18); }
// Unlike the other attributes, pattern colours start at 8.
bool Format::SetPatternColour(int colour) { return SetAttribute(&XfSpec::pattern_colour, colour, 8, 64); }

// One range check covers all four sides, so either every side is set or none is.
bool Format::SetBorders(int style) {
  if (!in_range(style, 0, 13)) return owner_->Refuse(Error::AttributeOutOfRange);
  XfSpec& xf = owner_->data_->formats[static_cast<std::size_t>(id_)];
  xf.border_left = xf.border_right = xf.border_top = xf.border_bottom = static_cast<std::uint8_t>(style);
  return true;
}

bool Format::SetWrap(bool wrap) {
  owner_->data_->formats[static_cast<std::size_t>(id_)].wrap = wrap;
  return true;
}

// Accepted ids are the built-in ones and the custom ids already returned by AddCustomNumFormat.
// Example: after two custom formats, only kFirstCustomNumFormat and the next id are valid custom
// ids.
bool Format::SetNumFormat(int id) {
  const int custom_end = kFirstCustomNumFormat + static_cast<int>(owner_->data_->num_formats.size());
  if (!in_range(id, 0, kLastBuiltInNumFormat) && !in_range(id, kFirstCustomNumFormat, custom_end - 1)) {
    return owner_->Refuse(Error::NumFormatUnknown);
  }
  owner_->data_->formats[static_cast<std::size_t>(id_)].num_format = static_cast<std::uint16_t>(id);
  return true;
}

// ---- Sheet ---------------------------------------------------------------------------------

namespace {

// When both are out of range, the row error is the one returned.
Error check_cell(int row, int col) {
  if (row < 0 || row > kLastRow) return Error::RowOutOfRange;
  if (col < 0 || col > kLastColumn) return Error::ColumnOutOfRange;
  return Error::None;
}

bool valid_margin(double inches) { return std::isfinite(inches) && inches >= 0; }

}  // namespace

// Everything is checked before the cell is touched, so a refused write leaves the sheet as it was.
// Writing the same cell again replaces its format and text, and empty text stores kBlank instead
// of a pool entry.
bool Sheet::WriteText(int row, int col, std::string_view text, const Format* format) {
  if (const Error e = check_cell(row, col); e != Error::None) return owner_->Refuse(e);
  if (format != nullptr && format->owner_ != owner_) return owner_->Refuse(Error::FormatUnknown);
  const std::u16string w = wide(text);
  if (w.size() > kMaxTextLength) return owner_->Refuse(Error::TextTooLong);
  BookData& book = *owner_->data_;
  Cell& cell = book.sheets[static_cast<std::size_t>(index_)].cell(row, col);
  cell.format = format ? format->id_ : kNoFormat;
  cell.text = w.empty() ? kBlank : static_cast<std::int32_t>(book.strings.intern(w));
  return true;
}

bool Sheet::SetCellFormat(int row, int col, const Format* format) {
  if (const Error e = check_cell(row, col); e != Error::None) return owner_->Refuse(e);
  if (format != nullptr && format->owner_ != owner_) return owner_->Refuse(Error::FormatUnknown);
  owner_->data_->sheets[static_cast<std::size_t>(index_)].cell(row, col).format = format ? format->id_ : kNoFormat;
  return true;
}

// Widths in characters from 0 to 255 are stored in 1/256 units: 8.43 becomes lround(2158.08) =
// 2158. The ends are checked before the order, so a reversed range of valid columns gets
// ColumnOutOfRange.
bool Sheet::SetColumnWidth(int first_col, int last_col, double width) {
  if (const Error e = check_cell(0, first_col); e != Error::None) return owner_->Refuse(e);
  if (const Error e = check_cell(0, last_col); e != Error::None) return owner_->Refuse(e);
  if (last_col < first_col) return owner_->Refuse(Error::ColumnOutOfRange);
  if (!std::isfinite(width) || width < 0 || width > 255) return owner_->Refuse(Error::WidthOutOfRange);
  SheetData& sheet = owner_->data_->sheets[static_cast<std::size_t>(index_)];
  for (int c = first_col; c <= last_col; ++c) {
    sheet.col_width[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(std::lround(width * 256));
  }
  return true;
}

// Heights in points are stored in twips: 15 becomes 300. The rows vector grows so that a row
// without cells can still carry a height.
bool Sheet::SetRowHeight(int row, double height) {
  if (const Error e = check_cell(row, 0); e != Error::None) return owner_->Refuse(e);
  if (!std::isfinite(height) || height < 0 || height > 409) return owner_->Refuse(Error::HeightOutOfRange);
  SheetData& sheet = owner_->data_->sheets[static_cast<std::size_t>(index_)];
  if (sheet.rows.size() <= static_cast<std::size_t>(row)) sheet.rows.resize(static_cast<std::size_t>(row) + 1);
  sheet.rows[static_cast<std::size_t>(row)].height = static_cast<std::int32_t>(std::lround(height * 20));
  return true;
}

// merges_by_row lets the overlap check visit only the areas that cover the new area's rows. Two
// areas overlap when they share a row and their column ranges intersect.
bool Sheet::Merge(int first_row, int last_row, int first_col, int last_col) {
  if (const Error e = check_cell(first_row, first_col); e != Error::None) return owner_->Refuse(e);
  if (const Error e = check_cell(last_row, last_col); e != Error::None) return owner_->Refuse(e);
  if (last_row < first_row || last_col < first_col) return owner_->Refuse(Error::MergeReversed);
  if (first_row == last_row && first_col == last_col) return true;  // one cell: nothing to merge
  SheetData& sheet = owner_->data_->sheets[static_cast<std::size_t>(index_)];
  if (sheet.merges_by_row.size() <= static_cast<std::size_t>(last_row)) {
    sheet.merges_by_row.resize(static_cast<std::size_t>(last_row) + 1);
  }
  for (int r = first_row; r <= last_row; ++r) {
    for (std::uint32_t i : sheet.merges_by_row[static_cast<std::size_t>(r)]) {
      const Area& a = sheet.merges[i];
      // Example: an area over rows 1–2 and columns 1–3 blocks a new one over rows 2–4 and columns
      // 3–5, because both cover row 2 at column 3.
      if (first_col <= a.last_col && a.first_col <= last_col) return owner_->Refuse(Error::MergeOverlap);
    }
  }
  const auto index = static_cast<std::uint32_t>(sheet.merges.size());
  sheet.merges.push_back(Area{static_cast<std::uint16_t>(first_row), static_cast<std::uint16_t>(last_row),
                              static_cast<std::uint16_t>(first_col), static_cast<std::uint16_t>(last_col)});
  for (int r = first_row; r <= last_row; ++r) sheet.merges_by_row[static_cast<std::size_t>(r)].push_back(index);
  return true;
}

bool Sheet::PlacePicture(int row, int col, int picture_id, double scale, int x_offset, int y_offset) {
  if (const Error e = check_cell(row, col); e != Error::None) return owner_->Refuse(e);
  // The cell is checked even then, but -1 itself places nothing and succeeds.
  if (picture_id == -1) return true;
  BookData& book = *owner_->data_;
  if (picture_id < 0 || static_cast<std::size_t>(picture_id) >= book.pictures.size()) {
    return owner_->Refuse(Error::PictureUnknown);
  }
  // The scale must lie in (0, 1000] and the offsets must not be negative.
  if (!std::isfinite(scale) || scale <= 0 || scale > 1000 || x_offset < 0 || y_offset < 0) {
    return owner_->Refuse(Error::PictureScaleInvalid);
  }
  SheetData& sheet = book.sheets[static_cast<std::size_t>(index_)];
  if (sheet.pictures.size() >= kMaxPicturesPerSheet) return owner_->Refuse(Error::TooManyPictures);
  sheet.pictures.push_back(Placement{row, col, picture_id, scale, x_offset, y_offset});
  return true;
}

// Only paper codes 1 to 117 are accepted.
bool Sheet::SetPaper(int paper) {
  if (paper < 1 || paper > 117) return owner_->Refuse(Error::PaperUnknown);
  SheetData& sheet = owner_->data_->sheets[static_cast<std::size_t>(index_)];
  sheet.setup.paper = static_cast<std::uint16_t>(paper);
  return true;
}

bool Sheet::SetLandscape(bool landscape) {
  SheetData& sheet = owner_->data_->sheets[static_cast<std::size_t>(index_)];
  sheet.setup.landscape = landscape;
  // Records that the orientation was set explicitly, which is separate from the value it was set
  // to.
  sheet.landscape_given = true;
  return true;
}

// The member pointers let header and footer share this code. Both the margin and the text length
// are checked before anything is stored, then the text and its margin are stored together.
bool Sheet::SetHeaderFooter(std::optional<std::u16string> SheetData::*text_member, double PageSetup::*margin_member,
                            std::string_view text, double margin) {
  if (!valid_margin(margin)) return owner_->Refuse(Error::MarginInvalid);
  std::u16string w = wide(text);
  if (w.size() > 255) return owner_->Refuse(Error::HeaderTooLong);
  SheetData& sheet = owner_->data_->sheets[static_cast<std::size_t>(index_)];
  sheet.*text_member = std::move(w);
  sheet.setup.*margin_member = margin;
  return true;
}

bool Sheet::SetHeader(std::string_view text, double margin) {
  return SetHeaderFooter(&SheetData::header, &PageSetup::header_margin, text, margin);
}

bool Sheet::SetFooter(std::string_view text, double margin) {
  return SetHeaderFooter(&SheetData::footer, &PageSetup::footer_margin, text, margin);
}

// Margins are optional, so a margin never set stays empty rather than 0.
bool Sheet::SetMargin(std::optional<double> SheetData::*margin, double inches) {
  if (!valid_margin(inches)) return owner_->Refuse(Error::MarginInvalid);
  owner_->data_->sheets[static_cast<std::size_t>(index_)].*margin = inches;
  return true;
}

bool Sheet::SetMarginLeft(double inches) { return SetMargin(&SheetData::margin_left, inches); }
bool Sheet::SetMarginRight(double inches) { return SetMargin(&SheetData::margin_right, inches); }
bool Sheet::SetMarginTop(double inches) { return SetMargin(&SheetData::margin_top, inches); }
bool Sheet::SetMarginBottom(double inches) { return SetMargin(&SheetData::margin_bottom, inches); }

// The inclusive pair of rows is stored, and a later call replaces it.
bool Sheet::SetPrintRepeatRows(int first_row, int last_row) {
  if (const Error e = check_cell(first_row, 0); e != Error::None) return owner_->Refuse(e);
  if (const Error e = check_cell(last_row, 0); e != Error::None) return owner_->Refuse(e);
  if (last_row < first_row) return owner_->Refuse(Error::RowOutOfRange);
  owner_->data_->sheets[static_cast<std::size_t>(index_)].print_rows =
      std::pair{static_cast<std::uint16_t>(first_row), static_cast<std::uint16_t>(last_row)};
  return true;
}


}  // namespace quorvi::xls
