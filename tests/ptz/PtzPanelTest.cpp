// The round PTZ panel as the host and the user meet it: where it sits and
// when it shows, what lies under the pointer (hover, cursor, tooltip), the
// codes a press and a release send, home through the callback object, the
// greyed buttons, the PTZ function menu and digital PTZ driven from the
// panel.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "language/CLanguage.h"
#include "platform/api/WinGdi.h"
#include "platform/testing/TestSwitches.h"
#include "ptz/CPTZPanelDlg.h"
#include "ptz/PtzCodes.h"
#include "resources/ResourceIds.h"
#include "tests/support/ViewHost.h"

using platform::POINT;
using rztest::TheHostLog;

namespace {

// The callback object's CommandEx calls.
class PanelHost : public RZEXPOTDLL_Callback {
 public:
  // One line per call: code, both integers, whether a data pointer came, and the extra value. A
  // call with code 14 and no data reads "14 0 0 nodata 0".
  std::vector<std::string> calls;
  bool LockFrame(int) override { return false; }
  bool UnlockFrame(int) override { return true; }
  bool GetFrame(int, RZ_Frame*) override { return false; }
  bool CommandEx(int code, int a, int b, void* data, int extra) override {
    calls.push_back(std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b) +
                    (data ? " data" : " nodata") + " " + std::to_string(extra));
    return true;
  }
};

// The text the host log holds for one command. Command(1, PTZ_RUN_AUTO, 2) ends in the camera 1,
// the code's number and the value 2.
std::string Command(int camera, int code, int value) {
  return "command 0,-1,-1," + std::to_string(camera) + " " + std::to_string(code) + " " + std::to_string(value);
}

// A digital camera's zoom window, as the host reads it.
std::vector<double> ZoomWindowOf(RZ_VIDEO& video) {
  double z[4] = {};
  // Code 3 reads the window into z and code 4, used by the tests below, sets it. The four numbers
  // are two low and high pairs, one for each axis, as fractions of the picture.
  video.SetInfo(3, 4, 0, z, nullptr);
  return std::vector<double>(z, z + 4);
}

// Reads four elements from both vectors without checking their size. The tolerance takes up the
// rounding that repeated steps of 0.01 leave in a double.
bool Near(const std::vector<double>& got, std::vector<double> want) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(got[i] - want[i]) > 1e-9) return false;
  }
  return true;
}

}  // namespace

// Tests set up a view with ShowPtz, move the simulated pointer to panel coordinates through
// OnPanel, and then read three things: the host log for camera commands, the callback object for
// home, and the panel's own fields. In the dome data they pass, the first number is tilt, the
// fifth zoom and the sixth focus.
class PtzPanelTest : public rztest::ViewHost {
 protected:
  // Registered by each ShowPtz, so the calls of all views opened in one test collect in the same
  // list.
  PanelHost callbacks;
  static constexpr int kCamera = 1;

  // A PTZ view of camera 1 at the size given, its panel shown by the host's
  // call when the size allows it.
  CRZDialog* ShowPtz(unsigned long kind, int width = 320, int height = 240) {
    CRZDialog* view = Show(0, kCamera, RZ_Rect{0, 0, width, height});
    if (view == nullptr) return nullptr;
    video.RegCallbackClass(&callbacks);
    video.SetPtzCamera(kind);
    // The kind takes effect on the panel through the message queue, so the queue is run dry before
    // the log is emptied. The other way round, anything sent meanwhile would show up in the test's
    // first check.
    desktop.PumpUntilIdle();
    TheHostLog().Take();
    return view;
  }

  // Needs an existing panel, as it dereferences the pointer, while PanelVisible also accepts a
  // view without one.
  POINT OnPanel(CRZDialog* view, int x, int y) { return desktop.ScreenPoint(view->panel.get(), x, y); }
  bool PanelVisible(CRZDialog* view) { return view->panel && view->panel->IsWindowVisible(); }
  // Pumps after the change, so that the panel has taken the new capabilities before the pointer
  // moves or a button is pressed.
  void SetDome(RZ_PTZ_DOME_DATA dome) {
    video.SetPtzCamProperty(dome);
    desktop.PumpUntilIdle();
  }
};

// ---- placement and showing --------------------------------------------------------

