#pragma once
// A host for view tests: a desktop with a manual clock, a host window, a
// temporary data folder, one RZ_VIDEO object, and a record of every call the
// module makes to the host. Header only: it reaches the view behind its
// window, which only programs linked with the module's archive can do.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CWnd.h"
#include "tests/support/DataFolder.h"
#include "tests/support/Frames.h"
#include "view/CRZDialog.h"

namespace rztest {

// What the module called on the host, in order.
struct HostLog {
  std::mutex lock;
  std::vector<std::string> calls;
  void Add(const std::string& s) {
    std::lock_guard<std::mutex> g(lock);
    calls.push_back(s);
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> g(lock);
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }
};

inline HostLog& TheHostLog() {
  static HostLog log;
  return log;
}

inline void OnCameraSwitch(void* context, int camera) {
  TheHostLog().Add("switch " + std::to_string(camera) + (context ? " ctx" : " null"));
}
inline bool OnCommand(void*, RZ_CurData d, int code, int value) {
  TheHostLog().Add("command " + std::to_string(d.type) + "," + std::to_string(d.pin) + "," + std::to_string(d.module) +
                   "," + std::to_string(d.camera) + " " + std::to_string(code) + " " + std::to_string(value));
  return true;
}

// A set on a rectangle of the 320 x 240 reference, bound to a pin.
inline RZ_Set SetAt(int left, int top, int right, int bottom, int module, int pin, int type = 2) {
  RZ_Set s;
  s.Clear();
  s.rect = RZ_SetRect{top, bottom, left, right};
  s.module = module;
  s.pin = pin;
  s.type = type;
  return s;
}

// The log line of a set's press (code 0) or release (code 1), as OnCommand writes it.
inline std::string SetCommand(int type, int pin, int module, int camera, int code) {
  return "command " + std::to_string(type) + "," + std::to_string(pin) + "," + std::to_string(module) + "," +
         std::to_string(camera) + " " + std::to_string(code) + " 0";
}

// A pull-mode frame source that records the calls it gets.
class FrameSource : public RZEXPOTDLL_Callback {
 public:
  bool available = true;
  bool give = true;
  Frame frame = SolidRgbFrame(320, 240, 0x00FF00);
  bool LockFrame(int camera) override {
    TheHostLog().Add("LockFrame " + std::to_string(camera));
    return available;
  }
  bool UnlockFrame(int camera) override {
    TheHostLog().Add("UnlockFrame " + std::to_string(camera));
    return true;
  }
  bool GetFrame(int camera, RZ_Frame* out) override {
    TheHostLog().Add("GetFrame " + std::to_string(camera));
    if (!give) return false;
    out->header = &frame.header;
    out->bits = frame.bits.data();
    return true;
  }
  bool CommandEx(int code, int a, int b, void*, int) override {
    TheHostLog().Add("CommandEx " + std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b));
    return true;
  }
};

class ViewHost : public ::testing::Test {
 protected:
  platform::Desktop desktop{1024, 768};
  DataFolder data;
  platform::CWnd host;
  RZ_VIDEO video;

  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                              platform::RECT{0, 0, 800, 600}, nullptr, 0));
    RZ_CamEntry cams[4] = {};
    for (int i = 0; i < 4; ++i) {
      cams[i].index = i;
      std::snprintf(cams[i].name, sizeof cams[i].name, "Camera %d", i);
    }
    RZ_Init init = {};
    init.camCount = 4;
    init.cameraEntries = cams;
    video.Init(&init);
    video.RegCallback(OnCameraSwitch, OnCommand);
    video.RegCallbackEx(nullptr);
    TheHostLog().Take();
  }

  void TearDown() override {
    video.CloseDialog();
    video.RegCallback(nullptr, nullptr);
    host.DestroyWindow();
    for (int m = 0; m < 9; ++m) {
      for (int p = 0; p < 16; ++p) theApp.ioModules[m].outputStates[p] = 0;
    }
  }

  // A live view of camera bound to its record, shown at rect, drawing
  // through the GDI path unless the presentation path is asked for.
  CRZDialog* Show(int mode, int camera, RZ_Rect rect, bool presentation = false) {
    video.CreateDiag(mode, camera);
    if (mode == 0) video.SetInfo(8, camera, 0, nullptr, nullptr);
    TheHostLog().Take();
    platform::HWND hwnd = video.ShowDialog(host.m_hWnd, rect);
    EXPECT_NE(hwnd, nullptr);
    if (!presentation) video.EnableDirectDraw(false);
    desktop.PumpUntilIdle();
    return dynamic_cast<CRZDialog*>(platform::CWnd::FromHandle(hwnd));
  }

  void Send(Frame& f) { video.SendVideo(&f.header, f.bits.data()); }
  // One tick of the repaint timer, and the paint it asks for.
  void Tick() { desktop.Advance(CRZDialog::kRepaintPeriodMs); }
  platform::COLORREF Pixel(CRZDialog* view, int x, int y) { return desktop.WindowPixel(view, x, y); }
};

}  // namespace rztest
