#include "platform/gdi/CBitmap.h"

#include <cstring>
#include <utility>

#include "platform/headless/gdi/DeviceContext.h"

namespace platform {

CBitmap::~CBitmap() { DeleteObject(); }

BOOL CBitmap::CreateCompatibleBitmap(DeviceContext* /*dc*/, int width, int height) {
  if (created_ || width <= 0 || height <= 0) return FALSE;
  if (!surface_.Resize(width, height)) return FALSE;
  created_ = true;
  return TRUE;
}

BOOL CBitmap::CreateFromDib(const BITMAPINFOHEADER* header, const void* bits, std::size_t bitsSize) {
  if (created_ || !header || !bits) return FALSE;
  if (header->biCompression != BI_RGB) return FALSE;
  const int bitCount = header->biBitCount;
  if (bitCount != 24 && bitCount != 32) return FALSE;
  const LONG width = header->biWidth;
  const LONG rawHeight = header->biHeight;
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return FALSE;
  const bool bottomUp = rawHeight > 0;
  const int height = bottomUp ? rawHeight : -rawHeight;
  const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
  if (stride == 0 || static_cast<std::size_t>(height) > bitsSize / stride) return FALSE;
  Surface s;
  if (!s.Resize(width, height)) return FALSE;
  const auto* base = static_cast<const std::uint8_t*>(bits);
  const int bytesPerPixel = bitCount / 8;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = base + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
    std::uint32_t* dst = s.Row(y);
    for (int x = 0; x < width; ++x, src += bytesPerPixel)
      dst[x] = static_cast<std::uint32_t>(src[0]) | (static_cast<std::uint32_t>(src[1]) << 8) |
               (static_cast<std::uint32_t>(src[2]) << 16);
  }
  surface_ = std::move(s);
  created_ = true;
  return TRUE;
}

BOOL CBitmap::CreateFromSurface(Surface surface) {
  if (created_ || surface.empty()) return FALSE;
  surface_ = std::move(surface);
  created_ = true;
  return TRUE;
}

BOOL CBitmap::DeleteObject() {
  if (selectedInto_) selectedInto_->BitmapGone(this);
  selectedInto_ = nullptr;
  surface_.Clear();
  return CGdiObject::DeleteObject();
}

BOOL CBitmap::GetBitmap(BITMAP* out) const {
  if (!out || !created_) return FALSE;
  out->bmType = 0;
  out->bmWidth = surface_.width();
  out->bmHeight = surface_.height();
  out->bmWidthBytes = surface_.pitch();
  out->bmPlanes = 1;
  out->bmBitsPixel = 32;
  out->bmBits = const_cast<std::uint8_t*>(surface_.bits());
  return TRUE;
}

}  // namespace platform
