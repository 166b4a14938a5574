// Windows through the desktop driver: message order over a window's life,
// handles, geometry, re-parenting and hit testing.
#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/testing/Desktop.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/CWnd.h"
#include "platform/api/WinUser.h"
#include "tests/support/RecordingWnd.h"

using namespace platform;
using rztest::LoggedMessage;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

const std::vector<UINT> kLifeMessages = {WM_NCCREATE, WM_CREATE,  WM_SIZE,     WM_MOVE,
                                         WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY};

class UiWindowTest : public ::testing::Test {
 protected:
  Desktop desktop{800, 600};
  MessageLog log;
  RecordingWnd host{"host", &log};

  void SetUp() override { ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE, RECT{100, 50, 500, 350}, nullptr)); }
};

TEST_F(UiWindowTest, LifeOfAChildSendsMessagesInWindowsOrder) {
  RecordingWnd child("child", &log);
  log.Clear();
  ASSERT_TRUE(child.Make(WS_CHILD, RECT{10, 20, 110, 70}, &host));
  EXPECT_EQ(log.Names(kLifeMessages),
            (std::vector<std::string>{"child:WM_NCCREATE", "child:WM_CREATE", "child:WM_SIZE", "child:WM_MOVE"}));
  ASSERT_EQ(log.entries.size(), 4u);
  EXPECT_EQ(log.entries[2].lParam, MAKELPARAM(100, 50));  // client size
  EXPECT_EQ(log.entries[3].lParam, MAKELPARAM(10, 20));   // client origin in the parent

  log.Clear();
  EXPECT_FALSE(child.ShowWindow(SW_SHOW));  // it was hidden
  EXPECT_TRUE(child.ShowWindow(SW_SHOW));   // no change, no message
  EXPECT_EQ(log.Names(kLifeMessages), (std::vector<std::string>{"child:WM_SHOWWINDOW"}));
  EXPECT_EQ(log.entries[0].wParam, static_cast<WPARAM>(TRUE));

  log.Clear();
  child.MoveWindow(10, 20, 200, 80);  // size only
  child.MoveWindow(30, 40, 200, 80);  // position only
  EXPECT_EQ(log.Names(kLifeMessages), (std::vector<std::string>{"child:WM_SIZE", "child:WM_MOVE"}));

  log.Clear();
  child.ShowWindow(SW_HIDE);
  EXPECT_EQ(log.Names(kLifeMessages), (std::vector<std::string>{"child:WM_SHOWWINDOW"}));
  EXPECT_EQ(log.entries[0].wParam, static_cast<WPARAM>(FALSE));
}

TEST_F(UiWindowTest, DestroyTellsTheParentFirstAndFreesChildrenFirst) {
  RecordingWnd child("child", &log);
  RecordingWnd grandchild("grandchild", &log);
  ASSERT_TRUE(child.Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, &host));
  ASSERT_TRUE(grandchild.Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &child));
  bool childAliveDuringParentDestroy = false;
  host.onMessage = [&](UINT m, WPARAM, LPARAM) {
    if (m == WM_DESTROY) childAliveDuringParentDestroy = IsWindow(child.m_hWnd) != FALSE;
  };
  HWND childHandle = child.m_hWnd;
  log.Clear();
  ASSERT_TRUE(host.DestroyWindow());
  EXPECT_EQ(log.Names({WM_DESTROY, WM_NCDESTROY}),
            (std::vector<std::string>{"host:WM_DESTROY", "child:WM_DESTROY", "grandchild:WM_DESTROY",
                                      "grandchild:WM_NCDESTROY", "child:WM_NCDESTROY", "host:WM_NCDESTROY"}));
  EXPECT_TRUE(childAliveDuringParentDestroy);
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandle(childHandle), nullptr);
  EXPECT_FALSE(PostMessageA(childHandle, WM_USER, 0, 0));
}

