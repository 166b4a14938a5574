#pragma once
// When each decoded picture is due on a camera thread's clock.
//
// By default the stream's own timestamps set the pace: the first picture is
// due at once and each later one as far after it as the stream says. A
// stream whose clock goes back (a file's next round, a camera that restarts
// its clock) continues one period after the last picture; one that runs
// more than kMaxAhead in front of the clock (a jump in its timestamps, a
// camera whose clock runs fast) starts again from now, so that the view is
// never left waiting on a timestamp. With a fixed rate, picture n after the
// start is due n / rate seconds after it, whatever the stream says.
#include <cstdint>

class FramePacer {
 public:
  static constexpr std::int64_t kNoTime = INT64_MIN;
  static constexpr std::int64_t kMaxAhead = 1000;

  // fps 0: the stream's timestamps; periodMs: the stream's nominal spacing,
  // for pictures without a timestamp and after the last one.
  FramePacer(int fps, int periodMs);

  // The clock time at which the picture with stream time `streamMs` (or
  // kNoTime) is due, the clock showing `now`.
  std::int64_t Due(std::int64_t streamMs, std::int64_t now);
  // When the picture after the last one would have been due: until then the
  // last one is the camera's current picture.
  std::int64_t End() const { return lastDue_ + period_; }
  // The next picture begins a new timeline, due at once (a reconnected
  // camera).
  void Restart() { started_ = false; }

 private:
  int fps_;
  std::int64_t period_;
  bool started_ = false;
  std::int64_t anchorClock_ = 0;
  std::int64_t anchorStream_ = 0;
  std::int64_t count_ = 0;  // pictures since the anchor, for a fixed rate
  std::int64_t lastStream_ = 0;
  std::int64_t lastDue_ = 0;
};
