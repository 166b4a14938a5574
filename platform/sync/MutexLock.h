#pragma once
// Holds a Mutex for a scope when the wait for it succeeded (signalled or
// abandoned), and releases it at the end of the scope.
#include "platform/api/WinDef.h"
#include "platform/sync/Mutex.h"

namespace platform {

class MutexLock {
 public:
  MutexLock(Mutex& mutex, DWORD milliseconds) : mutex_(mutex), locked_(mutex.Lock(milliseconds)) {}
  ~MutexLock() {
    if (locked_) mutex_.Release();
  }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  bool locked() const { return locked_; }

 private:
  Mutex& mutex_;
  bool locked_;
};

}  // namespace platform
