#include "platform/sync/Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sync/CriticalSection.h"

using platform::Mutex;
using platform::WaitResult;

TEST(MutexTest, OwnerMayLockAgainAndMustReleaseAsOften) {
  Mutex m;
  ASSERT_EQ(m.Wait(0), WaitResult::Signaled);
  ASSERT_EQ(m.Wait(0), WaitResult::Signaled);
  EXPECT_TRUE(m.Release());
  WaitResult other = WaitResult::Signaled;
  std::thread([&] { other = m.Wait(1); }).join();
  EXPECT_EQ(other, WaitResult::Timeout) << "still held once";
  EXPECT_TRUE(m.Release());
  EXPECT_FALSE(m.Release()) << "not owned any more";
  std::thread([&] {
    other = m.Wait(0);
    m.Release();
  }).join();
  EXPECT_EQ(other, WaitResult::Signaled);
}

TEST(MutexTest, TimedWaitGivesUpAndUnlimitedWaitGetsIt) {
  Mutex m;
  ASSERT_TRUE(m.Lock(platform::INFINITE));
  auto start = std::chrono::steady_clock::now();
  WaitResult timed = WaitResult::Signaled;
  std::thread([&] { timed = m.Wait(20); }).join();
  EXPECT_EQ(timed, WaitResult::Timeout);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));

  std::atomic<bool> got{false};
  std::thread waiter([&] {
    got = m.Lock(platform::INFINITE);
    m.Release();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(got);
  m.Release();
  waiter.join();
  EXPECT_TRUE(got);
}

TEST(MutexTest, LockOfEndedOwnerIsObtainedAsAbandonedOnce) {
  Mutex m;
  std::thread([&] { ASSERT_EQ(m.Wait(0), WaitResult::Signaled); }).join();  // ends holding it
  EXPECT_EQ(m.Wait(100), WaitResult::Abandoned);
  EXPECT_TRUE(m.Release());
  EXPECT_EQ(m.Wait(0), WaitResult::Signaled);
  EXPECT_TRUE(m.Release());
}

TEST(MutexTest, CriticalSectionIsRecursive) {
  platform::CriticalSection cs;
  cs.Enter();
  cs.Enter();
  cs.Leave();
  bool entered = false;
  std::thread t([&] {
    platform::CriticalSectionLock lock(cs);
    entered = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(entered);
  cs.Leave();
  t.join();
  EXPECT_TRUE(entered);
}
