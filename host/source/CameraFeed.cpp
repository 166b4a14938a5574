#include "host/source/CameraFeed.h"

#include <algorithm>
#include <utility>

#include "host/source/FramePacer.h"
#include "platform/api/WinUser.h"

namespace {

std::string Seconds(std::int64_t ms) {
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

CameraFeed::CameraFeed(RZ_VIDEO& video, FrameClock& clock, FeedOptions options)
    : video_(video),
      clock_(clock),
      options_(std::move(options)),
      network_(MediaSource::IsNetworkAddress(options_.address)),
      converter_(options_.pixels),
      slot_(options_.camera) {}

CameraFeed::~CameraFeed() { Stop(); }

bool CameraFeed::Open() {
  if (!source_.Open(options_.address, options_.timeout)) {
    openError_ = source_.error();
    return false;
  }
  description_ = source_.Describe();
  return true;
}

void CameraFeed::Start(platform::HWND view) {
  if (thread_.joinable()) return;
  view_ = view;
  running_ = true;
  // Counted before the thread runs, so that a host stepping the clock
  // waits for its first picture too.
  clock_.Join();
  thread_ = std::thread([this] { Run(); });
}

void CameraFeed::Stop() {
  stop_ = true;
  source_.Interrupt();
  clock_.Wake();
  if (thread_.joinable()) thread_.join();
}

bool CameraFeed::ViewGone() const { return view_ != nullptr && !platform::IsWindow(view_); }

void CameraFeed::Say(bool error, const std::string& line) {
  if (onMessage) onMessage(error, line);
}

// ---------------------------------------------------------------------------
// The camera thread
// ---------------------------------------------------------------------------

void CameraFeed::Run() {
  FramePacer pacer(options_.fps, source_.NominalPeriodMs());
  std::int64_t backoff = kFirstBackoffMs;
  while (!stop_) {
    if (!source_.isOpen()) {
      if (!Reconnect(backoff)) break;
      if (!source_.isOpen()) continue;
      pacer.Restart();
    }
    const MediaSource::Result result = source_.Next();
    if (stop_) break;

    if (result == MediaSource::Result::Frame) {
      if (!converter_.Convert(*source_.frame(), picture_)) {
        if (!Failed(converter_.error(), backoff)) break;
        continue;
      }
      if (!Deliver(pacer.Due(source_.FrameTimeMs(), clock_.Now()))) break;
      backoff = kFirstBackoffMs;
      continue;
    }
    if (result == MediaSource::Result::End && options_.loop && !network_) {
      if (source_.Rewind()) continue;
      if (!Failed(source_.error(), backoff)) break;
      continue;
    }
    if (result == MediaSource::Result::End) {
      // The last picture has its time on screen like any other.
      if (!clock_.WaitUntil(pacer.End(), stop_)) break;
      if (!network_) {
        Lose();
        Say(false, "end of the file after " + std::to_string(frames_) + " frames");
        break;
      }
      if (!Failed("the stream ended", backoff)) break;
      continue;
    }
    if (!Failed(source_.error(), backoff)) break;
  }
  running_ = false;
  clock_.Leave();
}

bool CameraFeed::Deliver(std::int64_t due) {
  if (!clock_.WaitUntil(due, stop_) || ViewGone()) return false;
  clock_.Deliver([this] {
    if (options_.pull) {
      slot_.Publish(picture_);
    } else {
      video_.SendVideo(&picture_.header, picture_.bits.data());
    }
  });
  ++frames_;
  return true;
}

void CameraFeed::Lose() {
  ++losses_;
  clock_.Deliver([this] {
    if (options_.pull) slot_.MarkLost();
    video_.VideoLost();
  });
}

// The view shows the loss; a file stops there, a network source is given
// another try after the back-off. True when the thread goes on.
bool CameraFeed::Failed(const std::string& why, std::int64_t backoff) {
  failed_ = true;
  Lose();
  if (!network_) {
    Say(true, why);
    return false;
  }
  source_.Close();
  Say(true, why + "; trying again in " + Seconds(backoff));
  return true;
}

// One try after the back-off. The next back-off doubles whether or not the
// connection is made: only a picture puts it back to the first (Run), as a
// camera that takes each connection and drops it before its first picture
// fails as surely as one that refuses. False when the thread is to end
// instead.
bool CameraFeed::Reconnect(std::int64_t& backoff) {
  if (!clock_.WaitUntil(clock_.Now() + backoff, stop_) || ViewGone()) return false;
  ++reconnects_;
  const bool connected = source_.Open(options_.address, options_.timeout);
  if (!connected && stop_) return false;
  backoff = std::min(backoff * 2, kLastBackoffMs);
  if (connected) {
    Say(false, "connected again: " + source_.Describe());
    return true;
  }
  Say(true, "still no connection: " + source_.error() + "; trying again in " + Seconds(backoff));
  return true;
}
