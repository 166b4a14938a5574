// Dialogs from resource templates, the modal loop, message boxes, cursor
// resources and tooltips, through the desktop driver.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/testing/Desktop.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CToolTipCtrl.h"
#include "platform/headless/ui/Cursor.h"
#include "platform/headless/ui/ResourceTable.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "resources/ModuleResources.h"
#include "resources/ResourceIds.h"
#include "tests/support/RecordingWnd.h"

// Runs dialogs, message boxes, cursors and tooltips against a simulated desktop, where the test
// itself moves the pointer, answers modal windows and advances the clock. The fixture registers
// the embedded resources and makes a host window that serves as parent or owner. Windows under
// test write their messages to one shared log, so a test can check order and counts across
// windows, and clears the log to cut off earlier traffic. Modal tests must install their script or
// frame callback before DoModal, because that call returns only after the dialog has ended.
// Tooltip tests set the text, move the pointer over the owner and then let the delay run out.
extern const unsigned char rzTestResources[];
extern const std::size_t rzTestResources_size;

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

// A dialog that records its messages and runs a step in its initialisation.
class TestDialog : public CDialog {
 public:
  // The log is borrowed and must outlive the dialog. Modal tests pass the template id and owner
  // here for DoModal; the modeless ones leave the defaults and name both in Create.
  TestDialog(MessageLog* log, UINT id = 0, CWnd* parent = nullptr) : CDialog(id, parent), log_(log) {}
  std::function<void(TestDialog&)> onInit;

  // Logging comes before dispatch, so a message raised while another is being handled is listed
  // after the one that caused it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    log_->Add(rztest::LoggedMessage{"dialog", message, wParam, lParam});
    return CDialog::WindowProc(message, wParam, lParam);
  }
  // The base class initialises first, so onInit works on a dialog that is already set up and may
  // move or even end it.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (onInit) onInit(*this);
    return TRUE;
  }

 private:
  MessageLog* log_;
};


class UiDialogTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the desktop, declared first, outlives the log and
  // the host window. The log in turn must precede the host, which takes its address.
  Desktop desktop{1024, 768};
  MessageLog log;
  RecordingWnd host{"host", &log};
  HMODULE module = nullptr;

  void SetUp() override {
    module = ModuleResources::Handle();
    ASSERT_NE(module, nullptr);
    // The modal test template 900 is in this program's own resources.
    ASSERT_EQ(RegisterResourceFile(rzTestResources, rzTestResources_size), module);  // one program, one module
    // Popup style without a parent puts the host's origin at the screen's origin, which keeps the
    // coordinates in the tests easy to follow.
    ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr));
  }
};

TEST_F(UiDialogTest, ViewTemplateMakesAChildInShellFontUnits) {
  const DialogTemplate* t = FindDialogTemplate(module, IDD_RZ_VIEW);
  ASSERT_NE(t, nullptr);
  TestDialog view(&log);
  ASSERT_TRUE(view.Create(IDD_RZ_VIEW, &host, module));
  // WS_CAPTION is in the mask but not in the expected value, so the test also fails if the view
  // gets a title bar.
  EXPECT_EQ(view.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION),
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  EXPECT_EQ(view.GetParent(), &host);
  EXPECT_EQ(view.GetBaseUnits().cx, 6);
  EXPECT_EQ(view.GetBaseUnits().cy, 13);
  RECT r;
  view.GetClientRect(&r);
  // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
  // base height: 292 * 6 / 4 = 438 and 176 * 13 / 8 = 286.
  EXPECT_EQ(r, (RECT{0, 0, 438, 286}));  // 292 x 176 dialog units
  // The units are the template's font measured as Windows measures it: the
  // 52 letters' average width, rounded, and the line height.
  HDC dc = CreateCompatibleDC(nullptr);
  // A negative height asks for character height rather than cell height; 8 points at 96 dpi are 8
  // * 96 / 72 = 10.67, rounded to 11 pixels.
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, t->fontName);
  SelectObject(dc, font);
  SIZE letters{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc, &tm));
  // The context goes first because a font must not be deleted while it is still selected into one.
  DeleteDC(dc);
  DeleteObject(font);
  EXPECT_STREQ(t->fontName, "MS Shell Dlg");
  EXPECT_EQ(t->fontPointSize, 8);
  // Dividing by 26 gives twice the average width, and adding 1 before halving rounds to the
  // nearest pixel. A total of 286 to 337 pixels gives 11 or 12, and both end as 6.
  EXPECT_EQ(view.GetBaseUnits().cx, (letters.cx / 26 + 1) / 2);
  EXPECT_EQ(view.GetBaseUnits().cy, tm.tmHeight);
  EXPECT_TRUE(view.GetChildren().empty());
  EXPECT_EQ(view.GetClassName(), "#32770");
}

