// The book's texts: a pool that keeps each distinct text once while the book is built, and the
// SST and EXTSST records that list the texts the cells use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "xls/byte_sink.h"

namespace quorvi::xls {

// Distinct UTF-16 texts in one buffer, each known by its id.
class StringPool {
 public:
  StringPool();
  StringPool(const StringPool&) = delete;
  StringPool& operator=(const StringPool&) = delete;

  // The id of the text, adding it when it is new.
  std::uint32_t intern(std::u16string_view text);
  std::u16string_view get(std::uint32_t id) const;
  std::size_t size() const { return spans_.size(); }

 private:
  struct Span {
    std::size_t offset;
    std::uint32_t length;
  };
  struct Hash {
    using is_transparent = void;
    const StringPool* pool;
    std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    std::size_t operator()(std::uint32_t id) const { return (*this)(pool->get(id)); }
  };
  struct Equal {
    using is_transparent = void;
    const StringPool* pool;
    std::u16string_view view(std::u16string_view s) const { return s; }
    std::u16string_view view(std::uint32_t id) const { return pool->get(id); }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return view(a) == view(b); }
  };

  std::u16string chars_;
  std::vector<Span> spans_;
  std::unordered_set<std::uint32_t, Hash, Equal> index_;
};

// Writes SST (total is the number of cells that refer to a text; texts are the distinct texts in
// index order) and EXTSST. stream_offset is where out's first byte lies in the Workbook stream,
// for the absolute positions EXTSST holds. A text's count and flags are never split across
// records; a text that goes on in a CONTINUE record resumes there with its flags byte; a UTF-16
// character is never cut.
void write_sst(ByteSink& out, std::size_t stream_offset, std::uint32_t total,
               const std::vector<std::u16string_view>& texts);

}  // namespace quorvi::xls
