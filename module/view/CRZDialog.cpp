// The live view: construction, window lifecycle, frame storage, the paint
// and the GDI frame path, the display rectangle, camera binding and switch.
//
// Contents
//   1. Construction and texts
//   2. Frames from the host
//   3. Window messages
//   4. Display rectangle, bars and the GDI frame path
//   5. Cameras
#include "view/CRZDialog.h"
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "language/CLanguage.h"
#include "platform/api/WinBase.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/sync/MutexLock.h"
#include "platform/ui/CPaintDC.h"
#include "platform/api/WinUser.h"
#include "ptz/CPTZPanelDlg.h"
#include "resources/ModuleResources.h"
#include "resources/ResourceIds.h"
#include "settings/SettingStore.h"
#include "settings/SettingsFile.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

using platform::BITMAPINFOHEADER;
using platform::RECT;

namespace {

// The scale factors map set rectangles from their reference units.
constexpr double kReferenceWidth = CameraSetting::kReferenceWidth;
constexpr double kReferenceHeight = CameraSetting::kReferenceHeight;

// The GDI path's off-screen band: about a quarter of a megabyte, so that it
// stays in a core's second-level cache, and never thinner than a few rows.
constexpr int kBandBytes = 256 * 1024;
constexpr int kMinBandRows = 8;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// A frame handed out by the host's callback object, with the module's part
// of the record prepared as the host expects it.
RZ_Frame EmptyFrame() {
  RZ_Frame frame;
  std::memset(&frame, 0, sizeof frame);
  return frame;
}

// trunc(extent x fraction) as a coordinate. The zoom window is the host's
// (any doubles): false when the product is no number or beyond a LONG.
bool ScaledEdge(int extent, double fraction, platform::LONG& out) {
  const double v = extent * fraction;
  if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
  out = static_cast<platform::LONG>(v);
  return true;
}

// The part of s that the zoom window shows; false when it has no place.
bool ZoomedSource(RECT& s, const DigitalZoom::Window& zoom) {
  const int w = Width(s);
  const int h = Height(s);
  RECT out{};
  if (!ScaledEdge(w, zoom.xStart, out.left) || !ScaledEdge(h, zoom.yStart, out.top) ||
      !ScaledEdge(w, zoom.xEnd, out.right) || !ScaledEdge(h, zoom.yEnd, out.bottom)) {
    return false;
  }
  // Drawn by its extents, which must be coordinates too.
  const long long wide = static_cast<long long>(out.right) - out.left;
  const long long high = static_cast<long long>(out.bottom) - out.top;
  if (wide < INT_MIN || wide > INT_MAX || high < INT_MIN || high > INT_MAX) return false;
  // A window narrower than one pixel of the frame still shows the pixel it
  // lies in.
  if (wide == 0 && w > 0) {
    if (out.right < w) {
      ++out.right;
    } else {
      --out.left;
    }
  }
  if (high == 0 && h > 0) {
    if (out.bottom < h) {
      ++out.bottom;
    } else {
      --out.top;
    }
  }
  s = out;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// 1. Construction and texts
// ---------------------------------------------------------------------------

DigitalZoom::Window CRZDialog::ZoomWindow::Get() const { return DigitalZoom::Window{xStart, xEnd, yStart, yEnd}; }

void CRZDialog::ZoomWindow::Set(const DigitalZoom::Window& in) {
  xStart = in.xStart;
  xEnd = in.xEnd;
  yStart = in.yStart;
  yEnd = in.yEnd;
}

CRZDialog::CRZDialog() { LoadCatalogue(); }

void CRZDialog::LoadCatalogue() {
  language = std::make_unique<CLanguage>();
  language->LoadLanguageFile((theApp.moduleFolder + platform::kPathSeparator + CLanguage::kFileName).c_str());
  rightToLeft = language->GetRightToLeft() != 0;
}

CRZDialog::~CRZDialog() {
  if (platform::IsWindow(WindowHandle())) DestroyWindow();
}

platform::LRESULT CRZDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
  BusyScope scope(*this);  // its end may close and delete the view
  if (message == kCloseMessage) return 0;  // a close handed over: the scope's end does it
  if (message == kSwitchStopMessage) {
    TakeSwitchStop();
    return 0;
  }
  if (message == kPtzStateMessage) {
    PtzStateChanged((ptzStatePending_.exchange(0) & 2) != 0);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

namespace {

// The decisions about a view's close, from whichever thread makes them, are
// taken one at a time: counts, request and the window's state are looked at
// together, and only the thread that decides a view goes deletes it.
std::mutex& CloseLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

void CRZDialog::Settle(CloseStep step) {
  enum class Action { kNone, kHandOver, kDestroy, kDelete } action = Action::kNone;
  platform::HWND window = nullptr;
  {
    std::lock_guard<std::mutex> guard(CloseLock());
    if (step == CloseStep::kRequest) closeRequested = true;
    if (step == CloseStep::kUnpin) --switchPins;
    if (step == CloseStep::kLeave) --busy;
    if (busy.load() != 0 || switchPins.load() != 0 || !closeRequested.load()) return;
    const bool windowThread = windowThread_.load() == platform::GetCurrentThreadId();
    if (!windowGone_ && !windowThread) {
      // The window's own thread closes it: the request stays, and this
      // thread only tells that one (and touches the view no more).
      window = m_hWnd;
      action = Action::kHandOver;
    } else if (!windowGone_ && destroying_) {
      // On its way out (the close came from its WM_DESTROY): the object
      // follows the window's last message.
      closeRequested = false;
      deleteWithWindow_ = true;
    } else if (!windowGone_) {
      closeRequested = false;
      deleteWithWindow_ = true;
      action = Action::kDestroy;
    } else {
      closeRequested = false;
      action = Action::kDelete;
    }
  }
  switch (action) {
    case Action::kHandOver:
      platform::PostMessageA(window, kCloseMessage, 0, 0);
      break;
    case Action::kDestroy:
      DestroyWindow();  // PostNcDestroy deletes the view
      break;
    case Action::kDelete:
      delete this;
      break;
    case Action::kNone:
      break;
  }
}

void CRZDialog::PostNcDestroy() {
  CDialog::PostNcDestroy();
  bool remove;
  {
    std::lock_guard<std::mutex> guard(CloseLock());
    destroying_ = false;  // a window made later starts afresh
    windowGone_ = true;
    remove = deleteWithWindow_;
    // A close handed over too late for the window to take it.
    if (!remove && closeRequested.load() && busy.load() == 0 && switchPins.load() == 0) {
      closeRequested = false;
      remove = true;
    }
  }
  if (remove) delete this;
}

void CRZDialog::PlaceAt(int x, int y, int width, int height) {
  MoveWindow(x, y, width, height, TRUE);
  // A move that keeps the size (the template's, or the last one) brings no
  // size message, and viewRect would stay the host's rectangle, in its
  // parent's coordinates.
  RECT client{0, 0, 0, 0};
  GetClientRect(&client);
  SetViewRect(client);
}

void CRZDialog::SetViewRect(const RECT& rect) {
  platform::CriticalSectionLock geometry(geometryLock_);
  viewRect = rect;
}

void CRZDialog::TakeClientSize(int cx, int cy) {
  platform::CriticalSectionLock geometry(geometryLock_);
  viewRect = RECT{0, 0, cx, cy};
  clientRect = viewRect;
  scaleX = cx / kReferenceWidth;
  scaleY = cy / kReferenceHeight;
}

void CRZDialog::LoadViewTexts() {
  if (!language) return;
  videoLostText = language->GetText("IDS_ZEPHA_VIDEOLOST");
  moduleText = language->GetText("IDS_ZEPHA_MODULE");
  noteText = language->GetText("IDS_ZEPHA_NOTE");
}

bool CRZDialog::CreateView(platform::CWnd* parent) {
  // The catalogue goes with a destroyed window; a view shown again gets a
  // fresh one rather than a released one.
  if (!language) {
    LoadCatalogue();
    acceptFrames = hostAcceptsFrames.load();
  }
  sizeFollowsWindow_ = false;  // until the new window is initialised
  return Create(IDD_RZ_VIEW, parent, ModuleResources::Handle()) != FALSE;
}

namespace {

// count names of 64 bytes each into slots, bounded by the slots; a negative
// count or no names stores none. Returns the count stored.
int CopyNames(int count, const char (*names)[64], std::string* slots, int limit) {
  if (count < 0 || names == nullptr) count = 0;
  if (count > limit) count = limit;
  for (int i = 0; i < count; ++i) slots[i].assign(names[i], strnlen(names[i], 64));
  return count;
}

}  // namespace

void CRZDialog::SetPresetNames(int count, const char (*names)[64]) {
  platform::CriticalSectionLock lock(namesLock_);
  domeData.presetCount = CopyNames(count, names, presetNames_, kPresetNames);
}

void CRZDialog::SetAutoNames(int count, const char (*names)[64]) {
  platform::CriticalSectionLock lock(namesLock_);
  domeData.autoCount = CopyNames(count, names, autoNames_, kAutoNames);
}

std::string CRZDialog::PresetName(int index) const {
  if (index < 0 || index >= kPresetNames) return {};
  platform::CriticalSectionLock lock(namesLock_);
  return presetNames_[index];
}

std::string CRZDialog::AutoName(int index) const {
  if (index < 0 || index >= kAutoNames) return {};
  platform::CriticalSectionLock lock(namesLock_);
  return autoNames_[index];
}

// ---------------------------------------------------------------------------
// 2. Frames from the host
// ---------------------------------------------------------------------------

std::uint64_t CRZDialog::FrameBytes(const BITMAPINFOHEADER& header) {
  if (header.biWidth <= 0 || header.biHeight <= 0) return 0;
  const std::uint64_t bytesPerPixel = header.biBitCount == 16 ? 2 : 3;
  const std::uint64_t row = (static_cast<std::uint64_t>(header.biWidth) * bytesPerPixel + 3) & ~std::uint64_t{3};
  return row * static_cast<std::uint64_t>(header.biHeight);
}

std::uint32_t CRZDialog::ReadableFrameBytes(const BITMAPINFOHEADER& header) {
  const std::uint64_t size = FrameBytes(header);
  if (size == 0 || size > kMaxFrameBytes) return 0;
  // The view reads 2 or 3 bytes a pixel whatever the header says; the host's
  // rows are as long as its own bit count makes them.
  switch (header.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return 0;
  }
  const std::uint64_t width = static_cast<std::uint64_t>(header.biWidth);
  const std::uint64_t hostRow = (width * header.biBitCount + 31) / 32 * 4;
  const std::uint64_t readRow = size / static_cast<std::uint64_t>(header.biHeight);
  if (readRow > hostRow) return 0;
  // A size the host states is the size of its buffer.
  if (header.biSizeImage != 0 && header.biSizeImage < size) return 0;
  return static_cast<std::uint32_t>(size);
}

bool CRZDialog::StoreFrame(const BITMAPINFOHEADER* header, const void* bits) {
  if (header == nullptr || bits == nullptr) return false;
  platform::MutexLock lock(frameLock, 1);
  if (!lock.locked()) return false;  // the view is drawing: this frame is dropped
  // Checked again under the lock: the window's destruction clears the flag
  // under it too, so no frame lands after the buffers were released.
  if (!acceptFrames) return false;
  // The copy and the drawing read the same row layout (rows padded to 4
  // bytes), so neither reads beyond the host's pixels nor the stored copy.
  const std::uint32_t size = ReadableFrameBytes(*header);
  if (size == 0) return false;  // videoLost stays as it was

  // Frames of up to 48 MB come from host threads at frame rate: a buffer
  // that cannot be had is an ordinary outcome here, answered by dropping the
  // frame, not an exception. The old buffer is released first, so that a
  // large frame does not need both at once; without a new one the view keeps
  // none, and the picture stays as lost as it was.
  if (!frameBuffer || frameBufferSize != size) {
    frameBuffer.reset();
    frameBufferSize = 0;
    frameBuffer.reset(new (std::nothrow) std::uint8_t[size]);
    if (!frameBuffer) return false;
    frameBufferSize = size;
  }
  if (!frameHeader) {
    frameHeader.reset(new (std::nothrow) BITMAPINFOHEADER);
    if (!frameHeader) return false;
    std::memset(frameHeader.get(), 0, sizeof(BITMAPINFOHEADER));
  }
  std::memcpy(frameBuffer.get(), bits, size);
  std::memcpy(frameHeader.get(), header, sizeof(BITMAPINFOHEADER));
  // The copy is exactly as large as its rows: say so, whatever the host
  // left in the field.
  frameHeader->biSizeImage = static_cast<platform::DWORD>(size);
  videoLost = false;
  return true;
}

void CRZDialog::ReleaseFrameResources() {
  frameHeader.reset();
  frameBuffer.reset();
  frameBufferSize = 0;
  convertedFrame.reset();
  convertedFrameSize = 0;
  if (ddraw) {
    ddraw->Release();  // shuts the object down, then releases it
    ddraw.reset();
  }
  // A later object starts without surfaces.
  viewSurfaceSize = platform::SIZE{-1, -1};
  sourceSurfaceSize = platform::SIZE{-1, -1};
}

// ---------------------------------------------------------------------------
// 3. Window messages
// ---------------------------------------------------------------------------

platform::BOOL CRZDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // From here on size changes are the view's; the move below brings the
  // first one, to the host's rectangle.
  sizeFollowsWindow_ = true;
  windowHandle_ = m_hWnd;
  {
    std::lock_guard<std::mutex> guard(CloseLock());
    windowThread_ = platform::GetCurrentThreadId();
    windowGone_ = false;
    deleteWithWindow_ = false;
  }
  PlaceAt(viewRect.left, viewRect.top, Width(viewRect), Height(viewRect));
  TakeClientSize(Width(viewRect), Height(viewRect));
  if (viewMode == kStandaloneView) ReloadCamera(cameraIndex);
  {
    platform::CriticalSectionLock settings(theApp.settingsLock);
    if (CameraSetting* record = cameraSetting) ptzIOEnable = record->enable;
  }
  drawDib = platform::DrawDibOpen();
  yuy2Refused = platform::SIZE{0, 0};
  LoadViewTexts();

  std::unique_ptr<PresentationLibrary> library(new (std::nothrow) PresentationLibrary());
  if (library && library->Create(theApp.moduleFolder)) {
    ddraw = std::move(library);
    ddraw->BindWindow(m_hWnd);
    useDirectDraw = ddraw->Initialise() >= 0;
  }
  drawingReady_ = true;

  toolTip.Create(this, TTS_ALWAYSTIP);
  toolTip.AddTool(this, "", nullptr, 0);
  toolTip.Activate(TRUE);
  toolTip.SetMaxTipWidth(300);
  handCursor = platform::LoadCursorA(ModuleResources::Handle(), MAKEINTRESOURCEA(IDC_RZ_HAND));
  gridCursor_ = platform::LoadCursorA(ModuleResources::Handle(), MAKEINTRESOURCEA(IDC_RZ_GRID_ARROW));

  // The PTZ panel last, hidden until the view's size and camera allow it.
  std::unique_ptr<CPTZPanelDlg> made(new (std::nothrow) CPTZPanelDlg());
  if (made && made->CreatePanel(this)) {
    panel = std::move(made);
    PlacePanel(Width(clientRect), Height(clientRect));
  }
  return TRUE;
}

void CRZDialog::OnShowWindow(platform::BOOL show, platform::UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) {
    SetTimer(kRepaintTimer, kRepaintPeriodMs);
  } else {
    KillTimer(kRepaintTimer);
    // A hidden view gets no button-up: the hold ends here.
    buttonDown = false;
    ReleasePendingPress();
    // So does a camera movement the user was driving (a panel button, a
    // drag): its stop goes out now.
    if (ptzCamera) {
      PtzLeave();
    } else {
      PtzMove(0, 0);  // a vector move left running when the camera stopped being a PTZ camera
    }
  }
}

void CRZDialog::OnTimer(platform::UINT_PTR id) {
  if (id == kRepaintTimer) {
    WheelStopCheck();
    PanelAutoHide();
    // Bars that nothing has touched since they were painted stay as they
    // are: filling them again each period cost a large part of the paint
    // of a view whose picture leaves wide bars.
    bool kept;
    RECT picture;
    {
      platform::CriticalSectionLock geometry(geometryLock_);
      kept = barsKept_;
      picture = keptPicture_;
    }
    if (kept && !(useDirectDraw && ddraw)) {
      InvalidateRect(&picture, TRUE);
    } else {
      Invalidate(TRUE);
    }
  } else if (digitalTimerId != 0 && id == digitalTimerId) {
    if (ptzIOEnable && ptzCamera) {
      DigitalPtzStep(pendingCommand);
    } else {
      // The host closed the gate during the hold: the stop code of the
      // release can no longer reach the step, so the repetition ends here.
      KillTimer(digitalTimerId);
      digitalTimerId = 0;
    }
  }
  CDialog::OnTimer(id);
}

platform::BOOL CRZDialog::OnEraseBkgnd(platform::CDC*) {
  return TRUE;  // both frame paths cover the whole client area
}

void CRZDialog::DrawPulledFrame(BITMAPINFOHEADER* header, const void* pixels) {
  // The host's header is as hostile as a pushed one, and its buffer is read
  // in place.
  if (header == nullptr || pixels == nullptr || ReadableFrameBytes(*header) == 0) {
    videoLost = true;
    DrawFrameGdi(nullptr, nullptr);
    return;
  }
  videoLost = false;
  if (useDirectDraw && ddraw && DrawFrameDirectDraw(header, pixels)) return;
  DrawFrameGdi(header, pixels);
}

void CRZDialog::OnPaint() {
  platform::CPaintDC paint(this);
  platform::MutexLock lock(frameLock, 1);
  if (!lock.locked()) return;  // the next tick asks again
  // Read by DrawFrameGdi; other threads draw only under frameLock too.
  struct PaintScope {
    platform::CDC*& slot;
    PaintScope(platform::CDC*& s, platform::CDC* dc) : slot(s) { slot = dc; }
    ~PaintScope() { slot = nullptr; }
  } scope(paintDc_, &paint);

  if (pullFrames == 1) {
    RZEXPOTDLL_Callback* source = callbackObject;
    const int camera = cameraIndex;
    if (source == nullptr || !source->LockFrame(camera)) return;
    RZ_Frame frame = EmptyFrame();
    if (source->GetFrame(camera, &frame)) {
      DrawPulledFrame(frame.header, frame.bits);
    } else {
      videoLost = true;
      DrawFrameGdi(nullptr, nullptr);
    }
    source->UnlockFrame(camera);
    return;
  }
  // Push mode: a failure of the presentation path is not retried through
  // GDI; the window keeps its picture until a later frame succeeds.
  if (useDirectDraw && ddraw) {
    DrawFrameDirectDraw(frameHeader.get(), frameBuffer.get());
  } else {
    DrawFrameGdi(frameHeader.get(), frameBuffer.get());
  }
}

void CRZDialog::OnSize(platform::UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // The window is made at the template's size before it is initialised;
  // that size must not replace the host's rectangle, which initialisation
  // is about to apply.
  if (!sizeFollowsWindow_) return;
  TakeClientSize(cx, cy);
  PlacePanel(cx, cy);
}

void CRZDialog::OnDestroy() {
  CDialog::OnDestroy();
  destroying_ = true;
  windowHandle_ = nullptr;
  ReleasePendingPress();
  TakeSwitchStop();  // a switch's stop this window will not take now
  ptzStatePending_ = 0;  // a change posted to this window went with it
  // and the camera movement it was driving
  if (ptzCamera) {
    PtzLeave();
  } else {
    PtzMove(0, 0);
  }
  // The pointer's state is this window's: no button-up or leave comes to a
  // window that is gone, and a window made later for the same view (shown
  // again, or the next setup run's preview) starts without a hold, a drag,
  // a hovered set or a leave it believes it is tracking.
  buttonDown = false;
  drawingSet = false;
  hoverOnSet = false;
  selectedSet = nullptr;
  trackingMouse = false;
  pointerOnPanel = false;  // the panel goes too, and hears no leave
  KillTimer(kRepaintTimer);
  panel.reset();  // the panel's window goes with its object
  if (digitalTimerId != 0) {
    KillTimer(digitalTimerId);
    digitalTimerId = 0;
  }
  language.reset();
  platform::MutexLock lock(frameLock, INFINITE);
  // A camera switch on a host thread draws through the DrawDib context under
  // frameLock: the context is closed under it too.
  drawingReady_ = false;
  if (drawDib) {
    platform::DrawDibClose(drawDib);
    drawDib = nullptr;
  }
  acceptFrames = false;
  ReleaseFrameResources();
  backBuffer_.reset();
}

// ---------------------------------------------------------------------------
// 4. Display rectangle, bars and the GDI frame path
// ---------------------------------------------------------------------------

RECT CRZDialog::ComputeDisplayRect(int w, int h, int cw, int ch, int clientHeight, bool keep) {
  if (!keep || w <= 0 || h <= 0) return RECT{0, 0, cw, ch};
  // Field-height pictures are shown at frame height.
  if ((w == 640 && h == 240) || (w == 720 && h == 240) || (w == 720 && h == 288) || (w == 704 && h == 240) ||
      (w == 704 && h == 288)) {
    h *= 2;
  }
  const double fit = h * (static_cast<double>(cw) / w);
  if (ch < fit) {
    const int sw = static_cast<int>(static_cast<double>(clientHeight) / h * w);
    const int left = static_cast<int>((cw - sw) / 2.0);
    return RECT{left, 0, left + sw, ch};
  }
  const int sh = static_cast<int>(fit);
  const int top = static_cast<int>((ch - sh) / 2.0);
  return RECT{0, top, cw, top + sh};
}

RECT CRZDialog::DisplayRect(int w, int h, int cw, int ch) {
  if (viewMode == kSetupView) keepAspect = false;  // the setup view always fills its area
  return ComputeDisplayRect(w, h, cw, ch, Height(clientRect), keepAspect);
}

void CRZDialog::PaintBars(platform::CDC* dc, const RECT& d) {
  const RECT& c = clientRect;
  // A picture that fills the view leaves no bars, and no brush is made.
  if (dc == nullptr || EqualRect(&d, &c)) return;
  platform::CBrush brush;
  brush.CreateSolidBrush(backColor);
  // Every part of the view beside the picture, including the single row or
  // column an odd difference leaves on one side only; empty parts fill
  // nothing.
  const RECT parts[] = {{c.left, c.top, d.left, c.bottom},
                        {d.right, c.top, c.right, c.bottom},
                        {d.left, c.top, d.right, d.top},
                        {d.left, d.bottom, d.right, c.bottom}};
  for (const RECT& part : parts) {
    if (part.right > part.left && part.bottom > part.top) dc->FillRect(&part, &brush);
  }
}

void CRZDialog::DrawFrameGdi(BITMAPINFOHEADER* header, const void* pixels) {
  // A frame the view may not read is no frame.
  if (header != nullptr && pixels != nullptr && ReadableFrameBytes(*header) == 0) {
    header = nullptr;
    pixels = nullptr;
  }
  if (header == nullptr || pixels == nullptr) videoLost = true;
  // In a paint, the paint's own context: it is clipped to what is invalid,
  // so a view uncovered in part copies only that part. Elsewhere (a camera
  // switch draws at once) the whole window's.
  platform::CDC* const paintDc = paintDc_;
  platform::CDC* windowDc = paintDc != nullptr ? paintDc : GetDC();
  if (windowDc == nullptr) return;
  auto release = [&] {
    if (paintDc == nullptr) ReleaseDC(windowDc);
  };
  if (header != nullptr && header->biBitCount == 16) header->biCompression = platform::FOURCC_YUY2;

  const int width = Width(viewRect);
  const int height = Height(viewRect);
  // Only the part of the view the screen can show is painted: a host may
  // make a view far larger than any screen.
  RECT area{0, 0, width, height};
  RECT shown;
  const int clipKind = windowDc->GetClipBox(&shown);
  const bool wholeView = paintDc == nullptr ||
                         (clipKind == SIMPLEREGION && shown.left <= 0 && shown.top <= 0 && shown.right >= width &&
                          shown.bottom >= height);
  if (clipKind == NULLREGION || !IntersectRect(&area, &area, &shown)) {
    release();
    return;
  }
  RECT s{0, 0, Width(clientRect), Height(clientRect)};
  if (header != nullptr && pixels != nullptr) s = RECT{0, 0, header->biWidth, header->biHeight};
  RECT d = clientRect;
  bool placed = false;
  BITMAPINFOHEADER drawn{};
  if (!videoLost) {
    placed = !digitalPtz || ZoomedSource(s, zoomWindow.Get());
    d = DisplayRect(header->biWidth, header->biHeight, Width(clientRect), Height(clientRect));
    // Every bit count but 16 is drawn as rows of 24-bit RGB, which the frame
    // was checked to hold.
    drawn = *header;
    if (drawn.biBitCount != 16) {
      drawn.biBitCount = 24;
      drawn.biCompression = BI_RGB;
    }
  }
  // A YUY2 frame the system's DrawDib cannot draw (it has no decompressor
  // for it) is converted here, once a paint, and drawn as 24-bit rows: a
  // refused draw leaves the context as it was, and the window would keep
  // showing the last picture drawn before. Once refused, frames of that size
  // are converted from the start.
  const void* drawnPixels = pixels;
  auto convert = [&]() -> bool {
    BITMAPINFOHEADER rgb = drawn;
    rgb.biBitCount = 24;
    rgb.biCompression = BI_RGB;
    const std::uint64_t size = FrameBytes(rgb);
    rgb.biSizeImage = static_cast<DWORD>(size);
    if (!convertedFrame || convertedFrameSize != size) {
      convertedFrame.reset();
      convertedFrameSize = 0;
      convertedFrame.reset(new (std::nothrow) std::uint8_t[size]);
      if (!convertedFrame) return false;
      convertedFrameSize = size;
    }
    ConvertYuy2Frame(drawn, pixels, convertedFrame.get());
    drawn = rgb;
    drawnPixels = convertedFrame.get();
    return true;
  };
  if (placed && drawn.biBitCount == 16 && yuy2Refused.cx == drawn.biWidth && yuy2Refused.cy == drawn.biHeight &&
      !convert()) {
    placed = false;
  }
  // The background and the picture, through whatever clip the context has.
  auto drawPicture = [&](platform::CDC& dc) {
    if (videoLost) {
      platform::CBrush brush;
      brush.CreateSolidBrush(backColor);
      RECT all{0, 0, width, height};
      dc.FillRect(&all, &brush);
      return;
    }
    PaintBars(&dc, d);
    // The frame is only read; the call takes it without const, as on Windows.
    if (!placed) return;
    auto draw = [&] {
      return platform::DrawDibDraw(drawDib, dc.GetSafeHdc(), d.left, d.top, Width(d), Height(d), &drawn,
                                   const_cast<void*>(drawnPixels), s.left, s.top, Width(s), Height(s), 0);
    };
    if (draw() || drawn.biBitCount != 16) return;
    const platform::SIZE size{drawn.biWidth, drawn.biHeight};
    if (!convert()) {
      placed = false;
      return;
    }
    if (draw()) yuy2Refused = size;
  };

  // The window must never show the picture without its overlay. The rows
  // the overlay reaches are therefore composed off-screen and copied over;
  // every other row is drawn straight into the window, once: staging the
  // whole view would cost a second pass over every pixel, the larger part of
  // a paint at large views. Whole rows, so that both parts draw long runs
  // (an outline's edges would cut every row it crosses into short pieces).
  // The sets are looked at once, so that what is staged is what is drawn.
  // PTZ feedback (lines while the mouse drives the camera) stages the whole
  // area while it shows.
  OverlayShape shapes[kOverlayShapes];
  const int shapeCount = CollectSetOverlay(d, shapes);
  const bool feedback = OnWindowThread() && ptzCamera && ptzIOEnable && PtzFeedbackShown();
  RowRange staged[kOverlayShapes];
  int stagedCount = 0;
  if (feedback) {
    staged[stagedCount++] = RowRange{area.top, area.bottom};
  } else {
    for (int i = 0; i < shapeCount; ++i) {
      const RECT& r = shapes[i].rect;
      if (r.right <= r.left || r.bottom <= r.top) continue;  // neither primitive draws it
      if (r.right <= area.left || r.left >= area.right) continue;
      const int top = std::max<int>(r.top, area.top), bottom = std::min<int>(r.bottom, area.bottom);
      if (top < bottom) staged[stagedCount++] = RowRange{top, bottom};
    }
    stagedCount = MergeRowRanges(staged, stagedCount);
  }
  // Whether only bars lie beside the picture after this paint. A paint the
  // timer limited to the picture cannot redraw the rest: when the picture
  // moved, the colour changed or something reaches beyond the picture, the
  // whole view is asked for again.
  bool onlyBars = !videoLost && !feedback;
  for (int i = 0; i < shapeCount && onlyBars; ++i) {
    const RECT& r = shapes[i].rect;
    if (r.right > r.left && r.bottom > r.top)
      onlyBars = r.left >= d.left && r.top >= d.top && r.right <= d.right && r.bottom <= d.bottom;
  }
  const COLORREF color = backColor;
  const bool unchanged = barsKept_ && EqualRect(&d, &keptPicture_) && color == keptBackColor_;
  if (barsKept_ && !wholeView && (!unchanged || !onlyBars)) Invalidate(TRUE);
  barsKept_ = onlyBars && (unchanged || wholeView);
  keptPicture_ = d;
  keptBackColor_ = color;

  if (stagedCount == 0) {
    drawPicture(*windowDc);
    release();
    return;
  }
  platform::CRgn direct;
  direct.CreateRectRgnIndirect(&area);
  platform::CRgn rows;
  rows.CreateRectRgn(0, 0, 0, 0);
  for (int i = 0; i < stagedCount; ++i) {
    rows.SetRectRgn(area.left, staged[i].top, area.right, staged[i].bottom);
    direct.CombineRgn(&direct, &rows, RGN_DIFF);
  }
  RECT directBox;
  if (direct.GetRgnBox(&directBox) != NULLREGION) {
    windowDc->SelectClipRgn(&direct);
    drawPicture(*windowDc);
    windowDc->SelectClipRgn(nullptr);
  }
  DrawStaged(windowDc, staged, stagedCount, area, drawPicture, shapes, shapeCount, feedback);
  release();
}

void CRZDialog::ConvertYuy2Frame(const BITMAPINFOHEADER& yuy2, const void* pixels, std::uint8_t* out) {
  // 16.16 fixed point, rounded at the end: 1.164383, 1.596027, 0.391762,
  // 0.812968, 2.017232.
  constexpr int kY = 76309, kRV = 104597, kGU = 25675, kGV = 53279, kBU = 132202;
  constexpr int kMax = 255 << 16;
  auto clamp = [](int v) { return static_cast<std::uint8_t>((v < 0 ? 0 : (v > kMax ? kMax : v)) >> 16); };
  const int width = yuy2.biWidth;
  const int height = yuy2.biHeight;
  const std::size_t inRow = (static_cast<std::size_t>(width) * 2 + 3) & ~std::size_t{3};
  const std::size_t outRow = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const std::uint8_t* in = static_cast<const std::uint8_t*>(pixels);
  for (int y = 0; y < height; ++y) {
    // YUY2 rows run top-down, 24-bit rows bottom-up.
    const std::uint8_t* row = in + inRow * static_cast<std::size_t>(y);
    std::uint8_t* o = out + outRow * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* m = row + static_cast<std::size_t>(x / 2) * 4;
      const int luma = (x & 1) ? m[2] : m[0];
      const int u = m[1] - 128;
      const int v = m[3] - 128;
      const int c = (luma - 16) * kY + 32768;
      o[0] = clamp(c + kBU * u);
      o[1] = clamp(c - kGU * u - kGV * v);
      o[2] = clamp(c + kRV * v);
      o += 3;
    }
    std::memset(o, 0, outRow - static_cast<std::size_t>(width) * 3);
  }
}

int CRZDialog::MergeRowRanges(RowRange* ranges, int count) {
  std::sort(ranges, ranges + count, [](const RowRange& a, const RowRange& b) { return a.top < b.top; });
  int merged = 0;
  for (int i = 0; i < count; ++i) {
    if (merged > 0 && ranges[i].top <= ranges[merged - 1].bottom) {
      ranges[merged - 1].bottom = std::max(ranges[merged - 1].bottom, ranges[i].bottom);
    } else {
      ranges[merged++] = ranges[i];
    }
  }
  return merged;
}

template <typename DrawPicture>
void CRZDialog::DrawStaged(platform::CDC* windowDc, const RowRange* staged, int stagedCount, const RECT& area,
                           DrawPicture& drawPicture, const OverlayShape* shapes, int shapeCount, bool feedback) {
  // The staged rows go through a band of rows off-screen, drawn and
  // overlaid there, while the band stays in the processor's cache between
  // being drawn and being copied. The band's bitmap lives from paint to
  // paint and is made anew only when the painted width changes.
  const int areaWidth = Width(area);
  const long long rowBytes = std::max(1LL, static_cast<long long>(areaWidth) * 4);
  const int band =
      std::max(1, std::min(Height(area), std::max(kMinBandRows, static_cast<int>(kBandBytes / rowBytes))));
  const platform::SIZE current = backBuffer_ ? backBuffer_->GetBitmapDimension() : platform::SIZE{0, 0};
  if (current.cx != areaWidth || current.cy != band) {
    backBuffer_.reset(new (std::nothrow) platform::CBitmap());
    if (!backBuffer_ || !backBuffer_->CreateCompatibleBitmap(windowDc, areaWidth, band)) {
      backBuffer_.reset();
      return;
    }
  }
  platform::CDC memory;
  memory.CreateCompatibleDC(windowDc);
  platform::CBitmap* old = memory.SelectObject(backBuffer_.get());
  for (int i = 0; i < stagedCount; ++i) {
    for (int top = staged[i].top; top < staged[i].bottom; top += band) {
      // The band's bitmap stands for rows top to top + band of the painted
      // area; a range's last band draws only the rows it copies.
      const int rows = std::min(band, staged[i].bottom - top);
      memory.SetViewportOrg(-area.left, -top);
      memory.SelectClipRgn(nullptr);
      memory.IntersectClipRect(area.left, top, area.right, top + rows);
      drawPicture(memory);
      PaintSetOverlay(&memory, shapes, shapeCount);
      if (feedback) DrawPtzFeedback(&memory);
      windowDc->BitBlt(area.left, top, areaWidth, rows, &memory, area.left, top, SRCCOPY);
    }
  }
  memory.SelectObject(old);
}

// ---------------------------------------------------------------------------
// 5. Cameras
// ---------------------------------------------------------------------------

bool CRZDialog::BindCameraSetting(CameraSetting* record) {
  if (record == nullptr) return false;
  cameraSetting = record;
  return true;
}

bool CRZDialog::ReloadCamera(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(SettingStore::kCameras)) return false;
  // The file is read and parsed before the lock, which the window threads
  // of every view take for each paint; under it the records only take the
  // values. A file that is there but cannot be read is no empty file: the
  // records keep what they hold.
  std::unique_ptr<SettingsFile::Contents> contents = SettingsFile::Read(theApp.dataFolder);
  platform::CriticalSectionLock settings(theApp.settingsLock);
  if (contents && !contents->readFailed) SettingsFile::Apply(*contents, theApp.settings);
  return BindCameraSetting(&theApp.settings.cameras[index]);
}

