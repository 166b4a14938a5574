#include "platform/sync/Mutex.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

struct Mutex::State {
  std::mutex guard;
  std::condition_variable released;
  std::thread::id owner;  // default id: not owned
  unsigned depth = 0;
  bool abandoned = false;  // the last owner ended while holding it
};

namespace {

// Per thread, the mutexes it holds, so that its end can abandon them.
struct OwnedMutexes {
  std::vector<std::weak_ptr<Mutex::State>> held;

  ~OwnedMutexes() {
    for (auto& weak : held) {
      auto state = weak.lock();
      if (!state) continue;
      std::lock_guard<std::mutex> lock(state->guard);
      if (state->owner != std::this_thread::get_id()) continue;
      state->owner = std::thread::id();
      state->depth = 0;
      state->abandoned = true;
      state->released.notify_one();
    }
  }

  void Add(const std::shared_ptr<Mutex::State>& state) { held.push_back(state); }

  void Remove(const Mutex::State* state) {
    held.erase(std::remove_if(held.begin(), held.end(),
                              [state](const std::weak_ptr<Mutex::State>& w) {
                                auto s = w.lock();
                                return !s || s.get() == state;
                              }),
               held.end());
  }
};

OwnedMutexes& ThisThreadMutexes() {
  thread_local OwnedMutexes owned;
  return owned;
}

}  // namespace

Mutex::Mutex() : state_(std::make_shared<State>()) {}

Mutex::~Mutex() = default;

WaitResult Mutex::Wait(DWORD milliseconds) {
  auto self = std::this_thread::get_id();
  OwnedMutexes& owned = ThisThreadMutexes();  // constructed before we may own anything
  // Room for the record before the mutex is taken: once it is ours, a failed
  // allocation would leave it owned with no one to release it.
  owned.held.reserve(owned.held.size() + 1);
  std::unique_lock<std::mutex> lock(state_->guard);
  if (state_->owner == self) {
    ++state_->depth;
    return WaitResult::Signaled;
  }
  auto free = [this] { return state_->owner == std::thread::id(); };
  if (milliseconds == INFINITE) {
    state_->released.wait(lock, free);
  } else if (!state_->released.wait_for(lock, std::chrono::milliseconds(milliseconds), free)) {
    return WaitResult::Timeout;
  }
  state_->owner = self;
  state_->depth = 1;
  bool wasAbandoned = state_->abandoned;
  state_->abandoned = false;
  lock.unlock();
  owned.Add(state_);
  return wasAbandoned ? WaitResult::Abandoned : WaitResult::Signaled;
}

bool Mutex::Release() {
  std::unique_lock<std::mutex> lock(state_->guard);
  if (state_->owner != std::this_thread::get_id()) return false;
  if (--state_->depth > 0) return true;
  state_->owner = std::thread::id();
  lock.unlock();
  state_->released.notify_one();
  ThisThreadMutexes().Remove(state_.get());
  return true;
}

}  // namespace platform
