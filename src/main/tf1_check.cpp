// The regulation check of the VRS record and the settings file.
#include <QColor>
#include <QLineEdit>
#include <QToolButton>
#include <vector>

#include "dialogs/receiver_editor.h"
#include "main/tf1.h"
#include "main/tf1_data.h"
#include "pages/dispersions.h"
#include "pages/grid2.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "pages/regulation_check.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "survey/fixed_text.h"

namespace quorvi {

namespace {

struct LimitKey {
  const char* key;
  const char* fallback;
};

// The keys of the limits row, in the order of its columns from grid_chk::kFirstLimit.
constexpr LimitKey kLimitKeys[grid_chk::kLimitCount] = {{"PDOP", "3.0"}, {"SAT", "5"},   {"HRMS", "0.050"},
                                                        {"VRMS", "0.100"}, {"HSD", "0.050"}, {"VSD", "0.100"},
                                                        {"MOD", "Fixed"}};

// The receiver keys of the VRS record page and their edits.
struct HeadKey {
  const char* key;
  QLineEdit* TF1::*edit;
};

constexpr HeadKey kHeadKeys[] = {{"MAN", &TF1::Edit3},       {"MODEL", &TF1::Edit7}, {"SN", &TF1::Edit8},
                                 {"ANT_MODEL", &TF1::Edit9}, {"FW", &TF1::Edit12},   {"ANT_SN", &TF1::Edit10},
                                 {"ANT_HT", &TF1::Edit11}};

}  // namespace

void TF1::LoadSettings() {
  for (int c = grid2::kPoint; c <= grid2::kVrms; ++c) Grid2.SetColHidden(c, true);
  for (int i = 0; i < grid_chk::kLimitCount; ++i) {
    GridChk.SetCell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow,
                    read_profile_string(ConfigPath, "PUBLIC_CP", kLimitKeys[i].key, kLimitKeys[i].fallback));
  }
  for (int k = 1; k <= kChecklistItems; ++k) {
    GridCL.SetCell(grid_cl::kItem, k, read_profile_string(ConfigPath, "NETWORKRTK_CHK", format_int(k), "-"));
  }
  ReadVrsHeadSettings();
}

void TF1::ReadVrsHeadSettings() {
  for (const HeadKey& h : kHeadKeys) {
    SetText(this->*h.edit, read_profile_string(ConfigPath, "VRS_HEAD", h.key, " "));
  }
}

void TF1::ShowReceiverChoice(const UnsavedReceiverValues& unsaved) {
  ReadVrsHeadSettings();
  // The receiver dialogs' fields in their order: model, serial, antenna, firmware, antenna serial.
  QLineEdit* const fields[kReceiverFields] = {Edit7, Edit8, Edit9, Edit12, Edit10};
  if (unsaved.fields) {
    for (std::size_t i = 0; i < kReceiverFields; ++i) SetText(fields[i], (*unsaved.fields)[i]);
  }
  if (unsaved.antenna_height) SetText(Edit11, *unsaved.antenna_height);
}

bool TF1::SaveRegulationLimits() {
  bool saved = true;
  for (int i = 0; i < grid_chk::kLimitCount; ++i) {
    const std::string& limit = GridChk.Cell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow);
    saved = write_profile_string(ConfigPath, "PUBLIC_CP", kLimitKeys[i].key, limit) && saved;
  }
  return saved;
}

void TF1::btn_chksave_Pnl_6Click() {
  Protect([&] {
    if (SaveRegulationLimits()) {
      ui_.warn(cp949("검사 규정을 수정했습니다!"));
    } else {
      ui_.warn(from_utf8(ConfigPath.string()) + cp949("\n\n검사 규정 저장 실패!"));
    }
  });
}

void TF1::btn_chk_Pnl_6Click() {
  Protect([&] {
    const RegulationLimits limits = ReadRegulationLimits(GridChk);
    // The rows as the page shows them; the control points' dispersions recomputed from the data
    // as it stands; the solution mode of every row's session or observation.
    const std::vector<CheckRow> rows = CheckRowsOf(Grid2);
    std::vector<PointDispersion> points;
    std::vector<int> modes;
    if (btnSG->isChecked()) {
      CalcSd();
      for (const TCPTail& p : Points(ControlPointSet)) {
        points.push_back({text_of(p.PointName), p.VarN, p.VarE, p.VarH});
      }
      for (const TCPData2& s : Sessions(ControlPointSet)) modes.push_back(s.Mode);
    } else if (btnSH->isChecked()) {
      for (const TGPSData& d : Observations(StatusSet)) modes.push_back(d.Mode);
    }
    ShowVerdicts(CheckRegulations(limits, rows, points, modes), GridDecimalFormat(*this), Grid2, Grid2X);
    SyncGridViews();
  });
}

void TF1::CalcSd() {
  try {
    RecomputeDispersions(ControlPointSet);
  } catch (...) {
    ui_.show_message("CalcSd ");
  }
}

bool TF1::Grid2GetCellColor(int row, int col, QColor& brush, QColor& font) const {
  if (row == 0) return false;
  if (Grid2X.Cell(col, row) == grid2::kMark) {
    brush = QColor(Qt::yellow);
    font = QColor(Qt::red);
  } else {
    // The fixed column in the colour of the buttons, the others white.
    brush = col > grid2::kRowNumber ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xF0, 0xF0, 0xF0);
    font = QColor(Qt::black);
  }
  return true;
}

bool TF1::GridChkGetEditorType(int col, int row) const {
  return col == grid_chk::kMode && row == grid_chk::kLimitsRow;
}

}  // namespace quorvi
