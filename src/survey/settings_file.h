// The settings file "Quorvi.cfg" beside the program: its sections, its keys and the texts a key
// the file does not hold reads as. The regulation limits of the VRS record page, the checklist's
// item texts and the receiver of the VRS record are kept there.
#pragma once

#include <array>

namespace quorvi::settings {

inline constexpr const char* kFileName = "Quorvi.cfg";

// The regulation limits, in the order of the limits row's columns from grid_chk::kFirstLimit.
inline constexpr const char* kLimitsSection = "PUBLIC_CP";
struct LimitKey {
  const char* key;
  const char* fallback;
};
inline constexpr std::array<LimitKey, 7> kLimitKeys = {{{"PDOP", "3.0"},
                                                        {"SAT", "5"},
                                                        {"HRMS", "0.050"},
                                                        {"VRMS", "0.100"},
                                                        {"HSD", "0.050"},
                                                        {"VSD", "0.100"},
                                                        {"MOD", "Fixed"}}};

// The checklist's item texts, keys "1" to "12".
inline constexpr const char* kChecklistSection = "NETWORKRTK_CHK";
inline constexpr const char* kChecklistFallback = "-";

// The observer and the receiver of the VRS record.
inline constexpr const char* kVrsHeadSection = "VRS_HEAD";
inline constexpr const char* kVrsHeadFallback = " ";
inline constexpr const char* kObserverKey = "MAN";
inline constexpr const char* kReceiverModelKey = "MODEL";
inline constexpr const char* kReceiverSerialKey = "SN";
inline constexpr const char* kAntennaModelKey = "ANT_MODEL";
inline constexpr const char* kFirmwareKey = "FW";
inline constexpr const char* kAntennaSerialKey = "ANT_SN";
inline constexpr const char* kAntennaHeightKey = "ANT_HT";

}  // namespace quorvi::settings
