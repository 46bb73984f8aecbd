/*
 * Implements three byte streams behind one Read/Write/Seek interface: a growable string in memory,
 * a loop over POSIX read, write and lseek on a descriptor, and a buffer in front of any other
 * stream. TBufferedStream keeps two indexes into one array. After a refill, the bytes from pos_ to
 * mark_ have been read from the target but not yet consumed; while writing, the bytes from mark_
 * to pos_ wait to be handed over. Before writing or seeking, unread bytes are given back to the
 * target by a backward seek, and before a refill or seek, pending writes are flushed. Once the
 * buffer is empty, the target's position is this stream's position.
 */
#include "cad/model/buffered_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace quorvi {

// ---------------------------------------------------------------------------------------------
// TsgMemoryStream

std::int64_t TsgMemoryStream::Read(void* buffer, std::int64_t count) {
  // Nothing is read at or past the end, which a seek may leave pos_ beyond; otherwise as many
  // bytes as remain are read. E.g. size 10, pos_ 8 and count 5 copy 2.
  if (buffer == nullptr || count <= 0 || pos_ >= static_cast<std::int64_t>(data_.size())) return 0;
  const std::int64_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(data_.size()) - pos_);
  std::memcpy(buffer, data_.data() + pos_, static_cast<std::size_t>(n));
  pos_ += n;
  return n;
}

std::int64_t TsgMemoryStream::Write(const void* buffer, std::int64_t count) {
  // This is counted before the checks, so a rejected call still shows in WriteCalls.
  ++writeCalls_;
  if (buffer == nullptr || count <= 0) return 0;
  std::int64_t n = count;
  // With a limit, only the bytes below it are taken, and the count never goes negative: limit 10,
  // pos_ 8 and count 5 write 2, while pos_ 12 writes 0.
  if (limit_ >= 0) n = std::max<std::int64_t>(0, std::min(n, limit_ - pos_));
  if (n == 0) return 0;
  const std::size_t end = static_cast<std::size_t>(pos_ + n);
  // After a seek past the end this grows the string, and std::string::resize fills the gap with
  // zero bytes.
  if (data_.size() < end) data_.resize(end);
  std::memcpy(data_.data() + pos_, buffer, static_cast<std::size_t>(n));
  pos_ += n;
  return n;
}

std::int64_t TsgMemoryStream::Seek(std::int64_t offset, TsgSeekOrigin origin) {
  std::int64_t from = 0;
  if (origin == soCurrent) from = pos_;
  if (origin == soEnd) from = static_cast<std::int64_t>(data_.size());
  // A result that would overflow int64 or fall before 0 is refused. A position past the end is
  // accepted and only grows the data on the next write.
  if ((offset > 0 && from > std::numeric_limits<std::int64_t>::max() - offset) || from + offset < 0) return -1;
  pos_ = from + offset;
  return pos_;
}

// ---------------------------------------------------------------------------------------------
// TsgFdStream

std::int64_t TsgFdStream::Read(void* buffer, std::int64_t count) {
  if (buffer == nullptr || count <= 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, static_cast<std::size_t>(count));
    if (n >= 0) return n;
    // Only EINTR is retried; any other failure answers 0, the same as the end of the file.
    if (errno != EINTR) return 0;
  }
}

std::int64_t TsgFdStream::Write(const void* buffer, std::int64_t count) {
  if (buffer == nullptr || count <= 0) return 0;
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error_ == 0) error_ = n < 0 ? errno : EIO;  // a write that takes nothing is a failure too
      break;
    }
    done += n;
  }
  // After a failure, done is below count; a first errno already kept in error_ is not replaced.
  return done;
}

std::int64_t TsgFdStream::Seek(std::int64_t offset, TsgSeekOrigin origin) {
  const int whence = origin == soCurrent ? SEEK_CUR : origin == soEnd ? SEEK_END : SEEK_SET;
  const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  // Like Write, this keeps only the first failure in the shared error_.
  if (r < 0 && error_ == 0) error_ = errno;
  return r < 0 ? -1 : static_cast<std::int64_t>(r);
}

