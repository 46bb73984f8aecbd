// The operations of the receiver editor (TFivrs) and the receiver chooser (TFiRS) on the receiver
// list and on the section "VRS_HEAD" of the settings file, without the widgets: the forms copy
// their edits and their list box's selection in, call an operation, and show what it left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dialogs/receiver_list.h"
#include "platform/ui.h"
#include "platform/user_file.h"
#include "survey/settings_file.h"

namespace quorvi {

// The five edits that carry an entry's texts 0 to 4, in that order: Edit7 (receiver model), Edit8
// (receiver serial), Edit9 (antenna model), Edit12 (firmware), Edit10 (antenna serial); and the
// keys of "VRS_HEAD" they are read from and written to.
inline constexpr std::size_t kReceiverFields = 5;
inline constexpr std::array<const char*, kReceiverFields> kReceiverFieldKeys = {
    settings::kReceiverModelKey, settings::kReceiverSerialKey, settings::kAntennaModelKey, settings::kFirmwareKey,
    settings::kAntennaSerialKey};

// The receiver the main window shows (its five receiver edits in the order above, and its antenna
// height), which the dialogs open with: what the user typed on the page may differ from what the
// settings file last kept, and a choice made with nothing changed must give the window back what it
// showed.
struct ShownReceiver {
  std::array<std::string, kReceiverFields> Fields;
  std::string AntennaHeight;
};

// Puts the antenna height (CP949) into the main window's antenna-height edit.
using AntennaHeightSink = std::function<void(const std::string&)>;

// What a dialog gave the main window that the settings file could not keep (a folder that may not
// be written, a full disk): the window shows these over what it reads back from the file, so that
// a choice is never dropped without a word.
struct UnsavedReceiverValues {
  std::optional<std::array<std::string, kReceiverFields>> fields;  // "선 택"
  std::optional<std::string> antenna_height;                        // "안테나고 적용"
};

// The two files the receiver dialogs read and write, each the user's own with the program folder's
// as its defaults: the receiver list and the settings file (its section "VRS_HEAD").
struct ReceiverFiles {
  UserFile List;
  UserFile Settings;
};
ReceiverFiles receiver_files(const std::filesystem::path& config_dir, const std::filesystem::path& program_dir);

class ReceiverEditor {
 public:
  // with_antenna_height: the editor (TFivrs) has the antenna height; the chooser (TFiRS) has not.
  // shown: the receiver the window shows, which FormShow puts into the edits.
  ReceiverEditor(Ui& ui, ReceiverFiles files, ShownReceiver shown, bool with_antenna_height);

  // ---- the form's values ------------------------------------------------------------------
  std::array<std::string, kReceiverFields> Fields;  // Edit7, Edit8, Edit9, Edit12, Edit10
  std::string AntennaHeight;                        // Edit11 (editor only)
  // The list box's selected position, none when nothing is selected.
  std::optional<std::size_t> Selection;

  const ReceiverList& List() const { return list_; }
  // The lines of the list box (the views of the live entries).
  std::vector<std::string> ListBoxLines() const { return receiver_views(list_); }
  // Grows by one at every refill of the list box: the form refills its list when it changed.
  std::uint64_t ListRevision() const { return revision_; }
  // How reading the file ended.
  ReceiverListRead LastRead() const { return last_read_; }

  // ---- operations ---------------------------------------------------------------------------
  // FormCreate: empty the list, read the file (showing its failure), fill the list box.
  void FormCreate();
  // FormShow: the edits take the receiver the window shows (the antenna height too in the
  // editor); then the first live entry whose serial and antenna serial equal Edit8 and Edit10
  // (ASCII letters folded) is selected, none when there is no such entry. The fields are not
  // changed by that selection.
  void FormShow();
  // ListBox1Click: the user clicked a line; the five fields take the texts of its entry.
  void ListBox1Click(std::size_t position);
  // "선 택": writes "MODEL", "SN", "ANT_MODEL", "FW", "ANT_SN" from the fields in this order; true
  // when the form may accept. The editor chooses what its edits show (the user may type a receiver
  // there). The chooser, whose edits are hidden and hold only what the window showed when it
  // opened, chooses the entry selected in its list and nothing else: with no entry selected it says
  // "자료를 먼저 선택해 주세요!" and writes nothing, so the window keeps the receiver it shows. A
  // write that fails is told once, naming the file, and the fields are kept in Unsaved() for the
  // window.
  bool Choose();
  // Each change of the list below is made to the list the file holds when it is saved, which
  // another instance of the program may have changed since the dialog read it: what the other
  // saved is kept (the dialog shows it when opened again). Only a change the file took is made to
  // the dialog's list: one that could not be saved is told, naming the file and why, and the list
  // shows what the file holds, the fields keeping what was typed.
  //
  // "추 가": appends the fields as a live entry unless a live entry has the same serial and
  // antenna serial, in the dialog's list or in the file ("이미 같은 시리얼의 자료가 있습니다");
  // refills the list box, rewrites the file.
  void Add();
  // "수 정": the selected entry takes the fields ("자료를 먼저 선택해 주세요!" without a
  // selection); refills the list box, rewrites the file. In the file the entry is found by its texts
  // as the dialog read them, else by its serials; one no longer there is added.
  void Change();
  // "삭 제": the selected entry is deleted (nothing without a selection); refills the list box,
  // empties the five fields, rewrites the file (the entry found there as "수 정" finds it).
  void Delete();
  // "안테나고 적용": writes "ANT_HT" from AntennaHeight and hands it to sink; the dialog stays open.
  // A failed write is told, naming the file, and the height kept in Unsaved() for the window.
  void ApplyAntennaHeight(const AntennaHeightSink& sink);
  // The values given to the window that the settings file does not hold.
  const UnsavedReceiverValues& Unsaved() const { return unsaved_; }
  // FormCloseQuery: empties the list.
  void FormCloseQuery();

 private:
  void refill();
  // Saves a change of the list: change is made to the list as the file holds it now (read again
  // under the file's lock, so what other instances saved since is kept) and that list is saved;
  // change returns false when the file needs no save. True when the file holds the change (or
  // needed none); a failure is told, naming the file. The dialog's own list is left to the caller.
  bool rewrite(const std::function<bool(ReceiverList& current)>& change);

  // Writes key of "VRS_HEAD" into the user's settings file.
  // Sets the entries in the settings file's "VRS_HEAD" section with one save of the user's copy.
  SaveResult write_settings(std::span<const ProfileEntry> entries);

  Ui& ui_;
  ReceiverFiles files_;
  ShownReceiver shown_;
  bool with_antenna_height_;
  ReceiverList list_;
  ReceiverListRead last_read_ = ReceiverListRead::Missing;
  std::uint64_t revision_ = 0;
  UnsavedReceiverValues unsaved_;
};

}  // namespace quorvi
