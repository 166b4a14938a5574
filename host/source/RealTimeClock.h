#pragma once
// The machine's steady clock, for camera threads that a person watches.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/source/FrameClock.h"

class RealTimeClock : public FrameClock {
 public:
  RealTimeClock();
  std::int64_t Now() const override;
  bool WaitUntil(std::int64_t due, const std::atomic<bool>& stop) override;
  void Wake() override;

 private:
  const std::chrono::steady_clock::time_point start_;
  std::mutex lock_;
  std::condition_variable changed_;
};
