// A host of the module as a Windows application built with Microsoft's ABI
// would be: it binds to RZ_EXPORT_DLL.dll by the MSVC-decorated names of the
// public header, runs freestanding (no C runtime, no exceptions, no RTTI)
// and talks to the system through the handful of calls in WinTypes.h.
//
// Run in a folder of its own, with PROGRAMDATA pointing at the data folder
// to read; it writes there:
//   queries.bin     every RZ_DATA answer (QueryDump.h)
//   export.json     the JSON text of GetSaveDataEx
//   live-24.bmp     its window with the live view fed 24-bit frames from a second thread
//   live-yuy2.bmp   the same with YUY2 frames
//   live-pull.bmp   the same with frames pulled through the callback object
//   live-pull-presentation.bmp  the same through the presentation library
//   commands.log    the onCommand calls of a click on the set "Front gate"
//   setup-captions.log  the setup dialog's captions from the language file
// and last, through the setup dialog, saves the settings file in the data
// folder after a Delete All on camera 0.
//   host.log        what it did and what the module told it
// and ends with exit code 0 when every step did what it should.
#include "WinTypes.h"

#define RZ_HOST_WINDOWS_TYPES
#include "RZ_EXPORT_DLL.h"
#include "QueryDump.h"
#include "TestPattern.h"
#include "ResourceIds.h"  // the setup dialog's buttons, which the script presses

namespace {

// ---------------------------------------------------------------------------
// Output: a log file and standard output, numbers formatted by hand
// ---------------------------------------------------------------------------

HANDLE logFile = INVALID_HANDLE_VALUE;

unsigned long Length(const char* s) {
  unsigned long n = 0;
  while (s[n]) ++n;
  return n;
}

void Write(const char* s) {
  DWORD written = 0;
  if (logFile != INVALID_HANDLE_VALUE) WriteFile(logFile, s, Length(s), &written, nullptr);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE) WriteFile(out, s, Length(s), &written, nullptr);
}

// The onCommand calls of the click, for comparison with the Linux build's.
char commandLog[4096];
unsigned long commandLogSize = 0;
bool recordCommands = false;

class Line {
 public:
  Line& operator<<(const char* s) {
    while (*s && n_ < sizeof text_ - 2) text_[n_++] = *s++;
    return *this;
  }
  Line& operator<<(long v) {
    char digits[16];
    int k = 0;
    unsigned long u = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
      digits[k++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    if (v < 0) digits[k++] = '-';
    while (k && n_ < sizeof text_ - 2) text_[n_++] = digits[--k];
    return *this;
  }
  Line& operator<<(int v) { return *this << static_cast<long>(v); }
  // Appends the line and its end to a buffer as well.
  void CopyTo(char* buffer, unsigned long capacity, unsigned long& size) const {
    for (unsigned i = 0; i < n_ && size < capacity; ++i) buffer[size++] = text_[i];
    if (size < capacity) buffer[size++] = '\n';
  }
  ~Line() {
    if (quiet_) return;
    text_[n_++] = '\n';
    text_[n_] = 0;
    Write(text_);
  }
  // Kept for a buffer only, not written to the log.
  void Quiet() { quiet_ = true; }
  // The line, kept as well for the comparison.


 private:
  char text_[256];
  unsigned n_ = 0;
  bool quiet_ = false;
};

bool WriteWholeFile(const char* name, const void* data, unsigned long size) {
  HANDLE f = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(f, data, size, &written, nullptr);
  CloseHandle(f);
  return ok && written == size;
}

int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) ++failures;
  Line() << (ok ? "ok      " : "FAILED  ") << what;
}

// ---------------------------------------------------------------------------
// The camera
// ---------------------------------------------------------------------------

// The same still picture as the Linux demo host's frame 0 (TestPattern.h).
TestFrame frame24;
TestFrame frameYuy2;

// ---------------------------------------------------------------------------
// What the module tells the host
// ---------------------------------------------------------------------------

long presses = 0;
long releases = 0;
long cameraSwitches = 0;

void OnCameraSwitch(void*, int camera) {
  ++cameraSwitches;
  Line() << "onCameraSwitch(camera " << camera << ")";
}

