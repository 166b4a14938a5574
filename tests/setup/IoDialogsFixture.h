#pragma once
// A view without a window (its catalogue, texts and camera record are what
// the IO dialogs read), a host window to own the dialogs, a camera record of
// the test's own and three IO modules as a host reports them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/TestSwitches.h"
#include "platform/text/CodePage.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "settings/CameraSetting.h"
#include "view/CRZDialog.h"

namespace rztest {

class IoDialogsTest : public ::testing::Test {
 protected:
  platform::Desktop desktop{1024, 768};
  platform::CWnd host;
  CameraSetting camera;
  std::unique_ptr<CRZDialog> view;

  // Module 0: 8 bindable outputs, pin 0 "Gate", pin 1 "Barrier".
  // Module 1: 6 outputs, only pins 0, 2, 4 and 5 bindable, pin 2 "Siren".
  // Module 2: 4 bindable outputs.
  void SetUp() override {
    platform::SetSystemLanguageOverride(language_);
    platform::SetAnsiCodePageOverride(platform::CP_UTF8);
    ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                              platform::RECT{0, 0, 800, 600}, nullptr, 0));
    view = std::make_unique<CRZDialog>();
    view->LoadViewTexts();
    ASSERT_TRUE(camera.AttachSetList());
    view->cameraSetting = &camera;
    Module(0, 8, {1, 1, 1, 1, 1, 1, 1, 1});
    Module(1, 6, {1, 0, 1, 2, 1, 1});
    Module(2, 4, {1, 1, 1, 1});
    theApp.moduleCount = 3;
    theApp.outputPinNames.Set(0, 0, "Gate");
    theApp.outputPinNames.Set(0, 1, "Barrier");
    theApp.outputPinNames.Set(1, 2, "Siren");
  }

  void TearDown() override {
    view.reset();
    host.DestroyWindow();
    theApp.moduleCount = 0;
    for (int m = 0; m < 9; ++m) {
      theApp.ioModules[m].outputCount = 0;
      for (int p = 0; p < 16; ++p) {
        theApp.ioModules[m].outputFlags[p] = 0;
        theApp.outputPinNames.Set(m, p, "");
      }
    }
    platform::SetAnsiCodePageOverride(0);
    platform::SetSystemLanguageOverride(0);
  }

  static void Module(int m, int outputs, const std::vector<int>& flags) {
    theApp.ioModules[m].outputCount = outputs;
    for (std::size_t p = 0; p < flags.size(); ++p) theApp.ioModules[m].outputFlags[p] = static_cast<std::uint8_t>(flags[p]);
  }

  RZ_Set& AddSet(int module, int pin, RZ_SetRect rect, const char* msg = "") {
    RZ_Set& set = camera.setList[camera.setCount++];
    set.Clear();
    set.rect = rect;
    std::strncpy(set.msg, msg, sizeof set.msg - 1);
    set.module = module;
    set.pin = pin;
    return set;
  }

  static std::vector<std::string> Entries(platform::CComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) {
      std::string text;
      box.GetLBText(i, text);
      out.push_back(text);
    }
    return out;
  }
  static std::vector<std::string> Entries(platform::CListBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) {
      std::string text;
      box.GetText(i, text);
      out.push_back(text);
    }
    return out;
  }
  static std::string Selected(platform::CComboBox& box) {
    std::string text;
    if (box.GetCurSel() >= 0) box.GetLBText(box.GetCurSel(), text);
    return text;
  }
  static std::string ItemText(platform::CWnd& dialog, int id) {
    platform::CWnd* item = dialog.GetDlgItem(id);
    return item != nullptr ? item->GetWindowText() : "<none>";
  }
  // The middle of a control, on screen.
  static platform::POINT Middle(platform::CWnd* control) {
    platform::RECT r;
    control->GetWindowRect(&r);
    return platform::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Pictures go to the build folder, or where RZ_PICTURE_DIR says (the demo
  // collects them there).
  static std::string Png(const char* name) {
    const char* folder = std::getenv("RZ_PICTURE_DIR");
    return std::string(folder != nullptr && *folder != 0 ? folder : RZ_BINARY_DIR) + "/" + name;
  }

  platform::LANGID language_ = 0x0409;
};

constexpr RZ_SetRect kDoor{10, 60, 20, 80};     // top, bottom, left, right
constexpr RZ_SetRect kWindow{100, 140, 150, 300};

inline bool operator==(const RZ_SetRect& a, const RZ_SetRect& b) {
  return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right;
}

}  // namespace rztest
