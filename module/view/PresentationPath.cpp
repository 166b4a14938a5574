// The presentation-library frame path: the frame is loaded into a source
// surface, scaled into a view surface of the window's size, the overlay is
// drawn there, and the view surface is shown in the window.
#include <algorithm>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "platform/gdi/CDC.h"
#include "view/CRZDialog.h"
#include "view/QelDDrawApi.h"

using platform::RECT;

namespace {

// While the picture counts as lost the path loads a picture of this size,
// not the stored frame's.
constexpr int kLostPictureWidth = 320;
constexpr int kLostPictureHeight = 240;

}  // namespace

bool CRZDialog::DrawFrameDirectDraw(platform::BITMAPINFOHEADER* header, const void* pixels) {
  barsKept_ = false;  // this path paints the window its own way
  // A frame the view may not read is no frame: the library loads the rows
  // from the buffer as they are.
  if (header == nullptr || pixels == nullptr || ReadableFrameBytes(*header) == 0) {
    videoLost = true;
    return false;
  }
  if (!ddraw) return false;
  const bool yuy2 = header->biBitCount == 16;
  const std::int32_t format = yuy2 ? kQelDDrawFormatYuy2 : kQelDDrawFormatRgb24;
  const std::int32_t pixelCode = yuy2 ? kQelDDrawPixelsYuy2 : kQelDDrawPixelsRgb24;

  // A stored frame smaller than the lost picture is not read beyond its end:
  // the source rectangle keeps within the frame.
  int w = header->biWidth;
  int h = header->biHeight;
  if (videoLost) {
    w = std::min(kLostPictureWidth, static_cast<int>(header->biWidth));
    h = std::min(kLostPictureHeight, static_cast<int>(header->biHeight));
  }
  RECT s{0, 0, w, h};
  const int viewWidth = viewRect.right - viewRect.left;
  const int viewHeight = viewRect.bottom - viewRect.top;

  if (sourceSurfaceSize.cx == -1 && sourceSurfaceSize.cy == -1) {
    sourceSurfaceId = kSourceSurfaceId;
    if (ddraw->CreateSurface(format, w, h, &sourceSurfaceId) < 0) return false;
    sourceSurfaceSize = platform::SIZE{w, h};
  }
  if (viewSurfaceSize.cx == -1 && viewSurfaceSize.cy == -1) {
    viewSurfaceId = kViewSurfaceId;
    if (ddraw->CreateSurface(format, viewWidth, viewHeight, &viewSurfaceId) < 0) return false;
    viewSurfaceSize = platform::SIZE{viewWidth, viewHeight};
  }
  if (sourceSurfaceSize.cx != w || sourceSurfaceSize.cy != h) {
    if (ddraw->RecreateSurface(format, w, h, &sourceSurfaceId) < 0) return false;
    sourceSurfaceSize = platform::SIZE{w, h};
  }
  if (viewSurfaceSize.cx != viewWidth || viewSurfaceSize.cy != viewHeight) {
    if (ddraw->RecreateSurface(format, viewWidth, viewHeight, &viewSurfaceId) < 0) return false;
    viewSurfaceSize = platform::SIZE{viewWidth, viewHeight};
  }

  RECT d = DisplayRect(header->biWidth, header->biHeight, clientRect.right - clientRect.left,
                       clientRect.bottom - clientRect.top);
  if (ddraw->LoadFrame(WindowHandle(), pixels, 0, pixelCode, &s, sourceSurfaceId) < 0) return false;
  if (ddraw->ScaleSurface(&s, &d, sourceSurfaceId, viewSurfaceId) < 0) return false;
  if (!ptzCamera) {
    DrawSets(nullptr, d);
  } else if (ptzIOEnable && OnWindowThread()) {
    DrawPtzFeedback(nullptr);
  }
  if (ddraw->ShowSurface(WindowHandle(), &d, &d, viewSurfaceId) < 0) return false;
  if (platform::CDC* dc = GetDC()) {
    PaintBars(dc, d);
    ReleaseDC(dc);
  }
  return true;
}
