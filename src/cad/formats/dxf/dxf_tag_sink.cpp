#include "cad/formats/dxf/dxf_tag_sink.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/buffered_stream.h"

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

TsgDXFFileSink::TsgDXFFileSink(int fd)
    : fd_(fd), file_(std::make_unique<TsgFdStream>(fd)), buffer_(std::make_unique<TBufferedStream>(file_.get(), kBufferSize)) {}

TsgDXFFileSink::~TsgDXFFileSink() = default;

void TsgDXFFileSink::Tag(int code, std::string_view value) { Append(FormatDXFGroup(code, value)); }

void TsgDXFFileSink::Code(int code) { Append(FormatDXFCode(code)); }

void TsgDXFFileSink::Append(std::string_view bytes) {
  const auto n = static_cast<std::int64_t>(bytes.size());
  if (buffer_->Write(bytes.data(), n) != n) throw EsgDXFWriteError("DXF write failed");
  position_ += n;
}

void TsgDXFFileSink::Rewrite(std::int64_t mark, int code, std::string_view value) {
  const std::string text = FormatDXFGroup(code, value);
  const auto n = static_cast<std::int64_t>(text.size());
  if (mark < 0 || mark + n > position_) throw EsgDXFWriteError("DXF group to rewrite is not there");
  if (buffer_->Seek(mark, soBeginning) != mark || buffer_->Write(text.data(), n) != n)
    throw EsgDXFWriteError("DXF write failed");
}

void TsgDXFFileSink::Finish() {
  if (!buffer_->Flush() || buffer_->GetFailed()) throw EsgDXFWriteError("DXF write failed");
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
    throw EsgDXFWriteError(std::string("DXF write failed: ") + std::strerror(errno));
}

}  // namespace quorvi
