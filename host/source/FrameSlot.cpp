#include "host/source/FrameSlot.h"

#include <utility>

void FrameSlot::Publish(HostFrame& picture) {
  std::lock_guard<std::mutex> hold(lock_);
  std::swap(picture_, picture);
  lost_ = false;
}

void FrameSlot::MarkLost() {
  std::lock_guard<std::mutex> hold(lock_);
  lost_ = true;
}

// Another camera's frames are not here to be had, which the view takes as
// "keep the picture you have".
bool FrameSlot::LockFrame(int camera) {
  if (camera != camera_) return false;
  lock_.lock();
  return true;
}

bool FrameSlot::UnlockFrame(int camera) {
  if (camera != camera_) return false;
  lock_.unlock();
  return true;
}

bool FrameSlot::GetFrame(int camera, RZ_Frame* out) {
  if (camera != camera_ || out == nullptr || lost_ || picture_.empty()) return false;
  out->header = &picture_.header;
  out->bits = picture_.bits.data();
  return true;
}

bool FrameSlot::CommandEx(int code, int a, int b, void* data, int) {
  if (onCommand) onCommand(code, a, b, data);
  return true;
}
