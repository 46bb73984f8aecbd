// The receiver list file "Quorvi.RCV": any input reads as a list or a failure, never more entries
// than whole groups of ten lines; the entries read, written, read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "dialogs/receiver_list.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  ReceiverList list;
  const ReceiverListRead result = read_receiver_list(in, list);
  if (list.ReceiverCount != static_cast<std::int32_t>(list.Receivers.size())) std::abort();
  // A file cut short keeps its whole entries (shown, never written back); every other failure
  // leaves the list empty.
  if (result != ReceiverListRead::Ok && result != ReceiverListRead::BadContent && !list.Receivers.empty()) {
    std::abort();
  }
  // Each entry takes ten lines besides the two head lines.
  std::size_t lines = 0;
  for (char c : bytes) lines += c == '\n' ? 1 : 0;
  if (list.Receivers.size() * 10 > lines + 1) std::abort();
  for (const DiReciever& entry : list.Receivers) {
    if (entry.State != 0) std::abort();
  }

  std::istringstream again(receiver_list_text(list));
  ReceiverList back;
  if (read_receiver_list(again, back) != ReceiverListRead::Ok) std::abort();
  if (back.Receivers.size() != list.Receivers.size()) std::abort();
  for (std::size_t i = 0; i < list.Receivers.size(); ++i) {
    for (std::size_t t = 0; t < 10; ++t) {
      std::string expected = list.Receivers[i].Texts[t];
      for (char& c : expected) {
        if (c == '\r') c = ' ';  // a line break inside a text is written as a blank
      }
      if (back.Receivers[i].Texts[t] != expected) std::abort();
    }
  }
  return 0;
}
