// The network-RTK checklist of page 7: one control point at a time, twelve answers and remarks.
#include <QLabel>
#include <QLineEdit>

#include "main/tf1.h"
#include "main/tf1_data.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "survey/fixed_text.h"

namespace quorvi {

namespace {

// The bytes a remark can keep (a 33-byte field with its terminating zero).
constexpr std::size_t kRemarkBytes = sizeof(TCPTail::Remarks[0]) - 1;

std::string Yes() { return cp949("예"); }
std::string No() { return cp949("아니오"); }

// A typed remark replaces the stored one only when it holds more than blanks.
bool RemarkTyped(std::string_view cell) { return cell > std::string_view("  "); }

}  // namespace

void TF1::ShowChecklistPoint(int index) {
  SetText(lbl_a_pnl_8, "0");
  SetText(lbl_c_pnl_8, "0");
  SetText(Pnl_8_PtNo, "");
  SetText(Pnl_8_DtStart, "");
  SetText(Pnl_8_DtEnd, "");
  for (int k = 1; k <= kChecklistItems; ++k) {
    GridCL.SetCell(2, k, "");
    GridCL.SetCell(3, k, "");
  }
  const auto points = Points(ControlPointSet);
  if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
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
  for (int k = 1; k <= kChecklistItems; ++k) {
    GridCL.SetCell(2, k, p.Answers[k - 1] == 1 ? Yes() : No());
    const std::string_view remark = text_of(p.Remarks[k - 1]);
    if (!remark.empty()) GridCL.SetCell(3, k, remark);
  }
}

void TF1::btn_pnl_8_applyClick() {
  Protect([&] {
    const int idx = read_int(Text(lbl_c_pnl_8)) - 1;
    const auto points = Points(ControlPointSet);
    if (idx < 0 || static_cast<std::size_t>(idx) >= points.size()) return;
    TCPTail& p = points[static_cast<std::size_t>(idx)];
    for (int k = 1; k <= kChecklistItems; ++k) {
      p.Answers[k - 1] = GridCL.Cell(2, k) == Yes() ? 1 : 0;
      // A longer remark is cut to its field on a whole character.
      if (RemarkTyped(GridCL.Cell(3, k))) set_text(p.Remarks[k - 1], GridCL.Cell(3, k));
    }
    ui_.confirm(Text(Pnl_8_PtNo) + cp949(" 적용 완료!"));
    DataModified = 1;
  });
}

void TF1::ConfirmChecklistChanges() {
  Protect([&] {
    const int idx = read_int(Text(lbl_c_pnl_8)) - 1;
    const auto points = Points(ControlPointSet);
    if (idx < 0 || static_cast<std::size_t>(idx) >= points.size()) return;
    const TCPTail& p = points[static_cast<std::size_t>(idx)];
    bool differs = false;
    for (int k = 1; k <= kChecklistItems && !differs; ++k) {
      const std::string& answer = GridCL.Cell(2, k);
      if (answer == Yes() && p.Answers[k - 1] != 1) differs = true;
      if (answer == No() && p.Answers[k - 1] != 0) differs = true;
      // A remark typed and not yet applied counts too: it would be lost silently otherwise.
      const std::string& remark = GridCL.Cell(3, k);
      if (RemarkTyped(remark) && cut_text(remark, kRemarkBytes) != text_of(p.Remarks[k - 1])) differs = true;
    }
    if (!differs) return;
    if (ui_.ask_yes_no(warning_caption(), cp949("자료가 변경되었습니다.\n\n적용하시겠습니까?"))) {
      btn_pnl_8_applyClick();
    }
  });
}

void TF1::btn_f_pnl_8Click() {
  Protect([&] {
    ConfirmChecklistChanges();
    SetText(lbl_c_pnl_8, "1");
    ShowChecklistPoint(0);
  });
}

void TF1::btn_l_pnl_8Click() {
  Protect([&] {
    ConfirmChecklistChanges();
    const int count = static_cast<int>(Points(ControlPointSet).size());
    SetText(lbl_c_pnl_8, format_int(count));
    ShowChecklistPoint(count - 1);
  });
}

void TF1::btn_p_pnl_8Click() {
  Protect([&] {
    ConfirmChecklistChanges();
    int q = read_int(Text(lbl_c_pnl_8));
    if (q > 1) {
      --q;
      SetText(lbl_c_pnl_8, format_int(q));
    }
    ShowChecklistPoint(q - 1);
  });
}

void TF1::btn_n_pnl_8Click() {
  Protect([&] {
    ConfirmChecklistChanges();
    int q = read_int(Text(lbl_c_pnl_8));
    if (q < static_cast<int>(Points(ControlPointSet).size())) {
      ++q;
      SetText(lbl_c_pnl_8, format_int(q));
    }
    ShowChecklistPoint(q - 1);
  });
}

void TF1::GridCLDblClickCell(int row, int col) {
  Protect([&] {
    if (row < 1 || col != 2) return;
    GridCL.SetCell(2, row, GridCL.Cell(2, row) == Yes() ? No() : Yes());
  });
}

bool TF1::GridCLCanEditCell(int row, int col) const { return row >= 1 && col == 3; }

Qt::Alignment TF1::GridCLGetAlignment(int col, int row) const {
  if (row == 0 || (col >= 0 && col <= 2)) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace quorvi