TEST_F(PtzPanelTest, SitsInTheCornerOfAViewLargeEnoughAndIsRound) {
  struct Case {
    int width, height;
    bool shown;
  };
  // 240 by 180 is the smallest size that shows the panel. One pixel less in either direction is
  // enough to keep it hidden.
  const Case cases[] = {{240, 180, true}, {239, 180, false}, {240, 179, false}, {320, 240, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    CRZDialog* view = ShowPtz(1, c.width, c.height);
    ASSERT_NE(view, nullptr);
    // The panel window exists even in a view too small to show it, so its place is checked for the
    // hidden cases as well.
    ASSERT_NE(view->panel, nullptr);
    EXPECT_EQ(view->panelAllowed, c.shown);
    EXPECT_EQ(PanelVisible(view), c.shown);
    EXPECT_EQ(view->panelShown, c.shown);
    platform::RECT r{};
    view->panel->GetWindowRect(&r);
    // The panel is 90 square and starts 100 before the right and bottom edges, which leaves a
    // margin of 10. In a 320 by 240 view it covers 220 to 310 across and 140 to 230 down.
    const POINT corner = desktop.ScreenPoint(view, c.width - 100, c.height - 100);
    EXPECT_EQ(r.left, corner.x);
    EXPECT_EQ(r.top, corner.y);
    EXPECT_EQ(r.right - r.left, 90);
    EXPECT_EQ(r.bottom - r.top, 90);
    video.CloseDialog();
  }
}

TEST_F(PtzPanelTest, PanelWindowIsTheDiscInscribedInItsSquare) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  platform::CRgn shape;
  // GetWindowRgn copies into a region that must already exist, so an empty one is made first.
  ASSERT_TRUE(shape.CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(view->panel->GetWindowRgn(&shape), platform::RGN_ERROR);
  // The centre is (45, 45) and the radius 45. The point (45, 1) lies 44 away and is inside. For
  // (2, 2) and (88, 88) the squared distance is 43² + 43² = 3698, above 45² = 2025.
  EXPECT_TRUE(shape.PtInRegion(45, 45));
  EXPECT_TRUE(shape.PtInRegion(45, 1));
  EXPECT_FALSE(shape.PtInRegion(2, 2)) << "the square's corner is outside the disc";
  EXPECT_FALSE(shape.PtInRegion(88, 88));
}

TEST_F(PtzPanelTest, HostKindsShowAndHideThePanel) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(PanelVisible(view));
  video.SetPtzCamera(0);
  desktop.PumpUntilIdle();
  EXPECT_FALSE(PanelVisible(view));
  EXPECT_FALSE(view->panelShown);
  video.SetPtzCamera(2);
  desktop.PumpUntilIdle();
  EXPECT_TRUE(PanelVisible(view));
  // Set on the view's field and not through the host's call, so that the SetPtzCamera below is
  // what makes the panel look at the gate.
  view->ptzIOEnable = false;
  video.SetPtzCamera(7);  // not a kind: the state stays, the panel follows the gate
  desktop.PumpUntilIdle();
  EXPECT_FALSE(PanelVisible(view));
}

TEST_F(PtzPanelTest, HidesAfterThreeSecondsWithoutActivityUnlessThePointerIsOnIt) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  // Time goes in steps so that the timer gets to look at the panel on the way. After 2970 ms it
  // must still show, and the next 66 ms bring the total to 3036, just past the limit.
  desktop.AdvanceInSteps(2970, CRZDialog::kRepaintPeriodMs);
  EXPECT_TRUE(PanelVisible(view)) << "not yet 3 seconds";
  desktop.AdvanceInSteps(66, CRZDialog::kRepaintPeriodMs);
  EXPECT_FALSE(PanelVisible(view));
  EXPECT_FALSE(view->panelShown);

  video.SetPtzCamera(1);  // activity again: shown
  desktop.PumpUntilIdle();
  ASSERT_TRUE(PanelVisible(view));
  desktop.MovePointer(OnPanel(view, 45, 20));
  EXPECT_TRUE(view->pointerOnPanel);
  // 4000 ms is well past the limit that hid the panel above, so only the resting pointer can be
  // keeping it up.
  desktop.AdvanceInSteps(4000, CRZDialog::kRepaintPeriodMs);
  EXPECT_TRUE(PanelVisible(view)) << "the pointer rests on the panel";
}

