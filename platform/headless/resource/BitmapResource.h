#pragma once
// A bitmap resource (RT_BITMAP): a DIB without its file header, which the
// resource compiler strips. Read into 0x00RRGGBB pixels, top row first, the
// form GDI's surfaces hold; any alpha the file stores is dropped, as a
// bitmap loaded from resources is opaque.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/headless/ui/ResourceTable.h"

namespace platform {

class PLATFORM_API BitmapResource {
 public:
  BitmapResource() = default;
  BitmapResource(const BitmapResource&) = delete;
  BitmapResource& operator=(const BitmapResource&) = delete;

  // False, leaving an empty bitmap, when the bytes are not a bitmap.
  bool Read(const void* data, std::size_t size, UINT id);

  // Points into this object.
  const BitmapTemplate& Template() const { return template_; }

 private:
  BitmapTemplate template_{};
  std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