bool OnCommand(void*, RZ_CurData d, int code, int value) {
  if (code == 0) ++presses;
  if (code == 1) ++releases;
  if (recordCommands) {
    Line line;
    line << "onCommand(type " << d.type << ", pin " << d.pin << ", module " << d.module << ", camera " << d.camera
         << ", code " << code << ", value " << value << ")";
    line.CopyTo(commandLog, sizeof commandLog, commandLogSize);
    return true;
  }
  Line() << "onCommand(type " << d.type << ", pin " << d.pin << ", module " << d.module << ", camera " << d.camera
         << ", code " << code << ", value " << value << ")";
  return true;
}

bool OnCommandEx(void*, int code, int a, int b, void*) {
  Line() << "onCommandEx(code " << code << ", " << a << ", " << b << ")";
  return true;
}

// The pull side: the view asks for a frame on every repaint.
class PullSource final : public RZEXPOTDLL_Callback {
 public:
  long locks = 0;
  long unlocks = 0;
  long frames = 0;
  bool LockFrame(int) override {
    ++locks;
    return true;
  }
  bool UnlockFrame(int) override {
    ++unlocks;
    return true;
  }
  bool GetFrame(int, RZ_Frame* out) override {
    out->header = &frame24.header;
    out->bits = frame24.bits;
    ++frames;
    return true;
  }
  bool CommandEx(int code, int a, int b, void*, int) override {
    Line() << "CommandEx(code " << code << ", " << a << ", " << b << ")";
    return true;
  }
};

// ---------------------------------------------------------------------------
// The host's window
// ---------------------------------------------------------------------------

constexpr int kMargin = 16;
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 360;
constexpr int kWindowWidth = kViewWidth + 2 * kMargin;
constexpr int kWindowHeight = kViewHeight + 2 * kMargin;
constexpr WPARAM kShowAllCommand = 19073;  // the view menu's Show all

LRESULT __stdcall HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

long dispatched = 0;

// Runs the window's messages for about ms milliseconds.
void Pump(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    // Bounded by the time too: a window that never stops asking for paints
    // must not keep the host here.
    while (GetTickCount() - start < ms && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      ++dispatched;
    }
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

// The window's client area as the screen shows it, block-transferred into a
// DIB section and written as a 32-bit bottom-up BMP.
bool Photograph(HWND hwnd, const char* file) {
  static unsigned char picture[54 + kWindowWidth * kWindowHeight * 4];
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWindowWidth;
  info.bmiHeader.biHeight = kWindowHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(hwnd);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = memory && dib && bits;
  if (ok) {
    HGDIOBJ old = SelectObject(memory, dib);
    ok = BitBlt(memory, 0, 0, kWindowWidth, kWindowHeight, screen, 0, 0, SRCCOPY) != 0;
    GdiFlush();
    SelectObject(memory, old);
  }
  if (ok) {
    const unsigned long pixels = kWindowWidth * kWindowHeight * 4;
    const unsigned long size = 54 + pixels;
    unsigned char* h = picture;
    memset(h, 0, 54);
    h[0] = 'B';
    h[1] = 'M';
    for (int i = 0; i < 4; ++i) h[2 + i] = static_cast<unsigned char>(size >> (8 * i));
    h[10] = 54;
    memcpy(h + 14, &info.bmiHeader, 40);
    memcpy(h + 54, bits, pixels);
    ok = WriteWholeFile(file, picture, size);
  }
  if (dib) DeleteObject(dib);
  if (memory) DeleteDC(memory);
  ReleaseDC(hwnd, screen);
  return ok;
}

// Turns the window's picture into its negative. Before frames of another
// format, so that a frame the view fails to draw cannot pass for the picture
// of the last format, which would stay (the test frames show the same bars).
bool Invert(HWND hwnd) {
  constexpr DWORD kDstInvert = 0x00550009;
  RECT r{};
  if (!GetClientRect(hwnd, &r)) return false;
  HDC dc = GetDC(hwnd);
  if (!dc) return false;
  const bool ok = BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, 0, 0, kDstInvert) != 0;
  GdiFlush();
  ReleaseDC(hwnd, dc);
  // Drawn over from outside, the view is told so, as a host must: it then
  // paints all of itself again, and a picture it fails to draw stays
  // inverted while the bars beside it come back.
  return ok && InvalidateRect(hwnd, nullptr, 0) != 0;
}

