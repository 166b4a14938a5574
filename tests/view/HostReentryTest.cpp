// A host that calls back into the module from inside the module's calls to
// it, on the same thread: closing or hiding the view while one of its own
// messages, its panel's, a camera switch or the setup dialog is still
// running. The view must outlive that code and go (or hide) cleanly after;
// the sanitizer builds run these too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/api/WinUser.h"
#include "ptz/CPTZPanelDlg.h"
#include "ptz/PtzCodes.h"
#include "resources/ResourceIds.h"
#include "setup/CRZSetupDlg.h"
#include "tests/support/ViewHost.h"

using platform::POINT;

namespace {

std::function<void(int code)> commandHook;
std::function<void(int camera)> switchHook;
std::function<void()> commandExHook;
std::function<void(const std::string& call)> objectHook;

bool OnCommand(void*, RZ_CurData, int code, int value) {
  rztest::TheHostLog().Add("command " + std::to_string(code) + " " + std::to_string(value));
  if (commandHook) commandHook(code);
  return true;
}
void OnSwitch(void*, int camera) {
  if (switchHook) switchHook(camera);
}
bool OnCommandEx(void*, int, int, int, void*) {
  if (commandExHook) commandExHook();
  return true;
}

class HookedSource : public rztest::FrameSource {
 public:
  bool LockFrame(int camera) override {
    const bool locked = FrameSource::LockFrame(camera);
    if (objectHook) objectHook("LockFrame");
    return locked;
  }
  bool CommandEx(int code, int a, int b, void* data, int size) override {
    const bool done = FrameSource::CommandEx(code, a, b, data, size);
    if (objectHook) objectHook("CommandEx " + std::to_string(code));
    return done;
  }
};

RZ_Set MakeSet(int pin) {
  RZ_Set s;
  s.Clear();
  s.rect = RZ_SetRect{10, 60, 10, 60};
  s.module = 0;
  s.pin = pin;
  return s;
}

int Count(const std::vector<std::string>& calls, const std::string& call) {
  int n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}

}  // namespace

class HostReentryTest : public rztest::ViewHost {
 protected:
  HookedSource source;
  CRZDialog* view = nullptr;
  platform::HWND window = nullptr;  // the view's, kept to look at once the view is gone

  void SetUp() override {
    ViewHost::SetUp();
    video.RegCallback(OnSwitch, OnCommand);
    video.RegCallbackEx(OnCommandEx);
  }
  void TearDown() override {
    commandHook = nullptr;
    switchHook = nullptr;
    commandExHook = nullptr;
    objectHook = nullptr;
    video.RegCallbackEx(nullptr);
    ViewHost::TearDown();
  }
  // A live view of camera 1 with the given sets, IO enabled.
  void ShowLive(int sets) {
    view = Show(0, 1, RZ_Rect{20, 30, 320, 240});
    ASSERT_NE(view, nullptr);
    window = view->m_hWnd;
    std::vector<RZ_Set> list;
    for (int i = 0; i < sets; ++i) list.push_back(MakeSet(5 + i));
    video.SetViewData(1, 0xFFFF00, sets, list.data());
    video.RegCallbackClass(&source);
    video.SetPtzIOEnable(true);
    desktop.PumpUntilIdle();
    rztest::TheHostLog().Take();
  }
  void ShowPtz() {
    view = Show(0, 1, RZ_Rect{0, 0, 320, 240});
    ASSERT_NE(view, nullptr);
    window = view->m_hWnd;
    video.RegCallbackClass(&source);
    video.SetPtzCamera(1);
    video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, 1, 1, 1, 1, 1, 1, 0, 0});
    desktop.PumpUntilIdle();
    rztest::TheHostLog().Take();
  }
  // A live view with one set, the pointer resting on it, and a host that
  // closes the view when it hears the set's command `code` (0 the press,
  // 1 the release).
  void OnSetClosingAt(int code) {
    ShowLive(1);
    MoveTo(40, 40);
    commandHook = [this, code](int heard) {
      if (heard == code) video.CloseDialog();
    };
  }
  POINT At(int x, int y) const { return platform::Desktop::ScreenPoint(view, x, y); }
  void MoveTo(int x, int y) {
    desktop.MovePointer(At(x - 1, y));
    desktop.MovePointer(At(x, y));
  }
};

