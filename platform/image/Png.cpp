/*
 * Converts between surfaces and PNG files through libpng's simplified png_image interface. Both
 * writers first settle on a non-empty rectangle that lies on the surface, then share one helper
 * that packs its pixels and puts the file in place. Reading decodes into a local surface and moves
 * it to the caller as the last step, so a failure on the way leaves the caller's surface alone.
 */
#include "platform/image/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/api/RectOps.h"

namespace platform {

namespace {

// `area` must be non-empty and inside the surface: rows and columns are indexed here without a
// check.
bool WriteArea(const std::string& path, const Surface& surface, const RECT& area) {
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  std::uint8_t* out = rgb.data();
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* row = surface.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      // 0x00112233 goes out as the bytes 11, 22, 33: red first, the top byte dropped.
      const std::uint32_t p = row[x];
      *out++ = static_cast<std::uint8_t>(p >> 16);
      *out++ = static_cast<std::uint8_t>(p >> 8);
      *out++ = static_cast<std::uint8_t>(p);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  // A half-written picture must never stand where a snapshot is expected:
  // write beside it and rename.
  const std::string temp = path + ".part";
  // The stride of w * 3 bytes matches the rows packed above, which have no padding.
  const int ok = png_image_write_to_file(&image, temp.c_str(), 0, rgb.data(), w * 3, nullptr);
  png_image_free(&image);
  // The rename is tried only after a complete write; if either fails, the temporary file is
  // removed.
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const Surface& surface) {
  if (surface.empty()) return false;
  return WriteArea(path, surface, surface.bounds());
}

bool WritePng(const std::string& path, const Surface& surface, const RECT& area) {
  RECT part;
  const RECT bounds = surface.bounds();
  if (surface.empty() || !IntersectRect(&part, &area, &bounds)) return false;
  return WriteArea(path, surface, part);
}

bool ReadPng(const std::string& path, Surface& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(std::numeric_limits<int>::max()) ||
      image.height > static_cast<png_uint_32>(std::numeric_limits<int>::max())) {
    png_image_free(&image);
    return false;
  }
  // BGRA lands exactly in the surface's B, G, R, X byte order.
  image.format = PNG_FORMAT_BGRA;
  Surface picture;
  if (!picture.Resize(static_cast<int>(image.width), static_cast<int>(image.height))) {
    png_image_free(&image);
    return false;
  }
  if (!png_image_finish_read(&image, nullptr, picture.bits(), picture.pitch(), nullptr)) {
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  for (int y = 0; y < picture.height(); ++y) {
    std::uint32_t* row = picture.Row(y);
    // Alpha is cleared, not blended: 0x80FF0000 becomes 0x00FF0000, full red.
    for (int x = 0; x < picture.width(); ++x) row[x] &= 0x00FFFFFFu;
  }
  out = std::move(picture);
  return true;
}

}  // namespace platform
