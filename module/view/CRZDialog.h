#pragma once
// The live view: a child dialog that shows one camera's picture scaled into
// its client area, the camera's sets over it, and turns mouse input into
// requests to the host. One per RZ_VIDEO object.
//
// Threads: the window thread runs every handler and both frame paths; host
// threads store frames (StoreFrame, under moduleLock then frameLock) and set
// the flags below. Flags the host writes while the window thread reads them
// are atomics; the frame buffer is guarded by frameLock; the camera's sets
// by the module's settingsLock; preset and auto-run names by namesLock. The
// standalone view's camera switch draws on the host's thread that asks for
// it, with the view's size, which geometryLock guards.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinDef.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/sync/CriticalSection.h"
#include "platform/sync/Mutex.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CToolTipCtrl.h"
#include "platform/api/Vfw.h"
#include "ptz/DigitalZoom.h"
#include "ptz/PtzCodes.h"
#include "view/PresentationLibrary.h"

class CLanguage;
class CameraSetting;
class CPTZPanelDlg;
namespace platform {
class CMenu;
}

class CRZDialog : public platform::CDialog {
 public:
  static constexpr platform::UINT kRepaintTimer = 1;
  static constexpr platform::UINT kRepaintPeriodMs = 33;
  static constexpr std::uint32_t kMaxFrameBytes = 48000000;
  static constexpr int kPresetNames = 256;
  static constexpr int kAutoNames = 64;
  static constexpr platform::DWORD kSwitchWaitMs = 200;
  // The ids of the presentation object's two surfaces, as the view asks for
  // them.
  static constexpr std::int32_t kSourceSurfaceId = 2;
  static constexpr std::int32_t kViewSurfaceId = 3;

  enum ViewMode { kLiveView = 0, kSetupView = 1, kStandaloneView = 2 };

  // The part of the picture shown while digitalPtz is set, as fractions of
  // the frame's width and height. The host reads and writes it from its own
  // threads.
  struct ZoomWindow {
    std::atomic<double> xStart{0.0};
    std::atomic<double> xEnd{1.0};
    std::atomic<double> yStart{0.0};
    std::atomic<double> yEnd{1.0};
    DigitalZoom::Window Get() const;
    void Set(const DigitalZoom::Window& in);
  };

  CRZDialog();
  ~CRZDialog() override;

  // ---- Host interface -------------------------------------------------------
  // Creates the window from the view template as a child of parent.
  bool CreateView(platform::CWnd* parent);
  // The window's handle for host threads: set once the window is
  // initialised, null again when it is destroyed. (m_hWnd belongs to the
  // window thread.)
  platform::HWND WindowHandle() const { return windowHandle_.load(); }
  // SendVideo's copy, called under moduleLock. False when the frame was
  // dropped (busy, refused, not acceptable, or no memory for its copy); only
  // a stored frame clears videoLost.
  bool StoreFrame(const platform::BITMAPINFOHEADER* header, const void* bits);
  // Size in bytes of a frame's pixels: rows padded to 4 bytes, 3 bytes a
  // pixel for 24-bit and 2 for 16-bit (YUY2) frames. 0 for a width or height
  // of 0 or below; sizes above kMaxFrameBytes come back as they are (64 bit).
  static std::uint64_t FrameBytes(const platform::BITMAPINFOHEADER& header);
  // The bytes the view reads of a host's frame, pushed or pulled: FrameBytes,
  // or 0 when the frame is refused because reading it would pass the end of
  // the host's buffer or the limit: a size of 0 or below, more than
  // kMaxFrameBytes, rows at 3 bytes a pixel longer than the header's own bit
  // count makes them (1, 4 and 8 bits), a bit count no bitmap has, or more
  // bytes than a non-zero biSizeImage says the buffer holds.
  static std::uint32_t ReadableFrameBytes(const platform::BITMAPINFOHEADER& header);

