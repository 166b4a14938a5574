// A host's own message loop on the system clock, without the desktop
// driver: blocking waits woken by other threads, real timers, quitting.
#include <gtest/gtest.h>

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

}  // namespace
