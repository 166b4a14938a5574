// A person's pointer over the sets of a view, as the host and the person see
// it: presses and releases reaching onCommand, the hover text in the
// tooltip, the cursor, the confinement of a press outside every set, the
// context menus and their commands, double-click notices, and the setup
// view's new-set drag with its overlap message and rubber band.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/CLanguage.h"
#include "platform/api/WinUser.h"
#include "resources/ModuleResources.h"
#include "settings/CameraSetting.h"
#include "setup/CIOListDlg.h"
#include "tests/support/ViewHost.h"

using platform::POINT;
using rztest::TheHostLog;

namespace {

constexpr platform::UINT kShowAll = 19073;
constexpr platform::UINT kSetColor = 19074;
constexpr platform::UINT kAdd = 19075;
constexpr platform::UINT kEdit = 19076;
constexpr platform::UINT kDelete = 19077;
constexpr platform::UINT kToggleStyle = 19078;

RZ_Set MakeSet(int left, int top, int right, int bottom, int module, int pin, int type = 2, const char* msg = "") {
  RZ_Set s;
  s.Clear();
  s.rect = RZ_SetRect{top, bottom, left, right};
  s.module = module;
  s.pin = pin;
  s.type = type;
  std::strncpy(s.msg, msg, sizeof s.msg);
  return s;
}

std::string Press(int type, int pin, int module, int camera) {
  return "command " + std::to_string(type) + "," + std::to_string(pin) + "," + std::to_string(module) + "," +
         std::to_string(camera) + " 0 0";
}
std::string Release(int type, int pin, int module, int camera) {
  return "command " + std::to_string(type) + "," + std::to_string(pin) + "," + std::to_string(module) + "," +
         std::to_string(camera) + " 1 0";
}

using Calls = std::vector<std::string>;

}  // namespace

class SetInteractionTest : public rztest::ViewHost {
 protected:
  rztest::FrameSource callbacks;  // records CommandEx
  CRZDialog* view = nullptr;

  // A live view of camera 1, 640 x 480 at (20, 30) of the host: every
  // reference unit is two client pixels.
  CRZDialog* ShowLive(std::vector<RZ_Set> sets) {
    view = Show(0, 1, RZ_Rect{20, 30, 640, 480});
    if (view == nullptr) return nullptr;
    video.SetViewData(1, 0xFFFF00, static_cast<int>(sets.size()), sets.data());
    video.RegCallbackClass(&callbacks);
    video.SetPtzIOEnable(true);  // the camera's flag, whatever a test before left in it
    desktop.PumpUntilIdle();
    TheHostLog().Take();
    return view;
  }

  POINT At(int x, int y) const { return platform::Desktop::ScreenPoint(view, x, y); }
  // A hand comes to a point in a few moves, not in one jump.
  void MoveTo(int x, int y) {
    desktop.MovePointer(At(x - 1, y));
    desktop.MovePointer(At(x, y));
  }
  void Leave() { desktop.MovePointer(900, 700); }
};

// ---------------------------------------------------------------------------
// Presses and releases
// ---------------------------------------------------------------------------

TEST_F(SetInteractionTest, PressesEverySetUnderThePointAndReleasesTheLast) {
  // Three sets share one position; a fourth lies elsewhere.
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 1, 7), MakeSet(10, 10, 60, 60, 1, 2, 8),
                      MakeSet(200, 100, 260, 160, 3, 4, 9), MakeSet(10, 10, 60, 60, 2, 3, 10)}),
            nullptr);
  MoveTo(40, 40);
  desktop.Press(At(40, 40));
  EXPECT_EQ(TheHostLog().Take(), (Calls{Press(7, 1, 0, 1), Press(8, 2, 1, 1), Press(10, 3, 2, 1)}));
  desktop.Release(At(40, 40));
  EXPECT_EQ(TheHostLog().Take(), (Calls{Release(10, 3, 2, 1)}));
  EXPECT_FALSE(view->pressSent);
  EXPECT_EQ(view->selectedSet, nullptr);
}

TEST_F(SetInteractionTest, TheReleaseFollowsThePressWhereverItEnds) {
  const struct {
    const char* name;
    bool leaveWithButtonHeld;
  } cases[] = {{"released outside every set", false}, {"pointer left the view", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7), MakeSet(200, 100, 260, 160, 1, 6, 8)}), nullptr);
    MoveTo(40, 40);
    desktop.Press(At(40, 40));
    EXPECT_EQ(TheHostLog().Take(), (Calls{Press(7, 5, 0, 1)}));
    // Across the other set with the button held: it is neither pressed
    // nor hovered.
    desktop.MovePointer(At(450, 250));
    EXPECT_EQ(TheHostLog().Take(), Calls{});
    if (c.leaveWithButtonHeld) {
      Leave();
      EXPECT_EQ(TheHostLog().Take(), (Calls{Release(7, 5, 0, 1)}));
      MoveTo(300, 300);
      desktop.Release(At(300, 300));
      EXPECT_EQ(TheHostLog().Take(), Calls{}) << "the later button-up sends nothing";
    } else {
      desktop.Release(At(300, 300));
      EXPECT_EQ(TheHostLog().Take(), (Calls{Release(7, 5, 0, 1)}));
    }
    video.CloseDialog();
  }
}

