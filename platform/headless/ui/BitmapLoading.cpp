// LoadBitmapA: a bitmap resource of a module as a new GDI bitmap. The
// resource is read once (ResourceTable); every call makes a bitmap of its
// own, which the caller deletes, as on Windows.
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/ui/ResourceTable.h"
#include "platform/image/Surface.h"

namespace platform {

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  // Only numbered bitmaps exist here, as MAKEINTRESOURCEA makes them; the
  // system's own (OBM_) bitmaps are not provided.
  const std::uintptr_t number = reinterpret_cast<std::uintptr_t>(name);
  if (instance == nullptr || !IS_INTRESOURCE(number)) return nullptr;
  const BitmapTemplate* bitmap = FindBitmapTemplate(instance, static_cast<UINT>(number));
  if (bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
  Surface surface;
  if (!surface.Resize(bitmap->width, bitmap->height)) return nullptr;
  for (int y = 0; y < bitmap->height; ++y) {
    std::memcpy(surface.Row(y), bitmap->pixels + static_cast<std::size_t>(y) * bitmap->width,
                static_cast<std::size_t>(bitmap->width) * sizeof(std::uint32_t));
  }
  return CreateBitmapFromSurface(std::move(surface));
}

}  // namespace platform
