// window_shot: the window test's hands on the X display.
//
//   window_shot compare WINDOW.xwd SCREEN.png [WINDOW.png]
//       The window's picture as the X server holds it (an `xwd -id` dump)
//       against a PNG, pixel for pixel; the dump is also written as a PNG
//       for people to look at. Exit 0 identical, 1 different, 2 unreadable.
//   window_shot close WINDOW_ID
//       Asks the window to close as a window manager's close button does
//       (WM_DELETE_WINDOW); the test display runs no window manager.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/Surface.h"
#include "platform/image/Png.h"

namespace {

// ---------------------------------------------------------------------------
// XWD dumps
// ---------------------------------------------------------------------------

// The header's 25 fields, stored big-endian whatever the machine.
enum XwdField {
  kHeaderSize, kFileVersion, kPixmapFormat, kPixmapDepth, kPixmapWidth, kPixmapHeight, kXOffset, kByteOrder,
  kBitmapUnit, kBitmapBitOrder, kBitmapPad, kBitsPerPixel, kBytesPerLine, kVisualClass, kRedMask, kGreenMask,
  kBlueMask, kBitsPerRgb, kColormapEntries, kColorCount, kFieldCount = 25
};
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::uint32_t kDirectColor = 5;
constexpr std::size_t kColorEntryBytes = 12;

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// One colour channel of a pixel, widened or narrowed to 8 bits.
int Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  int bits = 0;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) ++bits;
  const std::uint32_t value = (pixel & mask) >> shift;
  if (bits >= 8) return static_cast<int>(value >> (bits - 8));
  return static_cast<int>((value * 255u) / ((1u << bits) - 1u));
}

// True-colour ZPixmap dumps of 24 or 32 bits a pixel, either byte order:
// what xwd writes for a window on a 24-bit display.
bool ReadXwd(const std::string& path, platform::Surface& out, std::string& why) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    why = "cannot open";
    return false;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < kFieldCount * 4) {
    why = "shorter than a header";
    return false;
  }
  std::uint32_t h[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) h[i] = BigEndian32(bytes.data() + 4 * i);
  if (h[kFileVersion] != 7) {
    why = "not an XWD dump of version 7";
    return false;
  }
  if (h[kPixmapFormat] != kZPixmap || (h[kVisualClass] != kTrueColor && h[kVisualClass] != kDirectColor) ||
      (h[kBitsPerPixel] != 24 && h[kBitsPerPixel] != 32)) {
    why = "not a true-colour ZPixmap of 24 or 32 bits a pixel";
    return false;
  }
  const std::uint64_t width = h[kPixmapWidth];
  const std::uint64_t height = h[kPixmapHeight];
  const std::uint64_t pitch = h[kBytesPerLine];
  const std::uint64_t pixelBytes = h[kBitsPerPixel] / 8;
  const std::uint64_t start = std::uint64_t{h[kHeaderSize]} + std::uint64_t{h[kColorCount]} * kColorEntryBytes;
  if (width == 0 || height == 0 || width > 16384 || height > 16384 || pitch < width * pixelBytes ||
      start + pitch * (height - 1) + width * pixelBytes > bytes.size()) {
    why = "pixels missing or sizes out of range";
    return false;
  }
  const bool lsbFirst = h[kByteOrder] == 0;
  platform::Surface picture(static_cast<int>(width), static_cast<int>(height));
  for (std::uint64_t y = 0; y < height; ++y) {
    const unsigned char* row = bytes.data() + start + y * pitch;
    for (std::uint64_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * pixelBytes;
      std::uint32_t pixel = 0;
      for (std::uint64_t b = 0; b < pixelBytes; ++b) {
        const std::uint64_t index = lsbFirst ? pixelBytes - 1 - b : b;
        pixel = (pixel << 8) | p[index];
      }
      const int r = Channel(pixel, h[kRedMask]);
      const int g = Channel(pixel, h[kGreenMask]);
      const int bl = Channel(pixel, h[kBlueMask]);
      picture.SetPixel(static_cast<int>(x), static_cast<int>(y),
                       (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
                           static_cast<std::uint32_t>(bl));
    }
  }
  out = std::move(picture);
  return true;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int Compare(const std::string& xwdPath, const std::string& pngPath, const char* asPng) {
  platform::Surface window;
  platform::Surface screen;
  std::string why;
  if (!ReadXwd(xwdPath, window, why)) {
    std::fprintf(stderr, "window_shot: %s: %s\n", xwdPath.c_str(), why.c_str());
    return 2;
  }
  if (!platform::ReadPng(pngPath, screen)) {
    std::fprintf(stderr, "window_shot: %s: not a readable PNG\n", pngPath.c_str());
    return 2;
  }
  if (asPng != nullptr && !platform::WritePng(asPng, window)) {
    std::fprintf(stderr, "window_shot: could not write %s\n", asPng);
    return 2;
  }
  if (window.width() != screen.width() || window.height() != screen.height()) {
    std::printf("differ: the window is %dx%d, the screen %dx%d\n", window.width(), window.height(), screen.width(),
                screen.height());
    return 1;
  }
  long differing = 0;
  int firstX = -1;
  int firstY = -1;
  for (int y = 0; y < window.height(); ++y) {
    for (int x = 0; x < window.width(); ++x) {
      if (window.Pixel(x, y) == screen.Pixel(x, y)) continue;
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing == 0) {
    std::printf("identical: %dx%d\n", window.width(), window.height());
    return 0;
  }
  std::printf("differ: %ld of %ld pixels, the first at %d,%d: window #%06X, screen #%06X\n", differing,
              static_cast<long>(window.width()) * window.height(), firstX, firstY,
              static_cast<unsigned>(window.Pixel(firstX, firstY)), static_cast<unsigned>(screen.Pixel(firstX, firstY)));
  return 1;
}

int Close(const char* id) {
  char* end = nullptr;
  const unsigned long window = std::strtoul(id, &end, 0);
  if (end == id || *end != '\0' || window == 0) {
    std::fprintf(stderr, "window_shot: '%s' is no window id\n", id);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_shot: no X display\n");
    return 2;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent != 0 ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: window_shot compare WINDOW.xwd SCREEN.png [WINDOW.png]\n"
               "       window_shot close WINDOW_ID\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && argc <= 5 && std::strcmp(argv[1], "compare") == 0) {
    return Compare(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  }
  if (argc == 3 && std::strcmp(argv[1], "close") == 0) return Close(argv[2]);
  return Usage();
}
