#pragma once
// A device-dependent bitmap: always 32-bit XRGB here, whatever the device,
// because every surface of this platform is. A bitmap is selected into at
// most one memory device context at a time, as on Windows; deleting or
// destroying a selected bitmap first takes it out of that context, so the
// context never draws into freed pixels.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/image/Surface.h"

namespace platform {

class DeviceContext;

// The bitmap description of GetObject / CBitmap::GetBitmap.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

class PLATFORM_API CBitmap : public CGdiObject {
 public:
  CBitmap() : CGdiObject(GdiObjectKind::Bitmap) {}
  ~CBitmap() override;

  // Black pixels of the given size. The device context only stands for the
  // pixel format and may be null. FALSE for a non-positive size or when
  // already created.
  BOOL CreateCompatibleBitmap(DeviceContext* dc, int width, int height);
  // From device-independent pixels: 24-bit BGR or 32-bit BGRX, BI_RGB, rows
  // padded to 4 bytes, bottom-up for a positive biHeight and top-down for a
  // negative one (the form bitmap resources are stored in). `bitsSize` bounds
  // what is read. FALSE for any other format, a null pointer, or too few
  // bytes.
  BOOL CreateFromDib(const BITMAPINFOHEADER* header, const void* bits, std::size_t bitsSize);
  // Takes over a surface's pixels (tests, snapshots read back from PNG).
  BOOL CreateFromSurface(Surface surface);
  BOOL DeleteObject() override;

  // FALSE when not created.
  BOOL GetBitmap(BITMAP* out) const;
  SIZE GetBitmapDimension() const { return SIZE{surface_.width(), surface_.height()}; }

  Surface& surface() { return surface_; }
  const Surface& surface() const { return surface_; }
  // The memory device context the bitmap is selected into, or null.
  DeviceContext* selectedInto() const { return selectedInto_; }

 private:
  friend class DeviceContext;

  Surface surface_;
  DeviceContext* selectedInto_ = nullptr;
};

}  // namespace platform
