// The book's operations as the outside reader sees them in the saved file: formats, fonts,
// texts, merged areas, widths, heights and print titles; the limits of the grid and the refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/codepage.h"
#include "xls/xls.h"
#include "xls_test_support.h"

namespace quorvi::xls {
namespace {

using test::dump_xls;
using test::ScratchDir;

// Each attribute set on a Format must come back from the reader on the cell that uses it. The
// formats are compared against a cell with no format and a cell whose format was left at its
// defaults.
TEST(Book, FormatAttributesReachTheReader) {
  ScratchDir dir;
  Book book;
  // The default font fills fonts 0 to 3 in the saved file. Cells with no format, or with a format
  // that names no font, also show it, as the loop over columns 0 and 1 checks.
  ASSERT_TRUE(book.SetDefaultFont(cp949("맑은 고딕"), 11));
  Sheet* sheet = book.AddSheet("Sheet1");
  Font* title = book.AddFont(cp949("맑은 고딕"), 14, true);
  Font* body = book.AddFont("Arial", 9, false);
  // Custom number formats are numbered from 164. Adding the same text again returns the id it
  // already has, so the next new text, "0.000", gets 165.
  const int angle = book.AddCustomNumFormat(cp949("###°##'##.00000''"));
  EXPECT_EQ(angle, 164);
  EXPECT_EQ(book.AddCustomNumFormat(cp949("###°##'##.00000''")), 164);  // the same text, the same id
  EXPECT_EQ(book.AddCustomNumFormat("0.000"), 165);

  Format* plain = book.AddFormat();  // every attribute at its default
  Format* boxed = book.AddFormat();
  // The reader reports kAlignCentre as horizontal 2 and kAlignVCentre as vertical 1. It reports
  // kBorderThin as 1 on all four sides and kColourGrey25 as colour 22, as the checks on cell (0,
  // 2) expect.
  ASSERT_TRUE(boxed->SetFont(title));
  ASSERT_TRUE(boxed->SetAlignH(kAlignCentre));
  ASSERT_TRUE(boxed->SetAlignV(kAlignVCentre));
  ASSERT_TRUE(boxed->SetBorders(kBorderThin));
  ASSERT_TRUE(boxed->SetWrap(true));
  ASSERT_TRUE(boxed->SetNumFormat(angle));
  ASSERT_TRUE(boxed->SetFillPattern(kFillSolid));
  ASSERT_TRUE(boxed->SetPatternColour(kColourGrey25));
  // Here the sides are set one at a time, so the top border stays at 0. The reader reports
  // kBorderMedium as 2 and kColourRed as 10.
  Format* mixed = book.AddFormat();
  ASSERT_TRUE(mixed->SetFont(body));
  ASSERT_TRUE(mixed->SetAlignH(kAlignLeft));
  ASSERT_TRUE(mixed->SetBorderLeft(kBorderMedium));
  ASSERT_TRUE(mixed->SetBorderRight(kBorderThin));
  ASSERT_TRUE(mixed->SetBorderBottom(kBorderMedium));
  ASSERT_TRUE(mixed->SetFillPattern(kFillSolid));
  ASSERT_TRUE(mixed->SetPatternColour(kColourRed));

  // Column 0 gets no format and column 1 gets the all-default format, and both must read the same.
  // Column 2 uses boxed and column 3 uses mixed.
  sheet->WriteText(0, 0, "none");
  sheet->WriteText(0, 1, "plain", plain);
  sheet->WriteText(0, 2, "boxed", boxed);
  sheet->WriteText(0, 3, "mixed", mixed);
  ASSERT_TRUE(book.Save(dir.file("formats.xls")));

  // dump_xls reads the saved file back. An empty error means the file was read through; otherwise
  // the reader's output is printed with the failure.
  const auto d = dump_xls(dir.file("formats.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  // 80 is the reader's code for BIFF8. Codepage 1200 is UTF-16, so the CP949 input comes back as
  // Unicode text.
  EXPECT_EQ(d.biff, 80);
  EXPECT_EQ(d.codepage, 1200);
  // Fonts 0 to 3 are the default font; there is no font 4; added fonts follow as 5 and 6.
  ASSERT_EQ(d.fonts.size(), 7u);
  EXPECT_EQ(d.fonts[0].name, "맑은 고딕");
  EXPECT_EQ(d.fonts[0].size, 11);
  EXPECT_EQ(d.fonts[5].name, "맑은 고딕");
  EXPECT_EQ(d.fonts[5].size, 14);
  EXPECT_EQ(d.fonts[5].bold, 1);
  EXPECT_EQ(d.fonts[6].name, "Arial");
  EXPECT_EQ(d.fonts[6].bold, 0);

  for (int c : {0, 1}) {  // no format and a format left at its defaults look the same
    const auto* cell = d.cell(0, 0, c);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->font, "맑은 고딕");
    EXPECT_EQ(cell->size, 11);
    EXPECT_EQ(cell->hor, 0);
    EXPECT_EQ(cell->vert, 2);  // bottom
    EXPECT_EQ(cell->wrap, 0);
    // The sum is 0 only when no side has a border, because border styles are never negative.
    EXPECT_EQ(cell->left + cell->right + cell->top + cell->bottom, 0);
    EXPECT_EQ(cell->pattern, 0);
    EXPECT_EQ(cell->num_format, "General");
  }
  const auto* b = d.cell(0, 0, 2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text, "boxed");
  EXPECT_EQ(b->font, "맑은 고딕");
  EXPECT_EQ(b->size, 14);
  EXPECT_EQ(b->bold, 1);
  EXPECT_EQ(b->hor, 2);
  EXPECT_EQ(b->vert, 1);
  EXPECT_EQ(b->wrap, 1);
  EXPECT_EQ(b->left, 1);
  EXPECT_EQ(b->right, 1);
  EXPECT_EQ(b->top, 1);
  EXPECT_EQ(b->bottom, 1);
  EXPECT_EQ(b->pattern, 1);
  EXPECT_EQ(b->colour, 22);
  // The number format text was given in CP949 and comes back decoded, degree sign included.
  EXPECT_EQ(b->num_format, "###°##'##.00000''");
  const auto* m = d.cell(0, 0, 3);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->font, "Arial");
  EXPECT_EQ(m->size, 9);
  EXPECT_EQ(m->hor, 1);
  EXPECT_EQ(m->vert, 2);
  EXPECT_EQ(m->left, 2);
  EXPECT_EQ(m->right, 1);
  EXPECT_EQ(m->top, 0);
  EXPECT_EQ(m->bottom, 2);
  EXPECT_EQ(m->colour, 10);
}

// Cell texts, sheet names and font names are all given in CP949. A stray 0xFF placed in the middle
// of a text, or at the end of a name, must each turn into U+FFFD alone.
TEST(Book, KoreanTextsInCellsSheetNamesAndFontNames) {
  ScratchDir dir;
  Book book;
  // 0xFF is no CP949 lead byte: it becomes U+FFFD and the rest of the text stays.
  const std::string bad = cp949("가") + "\xFF" + cp949("나");
  ASSERT_TRUE(book.SetDefaultFont(cp949("돋음"), 11));
  // The trailing 0xFF makes the name end in U+FFFD, as the check on d.sheets[0] expects. The name
  // is still accepted.
  Sheet* sheet = book.AddSheet(cp949("(기준점)성과표") + "\xFF");
  ASSERT_NE(sheet, nullptr);
  Font* font = book.AddFont(cp949("맑은 고딕") + "\xFF", 9, false);
  Format* f = book.AddFormat();
  // The result of SetFont is not checked here. The font check on cell (1, 0) shows that it took
  // effect.
  f->SetFont(font);
  // Symbols, subscript digits and a double blank test characters outside Hangul.
  sheet->WriteText(0, 0, cp949("▣ 수직 □ 사거리  ※ ° △ ₁ ₂"));
  sheet->WriteText(1, 0, bad, f);
  sheet->WriteText(2, 0, cp949("번호"));
  ASSERT_TRUE(book.Save(dir.file("korean.xls")));

  const auto d = dump_xls(dir.file("korean.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  ASSERT_EQ(d.sheets.size(), 1u);
  EXPECT_EQ(d.sheets[0], "(기준점)성과표\uFFFD");
  EXPECT_EQ(d.fonts[0].name, "돋음");
  EXPECT_EQ(d.fonts[5].name, "맑은 고딕\uFFFD");
  EXPECT_EQ(d.text(0, 0, 0), "▣ 수직 □ 사거리  ※ ° △ ₁ ₂");
  EXPECT_EQ(d.text(0, 1, 0), "가\uFFFD나");
  EXPECT_EQ(d.cell(0, 1, 0)->font, "맑은 고딕\uFFFD");
  EXPECT_EQ(d.text(0, 2, 0), "번호");
}

// Cells can be overwritten, formatted without text, or stripped of a format. The saved file must
// still hold a single record for each of the six cells.
TEST(Book, CellsAreReplacedBlankOrReformatted) {
  ScratchDir dir;
  Book book;
  Sheet* sheet = book.AddSheet("Sheet1");
  Format* boxed = book.AddFormat();
  boxed->SetBorders(kBorderThin);
  sheet->WriteText(0, 0, "first");
  // The second write takes the place of the first. The record count at the end shows that no
  // second record is left behind.
  sheet->WriteText(0, 0, "second");           // replaces
  // Empty text with a format is written as a blank record that carries the format. A single space,
  // one column on, stays a text cell.
  sheet->WriteText(0, 1, "", boxed);          // a formatted blank
  sheet->WriteText(0, 2, " ");                // a text of one blank
  sheet->WriteText(0, 3, "kept");
  sheet->SetCellFormat(0, 3, boxed);          // keeps its text
  // Formatting a cell that was never written creates a blank record with that format.
  sheet->SetCellFormat(0, 4, boxed);          // an empty cell becomes a formatted blank
  sheet->WriteText(0, 5, "x", boxed);
  // Writing without a format drops the earlier format, so the left border reads 0.
  sheet->WriteText(0, 5, "y");                // rewritten without a format: the default again
  ASSERT_TRUE(book.Save(dir.file("cells.xls")));

  const auto d = dump_xls(dir.file("cells.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  EXPECT_EQ(d.text(0, 0, 0), "second");
  EXPECT_EQ(d.cell(0, 0, 1)->type, "blank");
  EXPECT_EQ(d.cell(0, 0, 1)->left, 1);
  EXPECT_EQ(d.cell(0, 0, 2)->type, "text");
  EXPECT_EQ(d.text(0, 0, 2), " ");
  EXPECT_EQ(d.text(0, 0, 3), "kept");
  EXPECT_EQ(d.cell(0, 0, 3)->top, 1);
  EXPECT_EQ(d.cell(0, 0, 4)->type, "blank");
  EXPECT_EQ(d.cell(0, 0, 4)->bottom, 1);
  EXPECT_EQ(d.text(0, 0, 5), "y");
  EXPECT_EQ(d.cell(0, 0, 5)->left, 0);
  // Columns 0 to 5 hold six cells, so 6 records means one for each cell, with no duplicate from
  // the rewrites.
  EXPECT_EQ(d.record_counts.at(0), 6);  // one record a cell
}

TEST(Book, WidthsHeightsMergesAndPrintTitles) {
  ScratchDir dir;
  Book book;
  Sheet* first = book.AddSheet("Sheet1");
  Sheet* second = book.AddSheet("Sheet2");
  // Widths are given in characters over an inclusive range of columns. The call for columns 1 to 4
  // sets all four, as the loop below checks.
  ASSERT_TRUE(first->SetColumnWidth(0, 0, 9.35));
  ASSERT_TRUE(first->SetColumnWidth(1, 4, 4.26));
  ASSERT_TRUE(first->SetColumnWidth(255, 255, 0.3));
  ASSERT_TRUE(first->SetRowHeight(0, 30.75));
  ASSERT_TRUE(first->SetRowHeight(12, 213.75));
  // 409 points is the tallest row accepted; 409.5 is refused among the refusals.
  ASSERT_TRUE(first->SetRowHeight(13, 409));
  // The arguments are first row, last row, first column, last column. This area is row 0 across
  // columns 0 to 19.
  ASSERT_TRUE(first->Merge(0, 0, 0, 19));
  ASSERT_TRUE(first->Merge(8, 9, 1, 2));
  // Print titles hold whole rows, so the reader sees columns 0 to 255 for rows 8 to 9.
  ASSERT_TRUE(first->SetPrintRepeatRows(8, 9));
  ASSERT_TRUE(second->SetPrintRepeatRows(2, 4));
  first->WriteText(0, 0, "title");
  ASSERT_TRUE(book.Save(dir.file("layout.xls")));

  const auto d = dump_xls(dir.file("layout.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  // Widths come back to 1/256 of a character.
  EXPECT_NEAR(d.widths.at({0, 0}), 9.35, 1.0 / 256);
  for (int c = 1; c <= 4; ++c) EXPECT_NEAR(d.widths.at({0, c}), 4.26, 1.0 / 256);
  EXPECT_NEAR(d.widths.at({0, 255}), 0.3, 1.0 / 256);
  // Column 5 was never given a width, so the reader has no entry for it.
  EXPECT_EQ(d.widths.count({0, 5}), 0u);
  // Heights are kept in twips, and quarter points convert exactly: 30.75 * 20 = 615 and 213.75 *
  // 20 = 4275. That is why exact equality holds where widths needed a tolerance.
  EXPECT_EQ(d.heights.at({0, 0}), 30.75);
  EXPECT_EQ(d.heights.at({0, 12}), 213.75);
  EXPECT_EQ(d.heights.at({0, 13}), 409);
  EXPECT_TRUE(d.merged(0, 0, 0, 0, 19));
  EXPECT_TRUE(d.merged(0, 8, 9, 1, 2));
  EXPECT_EQ(d.merge_count(0), 2);
  EXPECT_EQ(d.titles.at(0), (std::array<int, 4>{8, 9, 0, 255}));
  EXPECT_EQ(d.titles.at(1), (std::array<int, 4>{2, 4, 0, 255}));
}

// The cells of a merged area that have no record of their own are filled with blank records in the
// first cell's format. Cells inside the area that do have a record keep their own format.
TEST(Book, MergedAreaTakesItsFirstCellsFormat) {
  ScratchDir dir;
  Book book;
  Sheet* sheet = book.AddSheet("Sheet1");
  Format* boxed = book.AddFormat();
  boxed->SetBorders(kBorderThin);
  Format* red = book.AddFormat();
  red->SetFillPattern(kFillSolid);
  red->SetPatternColour(kColourRed);
  sheet->WriteText(2, 1, "boxed", boxed);
  // Cell (3, 3) lies inside the area rows 2 to 3, columns 1 to 4. It keeps its red fill and gets
  // no right border.
  sheet->WriteText(3, 3, "own", red);  // inside the area, with a format of its own
  // Cell (2, 4) keeps the default format of its own record, so its right border reads 0 and not
  // the area's 1.
  sheet->WriteText(2, 4, "plain");     // inside the area, a record without a format
  ASSERT_TRUE(sheet->Merge(2, 3, 1, 4));
  // When the first cell of an area has no record there is no format to copy. Row 5, columns 0 to
  // 3, stays without any records.
  ASSERT_TRUE(sheet->Merge(5, 5, 0, 3));  // an area whose first cell has no record
  ASSERT_TRUE(book.Save(dir.file("merged.xls")));

  const auto d = dump_xls(dir.file("merged.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  for (auto [r, c] : {std::pair{2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 4}}) {
    const auto* cell = d.cell(0, r, c);
    ASSERT_NE(cell, nullptr) << r << "," << c;
    EXPECT_EQ(cell->type, "blank");
    // The boxed format gives every side a thin border, so a right border of 1 shows that the blank
    // took the first cell's format.
    EXPECT_EQ(cell->right, 1) << r << "," << c;
  }
  EXPECT_EQ(d.cell(0, 3, 3)->colour, 10);
  EXPECT_EQ(d.cell(0, 3, 3)->right, 0);
  EXPECT_EQ(d.cell(0, 2, 4)->right, 0);
  for (int c = 0; c <= 3; ++c) EXPECT_EQ(d.cell(0, 5, c), nullptr);
}

TEST(Book, OnlyTheFirstSheetIsSelected) {
  ScratchDir dir;
  Book book;
  // AddSheet's result is used without a null check, which relies on "a", "b" and "c" being
  // accepted names.
  for (const char* name : {"a", "b", "c"}) book.AddSheet(name)->WriteText(0, 0, name);
  ASSERT_TRUE(book.Save(dir.file("three.xls")));
  // The reader's walk fails when another sheet is selected too.
  const auto d = dump_xls(dir.file("three.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  EXPECT_EQ(d.sheets, (std::vector<std::string>{"a", "b", "c"}));
}

// ---- limits and refusals -------------------------------------------------------------------

struct Refusal {
  // The name is used both as the test's name suffix and as its printed form.
  const char* name;
  // The operation must return false when it is refused. It receives both the book and the sheet,
  // so refusals of either can be tried.
  std::function<bool(Book&, Sheet&)> op;
  Error error;
};
// PrintTo lets GoogleTest print a parameter by its name; the std::function member has no printable
// form.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refusals : public ::testing::TestWithParam<Refusal> {};

// One refused operation sets the book's error. Later calls such as WriteText still go through, but
// Save returns false and creates no file in the scratch directory.
TEST_P(Refusals, RefusedOperationMarksTheBookWhichThenSavesNothing) {
  ScratchDir dir;
  Book book;
  Sheet* sheet = book.AddSheet("Sheet1");
  sheet->WriteText(0, 0, "before");
  EXPECT_FALSE(GetParam().op(book, *sheet));
  EXPECT_EQ(book.error(), GetParam().error);
  sheet->WriteText(1, 0, "after");  // later operations still work
  EXPECT_FALSE(book.Save(dir.file("refused.xls")));
  EXPECT_TRUE(dir.entries().empty());
}

// One static Book is shared by every case that needs it. Its formats and fonts belong to another
// book, so using them in the test's book gives FormatUnknown or FontUnknown.
Book* other_book() {
  static Book book;
  return &book;
}

// Each bound sits one step past an accepted value: row 65536 against 65535, column 256 against
// 255, and 32768 characters of text. A 32-character sheet name is refused where 31 is written.
// "SHEET1" collides with "Sheet1". In merge_overlap the first area is accepted and the second
// shares cell (4, 4). Number format 164 is unknown because this book added none. Pictures 0 and -2
// are unknown in a book without pictures, although -1 is accepted as no picture. The generator
// turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Limits, Refusals,
    ::testing::Values(
        Refusal{"row_65536", [](Book&, Sheet& s) { return s.WriteText(65536, 0, "x"); }, Error::RowOutOfRange},
        Refusal{"row_negative", [](Book&, Sheet& s) { return s.SetCellFormat(-1, 0, nullptr); }, Error::RowOutOfRange},
        Refusal{"column_256", [](Book&, Sheet& s) { return s.WriteText(0, 256, "x"); }, Error::ColumnOutOfRange},
        Refusal{"text_32768", [](Book&, Sheet& s) { return s.WriteText(0, 1, std::string(32768, 'a')); }, Error::TextTooLong},
        Refusal{"sheet_name_32", [](Book& b, Sheet&) { return b.AddSheet(std::string(32, 'n')) != nullptr; }, Error::SheetNameInvalid},
        Refusal{"sheet_name_empty", [](Book& b, Sheet&) { return b.AddSheet("") != nullptr; }, Error::SheetNameInvalid},
        Refusal{"sheet_name_bracket", [](Book& b, Sheet&) { return b.AddSheet("a[1]") != nullptr; }, Error::SheetNameInvalid},
        Refusal{"sheet_name_slash", [](Book& b, Sheet&) { return b.AddSheet("a/b") != nullptr; }, Error::SheetNameInvalid},
        Refusal{"sheet_name_taken", [](Book& b, Sheet&) { return b.AddSheet("SHEET1") != nullptr; }, Error::SheetNameTaken},
        Refusal{"width_256", [](Book&, Sheet& s) { return s.SetColumnWidth(0, 0, 256); }, Error::WidthOutOfRange},
        Refusal{"width_negative", [](Book&, Sheet& s) { return s.SetColumnWidth(0, 0, -0.5); }, Error::WidthOutOfRange},
        Refusal{"width_columns_reversed", [](Book&, Sheet& s) { return s.SetColumnWidth(3, 2, 4); }, Error::ColumnOutOfRange},
        Refusal{"height_410", [](Book&, Sheet& s) { return s.SetRowHeight(0, 409.5); }, Error::HeightOutOfRange},
        Refusal{"margin_negative", [](Book&, Sheet& s) { return s.SetMarginLeft(-0.1); }, Error::MarginInvalid},
        Refusal{"header_margin_negative", [](Book&, Sheet& s) { return s.SetHeader("", -1); }, Error::MarginInvalid},
        Refusal{"merge_rows_reversed", [](Book&, Sheet& s) { return s.Merge(3, 2, 0, 1); }, Error::MergeReversed},
        Refusal{"merge_columns_reversed", [](Book&, Sheet& s) { return s.Merge(2, 3, 1, 0); }, Error::MergeReversed},
        Refusal{"merge_outside", [](Book&, Sheet& s) { return s.Merge(65535, 65536, 0, 1); }, Error::RowOutOfRange},
        Refusal{"merge_overlap",
                [](Book&, Sheet& s) { return s.Merge(2, 4, 2, 4) && s.Merge(4, 5, 4, 6); }, Error::MergeOverlap},
        Refusal{"paper_0", [](Book&, Sheet& s) { return s.SetPaper(0); }, Error::PaperUnknown},
        Refusal{"print_rows_reversed", [](Book&, Sheet& s) { return s.SetPrintRepeatRows(9, 8); }, Error::RowOutOfRange},
        Refusal{"picture_unknown", [](Book&, Sheet& s) { return s.PlacePicture(0, 0, 0, 1.0, 0, 0); }, Error::PictureUnknown},
        Refusal{"picture_minus_2", [](Book&, Sheet& s) { return s.PlacePicture(0, 0, -2, 1.0, 0, 0); }, Error::PictureUnknown},
        Refusal{"format_of_another_book",
                [](Book&, Sheet& s) { return s.WriteText(0, 0, "x", other_book()->AddFormat()); }, Error::FormatUnknown},
        Refusal{"font_of_another_book",
                [](Book& b, Sheet&) { return b.AddFormat()->SetFont(other_book()->AddFont("Arial", 10, false)); },
                Error::FontUnknown},
        Refusal{"number_format_unknown", [](Book& b, Sheet&) { return b.AddFormat()->SetNumFormat(164); }, Error::NumFormatUnknown},
        Refusal{"colour_outside", [](Book& b, Sheet&) { return b.AddFormat()->SetPatternColour(65); }, Error::AttributeOutOfRange},
        Refusal{"border_outside", [](Book& b, Sheet&) { return b.AddFormat()->SetBorderTop(14); }, Error::AttributeOutOfRange},
        Refusal{"font_size_0", [](Book& b, Sheet&) { return b.AddFont("Arial", 0, false) != nullptr; }, Error::FontInvalid},
        Refusal{"default_font_empty", [](Book& b, Sheet&) { return b.SetDefaultFont("", 11); }, Error::FontInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

// The last row, the last column and the longest sheet names are accepted. Saving them leaves the
// book's error at None.
TEST(Limits, LastRowColumnAndLongestNameAreWritten) {
  ScratchDir dir;
  Book book;
  // 31 characters, Hangul (62 CP949 bytes) and Latin alike.
  Sheet* sheet = book.AddSheet(cp949("가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다"));
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(book.AddSheet(std::string(31, 'n')), nullptr);
  ASSERT_TRUE(sheet->WriteText(65535, 255, "corner"));
  ASSERT_TRUE(sheet->WriteText(0, 0, "origin"));
  ASSERT_TRUE(sheet->SetRowHeight(65535, 15));
  ASSERT_TRUE(sheet->Merge(65534, 65535, 253, 254));
  // This sets all 256 columns to 255, the widest accepted width, since 256 is refused.
  ASSERT_TRUE(sheet->SetColumnWidth(0, 255, 255));
  EXPECT_EQ(book.error(), Error::None);
  ASSERT_TRUE(book.Save(dir.file("corner.xls")));

  const auto d = dump_xls(dir.file("corner.xls"), "0-0,65534-65535");
  // The dump of a sheet this large can be long, so only its start is shown on failure.
  ASSERT_EQ(d.error, "") << d.output.substr(0, 2000);
  EXPECT_EQ(d.sheets[0], "가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다");
  EXPECT_EQ(d.sheets[1], std::string(31, 'n'));
  EXPECT_EQ(d.text(0, 65535, 255), "corner");
  EXPECT_EQ(d.text(0, 0, 0), "origin");
  EXPECT_TRUE(d.merged(0, 65534, 65535, 253, 254));
  // 255 * 256 is a whole number of 1/256 units, so the width comes back exactly.
  EXPECT_EQ(d.widths.at({0, 255}), 255);
}

TEST(Limits, MergedAreasBeyondOneRecordGoOnInTheNext) {
  // Each area is a single row over columns 0 and 1, on its own row, so none overlap.
  for (int areas : {1026, 1027}) {
    ScratchDir dir;
    Book book;
    Sheet* sheet = book.AddSheet("Sheet1");
    for (int i = 0; i < areas; ++i) ASSERT_TRUE(sheet->Merge(i, i, 0, 1));
    ASSERT_TRUE(book.Save(dir.file("areas.xls")));
    const auto d = dump_xls(dir.file("areas.xls"), "", false);
    ASSERT_EQ(d.error, "") << d.output.substr(0, 2000);
    EXPECT_EQ(d.merge_count(0), areas);
    // 1,026 areas fill one MERGEDCELLS record (8,210 bytes); the 1,027th opens another.
    EXPECT_EQ(d.record_kinds.at({1, 0x00E5}), areas == 1026 ? 1 : 2);
  }
}

// A merge of one cell gives no error and adds no area. The second merge, which covers that cell,
// therefore counts as no overlap.
TEST(Limits, SingleCellMergeIsNoArea) {
  Book book;
  Sheet* sheet = book.AddSheet("Sheet1");
  EXPECT_TRUE(sheet->Merge(3, 3, 4, 4));
  EXPECT_TRUE(sheet->Merge(3, 4, 4, 4));  // no overlap with a single cell that was never an area
  EXPECT_EQ(book.error(), Error::None);
}

}  // namespace
}  // namespace quorvi::xls
