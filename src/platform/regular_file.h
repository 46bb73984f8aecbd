// Reading a file that must be a regular file: a measurement or project file, the settings file,
// the receiver list, a drawing, a picture. The file is opened without waiting and judged by the
// descriptor that is then read, never by its name looked up a second time. Whatever else stands
// at the path is refused at once, even when it was put there a moment after some earlier look: a
// FIFO (an open would wait for a writer that may never come, and the window with it), a device
// (/dev/zero reads without end), a folder (it would read as an empty file), a socket.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

namespace quorvi {

// How opening a file for reading ended.
enum class [[nodiscard]] RegularFileOpen {
  Opened,
  Missing,     // nothing at the path, or a folder on the way is missing
  NotRegular,  // a folder, FIFO, device or socket stands at the path
  Failed,      // the system refused the open (permission, too many open files, …)
};

// A stream buffer that reads and seeks in one regular file; it owns the descriptor. A failure of
// the system while reading makes the stream bad (never a quiet end of the file).
class RegularFileBuffer final : public std::streambuf {
 public:
  // Bytes read from the descriptor at a time, unless a stream asks for fewer: a read of as many or
  // more goes straight to the caller's memory.
  static constexpr std::size_t kDefaultBufferBytes = 64 * 1024;

  explicit RegularFileBuffer(std::size_t buffer_bytes = kDefaultBufferBytes)
      : buffer_bytes_(buffer_bytes > 0 ? buffer_bytes : 1) {}
  ~RegularFileBuffer() override;
  RegularFileBuffer(const RegularFileBuffer&) = delete;
  RegularFileBuffer& operator=(const RegularFileBuffer&) = delete;

  // Opens path for reading (an open file is closed first).
  RegularFileOpen open(const std::filesystem::path& path);
  void close();
  bool is_open() const { return fd_ >= 0; }
  // The size of the file when it was opened.
  std::uint64_t size() const { return size_; }

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char_type* to, std::streamsize count) override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  // The file offset of the next byte the stream gives.
  std::int64_t position() const { return start_ + (gptr() - eback()); }
  // Reads up to count bytes at offset into to; fewer only at the end of the file.
  std::size_t read_at(char* to, std::size_t count, std::int64_t offset);

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::size_t buffer_bytes_;
  std::unique_ptr<char[]> buffer_;  // made at the first read that needs it
  std::int64_t start_ = 0;  // the file offset of the buffer's first byte
};

// An input stream over a regular file.
class RegularFileStream final : public std::istream {
 public:
  // A stream that reads its file in large blocks (a drawing, read whole at once) needs only a
  // small buffer for what it reads before.
  explicit RegularFileStream(std::size_t buffer_bytes = RegularFileBuffer::kDefaultBufferBytes)
      : std::istream(&buffer_), buffer_(buffer_bytes) {}

  // Opens path for reading; on any other outcome than Opened the stream holds nothing and fails.
  RegularFileOpen open(const std::filesystem::path& path);
  bool is_open() const { return buffer_.is_open(); }
  std::uint64_t size() const { return buffer_.size(); }

 private:
  RegularFileBuffer buffer_;
};

// The whole of a regular file, or nothing when it cannot be opened (why tells the outcome of the
// open; Failed also for a file larger than max_bytes, refused before it is read, and for a read
// that fails part-way).
std::optional<std::string> read_regular_file(const std::filesystem::path& path, RegularFileOpen* why = nullptr,
                                             std::uint64_t max_bytes = std::numeric_limits<std::uint64_t>::max());

}  // namespace quorvi
