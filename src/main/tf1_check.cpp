// The regulation check of the VRS record and the settings file.
#include <QColor>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>
#include <map>
#include <optional>

#include "main/tf1.h"
#include "main/tf1_data.h"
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

// The keys of the limits row, cells 1 to 7.
constexpr LimitKey kLimitKeys[] = {{"PDOP", "3.0"},  {"SAT", "5"},   {"HRMS", "0.050"}, {"VRMS", "0.100"},
                                   {"HSD", "0.050"}, {"VSD", "0.100"}, {"MOD", "Fixed"}};

// The receiver keys of the VRS record page and their edits.
struct HeadKey {
  const char* key;
  QLineEdit* TF1::*edit;
};

constexpr HeadKey kHeadKeys[] = {{"MAN", &TF1::Edit3},       {"MODEL", &TF1::Edit7}, {"SN", &TF1::Edit8},
                                 {"ANT_MODEL", &TF1::Edit9}, {"FW", &TF1::Edit12},   {"ANT_SN", &TF1::Edit10},
                                 {"ANT_HT", &TF1::Edit11}};

// A limit as the check reads it: the number at the start of its text ("3.0abc" is 3.0), or none
// when the text starts with no number.
std::optional<double> RealLimit(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  return read_double(text);
}

std::optional<std::int32_t> IntLimit(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  return read_int(text);
}

// A value fails a "below" limit at the limit and above it; a limit that is no number fails every
// value, as a mode limit that names no mode does (a typing error must not let everything pass).
bool AtOrAbove(double value, const std::optional<double>& limit) { return !limit || value >= *limit; }

// A session or observation whose mode is worse than the limit's is marked; a limit that names no
// mode marks every one (a typing error must not let everything pass).
bool ModeFails(int code, int limit_code) {
  const int limit_rank = SolutionModeRank(limit_code);
  return limit_rank == 0 || SolutionModeRank(code) < limit_rank;
}

}  // namespace

void TF1::LoadSettings() {
  for (int c = 18; c <= 22; ++c) Grid2.SetColHidden(c, true);
  for (int i = 0; i < 7; ++i) {
    GridChk.SetCell(i + 1, 1, read_profile_string(ConfigPath, "PUBLIC_CP", kLimitKeys[i].key, kLimitKeys[i].fallback));
  }
  for (int k = 1; k <= 12; ++k) {
    GridCL.SetCell(1, k, read_profile_string(ConfigPath, "NETWORKRTK_CHK", format_int(k), "-"));
  }
  ReadVrsHeadSettings();
}

void TF1::ReadVrsHeadSettings() {
  for (const HeadKey& h : kHeadKeys) {
    SetText(this->*h.edit, read_profile_string(ConfigPath, "VRS_HEAD", h.key, " "));
  }
}