// ---- under the pointer -----------------------------------------------------------

TEST_F(PtzPanelTest, HitTestBoundsOfRingAndInnerCircle) {
  struct Case {
    int x, y;
    CPTZPanelDlg::Button button;
    int region;
  };
  // d² is the squared distance from the centre (45, 45). Up to 144 is home, from there to below
  // 961 the inner buttons, and above 961 the ring; 961 itself belongs to none. At (45, 13) d² is
  // 32² = 1024, so up is hit, while (45, 14) gives 31² = 961 and nothing. The inner buttons go by
  // quadrant, the centre row counting as lower: (58, 45) is focus far. On the ring, up reaches 9
  // columns left of the centre, so x = 36 is up and x = 35 is up left.
  const Case cases[] = {
      {45, 10, CPTZPanelDlg::kUp, 3},        {45, 80, CPTZPanelDlg::kDown, 4},
      {8, 45, CPTZPanelDlg::kLeft, 1},       {80, 45, CPTZPanelDlg::kRight, 2},
      {20, 20, CPTZPanelDlg::kUpLeft, 5},    {70, 20, CPTZPanelDlg::kUpRight, 6},
      {20, 70, CPTZPanelDlg::kDownLeft, 7},  {70, 70, CPTZPanelDlg::kDownRight, 8},
      {45, 45, CPTZPanelDlg::kHome, 13},     {57, 45, CPTZPanelDlg::kHome, 13},  // d² 144
      {60, 30, CPTZPanelDlg::kZoomOut, 10},  {30, 30, CPTZPanelDlg::kZoomIn, 9},
      {58, 45, CPTZPanelDlg::kFocusFar, 12}, {30, 60, CPTZPanelDlg::kFocusNear, 11},  // d² 169: not home
      {45, 76, CPTZPanelDlg::kNoButton, 0},  // d² 961: neither ring nor circle
      {45, 0, CPTZPanelDlg::kNoButton, 0},   // d² 2025 but y not above 0
      {45, 13, CPTZPanelDlg::kUp, 3},        {45, 14, CPTZPanelDlg::kNoButton, 0},  // d² 961
      {0, 45, CPTZPanelDlg::kNoButton, 0},   // on the ring, on the cross, outside the arrow
      {36, 12, CPTZPanelDlg::kUp, 3},        {35, 12, CPTZPanelDlg::kUpLeft, 5},
      {0, 0, CPTZPanelDlg::kNoButton, 0},    // outside the disc
  };
  for (const Case& c : cases) {
    const CPTZPanelDlg::Hit hit = CPTZPanelDlg::HitTest(c.x, c.y);
    EXPECT_EQ(hit.region, c.region) << c.x << ", " << c.y;
    EXPECT_EQ(hit.button, c.button) << c.x << ", " << c.y;
  }
}

TEST_F(PtzPanelTest, PointerShowsHoverCursorAndTipsAsTheCameraAllows) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  CPTZPanelDlg* panel = view->panel.get();
  // The system's shared arrow has one handle however often it is loaded, so it can be compared
  // with the current cursor.
  const platform::HCURSOR arrow = platform::LoadCursorA(nullptr, platform::MAKEINTRESOURCEA(platform::IDC_ARROW));
  const std::string zoomOut = view->language->GetText("IDS_ZEPHA_ZOOMOUT");
  // An empty text would make the zoom out case look the same as the cases that expect no tip.
  ASSERT_FALSE(zoomOut.empty());

  struct Case {
    const char* what;
    int x, y;
    int tilt, zoom;
    int region;
    bool hover;
    std::string tip;
  };
  const Case cases[] = {
      {"up, supported", 45, 10, 1, 1, 3, true, ""},
      {"up without tilt: region taken, no hover", 45, 10, 0, 1, 3, false, ""},
      {"home, always active, no tip", 45, 45, 0, 0, 13, true, ""},
      {"zoom out", 60, 30, 1, 1, 10, true, zoomOut},
      {"zoom out without zoom", 60, 30, 1, 0, 10, false, ""},
      {"on the inner circle's edge", 45, 76, 1, 1, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDome(RZ_PTZ_DOME_DATA{c.tilt, 1, 0, 1, c.zoom, 1, 1, 1, 0, 0});
    // Leaves the button between cases, so that the move below is a new arrival under the
    // capabilities just set and nothing is left over from the case before.
    desktop.MovePointer(OnPanel(view, 45, 90 - 1));  // somewhere else first
    desktop.MovePointer(OnPanel(view, c.x, c.y));
    // Region and hover are separate results. Over up without tilt the region is still 3, but there
    // is no hover, so the arrow cursor stays and no tip appears.
    EXPECT_EQ(panel->hoverRegion, c.region);
    EXPECT_EQ(panel->anyHover, c.hover);
    EXPECT_EQ(desktop.CurrentCursor(), c.hover ? panel->handCursor : arrow);
    EXPECT_EQ(panel->tips.GetText(panel), c.tip);
  }
  // Without these two checks, a hand cursor that failed to load or was the arrow itself would
  // leave the cursor comparison above with little meaning.
  EXPECT_NE(panel->handCursor, nullptr);
  EXPECT_NE(panel->handCursor, arrow);
}

