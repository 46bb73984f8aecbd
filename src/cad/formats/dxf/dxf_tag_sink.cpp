/*
 * Implements the two sinks from the header. The vector sink stores each group as an entry and
 * rewrites it by index. The file sink builds each group's text, a padded code line and a value
 * line each ending in CR LF, in one reused string. It pushes that string through a buffered stream
 * over the descriptor and counts the bytes in position_, so Mark is the byte offset of the next
 * group. Rewrite seeks back and overwrites bytes in place, and Finish flushes the buffer. Every
 * write failure ends in Fail, which throws with the file name and the system's reason.
 */
#include "cad/formats/dxf/dxf_tag_sink.h"

#include <charconv>
#include <cstring>
#include <string>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/buffered_stream.h"

namespace quorvi {

void TsgDXFVectorSink::Rewrite(std::int64_t mark, int code, std::string_view value) {
  // For the vector sink a mark is an index into tags_. An index outside the collected groups
  // throws.
  if (mark < 0 || mark >= static_cast<std::int64_t>(tags_.size()))
    throw EsgDXFWriteError("DXF group to rewrite is not there");
  tags_[static_cast<std::size_t>(mark)] = {code, std::string(value)};
}

namespace {

// The code line "%3d" CR LF, appended.
void AppendCodeLine(std::string& out, int code) {
  char digits[16];
  // Any int fits in 16 characters, so to_chars cannot fail here. Codes of one or two characters
  // are padded on the left to three columns: -5 becomes " -5". Longer codes are written as they
  // are.
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, code);
  (void)ec;
  const auto n = static_cast<std::size_t>(end - digits);
  if (n < 3) out.append(3 - n, ' ');
  out.append(digits, n);
  out += "\r\n";
}

}  // namespace

std::string FormatDXFCode(int code) {
  std::string line;
  AppendCodeLine(line, code);
  return line;
}

std::string FormatDXFGroup(int code, std::string_view value) {
  std::string text = FormatDXFCode(code);
  text.append(value);
  text += "\r\n";
  return text;
}

TsgDXFFileSink::TsgDXFFileSink(int fd, std::string fileName)
    : fileName_(std::move(fileName)),
      file_(std::make_unique<TsgFdStream>(fd)),
      buffer_(std::make_unique<TBufferedStream>(file_.get(), kBufferSize)) {}

void TsgDXFFileSink::Fail(int error) const {
  // With no error given, the stream's own error is used. If that is also 0, the reason given is a
  // short write.
  if (error == 0) error = file_->Error();
  const std::string reason = error != 0 ? std::strerror(error) : "the file did not take every byte";
  if (fileName_.empty()) throw EsgDXFWriteError("DXF write failed: " + reason, error);
  throw EsgDXFWriteError("Cannot write " + fileName_ + ": " + reason, error);
}

TsgDXFFileSink::~TsgDXFFileSink() = default;

void TsgDXFFileSink::Tag(int code, std::string_view value) {
  // One buffer for the group's two lines, kept between groups: no allocation per group.
  line_.clear();
  AppendCodeLine(line_, code);
  line_.append(value);
  line_ += "\r\n";
  Append(line_);
}

void TsgDXFFileSink::Code(int code) {
  line_.clear();
  AppendCodeLine(line_, code);
  Append(line_);
}

void TsgDXFFileSink::Append(std::string_view bytes) {
  const auto n = static_cast<std::int64_t>(bytes.size());
  // A short write counts as a failure. position_ grows only after a full write, so Mark stays the
  // offset of bytes already accepted.
  if (buffer_->Write(bytes.data(), n) != n) Fail(0);
  position_ += n;
}

void TsgDXFFileSink::Rewrite(std::int64_t mark, int code, std::string_view value) {
  const std::string text = FormatDXFGroup(code, value);
  const auto n = static_cast<std::int64_t>(text.size());
  // The check only requires the new text to end within the bytes written so far. position_ is left
  // unchanged, so later Marks still point at the end of the file.
  if (mark < 0 || mark + n > position_) throw EsgDXFWriteError("DXF group to rewrite is not there");
  if (buffer_->Seek(mark, soBeginning) != mark || buffer_->Write(text.data(), n) != n) Fail(0);
}

void TsgDXFFileSink::Finish() {
  // Throws both when the flush fails and when the buffer has recorded an earlier failure.
  if (!buffer_->Flush() || buffer_->GetFailed()) Fail(0);
}

}  // namespace quorvi
