// Timers by the manual clock, and pointer input as Windows delivers it:
// double-click timing, capture, leave notifications, cursor, wheel.
#include <gtest/gtest.h>

#include "platform/testing/Desktop.h"
#include "platform/ui/CWnd.h"
#include "platform/headless/ui/Cursor.h"
#include "platform/api/WinUser.h"
#include "tests/support/RecordingWnd.h"

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

// Drives a simulated desktop by clock steps and pointer actions, then checks which window messages
// arrived, in what order and with which parameters. Two recording windows share one log: host
// covers the screen from the origin, and view is its child at (100, 100), so points just outside
// view still land on host. Tests act through desktop, which normally pumps by itself, and then
// query the log. Entries accumulate, so an expected count covers everything since the last Clear.
class UiInputTest : public ::testing::Test {
 protected:
  // Declaration order matters: desktop and log are built before the windows that use them and
  // destroyed after them, and view goes before its parent host.
  Desktop desktop{800, 600};
  MessageLog log;
  RecordingWnd host{"host", &log};
  RecordingWnd view{"view", &log};

  void SetUp() override {
    ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr));
    ASSERT_TRUE(view.Make(WS_CHILD | WS_VISIBLE, RECT{100, 100, 300, 250}, &host));
    // Creating the windows may leave messages waiting. They are drained before the Clear so that
    // they cannot show up in a test's counts.
    desktop.PumpUntilIdle();
    log.Clear();
  }

  // The point may lie outside view: InView(-5, 10) is screen (95, 110), which is over host.
  POINT InView(int x, int y) { return Desktop::ScreenPoint(&view, x, y); }
};

// ---- timers ---------------------------------------------------------------------

TEST_F(UiInputTest, TimerTicksWhenTheClockPassesItsDueTime) {
  view.SetTimer(1, 33);
  desktop.Advance(32);
  EXPECT_EQ(log.Count("view", WM_TIMER), 0);
  desktop.Advance(1);
  EXPECT_EQ(log.Count("view", WM_TIMER), 1);
  // Ten steps of one period each add ten ticks to the first, giving 11. A single jump of 330 would
  // add just one.
  desktop.AdvanceInSteps(330, 33);
  EXPECT_EQ(log.Count("view", WM_TIMER), 11);

  // A late pump gives one tick, not a burst, and the next comes a period later.
  desktop.Advance(1000);
  EXPECT_EQ(log.Count("view", WM_TIMER), 12);
  // The next period runs from the late pump, not from the missed due times, so 32 ms is still too
  // early and the 33rd brings the tick.
  desktop.Advance(32);
  EXPECT_EQ(log.Count("view", WM_TIMER), 12);
  desktop.Advance(1);
  EXPECT_EQ(log.Count("view", WM_TIMER), 13);

  EXPECT_TRUE(view.KillTimer(1));
  EXPECT_FALSE(view.KillTimer(1));
  desktop.Advance(100);
  EXPECT_EQ(log.Count("view", WM_TIMER), 13);
}

TEST_F(UiInputTest, TimersCarryTheirIdAndEndWithTheirWindow) {
  view.SetTimer(1, 33);
  view.SetTimer(20, 50);
  // One jump passes both due times, 33 and 50, and each timer ticks once.
  desktop.Advance(50);
  std::vector<WPARAM> ids;
  for (auto& e : log.entries) {
    if (e.message == WM_TIMER) ids.push_back(e.wParam);
  }
  EXPECT_EQ(ids, (std::vector<WPARAM>{1, 20}));

  // Setting an id again restarts its period.
  log.Clear();
  desktop.Advance(20);
  view.SetTimer(1, 33);
  // Timer 1 last ticked at 50 and would be due at 83. Setting it again at 70 moves that to 103,
  // and timer 20 is next due at 100, so nothing fires by 90.
  desktop.Advance(20);
  EXPECT_EQ(log.Count("view", WM_TIMER), 0);

  view.DestroyWindow();
  // Long enough for both timers to have come due, so the zero count shows that destroying the
  // window ended them.
  desktop.Advance(1000);
  EXPECT_EQ(log.Count("view", WM_TIMER), 0);
}

// ---- double clicks ------------------------------------------------------------------

struct DoubleClickCase {
  const char* name;
  // Milliseconds of clock time between the first click and the second press.
  DWORD gap;
  int dx;
  // Whether the second press should arrive as WM_LBUTTONDBLCLK. It replaces WM_LBUTTONDOWN and
  // does not come in addition to it.
  bool doubleClick;
};

