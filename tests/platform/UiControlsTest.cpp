// The dialog controls as a person meets them in a dialog (template 910):
// clicks, keys and typed characters through the desktop driver, with what
// the dialog hears (WM_COMMAND notifications), what the controls report
// through their messages, and what the screen shows.
//
// Index: fixture - static - buttons - dialog keyboard - edit box - list box -
// combo box - modal dialogs - data exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/ui/ResourceTable.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/TestSwitches.h"
#include "platform/text/CodePage.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "resources/ModuleResources.h"
#include "tests/support/RecordingWnd.h"

extern const unsigned char rzTestResources[];
extern const std::size_t rzTestResources_size;

using namespace platform;

namespace {

constexpr UINT kControlsDialog = 910;
// The ids belong to template 910. kSlow to kOff must stay consecutive, since CheckRadioButton
// takes the group as a first and a last id.
constexpr int kName = 10, kNameEdit = 11, kSound = 12, kSpeedBox = 13, kSlow = 14, kFast = 15, kOff = 16;
constexpr int kApply = 19, kList = 20, kCombo = 21, kMultiList = 22;

// Flat parts of the controls are compared with these colours for exact equality, so a change to
// how a control is drawn shows up here. Smoothed text is measured by CountDark instead.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kFocusBlue = RGB(0, 120, 215);
constexpr COLORREF kButtonFrame = RGB(173, 173, 173);
constexpr COLORREF kDisabledFrame = RGB(204, 204, 204);
constexpr COLORREF kPushedFace = RGB(204, 228, 247);

struct Command {
  int id;
  WORD code;
  // Needed by std::count and by the comparisons of whole command vectors.
  bool operator==(const Command& o) const { return id == o.id && code == o.code; }
};

// Lets a failed comparison print ids and codes instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Command& c) { return os << "{" << c.id << ", " << c.code << "}"; }

// The clicks among the notifications (the edit box's focus notices apart).
std::vector<Command> Clicked(const std::vector<Command>& all) {
  std::vector<Command> out;
  for (const Command& c : all) {
    // The filter goes by the code alone, so clicks of all controls stay in the list in the order
    // they came, and a comparison with an expected vector checks the sequence too.
    if (c.code == BN_CLICKED) out.push_back(c);
  }
  return out;
}

// The dialog as a program would write it: the radio group starts on "Fast",
// and every command is written down before the dialog handles it.
class ControlsDialog : public CDialog {
 public:
  explicit ControlsDialog(CWnd* parent = nullptr) : CDialog(kControlsDialog, parent) {}
  std::vector<Command> commands;
  std::function<void(ControlsDialog&)> onInit;
  // Runs before CDialog::OnOK ends the dialog, while the controls can still be read.
  std::function<void(ControlsDialog&)> onOk;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The range covers the whole group, so checking Fast also clears Slow and Off.
    CheckRadioButton(m_hWnd, kSlow, kOff, kFast);
    if (onInit) onInit(*this);
    // TRUE leaves the first focus to the dialog manager, which puts it on the first tab stop.
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word of wParam is the control's id, the high word its notification code.
    commands.push_back(Command{LOWORD(wParam), HIWORD(wParam)});
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override {
    if (onOk) onOk(*this);
    CDialog::OnOK();
  }
};

// ---- fixture ---------------------------------------------------------------------------

class UiControlsTest : public ::testing::Test {
 public:
  // Members are destroyed in reverse order, so the dialog goes before its parent window, and the
  // desktop outlives both.
  Desktop desktop{1024, 768};
  rztest::MessageLog log;
  rztest::RecordingWnd host{"host", &log};
  ControlsDialog dialog{&host};

  void SetUp() override {
    HMODULE module = ModuleResources::Handle();
    ASSERT_NE(module, nullptr);
    // The test resources are registered under the same module handle that Create is given below;
    // without this the dialog would have no template 910 to be made from.
    ASSERT_EQ(RegisterResourceFile(rzTestResources, rzTestResources_size), module);
    ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr));
    // Create makes a modeless dialog and returns, so the test body drives it from outside. The
    // modal tests make dialogs of their own.
    ASSERT_TRUE(dialog.Create(kControlsDialog, &host, module));
    dialog.ShowWindow(SW_SHOW);
    desktop.PumpUntilIdle();
  }

  CWnd* Item(int id) { return dialog.GetDlgItem(id); }
  HWND ItemHandle(int id) { return GetDlgItem(dialog.m_hWnd, id); }
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(dialog.m_hWnd, id, message, wParam, lParam);
  }
  // The position counts from the control itself and may lie outside it: (-20, -20) is up and to
  // the left of its corner.
  POINT At(int id, int x, int y) { return Desktop::ScreenPoint(Item(id), x, y); }
  POINT Center(int id) {
    RECT r;
    Item(id)->GetClientRect(&r);
    return At(id, r.right / 2, r.bottom / 2);
  }
  void ClickOn(int id) { desktop.Click(Center(id)); }
  // Zero means that no window has the focus; none of the controls used here has that id.
  int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
  void FocusOn(int id) {
    // With TRUE as lParam, wParam is a control's handle and not a direction. Going through the
    // dialog manager, unlike a bare SetFocus, also moves the default look between the push
    // buttons.
    dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ItemHandle(id)), TRUE);
    desktop.PumpUntilIdle();
  }
  void ShiftTab() {
    // Shift stays down around the Tab and is let go again, or the keys that follow in the same
    // test would count as shifted.
    desktop.KeyDown(VK_SHIFT);
    desktop.PressKey(VK_TAB);
    desktop.KeyUp(VK_SHIFT);
  }
  COLORREF Pixel(int id, int x, int y) { return desktop.WindowPixel(Item(id), x, y); }
  // How many pixels of the control show `color`.
  int CountColor(int id, COLORREF color) {
    Surface s = desktop.CaptureClient(Item(id));
    int n = 0;
    for (int y = 0; y < s.height(); ++y) {
      // A surface pixel is XRGB while a COLORREF has red in its low byte, so it is converted
      // before the comparison. The comparison then adds 0 or 1.
      for (int x = 0; x < s.width(); ++x) n += ColorrefFromXrgb(s.Pixel(x, y)) == color;
    }
    return n;
  }
  // Pixels of the control with every channel at or below `level`: text is
  // drawn smoothed, so its strokes are dark rather than exactly black.
  int CountDark(int id, int level) {
    Surface s = desktop.CaptureClient(Item(id));
    int n = 0;
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        COLORREF c = ColorrefFromXrgb(s.Pixel(x, y));
        // All three channels must be low. The focus blue (0, 120, 215) is therefore not dark at
        // level 160, and the dialog face of 240 stays out even at level 239.
        n += GetRValue(c) <= level && GetGValue(c) <= level && GetBValue(c) <= level;
      }
    }
    return n;
  }
  // Dark pixels inside the mark box of a check box or radio button.
  int MarkPixels(int id) {
    Surface s = desktop.CaptureClient(Item(id));
    // The mark box is 13 pixels square, at the left edge and centred in the height. The loops look
    // at the 7 by 7 pixels well inside it: in a control 21 pixels high, top is 4 and rows 7 to 13
    // are counted, in columns 3 to 9.
    const int top = (s.height() - 13) / 2;
    int n = 0;
    for (int y = top + 3; y < top + 10; ++y) {
      for (int x = 3; x < 10; ++x) n += ColorrefFromXrgb(s.Pixel(x, y)) == kBlack;
    }
    return n;
  }
};

// ---- static -------------------------------------------------------------------------------

