// Right-to-left layout: mirrored windows (WS_EX_LAYOUTRTL) place their
// children, draw and hear the pointer from their right edge; controls with
// WS_EX_RTLREADING read and align their text from the right. Checked on
// the screen through the desktop driver.
//
// Index: fixture - placement and coordinates - drawing and the pointer -
// a mirrored dialog - reading order in the controls.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/api/Vfw.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/ui/ResourceTable.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CDialog.h"
#include "resources/ModuleResources.h"
#include "tests/support/RecordingWnd.h"

extern const unsigned char rzTestResources[];
extern const std::size_t rzTestResources_size;

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The box around the dark (text) pixels of a picture, leaving out columns
// at either side (a combo box's arrow); empty without any.
RECT DarkBox(const Surface& s, int skipLeft = 0, int skipRight = 0) {
  RECT box{s.width(), s.height(), 0, 0};
  for (int y = 0; y < s.height(); ++y) {
    for (int x = skipLeft; x < s.width() - skipRight; ++x) {
      const std::uint32_t p = s.Pixel(x, y);
      if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
    }
  }
  if (box.right <= box.left) box = RECT{0, 0, 0, 0};
  return box;
}

class UiMirrorTest : public ::testing::Test {
 protected:
  Desktop desktop{800, 600};
  MessageLog log;
  // A mirrored top-level window without a frame: its client area is
  // (100, 50) - (500, 350) on the screen.
  RecordingWnd mirrored{"mirrored", &log};

  void SetUp() override {
    HMODULE module = ModuleResources::Handle();
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(RegisterResourceFile(rzTestResources, rzTestResources_size), module);
    mirrored.paints = true;
    mirrored.color = RGB(255, 255, 255);
    ASSERT_TRUE(mirrored.Make(WS_POPUP | WS_VISIBLE, RECT{100, 50, 500, 350}, nullptr, WS_EX_LAYOUTRTL));
    desktop.PumpUntilIdle();
  }

  DWORD ExStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)); }
};

// ---- placement and coordinates ------------------------------------------------------

TEST_F(UiMirrorTest, ChildrenArePlacedFromTheRightEdgeAndInheritTheLayout) {
  RecordingWnd child{"child", &log};
  ASSERT_TRUE(child.Make(WS_CHILD | WS_VISIBLE, RECT{10, 20, 60, 50}, &mirrored));
  RECT r;
  child.GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{440, 70, 490, 100}));  // 10 in from the right edge at 500
  EXPECT_TRUE(ExStyle(child.m_hWnd) & WS_EX_LAYOUTRTL);

  // Moving keeps the coordinates the parent's: x still counts from the
  // right, and the move reports where it went in them.
  LPARAM moved = -1;
  child.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_MOVE) moved = lParam;
  };
  child.MoveWindow(4, 0, 50, 30);
  child.GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{446, 50, 496, 80}));
  EXPECT_EQ(moved, MAKELPARAM(4, 0));

  // A window that is no child, and the child of a parent that keeps its
  // layout to itself, are laid out left to right.
  RecordingWnd owned{"owned", &log};
  ASSERT_TRUE(owned.Make(WS_POPUP, RECT{0, 0, 10, 10}, &mirrored));
  EXPECT_FALSE(ExStyle(owned.m_hWnd) & WS_EX_LAYOUTRTL);
  RecordingWnd keeper{"keeper", &log};
  ASSERT_TRUE(keeper.Make(WS_POPUP, RECT{0, 0, 100, 100}, nullptr, WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT));
  RecordingWnd plainChild{"plain", &log};
  ASSERT_TRUE(plainChild.Make(WS_CHILD, RECT{0, 0, 10, 10}, &keeper));
  EXPECT_FALSE(ExStyle(plainChild.m_hWnd) & WS_EX_LAYOUTRTL);
}

