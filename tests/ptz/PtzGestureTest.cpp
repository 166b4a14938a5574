// The mouse over a PTZ camera's picture as the host sees it: random-move
// drags as speed vectors, centre-mode drags as areas, the double-click aim,
// the wheel's zoom with its delayed stop, the pointer leaving, the mode
// menu kept per camera, and the feedback drawn over the picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/CLanguage.h"
#include "platform/testing/TestSwitches.h"
#include "ptz/CPTZPanelDlg.h"
#include "ptz/PtzCodes.h"
#include "resources/ResourceIds.h"
#include "tests/support/ViewHost.h"

using platform::POINT;
using rztest::TheHostLog;

namespace {

// Both extended channels, in order: onCommandEx as "ex CODE A B", the
// callback object as "obj CODE" with the record it was handed.
struct ExCall {
  // One line per call in a form tests can compare, such as "ex 1 16 0" for code 1 with arguments
  // 16 and 0.
  std::string what;
  // Holds values only in an "obj" entry for CMDEX_PTZ_MOVE that came with a record; otherwise it
  // stays zeroed. The same goes for center and CMDEX_PTZ_CENTER.
  RZ_PtzMove move;
  RZ_PtzCenter center;
};
// Shared by both receivers below, so the index in it is also the order in which the calls arrived.
// It outlives a single test, which is why ShowPtz empties it.
std::vector<ExCall> gEx;

bool OnCommandEx(void*, int code, int a, int b, void*) {
  gEx.push_back({"ex " + std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b), {}, {}});
  return true;
}

// Declines every frame request, so over this object the view gets no picture; the feedback test
// pushes its frames with Send instead.
class GestureHost : public RZEXPOTDLL_Callback {
 public:
  bool LockFrame(int) override { return false; }
  bool UnlockFrame(int) override { return true; }
  bool GetFrame(int, RZ_Frame*) override { return false; }
  bool CommandEx(int code, int a, int b, void* data, int) override {
    ExCall call{"obj " + std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b), {}, {}};
    // The record is copied during the call, so the tests can read it later without holding on to
    // the caller's pointer. Which type data points to depends on the code, hence one test per
    // code.
    if (code == CMDEX_PTZ_MOVE && data) std::memcpy(&call.move, data, sizeof call.move);
    if (code == CMDEX_PTZ_CENTER && data) std::memcpy(&call.center, data, sizeof call.center);
    gEx.push_back(call);
    return true;
  }
};

// Drops the records and keeps the text, so one comparison checks the number of calls, their order
// and their arguments.
std::vector<std::string> Names(const std::vector<ExCall>& calls) {
  std::vector<std::string> out;
  for (const ExCall& c : calls) out.push_back(c.what);
  return out;
}

// Builds the host log's line for a camera command: Command(1, code, 3) ends in ",1 ", the code and
// " 3".
std::string Command(int camera, int code, int value) {
  return "command 0,-1,-1," + std::to_string(camera) + " " + std::to_string(code) + " " + std::to_string(value);
}

}  // namespace

class PtzGestureTest : public rztest::ViewHost {
 protected:
  GestureHost callbacks;
  static constexpr int kCamera = 1;

  // Shows camera 1 in a 320 x 240 view and makes it a PTZ camera. In these tests kind 1 is driven
  // by commands to the host and kind 2 zooms the picture digitally. In caps, 2 offers random move,
  // 4 centre mode and 6 both. Returns null if the view could not be shown, so callers assert on it
  // first.
  CRZDialog* ShowPtz(unsigned long kind, int caps, bool presentation = false) {
    CRZDialog* view = Show(0, kCamera, RZ_Rect{0, 0, 320, 240}, presentation);
    if (view == nullptr) return nullptr;
    video.RegCallbackEx(OnCommandEx);
    video.RegCallbackClass(&callbacks);
    video.SetPtzCamera(kind);
    video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, caps, 1, 1, 1, 1, 1, 0, 0});
    // Bound again, as a host does once it knows the dome: the camera's mode
    // is fitted to what the dome offers.
    video.SetInfo(8, kCamera, 0, nullptr, nullptr);
    desktop.PumpUntilIdle();
    // Calls made during the set-up are thrown away here and in gEx, so a test sees just what its
    // own gestures cause. The pump has to come first, or late set-up messages would land in the
    // emptied logs.
    TheHostLog().Take();
    gEx.clear();
    return view;
  }
  void TearDown() override {
    video.RegCallbackEx(nullptr);
    // The modes live in the application object, not in the view, so a centre mode chosen in one
    // test would otherwise carry over into the next.
    for (int i = 0; i < 4; ++i) theApp.ptzCtrlType[i] = kDefaultCtrlType;
    ViewHost::TearDown();
  }
  POINT At(CRZDialog* view, int x, int y) { return desktop.ScreenPoint(view, x, y); }
  // The mode, chosen in the right button's menu as a user would.
  void ChooseMode(CRZDialog* view, unsigned id) {
    // The choice is queued before the click because the menu opens, and takes its answer, while
    // the click is being handled.
    desktop.ChooseInNextMenu(id);
    desktop.Click(At(view, 20, 20), platform::MouseButton::Right);
    desktop.Advance(1000);  // the next click is no double click
  }
};

