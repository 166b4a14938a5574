#include "platform/video/FrameStretch.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/gdi/RectOps.h"
#include "platform/video/DrawDib.h"

namespace platform {

// Index:
//   - layout checks
//   - YUY2 colour tables
//   - the stretcher: column and row maps, row functions
//   - entry points
//
// This is the paint path of every live view, so it samples the stored rows
// directly and converts only the pixels that are shown: per destination row
// one source row, per destination pixel one precomputed byte offset and one
// 4-byte load. The maps are built once per call with an exact integer
// stepping (quotient plus remainder, the 16.16 idea without its rounding
// drift), so edges land where the centre rule says, at any size.

// ---------------------------------------------------------------- layout checks

std::size_t DibStride(LONG width, int bitCount) {
  if (width <= 0 || bitCount <= 0) return 0;
  const unsigned long long bits = static_cast<unsigned long long>(width) * static_cast<unsigned>(bitCount);
  const unsigned long long stride = ((bits + 31) / 32) * 4;
  if (stride > std::numeric_limits<std::size_t>::max()) return 0;
  return static_cast<std::size_t>(stride);
}

FrameLayout DescribeFrame(const BITMAPINFOHEADER* header) {
  FrameLayout layout;
  if (!header || header->biWidth <= 0) return layout;
  FrameFormat format = FrameFormat::Invalid;
  LONG height = 0;
  if (header->biBitCount == 24 && header->biCompression == BI_RGB) {
    // An upside-down (top-down) RGB frame is not drawn, as the Windows
    // stretch refuses it.
    if (header->biHeight <= 0) return layout;
    format = FrameFormat::Bgr24;
    height = header->biHeight;
  } else if (header->biBitCount == 16 && header->biCompression == FOURCC_YUY2) {
    if (header->biHeight == 0 || header->biHeight == std::numeric_limits<LONG>::min()) return layout;
    format = FrameFormat::Yuy2;
    height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  } else {
    return layout;
  }
  const std::size_t stride = DibStride(header->biWidth, header->biBitCount);
  if (stride == 0 || stride > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(height)) return layout;
  const std::size_t size = stride * static_cast<std::size_t>(height);
  if (header->biSizeImage != 0 && header->biSizeImage < size) return layout;
  layout.format = format;
  layout.width = header->biWidth;
  layout.height = height;
  layout.stride = stride;
  layout.imageSize = size;
  layout.bottomUp = format == FrameFormat::Bgr24;
  return layout;
}

namespace {

// ---------------------------------------------------------------- YUY2 colour tables

// BT.601, limited range: Y 16..235, Cb and Cr 16..240, centred at 128.
// Each term is held in 16.16 fixed point with the rounding half folded into
// the luma term, so a pixel costs three additions and three clamps.
struct YuvTables {
  int y[256];
  int rv[256];
  int gu[256];
  int gv[256];
  int bu[256];
  YuvTables() {
    for (int i = 0; i < 256; ++i) {
      const double c = i - 128.0;
      y[i] = static_cast<int>(1.164383 * (i - 16) * 65536.0 + (i >= 16 ? 0.5 : -0.5)) + 32768;
      rv[i] = static_cast<int>(1.596027 * c * 65536.0 + (c >= 0 ? 0.5 : -0.5));
      gu[i] = static_cast<int>(-0.391762 * c * 65536.0 + (c <= 0 ? 0.5 : -0.5));
      gv[i] = static_cast<int>(-0.812968 * c * 65536.0 + (c <= 0 ? 0.5 : -0.5));
      bu[i] = static_cast<int>(2.017232 * c * 65536.0 + (c >= 0 ? 0.5 : -0.5));
    }
  }
};

const YuvTables& Yuv() {
  static const YuvTables tables;
  return tables;
}

inline std::uint32_t Clamp255(int v) {
  v >>= 16;
  return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

inline std::uint32_t Load4(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// ---------------------------------------------------------------- the stretcher

// Centre sampling: destination index i of n shows source index
// first + (2i + 1) * count / (2n). Built incrementally without division.
template <typename Emit>
void CentreMap(int first, int count, int n, int from, int to, Emit emit) {
  const long long den = 2LL * n;
  // Offsets into a huge, mostly clipped destination times a wide source can
  // pass 63 bits; only this first product needs the headroom.
  const __int128 num0 = static_cast<__int128>(2LL * from + 1) * count;
  long long q = static_cast<long long>(num0 / den);
  long long r = static_cast<long long>(num0 % den);
  const long long stepQ = (2LL * count) / den;
  const long long stepR = (2LL * count) % den;
  for (int i = from; i < to; ++i) {
    emit(i, static_cast<int>(first + q));
    q += stepQ;
    r += stepR;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
}

class Stretcher {
 public:
  Stretcher(const FrameLayout& layout, const std::uint8_t* bits, const RECT& src, const RECT& dst, const RECT& box)
      : layout_(layout), bits_(bits), dst_(dst), box_(box) {
    const int srcW = src.right - src.left;
    const int dstW = dst.right - dst.left;
    offsets_.resize(static_cast<std::size_t>(box.right - box.left));
    if (layout.format == FrameFormat::Bgr24) {
      CentreMap(src.left, srcW, dstW, box.left - dst.left, box.right - dst.left, [&](int i, int sx) {
        offsets_[static_cast<std::size_t>(i - (box.left - dst.left))] = static_cast<std::uint32_t>(sx) * 3u;
      });
      // The last pixel of a row may end less than 4 bytes before the end
      // of the frame; those columns load 3 bytes on the final row in memory.
      safeEnd_ = offsets_.size();
      while (safeEnd_ > 0 && offsets_[safeEnd_ - 1] + 4 > layout.stride) --safeEnd_;
    } else {
      CentreMap(src.left, srcW, dstW, box.left - dst.left, box.right - dst.left, [&](int i, int sx) {
        // Macropixel offset with the pixel's parity in the low bit.
        offsets_[static_cast<std::size_t>(i - (box.left - dst.left))] =
            (static_cast<std::uint32_t>(sx >> 1) << 2) | static_cast<std::uint32_t>(sx & 1);
      });
      safeEnd_ = offsets_.size();
    }
    const int srcH = src.bottom - src.top;
    const int dstH = dst.bottom - dst.top;
    rows_.resize(static_cast<std::size_t>(box.bottom - box.top));
    CentreMap(src.top, srcH, dstH, box.top - dst.top, box.bottom - dst.top, [&](int i, int sy) {
      rows_[static_cast<std::size_t>(i - (box.top - dst.top))] = sy;
    });
  }

  // Draws the part `piece` of the box (surface coordinates).
  void Draw(Surface& surface, const RECT& piece) const {
    const std::size_t first = static_cast<std::size_t>(piece.left - box_.left);
    const std::size_t count = static_cast<std::size_t>(piece.right - piece.left);
    for (int y = piece.top; y < piece.bottom; ++y) {
      const int sy = rows_[static_cast<std::size_t>(y - box_.top)];
      const int memoryRow = layout_.bottomUp ? layout_.height - 1 - sy : sy;
      const std::uint8_t* row = bits_ + layout_.stride * static_cast<std::size_t>(memoryRow);
      std::uint32_t* out = surface.Row(y) + piece.left;
      if (layout_.format == FrameFormat::Bgr24) {
        const bool lastInMemory = memoryRow == layout_.height - 1;
        Bgr24Row(row, offsets_.data() + first, out, count, lastInMemory ? SafeCount(first, count) : count);
      } else {
        Yuy2Row(row, offsets_.data() + first, out, count);
      }
    }
  }

 private:
  std::size_t SafeCount(std::size_t first, std::size_t count) const {
    if (safeEnd_ <= first) return 0;
    return std::min(count, safeEnd_ - first);
  }

  static void Bgr24Row(const std::uint8_t* row, const std::uint32_t* offsets, std::uint32_t* out, std::size_t count,
                       std::size_t wide) {
    for (std::size_t i = 0; i < wide; ++i) out[i] = Load4(row + offsets[i]) & 0x00FFFFFFu;
    for (std::size_t i = wide; i < count; ++i) {
      const std::uint8_t* p = row + offsets[i];
      out[i] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16);
    }
  }

  static void Yuy2Row(const std::uint8_t* row, const std::uint32_t* offsets, std::uint32_t* out, std::size_t count) {
    const YuvTables& t = Yuv();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t e = offsets[i];
      const std::uint32_t v = Load4(row + (e & ~3u));
      const int yy = t.y[(v >> ((e & 1u) << 4)) & 0xFFu];
      const std::uint32_t u = (v >> 8) & 0xFFu;
      const std::uint32_t cr = v >> 24;
      out[i] = (Clamp255(yy + t.rv[cr]) << 16) | (Clamp255(yy + t.gu[u] + t.gv[cr]) << 8) | Clamp255(yy + t.bu[u]);
    }
  }

  const FrameLayout& layout_;
  const std::uint8_t* bits_;
  RECT dst_;
  RECT box_;
  std::vector<std::uint32_t> offsets_;
  std::vector<int> rows_;
  std::size_t safeEnd_ = 0;
};

bool ValidRects(const FrameLayout& layout, const void* bits, const RECT& src, const RECT& dst) {
  if (layout.format == FrameFormat::Invalid || !bits) return false;
  if (src.left < 0 || src.top < 0 || src.right > layout.width || src.bottom > layout.height) return false;
  if (src.right <= src.left || src.bottom <= src.top) return false;
  return dst.right > dst.left && dst.bottom > dst.top;
}

}  // namespace

// ---------------------------------------------------------------- entry points

bool StretchFrameToRegion(const FrameLayout& layout, const void* bits, const RECT& src, Surface& surface,
                          const RECT& dst, const CRgn& clip) {
  if (!ValidRects(layout, bits, src, dst)) return false;
  if (surface.empty()) return true;
  RECT box;
  clip.GetRgnBox(&box);
  const RECT bounds = surface.bounds();
  if (!IntersectRect(&box, &box, &bounds) || !IntersectRect(&box, &box, &dst)) return true;
  const Stretcher stretcher(layout, static_cast<const std::uint8_t*>(bits), src, dst, box);
  for (const RECT& c : clip.Rects()) {
    if (c.top >= box.bottom) break;
    RECT piece;
    if (IntersectRect(&piece, &c, &box)) stretcher.Draw(surface, piece);
  }
  return true;
}

bool StretchFrameToSurface(const FrameLayout& layout, const void* bits, const RECT& src, Surface& surface,
                           const RECT& dst, const RECT& clip) {
  if (!ValidRects(layout, bits, src, dst)) return false;
  RECT box;
  const RECT bounds = surface.bounds();
  if (surface.empty() || !IntersectRect(&box, &clip, &bounds) || !IntersectRect(&box, &box, &dst)) return true;
  const Stretcher stretcher(layout, static_cast<const std::uint8_t*>(bits), src, dst, box);
  stretcher.Draw(surface, box);
  return true;
}

}  // namespace platform