// The button messages the window thread takes from its queue for the view.
HHOOK messageHook = nullptr;
HWND watched = nullptr;
long buttonDowns = 0;
long buttonUps = 0;

LRESULT __stdcall WatchMessages(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code >= 0 && msg && msg->hwnd == watched && wParam == PM_REMOVE) {
    if (msg->message == WM_LBUTTONDOWN) ++buttonDowns;
    if (msg->message == WM_LBUTTONUP) ++buttonUps;
  }
  return CallNextHookEx(messageHook, code, wParam, lParam);
}

// A left press and release at a point of the screen, through the system's
// input queue, queued only: whoever runs the messages delivers them.
void QueueClickAt(int x, int y) {
  SetCursorPos(x, y);
  INPUT input[2] = {};
  input[0].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].type = INPUT_MOUSE;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof input[0]);
}

// A left press and release at a point of the window's client area, through
// the system's input queue as a person's hand would make it.
void Click(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  SetCursorPos(p.x, p.y);
  Pump(100);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &input, sizeof input);
  Pump(150);
  input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof input);
  Pump(150);
}

// ---------------------------------------------------------------------------
// The pushing thread
// ---------------------------------------------------------------------------

struct Pusher {
  RZ_VIDEO* video;
  TestFrame* frame;
  long pushed;
};

DWORD __stdcall PushFrames(void* p) {
  auto* job = static_cast<Pusher*>(p);
  // 25 frames a second for a second.
  for (int i = 0; i < 25; ++i) {
    job->video->SendVideo(&job->frame->header, job->frame->bits);
    ++job->pushed;
    Sleep(40);
  }
  return 0;
}

long Push(RZ_VIDEO& video, TestFrame& frame) {
  Pusher job{&video, &frame, 0};
  HANDLE thread = CreateThread(nullptr, 0, PushFrames, &job, 0, nullptr);
  if (!thread) return 0;
  // The window thread keeps running the view while frames arrive.
  for (;;) {
    Pump(20);
    if (WaitForSingleObject(thread, 0) == 0) break;
  }
  CloseHandle(thread);
  Pump(300);  // the last frame's repaint
  return job.pushed;
}

// The base class's special members as the MSVC ABI calls them: constructors
// return `this` in EAX, and the default one installs the module's table of
// virtual methods, the one exported under its decorated name. Reached by
// their import slots, as the compiler reaches them for a derived class.
typedef void* (__thiscall* ConstructFn)(void* self);
typedef void* (__thiscall* CopyConstructFn)(void* self, const void* other);
extern "C" ConstructFn const callbackConstruct __asm__("__imp_??0RZEXPOTDLL_Callback@@QAE@XZ");
extern "C" CopyConstructFn const callbackCopyConstruct __asm__("__imp_??0RZEXPOTDLL_Callback@@QAE@ABV0@@Z");
extern "C" void* const callbackTable __asm__("__imp_??_7RZEXPOTDLL_Callback@@6B@");

void CheckCallbackAbi() {
  void* object[2] = {nullptr, nullptr};
  void* copy[2] = {nullptr, nullptr};
  Check(callbackConstruct(object) == object, "the base constructor returns this");
  Check(object[0] == callbackTable, "the base constructor installs the exported table of virtual methods");
  Check(callbackCopyConstruct(copy, object) == copy, "the base copy constructor returns this");
  Check(copy[0] == callbackTable, "the base copy constructor installs the exported table");
}

// ---------------------------------------------------------------------------
// The setup dialog, driven by a person's clicks: Delete All on the camera
// shown first, then OK, which saves. A thread timer runs the script inside
// the dialog's own modal loop, one click a tick.
// ---------------------------------------------------------------------------

int setupStep = 0;
HWND setupDialog = nullptr;