TEST_F(UiControlsTest, StaticDrawsItsTextInTheDialogFontAndGraysWhenDisabled) {
  HFONT dialogFont = reinterpret_cast<HFONT>(dialog.SendMessage(WM_GETFONT));
  ASSERT_NE(dialogFont, nullptr);
  // The handles are equal, so the control uses the dialog's own font object and not a similar
  // font.
  EXPECT_EQ(reinterpret_cast<HFONT>(Send(kName, WM_GETFONT)), dialogFont);
  EXPECT_GT(CountDark(kName, 60), 10);

  Item(kName)->EnableWindow(FALSE);
  desktop.PumpUntilIdle();
  // Disabled text is gray: nothing is as dark as 100, yet more than ten pixels reach 160, so the
  // strokes lie between the two levels.
  EXPECT_EQ(CountDark(kName, 100), 0);
  EXPECT_GT(CountDark(kName, 160), 10);

  ASSERT_TRUE(SetDlgItemTextA(dialog.m_hWnd, kName, ""));
  desktop.PumpUntilIdle();
  // Level 239 would catch even faint remains of the old text, so zero means that it was wiped from
  // the dialog face.
  EXPECT_EQ(CountDark(kName, 239), 0);
  // The buffer starts with a letter in it, so the check below shows that an empty text is really
  // written as an empty string and not just reported with length 0.
  char text[16] = "x";
  EXPECT_EQ(GetDlgItemTextA(dialog.m_hWnd, kName, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");
}

// ---- buttons --------------------------------------------------------------------------------

TEST_F(UiControlsTest, ClicksChangeChecksAndNotifyTheDialog) {
  struct Case {
    const char* name;
    std::vector<int> clicks;
    std::vector<std::pair<int, UINT>> checks;  // afterwards
  };
  const Case cases[] = {
      {"check box on", {kSound}, {{kSound, BST_CHECKED}}},
      {"check box on and off", {kSound, kSound}, {{kSound, BST_UNCHECKED}}},
      {"radio clears the group", {kSlow}, {{kSlow, BST_CHECKED}, {kFast, BST_UNCHECKED}, {kOff, BST_UNCHECKED}}},
      {"radio clicked twice stays", {kFast, kFast}, {{kFast, BST_CHECKED}, {kSlow, BST_UNCHECKED}}},
      {"group box is no button", {kSpeedBox}, {{kFast, BST_CHECKED}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with the sound box off and Fast checked. The commands are cleared after
    // this setup, so that they hold nothing but what the clicks cause.
    CheckDlgButton(dialog.m_hWnd, kSound, BST_UNCHECKED);
    CheckRadioButton(dialog.m_hWnd, kSlow, kOff, kFast);
    dialog.commands.clear();
    std::vector<Command> expected;
    for (int id : c.clicks) {
      // The group box's own area is round the radio buttons: its label.
      desktop.Click(id == kSpeedBox ? At(id, 3, 3) : Center(id));
      // One notification is expected per click even when the state stays as it was: Fast clicked
      // twice gives two. A click on the group box gives none.
      if (id != kSpeedBox) expected.push_back(Command{id, BN_CLICKED});
    }
    EXPECT_EQ(Clicked(dialog.commands), expected);
    for (auto& check : c.checks) EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, check.first), check.second) << check.first;
  }
}

TEST_F(UiControlsTest, CheckedStateIsDrawnInTheMarkBox) {
  EXPECT_EQ(MarkPixels(kSound), 0);
  ClickOn(kSound);
  EXPECT_GT(MarkPixels(kSound), 4);
  // Fast carries the mark from OnInitDialog. Clicking Slow has to redraw both buttons, the one
  // that gains the mark and the one that loses it.
  EXPECT_GT(MarkPixels(kFast), 4);
  EXPECT_EQ(MarkPixels(kSlow), 0);
  ClickOn(kSlow);
  EXPECT_EQ(MarkPixels(kFast), 0);
  EXPECT_GT(MarkPixels(kSlow), 4);
}

TEST_F(UiControlsTest, PressLooksPushedAndReleasingElsewhereDoesNotClick) {
  desktop.Press(Center(IDCANCEL));
  // Pixel (4, 4) belongs to the button's face, clear of the frame at the edge.
  EXPECT_EQ(Pixel(IDCANCEL, 4, 4), kPushedFace);
  EXPECT_EQ(Send(IDCANCEL, BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
  // The button hears of the pointer although it is now outside, and takes back its pushed look
  // while the mouse button is still down.
  desktop.MovePointer(At(IDCANCEL, -20, -20));
  EXPECT_EQ(Pixel(IDCANCEL, 4, 4), kFace);
  desktop.Release(At(IDCANCEL, -20, -20));
  EXPECT_TRUE(Clicked(dialog.commands).empty());
  // A click on Cancel would have hidden the dialog, so its being visible confirms that the release
  // outside did nothing.
  EXPECT_TRUE(dialog.IsWindowVisible());
  // Back over the button before releasing, it clicks.
  desktop.Press(Center(IDCANCEL));
  desktop.MovePointer(At(IDCANCEL, -20, -20));
  desktop.MovePointer(Center(IDCANCEL));
  desktop.Release(Center(IDCANCEL));
  EXPECT_EQ(Clicked(dialog.commands), (std::vector<Command>{{IDCANCEL, BN_CLICKED}}));
  EXPECT_FALSE(dialog.IsWindowVisible());  // Cancel ends the modeless dialog: hidden
}

TEST_F(UiControlsTest, DisabledButtonLooksGrayAndIgnoresThePointer) {
  // Apply comes disabled from the template, and Cancel serves as the enabled button to compare it
  // with. Pixel (0, 0) is the corner of the frame.
  EXPECT_EQ(Pixel(kApply, 0, 0), kDisabledFrame);
  EXPECT_EQ(CountDark(kApply, 100), 0);
  EXPECT_GT(CountDark(kApply, 160), 10);
  EXPECT_EQ(Pixel(IDCANCEL, 0, 0), kButtonFrame);
  EXPECT_GT(CountDark(IDCANCEL, 60), 10);
  ClickOn(kApply);
  EXPECT_TRUE(Clicked(dialog.commands).empty());

  Item(kApply)->EnableWindow(TRUE);
  // Nothing asks for a repaint here, so enabling the button must itself cause the one that brings
  // the normal frame back.
  desktop.PumpUntilIdle();
  EXPECT_EQ(Pixel(kApply, 0, 0), kButtonFrame);
  ClickOn(kApply);
  EXPECT_EQ(Clicked(dialog.commands), (std::vector<Command>{{kApply, BN_CLICKED}}));
}

// ---- dialog keyboard ------------------------------------------------------------------------

TEST_F(UiControlsTest, TabAndShiftTabWalkTheTabStopsAndEnterTheRadioGroupAtItsCheck) {
  // The first tab stop has the focus once the dialog is made; disabled
  // controls and the group box are passed over; the checked radio button
  // is where the group is entered.
  EXPECT_EQ(FocusId(), kNameEdit);
  // The radio group counts as one stop, so Slow is missing from the walk. The last entry is the
  // edit box where the walk began, which shows that Tab wraps round.
  const std::vector<int> forward{kSound, kFast, kList, kMultiList, kCombo, IDOK, IDCANCEL, kNameEdit};
  for (int id : forward) {
    desktop.PressKey(VK_TAB);
    EXPECT_EQ(FocusId(), id);
  }
  // The forward walk ended on the edit box, which is the first element in reverse, so the way back
  // starts one further on, at Cancel. It ends on the sound box, and the extra Shift+Tab below
  // returns to the edit box.
  for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it) {
    ShiftTab();
    EXPECT_EQ(FocusId(), *it);
  }
  ShiftTab();
  EXPECT_EQ(FocusId(), kNameEdit);
  EXPECT_TRUE(Clicked(dialog.commands).empty());
}

TEST_F(UiControlsTest, ArrowsMoveThroughTheRadioGroupCheckingAsTheyGo) {
  FocusOn(kFast);
  struct Step {
    UINT key;
    int focus;
  };
  // "Off" is disabled and passed over; the group wraps round.
  const Step steps[] = {{VK_DOWN, kSlow}, {VK_DOWN, kFast}, {VK_UP, kSlow}, {VK_RIGHT, kFast}, {VK_LEFT, kSlow}};
  // Each step starts where the one before it ended. Right acts like Down and Left like Up, and
  // with Off passed over every arrow swaps between Slow and Fast.
  for (const Step& s : steps) {
    dialog.commands.clear();
    desktop.PressKey(s.key);
    EXPECT_EQ(FocusId(), s.focus);
    EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, s.focus), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, s.focus == kSlow ? kFast : kSlow), BST_UNCHECKED);
    // An arrow gives the same notice as a click, once, for the button that gets the check; the
    // button that loses it says nothing.
    EXPECT_EQ(Clicked(dialog.commands), (std::vector<Command>{{s.focus, BN_CLICKED}}));
  }
}

