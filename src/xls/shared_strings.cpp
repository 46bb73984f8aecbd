#include "xls/shared_strings.h"

#include <algorithm>

#include "xls/record.h"
#include "xls/unicode_string.h"

namespace quorvi::xls {

StringPool::StringPool() : index_(0, Hash{this}, Equal{this}) {}

std::uint32_t StringPool::intern(std::u16string_view text) {
  if (auto it = index_.find(text); it != index_.end()) return *it;
  const auto id = static_cast<std::uint32_t>(spans_.size());
  spans_.push_back({chars_.size(), static_cast<std::uint32_t>(text.size())});
  chars_.append(text);
  index_.insert(id);
  return id;
}

std::u16string_view StringPool::get(std::uint32_t id) const {
  const Span& s = spans_[id];
  return std::u16string_view(chars_).substr(s.offset, s.length);
}

namespace {

// Fills SST and CONTINUE records, each holding at most kMaxRecordData bytes of data.
class SstWriter {
 public:
  SstWriter(ByteSink& out, std::size_t stream_offset) : out_(out), base_(stream_offset) {}

  void begin(std::uint32_t total, std::uint32_t unique) {
    start_record(rec::kSst);
    out_.u32(total);
    out_.u32(unique);
  }

  // Writes one text; returns its absolute stream position and its offset in its record
  // (counted from the record header), for EXTSST.
  std::pair<std::size_t, std::size_t> text(std::u16string_view s) {
    const bool compressed = fits_compressed(s);
    const std::size_t unit = compressed ? 1 : 2;
    // The count and flags, and the first character, start in one record.
    const std::size_t head = 3 + (s.empty() ? 0 : unit);
    if (room() < head) start_record(rec::kContinue);
    const std::size_t pos = out_.size();
    const std::pair<std::size_t, std::size_t> where{base_ + pos, pos - record_start_};
    out_.u16(static_cast<std::uint16_t>(s.size()));
    out_.u8(compressed ? 0x00 : 0x01);
    std::size_t done = 0;
    while (true) {
      const std::size_t fit = std::min(s.size() - done, room() / unit);
      put_chars(out_, s.substr(done, fit), compressed);
      done += fit;
      if (done == s.size()) break;
      start_record(rec::kContinue);
      out_.u8(compressed ? 0x00 : 0x01);  // a continued text resumes with its flags
    }
    return where;
  }

  void end() { close_record(); }

 private:
  std::size_t room() const { return kMaxRecordData - (out_.size() - record_start_ - 4); }

  void start_record(std::uint16_t id) {
    close_record();
    record_start_ = out_.size();
    record_header(out_, id, 0);
    open_ = true;
  }

  void close_record() {
    if (!open_) return;
    out_.patch_u16(record_start_ + 2, static_cast<std::uint16_t>(out_.size() - record_start_ - 4));
    open_ = false;
  }

  ByteSink& out_;
  std::size_t base_;
  std::size_t record_start_ = 0;
  bool open_ = false;
};

}  // namespace

void write_sst(ByteSink& out, std::size_t stream_offset, std::uint32_t total,
               const std::vector<std::u16string_view>& texts) {
  // EXTSST divides the texts into buckets of at least eight, at most 128 buckets.
  const std::size_t n = texts.size();
  const std::size_t bucket = std::max<std::size_t>(8, (n + 127) / 128);
  std::vector<std::pair<std::size_t, std::size_t>> starts;

  SstWriter sst(out, stream_offset);
  sst.begin(total, static_cast<std::uint32_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const auto where = sst.text(texts[i]);
    if (i % bucket == 0) starts.push_back(where);
  }
  sst.end();

  record_header(out, rec::kExtSst, 2 + 8 * starts.size());
  out.u16(static_cast<std::uint16_t>(bucket));
  for (const auto& [position, offset] : starts) {
    out.u32(static_cast<std::uint32_t>(position));
    out.u16(static_cast<std::uint16_t>(offset));
    out.u16(0);
  }
}

}  // namespace quorvi::xls