TEST_F(UiMirrorTest, ClientPointsAndRectanglesMapAcrossTheMirror) {
  RecordingWnd child{"child", &log};
  ASSERT_TRUE(child.Make(WS_CHILD | WS_VISIBLE, RECT{10, 20, 60, 50}, &mirrored));
  RecordingWnd plain{"plain", &log};
  ASSERT_TRUE(plain.Make(WS_POPUP | WS_VISIBLE, RECT{600, 0, 700, 100}, nullptr));

  POINT p{0, 0};
  mirrored.ClientToScreen(&p);
  EXPECT_EQ(p, (POINT{500, 50}));  // the origin is the right edge
  p = POINT{30, 5};
  mirrored.ClientToScreen(&p);
  EXPECT_EQ(p, (POINT{470, 55}));
  mirrored.ScreenToClient(&p);
  EXPECT_EQ(p, (POINT{30, 5}));

  struct Case {
    const char* what;
    HWND from;
    HWND to;
    RECT in;
    RECT out;
    int dx;  // the low word of the result
    int dy;
  };
  const Case cases[] = {
      // Both mirrored: a plain shift, no swap.
      {"child to parent", child.m_hWnd, mirrored.m_hWnd, {0, 0, 50, 30}, {10, 20, 60, 50}, 10, 20},
      // One side mirrored: reflected, with left and right traded back.
      {"parent to screen", mirrored.m_hWnd, nullptr, {10, 20, 60, 50}, {440, 70, 490, 100}, -500, 50},
      {"screen to parent", nullptr, mirrored.m_hWnd, {440, 70, 490, 100}, {10, 20, 60, 50}, -500, -50},
      {"child to plain", child.m_hWnd, plain.m_hWnd, {0, 0, 50, 30}, {-160, 70, -110, 100}, 110, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RECT r = c.in;
    const int result = MapWindowPoints(c.from, c.to, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r, c.out);
    EXPECT_EQ(static_cast<short>(result & 0xFFFF), c.dx);
    EXPECT_EQ(static_cast<short>((result >> 16) & 0xFFFF), c.dy);
  }
  // A window region counts from the upper-right corner: a region over the
  // first 50 columns keeps the right end of the window.
  HRGN region = CreateRectRgn(0, 0, 50, 300);
  ASSERT_TRUE(SetWindowRgn(mirrored.m_hWnd, region, TRUE));
  EXPECT_EQ(WindowFromPoint(POINT{480, 100}), mirrored.m_hWnd);
  EXPECT_NE(WindowFromPoint(POINT{120, 100}), mirrored.m_hWnd);
  SetWindowRgn(mirrored.m_hWnd, nullptr, TRUE);
  EXPECT_EQ(WindowFromPoint(POINT{120, 100}), mirrored.m_hWnd);

  // A single point is never swapped with anything.
  POINT one{10, 20};
  MapWindowPoints(mirrored.m_hWnd, nullptr, &one, 1);
  EXPECT_EQ(one, (POINT{490, 70}));
  // GetWindowRect stays in screen coordinates, left to right.
  RECT wr;
  mirrored.GetWindowRect(&wr);
  EXPECT_EQ(wr, (RECT{100, 50, 500, 350}));
}

// ---- drawing and the pointer ---------------------------------------------------------------

TEST_F(UiMirrorTest, DrawingStartsAtTheRightEdgeAndTextKeepsItsGlyphs) {
  HDC dc = GetDC(mirrored.m_hWnd);
  ASSERT_NE(dc, nullptr);
  RECT band{0, 0, 10, 300};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(dc, &band, red);
  DeleteObject(red);
  SetPixel(dc, 20, 5, kBlue);
  EXPECT_EQ(GetPixel(dc, 20, 5), kBlue);
  TextOutA(dc, 30, 100, "Tag", 3);
  SIZE extent{};
  GetTextExtentPoint32A(dc, "Tag", 3, &extent);
  ReleaseDC(mirrored.m_hWnd, dc);

  EXPECT_EQ(desktop.ScreenPixel(499, 60), kRed);  // logical 0 is the last column
  EXPECT_EQ(desktop.ScreenPixel(490, 60), kRed);
  EXPECT_NE(desktop.ScreenPixel(489, 60), kRed);
  EXPECT_NE(desktop.ScreenPixel(100, 60), kRed);
  EXPECT_EQ(desktop.ScreenPixel(479, 55), kBlue);  // pixel 20 lies at 499 - 20
  EXPECT_EQ(desktop.WindowPixel(&mirrored, 20, 5), kBlue);

  // The same text in a plain window: the mirrored one shows the very same
  // picture, only its box starts 30 pixels in from the right.
  RecordingWnd plain{"plain", &log};
  plain.paints = true;
  plain.color = RGB(255, 255, 255);
  ASSERT_TRUE(plain.Make(WS_POPUP | WS_VISIBLE, RECT{100, 400, 500, 500}, nullptr));
  desktop.PumpUntilIdle();
  HDC pdc = GetDC(plain.m_hWnd);
  TextOutA(pdc, 30, 10, "Tag", 3);
  ReleaseDC(plain.m_hWnd, pdc);
  int differing = 0, inked = 0;
  for (int y = 0; y < extent.cy; ++y) {
    for (int x = 0; x < extent.cx; ++x) {
      const COLORREF want = desktop.ScreenPixel(100 + 30 + x, 400 + 10 + y);
      const COLORREF got = desktop.ScreenPixel(500 - 30 - extent.cx + x, 50 + 100 + y);
      if (want != RGB(255, 255, 255)) ++inked;
      if (want != got) ++differing;
    }
  }
  EXPECT_GT(inked, 10);
  EXPECT_EQ(differing, 0);
}

TEST_F(UiMirrorTest, BlocksFromAPlainContextAreReflectedAndClipsAreMirrored) {
  HDC screen = GetDC(mirrored.m_hWnd);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 1);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetPixel(memory, 0, 0, kRed);
  SetPixel(memory, 1, 0, kBlue);
  ASSERT_TRUE(BitBlt(screen, 0, 0, 2, 1, memory, 0, 0, SRCCOPY));
  // Logical pixel 0 keeps the first source pixel: on the screen, read left
  // to right, the picture is reflected.
  EXPECT_EQ(GetPixel(screen, 0, 0), kRed);
  EXPECT_EQ(desktop.ScreenPixel(499, 50), kRed);
  EXPECT_EQ(desktop.ScreenPixel(498, 50), kBlue);
  EXPECT_EQ(GetLayout(screen), LAYOUT_RTL);
  // Asked to keep the picture's orientation, the context copies it as it is.
  EXPECT_EQ(SetLayout(screen, LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED), LAYOUT_RTL);
  ASSERT_TRUE(BitBlt(screen, 0, 1, 2, 1, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(desktop.ScreenPixel(498, 51), kRed);
  EXPECT_EQ(desktop.ScreenPixel(499, 51), kBlue);
  SetLayout(screen, LAYOUT_RTL);
  // A mirrored memory context mirrors about its bitmap: two mirrored
  // contexts pass the picture on unreflected.
  EXPECT_EQ(SetLayout(memory, LAYOUT_RTL), 0u);
  EXPECT_EQ(GetPixel(memory, 0, 0), kBlue);
  ASSERT_TRUE(BitBlt(screen, 0, 2, 2, 1, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(desktop.ScreenPixel(499, 52), kBlue);
  EXPECT_EQ(desktop.ScreenPixel(498, 52), kRed);
  EXPECT_EQ(SetLayout(memory, 0x10), GDI_ERROR);
  SetLayout(memory, 0);

  // A clip rectangle in logical units is mirrored with everything else.
  IntersectClipRect(screen, 0, 10, 5, 20);
  RECT box;
  EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 10, 5, 20}));
  RECT all{0, 0, 400, 300};
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillRect(screen, &all, blue);
  DeleteObject(blue);
  EXPECT_EQ(desktop.ScreenPixel(495, 65), kBlue);
  EXPECT_NE(desktop.ScreenPixel(494, 65), kBlue);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(mirrored.m_hWnd, screen);
}

TEST_F(UiMirrorTest, VideoDrawnIntoAMirroredContextIsReflectedLikeABitmap) {
  // Two pixels, red then blue, bottom-up 24-bit rows padded to 4 bytes.
  unsigned char bits[8] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 1;
  header.biPlanes = 1;
  header.biBitCount = 24;
  HDRAWDIB dib = DrawDibOpen();
  HDC dc = GetDC(mirrored.m_hWnd);
  ASSERT_TRUE(DrawDibDraw(dib, dc, 0, 0, 4, 1, &header, bits, 0, 0, 2, 1, 0));
  // Logical 0 and 1 show the first pixel: from the right edge, read
  // leftwards, the picture runs as it does in a plain window.
  EXPECT_EQ(desktop.ScreenPixel(499, 50), kRed);
  EXPECT_EQ(desktop.ScreenPixel(498, 50), kRed);
  EXPECT_EQ(desktop.ScreenPixel(497, 50), kBlue);
  EXPECT_EQ(desktop.ScreenPixel(496, 50), kBlue);
  EXPECT_NE(desktop.ScreenPixel(495, 50), kBlue);
  // Cut by the left edge, the part shown is still the picture's start.
  ASSERT_TRUE(DrawDibDraw(dib, dc, 398, 2, 4, 1, &header, bits, 0, 0, 2, 1, 0));
  EXPECT_EQ(desktop.ScreenPixel(100, 52), kRed);
  EXPECT_EQ(desktop.ScreenPixel(101, 52), kRed);
  // Kept in its orientation, the same call only places it.
  SetLayout(dc, LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
  ASSERT_TRUE(DrawDibDraw(dib, dc, 0, 1, 4, 1, &header, bits, 0, 0, 2, 1, 0));
  EXPECT_EQ(desktop.ScreenPixel(496, 51), kRed);
  EXPECT_EQ(desktop.ScreenPixel(499, 51), kBlue);
  ReleaseDC(mirrored.m_hWnd, dc);
  DrawDibClose(dib);
}

TEST_F(UiMirrorTest, PointerAndInvalidationUseTheMirroredClientCoordinates) {
  POINT heard{-1, -1};
  mirrored.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) heard = POINT{static_cast<short>(lParam & 0xFFFF), static_cast<short>(lParam >> 16)};
  };
  desktop.Click(POINT{499, 50});
  EXPECT_EQ(heard, (POINT{0, 0}));  // the rightmost pixel is client x 0
  desktop.Click(Desktop::ScreenPoint(&mirrored, 30, 7));
  EXPECT_EQ(heard, (POINT{30, 7}));

  // An invalidated corner at logical 0 reaches a child placed there, and a
  // rectangle far from it does not.
  RecordingWnd child{"child", &log};
  ASSERT_TRUE(child.Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 20, 20}, &mirrored));
  desktop.PumpUntilIdle();
  RECT update;
  RECT farAway{300, 0, 305, 5};
  mirrored.InvalidateRect(&farAway, FALSE);
  EXPECT_FALSE(GetUpdateRect(child.m_hWnd, &update, FALSE));
  EXPECT_TRUE(GetUpdateRect(mirrored.m_hWnd, &update, FALSE));
  EXPECT_EQ(update, farAway);  // reported back in the program's own units
  RECT corner{0, 0, 5, 5};
  mirrored.InvalidateRect(&corner, FALSE);
  EXPECT_TRUE(GetUpdateRect(child.m_hWnd, &update, FALSE));
  EXPECT_EQ(update, corner);
}

