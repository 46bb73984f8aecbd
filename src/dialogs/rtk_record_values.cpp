/*
 * Holds the widget-free rules of both RTK header dialogs as templates over the record type and
 * input count N. A dialog starts from the created values, lets show replace them from an entered
 * record, lets the model buttons change them through choose, and on apply writes them back with
 * the record's document texts and count.
 */
#include "dialogs/rtk_record_values.h"

#include "dialogs/header_texts.h"
#include "dialogs/model_list.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

// Only the listed model inputs get the design-time model text; every other input stays an empty
// string.
template <std::size_t N, std::size_t M>
RtkRecordValues<N> created(TDateTime today, const std::array<std::size_t, M>& model_inputs) {
  RtkRecordValues<N> values;
  values.Date = day_of(today);
  for (std::size_t i : model_inputs) values.Inputs[i] = default_model_text();
  return values;
}

// Anything but 1 or 2 becomes 0, so a stored 5 shows and saves as the first radio.
int land_type_of(int stored) { return stored == 1 || stored == 2 ? stored : 0; }

template <class Record, std::size_t N>
void show(const Record& record, RtkRecordValues<N>& values) {
  // A count below 1 means an empty record, so the values keep what the dialog already holds, such
  // as a preset date.
  if (record.Count < 1) return;
  values.Date = day_of(record.Date);
  values.LandType = land_type_of(record.LandType);
  values.Inputs = record.Inputs;
}

// The date, land type, inputs and the first three document texts, which both records share.
template <class Record, std::size_t N>
void apply_common(const RtkRecordValues<N>& values, Record& record) {
  record.Date = day_of(values.Date);
  record.LandType = land_type_of(values.LandType);
  record.Inputs = values.Inputs;
  record.Texts[0] = creation_date_text(record.Date);
  record.Texts[1] = land_type_text(record.LandType);
  record.Texts[2] = district_block_text(record.Inputs[0], record.Inputs[1]);
}

// The inputs a model button fills, by station: receiver and antenna of the base (or the only)
// station, then of the rover.
void choose(ModelButton button, std::string_view chosen, std::string* receiver, std::string* antenna,
            std::string* rover_receiver, std::string* rover_antenna) {
  switch (button) {
    case ModelButton::Receiver:
      *receiver = chosen;
      *antenna = chosen;
      break;
    case ModelButton::Antenna:
      *antenna = chosen;
      break;
    case ModelButton::RoverReceiver:
      // Null pointers stand for a dialog without a rover: the network dialog passes them, so its
      // rover buttons change nothing.
      if (rover_receiver) *rover_receiver = chosen;
      if (rover_antenna) *rover_antenna = chosen;
      break;
    case ModelButton::RoverAntenna:
      if (rover_antenna) *rover_antenna = chosen;
      break;
  }
}

}  // namespace

NetworkRtkValues network_rtk_created(TDateTime today) {
  return created<7>(today, kNetworkRtkModelInputs);
}

SingleBaseRtkValues single_base_rtk_created(TDateTime today) {
  return created<12>(today, kSingleBaseRtkModelInputs);
}

void network_rtk_show(const DiF6& record, NetworkRtkValues& values) { show(record, values); }
void single_base_rtk_show(const DiF7& record, SingleBaseRtkValues& values) { show(record, values); }

void network_rtk_apply(const NetworkRtkValues& values, DiF6& record, DataModifiedFlag& data_modified) {
  apply_common(values, record);
  auto& t = record.Texts;
  const auto& in = record.Inputs;
  t[3] = in[2];
  t[4] = in[3];
  t[5] = in[4];
  // Input 5 gets a seconds suffix and input 6 a metre suffix; inputs 2 to 4 go in as typed.
  t[6] = in[5] + cp949(" 초");
  t[7] = in[6] + " m";
  record.Count = 8;
  data_modified = 1;
}

void single_base_rtk_apply(const SingleBaseRtkValues& values, DiF7& record, DataModifiedFlag& data_modified) {
  apply_common(values, record);
  // Remark, base station and rover: as typed, without units.
  for (std::size_t i = 2; i < record.Inputs.size(); ++i) record.Texts[i + 1] = record.Inputs[i];
  // Inputs 2 to 11 fill texts 3 to 12, so text 13 is the one past them and is cleared.
  record.Texts[13].clear();
  record.Count = 13;
  data_modified = 1;
}

void network_rtk_choose_model(ModelButton button, std::string_view chosen, NetworkRtkValues& values) {
  auto& in = values.Inputs;
  choose(button, chosen, &in[3], &in[4], nullptr, nullptr);
}

void single_base_rtk_choose_model(ModelButton button, std::string_view chosen, SingleBaseRtkValues& values) {
  auto& in = values.Inputs;
  // Base receiver and antenna are inputs 4 and 5, the rover's 8 and 9: RoverReceiver with text T
  // sets inputs 8 and 9 to T.
  choose(button, chosen, &in[4], &in[5], &in[8], &in[9]);
}

}  // namespace quorvi