TEST_F(UiInputTest, SecondPressBecomesADoubleClickWithinTimeAndDistance) {
  // Both limits are tested on either side: 500 ms still counts and 501 does not, 2 pixels still
  // count and 3 do not.
  const DoubleClickCase cases[] = {
      {"at once", 0, 0, true},
      {"at the limit of the double-click time", 500, 0, true},
      {"too late", 501, 0, false},
      {"two pixels away", 100, 2, true},
      {"three pixels away", 100, 3, false},
  };
  for (const DoubleClickCase& c : cases) {
    // Well past the 500 ms limit. Without it the first press of a case could pair with the last
    // click of the case before.
    desktop.Advance(2000);  // forget the previous case
    log.Clear();
    desktop.Click(InView(50, 50));
    desktop.Advance(c.gap);
    desktop.Click(InView(50 + c.dx, 50));
    std::vector<std::string> got = log.Names({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    std::vector<std::string> want = {"view:WM_LBUTTONDOWN", "view:WM_LBUTTONUP",
                                     c.doubleClick ? "view:WM_LBUTTONDBLCLK" : "view:WM_LBUTTONDOWN",
                                     "view:WM_LBUTTONUP"};
    EXPECT_EQ(got, want) << c.name;
  }
}

TEST_F(UiInputTest, ThirdClickStartsOverAndOtherButtonsCountApart) {
  desktop.DoubleClick(InView(10, 10));
  // Close enough in time and place to pair, but a double-click uses up both its presses, so this
  // one is a plain WM_LBUTTONDOWN again.
  desktop.Click(InView(10, 10));
  desktop.DoubleClick(InView(10, 10), MouseButton::Right);
  EXPECT_EQ(log.Names({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}),
            (std::vector<std::string>{"view:WM_LBUTTONDOWN", "view:WM_LBUTTONDBLCLK", "view:WM_LBUTTONDOWN",
                                      "view:WM_RBUTTONDOWN", "view:WM_RBUTTONDBLCLK"}));
}

TEST_F(UiInputTest, WindowClassWithoutDoubleClicksGetsTwoPresses) {
  RecordingWnd plain("plain", &log);
  // Placed in host's corner, clear of view, so that the clicks at (5, 5) reach this window.
  ASSERT_TRUE(plain.Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &host, 0, "Static"));
  desktop.DoubleClick(Desktop::ScreenPoint(&plain, 5, 5));
  EXPECT_EQ(log.Count("plain", WM_LBUTTONDOWN), 2);
  EXPECT_EQ(log.Count("plain", WM_LBUTTONDBLCLK), 0);
}

// ---- coordinates, key flags, capture -------------------------------------------------------

TEST_F(UiInputTest, ButtonMessagesCarryClientPointAndHeldButtons) {
  desktop.Press(InView(30, 40));
  desktop.MovePointer(InView(31, 40));
  desktop.Release(InView(31, 40));
  // Returns a copy of the first entry with that message, or a zeroed one, so a message that never
  // came fails the comparisons below.
  auto find = [&](UINT m) {
    for (auto& e : log.entries) {
      if (e.message == m) return e;
    }
    return rztest::LoggedMessage{"", 0, 0, 0};
  };
  EXPECT_EQ(find(WM_LBUTTONDOWN).lParam, MAKELPARAM(30, 40));
  EXPECT_EQ(find(WM_LBUTTONDOWN).wParam, MK_LBUTTON);
  EXPECT_EQ(log.entries.back().message, WM_LBUTTONUP);
  // The key flags give the state after the event, so the released button is no longer among them.
  EXPECT_EQ(log.entries.back().wParam, 0u);
  // The pointer changes place twice, to (30, 40) and to (31, 40). The release happens where it
  // already is and adds no move.
  EXPECT_EQ(log.Count("view", WM_MOUSEMOVE), 2);
}

TEST_F(UiInputTest, CaptureTakesThePointerOutsideTheWindow) {
  view.onMessage = [&](UINT m, WPARAM, LPARAM) {
    if (m == WM_LBUTTONDOWN) view.SetCapture();
    if (m == WM_LBUTTONUP) ReleaseCapture();
  };
  desktop.Press(InView(10, 10));
  log.Clear();
  desktop.MovePointer(InView(-20, -30));  // over the host
  // Fatal on failure, because the next lines read entries.back(), which needs a log that is not
  // empty.
  ASSERT_EQ(log.Names({WM_MOUSEMOVE}), (std::vector<std::string>{"view:WM_MOUSEMOVE"}));
  // The captured window gets client coordinates that can be negative. GET_X_LPARAM keeps the sign,
  // where LOWORD would give 65516 for -20.
  EXPECT_EQ(GET_X_LPARAM(log.entries.back().lParam), -20);
  EXPECT_EQ(GET_Y_LPARAM(log.entries.back().lParam), -30);
  // No cursor negotiation while captured.
  EXPECT_EQ(log.Count("host", WM_SETCURSOR), 0);

  desktop.Release(InView(-20, -30));
  EXPECT_EQ(log.Count("view", WM_LBUTTONUP), 1);
  EXPECT_EQ(log.Count("view", WM_CAPTURECHANGED), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  log.Clear();
  desktop.MovePointer(InView(-21, -30));
  EXPECT_EQ(log.Names({WM_MOUSEMOVE}), (std::vector<std::string>{"host:WM_MOUSEMOVE"}));
}

// ---- leave tracking ------------------------------------------------------------------------

TEST_F(UiInputTest, LeaveIsPostedOnceWhenThePointerLeavesTheTrackedWindow) {
  desktop.MovePointer(InView(10, 10));
  // Reused for the later requests. The hover time of 1 plays no part, since only TME_LEAVE is
  // asked for.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, view.m_hWnd, 1};
  ASSERT_TRUE(TrackMouseEvent(&track));
  desktop.MovePointer(InView(20, 10));
  EXPECT_EQ(log.Count("view", WM_MOUSELEAVE), 0);
  desktop.MovePointer(InView(-5, 10));
  // Going back in and out without a new request must not bring a second notice.
  desktop.MovePointer(InView(10, 10));
  desktop.MovePointer(InView(-5, 10));
  EXPECT_EQ(log.Count("view", WM_MOUSELEAVE), 1);  // tracking ends with the notice

  // Entering a child counts as leaving, and asking while outside answers at once.
  RecordingWnd child("child", &log);
  ASSERT_TRUE(child.Make(WS_CHILD | WS_VISIBLE, RECT{100, 100, 150, 140}, &view));
  desktop.MovePointer(InView(10, 10));
  ASSERT_TRUE(TrackMouseEvent(&track));
  desktop.MovePointer(InView(120, 120));
  EXPECT_EQ(log.Count("view", WM_MOUSELEAVE), 2);
  ASSERT_TRUE(TrackMouseEvent(&track));
  // The answer is posted, not sent from within TrackMouseEvent, so it needs a pump to arrive.
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Count("view", WM_MOUSELEAVE), 3);

  // A cancelled request sends nothing.
  desktop.MovePointer(InView(10, 10));
  ASSERT_TRUE(TrackMouseEvent(&track));
  TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_CANCEL, view.m_hWnd, 0};
  ASSERT_TRUE(TrackMouseEvent(&cancel));
  desktop.MovePointer(InView(-5, 10));
  EXPECT_EQ(log.Count("view", WM_MOUSELEAVE), 3);
}

