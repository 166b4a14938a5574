// The colour chooser as a person uses it: the colour shown first, a click on
// a swatch and OK, a double click, Cancel and Escape keeping the colour.
#include <gtest/gtest.h>

#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CColorDialog.h"
#include "tests/support/RecordingWnd.h"

using namespace platform;
using rztest::MessageLog;
using rztest::RecordingWnd;

namespace {

class UiColorDialogTest : public ::testing::Test {
 protected:
  Desktop desktop{1024, 768};
  MessageLog log;
  RecordingWnd owner{"owner", &log};

  void SetUp() override { ASSERT_TRUE(owner.Make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 700, 500}, nullptr)); }

  // A point of the chooser's client area on the screen.
  static POINT At(int x, int y) {
    HWND chooser = WindowFromPoint(POINT{400, 300});
    POINT p{x, y};
    ClientToScreen(chooser, &p);
    return p;
  }
  // The swatch of basic colour `index` (8 to a row, from the top-left).
  static POINT Basic(int index) { return At(10 + (index % 8) * 25 + 10, 10 + 16 + (index / 8) * 21 + 8); }
};

TEST_F(UiColorDialogTest, AClickedSwatchAndOkGiveItsColour) {
  CColorDialog dialog(RGB(0, 128, 128), 0, &owner);
  bool ownerDisabled = false;
  COLORREF preview = 0;
  desktop.OnNextColorDialog([&](const ShownColorDialog& shown) {
    EXPECT_EQ(shown.initial, RGB(0, 128, 128));
    ownerDisabled = !IsWindowEnabled(owner.m_hWnd);
    desktop.Click(Basic(8));  // red, first of the second row
    RECT client;
    GetClientRect(WindowFromPoint(POINT{400, 300}), &client);
    POINT swatch = At(15, client.bottom - 10 - 12);
    preview = desktop.ScreenPixel(swatch.x, swatch.y);
    desktop.KeyDown(VK_RETURN);
    return Desktop::kColorByInput;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(preview, RGB(255, 0, 0));
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
  EXPECT_EQ(WindowFromPoint(POINT{400, 300}), owner.m_hWnd);
}

TEST_F(UiColorDialogTest, DoubleClickChoosesCancelAndEscapeKeepTheColour) {
  CColorDialog picked(RGB(1, 2, 3), 0, &owner);
  desktop.OnNextColorDialog([&](const ShownColorDialog&) {
    desktop.DoubleClick(Basic(9));  // yellow
    return Desktop::kColorByInput;
  });
  EXPECT_EQ(picked.DoModal(), IDOK);
  EXPECT_EQ(picked.GetColor(), RGB(255, 255, 0));

  for (UINT key : {static_cast<UINT>(VK_ESCAPE), 0u}) {
    CColorDialog kept(RGB(1, 2, 3), 0, &owner);
    desktop.OnNextColorDialog([&](const ShownColorDialog&) {
      desktop.Click(Basic(8));
      if (key) {
        desktop.KeyDown(key);
        return Desktop::kColorByInput;
      }
      return Desktop::kColorCancelled;
    });
    EXPECT_EQ(kept.DoModal(), IDCANCEL) << key;
    EXPECT_EQ(kept.GetColor(), RGB(1, 2, 3)) << key;
  }
  // Without a script the chooser is cancelled; a script may answer a colour.
  CColorDialog unanswered(0, 0, &owner);
  EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
  CColorDialog scripted(0, 0, &owner);
  desktop.OnNextColorDialog([](const ShownColorDialog&) { return static_cast<long long>(RGB(10, 20, 30)); });
  EXPECT_EQ(scripted.DoModal(), IDOK);
  EXPECT_EQ(scripted.GetColor(), RGB(10, 20, 30));
}

TEST_F(UiColorDialogTest, ARecordThatIsNotWholeIsRefused) {
  COLORREF custom[16] = {};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc - 1;
  cc.lpCustColors = custom;
  EXPECT_FALSE(ChooseColorA(&cc));
  cc.lStructSize = sizeof cc;
  cc.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_FALSE(ChooseColorA(nullptr));
}

}  // namespace