TEST_F(UiControlsTest, SpaceClicksTheFocusedButtonOnRelease) {
  FocusOn(kSound);
  // The key is sent in its separate parts because the button looks pushed from the key down but
  // clicks at the key up.
  desktop.KeyDown(VK_SPACE);
  EXPECT_EQ(Send(kSound, BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
  EXPECT_TRUE(Clicked(dialog.commands).empty());
  // The character that comes between the two must not click by itself, or the check box would be
  // toggled twice and end up unchecked.
  desktop.Char(' ');
  desktop.KeyUp(VK_SPACE);
  EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, kSound), BST_CHECKED);
  EXPECT_EQ(Clicked(dialog.commands), (std::vector<Command>{{kSound, BN_CLICKED}}));
}

TEST_F(UiControlsTest, EnterPressesTheDefaultOrFocusedButtonAndEscapeCancels) {
  struct Case {
    const char* name;
    int focus;
    UINT key;
    int command;
  };
  const Case cases[] = {
      {"Enter in an edit box: the default button", kNameEdit, VK_RETURN, IDOK},
      {"Enter on a check box: the default button", kSound, VK_RETURN, IDOK},
      {"Enter on a push button: that button", IDCANCEL, VK_RETURN, IDCANCEL},
      {"Escape anywhere: Cancel", kFast, VK_ESCAPE, IDCANCEL},
      {"Escape on the default button: Cancel", IDOK, VK_ESCAPE, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends with the modeless dialog hidden rather than destroyed, so the same window is
    // shown again for the next one.
    dialog.ShowWindow(SW_SHOW);
    FocusOn(c.focus);
    // Cleared after the focus has moved, since that brings notices of its own.
    dialog.commands.clear();
    desktop.PressKey(c.key);
    EXPECT_EQ(Clicked(dialog.commands), (std::vector<Command>{{c.command, BN_CLICKED}}));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, kSound), BST_UNCHECKED);  // Enter and Escape are no Space
  }
}

