#include "platform/headless/ui/MessageQueue.h"

#include <algorithm>
#include <chrono>

#include "platform/api/WinBase.h"
#include "platform/headless/ui/Window.h"
#include "platform/headless/ui/WindowInternals.h"
#include "platform/headless/ui/WindowSystem.h"
#include "platform/testing/TestSwitches.h"

namespace platform {
namespace {

thread_local std::shared_ptr<MessageQueue> currentQueue;

// Tick counts wrap; "due" means the unsigned distance past the due tick is
// less than half the range.
bool Due(DWORD now, DWORD due) { return static_cast<DWORD>(now - due) < 0x80000000u; }

bool Matches(HWND msgWindow, HWND filter) { return !filter || !msgWindow || msgWindow == filter; }

// Pointer input is routed when it is retrieved, and never to a window that
// cannot take it: one disabled itself or inside a disabled window (the owner
// of a modal dialog and its children). A message queued before the window
// was disabled is dropped, as if it had found its window only now.
bool TakesPointer(HWND hwnd) {
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  if (ws.capture != nullptr) return true;
  Window* w = ws.Lookup(hwnd);
  if (w == nullptr) return false;
  for (; w != nullptr; w = w->parent)
    if (w->style & WS_DISABLED) return false;
  return true;
}

}  // namespace

MessageQueue::MessageQueue() : owner_(std::this_thread::get_id()) {}

std::shared_ptr<MessageQueue> MessageQueue::ForCurrentThread() {
  if (!currentQueue) currentQueue = std::make_shared<MessageQueue>();
  return currentQueue;
}

MessageQueue* MessageQueue::CurrentOrNull() { return currentQueue.get(); }

void MessageQueue::Post(const MSG& msg, Source source) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(Posted{msg, source});
  }
  wake_.notify_all();
}

void MessageQueue::PostQuit(int exitCode) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    quitCode_ = exitCode;
  }
  wake_.notify_all();
}

LRESULT MessageQueue::SendFromOtherThread(const MSG& msg) {
  auto sent = std::make_shared<Sent>();
  sent->msg = msg;
  const std::shared_ptr<MessageQueue> own = currentQueue;
  sent->replyTo = own;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.push_back(sent);
  }
  wake_.notify_all();
  if (!own) {
    std::unique_lock<std::mutex> lock(mutex_);
    sentDone_.wait(lock, [&] { return sent->done.load(); });
    return sent->result;
  }
  // The receiver may send to this thread's windows before it answers.
  for (;;) {
    own->RunSentMessages();
    std::unique_lock<std::mutex> lock(own->mutex_);
    own->wake_.wait(lock, [&] { return sent->done.load() || !own->sent_.empty(); });
    if (sent->done.load()) return sent->result;
  }
}

void MessageQueue::RunSentMessages() {
  for (;;) {
    std::shared_ptr<Sent> next;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (sent_.empty()) return;
      next = sent_.front();
      sent_.pop_front();
    }
    LRESULT result = 0;
    result = CallWindowProcedure(next->msg.hwnd, next->msg.message, next->msg.wParam, next->msg.lParam);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      next->result = result;
      next->done = true;
    }
    sentDone_.notify_all();
    if (const std::shared_ptr<MessageQueue>& sender = next->replyTo) {
      // Taken and let go so that a sender between its check and its wait
      // cannot miss the notice.
      { std::lock_guard<std::mutex> lock(sender->mutex_); }
      sender->wake_.notify_all();
    }
  }
}

void MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, DWORD now) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Timer& t : timers_) {
      if (t.hwnd == hwnd && t.id == id) {
        t.elapse = elapse;
        t.due = now + elapse;
        return;
      }
    }
    timers_.push_back(Timer{hwnd, id, elapse, now + elapse});
  }
  wake_.notify_all();
}

bool MessageQueue::KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void MessageQueue::KillTimers(HWND hwnd) {
  std::lock_guard<std::mutex> lock(mutex_);
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                timers_.end());
}

void MessageQueue::DiscardPosted() {
  std::lock_guard<std::mutex> lock(mutex_);
  posted_.clear();
  quit_ = false;
}

