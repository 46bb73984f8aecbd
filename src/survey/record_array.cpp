#include "survey/record_array.h"

#include <sys/mman.h>

namespace quorvi::survey_detail {
namespace {

// The size of a large page. Filling fresh memory costs a page fault per page; blocks of this size
// and more are aligned to it and marked so that the system may back them with large pages.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

}  // namespace

void* allocate_block(std::size_t bytes) {
  if (bytes < kLargePage) return ::operator new(bytes);
  void* block = ::operator new(bytes, std::align_val_t{kLargePage});
  // Only advice: where the system has no large pages, or refuses, the block works the same.
  ::madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

void free_block(void* block, std::size_t bytes) noexcept {
  if (bytes < kLargePage) {
    ::operator delete(block);
  } else {
    ::operator delete(block, std::align_val_t{kLargePage});
  }
}

}  // namespace quorvi::survey_detail