// The captions the dialog's controls took from the language file, as
// "id: text" lines, for comparison with the Linux build's.
constexpr int kCaptionedControls[] = {IDOK, IDCANCEL, IDC_RZ_SETUP_SAVE, IDC_RZ_SETUP_ENABLE, IDC_RZ_SETUP_COLOR,
                                      IDC_RZ_SETUP_DELETE_ALL, IDC_RZ_SETUP_STYLE_GROUP, IDC_RZ_SETUP_NORMAL,
                                      IDC_RZ_SETUP_SPECIAL};
char captions[2048];
unsigned long captionsSize = 0;

void RecordCaptions() {
  for (int id : kCaptionedControls) {
    char text[128] = {};
    HWND control = GetDlgItem(setupDialog, id);
    if (control) GetWindowTextA(control, text, sizeof text);
    Line line;
    line << id << ": " << text;
    line.Quiet();
    line.CopyTo(captions, sizeof captions, captionsSize);
  }
}

bool ClickButton(int id) {
  HWND button = GetDlgItem(setupDialog, id);
  RECT r;
  if (!button || !GetWindowRect(button, &r)) return false;
  QueueClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return true;
}

void __stdcall SetupScript(HWND, UINT, UINT_PTR, DWORD) {
  switch (setupStep) {
    case 0:
      setupDialog = GetActiveWindow();
      if (setupDialog && GetDlgItem(setupDialog, IDC_RZ_SETUP_DELETE_ALL)) {
        RecordCaptions();
        setupStep = 1;
      }
      break;
    case 1:
      if (ClickButton(IDC_RZ_SETUP_DELETE_ALL)) setupStep = 2;
      break;
    case 2:
      if (ClickButton(IDOK)) setupStep = 3;
      break;
    default:
      break;
  }
}

void RunSetupSave(RZ_Init& init) {
  RZ_VIDEO setup;
  setup.Init(&init);
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, SetupScript);
  setup.CreateDiag(1, 0);
  const HWND result = setup.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  KillTimer(nullptr, timer);
  setup.CloseDialog();
  Check(timer != 0 && setupStep == 3 && result == nullptr, "the setup dialog ran modally and closed by OK");
  Check(captionsSize > 0 && WriteWholeFile("setup-captions.log", captions, captionsSize), "setup-captions.log written");
}

// Large records live outside the stack: the host has no stack probes.
unsigned char queryBytes[400000];
RZ_SaveData saveRecord;
RZ_Set camSets[32];
char jsonText[100000];

void RunQueries() {
  QueryDump dump(queryBytes, sizeof queryBytes);
  unsigned long jsonLength = 0;
  dump.Run(saveRecord, camSets, jsonText, sizeof jsonText, jsonLength);
  Check(!dump.overflowed(), "the query answers fit their buffer");
  Check(WriteWholeFile("queries.bin", queryBytes, dump.size()), "queries.bin written");
  Check(jsonLength > 0 && WriteWholeFile("export.json", jsonText, jsonLength), "export.json written");
}

