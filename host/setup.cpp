// rzhost setup: the module's camera setup dialog as a host opens it (a view
// in setup mode, shown modally), over the cameras of the data folder, with a
// still test picture in its preview. The dialog is photographed, then OK is
// pressed as a person would press it, which saves the settings file; what
// the host then reads back (rzhost cameras, rzhost export) is printed.
//
//   rzhost setup [--out FILE.png] [--cancel]
//
// OK writes the module's settings file: point PROGRAMDATA at a copy of the
// example folder rather than at the folder itself. With --cancel the dialog
// is cancelled and nothing is written.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/Commands.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;
// Two repaint periods of the view: the pushed frame is on the screen by then.
constexpr platform::DWORD kSettleMs = 66;

struct Options {
  std::string out = "rzhost-setup.png";
  bool cancel = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      o.out = argv[++i];
    } else if (a == "--cancel") {
      o.cancel = true;
    } else {
      std::fprintf(stderr, "usage: rzhost setup [--out FILE.png] [--cancel]\n");
      return false;
    }
  }
  return true;
}

// A still picture for the preview: a dark blue-grey ramp with a lighter
// horizon, in 24-bit bottom-up rows.
struct Picture {
  platform::BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;

  Picture() {
    header.biSize = sizeof header;
    header.biWidth = kFrameWidth;
    header.biHeight = kFrameHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    const int row = (kFrameWidth * 3 + 3) & ~3;
    header.biSizeImage = static_cast<platform::DWORD>(row * kFrameHeight);
    bits.assign(header.biSizeImage, 0);
    for (int y = 0; y < kFrameHeight; ++y) {
      std::uint8_t* p = bits.data() + row * (kFrameHeight - 1 - y);
      const int shade = y < 150 ? 60 + y / 3 : 40 + (y - 150) / 4;
      for (int x = 0; x < kFrameWidth; ++x) {
        p[3 * x] = static_cast<std::uint8_t>(shade + 30);  // blue
        p[3 * x + 1] = static_cast<std::uint8_t>(shade + 10);
        p[3 * x + 2] = static_cast<std::uint8_t>(shade);
      }
    }
  }
};

void OnCameraSwitch(void*, int camera) { std::printf("onCameraSwitch(camera %d)\n", camera); }

platform::POINT Centre(const platform::CWnd* wnd) {
  platform::RECT r;
  wnd->GetWindowRect(&r);
  return platform::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

int RunSetup(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return 2;

  platform::Desktop desktop(kScreenWidth, kScreenHeight);

  // The host's cameras and its IO module, as the demo announces them.
  RZ_CamEntry cams[4] = {};
  for (int i = 0; i < 4; ++i) {
    cams[i].index = i;
    std::snprintf(cams[i].name, sizeof cams[i].name, "Camera %d", i + 1);
  }
  std::int32_t outputs[4] = {0, 0, 0, 0};
  std::uint8_t bindable[4] = {1, 1, 1, 1};
  RZ_Module module{0, 4, nullptr, outputs, nullptr, bindable};
  RZ_Init init = {};
  init.camCount = 4;
  init.cameraEntries = cams;
  init.moduleCount = 1;
  init.modules = &module;

  RZ_VIDEO video;
  video.Init(&init);
  video.RegCallback(OnCameraSwitch, nullptr);
  video.CreateDiag(1, 0);

  Picture picture;
  bool photographed = false;
  bool pressed = false;
  desktop.OnNextModal([&](platform::CDialog& dialog) {
    video.SendVideo(&picture.header, picture.bits.data());
    desktop.AdvanceInSteps(kSettleMs, 33);
    photographed = desktop.SaveWindowPng(&dialog, o.out);
    platform::CWnd* button = dialog.GetDlgItem(o.cancel ? platform::IDCANCEL : platform::IDOK);
    if (button == nullptr) return;
    desktop.Click(Centre(button));
    pressed = true;
  });
  video.ShowDialog(nullptr, RZ_Rect{0, 0, kFrameWidth, kFrameHeight});
  video.CloseDialog();

  if (desktop.Dialogs().empty()) {
    std::fprintf(stderr, "rzhost setup: the setup dialog did not open\n");
    return 1;
  }
  if (!photographed) {
    std::fprintf(stderr, "rzhost setup: could not write %s\n", o.out.c_str());
    return 1;
  }
  std::printf("setup dialog \"%s\" photographed to %s, closed with %s\n", desktop.Dialogs().back().caption.c_str(),
              o.out.c_str(), !pressed ? "nothing" : o.cancel ? "Cancel" : "OK");
  std::fflush(stdout);
  if (!pressed) return 1;

  char cameras[] = "cameras";
  char exportName[] = "export";
  char* camerasArgs[] = {cameras, nullptr};
  char* exportArgs[] = {exportName, nullptr};
  std::printf("\n$ rzhost cameras\n");
  std::fflush(stdout);
  const int camerasResult = RunCameras(1, camerasArgs);
  std::printf("\n$ rzhost export\n");
  std::fflush(stdout);
  const int exportResult = RunExport(1, exportArgs);
  return camerasResult != 0 ? camerasResult : exportResult;
}