// A window whose handler ends it (DestroyWindow, and PostNcDestroy deletes
// the object, as windows that own themselves do) is not touched once its
// handlers return, however deep they were nested. The object lives in a
// block of its own, filled with a mark when it is deleted, so a write
// after the deletion shows.
alignas(std::max_align_t) unsigned char selfDeletingBlock[1024];

class SelfDeletingWnd : public CWnd {
 public:
  static void* operator new(std::size_t size) {
    EXPECT_LE(size, sizeof selfDeletingBlock);
    return selfDeletingBlock;
  }
  static void operator delete(void*) { std::memset(selfDeletingBlock, 0xA5, sizeof selfDeletingBlock); }

  bool nested = false;  // the press sends a message to the window, whose handler ends it

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER) {
      DestroyWindow();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void OnLButtonDown(UINT, POINT) override {
    if (nested) {
      SendMessage(WM_USER);
    } else {
      DestroyWindow();
    }
  }
  void PostNcDestroy() override { delete this; }
};

TEST_F(UiWindowTest, AWindowDeletedByItsOwnHandlerIsLeftAloneAfterwards) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "ended in a nested message" : "ended in the press");
    auto* w = new SelfDeletingWnd();
    w->nested = nested;
    ASSERT_TRUE(w->CreateEx(0, "Window", "self", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &host, 0));
    HWND handle = w->m_hWnd;
    desktop.Click(Desktop::ScreenPoint(&host, 30, 30));
    EXPECT_FALSE(IsWindow(handle));
    const bool untouched = std::all_of(std::begin(selfDeletingBlock), std::end(selfDeletingBlock),
                                       [](unsigned char b) { return b == 0xA5; });
    EXPECT_TRUE(untouched) << "the deleted object was written to";
  }
}

// A handler that throws (an allocation that fails) unwinds through the
// object's dispatch: the object keeps no trace of the message it was in,
// and its end later neither follows nor writes one. The stack the message
// ran on is scribbled over in between, as later calls do.
class ThrowingWnd : public CWnd {
 protected:
  void OnLButtonDown(UINT, POINT) override { throw std::bad_alloc(); }
};

__attribute__((noinline)) void ScribbleOverTheStack() {
  volatile unsigned char scribble[64 * 1024];
  for (std::size_t i = 0; i < sizeof scribble; ++i) scribble[i] = 0xA5;
}

TEST_F(UiWindowTest, AHandlerThatThrowsLeavesItsObjectWhole) {
  auto* w = new ThrowingWnd();
  ASSERT_TRUE(w->CreateEx(0, "Window", "throws", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &host, 0));
  EXPECT_THROW(w->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)), std::bad_alloc);
  ScribbleOverTheStack();
  delete w;  // follows what the throw left behind, if anything
}