// A release goes only with a press the view sent. The host moves the
// hovered set away under a pointer at rest: the press there hits nothing.
// A button pressed on the host window comes up over a hovered set.
TEST_F(SetInteractionTest, NoReleaseWithoutAPress) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  MoveTo(40, 40);
  ASSERT_TRUE(view->hoverOnSet);
  RZ_Set moved = MakeSet(200, 100, 260, 160, 0, 5, 7);
  video.SetViewData(1, 0xFFFF00, 1, &moved);
  desktop.Press(At(40, 40));
  EXPECT_TRUE(view->cursorClipped) << "a press outside every set";
  desktop.Release(At(40, 40));
  EXPECT_EQ(TheHostLog().Take(), Calls{});

  desktop.Advance(1000);
  desktop.Press(platform::POINT{5, 5});  // the host window, beside the view
  desktop.MovePointer(At(449, 250));
  desktop.MovePointer(At(450, 250));
  ASSERT_NE(view->selectedSet, nullptr) << "hovered with the button held elsewhere";
  desktop.Release(At(450, 250));
  EXPECT_EQ(TheHostLog().Take(), Calls{});
}

TEST_F(SetInteractionTest, WithoutOnCommandNothingIsSentAndTheViewCarriesOn) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  video.RegCallback(rztest::OnCameraSwitch, nullptr);
  MoveTo(40, 40);
  desktop.Press(At(40, 40));
  EXPECT_TRUE(view->pressSent);
  desktop.Release(At(40, 40));
  EXPECT_FALSE(view->pressSent);
  EXPECT_EQ(TheHostLog().Take(), Calls{});
  // Registered again, the next press is the host's as usual.
  video.RegCallback(rztest::OnCameraSwitch, rztest::OnCommand);
  desktop.Advance(1000);  // a click, not the second of a double-click
  desktop.Click(At(40, 40));
  EXPECT_EQ(TheHostLog().Take(), (Calls{Press(7, 5, 0, 1), Release(7, 5, 0, 1)}));
}

TEST_F(SetInteractionTest, APressOutsideEverySetKeepsThePointerInTheViewUntilTheRelease) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  MoveTo(300, 300);
  desktop.Press(At(300, 300));
  EXPECT_TRUE(view->cursorClipped);
  desktop.MovePointer(1000, 5);
  EXPECT_EQ(desktop.Pointer().x, At(639, 0).x) << "held at the view's right edge";
  EXPECT_EQ(desktop.Pointer().y, At(0, 0).y) << "and at its top";
  desktop.Release(desktop.Pointer());
  EXPECT_FALSE(view->cursorClipped);
  desktop.MovePointer(1000, 5);
  EXPECT_EQ(desktop.Pointer().x, 1000);
  EXPECT_EQ(TheHostLog().Take(), Calls{});
}

// A press still held when the view goes: the release is sent and the
// pointer is let go, whether the host hides or closes the view or destroys
// the window it sits in.
TEST_F(SetInteractionTest, HidingOrClosingTheViewEndsAHeldPress) {
  enum Ending { kHide, kClose, kDestroyHost };
  const struct {
    const char* name;
    Ending ending;
  } cases[] = {{"hidden", kHide}, {"closed", kClose}, {"host window destroyed", kDestroyHost}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
    MoveTo(40, 40);
    desktop.Press(At(40, 40));
    EXPECT_EQ(TheHostLog().Take(), (Calls{Press(7, 5, 0, 1)}));
    switch (c.ending) {
      case kHide: video.HideDialog(false); break;
      case kClose: video.CloseDialog(); break;
      case kDestroyHost: host.DestroyWindow(); break;
    }
    EXPECT_EQ(TheHostLog().Take(), (Calls{Release(7, 5, 0, 1)}));
    desktop.Release(desktop.Pointer());
    EXPECT_EQ(TheHostLog().Take(), Calls{});
    video.CloseDialog();
    if (c.ending == kDestroyHost) {
      ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                                platform::RECT{0, 0, 800, 600}, nullptr, 0));
    }
  }
  // A press outside every set confines the pointer; a view closed under it
  // sets it free.
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  MoveTo(300, 300);
  desktop.Press(At(300, 300));
  video.CloseDialog();
  desktop.MovePointer(1000, 5);
  EXPECT_EQ(desktop.Pointer().x, 1000);
  desktop.Release(desktop.Pointer());
}