  bool BindCameraSetting(CameraSetting* record);
  bool ReloadCamera(int index);
  // The camera switch: Begin (mouse mode), the wait when the standalone
  // pull view fetches the new camera itself, then Finish (the stop of a
  // movement still running on the old camera, the control flag, then fetch
  // and draw, or ask the host for the camera's frames).
  void SelectCamera(int index);
  void BeginCameraSwitch(int index);
  bool SwitchWaitsForHost() const { return viewMode == kStandaloneView && pullFrames == 1; }
  void FinishCameraSwitch(int index);
  void LoadViewTexts();

  // Preset and auto-run names, replaced whole by host threads.
  void SetPresetNames(int count, const char (*names)[64]);
  void SetAutoNames(int count, const char (*names)[64]);
  std::string PresetName(int index) const;
  std::string AutoName(int index) const;

  // ---- Drawing --------------------------------------------------------------
  // The picture's rectangle in client coordinates for a w x h frame in a
  // cw x ch client area.
  platform::RECT DisplayRect(int w, int h, int cw, int ch);
  // The rule itself, without the view: keepAspect off gives the whole area;
  // field-height pictures count at frame height; clientHeight is the height
  // of clientRect.
  static platform::RECT ComputeDisplayRect(int w, int h, int cw, int ch, int clientHeight, bool keepAspect);
  void DrawFrameGdi(platform::BITMAPINFOHEADER* header, const void* pixels);
  // A YUY2 frame (`yuy2` is a header ReadableFrameBytes accepts, with
  // biBitCount 16) as 24-bit RGB rows, bottom-up and padded to 4 bytes, into
  // `out` of FrameBytes of the 24-bit header; BT.601 limited range, with the
  // integers the platform's own YUY2 stretch uses. For a system with no
  // YUY2 decompressor, whose DrawDib refuses such frames.
  static void ConvertYuy2Frame(const platform::BITMAPINFOHEADER& yuy2, const void* pixels, std::uint8_t* out);
  struct OverlayShape;
  // Rows top to bottom (excluded) of the client area.
  struct RowRange {
    int top;
    int bottom;
  };
  // Sorts the ranges and joins those that touch or overlap; returns how
  // many are left, at the front.
  static int MergeRowRanges(RowRange* ranges, int count);
  // The rows of a GDI paint the overlay reaches (`staged`, sorted and
  // apart, within the painted `area`), composed off-screen and copied to
  // the window.
  template <typename DrawPicture>
  void DrawStaged(platform::CDC* windowDc, const RowRange* staged, int stagedCount, const platform::RECT& area,
                  DrawPicture& drawPicture, const OverlayShape* shapes, int shapeCount, bool feedback);
  bool DrawFrameDirectDraw(platform::BITMAPINFOHEADER* header, const void* pixels);
  // The overlay: dc is the picture's context, or null for the presentation
  // object's view surface.
  void DrawSets(platform::CDC* dc, const platform::RECT& d);
  // The same in two steps, so that a paint knows which pixels the overlay
  // covers before it draws the picture: the shapes from one look at the sets
  // (outlines and filled squares in client coordinates, at most
  // kOverlayShapes), then their painting.
  struct OverlayShape {
    platform::RECT rect;
    platform::COLORREF color;
    bool filled;
  };
  static constexpr int kOverlayShapes = 2 * 32 + 1;  // two per set slot and the rubber band
  int CollectSetOverlay(const platform::RECT& d, OverlayShape* shapes);
  void PaintSetOverlay(platform::CDC* dc, const OverlayShape* shapes, int count);
  // Bars in backColor beside the picture.
  void PaintBars(platform::CDC* dc, const platform::RECT& d);

