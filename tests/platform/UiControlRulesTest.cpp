// Rules of the dialog manager and the controls that a program relies on
// without seeing them: what closing a dialog does while its Cancel button is
// disabled, which list box changes scroll, when a multiple-selection list
// box notifies, what EM_GETSEL answers for a long text, and how a tip lays
// out a word wider than its maximum width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/api/WinUser.h"
#include "platform/headless/ui/ResourceTable.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CToolTipCtrl.h"
#include "resources/ModuleResources.h"
#include "tests/support/RecordingWnd.h"

extern const unsigned char rzTestResources[];
extern const std::size_t rzTestResources_size;

using namespace platform;

namespace {

constexpr UINT kControlsDialog = 910;
constexpr int kNameEdit = 11, kMultiList = 22;

struct Command {
  int id;
  WORD code;
  bool operator==(const Command& o) const { return id == o.id && code == o.code; }
};

class RecordingDialog : public CDialog {
 public:
  explicit RecordingDialog(CWnd* parent) : CDialog(kControlsDialog, parent) {}
  std::vector<Command> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(Command{LOWORD(wParam), HIWORD(wParam)});
    return CDialog::OnCommand(wParam, lParam);
  }
  int Count(int id, WORD code) const {
    return static_cast<int>(std::count(commands.begin(), commands.end(), Command{id, code}));
  }
};

class UiControlRulesTest : public ::testing::Test {
 public:
  Desktop desktop{1024, 768};
  rztest::MessageLog log;
  rztest::RecordingWnd host{"host", &log};
  RecordingDialog dialog{&host};

  void SetUp() override {
    HMODULE module = ModuleResources::Handle();
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(RegisterResourceFile(rzTestResources, rzTestResources_size), module);
    ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr));
    ASSERT_TRUE(dialog.Create(kControlsDialog, &host, module));
    dialog.ShowWindow(SW_SHOW);
    desktop.PumpUntilIdle();
  }
  HWND Item(int id) { return GetDlgItem(dialog.m_hWnd, id); }
  void FocusOn(int id) {
    dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
    desktop.PumpUntilIdle();
  }
};

// ---- closing a dialog -----------------------------------------------------------------