TEST_F(PtzPanelTest, WheelOverThePanelGoesOnToTheViewWhichNoLongerTracksThePointer) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  // The pointer has to be on the view first, or there would be no tracking for the move to the
  // panel to end.
  desktop.MovePointer(desktop.ScreenPoint(view, 100, 100));
  const POINT home = OnPanel(view, 45, 45);
  desktop.MovePointer(home);  // the view hears the pointer leave it
  TheHostLog().Take();
  platform::BeginDebugCapture();
  desktop.Wheel(home, 120);
  const std::vector<std::string> lines = platform::DebugCaptured();
  platform::EndDebugCapture();
  // The order matters: the panel gets the wheel first and hands it on to the view. The empty log
  // after it shows that the view, no longer tracking the pointer, starts no zoom.
  EXPECT_EQ(lines, (std::vector<std::string>{"Zepha CPTZPanelDlg OnMouseWheel\n", "Zepha CRZDialog OnMouseWheel\n"}));
  EXPECT_TRUE(TheHostLog().Take().empty());
}

// ---- press and release -----------------------------------------------------------

TEST_F(PtzPanelTest, PressStartsAndReleaseStopsEveryButtonsCode) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  // Everything is granted, so that none of the twelve buttons is greyed and each press must send
  // its start.
  SetDome(RZ_PTZ_DOME_DATA{1, 1, 1, 1, 1, 1, 1, 1, 0, 0});
  struct Case {
    int x, y;
    int code, value;
  };
  const Case cases[] = {
      {45, 8, PTZ_UP, 0},         {45, 82, PTZ_DOWN, 0},       {7, 45, PTZ_LEFT, 0},
      {82, 45, PTZ_RIGHT, 0},     {20, 20, PTZ_UP_LEFT, 0},    {20, 70, PTZ_DOWN_LEFT, 0},
      {70, 20, PTZ_UP_RIGHT, 0},  {70, 70, PTZ_DOWN_RIGHT, 0}, {30, 30, PTZ_ZOOM_IN, 3},
      {60, 30, PTZ_ZOOM_OUT, 3},  {30, 60, PTZ_FOCUS_NEAR, 3}, {60, 60, PTZ_FOCUS_FAR, 3},
  };
  for (const Case& c : cases) {
    const POINT p = OnPanel(view, c.x, c.y);
    desktop.MovePointer(p);
    desktop.Press(p);
    // The capture brings the release to the panel even if the pointer has moved off, and with it
    // the stop. It must be gone after the release, or the panel would keep the mouse.
    EXPECT_EQ(platform::CWnd::GetCapture(), view->panel.get());
    desktop.Release(p);
    EXPECT_EQ(platform::CWnd::GetCapture(), nullptr);
    // Every stop code is its start code plus 19, with the value 0. Directions start with 0, zoom
    // and focus with 3. A change to one code must keep this distance for its pair.
    EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(kCamera, c.code, c.value),
                                                              Command(kCamera, c.code + 19, 0)}))
        << c.x << ", " << c.y;
  }
  // These buttons talk to the host by commands alone; the callback object hears only of home.
  EXPECT_TRUE(callbacks.calls.empty());
}

