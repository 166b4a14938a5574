#include "ptz/DigitalZoom.h"

#include <limits>

#include "ptz/PtzCodes.h"

namespace {

using Window = DigitalZoom::Window;
constexpr double kStep = DigitalZoom::kStep;

// Sums of 0.01 drift in their last bits: a window stepped to one edge and
// back would end a hair short of the other and never take its last step.
// The edge tests allow for that much, and a step that lands a hair past an
// edge is put back onto it, the window keeping its extent.
constexpr double kDrift = 1e-9;

// Each pan moves the window by one step only when the whole step fits, so
// the window never comes closer to an edge than one step it cannot take.
void Lower(double& start, double& end) {
  if (!(start - kStep >= -kDrift)) return;
  start -= kStep;
  end -= kStep;
  if (start < 0) {
    end -= start;
    start = 0;
  }
}

void Raise(double& start, double& end) {
  if (!(end + kStep <= 1 + kDrift)) return;
  start += kStep;
  end += kStep;
  if (end > 1) {
    start -= end - 1;
    end = 1;
  }
}

void Left(Window& w) { Lower(w.xStart, w.xEnd); }
void Right(Window& w) { Raise(w.xStart, w.xEnd); }
void Up(Window& w) { Lower(w.yStart, w.yEnd); }
void Down(Window& w) { Raise(w.yStart, w.yEnd); }

// The window may hold any doubles the host gave (SetInfo type 4): a
// magnification beyond a float's range is held as an infinity, which is what
// the conversion could not promise.
float Magnification(const Window& w) {
  const double m = 1.0 / (w.xEnd - w.xStart);
  if (m > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (m < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(m);
}

void ZoomIn(Window& w, float& zoomFactor) {
  if (w.xEnd - w.xStart > DigitalZoom::kSmallestShrinkable) {
    w.xStart += kStep;
    w.xEnd -= kStep;
  }
  if (w.yEnd - w.yStart > DigitalZoom::kSmallestShrinkable) {
    w.yStart += kStep;
    w.yEnd -= kStep;
  }
  zoomFactor = Magnification(w);
  if (zoomFactor > DigitalZoom::kZoomLimit) {
    // Beyond the limit the window jumps to the centre, wherever it was.
    w.xStart = w.yStart = DigitalZoom::kLimitStart;
    w.xEnd = w.yEnd = DigitalZoom::kLimitEnd;
    zoomFactor = Magnification(w);
  }
}

void ZoomOut(Window& w, float& zoomFactor) {
  w.xStart -= kStep;
  w.yStart -= kStep;
  w.xEnd += kStep;
  w.yEnd += kStep;
  // A window that grew over an edge is shifted back before the clamp, so it
  // keeps growing on the other side.
  if (w.xStart < 0) w.xEnd += -w.xStart;
  if (w.xEnd > 1) w.xStart -= w.xEnd - 1;
  if (w.yStart < 0) w.yEnd += -w.yStart;
  if (w.yEnd > 1) w.yStart -= w.yEnd - 1;
  if (w.xStart < 0) w.xStart = 0;
  if (w.yStart < 0) w.yStart = 0;
  if (w.xEnd > 1) w.xEnd = 1;
  if (w.yEnd > 1) w.yEnd = 1;
  zoomFactor = Magnification(w);
}

}  // namespace

DigitalZoom::Effect DigitalZoom::Step(int code, Window& w, float& zoomFactor) {
  switch (code) {
    case PTZ_LEFT: Left(w); break;
    case PTZ_RIGHT: Right(w); break;
    case PTZ_UP: Up(w); break;
    case PTZ_DOWN: Down(w); break;
    case PTZ_UP_LEFT: Left(w); Up(w); break;
    case PTZ_DOWN_LEFT: Left(w); Down(w); break;
    case PTZ_UP_RIGHT: Right(w); Up(w); break;
    case PTZ_DOWN_RIGHT: Right(w); Down(w); break;
    case PTZ_ZOOM_IN: ZoomIn(w, zoomFactor); break;
    case PTZ_ZOOM_OUT: ZoomOut(w, zoomFactor); break;
    case PTZ_HOME:
      w = Window{};
      return Effect::kHome;
    default:
      // Focus has no digital counterpart: its codes and their stops do nothing.
      return code >= PTZ_STOP_LEFT && code <= PTZ_STOP_ZOOM_OUT ? Effect::kStop : Effect::kNone;
  }
  return Effect::kStepped;
}