TEST_F(HostReentryTest, AViewClosedFromInsideItsOwnCodeGoesWhenThatCodeReturns) {
  struct Case {
    const char* name;
    std::function<void()> run;  // shows a view and closes it from inside
  };
  const Case cases[] = {
      {"the press of a set",
       [this] {
         OnSetClosingAt(0);
         desktop.Press(At(40, 40));
       }},
      {"the release of a set",
       [this] {
         OnSetClosingAt(1);
         desktop.Press(At(40, 40));
         desktop.Release(At(40, 40));
       }},
      {"the release a close sends for a held press",
       [this] {
         OnSetClosingAt(1);
         desktop.Press(At(40, 40));
         video.CloseDialog();
       }},
      {"the release the host's own window's end sends",
       [this] {
         OnSetClosingAt(1);
         desktop.Press(At(40, 40));
         host.DestroyWindow();
         ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                                     platform::RECT{0, 0, 800, 600}, nullptr, 0));
       }},
      {"the double-click notice",
       [this] {
         ShowLive(0);
         MoveTo(200, 200);
         objectHook = [this](const std::string& call) {
           if (call == "CommandEx 13") video.CloseDialog();
         };
         desktop.DoubleClick(At(200, 200));
       }},
      {"LockFrame of a pulled paint",
       [this] {
         ShowLive(0);
         video.SetInfo(5, 1, 0, nullptr, nullptr);
         objectHook = [this](const std::string& call) {
           if (call == "LockFrame") video.CloseDialog();
         };
         Tick();
       }},
      {"a PTZ panel button",
       [this] {
         ShowPtz();
         ASSERT_TRUE(view->panel && view->panel->IsWindowVisible());
         const POINT up = platform::Desktop::ScreenPoint(view->panel.get(), 45, 8);
         desktop.MovePointer(up);
         commandHook = [this](int) { video.CloseDialog(); };
         desktop.Press(up);
       }},
      {"the wheel's zoom and, from the timer, its stop",
       [this] {
         ShowPtz();
         MoveTo(100, 100);
         int commands = 0;
         commandHook = [this, commands](int) mutable {
           if (++commands == 2) video.CloseDialog();  // the stop
         };
         desktop.Wheel(At(100, 100), 120);
         for (int i = 0; i < 40; ++i) Tick();
       }},
      {"a random-move drag's speed vector",
       [this] {
         ShowPtz();
         view->ctrlType = PTZ_MODE_RANDOM_MOVE;
         MoveTo(100, 100);
         desktop.Press(At(100, 100));
         commandExHook = [this] { video.CloseDialog(); };
         desktop.MovePointer(At(200, 50));
       }},
      {"a camera switch asked for from the press of a set",
       [this] {
         ShowLive(1);
         MoveTo(40, 40);
         switchHook = [this](int) { video.CloseDialog(); };
         commandHook = [this](int code) {
           if (code == 0) video.SetInfo(8, 2, 0, nullptr, nullptr);
         };
         desktop.Press(At(40, 40));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window = nullptr;
    c.run();
    ASSERT_NE(window, nullptr);
    desktop.PumpUntilIdle();
    EXPECT_FALSE(platform::IsWindow(window));
    const std::vector<std::string> calls = rztest::TheHostLog().Take();
    EXPECT_LE(Count(calls, "command 1 0"), 1) << "one release per press";
    commandHook = nullptr;
    switchHook = nullptr;
    commandExHook = nullptr;
    objectHook = nullptr;
    video.CloseDialog();
  }
}

TEST_F(HostReentryTest, AViewHiddenFromInsideAPressOrReleaseReleasesOnce) {
  // Hidden from the release: the hiding must not send it again.
  ShowLive(1);
  MoveTo(40, 40);
  desktop.Press(At(40, 40));
  commandHook = [&](int code) {
    if (code == 1) video.HideDialog(false);
  };
  desktop.Release(At(40, 40));
  EXPECT_EQ(Count(rztest::TheHostLog().Take(), "command 1 0"), 1);
  EXPECT_FALSE(view->IsWindowVisible());
  video.CloseDialog();

  // Hidden from the press of the first of two sets under the pointer: that
  // press is released, the second set is not pressed, and no button counts
  // as held once the view shows again.
  ShowLive(2);
  MoveTo(40, 40);
  commandHook = [&](int code) {
    if (code == 0) video.HideDialog(false);
  };
  desktop.Press(At(40, 40));
  EXPECT_EQ(rztest::TheHostLog().Take(), (std::vector<std::string>{"command 0 0", "command 1 0"}));
  commandHook = nullptr;
  desktop.Release(At(40, 40));
  video.HideDialog(true);
  EXPECT_FALSE(view->buttonDown);
  EXPECT_FALSE(view->pressSent);
}