TEST_F(PtzPanelTest, DisabledButtonSendsNothingButClearsThePendingStart) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  SetDome(RZ_PTZ_DOME_DATA{0, 1, 0, 1, 1, 1, 1, 1, 0, 0});
  const POINT up = OnPanel(view, 45, 10);
  desktop.MovePointer(up);
  // Calling the view directly leaves a start without a release. The log is emptied after it, so
  // that only what the press and release send is seen.
  view->PtzCommand(PTZ_ZOOM_IN, 0);  // a start still pending, as the wheel leaves one
  TheHostLog().Take();
  desktop.Press(up);
  // The press on a greyed button resets the pending start, so the release finds nothing to stop
  // and the log stays empty.
  EXPECT_EQ(view->pendingCommand, 0);
  desktop.Release(up);
  EXPECT_TRUE(TheHostLog().Take().empty()) << "neither the up code nor the old start's stop";

  // The gate closed: a press changes nothing at all.
  const POINT zoomIn = OnPanel(view, 30, 30);
  desktop.MovePointer(zoomIn);
  view->PtzCommand(PTZ_ZOOM_IN, 0);
  TheHostLog().Take();
  view->ptzIOEnable = false;
  desktop.Press(zoomIn);
  desktop.Release(zoomIn);
  // With the gate closed the press returns before it touches the pending start, unlike the press
  // on a greyed button above.
  EXPECT_EQ(view->pendingCommand, PTZ_ZOOM_IN);
  EXPECT_TRUE(TheHostLog().Take().empty());
}

TEST_F(PtzPanelTest, HomeGoesToTheCallbackObjectAndTheReleaseStillStops) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  const POINT home = OnPanel(view, 45, 45);
  desktop.MovePointer(home);
  // Leaves a zoom out pending. Unlike a greyed button, home does not clear it, so the release
  // sends its stop: a release goes by the pending start and not by the button under the pointer.
  view->PtzCommand(PTZ_ZOOM_OUT, 0);
  TheHostLog().Take();
  desktop.Press(home);
  EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"14 0 0 nodata 0"}));
  EXPECT_TRUE(TheHostLog().Take().empty()) << "never PTZ_HOME";
  desktop.Release(home);
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(kCamera, PTZ_STOP_ZOOM_OUT, 0)}));
}

TEST_F(PtzPanelTest, LeavingThePanelDuringAPressEndsTheCaptureAndTheHover) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  CPTZPanelDlg* panel = view->panel.get();
  const POINT zoomIn = OnPanel(view, 30, 30);
  desktop.MovePointer(zoomIn);
  desktop.Press(zoomIn);
  EXPECT_TRUE(panel->captured);
  // The panel starts at (220, 140) in this view, so (10, 10) is far outside it. The button is
  // still down, which means the capture ends by the move and not by a release.
  desktop.MovePointer(desktop.ScreenPoint(view, 10, 10));
  EXPECT_FALSE(panel->captured);
  EXPECT_EQ(platform::CWnd::GetCapture(), nullptr);
  EXPECT_FALSE(panel->anyHover);
  EXPECT_EQ(panel->hoverRegion, 0);
}

// ---- what the panel shows ----------------------------------------------------------

