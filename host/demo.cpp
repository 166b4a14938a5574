// rzhost demo: a host window with one live view of a camera that has sets,
// fed by a synthetic camera, run for a while on the platform clock, then
// photographed; or, with --window, shown in a real window that a person
// works with the mouse and keyboard until they close it.
//
//   rzhost demo [--pull] [--yuy2] [--presentation] [--size WxH] [--camera N]
//               [--frame N] [--seconds S] [--out FILE.png] [--window]
//               [--source FILE_OR_URL ... [--fps N] [--loop] [--timeout S]]
//               [--ptz [--ptz-mode random|center] | --digital-ptz]
//               [--hover X,Y] [--click X,Y] [--double-click X,Y]
//               [--drag X,Y,X2,Y2] [--hold X,Y,X2,Y2] [--wheel N]
//               [--script FILE]
//
// The camera is a moving test pattern at 25 frames a second (with --frame,
// always that frame of it): pushed with SendVideo from a host thread, or,
// with --pull, handed out through the callback object when the view asks.
// With --source, each source is a camera of its own (cameras N, N+1, ...)
// decoded on a camera thread of the host (host/source/), each in a view of
// a grid. Outputs 0 and 2 of IO module 0 are reported active, so the sets
// bound to them show red markers.
//
// Camera threads pace their frames by the platform clock, which the demo
// moves on in steps, waiting after each for the cameras to hand over what
// was due: a run gives the same pictures however fast the machine decodes.
// In the real window they pace by real time.
//
// In the real window the platform clock follows real time, and SIGUSR1
// writes the screen as last shown to the --out file, for scripts that
// compare it with a screenshot of the window.
//
// With --script, a script of hand actions (platform/testing/HandScript.h)
// is done to the screen instead of the run of --seconds: its waits move the
// clock, and it names the windows "host" and "view" (then view2, view3 ...
// in the grid). In the real window its actions go in between the frames,
// through the same driver calls the person's input takes, its menus and
// boxes are answered by it, and the window stays open after it as before.
//
// With --ptz the camera is a PTZ camera as a host declares one (its
// capabilities, then SetPtzCamera), with --digital-ptz one that the view
// zooms and pans itself. The gestures (--hover, --click, ...) are a hand's,
// made at view client points in the order given once the clock has run,
// and the picture is taken after the last of them (with --hold, while its
// button is still down). What the host receives is printed at the end, PTZ
// requests with the records they point at.
//
// Only the module's public header is used, as by any host: the overlay is
// switched on with the command the view's menu sends.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "host/Commands.h"
#include "host/presenter/Presenter.h"
#include "host/source/CameraFeed.h"
#include "host/source/MediaSource.h"
#include "host/source/RealTimeClock.h"
#include "host/source/SteppedClock.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinUser.h"
#include "platform/image/Png.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/HandScript.h"
#include "platform/testing/HandScriptRunner.h"
#include "platform/ui/CWnd.h"
#include "platform/headless/ui/Cursor.h"

namespace {

// A hand's gesture on the first view, at client points of it.
struct Gesture {
  enum Kind { Hover, Click, DoubleClick, Drag, Hold, Wheel } kind;
  platform::POINT from{0, 0};
  platform::POINT to{0, 0};
  int notches = 0;
};

enum class PtzKind { None, Mechanical, Digital };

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
  std::vector<std::string> sources;
  int fps = 0;  // 0: each source's own rate
  bool loop = false;
  int timeoutSeconds = 5;
  bool timeoutGiven = false;
  std::string scriptPath;
  platform::HandScript script;
  PtzKind ptz = PtzKind::None;
  int ptzMode = 0;  // 0: the camera's remembered mode
  std::vector<Gesture> gestures;
};

constexpr int kMargin = 16;
constexpr int kMaxSources = 16;

// Views side by side in rows, kMargin apart and from the screen's edges.
struct Grid {
  int columns = 1;
  int rows = 1;

  explicit Grid(int count)
      : columns(std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))))),
        rows(std::max(1, (count + columns - 1) / columns)) {}

  int ScreenWidth(int cellWidth) const { return columns * cellWidth + (columns + 1) * kMargin; }
  int ScreenHeight(int cellHeight) const { return rows * cellHeight + (rows + 1) * kMargin; }
  // The cell size that fills a screen.
  int CellWidth(int screenWidth) const { return std::max(16, (screenWidth - (columns + 1) * kMargin) / columns); }
  int CellHeight(int screenHeight) const { return std::max(16, (screenHeight - (rows + 1) * kMargin) / rows); }
  RZ_Rect Cell(int index, int cellWidth, int cellHeight) const {
    const int column = index % columns;
    const int row = index / columns;
    return RZ_Rect{kMargin + column * (cellWidth + kMargin), kMargin + row * (cellHeight + kMargin), cellWidth,
                   cellHeight};
  }
};

