// Several threads post, send, invalidate and draw into a window while its
// own thread pumps; then the window goes while they keep posting.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/testing/Desktop.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CWnd.h"
#include "platform/api/WinUser.h"
#include "tests/support/RecordingWnd.h"

using namespace platform;
using rztest::RecordingWnd;

namespace {

class CountingWnd : public RecordingWnd {
 public:
  CountingWnd() : RecordingWnd("counting", nullptr) {}
  std::atomic<int> posted{0};
  std::atomic<int> sent{0};
  // A plain int is enough here: the window procedure runs on the thread that owns the window, and
  // the same thread reads the count.
  int paintCount = 0;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER) posted.fetch_add(1);
    if (message == WM_USER + 1) {
      sent.fetch_add(1);
      // The doubled wParam shows the sender that it got the answer to its own message: round 50
      // expects 100.
      return static_cast<LRESULT>(wParam) * 2;
    }
    if (message == WM_PAINT) ++paintCount;
    return RecordingWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(UiConcurrencyTest, PostingInvalidatingAndDrawingFromManyThreadsWhileTheOwnerPumps) {
  Desktop desktop(320, 240);
  RecordingWnd host("host", nullptr);
  host.paints = true;
  host.color = RGB(10, 20, 30);
  ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 320, 240}, nullptr));
  CountingWnd view;
  view.paints = true;
  view.color = RGB(200, 0, 0);
  ASSERT_TRUE(view.Make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 160}, &host));
  view.SetTimer(1, 33);
  HWND hwnd = view.m_hWnd;

  constexpr int kThreads = 4;
  constexpr int kRounds = 300;
  std::atomic<int> running{kThreads};
  std::atomic<bool> windowGone{false};
  std::atomic<int> refusedAfterDestroy{0};
  std::atomic<int> badSends{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        PostMessageA(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
        RECT r{t * 10, 0, t * 10 + 10, 10};
        InvalidateRect(hwnd, &r, FALSE);
        // Rounds 0, 50, 100, 150, 200 and 250 send, which makes six sends per thread and 24 in
        // all.
        if (i % 50 == 0 && SendMessageA(hwnd, WM_USER + 1, static_cast<WPARAM>(i), 0) != i * 2) badSends++;
        if (HDC dc = GetDC(hwnd)) {
          CDC::FromHandle(dc)->FillSolidRect(t * 10, 20, 10, 10, RGB(0, 0, 255));
          ReleaseDC(hwnd, dc);
        }
      }
      // Counted down after the last round, because a thread blocked in SendMessageA needs the
      // owner to keep pumping until it is answered.
      running.fetch_sub(1);
      // The window's own thread destroys it now; posting must keep failing cleanly.
      while (!windowGone.load()) std::this_thread::yield();
      for (int i = 0; i < 50; ++i) {
        if (!PostMessageA(hwnd, WM_USER, 0, 0)) refusedAfterDestroy++;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (GetDC(hwnd) != nullptr) badSends++;
      }
    });
  }
  // The owner thread pumps (answering cross-thread sends too) and ticks the clock.
  while (running.load() > 0 || view.posted.load() < kThreads * kRounds) {
    desktop.Advance(33);
    std::this_thread::yield();
  }
  desktop.PumpUntilIdle();
  EXPECT_EQ(view.posted.load(), kThreads * kRounds);
  EXPECT_EQ(view.sent.load(), kThreads * (kRounds / 50));
  EXPECT_EQ(badSends.load(), 0);
  EXPECT_GT(view.paintCount, 0);

  view.DestroyWindow();
  // Set after the window is destroyed; the other way round a post could still be accepted, and the
  // refusals would fall short of 4 * 50 = 200.
  windowGone.store(true);
  for (auto& th : threads) th.join();
  desktop.PumpUntilIdle();
  EXPECT_EQ(refusedAfterDestroy.load(), kThreads * 50);
}

}  // namespace
