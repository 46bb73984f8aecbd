/*
 * Implements the regular-file stream buffer over a POSIX descriptor, reading with pread at
 * explicit offsets so the descriptor's own file position is never used. The buffer tracks its
 * place as start_, the file offset of the buffer's first byte, plus the get pointer's distance
 * into the buffer; underflow, xsgetn and both seek overrides keep that sum equal to the offset of
 * the next byte to give. Seeks read nothing: they move the get pointer or leave an empty window at
 * the target. read_regular_file drives a buffer directly through sgetn, and RegularFileStream only
 * forwards open and sets its stream state from the outcome.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

namespace quorvi {

RegularFileBuffer::~RegularFileBuffer() { close(); }

RegularFileOpen RegularFileBuffer::open(const std::filesystem::path& path) {
  // Closing first means an open that fails leaves the buffer closed, not still holding the
  // previous file.
  close();
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; O_NOCTTY keeps a terminal
  // device from becoming the program's terminal. Both only matter for what is then refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // ENOTDIR is a path component that is not a folder, so it counts as Missing like an absent file.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? RegularFileOpen::Missing : RegularFileOpen::Failed;
  struct stat st {};
  RegularFileOpen outcome = RegularFileOpen::Opened;
  if (::fstat(fd, &st) != 0) {
    outcome = RegularFileOpen::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    outcome = RegularFileOpen::NotRegular;
  } else {
    // Reads of a regular file never wait; the flag is cleared all the same, so that no read can
    // end early with EAGAIN on a file system that would honour it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) outcome = RegularFileOpen::Failed;
  }
  // Every outcome but Opened closes the descriptor here, so nothing leaks and fd_ stays -1 from
  // the close above.
  if (outcome != RegularFileOpen::Opened) {
    ::close(fd);
    return outcome;
  }
  fd_ = fd;
  // Only a record of the size at open: reads are not bounded by it and go on until pread returns
  // 0.
  size_ = static_cast<std::uint64_t>(st.st_size);
  start_ = 0;
  // An empty get area sends the first read through underflow or xsgetn at offset 0; buffer_ memory
  // is kept for reuse.
  setg(nullptr, nullptr, nullptr);
  return RegularFileOpen::Opened;
}

void RegularFileBuffer::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  start_ = 0;
  setg(nullptr, nullptr, nullptr);
}

std::size_t RegularFileBuffer::read_at(char* to, std::size_t count, std::int64_t offset) {
  std::size_t done = 0;
  while (done < count) {
    // pread may return fewer bytes than asked, so the loop asks again at offset plus what is
    // already done.
    const ssize_t n = ::pread(fd_, to + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // The stream that called turns this into its bad state.
      throw std::ios_base::failure("read", std::error_code(errno, std::system_category()));
    }
    // A return of 0 is the end of the file, the only case where fewer than count bytes come back.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

RegularFileBuffer::int_type RegularFileBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) return traits_type::eof();
  // Every byte the stream gives was read into it first: it is not zeroed before.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(buffer_bytes_);
  // start_ must be taken before setg, since position() is computed from the old get pointers;
  // after a fully read 64 KiB block at 0 it becomes 65536.
  start_ = position();
  const std::size_t n = read_at(buffer_.get(), buffer_bytes_, start_);
  setg(buffer_.get(), buffer_.get(), buffer_.get() + n);
  // At the end of the file the window is left empty at that offset, so a later call tries pread
  // again there.
  return n == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize RegularFileBuffer::xsgetn(char_type* to, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    // Bytes already in the window are copied first so they are neither skipped nor read twice.
    const std::streamsize held = egptr() - gptr();
    if (held > 0) {
      const std::streamsize take = std::min(held, count - done);
      std::memcpy(to + done, gptr(), static_cast<std::size_t>(take));
      setg(eback(), gptr() + take, egptr());
      done += take;
      continue;
    }
    if (fd_ < 0) break;
    const auto wanted = static_cast<std::size_t>(count - done);
    // With the default 64 KiB, a remaining request of 100000 bytes goes straight into the caller's
    // memory instead of through the buffer.
    if (wanted >= buffer_bytes_) {
      const std::int64_t at = position();
      const std::size_t got = read_at(to + done, wanted, at);
      // The window is emptied at the new offset so position() equals start_ and the next read
      // continues after the copied bytes.
      start_ = at + static_cast<std::int64_t>(got);
      setg(buffer_.get(), buffer_.get(), buffer_.get());
      done += static_cast<std::streamsize>(got);
      if (got < wanted) break;  // the end of the file
      continue;
    }
    // A smaller remainder refills the window and the loop copies from it.
    if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
  }
  return done;
}

RegularFileBuffer::pos_type RegularFileBuffer::seekoff(off_type offset, std::ios_base::seekdir from,
                                                       std::ios_base::openmode which) {
  const pos_type refused(off_type(-1));
  if (fd_ < 0 || (which & std::ios_base::in) == 0) return refused;
  std::int64_t base = 0;
  if (from == std::ios_base::cur) {
    base = position();
  } else if (from == std::ios_base::end) {
    struct stat st {};
    // The end is the size now, not size_, so a file that grew since it was opened is measured at
    // its current end.
    if (::fstat(fd_, &st) != 0) return refused;
    base = static_cast<std::int64_t>(st.st_size);
  }
  std::int64_t target = 0;
  // A sum past the int64 range is refused rather than wrapped to a wrong offset.
  if (__builtin_add_overflow(base, static_cast<std::int64_t>(offset), &target)) return refused;
  return seekpos(pos_type(off_type(target)), which);
}

RegularFileBuffer::pos_type RegularFileBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
  const pos_type refused(off_type(-1));
  if (fd_ < 0 || (which & std::ios_base::in) == 0) return refused;
  const auto target = static_cast<std::int64_t>(off_type(position));
  // Targets past the end are accepted; reads there simply give end of file.
  if (target < 0) return refused;
  const std::int64_t held = egptr() - eback();
  // The bound includes one past the last held byte: with start_ 65536 and 1000 bytes held, 66000
  // puts the get pointer at 464 without a read.
  if (eback() != nullptr && target >= start_ && target <= start_ + held) {
    setg(eback(), eback() + (target - start_), egptr());  // still within the bytes read
  } else {
    start_ = target;
    // Outside the window the held bytes are dropped and the next read starts at target.
    setg(buffer_.get(), buffer_.get(), buffer_.get());
  }
  return pos_type(off_type(target));
}

RegularFileOpen RegularFileStream::open(const std::filesystem::path& path) {
  const RegularFileOpen outcome = buffer_.open(path);
  if (outcome == RegularFileOpen::Opened) {
    // Clears any failbit or eofbit left by an earlier file on this stream.
    clear();
  } else {
    setstate(std::ios_base::failbit);
  }
  return outcome;
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path, RegularFileOpen* why,
                                             std::uint64_t max_bytes) {
  std::optional<std::string> bytes;
  RegularFileBuffer file;
  RegularFileOpen outcome = file.open(path);
  if (outcome == RegularFileOpen::Opened) {
    try {
      // Checked before allocating; the max_size test also keeps the size_t cast below from
      // truncating.
      if (file.size() > max_bytes || file.size() > std::string().max_size()) throw std::length_error("file size");
      std::string whole(static_cast<std::size_t>(file.size()), '\0');
      // sgetn returns fewer bytes if the file shrank, and the resize drops the unread zero bytes.
      whole.resize(static_cast<std::size_t>(file.sgetn(whole.data(), static_cast<std::streamsize>(whole.size()))));
      // A file that grew since it was opened is read to its end, within the same limit.
      char piece[8192];
      for (std::streamsize n; (n = file.sgetn(piece, sizeof piece)) > 0;) {
        // The limit uses the bytes actually held, which may be fewer than the size at open.
        if (whole.size() + static_cast<std::uint64_t>(n) > max_bytes) throw std::length_error("file size");
        whole.append(piece, static_cast<std::size_t>(n));
      }
      bytes = std::move(whole);
    } catch (const std::ios_base::failure&) {
      outcome = RegularFileOpen::Failed;
    } catch (const std::bad_alloc&) {
      outcome = RegularFileOpen::Failed;
    } catch (const std::length_error&) {
      outcome = RegularFileOpen::Failed;
    }
  }
  if (why != nullptr) *why = outcome;
  return bytes;
}

}  // namespace quorvi
