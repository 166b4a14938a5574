#pragma once
// A clock the host moves on in steps, for runs on the platform's manual
// clock. After each step the host waits until every camera thread has done
// what was due by then (WaitForCameras), and frames are handed over one
// thread at a time, so what the view has at a given time does not depend
// on how fast the machine decodes: the same run gives the same pictures.
#include <condition_variable>
#include <mutex>
#include <vector>

#include "host/source/FrameClock.h"

class SteppedClock : public FrameClock {
 public:
  std::int64_t Now() const override;
  bool WaitUntil(std::int64_t due, const std::atomic<bool>& stop) override;
  void Wake() override;
  void Deliver(const std::function<void()>& handOver) override;
  void Join() override;
  void Leave() override;

  // The host's side: the clock moves on (never back) ...
  void Set(std::int64_t now);
  // ... and the host waits until each camera thread is waiting for a later
  // time or has ended. A thread busy reading a network stream holds the
  // host up as long as its reads take.
  void WaitForCameras();

 private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::mutex delivery_;
  std::int64_t now_ = 0;
  int joined_ = 0;
  std::vector<std::int64_t> waits_;  // what each waiting thread waits for

  bool CamerasWaiting() const;
};
