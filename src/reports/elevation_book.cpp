// The elevation computation book: two pictures of the computation above a table of the 43
// document texts of the elevation book header.
#include <filesystem>

#include "platform/codepage.h"
#include "reports/reports.h"
#include "reports/workbook_frame.h"

namespace quorvi::reports {
namespace {

std::string program_file(const ReportSource& form, const char* name) {
  return (std::filesystem::path(form.ProgramDir()) / name).string();
}

}  // namespace

int WriteElevationBookXls(const ReportSource& form, const std::string& path, int* system_error) {
  return run_writer(path, system_error, [&](xls::Book& book) {
    xls::Sheet& sheet = document_sheets(book);
    set_document_page(sheet, false, 0.709);

    set_column_widths(sheet, {{0, 0, 0.38}, {1, 1, 16.01}, {2, 3, 14.87}, {4, 4, 7.12}, {5, 5, 7.01},
                              {6, 6, 14.87}, {7, 7, 0.3}});
    sheet.SetRowHeight(0, 54);
    sheet.SetRowHeight(1, 213.75);
    for (int r = 2; r <= 15; ++r) sheet.SetRowHeight(r, 30);

    // Every format is centred both ways; borders left, right, top, bottom (1 thin, 2 medium).
    auto format = [&](int l, int r, int t, int b) {
      return make_format(book, {.align_h = xls::kAlignCentre, .align_v = xls::kAlignVCentre,
                                .left = l, .right = r, .top = t, .bottom = b});
    };
    const auto* picture_left = format(2, 1, 2, 1);
    const auto* picture_right = format(1, 2, 2, 1);
    const auto* label = format(2, 1, 1, 1);
    const auto* value_right = format(1, 2, 1, 1);
    const auto* value = format(1, 1, 1, 1);
    const auto* last_label = format(2, 1, 1, 2);
    const auto* last_right = format(1, 2, 1, 2);
    const auto* last_value = format(1, 1, 1, 2);

    // A picture that cannot be read gives id -1, which places nothing; the book is still written.
    const int p1 = book.AddPicture(program_file(form, "P1.bmp"));
    const int p2 = book.AddPicture(program_file(form, "P2.bmp"));
    sheet.PlacePicture(1, 1, p1, 1.0, 14, 32);
    sheet.SetCellFormat(1, 1, picture_left);
    sheet.Merge(1, 1, 1, 2);
    sheet.PlacePicture(1, 3, p2, 1.0, 30, 32);
    sheet.SetCellFormat(1, 3, picture_right);
    sheet.Merge(1, 1, 3, 6);

    const DiF14& header = form.ElevationBookHeader();
    auto t = [&](int k) -> const std::string& { return header.Texts[static_cast<std::size_t>(k)]; };
    // A row of four texts: columns 2, 3, 4 (over 4 to 5) and 6, the last one value-right.
    auto four = [&](int row, const char* name, int k) {
      sheet.WriteText(row, 1, cp949(name), label);
      sheet.WriteText(row, 2, t(k), value);
      sheet.WriteText(row, 3, t(k + 1), value);
      put(sheet, row, 4, 5, t(k + 2), value);
      sheet.WriteText(row, 6, t(k + 3), value_right);
    };
    // A row of two texts: columns 2 (over 2 to 3) and 4 (over 4 to 6, value-right).
    auto two = [&](int row, const char* name, int k) {
      if (name) sheet.WriteText(row, 1, cp949(name), label);
      put(sheet, row, 2, 3, t(k), value);
      put(sheet, row, 4, 6, t(k + 1), value_right);
    };

    sheet.WriteText(2, 1, cp949("기지점명"), label);
    sheet.WriteText(2, 2, t(0), value);
    sheet.WriteText(2, 3, t(1), value);
    put(sheet, 2, 4, 5, t(2), value);
    sheet.WriteText(2, 6, t(3), value);
    sheet.SetCellFormat(2, 6, value_right);
    two(3, "소구점명", 4);
    four(4, "평면거리(D)", 6);
    four(5, "기계고(i₁)", 10);
    two(6, "기계고(i₂)", 14);
    four(7, "GPS변환성과", 16);
    sheet.Merge(7, 8, 1, 1);
    two(8, nullptr, 20);
    four(9, "△h", 22);
    four(10, "기지점표고(H₁)", 26);
    four(11, "소구점표고(H₂)", 30);
    two(12, "평 균", 34);
    two(13, "교 차", 36);
    two(14, "공 차", 38);
    sheet.WriteText(15, 1, cp949("계산자"), last_label);
    sheet.WriteText(15, 2, t(40), last_value);
    put(sheet, 15, 3, 4, t(41), last_value);
    put(sheet, 15, 5, 6, t(42), last_right);
  });
}

}  // namespace quorvi::reports
