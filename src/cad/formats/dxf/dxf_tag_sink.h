// Where the DXF writer's groups go. The writer knows nothing about files: it hands every group
// (a code and its value text) to a sink. The file sink formats them as the two lines of an ASCII
// DXF group; the vector sink keeps them in memory so that tests can look at (code, value) pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvi {

class TsgDXFTagSink {
 public:
  virtual ~TsgDXFTagSink() = default;
  // One group: the code line and the value line. The value is final (already in the file's code
  // page and free of line breaks).
  virtual void Tag(int code, std::string_view value) = 0;
  // A lone code line without a value line.
  virtual void Code(int code) = 0;
  // A mark for the group that the next Tag call writes; Rewrite replaces that group by one of
  // the same length (the file does not change size).
  virtual std::int64_t Mark() = 0;
  virtual void Rewrite(std::int64_t mark, int code, std::string_view value) = 0;
};

// One group as collected by the vector sink; a lone code line has no value.
struct TsgDXFTag {
  int Code = 0;
  std::optional<std::string> Value;
};

class TsgDXFVectorSink : public TsgDXFTagSink {
 public:
  void Tag(int code, std::string_view value) override { tags_.push_back({code, std::string(value)}); }
  void Code(int code) override { tags_.push_back({code, std::nullopt}); }
  std::int64_t Mark() override { return static_cast<std::int64_t>(tags_.size()); }
  void Rewrite(std::int64_t mark, int code, std::string_view value) override;

  const std::vector<TsgDXFTag>& Tags() const { return tags_; }
  void Clear() { tags_.clear(); }

 private:
  std::vector<TsgDXFTag> tags_;
};

// The text of a group as it stands in an ASCII DXF file: the code right-aligned in three
// columns ("  0", " 10", "1070"), CR LF, the value, CR LF.
std::string FormatDXFGroup(int code, std::string_view value);
std::string FormatDXFCode(int code);

class TsgFdStream;
class TBufferedStream;

// Writes groups through a write buffer of up to 1 MiB to an open file descriptor (not owned).
// Write errors raise EsgDXFWriteError naming the file (`fileName`, the name the user chose) and
// the system's reason ("Cannot write /home/x/a.dxf: No space left on device"). Finish writes out
// the buffer; making the file durable (fsync) is the save's part.
class TsgDXFFileSink : public TsgDXFTagSink {
 public:
  static constexpr std::int64_t kBufferSize = 0x100000;

  explicit TsgDXFFileSink(int fd, std::string fileName = std::string());
  ~TsgDXFFileSink() override;
  void Tag(int code, std::string_view value) override;
  void Code(int code) override;
  std::int64_t Mark() override { return position_; }
  void Rewrite(std::int64_t mark, int code, std::string_view value) override;
  void Finish();

 private:
  void Append(std::string_view bytes);
  [[noreturn]] void Fail(int error) const;

  std::string fileName_;
  std::string line_;  // the group being written
  std::unique_ptr<TsgFdStream> file_;
  std::unique_ptr<TBufferedStream> buffer_;
  std::int64_t position_ = 0;  // bytes written so far
};

}  // namespace quorvi
