#pragma once
// An unnamed mutex with the semantics of a Windows mutex object: recursive for
// its owner, waits with a time-out in milliseconds (INFINITE for no limit),
// and a mutex whose owner thread ended without releasing it is handed to the
// next waiter as abandoned, which still counts as obtained.
#include <memory>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

enum class WaitResult { Signaled, Abandoned, Timeout };

class PLATFORM_API Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  WaitResult Wait(DWORD milliseconds);
  // Signaled or Abandoned: the calling thread now owns the mutex.
  bool Lock(DWORD milliseconds) { return Wait(milliseconds) != WaitResult::Timeout; }
  // False when the calling thread does not own the mutex.
  bool Release();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
