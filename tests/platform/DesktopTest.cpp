// The desktop driver itself: pumping limits and recording, snapshots as PNG,
// keys to the focus window, a screen that changes size, and the off-screen
// paint a video view does, seen through the driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/testing/Desktop.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/image/Png.h"
#include "platform/ui/CPaintDC.h"
#include "platform/api/WinUser.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

// Paints a picture off screen and copies it in one block, never erasing:
// the way a video view avoids flicker.
class OffscreenView : public RecordingWnd {
 public:
  using RecordingWnd::RecordingWnd;
  // Tests change this between two paints, so a pixel tells which paint it came from.
  COLORREF picture = RGB(0, 128, 0);

 protected:
  // Returning TRUE without drawing reports the background as done, so the old picture stays until
  // the copy replaces it.
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnPaint() override {
    // Nothing is drawn through this object. It is here because constructing it validates the
    // window; without it WM_PAINT would keep coming.
    CPaintDC paint(this);
    // A client DC is not limited to the invalid area, so what protects the child panel is the
    // WS_CLIPCHILDREN style given to the view.
    CDC* dc = GetDC();
    RECT client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would pass
    // that format on.
    bitmap.CreateCompatibleBitmap(dc, client.right, client.bottom);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(&client, picture);
    dc->BitBlt(0, 0, client.right, client.bottom, &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory DC, as it was declared later, so it must be
    // deselected first.
    memory.SelectObject(old);
    ReleaseDC(dc);
  }
};

// Never validates itself, so it would be painted for ever.
class StubbornWnd : public RecordingWnd {
 public:
  using RecordingWnd::RecordingWnd;

 protected:
  // Without a CPaintDC the update region stays, and each pump finds another WM_PAINT to deliver.
  void OnPaint() override {}
};

TEST(DesktopTest, OffscreenPaintOfAViewLeavesItsRoundChildPanelAlone) {
  Desktop desktop(640, 480);
  MessageLog log;
  RecordingWnd host("host", &log);
  ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 640, 480}, nullptr));
  OffscreenView view("view", &log);
  ASSERT_TRUE(view.Make(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, RECT{20, 20, 340, 260}, &host));
  RecordingWnd panel("panel", &log);
  panel.paints = true;
  panel.color = RGB(0, 0, 200);
  ASSERT_TRUE(panel.Make(WS_CHILD | WS_VISIBLE, RECT{220, 140, 310, 230}, &view));
  CRgn disc;
  disc.CreateEllipticRgn(0, 0, 90, 90);
  panel.SetWindowRgn(disc, TRUE);
  // Lets the first paints of all three windows finish, so that the counts below belong to the
  // second paint.
  desktop.PumpUntilIdle();

  view.picture = RGB(128, 0, 0);
  log.Clear();
  view.Invalidate(TRUE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Count("view", WM_ERASEBKGND), 1);
  // The view clips its children, so invalidating it does not invalidate the panel. Its pixels have
  // to survive without a repaint.
  EXPECT_EQ(log.Count("panel", WM_PAINT), 0);
  EXPECT_EQ(desktop.WindowPixel(&view, 5, 5), RGB(128, 0, 0));
  // The disc has radius 45 around (45, 45). The corner point (1, 1) is about 62 away from the
  // centre and so lies outside the window region.
  EXPECT_EQ(desktop.WindowPixel(&panel, 45, 45), RGB(0, 0, 200));
  EXPECT_EQ(desktop.WindowPixel(&panel, 1, 1), RGB(128, 0, 0));  // outside the disc: the view's picture
}

TEST(DesktopTest, PumpStopsAtItsLimitForAWindowThatNeverValidates) {
  Desktop desktop(200, 200);
  StubbornWnd stubborn("stubborn", nullptr);
  ASSERT_TRUE(stubborn.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr));
  // The result is the number of messages dispatched, which here reaches the limit. Once the window
  // is validated, the same call returns 0.
  EXPECT_EQ(desktop.PumpUntilIdle(25), 25);
  stubborn.ValidateRect(nullptr);
  EXPECT_EQ(desktop.PumpUntilIdle(25), 0);
}

