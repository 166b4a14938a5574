// platform::Mutex on Windows: the kernel's own unnamed mutex, which has the
// semantics the Linux implementation reproduces (recursive ownership, a
// time-out in milliseconds, abandonment when the owning thread ends), so
// nothing needs to be kept per thread here.
#include "platform/sync/Mutex.h"

#include <windows.h>

namespace platform {

struct Mutex::State {
  HANDLE handle = nullptr;
  ~State() {
    if (handle) ::CloseHandle(handle);
  }
};

Mutex::Mutex() : state_(std::make_shared<State>()) { state_->handle = ::CreateMutexA(nullptr, FALSE, nullptr); }

Mutex::~Mutex() = default;

WaitResult Mutex::Wait(DWORD milliseconds) {
  if (!state_->handle) return WaitResult::Timeout;
  switch (::WaitForSingleObject(state_->handle, milliseconds)) {
    case WAIT_OBJECT_0: return WaitResult::Signaled;
    case WAIT_ABANDONED: return WaitResult::Abandoned;
    default: return WaitResult::Timeout;
  }
}

bool Mutex::Release() { return state_->handle && ::ReleaseMutex(state_->handle) != FALSE; }

}  // namespace platform