TEST_F(SetInteractionTest, WithoutControlOnlyTheHoverWorks) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  video.SetPtzIOEnable(false);
  ASSERT_FALSE(view->ptzIOEnable);
  MoveTo(40, 40);
  desktop.Advance(600);
  EXPECT_TRUE(view->toolTip.IsTipShown());
  EXPECT_EQ(desktop.CurrentCursor(), view->handCursor);
  desktop.Click(At(40, 40));
  MoveTo(300, 300);
  desktop.Press(At(300, 300));
  EXPECT_FALSE(view->cursorClipped);
  desktop.Release(At(300, 300));
  MoveTo(40, 40);
  desktop.Click(At(40, 40), platform::MouseButton::Right);
  EXPECT_EQ(TheHostLog().Take(), Calls{});
  EXPECT_TRUE(desktop.Menus().empty());
}

// A PTZ camera's view gives the pointer to the camera: its sets are neither
// pressed nor hovered, and it offers no Show all menu.
TEST_F(SetInteractionTest, APtzCamerasViewLeavesItsSetsAlone) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  video.SetPtzCamera(1);
  ASSERT_TRUE(view->ptzCamera);
  MoveTo(40, 40);
  desktop.Advance(600);
  desktop.Press(At(40, 40));
  desktop.MovePointer(At(300, 300));
  desktop.Release(At(300, 300));
  for (const std::string& call : TheHostLog().Take()) EXPECT_NE(call.rfind("command 7,", 0), 0u) << call;
  EXPECT_EQ(view->toolTip.GetText(view), "");
  EXPECT_FALSE(view->toolTip.IsTipShown());
  EXPECT_FALSE(view->cursorClipped);
  EXPECT_FALSE(view->drawingSet);
  EXPECT_NE(desktop.CurrentCursor(), view->handCursor);
  desktop.Advance(1000);
  desktop.Click(At(40, 40), platform::MouseButton::Right);
  EXPECT_TRUE(desktop.Menus().empty()) << "the mode menu is not allowed here";
}

// A set hovered when the host makes the camera a PTZ camera: the picture
// has no sets now, and the tip of that set is not shown over it.
TEST_F(SetInteractionTest, ASetHoveredBeforeTheCameraBecameAPtzCameraLeavesNoTip) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7, "Gate")}), nullptr);
  MoveTo(40, 40);
  desktop.Advance(600);
  ASSERT_TRUE(view->toolTip.IsTipShown());
  video.SetPtzCamera(1);
  desktop.PumpUntilIdle();
  MoveTo(300, 200);
  desktop.Advance(600);
  EXPECT_EQ(view->toolTip.GetText(view), "");
  EXPECT_FALSE(view->toolTip.IsTipShown()) << view->toolTip.ShownText();
  EXPECT_EQ(view->selectedSet, nullptr);
}

// ---------------------------------------------------------------------------
// Hover text, tooltip and cursor
// ---------------------------------------------------------------------------

TEST_F(SetInteractionTest, TheHoverTextListsTheSetsOfThePosition) {
  RZ_Set unterminated = MakeSet(10, 10, 30, 30, 1, 0, 2);
  std::memset(unterminated.msg, 'x', sizeof unterminated.msg);  // 32 bytes, no zero
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 2, 2, "Gate"), MakeSet(200, 100, 260, 160, 3, 4, 2, "Far"),
                      unterminated, MakeSet(10, 10, 40, 90, 12, 20, 2, "Odd")}),
            nullptr);
  char relay[] = "Relay 3";
  video.SetIOPinName(1, 0, 2, relay);
  char other[] = "Lamp";
  video.SetIOPinName(1, 1, 0, other);
  view->moduleText = "M";
  view->noteText = "N";
  MoveTo(50, 50);
  const std::string expected = "M 01, Relay 3, N: Gate\r\nM 02, Lamp, N: " + std::string(32, 'x') +
                               "\r\nM 13, , N: Odd";
  EXPECT_EQ(view->toolTip.GetText(view), expected);
  EXPECT_FALSE(view->toolTip.IsTipShown()) << "not before the pointer rests";
  desktop.Advance(600);
  EXPECT_EQ(view->toolTip.ShownText(), expected);
  // The text is made when the pointer comes onto a set, not while it
  // stays there.
  view->moduleText = "Changed";
  MoveTo(55, 55);
  EXPECT_EQ(view->toolTip.GetText(view), expected);
  // Onto the other set, which shares its corner with none.
  MoveTo(450, 250);
  EXPECT_EQ(view->toolTip.GetText(view), "Changed 04, , N: Far");
  // Off every set: no text and no tip.
  MoveTo(300, 20);
  EXPECT_EQ(view->toolTip.GetText(view), "");
  EXPECT_FALSE(view->toolTip.IsTipShown());
  EXPECT_EQ(view->selectedSet, nullptr);
}