  // ---- PTZ (requests to the host; the rules are in ptz/) -----------------------
  void PtzCommand(int code, int value);
  void PtzStop();
  void PtzMove(int panSpeed, int tiltSpeed);
  void PtzCenter(const platform::RECT& area, bool isArea);
  // The view's part of RZ_VIDEO::SetPtzCamera and SetPtzCamProperty.
  void SetPtzCamera(unsigned long kind);
  void SetPtzCamProperty(const RZ_PTZ_DOME_DATA& data);
  // The dome's capabilities as they are now: host threads replace them.
  RZ_PTZ_DOME_DATA DomeData() const;
  // Saves the current camera's mouse mode and loads the new camera's,
  // fitted to the dome's capabilities.
  void RestoreCtrlType(int newCamera);
  void DrawPtzFeedback(platform::CDC* dc);
  // Whether DrawPtzFeedback would draw anything now.
  bool PtzFeedbackShown() const;
  void DigitalPtzStep(int code);
  void WheelStopCheck();
  // The mode menu of the right button: random move and centre mode, the
  // current one checked.
  void BuildModeMenu(platform::CMenu& menu);
  // A mode command (ID_PTZ_MODE_NORMAL ... ID_PTZ_CENTER_MODE): the mode,
  // remembered for the camera.
  void SetCtrlTypeCommand(int mode);

  // ---- The PTZ panel ------------------------------------------------------------------
  // Shows or hides the panel window, keeping panelShown with it.
  void ShowPanel();
  void HidePanel();
  bool PanelVisible() const;
  // After a size change: allowed in a view of at least 240 x 180, placed
  // 100 pixels in from the lower-right corner, shown for a PTZ camera.
  void PlacePanel(int width, int height);
  // On each repaint tick: hidden after 3 s without PTZ activity while the
  // pointer is neither pressed in the view nor over the panel.
  void PanelAutoHide();

  // ---- Set presses and menu commands ----------------------------------------------
  // A set's hit area in client pixels: its reference rectangle scaled by
  // scaleX and scaleY, each edge truncated toward zero. Unlike the drawn
  // frames it spans the whole client area, bars included.
  static platform::RECT HitArea(const RZ_Set& set, double scaleX, double scaleY);
  // The first set, in list order, whose hit area holds the client point; -1
  // when none does.
  std::int32_t HitTestSet(int x, int y);
  // code 0 press, 1 release of a set's output, as the record of the set
  // (read under settingsLock) on the view's camera.
  void SendSetCommand(int code, const RZ_CurData& data);
  RZ_CurData SetCommandData(const RZ_Set& set) const;
  // The hover text of selectedSet: one line per set that shares its
  // top-left corner, in list order, joined with CR LF.
  std::string BuildHoverText();
  // The rectangle dragged in the setup view may become a set: false, after
  // telling the user, when it overlaps one.
  bool CheckNewSetPosition();
  // The pointer has left the view: a press still held is released.
  void EndPointer();
  // A press sent to the host is released before the view goes away.
  void ReleasePendingPress();
  // The host's rectangle for the view, as ShowDialog and ChangeViewSize set it.
  void SetViewRect(const platform::RECT& rect);
  // The window's client size as the view's rectangle, with the sets' scale.
  void TakeClientSize(int cx, int cy);
  // The dialogs of the menu, and a camera change in the setup dialog,
  // change the sets under a pointer that has not moved: the hover is worked
  // out again where it rests.
  void RefreshHover();
  // ID_SHOW_ALL: switching the overlay off also returns the set style to normal.
  void ToggleShowSets();

