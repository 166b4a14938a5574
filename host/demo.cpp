// rzhost demo: a host window with one live view of a camera that has sets,
// fed by a synthetic camera, run for a while on the platform clock, then
// photographed; or, with --window, shown in a real window that a person
// works with the mouse and keyboard until they close it.
//
//   rzhost demo [--pull] [--yuy2] [--presentation] [--size WxH] [--camera N]
//               [--frame N] [--seconds S] [--out FILE.png] [--window]
//
// The camera is a moving test pattern at 25 frames a second (with --frame,
// always that frame of it): pushed with SendVideo from a host thread, or,
// with --pull, handed out through the callback object when the view asks.
// Outputs 0 and 2 of IO module 0 are reported active, so the sets bound to
// them show red markers.
//
// In the real window the platform clock follows real time, and SIGUSR1
// writes the screen as last shown to the --out file, for scripts that
// compare it with a screenshot of the window.
//
// Only the module's public header is used, as by any host: the overlay is
// switched on with the command the view's menu sends.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "host/Commands.h"
#include "host/presenter/Presenter.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinUser.h"
#include "platform/image/Png.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CWnd.h"
#include "platform/headless/ui/Cursor.h"

namespace {

struct Options {
  bool pull = false;
  bool yuy2 = false;
  bool presentation = false;
  int width = 640;
  int height = 360;
  int camera = 0;
  int frame = -1;  // a still camera showing this frame; -1: moving
  int seconds = 2;
  bool secondsGiven = false;
  bool window = false;
  std::string out = "rzhost-demo.png";
};

constexpr int kMargin = 16;

// ---------------------------------------------------------------------------
// The synthetic camera
// ---------------------------------------------------------------------------

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr platform::DWORD kFramePeriodMs = 40;  // 25 frames a second
// The host's step on the platform clock: shorter than the view's repaint
// period, so each of its repaints runs near its time.
constexpr platform::DWORD kStepMs = 10;
// The view menu's Show all, sent as the menu would send it.
constexpr platform::WPARAM kShowAllCommand = 19073;

struct Rgb {
  int r, g, b;
};

// Colour bars drifting left, with a white box moving across them.
Rgb PatternPixel(int x, int y, int frame) {
  static const Rgb bars[8] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                              {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
  const int boxX = (frame * 8) % (kFrameWidth - 80);
  if (x >= boxX && x < boxX + 80 && y >= 380 && y < 440) return {250, 250, 250};
  const int shifted = (x + frame * 4) % kFrameWidth;
  Rgb c = bars[shifted * 8 / kFrameWidth];
  if (y > 360) c = {c.r / 3, c.g / 3, c.b / 3};
  return c;
}

class Camera {
 public:
  Camera(bool yuy2, int still) : yuy2_(yuy2), still_(still) {
    header_.biSize = sizeof header_;
    header_.biWidth = kFrameWidth;
    header_.biHeight = kFrameHeight;
    header_.biPlanes = 1;
    header_.biBitCount = yuy2 ? 16 : 24;
    header_.biCompression = 0;
    row_ = (kFrameWidth * (yuy2 ? 2 : 3) + 3) & ~3;
    header_.biSizeImage = static_cast<platform::DWORD>(row_ * kFrameHeight);
    bits_.resize(header_.biSizeImage);
  }

  // The frame the camera shows at a tick of the platform clock.
  int FrameAt(platform::DWORD tick) const {
    return still_ >= 0 ? still_ : static_cast<int>(tick / kFramePeriodMs);
  }

  void Render(int frame) {
    if (frame == rendered_) return;
    rendered_ = frame;
    for (int y = 0; y < kFrameHeight; ++y) {
      // 24-bit rows are stored bottom-up, YUY2 rows top-down.
      std::uint8_t* p = bits_.data() + row_ * (yuy2_ ? y : kFrameHeight - 1 - y);
      for (int x = 0; x < kFrameWidth; ++x) {
        Rgb c = PatternPixel(x, y, frame);
        if (!yuy2_) {
          p[3 * x] = static_cast<std::uint8_t>(c.b);
          p[3 * x + 1] = static_cast<std::uint8_t>(c.g);
          p[3 * x + 2] = static_cast<std::uint8_t>(c.r);
          continue;
        }
        // BT.601, limited range.
        int luma = (66 * c.r + 129 * c.g + 25 * c.b + 128) / 256 + 16;
        p[2 * x] = static_cast<std::uint8_t>(luma);
        if (x % 2 == 0) {
          p[2 * x + 1] = static_cast<std::uint8_t>((-38 * c.r - 74 * c.g + 112 * c.b + 128) / 256 + 128);
          p[2 * x + 3] = static_cast<std::uint8_t>((112 * c.r - 94 * c.g - 18 * c.b + 128) / 256 + 128);
        }
      }
    }
  }

  platform::BITMAPINFOHEADER* header() { return &header_; }
  std::uint8_t* bits() { return bits_.data(); }

 private:
  bool yuy2_;
  int still_;
  int rendered_ = -1;
  int row_ = 0;
  platform::BITMAPINFOHEADER header_{};
  std::vector<std::uint8_t> bits_;
};

// ---------------------------------------------------------------------------
// The host's own window
// ---------------------------------------------------------------------------

// The demo reports the keys and clicks that reach it (those that no view of
// the module takes), where a host would act on them.
std::vector<std::string> hostInput;

class HostWindow : public platform::CWnd {
 public:
  platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override {
    char line[96] = "";
    const int x = platform::GET_X_LPARAM(lParam);
    const int y = platform::GET_Y_LPARAM(lParam);
    switch (message) {
      case platform::WM_KEYDOWN:
        std::snprintf(line, sizeof line, "WM_KEYDOWN 0x%02X", static_cast<unsigned>(wParam));
        break;
      case platform::WM_KEYUP:
        std::snprintf(line, sizeof line, "WM_KEYUP 0x%02X", static_cast<unsigned>(wParam));
        break;
      case platform::WM_CHAR:
        std::snprintf(line, sizeof line, "WM_CHAR 0x%02X", static_cast<unsigned>(wParam));
        break;
      case platform::WM_LBUTTONDOWN:
        std::snprintf(line, sizeof line, "WM_LBUTTONDOWN at %d,%d", x, y);
        break;
      case platform::WM_LBUTTONDBLCLK:
        std::snprintf(line, sizeof line, "WM_LBUTTONDBLCLK at %d,%d", x, y);
        break;
      case platform::WM_RBUTTONDOWN:
        std::snprintf(line, sizeof line, "WM_RBUTTONDOWN at %d,%d", x, y);
        break;
      case platform::WM_MOUSEWHEEL:
        std::snprintf(line, sizeof line, "WM_MOUSEWHEEL %d",
                      static_cast<int>(platform::GET_WHEEL_DELTA_WPARAM(wParam)));
        break;
      default:
        break;
    }
    if (line[0] != '\0') hostInput.push_back(line);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// ---------------------------------------------------------------------------
// What the module tells the host
// ---------------------------------------------------------------------------

std::mutex logLock;
std::vector<std::string> received;
int framesPulled = 0;

void Log(const std::string& line) {
  std::lock_guard<std::mutex> lock(logLock);
  received.push_back(line);
}

void OnCameraSwitch(void*, int camera) { Log("onCameraSwitch(camera " + std::to_string(camera) + ")"); }

bool OnCommand(void*, RZ_CurData d, int code, int value) {
  Log("onCommand(type " + std::to_string(d.type) + ", pin " + std::to_string(d.pin) + ", module " +
      std::to_string(d.module) + ", camera " + std::to_string(d.camera) + ", code " + std::to_string(code) +
      ", value " + std::to_string(value) + ")");
  return true;
}

bool OnCommandEx(void*, int code, int a, int b, void*) {
  Log("onCommandEx(code " + std::to_string(code) + ", " + std::to_string(a) + ", " + std::to_string(b) + ")");
  return true;
}

// The pull side: the view asks for a frame on every repaint.
class PullSource : public RZEXPOTDLL_Callback {
 public:
  explicit PullSource(Camera& camera) : camera_(camera) {}
  bool LockFrame(int) override { return true; }
  bool UnlockFrame(int) override { return true; }
  bool GetFrame(int, RZ_Frame* out) override {
    camera_.Render(camera_.FrameAt(platform::GetTickCount()));
    out->header = camera_.header();
    out->bits = camera_.bits();
    ++framesPulled;
    return true;
  }
  bool CommandEx(int code, int a, int b, void*, int) override {
    Log("CommandEx(code " + std::to_string(code) + ", " + std::to_string(a) + ", " + std::to_string(b) + ")");
    return true;
  }

 private:
  Camera& camera_;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "rzhost demo: %s needs a value\n", what);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--pull") {
      o.pull = true;
    } else if (a == "--yuy2") {
      o.yuy2 = true;
    } else if (a == "--presentation") {
      o.presentation = true;
    } else if (a == "--size") {
      const char* v = next("--size");
      if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16 ||
          o.width > 4096 || o.height > 4096) {
        std::fprintf(stderr, "rzhost demo: --size takes WxH, 16 to 4096 each\n");
        return false;
      }
    } else if (a == "--camera") {
      const char* v = next("--camera");
      if (!v) return false;
      o.camera = std::atoi(v);
      if (o.camera < 0 || o.camera > 127) {
        std::fprintf(stderr, "rzhost demo: --camera takes 0 to 127\n");
        return false;
      }
    } else if (a == "--frame") {
      const char* v = next("--frame");
      if (!v) return false;
      o.frame = std::atoi(v);
      if (o.frame < 0 || o.frame > 1000000) {
        std::fprintf(stderr, "rzhost demo: --frame takes 0 to 1000000\n");
        return false;
      }
    } else if (a == "--seconds") {
      const char* v = next("--seconds");
      if (!v) return false;
      o.seconds = std::atoi(v);
      o.secondsGiven = true;
      if (o.seconds < 1 || o.seconds > 600) {
        std::fprintf(stderr, "rzhost demo: --seconds takes 1 to 600\n");
        return false;
      }
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--out") {
      const char* v = next("--out");
      if (!v) return false;
      o.out = v;
    } else {
      std::fprintf(stderr,
                   "usage: rzhost demo [--pull] [--yuy2] [--presentation] [--size WxH] [--camera N] "
                   "[--frame N] [--seconds S] [--out FILE.png] [--window]\n"
                   "  --window   a real window until it is closed (or for --seconds S of real time);\n"
                   "             SIGUSR1 writes the screen as shown to the --out file\n");
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The real window
// ---------------------------------------------------------------------------

volatile std::sig_atomic_t snapshotRequested = 0;

void OnSnapshotSignal(int) { snapshotRequested = 1; }

// The screen as the window showed it, and where the headless pointer is, so
// that a script can match its own screenshot and pointer against them.
void WriteSnapshot(const platform::Surface& shown, const std::string& path, platform::HWND view,
                   platform::HWND host) {
  if (!platform::WritePng(path, shown)) {
    std::fprintf(stderr, "rzhost demo: could not write %s\n", path.c_str());
    return;
  }
  platform::POINT p{0, 0};
  platform::GetCursorPos(&p);
  const platform::HWND under = platform::WindowFromPoint(p);
  const char* what = under == view ? "view" : under == host ? "host window" : under ? "another window" : "nothing";
  std::printf("snapshot %s %dx%d pointer %d,%d over %s\n", path.c_str(), shown.width(), shown.height(), p.x, p.y,
              what);
  std::fflush(stdout);
}

// Until the person closes the window, or for `seconds` of real time when
// given. The host window fills the screen, the view keeps its margin.
int RunWindow(platform::Desktop& desktop, const Options& o, HostWindow& host, RZ_VIDEO& video,
              platform::HWND view) {
  Presenter presenter(desktop);
  presenter.onScreenResized = [&](int width, int height) {
    host.MoveWindow(0, 0, width, height);
    video.ChangeViewSize(
        RZ_Rect{kMargin, kMargin, std::max(16, width - 2 * kMargin), std::max(16, height - 2 * kMargin)});
  };
  if (!presenter.Open("rzhost demo")) {
    std::fprintf(stderr, "rzhost demo: no window: %s\n", presenter.error().c_str());
    return 1;
  }
  std::signal(SIGUSR1, OnSnapshotSignal);
  std::printf("window open (%s); close it to end the demo, kill -USR1 %d writes %s\n", presenter.driver().c_str(),
              static_cast<int>(getpid()), o.out.c_str());
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  while (presenter.RunFrame()) {
    if (snapshotRequested) {
      snapshotRequested = 0;
      WriteSnapshot(presenter.Shown(), o.out, view, host.m_hWnd);
    }
    if (o.secondsGiven && std::chrono::steady_clock::now() - start >= std::chrono::seconds(o.seconds)) break;
  }
  std::signal(SIGUSR1, SIG_DFL);
  return 0;
}

}  // namespace

int RunDemo(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return 2;

  const int screenWidth = o.width + 2 * kMargin;
  const int screenHeight = o.height + 2 * kMargin;
  platform::Desktop desktop(screenWidth, screenHeight);
  HostWindow host;
  if (!host.CreateEx(0, "Window", "rzhost", platform::WS_POPUP | platform::WS_VISIBLE,
                     platform::RECT{0, 0, screenWidth, screenHeight}, nullptr, 0)) {
    std::fprintf(stderr, "rzhost demo: no host window\n");
    return 1;
  }
  // Keys go to the host until a view takes the focus.
  host.SetFocus();

  // The host's cameras and its IO module: four outputs, 0 and 2 active.
  RZ_CamEntry cams[4] = {};
  for (int i = 0; i < 4; ++i) {
    cams[i].index = i;
    std::snprintf(cams[i].name, sizeof cams[i].name, "Camera %d", i + 1);
  }
  std::int32_t outputs[4] = {1, 0, 1, 0};
  std::uint8_t bindable[4] = {1, 1, 1, 1};
  RZ_Module module{0, 4, nullptr, outputs, nullptr, bindable};
  RZ_Init init = {};
  init.camCount = 4;
  init.cameraEntries = cams;
  init.moduleCount = 1;
  init.modules = &module;

  RZ_VIDEO video;
  video.Init(&init);
  video.RegCallback(OnCameraSwitch, OnCommand);
  video.RegCallbackEx(OnCommandEx);
  video.CreateDiag(0, o.camera);

  Camera camera(o.yuy2, o.frame);
  PullSource source(camera);
  if (o.pull) {
    video.RegCallbackClass(&source);
    video.SetInfo(5, 1, 0, nullptr, nullptr);
  }
  video.SetInfo(11, 0, 0, reinterpret_cast<void*>(std::uintptr_t{0x00301E14}), nullptr);  // dark bars
  video.SetInfo(8, o.camera, 0, nullptr, nullptr);  // bind, ask for the camera's frames
  video.SetInfo(6, 0, 0, nullptr, nullptr);         // its saved sets
  platform::HWND viewWindow = video.ShowDialog(host.m_hWnd, RZ_Rect{kMargin, kMargin, o.width, o.height});
  if (viewWindow == nullptr) {
    std::fprintf(stderr, "rzhost demo: the view did not open\n");
    return 1;
  }
  video.EnableDirectDraw(o.presentation);
  video.SetIOStatus(0, &module);
  // The overlay is the user's choice ("Show all" on the view's menu); the
  // demo makes it for them.
  platform::SendMessageA(viewWindow, platform::WM_COMMAND, kShowAllCommand, 0);

  // The camera thread pushes a frame whenever the platform clock has moved
  // on by a frame period.
  std::atomic<bool> stop{false};
  std::atomic<int> pushed{0};
  std::thread cameraThread;
  if (!o.pull) {
    cameraThread = std::thread([&] {
      platform::DWORD next = platform::GetTickCount();
      while (!stop) {
        platform::DWORD now = platform::GetTickCount();
        if (static_cast<std::int32_t>(now - next) < 0) {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          continue;
        }
        camera.Render(camera.FrameAt(now));
        video.SendVideo(camera.header(), camera.bits());
        ++pushed;
        next += kFramePeriodMs;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }

  const platform::DWORD startTick = desktop.Now();
  int result = 0;
  bool saved = false;
  if (o.window) {
    result = RunWindow(desktop, o, host, video, viewWindow);
  } else {
    const platform::DWORD total = static_cast<platform::DWORD>(o.seconds) * 1000;
    for (platform::DWORD t = 0; t < total; t += kStepMs) {
      desktop.Advance(kStepMs);
      // Give the camera thread its turn at each step, as real time would.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A little longer, so the last frame pushed gets its repaint.
    desktop.AdvanceInSteps(40, kStepMs);
  }
  stop = true;
  if (cameraThread.joinable()) cameraThread.join();
  if (!o.window) saved = desktop.SaveWindowPng(&host, o.out);
  const platform::DWORD ran = desktop.Now() - startTick;
  video.CloseDialog();
  host.DestroyWindow();
  if (result != 0) return result;

  std::printf("view %dx%d of camera %d, %s frames, %s path, %s, %u.%u s on the platform clock\n", o.width, o.height,
              o.camera, o.yuy2 ? "YUY2" : "24-bit", o.presentation ? "presentation" : "GDI",
              o.window ? "real window" : "photographed", static_cast<unsigned>(ran / 1000),
              static_cast<unsigned>(ran % 1000 / 100));
  if (o.pull) std::printf("frames pulled by the view: %d\n", framesPulled);
  else std::printf("frames pushed by the camera thread: %d\n", pushed.load());
  std::printf("callbacks received:\n");
  for (const std::string& line : received) std::printf("  %s\n", line.c_str());
  if (!hostInput.empty()) {
    std::printf("input the host window received:\n");
    for (const std::string& line : hostInput) std::printf("  %s\n", line.c_str());
  }
  if (o.window) return 0;
  if (!saved) {
    std::fprintf(stderr, "rzhost demo: could not write %s\n", o.out.c_str());
    return 1;
  }
  std::printf("snapshot: %s\n", o.out.c_str());
  return 0;
}