// One live view of the host window, and the camera thread that feeds it
// when it shows a source.
struct LiveView {
  RZ_VIDEO video;
  int camera = 0;
  platform::HWND window = nullptr;
  std::unique_ptr<CameraFeed> feed;
};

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
// The PTZ mode menu's items: random move (2) and centre mode (3).
constexpr platform::WPARAM kRandomMoveCommand = 19064;
constexpr platform::WPARAM kCenterModeCommand = 19065;

// The PTZ camera of --ptz: pan, tilt, the diagonals, both drag modes
// (capability bits 2 and 4), zoom and home, but no focus, so the panel
// greys its focus buttons.
constexpr RZ_PTZ_DOME_DATA kPtzCapabilities = {1, 1, 6, 1, 1, 0, 1, 0, 0, 0};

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

// In the real window a person sees the requests as they make them.
bool printAsReceived = false;

void Log(const std::string& line) {
  std::lock_guard<std::mutex> lock(logLock);
  received.push_back(line);
  if (printAsReceived) {
    std::printf("received: %s\n", line.c_str());
    std::fflush(stdout);
  }
}

void PrintAsReceived(bool on) {
  std::lock_guard<std::mutex> lock(logLock);
  printAsReceived = on;
}

void OnCameraSwitch(void*, int camera) { Log("onCameraSwitch(camera " + std::to_string(camera) + ")"); }

// The PTZ command codes a host receives in onCommand, by name.
std::string PtzCodeName(int code) {
  // Codes 4 to 18; the stops 23 to 34 are the starts 4 to 15 plus 19.
  static const char* const names[] = {
      "left",    "right",   "up",         "down",      "up-left", "down-left",  "up-right", "down-right",
      "zoom in", "zoom out", "focus near", "focus far", "preset",  "home",       "auto focus"};
  if (code >= 4 && code <= 18) return names[code - 4];
  if (code >= 23 && code <= 34) return "stop " + std::string(names[code - 23]);
  if (code == 35) return "auto run";
  return "unknown";
}

// The records behind a PTZ request's data pointer. The host may not keep
// the address, so they are read during the call; RZ_PtzCenter is packed,
// its fields read by copy.
std::string CenterRecord(const void* data) {
  if (data == nullptr) return "no record";
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::int32_t width = 0, height = 0, area[4] = {}, camera = 0;
  std::memcpy(&width, bytes + offsetof(RZ_PtzCenter, viewWidth), 4);
  std::memcpy(&height, bytes + offsetof(RZ_PtzCenter, viewHeight), 4);
  std::memcpy(area, bytes + offsetof(RZ_PtzCenter, area), 16);
  std::memcpy(&camera, bytes + offsetof(RZ_PtzCenter, camera), 4);
  const int isArea = bytes[offsetof(RZ_PtzCenter, isArea)];
  return "RZ_PtzCenter{view " + std::to_string(width) + "x" + std::to_string(height) + ", area " +
         std::to_string(area[0]) + "," + std::to_string(area[1]) + "," + std::to_string(area[2]) + "," +
         std::to_string(area[3]) + ", isArea " + std::to_string(isArea) + ", camera " + std::to_string(camera) + "}";
}

std::string MoveRecord(const void* data) {
  if (data == nullptr) return "no record";
  RZ_PtzMove move;
  std::memcpy(&move, data, sizeof move);
  bool reservedZero = true;
  for (std::uint8_t b : move.reserved) reservedZero = reservedZero && b == 0;
  return "RZ_PtzMove{pan " + std::to_string(move.panSpeed) + ", tilt " + std::to_string(move.tiltSpeed) +
         ", camera " + std::to_string(move.camera) + (reservedZero ? "" : ", reserved bytes not zero") + "}";
}

bool OnCommand(void*, RZ_CurData d, int code, int value) {
  // Sets carry their module and pin; PTZ commands carry -1 for both.
  const bool ptz = d.module == -1 && d.pin == -1;
  const std::string what = ptz ? " " + PtzCodeName(code) : code == 0 ? " press" : code == 1 ? " release" : "";
  Log("onCommand(type " + std::to_string(d.type) + ", pin " + std::to_string(d.pin) + ", module " +
      std::to_string(d.module) + ", camera " + std::to_string(d.camera) + ", code " + std::to_string(code) + what +
      ", value " + std::to_string(value) + ")");
  return true;
}

bool OnCommandEx(void*, int code, int a, int b, void* data) {
  switch (code) {
    case 1:  // the speeds come as the two integers
      Log("onCommandEx(code 1 move, pan " + std::to_string(a) + ", tilt " + std::to_string(b) + ")");
      break;
    case 2:
      Log("onCommandEx(code 2 aim, " + std::to_string(a) + ", " + std::to_string(b) + ", " + CenterRecord(data) + ")");
      break;
    default:
      Log("onCommandEx(code " + std::to_string(code) + ", " + std::to_string(a) + ", " + std::to_string(b) + ")");
      break;
  }
  return true;
}

