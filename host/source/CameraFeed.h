#pragma once
// One camera of the host: a thread that decodes a file or a network stream
// and hands each picture to one view as the host does, paced by a
// FrameClock. Pushed with SendVideo (24-bit BGR or YUY2), or kept in a
// FrameSlot for the view to pull.
//
// Losses: the end of a file (unless it loops) and any read or decoder
// error show as video lost (VideoLost). A file then stops; a network
// source is opened again after a back-off that doubles from 1 s up to 16 s
// and returns to 1 s once pictures come again.
//
// The thread ends when Stop is called, and by itself once the view's window
// is gone; the feed must not outlive its RZ_VIDEO.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "host/source/FrameClock.h"
#include "host/source/FrameConverter.h"
#include "host/source/FrameSlot.h"
#include "host/source/HostFrame.h"
#include "host/source/MediaSource.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinDef.h"

struct FeedOptions {
  std::string address;
  int camera = 0;
  HostPixels pixels = HostPixels::Bgr24;
  bool pull = false;
  int fps = 0;  // 0: the stream's own timing
  bool loop = false;
  std::chrono::milliseconds timeout{5000};
};

class CameraFeed {
 public:
  static constexpr std::int64_t kFirstBackoffMs = 1000;
  static constexpr std::int64_t kLastBackoffMs = 16000;

  CameraFeed(RZ_VIDEO& video, FrameClock& clock, FeedOptions options);
  ~CameraFeed();
  CameraFeed(const CameraFeed&) = delete;
  CameraFeed& operator=(const CameraFeed&) = delete;

  // Opens the source on the calling thread, so that the host can refuse a
  // source that does not work before it shows anything. False with the
  // reason in error().
  bool Open();
  const std::string& error() const { return openError_; }
  std::string Describe() const { return description_; }
  const FeedOptions& options() const { return options_; }

  // The callback object to register on the view in pull mode.
  FrameSlot& slot() { return slot_; }

  // Starts the camera thread for the view window `view`.
  void Start(platform::HWND view);
  // Ends the thread and waits for it; a blocking read is interrupted.
  void Stop();

  bool running() const { return running_; }
  int frames() const { return frames_; }
  int losses() const { return losses_; }
  int reconnects() const { return reconnects_; }
  // An error was met: a damaged file or stream, a lost connection.
  bool failed() const { return failed_; }

  // A line for the person, from the camera thread: errors (a damaged
  // stream, a lost connection, a failed reconnection) and news (the end of
  // a file, a connection made again).
  std::function<void(bool error, const std::string& line)> onMessage;

 private:
  void Run();
  bool Deliver(std::int64_t due);
  void Lose();
  bool Failed(const std::string& why, std::int64_t backoff);
  bool Reconnect(std::int64_t& backoff);
  bool ViewGone() const;
  void Say(bool error, const std::string& line);

  RZ_VIDEO& video_;
  FrameClock& clock_;
  const FeedOptions options_;
  const bool network_;
  MediaSource source_;
  FrameConverter converter_;
  FrameSlot slot_;
  HostFrame picture_;
  std::string openError_;
  std::string description_;
  platform::HWND view_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::atomic<int> frames_{0};
  std::atomic<int> losses_{0};
  std::atomic<int> reconnects_{0};
  std::atomic<bool> failed_{false};
};