TEST_F(UiControlsTest, EnterDoesNothingWhenTheDefaultButtonIsDisabled) {
  dialog.SendMessage(DM_SETDEFID, kApply);
  // The answer holds the default button's id in its low word and DC_HASDEFID in its high word.
  EXPECT_EQ(dialog.SendMessage(DM_GETDEFID), MAKELPARAM(kApply, DC_HASDEFID));
  FocusOn(kNameEdit);
  // The default is now Apply, which is disabled. Enter must not fall back to OK, which is enabled
  // and would hide the dialog.
  desktop.PressKey(VK_RETURN);
  EXPECT_TRUE(Clicked(dialog.commands).empty());
  EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST_F(UiControlsTest, TheDefaultLookFollowsTheFocusedPushButton) {
  // The default button has a frame in the focus colour; a focused button a
  // second one inside it.
  EXPECT_EQ(Pixel(IDOK, 0, 0), kFocusBlue);
  EXPECT_EQ(Pixel(IDCANCEL, 0, 0), kButtonFrame);
  FocusOn(IDCANCEL);
  EXPECT_EQ(Pixel(IDCANCEL, 0, 0), kFocusBlue);
  // Both frames are there: (0, 0) is the default frame and (1, 1) the one for the focus.
  EXPECT_EQ(Pixel(IDCANCEL, 1, 1), kFocusBlue);
  EXPECT_EQ(Pixel(IDOK, 0, 0), kButtonFrame);
  // OK also answers the dialog manager as a push button that is not the default at the moment, so
  // its dialog code changes together with its look.
  EXPECT_EQ(Send(IDOK, WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON);
  desktop.PressKey(VK_TAB);  // to the edit box: the dialog's default comes back
  EXPECT_EQ(FocusId(), kNameEdit);
  EXPECT_EQ(Pixel(IDOK, 0, 0), kFocusBlue);
  // OK is the default again but does not have the focus, so the inner frame is missing.
  EXPECT_EQ(Pixel(IDOK, 1, 1), kFace);
  EXPECT_EQ(Pixel(IDCANCEL, 0, 0), kButtonFrame);
}

TEST_F(UiControlsTest, FocusOnACheckBoxFramesItsText) {
  const int before = CountColor(kSound, kFocusBlue);
  FocusOn(kSound);
  // The blue is counted against the value from before, so blue that is drawn without the focus
  // does not matter. The frame must add more than ten pixels, and all of them go when the focus
  // leaves.
  EXPECT_GT(CountColor(kSound, kFocusBlue), before + 10);
  desktop.PressKey(VK_TAB);
  EXPECT_EQ(CountColor(kSound, kFocusBlue), before);
}


// ---- edit box -------------------------------------------------------------------------------

class UiEditTest : public UiControlsTest {
 public:
  CEdit edit;
  void SetUp() override {
    UiControlsTest::SetUp();
    // Attaches the object to the edit box that the template made, so its methods and the dialog's
    // messages by id reach the same window.
    ASSERT_TRUE(edit.SubclassDlgItem(kNameEdit, &dialog));
    FocusOn(kNameEdit);
    // The focus change above sends notices too, so the list is emptied last.
    dialog.commands.clear();
  }
  std::string Text() { return edit.GetWindowText(); }
  // Start and end of the selection as byte offsets; they are equal when there is just a caret.
  std::pair<int, int> Sel() {
    int a = 0, b = 0;
    edit.GetSel(a, b);
    return {a, b};
  }
  int Count(WORD code) {
    return static_cast<int>(std::count(dialog.commands.begin(), dialog.commands.end(), Command{kNameEdit, code}));
  }
  void Shifted(UINT key) {
    desktop.KeyDown(VK_SHIFT);
    desktop.PressKey(key);
    desktop.KeyUp(VK_SHIFT);
  }
};

TEST_F(UiEditTest, TypingAndEditingKeys) {
  struct Case {
    const char* name;
    std::function<void(UiEditTest&)> act;
    std::string text;
    std::pair<int, int> sel;
    // One notice is expected per edit that alters the text. Typing "abc" gives 3, and Z typed over
    // the selected "bc" gives a single fourth, not one for the removal and one for the insertion.
    // Caret moves and refused keys give none.
    int changes;
  };
  const Case cases[] = {
      {"typing", [](UiEditTest& t) { t.desktop.Type("abc"); }, "abc", {3, 3}, 3},
      {"typing at the caret",
       [](UiEditTest& t) {
         t.desktop.Type("abc");
         t.desktop.PressKey(VK_LEFT);
         // Two steps left from offset 3 put the caret at 1; X goes in there and leaves the caret
         // at 2.
         t.desktop.PressKey(VK_LEFT);
         t.desktop.Type("X");
       },
       "aXbc", {2, 2}, 4},
      {"backspace", [](UiEditTest& t) { t.desktop.Type("abc"), t.desktop.PressKey(VK_BACK); }, "ab", {2, 2}, 4},
      {"backspace at the start",
       [](UiEditTest& t) { t.desktop.Type("ab"), t.desktop.PressKey(VK_HOME), t.desktop.PressKey(VK_BACK); }, "ab",
       {0, 0}, 2},
      {"delete", [](UiEditTest& t) { t.desktop.Type("abc"), t.desktop.PressKey(VK_HOME), t.desktop.PressKey(VK_DELETE); },
       "bc", {0, 0}, 4},
      {"delete at the end", [](UiEditTest& t) { t.desktop.Type("ab"), t.desktop.PressKey(VK_DELETE); }, "ab", {2, 2}, 2},
      {"shift selects, typing replaces",
       [](UiEditTest& t) { t.desktop.Type("abc"), t.Shifted(VK_LEFT), t.Shifted(VK_LEFT), t.desktop.Type("Z"); }, "aZ",
       {2, 2}, 4},
      {"selection to the end deleted",
       [](UiEditTest& t) { t.desktop.Type("abc"), t.desktop.PressKey(VK_HOME), t.Shifted(VK_END), t.desktop.PressKey(VK_BACK); },
       "", {0, 0}, 4},
      {"left collapses a selection to its start",
       [](UiEditTest& t) { t.desktop.Type("abcd"), t.Shifted(VK_LEFT), t.Shifted(VK_LEFT), t.desktop.PressKey(VK_LEFT); },
       "abcd", {2, 2}, 4},
      {"tabbing in selects all for typing over",
       [](UiEditTest& t) {
         t.desktop.Type("old");
         // Leaving and coming back by Tab selects all of "old", so the next letter replaces three
         // with one change.
         t.ShiftTab();
         t.desktop.PressKey(VK_TAB);
         t.desktop.Type("n");
       },
       "n", {1, 1}, 4},
      {"the limit refuses more",
       [](UiEditTest& t) { t.edit.SetLimitText(3), t.desktop.Type("abcd"); }, "abc", {3, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.SetWindowText("");
    // Zero lifts a limit set by an earlier case. SetWindowText above counts as a change, so the
    // commands are cleared only after both.
    edit.SetLimitText(0);
    FocusOn(kNameEdit);
    dialog.commands.clear();
    c.act(*this);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Sel(), c.sel);
    EXPECT_EQ(Count(EN_CHANGE), c.changes);
    EXPECT_EQ(Count(EN_UPDATE), c.changes);
  }
}

TEST_F(UiEditTest, LimitTellsTheParentAndLeavesSetTextAlone) {
  edit.SetLimitText(2);
  EXPECT_EQ(edit.GetLimitText(), 2u);
  desktop.Type("abc");
  EXPECT_EQ(Text(), "ab");
  // The third letter is refused, and the parent is told once.
  EXPECT_EQ(Count(EN_MAXTEXT), 1);
  edit.SetWindowText("longer");  // a program's text is not limited
  EXPECT_EQ(Text(), "longer");
  // Typing had set the modified flag; a text set by the program clears it, and the next key that
  // edits sets it again.
  EXPECT_FALSE(edit.GetModify());
  // Puts the caret behind the text wherever SetWindowText left it, so that Backspace has a
  // character to remove.
  desktop.PressKey(VK_END);
  desktop.PressKey(VK_BACK);
  EXPECT_TRUE(edit.GetModify());
  EXPECT_EQ(Text(), "longe");
}

// A character of several bytes arrives as one WM_CHAR per byte; the box
// takes it whole, and the keys and the limit never split it.
TEST_F(UiEditTest, CharactersOfSeveralBytesAreTypedAndEditedWhole) {
  struct Case {
    const char* name;
    UINT codePage;
    std::string character;
  };
  const Case cases[] = {
      {"UTF-8, two bytes", CP_UTF8, "\xC3\xA9"},
      {"UTF-8, three bytes", CP_UTF8, "\xE2\x82\xAC"},
      {"UTF-8, four bytes", CP_UTF8, "\xF0\x9F\x99\x82"},
      {"code page 936", 936, "\xD6\xD0"},
      // Trail bytes of the double-byte code pages reach into ASCII: they
      // end the character begun, they are not letters of their own.
      {"code page 936, trail byte '@'", 936, "\x81\x40"},
      {"code page 932, trail byte '\\'", 932, "\x83\x5C"},
      {"code page 950, trail byte 'a'", 950, "\xA4\x61"},
      {"code page 1252, one byte", 1252, "\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The code page decides which bytes belong together, so it is set before any typing.
    SetAnsiCodePageOverride(c.codePage);
    const std::string x = c.character;
    // Starts from an empty box without a limit, types the text and then drops the notices, so that
    // later counts cover just the steps that follow.
    auto start = [&](const std::string& text) {
      edit.SetWindowText("");
      edit.SetLimitText(0);
      FocusOn(kNameEdit);
      desktop.Type(text);
      dialog.commands.clear();
    };
    start("a" + x + "b");
    EXPECT_EQ(Text(), "a" + x + "b");
    // Left steps back over the b, and Backspace then takes all the bytes of the character at once.
    // A byte left behind would show in the text or in the caret's offset.
    desktop.PressKey(VK_LEFT);
    desktop.PressKey(VK_BACK);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(Sel(), (std::pair<int, int>{1, 1}));

    start("a" + x + "b");
    desktop.PressKey(VK_HOME);
    desktop.PressKey(VK_RIGHT);
    desktop.PressKey(VK_RIGHT);
    // Offsets count bytes while the keys move by characters: with a three-byte character, two
    // steps right from the start end at 1 + 3 = 4.
    EXPECT_EQ(Sel(), (std::pair<int, int>{static_cast<int>(1 + x.size()), static_cast<int>(1 + x.size())}));
    Shifted(VK_LEFT);
    // One step back with Shift selects the whole character, from 4 to 1 in the three-byte case.
    EXPECT_EQ(Sel(), (std::pair<int, int>{1, static_cast<int>(1 + x.size())}));
    // Without Shift, Left drops the selection and leaves the caret at its start, so Delete finds
    // the character right behind it.
    desktop.PressKey(VK_LEFT);
    desktop.PressKey(VK_DELETE);
    EXPECT_EQ(Text(), "ab");

    start("a");
    // The limit equals the character's size, but the a already takes one byte. For two bytes the
    // sum is 3 against a limit of 2: the first byte would still fit, yet nothing goes in, and
    // there is one notice for the whole character.
    edit.SetLimitText(static_cast<UINT>(x.size()));
    desktop.Type(x);
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(Count(EN_MAXTEXT), 1);
    EXPECT_EQ(Count(EN_CHANGE), 0);
  }
  // The override is process-wide and would otherwise reach the tests that run after this one.
  SetAnsiCodePageOverride(0);
}

TEST_F(UiEditTest, LongTextScrollsToKeepTheCaretInView) {
  RECT client;
  edit.GetClientRect(&client);
  desktop.Type(std::string(60, 'w'));
  // Sixty characters have the indices 0 to 59, so position 60 is the end of the text, where the
  // caret stands.
  const int caretX = edit.PosFromChar(60).x;
  EXPECT_GT(caretX, client.right / 2);
  EXPECT_LE(caretX, client.right);
  EXPECT_LT(edit.PosFromChar(0).x, 0);  // the start scrolled out at the left
  desktop.PressKey(VK_HOME);
  // Scrolled back to the start, the text begins two pixels inside the client area.
  EXPECT_EQ(edit.PosFromChar(0).x, 2);
  EXPECT_GT(edit.PosFromChar(60).x, client.right);
  EXPECT_EQ(Text().size(), 60u);
}

TEST_F(UiEditTest, WithoutAutoScrollTextStopsAtTheBoxEdge) {
  CEdit narrow;
  // The style leaves out ES_AUTOHSCROLL, and the box is 50 pixels wide, too narrow for forty
  // letters.
  ASSERT_TRUE(narrow.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT{10, 200, 60, 220}, &dialog, 30));
  // This box does not come from the template, so it is handed the dialog's font explicitly.
  narrow.SendMessage(WM_SETFONT, dialog.SendMessage(WM_GETFONT), FALSE);
  desktop.Click(Desktop::ScreenPoint(&narrow, 5, 5));
  desktop.Type(std::string(40, 'w'));
  const std::string typed = narrow.GetWindowText();
  // Some letters fit, but typing stops before the text would pass the right edge. The first
  // character still at 2 shows that the box did not scroll to make room.
  EXPECT_GT(typed.size(), 2u);
  EXPECT_LT(typed.size(), 40u);
  RECT client;
  narrow.GetClientRect(&client);
  EXPECT_LE(narrow.PosFromChar(static_cast<UINT>(typed.size())).x, client.right);
  EXPECT_EQ(narrow.PosFromChar(0).x, 2);
}

TEST_F(UiEditTest, PointerPlacesTheCaretDragsASelectionAndDoubleClickTakesAWord) {
  edit.SetWindowText("one two three");
  // The points are derived from PosFromChar, so the test does not depend on letter widths. Offset
  // 7 is just behind "two", which takes up offsets 4 to 6.
  const POINT afterTwo = Desktop::ScreenPoint(&edit, edit.PosFromChar(7).x, 5);
  const POINT atStart = Desktop::ScreenPoint(&edit, 1, 5);
  desktop.Click(afterTwo);
  EXPECT_EQ(Sel(), (std::pair<int, int>{7, 7}));
  desktop.Press(atStart);
  desktop.MovePointer(afterTwo);
  desktop.Release(afterTwo);
  EXPECT_EQ(Sel(), (std::pair<int, int>{0, 7}));
  // Offset 10 is inside "three", which runs from 8 to 13; the double click takes the word without
  // the space before it.
  desktop.DoubleClick(Desktop::ScreenPoint(&edit, edit.PosFromChar(10).x, 5));
  EXPECT_EQ(Sel(), (std::pair<int, int>{8, 13}));
  EXPECT_EQ(Count(EN_CHANGE), 1);  // only the program's SetWindowText
}

TEST_F(UiEditTest, CaretSelectionAndDisabledLookOnScreen) {
  desktop.Type("ab");
  const int caretX = edit.PosFromChar(2).x;
  RECT client;
  edit.GetClientRect(&client);
  // The caret stands behind the last letter, so a black pixel there at half height is the caret
  // and not part of the text.
  EXPECT_EQ(desktop.WindowPixel(&edit, caretX, client.bottom / 2), kBlack);
  edit.SetSel(0, -1);
  desktop.PumpUntilIdle();
  EXPECT_GT(CountColor(kNameEdit, kFocusBlue), 20);  // the selection's highlight
  desktop.PressKey(VK_TAB);  // the focus leaves: no caret, no highlight
  EXPECT_EQ(CountColor(kNameEdit, kFocusBlue), 0);
  EXPECT_NE(desktop.WindowPixel(&edit, caretX, client.bottom / 2), kBlack);
  // This point near the right edge is behind the short text and shows the plain background: white
  // while enabled, face gray when disabled.
  EXPECT_EQ(desktop.WindowPixel(&edit, client.right - 3, 1), RGB(255, 255, 255));
  edit.EnableWindow(FALSE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(desktop.WindowPixel(&edit, client.right - 3, 1), kFace);
  EXPECT_EQ(CountDark(kNameEdit, 100), 0);
}

TEST_F(UiEditTest, ReadOnlyAndNumberBoxesRefuseWhatTheyMust) {
  edit.SetReadOnly(TRUE);
  desktop.Type("x");
  desktop.PressKey(VK_BACK);
  EXPECT_EQ(Text(), "");
  edit.SetReadOnly(FALSE);
  // The style is added to a box that already exists, so it has to be looked at when a character
  // arrives. Of "a1b2" the digits stay.
  edit.ModifyStyle(0, ES_NUMBER);
  desktop.Type("a1b2");
  EXPECT_EQ(Text(), "12");
}


// ---- list box -------------------------------------------------------------------------------

class UiListBoxTest : public UiControlsTest {
 public:
  CListBox list;
  CListBox multi;
  void SetUp() override {
    UiControlsTest::SetUp();
    ASSERT_TRUE(list.SubclassDlgItem(kList, &dialog));
    ASSERT_TRUE(multi.SubclassDlgItem(kMultiList, &dialog));
    for (const char* t : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"}) {
      list.AddString(t);
      multi.AddString(t);
    }
    desktop.PumpUntilIdle();
    dialog.commands.clear();
  }
  POINT Row(CListBox& box, int index) {
    RECT r;
    // A plain EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(box.GetItemRect(index, &r), LB_OKAY);
    // The row's rectangle depends on the scroll position, so a point must be taken anew after the
    // list has scrolled.
    return Desktop::ScreenPoint(&box, 5, (r.top + r.bottom) / 2);
  }
  int SelChanges(int id) {
    return static_cast<int>(std::count(dialog.commands.begin(), dialog.commands.end(), Command{id, LBN_SELCHANGE}));
  }
  std::string TextAt(CListBox& box, int index) {
    std::string t;
    box.GetText(index, t);
    return t;
  }
};

TEST_F(UiListBoxTest, ItemsInsertDeleteAndKeepTheirDataAndTheSelection) {
  EXPECT_EQ(list.GetCount(), 8);
  for (int i = 0; i < 8; ++i) list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
  EXPECT_EQ(list.SetCurSel(2), 2);  // charlie
  EXPECT_EQ(list.InsertString(0, "zulu"), 0);
  // The index -1 appends: nine items are there by now, so the new one gets index 9. An index
  // beyond the end, such as 42, is refused.
  EXPECT_EQ(list.InsertString(-1, "last"), 9);
  EXPECT_EQ(list.InsertString(42, "nowhere"), LB_ERR);
  // The item inserted at 0 pushes everything down by one: the selection follows charlie from 2 to
  // 3, and the item's data, 100 + 2, goes with it.
  EXPECT_EQ(list.GetCurSel(), 3);
  EXPECT_EQ(TextAt(list, 3), "charlie");
  EXPECT_EQ(list.GetItemData(3), 102u);
  EXPECT_EQ(list.GetItemData(0), 0u);
  // The answer is the number of items left, here 10 - 1, and not an index.
  EXPECT_EQ(list.DeleteString(0), 9);
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.DeleteString(2), 8);  // the selected item goes: nothing is selected
  EXPECT_EQ(list.GetCurSel(), LB_ERR);
  // Eight items are left, with indices 0 to 7, so 8 is already out of range.
  EXPECT_EQ(list.DeleteString(8), LB_ERR);
  EXPECT_EQ(TextAt(list, 2), "delta");
  EXPECT_EQ(list.GetItemData(2), 103u);
  EXPECT_EQ(list.GetTextLen(2), 5);
  EXPECT_EQ(list.GetTextLen(99), LB_ERR);
  // FindString matches the beginning of an item without regard to case, so "GO" finds golf.
  // FindStringExact wants the whole text, and "gol" is not enough.
  EXPECT_EQ(list.FindString(-1, "GO"), 5);
  EXPECT_EQ(list.FindStringExact(-1, "gol"), LB_ERR);
  EXPECT_EQ(list.SelectString(-1, "ec"), 3);
  EXPECT_EQ(list.GetCurSel(), 3);
  EXPECT_EQ(SelChanges(kList), 0);  // a program's changes notify nobody

  CListBox sorted;
  ASSERT_TRUE(sorted.Create(WS_CHILD | LBS_SORT, RECT{0, 0, 50, 50}, &dialog, 40));
  EXPECT_EQ(sorted.AddString("mike"), 0);
  EXPECT_EQ(sorted.AddString("Bravo"), 0);
  EXPECT_EQ(sorted.AddString("zulu"), 2);
  // Sorting ignores case. Compared by bytes, "Bravo" would come before "alpha", and this would
  // answer 1.
  EXPECT_EQ(sorted.AddString("alpha"), 0);
  EXPECT_EQ(TextAt(sorted, 1), "Bravo");
}

TEST_F(UiListBoxTest, ClicksAndKeysMoveTheSingleSelectionAndNotify) {
  struct Step {
    const char* name;
    std::function<void(UiListBoxTest&)> act;
    int selection;
    int notices;
  };
  const Step steps[] = {
      {"click a row", [](UiListBoxTest& t) { t.desktop.Click(t.Row(t.list, 1)); }, 1, 1},
      {"click it again", [](UiListBoxTest& t) { t.desktop.Click(t.Row(t.list, 1)); }, 1, 0},
      {"down", [](UiListBoxTest& t) { t.desktop.PressKey(VK_DOWN); }, 2, 1},
      {"up", [](UiListBoxTest& t) { t.desktop.PressKey(VK_UP); }, 1, 1},
      {"end", [](UiListBoxTest& t) { t.desktop.PressKey(VK_END); }, 7, 1},
      {"down at the end", [](UiListBoxTest& t) { t.desktop.PressKey(VK_DOWN); }, 7, 0},
      {"home", [](UiListBoxTest& t) { t.desktop.PressKey(VK_HOME); }, 0, 1},
      {"a typed letter", [](UiListBoxTest& t) { t.desktop.Type("e"); }, 4, 1},
  };
  // The steps build on each other, so each one starts from the selection the last one left. A
  // notice comes when the selection really changes, not for a second click on the same row or for
  // Down on the last one.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    dialog.commands.clear();
    s.act(*this);
    EXPECT_EQ(FocusId(), kList);
    EXPECT_EQ(list.GetCurSel(), s.selection);
    EXPECT_EQ(SelChanges(kList), s.notices);
  }
  // The steps above may have scrolled the list, so row 0 is brought back into view before it is
  // clicked.
  list.SetTopIndex(0);
  dialog.commands.clear();
  desktop.DoubleClick(Row(list, 0));
  // The selection was on row 4, so the first press changes it and the second reports the double
  // click.
  EXPECT_EQ(dialog.commands, (std::vector<Command>{{kList, LBN_SELCHANGE}, {kList, LBN_DBLCLK}}));
}

TEST_F(UiListBoxTest, MultipleSelectionTogglesAndReportsItsItems) {
  // The two kinds of box answer different messages: a current selection belongs to a
  // single-selection box, a selection count to a multiple one, and each refuses the other's.
  EXPECT_EQ(multi.SetCurSel(1), LB_ERR);
  EXPECT_EQ(list.GetSelCount(), LB_ERR);
  desktop.Click(Row(multi, 0));
  desktop.Click(Row(multi, 1));
  EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{0, 1}));
  desktop.Click(Row(multi, 0));
  EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{1}));
  EXPECT_EQ(SelChanges(kMultiList), 3);
  // The keys move the caret only, yet each arrow is told; Space toggles
  // the caret's item.
  desktop.PressKey(VK_DOWN);
  desktop.PressKey(VK_DOWN);
  // The third click left the caret on row 0, so two steps down reach row 2. They add two notices
  // to the three from the clicks, although the selected items stay the same.
  EXPECT_EQ(multi.GetCaretIndex(), 2);
  EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{1}));
  EXPECT_EQ(SelChanges(kMultiList), 5);
  desktop.PressKey(VK_SPACE);
  EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{1, 2}));
  EXPECT_EQ(SelChanges(kMultiList), 6);
  EXPECT_EQ(multi.SetSel(-1, TRUE), 0);
  EXPECT_EQ(multi.GetSelCount(), 8);
  EXPECT_EQ(multi.SetSel(5, FALSE), 0);
  EXPECT_EQ(multi.GetSel(5), 0);
  EXPECT_EQ(multi.GetSel(6), 1);
  EXPECT_EQ(multi.SetSel(99, TRUE), LB_ERR);
  // SetSel changed many items without a notice: the count is still the one from the Space key.
  EXPECT_EQ(SelChanges(kMultiList), 6);
  // Both presses of a double click toggle: the row ends as it was, and the
  // parent hears of each toggle and of the double click.
  dialog.commands.clear();
  // The calls above left row 5 unselected and row 4 selected, so both starting states are covered.
  desktop.DoubleClick(Row(multi, 5));
  EXPECT_EQ(multi.GetSel(5), 0);
  desktop.DoubleClick(Row(multi, 4));
  EXPECT_EQ(multi.GetSel(4), 1);
  EXPECT_EQ(dialog.commands, (std::vector<Command>{{kMultiList, LBN_SELCHANGE},
                                                   {kMultiList, LBN_SELCHANGE},
                                                   {kMultiList, LBN_DBLCLK},
                                                   {kMultiList, LBN_SELCHANGE},
                                                   {kMultiList, LBN_SELCHANGE},
                                                   {kMultiList, LBN_DBLCLK}}));
}