  // ---- Members ------------------------------------------------------------------
  std::atomic<RZEXPOTDLL_Callback*> callbackObject{nullptr};
  std::atomic<void*> hostContext{nullptr};
  std::atomic<int> pullFrames{0};
  std::atomic<int> viewMode{0};
  std::atomic<int> cameraIndex{0};
  platform::RECT viewRect{0, 0, 0, 0};
  platform::RECT clientRect{0, 0, 0, 0};
  std::unique_ptr<CLanguage> language;
  bool rightToLeft = false;
  platform::CToolTipCtrl toolTip;
  bool trackingMouse = false;
  bool buttonDown = false;
  platform::POINT dragStart{0, 0};
  platform::POINT dragEnd{0, 0};
  platform::HCURSOR handCursor = nullptr;
  platform::Mutex frameLock;
  std::unique_ptr<platform::BITMAPINFOHEADER> frameHeader;
  std::unique_ptr<std::uint8_t[]> frameBuffer;
  std::uint32_t frameBufferSize = 0;
  platform::HDRAWDIB drawDib = nullptr;
  // YUY2 frames of this size were refused by drawDib and are converted
  // before they are drawn; {0, 0} while none was refused.
  platform::SIZE yuy2Refused{0, 0};
  std::unique_ptr<std::uint8_t[]> convertedFrame;
  std::uint64_t convertedFrameSize = 0;
  std::atomic<bool> useDirectDraw{false};
  std::atomic<bool> videoLost{true};
  std::atomic<bool> acceptFrames{true};
  // What the host last asked for (SetInfo type 10); a destroyed window
  // refuses frames whatever it is, and a view shown again goes back to it.
  std::atomic<bool> hostAcceptsFrames{true};
  // Camera switches running outside moduleLock (on any thread); the view
  // is not deleted while any is.
  std::atomic<int> switchPins{0};
  // Messages of the view (and of its panel) being handled, and modal
  // dialogs run over it: the host may call back into the module from any
  // of them, so a close then waits until they have returned.
  std::atomic<int> busy{0};
  // Closed by the host while switchPins or busy held it: the view closes
  // itself (window and object) once both are back at zero.
  std::atomic<bool> closeRequested{false};
  class BusyScope {
   public:
    explicit BusyScope(CRZDialog& view) : view_(view) { ++view_.busy; }
    ~BusyScope() { view_.Settle(CloseStep::kLeave); }  // may delete the view
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    CRZDialog& view_;
  };
  // What a thread does to the view's close, together with looking whether
  // the view may go now: ask for it, end a camera switch (one pin less),
  // leave a BusyScope. The view may be gone on return, and the caller must
  // not touch it then. A view with a window goes only on that window's
  // thread: any other thread hands the close to it.
  enum class CloseStep { kRequest, kUnpin, kLeave };
  void Settle(CloseStep step);
  // Moves the window to the host's rectangle (its parent's coordinates);
  // viewRect is then the client area, also when the size stays and no
  // WM_SIZE comes.
  void PlaceAt(int x, int y, int width, int height);
  std::atomic<bool> keepAspect{true};
  std::atomic<platform::COLORREF> backColor{0};
  std::unique_ptr<PresentationLibrary> ddraw;
  platform::SIZE viewSurfaceSize{-1, -1};
  platform::SIZE sourceSurfaceSize{-1, -1};
  std::int32_t sourceSurfaceId = kSourceSurfaceId;
  std::int32_t viewSurfaceId = kViewSurfaceId;
  std::atomic<bool> ptzIOEnable{false};
  int pendingCommand = 0;
  std::atomic<bool> ptzCamera{false};
  bool pointerOnPanel = false;
  bool panelShown = false;
  std::atomic<int> ctrlType{kDefaultCtrlType};  // a camera switch on a host thread sets it
  std::atomic<int> ctrlTypeCamera{-1};  // the camera whose mode ctrlType is; -1 before the first
  std::uint32_t lastMoveTick = 0;
  bool moveActive = false;
  std::uint32_t lastWheelTick = 0;
  bool wheelStopPending = false;
  RZ_PTZ_DOME_DATA domeData{1, 1, 0, 1, 1, 1, 1, 1, 0, 0};  // namesLock_; read through DomeData()
  std::atomic<std::uint32_t> lastPtzActivity{0};
  bool panelAllowed = true;
  std::atomic<bool> modeMenuAllowed{false};
  bool hoverOnSet = false;
  bool clickStyleNormal = true;
  bool cursorClipped = false;
  bool drawingSet = false;
  double scaleX = 0.0;
  double scaleY = 0.0;
  RZ_Set* selectedSet = nullptr;
  std::atomic<bool> showSets{false};
  std::atomic<CameraSetting*> cameraSetting{nullptr};
  bool pressSent = false;
  RZ_CurData pressedData{};  // what the pending press sent, which its release repeats
  std::string videoLostText;
  std::string moduleText;
  std::string noteText;
  std::atomic<bool> digitalPtz{false};
  ZoomWindow zoomWindow;
  float zoomFactor = 1.0f;
  platform::UINT_PTR digitalTimerId = 0;
  platform::RECT centerRect{0, 0, 0, 0};
  bool centerRectValid = false;
  std::unique_ptr<CPTZPanelDlg> panel;  // the round PTZ panel, a child window of the view

