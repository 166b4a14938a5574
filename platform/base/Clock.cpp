#include "platform/api/WinBase.h"
#include "platform/testing/TestSwitches.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// The kernel's id of the calling thread, asked for once per thread: the
// view compares it on every paint, and a system call there cost more than
// the rest of a small paint's window work. A forked child's one thread has
// a new id, so the child forgets the parent's.
thread_local DWORD threadId = 0;

void ForgetThreadId() { threadId = 0; }

[[maybe_unused]] const int forkHandler = ::pthread_atfork(nullptr, nullptr, &ForgetThreadId);

}  // namespace

DWORD GetCurrentThreadId() {
  if (threadId == 0) threadId = static_cast<DWORD>(::syscall(SYS_gettid));
  return threadId;
}

namespace {

std::atomic<bool> manual{false};
std::atomic<DWORD> manualTick{0};

}  // namespace

DWORD GetTickCount() {
  if (manual.load(std::memory_order_acquire)) return manualTick.load(std::memory_order_acquire);
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  return static_cast<DWORD>(static_cast<std::uint64_t>(ms));  // wraps like the real counter
}

void Sleep(DWORD ms) {
  if (manual.load(std::memory_order_acquire)) {
    manualTick.fetch_add(ms, std::memory_order_acq_rel);
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseManualClock(DWORD startTick) {
  manualTick.store(startTick, std::memory_order_release);
  manual.store(true, std::memory_order_release);
}

void AdvanceManualClock(DWORD ms) { manualTick.fetch_add(ms, std::memory_order_acq_rel); }

void UseSystemClock() { manual.store(false, std::memory_order_release); }

bool IsManualClock() { return manual.load(std::memory_order_acquire); }

}  // namespace platform
