// Host threads feeding a view while its window thread paints, then the
// window and the view going away under them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/ViewHost.h"

class ViewConcurrencyTest : public rztest::ViewHost {};

TEST_F(ViewConcurrencyTest, HostThreadsWhileThePaintRunsAndTheViewCloses) {
  CRZDialog* view = Show(0, 1, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  view->showSets = true;

  std::atomic<bool> stop{false};
  std::atomic<int> sent{0};
  std::vector<std::thread> hosts;
  for (int t = 0; t < 2; ++t) {
    hosts.emplace_back([&, t] {
      std::vector<rztest::Frame> frames;
      for (int s = 0; s < 4; ++s) frames.push_back(rztest::SolidRgbFrame(64 + 16 * s + t, 48 + 8 * s, 0x00FF00));
      for (int i = 0; !stop; ++i) {
        rztest::Frame& f = frames[i % frames.size()];
        video.SendVideo(&f.header, f.bits.data());
        ++sent;
        std::this_thread::yield();
      }
    });
  }
  hosts.emplace_back([&] {
    RZ_Set sets[4];
    for (int i = 0; !stop; ++i) {
      for (auto& s : sets) {
        s.Clear();
        s.rect = RZ_SetRect{i % 50, i % 50 + 40, i % 60, i % 60 + 80};
        s.module = 0;
        s.pin = i % 16;
      }
      video.SetViewData(1, 0xFFFF00, 1 + i % 4, sets);
      if (i % 7 == 0) video.VideoLost();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  hosts.emplace_back([&] {
    std::int32_t states[16] = {};
    RZ_Module m{0, 16, nullptr, states, nullptr, nullptr};
    for (int i = 0; !stop; ++i) {
      states[i % 16] = i % 2;
      video.SetIOStatus(0, &m);
      if (i % 11 == 0) video.VideoLost();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });

  desktop.AdvanceInSteps(300 * CRZDialog::kRepaintPeriodMs, CRZDialog::kRepaintPeriodMs);
  EXPECT_GT(sent.load(), 0);

  // The host's window goes first: the view's window with it. No frame is
  // stored from then on.
  host.DestroyWindow();
  for (int i = 0; i < 50; ++i) {
    std::this_thread::yield();
    view->frameLock.Lock(platform::INFINITE);
    const bool stored = view->frameBuffer != nullptr;
    view->frameLock.Release();
    if (stored) {
      ADD_FAILURE() << "a frame was stored after the window was destroyed";
      break;
    }
  }
  // Then the view itself, while they keep sending.
  video.CloseDialog();
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  stop = true;
  for (auto& t : hosts) t.join();
}
