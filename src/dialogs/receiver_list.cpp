#include "dialogs/receiver_list.h"

#include "platform/codepage.h"
#include "platform/file_save.h"
#include "platform/numbers.h"
#include "platform/regular_file.h"
#include "platform/window_messages.h"
#include "survey/survey_status.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFirstLine = "QUORVI Reciever LIST 1.1";
constexpr std::string_view kEndLine = "END";
constexpr std::size_t kLinesPerEntry = std::tuple_size_v<decltype(DiReciever::Texts)>;
// What a list that ends early lacks, as its message names it (UTF-8): the entries, or a line of
// one entry ("수신기 3의 10줄 중 1번째 줄").
constexpr std::string_view kDueEntries = "수신기 목록";
constexpr std::string_view kDueEntry = "수신기";

// The next line without its line end (a CR before the LF dropped); false at the end.
bool next_line(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The entry count of line 2: blanks, an optional sign and at least one digit; none otherwise.
std::optional<std::int32_t> entry_count(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  if (i == line.size() || line[i] < '0' || line[i] > '9') return std::nullopt;
  return read_int(line);
}

std::string read_failed_headline() { return window_message(WindowMessage::ReceiverListReadFailed); }

// A text as one line of the file.
void append_line(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.append(text);
  for (std::size_t i = start; i < out.size(); ++i) {
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  }
  out.append("\r\n");
}

}  // namespace

fs::path receiver_list_path(const fs::path& program_dir) {
  return program_dir / std::string(kReceiverListFileName);
}

ReceiverListRead read_receiver_list(std::istream& in, ReceiverList& list, ReadResult* fault) {
  list.Clear();
  int line_number = 0;
  const auto failed = [&](ReceiverListRead result, ReadProblem problem, bool at_line, std::string_view detail = {}) {
    if (fault) {
      fault->line = at_line ? line_number : 0;
      fault->problem = in.bad() ? ReadProblem::ReadError : problem;
      fault->detail.assign(detail);
    }
    return result;
  };
  std::string line;
  if (!next_line(in, line)) {
    return in.bad() ? failed(ReceiverListRead::BadContent, ReadProblem::ReadError, false)
                    : failed(ReceiverListRead::BadHeader, ReadProblem::WrongFirstLine, false, kFirstLine);
  }
  ++line_number;
  if (!ascii_iequal(line, kFirstLine)) {
    return failed(ReceiverListRead::BadHeader, ReadProblem::WrongFirstLine, true, kFirstLine);
  }
  if (!next_line(in, line)) {
    return failed(ReceiverListRead::BadContent, ReadProblem::EndedInside, true, cp949(kDueEntries));
  }
  ++line_number;
  const std::optional<std::int32_t> count = entry_count(line);
  if (!count || *count < 0) return failed(ReceiverListRead::BadContent, ReadProblem::BadCount, true);

  // The count only bounds the loop: the entries end where the file does, so a count larger than
  // the file never makes entries of lines that are not there, nor reserves room for them.
  ReceiverListRead result = ReceiverListRead::Ok;
  for (std::int32_t k = 0; k < *count; ++k) {
    DiReciever entry;
    std::size_t taken = 0;
    while (taken < kLinesPerEntry && next_line(in, entry.Texts[taken])) ++taken;
    line_number += static_cast<int>(taken);
    if (in.bad()) {
      list.Clear();
      return failed(ReceiverListRead::BadContent, ReadProblem::ReadError, false);
    }
    if (taken < kLinesPerEntry) {
      // The file ends before the count's entries. A lone "END" line there is the trailer of a list
      // whose count is too large: every entry before it is whole. Without it the file was cut
      // short, inside an entry or between two, and what it held past the cut is unknown: the
      // whole entries are kept to be shown, but the read failed, so the file is never rewritten
      // from them. Inside a whole group every line is a text, even one that reads "END".
      if (taken != 1 || entry.Texts[0] != kEndLine) {
        result = failed(ReceiverListRead::BadContent, ReadProblem::EndedInside, true,
                        cp949(record_line_due(kDueEntry, k + 1, kLinesPerEntry, taken)));
        if (fault) {
          fault->kept = KeptRecords{};
          fault->kept->receivers = static_cast<std::int32_t>(list.Receivers.size());
        }
      }
      break;
    }
    list.Receivers.push_back(std::move(entry));
  }
  list.ReceiverCount = static_cast<std::int32_t>(list.Receivers.size());
  return result;
}

