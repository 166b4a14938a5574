#pragma once
// The rules of PTZ requests that need no window: the value that goes with a
// command code, the stop of a start code, the time guard of speed vectors,
// the records handed to the host, and the mouse mode and capabilities a
// camera ends up with. The view holds the state they work on and makes the
// calls to the host.
#include <cstdint>
#include <optional>

#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinDef.h"

class PtzRules {
 public:
  // The value onCommand carries with code: the caller's own for directions,
  // presets and auto runs, 3 for zoom and focus, 0 for home, auto focus and
  // the stops. Nothing for a code the host is never sent.
  static std::optional<std::int32_t> CommandValue(int code, int value);

  // A start code (4 to 15) begins a movement that runs until its stop code.
  static bool IsStartCode(int code);
  static int StopCode(int startCode);

  // Whether a speed vector goes to the host now, updating the guard's state.
  // A non-zero vector less than the interval after the last one that went is
  // dropped; the zero vector goes once, to end a running move, and is never
  // held back. Ticks are compared by unsigned difference, so the guard holds
  // across the tick count's wrap.
  static bool AdmitMove(int panSpeed, int tiltSpeed, std::uint32_t now, std::uint32_t& lastMoveTick,
                        bool& moveActive);

  // One axis of a random-move drag's speed vector: the distance from the
  // press point `from` to `to`, as a share of the way from the press point
  // to the view's edge in that direction (extent: the client width or
  // height), times 32, truncated toward zero. A press on the view's first
  // row or column leaves no way toward it: a move there is speed 0, a move
  // beyond it full speed. The result is always -32 to 32.
  static int DragSpeed(int from, int to, int extent);

  // The records handed to the host by address, with their unused bytes zero.
  static RZ_PtzMove MoveRecord(int panSpeed, int tiltSpeed, int camera);
  static RZ_PtzCenter CenterRecord(int viewWidth, int viewHeight, const platform::RECT& area, bool isArea,
                                   int camera);

  // The mouse mode a camera gets from its remembered one: kept when the
  // dome's capabilities offer it (normal mode never is), else random move,
  // else centre, else normal.
  static int FitCtrlType(int mode, int ptzCaps);
  // Both drag modes must be offered for the menu that switches between them.
  static bool ModeMenuAllowed(int ptzCaps);
  // A digital PTZ camera pans, tilts, zooms and goes home inside the
  // picture: it has the diagonals but neither drag mode, and no focus,
  // presets or auto runs.
  static void LimitToDigital(RZ_PTZ_DOME_DATA& dome);
};