TEST_F(UiDialogTest, InitialisationComesBeforeShowingAndSeesItsOwnMoves) {
  TestDialog view(&log);
  int sizeDuringInit = 0;
  view.onInit = [&](TestDialog& d) {
    // WM_INITDIALOG was logged before this step ran, so clearing here removes it and leaves just
    // what the move and the later showing add.
    log.Clear();
    d.MoveWindow(10, 10, 320, 240, TRUE);
    sizeDuringInit = log.Count("dialog", WM_SIZE);
  };
  ASSERT_TRUE(view.Create(IDD_RZ_VIEW, &host, module));
  EXPECT_EQ(sizeDuringInit, 1);  // the size change reaches the handler at once
  std::vector<std::string> order = log.Names({WM_INITDIALOG, WM_SHOWWINDOW});
  EXPECT_EQ(order, (std::vector<std::string>{"dialog:WM_SHOWWINDOW"}));
  log.Clear();
  // This dialog has no onInit step to clear the log, so the whole sequence from creation to
  // showing stays visible.
  TestDialog second(&log);
  ASSERT_TRUE(second.Create(IDD_RZ_VIEW, &host, module));
  EXPECT_EQ(log.Names({WM_CREATE, WM_INITDIALOG, WM_SHOWWINDOW}),
            (std::vector<std::string>{"dialog:WM_CREATE", "dialog:WM_INITDIALOG", "dialog:WM_SHOWWINDOW"}));
  EXPECT_TRUE(second.IsWindowVisible());
}

TEST_F(UiDialogTest, UnknownTemplateMakesNoWindow) {
  TestDialog none(&log);
  EXPECT_FALSE(none.Create(4711, &host, module));
  EXPECT_EQ(none.m_hWnd, nullptr);
  TestDialog modal(&log, 4711, &host);
  // A failed start returns -1, which cannot be mistaken for a button id such as IDOK or IDCANCEL.
  EXPECT_EQ(modal.DoModal(), -1);
}

