/*
 * Keeps the pointer's screen offset from the window's corner, taken at the press, constant while
 * dragging.
 */
#include "setup/BodyDrag.h"

using namespace platform;

void BodyDrag::Press(CWnd& window, POINT clientPoint) {
  dragging_ = true;
  window.GetWindowRect(&windowRect_);
  POINT cursor = clientPoint;
  window.ClientToScreen(&cursor);
  // Cursor 250,130 over a window at 200,100 gives 50,30.
  grabOffset_ = POINT{cursor.x - windowRect_.left, cursor.y - windowRect_.top};
  window.SetCapture();
}

void BodyDrag::Move(CWnd& window, POINT clientPoint) {
  if (!dragging_) return;
  POINT cursor = clientPoint;
  // Client coordinates shift as the window moves; screen ones do not.
  window.ClientToScreen(&cursor);
  window.MoveWindow(cursor.x - grabOffset_.x, cursor.y - grabOffset_.y, windowRect_.right - windowRect_.left,
                    windowRect_.bottom - windowRect_.top, TRUE);
}

void BodyDrag::Release() {
  dragging_ = false;
  ReleaseCapture();
}