TEST_F(PtzPanelTest, HighlightAndGreyedButtonsAreDrawnFromTheirStrips) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  CPTZPanelDlg* panel = view->panel.get();
  // Red grows with x and green with y while blue stays at 0x60; a COLORREF keeps red in its lowest
  // byte. At (160, 120) red and green are both 127.
  rztest::Frame picture = rztest::MakeRgbFrame(320, 240, [](int x, int y) -> platform::COLORREF {
    return static_cast<platform::COLORREF>((x * 255 / 320) | ((y * 255 / 240) << 8) | (0x60 << 16));
  });
  Send(picture);
  Tick();
  // Tilt and focus missing, the rest there; the pointer on zoom in.
  SetDome(RZ_PTZ_DOME_DATA{0, 1, 1, 1, 1, 0, 1, 1, 0, 0});
  desktop.MovePointer(OnPanel(view, 30, 30));
  desktop.PumpUntilIdle();

  // Each button's frames as the strip holds them, read from the bitmap.
  platform::CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  // Reads a pixel from the strip itself, so the expected colours follow the bitmaps and need no
  // change when the artwork does. Frames lie side by side, each a third of the strip's width.
  auto stripPixel = [&](CPTZPanelDlg::Button b, int frame, int x, int y) {
    platform::CBitmap* old = screen.SelectObject(&panel->strips[b]);
    const int width = panel->strips[b].GetBitmapDimension().cx / 3;
    const platform::COLORREF c = screen.GetPixel(frame * width + x, y);
    // Puts the old bitmap back because GDI allows a bitmap in only one memory DC at a time, and
    // the panel needs its strips for its own painting.
    screen.SelectObject(old);
    return c;
  };
  struct Case {
    const char* what;
    CPTZPanelDlg::Button button;
    int atX, atY;  // where the strip goes on the panel
    int frame;     // 0 normal, 1 highlighted, 2 disabled
  };
  const Case cases[] = {
      {"zoom in under the pointer", CPTZPanelDlg::kZoomIn, 26, 24, 1},
      {"up without tilt", CPTZPanelDlg::kUp, 39, 5, 2},
      {"down without tilt", CPTZPanelDlg::kDown, 39, 74, 2},
      {"focus far without focus", CPTZPanelDlg::kFocusFar, 53, 56, 2},
      {"left as it is", CPTZPanelDlg::kLeft, 3, 41, 0},
      {"zoom out as it is", CPTZPanelDlg::kZoomOut, 53, 24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::SIZE strip = panel->strips[c.button].GetBitmapDimension();
    ASSERT_GT(strip.cx, 0);
    // The centre column of the frame, where every glyph has ink and plate.
    const int x = strip.cx / 3 / 2;
    // The first and last rows are left out of the comparison.
    for (int y = 1; y < strip.cy - 1; ++y) {
      EXPECT_EQ(desktop.WindowPixel(panel, c.atX + x, c.atY + y), stripPixel(c.button, c.frame, x, y)) << "row " << y;
    }
  }
  // The three frames differ, so that the comparison above tells them apart.
  EXPECT_NE(stripPixel(CPTZPanelDlg::kZoomIn, 0, 5, 5), stripPixel(CPTZPanelDlg::kZoomIn, 1, 5, 5));
  EXPECT_NE(stripPixel(CPTZPanelDlg::kZoomIn, 0, 5, 5), stripPixel(CPTZPanelDlg::kZoomIn, 2, 5, 5));
  // The picture is there to be looked at; no check depends on it.
  desktop.SaveWindowPng(view, RZ_BINARY_DIR "/ptz-panel.png");
}

TEST_F(PtzPanelTest, HomeHighlightKeepsTheDiscAroundItsPlate) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  CPTZPanelDlg* panel = view->panel.get();
  // Both colours are read before the pointer comes. From the centre, (32, 32) has d² = 338,
  // outside home's 144, and (45, 38) has d² = 49, inside it.
  const platform::COLORREF corner = desktop.WindowPixel(panel, 32, 32);  // outside home's round plate
  const platform::COLORREF middle = desktop.WindowPixel(panel, 45, 38);
  desktop.MovePointer(OnPanel(view, 45, 45));
  desktop.PumpUntilIdle();
  EXPECT_EQ(desktop.WindowPixel(panel, 32, 32), corner) << "magenta is transparent";
  EXPECT_NE(desktop.WindowPixel(panel, 45, 38), middle) << "the plate is lit";
  // The comparison with the earlier colour would also pass if the corner had been magenta from the
  // start, so magenta is ruled out by itself.
  EXPECT_NE(desktop.WindowPixel(panel, 32, 32), platform::RGB(255, 0, 255));
}

// ---- the PTZ function menu ---------------------------------------------------------

