#include "host/source/SteppedClock.h"

#include <algorithm>

std::int64_t SteppedClock::Now() const {
  std::lock_guard<std::mutex> lock(lock_);
  return now_;
}

// A thread woken by Set still has its entry until it runs: it counts as
// busy, not as waiting, because what it waited for is now due.
bool SteppedClock::CamerasWaiting() const {
  const auto ahead = std::count_if(waits_.begin(), waits_.end(), [&](std::int64_t due) { return due > now_; });
  return ahead == joined_;
}

bool SteppedClock::WaitUntil(std::int64_t due, const std::atomic<bool>& stop) {
  std::unique_lock<std::mutex> lock(lock_);
  if (stop) return false;
  if (due <= now_) return true;
  waits_.push_back(due);
  changed_.notify_all();
  changed_.wait(lock, [&] { return stop.load() || due <= now_; });
  waits_.erase(std::find(waits_.begin(), waits_.end(), due));
  return !stop;
}

void SteppedClock::Wake() {
  std::lock_guard<std::mutex> lock(lock_);
  changed_.notify_all();
}

void SteppedClock::Deliver(const std::function<void()>& handOver) {
  std::lock_guard<std::mutex> one(delivery_);
  handOver();
}

void SteppedClock::Join() {
  std::lock_guard<std::mutex> lock(lock_);
  ++joined_;
}

void SteppedClock::Leave() {
  std::lock_guard<std::mutex> lock(lock_);
  --joined_;
  changed_.notify_all();
}

void SteppedClock::Set(std::int64_t now) {
  std::lock_guard<std::mutex> lock(lock_);
  now_ = std::max(now_, now);
  changed_.notify_all();
}

void SteppedClock::WaitForCameras() {
  std::unique_lock<std::mutex> lock(lock_);
  changed_.wait(lock, [&] { return CamerasWaiting(); });
}
