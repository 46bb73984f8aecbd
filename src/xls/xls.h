// The workbook writer: a book of sheets of text cells with formats, fonts, merged areas, column
// widths, row heights, page setup, repeated print rows and bitmap pictures, saved as an .xls file
// (BIFF8 records in a compound document). It offers what the workbook reports use and nothing
// more: no numbers, no formulas, no print scaling.
//
// Rows and columns are 0-based (rows 0 to 65,535, columns 0 to 255). Texts are CP949, as the rest
// of the program holds them; the book converts them to UTF-16 once, leniently (a byte that does
// not decode becomes U+FFFD).
//
// Every operation that the format cannot hold (a row past the grid, a width outside 0 to 255, a
// merge over an earlier area, a font of another book, …) is refused: it returns false, changes
// nothing, and marks the book, whose save then writes nothing and returns false. So a book never
// writes a file that a reader has to repair, and a caller may check only the save.
//
//   quorvi::xls::Book book;
//   book.SetDefaultFont(cp949("맑은 고딕"), 11);
//   quorvi::xls::Sheet* sheet = book.AddSheet("Sheet1");
//   quorvi::xls::Format* boxed = book.AddFormat();
//   boxed->SetBorders(quorvi::xls::kBorderThin);
//   sheet->WriteText(0, 0, cp949("번호"), boxed);
//   bool saved = book.Save("/tmp/list.xls");
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xls/error.h"

namespace quorvi::xls {

// Values the callers pass through; they are the format's own numbers.
inline constexpr int kPaperA4 = 9;
inline constexpr int kAlignGeneral = 0;
inline constexpr int kAlignLeft = 1;     // horizontal
inline constexpr int kAlignCentre = 2;   // horizontal
inline constexpr int kAlignVCentre = 1;  // vertical
inline constexpr int kAlignVBottom = 2;  // vertical, the default
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderThin = 1;
inline constexpr int kBorderMedium = 2;
inline constexpr int kFillNone = 0;
inline constexpr int kFillSolid = 1;
inline constexpr int kColourRed = 10;     // palette FF0000
inline constexpr int kColourGrey25 = 22;  // palette C0C0C0

inline constexpr int kLastRow = 65535;
inline constexpr int kLastColumn = 255;
inline constexpr int kMaxTextLength = 32767;  // UTF-16 units
inline constexpr int kMaxSheetNameLength = 31;

struct BookData;
struct PageSetup;
struct SheetData;
struct XfSpec;
class Book;

// A font of one book (name, size, bold). The book owns it.
class Font {
 public:
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  friend class Book;
  friend class Format;
  Font(const Book* owner, int id) : owner_(owner), id_(id) {}
  const Book* owner_;
  int id_;  // position among the added fonts
};

// A cell format of one book. Unset attributes keep the format's defaults: general horizontal
// alignment, bottom vertical alignment, no borders, no wrap, no fill, the General number format,
// the default font. The book owns it. Each setter returns false for a value outside the format
// (and marks the book).
class Format {
 public:
  Format(const Format&) = delete;
  Format& operator=(const Format&) = delete;

  bool SetFont(const Font* font);
  bool SetAlignH(int alignment);  // 0 to 7 (1 left, 2 centre)
  bool SetAlignV(int alignment);  // 0 to 4 (1 centre, 2 bottom)
  bool SetBorderLeft(int style);  // 0 to 13 (1 thin, 2 medium); a set border is black
  bool SetBorderRight(int style);
  bool SetBorderTop(int style);
  bool SetBorderBottom(int style);
  bool SetBorders(int style);  // all four
  bool SetWrap(bool wrap);
  bool SetNumFormat(int id);        // a built-in format 0 to 49, or an id from AddCustomNumFormat
  bool SetFillPattern(int pattern);  // 0 to 18 (1 solid)
  bool SetPatternColour(int colour);  // palette index 8 to 63, or 64 (automatic)

