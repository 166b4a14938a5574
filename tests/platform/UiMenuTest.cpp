// Popup menus: the menu objects, TrackPopupMenu's choices as the owner
// receives them, and the menu loop worked by a person's pointer and keys
// through the test desktop.
#include <gtest/gtest.h>

#include <vector>

#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CMenu.h"
#include "tests/support/RecordingWnd.h"

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

constexpr UINT kAdd = 19075;
constexpr UINT kEdit = 19076;
constexpr UINT kDelete = 19077;
constexpr UINT kShowAll = 19073;

class UiMenuTest : public ::testing::Test {
 protected:
  Desktop desktop{1024, 768};
  MessageLog log;
  RecordingWnd owner{"owner", &log};

  void SetUp() override { ASSERT_TRUE(owner.Make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr)); }

  // The WM_COMMAND ids the owner received.
  std::vector<UINT> Commands() const {
    std::vector<UINT> ids;
    for (const auto& m : log.entries) {
      if (m.message == WM_COMMAND) ids.push_back(LOWORD(m.wParam));
    }
    return ids;
  }

  static void Fill(CMenu& menu) {
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, kAdd, "Add"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, kEdit, "Edit"));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING | MF_GRAYED, kDelete, "Delete"));
  }
};

TEST_F(UiMenuTest, ItemsKeepTheirTextsStatesAndSubmenus) {
  CMenu menu;
  Fill(menu);
  CMenu sub;
  ASSERT_TRUE(sub.CreatePopupMenu());
  ASSERT_TRUE(sub.AppendMenu(MF_STRING, 21000, "Preset 1"));
  HMENU subHandle = sub.Detach();
  ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(subHandle), "Presets"));

  EXPECT_EQ(menu.GetMenuItemCount(), 5);
  EXPECT_EQ(menu.GetMenuItemID(0), kAdd);
  EXPECT_EQ(menu.GetMenuItemID(2), 0u);                    // a separator
  EXPECT_EQ(menu.GetMenuItemID(4), static_cast<UINT>(-1));  // a submenu
  EXPECT_EQ(menu.GetMenuItemID(9), static_cast<UINT>(-1));
  EXPECT_EQ(menu.GetMenuString(kEdit, MF_BYCOMMAND), "Edit");
  EXPECT_EQ(menu.GetMenuString(4, MF_BYPOSITION), "Presets");
  EXPECT_EQ(GetSubMenu(menu, 4), subHandle);
  EXPECT_EQ(menu.GetMenuState(kDelete, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(menu.GetMenuState(4, MF_BYPOSITION) >> 8, 1u);  // a submenu reports its item count

  // Checking by command reaches into submenus and answers the previous state.
  EXPECT_EQ(menu.CheckMenuItem(21000, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(menu.CheckMenuItem(21000, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(menu.CheckMenuItem(4711, MF_CHECKED), static_cast<UINT>(-1));
  EXPECT_EQ(menu.EnableMenuItem(kDelete, MF_ENABLED), static_cast<UINT>(MF_GRAYED));

  // A menu cannot hold itself, and only menus can be submenus.
  EXPECT_FALSE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(menu.GetSafeHmenu()), "Self"));
  EXPECT_FALSE(menu.AppendMenu(MF_POPUP, 12345, "Nothing"));

  // Destroying a menu destroys its submenus; the handles name nothing after.
  HMENU handle = menu.Detach();
  EXPECT_TRUE(DestroyMenu(handle));
  EXPECT_FALSE(IsMenu(handle));
  EXPECT_FALSE(IsMenu(subHandle));
  EXPECT_FALSE(DestroyMenu(handle));
  EXPECT_EQ(GetMenuItemCount(handle), -1);
  EXPECT_FALSE(AppendMenuA(handle, MF_STRING, 1, "late"));
}

TEST_F(UiMenuTest, TheChosenItemReachesTheOwnerAsACommandOrAsTheResult) {
  CMenu menu;
  Fill(menu);
  menu.CheckMenuItem(kEdit, MF_CHECKED);

  desktop.ChooseInNextMenu(kEdit);
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 300, 200, &owner));
  desktop.PumpUntilIdle();
  EXPECT_EQ(Commands(), (std::vector<UINT>{kEdit}));
  ASSERT_EQ(desktop.Menus().size(), 1u);
  const ShownMenu& shown = desktop.Menus()[0];
  EXPECT_EQ(shown.owner, owner.m_hWnd);
  EXPECT_EQ(shown.at, (POINT{300, 200}));
  ASSERT_EQ(shown.items.size(), 4u);
  EXPECT_EQ(shown.items[0].text, "Add");
  EXPECT_TRUE(shown.items[1].checked);
  EXPECT_TRUE(shown.items[2].separator);
  EXPECT_TRUE(shown.items[3].grayed);

  struct Case {
    UINT flags;
    UINT choice;
    BOOL result;
    std::vector<UINT> commands;
  };
  const Case cases[] = {
      {TPM_RETURNCMD, kAdd, static_cast<BOOL>(kAdd), {}},  // the result instead of a command
      {TPM_RETURNCMD, 0, 0, {}},                          // dismissed
      {0, 0, TRUE, {}},                                   // dismissed: success, no command
      {0, kDelete, TRUE, {}},                             // a grayed item cannot be chosen
      {TPM_NONOTIFY, kAdd, TRUE, {}},                     // no notification asked for
  };
  for (const Case& c : cases) {
    log.Clear();
    desktop.ChooseInNextMenu(c.choice);
    EXPECT_EQ(menu.TrackPopupMenu(c.flags, 300, 200, &owner), c.result) << c.flags << " " << c.choice;
    desktop.PumpUntilIdle();
    EXPECT_EQ(Commands(), c.commands) << c.flags << " " << c.choice;
  }

  // Without a script the menu is dismissed, and the owner hears of the loop.
  log.Clear();
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 200, &owner), 0);
  EXPECT_FALSE(desktop.Menus().back().answered);
  EXPECT_EQ(log.Names({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}),
            (std::vector<std::string>{"owner:WM_ENTERMENULOOP", "owner:WM_INITMENUPOPUP", "owner:WM_EXITMENULOOP"}));
  // No menu window is left behind.
  EXPECT_EQ(WindowFromPoint(POINT{310, 210}), owner.m_hWnd);
}