// The callback object's CommandEx, from the synthetic camera's object or a
// source's frame slot.
void LogCommandEx(int code, int a, int b, void* data) {
  const std::string head = "CommandEx(code " + std::to_string(code);
  const std::string ints = ", " + std::to_string(a) + ", " + std::to_string(b);
  switch (code) {
    case 1:
      Log(head + " move" + ints + ", " + MoveRecord(data) + ")");
      break;
    case 2:
      Log(head + " aim" + ints + ", " + CenterRecord(data) + ")");
      break;
    case 13:
      Log(head + " double click" + ints + ")");
      break;
    case 14:
      Log(head + " panel home" + ints + ")");
      break;
    default:
      Log(head + ints + ")");
      break;
  }
}

// The host's callback object. The pull side: the view asks for a frame on
// every repaint (in push mode it asks for none).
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
  bool CommandEx(int code, int a, int b, void* data, int) override {
    LogCommandEx(code, a, b, data);
    return true;
  }

 private:
  Camera& camera_;
};

void Usage() {
  std::fprintf(stderr,
               "usage: rzhost demo [--pull] [--yuy2] [--presentation] [--size WxH] [--camera N] "
               "[--frame N] [--seconds S] [--out FILE.png] [--window]\n"
               "                   [--source FILE_OR_URL ... [--fps N] [--loop] [--timeout S]]\n"
               "  --window   a real window until it is closed (or for --seconds S of real time);\n"
               "             SIGUSR1 writes the screen as shown to the --out file\n"
               "  --source   a video file or a camera's address (rtsp://, http://) decoded on a\n"
               "             camera thread; repeat it for more views (cameras N, N+1, ...)\n"
               "  --fps N    frames a second instead of the sources' own rate\n"
               "  --loop     files start again at their end\n"
               "  --timeout S  how long a source may take to answer (default 5)\n"
               "  --script FILE  hand actions done to the screen instead of the --seconds run;\n"
               "             it names the windows host and view (view2 ... with more sources)\n"
               "                   [--ptz [--ptz-mode random|center] | --digital-ptz]\n"
               "                   [--hover X,Y] [--click X,Y] [--double-click X,Y]\n"
               "                   [--drag X,Y,X2,Y2] [--hold X,Y,X2,Y2] [--wheel N]\n"
               "  --ptz      the camera is a PTZ camera (pan, tilt, diagonals, zoom, home; no focus)\n"
               "  --ptz-mode the drag mode, chosen as from the view's PTZ menu\n"
               "  --digital-ptz  the camera is zoomed and panned inside the picture by the view\n"
               "  gestures on the first view, at its client points, in the order given, before\n"
               "  the picture: --hover rests the pointer there; --click, --double-click;\n"
               "  --drag presses at X,Y, moves to X2,Y2 in a second and releases; --hold the\n"
               "  same, released after the picture (the last gesture); --wheel N turns N notches\n"
               "  (negative: towards the user) where the pointer is, or at the view's middle\n");
}

// A whole number from lo to hi, written as nothing else: "1.5", "2x" and
// "" are refused rather than read as 1, 2 and 0.
bool ReadInt(const std::string& text, int lo, int hi, int* out) {
  int value = 0;
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  if (r.ec != std::errc() || r.ptr != end || value < lo || value > hi) return false;
  *out = value;
  return true;
}

