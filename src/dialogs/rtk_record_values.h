// The values of the two RTK record dialogs (TFi6 network RTK, TFi7 single-base RTK) and their
// rules, without the widgets.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "dialogs/header_dialog_seams.h"
#include "platform/datetime.h"
#include "survey/header_records.h"

namespace quorvi {

// Values of an RTK record dialog with N inputs (7 network, 12 single-base).
template <std::size_t N>
struct RtkRecordValues {
  TDateTime Date = 0;  // adate1, a whole day number
  int LandType = 0;    // rb101 0 "택지", rb102 1 "농경지", rb103 2 "임야"
  std::array<std::string, N> Inputs;

  bool operator==(const RtkRecordValues&) const = default;
};

using NetworkRtkValues = RtkRecordValues<7>;      // Edit1 … Edit7
using SingleBaseRtkValues = RtkRecordValues<12>;  // Edit1 … Edit3, Edit101 … Edit109

// The inputs whose design-time text is the second model of the model list: TFi6's receiver and
// antenna (inputs 3, 4), TFi7's base and rover receiver and antenna (inputs 4, 5, 8, 9).
inline constexpr std::array<std::size_t, 2> kNetworkRtkModelInputs{3, 4};
inline constexpr std::array<std::size_t, 4> kSingleBaseRtkModelInputs{4, 5, 8, 9};

// As the dialogs are created: today's day, "택지", the model fields with their design-time text,
// the other inputs empty.
NetworkRtkValues network_rtk_created(TDateTime today);
SingleBaseRtkValues single_base_rtk_created(TDateTime today);

// When the record's count is at least 1: its date (the day), land type (1 or 2, else 0) and
// inputs replace the values; otherwise nothing changes.
void network_rtk_show(const DiF6& record, NetworkRtkValues& values);
void single_base_rtk_show(const DiF7& record, SingleBaseRtkValues& values);

// "적 용": date, land type and inputs into the record, the document texts built from them, the
// count (8, or 13 with text 13 empty); data_modified := 1.
void network_rtk_apply(const NetworkRtkValues& values, DiF6& record, DataModifiedFlag& data_modified);
void single_base_rtk_apply(const SingleBaseRtkValues& values, DiF7& record, DataModifiedFlag& data_modified);

// A model button's effect: which inputs take the chosen text. A receiver button sets the receiver
// and the antenna of its station, an antenna button the antenna alone.
enum class ModelButton { Receiver, Antenna, RoverReceiver, RoverAntenna };
void network_rtk_choose_model(ModelButton button, std::string_view chosen, NetworkRtkValues& values);
void single_base_rtk_choose_model(ModelButton button, std::string_view chosen, SingleBaseRtkValues& values);

}  // namespace quorvi
