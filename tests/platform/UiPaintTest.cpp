// Painting through the desktop driver: WM_PAINT only when the queue is
// otherwise empty, erasing, and drawing clipped to what a window can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/testing/Desktop.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/CWnd.h"
#include "platform/api/WinUser.h"
#include "tests/support/RecordingWnd.h"

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class UiPaintTest : public ::testing::Test {
 protected:
  Desktop desktop{640, 480};
  MessageLog log;
  RecordingWnd host{"host", &log};

  void SetUp() override {
    host.paints = true;
    host.color = kRed;
    ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{20, 20, 420, 320}, nullptr));
    desktop.PumpUntilIdle();
  }

  RecordingWnd* Child(const char* name, COLORREF color, DWORD style, RECT r, CWnd* parent = nullptr) {
    children_.push_back(std::make_unique<RecordingWnd>(name, &log));
    RecordingWnd* w = children_.back().get();
    w->paints = true;
    w->color = color;
    EXPECT_TRUE(w->Make(WS_CHILD | WS_VISIBLE | style, r, parent ? parent : &host));
    return w;
  }

  COLORREF At(const CWnd* w, int x, int y) { return desktop.WindowPixel(w, x, y); }

  std::vector<std::unique_ptr<RecordingWnd>> children_;
};

TEST_F(UiPaintTest, PaintComesOnlyWhenNothingElseWaitsAndOnceForManyInvalidations) {
  desktop.SetAutoPump(false);
  host.SetTimer(7, 10);
  desktop.Advance(10);
  RECT a{0, 0, 10, 10};
  RECT b{50, 50, 60, 60};
  host.InvalidateRect(&a, FALSE);
  host.PostMessage(WM_USER, 1);
  host.InvalidateRect(&b, FALSE);
  host.PostMessage(WM_USER, 2);
  log.Clear();
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Names({WM_USER, WM_PAINT, WM_TIMER}),
            (std::vector<std::string>{"host:WM_USER", "host:WM_USER", "host:WM_PAINT", "host:WM_TIMER"}));
}

TEST_F(UiPaintTest, HiddenWindowsAreNotPaintedAndShowingPaintsThem) {
  RecordingWnd* child = Child("child", kGreen, 0, RECT{10, 10, 60, 60});
  child->ShowWindow(SW_HIDE);
  desktop.PumpUntilIdle();
  log.Clear();
  child->Invalidate();
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Count("child", WM_PAINT), 0);
  EXPECT_EQ(At(&host, 20, 20), kRed);

  child->ShowWindow(SW_SHOW);
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Count("child", WM_PAINT), 1);
  EXPECT_EQ(At(&host, 20, 20), kGreen);

  // What the hidden child covered is painted again by its parent.
  child->ShowWindow(SW_HIDE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(At(&host, 20, 20), kRed);
}

TEST_F(UiPaintTest, ParentThatClipsChildrenNeverPaintsOverThem) {
  RecordingWnd* child = Child("child", kGreen, 0, RECT{10, 10, 60, 60});
  desktop.PumpUntilIdle();
  log.Clear();
  host.Invalidate();
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Count("child", WM_PAINT), 0);  // nothing of it was touched
  EXPECT_EQ(At(child, 0, 0), kGreen);
  EXPECT_EQ(At(&host, 9, 9), kRed);
  EXPECT_EQ(At(&host, 60, 60), kRed);
}

TEST_F(UiPaintTest, ParentWithoutClippingHasItsChildrenRepaintedOverIt) {
  host.ModifyStyle(WS_CLIPCHILDREN, 0);
  RecordingWnd* child = Child("child", kGreen, 0, RECT{10, 10, 60, 60});
  desktop.PumpUntilIdle();
  log.Clear();
  host.Invalidate();
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Names({WM_PAINT}), (std::vector<std::string>{"host:WM_PAINT", "child:WM_PAINT"}));
  EXPECT_EQ(At(child, 0, 0), kGreen);
}

TEST_F(UiPaintTest, SiblingsClipEachOtherOnlyWhenAsked) {
  // "top" is created last, so it lies above "low" where they overlap.
  RecordingWnd* low = Child("low", kGreen, WS_CLIPSIBLINGS, RECT{10, 10, 110, 110});
  RecordingWnd* top = Child("top", kBlue, WS_CLIPSIBLINGS, RECT{60, 60, 160, 160});
  desktop.PumpUntilIdle();
  low->Invalidate();
  desktop.PumpUntilIdle();
  EXPECT_EQ(At(&host, 80, 80), kBlue);
  EXPECT_EQ(At(&host, 20, 20), kGreen);

  // Without the style a window draws over its siblings.
  low->ModifyStyle(WS_CLIPSIBLINGS, 0);
  low->Invalidate();
  desktop.PumpUntilIdle();
  EXPECT_EQ(At(&host, 80, 80), kGreen);
  (void)top;
}