// ---- random move ---------------------------------------------------------------------

TEST_F(PtzGestureTest, DragSpeedGrowsWithTheShareOfTheWayToTheEdge) {
  CRZDialog* view = ShowPtz(1, 6);
  ASSERT_NE(view, nullptr);
  struct Case {
    int x, y;
    int pan, tilt;
  };
  // The drag starts in the middle, 160 pixels from the side edges and 120 from the top and bottom.
  // Going 80 right is half the way and gives 16; 60 up is half as well, and up counts as positive
  // tilt. In the last case 80 down is two thirds, and 32 * 2/3 = 21.3 fits the expected 21.
  const Case cases[] = {{240, 120, 16, 0}, {160, 60, 0, 16}, {80, 200, -16, -21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    desktop.Press(At(view, 160, 120));
    // Longer than the 200 ms kept between vectors, so the move that follows cannot be held back by
    // that limit.
    desktop.Advance(250);
    desktop.MovePointer(At(view, c.x, c.y));
    // Each vector goes out on both channels, the function first. The function gets the speeds as
    // its two arguments; the object gets 0 0 and finds them in the record.
    ASSERT_EQ(gEx.size(), 2u);
    EXPECT_EQ(gEx[0].what, "ex 1 " + std::to_string(c.pan) + " " + std::to_string(c.tilt));
    EXPECT_EQ(gEx[1].what, "obj 1 0 0");
    EXPECT_EQ(gEx[1].move.panSpeed, c.pan);
    EXPECT_EQ(gEx[1].move.tiltSpeed, c.tilt);
    EXPECT_EQ(gEx[1].move.camera, kCamera);
    gEx.clear();
    desktop.Release(At(view, c.x, c.y));
    EXPECT_EQ(Names(gEx), (std::vector<std::string>{"ex 1 0 0", "obj 1 0 0"})) << "one zero vector stops it";
    gEx.clear();
    desktop.Advance(1000);  // the next press is no double click
  }
  // Drag speeds travel over the extended channels alone; no ordinary camera command goes with
  // them.
  EXPECT_TRUE(TheHostLog().Take().empty());
}

TEST_F(PtzGestureTest, VectorsComeAtMostEvery200MsWithTheCurrentSpeeds) {
  CRZDialog* view = ShowPtz(1, 6);
  ASSERT_NE(view, nullptr);
  desktop.Press(At(view, 160, 120));
  desktop.Advance(250);
  // 40 of 160 pixels to the right is a quarter, giving 8; 20 of 120 up is a sixth, giving 5.
  desktop.MovePointer(At(view, 200, 100));  // sent
  desktop.Advance(100);
  desktop.MovePointer(At(view, 220, 90));  // 100 ms later: dropped
  desktop.Advance(99);
  desktop.MovePointer(At(view, 240, 60));  // 199 ms: dropped
  desktop.Advance(1);
  // One pixel short of the dropped position on both axes: 79 of 160 and 59 of 120 give 15 and 15,
  // where (240, 60) would have given 16 and 16. So the speeds prove that the dropped move was not
  // kept and sent late.
  desktop.MovePointer(At(view, 239, 61));  // 200 ms: sent, with these speeds
  ASSERT_EQ(Names(gEx), (std::vector<std::string>{"ex 1 8 5", "obj 1 0 0", "ex 1 15 15", "obj 1 0 0"}));
  gEx.clear();
  desktop.MovePointer(desktop.ScreenPoint(&host, 700, 500));  // out of the view
  EXPECT_EQ(Names(gEx), (std::vector<std::string>{"ex 1 0 0", "obj 1 0 0"}));
  // Leaving the view also clears the held state, so the release further down finds no drag to end
  // and sends no second stop.
  EXPECT_FALSE(view->buttonDown);
  gEx.clear();
  desktop.Release(desktop.ScreenPoint(&host, 700, 500));
  EXPECT_TRUE(gEx.empty()) << "the leave already stopped it";
}

TEST_F(PtzGestureTest, PressWithoutMoveStopsNothingAndAZeroVectorIsNeverSentAlone) {
  CRZDialog* view = ShowPtz(1, 6);
  ASSERT_NE(view, nullptr);
  // No vector went out between press and release, so there is no movement to stop and the release
  // stays silent.
  desktop.Click(At(view, 100, 100));
  EXPECT_TRUE(gEx.empty());
  EXPECT_TRUE(TheHostLog().Take().empty());
}

// ---- centre mode ---------------------------------------------------------------------

TEST_F(PtzGestureTest, CentreModeSendsAWideEnoughAreaAndDropsANarrowOne) {
  CRZDialog* view = ShowPtz(1, 6);
  ASSERT_NE(view, nullptr);
  ChooseMode(view, ID_PTZ_CENTER_MODE);
  ASSERT_EQ(view->ctrlType, PTZ_MODE_CENTER);

  // 40 wide, 0 high, dragged right to left: normalised and sent.
  desktop.Press(At(view, 140, 100));
  desktop.MovePointer(At(view, 100, 100));
  desktop.Release(At(view, 100, 100));
  ASSERT_EQ(Names(gEx), (std::vector<std::string>{"ex 2 0 0", "obj 2 0 0"}));
  // The object's entry is the second one and the only one that carries the record. Its area is in
  // view pixels, with the view's size alongside.
  const RZ_PtzCenter c = gEx[1].center;
  EXPECT_EQ(c.viewWidth, 320);
  EXPECT_EQ(c.viewHeight, 240);
  EXPECT_EQ(c.area.left, 100);
  EXPECT_EQ(c.area.top, 100);
  EXPECT_EQ(c.area.right, 140);
  EXPECT_EQ(c.area.bottom, 100);
  // Marks a dragged area; the double click's aim sends 0 here.
  EXPECT_EQ(c.isArea, 1);
  EXPECT_FALSE(view->centerRectValid);
  gEx.clear();

  // 9 wide and 100 high: dropped, and with it the pending area.
  desktop.Advance(1000);
  // The width decides: this area is dropped despite its height, while the one before was sent with
  // no height at all.
  desktop.Press(At(view, 50, 20));
  desktop.MovePointer(At(view, 59, 120));
  desktop.Release(At(view, 59, 120));
  EXPECT_TRUE(gEx.empty());
  EXPECT_FALSE(view->centerRectValid);
  EXPECT_TRUE(TheHostLog().Take().empty());

  // A held panel button is stopped as ever after that.
  const POINT zoomIn = desktop.ScreenPoint(view->panel.get(), 30, 30);
  desktop.Press(zoomIn);
  desktop.Release(zoomIn);
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(kCamera, PTZ_ZOOM_IN, 3),
                                                            Command(kCamera, PTZ_STOP_ZOOM_IN, 0)}));
}

