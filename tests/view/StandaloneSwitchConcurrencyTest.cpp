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