TEST_F(UiInputTest, LeaveReachesATrackingWindowEvenWhileItHoldsTheCapture) {
  desktop.MovePointer(InView(10, 10));
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, view.m_hWnd, 1};
  TrackMouseEvent(&track);
  view.SetCapture();
  desktop.MovePointer(InView(-5, 10));
  EXPECT_EQ(log.Count("view", WM_MOUSELEAVE), 1);
  // The second move is the one over host, which the capture steers to view along with the leave
  // notice.
  EXPECT_EQ(log.Count("view", WM_MOUSEMOVE), 2);
  ReleaseCapture();
}

TEST_F(UiInputTest, WindowGoingFromUnderARestingPointerGetsItsLeaveNotice) {
  desktop.MovePointer(InView(10, 10));
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, view.m_hWnd, 1};
  TrackMouseEvent(&track);
  log.Clear();
  // The pointer stays at screen (110, 110), which now belongs to host, so host gets a move
  // although nothing moved.
  view.ShowWindow(SW_HIDE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Names({WM_MOUSELEAVE, WM_MOUSEMOVE}),
            (std::vector<std::string>{"view:WM_MOUSELEAVE", "host:WM_MOUSEMOVE"}));

  // Showing it again under the pointer gives it a move without any hand moving.
  log.Clear();
  view.ShowWindow(SW_SHOW);
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Names({WM_MOUSEMOVE}), (std::vector<std::string>{"view:WM_MOUSEMOVE"}));
}

// ---- cursor and wheel ---------------------------------------------------------------------

// Sets its own cursor and reports it as set, as the view does.
class HandWnd : public RecordingWnd {
 public:
  using RecordingWnd::RecordingWnd;
  // Has to be set before the pointer enters, since OnSetCursor passes it on as it is.
  HCURSOR cursor = nullptr;

 protected:
  BOOL OnSetCursor(CWnd*, UINT, UINT) override {
    SetCursor(cursor);
    // TRUE ends the handling, so the class cursor does not replace the one just set.
    return TRUE;
  }
};