TEST_F(PtzGestureTest, FeedbackIsDrawnOverThePictureOnBothPathsAndHidesThePanel) {
  // COLORREF keeps blue in the high byte and red in the low one, so this is full blue and green
  // without red.
  constexpr platform::COLORREF kCyan = 0x00FFFF00;
  for (bool presentation : {false, true}) {
    SCOPED_TRACE(presentation ? "presentation library" : "GDI");
    CRZDialog* view = ShowPtz(1, 6, presentation);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->useDirectDraw.load(), presentation);
    // On a black picture, any pixel that isn't 0 must come from the feedback.
    rztest::Frame black = rztest::SolidRgbFrame(320, 240, 0x000000);
    Send(black);
    Tick();
    ASSERT_TRUE(view->panel->IsWindowVisible());

    // Random move: a line from the press point and a cross at it.
    desktop.Press(At(view, 100, 100));
    desktop.Advance(250);
    // A level drag from x 100 to 150, so (125, 100) lies halfway along the line, well clear of the
    // cross at the press point.
    desktop.MovePointer(At(view, 150, 100));
    Send(black);
    Tick();
    EXPECT_EQ(Pixel(view, 125, 100), kCyan) << "the line";
    // Four pixels above the press point is still on the cross; six above, checked next, is already
    // past its end.
    EXPECT_EQ(Pixel(view, 100, 96), kCyan) << "the cross";
    EXPECT_EQ(Pixel(view, 100, 94), 0u) << "five pixels of cross";
    EXPECT_FALSE(view->panel->IsWindowVisible());
    EXPECT_FALSE(view->panelShown);
    desktop.Release(At(view, 150, 100));
    Send(black);
    Tick();
    EXPECT_EQ(Pixel(view, 125, 100), 0u) << "no feedback without a move";

    // Centre mode: the area's frame.
    ChooseMode(view, ID_PTZ_CENTER_MODE);
    EXPECT_TRUE(view->panel->IsWindowVisible()) << "a mode command shows the panel";
    desktop.Press(At(view, 40, 40));
    // The area runs from (40, 40) to (80, 70): (60, 40) is on its top edge, (40, 55) on its left
    // edge and (60, 55) inside.
    desktop.MovePointer(At(view, 80, 70));
    Send(black);
    Tick();
    EXPECT_EQ(Pixel(view, 60, 40), kCyan);
    EXPECT_EQ(Pixel(view, 40, 55), kCyan);
    EXPECT_EQ(Pixel(view, 60, 55), 0u) << "framed, not filled";
    EXPECT_FALSE(view->panel->IsWindowVisible());
    desktop.Release(At(view, 80, 70));
    video.CloseDialog();
    desktop.Advance(1000);
  }
}

