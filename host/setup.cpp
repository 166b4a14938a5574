// rzhost setup: the module's camera setup dialog as a host opens it (a view
// in setup mode, shown modally), over the cameras of the data folder, with a
// still test picture in its preview. The dialog is photographed, then OK is
// pressed as a person would press it, which saves the settings file; what
// the host then reads back (rzhost cameras, rzhost export) is printed.
//
//   rzhost setup [--out FILE.png] [--cancel]
//   rzhost setup --script FILE [--out FILE.png] [--window]
//   rzhost setup --window [--out FILE.png]
//
// OK writes the module's settings file: point PROGRAMDATA at a copy of the
// example folder rather than at the folder itself. With --cancel the dialog
// is cancelled and nothing is written.
//
// With --script, a script of hand actions (platform/testing/HandScript.h)
// works the dialog instead of the plain OK: it names the windows "dialog"
// (the setup dialog) and "view" (the preview in it), and the IO dialogs as
// they open, "io-edit" and "io-list"; its lines after the action that opened
// one of those are done in it until it closes. With --window the dialog is
// shown in the real window (host/presenter) for a person to work by hand,
// after the script when there is one; the run ends when the dialog closes,
// or as the window is closed (which cancels it).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <string>
#include <vector>

#include "host/Commands.h"
#include "host/presenter/Presenter.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinUser.h"
#include "platform/image/Png.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/HandScript.h"
#include "platform/testing/HandScriptRunner.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;
// Two repaint periods of the view: the pushed frame is on the screen by then.
constexpr platform::DWORD kSettleMs = 66;
// The preview static of the setup dialog, the view's window its child, and
// the IO dialogs' templates, as the module's resources number them.
constexpr int kPreviewId = 19020;
constexpr platform::UINT kIoListTemplate = 19030;
constexpr platform::UINT kIoEditTemplate = 19040;

struct Options {
  std::string out = "rzhost-setup.png";
  bool cancel = false;
  bool window = false;
  std::string scriptPath;
  platform::HandScript script;
};

int Usage() {
  std::fprintf(stderr,
               "usage: rzhost setup [--out FILE.png] [--cancel]\n"
               "       rzhost setup [--script FILE] [--window] [--out FILE.png]\n"
               "  --script FILE  hand actions that work the dialog; it names the windows dialog and view,\n"
               "                 and io-edit and io-list as they open\n"
               "  --window       the dialog in a real window, to be worked by hand\n");
  return 2;
}

// 0 when the options can be used, else the exit status.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      o.out = argv[++i];
    } else if (a == "--cancel") {
      o.cancel = true;
    } else if (a == "--script" && i + 1 < argc) {
      o.scriptPath = argv[++i];
    } else if (a == "--window") {
      o.window = true;
    } else {
      return Usage();
    }
  }
  // Who closes the dialog: the plain run (OK, or --cancel), the script, or the person.
  if (o.cancel && (o.window || !o.scriptPath.empty())) return Usage();
  if (!o.scriptPath.empty()) {
    // A script that cannot be read is told before anything opens.
    o.script = platform::HandScript::Load(o.scriptPath);
    if (!o.script.ok()) {
      for (const std::string& e : o.script.errors) {
        std::fprintf(stderr, "rzhost setup: %s: %s\n", o.scriptPath.c_str(), e.c_str());
      }
      return 2;
    }
  }
  return 0;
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

// The script's names for the setup dialog's windows; the IO dialogs get
// theirs as they open.
void NameWindows(platform::HandScriptRunner& runner, platform::CDialog& dialog) {
  runner.NameDialog(kIoEditTemplate, "io-edit");
  runner.NameDialog(kIoListTemplate, "io-list");
  runner.NameWindow("dialog", dialog.m_hWnd);
  platform::CWnd* preview = dialog.GetDlgItem(kPreviewId);
  platform::HWND view = preview ? platform::GetWindow(preview->m_hWnd, platform::GW_CHILD) : nullptr;
  if (view != nullptr) runner.NameWindow("view", view);
}

// In the real window the script's time passes as the window shows its
// frames, and its snapshots are what the window showed.
void ShowScriptInWindow(platform::HandScriptRunner& runner, Presenter& presenter) {
  runner.wait = [&presenter](platform::DWORD ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until && presenter.RunFrame()) {
    }
  };
  runner.afterAction = [&presenter](const platform::HandAction&) { presenter.RunFrame(); };
  runner.snapshot = [&presenter](const std::string& path) {
    presenter.RunFrame();
    return platform::WritePng(path, presenter.Shown());
  };
}

}  // namespace

int RunSetup(int argc, char** argv) {
  Options o;
  if (const int status = ParseOptions(argc, argv, o)) return status;
  const bool scripted = !o.scriptPath.empty();

  platform::Desktop desktop(kScreenWidth, kScreenHeight);
  Presenter presenter(desktop);
  if (o.window && !presenter.Open("rzhost setup")) {
    std::fprintf(stderr, "rzhost setup: no window: %s\n", presenter.error().c_str());
    return 1;
  }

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
  bool scriptDone = true;
  int performed = 0;
  std::string scriptError;
  desktop.OnNextModal([&](platform::CDialog& dialog) {
    video.SendVideo(&picture.header, picture.bits.data());
    desktop.AdvanceInSteps(kSettleMs, 33);
    photographed = desktop.SaveWindowPng(&dialog, o.out);
    if (scripted) {
      platform::HandScriptRunner runner(desktop);
      NameWindows(runner, dialog);
      if (o.window) ShowScriptInWindow(runner, presenter);
      scriptDone = runner.Run(o.script);
      performed = runner.performed();
      scriptError = runner.error();
      return;
    }
    // In the real window the person closes it; left open here, it is theirs.
    if (o.window) return;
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
  const std::string caption = desktop.Dialogs().front().caption;
  if (scripted || o.window) {
    // OK or Cancel is the script's or the person's: what was saved shows below.
    if (scripted) {
      if (!scriptDone) std::fprintf(stderr, "rzhost setup: %s: %s\n", o.scriptPath.c_str(), scriptError.c_str());
      std::printf("script %s: %d actions done\n", o.scriptPath.c_str(), performed);
    }
    std::printf("setup dialog \"%s\" photographed to %s, %s\n", caption.c_str(), o.out.c_str(),
                o.window && presenter.closed() ? "cancelled as the window closed" : "closed");
  } else {
    std::printf("setup dialog \"%s\" photographed to %s, closed with %s\n", caption.c_str(), o.out.c_str(),
                !pressed ? "nothing" : o.cancel ? "Cancel" : "OK");
  }
  std::fflush(stdout);
  if (!scripted && !o.window && !pressed) return 1;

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
  if (!scriptDone) return 1;
  return camerasResult != 0 ? camerasResult : exportResult;
}