// When a window hears that it is shown or hidden, in Windows' order: made
// visible, after its size and place; destroyed while visible, before
// WM_DESTROY (the window named only, and not a top-level one); moved to
// another parent, hidden, moved and shown again.
TEST_F(UiWindowTest, ShowingAndHidingAroundCreationDestructionAndReparenting) {
  const std::vector<UINT> watched = {WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_DESTROY};
  auto shows = [&] {
    std::vector<std::string> out;
    for (const LoggedMessage& e : log.entries)
      if (std::find(watched.begin(), watched.end(), e.message) != watched.end())
        out.push_back(e.window + ":" + rztest::MessageName(e.message) +
                      (e.message == WM_SHOWWINDOW ? (e.wParam ? " 1" : " 0") : ""));
    return out;
  };
  RecordingWnd child("child", &log);
  RecordingWnd grandchild("grandchild", &log);
  RecordingWnd other("other", &log);
  log.Clear();
  ASSERT_TRUE(child.Make(WS_CHILD | WS_VISIBLE, RECT{10, 20, 110, 70}, &host));
  ASSERT_TRUE(grandchild.Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 20, 20}, &child));
  ASSERT_TRUE(other.Make(WS_CHILD | WS_VISIBLE, RECT{200, 0, 300, 100}, &host));
  EXPECT_EQ(shows(), (std::vector<std::string>{"child:WM_SIZE", "child:WM_MOVE", "child:WM_SHOWWINDOW 1",
                                               "grandchild:WM_SIZE", "grandchild:WM_MOVE",
                                               "grandchild:WM_SHOWWINDOW 1", "other:WM_SIZE", "other:WM_MOVE",
                                               "other:WM_SHOWWINDOW 1"}));
  log.Clear();
  child.SetParent(&other);
  EXPECT_EQ(shows(), (std::vector<std::string>{"child:WM_SHOWWINDOW 0", "child:WM_MOVE", "child:WM_SHOWWINDOW 1"}));
  EXPECT_TRUE(child.IsWindowVisible());
  log.Clear();
  child.ShowWindow(SW_HIDE);
  child.SetParent(&host);
  EXPECT_EQ(shows(), (std::vector<std::string>{"child:WM_SHOWWINDOW 0", "child:WM_MOVE"}));
  child.ShowWindow(SW_SHOW);
  log.Clear();
  child.DestroyWindow();
  EXPECT_EQ(shows(), (std::vector<std::string>{"child:WM_SHOWWINDOW 0", "child:WM_DESTROY", "grandchild:WM_DESTROY"}));
  log.Clear();
  host.DestroyWindow();
  EXPECT_EQ(shows(), (std::vector<std::string>{"host:WM_DESTROY", "other:WM_DESTROY"}));
}

// The focus does not stay with a window that is hidden or destroyed: it
// goes to the parent, or nowhere when a top-level window goes; and
// SetFocus(NULL) takes it from every window.
TEST_F(UiWindowTest, TheFocusLeavesHiddenAndDestroyedWindows) {
  RecordingWnd child("child", &log);
  RecordingWnd grandchild("grandchild", &log);
  ASSERT_TRUE(child.Make(WS_CHILD | WS_VISIBLE, RECT{10, 20, 110, 70}, &host));
  ASSERT_TRUE(grandchild.Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 20, 20}, &child));
  const HWND hostHandle = host.m_hWnd, grandchildHandle = grandchild.m_hWnd;
  // Each focus message with the window it names in wParam.
  auto focusMoves = [&] {
    std::vector<std::string> out;
    for (const LoggedMessage& e : log.entries) {
      if (e.message != WM_SETFOCUS && e.message != WM_KILLFOCUS && e.message != WM_DESTROY) continue;
      const HWND named = reinterpret_cast<HWND>(e.wParam);
      const std::string with = e.message == WM_DESTROY        ? ""
                               : named == hostHandle          ? " host"
                               : named == grandchildHandle    ? " grandchild"
                               : named == nullptr             ? " none"
                                                              : " ?";
      out.push_back(e.window + ":" + rztest::MessageName(e.message) + with);
    }
    return out;
  };
  grandchild.SetFocus();
  log.Clear();
  child.ShowWindow(SW_HIDE);
  EXPECT_EQ(GetFocus(), host.m_hWnd);
  EXPECT_EQ(focusMoves(), (std::vector<std::string>{"grandchild:WM_KILLFOCUS host", "host:WM_SETFOCUS grandchild"}));
  child.ShowWindow(SW_SHOW);
  grandchild.SetFocus();
  log.Clear();
  child.DestroyWindow();
  EXPECT_EQ(GetFocus(), host.m_hWnd);
  EXPECT_EQ(focusMoves(), (std::vector<std::string>{"grandchild:WM_KILLFOCUS host", "host:WM_SETFOCUS grandchild",
                                                    "child:WM_DESTROY", "grandchild:WM_DESTROY"}));
  log.Clear();
  EXPECT_EQ(SetFocus(nullptr), host.m_hWnd);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(focusMoves(), (std::vector<std::string>{"host:WM_KILLFOCUS none"}));
  host.SetFocus();
  log.Clear();
  host.DestroyWindow();
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(focusMoves(), (std::vector<std::string>{"host:WM_KILLFOCUS none", "host:WM_DESTROY"}));
}

