// The digital zoom window stepped by command codes: pans that stop one step
// short of an edge, zooming in to the limit and its jump to the centre,
// zooming out against the edges, home, and the codes that only end the
// repeat timer or do nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "ptz/DigitalZoom.h"
#include "ptz/PtzCodes.h"

using Window = DigitalZoom::Window;
using Effect = DigitalZoom::Effect;

namespace {

// Sums of 0.01 drift in the last bits; the rules reason in decimals.
constexpr double kTolerance = 1e-9;

::testing::AssertionResult Near(const Window& got, const Window& want) {
  const double g[4] = {got.xStart, got.xEnd, got.yStart, got.yEnd};
  const double w[4] = {want.xStart, want.xEnd, want.yStart, want.yEnd};
  for (int i = 0; i < 4; ++i) {
    if (!(g[i] > w[i] - kTolerance && g[i] < w[i] + kTolerance)) {
      return ::testing::AssertionFailure() << "window (" << g[0] << ", " << g[1] << ", " << g[2] << ", " << g[3]
                                           << "), expected (" << w[0] << ", " << w[1] << ", " << w[2] << ", "
                                           << w[3] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

const Window kFull{0.0, 1.0, 0.0, 1.0};

}  // namespace

TEST(DigitalZoomTest, PansMoveOneStepWhileTheWholeStepFits) {
  struct Case {
    const char* what;
    int code;
    Window before, after;
  } cases[] = {
      {"left", PTZ_LEFT, {0.2, 0.8, 0.3, 0.7}, {0.19, 0.79, 0.3, 0.7}},
      {"right", PTZ_RIGHT, {0.2, 0.8, 0.3, 0.7}, {0.21, 0.81, 0.3, 0.7}},
      {"up", PTZ_UP, {0.2, 0.8, 0.3, 0.7}, {0.2, 0.8, 0.29, 0.69}},
      {"down", PTZ_DOWN, {0.2, 0.8, 0.3, 0.7}, {0.2, 0.8, 0.31, 0.71}},
      {"left onto the edge", PTZ_LEFT, {0.01, 0.5, 0.0, 1.0}, {0.0, 0.49, 0.0, 1.0}},
      {"left less than a step from the edge", PTZ_LEFT, {0.005, 0.5, 0.0, 1.0}, {0.005, 0.5, 0.0, 1.0}},
      {"right at the edge", PTZ_RIGHT, {0.5, 1.0, 0.0, 1.0}, {0.5, 1.0, 0.0, 1.0}},
      {"right less than a step from the edge", PTZ_RIGHT, {0.5, 0.995, 0.0, 1.0}, {0.5, 0.995, 0.0, 1.0}},
      {"up at the edge", PTZ_UP, {0.0, 1.0, 0.0, 0.5}, {0.0, 1.0, 0.0, 0.5}},
      {"down at the edge", PTZ_DOWN, {0.0, 1.0, 0.5, 1.0}, {0.0, 1.0, 0.5, 1.0}},
      {"the full window does not pan", PTZ_RIGHT, kFull, kFull},
      // Diagonals test each axis on its own.
      {"up-left", PTZ_UP_LEFT, {0.2, 0.8, 0.3, 0.7}, {0.19, 0.79, 0.29, 0.69}},
      {"down-left at the bottom", PTZ_DOWN_LEFT, {0.2, 0.8, 0.5, 1.0}, {0.19, 0.79, 0.5, 1.0}},
      {"up-right at the right", PTZ_UP_RIGHT, {0.5, 1.0, 0.3, 0.7}, {0.5, 1.0, 0.29, 0.69}},
      {"down-right", PTZ_DOWN_RIGHT, {0.2, 0.8, 0.3, 0.7}, {0.21, 0.81, 0.31, 0.71}},
  };
  for (const Case& c : cases) {
    Window w = c.before;
    float factor = 7.0f;
    EXPECT_EQ(DigitalZoom::Step(c.code, w, factor), Effect::kStepped) << c.what << ": the repeats go on at an edge";
    EXPECT_TRUE(Near(w, c.after)) << c.what;
    EXPECT_EQ(factor, 7.0f) << c.what << ": pans leave the magnification";
  }
}

TEST(DigitalZoomTest, ZoomingInFromTheFullWindowReachesTheLimitAtStep48) {
  Window w = kFull;
  float factor = 1.0f;
  ASSERT_EQ(DigitalZoom::Step(PTZ_ZOOM_IN, w, factor), Effect::kStepped);
  EXPECT_TRUE(Near(w, Window{0.01, 0.99, 0.01, 0.99})) << "both axes at once";
  for (int step = 2; step <= 47; ++step) DigitalZoom::Step(PTZ_ZOOM_IN, w, factor);
  EXPECT_NEAR(w.xEnd - w.xStart, 0.06, kTolerance);
  EXPECT_NEAR(w.yEnd - w.yStart, 0.06, kTolerance);
  EXPECT_NEAR(factor, 1.0 / 0.06, 1e-4);

  DigitalZoom::Step(PTZ_ZOOM_IN, w, factor);  // extent 0.04: magnification 25
  EXPECT_TRUE(Near(w, Window{0.475, 0.525, 0.475, 0.525}));
  EXPECT_FLOAT_EQ(factor, 20.0f);
  DigitalZoom::Step(PTZ_ZOOM_IN, w, factor);
  EXPECT_TRUE(Near(w, Window{0.475, 0.525, 0.475, 0.525})) << "stays at the limit";
}

TEST(DigitalZoomTest, ZoomInShrinksOnlyAxesAboveTheSmallestExtentAndJumpsToTheCentreBeyondTheLimit) {
  struct Case {
    const char* what;
    Window before, after;
    float factor;
  } cases[] = {
      {"a narrow y is left alone", {0.2, 0.8, 0.5, 0.54}, {0.21, 0.79, 0.5, 0.54}, 1.0f / 0.58f},
      // A window the host set in a corner, beyond the limit: it jumps, it does not shrink.
      {"beyond the limit in a corner", {0.0, 0.04, 0.96, 1.0}, {0.475, 0.525, 0.475, 0.525}, 20.0f},
      // A magnification beyond any float (1e300) is beyond the limit too.
      {"beyond a float's range", {0.5, 0.5 + 1e-300, 0.5, 0.6}, {0.475, 0.525, 0.475, 0.525}, 20.0f},
  };
  for (const Case& c : cases) {
    Window w = c.before;
    float factor = 1.0f;
    EXPECT_EQ(DigitalZoom::Step(PTZ_ZOOM_IN, w, factor), Effect::kStepped) << c.what;
    EXPECT_TRUE(Near(w, c.after)) << c.what;
    EXPECT_NEAR(factor, c.factor, 1e-3) << c.what;
  }
}

TEST(DigitalZoomTest, ZoomOutGrowsAwayFromTheEdgesAndNeverBeyondTheFrame) {
  struct Case {
    const char* what;
    Window before, after;
  } cases[] = {
      {"in the middle", {0.4, 0.6, 0.4, 0.6}, {0.39, 0.61, 0.39, 0.61}},
      {"the full window is unchanged", kFull, kFull},
      {"against the right edge", {0.9, 1.0, 0.0, 1.0}, {0.88, 1.0, 0.0, 1.0}},
      {"against the left and top edges", {0.0, 0.5, 0.0, 0.3}, {0.0, 0.52, 0.0, 0.32}},
      {"less than a step from the bottom", {0.4, 0.6, 0.7, 0.995}, {0.39, 0.61, 0.685, 1.0}},
  };
  for (const Case& c : cases) {
    Window w = c.before;
    float factor = 0.0f;
    EXPECT_EQ(DigitalZoom::Step(PTZ_ZOOM_OUT, w, factor), Effect::kStepped) << c.what;
    EXPECT_TRUE(Near(w, c.after)) << c.what;
    EXPECT_NEAR(factor, 1.0 / (c.after.xEnd - c.after.xStart), 1e-5) << c.what;
  }
}

TEST(DigitalZoomTest, HomeStopsAndOtherCodes) {
  struct Case {
    int code;
    Effect effect;
  } cases[] = {
      {PTZ_HOME, Effect::kHome},
      {PTZ_STOP_LEFT, Effect::kStop},       {PTZ_STOP_DOWN_RIGHT, Effect::kStop},
      {PTZ_STOP_ZOOM_IN, Effect::kStop},    {PTZ_STOP_ZOOM_OUT, Effect::kStop},
      {PTZ_FOCUS_NEAR, Effect::kNone},      {PTZ_FOCUS_FAR, Effect::kNone},
      {PTZ_STOP_FOCUS_NEAR, Effect::kNone}, {PTZ_STOP_FOCUS_FAR, Effect::kNone},
      {PTZ_GOTO_PRESET, Effect::kNone},     {PTZ_AUTO_FOCUS, Effect::kNone},
      {PTZ_RUN_AUTO, Effect::kNone},        {20, Effect::kNone},
      {0, Effect::kNone},                   {22, Effect::kNone},
  };
  const Window moved{0.3, 0.5, 0.1, 0.2};
  for (const Case& c : cases) {
    Window w = moved;
    float factor = 5.0f;
    EXPECT_EQ(DigitalZoom::Step(c.code, w, factor), c.effect) << c.code;
    EXPECT_TRUE(Near(w, c.effect == Effect::kHome ? kFull : moved)) << c.code;
    EXPECT_EQ(factor, 5.0f) << c.code;
  }
}

// Pans and zooms repeated from the full window, as a held button or the
// wheel makes them: each run must end where decimal steps of 0.01 end, on
// the edge when it has been reached, and never past it.
TEST(DigitalZoomTest, RepeatedStepsReachTheEdgesWithoutDrift) {
  struct Run {
    int code;
    int times;
  };
  struct Case {
    const char* what;
    std::vector<Run> runs;
    Window after;
  } cases[] = {
      {"zoomed, to the right edge and back to the left",
       {{PTZ_ZOOM_IN, 5}, {PTZ_RIGHT, 5}, {PTZ_LEFT, 10}},
       {0.0, 0.9, 0.05, 0.95}},
      {"zoomed, to the left edge and back to the right",
       {{PTZ_ZOOM_IN, 5}, {PTZ_LEFT, 5}, {PTZ_RIGHT, 10}},
       {0.1, 1.0, 0.05, 0.95}},
      {"zoomed, to the bottom and back to the top",
       {{PTZ_ZOOM_IN, 5}, {PTZ_DOWN, 5}, {PTZ_UP, 10}},
       {0.05, 0.95, 0.0, 0.9}},
      {"zoomed, to the top and back to the bottom",
       {{PTZ_ZOOM_IN, 5}, {PTZ_UP, 5}, {PTZ_DOWN, 10}},
       {0.05, 0.95, 0.1, 1.0}},
      {"zoomed far, across and back on the diagonal",
       {{PTZ_ZOOM_IN, 30}, {PTZ_DOWN_RIGHT, 30}, {PTZ_UP_LEFT, 60}},
       {0.0, 0.4, 0.0, 0.4}},
      {"zoomed, out against an edge and in again",
       {{PTZ_ZOOM_IN, 20}, {PTZ_LEFT, 20}, {PTZ_ZOOM_OUT, 3}, {PTZ_ZOOM_IN, 3}, {PTZ_RIGHT, 40}},
       {0.4, 1.0, 0.2, 0.8}},
  };
  for (const Case& c : cases) {
    Window w = kFull;
    float factor = 1.0f;
    for (const Run& run : c.runs) {
      for (int i = 0; i < run.times; ++i) DigitalZoom::Step(run.code, w, factor);
    }
    EXPECT_TRUE(Near(w, c.after)) << c.what;
    EXPECT_TRUE(w.xStart >= 0.0 && w.yStart >= 0.0 && w.xEnd <= 1.0 && w.yEnd <= 1.0) << c.what;
  }
}