// ---- double click ----------------------------------------------------------------------

TEST_F(PtzGestureTest, DoubleClickAimsAtThePointWhenCentreModeIsOffered) {
  struct Case {
    const char* what;
    int caps;
    bool ioEnable;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"centre mode offered", 4, true, {"ex 2 0 0", "obj 2 0 0"}},
      {"also with PTZ input off", 4, false, {"ex 2 0 0", "obj 2 0 0"}},
      {"not offered: the view's double-click notice", 2, true, {"obj 13 2 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRZDialog* view = ShowPtz(1, c.caps);
    ASSERT_NE(view, nullptr);
    view->ptzIOEnable = c.ioEnable;
    desktop.DoubleClick(At(view, 70, 50));
    EXPECT_EQ(Names(gEx), c.calls);
    if (c.caps == 4) {
      // The last entry is the object's, the one with the record; the function's entry holds only
      // zeros there.
      const RZ_PtzCenter p = gEx.back().center;
      EXPECT_EQ(p.area.left, 70);
      EXPECT_EQ(p.area.top, 50);
      // The aimed point is sent as an area of one by one pixel, from (70, 50) to (71, 51).
      EXPECT_EQ(p.area.right, 71);
      EXPECT_EQ(p.area.bottom, 51);
      EXPECT_EQ(p.isArea, 0);
      const int camera = p.camera;  // packed: read out before comparing
      EXPECT_EQ(camera, kCamera);
    }
    video.CloseDialog();
    desktop.Advance(1000);
  }
}

// ---- wheel ---------------------------------------------------------------------------------

TEST_F(PtzGestureTest, WheelStartsPerNotchAndStopsOnceAfterItRests) {
  struct Case {
    unsigned long kind;
    unsigned rest;  // ms after the last notch until the stop
  };
  for (const Case& c : {Case{1, 500}, Case{2, 100}}) {
    SCOPED_TRACE(c.kind);
    CRZDialog* view = ShowPtz(c.kind, 6);
    ASSERT_NE(view, nullptr);
    const POINT p = At(view, 100, 100);
    desktop.MovePointer(p);
    // The capture shows how far a notch gets: the view's handler runs first and then the PTZ part.
    // Over a view without PTZ, only the first line appears.
    platform::BeginDebugCapture();
    desktop.Wheel(p, -120);
    EXPECT_EQ(platform::DebugCaptured(),
              (std::vector<std::string>{"Zepha CRZDialog OnMouseWheel\n", "Zepha PTZ OnMouseWheel\n"}));
    platform::EndDebugCapture();
    desktop.AdvanceInSteps(66, CRZDialog::kRepaintPeriodMs);
    // Turning again within the rest, 66 ms being less than even the digital camera's 100, must
    // restart the wait, which is why the time is measured from the last notch.
    desktop.Wheel(p, -120);
    desktop.Wheel(p, 120);
    const platform::DWORD last = desktop.Now();
    // Every notch sends its own start, negative turns zooming out and positive ones in. No stop is
    // sent between them, not even when the direction changes.
    if (c.kind == 1) {
      EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(kCamera, PTZ_ZOOM_OUT, 3),
                                                                Command(kCamera, PTZ_ZOOM_OUT, 3),
                                                                Command(kCamera, PTZ_ZOOM_IN, 3)}));
    }
    while (desktop.Now() - last + CRZDialog::kRepaintPeriodMs <= c.rest) desktop.Advance(CRZDialog::kRepaintPeriodMs);
    // The loop ends at the last step that does not go past the rest. The tick of the last notch is
    // still stored, so the zoom counts as running.
    EXPECT_EQ(view->lastWheelTick, last) << "not yet";
    // The first of these periods takes the clock past the rest, the second leaves room for the
    // stop to be carried out.
    desktop.AdvanceInSteps(2 * CRZDialog::kRepaintPeriodMs, CRZDialog::kRepaintPeriodMs);
    EXPECT_EQ(view->lastWheelTick, 0u);
    if (c.kind == 1) {
      EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(kCamera, PTZ_STOP_ZOOM_IN, 0)}));
    } else {
      EXPECT_EQ(view->digitalTimerId, 0u) << "the digital zoom's repeats ended";
      EXPECT_TRUE(TheHostLog().Take().empty());
    }
    desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
    EXPECT_TRUE(TheHostLog().Take().empty()) << "one stop only";
    video.CloseDialog();
  }
}