// The setup dialog announces the camera chosen in its list through the
// camera-switch callback, and the host closes the view there: the view goes
// after the dialog, which still uses i
TEST_F(HostReentryTest, AViewClosedFromTheSetupDialogsCameraChangeGoesAfterTheDialog) {
  bool changed = false;
  desktop.OnNextModal([&](platform::CDialog& d) {
    auto* setup = dynamic_cast<CRZSetupDlg*>(&d);
    ASSERT_NE(setup, nullptr);
    desktop.PumpUntilIdle();
    switchHook = [&](int) {
      changed = true;
      video.CloseDialog();
    };
    setup->cameraList.SetCurSel(1);
    setup->SendMessage(platform::WM_COMMAND, platform::MAKEWPARAM(IDC_RZ_SETUP_CAMERAS, platform::CBN_SELCHANGE),
                       reinterpret_cast<platform::LPARAM>(setup->cameraList.m_hWnd));
    switchHook = nullptr;
    setup->EndDialog(platform::IDCANCEL);
  });
  video.CreateDiag(1, 0);
  video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  EXPECT_TRUE(changed);
  // The object has no view any more: a second close does nothing.
  video.CloseDialog();
}

// A switch of another view from inside a switch's callback, and a close of
// the first view from inside the second's: all on one thread, nothing waits
// for itself.
TEST_F(HostReentryTest, AViewClosedFromANestedSwitchOfAnotherView) {
  view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  const platform::HWND window = view->m_hWnd;
  RZ_VIDEO other;
  other.Init(nullptr);
  other.CreateDiag(0, 1);
  ASSERT_NE(other.ShowDialog(host.m_hWnd, RZ_Rect{400, 0, 320, 240}), nullptr);
  switchHook = [&](int camera) {
    if (camera == 2) other.SetInfo(8, 3, 0, nullptr, nullptr);
    if (camera == 3) video.CloseDialog();
  };
  std::atomic<bool> returned{false};
  std::thread hostThread([&] {
    video.SetInfo(8, 2, 0, nullptr, nullptr);
    returned = true;
  });
  for (int i = 0; i < 500 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(returned) << "the nested close waits for itself";
  hostThread.join();
  switchHook = nullptr;
  desktop.PumpUntilIdle();
  EXPECT_FALSE(platform::IsWindow(window));
  other.CloseDialog();
}

// A camera switch binds the next camera's record before the view's camera
// number follows it, and the stop of a movement on the camera it leaves
// reaches the host in between. Sets the host pushes for that camera then
// (from the stop, or from any of its threads meanwhile) stay off the next
// camera's record, which other views of that camera show and press.
TEST_F(HostReentryTest, SetsPushedForTheCameraASwitchLeavesStayOffTheNextCamerasRecord) {
  ShowPtz();
  const RZ_Set before = theApp.settings.cameras[2].setList[0];
  const std::int32_t countBefore = theApp.settings.cameras[2].setCount;
  const std::uint32_t colorBefore = theApp.settings.cameras[2].color;
  RZ_Set pushed = MakeSet(9);
  commandHook = [&](int code) {
    if (code == PTZ_STOP_ZOOM_IN) video.SetViewData(1, 0x0000FF, 1, &pushed);
  };
  view->PtzCommand(PTZ_ZOOM_IN, 0);
  video.SetInfo(8, 2, 0, nullptr, nullptr);
  commandHook = nullptr;
  EXPECT_EQ(Count(rztest::TheHostLog().Take(), "command 31 0"), 1) << "the stop reached the host";
  EXPECT_EQ(view->cameraIndex, 2);
  const CameraSetting& next = theApp.settings.cameras[2];
  EXPECT_EQ(next.setCount, countBefore);
  EXPECT_EQ(next.color, colorBefore);
  EXPECT_EQ(std::memcmp(&next.setList[0], &before, sizeof before), 0) << "camera 1's set landed on camera 2";
}
