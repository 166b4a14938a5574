#include "host/source/MediaSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// FFmpeg's own log would scatter its warnings over the host's output; the
// last error it logged on this thread is kept instead and joins the host's
// one-line message, where it often names the real cause ("moov atom not
// found" behind "Invalid data found when processing input").
thread_local std::string lastLogged;

void KeepErrors(void*, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR) return;
  char line[512];
  std::vsnprintf(line, sizeof line, format, args);
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (!text.empty()) lastLogged = text;
}

void InstallLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(KeepErrors); });
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = "";
  av_strerror(code, text, sizeof text);
  return text;
}

// "5 s", "2.5 s".
std::string Seconds(std::int64_t ms) {
  char text[32];
  if (ms % 1000 == 0) {
    std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(ms / 1000));
  } else {
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
  }
  return text;
}

}  // namespace

MediaSource::MediaSource() = default;

MediaSource::~MediaSource() { Close(); }

bool MediaSource::IsNetworkAddress(const std::string& address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string::npos || scheme == 0) return false;
  return address.compare(0, scheme, "file") != 0;
}

std::string MediaSource::WithoutPassword(const std::string& address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string::npos) return address;
  const std::size_t begin = scheme + 3;
  const std::size_t end = std::min(address.find_first_of("/?#", begin), address.size());
  if (end == begin) return address;
  const std::size_t at = address.rfind('@', end - 1);
  if (at == std::string::npos || at < begin) return address;
  const std::size_t colon = address.find(':', begin);
  if (colon == std::string::npos || colon > at) return address;
  return address.substr(0, colon + 1) + "***" + address.substr(at);
}

int MediaSource::OnInterrupt(void* opaque) {
  auto* self = static_cast<MediaSource*>(opaque);
  if (self->interrupted_) return 1;
  if (std::chrono::steady_clock::now() < self->deadline_) return 0;
  self->timedOut_ = true;
  return 1;
}

// Each blocking step gets the whole timeout: the deadline is about a
// source that stopped answering, not about how long a stream may run. A
// timeout stays on record until the source is opened again: the read it
// cut short may still have returned a packet, and the next one only finds
// the stream ended.
void MediaSource::Arm() {
  lastLogged.clear();
  deadline_ = std::chrono::steady_clock::now() + timeout_;
}

bool MediaSource::Fail(const std::string& what, int code) {
  if (timedOut_) {
    error_ = "no answer within " + Seconds(timeout_.count());
  } else if (interrupted_) {
    error_ = "stopped";
  } else {
    // The log's line, when it already names the error, says it better
    // ("Connection to tcp://host:554 failed: Connection refused").
    const std::string text = ErrorText(code);
    std::string detail = text;
    if (!lastLogged.empty()) {
      detail = lastLogged.find(text) != std::string::npos ? lastLogged : text + " (" + lastLogged + ")";
    }
    error_ = what.empty() ? detail : what + ": " + detail;
  }
  return false;
}

