// The message box as a person meets it: shown over its owner with its icon
// and buttons, answered by a click, Enter or Escape, the owner disabled
// meanwhile.
#include <gtest/gtest.h>

#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "tests/support/RecordingWnd.h"

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

class UiMessageBoxTest : public ::testing::Test {
 protected:
  Desktop desktop{1024, 768};
  MessageLog log;
  RecordingWnd owner{"owner", &log};

  void SetUp() override { ASSERT_TRUE(owner.Make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 700, 500}, nullptr)); }

  // The box on the screen: the top-level window over the owner's centre.
  static HWND BoxWindow() { return WindowFromPoint(POINT{400, 300}); }
};

TEST_F(UiMessageBoxTest, TheBoxShowsItsIconOverItsDisabledOwnerAndAClickOnOkAnswers) {
  bool ownerDisabled = false;
  COLORREF icon = 0;
  RECT box{};
  desktop.OnNextMessageBox([&](const ShownMessageBox& shown) {
    HWND hwnd = BoxWindow();
    EXPECT_NE(hwnd, owner.m_hWnd);
    GetWindowRect(hwnd, &box);
    ownerDisabled = !IsWindowEnabled(owner.m_hWnd);
    POINT inside{0, 0};
    ClientToScreen(hwnd, &inside);
    icon = desktop.ScreenPixel(inside.x + 12 + 16, inside.y + 12 + 28);  // low in the triangle
    // OK is the first of the two buttons at the bottom right.
    RECT client;
    GetClientRect(hwnd, &client);
    desktop.Click(POINT{inside.x + client.right - 12 - 75 - 8 - 75 + 10, inside.y + client.bottom - 20});
    return Desktop::kMessageBoxByInput;
  });
  EXPECT_EQ(MessageBoxA(owner.m_hWnd, "Position already set", "", MB_OKCANCEL | MB_ICONEXCLAMATION), IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
  EXPECT_EQ(icon, RGB(255, 200, 0));
  // Centred over the owner, and gone afterwards.
  EXPECT_NEAR((box.left + box.right) / 2, 400, 1);
  EXPECT_NEAR((box.top + box.bottom) / 2, 300, 1);
  EXPECT_EQ(WindowFromPoint(POINT{400, 300}), owner.m_hWnd);
}

TEST_F(UiMessageBoxTest, EnterAndEscapeAnswerAsTheTypeSays) {
  struct Case {
    UINT type;
    UINT key;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, VK_RETURN, IDOK},           {MB_OK, VK_ESCAPE, IDOK},
      {MB_OKCANCEL, VK_RETURN, IDOK},     {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_YESNO, VK_RETURN, IDYES},
  };
  for (const Case& c : cases) {
    desktop.OnNextMessageBox([&](const ShownMessageBox&) {
      desktop.KeyDown(c.key);
      return Desktop::kMessageBoxByInput;
    });
    EXPECT_EQ(MessageBoxA(owner.m_hWnd, "text", "caption", c.type), c.answer) << c.type << " " << c.key;
  }
  // Yes and No cannot be escaped: the box stays until a button answers.
  desktop.OnNextMessageBox([&](const ShownMessageBox&) {
    desktop.KeyDown(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(BoxWindow()) && BoxWindow() != owner.m_hWnd);
    return IDNO;
  });
  EXPECT_EQ(MessageBoxA(owner.m_hWnd, "text", "caption", MB_YESNO), IDNO);
}

}  // namespace
