#pragma once
// A presentation object loaded the way the view loads it (from the module's
// folder), bound to a window and initialised, with two surfaces of the
// caller's choosing and a way to read their pixels back. Frames are built
// here byte by byte so the tests state their layout, not the library's.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "platform/base/Library.h"
#include "platform/image/Surface.h"
#include "platform/ui/CWnd.h"
#include "platform/api/WinUser.h"
#include "view/PresentationLibrary.h"
#include "view/QelDDrawApi.h"

namespace prestest {

using platform::RECT;

// The library's diagnostic read-back entry point (not part of the table).
using ReadSurfaceFunction = std::int32_t (*)(QelDDrawObject*, std::int32_t, std::int32_t, std::uint32_t*,
                                             std::int64_t, std::int32_t*, std::int32_t*);

// A bottom-up 24-bit frame: pixel (x, y) counted from the top of the
// picture is stored in row height - 1 - y, each row padded to 4 bytes. The
// buffer is exactly as long as the rows, so reading past it is caught.
struct Bgr24Frame {
  int width;
  int height;
  std::vector<std::uint8_t> bytes;

  Bgr24Frame(int w, int h) : width(w), height(h), bytes(Stride(w) * static_cast<std::size_t>(h), 0xEE) {}
  static std::size_t Stride(int w) { return (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4; }
  void Set(int x, int y, std::uint32_t xrgb) {
    std::uint8_t* p = bytes.data() + Stride(width) * static_cast<std::size_t>(height - 1 - y) + x * 3;
    p[0] = xrgb & 0xFF;
    p[1] = (xrgb >> 8) & 0xFF;
    p[2] = (xrgb >> 16) & 0xFF;
  }
  // A colour no two pixels of a frame up to 6 x 5 share.
  static std::uint32_t Colour(int x, int y) {
    return (static_cast<std::uint32_t>(x * 40 + 7) << 16) | (static_cast<std::uint32_t>(y * 50 + 9) << 8) | 0x33u;
  }
  void FillDistinct() {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Set(x, y, Colour(x, y));
  }
};

// A top-down YUY2 frame: Y0 U Y1 V per two pixels, rows padded to 4 bytes.
struct Yuy2Frame {
  int width;
  int height;
  std::vector<std::uint8_t> bytes;

  Yuy2Frame(int w, int h) : width(w), height(h), bytes(Stride(w) * static_cast<std::size_t>(h), 0) {}
  static std::size_t Stride(int w) { return (static_cast<std::size_t>(w) * 2 + 3) / 4 * 4; }
  // Both pixels of the pair that holds x.
  void SetPair(int x, int y, std::uint8_t luma, std::uint8_t u, std::uint8_t v) {
    std::uint8_t* p = bytes.data() + Stride(width) * static_cast<std::size_t>(y) + (x / 2) * 4;
    p[0] = luma;
    p[1] = u;
    p[2] = luma;
    p[3] = v;
  }
};

class PresentationTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kSource = 2;
  static constexpr std::int32_t kView = 3;

  void SetUp() override {
    ASSERT_TRUE(library.Create(theApp.moduleFolder)) << "QelDDrawV2 not found beside " << theApp.moduleFolder;
    ASSERT_TRUE(window.CreateEx(0, "Window", "view", platform::WS_POPUP | platform::WS_VISIBLE,
                                RECT{0, 0, 64, 48}, nullptr, 0));
    hwnd = window.m_hWnd;
    ASSERT_EQ(library.BindWindow(hwnd), 0);
    ASSERT_EQ(library.Initialise(), 0);
    reader = platform::LoadLibraryInFolderA(theApp.moduleFolder.c_str(), kQelDDrawLibraryFile);
    ASSERT_NE(reader, nullptr);
    read = reinterpret_cast<ReadSurfaceFunction>(platform::GetProcAddress(reader, "QelDDraw_ReadSurface"));
    ASSERT_NE(read, nullptr);
  }

  void TearDown() override {
    library.Release();
    if (window.m_hWnd) window.DestroyWindow();
    if (reader) platform::FreeLibrary(reader);
  }

  // Creates the source and view surfaces at the ids the view proposes.
  void MakeSurfaces(int sw, int sh, int vw, int vh, std::int32_t format = kQelDDrawFormatRgb24) {
    std::int32_t id = kSource;
    ASSERT_EQ(library.CreateSurface(format, sw, sh, &id), 0);
    ASSERT_EQ(id, kSource);
    id = kView;
    ASSERT_EQ(library.CreateSurface(format, vw, vh, &id), 0);
    ASSERT_EQ(id, kView);
  }

  platform::Surface Read(std::int32_t id) {
    std::int32_t w = 0, h = 0;
    if (read(library.object(), kQelDDrawLibraryCode, id, nullptr, 0, &w, &h) != 0) return {};
    platform::Surface s(w, h);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    EXPECT_EQ(read(library.object(), kQelDDrawLibraryCode, id, pixels.data(),
                   static_cast<std::int64_t>(pixels.size()), &w, &h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.SetPixel(x, y, pixels[static_cast<std::size_t>(y) * w + x]);
    return s;
  }

  PresentationLibrary library;
  platform::CWnd window;
  platform::HWND hwnd = nullptr;
  platform::HMODULE reader = nullptr;
  ReadSurfaceFunction read = nullptr;
};

}  // namespace prestest
