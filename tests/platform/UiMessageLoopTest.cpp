// A host's own message loop on the system clock, without the desktop
// driver: blocking waits woken by other threads, real timers, quitting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/api/WinBase.h"
#include "platform/ui/CWnd.h"
#include "platform/api/WinUser.h"
#include "tests/support/RecordingWnd.h"
#include "platform/testing/TestSwitches.h"

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

TEST(UiMessageLoopTest, GetMessageWaitsForOtherThreadsAndTimersUntilQuit) {
  ASSERT_FALSE(IsManualClock());
  MessageLog log;
  RecordingWnd w("w", &log);
  ASSERT_TRUE(w.Make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr));
  int ticks = 0;
  w.onMessage = [&](UINT m, WPARAM wParam, LPARAM) {
    if (m == WM_TIMER && ++ticks == 3) w.PostMessage(WM_USER + 1);
    if (m == WM_USER + 1) PostQuitMessage(static_cast<int>(7));
  };
  HWND hwnd = w.m_hWnd;
  std::thread poster([hwnd] { PostMessageA(hwnd, WM_USER, 1, 2); });
  w.SetTimer(1, 15);
  MSG msg;
  int received = 0;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    received += msg.message == WM_USER;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  poster.join();
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(ticks, 3);
}

// The quit request is seen only once what was posted before and after it
// is taken, and before any paint.
TEST(UiMessageLoopTest, QuitComesAfterEveryPostedMessage) {
  MessageLog log;
  RecordingWnd w("w", &log);
  ASSERT_TRUE(w.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, nullptr));
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  w.PostMessage(WM_USER + 4);
  PostQuitMessage(3);
  w.PostMessage(WM_USER + 5);
  w.Invalidate(FALSE);
  std::vector<UINT> order;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    if (msg.message == WM_QUIT) break;
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 4, WM_USER + 5, WM_QUIT}));
  EXPECT_EQ(msg.wParam, 3u);
}

// A window whose procedure answers some messages itself.
class AnsweringWnd : public CWnd {
 public:
  std::function<bool(UINT message, WPARAM wParam, LRESULT* result)> answer;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = 0;
    if (answer && answer(message, wParam, &result)) return result;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Two threads send to each other's windows: while one waits for its
// message to be run, it runs the message the other sends to it meanwhile,
// so neither waits forever. Threads that never answer fail the test
// instead of hanging it.
TEST(UiMessageLoopTest, ThreadsSendingToEachOthersWindowsBothGetTheirAnswers) {
  std::atomic<HWND> farWindow{nullptr};
  std::thread far([&] {
    AnsweringWnd w;
    // Asked, it first asks the asking thread's window (named by wParam).
    w.answer = [](UINT m, WPARAM wParam, LRESULT* result) {
      if (m == WM_USER) *result = 2 + SendMessageA(reinterpret_cast<HWND>(wParam), WM_USER + 1, 0, 0);
      if (m == WM_USER + 2) PostQuitMessage(0);
      return m == WM_USER;
    };
    if (!w.CreateEx(0, "Window", "far", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0)) return;
    farWindow = w.m_hWnd;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    w.DestroyWindow();
  });
  while (!farWindow.load()) std::this_thread::yield();

  std::promise<LRESULT> answer;
  std::future<LRESULT> answered = answer.get_future();
  std::thread near([&] {
    AnsweringWnd w;
    w.answer = [](UINT m, WPARAM, LRESULT* result) {
      *result = 40;
      return m == WM_USER + 1;
    };
    if (!w.CreateEx(0, "Window", "near", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0)) return;
    answer.set_value(SendMessageA(farWindow.load(), WM_USER, reinterpret_cast<WPARAM>(w.m_hWnd), 0));
    w.DestroyWindow();
  });
  const bool done = answered.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  EXPECT_TRUE(done) << "the two threads wait for each other";
  if (!done) {
    near.detach();
    far.detach();
    return;
  }
  EXPECT_EQ(answered.get(), 42);
  near.join();
  PostMessageA(farWindow.load(), WM_USER + 2, 0, 0);
  far.join();
}

}  // namespace