TEST_F(SetInteractionTest, HitAreasSpanTheClientAreaNotThePicture) {
  // A 640 x 480 picture in a 640 x 240 client area leaves bars beside it;
  // the hit area of a set covering the left half of the reference picture
  // is the left half of the whole client area.
  view = Show(0, 1, RZ_Rect{20, 30, 640, 240});
  ASSERT_NE(view, nullptr);
  RZ_Set set = MakeSet(0, 0, 160, 240, 0, 1, 7);
  video.SetViewData(1, 0xFFFF00, 1, &set);
  video.SetPtzIOEnable(true);
  rztest::Frame f = rztest::SolidRgbFrame(640, 480, 0);
  Send(f);
  TheHostLog().Take();
  const struct {
    int x, y;
    std::int32_t hit;
  } cases[] = {{0, 0, 0}, {319, 239, 0}, {320, 100, -1}, {100, 240, -1}, {-1, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(view->HitTestSet(c.x, c.y), c.hit) << c.x << "," << c.y;
  // On the bar left of the picture, outside the drawn frame, a press still
  // presses the set.
  desktop.Click(At(10, 100));
  EXPECT_EQ(TheHostLog().Take(), (Calls{Press(7, 1, 0, 1), Release(7, 1, 0, 1)}));
}

TEST_F(SetInteractionTest, HitAreasOfHostileRectanglesStayInRange) {
  const struct {
    RZ_SetRect rect;  // top, bottom, left, right
    double sx, sy;
    platform::RECT expected;
  } cases[] = {
      {{5, 7, 3, 9}, 2.0, 2.0, {6, 10, 18, 14}},
      {{0, 240, 0, 320}, 333 / 320.0, 1.0, {0, 0, 333, 240}},
      {{-5, 0, -3, 0}, 1.5, 1.5, {-4, -7, 0, 0}},  // toward zero
      {{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}, 4.0, 4.0, {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}},
  };
  for (const auto& c : cases) {
    RZ_Set set;
    set.Clear();
    set.rect = c.rect;
    const platform::RECT r = CRZDialog::HitArea(set, c.sx, c.sy);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

TEST_F(SetInteractionTest, TheCursorIsTheHandOverASet) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  const platform::HCURSOR arrow = platform::LoadCursorA(nullptr, platform::MAKEINTRESOURCEA(platform::IDC_ARROW));
  ASSERT_NE(view->handCursor, nullptr);
  MoveTo(40, 40);
  EXPECT_EQ(desktop.CurrentCursor(), view->handCursor);
  MoveTo(300, 300);
  EXPECT_EQ(desktop.CurrentCursor(), arrow);
  // The shape is asked for before the move is seen: one move onto the set,
  // or off it, and the pointer at rest there, shows the shape of where it rests.
  desktop.MovePointer(At(40, 40));
  EXPECT_EQ(desktop.CurrentCursor(), view->handCursor);
  desktop.MovePointer(At(300, 300));
  EXPECT_EQ(desktop.CurrentCursor(), arrow);
}

// ---------------------------------------------------------------------------
// Context menu, commands and double-clicks of a live view
// ---------------------------------------------------------------------------

TEST_F(SetInteractionTest, TheLiveViewMenuTogglesShowAll) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  view->clickStyleNormal = false;
  const std::string text = view->language->GetText("IDS_ZEPHA_SHOW_ALL");
  const struct {
    bool shownBefore;
    bool clickStyleNormalAfter;
  } steps[] = {{false, false}, {true, true}, {false, true}};
  for (const auto& step : steps) {
    desktop.Advance(1000);  // clicks, not double-clicks
    desktop.ChooseInNextMenu(kShowAll);
    desktop.Click(At(300, 300), platform::MouseButton::Right);
    ASSERT_FALSE(desktop.Menus().empty());
    const platform::ShownMenu& menu = desktop.Menus().back();
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].id, kShowAll);
    EXPECT_EQ(menu.items[0].text, text);
    EXPECT_EQ(menu.items[0].checked, step.shownBefore);
    EXPECT_EQ(menu.owner, view->m_hWnd);
    EXPECT_EQ(menu.at.x, At(300, 300).x);
    EXPECT_EQ(menu.at.y, At(300, 300).y);
    EXPECT_EQ(menu.flags & platform::TPM_RIGHTBUTTON, platform::TPM_RIGHTBUTTON);
    EXPECT_EQ(view->showSets, !step.shownBefore);
    EXPECT_EQ(view->clickStyleNormal, step.clickStyleNormalAfter);
  }
  // On a set the live view offers the same menu.
  MoveTo(40, 40);
  desktop.Advance(1000);
  desktop.Click(At(40, 40), platform::MouseButton::Right);
  ASSERT_EQ(desktop.Menus().size(), 4u);
  EXPECT_EQ(desktop.Menus().back().items.size(), 1u);
}

