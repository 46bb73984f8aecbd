#include "cad/formats/dxf/dxf_tag_sink.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "cad/formats/dxf/dxf_writer.h"

namespace quorvi {

void TsgDXFVectorSink::Rewrite(std::int64_t mark, int code, std::string_view value) {
  if (mark < 0 || mark >= static_cast<std::int64_t>(tags_.size()))
    throw EsgDXFWriteError("DXF group to rewrite is not there");
  tags_[static_cast<std::size_t>(mark)] = {code, std::string(value)};
}

std::string FormatDXFCode(int code) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, code);
  (void)ec;
  std::string line(digits, end);
  if (line.size() < 3) line.insert(0, 3 - line.size(), ' ');
  line += "\r\n";
  return line;
}

std::string FormatDXFGroup(int code, std::string_view value) {
  std::string text = FormatDXFCode(code);
  text.append(value);
  text += "\r\n";
  return text;
}

TsgDXFFileSink::TsgDXFFileSink(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

void TsgDXFFileSink::Tag(int code, std::string_view value) { Append(FormatDXFGroup(code, value)); }

void TsgDXFFileSink::Code(int code) { Append(FormatDXFCode(code)); }

void TsgDXFFileSink::Append(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  buffer_.append(bytes);
}

void TsgDXFFileSink::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EsgDXFWriteError(std::string("DXF write failed: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  written_ += static_cast<std::int64_t>(buffer_.size());
  buffer_.clear();
}

void TsgDXFFileSink::Rewrite(std::int64_t mark, int code, std::string_view value) {
  const std::string text = FormatDXFGroup(code, value);
  if (mark >= written_) {
    // Still in the buffer.
    const auto at = static_cast<std::size_t>(mark - written_);
    if (at + text.size() > buffer_.size()) throw EsgDXFWriteError("DXF group to rewrite is not there");
    buffer_.replace(at, text.size(), text);
    return;
  }
  Flush();
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(mark) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EsgDXFWriteError(std::string("DXF write failed: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
}

void TsgDXFFileSink::Finish() {
  Flush();
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
    throw EsgDXFWriteError(std::string("DXF write failed: ") + std::strerror(errno));
}

}  // namespace quorvi