ReceiverListRead read_receiver_list_file(const fs::path& path, ReceiverList& list, ReadResult* fault) {
  list.Clear();
  RegularFileStream in;
  const RegularFileOpen open = in.open(path);
  switch (open) {
    case RegularFileOpen::Opened:
      return read_receiver_list(in, list, fault);
    case RegularFileOpen::Missing:
      return ReceiverListRead::Missing;
    case RegularFileOpen::NotRegular:
    case RegularFileOpen::Failed:
      break;
  }
  if (fault) fault->problem = open_problem(open);
  return ReceiverListRead::OpenFailed;
}

ReceiverListRead ReadReceiverList(const fs::path& path, ReceiverList& list, Ui& ui) {
  ReadResult fault;
  const ReceiverListRead result = read_receiver_list_file(path, list, &fault);
  const std::string path_text = from_utf8(path.string());
  switch (result) {
    case ReceiverListRead::Ok:
    case ReceiverListRead::Missing:
      break;
    case ReceiverListRead::OpenFailed:
    case ReceiverListRead::BadHeader:
      ui.warn(read_failed_message(path_text, read_failed_headline(), fault));
      break;
    case ReceiverListRead::BadContent:
      // The general reading failure shares its code with the project files' messages.
      ui.warn(read_failed_message(path_text, status_message(SurveyStatus::CadastralLoadBadContent), fault));
      break;
  }
  return result;
}

std::string receiver_list_text(const ReceiverList& list) {
  std::size_t live = 0;
  for (const DiReciever& entry : list.Receivers) live += entry.State == 0 ? 1 : 0;
  std::string out;
  append_line(out, kFirstLine);
  append_line(out, format_int(static_cast<std::int64_t>(live)));
  for (const DiReciever& entry : list.Receivers) {
    if (entry.State != 0) continue;
    for (const std::string& text : entry.Texts) append_line(out, text);
  }
  append_line(out, kEndLine);
  return out;
}

std::string receiver_list_write_failed_message(const fs::path& path, int system_error) {
  return window_message_text(WindowMessage::ReceiverListWriteFailed, from_utf8(path.string()),
                             save_error_reason(system_error));
}

SaveResult save_receiver_list(const fs::path& path, const ReceiverList& list) {
  return save_atomically_with_reason(path, receiver_list_text(list));
}

bool WriteReceiverList(const fs::path& path, const ReceiverList& list, Ui& ui) {
  const SaveResult saved = save_receiver_list(path, list);
  if (saved.Outcome == SaveOutcome::Saved) return true;
  ui.warn(receiver_list_write_failed_message(path, saved.Error));
  return false;
}

std::string receiver_view(const DiReciever& entry) { return entry.Texts[0] + " [ " + entry.Texts[1] + " ]"; }

std::vector<std::string> receiver_views(const ReceiverList& list) {
  std::vector<std::string> views;
  for (const DiReciever& entry : list.Receivers) {
    if (entry.State == 0) views.push_back(receiver_view(entry));
  }
  return views;
}

std::optional<std::size_t> receiver_at_position(const ReceiverList& list, std::size_t position) {
  std::size_t live = 0;
  for (std::size_t i = 0; i < list.Receivers.size(); ++i) {
    if (list.Receivers[i].State != 0) continue;
    if (live == position) return i;
    ++live;
  }
  return std::nullopt;
}

std::optional<std::size_t> position_of_receiver(const ReceiverList& list, std::size_t index) {
  if (index >= list.Receivers.size() || list.Receivers[index].State != 0) return std::nullopt;
  std::size_t live = 0;
  for (std::size_t i = 0; i < index; ++i) live += list.Receivers[i].State == 0 ? 1 : 0;
  return live;
}

}  // namespace quorvi