TEST_F(SetInteractionTest, ColourAndStyleCommands) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  CameraSetting& record = theApp.settings.cameras[1];
  desktop.OnNextColorDialog([](const platform::ShownColorDialog&) { return platform::Desktop::kColorCancelled; });
  view->SendMessage(platform::WM_COMMAND, kSetColor, 0);
  EXPECT_EQ(record.color, 0xFFFF00u) << "cancelled: the colour stays";
  desktop.OnNextColorDialog([](const platform::ShownColorDialog&) { return 0x123456; });
  view->SendMessage(platform::WM_COMMAND, kSetColor, 0);
  EXPECT_EQ(record.color, 0x123456u);
  ASSERT_EQ(desktop.ColorDialogs().size(), 2u);
  EXPECT_EQ(desktop.ColorDialogs()[1].initial, 0u) << "the chooser starts from black";
  EXPECT_EQ(desktop.ColorDialogs()[1].owner, nullptr);

  const bool style = view->clickStyleNormal;
  view->SendMessage(platform::WM_COMMAND, kToggleStyle, 0);
  EXPECT_EQ(view->clickStyleNormal, !style);
  view->SendMessage(platform::WM_COMMAND, kToggleStyle, 0);
  EXPECT_EQ(view->clickStyleNormal, style);
}

TEST_F(SetInteractionTest, DoubleClicksAreNoticesToTheCallbackObject) {
  ASSERT_NE(ShowLive({MakeSet(10, 10, 60, 60, 0, 5, 7)}), nullptr);
  video.SetPtzIOEnable(false);  // notices do not depend on it
  MoveTo(300, 300);
  desktop.DoubleClick(At(300, 300));
  EXPECT_EQ(TheHostLog().Take(), (Calls{"CommandEx 13 2 0"}));
  MoveTo(40, 40);
  desktop.DoubleClick(At(40, 40));
  EXPECT_EQ(TheHostLog().Take(), Calls{}) << "on a set: none";
  desktop.DoubleClick(At(40, 40), platform::MouseButton::Right);
  EXPECT_EQ(TheHostLog().Take(), (Calls{"CommandEx 13 5 0"}));
  MoveTo(300, 300);
  desktop.DoubleClick(At(300, 300), platform::MouseButton::Right);
  EXPECT_EQ(TheHostLog().Take(), (Calls{"CommandEx 13 5 0"}));
  // A PTZ camera's view still sends the right one.
  video.SetPtzCamera(1);
  desktop.DoubleClick(At(300, 300), platform::MouseButton::Right);
  EXPECT_EQ(TheHostLog().Take(), (Calls{"CommandEx 13 5 0"}));
}

TEST_F(SetInteractionTest, WithoutACallbackObjectDoubleClicksAreIgnored) {
  view = Show(0, 1, RZ_Rect{20, 30, 640, 480});
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->callbackObject.load(), nullptr);
  desktop.DoubleClick(At(300, 300));
  desktop.DoubleClick(At(300, 300), platform::MouseButton::Right);
  EXPECT_EQ(TheHostLog().Take(), Calls{});
}

// ---------------------------------------------------------------------------
// The setup view
// ---------------------------------------------------------------------------

// A setup view as the setup dialog makes it: 320 x 240, so that a client
// pixel is a reference unit, over a record of its own.
class SetupViewTest : public rztest::ViewHost {
 protected:
  CameraSetting record;
  std::unique_ptr<CRZDialog> view;

  // IO module 0 with four outputs the sets may drive.
  void SetUp() override {
    ViewHost::SetUp();
    ASSERT_TRUE(record.AttachSetList());
    theApp.moduleCount = 1;
    theApp.ioModules[0].outputCount = 4;
    for (int p = 0; p < 4; ++p) theApp.ioModules[0].outputFlags[p] = 1;
  }
  void TearDown() override {
    view.reset();
    theApp.moduleCount = 0;
    theApp.ioModules[0].outputCount = 0;
    for (int p = 0; p < 16; ++p) theApp.ioModules[0].outputFlags[p] = 0;
    ViewHost::TearDown();
  }

  // The next modal dialog is confirmed with OK, as a person clicks it.
  void ConfirmNextDialog() {
    desktop.OnNextModal([](platform::CDialog& d) { d.SendMessage(platform::WM_COMMAND, platform::IDOK, 0); });
  }
  // Right-clicks the client point and picks `id` from the menu.
  void Choose(int x, int y, platform::UINT id) {
    desktop.Advance(1000);  // a click, not the second of a double-click
    MoveTo(x, y);
    desktop.ChooseInNextMenu(id);
    desktop.Click(At(x, y), platform::MouseButton::Right);
  }

