#pragma once
// Allocation failure on demand. This program replaces the global operator
// new and delete (FailingNew.cpp): on the thread that asks, one chosen
// allocation, or every allocation from a size on, fails as it would when
// memory runs out: the throwing forms throw std::bad_alloc, the nothrow forms
// give null. Other threads allocate normally throughout.
#include <cstddef>

namespace rztest {

class AllocationFailure {
 public:
  // The allocation after `succeeding` more that succeed fails, once.
  static AllocationFailure After(long succeeding);
  // Every allocation of at least `bytes` fails while the object lives.
  static AllocationFailure From(std::size_t bytes);

  ~AllocationFailure();
  AllocationFailure(AllocationFailure&& other) noexcept;
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;

  // An allocation was made to fail since this object was made.
  bool injected() const;

 private:
  AllocationFailure() = default;
  bool armed_ = true;
};

}  // namespace rztest
