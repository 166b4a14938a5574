/*
 * Computes due times as offsets from an anchor set at the first picture and moved when stream
 * timestamps stall, go back or leap ahead.
 */
#include "host/source/FramePacer.h"

#include <algorithm>

FramePacer::FramePacer(int fps, int periodMs)
    : fps_(std::max(0, fps)), period_(fps > 0 ? 1000 / std::max(1, fps) : std::max(1, periodMs)) {}

std::int64_t FramePacer::Due(std::int64_t streamMs, std::int64_t now) {
  if (!started_) {
    started_ = true;
    anchorClock_ = now;
    anchorStream_ = streamMs == kNoTime ? 0 : streamMs;
    count_ = 0;
    lastStream_ = anchorStream_;
    lastDue_ = now;
    return now;
  }
  std::int64_t due;
  if (fps_ > 0) {
    ++count_;
    // Counting from the anchor keeps rounding from adding up: 30 fps gives 33, 66, 100 ms.
    due = anchorClock_ + count_ * 1000 / fps_;
  } else {
    if (streamMs == kNoTime) streamMs = lastStream_ + period_;
    // A repeated timestamp counts as going back too, so due times still advance by one period.
    if (streamMs <= lastStream_) {
      anchorClock_ = lastDue_ + period_;
      anchorStream_ = streamMs;
    }
    due = anchorClock_ + (streamMs - anchorStream_);
    if (due > now + kMaxAhead) {
      anchorClock_ = now;
      anchorStream_ = streamMs;
      due = now;
    }
    lastStream_ = streamMs;
  }
  lastDue_ = due;
  return due;
}