TEST_F(UiListBoxTest, TheCaretRowIsScrolledIntoView) {
  RECT client;
  list.GetClientRect(&client);
  ASSERT_LT(client.bottom / list.GetItemHeight(), list.GetCount());  // it does not show every row
  desktop.Click(Row(list, 0));
  desktop.PressKey(VK_END);
  EXPECT_GT(list.GetTopIndex(), 0);
  RECT row;
  list.GetItemRect(7, &row);
  EXPECT_GE(row.top, 0);
  EXPECT_LE(row.bottom, client.bottom);
  const int top = list.GetTopIndex();
  desktop.Wheel(Row(list, 7), WHEEL_DELTA);  // three rows a notch
  // The wheel scrolls up by three rows but not past the first. It moves the view alone, and the
  // selection stays on row 7.
  EXPECT_EQ(list.GetTopIndex(), std::max(0, top - 3));
  EXPECT_EQ(list.GetCurSel(), 7);
}

TEST_F(UiListBoxTest, SelectionFocusAndDisabledLookOnScreen) {
  EXPECT_EQ(CountColor(kList, kFocusBlue), 0);
  desktop.Click(Row(list, 1));
  RECT row;
  list.GetItemRect(1, &row);
  // Near its right end the row has no text, so the pixel shows the highlight itself, which fills
  // the full width.
  EXPECT_EQ(desktop.WindowPixel(&list, row.right - 3, (row.top + row.bottom) / 2), kFocusBlue);
  EXPECT_GT(CountColor(kList, RGB(255, 255, 255)), 10);  // the selected row's text, and the rest
  list.EnableWindow(FALSE);
  desktop.PumpUntilIdle();
  RECT client;
  list.GetClientRect(&client);
  EXPECT_EQ(desktop.WindowPixel(&list, client.right - 2, client.bottom - 2), kFace);
}


