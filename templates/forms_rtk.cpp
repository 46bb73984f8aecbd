// The network-RTK and single-base-RTK observation records (A4 landscape, 297 × 210), laid out
// after the record workbooks: title, observation environment (page 1 only), the results table
// with its two-row head, row slots, the continuation note, the footnotes and the page number.
//
// Page 1 has 10 row slots, of which the first 5 stand beside the closing block (the footnotes on
// "C000" fill the place of slots 6-10); a continuation page has 20, 15 beside the closing block.
// The grid of the slots beyond those, and the note "(다음 쪽에 계속)", are on "L001".
#include <array>

#include "forms.h"

namespace quorvi::templates {

namespace {

constexpr double kLeftX = 15.0;
constexpr double kRightX = 282.0;
constexpr double kHeadRow = 7.0;
constexpr double kBoxRow = 6.5;
constexpr double kTitleHeight = 7.0;

// The 13 table columns in the order of the survey grid's columns 1 to 13.
constexpr std::array<double, 13> kColumnWidths = {25, 22, 22, 15, 15, 15, 28, 28, 20, 15, 15, 15, 32};

// Column boundary k (0 .. 13).
double ColumnX(int k) {
  double x = kLeftX;
  for (int i = 0; i < k; ++i) x += kColumnWidths[static_cast<std::size_t>(i)];
  return x;
}

const char* const kFootnotes[4] = {
    "※ 비고란에는 수시로 측정시작 시간을 기록하고, 신호단절/재초기화 등 필요한 조치사항, 관측 환경 등을 기록한다.",
    "※ 이동측량의 경우에는 안테나폴을 이용하며, 규격에 나와 있는 높이를 기록한다.",
    "※ 이동관측점의 경우에는 필요한 일부점만 기록",
    "※ 부속 소프트웨어의 출력물이 있을 경우 출력물로 대체 가능",
};

// The layers every record page holds, in a fixed order; page 1 also has its header fields.
void RecordLayers(FormBuilder& f, int headerFields, bool firstPage) {
  f.Layer(kFormLayer);
  f.Layer(kLabelLayer);
  for (int i = 0; i < headerFields; ++i) f.Layer(FieldLayer('A', i));
  for (int j = 1; j <= 13; ++j) f.Layer(FieldLayer('B', j));
  for (int j = 1; j <= 13; ++j) f.Layer(FieldLayer('T', j));
  f.Layer("L111", 7, true);
  // A one-page record shows its closing block and no page number; continuation pages show both.
  f.Layer("P000", 7, firstPage);
  f.Layer("C000", 7, false);
  f.Layer("L001", 7, true);
}

// The two-row table head from `top` down.
void TableHead(FormBuilder& f, double top) {
  const double mid = top - kHeadRow, bottom = top - 2 * kHeadRow;
  f.Heavy(kFormLayer, kLeftX, top, kRightX, top);
  f.Heavy(kFormLayer, kLeftX, bottom, kRightX, bottom);
  // Column groups with a second head row: precision (columns 5-6) and coordinates (7-9).
  f.Line(kFormLayer, ColumnX(4), mid, ColumnX(6), mid);
  f.Line(kFormLayer, ColumnX(6), mid, ColumnX(9), mid);
  for (int k = 0; k <= 13; ++k) {
    const bool lowerOnly = k == 5 || k == 7 || k == 8;
    f.Line(kFormLayer, ColumnX(k), lowerOnly ? mid : top, ColumnX(k), bottom);
  }
  auto cell = [&](const char* text, int from, int to, double y1, double y2) {
    f.CellText(kLabelLayer, text, ColumnX(from), y1, ColumnX(to), y2, kLabelHeight);
  };
  cell("경계점", 0, 1, mid, top);
  cell("번호", 0, 1, bottom, mid);
  cell("시작시간", 1, 2, bottom, top);
  cell("종료시간", 2, 3, bottom, top);
  cell("에포크", 3, 4, bottom, top);
  cell("정밀도(cm)", 4, 6, mid, top);
  cell("수평", 4, 5, bottom, mid);
  cell("수직", 5, 6, bottom, mid);
  cell("평면직각좌표", 6, 9, mid, top);
  cell("X", 6, 7, bottom, mid);
  cell("Y", 7, 8, bottom, mid);
  cell("H", 8, 9, bottom, mid);
  cell("PDOP", 9, 10, bottom, top);
  cell("HDOP", 10, 11, bottom, top);
  cell("VDOP", 11, 12, bottom, top);
  cell("비고", 12, 13, bottom, top);
}

// The row slots below the head, the prototype row, the dashes of an empty record, the
// continuation note, the footnotes, the row-pitch line and the page number.
void Slots(FormBuilder& f, double top, int slots, int besideClosing) {
  auto slotBottom = [&](int k) { return top - k * kSlotHeight; };
  const double closingTop = slotBottom(besideClosing);
  const double tableBottom = slotBottom(slots);
  for (int k = 1; k <= slots; ++k)
    f.Line(k <= besideClosing ? kFormLayer : "L001", kLeftX, slotBottom(k), kRightX, slotBottom(k));
  for (int c = 0; c <= 13; ++c) {
    f.Line(kFormLayer, ColumnX(c), top, ColumnX(c), closingTop);
    f.Line("L001", ColumnX(c), closingTop, ColumnX(c), tableBottom);
  }
  // Row 1: the prototype cells (middle-centre at their second alignment point) and the dashes.
  const double rowY = top - kSlotHeight / 2.0;
  for (int j = 1; j <= 13; ++j) {
    const double x = (ColumnX(j - 1) + ColumnX(j)) / 2.0;
    f.Text(FieldLayer('B', j), " ", x, rowY, kValueHeight, kCenter, kMiddle);
    f.Text(FieldLayer('T', j), "-", x, rowY, kValueHeight, kCenter, kMiddle);
  }
  f.Text("L001", "(다음 쪽에 계속)", (kLeftX + kRightX) / 2.0, tableBottom - 5.0, kLabelHeight, kCenter, kMiddle);
  // The footnotes take the place of the slots beyond those beside them.
  for (int i = 0; i < 4; ++i)
    f.Text("C000", kFootnotes[i], kLeftX + 2.0, closingTop - 5.0 - 6.0 * i, kValueHeight, kLeft, kMiddle);
  f.Line("L111", kLeftX, 12.0, kLeftX + kSlotHeight, 12.0);
  f.Text("P000", " ", kRightX, 18.0, kLabelHeight, kRight, kMiddle);
}

void Title(FormBuilder& f, const char* title) {
  f.Text(kLabelLayer, title, (kLeftX + kRightX) / 2.0, 190.0, kTitleHeight, kCenter, kMiddle);
}

void Heading(FormBuilder& f, const char* text, double y) { f.Text(kLabelLayer, text, kLeftX, y, kLabelHeight, kLeft, kMiddle); }

// Page 1 of the network-RTK record: a four-row environment box.
TemplateForm NetworkFirst() {
  FormBuilder f("f6d001.dll");
  RecordLayers(f, 8, true);
  Title(f, "네트워크 RTK 위성측량 관측기록부");
  Heading(f, "1.관측환경", 181.0);
  constexpr double top = 176.0;
  const double xs[5] = {kLeftX, 55.0, 148.5, 188.5, kRightX};
  const double bottom = top - 4 * kBoxRow;
  f.HeavyRect(kFormLayer, kLeftX, bottom, kRightX, top);
  for (int r = 1; r < 4; ++r) f.Line(kFormLayer, kLeftX, top - r * kBoxRow, kRightX, top - r * kBoxRow);
  for (int c = 1; c < 4; ++c) f.Line(kFormLayer, xs[c], bottom, xs[c], top);
  const char* left[4] = {"측정년월일", "지구특성", "사업지구 명칭", "비    고"};
  const char* right[4] = {"수신기 명", "안테나 명", "데이터 수신 간격", "안테나 높이"};
  for (int r = 0; r < 4; ++r) {
    const double y2 = top - r * kBoxRow, y1 = y2 - kBoxRow;
    f.CellText(kLabelLayer, left[r], xs[0], y1, xs[1], y2, kLabelHeight);
    f.CellText(FieldLayer('A', r), " ", xs[1], y1, xs[2], y2, kValueHeight);
    f.CellText(kLabelLayer, right[r], xs[2], y1, xs[3], y2, kLabelHeight);
    f.CellText(FieldLayer('A', 4 + r), " ", xs[3], y1, xs[4], y2, kValueHeight);
  }
  Heading(f, "2.측량성과", 145.0);
  TableHead(f, 140.0);
  Slots(f, 140.0 - 2 * kHeadRow, kFirstPageSlots, kFirstPageRowsBesideClosing);
  return {f.FileName(), f.Drawing()};
}

// Page 1 of the single-base-RTK record: a five-row box with the base station and the rover.
TemplateForm SingleBaseFirst() {
  FormBuilder f("f7d001.dll");
  RecordLayers(f, 13, true);
  Title(f, "단일기준국 RTK 위성측량 관측기록부");
  Heading(f, "1.관측환경", 181.0);
  constexpr double top = 176.0;
  const double xs[7] = {kLeftX, 50.0, 114.0, 149.0, 199.0, 234.0, kRightX};
  auto rowTop = [&](int r) { return top - r * kBoxRow; };
  const double bottom = rowTop(5);
  f.HeavyRect(kFormLayer, kLeftX, bottom, kRightX, top);
  f.Line(kFormLayer, kLeftX, rowTop(1), kRightX, rowTop(1));
  f.Line(kFormLayer, kLeftX, rowTop(2), kRightX, rowTop(2));
  f.Line(kFormLayer, kLeftX, rowTop(3), kRightX, rowTop(3));
  f.Line(kFormLayer, xs[2], rowTop(4), kRightX, rowTop(4));  // the remark spans rows 4 and 5
  for (int c : {1, 2, 3, 4}) f.Line(kFormLayer, xs[c], bottom, xs[c], top);
  f.Line(kFormLayer, xs[5], bottom, xs[5], rowTop(1));  // the rover heading spans its two columns
  auto cell = [&](const std::string& layer, const char* text, int c1, int c2, int r1, int r2, double h) {
    f.CellText(layer, text, xs[c1], rowTop(r2), xs[c2], rowTop(r1), h);
  };
  cell(kLabelLayer, "측정년월일", 0, 1, 0, 1, kLabelHeight);
  cell(FieldLayer('A', 0), " ", 1, 2, 0, 1, kValueHeight);
  cell(kLabelLayer, "지구특성", 0, 1, 1, 2, kLabelHeight);
  cell(FieldLayer('A', 1), " ", 1, 2, 1, 2, kValueHeight);
  cell(kLabelLayer, "사업지구 명칭", 0, 1, 2, 3, kLabelHeight);
  cell(FieldLayer('A', 2), " ", 1, 2, 2, 3, kValueHeight);
  cell(kLabelLayer, "비    고", 0, 1, 3, 5, kLabelHeight);
  cell(FieldLayer('A', 3), " ", 1, 2, 3, 5, kValueHeight);
  cell(kLabelLayer, "기준국 점명", 2, 3, 0, 1, kLabelHeight);
  cell(FieldLayer('A', 4), " ", 3, 4, 0, 1, kValueHeight);
  cell(kLabelLayer, "이동국", 4, 6, 0, 1, kLabelHeight);
  const char* labels[4] = {"수신기 명", "안테나 명", "안테나 높이", "데이터 수신 간격"};
  for (int r = 1; r <= 4; ++r) {
    cell(kLabelLayer, labels[r - 1], 2, 3, r, r + 1, kLabelHeight);
    cell(FieldLayer('A', 4 + r), " ", 3, 4, r, r + 1, kValueHeight);
    cell(kLabelLayer, labels[r - 1], 4, 5, r, r + 1, kLabelHeight);
    cell(FieldLayer('A', 8 + r), " ", 5, 6, r, r + 1, kValueHeight);
  }
  Heading(f, "2.측량성과", 138.5);
  TableHead(f, 133.5);
  Slots(f, 133.5 - 2 * kHeadRow, kFirstPageSlots, kFirstPageRowsBesideClosing);
  return {f.FileName(), f.Drawing()};
}

// A continuation page: title, table head and 20 slots.
TemplateForm Continuation(const char* file, const char* title) {
  FormBuilder f(file);
  RecordLayers(f, 0, false);
  Title(f, title);
  Heading(f, "2.측량성과", 181.0);
  TableHead(f, 176.0);
  Slots(f, 176.0 - 2 * kHeadRow, kContinuationSlots, kContinuationRowsBesideClosing);
  return {f.FileName(), f.Drawing()};
}

}  // namespace

TemplateForm NetworkRtkFirstForm() { return NetworkFirst(); }
TemplateForm NetworkRtkContinuationForm() { return Continuation("f6d002.dll", "네트워크 RTK 위성측량 관측기록부"); }
TemplateForm SingleBaseRtkFirstForm() { return SingleBaseFirst(); }
TemplateForm SingleBaseRtkContinuationForm() {
  return Continuation("f7d002.dll", "단일기준국 RTK 위성측량 관측기록부");
}

}  // namespace quorvi::templates
