#include "dialogs/receiver_editor.h"

#include <utility>

#include "platform/codepage.h"
#include "platform/ini.h"

namespace quorvi {

namespace {

// The serial (text 1) and antenna serial (text 4) identify a receiver; letters compare without
// case, Hangul byte for byte.
bool same_serials(const DiReciever& entry, const std::array<std::string, kReceiverFields>& fields) {
  return ascii_iequal(entry.Texts[1], fields[1]) && ascii_iequal(entry.Texts[4], fields[4]);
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
      ui_.warn(cp949("자료를 먼저 선택해 주세요!"));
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
  ui_.warn(settings::save_failed_text(files_.Settings.Own, "수신기 정보", saved.Error));
  return true;
}

void ReceiverEditor::Add() {
  DiReciever entry;
  for (std::size_t i = 0; i < kReceiverFields; ++i) entry.Texts[i] = Fields[i];
  for (const DiReciever& existing : list_.Receivers) {
    if (existing.State == 0 && same_serials(existing, Fields)) {
      ui_.warn(cp949("이미 같은 시리얼의 자료가 있습니다"));
      return;
    }
  }
  list_.Receivers.push_back(std::move(entry));
  list_.ReceiverCount = static_cast<std::int32_t>(list_.Receivers.size());
  refill();
  rewrite();
}

void ReceiverEditor::Change() {
  const std::optional<std::size_t> index = Selection ? receiver_at_position(list_, *Selection) : std::nullopt;
  if (!index) {
    ui_.warn(cp949("자료를 먼저 선택해 주세요!"));
    return;
  }
  for (std::size_t i = 0; i < kReceiverFields; ++i) list_.Receivers[*index].Texts[i] = Fields[i];
  refill();
  rewrite();
}

void ReceiverEditor::Delete() {
  const std::optional<std::size_t> index = Selection ? receiver_at_position(list_, *Selection) : std::nullopt;
  if (!index) return;
  list_.Receivers[*index].State = -1;
  refill();
  for (std::string& field : Fields) field.clear();
  rewrite();
}

void ReceiverEditor::ApplyAntennaHeight(const AntennaHeightSink& sink) {
  const ProfileEntry entry{settings::kAntennaHeightKey, AntennaHeight};
  const SaveResult saved = write_settings(std::span<const ProfileEntry>(&entry, 1));
  if (saved.Outcome == SaveOutcome::Saved) {
    unsaved_.antenna_height.reset();
  } else {
    unsaved_.antenna_height = AntennaHeight;
    ui_.warn(settings::save_failed_text(files_.Settings.Own, "안테나고", saved.Error));
  }
  if (sink) sink(AntennaHeight);
}

void ReceiverEditor::FormCloseQuery() { list_.Clear(); }

void ReceiverEditor::refill() {
  Selection.reset();
  ++revision_;
}

void ReceiverEditor::rewrite() {
  // A file the program could not read still holds the user's list: writing the entries in memory
  // over it would replace that list by the few typed since. It stays for the user to mend.
  if (read_failed(last_read_)) {
    ui_.warn(receiver_list_write_failed_message(files_.List.Own, kSaveUnreadableFile));
    return;
  }
  const SaveResult prepared = prepare_change_with_reason(files_.List);
  if (prepared.Outcome != SaveOutcome::Saved) {
    ui_.warn(receiver_list_write_failed_message(files_.List.Own, prepared.Error));
    return;
  }
  (void)WriteReceiverList(files_.List.Own, list_, ui_);
}

}  // namespace quorvi