  void Open(std::vector<RZ_Set> sets) {
    for (std::size_t i = 0; i < sets.size(); ++i) record.setList[i] = sets[i];
    record.setCount = static_cast<int>(sets.size());
    view = std::make_unique<CRZDialog>();
    view->viewMode = CRZDialog::kSetupView;
    view->viewRect = platform::RECT{10, 10, 330, 250};
    view->showSets = true;
    view->BindCameraSetting(&record);
    ASSERT_TRUE(view->CreateView(&host));
    view->useDirectDraw = false;  // the pixels are read through the GDI path
    view->ShowWindow(platform::SW_SHOW);
    desktop.PumpUntilIdle();
  }

  POINT At(int x, int y) const { return platform::Desktop::ScreenPoint(view.get(), x, y); }
  void MoveTo(int x, int y) {
    desktop.MovePointer(At(x - 1, y));
    desktop.MovePointer(At(x, y));
  }
  void Drag(POINT from, POINT to) {
    MoveTo(from.x, from.y);
    desktop.Press(At(from.x, from.y));
    desktop.MovePointer(At((from.x + to.x) / 2, (from.y + to.y) / 2));
    desktop.MovePointer(At(to.x, to.y));
    desktop.Release(At(to.x, to.y));
  }
};

TEST_F(SetupViewTest, ANewRectangleIsDrawnAsARedBand) {
  Open({});
  MoveTo(200, 150);
  desktop.Press(At(200, 150));
  desktop.MovePointer(At(150, 100));
  desktop.MovePointer(At(100, 50));
  EXPECT_TRUE(view->drawingSet);
  desktop.Advance(CRZDialog::kRepaintPeriodMs);
  EXPECT_EQ(desktop.WindowPixel(view.get(), 150, 50), 0x0000FFu);
  EXPECT_EQ(desktop.WindowPixel(view.get(), 100, 100), 0x0000FFu);
  EXPECT_EQ(desktop.WindowPixel(view.get(), 199, 100), 0x0000FFu);
  EXPECT_EQ(desktop.WindowPixel(view.get(), 150, 149), 0x0000FFu);
  EXPECT_NE(desktop.WindowPixel(view.get(), 150, 100), 0x0000FFu);
  // Held outside every set, the pointer cannot leave the view.
  desktop.MovePointer(At(-50, -50));
  EXPECT_EQ(desktop.Pointer().x, At(0, 0).x);
  desktop.Release(desktop.Pointer());
  EXPECT_FALSE(view->drawingSet);
  desktop.Advance(CRZDialog::kRepaintPeriodMs);
  EXPECT_NE(desktop.WindowPixel(view.get(), 150, 50), 0x0000FFu);
}

TEST_F(SetupViewTest, ANewRectangleIsOfferedOnlyWhenLargeEnoughAndFree) {
  enum Outcome { kDropped, kRefused, kOffered };
  const struct {
    const char* name;
    POINT from, to;
    Outcome outcome;
  } cases[] = {
      {"10 pixels wide", {100, 100}, {110, 160}, kDropped},
      {"10 pixels high", {100, 100}, {160, 90}, kDropped},
      {"over the set at 140, 140", {100, 100}, {150, 150}, kRefused},
      {"dragged backwards into it", {150, 120}, {100, 160}, kRefused},
      {"ending on its left edge", {100, 150}, {140, 200}, kOffered},
      {"11 by 11 pixels", {100, 100}, {111, 111}, kOffered},
  };
  Open({MakeSet(140, 140, 200, 200, 0, 1)});
  const std::string text = view->language->GetText("IDS_ZEPHA_POS_ALREADY_SET");
  ASSERT_FALSE(text.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t boxes = desktop.MessageBoxes().size();
    const std::size_t dialogs = desktop.Dialogs().size();
    desktop.Advance(1000);
    Drag(c.from, c.to);  // an offered dialog is cancelled: no script
    EXPECT_FALSE(view->drawingSet);
    ASSERT_EQ(desktop.MessageBoxes().size(), boxes + (c.outcome == kRefused ? 1 : 0));
    ASSERT_EQ(desktop.Dialogs().size(), dialogs + (c.outcome == kOffered ? 1 : 0));
    if (c.outcome == kRefused) {
      const platform::ShownMessageBox& box = desktop.MessageBoxes().back();
      EXPECT_EQ(box.owner, view->m_hWnd);
      EXPECT_EQ(box.text, text);
      EXPECT_EQ(box.caption, "");
      EXPECT_EQ(box.type, platform::MB_ICONEXCLAMATION | platform::MB_OK);
    }
    if (c.outcome == kOffered) {
      EXPECT_EQ(desktop.Dialogs().back().templateId, 19040u);
    }
    EXPECT_EQ(record.setCount, 1) << "the list is unchanged";
  }
}

