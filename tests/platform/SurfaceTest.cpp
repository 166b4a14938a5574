#include <gtest/gtest.h>

#include <cstdint>

#include "platform/image/Surface.h"

namespace platform {
namespace {

// Small surfaces and screen-sized ones come from different stores; a surface
// that grows and shrinks across the line between them must hand each block
// back where it came from (the sanitizer build checks) and start black.
TEST(SurfaceTest, ResizingAcrossTheLargeBlockSizeKeepsPixelsBlackAndAligned) {
  Surface s;
  const struct {
    int w, h;
  } sizes[] = {{16, 16}, {1920, 1080}, {724, 724}, {725, 725}, {3840, 2160}, {8, 1}, {1920, 1080}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    ASSERT_TRUE(s.Resize(size.w, size.h));
    const auto start = reinterpret_cast<std::uintptr_t>(s.bits());
    EXPECT_EQ(start % 64, 0u);
#if defined(__linux__)
    if (static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h) * 4 >= (std::size_t{2} << 20)) {
      EXPECT_EQ(start % (std::size_t{2} << 20), 0u);
    }
#endif
    EXPECT_EQ(s.Pixel(0, 0), 0u);
    EXPECT_EQ(s.Pixel(size.w - 1, size.h - 1), 0u);
    s.SetPixel(size.w - 1, size.h - 1, 0xFFFFFF);
    EXPECT_EQ(s.Row(size.h - 1)[size.w - 1], 0xFFFFFFu);
  }
  Surface copy = s;  // the copy takes a block of its own
  EXPECT_NE(copy.bits(), s.bits());
  EXPECT_EQ(copy.Pixel(1919, 1079), 0xFFFFFFu);
  s.Clear();
  EXPECT_TRUE(s.empty());
}

}  // namespace
}  // namespace platform
