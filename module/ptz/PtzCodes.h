#pragma once
// PTZ command codes as the host receives them, the extended command codes,
// the view's mouse modes and the timing rules of PTZ requests.
#include <cstdint>

enum PtzCode {
  PTZ_LEFT = 4,
  PTZ_RIGHT = 5,
  PTZ_UP = 6,
  PTZ_DOWN = 7,
  PTZ_UP_LEFT = 8,
  PTZ_DOWN_LEFT = 9,
  PTZ_UP_RIGHT = 10,
  PTZ_DOWN_RIGHT = 11,
  PTZ_ZOOM_IN = 12,
  PTZ_ZOOM_OUT = 13,
  PTZ_FOCUS_NEAR = 14,
  PTZ_FOCUS_FAR = 15,
  PTZ_GOTO_PRESET = 16,
  PTZ_HOME = 17,
  PTZ_AUTO_FOCUS = 18,
  PTZ_STOP_LEFT = 23,
  PTZ_STOP_DOWN_RIGHT = 30,
  PTZ_STOP_ZOOM_IN = 31,
  PTZ_STOP_ZOOM_OUT = 32,
  PTZ_STOP_FOCUS_NEAR = 33,
  PTZ_STOP_FOCUS_FAR = 34,
  PTZ_RUN_AUTO = 35,
};

// The stop code of every start code 4 to 15.
constexpr int kStopCodeOffset = 19;

enum PtzCommandEx {
  CMDEX_PTZ_MOVE = 1,
  CMDEX_PTZ_CENTER = 2,
  CMDEX_DOUBLE_CLICK = 13,
  CMDEX_PANEL_HOME = 14,
};

enum PtzMouseMode {
  PTZ_MODE_NORMAL = 1,
  PTZ_MODE_RANDOM_MOVE = 2,
  PTZ_MODE_CENTER = 3,
};

// The mouse mode of a new view, and of a camera the PTZ settings file says
// nothing about.
constexpr int kDefaultCtrlType = PTZ_MODE_RANDOM_MOVE;

// Bits of the dome's ptzCaps.
constexpr int kCapsRandomMove = 2;
constexpr int kCapsCenter = 4;

// A non-zero speed vector at most every 200 ms.
constexpr std::uint32_t kMoveIntervalMs = 200;
// The wheel's start code is stopped after this long without a turn.
constexpr std::uint32_t kWheelStopMs = 500;
constexpr std::uint32_t kDigitalWheelStopMs = 100;
// The digital zoom window's repeat timer.
constexpr unsigned kDigitalTimer = 20;
constexpr unsigned kDigitalRepeatMs = 50;
// The panel hides itself after this long without PTZ activity.
constexpr std::uint32_t kPanelHideMs = 3000;
// The panel needs a view of at least this size, and sits this far in from
// its lower-right corner.
constexpr int kPanelMinViewWidth = 240;
constexpr int kPanelMinViewHeight = 180;
constexpr int kPanelInset = 100;
constexpr int kPanelSize = 90;
// Drag feedback (COLORREF).
constexpr std::uint32_t kFeedbackColor = 0x00FFFF00;