// "X,Y" (count 2) or "X,Y,X2,Y2" (count 4), each inside a view of w x h.
bool ParsePoints(const char* text, int count, int w, int h, platform::POINT* out) {
  int v[4] = {};
  char tail = 0;
  const int got = count == 2 ? std::sscanf(text, "%d,%d%c", &v[0], &v[1], &tail)
                             : std::sscanf(text, "%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &tail);
  if (got != count) return false;
  for (int i = 0; i < count; i += 2) {
    if (v[i] < 0 || v[i] >= w || v[i + 1] < 0 || v[i + 1] >= h) return false;
    out[i / 2] = platform::POINT{v[i], v[i + 1]};
  }
  return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  // Gesture points are checked against the view once its size is known.
  struct PendingGesture {
    Gesture::Kind kind;
    std::string text;
  };
  std::vector<PendingGesture> pending;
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
      const std::string size = v ? v : "";
      const std::size_t x = size.find('x');
      if (!v || x == std::string::npos || !ReadInt(size.substr(0, x), 16, 4096, &o.width) ||
          !ReadInt(size.substr(x + 1), 16, 4096, &o.height)) {
        std::fprintf(stderr, "rzhost demo: --size takes WxH, 16 to 4096 each\n");
        return false;
      }
    } else if (a == "--camera") {
      const char* v = next("--camera");
      if (!v) return false;
      if (!ReadInt(v, 0, 127, &o.camera)) {
        std::fprintf(stderr, "rzhost demo: --camera takes 0 to 127\n");
        return false;
      }
    } else if (a == "--frame") {
      const char* v = next("--frame");
      if (!v) return false;
      if (!ReadInt(v, 0, 1000000, &o.frame)) {
        std::fprintf(stderr, "rzhost demo: --frame takes 0 to 1000000\n");
        return false;
      }
    } else if (a == "--seconds") {
      const char* v = next("--seconds");
      if (!v) return false;
      o.secondsGiven = true;
      if (!ReadInt(v, 1, 600, &o.seconds)) {
        std::fprintf(stderr, "rzhost demo: --seconds takes 1 to 600\n");
        return false;
      }
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--out") {
      const char* v = next("--out");
      if (!v) return false;
      o.out = v;
    } else if (a == "--source") {
      const char* v = next("--source");
      if (!v) return false;
      if (v[0] == '\0') {
        std::fprintf(stderr, "rzhost demo: --source needs a file or an address\n");
        return false;
      }
      o.sources.push_back(v);
    } else if (a == "--fps") {
      const char* v = next("--fps");
      if (!v) return false;
      if (!ReadInt(v, 1, 240, &o.fps)) {
        std::fprintf(stderr, "rzhost demo: --fps takes 1 to 240\n");
        return false;
      }
    } else if (a == "--script") {
      const char* v = next("--script");
      if (!v) return false;
      o.scriptPath = v;
    } else if (a == "--loop") {
      o.loop = true;
    } else if (a == "--ptz") {
      o.ptz = PtzKind::Mechanical;
    } else if (a == "--digital-ptz") {
      o.ptz = PtzKind::Digital;
    } else if (a == "--ptz-mode") {
      const char* v = next("--ptz-mode");
      if (!v) return false;
      const std::string mode = v;
      o.ptzMode = mode == "random" ? 2 : mode == "center" ? 3 : -1;
      if (o.ptzMode < 0) {
        std::fprintf(stderr, "rzhost demo: --ptz-mode takes random or center\n");
        return false;
      }
    } else if (a == "--hover" || a == "--click" || a == "--double-click" || a == "--drag" || a == "--hold" ||
               a == "--wheel") {
      const char* v = next(a.c_str());
      if (!v) return false;
      const Gesture::Kind kind = a == "--hover"          ? Gesture::Hover
                                 : a == "--click"        ? Gesture::Click
                                 : a == "--double-click" ? Gesture::DoubleClick
                                 : a == "--drag"         ? Gesture::Drag
                                 : a == "--hold"         ? Gesture::Hold
                                                         : Gesture::Wheel;
      pending.push_back({kind, v});
    } else if (a == "--timeout") {
      const char* v = next("--timeout");
      if (!v) return false;
      o.timeoutGiven = true;
      if (!ReadInt(v, 1, 120, &o.timeoutSeconds)) {
        std::fprintf(stderr, "rzhost demo: --timeout takes 1 to 120\n");
        return false;
      }
    } else {
      Usage();
      return false;
    }
  }
  if (o.sources.empty() && (o.fps != 0 || o.loop || o.timeoutGiven)) {
    std::fprintf(stderr, "rzhost demo: --fps, --loop and --timeout go with --source\n");
    return false;
  }
  if (!o.sources.empty() && o.frame >= 0) {
    std::fprintf(stderr, "rzhost demo: --frame is for the synthetic camera; a --source has its own frames\n");
    return false;
  }
  if (!o.scriptPath.empty()) {
    // A script that cannot be read is told before anything opens.
    o.script = platform::HandScript::Load(o.scriptPath);
    if (!o.script.ok()) {
      for (const std::string& e : o.script.errors) std::fprintf(stderr, "rzhost demo: %s: %s\n", o.scriptPath.c_str(), e.c_str());
      return false;
    }
  }
  if (static_cast<int>(o.sources.size()) > kMaxSources) {
    std::fprintf(stderr, "rzhost demo: at most %d sources\n", kMaxSources);
    return false;
  }
  if (o.camera + static_cast<int>(o.sources.size()) - 1 > 127) {
    std::fprintf(stderr, "rzhost demo: the sources' cameras from %d on go past camera 127\n", o.camera);
    return false;
  }
  if (o.ptzMode != 0 && o.ptz != PtzKind::Mechanical) {
    std::fprintf(stderr, "rzhost demo: --ptz-mode goes with --ptz\n");
    return false;
  }
  if (o.window && !pending.empty()) {
    std::fprintf(stderr, "rzhost demo: in the real window the gestures are yours to make\n");
    return false;
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    Gesture g{pending[i].kind};
    const char* text = pending[i].text.c_str();
    bool ok = true;
    if (g.kind == Gesture::Wheel) {
      char tail = 0;
      ok = std::sscanf(text, "%d%c", &g.notches, &tail) == 1 && g.notches != 0 && g.notches >= -100 &&
           g.notches <= 100;
      if (!ok) std::fprintf(stderr, "rzhost demo: --wheel takes -100 to 100 notches, not 0\n");
    } else if (g.kind == Gesture::Drag || g.kind == Gesture::Hold) {
      platform::POINT p[2];
      ok = ParsePoints(text, 4, o.width, o.height, p);
      g.from = p[0];
      g.to = p[1];
      if (!ok) std::fprintf(stderr, "rzhost demo: a drag takes X,Y,X2,Y2 inside the %dx%d view\n", o.width, o.height);
    } else {
      ok = ParsePoints(text, 2, o.width, o.height, &g.to);
      if (!ok) std::fprintf(stderr, "rzhost demo: a gesture takes X,Y inside the %dx%d view\n", o.width, o.height);
    }
    if (!ok) return false;
    if (g.kind == Gesture::Hold && i + 1 != pending.size()) {
      std::fprintf(stderr, "rzhost demo: --hold is the last gesture (its release follows the picture)\n");
      return false;
    }
    o.gestures.push_back(g);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The real window
// ---------------------------------------------------------------------------

volatile std::sig_atomic_t snapshotRequested = 0;

void OnSnapshotSignal(int) { snapshotRequested = 1; }

// Which window the headless pointer is over, by the demo's names for them.
std::string WindowName(platform::HWND under, const std::vector<std::unique_ptr<LiveView>>& views,
                       platform::HWND host) {
  for (std::size_t i = 0; i < views.size(); ++i) {
    if (under == views[i]->window) return i == 0 ? "view" : "view " + std::to_string(i + 1);
  }
  return under == host ? "host window" : under ? "another window" : "nothing";
}

// The screen as the window showed it, and where the headless pointer is, so
// that a script can match its own screenshot and pointer against them.
void WriteSnapshot(const platform::Surface& shown, const std::string& path,
                   const std::vector<std::unique_ptr<LiveView>>& views, platform::HWND host) {
  if (!platform::WritePng(path, shown)) {
    std::fprintf(stderr, "rzhost demo: could not write %s\n", path.c_str());
    return;
  }
  platform::POINT p{0, 0};
  platform::GetCursorPos(&p);
  const std::string what = WindowName(platform::WindowFromPoint(p), views, host);
  std::printf("snapshot %s %dx%d pointer %d,%d over %s\n", path.c_str(), shown.width(), shown.height(), p.x, p.y,
              what.c_str());
  std::fflush(stdout);
}

// The script's names for the demo's windows.
void NameWindows(platform::HandScriptRunner& runner, const HostWindow& host,
                 const std::vector<std::unique_ptr<LiveView>>& views) {
  runner.NameWindow("host", host.m_hWnd);
  for (std::size_t i = 0; i < views.size(); ++i) {
    runner.NameWindow(i == 0 ? "view" : "view" + std::to_string(i + 1), views[i]->window);
  }
}

// Whether the script ran to its end; says why not on stderr.
bool ScriptDone(const Options& o, const platform::HandScriptRunner& runner, bool done) {
  if (!done) std::fprintf(stderr, "rzhost demo: %s: %s\n", o.scriptPath.c_str(), runner.error().c_str());
  return done;
}

// Until the person closes the window, or for `seconds` of real time when
// given. The host window fills the screen, the views share it in their
// grid, kMargin apart. A script runs first, between the frames.
int RunWindow(platform::Desktop& desktop, const Options& o, HostWindow& host,
              std::vector<std::unique_ptr<LiveView>>& views, bool* scriptFailed) {
  const Grid grid(static_cast<int>(views.size()));
  Presenter presenter(desktop);
  presenter.onScreenResized = [&](int width, int height) {
    host.MoveWindow(0, 0, width, height);
    const int cellWidth = grid.CellWidth(width);
    const int cellHeight = grid.CellHeight(height);
    for (std::size_t i = 0; i < views.size(); ++i) {
      views[i]->video.ChangeViewSize(grid.Cell(static_cast<int>(i), cellWidth, cellHeight));
    }
  };
  if (!presenter.Open("rzhost demo")) {
    std::fprintf(stderr, "rzhost demo: no window: %s\n", presenter.error().c_str());
    return 1;
  }
  std::signal(SIGUSR1, OnSnapshotSignal);
  PrintAsReceived(true);
  std::printf("window open (%s); close it to end the demo, kill -USR1 %d writes %s\n", presenter.driver().c_str(),
              static_cast<int>(getpid()), o.out.c_str());
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  if (!o.scriptPath.empty()) {
    platform::HandScriptRunner runner(desktop);
    NameWindows(runner, host, views);
    // Time passes as the window shows its frames; the clock follows it.
    runner.wait = [&](platform::DWORD ms) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      while (std::chrono::steady_clock::now() < until && presenter.RunFrame()) {
      }
    };
    runner.afterAction = [&](const platform::HandAction&) { presenter.RunFrame(); };
    runner.snapshot = [&](const std::string& path) {
      presenter.RunFrame();
      return platform::WritePng(path, presenter.Shown());
    };
    *scriptFailed = !ScriptDone(o, runner, runner.Run(o.script));
    std::printf("script %s: %d actions done\n", o.scriptPath.c_str(), runner.performed());
    std::fflush(stdout);
  }
  while (!presenter.closed() && presenter.RunFrame()) {
    if (snapshotRequested) {
      snapshotRequested = 0;
      WriteSnapshot(presenter.Shown(), o.out, views, host.m_hWnd);
    }
    if (o.secondsGiven && std::chrono::steady_clock::now() - start >= std::chrono::seconds(o.seconds)) break;
  }
  std::signal(SIGUSR1, SIG_DFL);
  PrintAsReceived(false);
  return 0;
}