// ---------------------------------------------------------------------------------------------
// TBufferedStream

TBufferedStream::TBufferedStream(TsgStream* target, std::int64_t size) : target_(target) {
  while (static_cast<std::int64_t>(capacity_) < size && capacity_ < kMaxCapacity) capacity_ *= 2;
  // Not zero-filled: only bytes written into it are ever read from it, and a large buffer left
  // untouched costs no memory (a small file touches only the pages it fills).
  buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
}

TBufferedStream::~TBufferedStream() { Flush(); }

bool TBufferedStream::Flush() {
  bool ok = true;
  // Only a write leaves pos_ beyond mark_; after reads pos_ <= mark_, and nothing is handed over.
  if (pos_ > mark_) {
    const std::int64_t n = static_cast<std::int64_t>(pos_ - mark_);
    ok = target_ != nullptr && target_->Write(buffer_.get() + mark_, n) == n;
  }
  // The buffer is emptied even when the target refused bytes. Those bytes are dropped, and failed_
  // stays set from then on.
  pos_ = 0;
  mark_ = 0;
  if (!ok) failed_ = true;
  return ok;
}

bool TBufferedStream::DropReadAhead() {
  // Nothing is left unread, either while writing or once every read-ahead byte was consumed, so
  // the target already stands at this stream's position.
  if (pos_ >= mark_) return true;
  // The target stands after the bytes read ahead: it is moved back to where this stream is.
  const std::int64_t ahead = static_cast<std::int64_t>(mark_ - pos_);
  pos_ = 0;
  mark_ = 0;
  if (target_ == nullptr || target_->Seek(-ahead, soCurrent) < 0) {
    failed_ = true;
    return false;
  }
  return true;
}

std::int64_t TBufferedStream::Write(const void* buffer, std::int64_t count) {
  if (buffer == nullptr || count <= 0) return 0;
  if (!DropReadAhead()) return 0;
  const auto* src = static_cast<const std::uint8_t*>(buffer);
  std::int64_t taken = 0;
  while (taken < count) {
    // A full buffer is handed over before more is copied; if that fails, the short count tells the
    // caller. E.g. capacity 4096, pos_ 4000 and 200 bytes: 96 are copied, the buffer is flushed,
    // then 104 more are copied.
    if (pos_ >= capacity_ && !Flush()) break;
    const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(capacity_ - pos_, count - taken));
    std::memcpy(buffer_.get() + pos_, src + taken, n);
    pos_ += n;
    taken += n;
  }
  return taken;
}

std::int64_t TBufferedStream::Read(void* buffer, std::int64_t count) {
  if (buffer == nullptr || count <= 0) return 0;
  auto* dst = static_cast<std::uint8_t*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    if (pos_ >= mark_) {
      // Flush hands over any pending writes and sets pos_ and mark_ to 0, so the refill lands at
      // the buffer's start with the target in step.
      if (!Flush() || target_ == nullptr) break;
      const std::int64_t got = target_->Read(buffer_.get(), capacity_);
      if (got <= 0) break;
      // The min keeps mark_ inside the buffer even if the target reports more than it was asked
      // for.
      mark_ = static_cast<std::uint32_t>(std::min<std::int64_t>(got, capacity_));
    }
    dst[done++] = buffer_[pos_++];
  }
  return done;
}

std::int64_t TBufferedStream::Seek(std::int64_t offset, TsgSeekOrigin origin) {
  // Giving back read-ahead bytes and flushing leave the target at this stream's logical position,
  // so a soCurrent offset counts from the right place.
  if (!DropReadAhead() || !Flush() || target_ == nullptr) return -1;
  return target_->Seek(offset, origin);
}

}  // namespace quorvi
