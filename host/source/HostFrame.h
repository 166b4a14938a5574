#pragma once
// A frame as a host hands it to a view: a bitmap header and its pixels,
// 24-bit BGR rows bottom-up or 16-bit YUY2 rows top-down, each row padded
// to 4 bytes.
#include <cstdint>
#include <vector>

#include "platform/api/WinDef.h"

enum class HostPixels { Bgr24, Yuy2 };

struct HostFrame {
  platform::BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;

  int width() const { return header.biWidth; }
  int height() const { return header.biHeight; }
  bool empty() const { return bits.empty(); }
};