TEST_F(UiDialogTest, ModalLoopRunsUntilEndDialogWithItsOwnerDisabled) {
  TestDialog ask(&log, 900, &host);
  bool ownerDisabled = false;
  std::string caption;
  // The script runs while the dialog is up, the one time the disabled owner can be observed. Its
  // command is posted, not sent, so the modal loop itself has to fetch and dispatch it. The low
  // word carries the button id and the high word 0 is the click notification.
  desktop.OnNextModal([&](CDialog& d) {
    ownerDisabled = !host.IsWindowEnabled();
    caption = d.GetWindowText();
    // A person presses OK: the button's command reaches the dialog.
    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  });
  EXPECT_EQ(ask.DoModal(), IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_EQ(caption, "Ask");
  EXPECT_TRUE(host.IsWindowEnabled());
  EXPECT_EQ(ask.m_hWnd, nullptr);
  ASSERT_EQ(desktop.Dialogs().size(), 1u);
  EXPECT_EQ(desktop.Dialogs()[0].templateId, 900u);
  EXPECT_TRUE(desktop.Dialogs()[0].answered);
}

TEST_F(UiDialogTest, ModalDialogGivesTheFocusBackToWhereItWas) {
  host.SetFocus();
  TestDialog ask(&log, 900, &host);
  HWND focusInside = nullptr;
  desktop.OnNextModal([&](CDialog& d) {
    focusInside = GetFocus();
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(ask.DoModal(), IDOK);
  EXPECT_NE(focusInside, host.m_hWnd);  // the dialog had it meanwhile
  EXPECT_EQ(GetFocus(), host.m_hWnd);
}

// EndDialog during WM_INITDIALOG: the dialog goes before it is shown and
// before the focus is set, and its result is returned.
TEST_F(UiDialogTest, DialogEndedInItsInitialisationIsNeverShownNorFocused) {
  host.SetFocus();
  TestDialog ask(&log, 900, &host);
  // 7 is neither IDOK nor IDCANCEL, so the result can only pass if it really comes from this call.
  ask.onInit = [](TestDialog& d) { d.EndDialog(7); };
  log.Clear();
  EXPECT_EQ(ask.DoModal(), 7);
  EXPECT_EQ(log.Count("dialog", WM_SHOWWINDOW), 0);
  // Checking the final focus alone would also pass if the focus had left and come back; a count of
  // zero shows that it never left the host.
  EXPECT_EQ(log.Count("host", WM_KILLFOCUS), 0);
  EXPECT_EQ(GetFocus(), host.m_hWnd);
  EXPECT_TRUE(host.IsWindowEnabled());
  EXPECT_TRUE(desktop.Dialogs().empty()) << "nobody was asked to answer it";
}

TEST_F(UiDialogTest, ModalDialogKeepsTheClockAndTimersGoingAndHasItsControls) {
  TestDialog ask(&log, 900, &host);
  int ticks = 0;
  std::vector<int> ids;
  host.onMessage = [&](UINT m, WPARAM, LPARAM) { ticks += m == WM_TIMER; };
  host.SetTimer(1, 33);
  desktop.OnNextModal([&](CDialog& d) {
    for (CWnd* c : d.GetChildren()) ids.push_back(c->GetDlgCtrlID());
    // Three steps of 33 ms make 99 ms, so the 33 ms timer fires at 33, 66 and 99, giving the three
    // ticks expected below.
    desktop.AdvanceInSteps(99, 33);  // the owner's timer still ticks inside the nested loop
    d.EndDialog(42);
  });
  EXPECT_EQ(ask.DoModal(), 42);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(ids, (std::vector<int>{IDOK, IDCANCEL}));
}

TEST_F(UiDialogTest, UnansweredModalDialogIsCancelledAndRecorded) {
  TestDialog ask(&log, 900, &host);
  // With neither a script nor a frame callback installed, the loop ends by itself with IDCANCEL
  // instead of hanging the test.
  EXPECT_EQ(ask.DoModal(), IDCANCEL);
  ASSERT_EQ(desktop.Dialogs().size(), 1u);
  EXPECT_FALSE(desktop.Dialogs()[0].answered);
}

// In a real window a person answers: the loop shows frames until the
// dialog's own controls end it, and no script cancels it meanwhile.
TEST_F(UiDialogTest, ModalDialogOnALiveScreenWaitsForThePerson) {
  TestDialog ask(&log, 900, &host);
  int frames = 0;
  desktop.SetModalFrame([&] {
    ++frames;
    desktop.Advance(16);
    // The command posted in the fifth frame is handled before a sixth begins, which is why the
    // count stays at exactly 5.
    if (frames == 5) ask.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  });
  EXPECT_EQ(ask.DoModal(), IDOK);
  EXPECT_EQ(frames, 5);
  EXPECT_TRUE(desktop.Dialogs().empty()) << "no script was asked";

  // Removing the frame callback brings back scripted mode. The same dialog object is run a second
  // time, so DoModal must leave it reusable.
  desktop.SetModalFrame(nullptr);
  EXPECT_EQ(ask.DoModal(), IDCANCEL) << "scripts again";
}

TEST_F(UiDialogTest, MessageBoxIsAnsweredByScriptAndRecorded) {
  // The prepared answer serves one box only; the second call below already falls back to its
  // default.
  desktop.AnswerNextMessageBox(IDCANCEL);
  EXPECT_EQ(MessageBoxA(host.m_hWnd, "Position already set", "", MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
  EXPECT_EQ(MessageBoxA(host.m_hWnd, "second", "", MB_OK), IDOK);  // unscripted: the default button
  ASSERT_EQ(desktop.MessageBoxes().size(), 2u);
  const ShownMessageBox& first = desktop.MessageBoxes()[0];
  EXPECT_EQ(first.text, "Position already set");
  EXPECT_EQ(first.caption, "");
  EXPECT_EQ(first.type, MB_OKCANCEL | MB_ICONEXCLAMATION);
  EXPECT_EQ(first.owner, host.m_hWnd);
  EXPECT_TRUE(host.IsWindowEnabled());
}

TEST_F(UiDialogTest, CursorResourcesLoadFromTheModuleResources) {
  HCURSOR hand = LoadCursorA(module, MAKEINTRESOURCEA(IDC_RZ_HAND));
  HCURSOR grid = LoadCursorA(module, MAKEINTRESOURCEA(IDC_RZ_GRID_ARROW));
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(grid, nullptr);
  // Loading the same id again must yield the same handle, not a second copy.
  EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCEA(IDC_RZ_HAND)), hand);
  EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCEA(4711)), nullptr);
  // A null module means the system's own cursors, where this program's id does not exist.
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_RZ_HAND)), nullptr);
  const CursorInfo* info = GetCursorInfo(hand);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->width, 32);
  EXPECT_EQ(info->height, 32);
  // Pixels are stored row by row, so the hot spot at x 12, y 1 has index 1 * 32 + 12 = 44; the
  // shift by 24 leaves its alpha byte.
  EXPECT_EQ(info->hotSpot, (POINT{12, 1}));
  // The hot spot lies on the drawn finger tip, not on a transparent pixel.
  EXPECT_NE(info->pixels[1 * 32 + 12] >> 24, 0u);
  EXPECT_EQ(GetCursorInfo(grid)->hotSpot, (POINT{0, 0}));
  EXPECT_NE(GetCursorInfo(grid)->pixels[0] >> 24, 0u);
  SetCursor(grid);
  EXPECT_EQ(desktop.CurrentCursor(), grid);
}

