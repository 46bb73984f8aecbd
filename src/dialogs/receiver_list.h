// The receiver list: the office's GNSS receivers and antennas, kept in "Quorvi.RCV" in the program
// folder so that the receiver header of the VRS record can be picked instead of typed.
//
// The file is CP949 text with CR LF after every line, the last included:
//   QUORVI Reciever LIST 1.1      (the spelling is the format's)
//   <number of entries>
//   ten lines per entry: DiReciever::Texts 0 … 9 (an empty text is an empty line)
//   END
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_save.h"
#include "platform/ui.h"
#include "survey/survey_status.h"

namespace quorvi {

// One receiver with its antenna.
struct DiReciever {
  std::int32_t State = 0;  // 0 live, -1 deleted (kept in memory, never written)
  // 0 receiver maker and model, 1 receiver serial number, 2 antenna maker and model, 3 firmware
  // version, 4 antenna serial number; 5 to 9 always empty.
  std::array<std::string, 10> Texts;

  void Clear() { *this = DiReciever{}; }
  bool operator==(const DiReciever&) const = default;
};

// The list a receiver dialog works on; ReceiverCount counts the deleted entries too.
struct ReceiverList {
  std::vector<DiReciever> Receivers;
  std::int32_t ReceiverCount = 0;

  void Clear() {
    Receivers.clear();
    ReceiverCount = 0;
  }
};

// The file's name in the program folder, and its path.
inline constexpr std::string_view kReceiverListFileName = "Quorvi.RCV";
std::filesystem::path receiver_list_path(const std::filesystem::path& program_dir);

// How a read ended.
enum class [[nodiscard]] ReceiverListRead {
  Ok,          // read (possibly no entries)
  Missing,     // no file: an empty list, nothing shown
  OpenFailed,  // the path cannot be opened or is no regular file: "… 읽기 실패 [B0001]"
  BadHeader,   // the first line is missing or wrong: "… 읽기 실패 [B0001]"
  BadContent,  // the count line is missing, no number or negative; the file ends before the
               // count's entries without an "END" line (cut short); or the stream failed: [A0022]
};

// True for the outcomes after which the file holds a list the program could not read: writing
// over it would replace entries the user still has with the few typed since.
inline bool read_failed(ReceiverListRead result) {
  return result != ReceiverListRead::Ok && result != ReceiverListRead::Missing;
}

// Reads the list from a stream into list (emptied first); shows nothing. Up to the count's number
// of whole entries of ten lines are read, each appended live; ReceiverCount := the list's size.
// The file's end may end the entries early only at an "END" line; anywhere else (inside an entry,
// or between two without "END") the file was cut short: BadContent, with the whole entries before
// the cut kept in list. On any other failure the list is empty.
// fault, when given, learns where and why a failed read failed (the line, 0 when the file ended
// where more was due, and the problem) and how many entries a cut-short read kept.
ReceiverListRead read_receiver_list(std::istream& in, ReceiverList& list, ReadResult* fault = nullptr);

// Reads the file at path into list as read_receiver_list does, showing nothing: Missing for no
// file, OpenFailed (fault->problem saying why) for one that cannot be opened or is no regular file.
ReceiverListRead read_receiver_list_file(const std::filesystem::path& path, ReceiverList& list,
                                         ReadResult* fault = nullptr);

// ReadReceiverList: reads the file at path into list and shows the failure's message on ui
// (caption "주의"): the path, a blank line, "수신기 정보 파일 읽기 실패 [B0001]" or "자료 파일 열기
// 실패 [A0022]", then the line and what was wrong there, and how many entries were kept.
ReceiverListRead ReadReceiverList(const std::filesystem::path& path, ReceiverList& list, Ui& ui);

// The file's bytes for the live entries of list, in list order. A CR or LF inside a text is
// written as a blank, so a text never becomes two lines.
std::string receiver_list_text(const ReceiverList& list);

// Replaces the file at path with the live entries of list (receiver_list_text) through the safe
// save, showing nothing; the system's reason of a failure.
SaveResult save_receiver_list(const std::filesystem::path& path, const ReceiverList& list);

// WriteReceiverList: replaces the file at path with the live entries, through a temporary file
// beside it renamed over it once complete, so a failure leaves the previous file as it was. On
// failure shows receiver_list_write_failed_message (caption "주의") and returns false; nothing is
// shown on success.
bool WriteReceiverList(const std::filesystem::path& path, const ReceiverList& list, Ui& ui);

// The message shown when the file at path cannot be written: the path, a blank line and
// "수신기 정보 파일 쓰기 실패 [B0001]", as the settings file's failed saves name that file, and
// on the next line the reason (save_error_text) when the save gave one.
std::string receiver_list_write_failed_message(const std::filesystem::path& path, int system_error = 0);

// The list-box view of an entry: text 0 + " [ " + text 1 + " ]".
std::string receiver_view(const DiReciever& entry);

// The list box shows the live entries in list order: position p is the live entry with p live
// entries before it. The views of the live entries, the index in Receivers of a position, and the
// position of an index (none for a position past the live entries or a deleted entry).
std::vector<std::string> receiver_views(const ReceiverList& list);
std::optional<std::size_t> receiver_at_position(const ReceiverList& list, std::size_t position);
std::optional<std::size_t> position_of_receiver(const ReceiverList& list, std::size_t index);

}  // namespace quorvi
