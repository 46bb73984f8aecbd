// Pictures: the bitmap reader over good and broken files, where a placed picture's corners land,
// and the drawing records a book with pictures holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>

#include "xls/bitmap.h"
#include "xls/book_data.h"
#include "xls/picture_anchor.h"
#include "xls/xls.h"
#include "tools/special_files.h"
#include "xls_test_support.h"

namespace quorvi::xls {
namespace {

// Test files are looked up under the xls folder of QUORVI_TEST_DATA.
std::string data_file(const char* name) { return (std::filesystem::path(QUORVI_TEST_DATA) / "xls" / name).string(); }

// Copies the file's bytes from the string that read_file_bytes returns into a byte vector.
std::vector<std::uint8_t> load(const char* name) {
  const std::string bytes = test::read_file_bytes(data_file(name));
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Writes v little-endian over the four bytes at pos. The vector must already hold pos + 4 bytes.
void put32(std::vector<std::uint8_t>& b, std::size_t pos, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[pos + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// For each supported bit depth, including a top-down 24-bit file, parse_bitmap must report the
// size. It must also return the file minus its 14-byte file header as the DIB.
TEST(Bitmap, EachBitDepthReadsAsItsFileWithoutTheFileHeader) {
  struct Case {
    const char* file;
    int width, height;
  };
  for (const Case& c : {Case{"bits1.bmp", 13, 5}, Case{"bits4.bmp", 7, 5}, Case{"bits8.bmp", 9, 4},
                        Case{"bits24.bmp", 10, 6}, Case{"bits32.bmp", 5, 3}, Case{"topdown24.bmp", 3, 4}}) {
    const auto file = load(c.file);
    const auto bmp = parse_bitmap(file);
    ASSERT_TRUE(bmp.has_value()) << c.file;
    EXPECT_EQ(bmp->width, c.width) << c.file;
    EXPECT_EQ(bmp->height, c.height) << c.file;
    EXPECT_EQ(bmp->dib, std::vector<std::uint8_t>(file.begin() + 14, file.end())) << c.file;
  }
}

// A V5 header is replaced by a plain 40-byte header, so the DIB is 40 bytes plus 64 bytes of
// pixels. The pixels are 4 x 4 at 32 bits, taken from the end of the file. dib[0] is the low byte
// of the header size field.
TEST(Bitmap, LaterHeaderVersionsAndGapsArePackedBehindAPlainHeader) {
  const auto v5 = load("v5header32.bmp");
  const auto bmp = parse_bitmap(v5);
  ASSERT_TRUE(bmp.has_value());
  EXPECT_EQ(bmp->dib.size(), 40u + 4 * 4 * 4);
  EXPECT_EQ(bmp->dib[0], 40);
  EXPECT_TRUE(std::equal(bmp->dib.begin() + 40, bmp->dib.end(), v5.end() - 64));

  // Bytes between the colour table and the pixels are left out.
  auto gap = load("bits8.bmp");
  // Pixels start after the 14-byte file header, the 40-byte info header and a 256-entry colour
  // table of 4 bytes each: 14 + 40 + 1024 = 1078.
  const std::size_t pixels = 14 + 40 + 256 * 4;
  gap.insert(gap.begin() + static_cast<long>(pixels), 6, 0xEE);
  // Offset 10 holds the pixel offset, moved to 1084 so that it skips the six inserted 0xEE bytes.
  put32(gap, 10, static_cast<std::uint32_t>(pixels + 6));
  const auto packed = parse_bitmap(gap);
  ASSERT_TRUE(packed.has_value());
  const auto plain = load("bits8.bmp");
  EXPECT_EQ(packed->dib, std::vector<std::uint8_t>(plain.begin() + 14, plain.end()));
}

struct Broken {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> damage;
};
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class BrokenBitmap : public ::testing::TestWithParam<Broken> {};

// Each damage is applied to a fresh copy of bits24.bmp, and parse_bitmap must return no value.
TEST_P(BrokenBitmap, IsRefused) {
  auto file = load("bits24.bmp");
  GetParam().damage(file);
  EXPECT_FALSE(parse_bitmap(file).has_value());
}

// The damages overwrite the standard header fields: pixel offset at 10, header size at 14, width
// at 18, height at 22, planes at 26, bit count at 28, compression at 30 and colours used at 46. In
// colour_table_past_pixels, a 1-bit image with 2 colours needs a table ending at 14 + 40 + 8 = 62,
// past the 24-bit file's pixel offset.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenBitmap,
    ::testing::Values(
        Broken{"not_bm", [](auto& b) { b[0] = 'P'; }},
        Broken{"empty", [](auto& b) { b.clear(); }},
        Broken{"cut_in_header", [](auto& b) { b.resize(30); }},
        Broken{"cut_in_pixels", [](auto& b) { b.pop_back(); }},
        Broken{"core_header", [](auto& b) { put32(b, 14, 12); }},
        Broken{"header_past_end", [](auto& b) { put32(b, 14, 124); b.resize(100); }},
        Broken{"width_0", [](auto& b) { put32(b, 18, 0); }},
        Broken{"width_negative", [](auto& b) { put32(b, 18, 0xFFFFFFF0); }},
        Broken{"height_0", [](auto& b) { put32(b, 22, 0); }},
        Broken{"height_min", [](auto& b) { put32(b, 22, 0x80000000); }},
        Broken{"huge_size", [](auto& b) { put32(b, 18, 0x7FFFFFFF); put32(b, 22, 0x7FFFFFFF); }},
        Broken{"planes_2", [](auto& b) { b[26] = 2; }},
        Broken{"bits_16", [](auto& b) { b[28] = 16; }},
        Broken{"compressed", [](auto& b) { put32(b, 30, 1); }},
        Broken{"pixels_past_end", [](auto& b) { put32(b, 10, 0xFFFFFFF0); }},
        Broken{"pixels_inside_header", [](auto& b) { put32(b, 10, 20); }},
        Broken{"too_many_colours", [](auto& b) { b[28] = 8; put32(b, 46, 257); }},
        Broken{"colour_table_past_pixels", [](auto& b) { b[28] = 1; put32(b, 46, 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// AddPicture returns -1 for a missing file, a folder or text starting with "BM". The first good
// bitmap gets id 0, and none of these failures sets the book's error.
TEST(Bitmap, MissingOrOddFilesGiveNoPicture) {
  test::ScratchDir dir;
  Book book;
  EXPECT_EQ(book.AddPicture(dir.file("missing.bmp")), -1);
  EXPECT_EQ(book.AddPicture(dir.path().string()), -1);  // a folder
  {
    std::ofstream text(dir.file("text.bmp"));
    text << "BM but not a bitmap";
  }
  EXPECT_EQ(book.AddPicture(dir.file("text.bmp")), -1);
  EXPECT_EQ(book.AddPicture(data_file("bits24.bmp")), 0);
  EXPECT_EQ(book.error(), Error::None);  // a picture that is not there is no fault of the book
}

// A FIFO or a device in the picture's place gives no picture at once, also when the picture turns
// into a FIFO between two looks at its path.
TEST(Bitmap, WhatIsNoRegularFileGivesNoPictureAtOnce) {
  test::ScratchDir dir;
  for (const test::SpecialFile& special : test::special_files(dir.path(), ".bmp")) {
    SCOPED_TRACE(special.what);
    // released being true means the read only returned after a writer opened the special file. The
    // read must return on its own with no bitmap.
    const auto [bitmap, released] =
        test::run_released([&] { return read_bitmap_file(special.path.string()); }, {special.path});
    EXPECT_FALSE(released) << "the read waited for a writer";
    EXPECT_FALSE(bitmap.has_value());
  }
  // read_while_alternating reads a real bitmap while its path is swapped with a FIFO. Both whole
  // reads and refusals must occur, so both sides of the swap are exercised.
  const std::filesystem::path path = dir / "P1.bmp";
  std::filesystem::copy_file(data_file("bits24.bmp"), path);
  const test::AlternatedReads reads =
      test::read_while_alternating(path, [&] { return read_bitmap_file(path.string()).has_value(); });
  EXPECT_EQ(reads.held, -1) << "a read waited on the FIFO";
  EXPECT_GT(reads.whole, 0);
  EXPECT_GT(reads.refused, 0);
}

TEST(PictureAnchor, CornersFromTheSheetsWidthsAndHeights) {
  SheetData sheet;
  // Widths are in 1/256 of a character, so 16.01 * 256 rounds to 4099.
  sheet.col_width[1] = static_cast<std::int32_t>(std::lround(16.01 * 256));  // 128 px
  sheet.col_width[2] = static_cast<std::int32_t>(std::lround(14.87 * 256));  // 119 px
  // Rows are resized to two so that row 1 can take a height. Row 0 keeps its initial value and
  // reads as the default.
  sheet.rows.resize(2);
  sheet.rows[1].height = static_cast<std::int32_t>(std::lround(213.75 * 20));  // 285 px
  EXPECT_EQ(column_px(sheet, 1), 128);
  EXPECT_EQ(column_px(sheet, 2), 119);
  EXPECT_EQ(column_px(sheet, 9), kDefaultColumnPx);
  EXPECT_EQ(row_px(sheet, 1), 285);
  EXPECT_EQ(row_px(sheet, 0), kDefaultRowPx);

  // 200 x 240 pixels at (1, 1) moved by (14, 32): it ends 86 px into column 2, 272 px into row 1.
  const Anchor a = anchor_picture(sheet, 1, 1, 14, 32, 200, 240);
  EXPECT_EQ(a.col_left, 1);
  EXPECT_EQ(a.dx_left, 14 * 1024 / 128);
  EXPECT_EQ(a.row_top, 1);
  EXPECT_EQ(a.dy_top, 32 * 256 / 285);
  EXPECT_EQ(a.col_right, 2);
  EXPECT_EQ(a.dx_right, 86 * 1024 / 119);
  EXPECT_EQ(a.row_bottom, 1);
  EXPECT_EQ(a.dy_bottom, 272 * 256 / 285);

  // An offset past its cell moves the corner on; a picture past the grid ends in its last cell.
  const Anchor b = anchor_picture(sheet, 1, 1, 130, 300, 100000, 100000000);
  EXPECT_EQ(b.col_left, 2);
  EXPECT_EQ(b.dx_left, 2 * 1024 / 119);
  EXPECT_EQ(b.row_top, 2);
  EXPECT_EQ(b.col_right, 255);
  EXPECT_EQ(b.dx_right, 1023);
  EXPECT_EQ(b.row_bottom, 65535);
  EXPECT_EQ(b.dy_bottom, 255);
}

// Substream 0 is the globals, holding MSODRAWINGGROUP (0xEB) and its CONTINUE records (0x3C). Each
// later substream is a sheet: 0xEC is MSODRAWING and 0x5D is OBJ. Sheet2, index 2, has neither.
TEST(Pictures, BookHoldsTheDrawingGroupAndOneDrawingPerSheetWithPictures) {
  test::ScratchDir dir;
  Book book;
  Sheet* first = book.AddSheet("Sheet1");
  book.AddSheet("Sheet2");
  Sheet* third = book.AddSheet("Sheet3");
  const std::string p1 = (std::filesystem::path(QUORVI_TEST_DATA) / ".." / ".." / "resources" / "P1.bmp").string();
  // 144054 / 8224 is 17 in integer division, a lower bound on the CONTINUE records the group
  // needs.
  const int big = book.AddPicture(p1);  // 144 kB: the drawing group continues past 8,224 bytes
  const int small = book.AddPicture(data_file("bits4.bmp"));
  ASSERT_GE(big, 0);
  ASSERT_GE(small, 0);
  ASSERT_TRUE(first->PlacePicture(1, 1, big, 1.0, 14, 32));
  ASSERT_TRUE(first->PlacePicture(1, 3, small, 2.5, 30, 32));
  // Id -1 is accepted and adds nothing, so the first sheet still counts two MSODRAWING and two OBJ
  // records.
  ASSERT_TRUE(first->PlacePicture(5, 0, -1, 1.0, 0, 0));  // places nothing
  ASSERT_TRUE(third->PlacePicture(0, 0, small, 1.0, 0, 0));
  first->WriteText(0, 0, "with pictures");
  ASSERT_TRUE(book.Save(dir.file("pictures.xls")));

  const auto d = test::dump_xls(dir.file("pictures.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  EXPECT_EQ(d.record_kinds.at({0, 0x00EB}), 1);            // MSODRAWINGGROUP
  EXPECT_GE(d.record_kinds.at({0, 0x003C}), 144054 / 8224);  // and its CONTINUE records
  EXPECT_EQ(d.record_kinds.at({1, 0x00EC}), 2);            // two pictures on the first sheet
  EXPECT_EQ(d.record_kinds.at({1, 0x005D}), 2);
  EXPECT_EQ(d.record_kinds.count({2, 0x00EC}), 0u);
  EXPECT_EQ(d.record_kinds.at({3, 0x00EC}), 1);
  EXPECT_EQ(d.text(0, 0, 0), "with pictures");
}

TEST(Pictures, PlacementLimits) {
  Book book;
  Sheet* sheet = book.AddSheet("Sheet1");
  const int id = book.AddPicture(data_file("bits1.bmp"));
  ASSERT_EQ(id, 0);
  // A scale of 0 is refused with PictureScaleInvalid.
  EXPECT_FALSE(sheet->PlacePicture(0, 0, id, 0.0, 0, 0));
  EXPECT_EQ(book.error(), Error::PictureScaleInvalid);
  Book other;
  Sheet* s = other.AddSheet("Sheet1");
  const int pic = other.AddPicture(data_file("bits1.bmp"));
  // The count runs on a second book, whose error stays None until the extra picture. The same
  // picture is placed on rows 0 onward up to the limit, and one more placement is refused.
  for (int i = 0; i < kMaxPicturesPerSheet; ++i) ASSERT_TRUE(s->PlacePicture(i, 0, pic, 1.0, 0, 0));
  EXPECT_FALSE(s->PlacePicture(0, 1, pic, 1.0, 0, 0));
  EXPECT_EQ(other.error(), Error::TooManyPictures);
}

}  // namespace
}  // namespace quorvi::xls