// ---- tooltips -------------------------------------------------------------------------

class TipOwner : public RecordingWnd {
 public:
  using RecordingWnd::RecordingWnd;
  // Not owned. It stays null until the fixture has finished the tooltip, and moves before that are
  // not relayed.
  CToolTipCtrl* tip = nullptr;

 protected:
  // The tooltip learns of pointer moves only through this relay, so the move is packed back into a
  // MSG, with the client coordinates in lParam, before it is recorded.
  void OnMouseMove(UINT flags, POINT p) override {
    if (tip) {
      MSG msg{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y), 0, p};
      tip->RelayEvent(&msg);
    }
    RecordingWnd::OnMouseMove(flags, p);
  }
};

class UiToolTipTest : public UiDialogTest {
 protected:
  TipOwner owner{"owner", &log};
  CToolTipCtrl tip;

  // The base set-up must run first because the owner is a child of the host. The tool starts with
  // an empty text, so each test supplies its own, and the relay is connected last, once the
  // tooltip is ready.
  void SetUp() override {
    UiDialogTest::SetUp();
    ASSERT_TRUE(owner.Make(WS_CHILD | WS_VISIBLE, RECT{100, 100, 400, 300}, &host));
    ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP));
    ASSERT_TRUE(tip.AddTool(&owner, "", nullptr, 0));
    tip.Activate(TRUE);
    tip.SetMaxTipWidth(300);
    owner.tip = &tip;
  }
  // MovePointer takes screen coordinates. The owner sits at 100, 100 in a host at the origin, so
  // In(50, 50) is the screen point 150, 150.
  POINT In(int x, int y) { return Desktop::ScreenPoint(&owner, x, y); }
};

TEST_F(UiToolTipTest, TipShowsTheToolTextAfterTheInitialDelay) {
  tip.UpdateTipText("Module 01, Relay 3, Note: Gate", &owner);
  desktop.MovePointer(In(50, 50));
  // Stopping 1 ms short and then adding it pins the initial delay to exactly 500 ms.
  desktop.Advance(499);
  EXPECT_FALSE(tip.IsTipShown());
  desktop.Advance(1);
  ASSERT_TRUE(tip.IsTipShown());
  EXPECT_EQ(tip.ShownText(), "Module 01, Relay 3, Note: Gate");
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(desktop.WindowPixel(&tip, 2, 2), GetSysColor(COLOR_INFOBK));
  // The tip does not take the pointer from the window beneath it.
  RECT r;
  tip.GetWindowRect(&r);
  log.Clear();
  // The pointer is now over the tip itself, yet the owner must still receive the move.
  desktop.MovePointer(r.left + 2, r.top + 2);
  EXPECT_EQ(log.Count("owner", WM_MOUSEMOVE), 1);
}

