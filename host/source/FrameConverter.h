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
//
// A YUY2 picture of odd width ends in a macropixel with one real pixel,
// which swscale's own YUY2 output gets wrong (its 4:2:2 repacking leaves it
// unwritten, its RGB input takes the chroma of a pixel past the row); such
// pictures are converted to 4:4:4 planes and packed here, the last pixel
// paired with itself.
#include <cstdint>
#include <string>
#include <vector>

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
  bool PacksItself(int width) const { return pixels_ == HostPixels::Yuy2 && width % 2 != 0; }
  void PackYuy2(int width, int height, HostFrame& out) const;

  HostPixels pixels_;
  std::vector<std::uint8_t> planes_;  // Y, U and V, width x height each
  SwsContext* context_ = nullptr;
  Key key_;
  std::string error_;
};
