#pragma once
// The time camera threads pace their frames by, in milliseconds since the
// clock started: real time for a person watching (RealTimeClock), or steps
// the host takes on the platform's manual clock (SteppedClock).
#include <atomic>
#include <cstdint>
#include <functional>

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual std::int64_t Now() const = 0;
  // Blocks until the clock shows `due` (true) or `stop` is set (false).
  virtual bool WaitUntil(std::int64_t due, const std::atomic<bool>& stop) = 0;
  // Wakes every waiting thread to look at its stop flag.
  virtual void Wake() = 0;
  // Runs a camera thread's handing over of a frame or of a loss.
  virtual void Deliver(const std::function<void()>& handOver) { handOver(); }
  // A camera thread's life on the clock, for the stepped clock's count.
  virtual void Join() {}
  virtual void Leave() {}
};

