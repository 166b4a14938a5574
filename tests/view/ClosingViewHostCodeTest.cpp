// A view closed while a set press is held ends that press in the host's own
// code. A host whose release handler waits for one of its threads calling
// into another view gets that thread back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "tests/support/ViewHost.h"

using platform::POINT;

namespace {

std::function<void(int)> releaseHook;
bool OnCommandHook(void* context, RZ_CurData data, int code, int value) {
  rztest::OnCommand(context, data, code, value);
  if (code == 1 && releaseHook) releaseHook(code);
  return true;
}

// Runs `call` on a host thread and waits up to two seconds for it.
bool ReturnsWhileWaitedFor(std::thread& thread, const std::function<void()>& call) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  thread = std::thread([call, done] {
    call();
    *done = true;
  });
  for (int i = 0; i < 200 && !*done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return *done;
}

}  // namespace

class ClosingViewHostCodeTest : public rztest::ViewHost {};

TEST_F(ClosingViewHostCodeTest, TheReleaseOfAClosingViewMayWaitForHostThreadsCallingIn) {
  RZ_VIDEO other;
  other.Init(nullptr);
  other.CreateDiag(0, 2);
  other.SetInfo(8, 2, 0, nullptr, nullptr);
  ASSERT_NE(other.ShowDialog(host.m_hWnd, RZ_Rect{400, 0, 320, 240}), nullptr);
  RZ_Set set;
  set.Clear();
  set.rect = RZ_SetRect{10, 60, 10, 60};
  set.pin = 5;
  const struct {
    const char* name;
    std::function<void()> call;
  } calls[] = {
      {"VideoLost of another view", [&] { other.VideoLost(); }},
      {"SetViewData of another view", [&] { other.SetViewData(2, 0xFFFF00, 1, &set); }},
  };
  video.RegCallback(rztest::OnCameraSwitch, OnCommandHook);
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    CRZDialog* view = Show(0, 1, RZ_Rect{0, 0, 320, 240});
    ASSERT_NE(view, nullptr);
    video.SetViewData(1, 0xFFFF00, 1, &set);
    video.SetPtzIOEnable(true);
    desktop.PumpUntilIdle();
    const POINT at = platform::Desktop::ScreenPoint(view, 30, 30);
    desktop.MovePointer(at.x - 1, at.y);
    desktop.MovePointer(at);
    desktop.Press(at);
    ASSERT_TRUE(view->pressSent);

    std::thread thread;
    bool returned = false;
    bool released = false;
    releaseHook = [&](int) {
      released = true;
      returned = ReturnsWhileWaitedFor(thread, c.call);
    };
    video.CloseDialog();  // the press is still held: its release goes out now
    releaseHook = nullptr;
    if (thread.joinable()) thread.join();
    EXPECT_TRUE(released);
    EXPECT_TRUE(returned) << "the host's thread was kept waiting until the close was over";
    desktop.PumpUntilIdle();
  }
  other.SetViewData(2, theApp.settings.cameras[2].color, 0, nullptr);  // the store is the module's
  other.CloseDialog();
}
