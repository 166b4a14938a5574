/*
 * Replaces the global operator new and delete with ones over malloc and free that can be made to
 * fail. After and From set thread-local state, ShouldFail reads it on each allocation, and
 * destroying the armed object clears it. That state belongs to the thread, not the object, so a
 * later After or From on the same thread replaces the earlier setting.
 */
#include "tests/allocation/FailingNew.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so that only the calls the test makes feel the failure.
thread_local long tCountdown = -1;       // -1: off
thread_local std::size_t tThreshold = 0;  // 0: off
thread_local bool tInjected = false;

bool ShouldFail(std::size_t size) {
  if (tThreshold != 0 && size >= tThreshold) return tInjected = true;
  if (tCountdown < 0) return false;
  // With tCountdown at 2, two calls pass and leave 0; the third fails and leaves -1.
  if (tCountdown-- > 0) return false;
  return tInjected = true;  // the countdown is off again: one failure only
}

// malloc(0) may return null, which operator new would take for a failure, so one byte is asked
// for.
void* Allocate(std::size_t size) { return ShouldFail(size) ? nullptr : std::malloc(size == 0 ? 1 : size); }

void Disarm() {
  tCountdown = -1;
  tThreshold = 0;
}

}  // namespace

namespace rztest {

AllocationFailure AllocationFailure::After(long succeeding) {
  Disarm();
  tInjected = false;
  tCountdown = succeeding;
  return AllocationFailure();
}

AllocationFailure AllocationFailure::From(std::size_t bytes) {
  Disarm();
  tInjected = false;
  tThreshold = bytes;
  return AllocationFailure();
}

// The moved-from object must not disarm when it is destroyed.
AllocationFailure::AllocationFailure(AllocationFailure&& other) noexcept : armed_(other.armed_) {
  other.armed_ = false;
}

AllocationFailure::~AllocationFailure() {
  if (armed_) Disarm();
}

bool AllocationFailure::injected() const { return tInjected; }

}  // namespace rztest

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
