#include "platform/api/Vfw.h"

#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/video/FrameStretch.h"

// Every draw validates the header afresh, because hosts change frame sizes
// at will; what the handle keeps is the column work of its last draw, used
// again only when the sizes match.
struct platform::HDRAWDIB__ {
  int unused = 0;
};

namespace platform {

namespace {

// Open handles, so that a closed or foreign handle is refused instead of
// followed, each with its cache; a draw holds the cache, so a handle closed
// meanwhile on another thread does not pull it away.
struct Registry {
  std::mutex lock;
  std::unordered_map<HDRAWDIB, std::shared_ptr<StretchCache>> open;
};

Registry& Handles() {
  static Registry registry;
  return registry;
}

std::shared_ptr<StretchCache> CacheOf(HDRAWDIB hdd) {
  Registry& r = Handles();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto it = r.open.find(hdd);
  return it == r.open.end() ? nullptr : it->second;
}

bool FitsLong(long long v) {
  return v >= std::numeric_limits<LONG>::min() && v <= std::numeric_limits<LONG>::max();
}

}  // namespace

HDRAWDIB DrawDibOpen() {
  std::unique_ptr<HDRAWDIB__> hdd(new (std::nothrow) HDRAWDIB__);
  std::shared_ptr<StretchCache> cache(new (std::nothrow) StretchCache);
  if (!hdd || !cache) return nullptr;
  Registry& r = Handles();
  std::lock_guard<std::mutex> guard(r.lock);
  try {
    r.open.emplace(hdd.get(), std::move(cache));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return hdd.release();
}

BOOL DrawDibClose(HDRAWDIB hdd) {
  if (!hdd) return FALSE;
  {
    Registry& r = Handles();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.open.erase(hdd) == 0) return FALSE;
  }
  delete hdd;
  return TRUE;
}

namespace {

// A mirrored context reflects the picture, as it reflects bitmaps: only the
// part it can show is stretched, into a picture of its own, and copied
// across the mirror line of `dst` into the clip.
bool DrawReflected(const FrameLayout& layout, const void* bits, const RECT& src, Surface& surface, const RECT& dst,
                   const DeviceContext& dc) {
  RECT box;
  if (dc.SurfaceClip().GetRgnBox(&box) == NULLREGION) return true;
  RECT visible;
  if (!IntersectRect(&visible, &box, &dst)) return true;
  const long long across = static_cast<long long>(dst.left) + dst.right;  // x and across - 1 - x trade places
  const long long left = across - visible.right;
  Surface picture;
  if (!picture.Resize(visible.right - visible.left, visible.bottom - visible.top)) return false;
  const RECT shifted{static_cast<LONG>(dst.left - left), dst.top - visible.top, static_cast<LONG>(dst.right - left),
                     dst.bottom - visible.top};
  if (!StretchFrameToSurface(layout, bits, src, picture, shifted, picture.bounds())) return false;
  dc.ForEachClipRect(visible, [&](const RECT& piece) {
    for (int y = piece.top; y < piece.bottom; ++y) {
      const std::uint32_t* in = picture.Row(y - visible.top);
      std::uint32_t* out = surface.Row(y);
      for (int x = piece.left; x < piece.right; ++x) out[x] = in[across - 1 - x - left];
    }
  });
  return true;
}

}  // namespace

BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst, BITMAPINFOHEADER* lpbi,
                 void* lpBits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT /*wFlags*/) {
  if (!hdd || !lpbi || !lpBits) return FALSE;
  const std::shared_ptr<StretchCache> cache = CacheOf(hdd);
  if (!cache) return FALSE;
  DeviceContext* dc = DcFromHandle(hdc);
  if (!dc) return FALSE;
  auto guard = dc->LockSurface();
  const FrameLayout layout = DescribeFrame(lpbi);
  if (layout.format == FrameFormat::Invalid) return FALSE;
  if (dxDst == -1) dxDst = layout.width;
  if (dyDst == -1) dyDst = layout.height;
  if (dxDst <= 0 || dyDst <= 0 || dxSrc <= 0 || dySrc <= 0) return FALSE;
  const long long srcRight = static_cast<long long>(xSrc) + dxSrc;
  const long long srcBottom = static_cast<long long>(ySrc) + dySrc;
  if (xSrc < 0 || ySrc < 0 || srcRight > layout.width || srcBottom > layout.height) return FALSE;

  Surface* surface = dc->GetSurface();
  if (!surface) return FALSE;
  // A mirrored context places the picture from its right edge.
  // Destination, viewport origin and client origin added in 64 bits at
  // once, as the other drawing calls add them: a sum of the two origins
  // alone would stop at the end of the range first.
  const long long left = dc->SurfaceColumn(dc->IsMirrored() ? static_cast<long long>(xDst) + dxDst - 1 : xDst);
  const long long top = dc->SurfaceRow(yDst);
  if (!FitsLong(left) || !FitsLong(top) || !FitsLong(left + dxDst) || !FitsLong(top + dyDst)) return FALSE;
  const RECT src{xSrc, ySrc, static_cast<LONG>(srcRight), static_cast<LONG>(srcBottom)};
  const RECT dst{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + dxDst),
                 static_cast<LONG>(top + dyDst)};
  if (dc->IsMirrored() && !(dc->GetLayout() & LAYOUT_BITMAPORIENTATIONPRESERVED))
    return DrawReflected(layout, lpBits, src, *surface, dst, *dc) ? TRUE : FALSE;
  return StretchFrameToRegion(layout, lpBits, src, *surface, dst, dc->SurfaceClip(), cache.get()) ? TRUE : FALSE;
}

}  // namespace platform
