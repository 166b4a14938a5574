// The Linux build's answers to what the MSVC-ABI host does under Wine, for
// the comparison of the two (windows/wine_test.sh). Writes into the folder
// given:
//   queries.bin    every RZ_DATA answer (QueryDump.h), over $PROGRAMDATA
//   export.json    the JSON text of GetSaveDataEx
//   commands.log   the onCommand calls of a click on the set "Front gate",
//                  in the window and the view of the Windows host
// The live view's pictures come from `rzhost demo --frame 0`, the same
// scene. With --setup-save it instead runs the Windows host's last step on
// the data folder: the setup dialog of camera 0, Delete All, OK; and writes
// the dialog's captions (setup-captions.log).
#include <cstdio>
#include <string>
#include <vector>

#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"
#include "resources/ResourceIds.h"

using namespace platform;

#include "windows/msvc_host/QueryDump.h"
#include "windows/msvc_host/TestPattern.h"

namespace {

std::string commands;

bool OnCommand(void*, RZ_CurData d, int code, int value) {
  char line[160];
  std::snprintf(line, sizeof line, "onCommand(type %d, pin %d, module %d, camera %d, code %d, value %d)\n", d.type,
                d.pin, d.module, d.camera, code, value);
  commands += line;
  return true;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// The Windows host's layout: a 672 x 392 popup with the view 16 pixels in.
constexpr int kMargin = 16;
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 360;

RZ_Init HostInfo();

bool RunClick(const std::string& folder) {
  Desktop desktop(kViewWidth + 2 * kMargin, kViewHeight + 2 * kMargin);
  CWnd host;
  if (!host.CreateEx(0, "Window", "rzhost", WS_POPUP | WS_VISIBLE,
                     RECT{0, 0, kViewWidth + 2 * kMargin, kViewHeight + 2 * kMargin}, nullptr, 0)) {
    return false;
  }
  RZ_Init init = HostInfo();
  RZ_VIDEO video;
  video.Init(&init);
  video.RegCallback(nullptr, OnCommand);
  video.RegCallbackEx(nullptr);
  video.CreateDiag(0, 0);
  video.SetInfo(11, 0, 0, reinterpret_cast<void*>(std::uintptr_t{0x00301E14}), nullptr);
  video.SetInfo(8, 0, 0, nullptr, nullptr);
  video.SetInfo(6, 0, 0, nullptr, nullptr);
  HWND view = video.ShowDialog(host.m_hWnd, RZ_Rect{kMargin, kMargin, kViewWidth, kViewHeight});
  if (!view) return false;
  video.EnableDirectDraw(false);
  video.SetIOStatus(0, init.modules);
  SendMessageA(view, WM_COMMAND, 19073, 0);  // the view menu's Show all
  static TestFrame frame;
  RenderTestFrame(frame, false);
  video.SendVideo(&frame.header, frame.bits);
  desktop.AdvanceInSteps(200, 10);

  const POINT at = Desktop::ScreenPoint(&host, kMargin + 140, kMargin + 105);
  desktop.MovePointer(at);
  desktop.AdvanceInSteps(100, 10);
  desktop.Press(at);
  desktop.AdvanceInSteps(150, 10);
  desktop.Release(at);
  desktop.AdvanceInSteps(150, 10);
  video.CloseDialog();
  host.DestroyWindow();
  return WriteFile(folder + "/commands.log", commands.data(), commands.size());
}

RZ_Init HostInfo() {
  static RZ_CamEntry cams[4] = {};
  for (int i = 0; i < 4; ++i) {
    cams[i].index = i;
    std::snprintf(cams[i].name, sizeof cams[i].name, "Camera %d", i + 1);
  }
  static std::int32_t outputs[4] = {1, 0, 1, 0};
  static std::uint8_t bindable[4] = {1, 1, 1, 1};
  static RZ_Module module{0, 4, nullptr, outputs, nullptr, bindable};
  RZ_Init init = {};
  init.camCount = 4;
  init.cameraEntries = cams;
  init.moduleCount = 1;
  init.modules = &module;
  return init;
}

POINT Centre(const CWnd* wnd) {
  RECT r{};
  GetClientRect(wnd->m_hWnd, &r);
  return Desktop::ScreenPoint(wnd, (r.right - r.left) / 2, (r.bottom - r.top) / 2);
}

bool RunSetupSave(const std::string& folder) {
  std::string captions;
  Desktop desktop(kViewWidth + 2 * kMargin, kViewHeight + 2 * kMargin);
  RZ_Init init = HostInfo();
  RZ_VIDEO setup;
  setup.Init(&init);
  bool pressed = false;
  desktop.OnNextModal([&](CDialog& d) {
    desktop.PumpUntilIdle();
    const int captioned[] = {IDOK, IDCANCEL, IDC_RZ_SETUP_SAVE, IDC_RZ_SETUP_ENABLE, IDC_RZ_SETUP_COLOR,
                             IDC_RZ_SETUP_DELETE_ALL, IDC_RZ_SETUP_STYLE_GROUP, IDC_RZ_SETUP_NORMAL,
                             IDC_RZ_SETUP_SPECIAL};
    for (int id : captioned) {
      CWnd* control = d.GetDlgItem(id);
      captions += std::to_string(id) + ": " + (control ? control->GetWindowText() : std::string()) + "\n";
    }
    CWnd* deleteAll = d.GetDlgItem(IDC_RZ_SETUP_DELETE_ALL);
    CWnd* ok = d.GetDlgItem(IDOK);
    if (!deleteAll || !ok) return;
    desktop.Click(Centre(deleteAll));
    desktop.Click(Centre(ok));
    pressed = true;
  });
  setup.CreateDiag(1, 0);
  const HWND result = setup.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  setup.CloseDialog();
  return pressed && result == nullptr && WriteFile(folder + "/setup-captions.log", captions.data(), captions.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--setup-save") {
    if (RunSetupSave(argv[2])) return 0;
    std::fprintf(stderr, "rzwinref: the setup dialog's scripted save did not run\n");
    return 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: rzwinref FOLDER | rzwinref --setup-save FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  static unsigned char bytes[400000];
  static RZ_SaveData record;
  static RZ_Set sets[32];
  static char json[100000];
  QueryDump dump(bytes, sizeof bytes);
  unsigned long jsonLength = 0;
  dump.Run(record, sets, json, sizeof json, jsonLength);
  if (dump.overflowed() || !WriteFile(folder + "/queries.bin", bytes, dump.size()) ||
      !WriteFile(folder + "/export.json", json, jsonLength)) {
    std::fprintf(stderr, "rzwinref: the query answers could not be written\n");
    return 1;
  }
  if (!RunClick(folder)) {
    std::fprintf(stderr, "rzwinref: the click scene did not run\n");
    return 1;
  }
  return 0;
}
