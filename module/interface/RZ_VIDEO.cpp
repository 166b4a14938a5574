// RZ_VIDEO: the host's handle on one live view, and the callback base class.
//
// moduleLock keeps a frame copy from overlapping the creation or deletion of
// a view. Besides SendVideo, CreateDiag and CloseDialog, the other calls that
// host threads make "from any thread" (VideoLost, SetViewData, the camera
// switch) take it too, so that none of them can reach a view that
// CloseDialog has let go of. It is never held through host code: the camera
// switch holds it only to begin and then holds the view by a pin (see
// SetInfo), and CloseDialog lets go of the view under it and closes the view
// after.
#include <climits>
#include <cstring>
#include <memory>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/Guarded.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinBase.h"
#include "platform/sync/MutexLock.h"
#include "platform/ui/CWnd.h"
#include "platform/api/WinUser.h"
#include "ptz/DigitalZoom.h"
#include "settings/SettingStore.h"
#include "setup/CRZSetupDlg.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

namespace {

// Host threads ask too, so this reads the view's own copy of its handle.
bool HasWindow(const CRZDialog* view) { return view != nullptr && platform::IsWindow(view->WindowHandle()); }

// The host's windows are its own, not objects of this module's class layer:
// a window the layer does not know is stood for by a wrapper that only
// carries its handle (and, being nobody's object, destroys nothing).
class HostWindow {
 public:
  platform::CWnd* Of(platform::HWND hwnd) {
    if (platform::CWnd* known = platform::CWnd::FromHandle(hwnd)) return known;
    if (hwnd == nullptr || !platform::IsWindow(hwnd)) return nullptr;
    wrapper_.m_hWnd = hwnd;
    return &wrapper_;
  }

 private:
  platform::CWnd wrapper_;
};

// The paint request of VideoLost and SetViewData. Invalidating rather than
// posting WM_PAINT lets requests that come faster than the window paints
// fold into one paint, instead of filling the window's queue. The handle is
// read once: a window the window thread ended since the caller looked is
// null here, and a null handle would invalidate every window of the desktop.
void RequestRepaint(CRZDialog* view) {
  const platform::HWND window = view->WindowHandle();
  if (window != nullptr) platform::InvalidateRect(window, nullptr, FALSE);
}

// x + width and y + height saturate at the ends of the coordinate range, as
// the window system's rectangles do: a host may pass any four ints.
platform::LONG SaturatedSum(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<platform::LONG>(sum);
}

platform::RECT ToRect(const RZ_Rect& r) {
  return platform::RECT{r.x, r.y, SaturatedSum(r.x, r.width), SaturatedSum(r.y, r.height)};
}

// SetInfo copies the zoom window to and from the host as it is laid out.
static_assert(sizeof(DigitalZoom::Window) == RZ_ZOOM_WINDOW_VALUES * sizeof(double), "zoom window layout");

}  // namespace

// ---------------------------------------------------------------------------
// RZEXPOTDLL_Callback
// ---------------------------------------------------------------------------

RZEXPOTDLL_Callback::RZEXPOTDLL_Callback() = default;
RZEXPOTDLL_Callback::RZEXPOTDLL_Callback(const RZEXPOTDLL_Callback&) = default;
RZEXPOTDLL_Callback::~RZEXPOTDLL_Callback() = default;
RZEXPOTDLL_Callback& RZEXPOTDLL_Callback::operator=(const RZEXPOTDLL_Callback&) { return *this; }

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------

RZ_VIDEO& RZ_VIDEO::operator=(const RZ_VIDEO& other) {
  view = other.view;
  return *this;
}

void RZ_VIDEO::Init(RZ_Init* init) {
  Guarded([&] {
    view = nullptr;  // forgotten, not destroyed: Init is the object's first call
    if (init != nullptr) theApp.ApplyHostInfo(init);
  });
}

void RZ_VIDEO::RegCallback(RZ_CameraSwitchCallback cameraSwitch, RZ_CommandCallback command) {
  Guarded([&] {
    theApp.onCameraSwitch.store(cameraSwitch);
    theApp.onCommand.store(command);
  });
}

void RZ_VIDEO::RegCallbackEx(RZ_CommandExCallback commandEx) {
  Guarded([&] { theApp.onCommandEx.store(commandEx); });
}

