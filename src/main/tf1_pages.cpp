// The document pages of the cadastral kind: header fills, the two RTK records laid out page by
// page from their templates, and the page navigation.
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "frame/frame_paint_box.h"
#include "main/command_buttons.h"
#include "main/tf1.h"
#include "main/tf1_data.h"
#include "main/tf1_rtk.h"
#include "pages/grid1.h"
#include "pages/rtk_page_plan.h"
#include "pages/rtk_paging.h"
#include "platform/numbers.h"

namespace quorvi {

namespace {

// "A000", "B013", …: a letter and the index in three digits.
std::string LayerName(char letter, int index) { return std::string(1, letter) + format_float("000", index); }

// The table of a record shows the record rows' columns (Grid1's) kPointName to kRemark, column j
// in the texts of layer "B" + j (its prototype) and its placeholder in layer "T" + j.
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
  // The form's style, which the prototype text is in: the rows added below it take it too, so that
  // every row has the face and width of the first and of the form's labels.
  TsgDXFStyle* style = nullptr;
};

std::array<Prototype, grid1::kColumnCount> ReadPrototypes(TframePaintBox& frame) {
  std::array<Prototype, grid1::kColumnCount> columns{};
  for (int j = kFirstColumn; j <= kLastColumn; ++j) {
    const double unset = std::numeric_limits<double>::quiet_NaN();
    Prototype& p = columns[static_cast<std::size_t>(j)];
    p.x = unset;
    frame.FindLayerText(LayerName('B', j), "", p.x, p.y, p.height, p.h_just, p.v_just);
    p.found = !std::isnan(p.x);
    p.style = frame.LayerTextStyle(LayerName('B', j), "");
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
void WritePrototypeRow(TframePaintBox& frame, const RtkRecordRows& grid, int row) {
  for (int j = kFirstColumn; j <= kLastColumn; ++j) frame.ReplaceLayerText(LayerName('B', j), "", grid.Cell(j, row));
}

// Adds row r of the grid as new texts at height y, column by column as the prototypes stand and in
// their style: one face on every row.
void AddRow(TframePaintBox& frame, const RtkRecordRows& grid, int row,
            const std::array<Prototype, grid1::kColumnCount>& columns, double y) {
  for (int j = kFirstColumn; j <= kLastColumn; ++j) {
    const Prototype& p = columns[static_cast<std::size_t>(j)];
    if (!p.found) continue;  // a column without its prototype gets no texts
    frame.AddTextInStyle(grid.Cell(j, row), p.h_just, p.x, y, 0, p.height, 0, p.v_just, p.style, 0, 0,
                         LayerName('B', j));
  }
}

void DeletePlaceholders(TframePaintBox& frame) {
  for (int j = kFirstColumn; j <= kLastColumn; ++j) frame.DeleteLayerEntities(LayerName('T', j));
}

// Texts wider than their cells drawn narrower: the first `headerFields` header fields ("A000" …)
// and, for a record, every text of the table's columns.
void FitCellTexts(TframePaintBox& frame, int headerFields, bool table) {
  for (int i = 0; i < headerFields; ++i) frame.FitLayerTextsToCells(LayerName('A', i));
  if (!table) return;
  for (int j = kFirstColumn; j <= kLastColumn; ++j) frame.FitLayerTextsToCells(LayerName('B', j));
}

}  // namespace

void TF1::FillHeaderPage(TframePaintBox* frame, const std::string* texts, int count) {
  if (frame == nullptr) return;
  for (int i = 0; i < count; ++i) frame->ReplaceLayerText(LayerName('A', i), "", texts[i]);
  FitCellTexts(*frame, count, false);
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
                   tcNetworkRtkFirst,
                   tcNetworkRtkNext,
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
                   tcSingleBaseRtkFirst,
                   tcSingleBaseRtkNext,
                   &SingleBaseRtkPageCount,
                   &SingleBaseRtkPage,
                   lblPnoP7,
                   lblPgCntP7,
                   gPGP7,
                   SingleBaseRtkHeader.Texts.data(),
                   std::clamp(SingleBaseRtkHeader.Count, 0, static_cast<int>(SingleBaseRtkHeader.Texts.size()))};
}

void TF1::FillRtkPage(const RtkRecord& record, int page) {
  const int n = RtkRows.RowCount() - 1;
  if (n < 1 || page < 1) return;
  const bool first = page == 1;
  // The further pages go by the count that laying out page 1 found.
  if (!first && page > *record.page_count) return;
  // Every page is laid out on a template that holds no rows yet: page 1 on a fresh load unless
  // its template is untouched since it was loaded, so no row is ever written over another.
  if (!first) {
    LoadDocumentTemplate(record.next_code);
  } else if (*record.page != -1) {
    LoadDocumentTemplate(record.first_code);
    *record.page = -1;
  }
  TframePaintBox* frame = record.frame;
  if (frame == nullptr) return;
  if (first) {
    for (int i = 0; i < record.text_count; ++i) frame->ReplaceLayerText(LayerName('A', i), "", record.texts[i]);
  }

  const auto columns = ReadPrototypes(*frame);
  const RtkPagePlan plan = PlanRtkPage(page, first ? RtkPageCount(n) : *record.page_count, n, StartY(columns),
                                       frame->LayerLineLength("L111"));
  if (first) {
    *record.page_count = plan.page_count;
    SetText(record.count_label, format_int(plan.page_count));
    if (record.page_group != nullptr) record.page_group->setVisible(plan.page_count > 1);
  }
  SetText(record.page_label, format_int(page));
  EnablePageButtons(record.page_group, page, *record.page_count);

  const std::pair<const char*, std::optional<bool>> layers[] = {
      {"C000", plan.closing_block}, {"L001", plan.continued}, {"P000", plan.page_number}};
  for (const auto& [layer, shown] : layers) {
    if (shown) frame->SetLayerVisible(layer, *shown ? 1 : 0);
  }
  frame->FitDrawing();
  frame->ReplaceLayerText("P000", "", plan.page_text);
  WritePrototypeRow(*frame, RtkRows, plan.prototype_row);
  DeletePlaceholders(*frame);
  for (const RtkPlacedRow& row : plan.rows) AddRow(*frame, RtkRows, row.row, columns, row.y);
  *record.page = page;
  FitCellTexts(*frame, first ? record.text_count : 0, true);
  frame->FitDrawing();
}

void TF1::FillNetworkRtkFirstPage() { FillRtkPage(NetworkRecord(), 1); }

void TF1::FillNetworkRtkPage(int page) { FillRtkPage(NetworkRecord(), page); }

void TF1::FillSingleBaseRtkFirstPage() { FillRtkPage(SingleBaseRecord(), 1); }

void TF1::FillSingleBaseRtkPage(int page) { FillRtkPage(SingleBaseRecord(), page); }

// ---- navigation ------------------------------------------------------------------------------

int TF1::ShownPage(const RtkRecord& record) const { return std::max(*record.page, 1); }

void TF1::RtkGoStart(const RtkRecord& record) { FillRtkPage(record, 1); }

void TF1::RtkGoEnd(const RtkRecord& record) {
  if (*record.page_count < 1) return;  // nothing laid out: no last page to show
  FillRtkPage(record, *record.page_count);
}

void TF1::RtkGoPrevious(const RtkRecord& record) { FillRtkPage(record, PreviousPage(ShownPage(record))); }

void TF1::RtkGoNext(const RtkRecord& record) { FillRtkPage(record, NextPage(ShownPage(record), *record.page_count)); }

void TF1::btnGoStartP6Click() { Protect([&] { RtkGoStart(NetworkRecord()); }); }
void TF1::btnGoEndP6Click() { Protect([&] { RtkGoEnd(NetworkRecord()); }); }
void TF1::btnGoSP6Click() { Protect([&] { RtkGoPrevious(NetworkRecord()); }); }
void TF1::btnGoNP6Click() { Protect([&] { RtkGoNext(NetworkRecord()); }); }
void TF1::AdvGlowButton24Click() { Protect([&] { RtkGoStart(SingleBaseRecord()); }); }
void TF1::AdvGlowButton23Click() { Protect([&] { RtkGoEnd(SingleBaseRecord()); }); }
void TF1::AdvGlowButton21Click() { Protect([&] { RtkGoPrevious(SingleBaseRecord()); }); }
void TF1::AdvGlowButton22Click() { Protect([&] { RtkGoNext(SingleBaseRecord()); }); }

}  // namespace quorvi
