// Moving a caption-less dialog by dragging its body: a left press grabs the
// window at the pointer, moves carry it, and the release or a loss of the
// capture lets it go.
#pragma once

#include "platform/ui/CWnd.h"

class BodyDrag {
 public:
  void Press(platform::CWnd& window, platform::POINT clientPoint);
  void Move(platform::CWnd& window, platform::POINT clientPoint);
  void Release();
  void CaptureLost() { dragging_ = false; }

 private:
  bool dragging_ = false;
  platform::POINT grabOffset_{0, 0};
  platform::RECT windowRect_{0, 0, 0, 0};
};