bool RZ_VIDEO::RegCallbackClass(RZEXPOTDLL_Callback* callback) {
  return Guarded(false, [&] {
    if (view == nullptr || callback == nullptr) return false;
    view->callbackObject = callback;
    return true;
  });
}

void RZ_VIDEO::CreateDiag(int mode, int camera) {
  Guarded([&] {
    platform::MutexLock lock(moduleLock, INFINITE);
    if (!lock.locked()) return;
    // A view that cannot be made leaves the object without one, and mode and
    // camera unstored.
    if (view == nullptr) view = new CRZDialog();
    view->viewMode = mode;
    view->cameraIndex = camera;
  });
}

platform::HWND RZ_VIDEO::ShowDialog(platform::HWND parent, RZ_Rect rect) {
  return Guarded<platform::HWND>(nullptr, [&]() -> platform::HWND {
    if (view == nullptr) return nullptr;
    view->SetViewRect(ToRect(rect));
    if (view->viewMode == CRZDialog::kSetupView) {
      // The camera setup dialog, modal and without a parent window, with
      // this view as its preview; the host learns nothing of its result.
      // Its working copy of 128 cameras lives on the heap, not on the
      // host's stack.
      // The host may close the view from inside (a camera change calls it
      // back): the view then goes once the dialog has.
      CRZDialog::BusyScope busy(*view);
      // The dialog embeds the view in a window of its own; a live window
      // the object still has goes first.
      if (HasWindow(view)) view->DestroyWindow();
      auto setup = std::make_unique<CRZSetupDlg>();
      setup->view = view;
      setup->DoModal();
      return nullptr;
    }
    if (HasWindow(view)) {
      // Shown again, perhaps in another of the host's windows: the
      // rectangle is in that window's client area.
      HostWindow host;
      platform::CWnd* to = host.Of(parent);
      if (to != nullptr && platform::GetParent(view->m_hWnd) != to->m_hWnd) view->SetParent(to);
      view->PlaceAt(rect.x, rect.y, rect.width, rect.height);
      view->ShowWindow(SW_SHOW);
      return view->m_hWnd;
    }
    HostWindow host;
    if (!view->CreateView(host.Of(parent))) return nullptr;
    view->ShowWindow(SW_SHOW);
    return view->m_hWnd;
  });
}

void RZ_VIDEO::HideDialog(bool show) {
  Guarded([&] {
    if (!HasWindow(view)) return;
    view->ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE);
  });
}

void RZ_VIDEO::ChangeViewSize(RZ_Rect rect) {
  Guarded([&] {
    if (view == nullptr) return;
    view->SetViewRect(ToRect(rect));
    if (!HasWindow(view)) return;
    view->PlaceAt(rect.x, rect.y, rect.width, rect.height);
    view->Invalidate(TRUE);
  });
}

void RZ_VIDEO::CloseDialog() {
  Guarded([&] {
    CRZDialog* closing = nullptr;
    {
      // The object lets go of its view at once, under the lock: no frame
      // copy or other call from a host thread reaches it after this.
      platform::MutexLock lock(moduleLock, INFINITE);
      if (!lock.locked() || view == nullptr) return;
      closing = view;
      view = nullptr;
    }
    // The view closes now, or, when the host calls while the view's own
    // code runs (one of its messages, the setup dialog over it, a camera
    // switch of it on any thread), as soon as that code has returned. Its
    // window's end releases a held press or camera movement in the host's
    // code, which may wait for host threads calling into other views, so
    // moduleLock is not held through it.
    closing->Settle(CRZDialog::CloseStep::kRequest);
  });
}

// ---------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------

void RZ_VIDEO::SendVideo(platform::BITMAPINFOHEADER* header, void* bits) {
  Guarded([&] {
    platform::MutexLock lock(moduleLock, 1);
    if (!lock.locked()) return;  // busy: the frame is dropped
    if (view == nullptr || view->pullFrames == 1 || !view->acceptFrames) return;
    view->StoreFrame(header, bits);
  });
}

