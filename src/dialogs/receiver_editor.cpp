#include "dialogs/receiver_editor.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/codepage.h"
#include "platform/file_save.h"
#include "platform/ini.h"
#include "platform/window_messages.h"

namespace quorvi {

namespace {

// The serial (text 1) and antenna serial (text 4) identify a receiver; letters compare without
// case, Hangul byte for byte.
bool same_serials(const DiReciever& entry, const std::array<std::string, kReceiverFields>& fields) {
  return ascii_iequal(entry.Texts[1], fields[1]) && ascii_iequal(entry.Texts[4], fields[4]);
}

bool has_live_serials(const ReceiverList& list, const std::array<std::string, kReceiverFields>& fields) {
  return std::any_of(list.Receivers.begin(), list.Receivers.end(),
                     [&](const DiReciever& entry) { return entry.State == 0 && same_serials(entry, fields); });
}

// The texts of an entry that the dialog edits.
std::array<std::string, kReceiverFields> fields_of(const DiReciever& entry) {
  std::array<std::string, kReceiverFields> fields;
  std::copy_n(entry.Texts.begin(), kReceiverFields, fields.begin());
  return fields;
}

// The live entry of list (the file as it is now) that stands for entry as the dialog read it: the
// one with the same texts; else, where another instance changed it since, the one with its serials.
std::optional<std::size_t> find_receiver(const ReceiverList& list, const DiReciever& entry) {
  for (std::size_t i = 0; i < list.Receivers.size(); ++i) {
    if (list.Receivers[i].State == 0 && list.Receivers[i].Texts == entry.Texts) return i;
  }
  for (std::size_t i = 0; i < list.Receivers.size(); ++i) {
    if (list.Receivers[i].State == 0 && same_serials(list.Receivers[i], fields_of(entry))) return i;
  }
  return std::nullopt;
}

}  // namespace

ReceiverFiles receiver_files(const std::filesystem::path& config_dir, const std::filesystem::path& program_dir) {
  return ReceiverFiles{user_file(config_dir, program_dir, kReceiverListFileName),
                       settings::user_settings_file(config_dir, program_dir)};
}

ReceiverEditor::ReceiverEditor(Ui& ui, ReceiverFiles files, ShownReceiver shown, bool with_antenna_height)
    : ui_(ui), files_(std::move(files)), shown_(std::move(shown)), with_antenna_height_(with_antenna_height) {}

SaveResult ReceiverEditor::write_settings(std::span<const ProfileEntry> entries) {
  return settings::save_settings(files_.Settings, settings::kVrsHeadSection, entries);
}

void ReceiverEditor::FormCreate() {
  list_.Clear();
  last_read_ = ReadReceiverList(read_path(files_.List), list_, ui_);
  refill();
}

void ReceiverEditor::FormShow() {
  Fields = shown_.Fields;
  if (with_antenna_height_) AntennaHeight = shown_.AntennaHeight;
  Selection.reset();
  for (std::size_t i = 0; i < list_.Receivers.size(); ++i) {
    const DiReciever& entry = list_.Receivers[i];
    if (entry.State == 0 && same_serials(entry, Fields)) {
      Selection = position_of_receiver(list_, i);
      break;
    }
  }
}

void ReceiverEditor::ListBox1Click(std::size_t position) {
  const std::optional<std::size_t> index = receiver_at_position(list_, position);
  if (!index) return;
  Selection = position;
  for (std::size_t i = 0; i < kReceiverFields; ++i) Fields[i] = list_.Receivers[*index].Texts[i];
}

bool ReceiverEditor::Choose() {
  if (!with_antenna_height_) {  // the chooser
    const std::optional<std::size_t> index = Selection ? receiver_at_position(list_, *Selection) : std::nullopt;
    if (!index) {
      tell(ui_, WindowMessage::ReceiverNotChosen, {});
      return false;
    }
    for (std::size_t i = 0; i < kReceiverFields; ++i) Fields[i] = list_.Receivers[*index].Texts[i];
  }
  // The receiver's fields in one save: the file keeps all of them or none.
  std::array<ProfileEntry, kReceiverFields> entries;
  for (std::size_t i = 0; i < kReceiverFields; ++i) entries[i] = ProfileEntry{kReceiverFieldKeys[i], Fields[i]};
  const SaveResult saved = write_settings(entries);
  if (saved.Outcome == SaveOutcome::Saved) {
    unsaved_.fields.reset();
    return true;
  }
  unsaved_.fields = Fields;
  tell(ui_, WindowMessage::ReceiverSaveFailed, from_utf8(files_.Settings.Own.string()), save_error_reason(saved.Error));
  return true;
}

void ReceiverEditor::Add() {
  DiReciever entry;
  for (std::size_t i = 0; i < kReceiverFields; ++i) entry.Texts[i] = Fields[i];
  if (has_live_serials(list_, Fields)) {
    tell(ui_, WindowMessage::ReceiverSerialsTaken, {});
    return;
  }
  // Another instance may have added a receiver of these serials since the list was read.
  bool in_file = false;
  const bool saved = rewrite([&](ReceiverList& current) {
    in_file = has_live_serials(current, Fields);
    if (!in_file) current.Receivers.push_back(entry);
    return !in_file;
  });
  // Not saved: the list shows what the file holds, the fields keep what was typed.
  if (!saved) return;
  if (in_file) {
    tell(ui_, WindowMessage::ReceiverSerialsTaken, {});
    return;
  }
  list_.Receivers.push_back(std::move(entry));
  list_.ReceiverCount = static_cast<std::int32_t>(list_.Receivers.size());
  refill();
}

void ReceiverEditor::Change() {
  const std::optional<std::size_t> index = Selection ? receiver_at_position(list_, *Selection) : std::nullopt;
  if (!index) {
    tell(ui_, WindowMessage::ReceiverNotChosen, {});
    return;
  }
  const DiReciever before = list_.Receivers[*index];
  DiReciever changed = before;
  for (std::size_t i = 0; i < kReceiverFields; ++i) changed.Texts[i] = Fields[i];
  // The entry changes where the file holds it now; one another instance deleted or changed past
  // recognition since comes back as this dialog shows it.
  const bool saved = rewrite([&](ReceiverList& current) {
    const std::optional<std::size_t> at = find_receiver(current, before);
    if (at) {
      for (std::size_t i = 0; i < kReceiverFields; ++i) current.Receivers[*at].Texts[i] = Fields[i];
    } else {
      current.Receivers.push_back(changed);
    }
    return true;
  });
  // Not saved: the entry stays as the file holds it, the fields keep what was typed.
  if (!saved) return;
  list_.Receivers[*index] = std::move(changed);
  refill();
}

void ReceiverEditor::Delete() {
  const std::optional<std::size_t> index = Selection ? receiver_at_position(list_, *Selection) : std::nullopt;
  if (!index) return;
  const DiReciever before = list_.Receivers[*index];
  const bool saved = rewrite([&](ReceiverList& current) {
    const std::optional<std::size_t> at = find_receiver(current, before);
    if (at) current.Receivers[*at].State = -1;
    return at.has_value();
  });
  // Not saved: the entry is still in the file, so it stays in the list and in the fields.
  if (!saved) return;
  list_.Receivers[*index].State = -1;
  refill();
  for (std::string& field : Fields) field.clear();
}

void ReceiverEditor::ApplyAntennaHeight(const AntennaHeightSink& sink) {
  const ProfileEntry entry{settings::kAntennaHeightKey, AntennaHeight};
  const SaveResult saved = write_settings(std::span<const ProfileEntry>(&entry, 1));
  if (saved.Outcome == SaveOutcome::Saved) {
    unsaved_.antenna_height.reset();
  } else {
    unsaved_.antenna_height = AntennaHeight;
    tell(ui_, WindowMessage::AntennaHeightSaveFailed, from_utf8(files_.Settings.Own.string()),
         save_error_reason(saved.Error));
  }
  if (sink) sink(AntennaHeight);
}

void ReceiverEditor::FormCloseQuery() { list_.Clear(); }

void ReceiverEditor::refill() {
  Selection.reset();
  ++revision_;
}

bool ReceiverEditor::rewrite(const std::function<bool(ReceiverList& current)>& change) {
  // Another instance may have changed the file since this dialog read it: the change is made to
  // the list the file holds now, read again under the file's lock, so that what the other saved
  // stays. A file the program cannot read still holds the user's list: writing the entries of the
  // dialog over it would replace that list by the few typed since. It stays for the user to mend.
  const SaveResult saved = change_user_file(files_.List, std::numeric_limits<std::uint64_t>::max(),
                                            [&](const std::filesystem::path& own) {
                                              ReceiverList current;
                                              if (read_failed(read_receiver_list_file(own, current))) {
                                                return SaveResult{SaveOutcome::CreateFailed, kSaveUnreadableFile};
                                              }
                                              if (!change(current)) return SaveResult{};
                                              return save_receiver_list(own, current);
                                            });
  // Told once the lock is let go: a message box the user leaves open must not hold the others.
  if (saved.Outcome == SaveOutcome::Saved) return true;
  ui_.warn(receiver_list_write_failed_message(files_.List.Own, saved.Error));
  return false;
}

}  // namespace quorvi