TEST_F(UiToolTipTest, TextChangesShowAtOnceAndEmptyTextOrPopHides) {
  tip.UpdateTipText("A", &owner);
  desktop.MovePointer(In(50, 50));
  desktop.Advance(500);
  ASSERT_TRUE(tip.IsTipShown());
  tip.UpdateTipText("line 1\r\nline 2", &owner);
  EXPECT_EQ(tip.ShownText(), "line 1\r\nline 2");
  RECT two;
  tip.GetWindowRect(&two);
  // Two lines of 13 pixels plus a margin of 4 above and 4 below make 34.
  EXPECT_EQ(two.bottom - two.top, 2 * 13 + 8);
  EXPECT_EQ(tip.GetText(&owner), "line 1\r\nline 2");

  tip.UpdateTipText("", &owner);
  EXPECT_FALSE(tip.IsTipShown());
  // A move by one pixel produces a fresh mouse message, and 1000 ms is twice the initial delay, so
  // a tip that could appear would have done so.
  desktop.MovePointer(In(51, 50));
  desktop.Advance(1000);
  EXPECT_FALSE(tip.IsTipShown());  // never with an empty text

  tip.UpdateTipText("B", &owner);
  desktop.MovePointer(In(52, 50));
  desktop.Advance(500);
  ASSERT_TRUE(tip.IsTipShown());
  tip.Pop();
  EXPECT_FALSE(tip.IsTipShown());
  EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(UiToolTipTest, TipGoesAwayByItselfWhenThePointerLeavesOrWaits) {
  tip.UpdateTipText("A", &owner);
  desktop.MovePointer(In(50, 50));
  desktop.Advance(500);
  ASSERT_TRUE(tip.IsTipShown());
  desktop.Advance(5000);  // the auto-pop delay
  EXPECT_FALSE(tip.IsTipShown());

  // After the tip has timed out, a new move starts the initial delay afresh and brings it back.
  desktop.MovePointer(In(60, 50));
  desktop.Advance(500);
  ASSERT_TRUE(tip.IsTipShown());
  desktop.MovePointer(Desktop::ScreenPoint(&host, 10, 10));  // out of the owner: not relayed
  // The owner relays nothing once the pointer has left, so the control has to notice this by
  // itself as time passes.
  desktop.Advance(100);
  EXPECT_FALSE(tip.IsTipShown());
}

TEST_F(UiToolTipTest, InactiveControlShowsNothing) {
  tip.UpdateTipText("A", &owner);
  tip.Activate(FALSE);
  desktop.MovePointer(In(50, 50));
  desktop.Advance(1000);
  EXPECT_FALSE(tip.IsTipShown());
  // Deactivating only suppresses the display; the registered tool, the width limit and the style
  // are kept.
  EXPECT_EQ(tip.GetToolCount(), 1);
  EXPECT_EQ(tip.GetMaxTipWidth(), 300);
  EXPECT_EQ(tip.ControlStyle(), TTS_ALWAYSTIP);
}

TEST_F(UiToolTipTest, TipIsAsLargeAsItsTextInTheGuiFontAndDrawsIt) {
  const std::string text = "Module 01, Relay 3, Note: Gate";
  tip.UpdateTipText(text.c_str(), &owner);
  desktop.MovePointer(In(50, 50));
  desktop.Advance(500);
  ASSERT_TRUE(tip.IsTipShown());
  HDC dc = CreateCompatibleDC(nullptr);
  // The expected size is measured separately in the stock font, so it does not depend on the
  // tooltip's own calculation. Stock objects need no deletion.
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent));
  DeleteDC(dc);
  RECT r;
  tip.GetWindowRect(&r);
  // The 8 pixels are the 4-pixel margins on both sides.
  EXPECT_EQ(r.right - r.left, extent.cx + 8);
  EXPECT_EQ(r.bottom - r.top, extent.cy + 8);
  // Ink inside the client area only within 4 pixels of the outer edge.
  RECT client;
  tip.GetClientRect(&client);
  // Client coordinates begin inside any border, so the client origin's offset from the window's
  // corner is added to measure from the outer edge.
  const POINT origin = Desktop::ScreenPoint(&tip, 0, 0);
  int ink = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      if (desktop.WindowPixel(&tip, x, y) == GetSysColor(COLOR_INFOBK)) continue;
      ++ink;
      const int wx = origin.x + x - r.left, wy = origin.y + y - r.top;
      EXPECT_TRUE(wx >= 4 && wx <= r.right - r.left - 4 && wy >= 4 && wy < r.bottom - r.top - 4) << wx << "," << wy;
    }
  // Without a minimum the loop would also pass for a tip that drew no text at all.
  EXPECT_GT(ink, 100);
}

TEST_F(UiToolTipTest, LongLinesWrapAtTheMaximumWidth) {
  std::string words;
  // This makes one line of 100 characters without a break of its own, to be wrapped at the limit
  // of 300 pixels set by the fixture.
  for (int i = 0; i < 20; ++i) words += "xxxx ";
  tip.UpdateTipText(words.c_str(), &owner);
  desktop.MovePointer(In(50, 50));
  desktop.Advance(500);
  RECT r;
  tip.GetWindowRect(&r);
  EXPECT_LE(r.right - r.left, 300);
  // A single line would be 13 + 8 = 21 pixels high, so anything taller shows that the text was
  // wrapped and not merely cut off.
  EXPECT_GT(r.bottom - r.top, 13 + 8);
}

}  // namespace
