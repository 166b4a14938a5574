#pragma once
// The exported methods' barrier against exceptions. The host is built by
// another compiler with another runtime, and nothing it calls may unwind into
// it: an allocation that fails deep inside a call, or anything else thrown
// there, ends the call with its documented failure result (false, a null
// handle) or, for a method without one, with nothing further done. Every
// exported method of RZ_VIDEO and RZ_DATA runs its body through Guarded; the
// special members of the three boundary classes only copy a pointer or
// nothing, and cannot throw.
#include <utility>

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return failure;
  }
}

template <typename Body>
void Guarded(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
  }
}
