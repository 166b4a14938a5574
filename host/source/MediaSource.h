#pragma once
// One video stream read and decoded with FFmpeg's libraries: a file, or a
// network address (rtsp://, http://, anything the libraries open). The
// best video stream is decoded; every other stream is discarded unread.
//
// Every blocking step (opening, probing, each read) has a deadline in real
// time: a network address that stops answering fails with "no answer within
// N s" instead of hanging the camera thread. Interrupt() makes a blocking
// step give up at once, from any thread.
//
// Not thread-safe otherwise: one camera thread owns it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

class MediaSource {
 public:
  enum class Result { Frame, End, Error };

  // No frame time: the stream did not say.
  static constexpr std::int64_t kNoTime = INT64_MIN;

  MediaSource();
  ~MediaSource();
  MediaSource(const MediaSource&) = delete;
  MediaSource& operator=(const MediaSource&) = delete;

  // True for an address with a scheme (rtsp://, http://, ...) other than
  // file: a camera, whose loss is worth reconnecting to.
  static bool IsNetworkAddress(const std::string& address);
  // The address as a person may see it on the screen or in a log: the
  // password of rtsp://USER:PASSWORD@host/... replaced by "***". The
  // user info ends where the libraries end it, at the authority's last '@'.
  static std::string WithoutPassword(const std::string& address);

  // Opens the address and finds its video stream and decoder. False with
  // the reason in error(); a source already open is closed first.
  bool Open(const std::string& address, std::chrono::milliseconds timeout);
  void Close();
  bool isOpen() const { return format_ != nullptr; }

  // The next decoded picture, in frame(). End once the stream has ended and
  // the decoder has given out its delayed pictures; Error for a read or
  // decode failure, a timeout or an interrupt, with the reason in error().
  Result Next();
  // Back to the start of a file, for another round. False with the reason
  // in error(), the source then closed.
  bool Rewind();

  const AVFrame* frame() const { return frame_; }
  // The picture's time on the stream's clock, or kNoTime.
  std::int64_t FrameTimeMs() const;
  // The time between pictures at the stream's nominal rate (40 ms when the
  // stream names none).
  int NominalPeriodMs() const;
  // "h264 1280x720 yuv420p, 25 fps" for the host's report.
  std::string Describe() const;

  // For good: every later blocking step gives up at once too.
  void Interrupt() { interrupted_ = true; }
  const std::string& error() const { return error_; }

 private:
  static int OnInterrupt(void* self);
  void Arm();
  bool Fail(const std::string& what, int code);
  Result DecodeError(const std::string& what, int code);

  AVFormatContext* format_ = nullptr;
  AVCodecContext* decoder_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  bool draining_ = false;
  std::int64_t lastTimeMs_ = kNoTime;  // of the last picture, for messages
  std::string address_;
  std::chrono::milliseconds timeout_{5000};
  std::chrono::steady_clock::time_point deadline_{};
  std::atomic<bool> interrupted_{false};
  bool timedOut_ = false;
  std::string error_;
};
