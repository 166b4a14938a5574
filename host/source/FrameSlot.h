#pragma once
// The pull side of a camera: the latest picture of one camera, kept for the
// view to fetch through its callback object when it repaints.
//
// The camera thread puts pictures in (Publish) and marks the camera lost;
// the view's window thread locks the slot, fetches and unlocks. A locked
// picture stays where GetFrame pointed until UnlockFrame, so a picture
// that comes meanwhile waits for the lock. While the camera is lost
// GetFrame hands out nothing, and the view shows the loss.
#include <functional>
#include <mutex>

#include "host/source/HostFrame.h"
#include "interface/RZ_EXPORT_DLL.h"

class FrameSlot : public RZEXPOTDLL_Callback {
 public:
  explicit FrameSlot(int camera) : camera_(camera) {}

  // Takes the picture and gives back the slot's previous buffer in its
  // place, so that the camera thread converts into memory it already has.
  void Publish(HostFrame& picture);
  void MarkLost();

  bool LockFrame(int camera) override;
  bool UnlockFrame(int camera) override;
  bool GetFrame(int camera, RZ_Frame* out) override;
  bool CommandEx(int code, int a, int b, void* data, int extra) override;

  // What the view asks of the host besides frames (window thread).
  std::function<void(int code, int a, int b, void* data)> onCommand;

 private:
  const int camera_;
  std::mutex lock_;
  HostFrame picture_;
  bool lost_ = true;
};
