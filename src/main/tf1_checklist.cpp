// The network-RTK checklist of page 7: one control point at a time, twelve answers and remarks.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "main/command_buttons.h"
#include "main/tf1.h"
#include "main/tf1_data.h"
#include "pages/checklist.h"
#include "pages/grid_cl.h"
#include "pages/rtk_paging.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "platform/window_messages.h"
#include "survey/fixed_text.h"

namespace quorvi {

// Every field is reset first, so a rejected index leaves both counters at "0" and the point's name
// and times empty. The 1-based position written into lbl_c_pnl_8 is what ApplyShownChecklist and
// ShownChecklistPoint read back to find the shown point. For example, index 2 of 5 points shows
// "5" and "3".
void TF1::ShowChecklistPoint(int index) {
  SetText(lbl_a_pnl_8, "0");
  SetText(lbl_c_pnl_8, "0");
  SetText(Pnl_8_PtNo, "");
  SetText(Pnl_8_DtStart, "");
  SetText(Pnl_8_DtEnd, "");
  const auto points = Points(ControlPointSet);
  const bool shown = index >= 0 && static_cast<std::size_t>(index) < points.size();
  // Without a point there is nothing to apply; the page buttons go only where there is a point.
  if (auto* apply = findChild<QAbstractButton*>(QStringLiteral("btn_pnl_8_apply"))) apply->setEnabled(shown);
  // The page buttons get the 1-based position and the count; with no point the position is 0.
  EnablePageButtons(ag_pnl_8, shown ? index + 1 : 0, static_cast<int>(points.size()));
  if (!shown) {
    ShowChecklistAnswers(GridCL, nullptr);
    // No point is shown: no times of an earlier point stay on the page either.
    SetText(ed_8_DtStart, "");
    SetText(ed_8_DtEnd, "");
    return;
  }
  const TCPTail& p = points[static_cast<std::size_t>(index)];
  SetText(lbl_a_pnl_8, format_int(static_cast<std::int64_t>(points.size())));
  SetText(lbl_c_pnl_8, format_int(index + 1));
  SetText(Pnl_8_PtNo, text_of(p.PointName));
  SetText(ed_8_DtStart, text_of(p.Start));
  SetText(ed_8_DtEnd, text_of(p.End));
  // The grid takes this point's stored answers, replacing whatever was typed for the point shown
  // before.
  ShowChecklistAnswers(GridCL, &p);
}

// Finds the point from the label, not from a stored index. A label of "0", as ShowChecklistPoint
// leaves it with no point, gives -1, so nothing is applied and the result is false.
bool TF1::ApplyShownChecklist() {
  const int idx = read_int(Text(lbl_c_pnl_8)) - 1;
  const auto points = Points(ControlPointSet);
  if (idx < 0 || static_cast<std::size_t>(idx) >= points.size()) return false;
  ApplyChecklistAnswers(GridCL, points[static_cast<std::size_t>(idx)]);
  DataModified.Changed(dkControlPoint, kChecklistChanged);  // asked at a switch, the kind shown may already be another
  return true;
}

// The message box appears only when a point was really applied.
void TF1::btn_pnl_8_applyClick() {
  Protect([&] {
    if (ApplyShownChecklist()) {
      ui_.message_box(window_message_caption(WindowMessage::ChecklistApplied),
                      Text(Pnl_8_PtNo) + " " + window_message(WindowMessage::ChecklistApplied));
    }
  });
}

// Yes applies the grid directly rather than through the click handler, so no "applied" box
// interrupts the save. No returns kLeftOut: the caller saves without the grid's edits and tells
// the user afterwards. Cancel returns kCancelled, and the caller saves nothing.
TF1::ChecklistAtSave TF1::ChecklistBeforeSave() {
  const TCPTail* point = ShownChecklistPoint();
  if (point == nullptr || !ChecklistDiffers(GridCL, *point)) return ChecklistAtSave::kWhole;
  switch (AskOrStepBack(WindowMessage::ChecklistApplyBeforeSave, Text(Pnl_8_PtNo))) {
    case Ui::Answer::Yes:
      ApplyShownChecklist();
      return ChecklistAtSave::kWhole;
    case Ui::Answer::No:
      return ChecklistAtSave::kLeftOut;
    case Ui::Answer::Cancel:
      break;
  }
  return ChecklistAtSave::kCancelled;
}

void TF1::TellChecklistLeftOut() {
  ui_.message_box(window_message_caption(WindowMessage::ChecklistLeftOut),
                  Text(Pnl_8_PtNo) + " " + window_message(WindowMessage::ChecklistLeftOut));
}

const TCPTail* TF1::ShownChecklistPoint() const {
  const int idx = read_int(Text(lbl_c_pnl_8)) - 1;
  const auto points = Points(ControlPointSet);
  if (idx < 0 || static_cast<std::size_t>(idx) >= points.size()) return nullptr;
  return &points[static_cast<std::size_t>(idx)];
}

// True lets the caller go on and redraw the page. With No, that redraw drops the unapplied edits.
// Yes applies through the click handler, which also shows its message. Cancel returns false, so
// the point and the grid stay as they are.
bool TF1::ConfirmChecklistChanges() {
  const TCPTail* point = ShownChecklistPoint();
  if (point == nullptr || !ChecklistDiffers(GridCL, *point)) return true;
  switch (AskOrStepBack(WindowMessage::ChecklistChanged)) {
    case Ui::Answer::Yes:
      btn_pnl_8_applyClick();
      return true;
    case Ui::Answer::No:
      return true;
    case Ui::Answer::Cancel:
      break;
  }
  return false;
}

void TF1::btn_f_pnl_8Click() {
  Protect([&] {
    if (!ConfirmChecklistChanges()) return;
    SetText(lbl_c_pnl_8, "1");
    ShowChecklistPoint(0);
  });
}

void TF1::btn_l_pnl_8Click() {
  Protect([&] {
    if (!ConfirmChecklistChanges()) return;
    // With no points, count is 0: the label becomes "0" and ShowChecklistPoint(-1) shows nothing.
    const int count = static_cast<int>(Points(ControlPointSet).size());
    SetText(lbl_c_pnl_8, format_int(count));
    ShowChecklistPoint(count - 1);
  });
}

void TF1::btn_p_pnl_8Click() {
  Protect([&] {
    if (!ConfirmChecklistChanges()) return;
    const int shown = read_int(Text(lbl_c_pnl_8));
    // q is 1-based like the label; ShowChecklistPoint still redraws when q is unchanged, so
    // declined edits are dropped there too.
    const int q = PreviousPage(shown);
    if (q != shown) SetText(lbl_c_pnl_8, format_int(q));
    ShowChecklistPoint(q - 1);
  });
}

void TF1::btn_n_pnl_8Click() {
  Protect([&] {
    if (!ConfirmChecklistChanges()) return;
    const int shown = read_int(Text(lbl_c_pnl_8));
    const int q = NextPage(shown, static_cast<int>(Points(ControlPointSet).size()));
    if (q != shown) SetText(lbl_c_pnl_8, format_int(q));
    ShowChecklistPoint(q - 1);
  });
}

void TF1::GridCLDblClickCell(int row, int col) {
  Protect([&] {
    // Row 0 is the header. Only the answer column toggles on a double-click.
    if (row < 1 || col != grid_cl::kAnswer) return;
    GridCL.SetCell(grid_cl::kAnswer, row, ToggledAnswer(GridCL.Cell(grid_cl::kAnswer, row)));
  });
}

// Only remarks are typed; answers change only through the double-click toggle.
bool TF1::GridCLCanEditCell(int row, int col) const { return row >= 1 && col == grid_cl::kRemark; }

Qt::Alignment TF1::GridCLGetAlignment(int col, int row) const {
  // The header row is centred whole; body cells are centred only in the columns from kNumber to
  // kAnswer.
  if (row == 0 || (col >= grid_cl::kNumber && col <= grid_cl::kAnswer)) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace quorvi
