// The document pages of the cadastral kind: header fills, the two RTK records laid out page by
// page from their templates, and the page navigation.
#include <QLabel>
#include <cmath>
#include <limits>

#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main/tf1_data.h"
#include "main/tf1_rtk.h"
#include "pages/grid1.h"
#include "pages/rtk_paging.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {

namespace {

// "A000", "B013", …: a letter and the index in three digits.
std::string LayerName(char letter, int index) { return std::string(1, letter) + format_float("000", index); }

// The table of a record shows Grid1's columns kPointName to kRemark, column j in the texts of
// layer "B" + j (its prototype) and its placeholder in layer "T" + j.
constexpr int kFirstColumn = grid1::kPointName;
constexpr int kLastColumn = grid1::kRemark;

// The prototype cell of one column of the table, as the template's "B" text gives it.
struct Prototype {
  bool found = false;
  double x = 0;
  double y = 0;
  double height = 0;
  int h_just = 0;
  int v_just = 0;
};

std::array<Prototype, grid1::kColumnCount> ReadPrototypes(TframePaintBox& frame) {
  std::array<Prototype, grid1::kColumnCount> columns{};
  for (int j = kFirstColumn; j <= kLastColumn; ++j) {
    const double unset = std::numeric_limits<double>::quiet_NaN();
    Prototype& p = columns[static_cast<std::size_t>(j)];
    p.x = unset;
    frame.FindLayerText(LayerName('B', j), "", p.x, p.y, p.height, p.h_just, p.v_just);
    p.found = !std::isnan(p.x);
  }
  return columns;
}

// The Y of the first row: that of B001, or of the first column that has a prototype.
double StartY(const std::array<Prototype, grid1::kColumnCount>& columns) {
  for (int j = kFirstColumn; j <= kLastColumn; ++j) {
    if (columns[static_cast<std::size_t>(j)].found) return columns[static_cast<std::size_t>(j)].y;
  }
  return 0;
}

// Writes row r of the grid into the prototype texts, the first row of a page.
void WritePrototypeRow(TframePaintBox& frame, const StringGrid& grid, int row) {
  for (int j = kFirstColumn; j <= kLastColumn; ++j) frame.ReplaceLayerText(LayerName('B', j), "", grid.Cell(j, row));
}

// Adds row r of the grid as new texts at height y, column by column as the prototypes stand.
void AddRow(TframePaintBox& frame, const StringGrid& grid, int row,
            const std::array<Prototype, grid1::kColumnCount>& columns, double y, const std::string& font) {
  for (int j = kFirstColumn; j <= kLastColumn; ++j) {
    const Prototype& p = columns[static_cast<std::size_t>(j)];
    if (!p.found) continue;  // a column without its prototype gets no texts
    frame.AddText(grid.Cell(j, row), p.h_just, p.x, y, 0, p.height, 0, p.v_just, font, 0, 0, LayerName('B', j));
  }
}

void DeletePlaceholders(TframePaintBox& frame) {
  for (int j = kFirstColumn; j <= kLastColumn; ++j) frame.DeleteLayerEntities(LayerName('T', j));
}

std::string PageText(int page, int count) { return "[ " + format_int(page) + "/" + format_int(count) + " ]"; }

}  // namespace

void TF1::FillHeaderPage(TframePaintBox* frame, const std::string* texts, int count) {
  if (frame == nullptr) return;
  for (int i = 0; i < count; ++i) frame->ReplaceLayerText(LayerName('A', i), "", texts[i]);
  frame->FitDrawing();
}

void TF1::FillSurveyBookPage() {
  const int count = std::clamp(SurveyBookHeader.Count, 0, static_cast<int>(SurveyBookHeader.Texts.size()));
  FillHeaderPage(SurveyBookFrame, SurveyBookHeader.Texts.data(), count);
}

void TF1::FillElevationBookPage() {
  const int count = std::clamp(ElevationBookHeader.Count, 0, static_cast<int>(ElevationBookHeader.Texts.size()));
  FillHeaderPage(ElevationBookFrame, ElevationBookHeader.Texts.data(), count);
}

TF1::RtkRecord TF1::NetworkRecord() {
  return RtkRecord{NetworkRtkFrame,
                   1,
                   11,
                   &NetworkRtkPageCount,
                   &NetworkRtkPage,
                   lblPnoP6,
                   lblPgCntP6,
                   gPGP6,
                   NetworkRtkHeader.Texts.data(),
                   std::clamp(NetworkRtkHeader.Count, 0, static_cast<int>(NetworkRtkHeader.Texts.size()))};
}

TF1::RtkRecord TF1::SingleBaseRecord() {
  return RtkRecord{SingleBaseRtkFrame,
                   2,
                   22,
                   &SingleBaseRtkPageCount,
                   &SingleBaseRtkPage,
                   lblPnoP7,
                   lblPgCntP7,
                   gPGP7,
                   SingleBaseRtkHeader.Texts.data(),
                   std::clamp(SingleBaseRtkHeader.Count, 0, static_cast<int>(SingleBaseRtkHeader.Texts.size()))};
}

