// Storage for the large arrays of records the readers fill. Filling fresh memory costs a page
// fault per page, which for a file of hundreds of thousands of records is most of the cost of
// reading it; storage of 2 MiB and more is aligned to 2 MiB and marked so that the system may back
// it with large pages (one fault per 2 MiB instead of per 4 KiB). The mark is only advice: where
// the system has no large pages, or refuses, the storage works the same.
#pragma once

#include <cstddef>
#include <new>

namespace quorvi {

namespace survey_detail {
// allocate_block throws std::bad_alloc when there is no memory; free_block takes the size given.
void* allocate_block(std::size_t bytes);
void free_block(void* block, std::size_t bytes) noexcept;
}  // namespace survey_detail

// A std::vector allocator that takes its storage from allocate_block.
template <class T>
struct LargePageAllocator {
  using value_type = T;

  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(survey_detail::allocate_block(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { survey_detail::free_block(p, n * sizeof(T)); }

  template <class U>
  friend bool operator==(const LargePageAllocator&, const LargePageAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace quorvi
