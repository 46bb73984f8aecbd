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
#include "platform/file_save.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/regular_file.h"
#include "platform/window_messages.h"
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

UserFile TF1::SettingsFile() const { return settings::user_settings_file(ConfigDir, ProgramDir); }

std::filesystem::path TF1::ConfigPath() const { return SettingsFile().Own; }

ReceiverFiles TF1::UserReceiverFiles() const { return receiver_files(ConfigDir, ProgramDir); }

void TF1::LoadSettings() {
  ProfileRead read = ProfileRead::Read;
  const Profile settings = settings::read_settings(SettingsFile(), &read);
  WarnOfUnreadableSettings(read_path(SettingsFile()), read);
  for (int c = grid2::kPoint; c <= grid2::kVrms; ++c) Grid2.SetColHidden(c, true);
  for (int i = 0; i < grid_chk::kLimitCount; ++i) {
    GridChk.SetCell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow,
                    settings.Get(settings::kLimitsSection, settings::kLimitKeys[i].key, settings::kLimitKeys[i].fallback));
  }
  for (int k = 1; k <= kChecklistItems; ++k) {
    GridCL.SetCell(grid_cl::kItem, k,
                   settings.Get(settings::kChecklistSection, format_int(k), settings::kChecklistFallback));
  }
  ShowVrsHeadSettings(settings);
}

// A settings file that stands at its path but cannot be read would otherwise show the shipped
// values as if they were the user's, and every later save of a setting would fail without a
// reason (an unreadable file is never overwritten): say so once, when the program starts.
void TF1::WarnOfUnreadableSettings(const std::filesystem::path& settings_path, ProfileRead read) {
  ReadResult failed;
  switch (read) {
    case ProfileRead::Read:
    case ProfileRead::Missing:
      return;
    case ProfileRead::NotRegular:
      failed.problem = ReadProblem::NotRegular;
      break;
    case ProfileRead::Failed:
      failed.problem = ReadProblem::OpenRefused;
      break;
    case ProfileRead::TooLarge:
      failed.problem = ReadProblem::TooLarge;
      failed.detail = format_int(static_cast<std::int64_t>(kProfileFileMax >> 20)) + " MB";
      break;
  }
  std::string text =
      read_failed_message(from_utf8(settings_path.string()), window_message(WindowMessage::SettingsReadFailed), failed);
  text += "\n\n" + window_message(WindowMessage::SettingsDefaultsUsed);
  ui_.message_box(window_message_caption(WindowMessage::SettingsReadFailed), text);
}

void TF1::ShowVrsHeadSettings(const Profile& settings) {
  for (const VrsHeaderEdit& h : kVrsHeaderEdits) {
    if (h.settings_key == nullptr) continue;
    SetText(this->*h.edit, settings.Get(settings::kVrsHeadSection, h.settings_key, settings::kVrsHeadFallback));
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
  const Profile settings = settings::read_settings(SettingsFile());
  for (const char* key : kReceiverFieldKeys) {
    SetText(this->*EditOfKey(key), settings.Get(settings::kVrsHeadSection, key, settings::kVrsHeadFallback));
  }
  if (unsaved.fields) {
    for (std::size_t i = 0; i < kReceiverFields; ++i) SetText(this->*EditOfKey(kReceiverFieldKeys[i]), (*unsaved.fields)[i]);
  }
  if (unsaved.antenna_height) SetText(this->*EditOfKey(settings::kAntennaHeightKey), *unsaved.antenna_height);
}

SaveResult TF1::SaveRegulationLimits() {
  // The seven limits in one save: the file keeps all of them or none.
  std::array<std::string, grid_chk::kLimitCount> limits;
  std::array<ProfileEntry, grid_chk::kLimitCount> entries;
  for (int i = 0; i < grid_chk::kLimitCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    limits[at] = GridChk.Cell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow);
    entries[at] = ProfileEntry{settings::kLimitKeys[at].key, limits[at]};
  }
  return settings::save_settings(SettingsFile(), settings::kLimitsSection, entries);
}

void TF1::btn_chksave_Pnl_6Click() {
  Protect([&] {
    const SaveResult saved = SaveRegulationLimits();
    if (saved.Outcome == SaveOutcome::Saved) {
      Tell(WindowMessage::LimitsSaved);
    } else {
      Tell(WindowMessage::LimitsSaveFailed, from_utf8(ConfigPath().string()),
           save_error_reason(saved.Error));
    }
  });
}

void TF1::btn_chk_Pnl_6Click() {
  Protect([&] {
    // Without a row on the page there is nothing to check: the user is told rather than left with
    // a button that changes nothing.
    if (CheckRowsOf(Grid2).empty()) {
      Tell(WindowMessage::RegulationCheckNoData);
      return;
    }
    CheckShownRows();
  });
}

void TF1::CheckShownRows() {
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
  } catch (const std::exception& e) {
    Tell(WindowMessage::DispersionsFailed, {}, failure_reason(&e));
  } catch (...) {
    Tell(WindowMessage::DispersionsFailed, {}, failure_reason(nullptr));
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
