// The cover of the satellite survey book, a fixed form filled with the nine document texts of
// the survey book header.
#include "platform/codepage.h"
#include "reports/reports.h"
#include "reports/workbook_frame.h"

namespace quorvi::reports {

int WriteSurveyBookXls(const ReportSource& form, const std::string& path, int* system_error) {
  return run_writer(path, system_error, [&](xls::Book& book) {
    xls::Sheet& sheet = document_sheets(book);
    set_document_page(sheet, false, 0.709);

    // Columns 1 and 16 carry the frame; the form's content stays within columns 2 to 14.
    set_column_widths(sheet, {{0, 0, 1.87}, {1, 1, 1.63}, {2, 11, 4.26}, {12, 12, 4.01}, {13, 15, 4.26},
                              {16, 16, 2.75}, {17, 17, 1.63}});
    // Twenty-one heights for rows 0 to 20, the frame's bottom row being 20; the loop takes its
    // count from the array.
    constexpr double kHeights[] = {19.5, 20.25, 24, 38.25, 41.25, 36.75, 30, 30, 69.75, 24, 15,
                                   24,   150,   24, 15,    24,    15,    24, 15, 24,    33.75};
    for (int r = 0; r < static_cast<int>(std::size(kHeights)); ++r) sheet.SetRowHeight(r, kHeights[r]);

    constexpr int C = xls::kAlignCentre, VC = xls::kAlignVCentre, L = xls::kAlignLeft, T = xls::kBorderThin;
    const xls::Font* title_font = book.AddFont(cp949("맑은 고딕"), 16, true);
    // The frame's corner and edge formats; only top_left and top also centre their cells.
    const auto* top_left = make_format(book, {.align_h = C, .align_v = VC, .left = T, .top = T});
    const auto* top = make_format(book, {.align_h = C, .align_v = VC, .top = T});
    const auto* top_right = make_format(book, {.right = T, .top = T});
    const auto* left = make_format(book, {.left = T});
    const auto* right = make_format(book, {.right = T});
    const auto* bottom_left = make_format(book, {.left = T, .bottom = T});
    const auto* bottom = make_format(book, {.bottom = T});
    const auto* bottom_right = make_format(book, {.right = T, .bottom = T});
    const auto* middle = make_format(book, {.align_v = VC});
    const auto* title = make_format(book, {.font = title_font, .align_h = C, .align_v = VC});
    const auto* boxed = make_format(book, {.align_h = C, .align_v = VC, .left = T, .right = T, .top = T, .bottom = T});
    const auto* centred = make_format(book, {.align_h = C, .align_v = VC});
    const auto* left_aligned = make_format(book, {.align_h = L, .align_v = VC});

    // The frame around the cover: formats only.
    sheet.SetCellFormat(1, 1, top_left);
    // The top edge runs along row 1 between the corners in columns 1 and 16.
    for (int c = 2; c <= 15; ++c) sheet.SetCellFormat(1, c, top);
    sheet.SetCellFormat(1, 16, top_right);
    // The side edges; nothing below writes to columns 1 or 16 or rows 1 and 20, so these formats
    // stay as set.
    for (int r = 2; r <= 19; ++r) {
      sheet.SetCellFormat(r, 1, left);
      sheet.SetCellFormat(r, 16, right);
    }
    // The bottom edge along row 20, matching the top.
    sheet.SetCellFormat(20, 1, bottom_left);
    for (int c = 2; c <= 15; ++c) sheet.SetCellFormat(20, c, bottom);
    sheet.SetCellFormat(20, 16, bottom_right);

    const DiF4& header = form.SurveyBookHeader();
    auto text = [&](int k) -> const std::string& { return header.Texts[static_cast<std::size_t>(k)]; };
    // text(0) stands alone at the top left inside the frame, vertically centred only.
    put(sheet, 2, 2, 5, text(0), middle);
    put(sheet, 4, 3, 14, cp949("위성측량부"), title);
    // The four boxed cells are written plain and boxed afterwards.
    put(sheet, 6, 3, 5, cp949("측량구분"), nullptr);
    put(sheet, 7, 3, 5, cp949("측량기법"), nullptr);
    put(sheet, 6, 6, 14, text(1), nullptr);
    put(sheet, 7, 6, 14, text(2), nullptr);
    // Each pair is the first cell of one of the areas written just above, e.g. (6, 6) for text(1)
    // over columns 6 to 14.
    for (auto [r, c] : {std::pair{6, 3}, {7, 3}, {6, 6}, {7, 6}}) sheet.SetCellFormat(r, c, boxed);
    // text(3) sits in row 9 (69.75 high) and text(4) in row 11, both centred across their merged
    // columns.
    put(sheet, 9, 3, 14, text(3), centred);
    put(sheet, 11, 4, 13, text(4), centred);
    // Label and value pairs fill rows 13, 15, 17 and 19, with 15-high gap rows between them; dates
    // span columns 8 to 13.
    put(sheet, 13, 5, 7, cp949("측량일자:"), left_aligned);
    put(sheet, 13, 8, 13, text(5), left_aligned);
    put(sheet, 15, 5, 7, cp949("측 량 자:"), left_aligned);
    // The surveyor's name spans only 8 to 11 to leave columns 12 to 14 for the signature note; the
    // inspector's row repeats this layout.
    put(sheet, 15, 8, 11, text(6), left_aligned);
    put(sheet, 15, 12, 14, cp949("(서명 또는 인)"), left_aligned);
    put(sheet, 17, 5, 7, cp949("검사일자:"), left_aligned);
    put(sheet, 17, 8, 13, text(7), left_aligned);
    put(sheet, 19, 5, 7, cp949("검 사 자:"), left_aligned);
    put(sheet, 19, 8, 11, text(8), left_aligned);
    put(sheet, 19, 12, 14, cp949("(서명 또는 인)"), left_aligned);
  });
}

}  // namespace quorvi::reports