void CRZDialog::BeginCameraSwitch(int index) {
  if (static_cast<unsigned>(index) < static_cast<unsigned>(SettingStore::kCameras)) RestoreCtrlType(index);
}

void CRZDialog::FinishCameraSwitch(int index) {
  // A movement the user is driving ends on the camera it started on, and
  // through that camera's gate, before the view takes the next camera's.
  StopForSwitch();
  {
    platform::CriticalSectionLock settings(theApp.settingsLock);
    if (CameraSetting* record = cameraSetting) ptzIOEnable = record->enable;
  }
  if (!SwitchWaitsForHost()) {
    cameraIndex = index;
    if (RZ_CameraSwitchCallback notify = theApp.onCameraSwitch) notify(nullptr, index);
    videoLost = true;
    return;
  }
  cameraIndex = index;
  platform::MutexLock lock(frameLock, INFINITE);
  RZEXPOTDLL_Callback* source = callbackObject;
  if (source == nullptr || !source->LockFrame(index)) return;
  RZ_Frame frame = EmptyFrame();
  if (source->GetFrame(index, &frame)) {
    // Drawn at once, on the thread that asked for the switch, with the
    // view's size held still.
    if (drawingReady_ && platform::IsWindow(WindowHandle())) {
      platform::CriticalSectionLock geometry(geometryLock_);
      DrawPulledFrame(frame.header, frame.bits);
    } else {
      videoLost = frame.header == nullptr || frame.bits == nullptr || ReadableFrameBytes(*frame.header) == 0;
    }
  }
  source->UnlockFrame(index);
}

