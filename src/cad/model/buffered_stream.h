// Streams of bytes: the stream interface the model's writers work on, a memory stream and a
// stream on an open file descriptor, and TBufferedStream, the write buffer that collects many
// small pieces and hands its target one write per full buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quorvi {

enum TsgSeekOrigin : std::uint8_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TsgStream {
 public:
  virtual ~TsgStream() = default;
  // Bytes read (0 at the end, or on a failure).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Bytes taken; fewer than asked for is a failure.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // The new position; -1 when the stream cannot move there.
  virtual std::int64_t Seek(std::int64_t offset, TsgSeekOrigin origin) = 0;
};

// Bytes in memory; writing past the end extends it. `limit` (tests) makes writes beyond that many
// bytes fail.
class TsgMemoryStream : public TsgStream {
 public:
  explicit TsgMemoryStream(std::int64_t limit = -1) : limit_(limit) {}
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TsgSeekOrigin origin) override;

  const std::string& Data() const { return data_; }
  std::string& Data() { return data_; }
  std::int64_t Position() const { return pos_; }
  // How many times Write was called (the buffer hands over whole buffers).
  std::int64_t WriteCalls() const { return writeCalls_; }

 private:
  std::string data_;
  std::int64_t pos_ = 0;
  std::int64_t limit_;
  std::int64_t writeCalls_ = 0;
};

// An open file descriptor (not owned); short writes are continued, interrupted calls repeated.
class TsgFdStream : public TsgStream {
 public:
  explicit TsgFdStream(int fd) : fd_(fd) {}
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TsgSeekOrigin origin) override;
  // The system's reason (errno) for the first write or seek that failed; 0 while none has.
  int Error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// The write buffer in front of an output file. Capacity 4096, doubled until it holds the size
// asked for. A flush that the target does not take whole is a failure: Write then answers fewer
// bytes than asked, Seek answers -1 and GetFailed stays true, so that a caller never takes a file
// with lost bytes for saved. Call Flush and check it before a file counts as written: the
// destructor flushes too, but cannot report.
class TBufferedStream : public TsgStream {
 public:
  // The largest capacity a buffer is given, whatever size is asked for.
  static constexpr std::uint32_t kMaxCapacity = 1u << 30;

  TBufferedStream(TsgStream* target, std::int64_t size);
  ~TBufferedStream() override;
  TBufferedStream(const TBufferedStream&) = delete;
  TBufferedStream& operator=(const TBufferedStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Flushes, then moves the target; -1 when the flush failed or the target cannot move.
  std::int64_t Seek(std::int64_t offset, TsgSeekOrigin origin) override;

  // Hands the bytes not yet written to the target in one call; true when it took them all. The
  // buffer is empty afterwards either way.
  bool Flush();
  bool GetFailed() const { return failed_; }
  std::uint32_t GetCapacity() const { return capacity_; }

 private:
  // Before writing or moving after reads: the bytes read ahead are given back to the target.
  bool DropReadAhead();

  TsgStream* target_;                  // not owned
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::uint32_t pos_ = 0;              // current position in the buffer
  std::uint32_t mark_ = 0;             // end of the data read, or start of the data not yet written
  std::uint32_t capacity_ = 4096;
  bool failed_ = false;
};

}  // namespace quorvi
