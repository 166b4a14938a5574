#pragma once
// The GDI handle table: every pen, brush, font, bitmap, region and device
// context a caller holds a handle to. Handles are numbers handed out once
// and never again, so a stale handle finds nothing instead of a newer
// object; every lookup names the kind it wants, so a handle of another kind
// finds nothing either.
//
// Device contexts enter the table when constructed and leave it when
// destroyed (DeviceContext::GetSafeHdc gives the handle): the window system
// hands out its window contexts by that handle and resolves what callers
// give back with DcFromHandle. Memory contexts made by CreateCompatibleDC
// belong to the table until DeleteDC.
//
// One lock guards the table, selections and the link between a bitmap and
// the context it is selected into. Callers may hold window-system locks
// when they come here; nothing here calls back out.
#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/headless/gdi/GdiObjects.h"
#include "platform/headless/gdi/Region.h"
#include "platform/image/Surface.h"

namespace platform {

class DeviceContext;

// ---- for the window system, the video stretch and tests ---------------------
// The context behind a live context handle, or null.
PLATFORM_API DeviceContext* DcFromHandle(HDC hdc);
// OBJ_DC or OBJ_MEMDC for a live context, 0 otherwise; safe while another
// thread destroys that context.
PLATFORM_API DWORD ContextObjectType(HDC hdc);
// The region behind a live region handle, or null; valid until the region is
// deleted or changed (SetWindowRgn copies it at once).
PLATFORM_API const Region* RegionFromHandle(HRGN hrgn);
// A new region handle holding a copy of `region`; null when out of memory.
PLATFORM_API HRGN CreateRgnFromRegion(const Region& region);
// Replaces the region behind a live handle (GetWindowRgn fills a caller's
// region this way). FALSE for anything but a live region handle.
PLATFORM_API BOOL SetRgnFromRegion(HRGN hrgn, const Region& region);
// The creation record of a live font, as drawing code resolves it. FALSE for
// a null handle, one of another kind or one whose font has been deleted.
PLATFORM_API BOOL DescribeFont(HFONT font, LOGFONTA* out);
// The pixels of a live bitmap, or null; valid until it is deleted.
PLATFORM_API Surface* BitmapSurface(HBITMAP bitmap);
// A bitmap taking over a surface's pixels (snapshots, test pictures); null
// for an empty surface.
PLATFORM_API HBITMAP CreateBitmapFromSurface(Surface surface);
// A bitmap from device-independent pixels: 24-bit BGR or 32-bit BGRX,
// BI_RGB, rows padded to 4 bytes, bottom-up for a positive biHeight and
// top-down for a negative one (the form bitmap resources are stored in).
// `bitsSize` bounds what is read. Null for any other format, a null
// pointer, or too few bytes.
PLATFORM_API HBITMAP CreateBitmapFromDib(const BITMAPINFOHEADER* header, const void* bits, std::size_t bitsSize);

// ---- for the drawing engine --------------------------------------------------
namespace gdi {

std::mutex& TableLock();
// The handles below are valid for the life of the process.
HGDIOBJ StockObject(int index);

// Under TableLock: the live object of that kind behind h (kind 0: any
// object, but no context), or null.
std::shared_ptr<GdiObject> FindLocked(HGDIOBJ h, UINT kind);
// Takes the lock.
template <typename T>
std::shared_ptr<T> Find(HGDIOBJ h, UINT kind) {
  std::lock_guard<std::mutex> hold(TableLock());
  return std::static_pointer_cast<T>(FindLocked(h, kind));
}

// Take the lock. Add returns null when out of memory.
HGDIOBJ Add(std::shared_ptr<GdiObject> object);
void Remove(HGDIOBJ h);
HDC AddContext(DeviceContext* dc);
void RemoveContext(HDC hdc);
// Under TableLock.
void RemoveLocked(HGDIOBJ h);

}  // namespace gdi

}  // namespace platform