// ---- a mirrored dialog --------------------------------------------------------------------

TEST_F(UiMirrorTest, DialogFromAMirroredTemplateLaysOutItsControlsFromTheRight) {
  CDialog dialog(911, nullptr);
  ASSERT_TRUE(dialog.Create(911, nullptr, ModuleResources::Handle()));
  dialog.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendDlgItemMessageA(dialog.m_hWnd, 20, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  SendDlgItemMessageA(dialog.m_hWnd, 21, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("pick"));
  SendDlgItemMessageA(dialog.m_hWnd, 21, CB_SETCURSEL, 0, 0);
  dialog.ShowWindow(SW_SHOW);
  desktop.PumpUntilIdle();
  EXPECT_TRUE(dialog.GetExStyle() & WS_EX_LAYOUTRTL);
  desktop.SaveWindowPng(&dialog, RZ_BINARY_DIR "/mirrored-dialog.png");

  RECT client;
  dialog.GetClientRect(&client);
  POINT clientRight{0, 0};
  dialog.ClientToScreen(&clientRight);
  RECT templ{5, 6, 45, 16};  // the static, in dialog units
  dialog.MapDialogRect(&templ);
  for (int id : {10, 11, 12, 20, 21, 1}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(GetWindowLongPtrA(GetDlgItem(dialog.m_hWnd, id), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  }
  RECT r;
  GetWindowRect(GetDlgItem(dialog.m_hWnd, 10), &r);
  EXPECT_EQ(r.right, clientRight.x - templ.left);
  EXPECT_EQ(r.right - r.left, templ.right - templ.left);

  // Each control's text starts from its right: the dark pixels lie in the
  // right part of the static, the check box's label and the list's row.
  struct Case {
    int id;
    const char* what;
    int skipLeft;  // the combo box's arrow, on the left in a mirrored box
  };
  for (const Case& c : {Case{10, "static", 0}, Case{12, "check box", 0}, Case{20, "list box", 0},
                        Case{21, "combo box", 20}, Case{11, "edit box", 0}}) {
    SCOPED_TRACE(c.what);
    CWnd* item = dialog.GetDlgItem(c.id);
    Surface shot = desktop.CaptureClient(item);
    RECT ink = DarkBox(shot, c.skipLeft);
    ASSERT_GT(ink.right, ink.left);
    EXPECT_GT(ink.left, shot.width() / 3) << "ink " << ink.left << ".." << ink.right << " of " << shot.width();
  }
  // The check box's box sits at its right end, its white inside there.
  Surface check = desktop.CaptureClient(dialog.GetDlgItem(12));
  const int middle = check.height() / 2;
  EXPECT_EQ(ColorrefFromXrgb(check.Pixel(check.width() - 7, middle)), RGB(255, 255, 255));
  EXPECT_NE(ColorrefFromXrgb(check.Pixel(6, middle)), RGB(255, 255, 255));
  dialog.DestroyWindow();
}

// ---- reading order in the controls ------------------------------------------------------------

TEST_F(UiMirrorTest, RightToLeftReadingAlignsTextRightInPlainControls) {
  RecordingWnd host{"host", &log};
  host.paints = true;
  host.color = RGB(240, 240, 240);
  ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE, RECT{0, 300, 800, 600}, nullptr));
  struct Case {
    const char* className;
    DWORD style;
    const char* text;
    UINT add;  // a message that gives the control its one item, or 0
    UINT select;
    int skipRight;  // the combo box's arrow, which stays on the right
  };
  const Case cases[] = {
      {"Static", SS_LEFT, "Name", 0, 0, 0},
      {"Edit", ES_AUTOHSCROLL, "abc", 0, 0, 0},
      {"ListBox", 0, "", LB_ADDSTRING, 0, 0},
      {"ComboBox", CBS_DROPDOWNLIST, "", CB_ADDSTRING, CB_SETCURSEL, 30},
  };
  int y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    for (DWORD ex : {DWORD{0}, WS_EX_RTLREADING}) {
      HWND control = CreateWindowExA(ex, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, 10, y, 160, 24,
                                     host.m_hWnd, nullptr, nullptr, nullptr);
      ASSERT_NE(control, nullptr);
      y += 30;
      if (c.add) SendMessageA(control, c.add, 0, reinterpret_cast<LPARAM>("item"));
      if (c.select) SendMessageA(control, c.select, 0, 0);
      InvalidateRect(control, nullptr, TRUE);
      desktop.PumpUntilIdle();
      CWnd wrapper;
      wrapper.m_hWnd = control;
      Surface shot = desktop.CaptureClient(&wrapper);
      wrapper.m_hWnd = nullptr;
      RECT ink = DarkBox(shot, 0, c.skipRight);
      ASSERT_GT(ink.right, ink.left);
      if (ex) {
        EXPECT_GT(ink.left, 80) << "right to left";
      } else {
        EXPECT_LT(ink.right, 80) << "left to right";
      }
      DestroyWindow(control);
    }
  }
}