// ---- combo box ------------------------------------------------------------------------------

class UiComboBoxTest : public UiControlsTest {
 public:
  CComboBox combo;
  void SetUp() override {
    UiControlsTest::SetUp();
    ASSERT_TRUE(combo.SubclassDlgItem(kCombo, &dialog));
    for (const char* t : {"low", "medium", "high", "very high"}) combo.AddString(t);
    desktop.PumpUntilIdle();
    dialog.commands.clear();
  }
  // The centre of row `index` of the open list, on the screen.
  POINT ListRow(int index) {
    RECT r;
    combo.GetDroppedControlRect(&r);
    const int h = combo.GetItemHeight(0);
    // The 1 skips the list's frame, and h / 2 aims at the middle of a row. With rows of 16 pixels,
    // row 2 is hit at 1 + 32 + 8 = 41 pixels below the top of the list.
    return POINT{r.left + 10, r.top + 1 + index * h + h / 2};
  }
  // The index -1 asks for the height of the face, not of a row in the list.
  POINT Face() { return Desktop::ScreenPoint(&combo, 10, combo.GetItemHeight(-1) / 2); }
  std::vector<WORD> Notices() {
    std::vector<WORD> out;
    for (const Command& c : dialog.commands) {
      // Focus notices are left out, since they come from the way a test reaches the combo box and
      // not from its list.
      if (c.id == kCombo && c.code != CBN_SETFOCUS && c.code != CBN_KILLFOCUS) out.push_back(c.code);
    }
    return out;
  }
};