TEST_F(UiWindowTest, CreateFailsWithoutParentForAChildOrWhenCreateRefuses) {
  RecordingWnd orphan("orphan", &log);
  EXPECT_FALSE(orphan.Make(WS_CHILD, RECT{0, 0, 10, 10}, nullptr));
  EXPECT_FALSE(orphan.Make(WS_CHILD, RECT{0, 0, 10, 10}, &host, 0, "NoSuchClass"));

  RecordingWnd refusing("refusing", &log);
  refusing.onMessage = [&](UINT m, WPARAM, LPARAM) {
    if (m == WM_CREATE) refusing.DestroyWindow();
  };
  EXPECT_FALSE(refusing.Make(WS_CHILD, RECT{0, 0, 10, 10}, &host));
  EXPECT_EQ(refusing.m_hWnd, nullptr);
  EXPECT_TRUE(host.GetChildren().empty());
}

TEST_F(UiWindowTest, HandlesAreUniqueAndMapBackToTheirObjects) {
  RecordingWnd a("a", &log);
  ASSERT_TRUE(a.Make(WS_CHILD, RECT{0, 0, 10, 10}, &host));
  HWND first = a.m_hWnd;
  EXPECT_EQ(CWnd::FromHandle(first), &a);
  a.DestroyWindow();
  ASSERT_TRUE(a.Make(WS_CHILD, RECT{0, 0, 10, 10}, &host));
  EXPECT_NE(a.m_hWnd, first);  // a stale handle never names the new window
  EXPECT_EQ(CWnd::FromHandle(first), nullptr);
}

TEST_F(UiWindowTest, RectanglesFollowParentsAndFrames) {
  RecordingWnd framed("framed", &log);
  ASSERT_TRUE(framed.Make(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 20, 110, 70}, &host));
  RecordingWnd inner("inner", &log);
  ASSERT_TRUE(inner.Make(WS_CHILD | WS_VISIBLE, RECT{5, 5, 25, 15}, &framed));

  RECT r;
  framed.GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{110, 70, 210, 120}));
  framed.GetClientRect(&r);
  EXPECT_EQ(r, (RECT{0, 0, 98, 48}));
  inner.GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{116, 76, 136, 86}));  // inside the one-pixel border
  POINT p{0, 0};
  inner.ClientToScreen(&p);
  host.ScreenToClient(&p);
  EXPECT_EQ(p, (POINT{16, 26}));
}

TEST_F(UiWindowTest, SetParentMovesTheWindowUnderItsNewParent) {
  RecordingWnd left("left", &log);
  RecordingWnd right("right", &log);
  RecordingWnd moved("moved", &log);
  ASSERT_TRUE(left.Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, &host));
  ASSERT_TRUE(right.Make(WS_CHILD | WS_VISIBLE, RECT{200, 0, 300, 100}, &host));
  ASSERT_TRUE(moved.Make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 30, 30}, &left));

  EXPECT_EQ(moved.SetParent(&right), &left);
  EXPECT_EQ(moved.GetParent(), &right);
  EXPECT_TRUE(left.GetChildren().empty());
  RECT r;
  moved.GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{310, 60, 330, 80}));
  // A window cannot become its own descendant.
  EXPECT_EQ(right.SetParent(&moved), nullptr);
  EXPECT_EQ(right.GetParent(), &host);
  // Destroying the old parent leaves the re-parented window alone.
  left.DestroyWindow();
  EXPECT_TRUE(IsWindow(moved.m_hWnd));
}

