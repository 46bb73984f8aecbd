#include "survey/large_pages.h"

#include <sys/mman.h>

namespace quorvi::survey_detail {
namespace {

// The size of a large page: storage of this size and more is aligned to it.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

}  // namespace

void* allocate_block(std::size_t bytes) {
  if (bytes < kLargePage) return ::operator new(bytes);
  void* block = ::operator new(bytes, std::align_val_t{kLargePage});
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