bool MediaSource::Open(const std::string& address, std::chrono::milliseconds timeout) {
  Close();
  InstallLog();
  timeout_ = timeout;
  address_ = address;
  error_.clear();
  timedOut_ = false;

  format_ = avformat_alloc_context();
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (format_ == nullptr || packet_ == nullptr || frame_ == nullptr) {
    Close();
    error_ = "out of memory";
    return false;
  }
  format_->interrupt_callback.callback = &MediaSource::OnInterrupt;
  format_->interrupt_callback.opaque = this;

  AVDictionary* options = nullptr;
  // Cameras behind routers and firewalls lose RTP over UDP, and every lost
  // packet would be a damaged picture; interleaved over the RTSP connection
  // the stream arrives whole or not at all.
  if (address.compare(0, 7, "rtsp://") == 0) av_dict_set(&options, "rtsp_transport", "tcp", 0);
  Arm();
  int code = avformat_open_input(&format_, address.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (code < 0) {
    // avformat_open_input frees the context when it fails.
    format_ = nullptr;
    Fail("", code);
    Close();
    return false;
  }
  Arm();
  code = avformat_find_stream_info(format_, nullptr);
  if (code < 0) {
    Fail("cannot read its streams", code);
    Close();
    return false;
  }

  const AVCodec* codec = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  // A cover picture of a sound file is a "video stream" of one picture; no
  // camera shows that.
  if (stream_ >= 0 && (format_->streams[stream_]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    stream_ = AVERROR_STREAM_NOT_FOUND;
  }
  if (stream_ == AVERROR_STREAM_NOT_FOUND) {
    error_ = "no video stream";
    Close();
    return false;
  }
  if (stream_ < 0 || codec == nullptr) {
    const AVCodecParameters* p = stream_ >= 0 ? format_->streams[stream_]->codecpar : nullptr;
    error_ = std::string("no decoder for its video (") + (p ? avcodec_get_name(p->codec_id) : "unknown codec") + ")";
    Close();
    return false;
  }
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    if (static_cast<int>(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;
  }

  decoder_ = avcodec_alloc_context3(codec);
  if (decoder_ == nullptr) {
    Close();
    error_ = "out of memory";
    return false;
  }
  code = avcodec_parameters_to_context(decoder_, format_->streams[stream_]->codecpar);
  if (code >= 0) {
    decoder_->pkt_timebase = format_->streams[stream_]->time_base;
    // A camera's picture is wanted as soon as it is complete, and frame
    // threads would hold back one picture per thread; a file can afford
    // them. A few threads each: several cameras share the machine.
    decoder_->thread_count = 4;
    decoder_->thread_type = IsNetworkAddress(address) ? FF_THREAD_SLICE : FF_THREAD_FRAME | FF_THREAD_SLICE;
    code = avcodec_open2(decoder_, codec, nullptr);
  }
  if (code < 0) {
    Fail(std::string("cannot start the ") + codec->name + " decoder", code);
    Close();
    return false;
  }
  draining_ = false;
  return true;
}

void MediaSource::Close() {
  avcodec_free_context(&decoder_);
  avformat_close_input(&format_);
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  stream_ = -1;
  draining_ = false;
  lastTimeMs_ = kNoTime;
}

MediaSource::Result MediaSource::DecodeError(const std::string& what, int code) {
  Fail(lastTimeMs_ == kNoTime ? what : what + " after " + Seconds(lastTimeMs_), code);
  return Result::Error;
}

MediaSource::Result MediaSource::Next() {
  if (decoder_ == nullptr) {
    error_ = "not open";
    return Result::Error;
  }
  for (;;) {
    int code = avcodec_receive_frame(decoder_, frame_);
    if (code == 0) {
      lastTimeMs_ = FrameTimeMs();
      return Result::Frame;
    }
    if (code == AVERROR_EOF) return Result::End;
    if (code != AVERROR(EAGAIN)) return DecodeError("decoder error", code);
    if (draining_) return Result::End;  // a decoder that never says EOF

    Arm();
    code = av_read_frame(format_, packet_);
    // A read cut short by the deadline or an interrupt can look like the
    // end of the stream; it is not.
    if (code < 0 && (timedOut_ || interrupted_)) return DecodeError("read error", code);
    if (code == AVERROR_EOF || (code < 0 && format_->pb != nullptr && avio_feof(format_->pb))) {
      // The stream has ended (a cut-off file may end early, its last piece
      // unreadable): the decoder gives out what it still holds.
      draining_ = true;
      code = avcodec_send_packet(decoder_, nullptr);
      if (code < 0 && code != AVERROR_EOF) return DecodeError("decoder error", code);
      continue;
    }
    if (code < 0) return DecodeError("read error", code);
    if (packet_->stream_index != stream_) {
      av_packet_unref(packet_);
      continue;
    }
    code = avcodec_send_packet(decoder_, packet_);
    av_packet_unref(packet_);
    // EAGAIN cannot come here: every picture was taken out above.
    if (code < 0) return DecodeError("decoder error", code);
  }
}

// Opened anew rather than sought back: a seek lands wherever the container
// lets it, which in a stream whose picture size changes can be a picture of
// one size read by a decoder set up for the other.
bool MediaSource::Rewind() {
  if (address_.empty()) return false;
  const std::string address = address_;
  return Open(address, timeout_);
}

std::int64_t MediaSource::FrameTimeMs() const {
  if (frame_ == nullptr || format_ == nullptr || frame_->best_effort_timestamp == AV_NOPTS_VALUE) return kNoTime;
  return av_rescale_q(frame_->best_effort_timestamp, format_->streams[stream_]->time_base, AVRational{1, 1000});
}

int MediaSource::NominalPeriodMs() const {
  if (format_ == nullptr) return 40;
  const AVRational rate = av_guess_frame_rate(format_, format_->streams[stream_], nullptr);
  if (rate.num <= 0 || rate.den <= 0) return 40;
  const std::int64_t ms = av_rescale(1000, rate.den, rate.num);
  return static_cast<int>(std::clamp<std::int64_t>(ms, 1, 10000));
}

std::string MediaSource::Describe() const {
  if (format_ == nullptr) return "not open";
  const AVCodecParameters* p = format_->streams[stream_]->codecpar;
  const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(p->format));
  const AVRational rate = av_guess_frame_rate(format_, format_->streams[stream_], nullptr);
  char text[160];
  if (rate.num > 0 && rate.den > 0) {
    std::snprintf(text, sizeof text, "%s %dx%d %s, %.4g fps", avcodec_get_name(p->codec_id), p->width, p->height,
                  pixels ? pixels : "?", av_q2d(rate));
  } else {
    std::snprintf(text, sizeof text, "%s %dx%d %s", avcodec_get_name(p->codec_id), p->width, p->height,
                  pixels ? pixels : "?");
  }
  return text;
}