TEST(DesktopTest, UpdateWindowPaintsAtOnceAndRecordingKeepsTheOrder) {
  Desktop desktop(200, 200);
  MessageLog log;
  RecordingWnd w("w", &log);
  w.paints = true;
  w.color = RGB(1, 2, 3);
  ASSERT_TRUE(w.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr));
  log.Clear();
  // Delivers WM_PAINT directly, with no pump in between, so the count and the pixel are right as
  // soon as it returns.
  w.UpdateWindow();
  EXPECT_EQ(log.Count("w", WM_PAINT), 1);
  EXPECT_EQ(desktop.WindowPixel(&w, 10, 10), RGB(1, 2, 3));

  desktop.PumpUntilIdle();  // the pointer rests on the new window: it hears of it
  // Switched on after the queue has been drained, so that the list holds just the two messages
  // caused below.
  desktop.RecordMessages(true);
  w.PostMessage(WM_USER);
  w.Invalidate();
  desktop.PumpUntilIdle();
  ASSERT_EQ(desktop.Dispatched().size(), 2u);
  EXPECT_EQ(desktop.Dispatched()[0].message, WM_USER);
  // WM_PAINT is produced from the update region when no posted message is waiting, so it comes
  // after WM_USER.
  EXPECT_EQ(desktop.Dispatched()[1].message, WM_PAINT);
}

TEST(DesktopTest, WindowSnapshotIsWrittenAsPng) {
  Desktop desktop(300, 200);
  RecordingWnd w("w", nullptr);
  w.paints = true;
  w.color = RGB(250, 10, 20);
  ASSERT_TRUE(w.Make(WS_POPUP | WS_VISIBLE, RECT{40, 30, 140, 90}, nullptr));
  desktop.PumpUntilIdle();
  rztest::TempFolder folder;
  std::string path = folder.File("w.png");
  ASSERT_TRUE(desktop.SaveWindowPng(&w, path));
  Surface back;
  ASSERT_TRUE(ReadPng(path, back));
  // The picture covers the window and not the screen: 140 - 40 = 100 wide and 90 - 30 = 60 high.
  EXPECT_EQ(back.width(), 100);
  EXPECT_EQ(back.height(), 60);
  // Red and blue differ in this colour, so swapping the two channels on the way to the file or
  // back would show.
  EXPECT_EQ(ColorrefFromXrgb(back.Pixel(50, 30)), RGB(250, 10, 20));
  EXPECT_TRUE(desktop.SaveScreenPng(folder.File("screen.png")));

  w.DestroyWindow();
  // A destroyed window gives a failure and not an empty picture.
  EXPECT_FALSE(desktop.SaveWindowPng(&w, folder.File("gone.png")));
}

