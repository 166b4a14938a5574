#include "host/source/FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// The "j" formats are full-range YUV under old names; swscale wants the
// plain format with the range said apart (and warns otherwise).
AVPixelFormat PlainFormat(AVPixelFormat format, bool* fullRange) {
  switch (format) {
    case AV_PIX_FMT_YUVJ420P:
      *fullRange = true;
      return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
      *fullRange = true;
      return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
      *fullRange = true;
      return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
      *fullRange = true;
      return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
      *fullRange = true;
      return AV_PIX_FMT_YUV411P;
    default:
      return format;
  }
}

std::size_t RowBytes(int width, int bytesPerPixel) {
  return (static_cast<std::size_t>(width) * bytesPerPixel + 3) & ~std::size_t{3};
}

}  // namespace

FrameConverter::~FrameConverter() { sws_freeContext(context_); }

bool FrameConverter::Prepare(const Key& key) {
  if (context_ != nullptr && key == key_) return true;
  sws_freeContext(context_);
  context_ = nullptr;
  key_ = Key{};

  bool fullRange = key.range == AVCOL_RANGE_JPEG;
  const AVPixelFormat source = PlainFormat(static_cast<AVPixelFormat>(key.format), &fullRange);
  const AVPixelFormat target = pixels_ == HostPixels::Bgr24 ? AV_PIX_FMT_BGR24
                               : PacksItself(key.width)      ? AV_PIX_FMT_YUV444P
                                                             : AV_PIX_FMT_YUYV422;
  if (!sws_isSupportedInput(source)) {
    const char* name = av_get_pix_fmt_name(source);
    error_ = std::string("cannot convert pictures in ") + (name ? name : "an unknown pixel format");
    return false;
  }
  // The ranges go in before the converter is made: swscale picks a plain
  // repacking for YUV to YUY2 when it believes they agree, and changing
  // them afterwards does not undo that choice.
  context_ = sws_alloc_context();
  if (context_ == nullptr) {
    error_ = "out of memory";
    return false;
  }
  // No scaling happens here, so the filter only matters for chroma: full
  // horizontal chroma interpolation keeps colour edges where the picture
  // has them.
  av_opt_set_int(context_, "sws_flags", SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, 0);
  av_opt_set_int(context_, "srcw", key.width, 0);
  av_opt_set_int(context_, "srch", key.height, 0);
  av_opt_set_int(context_, "src_format", source, 0);
  av_opt_set_int(context_, "dstw", key.width, 0);
  av_opt_set_int(context_, "dsth", key.height, 0);
  av_opt_set_int(context_, "dst_format", target, 0);
  av_opt_set_int(context_, "src_range", fullRange ? 1 : 0, 0);
  av_opt_set_int(context_, "dst_range", pixels_ == HostPixels::Bgr24 ? 1 : 0, 0);
  if (sws_init_context(context_, nullptr, nullptr) < 0) {
    sws_freeContext(context_);
    context_ = nullptr;
    error_ = "cannot convert this picture";
    return false;
  }
  const int matrix =
      key.colorspace == AVCOL_SPC_UNSPECIFIED || key.colorspace == AVCOL_SPC_RGB ? SWS_CS_DEFAULT : key.colorspace;
  // Refused for conversions without a YUV side (RGB to RGB), where there is
  // nothing to set.
  sws_setColorspaceDetails(context_, sws_getCoefficients(matrix), fullRange ? 1 : 0,
                           sws_getCoefficients(SWS_CS_ITU601), pixels_ == HostPixels::Bgr24 ? 1 : 0, 0, 1 << 16,
                           1 << 16);
  key_ = key;
  return true;
}

bool FrameConverter::Convert(const AVFrame& picture, HostFrame& out) {
  if (picture.width <= 0 || picture.height <= 0 || picture.format < 0) {
    error_ = "a picture without a size";
    return false;
  }
  if (!Prepare(Key{picture.width, picture.height, picture.format, picture.colorspace, picture.color_range})) {
    return false;
  }
  const bool bgr = pixels_ == HostPixels::Bgr24;
  const std::size_t row = RowBytes(picture.width, bgr ? 3 : 2);
  out.bits.resize(row * static_cast<std::size_t>(picture.height));

  platform::BITMAPINFOHEADER& h = out.header;
  h = platform::BITMAPINFOHEADER{};
  h.biSize = sizeof h;
  h.biWidth = picture.width;
  h.biHeight = picture.height;
  h.biPlanes = 1;
  h.biBitCount = bgr ? 24 : 16;
  h.biCompression = bgr ? platform::BI_RGB : platform::MakeFourCC('Y', 'U', 'Y', '2');
  h.biSizeImage = static_cast<platform::DWORD>(out.bits.size());

  // 24-bit rows go bottom-up: the converter walks the buffer from its last
  // row backwards.
  std::uint8_t* planes[4] = {out.bits.data(), nullptr, nullptr, nullptr};
  int strides[4] = {static_cast<int>(row), 0, 0, 0};
  if (bgr) {
    planes[0] = out.bits.data() + row * static_cast<std::size_t>(picture.height - 1);
    strides[0] = -static_cast<int>(row);
  }
  const std::size_t area = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  if (PacksItself(picture.width)) {
    planes_.resize(3 * area);
    for (int p = 0; p < 3; ++p) {
      planes[p] = planes_.data() + p * area;
      strides[p] = picture.width;
    }
  }
  const int rows = sws_scale(context_, picture.data, picture.linesize, 0, picture.height, planes, strides);
  if (rows != picture.height) {
    error_ = "the picture could not be converted";
    return false;
  }
  if (PacksItself(picture.width)) PackYuy2(picture.width, picture.height, out);
  return true;
}

// Two pixels a macropixel, its chroma the mean of theirs; the last pixel of
// an odd row makes a pair with itself.
void FrameConverter::PackYuy2(int width, int height, HostFrame& out) const {
  const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t row = RowBytes(width, 2);
  for (int y = 0; y < height; ++y) {
    const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    const std::uint8_t* luma = planes_.data() + from;
    const std::uint8_t* u = luma + area;
    const std::uint8_t* v = u + area;
    std::uint8_t* m = out.bits.data() + row * static_cast<std::size_t>(y);
    for (int x = 0; x < width; x += 2, m += 4) {
      const int a = x;
      const int b = x + 1 < width ? x + 1 : x;
      m[0] = luma[a];
      m[1] = static_cast<std::uint8_t>((u[a] + u[b] + 1) / 2);
      m[2] = luma[b];
      m[3] = static_cast<std::uint8_t>((v[a] + v[b] + 1) / 2);
    }
  }
}