void CRZDialog::StopForSwitch() {
  if (!ptzCamera) return;
  const platform::HWND window = WindowHandle();
  if (window == nullptr || windowThread_.load() == 0 || OnWindowThread()) {
    PtzStop();
    return;
  }
  const long long stop = static_cast<long long>(static_cast<unsigned>(cameraIndex.load())) |
                         (ptzIOEnable ? 1LL << 32 : 0) | (digitalPtz ? 1LL << 33 : 0);
  long long none = -1;  // a stop still waiting is the movement's first camera's: it stays
  if (!switchStop_.compare_exchange_strong(none, stop)) return;
  platform::PostMessageA(window, kSwitchStopMessage, 0, 0);
}

void CRZDialog::TakeSwitchStop() {
  const long long stop = switchStop_.exchange(-1);
  if (stop < 0) return;
  stopCamera_ = static_cast<int>(stop & 0xFFFFFFFF);
  stopGate_ = (stop >> 32 & 1) != 0;
  stopDigital_ = (stop >> 33 & 1) != 0;
  inSwitchStop_ = true;
  PtzStop();
  inSwitchStop_ = false;
}

void CRZDialog::SelectCamera(int index) {
  BeginCameraSwitch(index);
  if (SwitchWaitsForHost()) platform::Sleep(kSwitchWaitMs);
  FinishCameraSwitch(index);
}
