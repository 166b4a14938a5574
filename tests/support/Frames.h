#pragma once
// Synthetic camera frames as a host hands them in: 24-bit bottom-up BGR or
// 16-bit YUY2, rows padded to 4 bytes.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/api/WinDef.h"

namespace rztest {

struct Frame {
  platform::BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;
};

// color(x, y) gives the COLORREF of the pixel at (x, y), y counted from the top.
Frame MakeRgbFrame(int width, int height, const std::function<platform::COLORREF(int, int)>& color);
Frame SolidRgbFrame(int width, int height, platform::COLORREF color);
// Every pixel (y, u, v).
Frame SolidYuy2Frame(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v);

}  // namespace rztest
