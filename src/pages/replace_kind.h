// Replacing a data kind's work with what a file holds: the one rule of every command that reads a
// survey file or opens a project file, whatever the kind.
//
// The file is chosen first, so a cancelled dialog costs no question. Where the kind holds data or
// unsaved changes the replace would lose, the question then names them, with the file in front of
// the user; a change the replace keeps (a limit or the receiver a survey file read leaves on the
// page) is no reason to ask;
// No ends the command. The file is read into a set of the command's own: a read that hands back
// nothing (the reader has told why) leaves the kind, its pages and its marks as they were. What was
// read, whole or as far as the reader took it, then takes the kind's place: the kind is cleared,
// the new set moved in, the project named after the file, the pages shown, and the kind marked as
// holding nothing unsaved, since it holds what a file holds.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace quorvi {

// What a kind holds that a replace would lose: a file's data, and the changes its project file would
// keep that are not saved and that the replace removes (UnsavedChange bits).
struct KindWork {
  bool data = false;
  unsigned lost = 0;
};

// The steps of one command, in the order ReplaceKind takes them. Every step must be set except
// wait, which may be empty.
struct KindReplacement {
  std::function<std::optional<std::filesystem::path>()> choose_file;  // none: cancelled
  std::function<KindWork()> work;                                     // what the kind holds now
  // Asked only where the kind holds data or changes the replace loses; the question names which.
  // True on Yes.
  std::function<bool(KindWork)> ask;
  std::function<void()> wait;  // the wait panel, from the read to the command's end
  // Reads the file into the command's own set; true when it hands back something to take.
  std::function<bool(const std::filesystem::path&)> read;
  std::function<void()> clear;    // the kind emptied, as ClearDataSets does
  std::function<void()> move_in;  // the set read takes the kind's place
  std::function<void(const std::filesystem::path&)> name;  // the kind's path and project name
  std::function<void()> show;  // the kind's pages from the new data
  std::function<void()> mark_saved;
};

// Runs the steps. The file that took the kind's place; none when the dialog was cancelled, the
// user said No, or the read handed back nothing.
std::optional<std::filesystem::path> ReplaceKind(const KindReplacement& steps);

}  // namespace quorvi
