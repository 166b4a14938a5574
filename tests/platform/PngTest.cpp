#include "platform/image/Png.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

Surface Pattern(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, static_cast<std::uint32_t>((x * 37) << 16 | (y * 11) << 8 | (x ^ y)));
  return s;
}

}  // namespace

TEST(PngTest, WrittenSurfacesReadBackPixelForPixel) {
  rztest::TempFolder folder;
  const Surface picture = Pattern(7, 5);  // odd width: no row padding may leak in
  ASSERT_TRUE(WritePng(folder.File("a.png"), picture));
  EXPECT_FALSE(folder.Exists("a.png.part"));
  Surface back;
  ASSERT_TRUE(ReadPng(folder.File("a.png"), back));
  ASSERT_EQ(back.width(), 7);
  ASSERT_EQ(back.height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(back.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
}

TEST(PngTest, AnAreaIsCutToTheSurface) {
  rztest::TempFolder folder;
  const Surface picture = Pattern(10, 8);
  ASSERT_TRUE(WritePng(folder.File("part.png"), picture, RECT{6, -3, 20, 4}));
  Surface back;
  ASSERT_TRUE(ReadPng(folder.File("part.png"), back));
  ASSERT_EQ(back.width(), 4);
  ASSERT_EQ(back.height(), 4);
  EXPECT_EQ(back.Pixel(0, 0), picture.Pixel(6, 0));
  EXPECT_EQ(back.Pixel(3, 3), picture.Pixel(9, 3));
  EXPECT_FALSE(WritePng(folder.File("none.png"), picture, RECT{10, 0, 12, 8}));
  EXPECT_FALSE(folder.Exists("none.png"));
}

TEST(PngTest, BadFilesAndEmptySurfacesAreRefused) {
  rztest::TempFolder folder;
  Surface keep = Pattern(2, 2);
  EXPECT_FALSE(ReadPng(folder.File("missing.png"), keep));
  folder.Write("junk.png", "\x89PNG\r\n\x1a\n but then nothing sensible");
  EXPECT_FALSE(ReadPng(folder.File("junk.png"), keep));
  // A valid picture cut short.
  ASSERT_TRUE(WritePng(folder.File("whole.png"), Pattern(64, 64)));
  const std::string bytes = folder.Read("whole.png");
  folder.Write("short.png", bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(ReadPng(folder.File("short.png"), keep));
  EXPECT_EQ(keep.width(), 2);
  EXPECT_EQ(keep.Pixel(1, 1), Pattern(2, 2).Pixel(1, 1));

  EXPECT_FALSE(WritePng(folder.File("empty.png"), Surface()));
  EXPECT_FALSE(WritePng(folder.path() + "/no/such/folder/x.png", keep));
}
