// A view object whose window went (with the host's window, or with the setup
// dialog it was the preview of) and that is shown again: the new window must
// start from a clean pointer state, not from what the old one left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/CameraSetting.h"
#include "tests/support/ViewHost.h"

using platform::POINT;
using rztest::TheHostLog;

namespace {

using Calls = std::vector<std::string>;

}  // namespace

class ViewShownAgainTest : public rztest::ViewHost {
 protected:
  CRZDialog* view = nullptr;

  POINT At(int x, int y) const { return platform::Desktop::ScreenPoint(view, x, y); }
  void MoveTo(int x, int y) {
    desktop.MovePointer(At(x - 1, y));
    desktop.MovePointer(At(x, y));
  }
  void Leave() { desktop.MovePointer(900, 700); }

  void GiveSets() {
    RZ_Set set = rztest::SetAt(10, 10, 60, 60, 0, 5, 7);
    video.SetViewData(1, 0xFFFF00, 1, &set);
    video.SetPtzIOEnable(true);
    desktop.PumpUntilIdle();
  }

  void RecreateHost() {
    ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                              platform::RECT{0, 0, 800, 600}, nullptr, 0));
  }

  CRZDialog* ShowAgain() {
    platform::HWND again = video.ShowDialog(host.m_hWnd, RZ_Rect{20, 30, 640, 480});
    EXPECT_NE(again, nullptr);
    video.EnableDirectDraw(false);
    desktop.PumpUntilIdle();
    return dynamic_cast<CRZDialog*>(platform::CWnd::FromHandle(again));
  }
};

// The old window went while the pointer was over it (and, in one case, with
// the button held on a set). In the new window a press on the set and the
// pointer leaving the view must still end in the release.
TEST_F(ViewShownAgainTest, APressInTheNewWindowIsReleasedWhenThePointerLeaves) {
  const struct {
    const char* name;
    bool buttonHeldWhenTheWindowWent;
  } cases[] = {{"pointer resting over the old window", false}, {"button held on a set of the old window", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view = Show(0, 1, RZ_Rect{20, 30, 640, 480});
    ASSERT_NE(view, nullptr);
    GiveSets();
    MoveTo(40, 40);
    if (c.buttonHeldWhenTheWindowWent) desktop.Press(At(40, 40));
    TheHostLog().Take();
    host.DestroyWindow();  // the view's window goes with the host's
    desktop.PumpUntilIdle();
    if (c.buttonHeldWhenTheWindowWent) desktop.Release(desktop.Pointer());
    Leave();
    TheHostLog().Take();

    RecreateHost();
    view = ShowAgain();
    ASSERT_NE(view, nullptr);
    GiveSets();
    TheHostLog().Take();
    MoveTo(40, 40);
    EXPECT_TRUE(view->hoverOnSet) << "the set under the pointer is hovered";
    desktop.Press(At(40, 40));
    EXPECT_EQ(TheHostLog().Take(), (Calls{rztest::SetCommand(7, 5, 0, 1, 0)}));
    Leave();
    EXPECT_EQ(TheHostLog().Take(), (Calls{rztest::SetCommand(7, 5, 0, 1, 1)})) << "leaving the view releases the press";
    desktop.Release(desktop.Pointer());
    TheHostLog().Take();
    video.CloseDialog();
  }
}

// A view already shown and shown again with another parent window: the host
// places it by the new parent's client coordinates and expects it there.
TEST_F(ViewShownAgainTest, ShownAgainWithAnotherParentTheViewMovesIntoIt) {
  view = Show(0, 1, RZ_Rect{20, 30, 320, 240});
  ASSERT_NE(view, nullptr);
  platform::CWnd other;
  ASSERT_TRUE(other.CreateEx(0, "Window", "other", platform::WS_POPUP | platform::WS_VISIBLE,
                             platform::RECT{500, 300, 900, 700}, nullptr, 0));
  platform::HWND again = video.ShowDialog(other.m_hWnd, RZ_Rect{10, 10, 200, 150});
  ASSERT_EQ(again, view->m_hWnd) << "the same window, not a second one";
  EXPECT_EQ(view->GetParent(), &other);
  platform::RECT r{};
  view->GetWindowRect(&r);
  EXPECT_EQ(r.left, 510) << "at the rectangle in the new parent's client area";
  EXPECT_EQ(r.top, 310);
  video.CloseDialog();
  other.DestroyWindow();
}