void RZ_VIDEO::VideoLost() {
  Guarded([&] {
    platform::MutexLock lock(moduleLock, INFINITE);
    if (!lock.locked() || view == nullptr) return;
    view->videoLost = true;
    if (HasWindow(view)) RequestRepaint(view);
  });
}

void RZ_VIDEO::EnableDirectDraw(bool enable) {
  Guarded([&] {
    if (view != nullptr) view->useDirectDraw = enable;
  });
}

// ---------------------------------------------------------------------------
// PTZ
// ---------------------------------------------------------------------------

void RZ_VIDEO::SetPtzIOEnable(bool enable) {
  Guarded([&] {
    if (view == nullptr) return;
    view->ptzIOEnable = enable;
    platform::CriticalSectionLock settings(theApp.settingsLock);
    if (CameraSetting* record = view->cameraSetting) record->enable = enable;
  });
}

void RZ_VIDEO::SetPtzCamera(unsigned long type) {
  Guarded([&] {
    if (view != nullptr) view->SetPtzCamera(type);
  });
}

void RZ_VIDEO::SetPtzCamProperty(RZ_PTZ_DOME_DATA data) {
  Guarded([&] {
    if (view != nullptr) view->SetPtzCamProperty(data);
  });
}

void RZ_VIDEO::SendPreset(int count, char (*names)[64]) {
  Guarded([&] {
    if (view != nullptr) view->SetPresetNames(count, names);
  });
}

void RZ_VIDEO::SendAuto(int count, char (*names)[64]) {
  Guarded([&] {
    if (view != nullptr) view->SetAutoNames(count, names);
  });
}

// ---------------------------------------------------------------------------
// Sets and IO
// ---------------------------------------------------------------------------

void RZ_VIDEO::SetViewData(int camera, unsigned long color, int count, RZ_Set* sets) {
  Guarded([&] {
    if (camera < 0 || camera >= SettingStore::kCameras) return;
    platform::MutexLock lock(moduleLock, INFINITE);
    if (!lock.locked() || view == nullptr || camera != view->cameraIndex) return;
    // Counts are the host's to respect; beyond the 32 slots nothing is read
    // or written, and a negative count (or no sets to copy) stores nothing.
    if (count < 0 || (count > 0 && sets == nullptr)) return;
    if (count > CameraSetting::kSetSlots) count = CameraSetting::kSetSlots;
    {
      platform::CriticalSectionLock settings(theApp.settingsLock);
      CameraSetting* record = view->cameraSetting;
      if (record == nullptr) return;  // not bound: the view has no sets of its own
      // A running camera switch has bound the next camera's record while
      // cameraIndex still names the camera it leaves: that camera's sets
      // must not land in the next one's record, which every view of that
      // camera shows and presses.
      if (view->switchPins > 0 && record != theApp.settings.Camera(camera)) return;
      record->color = static_cast<std::uint32_t>(color);
      record->setCount = count;
      if (record->setList) {
        if (count > 0) std::memcpy(record->setList.get(), sets, sizeof(RZ_Set) * count);
        // The slots past the count are cleared ones, as everything that
        // adds or compacts sets takes them to be: sets the host dropped
        // must not come back.
        for (int i = count; i < CameraSetting::kSetSlots; ++i) record->setList[i].Clear();
      }
    }
    if (HasWindow(view)) RequestRepaint(view);
  });
}

void RZ_VIDEO::SetIOStatus(int module, RZ_Module* status) {
  Guarded([&] {
    IoModuleStatus* target = theApp.IoModule(module);
    if (target == nullptr || status == nullptr) return;
    // At most the 16 pins a module has, whatever the counts say.
    const int inputs = IoModuleStatus::PinLimit(status->inputCount);
    for (int p = 0; p < inputs; ++p) {
      if (status->inputStates) target->inputStates[p].store(status->inputStates[p], std::memory_order_relaxed);
      if (status->inputFlags) target->inputFlags[p].store(status->inputFlags[p], std::memory_order_relaxed);
    }
    const int outputs = IoModuleStatus::PinLimit(status->outputCount);
    for (int p = 0; p < outputs; ++p) {
      if (status->outputStates) target->outputStates[p].store(status->outputStates[p], std::memory_order_relaxed);
      if (status->outputFlags) target->outputFlags[p].store(status->outputFlags[p], std::memory_order_relaxed);
    }
  });
}