TEST_F(UiInputTest, CursorIsSettledBeforeThePointerMessage) {
  HCURSOR hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_HAND));
  HCURSOR arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW));
  ASSERT_NE(hand, nullptr);
  // Loading a system cursor again gives the same handle, which is what lets CurrentCursor be
  // compared by handle below.
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_HAND)), hand);
  EXPECT_NE(hand, arrow);
  HandWnd handView("hand", &log);
  handView.cursor = hand;
  ASSERT_TRUE(handView.Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &view));
  // Drops the creation messages, so that entries[0] below is the WM_SETCURSOR.
  log.Clear();
  desktop.MovePointer(Desktop::ScreenPoint(&handView, 5, 5));
  EXPECT_EQ(log.Names({WM_SETCURSOR, WM_MOUSEMOVE}),
            (std::vector<std::string>{"hand:WM_SETCURSOR", "hand:WM_MOUSEMOVE"}));
  // The high word of lParam names the mouse message that caused the cursor request.
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(log.entries[0].lParam)), WM_MOUSEMOVE);
  EXPECT_EQ(desktop.CurrentCursor(), hand);
  // Elsewhere the class cursor comes back.
  desktop.MovePointer(InView(100, 100));
  EXPECT_EQ(log.Names({WM_SETCURSOR}).back(), "host:WM_SETCURSOR");  // asked on the child's behalf
  EXPECT_EQ(desktop.CurrentCursor(), arrow);
}

// Retrieval takes what windows posted before the input waiting with it;
// pointer and keys keep their order among themselves; and input finds its
// window when it is taken, so a window disabled meanwhile gets none.
TEST_F(UiInputTest, PostedMessagesComeBeforeWaitingInputAndInputSkipsDisabledWindows) {
  // Key messages go to the window with the focus, so view needs it to receive the WM_KEYDOWN.
  view.SetFocus();
  desktop.PumpUntilIdle();
  log.Clear();
  // Lets input and posted messages pile up, so that the one pump below decides their order.
  desktop.SetAutoPump(false);
  desktop.Press(InView(10, 10));
  desktop.KeyDown('A');
  desktop.Release(InView(10, 10));
  view.PostMessage(WM_USER);
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Names({WM_USER, WM_LBUTTONDOWN, WM_KEYDOWN, WM_LBUTTONUP}),
            (std::vector<std::string>{"view:WM_USER", "view:WM_LBUTTONDOWN", "view:WM_KEYDOWN", "view:WM_LBUTTONUP"}));

  log.Clear();
  desktop.Press(InView(20, 20));
  desktop.Release(InView(20, 20));
  // Disabling the parent is enough to keep the pointer from its child view, even though the press
  // was queued earlier.
  host.EnableWindow(FALSE);  // as a modal dialog disables its owner
  desktop.PumpUntilIdle();
  // Only after the pump: enabling host sooner would let the waiting press and release through to
  // view.
  host.EnableWindow(TRUE);
  desktop.SetAutoPump(true);
  EXPECT_EQ(log.Count("view", WM_LBUTTONDOWN), 0);
  EXPECT_EQ(log.Count("view", WM_LBUTTONUP), 0);
  desktop.Advance(1000);  // a new click, not the second of a double-click
  desktop.Click(InView(20, 20));
  EXPECT_EQ(log.Count("view", WM_LBUTTONDOWN), 1) << "enabled again, it takes the pointer";
}

TEST_F(UiInputTest, WheelGoesToTheWindowUnderThePointerAndUpToItsParent) {
  desktop.Wheel(InView(5, 5), -WHEEL_DELTA);
  std::vector<std::string> got = log.Names({WM_MOUSEWHEEL});
  EXPECT_EQ(got, (std::vector<std::string>{"view:WM_MOUSEWHEEL", "host:WM_MOUSEWHEEL"}));
  // The last entry is host's, so this also shows that the message passed up keeps its delta and
  // point.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(log.entries.back().wParam), -WHEEL_DELTA);
  POINT screen = InView(5, 5);
  EXPECT_EQ(log.entries.back().lParam, MAKELPARAM(screen.x, screen.y));  // screen coordinates
}

TEST_F(UiInputTest, ClippedCursorStaysInsideItsRectangle) {
  RECT r;
  view.GetWindowRect(&r);
  ClipCursor(&r);
  desktop.MovePointer(700, 10);
  // view spans (100, 100) to (300, 250), so (700, 10) is held at (299, 100). The right edge is
  // exclusive and the top edge inclusive.
  EXPECT_EQ(desktop.Pointer(), (POINT{r.right - 1, r.top}));
  ClipCursor(nullptr);
  desktop.MovePointer(700, 10);
  EXPECT_EQ(desktop.Pointer(), (POINT{700, 10}));
}

}  // namespace