TEST_F(PtzPanelTest, FunctionMenuOffersHomeFocusPresetsAndAutoRunsInGroups) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  // The arrays lie one after the other without gaps, so the vector's storage can be passed as rows
  // of 64 characters. The names run from P1 to P40 while their indexes run from 0 to 39.
  std::vector<std::array<char, 64>> presets(40);
  for (int i = 0; i < 40; ++i) std::snprintf(presets[i].data(), 64, "P%d", i + 1);
  video.SendPreset(40, reinterpret_cast<char(*)[64]>(presets.data()));
  char autos[3][64] = {"Tour", "-", "Scan"};
  video.SendAuto(3, autos);

  const POINT at = OnPanel(view, 70, 70);
  // The choice is set before the click, because the menu opens and is answered while the click is
  // being handled.
  desktop.ChooseInNextMenu(ID_PTZ_PRESET_FIRST + 33);
  desktop.Click(at, platform::MouseButton::Right);
  ASSERT_EQ(desktop.Menus().size(), 1u);
  const platform::ShownMenu& menu = desktop.Menus()[0];
  EXPECT_EQ(menu.owner, view->panel->m_hWnd);
  ASSERT_EQ(menu.items.size(), 4u);
  EXPECT_EQ(menu.items[0].id, static_cast<unsigned>(ID_PTZ_HOME));
  EXPECT_EQ(menu.items[0].text, view->language->GetText("IDS_ZEPHA_HOME"));
  EXPECT_EQ(menu.items[1].id, static_cast<unsigned>(ID_PTZ_AUTOFOCUS));
  EXPECT_EQ(menu.items[2].text, view->language->GetText("IDS_ZEPHA_PRESET"));
  // Presets are grouped by 32, so 40 of them give one full group and one of 8. The second entry of
  // the second group is number 34, index 33, hence the text P34 and the id FIRST + 33.
  ASSERT_EQ(menu.items[2].submenu.size(), 2u);
  EXPECT_EQ(menu.items[2].submenu[0].text, "1 ~ 32");
  EXPECT_EQ(menu.items[2].submenu[1].text, "33 ~ 40");
  ASSERT_EQ(menu.items[2].submenu[1].submenu.size(), 8u);
  EXPECT_EQ(menu.items[2].submenu[1].submenu[1].text, "P34");
  EXPECT_EQ(menu.items[2].submenu[1].submenu[1].id, static_cast<unsigned>(ID_PTZ_PRESET_FIRST + 33));
  const auto& runs = menu.items[3].submenu;
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "1 ~ 3");
  ASSERT_EQ(runs[0].submenu.size(), 3u);
  // A name of "-" becomes a separator but keeps its place in the count, so Scan, the third name,
  // still has the id FIRST + 2.
  EXPECT_TRUE(runs[0].submenu[1].separator);
  EXPECT_EQ(runs[0].submenu[2].id, static_cast<unsigned>(ID_PTZ_AUTO_FIRST + 2));

  // The command carries the index from 0, so P34 is sent as 33.
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(kCamera, PTZ_GOTO_PRESET, 33)}));
  EXPECT_EQ(desktop.Pointer().x, at.x) << "the pointer is back where the menu opened";
  EXPECT_EQ(desktop.Pointer().y, at.y);

  // A second passes between right clicks at the same point, so that they do not pair into a double
  // click.
  desktop.Advance(1000);
  desktop.ChooseInNextMenu(ID_PTZ_AUTO_FIRST + 2);
  desktop.Click(at, platform::MouseButton::Right);
  desktop.Advance(1000);
  desktop.ChooseInNextMenu(ID_PTZ_HOME);
  desktop.Click(at, platform::MouseButton::Right);
  EXPECT_EQ(TheHostLog().Take(),
            (std::vector<std::string>{Command(kCamera, PTZ_RUN_AUTO, 2), Command(kCamera, PTZ_HOME, 0)}));
}

TEST_F(PtzPanelTest, FunctionMenuOfADigitalCameraHasOnlyHome) {
  CRZDialog* view = ShowPtz(2);
  ASSERT_NE(view, nullptr);
  // Starts from a zoomed window, because on the full picture a home that did nothing would go
  // unnoticed.
  double zoom[4] = {0.2, 0.4, 0.2, 0.4};
  video.SetInfo(4, 4, 0, zoom, nullptr);
  desktop.ChooseInNextMenu(ID_PTZ_HOME);
  desktop.Click(OnPanel(view, 70, 70), platform::MouseButton::Right);
  ASSERT_EQ(desktop.Menus().size(), 1u);
  ASSERT_EQ(desktop.Menus()[0].items.size(), 1u);
  // Home is carried out in the view itself here: the window is the whole picture again, 0 to 1 on
  // both axes.
  EXPECT_TRUE(Near(ZoomWindowOf(video), {0, 1, 0, 1}));
}

// ---- digital PTZ from the panel ------------------------------------------------------