TEST_F(UiMirrorTest, RightToLeftReadingPutsATrailingColonFirst) {
  // Read right to left, "ab:" shows as ":ab": the same picture as ":ab"
  // set against the right edge and read left to right.
  RecordingWnd host{"host", &log};
  ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE, RECT{0, 400, 400, 500}, nullptr));
  struct Case {
    const char* className;
    DWORD rightAligned;  // the style that sets a left-to-right text against the right edge
  };
  for (const Case& c : {Case{"Static", SS_RIGHT}, Case{"Edit", ES_RIGHT}}) {
    SCOPED_TRACE(c.className);
    HWND rtl = CreateWindowExA(WS_EX_RTLREADING, c.className, "ab:", WS_CHILD | WS_VISIBLE, 10, 10, 160, 24,
                               host.m_hWnd, nullptr, nullptr, nullptr);
    HWND ltr = CreateWindowExA(0, c.className, ":ab", WS_CHILD | WS_VISIBLE | c.rightAligned, 200, 10, 160, 24,
                               host.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_TRUE(rtl && ltr);
    desktop.PumpUntilIdle();
    CWnd a, b;
    a.m_hWnd = rtl;
    b.m_hWnd = ltr;
    const Surface shownRtl = desktop.CaptureClient(&a);
    const Surface shownLtr = desktop.CaptureClient(&b);
    a.m_hWnd = b.m_hWnd = nullptr;
    ASSERT_GT(DarkBox(shownRtl).right, 0);
    int differing = 0;
    for (int y = 0; y < shownRtl.height(); ++y) {
      for (int x = 0; x < shownRtl.width(); ++x) differing += shownRtl.Pixel(x, y) != shownLtr.Pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    DestroyWindow(rtl);
    DestroyWindow(ltr);
  }
}

}  // namespace