 protected:
  platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
  void PostNcDestroy() override;
  // The view lives as long as the host keeps it: the dialog keys end nothing.
  void OnOK() override {}
  void OnCancel() override {}
  platform::BOOL OnInitDialog() override;
  void OnShowWindow(platform::BOOL show, platform::UINT status) override;
  void OnTimer(platform::UINT_PTR id) override;
  void OnPaint() override;
  platform::BOOL OnEraseBkgnd(platform::CDC* dc) override;
  platform::BOOL OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
  void OnSize(platform::UINT type, int cx, int cy) override;
  void OnDestroy() override;
  void OnLButtonDown(platform::UINT flags, platform::POINT point) override;
  void OnMouseMove(platform::UINT flags, platform::POINT point) override;
  void OnLButtonUp(platform::UINT flags, platform::POINT point) override;
  void OnMouseLeave() override;
  void OnLButtonDblClk(platform::UINT flags, platform::POINT point) override;
  void OnRButtonDown(platform::UINT flags, platform::POINT point) override;
  void OnRButtonDblClk(platform::UINT flags, platform::POINT point) override;
  platform::BOOL OnMouseWheel(platform::UINT flags, short delta, platform::POINT point) override;
  platform::BOOL OnSetCursor(platform::CWnd* wnd, platform::UINT hitTest, platform::UINT message) override;

 private:
  // Set by a close whose window goes: the object follows its window's last
  // message.
  bool deleteWithWindow_ = false;
  bool destroying_ = false;  // between WM_DESTROY and the window's end
  bool windowGone_ = true;   // no window, or its last message is over
  // The thread the window belongs to: only it may destroy the window, so a
  // close that comes due on another thread is handed to it.
  std::atomic<platform::DWORD> windowThread_{0};
  static constexpr platform::UINT kCloseMessage = 0x8000 + 0x52;  // WM_APP + 0x52
  // Whether the caller is the window's own thread. The standalone view's
  // camera switch draws on a host thread: it draws the picture and the sets,
  // and leaves the pointer's marks (the rubber band, PTZ feedback), which
  // only the window thread keeps, to the next repaint, one period later.
  bool OnWindowThread() const { return windowThread_.load() == platform::GetCurrentThreadId(); }
  // The host changed the camera's kind (wParam 1) or capabilities (0): the
  // panel follows on the window's own thread.
  static constexpr platform::UINT kPtzStateMessage = 0x8000 + 0x53;  // WM_APP + 0x53
  void PtzStateChanged(bool kindChanged);
  // A camera switch ends the movement the user drives on the camera it
  // leaves, through that camera's gate. On a host thread the stop goes to
  // the window's own thread (wParam the camera, lParam the gate), which
  // owns the gestures; stopCamera_ and stopGate_ stand in for the view's
  // camera and gate while it runs there.
  static constexpr platform::UINT kSwitchStopMessage = 0x8000 + 0x54;  // WM_APP + 0x54
  void StopForSwitch();
  int PtzCameraNumber() const { return inSwitchStop_ ? stopCamera_ : cameraIndex.load(); }
  bool PtzGateOpen() const { return inSwitchStop_ ? stopGate_ : ptzIOEnable.load(); }
  bool PtzDigital() const { return inSwitchStop_ ? stopDigital_ : digitalPtz.load(); }
  // Runs the stop a host thread's switch left for this thread, if any, with
  // the kind, camera and gate the view had at the switch.
  void TakeSwitchStop();
  // Any int is a camera number the host may give, so whether a switch's
  // stop runs is a flag of its own.
  bool inSwitchStop_ = false;
  int stopCamera_ = -1;
  bool stopGate_ = false;
  bool stopDigital_ = false;
  std::atomic<long long> switchStop_{-1};  // camera | gate << 32 | digital << 33, or -1
  std::atomic<int> ptzStatePending_{0};  // 1 capabilities, 2 kind, posted and not yet taken

