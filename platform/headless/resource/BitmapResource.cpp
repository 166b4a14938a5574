/*
 * Decodes a DIB through DibImage and keeps its pixels with the top byte cleared.
 */
#include "platform/headless/resource/BitmapResource.h"

#include "platform/headless/resource/DibImage.h"

namespace platform {

bool BitmapResource::Read(const void* data, std::size_t size, UINT id) {
  template_ = BitmapTemplate{};
  pixels_.clear();
  DibImage image;
  if (!image.Read(data, size, false)) return false;
  pixels_ = std::move(image.pixels);
  for (std::uint32_t& px : pixels_) px &= 0x00FFFFFFu;
  // Filled after the move, because it points into pixels_.
  template_ = BitmapTemplate{id, image.width, image.height, pixels_.data()};
  return true;
}

}  // namespace platform