TEST_F(PtzPanelTest, DigitalZoomInRepeatsEvery50MsUntilTheRelease) {
  CRZDialog* view = ShowPtz(2, 640, 480);
  ASSERT_NE(view, nullptr);
  // Columns 0 to 5 red: one zoom step (0.01 of 640) takes them out of the
  // picture's left edge.
  rztest::Frame f = rztest::MakeRgbFrame(640, 480, [](int x, int) -> platform::COLORREF { return x < 6 ? 0x0000FF : 0x00FF00; });
  Send(f);
  Tick();
  EXPECT_EQ(Pixel(view, 0, 10), 0x0000FFu);

  const POINT zoomIn = OnPanel(view, 30, 30);
  desktop.MovePointer(zoomIn);
  desktop.Press(zoomIn);
  // The first step comes with the press, before any time has passed, and moves each edge inwards
  // by 0.01. The timer adds the later steps.
  EXPECT_TRUE(Near(ZoomWindowOf(video), {0.01, 0.99, 0.01, 0.99}));
  Tick();
  EXPECT_EQ(Pixel(view, 0, 10), 0x00FF00u) << "the drawn source starts at column 6";
  EXPECT_EQ(view->digitalTimerId, static_cast<platform::UINT_PTR>(kDigitalTimer));

  // 46 more steps, one each 50 ms: the extent is 0.06; the 48th makes it
  // 0.04, beyond the limit, and the window jumps to the centre.
  desktop.AdvanceInSteps(46 * 50 - CRZDialog::kRepaintPeriodMs, 1);
  std::vector<double> w = ZoomWindowOf(video);
  EXPECT_NEAR(w[1] - w[0], 0.06, 1e-9);
  EXPECT_NEAR(w[3] - w[2], 0.06, 1e-9);
  desktop.AdvanceInSteps(50, 1);
  // The limit is an extent of 0.05, centred on 0.5 as 0.475 to 0.525. The zoom factor is its
  // inverse, 1 / 0.05 = 20.
  EXPECT_TRUE(Near(ZoomWindowOf(video), {0.475, 0.525, 0.475, 0.525}));
  EXPECT_NEAR(view->zoomFactor, 20.0f, 1e-3);

  desktop.Release(zoomIn);
  EXPECT_EQ(view->digitalTimerId, 0u);
  // Time enough for ten more steps if the timer were still running.
  desktop.AdvanceInSteps(500, 10);
  EXPECT_TRUE(Near(ZoomWindowOf(video), {0.475, 0.525, 0.475, 0.525})) << "no step after the stop";
  EXPECT_TRUE(TheHostLog().Take().empty()) << "a digital camera sends nothing to the host";
}

TEST_F(PtzPanelTest, DigitalZoomOutGrowsAwayFromTheEdges) {
  CRZDialog* view = ShowPtz(2);
  ASSERT_NE(view, nullptr);
  struct Case {
    std::vector<double> from, to;
  };
  // A step widens each axis by 0.02, 0.01 at either end. An end already at the picture's edge
  // passes its share to the other: 0.9 to 1.0 becomes 0.88 to 1.0, and 0.0 to 0.1 becomes 0.0 to
  // 0.12. Away from the edges 0.3 to 0.5 becomes 0.29 to 0.51, and the full picture stays as it
  // is.
  const Case cases[] = {
      {{0, 1, 0, 1}, {0, 1, 0, 1}},
      {{0.9, 1.0, 0.9, 1.0}, {0.88, 1.0, 0.88, 1.0}},
      {{0.0, 0.1, 0.3, 0.5}, {0.0, 0.12, 0.29, 0.51}},
  };
  const POINT zoomOut = OnPanel(view, 60, 30);
  desktop.MovePointer(zoomOut);
  // Quick presses at one point: every second one is a double click, and a
  // press all the same.
  for (const Case& c : cases) {
    // SetInfo takes a pointer to writable numbers and the cases are const, so it is given a copy.
    std::vector<double> from = c.from;
    video.SetInfo(4, 4, 0, from.data(), nullptr);
    desktop.Press(zoomOut);
    // The release follows with no time advanced, so the timer adds nothing and exactly one step is
    // measured.
    desktop.Release(zoomOut);
    EXPECT_TRUE(Near(ZoomWindowOf(video), c.to)) << c.from[0] << " " << c.from[1];
  }
}