// One key action with the message it must produce. The action is a function, so that key down, key
// up and character calls fit in one table.
struct KeyCase {
  const char* what;
  std::function<void(Desktop&)> press;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

TEST(DesktopTest, KeysReachTheFocusWindowOnlyAsTheInputSystemPostsThem) {
  Desktop desktop(300, 200);
  MessageLog log;
  RecordingWnd other("other", &log);
  RecordingWnd focused("focused", &log);
  ASSERT_TRUE(other.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr));
  ASSERT_TRUE(focused.Make(WS_POPUP | WS_VISIBLE, RECT{150, 0, 250, 100}, nullptr));
  focused.SetFocus();
  // The low word of lParam is the repeat count, 1. Bit 30 says the key was down before and bit 31
  // that it is being released, so a repeat gives 0x40000001 and a release, with both bits,
  // 0xC0000001.
  const KeyCase cases[] = {
      {"down", [](Desktop& d) { d.KeyDown('A'); }, WM_KEYDOWN, 'A', 0x00000001},
      {"auto-repeat", [](Desktop& d) { d.KeyDown('A', true); }, WM_KEYDOWN, 'A', 0x40000001},
      {"character", [](Desktop& d) { d.Char('a'); }, WM_CHAR, 'a', 0x00000001},
      {"code page character", [](Desktop& d) { d.Char(0xE9); }, WM_CHAR, 0xE9, 0x00000001},
      {"up", [](Desktop& d) { d.KeyUp('A'); }, WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001u)},
      {"escape", [](Desktop& d) { d.KeyDown(VK_ESCAPE); }, WM_KEYDOWN, VK_ESCAPE, 0x00000001},
  };
  for (const KeyCase& c : cases) {
    // Delivers what activation, focus and the previous case left behind, so that the log then
    // holds the key message alone.
    desktop.PumpUntilIdle();
    log.Clear();
    c.press(desktop);  // pumps: the message has arrived when it returns
    // One entry in a log shared by both windows also proves that the other window heard nothing.
    ASSERT_EQ(log.entries.size(), 1u) << c.what;
    const rztest::LoggedMessage& got = log.entries[0];
    EXPECT_EQ(got.window, "focused") << c.what;
    EXPECT_EQ(got.message, c.message) << c.what;
    EXPECT_EQ(got.wParam, c.wParam) << c.what;
    EXPECT_EQ(got.lParam, c.lParam) << c.what;
  }
  // Without a focus window nobody hears the keys.
  focused.DestroyWindow();
  desktop.PumpUntilIdle();
  log.Clear();
  desktop.KeyDown('B');
  desktop.Char('b');
  // The other window still exists but does not inherit the keys. The streamed text is evaluated on
  // failure, when the log has a first entry.
  EXPECT_TRUE(log.entries.empty()) << log.Names()[0];
}

TEST(DesktopTest, ResizedScreenKeepsItsWindowsAndRepaintsThem) {
  Desktop desktop(300, 200);
  RecordingWnd w("w", nullptr);
  w.paints = true;
  w.color = RGB(250, 10, 20);
  ASSERT_TRUE(w.Make(WS_POPUP | WS_VISIBLE, RECT{40, 30, 140, 90}, nullptr));
  desktop.PumpUntilIdle();
  const COLORREF background = desktop.ScreenPixel(5, 5);
  // The later checks tell window from desktop by colour, so they would prove nothing if the two
  // were equal.
  ASSERT_NE(background, RGB(250, 10, 20));

  desktop.ResizeScreen(500, 400);
  desktop.PumpUntilIdle();
  Surface screen = desktop.CaptureScreen();
  EXPECT_EQ(screen.width(), 500);
  EXPECT_EQ(screen.height(), 400);
  RECT r;
  w.GetWindowRect(&r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 30);
  // (90, 60) is the middle of the window, while (450, 350) lies outside the old 300 x 200 screen.
  EXPECT_EQ(ColorrefFromXrgb(screen.Pixel(90, 60)), RGB(250, 10, 20));
  EXPECT_EQ(ColorrefFromXrgb(screen.Pixel(450, 350)), background) << "the new part is desktop";
  EXPECT_EQ(ColorrefFromXrgb(screen.Pixel(5, 5)), background);

  // A smaller screen cuts the window, which stays where it was.
  desktop.ResizeScreen(100, 80);
  desktop.PumpUntilIdle();
  EXPECT_EQ(desktop.CaptureScreen().width(), 100);
  EXPECT_EQ(desktop.ScreenPixel(60, 50), RGB(250, 10, 20));
  // One zero dimension is enough for the call to be ignored, and the earlier width stays.
  desktop.ResizeScreen(0, 50);
  EXPECT_EQ(desktop.CaptureScreen().width(), 100) << "no size is no change";
}

}  // namespace