TEST_F(PtzGestureTest, WheelZoomsADigitalCameraAtOnceThenEvery50MsUntilItRests) {
  CRZDialog* view = ShowPtz(2, 6);
  ASSERT_NE(view, nullptr);
  // Reads the visible part of the picture as two pairs of fractions, each a start and an end.
  // Zooming in moves both ends of a pair inwards.
  auto window = [&] {
    double z[4] = {};
    video.SetInfo(3, 4, 0, z, nullptr);
    return std::vector<double>(z, z + 4);
  };
  const POINT p = At(view, 100, 100);
  desktop.MovePointer(p);
  desktop.Wheel(p, 120);
  std::vector<double> w = window();
  EXPECT_NEAR(w[0], 0.01, 1e-9);
  EXPECT_NEAR(w[1], 0.99, 1e-9);
  EXPECT_NEAR(w[2], 0.01, 1e-9);
  EXPECT_NEAR(w[3], 0.99, 1e-9);
  // Steps of 1 ms let the 50 ms timer fire on time instead of being lumped into one large jump.
  desktop.AdvanceInSteps(50, 1);
  EXPECT_NEAR(window()[0], 0.02, 1e-9) << "the first repeat";
  desktop.AdvanceInSteps(200, 1);
  EXPECT_EQ(view->digitalTimerId, 0u) << "stopped about 100 ms after the notch";
  const std::vector<double> rested = window();
  // The notch itself gives 0.01 and each repeat adds as much, so two repeats make 0.03 and three
  // 0.04. The bounds lie halfway to the neighbouring values, which leaves room for rounding.
  EXPECT_GT(rested[0], 0.025);
  EXPECT_LT(rested[0], 0.045) << "two or three repeats before the stop";
  desktop.AdvanceInSteps(500, 10);
  EXPECT_EQ(window(), rested);
  EXPECT_TRUE(TheHostLog().Take().empty());
}

