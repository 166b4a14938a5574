#pragma once
// The message queue of one user-interface thread: posted messages, input
// (pointer and keyboard), messages sent from other threads, the window
// timers of the thread and the quit request. Retrieval takes them as
// Windows does: sent messages, then posted ones, then input, each in arrival
// order, then the quit request. So a command a window posted while input was
// waiting (a menu's choice, say) comes before the pointer messages queued
// behind it, and nothing posted before a quit is lost. Painting is not
// queued: WM_PAINT is made from the update regions of the thread's windows
// only when nothing else is waiting, and WM_TIMER after that.
//
// Any thread may post, send, wake and set timers; only the owner retrieves.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"

namespace platform {

class PLATFORM_API MessageQueue {
 public:
  MessageQueue();

  // The queue of the calling thread, made on first use.
  static std::shared_ptr<MessageQueue> ForCurrentThread();
  // Null when the calling thread never made one.
  static MessageQueue* CurrentOrNull();

  bool IsOwnerThread() const { return std::this_thread::get_id() == owner_; }

  enum class Source { Posted, Pointer, Keyboard };
  // Pointer messages send WM_SETCURSOR first when they are retrieved.
  void Post(const MSG& msg, Source source = Source::Posted);
  void PostQuit(int exitCode);

  // A message sent from another thread: the sender waits until the owner has
  // run it, and meanwhile runs what other threads send to its own windows
  // (so two threads sending to each other's windows do not wait for each
  // other forever). Returns the result.
  LRESULT SendFromOtherThread(const MSG& msg);

  void SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, DWORD now);
  bool KillTimer(HWND hwnd, UINT_PTR id);
  void KillTimers(HWND hwnd);

  // Drops every posted message and the quit request (a fresh desktop
  // starts with an empty queue).
  void DiscardPosted();

  // Wakes a waiting owner (something became invalid).
  void Wake();

  // Retrieval, owner only. Runs messages sent from other threads on the way.
  // `filter` null: any window; otherwise only messages for that window
  // (and thread messages). Returns false when nothing is waiting.
  bool Peek(MSG* out, HWND filter, bool remove);
  // Blocks until a message arrives; false for WM_QUIT.
  bool Get(MSG* out, HWND filter);
  // Blocks until anything arrives or a timer may be due.
  void WaitForWork();

  // True when nothing is waiting: no posted or sent message, no window of
  // this thread to paint, no timer due.
  bool Idle();

 private:
  struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    DWORD due;
  };
  struct Sent {
    MSG msg;
    LRESULT result = 0;
    // Set under the receiver's lock; a sender with a queue of its own waits
    // on that queue and reads it there.
    std::atomic<bool> done{false};
    std::shared_ptr<MessageQueue> replyTo;  // the sender's queue, woken when done
  };

  void RunSentMessages();
  bool TakePosted(MSG* out, HWND filter, bool remove, bool* pointer);
  bool TakeTimer(MSG* out, HWND filter, bool remove, DWORD now);
  bool NextTimerDelay(DWORD now, DWORD* delay);

  std::thread::id owner_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable sentDone_;
  struct Posted {
    MSG msg;
    Source source;
  };
  std::deque<Posted> posted_;
  std::deque<std::shared_ptr<Sent>> sent_;
  std::vector<Timer> timers_;
  bool quit_ = false;
  int quitCode_ = 0;
  bool woken_ = false;
};

}  // namespace platform
