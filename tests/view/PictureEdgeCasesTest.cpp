// The picture at the edges of what a view is given: a zoom window narrower
// than one pixel of a small frame, and a frame the presentation library
// cannot take.
#include <gtest/gtest.h>

#include "ptz/PtzCodes.h"
#include "tests/support/ViewHost.h"

using platform::COLORREF;

namespace {

constexpr COLORREF kGreen = 0x00FF00;

}  // namespace

class PictureEdgeCasesTest : public rztest::ViewHost {};

// At the zoom limit the window is 0.05 of the frame wide: for a frame
// narrower than 20 pixels both edges can fall into the same pixel, and the
// picture must still show that pixel rather than keep the previous one.
TEST_F(PictureEdgeCasesTest, AZoomWindowWithinOnePixelStillShowsThatPixel) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  video.SetPtzCamera(2);  // digital PTZ
  double whole[4] = {0.0, 1.0, 0.0, 1.0};
  double limit[4] = {0.475, 0.525, 0.475, 0.525};
  for (int side : {1, 3, 5, 9, 19}) {
    SCOPED_TRACE(side);
    rztest::Frame before = rztest::SolidRgbFrame(side, side, 0x000000);
    video.SetInfo(4, 4, 0, whole, nullptr);
    Send(before);
    Tick();
    ASSERT_EQ(Pixel(view, 160, 120), 0u);
    rztest::Frame now = rztest::SolidRgbFrame(side, side, kGreen);
    video.SetInfo(4, 4, 0, limit, nullptr);
    Send(now);
    Tick();
    EXPECT_EQ(Pixel(view, 160, 120), kGreen) << "the middle pixel of a " << side << " x " << side << " frame";
  }
}

// A pulled frame the presentation library refuses (wider than any surface it
// makes) is drawn through DrawDib instead; the centre-mode rectangle the user
// is dragging belongs on that picture too.
TEST_F(PictureEdgeCasesTest, AFrameDrawnThroughGdiAfterThePresentationPathFailedKeepsTheCentreRectangle) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 400, 300}, true);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->useDirectDraw);
  rztest::FrameSource source;
  source.frame = rztest::SolidRgbFrame(40000, 240, kGreen);
  video.RegCallbackClass(&source);
  video.SetInfo(5, 1, 0, nullptr, nullptr);  // pull mode: a failure is drawn again through DrawDib
  view->ptzCamera = true;
  view->ptzIOEnable = true;
  view->ctrlType = PTZ_MODE_CENTER;
  view->centerRect = platform::RECT{100, 100, 300, 200};
  Tick();
  EXPECT_EQ(view->sourceSurfaceSize.cx, -1) << "the library took the frame after all";
  EXPECT_EQ(Pixel(view, 200, 150), kGreen) << "the picture, through DrawDib";
  EXPECT_EQ(Pixel(view, 100, 150), kFeedbackColor) << "left edge of the centre rectangle";
  EXPECT_EQ(Pixel(view, 200, 100), kFeedbackColor) << "top edge, on the bar above the picture";
  video.RegCallbackClass(nullptr);
}
