// The stepped clock's promise to the host: once WaitForCameras returns,
// every camera thread has done all that was due by the clock's time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "host/source/SteppedClock.h"

TEST(SteppedClockConcurrencyTest, WaitForCamerasReturnsOnlyOnceEveryDueStepHasRun) {
  SteppedClock clock;
  std::atomic<bool> stop{false};
  constexpr int kThreads = 3;
  constexpr int kSteps = 300;
  std::atomic<int> done[kThreads];
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    done[t] = 0;
    clock.Join();
    threads.emplace_back([&, t] {
      // Thread t works at every (t + 1)-th millisecond, slowly enough that a
      // host that did not wait would see it behind.
      for (std::int64_t due = 0; clock.WaitUntil(due, stop); due += t + 1) {
        if (due % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        done[t] = static_cast<int>(due / (t + 1)) + 1;
      }
      clock.Leave();
    });
  }
  for (int now = 0; now < kSteps; ++now) {
    clock.Set(now);
    clock.WaitForCameras();
    for (int t = 0; t < kThreads; ++t) ASSERT_EQ(done[t].load(), now / (t + 1) + 1) << "thread " << t << " at " << now;
  }
  stop = true;
  clock.Wake();
  for (std::thread& t : threads) t.join();
  // Every thread has left: nothing is left to wait for.
  clock.Set(kSteps + 100);
  clock.WaitForCameras();
}

TEST(SteppedClockConcurrencyTest, DeliveriesComeOneAtATime) {
  SteppedClock clock;
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        clock.Deliver([&] {
          const int n = ++inside;
          int seen = most.load();
          while (n > seen && !most.compare_exchange_weak(seen, n)) {
          }
          std::this_thread::yield();
          --inside;
        });
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(most.load(), 1);
}
