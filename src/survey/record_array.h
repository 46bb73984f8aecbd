// The growable array of the data sets that hold many records: a record, once stored, never moves.
// The array grows by adding blocks, each twice the size of the one before (16, 32, 64, …
// records), so adding a record copies no other record, a reference to a record stays valid until
// that record is removed or the array cleared, and index access stays constant time. The storage
// is never more than twice the records plus the first block.
//
// It offers the part of std::vector that the data sets are used through: size, empty, [], front,
// back, iteration, push_back, emplace_back (which builds the record in place), pop_back, clear,
// assign and ==. It has no data(): the records are not one contiguous run.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "survey/large_pages.h"

namespace quorvi {

template <class T>
class RecordArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "RecordArray holds plain records that are copied bytewise and own nothing");

  template <bool Const>
  class Iter;

 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  RecordArray() = default;
  RecordArray(std::initializer_list<T> records) {
    for (const T& record : records) push_back(record);
  }
  RecordArray(const RecordArray& other) { append_all(other); }
  RecordArray(RecordArray&& other) noexcept { take(other); }
  RecordArray& operator=(const RecordArray& other) {
    if (this != &other) {
      RecordArray copy(other);
      release();
      take(copy);
    }
    return *this;
  }
  RecordArray& operator=(RecordArray&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  RecordArray& operator=(std::initializer_list<T> records) { return *this = RecordArray(records); }
  ~RecordArray() { release(); }

  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  // Unchecked, like std::vector: i must be below size().
  T& operator[](size_type i) noexcept { return *slot(i); }
  const T& operator[](size_type i) const noexcept { return *slot(i); }
  T& front() noexcept { return *slot(0); }
  const T& front() const noexcept { return *slot(0); }
  T& back() noexcept { return *slot(size_ - 1); }
  const T& back() const noexcept { return *slot(size_ - 1); }

  iterator begin() noexcept { return iterator(this, 0); }
  iterator end() noexcept { return iterator(this, size_); }
  const_iterator begin() const noexcept { return const_iterator(this, 0); }
  const_iterator end() const noexcept { return const_iterator(this, size_); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

  // Builds a record in its final place from args (a default record without them) and returns it.
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity()) add_block();
    T* at = ::new (static_cast<void*>(slot(size_))) T(std::forward<Args>(args)...);
    ++size_;
    return *at;
  }
  void push_back(const T& record) { emplace_back(record); }
  // Removes the last record; the storage stays for the next one.
  void pop_back() noexcept { --size_; }

  // Removes every record and gives the storage back.
  void clear() noexcept { release(); }

  void assign(size_type n, const T& record) {
    clear();
    for (size_type i = 0; i < n; ++i) push_back(record);
  }

  friend bool operator==(const RecordArray& a, const RecordArray& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  static constexpr unsigned kFirstShift = 4;  // the first block holds 16 records
  static constexpr size_type kFirst = size_type{1} << kFirstShift;
  // Enough blocks for more records than any count of a data set (an int32) can name.
  static constexpr unsigned kMaxBlocks = 32;

  // Block k holds kFirst << k records and starts at record kFirst * (2^k - 1).
  static size_type block_records(unsigned k) noexcept { return kFirst << k; }
  size_type capacity() const noexcept { return blocks_ == 0 ? 0 : kFirst * ((size_type{1} << blocks_) - 1); }

  T* slot(size_type i) const noexcept {
    const size_type j = i + kFirst;
    const unsigned k = static_cast<unsigned>(std::bit_width(j)) - 1 - kFirstShift;
    // An index below size() always lands in one of the blocks. Saying so shows the optimiser the
    // range of k; without it, GCC 12 at -O3 warns about block numbers that cannot occur.
    if (k >= kMaxBlocks) __builtin_unreachable();
    return block_[k] + (j - (kFirst << k));
  }

  void add_block() {
    if (blocks_ == kMaxBlocks) throw std::bad_alloc();
    block_[blocks_] = static_cast<T*>(survey_detail::allocate_block(block_records(blocks_) * sizeof(T)));
    ++blocks_;
  }

  void append_all(const RecordArray& other) {
    for (const T& record : other) push_back(record);
  }

  void release() noexcept {
    for (unsigned k = 0; k < blocks_; ++k) survey_detail::free_block(block_[k], block_records(k) * sizeof(T));
    std::fill(block_, block_ + kMaxBlocks, nullptr);
    blocks_ = 0;
    size_ = 0;
  }

  void take(RecordArray& other) noexcept {
    std::copy(other.block_, other.block_ + kMaxBlocks, block_);
    blocks_ = other.blocks_;
    size_ = other.size_;
    std::fill(other.block_, other.block_ + kMaxBlocks, nullptr);
    other.blocks_ = 0;
    other.size_ = 0;
  }

  T* block_[kMaxBlocks] = {};
  unsigned blocks_ = 0;
  size_type size_ = 0;
};

// A random-access iterator by index.
template <class T>
template <bool Const>
class RecordArray<T>::Iter {
  using Array = std::conditional_t<Const, const RecordArray, RecordArray>;

 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = std::conditional_t<Const, const T*, T*>;
  using reference = std::conditional_t<Const, const T&, T&>;

  Iter() = default;
  Iter(Array* array, size_type i) : array_(array), i_(i) {}
  // A mutable iterator converts to a const one.
  operator Iter<true>() const { return Iter<true>(array_, i_); }

  reference operator*() const { return (*array_)[i_]; }
  pointer operator->() const { return &(*array_)[i_]; }
  reference operator[](difference_type n) const { return (*array_)[offset(n)]; }

  Iter& operator++() {
    ++i_;
    return *this;
  }
  Iter operator++(int) {
    Iter before = *this;
    ++i_;
    return before;
  }
  Iter& operator--() {
    --i_;
    return *this;
  }
  Iter operator--(int) {
    Iter before = *this;
    --i_;
    return before;
  }
  Iter& operator+=(difference_type n) {
    i_ = offset(n);
    return *this;
  }
  Iter& operator-=(difference_type n) { return *this += -n; }
  friend Iter operator+(Iter it, difference_type n) { return it += n; }
  friend Iter operator+(difference_type n, Iter it) { return it += n; }
  friend Iter operator-(Iter it, difference_type n) { return it -= n; }
  friend difference_type operator-(const Iter& a, const Iter& b) {
    return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
  }
  friend bool operator==(const Iter& a, const Iter& b) { return a.i_ == b.i_; }
  friend auto operator<=>(const Iter& a, const Iter& b) { return a.i_ <=> b.i_; }

 private:
  size_type offset(difference_type n) const { return static_cast<size_type>(static_cast<difference_type>(i_) + n); }

  Array* array_ = nullptr;
  size_type i_ = 0;
};

}  // namespace quorvi
