// The texts of the VRS record page that the control-point and status project files carry besides
// their data set: the seven limit texts of the regulation row, the thirteen header texts and the
// way the antenna height was measured.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "survey/survey_status.h"

namespace quorvi {

inline constexpr int kLimitTextCount = 7;
inline constexpr int kVrsHeaderTextCount = 13;

// PDOP, satellites, horizontal RMS, vertical RMS, horizontal and vertical standard deviation,
// positioning mode: cells 1 to 7 of the limits row.
using LimitTexts = std::array<std::string, kLimitTextCount>;
// Work name, observation date, observer, site name, work start, work end, remark, receiver maker
// and model, receiver serial number, antenna maker and model, antenna serial number, antenna
// height, firmware version.
using VrsHeaderTexts = std::array<std::string, kVrsHeaderTextCount>;
// The header texts by name, each at its place in VrsHeaderTexts.
enum class VrsHeaderField : int {
  kWorkName,
  kDate,
  kObserver,
  kSite,
  kStart,
  kEnd,
  kRemark,
  kReceiverModel,
  kReceiverSerial,
  kAntennaModel,
  kAntennaSerial,
  kAntennaHeight,
  kFirmware,
};
static_assert(static_cast<int>(VrsHeaderField::kFirmware) + 1 == kVrsHeaderTextCount);
// The caption of each header text on the VRS record page (UTF-8), in field order: what a message
// calls the text.
inline constexpr std::array<std::string_view, kVrsHeaderTextCount> kVrsHeaderCaptions = {
    "작업명",
    "관측일자",
    "관측자",
    "관측지점명",
    "작업시작시간",
    "작업종료시간",
    "비고",
    "GNSS 수신기 제조사/모델",
    "GNSS 수신기 일련번호",
    "안테나 제조사/모델",
    "안테나 일련번호",
    "안테나고",
    "펌웨어Ver.",
};

// How the antenna height (header text kAntennaHeight) was measured: the radio buttons rb1 "수직"
// (vertical) and rb2 "사거리" (slant) of the VRS record page. A project file keeps it after its
// header texts; a file that does not name it, as every file written before it was kept, is
// vertical.
enum class AntennaHeightMethod { kVertical, kSlant };

// The outcome of loading a control-point or status project file. The lists are handed back when
// they were read; a list that is absent leaves the caller's texts as they are.
// The status, line, problem and cut text are those of any read (ReadResult); a failure that keeps
// what was read before it says how much it kept.
struct ProjectLoadResult : ReadResult {
  std::optional<LimitTexts> limits;
  std::optional<VrsHeaderTexts> headers;
  AntennaHeightMethod height_method = AntennaHeightMethod::kVertical;  // read with the header texts
};

}  // namespace quorvi