// Which window a person's pointer reaches at a client point of the host.
struct HitCase {
  const char* name;
  POINT hostPoint;
  const char* expected;
};

TEST_F(UiWindowTest, PointerReachesTheDeepestVisibleEnabledWindow) {
  RecordingWnd panel("panel", &log);
  RecordingWnd button("button", &log);
  RecordingWnd disabled("disabled", &log);
  RecordingWnd hidden("hidden", &log);
  RecordingWnd round("round", &log);
  ASSERT_TRUE(panel.Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 200}, &host));
  ASSERT_TRUE(button.Make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, &panel));
  ASSERT_TRUE(disabled.Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT{60, 10, 100, 50}, &panel));
  ASSERT_TRUE(hidden.Make(WS_CHILD, RECT{110, 10, 150, 50}, &panel));
  ASSERT_TRUE(round.Make(WS_CHILD | WS_VISIBLE, RECT{250, 0, 340, 90}, &host));
  CRgn disc;
  disc.CreateEllipticRgn(0, 0, 90, 90);
  round.SetWindowRgn(disc, TRUE);

  const HitCase cases[] = {
      {"nested child", {20, 20}, "button"},
      {"disabled child gives its parent", {70, 20}, "panel"},
      {"hidden child is not there", {120, 20}, "panel"},
      {"outside every child", {150, 150}, "panel"},
      {"inside the disc", {295, 45}, "round"},
      {"corner cut off by the region", {252, 2}, "host"},
  };
  for (const HitCase& c : cases) {
    log.Clear();
    desktop.MovePointer(Desktop::ScreenPoint(&host, c.hostPoint.x, c.hostPoint.y));
    std::vector<std::string> moves = log.Names({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 1u) << c.name;
    EXPECT_EQ(moves[0], std::string(c.expected) + ":WM_MOUSEMOVE") << c.name;
  }
}

TEST_F(UiWindowTest, DisabledTopLevelWindowGetsNoPointerMessages) {
  host.EnableWindow(FALSE);
  log.Clear();
  desktop.Click(Desktop::ScreenPoint(&host, 10, 10));
  EXPECT_TRUE(log.Names({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

}  // namespace

namespace {

// Hosts place windows anywhere; near the ends of the integer range the
// window system's sums saturate (the sanitizer builds catch any that wrap).
TEST_F(UiWindowTest, WindowsAtTheEndsOfTheIntegerRangeStayUsable) {
  struct Case {
    RECT rect;
    DWORD style;
  };
  const Case cases[] = {
      {RECT{INT_MIN, INT_MIN, INT_MIN + 50, INT_MIN + 40}, WS_CHILD | WS_VISIBLE | WS_CAPTION},
      {RECT{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}, WS_CHILD | WS_VISIBLE | WS_BORDER},
      {RECT{INT_MIN, 5, INT_MAX, 60}, WS_CHILD | WS_VISIBLE},
  };
  desktop.PumpUntilIdle();
  const COLORREF before = desktop.WindowPixel(&host, 200, 200);
  for (const Case& c : cases) {
    RecordingWnd w("far", &log);
    w.paints = true;
    ASSERT_TRUE(w.Make(c.style, c.rect, &host));
    RecordingWnd inner("inner", &log);
    ASSERT_TRUE(inner.Make(WS_CHILD | WS_VISIBLE, RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, &w));
    w.Invalidate();
    inner.Invalidate();
    desktop.PumpUntilIdle();
    POINT p{INT_MAX, INT_MIN};
    inner.ClientToScreen(&p);
    inner.ScreenToClient(&p);
    RECT r;
    inner.GetWindowRect(&r);
    EXPECT_LE(r.left, r.right);
    EXPECT_LE(r.top, r.bottom);
    w.MoveWindow(INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    desktop.PumpUntilIdle();
  }
  // The host window still shows what it showed.
  EXPECT_EQ(desktop.WindowPixel(&host, 200, 200), before);
}

}  // namespace