 private:
  friend class Book;
  friend class Sheet;
  Format(Book* owner, int id) : owner_(owner), id_(id) {}
  bool SetAttribute(std::uint8_t XfSpec::*field, int value, int lo, int hi);
  Book* owner_;
  int id_;  // position among the added formats
};

// One worksheet. The book owns it.
class Sheet {
 public:
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  // Writes a text cell; writing a cell again replaces it. "" gives a blank cell that keeps the
  // format. No format means the book's default cell format.
  bool WriteText(int row, int col, std::string_view text, const Format* format = nullptr);
  // Gives a cell a format and keeps its text; an empty cell becomes a formatted blank cell.
  bool SetCellFormat(int row, int col, const Format* format);
  // Width in characters of the default font's digit, 0 to 255, for columns first to last.
  bool SetColumnWidth(int first_col, int last_col, double width);
  // Height in points, 0 to 409; kept by readers as set by hand.
  bool SetRowHeight(int row, double height);
  // Merges rows first_row to last_row and columns first_col to last_col (mind the order). A
  // reversed area, one outside the grid or one that overlaps an earlier area is refused; a
  // single cell is left as it is.
  bool Merge(int first_row, int last_row, int first_col, int last_col);

  // Places a picture of the book with its top-left corner at the cell plus the offsets in
  // pixels, at its bitmap size times scale. Id -1 (a picture the book could not read) places
  // nothing and is no error.
  bool PlacePicture(int row, int col, int picture_id, double scale, int x_offset, int y_offset);

  // Page setup.
  bool SetPaper(int paper);  // 1 to 117; 9 is A4
  bool SetLandscape(bool landscape);
  bool SetHeader(std::string_view text, double margin);  // margin in inches
  bool SetFooter(std::string_view text, double margin);
  bool SetMarginLeft(double inches);
  bool SetMarginRight(double inches);
  bool SetMarginTop(double inches);
  bool SetMarginBottom(double inches);
  // Rows first_row to last_row are printed at the top of every page.
  bool SetPrintRepeatRows(int first_row, int last_row);

 private:
  friend class Book;
  Sheet(Book* owner, int index) : owner_(owner), index_(index) {}
  bool SetMargin(std::optional<double> SheetData::*margin, double inches);
  bool SetHeaderFooter(std::optional<std::u16string> SheetData::*text_member, double PageSetup::*margin_member,
                       std::string_view text, double margin);
  Book* owner_;
  int index_;
};

class Book {
 public:
  // An empty book whose default font is the format's usual one until SetDefaultFont.
  Book();
  ~Book();
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

  // Font 0, which the Normal style and every cell without a font of its own use.
  bool SetDefaultFont(std::string_view name, double size);
  // A new sheet at the end, or none when the name is refused: empty, longer than 31
  // characters, holding one of : \ / ? * [ ], or equal to another sheet's name with ASCII
  // letters folded.
  Sheet* AddSheet(std::string_view name);

  Font* AddFont(std::string_view name, double size, bool bold);  // none when refused
  Format* AddFormat();
  // A number format given by its format text; its id (164 upward), or -1 when refused.
  int AddCustomNumFormat(std::string_view format_text);
  // Reads a Windows bitmap (uncompressed, 1, 4, 8, 24 or 32 bits a pixel). Its id, or -1 when
  // the file is missing or not such a bitmap; a missing picture is no error of the book.
  int AddPicture(const std::string& path);

  // Writes the book to path: true only when every byte is written and the file is complete.
  // The file appears at path only then; a failed save leaves what was at path as it was. A book
  // that refused an operation saves nothing. system_error (when given) receives the system's
  // reason of a failed write (an errno value), else 0.
  bool Save(const std::string& path, int* system_error = nullptr);

  // The first refusal, or Error::None.
  Error error() const;

 private:
  friend class Font;
  friend class Format;
  friend class Sheet;
  bool Refuse(Error error);  // marks the book; returns false

  std::unique_ptr<BookData> data_;
};

}  // namespace quorvi::xls