TEST_F(SetupViewTest, AConfirmedRectangleBecomesASetUnderThePointer) {
  Open({MakeSet(140, 140, 200, 200, 0, 1)});
  view->moduleText = "M";
  view->noteText = "N";
  ConfirmNextDialog();
  Drag(POINT{120, 90}, POINT{40, 30});
  ASSERT_EQ(record.setCount, 2);
  const RZ_Set& added = record.setList[1];
  EXPECT_EQ(added.rect.left, 40);
  EXPECT_EQ(added.rect.top, 30);
  EXPECT_EQ(added.rect.right, 120);
  EXPECT_EQ(added.rect.bottom, 90);
  EXPECT_EQ(added.module, 0);
  EXPECT_EQ(added.pin, 0) << "pin 1 is taken by the first set";
  // The pointer rests on its new set, whose text the tip now shows.
  EXPECT_EQ(view->selectedSet, &record.setList[1]);
  EXPECT_EQ(view->toolTip.GetText(view.get()), "M 01, , N: ");
  desktop.Advance(CRZDialog::kRepaintPeriodMs);
  EXPECT_EQ(desktop.WindowPixel(view.get(), 40, 60), 0xFFFF00u) << "outlined in the camera's colour";
}

// A press on a set does not hold the pointer in the view: the button may
// come up outside it, and the view hears no button-up. Back over the view
// with no button held, the pointer draws nothing and hovers again.
TEST_F(SetupViewTest, AButtonLetGoOutsideTheViewHoldsNothingOnReturn) {
  Open({MakeSet(140, 140, 200, 200, 0, 1)});
  MoveTo(150, 150);
  desktop.Press(At(150, 150));
  desktop.MovePointer(At(100, 150));
  desktop.MovePointer(At(-5, 150));  // onto the host window
  desktop.Release(At(-5, 150));
  desktop.MovePointer(At(50, 60));
  desktop.MovePointer(At(60, 70));
  desktop.Advance(CRZDialog::kRepaintPeriodMs);
  EXPECT_FALSE(view->drawingSet);
  EXPECT_NE(desktop.WindowPixel(view.get(), 100, 70), 0x0000FFu) << "a rubber band follows a free pointer";
  MoveTo(150, 150);
  EXPECT_TRUE(view->hoverOnSet);
  EXPECT_EQ(desktop.CurrentCursor(), view->handCursor);
  desktop.Click(At(150, 150), platform::MouseButton::Right);
  EXPECT_EQ(desktop.Menus().size(), 1u) << "the set's menu";
}

TEST_F(SetupViewTest, EightSetsTakeNoDrawnRectangleButTheMenuStillAdds) {
  std::vector<RZ_Set> sets;
  for (int i = 0; i < 8; ++i) sets.push_back(MakeSet(10 + 30 * i, 10, 30 + 30 * i, 30, 0, i % 2));
  Open(sets);
  Drag(POINT{50, 100}, POINT{150, 200});
  EXPECT_TRUE(desktop.MessageBoxes().empty());
  EXPECT_TRUE(desktop.Dialogs().empty());
  // Add on a set adds one more at its place.
  ConfirmNextDialog();
  Choose(15, 15, kAdd);
  ASSERT_EQ(desktop.Dialogs().size(), 1u);
  EXPECT_EQ(desktop.Dialogs()[0].templateId, 19040u);
  EXPECT_EQ(record.setCount, 9);
}