TEST_F(UiComboBoxTest, ItemsDataAndTheSelectionThroughMessages) {
  EXPECT_EQ(combo.GetCount(), 4);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(combo.GetWindowText(), "");
  EXPECT_EQ(combo.SetItemData(2, 300), CB_OKAY);
  EXPECT_EQ(combo.SetCurSel(2), 2);
  EXPECT_EQ(combo.GetWindowText(), "high");
  EXPECT_EQ(combo.InsertString(0, "off"), 0);
  // "off" at the front moves the choice from 2 to 3, and its data of 300 moves along.
  EXPECT_EQ(combo.GetCurSel(), 3);
  EXPECT_EQ(combo.GetItemData(3), 300u);
  std::string text;
  // The answer is the length of the text; a failed call answers CB_ERR instead.
  EXPECT_EQ(combo.GetLBText(4, text), 9);
  EXPECT_EQ(text, "very high");
  EXPECT_EQ(combo.GetLBText(9, text), CB_ERR);
  EXPECT_EQ(combo.FindStringExact(-1, "MEDIUM"), 2);
  EXPECT_EQ(combo.SelectString(-1, "ve"), 4);
  EXPECT_EQ(combo.SetCurSel(7), CB_ERR);  // out of range: nothing selected
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  combo.SetCurSel(1);
  // Four items remain. The deleted one was selected, and no neighbour takes its place.
  EXPECT_EQ(combo.DeleteString(1), 4);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_TRUE(Notices().empty());
  // The window is the face; the template's height went to the list.
  RECT face;
  combo.GetWindowRect(&face);
  EXPECT_EQ(face.bottom - face.top, combo.GetItemHeight(-1));
  RECT list;
  combo.GetDroppedControlRect(&list);
  EXPECT_EQ(list.top, face.bottom);
  EXPECT_EQ(list.left, face.left);
}