// Closing (the caption's Close, Alt+F4) and Escape both stand for the
// Cancel button; while that button is disabled neither cancels.
TEST_F(UiControlRulesTest, CloseAndEscapeDoNothingWhileCancelIsDisabled) {
  struct Case {
    const char* name;
    void (*act)(UiControlRulesTest&);
  };
  const Case cases[] = {
      {"WM_CLOSE", [](UiControlRulesTest& t) { t.dialog.SendMessage(WM_CLOSE); }},
      {"Escape", [](UiControlRulesTest& t) { t.desktop.PressKey(VK_ESCAPE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusOn(kNameEdit);
    EnableWindow(Item(IDCANCEL), FALSE);
    dialog.commands.clear();
    c.act(*this);
    desktop.PumpUntilIdle();
    EXPECT_EQ(dialog.Count(IDCANCEL, BN_CLICKED), 0);

    EnableWindow(Item(IDCANCEL), TRUE);
    dialog.ShowWindow(SW_SHOW);
    FocusOn(kNameEdit);
    dialog.commands.clear();
    c.act(*this);
    desktop.PumpUntilIdle();
    EXPECT_EQ(dialog.Count(IDCANCEL, BN_CLICKED), 1);
    dialog.ShowWindow(SW_SHOW);
  }
}

// ---- list box -------------------------------------------------------------------------

class UiMultiListTest : public UiControlRulesTest {
 public:
  CListBox multi;
  void SetUp() override {
    UiControlRulesTest::SetUp();
    ASSERT_TRUE(multi.SubclassDlgItem(kMultiList, &dialog));
    for (const char* t : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"}) multi.AddString(t);
    desktop.PumpUntilIdle();
  }
  bool RowShown(int index) {
    RECT client, row;
    multi.GetClientRect(&client);
    multi.GetItemRect(index, &row);
    return row.top >= 0 && row.bottom <= client.bottom;
  }
};

TEST_F(UiMultiListTest, SelectingOneItemScrollsItIntoViewButSelectingAllDoesNot) {
  RECT client;
  multi.GetClientRect(&client);
  ASSERT_LT(client.bottom / multi.GetItemHeight(0), multi.GetCount());  // not every row shows
  ASSERT_EQ(multi.GetTopIndex(), 0);
  ASSERT_FALSE(RowShown(7));

  EXPECT_EQ(multi.SetSel(7, TRUE), 0);
  EXPECT_TRUE(RowShown(7)) << "top index " << multi.GetTopIndex();

  multi.SetTopIndex(0);
  EXPECT_EQ(multi.SetSel(-1, TRUE), 0);
  EXPECT_EQ(multi.GetTopIndex(), 0);
}

// A multiple-selection box tells its parent of every arrow key, even when
// the key only moves the caret.
TEST_F(UiMultiListTest, EveryArrowKeyNotifiesTheParent) {
  FocusOn(kMultiList);
  dialog.commands.clear();
  for (UINT key : {VK_DOWN, VK_DOWN, VK_UP}) desktop.PressKey(key);
  EXPECT_EQ(multi.GetSelCount(), 0);
  EXPECT_EQ(dialog.Count(kMultiList, LBN_SELCHANGE), 3);
}

// ---- edit box -------------------------------------------------------------------------

TEST_F(UiControlRulesTest, GetSelAnswersMinusOneWhenAPositionPassesTheWordRange) {
  CEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(kNameEdit, &dialog));
  edit.SetLimitText(0);
  const std::string text(70000, 'a');
  edit.SetWindowText(text.c_str());
  struct Case {
    int start, end;
    LRESULT answer;
    DWORD fullStart, fullEnd;
  };
  const Case cases[] = {
      {2, 5, MAKELPARAM(2, 5), 2, 5},
      {0, 65535, MAKELPARAM(0, 65535), 0, 65535},
      {0, -1, -1, 0, 70000},
      {65536, 65540, -1, 65536, 65540},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
    edit.SetSel(c.start, c.end);
    DWORD start = 0, end = 0;
    EXPECT_EQ(edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)), c.answer);
    EXPECT_EQ(start, c.fullStart);
    EXPECT_EQ(end, c.fullEnd);
  }
}

// ---- tooltip --------------------------------------------------------------------------

class TipOwner : public rztest::RecordingWnd {
 public:
  using RecordingWnd::RecordingWnd;
  CToolTipCtrl* tip = nullptr;

 protected:
  void OnMouseMove(UINT flags, POINT p) override {
    if (tip) {
      MSG msg{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y), 0, p};
      tip->RelayEvent(&msg);
    }
    RecordingWnd::OnMouseMove(flags, p);
  }
};

// The maximum width breaks a text at its spaces only: a word longer than
// the width keeps its line, and the tip grows wider than the maximum.
TEST(UiToolTipWidthTest, ATipBreaksOnlyAtSpacesAndAnUnbreakableWordKeepsItsLine) {
  Desktop desktop{1024, 768};
  rztest::MessageLog log;
  rztest::RecordingWnd host{"host", &log};
  ASSERT_TRUE(host.Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr));
  TipOwner owner{"owner", &log};
  ASSERT_TRUE(owner.Make(WS_CHILD | WS_VISIBLE, RECT{100, 100, 400, 300}, &host));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP));
  ASSERT_TRUE(tip.AddTool(&owner, "", nullptr, 0));
  tip.Activate(TRUE);
  tip.SetMaxTipWidth(300);
  owner.tip = &tip;
  const std::string word(100, 'x');
  tip.UpdateTipText(word.c_str(), &owner);
  desktop.MovePointer(Desktop::ScreenPoint(&owner, 50, 50));
  desktop.Advance(500);
  ASSERT_TRUE(tip.IsTipShown());
  RECT r;
  tip.GetWindowRect(&r);
  EXPECT_GT(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 13 + 8);  // one line of the GUI font and the padding
}

}  // namespace