void RZ_VIDEO::SetIOPinName(int kind, int module, int pin, char* name) {
  Guarded([&] {
    if (kind == 0) theApp.inputPinNames.Set(module, pin, name);
    else if (kind == 1) theApp.outputPinNames.Set(module, pin, name);
  });
}

// ---------------------------------------------------------------------------
// SetInfo
// ---------------------------------------------------------------------------

void RZ_VIDEO::SetInfo(int type, int value, int, void* p, void*) {
  Guarded([&] {
    switch (type) {
      case RZ_INFO_HOST_CONTEXT:
        if (view) view->hostContext = p;
        break;
      case RZ_INFO_GET_ZOOM_WINDOW:
        if (view && value == RZ_ZOOM_WINDOW_VALUES && p) {
          const DigitalZoom::Window zoom = view->zoomWindow.Get();
          std::memcpy(p, &zoom, sizeof zoom);
        }
        break;
      case RZ_INFO_SET_ZOOM_WINDOW:
        if (view && value == RZ_ZOOM_WINDOW_VALUES && p) {
          DigitalZoom::Window zoom;
          std::memcpy(&zoom, p, sizeof zoom);
          view->zoomWindow.Set(zoom);
        }
        break;
      case RZ_INFO_PULL_FRAMES:
        if (view) view->pullFrames = value;
        break;
      case RZ_INFO_RELOAD_CAMERA:
        if (view && view->cameraIndex >= 0 && view->cameraIndex < SettingStore::kCameras) {
          view->ReloadCamera(view->cameraIndex);
        }
        break;
      case RZ_INFO_SET_PARENT:
        if (HasWindow(view) && p) {
          HostWindow host;
          if (platform::CWnd* parent = host.Of(static_cast<platform::HWND>(p))) view->SetParent(parent);
        }
        break;
      case RZ_INFO_SELECT_CAMERA: {
        if (value < 0) break;
        // The standalone pull view waits 200 ms before it fetches the new
        // camera's frame, and the switch ends in the host's own code
        // (onCameraSwitch, or LockFrame and GetFrame). moduleLock is held
        // through neither: the wait would cost every other view of the
        // process its frames, and a host whose callback waits for one of its
        // threads calling into any view would never get it back. The view
        // is pinned instead: a close asked for meanwhile, on any thread,
        // takes effect as the switch ends.
        CRZDialog* switching = nullptr;
        bool wait = false;
        {
          platform::MutexLock lock(moduleLock, INFINITE);
          if (!lock.locked() || view == nullptr) break;
          {
            // A number beyond the store binds no record: no sets are shown for it.
            platform::CriticalSectionLock settings(theApp.settingsLock);
            view->BindCameraSetting(theApp.settings.Camera(value));
            if (value >= SettingStore::kCameras) view->cameraSetting = nullptr;
          }
          view->BeginCameraSwitch(value);
          switching = view;
          ++switching->switchPins;
          wait = view->SwitchWaitsForHost();
        }
        struct Unpin {
          CRZDialog* view;
          // A close asked for during the switch may come due here.
          ~Unpin() { view->Settle(CRZDialog::CloseStep::kUnpin); }
        } unpin{switching};
        if (wait) platform::Sleep(CRZDialog::kSwitchWaitMs);
        switching->FinishCameraSwitch(value);
        break;
      }
      case RZ_INFO_HOST_INFO:
        if (p) theApp.ApplyHostInfo(static_cast<RZ_Init*>(p));
        break;
      case RZ_INFO_REFUSE_FRAMES:
        if (view) {
          view->hostAcceptsFrames = (value == 0);
          view->acceptFrames = (value == 0);
        }
        break;
      case RZ_INFO_BACK_COLOR:
        if (view) view->backColor = static_cast<platform::COLORREF>(reinterpret_cast<std::uintptr_t>(p));
        break;
      case RZ_INFO_KEEP_ASPECT:
        if (view) view->keepAspect = (value != 0);
        break;
      default:
        break;  // RZ_INFO_NONE_1, RZ_INFO_NONE_2 and any other type do nothing
    }
  });
}

void RZ_VIDEO::LoseFocus() {}

void RZ_VIDEO::ShowString(char*) {}