int RunLiveView() {
  HINSTANCE self = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = HostProc;
  wc.hInstance = self;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "RzMsvcHost";
  if (!RegisterClassA(&wc)) return 1;
  HWND host = CreateWindowExA(0, "RzMsvcHost", "rzhost", WS_POPUP | WS_VISIBLE, 0, 0, kWindowWidth, kWindowHeight,
                              nullptr, nullptr, self, nullptr);
  Check(host != nullptr, "host window created");
  if (!host) return 1;
  ShowWindow(host, SW_SHOW);
  UpdateWindow(host);
  SetForegroundWindow(host);

  // Four cameras and one IO module of four outputs, 0 and 2 active.
  static RZ_CamEntry cams[4];
  for (int i = 0; i < 4; ++i) {
    cams[i].index = i;
    const char name[] = {'C', 'a', 'm', 'e', 'r', 'a', ' ', static_cast<char>('1' + i), 0};
    memcpy(cams[i].name, name, sizeof name);
  }
  static int32_t outputs[4] = {1, 0, 1, 0};
  static uint8_t bindable[4] = {1, 1, 1, 1};
  static RZ_Module module{0, 4, nullptr, outputs, nullptr, bindable};
  static RZ_Init init{};
  init.camCount = 4;
  init.cameraEntries = cams;
  init.moduleCount = 1;
  init.modules = &module;

  static RZ_VIDEO video;
  video.Init(&init);
  video.RegCallback(OnCameraSwitch, OnCommand);
  video.RegCallbackEx(OnCommandEx);
  Check(!video.RegCallbackClass(nullptr), "RegCallbackClass without a view is refused");
  video.CreateDiag(0, 0);
  video.SetInfo(11, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(0x00301E14)), nullptr);  // dark bars
  video.SetInfo(8, 0, 0, nullptr, nullptr);  // bind, ask for the camera's frames
  video.SetInfo(6, 0, 0, nullptr, nullptr);  // its saved sets
  HWND view = video.ShowDialog(host, RZ_Rect{kMargin, kMargin, kViewWidth, kViewHeight});
  Check(view != nullptr, "ShowDialog returned the view window");
  if (!view) return 1;
  video.EnableDirectDraw(false);
  video.SetIOStatus(0, &module);
  SendMessageA(view, WM_COMMAND, kShowAllCommand, 0);
  Check(cameraSwitches == 1, "onCameraSwitch for camera 0");

  RenderTestFrame(frame24, false);
  RenderTestFrame(frameYuy2, true);
  const long pushed24 = Push(video, frame24);
  Line() << "24-bit frames pushed from the second thread: " << pushed24 << " (messages " << dispatched << ")";
  Check(pushed24 == 25 && Photograph(host, "live-24.bmp"), "live-24.bmp taken");
  Check(Invert(view), "the 24-bit picture inverted before the YUY2 frames");
  const long pushedYuy2 = Push(video, frameYuy2);
  Line() << "YUY2 frames pushed from the second thread: " << pushedYuy2;
  Check(pushedYuy2 == 25 && Photograph(host, "live-yuy2.bmp"), "live-yuy2.bmp taken");

  // The set "Front gate" (reference rectangle 20,30 to 120,110) drives
  // output 0 of module 0: a press over it is a press of that output.
  watched = view;
  messageHook = SetWindowsHookExA(WH_GETMESSAGE, WatchMessages, nullptr, GetCurrentThreadId());
  recordCommands = true;
  Click(host, kMargin + 140, kMargin + 105);
  recordCommands = false;
  if (messageHook) UnhookWindowsHookEx(messageHook);
  Check(buttonDowns == 1 && buttonUps == 1, "the click reached the view as one button press and one release");
  Check(presses == 1 && releases == 1, "the click: one press and one release of the set through onCommand");
  Check(WriteWholeFile("commands.log", commandLog, commandLogSize), "commands.log written");

  // Made by new, as a host keeps its callback objects: the pointer the
  // expression yields is the one the constructors return.
  PullSource& source = *new PullSource;
  Check(video.RegCallbackClass(&source), "RegCallbackClass with a view");
  video.SetInfo(5, 1, 0, nullptr, nullptr);
  Pump(500);
  Line() << "frames pulled by the view: " << source.frames;
  Check(source.frames > 0 && source.locks == source.unlocks, "frames pulled, every lock released");
  Check(Photograph(host, "live-pull.bmp"), "live-pull.bmp taken");

  // The presentation library's frame path: the view loads the library from
  // its own folder.
  Check(GetModuleHandleA("QelDDrawV2.dll") != nullptr, "QelDDrawV2.dll loaded beside the module");
  video.EnableDirectDraw(true);
  Pump(500);
  Check(Photograph(host, "live-pull-presentation.bmp"), "live-pull-presentation.bmp taken");

  video.CloseDialog();
  delete &source;
  DestroyWindow(host);

  RunSetupSave(init);
  return 0;
}

}  // namespace

extern "C" void __stdcall HostMain() {
  logFile = CreateFileA("host.log", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  Line() << "MSVC-ABI host: RZ_EXPORT_DLL.dll loaded";
  CheckCallbackAbi();
  RunQueries();
  if (RunLiveView() != 0) ++failures;
  if (failures == 0) {
    Line() << "all host steps passed";
  } else {
    Line() << "host steps FAILED: " << failures;
  }
  if (logFile != INVALID_HANDLE_VALUE) CloseHandle(logFile);
  ExitProcess(failures == 0 ? 0 : 1);
}