TEST_F(UiMenuTest, APersonClicksHoversIntoSubmenusAndUsesTheKeys) {
  CMenu menu;
  Fill(menu);
  CMenu sub;
  ASSERT_TRUE(sub.CreatePopupMenu());
  ASSERT_TRUE(sub.AppendMenu(MF_STRING, 21000, "Preset 1"));
  ASSERT_TRUE(sub.AppendMenu(MF_STRING, 21001, "Preset 2"));
  ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Presets"));

  // Items lie one below the other from the top-left corner; a click on the
  // second one chooses it.
  RECT first{};
  desktop.OnNextMenu([&](const ShownMenu& m) {
    HWND window = WindowFromPoint(POINT{m.at.x + 30, m.at.y + 10});
    EXPECT_NE(window, owner.m_hWnd) << "the menu shows over its owner";
    GetWindowRect(window, &first);
    desktop.Click(POINT{m.at.x + 30, m.at.y + 3 + 20 + 10});
    return Desktop::kMenuByInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 200, 150, &owner), static_cast<BOOL>(kEdit));
  EXPECT_EQ(first.left, 200);
  EXPECT_EQ(first.top, 150);

  // Hovering the submenu item opens its level beside the menu; a click there
  // chooses from it.
  desktop.OnNextMenu([&](const ShownMenu& m) {
    int presetsY = m.at.y + 3 + 20 + 20 + 9 + 20 + 10;
    desktop.MovePointer(m.at.x + 30, presetsY);
    RECT level;
    GetWindowRect(WindowFromPoint(POINT{m.at.x + 30, presetsY}), &level);
    desktop.Click(POINT{level.right + 20, presetsY + 20});
    return Desktop::kMenuByInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 200, 150, &owner), 21001);

  // The keys: down past the separator and the grayed item, into the submenu,
  // Enter.
  desktop.MovePointer(900, 700);  // a pointer resting on a level would hover its items
  desktop.OnNextMenu([&](const ShownMenu&) {
    for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) desktop.KeyDown(key);
    return Desktop::kMenuByInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 200, 150, &owner), 21001);

  // A press outside dismisses; the right button chooses only with TPM_RIGHTBUTTON.
  desktop.OnNextMenu([&](const ShownMenu&) {
    desktop.Click(POINT{900, 700});
    return Desktop::kMenuByInput;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 200, 150, &owner), 0);
  for (UINT flags : {0u, static_cast<UINT>(TPM_RIGHTBUTTON)}) {
    desktop.OnNextMenu([&](const ShownMenu& m) {
      desktop.Click(POINT{m.at.x + 30, m.at.y + 3 + 10}, MouseButton::Right);
      if (!(flags & TPM_RIGHTBUTTON)) desktop.KeyDown(VK_ESCAPE);
      return Desktop::kMenuByInput;
    });
    UINT expected = (flags & TPM_RIGHTBUTTON) ? kAdd : 0;
    EXPECT_EQ(static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | flags, 200, 150, &owner)), expected) << flags;
  }
}

TEST_F(UiMenuTest, MenusOpenByTheirAlignmentAndStayOnTheScreen) {
  CMenu menu;
  Fill(menu);
  struct Case {
    UINT flags;
    POINT at;
    bool right, bottom;  // the point is the menu's right or bottom edge
  };
  const Case cases[] = {
      {TPM_LEFTALIGN | TPM_TOPALIGN, {300, 200}, false, false},
      {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {300, 200}, true, true},
      {TPM_LEFTALIGN, {1020, 760}, true, true},  // no room: opens to the other sides
  };
  for (const Case& c : cases) {
    RECT r{};
    desktop.OnNextMenu([&](const ShownMenu& m) {
      GetWindowRect(WindowFromPoint(POINT{m.at.x + 5, m.at.y + 5}), &r);
      return 0u;
    });
    menu.TrackPopupMenu(c.flags | TPM_RETURNCMD, c.at.x, c.at.y, &owner);
    EXPECT_EQ(c.right ? r.right : r.left, c.at.x) << c.flags;
    EXPECT_EQ(c.bottom ? r.bottom : r.top, c.at.y) << c.flags;
    EXPECT_LE(r.right, 1024);
    EXPECT_LE(r.bottom, 768);
  }
}

}  // namespace

namespace {

TEST_F(UiMenuTest, TheItemUnderThePointerIsHighlighted) {
  CMenu menu;
  Fill(menu);
  COLORREF hovered = 0;
  COLORREF other = 0;
  desktop.OnNextMenu([&](const ShownMenu& m) {
    desktop.MovePointer(m.at.x + 30, m.at.y + 3 + 30);  // over Edit
    hovered = desktop.ScreenPixel(m.at.x + 90, m.at.y + 3 + 20 + 2);
    other = desktop.ScreenPixel(m.at.x + 90, m.at.y + 3 + 2);
    return 0u;
  });
  menu.TrackPopupMenu(TPM_RETURNCMD, 200, 150, &owner);
  EXPECT_EQ(hovered, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(other, GetSysColor(COLOR_MENU));
}

}  // namespace