TEST_F(PtzGestureTest, WheelOverAViewWithoutPtzOnlyNotesTheTurn) {
  // Plain Show, without the PTZ set-up of ShowPtz.
  CRZDialog* view = Show(0, kCamera, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  const POINT p = At(view, 100, 100);
  desktop.MovePointer(p);
  platform::BeginDebugCapture();
  desktop.Wheel(p, 120);
  EXPECT_EQ(platform::DebugCaptured(), (std::vector<std::string>{"Zepha CRZDialog OnMouseWheel\n"}));
  platform::EndDebugCapture();
  // The turn is noted even without PTZ, and it is cleared after the rest like any other, just
  // without a command.
  EXPECT_EQ(view->lastWheelTick, desktop.Now());
  desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
  EXPECT_EQ(view->lastWheelTick, 0u);
  EXPECT_TRUE(TheHostLog().Take().empty());
}

// ---- the mode menu -------------------------------------------------------------------------

TEST_F(PtzGestureTest, ModeMenuOffersBothDragModesOnlyWhenTheDomeHasBoth) {
  CRZDialog* view = ShowPtz(1, 2);
  ASSERT_NE(view, nullptr);
  desktop.Click(At(view, 20, 20), platform::MouseButton::Right);
  EXPECT_TRUE(desktop.Menus().empty()) << "random move alone: no menu";

  // Only the offer changes here; the camera isn't bound again, so the next right click has to work
  // from the new caps.
  video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, 6, 1, 1, 1, 1, 1, 0, 0});
  desktop.Advance(1000);
  ChooseMode(view, ID_PTZ_CENTER_MODE);
  ASSERT_EQ(desktop.Menus().size(), 1u);
  // Describes the menu as it was shown, before the choice took effect: random move is still
  // checked, although ctrlType is already centre mode.
  const platform::ShownMenu& menu = desktop.Menus()[0];
  EXPECT_EQ(menu.owner, view->m_hWnd);
  ASSERT_EQ(menu.items.size(), 2u);
  EXPECT_EQ(menu.items[0].id, static_cast<unsigned>(ID_PTZ_RANDOM_MOVE));
  EXPECT_EQ(menu.items[0].text, view->language->GetText("IDS_PTZ_RANDOM_MOVE"));
  EXPECT_TRUE(menu.items[0].checked);
  EXPECT_EQ(menu.items[1].id, static_cast<unsigned>(ID_PTZ_CENTER_MODE));
  EXPECT_EQ(menu.items[1].text, view->language->GetText("IDS_PTZ_CENTER_MODE"));
  EXPECT_FALSE(menu.items[1].checked);
  EXPECT_EQ(view->ctrlType, PTZ_MODE_CENTER);
  EXPECT_EQ(theApp.ptzCtrlType[kCamera].load(), PTZ_MODE_CENTER);

  // Opens the menu without choosing anything, so the mode stays and only the check marks are
  // looked at.
  desktop.ChooseInNextMenu(0);
  desktop.Click(At(view, 20, 20), platform::MouseButton::Right);
  ASSERT_EQ(desktop.Menus().size(), 2u);
  EXPECT_FALSE(desktop.Menus()[1].items[0].checked);
  EXPECT_TRUE(desktop.Menus()[1].items[1].checked);

  view->ptzIOEnable = false;
  desktop.Advance(1000);
  desktop.Click(At(view, 20, 20), platform::MouseButton::Right);
  EXPECT_EQ(desktop.Menus().size(), 2u) << "no menu while PTZ input is off";
}

TEST_F(PtzGestureTest, ModeIsKeptPerCameraAcrossSwitches) {
  CRZDialog* view = ShowPtz(1, 6);
  ASSERT_NE(view, nullptr);
  ChooseMode(view, ID_PTZ_CENTER_MODE);
  // Binds the same view to camera 2. The mode chosen for camera 1 must neither follow it there nor
  // get lost.
  video.SetInfo(8, 2, 0, nullptr, nullptr);
  EXPECT_EQ(view->ctrlType, PTZ_MODE_RANDOM_MOVE) << "camera 2 has its own, the default";
  video.SetInfo(8, kCamera, 0, nullptr, nullptr);
  EXPECT_EQ(view->ctrlType, PTZ_MODE_CENTER) << "camera 1's mode came back";
  EXPECT_EQ(theApp.ptzCtrlType[2].load(), PTZ_MODE_RANDOM_MOVE);
}

// ---- the panel and the pointer over the picture ----------------------------------------------

TEST_F(PtzGestureTest, MovesOverThePictureShowThePanelAgain) {
  CRZDialog* view = ShowPtz(1, 6);
  ASSERT_NE(view, nullptr);
  desktop.MovePointer(At(view, 50, 50));
  // Hidden after 3100 ms without activity, yet still shown 2900 ms after the last activity below,
  // so the limit lies between the two.
  desktop.AdvanceInSteps(3100, CRZDialog::kRepaintPeriodMs);
  ASSERT_FALSE(view->panel->IsWindowVisible());
  desktop.MovePointer(At(view, 60, 50));  // only x changed: no activity
  EXPECT_FALSE(view->panel->IsWindowVisible());
  // Both coordinates differ from the last position, which is what counts as activity.
  desktop.MovePointer(At(view, 70, 60));
  EXPECT_TRUE(view->panel->IsWindowVisible());
  EXPECT_TRUE(view->panelShown);
  desktop.AdvanceInSteps(2900, CRZDialog::kRepaintPeriodMs);
  EXPECT_TRUE(view->panel->IsWindowVisible()) << "the move was activity";
}
