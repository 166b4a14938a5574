#pragma once
// The digital PTZ of a camera that pans and zooms inside its own picture:
// one step of a command code applied to the zoom window. The view keeps the
// window and the repeat timer; this decides where the window goes and what
// becomes of the timer.
class DigitalZoom {
 public:
  // The part of the frame shown, as fractions of its width and height from
  // the picture's top-left corner; the order of the four doubles the host
  // reads and writes.
  struct Window {
    double xStart = 0.0;
    double xEnd = 1.0;
    double yStart = 0.0;
    double yEnd = 1.0;
  };

  // What a step asks of the view.
  enum class Effect {
    kNone,     // nothing changed
    kStepped,  // the window was stepped (or held at an edge): repeat until the stop
    kHome,     // the whole frame again; the timer is left alone
    kStop,     // a stop code: end the repeats
  };

  static constexpr double kStep = 0.01;
  // Zooming in shrinks an axis only while its extent is above this.
  static constexpr double kSmallestShrinkable = 0.05;
  static constexpr float kZoomLimit = 20.0f;
  // The window at the zoom limit, on both axes.
  static constexpr double kLimitStart = 0.475;
  static constexpr double kLimitEnd = 0.525;

  // Applies one step of code. zoomFactor, the magnification 1 / (xEnd -
  // xStart), is recomputed by the zoom steps only.
  static Effect Step(int code, Window& window, float& zoomFactor);
};
