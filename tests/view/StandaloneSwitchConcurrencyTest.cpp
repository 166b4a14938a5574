// The standalone pull view draws a switched camera's first frame on the
// host's thread that asked for the switch, while its window thread goes on
// with its repaint timer and the host's size changes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/ViewHost.h"

class StandaloneSwitchConcurrencyTest : public rztest::ViewHost {};

TEST_F(StandaloneSwitchConcurrencyTest, SwitchDrawingOnAHostThreadWhileTheWindowTicksAndResizes) {
  rztest::FrameSource source;
  video.CreateDiag(2, 0);
  video.RegCallbackClass(&source);
  video.SetInfo(5, 1, 0, nullptr, nullptr);
  CRZDialog* view = Show(2, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  source.frame = rztest::SolidRgbFrame(640, 480, 0xFF00FF);

  std::atomic<bool> done{false};
  std::thread hostThread([&] {
    for (int i = 1; i <= 12; ++i) video.SetInfo(8, i % 4, 0, nullptr, nullptr);
    done = true;
  });
  // The window thread: the host's size changes, and the timer's repaints.
  for (int i = 0; !done; ++i) {
    video.ChangeViewSize(RZ_Rect{0, 0, 320 + (i % 3) * 40, 240 + (i % 2) * 60});
    Tick();
  }
  hostThread.join();
  desktop.PumpUntilIdle();
  EXPECT_EQ(view->cameraIndex.load(), 0);
}

// Each window the view is shown in opens its drawing resources (the DrawDib
// context, the presentation object) while a host thread may already be
// switching the standalone view's camera and drawing the new camera's frame
// through them.
TEST_F(StandaloneSwitchConcurrencyTest, SwitchDrawingOnAHostThreadWhileTheViewsWindowIsMadeAgain) {
  rztest::FrameSource source;
  video.CreateDiag(2, 0);
  video.RegCallbackClass(&source);
  video.SetInfo(5, 1, 0, nullptr, nullptr);
  CRZDialog* view = Show(2, 0, RZ_Rect{0, 0, 320, 240}, true);
  ASSERT_NE(view, nullptr);
  source.frame = rztest::SolidRgbFrame(320, 240, 0xFF00FF);

  std::atomic<bool> done{false};
  std::thread hostThread([&] {
    for (int i = 1; !done; ++i) video.SetInfo(8, i % 4, 0, nullptr, nullptr);
  });
  // The host's window goes, and the view's with it; the view is shown again
  // in a new one.
  for (int i = 0; i < 8; ++i) {
    host.DestroyWindow();
    ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                              platform::RECT{0, 0, 800, 600}, nullptr, 0));
    ASSERT_NE(video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 320, 240}), nullptr);
  }
  done = true;
  hostThread.join();
  desktop.PumpUntilIdle();
  Tick();
  EXPECT_EQ(Pixel(view, 160, 120), 0xFF00FFu);
}