TEST_F(SetupViewTest, AddNeedsAModuleWithOutputs) {
  Open({MakeSet(140, 140, 200, 200, 0, 1)});
  const struct {
    const char* name;
    int modules, outputs;
  } cases[] = {{"no IO module", 0, 4}, {"module 0 without outputs", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    theApp.moduleCount = c.modules;
    theApp.ioModules[0].outputCount = c.outputs;
    Choose(150, 150, kAdd);
    Drag(POINT{20, 20}, POINT{100, 100});
    EXPECT_TRUE(desktop.Dialogs().empty());
    EXPECT_EQ(record.setCount, 1);
  }
}

TEST_F(SetupViewTest, EditAndDeleteOpenTheIoListOfThePosition) {
  Open({MakeSet(140, 140, 200, 200, 0, 1, 2, "First"), MakeSet(10, 10, 60, 60, 0, 2),
        MakeSet(140, 140, 200, 200, 0, 3, 2, "Second")});
  view->moduleText = "M";
  view->noteText = "N";
  Choose(150, 150, kEdit);
  ASSERT_EQ(desktop.Dialogs().size(), 1u);
  EXPECT_EQ(desktop.Dialogs()[0].templateId, 19030u);
  EXPECT_EQ(record.setCount, 3) << "cancelled";
  // Delete, confirmed at once, removes the first set listed there; the tip
  // over the position then shows what is left of it.
  ConfirmNextDialog();
  Choose(150, 150, kDelete);
  ASSERT_EQ(desktop.Dialogs().size(), 2u);
  EXPECT_EQ(desktop.Dialogs()[1].templateId, 19030u);
  ASSERT_EQ(record.setCount, 2);
  EXPECT_EQ(record.setList[0].pin, 2);
  EXPECT_EQ(record.setList[1].pin, 3);
  EXPECT_EQ(view->toolTip.GetText(view.get()), "M 01, , N: Second");
}

// A person picks the menu item with the pointer, and the item lies beside
// the set, over the view: the move over the view that closing the menu
// brings must not take the set away from the command.
TEST_F(SetupViewTest, AMenuItemClickedBesideTheSetStillActsOnIt) {
  const platform::UINT commands[] = {kAdd, kEdit, kDelete};
  for (platform::UINT command : commands) {
    SCOPED_TRACE(command);
    Open({MakeSet(140, 100, 200, 160, 0, 1), MakeSet(10, 10, 50, 50, 0, 2)});
    int listed = -1;
    desktop.OnNextModal([&](platform::CDialog& d) {
      if (auto* list = dynamic_cast<CIOListDlg*>(&d)) listed = list->setListBox.GetCount();
      d.SendMessage(platform::WM_COMMAND, platform::IDOK, 0);
    });
    // Rows lie 20 pixels apart from 3 below the menu's corner, which is
    // where the button went down: near the set's right edge, so that every
    // row lies to the right of the set.
    desktop.OnNextMenu([&](const platform::ShownMenu& m) {
      int row = 0;
      while (m.items[static_cast<std::size_t>(row)].id != command) ++row;
      const POINT item{m.at.x + 30, m.at.y + 3 + 20 * row + 10};
      EXPECT_LT(item.y, At(0, 240).y) << "the row lies over the view";
      desktop.Release(At(195, 150), platform::MouseButton::Right);
      desktop.MovePointer(item.x - 1, item.y);
      desktop.MovePointer(item);
      desktop.Click(item);
      return platform::Desktop::kMenuByInput;
    });
    desktop.Advance(1000);
    MoveTo(195, 150);
    desktop.Press(At(195, 150), platform::MouseButton::Right);
    desktop.PumpUntilIdle();
    if (command == kAdd) {
      ASSERT_EQ(record.setCount, 3);
      const RZ_SetRect& r = record.setList[2].rect;
      EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{140, 100, 200, 160}));
    } else {
      EXPECT_EQ(listed, 1) << "the one set on the picked rectangle";
      EXPECT_EQ(record.setCount, command == kDelete ? 1 : 2);
      EXPECT_EQ(record.setList[0].pin, command == kDelete ? 2 : 1);
    }
    view.reset();
    for (int i = 0; i < CameraSetting::kSetSlots; ++i) record.setList[i].Clear();
    record.setCount = 0;
    desktop.ClearScriptedAnswers();
  }
}

TEST_F(SetupViewTest, CheckNewSetPositionNeedsARecord) {
  Open({});
  view->cameraSetting = nullptr;
  view->dragStart = POINT{10, 10};
  view->dragEnd = POINT{100, 100};
  EXPECT_FALSE(view->CheckNewSetPosition());
  EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(SetupViewTest, TheMenuOnASetOffersAddEditDelete) {
  Open({MakeSet(140, 140, 200, 200, 0, 1)});
  MoveTo(100, 100);
  desktop.Click(At(100, 100), platform::MouseButton::Right);
  EXPECT_TRUE(desktop.Menus().empty()) << "outside every set: no menu";
  MoveTo(150, 150);
  desktop.Click(At(150, 150), platform::MouseButton::Right);
  ASSERT_EQ(desktop.Menus().size(), 1u);
  const platform::ShownMenu& menu = desktop.Menus()[0];
  ASSERT_EQ(menu.items.size(), 3u);
  const platform::UINT ids[] = {kAdd, kEdit, kDelete};
  const char* keys[] = {"IDS_ZEPHA_ADD", "IDS_ZEPHA_EDIT", "IDS_ZEPHA_DELETE"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(menu.items[i].id, ids[i]);
    EXPECT_EQ(menu.items[i].text, view->language->GetText(keys[i]));
    EXPECT_FALSE(menu.items[i].checked);
  }
  EXPECT_EQ(menu.owner, view->m_hWnd);
  EXPECT_EQ(menu.flags & platform::TPM_RIGHTBUTTON, platform::TPM_RIGHTBUTTON);
}

TEST_F(SetupViewTest, TheCursorShowsWhereANewSetCanBeDrawn) {
  Open({MakeSet(140, 140, 200, 200, 0, 1)});
  const platform::HCURSOR grid =
      platform::LoadCursorA(ModuleResources::Handle(), platform::MAKEINTRESOURCEA(19018));
  ASSERT_NE(grid, nullptr);
  MoveTo(100, 100);
  EXPECT_EQ(desktop.CurrentCursor(), grid);
  MoveTo(150, 150);
  EXPECT_EQ(desktop.CurrentCursor(), view->handCursor);
}