// ---------------------------------------------------------------------------
// The hand's gestures
// ---------------------------------------------------------------------------

// Makes the gestures on the view, advancing the platform clock between the
// moves as a hand takes its time. Returns whether the button is still held
// (a --hold, released after the picture).
bool RunGestures(platform::Desktop& desktop, const Options& o, platform::HWND view,
                 const std::function<void(platform::DWORD)>& advance) {
  auto onScreen = [&](platform::POINT p) {
    platform::ClientToScreen(view, &p);
    return p;
  };
  // The pointer glides to a point in a few moves, each changing both
  // coordinates when the way does, as a hand's would.
  auto glide = [&](platform::POINT to) {
    const platform::POINT from = desktop.Pointer();
    for (int i = 1; i <= 5; ++i) {
      desktop.MovePointer(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
      advance(20);
    }
  };
  for (const Gesture& g : o.gestures) {
    const platform::POINT to = onScreen(g.to);
    switch (g.kind) {
      case Gesture::Hover:
        glide(to);
        advance(1500);  // long enough for the tooltip of a resting pointer
        break;
      case Gesture::Click:
        glide(to);
        desktop.Press(to);
        advance(100);
        desktop.Release(to);
        advance(200);
        break;
      case Gesture::DoubleClick:
        glide(to);
        desktop.DoubleClick(to);
        advance(200);
        break;
      case Gesture::Drag:
      case Gesture::Hold: {
        const platform::POINT from = onScreen(g.from);
        glide(from);
        desktop.Press(from);
        advance(50);
        // Ten moves over a second: in random-move mode a speed vector goes
        // out at most every 200 ms.
        for (int i = 1; i <= 10; ++i) {
          desktop.MovePointer(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
          advance(100);
        }
        if (g.kind == Gesture::Hold) return true;
        desktop.Release(to);
        advance(100);
        break;
      }
      case Gesture::Wheel: {
        // The wheel turns where the pointer is, once it is over the view.
        platform::POINT at = desktop.Pointer();
        if (platform::WindowFromPoint(at) != view) {
          platform::RECT client{};
          platform::GetClientRect(view, &client);
          at = onScreen(platform::POINT{client.right / 2, client.bottom / 2});
          glide(at);
        }
        const int delta = g.notches > 0 ? platform::WHEEL_DELTA : -platform::WHEEL_DELTA;
        for (int i = 0; i < std::abs(g.notches); ++i) {
          desktop.Wheel(at, delta);
          advance(80);
        }
        advance(600);  // the wheel's stop comes once it rests
        break;
      }
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// The sources' cameras
// ---------------------------------------------------------------------------

// A camera thread's news, on stdout, and its errors, on stderr, one line
// each and whole, whichever thread says them.
void SayForSource(const std::string& address, bool error, const std::string& line) {
  std::lock_guard<std::mutex> lock(logLock);
  if (error) {
    std::fprintf(stderr, "rzhost demo: %s: %s\n", address.c_str(), line.c_str());
  } else {
    std::printf("%s: %s\n", address.c_str(), line.c_str());
    std::fflush(stdout);
  }
}

std::string SourceReport(const LiveView& view, bool pull) {
  const CameraFeed& feed = *view.feed;
  std::string line = "camera " + std::to_string(view.camera) + ": " +
                     MediaSource::WithoutPassword(feed.options().address) + " (" +
                     feed.Describe() + "): " + std::to_string(feed.frames()) +
                     (pull ? " frames kept for the view to pull" : " frames pushed by its camera thread");
  const int losses = feed.losses();
  const int tries = feed.reconnects();
  if (losses > 0) line += losses == 1 ? ", video lost once" : ", video lost " + std::to_string(losses) + " times";
  if (tries > 0) line += ", " + std::to_string(tries) + (tries == 1 ? " reconnection try" : " reconnection tries");
  return line;
}

}  // namespace

int RunDemo(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return 2;

  // The sources are opened first: one that does not work ends the demo
  // before it shows anything.
  std::unique_ptr<FrameClock> clock;
  SteppedClock* stepped = nullptr;
  if (o.window) {
    clock = std::make_unique<RealTimeClock>();
  } else {
    auto steps = std::make_unique<SteppedClock>();
    stepped = steps.get();
    clock = std::move(steps);
  }
  std::vector<std::unique_ptr<LiveView>> views;
  for (std::size_t i = 0; i < std::max<std::size_t>(1, o.sources.size()); ++i) {
    views.push_back(std::make_unique<LiveView>());
    views.back()->camera = o.camera + static_cast<int>(i);
  }
  for (std::size_t i = 0; i < o.sources.size(); ++i) {
    FeedOptions f;
    f.address = o.sources[i];
    f.camera = views[i]->camera;
    f.pixels = o.yuy2 ? HostPixels::Yuy2 : HostPixels::Bgr24;
    f.pull = o.pull;
    f.fps = o.fps;
    f.loop = o.loop;
    f.timeout = std::chrono::seconds(o.timeoutSeconds);
    auto feed = std::make_unique<CameraFeed>(views[i]->video, *clock, f);
    // A camera's password is not for the screen or a log file.
    const std::string address = MediaSource::WithoutPassword(f.address);
    if (!feed->Open()) {
      std::fprintf(stderr, "rzhost demo: %s: %s\n", address.c_str(), feed->error().c_str());
      return 1;
    }
    feed->onMessage = [address](bool error, const std::string& line) { SayForSource(address, error, line); };
    feed->slot().onCommand = [](int code, int a, int b, void* data) { LogCommandEx(code, a, b, data); };
    views[i]->feed = std::move(feed);
  }

  const Grid grid(static_cast<int>(views.size()));
  const int screenWidth = grid.ScreenWidth(o.width);
  const int screenHeight = grid.ScreenHeight(o.height);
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
  const int cameraCount = std::max(4, views.back()->camera + 1);
  std::vector<RZ_CamEntry> cams(static_cast<std::size_t>(cameraCount));
  for (int i = 0; i < cameraCount; ++i) {
    cams[i].index = i;
    std::snprintf(cams[i].name, sizeof cams[i].name, "Camera %d", i + 1);
  }
  std::int32_t outputs[4] = {1, 0, 1, 0};
  std::uint8_t bindable[4] = {1, 1, 1, 1};
  RZ_Module module{0, 4, nullptr, outputs, nullptr, bindable};
  RZ_Init init = {};
  init.camCount = cameraCount;
  init.cameraEntries = cams.data();
  init.moduleCount = 1;
  init.modules = &module;

  Camera camera(o.yuy2, o.frame);
  PullSource source(camera);
  for (std::size_t i = 0; i < views.size(); ++i) {
    LiveView& v = *views[i];
    RZ_VIDEO& video = v.video;
    video.Init(&init);
    video.RegCallback(OnCameraSwitch, OnCommand);
    video.RegCallbackEx(OnCommandEx);
    video.CreateDiag(0, v.camera);
    // The callback object also hears PTZ requests and double clicks; it
    // hands out frames only when the view pulls them.
    if (v.feed) {
      video.RegCallbackClass(&v.feed->slot());
    } else {
      video.RegCallbackClass(&source);
    }
    if (o.pull) video.SetInfo(5, 1, 0, nullptr, nullptr);
    // The capabilities come before the camera: the switch fits the camera's
    // remembered drag mode to them.
    if (o.ptz == PtzKind::Mechanical) video.SetPtzCamProperty(kPtzCapabilities);
    video.SetInfo(11, 0, 0, reinterpret_cast<void*>(std::uintptr_t{0x00301E14}), nullptr);  // dark bars
    video.SetInfo(8, v.camera, 0, nullptr, nullptr);  // bind, ask for the camera's frames
    video.SetInfo(6, 0, 0, nullptr, nullptr);         // its saved sets
    v.window = video.ShowDialog(host.m_hWnd, grid.Cell(static_cast<int>(i), o.width, o.height));
    if (v.window == nullptr) {
      std::fprintf(stderr, "rzhost demo: the view did not open\n");
      return 1;
    }
    video.EnableDirectDraw(o.presentation);
    video.SetIOStatus(0, &module);
    // The outputs' names, which the sets' tooltips show.
    for (int pin = 0; pin < 4; ++pin) {
      char name[32];
      std::snprintf(name, sizeof name, "Relay %d", pin + 1);
      video.SetIOPinName(1, 0, pin, name);
    }
    // The overlay is the user's choice ("Show all" on the view's menu); the
    // demo makes it for them.
    platform::SendMessageA(v.window, platform::WM_COMMAND, kShowAllCommand, 0);
    if (o.ptz != PtzKind::None) video.SetPtzCamera(o.ptz == PtzKind::Mechanical ? 1 : 2);
    if (o.ptzMode != 0) {
      platform::SendMessageA(v.window, platform::WM_COMMAND, o.ptzMode == 3 ? kCenterModeCommand : kRandomMoveCommand,
                             0);
    }
  }
  RZ_VIDEO& video = views.front()->video;

  // The synthetic camera's thread pushes a frame whenever the platform clock
  // has moved on by a frame period.
  std::atomic<bool> stop{false};
  std::atomic<int> pushed{0};
  std::thread cameraThread;
  if (!o.pull && o.sources.empty()) {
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
  // A step of the platform clock with sources: the cameras hand over what
  // was due by then before the views paint.
  auto step = [&](platform::DWORD ms) {
    desktop.Advance(ms);
    stepped->Set(desktop.Now() - startTick);
    stepped->WaitForCameras();
    desktop.PumpUntilIdle();
  };
  for (auto& v : views) {
    if (v->feed) v->feed->Start(v->window);
  }
  int result = 0;
  bool saved = false;
  bool scriptFailed = false;
  if (o.window) {
    result = RunWindow(desktop, o, host, views, &scriptFailed);
  } else if (!o.scriptPath.empty()) {
    platform::HandScriptRunner runner(desktop);
    NameWindows(runner, host, views);
    // The clock moves in the demo's steps, the cameras keeping up.
    runner.wait = [&](platform::DWORD ms) {
      for (platform::DWORD t = 0; t < ms; t += kStepMs) {
        const platform::DWORD by = std::min(kStepMs, ms - t);
        if (stepped && !o.sources.empty()) {
          step(by);
        } else {
          desktop.Advance(by);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
    };
    runner.snapshot = [&](const std::string& path) { return desktop.SaveScreenPng(path); };
    scriptFailed = !ScriptDone(o, runner, runner.Run(o.script));
    std::printf("script %s: %d actions done\n", o.scriptPath.c_str(), runner.performed());
    desktop.AdvanceInSteps(40, kStepMs);
  } else if (!o.sources.empty()) {
    desktop.SetAutoPump(false);
    step(0);
    const platform::DWORD total = static_cast<platform::DWORD>(o.seconds) * 1000;
    for (platform::DWORD t = 0; t < total; t += kStepMs) step(kStepMs);
    // A little longer, so the last frame handed over gets its repaint.
    for (platform::DWORD t = 0; t < 40; t += kStepMs) step(kStepMs);
    desktop.SetAutoPump(true);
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
  // The hand's gestures, on the platform clock with the camera running.
  bool held = false;
  if (!o.window && !o.gestures.empty()) {
    auto advance = [&](platform::DWORD ms) {
      for (platform::DWORD t = 0; t < ms; t += kStepMs) {
        if (!o.sources.empty()) {
          desktop.SetAutoPump(false);
          step(kStepMs);
          desktop.SetAutoPump(true);
          continue;
        }
        desktop.Advance(kStepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    held = RunGestures(desktop, o, views.front()->window, advance);
    // A little longer, so the last gesture gets its repaint.
    advance(40);
  }
  // The host window as the screen shows it, tooltips and panels included.
  if (!o.window) saved = desktop.SaveWindowPng(&host, o.out);
  if (held) {
    // The held drag ends after its picture.
    desktop.Release(desktop.Pointer());
    desktop.AdvanceInSteps(100, kStepMs);
  }
  double zoomWindow[4] = {0, 1, 0, 1};
  if (o.ptz == PtzKind::Digital) video.SetInfo(3, 4, 0, zoomWindow, nullptr);
  stop = true;
  if (cameraThread.joinable()) cameraThread.join();
  bool sourceFailed = false;
  for (auto& v : views) {
    if (!v->feed) continue;
    v->feed->Stop();
    sourceFailed = sourceFailed || v->feed->failed();
  }
  const platform::DWORD ran = desktop.Now() - startTick;
  for (auto& v : views) v->video.CloseDialog();
  host.DestroyWindow();
  if (result != 0) return result;

  const char* frames = o.yuy2 ? "YUY2" : "24-bit";
  const char* path = o.presentation ? "presentation" : "GDI";
  const char* shown = o.window ? "real window" : "photographed";
  if (views.size() == 1) {
    std::printf("view %dx%d of camera %d, %s frames, %s path, %s, %u.%u s on the platform clock\n", o.width, o.height,
                o.camera, frames, path, shown, static_cast<unsigned>(ran / 1000),
                static_cast<unsigned>(ran % 1000 / 100));
  } else {
    std::printf("%d views %dx%d of cameras %d to %d, %s frames, %s path, %s, %u.%u s on the platform clock\n",
                static_cast<int>(views.size()), o.width, o.height, o.camera, views.back()->camera, frames, path, shown,
                static_cast<unsigned>(ran / 1000), static_cast<unsigned>(ran % 1000 / 100));
  }
  if (!o.sources.empty()) {
    for (const auto& v : views) std::printf("%s\n", SourceReport(*v, o.pull).c_str());
  } else if (o.pull) {
    std::printf("frames pulled by the view: %d\n", framesPulled);
  } else {
    std::printf("frames pushed by the camera thread: %d\n", pushed.load());
  }
  if (o.ptz == PtzKind::Digital) {
    std::printf("digital zoom window: x %.2f to %.2f, y %.2f to %.2f\n", zoomWindow[0], zoomWindow[1], zoomWindow[2],
                zoomWindow[3]);
  }
  std::printf("callbacks received:\n");
  for (const std::string& line : received) std::printf("  %s\n", line.c_str());
  if (!hostInput.empty()) {
    std::printf("input the host window received:\n");
    for (const std::string& line : hostInput) std::printf("  %s\n", line.c_str());
  }
  if (!o.window) {
    if (!saved) {
      std::fprintf(stderr, "rzhost demo: could not write %s\n", o.out.c_str());
      return 1;
    }
    std::printf("snapshot: %s\n", o.out.c_str());
  }
  // The errors were told as they happened; the exit status says there were.
  return sourceFailed || scriptFailed ? 1 : 0;
}