bool TF1::SaveRegulationLimits() {
  bool saved = true;
  for (int i = 0; i < 7; ++i) {
    saved = write_profile_string(ConfigPath, "PUBLIC_CP", kLimitKeys[i].key, GridChk.Cell(i + 1, 1)) && saved;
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
    const auto pdop_limit = RealLimit(GridChk.Cell(1, 1));
    const auto sat_limit = IntLimit(GridChk.Cell(2, 1));
    const auto hrms_limit = RealLimit(GridChk.Cell(3, 1));
    const auto vrms_limit = RealLimit(GridChk.Cell(4, 1));
    const auto hsd_limit = RealLimit(GridChk.Cell(5, 1));
    const auto vsd_limit = RealLimit(GridChk.Cell(6, 1));
    const int mode_limit = SolutionModeCode(GridChk.Cell(7, 1));

    Grid2X.SetRowCount(Grid2.RowCount());
    for (int c = 1; c < Grid2X.ColCount(); ++c) Grid2X.ClearColumnFrom(c, 1);

    const int last = Grid2.RowCount() - 1;
    for (int i = 1; i <= last; ++i) {
      const double pdop = read_double(Grid2.Cell(5, i));
      const int satellites = read_int(Grid2.Cell(7, i));
      // The precisions are shown in centimetres.
      const double n = read_double(Grid2.Cell(8, i)) * 0.01;
      const double e = read_double(Grid2.Cell(9, i)) * 0.01;
      const double v = read_double(Grid2.Cell(10, i)) * 0.01;
      const double hrms = std::sqrt(n * n + e * e);
      Grid2.SetCell(21, i, Decimal(hrms));
      Grid2.SetCell(22, i, Decimal(v));
      if (AtOrAbove(pdop, pdop_limit)) Grid2X.SetCell(5, i, "X");
      if (!sat_limit || satellites < *sat_limit) Grid2X.SetCell(7, i, "X");
      if (AtOrAbove(hrms, hrms_limit)) {
        Grid2X.SetCell(8, i, "X");
        Grid2X.SetCell(9, i, "X");
      }
      if (AtOrAbove(v, vrms_limit)) Grid2X.SetCell(10, i, "X");
    }

    if (btnSG->isChecked()) {
      CalcSd();
      for (const TCPTail& p : Points(ControlPointSet)) {
        const std::string_view name = text_of(p.PointName);
        // The dispersions are variances; the limits are standard deviations in metres.
        const bool marks[3] = {AtOrAbove(std::sqrt(p.VarN), hsd_limit), AtOrAbove(std::sqrt(p.VarE), hsd_limit),
                               AtOrAbove(std::sqrt(p.VarH), vsd_limit)};
        if (!marks[0] && !marks[1] && !marks[2]) continue;
        for (int r = 1; r <= last; ++r) {
          if (Grid2.Cell(18, r) != name || read_int(Grid2.Cell(0, r)) < 0) continue;
          for (int k = 0; k < 3; ++k) {
            if (marks[k]) Grid2X.SetCell(14 + k, r, "X");
          }
          break;
        }
      }
      int row = 1;
      for (const TCPData2& s : Sessions(ControlPointSet)) {
        if (ModeFails(s.Mode, mode_limit)) Grid2X.SetCell(1, row, "X");
        ++row;
      }
    } else if (btnSH->isChecked()) {
      int row = 1;
      for (const TGPSData& d : Observations(StatusSet)) {
        if (ModeFails(d.Mode, mode_limit)) Grid2X.SetCell(1, row, "X");
        ++row;
      }
    }

    for (int r = 1; r < Grid2X.RowCount(); ++r) {
      Grid2X.SetCell(0, r, "");
      for (int c = 1; c < Grid2X.ColCount(); ++c) {
        if (Grid2X.Cell(c, r) == "X") {
          Grid2X.SetCell(0, r, "X");
          break;
        }
      }
    }
    SyncGridViews();
  });
}

void TF1::CalcSd() {
  try {
    const auto points = Points(ControlPointSet);
    // A session belongs to the first point of its name, as the control-point reader links it.
    std::map<std::string, std::size_t> first_of_name;
    for (std::size_t i = 0; i < points.size(); ++i) first_of_name.emplace(std::string(text_of(points[i].PointName)), i);
    struct Sums {
      int n = 0;
      double n2 = 0;
      double e2 = 0;
      double h2 = 0;
    };
    std::vector<Sums> sums(points.size());
    for (TCPData2& s : Sessions(ControlPointSet)) {
      const auto it = first_of_name.find(std::string(text_of(s.PointName)));
      if (it == first_of_name.end()) continue;
      const std::size_t i = it->second;
      s.PointIndex = static_cast<std::int32_t>(i);
      const TCPTail& p = points[i];
      Sums& sum = sums[i];
      sum.n2 += (s.N - p.N) * (s.N - p.N);
      sum.e2 += (s.E - p.E) * (s.E - p.E);
      sum.h2 += (s.EllHeight - p.EllHeight) * (s.EllHeight - p.EllHeight);
      ++sum.n;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      TCPTail& p = points[i];
      const Sums& sum = sums[i];
      if (sum.n - 1 > 0) {
        p.VarN = sum.n2 / (sum.n - 1);
        p.VarE = sum.e2 / (sum.n - 1);
        p.VarH = sum.h2 / (sum.n - 1);
      } else {
        p.VarN = p.VarE = p.VarH = 0;
      }
    }
  } catch (...) {
    ui_.show_message("CalcSd ");
  }
}

bool TF1::Grid2GetCellColor(int row, int col, QColor& brush, QColor& font) const {
  if (row == 0) return false;
  if (Grid2X.Cell(col, row) == "X") {
    brush = QColor(Qt::yellow);
    font = QColor(Qt::red);
  } else {
    brush = col >= 1 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xF0, 0xF0, 0xF0);
    font = QColor(Qt::black);
  }
  return true;
}

bool TF1::GridChkGetEditorType(int col, int row) const { return col == 7 && row == 1; }

}  // namespace quorvi