void MessageQueue::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

bool MessageQueue::TakePosted(MSG* out, HWND filter, bool remove, bool* pointer) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto firstInput = posted_.end();
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!Matches(it->msg.hwnd, filter)) continue;
    if (it->source != Source::Posted) {
      if (firstInput == posted_.end()) firstInput = it;
      continue;
    }
    *out = it->msg;
    *pointer = false;
    if (remove) posted_.erase(it);
    return true;
  }
  if (firstInput == posted_.end()) return false;
  *out = firstInput->msg;
  *pointer = firstInput->source == Source::Pointer;
  if (remove) posted_.erase(firstInput);
  return true;
}

bool MessageQueue::TakeTimer(MSG* out, HWND filter, bool remove, DWORD now) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Timer& t : timers_) {
    if (!Matches(t.hwnd, filter) || !Due(now, t.due)) continue;
    // One WM_TIMER however late: the next one is a full period after this.
    if (remove) t.due = now + t.elapse;
    *out = MSG{t.hwnd, WM_TIMER, t.id, 0, now, WindowSystem::Instance().pointer};
    return true;
  }
  return false;
}

bool MessageQueue::Peek(MSG* out, HWND filter, bool remove) {
  RunSentMessages();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = false;
  }
  bool pointer = false;
  while (TakePosted(out, filter, remove, &pointer)) {
    if (pointer && remove) {
      if (!TakesPointer(out->hwnd)) continue;
      // The cursor shape is settled before the pointer message is seen, and
      // not while a window holds the capture.
      WindowSystem& ws = WindowSystem::Instance();
      bool captured;
      {
        std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
        captured = ws.capture != nullptr;
      }
      if (IsWindow(out->hwnd) && !captured && out->message != WM_MOUSEWHEEL) {
        CallWindowProcedure(out->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(out->hwnd),
                            MAKELPARAM(HTCLIENT, static_cast<int>(out->message)));
      }
    }
    return true;
  }
  // The quit request is a flag, not a message: it is seen once nothing
  // posted or put in is left, before painting and timers.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (quit_ && !filter) {
      if (remove) quit_ = false;
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, GetTickCount(), POINT{0, 0}};
      return true;
    }
  }
  if (HWND paint = WindowSystem::Instance().FindWindowToPaint(this)) {
    if (filter && paint != filter) return false;
    *out = MSG{paint, WM_PAINT, 0, 0, GetTickCount(), WindowSystem::Instance().pointer};
    return true;  // WM_PAINT stays until the window is validated
  }
  return TakeTimer(out, filter, remove, GetTickCount());
}

bool MessageQueue::NextTimerDelay(DWORD now, DWORD* delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool any = false;
  for (const Timer& t : timers_) {
    DWORD left = Due(now, t.due) ? 0 : t.due - now;
    if (!any || left < *delay) *delay = left;
    any = true;
  }
  return any;
}

void MessageQueue::WaitForWork() {
  DWORD delay = 0;
  bool timers = NextTimerDelay(GetTickCount(), &delay);
  std::unique_lock<std::mutex> lock(mutex_);
  auto ready = [&] { return woken_ || quit_ || !posted_.empty() || !sent_.empty(); };
  if (ready()) return;
  // A manual clock moves without telling anyone; look again now and then.
  if (IsManualClock() && timers) delay = 10;
  if (timers) {
    wake_.wait_for(lock, std::chrono::milliseconds(delay), ready);
  } else {
    wake_.wait(lock, ready);
  }
}

bool MessageQueue::Get(MSG* out, HWND filter) {
  for (;;) {
    if (Peek(out, filter, true)) return out->message != WM_QUIT;
    WaitForWork();
  }
}

bool MessageQueue::Idle() {
  RunSentMessages();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (quit_ || !posted_.empty() || !sent_.empty()) return false;
  }
  if (WindowSystem::Instance().FindWindowToPaint(this)) return false;
  MSG probe;
  return !TakeTimer(&probe, nullptr, false, GetTickCount());
}

}  // namespace platform
