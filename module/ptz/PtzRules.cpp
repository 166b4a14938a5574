/*
 * Turns PTZ input into values and records for the host, and fits mouse modes to a dome's
 * capability bits. Nothing is remembered here: AdmitMove works on a tick and a flag that the
 * caller owns and must pass back each time. The start and stop codes are tied by one offset, so
 * CommandValue's ranges and StopCode have to change together.
 */
#include "ptz/PtzRules.h"

#include <cmath>
#include <cstring>

#include "ptz/PtzCodes.h"

std::optional<std::int32_t> PtzRules::CommandValue(int code, int value) {
  if ((code >= PTZ_LEFT && code <= PTZ_DOWN_RIGHT) || code == PTZ_GOTO_PRESET || code == PTZ_RUN_AUTO) return value;
  if (code >= PTZ_ZOOM_IN && code <= PTZ_FOCUS_FAR) return 3;
  if (code == PTZ_HOME || code == PTZ_AUTO_FOCUS || (code >= PTZ_STOP_LEFT && code <= PTZ_STOP_FOCUS_FAR)) return 0;
  return std::nullopt;
}

bool PtzRules::IsStartCode(int code) { return code >= PTZ_LEFT && code <= PTZ_FOCUS_FAR; }

// Meaningful for start codes only: 4 gives 23 and 15 gives 34, the two ends of the stop range in
// CommandValue.
int PtzRules::StopCode(int startCode) { return startCode + kStopCodeOffset; }

int PtzRules::DragSpeed(int from, int to, int extent) {
  const double delta = static_cast<double>(to) - from;
  const double way = to > from ? static_cast<double>(extent) - from : static_cast<double>(from);
  if (delta == 0.0) return 0;
  // Full speed stands when way is 0 or less, which also avoids the division. With a press at 100
  // in an extent of 300, a move to 150 gives 50 * 32 / 200 = 8, and one to 50 gives 50 * 32 / 100
  // = 16, returned as -16.
  double speed = 32.0;
  // No way to the edge (0 / 0 at the edge itself is no movement, above).
  if (way > 0.0) speed = std::fabs(delta) * 32.0 / way;
  if (speed > 32.0) speed = 32.0;  // beyond the edge, as a captured pointer may go
  const int magnitude = static_cast<int>(speed);
  return delta > 0 ? magnitude : -magnitude;
}

bool PtzRules::AdmitMove(int panSpeed, int tiltSpeed, std::uint32_t now, std::uint32_t& lastMoveTick,
                         bool& moveActive) {
  if (panSpeed == 0 && tiltSpeed == 0) {
    if (!moveActive) return false;
    // lastMoveTick stays as it is, so a move begun right after a stop still waits out the interval
    // from the last admitted vector.
    moveActive = false;
    return true;
  }
  if (now - lastMoveTick < kMoveIntervalMs) return false;  // dropped, not queued
  lastMoveTick = now;
  moveActive = true;
  return true;
}

RZ_PtzMove PtzRules::MoveRecord(int panSpeed, int tiltSpeed, int camera) {
  RZ_PtzMove move;
  std::memset(&move, 0, sizeof move);
  move.panSpeed = panSpeed;
  move.tiltSpeed = tiltSpeed;
  move.camera = camera;
  return move;
}

RZ_PtzCenter PtzRules::CenterRecord(int viewWidth, int viewHeight, const platform::RECT& area, bool isArea,
                                    int camera) {
  RZ_PtzCenter center;
  std::memset(&center, 0, sizeof center);
  center.viewWidth = viewWidth;
  center.viewHeight = viewHeight;
  center.area = area;
  center.isArea = isArea ? 1 : 0;
  center.camera = camera;
  return center;
}

int PtzRules::FitCtrlType(int mode, int ptzCaps) {
  const bool randomMove = (ptzCaps & kCapsRandomMove) != 0;
  const bool center = (ptzCaps & kCapsCenter) != 0;
  if ((mode == PTZ_MODE_CENTER && center) || (mode == PTZ_MODE_RANDOM_MOVE && randomMove)) return mode;
  // With ptzCaps 2, a remembered mode 3 ends up here and becomes 2.
  if (randomMove) return PTZ_MODE_RANDOM_MOVE;
  if (center) return PTZ_MODE_CENTER;
  return PTZ_MODE_NORMAL;
}

bool PtzRules::ModeMenuAllowed(int ptzCaps) {
  return (ptzCaps & kCapsRandomMove) != 0 && (ptzCaps & kCapsCenter) != 0;
}

void PtzRules::LimitToDigital(RZ_PTZ_DOME_DATA& dome) {
  // Neither drag bit (2 or 4) is set in 1, so FitCtrlType then yields normal mode.
  dome.ptzCaps = 1;
  dome.homeSupported = 1;
  dome.focusSupported = 0;
  dome.autoFocusSupported = 0;
  dome.presetCount = 0;
  dome.autoCount = 0;
}