TEST_F(UiComboBoxTest, APointerOpensTheListAndChoosesOrDismisses) {
  combo.SetCurSel(0);
  desktop.Click(Face());
  EXPECT_TRUE(combo.GetDroppedState());
  EXPECT_EQ(FocusId(), kCombo);
  // The last row hangs below the face, so white at this point means that the list is drawn over
  // the dialog. The same point is looked at again after the list has closed.
  EXPECT_EQ(desktop.ScreenPixel(ListRow(3).x + 40, ListRow(3).y - 4), RGB(255, 255, 255));  // the list shows
  // Passing over a row moves the highlight at most; the click on row 2 is what decides.
  desktop.MovePointer(ListRow(1));
  desktop.Click(ListRow(2));
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(Notices(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_NE(desktop.ScreenPixel(ListRow(3).x + 40, ListRow(3).y - 4), RGB(255, 255, 255));  // gone again

  struct Dismissal {
    const char* name;
    std::function<void(UiComboBoxTest&)> act;
  };
  const Dismissal ways[] = {
      {"a press outside", [](UiComboBoxTest& t) { t.desktop.Click(t.At(kName, 2, 2)); }},
      {"the face again", [](UiComboBoxTest& t) { t.desktop.Click(t.Face()); }},
      {"Escape", [](UiComboBoxTest& t) { t.desktop.PressKey(VK_ESCAPE); }},
  };
  for (const Dismissal& d : ways) {
    SCOPED_TRACE(d.name);
    dialog.commands.clear();
    desktop.Click(Face());
    // Moves the pointer to another row first, so that a dismissal which wrongly took the row under
    // the pointer would give 0 instead of 2.
    desktop.MovePointer(ListRow(0));
    d.act(*this);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(Notices(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_TRUE(dialog.IsWindowVisible());  // Escape closed the list, not the dialog
  }
}

TEST_F(UiComboBoxTest, KeysChangeTheSelectionClosedAndMoveTheHighlightOpen) {
  struct Step {
    const char* name;
    std::function<void(UiComboBoxTest&)> act;
    int selection;
    bool dropped;
    std::vector<WORD> notices;
  };
  const Step steps[] = {
      {"down from nothing", [](UiComboBoxTest& t) { t.desktop.PressKey(VK_DOWN); }, 0, false, {CBN_SELCHANGE}},
      {"down", [](UiComboBoxTest& t) { t.desktop.PressKey(VK_DOWN); }, 1, false, {CBN_SELCHANGE}},
      {"end", [](UiComboBoxTest& t) { t.desktop.PressKey(VK_END); }, 3, false, {CBN_SELCHANGE}},
      {"down at the end", [](UiComboBoxTest& t) { t.desktop.PressKey(VK_DOWN); }, 3, false, {}},
      {"a letter", [](UiComboBoxTest& t) { t.desktop.Type("m"); }, 1, false, {CBN_SELCHANGE}},
      {"F4 opens", [](UiComboBoxTest& t) { t.desktop.PressKey(VK_F4); }, 1, true, {CBN_DROPDOWN}},
      {"down while open", [](UiComboBoxTest& t) { t.desktop.PressKey(VK_DOWN), t.desktop.PressKey(VK_DOWN); }, 1, true,
       {}},
      {"Enter chooses", [](UiComboBoxTest& t) { t.desktop.PressKey(VK_RETURN); }, 3, false,
       {CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
      {"Alt+Down opens",
       [](UiComboBoxTest& t) {
         // Alt is held while Down is pressed; without it the arrow would change the selection and
         // leave the list closed.
         t.desktop.KeyDown(VK_MENU);
         t.desktop.PressKey(VK_DOWN);
         t.desktop.KeyUp(VK_MENU);
       },
       3, true, {CBN_DROPDOWN}},
      {"Escape leaves it", [](UiComboBoxTest& t) { t.desktop.PressKey(VK_UP), t.desktop.PressKey(VK_ESCAPE); }, 3, false,
       {CBN_SELENDCANCEL, CBN_CLOSEUP}},
  };
  FocusOn(kCombo);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    dialog.commands.clear();
    s.act(*this);
    // While the list is open the arrows move just its highlight: after two steps down from 1 the
    // selection is still 1 and nobody is told. Enter then makes the highlighted row 3 the
    // selection.
    EXPECT_EQ(combo.GetCurSel(), s.selection);
    EXPECT_EQ(combo.GetDroppedState() != FALSE, s.dropped);
    EXPECT_EQ(Notices(), s.notices);
    EXPECT_TRUE(dialog.IsWindowVisible());
  }
  // Closed again, Enter is the dialog's.
  desktop.PressKey(VK_RETURN);
  EXPECT_EQ(Clicked(dialog.commands), (std::vector<Command>{{IDOK, BN_CLICKED}}));
}

TEST_F(UiComboBoxTest, TheDroppedWidthWidensTheListButNeverNarrowsIt) {
  RECT face;
  combo.GetWindowRect(&face);
  const int width = face.right - face.left;
  EXPECT_EQ(combo.GetDroppedWidth(), width);
  // The answer is the width in force, not the one asked for: 10 is less than the combo box itself,
  // so its own width stays.
  EXPECT_EQ(combo.SetDroppedWidth(10), width);
  EXPECT_EQ(combo.SetDroppedWidth(300), 300);
  // A list as wide as the face would not reach this point, which is why it tells whether the extra
  // width is really drawn.
  const POINT farRight{face.right + 5, face.bottom + 4};  // past the combo, still in the dialog
  EXPECT_NE(desktop.ScreenPixel(farRight.x, farRight.y), RGB(255, 255, 255));
  combo.ShowDropDown(TRUE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(desktop.ScreenPixel(farRight.x, farRight.y), RGB(255, 255, 255));
  RECT list;
  combo.GetDroppedControlRect(&list);
  EXPECT_EQ(list.right - list.left, 300);
  combo.ShowDropDown(FALSE);
  desktop.PumpUntilIdle();
  EXPECT_NE(desktop.ScreenPixel(farRight.x, farRight.y), RGB(255, 255, 255));
}

TEST_F(UiComboBoxTest, FocusHighlightsTheChoiceAndDisabledFacesGoGray) {
  combo.SetCurSel(1);
  desktop.PumpUntilIdle();
  EXPECT_EQ(CountColor(kCombo, kFocusBlue), 0);
  FocusOn(kCombo);
  EXPECT_GT(CountColor(kCombo, kFocusBlue), 50);
  desktop.PressKey(VK_TAB);
  EXPECT_EQ(CountColor(kCombo, kFocusBlue), 0);
  EXPECT_GT(CountDark(kCombo, 60), 10);
  combo.EnableWindow(FALSE);
  desktop.PumpUntilIdle();
  // The disabled text turns gray as in the other controls, and the click below no longer opens the
  // list.
  EXPECT_EQ(CountDark(kCombo, 100), 0);
  desktop.Click(Face());
  EXPECT_FALSE(combo.GetDroppedState());
}

// ---- modal dialogs ---------------------------------------------------------------------------

TEST_F(UiControlsTest, AModalDialogTakesTheKeyboardToo) {
  ControlsDialog modal(&host);
  UINT soundAtOk = 99;
  // Reads the check box while the dialog's window still exists; after DoModal has returned it
  // would be too late.
  modal.onOk = [&](ControlsDialog& d) { soundAtOk = IsDlgButtonChecked(d.m_hWnd, kSound); };
  // DoModal does not return before the dialog is closed, so the input has to be set up beforehand.
  // The script serves one dialog and is set again for the second.
  desktop.OnNextModal([&](CDialog&) {
    // The focus starts on the edit box: Tab goes to the sound box, Space checks it, and Enter on a
    // check box presses the default button, OK.
    desktop.PressKey(VK_TAB);
    desktop.PressKey(VK_SPACE);
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(modal.DoModal(), IDOK);
  EXPECT_EQ(soundAtOk, BST_CHECKED);
  EXPECT_EQ(Clicked(modal.commands), (std::vector<Command>{{kSound, BN_CLICKED}, {IDOK, BN_CLICKED}}));

  desktop.OnNextModal([&](CDialog&) { desktop.PressKey(VK_ESCAPE); });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  // The desktop keeps a record of both modal dialogs in the order they ran, so index 1 is the one
  // closed with Escape.
  ASSERT_EQ(desktop.Dialogs().size(), 2u);
  EXPECT_TRUE(desktop.Dialogs()[1].answered);
}


// ---- data exchange ---------------------------------------------------------------------------

// A note dialog as a program writes it: members and the controls they go with.
class NoteDialog : public CDialog {
 public:
  explicit NoteDialog(CWnd* parent, bool useBuffer) : CDialog(kControlsDialog, parent), useBuffer_(useBuffer) {}
  std::string note = "hello";
  // Room for five characters and the terminating zero.
  char buffer[6] = "abc";
  int sound = BST_CHECKED;
  // The checked button's place in its group: 0 is Slow, 1 is Fast.
  int speed = 0;
  int level = 2;
  // With -1 no row of the list is selected.
  int pick = -1;
  CComboBox levels;

  BOOL OnInitDialog() override {
    // Both lists are filled before the base class runs, because CDialog::OnInitDialog does the
    // first data exchange and an index such as level = 2 needs its item to be there.
    for (const char* t : {"low", "medium", "high"}) SendDlgItemMessageA(m_hWnd, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    for (const char* t : {"one", "two"}) SendDlgItemMessageA(m_hWnd, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    return CDialog::OnInitDialog();
  }
  // The same calls serve both directions; dx carries whether the members go to the controls or
  // come back from them.
  void DoDataExchange(CDataExchange* dx) override {
    if (useBuffer_) {
      DDX_Text(dx, kNameEdit, buffer, sizeof buffer);
    } else {
      DDX_Text(dx, kNameEdit, note);
    }
    DDX_Check(dx, kSound, sound);
    // Takes the first button of the group; the index in speed counts from there.
    DDX_Radio(dx, kSlow, speed);
    // Binds levels to the combo box's window, so that the test can call its methods while the
    // dialog is open.
    DDX_Control(dx, kCombo, levels);
    DDX_CBIndex(dx, kCombo, level);
    DDX_LBIndex(dx, kList, pick);
  }

 private:
  bool useBuffer_;
};

TEST_F(UiControlsTest, DataExchangeFillsTheControlsAndTakesBackWhatThePersonChanged) {
  NoteDialog notes(&host, false);
  std::string shownNote;
  UINT shownSound = 0, shownSlow = 0;
  std::string shownLevel;
  desktop.OnNextModal([&](CDialog& d) {
    char text[64];
    GetDlgItemTextA(d.m_hWnd, kNameEdit, text, sizeof text);
    shownNote = text;
    shownSound = IsDlgButtonChecked(d.m_hWnd, kSound);
    shownSlow = IsDlgButtonChecked(d.m_hWnd, kSlow);
    shownLevel = notes.levels.GetWindowText();
    // Puts the caret behind "hello" and drops any selection, so that the typed text is added and
    // does not replace the note.
    desktop.PressKey(VK_END);
    desktop.Type(" world");
    desktop.PressKey(VK_TAB);
    // The sound box starts checked from its member, so one Space turns it off.
    desktop.PressKey(VK_SPACE);
    desktop.Click(Desktop::ScreenPoint(d.GetDlgItem(kFast), 20, 5));
    // The focus is on a radio button after the click, so Enter presses OK, and the members are
    // filled from the controls before DoModal returns.
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(notes.DoModal(), IDOK);
  EXPECT_EQ(shownNote, "hello");
  EXPECT_EQ(shownSound, BST_CHECKED);
  EXPECT_EQ(shownSlow, BST_CHECKED);
  EXPECT_EQ(shownLevel, "high");
  EXPECT_EQ(notes.note, "hello world");
  EXPECT_EQ(notes.sound, BST_UNCHECKED);
  EXPECT_EQ(notes.speed, 1);
  // Controls the person did not touch give back the values they were filled with.
  EXPECT_EQ(notes.level, 2);
  EXPECT_EQ(notes.pick, -1);

  // Cancelled, the members keep what they had.
  desktop.OnNextModal([&](CDialog&) {
    desktop.Type("gone");
    desktop.PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(notes.DoModal(), IDCANCEL);
  EXPECT_EQ(notes.note, "hello world");
}

TEST_F(UiControlsTest, DataExchangeIntoABufferLimitsTheBoxToIt) {
  NoteDialog notes(&host, true);
  desktop.OnNextModal([&](CDialog&) {
    desktop.PressKey(VK_END);
    desktop.Type("defgh");
    desktop.PressKey(VK_RETURN);
  });
  EXPECT_EQ(notes.DoModal(), IDOK);
  // The box starts with "abc" and takes two more letters; f, g and h are refused, and with its
  // terminating zero the text fills the buffer of six exactly.
  EXPECT_STREQ(notes.buffer, "abcde");
}

}  // namespace