void TF1::FillRtkFirstPage(const RtkRecord& record) {
  const int n = Grid1.RowCount() - 1;
  if (n < 1) return;
  // Page 1 is laid out on a template that holds no rows yet: any earlier layout (page 1 included)
  // goes with a fresh load, so no row is ever written over another.
  if (*record.page != -1) {
    LoadDocumentTemplate(record.first_code);
    *record.page = -1;
  }
  TframePaintBox* frame = record.frame;
  if (frame == nullptr) return;

  for (int i = 0; i < record.text_count; ++i) frame->ReplaceLayerText(LayerName('A', i), "", record.texts[i]);

  const auto columns = ReadPrototypes(*frame);
  double y = StartY(columns);
  const double pitch = frame->LayerLineLength("L111");

  const int pages = PageCount(n);
  *record.page_count = pages;
  SetText(record.page_label, "1");
  SetText(record.count_label, format_int(pages));
  if (record.page_group != nullptr) record.page_group->setVisible(pages > 1);

  if (pages > 1) {
    frame->SetLayerVisible("C000", 0);
    frame->SetLayerVisible("L001", 1);
    frame->SetLayerVisible("P000", 1);
  }
  frame->FitDrawing();
  frame->ReplaceLayerText("P000", "", PageText(1, pages));

  const PageRows rows = RtkPageRows(1, n);
  WritePrototypeRow(*frame, Grid1, rows.first);
  y -= pitch;
  DeletePlaceholders(*frame);

  const std::string font = cp949("맑은 고딕");
  for (int row = rows.first + 1; row <= rows.last; ++row) {
    AddRow(*frame, Grid1, row, columns, y, font);
    y -= pitch;
  }
  *record.page = 1;
  frame->FitDrawing();
}

void TF1::FillRtkPage(const RtkRecord& record, int page) {
  const int n = Grid1.RowCount() - 1;
  if (n <= 0 || page < 1) return;
  if (page == 1) {
    FillRtkFirstPage(record);
    return;
  }
  if (page > *record.page_count) return;

  LoadDocumentTemplate(record.next_code);
  TframePaintBox* frame = record.frame;
  if (frame == nullptr) return;

  const auto columns = ReadPrototypes(*frame);
  double y = StartY(columns);
  const double pitch = frame->LayerLineLength("L111");

  const bool last_page = page == *record.page_count;
  frame->SetLayerVisible("C000", last_page ? 1 : 0);
  frame->SetLayerVisible("L001", last_page ? 0 : 1);
  frame->FitDrawing();

  // The first row of the page goes into the prototype texts (empty on a page of the closing block
  // alone), the others below it.
  const PageRows rows = RtkPageRows(page, n);
  frame->ReplaceLayerText("P000", "", PageText(page, *record.page_count));
  WritePrototypeRow(*frame, Grid1, rows.first);
  y -= pitch;
  DeletePlaceholders(*frame);

  const std::string font = cp949("맑은 고딕");
  for (int row = rows.first + 1; row <= rows.last; ++row) {
    AddRow(*frame, Grid1, row, columns, y, font);
    y -= pitch;
  }
  *record.page = page;
  frame->FitDrawing();
}

void TF1::FillNetworkRtkFirstPage() { FillRtkFirstPage(NetworkRecord()); }

void TF1::FillNetworkRtkPage(int page) { FillRtkPage(NetworkRecord(), page); }

void TF1::FillSingleBaseRtkFirstPage() { FillRtkFirstPage(SingleBaseRecord()); }

void TF1::FillSingleBaseRtkPage(int page) { FillRtkPage(SingleBaseRecord(), page); }

// ---- navigation ------------------------------------------------------------------------------

void TF1::RtkGoStart(const RtkRecord& record) {
  SetText(record.page_label, "1");
  FillRtkPage(record, 1);
}

void TF1::RtkGoEnd(const RtkRecord& record) {
  if (*record.page_count < 1) return;  // nothing laid out: no last page to show
  SetText(record.page_label, format_int(*record.page_count));
  FillRtkPage(record, *record.page_count);
}

void TF1::RtkGoPrevious(const RtkRecord& record) {
  const int shown = read_int(Text(record.page_label));
  const int q = PreviousPage(shown);
  if (q != shown) SetText(record.page_label, format_int(q));
  FillRtkPage(record, q);
}

void TF1::RtkGoNext(const RtkRecord& record) {
  const int shown = read_int(Text(record.page_label));
  const int q = NextPage(shown, *record.page_count);
  if (q != shown) SetText(record.page_label, format_int(q));
  FillRtkPage(record, q);
}

void TF1::btnGoStartP6Click() { Protect([&] { RtkGoStart(NetworkRecord()); }); }
void TF1::btnGoEndP6Click() { Protect([&] { RtkGoEnd(NetworkRecord()); }); }
void TF1::btnGoSP6Click() { Protect([&] { RtkGoPrevious(NetworkRecord()); }); }
void TF1::btnGoNP6Click() { Protect([&] { RtkGoNext(NetworkRecord()); }); }
void TF1::AdvGlowButton24Click() { Protect([&] { RtkGoStart(SingleBaseRecord()); }); }
void TF1::AdvGlowButton23Click() { Protect([&] { RtkGoEnd(SingleBaseRecord()); }); }
void TF1::AdvGlowButton21Click() { Protect([&] { RtkGoPrevious(SingleBaseRecord()); }); }
void TF1::AdvGlowButton22Click() { Protect([&] { RtkGoNext(SingleBaseRecord()); }); }

}  // namespace quorvi
