// A picture that keeps its aspect may leave a single row or column of the
// view beside it without leaving a bar on the other side (the remainder of
// an odd difference). That strip belongs to no picture: it must be painted
// like any bar, or whatever was drawn there before (a set's marker, an
// outline) stays on the screen after it has gone.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/ViewHost.h"

using platform::COLORREF;
using rztest::Frame;

namespace {

constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kGrey = 0x808080;

RZ_Set MakeSet(int left, int top, int right, int bottom) {
  RZ_Set s;
  s.Clear();
  s.rect = RZ_SetRect{top, bottom, left, right};
  s.module = 0;
  s.pin = 5;
  return s;
}

class PictureRemainderTest : public rztest::ViewHost {};

TEST_F(PictureRemainderTest, AStripBesideThePictureIsRepaintedWhenTheSetsOverItGo) {
  struct Case {
    const char* what;
    int cw, ch;   // client area; a 640 x 480 picture leaves one row or column
    RZ_Set set;   // whose marker reaches into that strip
    int x, y;     // a pixel of the strip under the marker
    bool presentation;
  } cases[] = {
      // d = (0, 0, 333, 249): row 249 is the strip.
      {"row below the picture, GDI", 333, 250, MakeSet(10, 231, 100, 239), 20, 249, false},
      // d = (0, 0, 400, 300): column 400 is the strip.
      {"column right of the picture, GDI", 401, 300, MakeSet(318, 10, 319, 100), 400, 20, false},
      {"row below the picture, presentation library", 333, 250, MakeSet(10, 231, 100, 239), 20, 249, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, c.cw, c.ch}, c.presentation);
    ASSERT_NE(view, nullptr);
    view->showSets = true;
    RZ_Set set = c.set;
    video.SetViewData(0, kCyan, 1, &set);
    Frame f = rztest::SolidRgbFrame(640, 480, 0x00FF00);
    Send(f);
    Tick();
    Tick();
    video.SetViewData(0, kCyan, 0, &set);  // the host takes the set away
    Tick();
    Tick();
    // The back colour is black, as the view starts.
    EXPECT_EQ(Pixel(view, c.x, c.y), 0u) << "no picture and no set there any more";
    EXPECT_NE(Pixel(view, c.x, c.y), kGrey) << "the removed set's marker";
    video.CloseDialog();
  }
}

}  // namespace