TEST_F(UiPaintTest, WindowRegionLimitsPaintingAndShowsTheParentOutside) {
  RecordingWnd* round = Child("round", kGreen, 0, RECT{100, 100, 190, 190});
  CRgn disc;
  disc.CreateEllipticRgn(0, 0, 90, 90);
  round->SetWindowRgn(disc, TRUE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(At(round, 45, 45), kGreen);
  EXPECT_EQ(At(round, 1, 1), kRed);   // the corner belongs to the parent again
  EXPECT_EQ(At(round, 88, 88), kRed);

  // A DC of the window is clipped the same way.
  CDC* dc = round->GetDC();
  RECT all{0, 0, 90, 90};
  dc->FillSolidRect(&all, kBlue);
  round->ReleaseDC(dc);
  EXPECT_EQ(At(round, 45, 45), kBlue);
  EXPECT_EQ(At(round, 1, 1), kRed);
}

TEST_F(UiPaintTest, TopLevelWindowsShowInZOrder) {
  RecordingWnd front("front", &log);
  front.paints = true;
  front.color = kBlue;
  ASSERT_TRUE(front.Make(WS_POPUP | WS_VISIBLE, RECT{300, 200, 500, 400}, nullptr));
  desktop.PumpUntilIdle();
  EXPECT_EQ(desktop.ScreenPixel(350, 250), kBlue);
  host.Invalidate();
  desktop.PumpUntilIdle();
  EXPECT_EQ(desktop.ScreenPixel(350, 250), kBlue);  // the lower window's paint stays beneath

  host.SetWindowPos(HwndTop(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(desktop.ScreenPixel(350, 250), kRed);

  // Moving a window away uncovers the desktop behind it.
  front.MoveWindow(600, 440, 20, 20);
  desktop.PumpUntilIdle();
  EXPECT_EQ(desktop.ScreenPixel(450, 350), GetSysColor(COLOR_DESKTOP));
}

TEST_F(UiPaintTest, EraseUsesTheClassBackgroundUnlessTheWindowTakesIt) {
  RecordingWnd plain("plain", &log);  // no paint handler: default paint and erase
  ASSERT_TRUE(plain.Make(WS_CHILD | WS_VISIBLE, RECT{200, 10, 260, 60}, &host, 0, "#32770"));
  desktop.PumpUntilIdle();
  EXPECT_EQ(At(&plain, 5, 5), GetSysColor(COLOR_BTNFACE));

  RecordingWnd* keeps = Child("keeps", kGreen, 0, RECT{10, 10, 60, 60});
  desktop.PumpUntilIdle();
  keeps->paints = false;  // its content now stays as drawn
  keeps->onMessage = nullptr;
  log.Clear();
  keeps->Invalidate(FALSE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Count("keeps", WM_ERASEBKGND), 0);
  EXPECT_EQ(At(keeps, 5, 5), kGreen);
  keeps->Invalidate(TRUE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(log.Count("keeps", WM_ERASEBKGND), 1);
  EXPECT_EQ(At(keeps, 5, 5), RGB(255, 255, 255));  // the plain window class is white
}

TEST_F(UiPaintTest, FramedWindowPaintsItsFrameAroundTheClientArea) {
  RecordingWnd dialog("dialog", &log);
  dialog.paints = true;
  dialog.color = kGreen;
  ASSERT_TRUE(dialog.Make(WS_POPUP | WS_VISIBLE | WS_CAPTION, RECT{450, 20, 610, 140}, nullptr));
  desktop.PumpUntilIdle();
  RECT client;
  dialog.GetClientRect(&client);
  EXPECT_EQ(client, (RECT{0, 0, 154, 94}));  // 3-pixel frame, 20-pixel caption
  EXPECT_EQ(At(&dialog, 0, 0), kGreen);
  EXPECT_EQ(desktop.ScreenPixel(600, 30), RGB(0, 84, 153));   // caption, beyond its text
  EXPECT_EQ(desktop.ScreenPixel(450, 100), RGB(100, 100, 100));  // outer border
  EXPECT_EQ(log.Count("dialog", WM_NCPAINT), 1);
}

// The columns of a window's caption bar that hold text pixels (bright on
// the caption's blue), as an interval of screen x; empty without any.
struct Columns {
  int first = 0;
  int last = -1;  // inclusive
  bool empty() const { return last < first; }
};
// `top` is the highest text row of the caption, counted in the bar, among
// screen columns [from, to); 20 without any.
Columns CaptionText(const Desktop& desktop, const CWnd& wnd, int from = INT_MIN, int to = INT_MAX, int* top = nullptr) {
  RECT r;
  wnd.GetWindowRect(&r);
  Columns c{r.right, r.left - 1};
  if (top) *top = 20;
  for (int y = r.top + 3; y < r.top + 23; ++y) {
    for (int x = std::max<int>(r.left + 3, from); x < std::min<int>(r.right - 3, to); ++x) {
      if (GetGValue(desktop.ScreenPixel(x, y)) < 160) continue;
      c.first = std::min(c.first, x);
      c.last = std::max(c.last, x);
      if (top) *top = std::min(*top, y - r.top - 3);
    }
  }
  return c;
}

TEST_F(UiPaintTest, TheCaptionShowsTheWindowsTextFromItsReadingSide) {
  // Windows 200 pixels wide: the caption bar is x 3..196 of the window.
  struct Case {
    const char* name;
    DWORD exStyle;
    const char* text;
    bool fromRight;
    bool fills;  // cut short at the far margin
  };
  const Case cases[] = {
      {"plain", 0, "Setup", false, false},
      {"mirrored", WS_EX_LAYOUTRTL, "Setup", true, false},
      {"long", 0, "A caption far too long for a window only two hundred pixels wide", false, true},
      {"long mirrored", WS_EX_LAYOUTRTL, "A caption far too long for a window only two hundred pixels wide", true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWnd w(c.text, &log);
    w.paints = true;
    w.color = kGreen;
    ASSERT_TRUE(w.Make(WS_POPUP | WS_VISIBLE | WS_CAPTION, RECT{420, 200, 620, 300}, nullptr, c.exStyle));
    desktop.PumpUntilIdle();
    const Columns text = CaptionText(desktop, w);
    ASSERT_FALSE(text.empty());
    // White glyphs, a few pixels in from the side the text starts at, never
    // over the frame.
    EXPECT_GE(text.first, 420 + 3 + 4);
    EXPECT_LE(text.last, 620 - 3 - 5);
    if (c.fromRight) {
      EXPECT_GE(text.last, 620 - 3 - 10);
    } else {
      EXPECT_LE(text.first, 420 + 3 + 8);
    }
    const int width = text.last - text.first + 1;
    if (c.fills) {
      EXPECT_GE(width, 194 - 2 * 5 - 12);
      // Where the reading ends, an ellipsis: dots low in the bar, no cut glyph.
      int top = 0;
      if (c.fromRight) {
        CaptionText(desktop, w, text.first, text.first + 8, &top);
      } else {
        CaptionText(desktop, w, text.last - 7, text.last + 1, &top);
      }
      EXPECT_GE(top, 11);
    } else {
      EXPECT_LT(width, 60);
    }
    w.DestroyWindow();
  }
}

TEST_F(UiPaintTest, ANewCaptionTextShowsAtOnce) {
  RecordingWnd w("", &log);
  w.paints = true;
  w.color = kGreen;
  ASSERT_TRUE(w.Make(WS_POPUP | WS_VISIBLE | WS_CAPTION, RECT{420, 200, 620, 300}, nullptr));
  desktop.PumpUntilIdle();
  EXPECT_TRUE(CaptionText(desktop, w).empty());
  w.SetWindowText("Camera");
  EXPECT_FALSE(CaptionText(desktop, w).empty());
  w.SetWindowText("");
  EXPECT_TRUE(CaptionText(desktop, w).empty());
}

TEST_F(UiPaintTest, SnapshotOfAWindowIsWhatTheScreenShows) {
  Child("child", kGreen, 0, RECT{10, 10, 60, 60});
  desktop.PumpUntilIdle();
  Surface shot = desktop.CaptureClient(&host);
  ASSERT_EQ(shot.width(), 400);
  ASSERT_EQ(shot.height(), 300);
  EXPECT_EQ(ColorrefFromXrgb(shot.Pixel(0, 0)), kRed);
  EXPECT_EQ(ColorrefFromXrgb(shot.Pixel(10, 10)), kGreen);
}

}  // namespace
