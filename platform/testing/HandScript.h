#pragma once
// A script of hand actions: what a person did at a screen, one action a
// line, so that it can be done again (rzhost demo --script) and tests can
// read as stories. HandScriptRunner performs it on a Desktop.
//
//   # a comment; blank lines are skipped
//   move POINT                     the pointer goes there
//   press [BUTTON] [POINT]         a button goes down (at the pointer without a point)
//   release [BUTTON] [POINT]       and comes up
//   click [BUTTON] POINT           press and release
//   double-click [BUTTON] POINT    two clicks within the double-click time
//   wheel DELTA [POINT]            a wheel turn, 120 a notch, positive away from the user
//   type "TEXT"                    each character typed
//   key NAME                       a key pressed and released: enter, escape, tab, space,
//                                  backspace, delete, left, right, up, down, home, end
//   pick "ITEM" | ID | none        the menu the last action opened: the item with that
//                                  text (without its & marks) or id, or dismissed
//   answer message-box BUTTON      the message box it opened: ok, cancel, yes, no, abort,
//                                  retry or ignore
//   answer colour R G B | cancel   the colour chooser it opened
//   answer dialog ok | cancel      the modal dialog it opened
//   wait MS                        the clock moves on, 0 to 600000 ms
//   snapshot FILE.png              the screen as it shows now
//
// BUTTON is left (the default), right or middle. POINT is X Y on the screen,
// or WINDOW X Y: a client point of a window the runner was told the name of
// (a name starts with a letter). Texts are in double quotes, with \" and \\.
//
// Answers belong to the action before them: a menu, box or dialog opens
// while its action runs, so the runner arranges their answers first.
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"

namespace platform {

enum class HandActionKind {
  Move,
  Press,
  Release,
  Click,
  DoubleClick,
  Wheel,
  Type,
  Key,
  PickMenu,
  AnswerMessageBox,
  AnswerColour,
  AnswerDialog,
  Wait,
  Snapshot,
};

// One line's action, as read.
struct HandAction {
  HandActionKind kind = HandActionKind::Move;
  int line = 0;
  // A point, when the action has one: on the screen, or in the client area
  // of the window named `window`.
  bool hasPoint = false;
  std::string window;
  int x = 0;
  int y = 0;
  int button = 0;  // 0 left, 1 right, 2 middle
  // Wheel: the delta; Key: the virtual-key code; Wait: milliseconds;
  // PickMenu: the item id (0 with `text`, or to dismiss); AnswerMessageBox
  // and AnswerDialog: the button id (IDOK ...); AnswerColour: the COLORREF,
  // or -1 to cancel.
  long long number = 0;
  // Type: the characters; PickMenu: the item's text; Snapshot: the file.
  std::string text;
  bool dismiss = false;  // PickMenu: none
};

class PLATFORM_API HandScript {
 public:
  // Reads a whole script. Every line that cannot be read gives one message,
  // "line N: what is wrong"; the actions read are kept either way.
  static HandScript Parse(const std::string& text);
  // The same from a file; a file that cannot be read is the one message
  // "the file cannot be read".
  static HandScript Load(const std::string& path);

  bool ok() const { return errors.empty(); }
  // The messages joined, one a line.
  std::string ErrorText() const;

  std::vector<HandAction> actions;
  std::vector<std::string> errors;
};

}  // namespace platform
