#include "host/source/RealTimeClock.h"

RealTimeClock::RealTimeClock() : start_(std::chrono::steady_clock::now()) {}

std::int64_t RealTimeClock::Now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

bool RealTimeClock::WaitUntil(std::int64_t due, const std::atomic<bool>& stop) {
  std::unique_lock<std::mutex> lock(lock_);
  return !changed_.wait_until(lock, start_ + std::chrono::milliseconds(due), [&] { return stop.load(); });
}

void RealTimeClock::Wake() {
  std::lock_guard<std::mutex> lock(lock_);
  changed_.notify_all();
}
