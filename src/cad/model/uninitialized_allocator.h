// TsgUninitializedAllocator: a std::vector allocator for buffers that a read fills right after they
// are sized.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace quorvi {

// An allocator whose elements made without a value are left as they are: bytes that a read is
// about to fill are not zeroed first, a pass over every byte of the drawing for nothing.
template <class T>
struct TsgUninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TsgUninitializedAllocator<U>;
  };
  TsgUninitializedAllocator() = default;
  template <class U>
  TsgUninitializedAllocator(const TsgUninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace quorvi
