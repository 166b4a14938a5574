#pragma once
// Decoded pictures into the view's frame formats with libswscale, at the
// picture's own size (the view does the scaling). A picture whose size,
// pixel format or colours differ from the last one gets a converter made
// for it, so a stream may change size mid-way.
//
// Colours: the picture's own matrix and range (untagged YUV is BT.601
// limited range, as decoders and swscale take it); RGB comes out full
// range; YUY2 comes out BT.601 limited range, which is what the view's
// YUY2 path reads.
#include <string>

#include "host/source/HostFrame.h"

struct AVFrame;
struct SwsContext;

class FrameConverter {
 public:
  explicit FrameConverter(HostPixels pixels) : pixels_(pixels) {}
  ~FrameConverter();
  FrameConverter(const FrameConverter&) = delete;
  FrameConverter& operator=(const FrameConverter&) = delete;

  // Fills out with the picture; false with the reason in error() for a
  // picture that cannot be converted (no size, an unknown format).
  bool Convert(const AVFrame& picture, HostFrame& out);
  const std::string& error() const { return error_; }

 private:
  struct Key {
    int width = 0;
    int height = 0;
    int format = -1;
    int colorspace = -1;
    int range = -1;
    bool operator==(const Key& o) const {
      return width == o.width && height == o.height && format == o.format && colorspace == o.colorspace &&
             range == o.range;
    }
  };

  bool Prepare(const Key& key);

  HostPixels pixels_;
  SwsContext* context_ = nullptr;
  Key key_;
  std::string error_;
};
