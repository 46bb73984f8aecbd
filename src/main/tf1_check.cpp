// The regulation check of the VRS record and the settings file.
#include <QColor>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "dialogs/receiver_editor.h"
#include "main/tf1.h"
#include "main/tf1_data.h"
#include "main/vrs_header_edits.h"
#include "pages/dispersions.h"
#include "pages/grid2.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "pages/regulation_check.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/regular_file.h"
#include "survey/fixed_text.h"
#include "survey/settings_file.h"
#include "survey/survey_status.h"

namespace quorvi {

namespace {

// The limits row holds the settings file's limits, in their order.
static_assert(settings::kLimitKeys.size() == grid_chk::kLimitCount);

// What the receiver dialogs give goes by its settings key: each key has its header edit.
static_assert(std::all_of(kReceiverFieldKeys.begin(), kReceiverFieldKeys.end(),
                          [](const char* key) { return VrsHeaderFieldOfKey(key).has_value(); }),
              "a receiver field whose key no header edit is read from");
static_assert(VrsHeaderFieldOfKey(settings::kAntennaHeightKey).has_value());

// The edit read from a key the checks above found.
QLineEdit* TF1::*EditOfKey(std::string_view key) { return VrsHeaderEditOf(*VrsHeaderFieldOfKey(key)).edit; }

}  // namespace

UserFile TF1::SettingsFile() const { return user_file(ConfigDir, ProgramDir, settings::kFileName); }

ReceiverFiles TF1::UserReceiverFiles() const {
  return ReceiverFiles{user_file(ConfigDir, ProgramDir, kReceiverListFileName), SettingsFile()};
}

void TF1::LoadSettings() {
  const std::filesystem::path settings_path = read_path(SettingsFile());
  WarnOfUnreadableSettings(settings_path);
  for (int c = grid2::kPoint; c <= grid2::kVrms; ++c) Grid2.SetColHidden(c, true);
  for (int i = 0; i < grid_chk::kLimitCount; ++i) {
    GridChk.SetCell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow,
                    read_profile_string(settings_path, settings::kLimitsSection, settings::kLimitKeys[i].key,
                                        settings::kLimitKeys[i].fallback));
  }
  for (int k = 1; k <= kChecklistItems; ++k) {
    GridCL.SetCell(
        grid_cl::kItem, k,
        read_profile_string(settings_path, settings::kChecklistSection, format_int(k), settings::kChecklistFallback));
  }
  ReadVrsHeadSettings();
}

// A settings file that stands at its path but cannot be read would otherwise show the shipped
// values as if they were the user's, and every later save of a setting would fail without a
// reason (an unreadable file is never overwritten): say so once, when the program starts.
void TF1::WarnOfUnreadableSettings(const std::filesystem::path& settings_path) {
  RegularFileOpen open = RegularFileOpen::Opened;
  if (read_regular_file(settings_path, &open) || open == RegularFileOpen::Missing) return;
  ReadResult failed;
  failed.problem = open_problem(open);
  if (failed.problem == ReadProblem::None) failed.problem = ReadProblem::ReadError;
  std::string text = read_failed_message(from_utf8(settings_path.string()), cp949("설정 파일 읽기 실패"), failed);
  text += cp949("\n\n기본값으로 시작합니다. 이 파일을 고치기 전에는 설정을 저장할 수 없습니다.");
  ui_.warn(text);
}

void TF1::ReadVrsHeadSettings() {
  const std::filesystem::path settings_path = read_path(SettingsFile());
  for (const VrsHeaderEdit& h : kVrsHeaderEdits) {
    if (h.settings_key == nullptr) continue;
    SetText(this->*h.edit,
            read_profile_string(settings_path, settings::kVrsHeadSection, h.settings_key, settings::kVrsHeadFallback));
  }
}

ShownReceiver TF1::ReceiverShown() const {
  ShownReceiver shown;
  for (std::size_t i = 0; i < kReceiverFields; ++i) shown.Fields[i] = Text(this->*EditOfKey(kReceiverFieldKeys[i]));
  shown.AntennaHeight = Text(this->*EditOfKey(settings::kAntennaHeightKey));
  return shown;
}

void TF1::ShowReceiverChoice(const UnsavedReceiverValues& unsaved) {
  // Only the keys "선 택" writes come back: the observer and the antenna height the user typed on
  // the page stay (the editor hands its applied height over at once).
  const std::filesystem::path settings_path = read_path(SettingsFile());
  for (const char* key : kReceiverFieldKeys) {
    SetText(this->*EditOfKey(key),
            read_profile_string(settings_path, settings::kVrsHeadSection, key, settings::kVrsHeadFallback));
  }
  if (unsaved.fields) {
    for (std::size_t i = 0; i < kReceiverFields; ++i) SetText(this->*EditOfKey(kReceiverFieldKeys[i]), (*unsaved.fields)[i]);
  }
  if (unsaved.antenna_height) SetText(this->*EditOfKey(settings::kAntennaHeightKey), *unsaved.antenna_height);
}

bool TF1::SaveRegulationLimits() {
  if (!prepare_change(SettingsFile())) return false;
  bool saved = true;
  for (int i = 0; i < grid_chk::kLimitCount; ++i) {
    const std::string& limit = GridChk.Cell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow);
    saved = write_profile_string(ConfigPath, settings::kLimitsSection, settings::kLimitKeys[i].key, limit) && saved;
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