  // ---- Commands of the view's menus (SetCommands.cpp) --------------------------
  void OnSetColor();
  void OnAddSet();
  void OnEditSets();
  void OnDeleteSets();
  // The double-click notices to the callback object: kind 2 a left
  // double-click outside every set, 5 a right double-click.
  void NotifyDoubleClick(int kind);
  // Lets the cursor go again when a press outside every set confined it.
  void ReleaseCursorClip();
  // The set under a client point while no button is held: selectedSet,
  // hoverOnSet and the tool's text follow it.
  void HoverAt(platform::POINT point);
  // The hand over a set, the setup view's drawing cursor, else the arrow.
  void ShowCursorForHover();

  // ---- PTZ gestures of the pointer handlers (CRZDialogPtzInput.cpp) -------------
  // Points are client pixels, except the wheel's and the menu's, which are
  // screen points as their messages carry them. PtzDrag also gets the
  // point of the move before, which the gesture compares with.
  void PtzPress(platform::POINT point);
  void PtzDrag(platform::POINT point, platform::POINT previous);
  void PtzRelease(platform::POINT point, bool pressedHere);
  void PtzLeave();
  void PtzDoubleClick(platform::POINT point);
  void PtzWheel(short delta, platform::POINT point);
  void PtzModeMenu(platform::POINT screenPoint);

  // Draws a fetched frame: the presentation path first when it is on, the
  // GDI path when that fails or is off. A frame that is refused is no
  // frame: the video-lost picture instead, and videoLost set.
  void DrawPulledFrame(platform::BITMAPINFOHEADER* header, const void* pixels);
  // Releases the frame buffers and the presentation object (frameLock held).
  void ReleaseFrameResources();
  // A new catalogue from the module's language file. Without memory it
  // throws, and the exported call that makes or shows the view fails whole
  // rather than leaving a view without texts.
  void LoadCatalogue();

  bool sizeFollowsWindow_ = false;
  // The window's drawing resources (the DrawDib context, the presentation
  // object) are open: set once initialisation has made them, cleared under
  // frameLock before the window's end releases them. The window's handle is
  // known earlier, and a camera switch on a host thread draws only after
  // this, so that it never meets them half made.
  std::atomic<bool> drawingReady_{false};
  platform::HCURSOR gridCursor_ = nullptr;  // the setup view's drawing cursor
  std::atomic<platform::HWND> windowHandle_{nullptr};
  platform::CDC* paintDc_ = nullptr;  // the context of the paint under way (frameLock)
  // viewRect, clientRect, scaleX and scaleY, and the kept bars below: a
  // camera switch that draws on a host thread holds it through its drawing,
  // and the window thread takes it to change them. No host code runs under
  // it, and nothing the window thread does under it waits for another lock.
  platform::CriticalSection geometryLock_;
  // What the GDI path last left beside the picture: bars alone, in this
  // colour, around this rectangle. While that holds, the repaint timer asks
  // for the picture only (window thread).
  bool barsKept_ = false;
  platform::RECT keptPicture_{};
  platform::COLORREF keptBackColor_ = 0;
  std::unique_ptr<platform::CBitmap> backBuffer_;  // the GDI path's off-screen bitmap (frameLock)
  mutable platform::CriticalSection namesLock_;  // the names and domeData
  std::string presetNames_[kPresetNames];
  std::string autoNames_[256];
};
