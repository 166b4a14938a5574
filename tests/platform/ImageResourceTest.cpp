// Images in resources: DIB rows of every depth read, cursors (the module's
// own against their pictures, hand-made masks and alpha), bitmaps, and
// headers that lie.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/api/WinGdi.h"
#include "platform/api/WinResource.h"
#include "platform/headless/resource/BitmapResource.h"
#include "platform/headless/resource/CursorResource.h"
#include "platform/headless/resource/DibImage.h"
#include "platform/headless/ui/Cursor.h"
#include "platform/headless/ui/ResourceTable.h"
#include "resources/ModuleResources.h"
#include "resources/ResourceIds.h"
#include "tests/support/Bytes.h"

extern const unsigned char rzTestResources[];
extern const std::size_t rzTestResources_size;

using namespace platform;
using rztest::Bytes;
using Pixels = std::vector<std::uint32_t>;

namespace {

Bytes Info(std::int32_t w, std::int32_t h, int bits, DWORD compression = 0, DWORD colorsUsed = 0) {
  return Bytes().U32(40).U32(static_cast<DWORD>(w)).U32(static_cast<DWORD>(h)).U16(1).U16(bits).U32(compression)
      .U32(0).U32(0).U32(0).U32(colorsUsed).U32(0);
}
Bytes Rgb(std::uint32_t rgb) { return Bytes().U8(rgb).U8(rgb >> 8).U8(rgb >> 16); }
Bytes Quad(std::uint32_t argb) { return Rgb(argb).U8(argb >> 24); }

// ---- DIB rows -------------------------------------------------------------------------

TEST(DibImageTest, ReadsEveryDepthIntoTopDownPixels) {
  Bytes palette16 = Bytes();
  for (int i = 0; i < 16; ++i) palette16.Append(Quad(static_cast<std::uint32_t>(i)));
  struct Case {
    const char* what;
    Bytes bytes;
    int width, height;
    Pixels pixels;
  };
  const Case cases[] = {
      {"24 bits, bottom-up, rows padded to four bytes",
       Info(3, 2, 24).Append(Rgb(0xFFFFFF)).Append(Rgb(0x000000)).Append(Rgb(0x123456)).U8(0).U8(0).U8(0)
           .Append(Rgb(0xFF0000)).Append(Rgb(0x00FF00)).Append(Rgb(0x0000FF)).U8(0).U8(0).U8(0),
       3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF123456}},
      {"24 bits, top-down", Info(1, -2, 24).Append(Rgb(0x010203)).U8(0).Append(Rgb(0x040506)).U8(0),
       1, 2, {0xFF010203, 0xFF040506}},
      {"32 bits with their alpha", Info(2, 1, 32).Append(Quad(0x80010203)).Append(Quad(0x00040506)),
       2, 1, {0x80010203, 0x00040506}},
      {"8 bits, a short colour table and an index past it",
       Info(3, 1, 8, 0, 2).Append(Quad(0x0000FF)).Append(Quad(0x00FF00)).U8(0).U8(1).U8(5).U8(0),
       3, 1, {0xFF0000FF, 0xFF00FF00, 0xFF000000}},
      {"4 bits", Info(3, 1, 4).Append(palette16).U8(0x12).U8(0x30).U8(0).U8(0), 3, 1, {0xFF000001, 0xFF000002, 0xFF000003}},
      {"1 bit, across a byte",
       Info(9, 1, 1).Append(Quad(0x000000)).Append(Quad(0xFFFFFF)).U8(0xA0).U8(0x80).U8(0).U8(0),
       9, 1, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF}},
      {"16 bits, 5-5-5", Info(2, 1, 16).U16(0x7C00).U16(0x0001), 2, 1, {0xFFFF0000, 0xFF000008}},
      {"16 bits, 5-6-5 bit fields", Info(1, 1, 16, 3).U32(0xF800).U32(0x07E0).U32(0x001F).U16(0x07E0).U16(0),
       1, 1, {0xFF00FF00}},
      {"32 bits, bit fields after the header, red and blue swapped",
       Info(1, 1, 32, 3).U32(0x000000FF).U32(0x0000FF00).U32(0x00FF0000).U8(0x11).U8(0x22).U8(0x33).U8(0),
       1, 1, {0xFF112233}},
  };
  for (const Case& c : cases) {
    DibImage image;
    ASSERT_TRUE(image.Read(c.bytes.data(), c.bytes.size(), false)) << c.what;
    EXPECT_EQ(image.width, c.width) << c.what;
    EXPECT_EQ(image.height, c.height) << c.what;
    EXPECT_EQ(image.pixels, c.pixels) << c.what;
  }
}

TEST(DibImageTest, LongerHeadersCarryTheirMasksAndAlpha) {
  // A 56-byte header: the 40-byte one with red, green, blue and alpha masks.
  Bytes b = Bytes().U32(56).U32(1).U32(1).U16(1).U16(32).U32(3).U32(0).U32(0).U32(0).U32(0).U32(0);
  b.U32(0x00FF0000).U32(0x0000FF00).U32(0x000000FF).U32(0xFF000000).U32(0x11223344);
  DibImage image;
  ASSERT_TRUE(image.Read(b.data(), b.size(), false));
  EXPECT_EQ(image.pixels, Pixels{0x11223344});
  EXPECT_TRUE(image.hasAlpha);
}

Bytes Patched(Bytes b, std::size_t at, std::uint8_t value) {
  b.v[at] = value;
  return b;
}

TEST(DibImageTest, HeadersThatLieAreRefused) {
  Bytes onePixel = Info(1, 1, 24).Append(Rgb(1)).U8(0);
  struct Case {
    const char* what;
    Bytes bytes;
    bool withMask;
  };
  const Case cases[] = {
      {"a 12-byte core header", Bytes().U32(12).U16(1).U16(1).U16(1).U16(24).U32(0), false},
      {"header cut short", Bytes{std::vector<std::uint8_t>(onePixel.v.begin(), onePixel.v.begin() + 39)}, false},
      {"header size past the end", Patched(onePixel, 1, 0x10), false},
      {"no width", Info(0, 1, 24).U32(0), false},
      {"negative width", Info(-1, 1, 24).U32(0), false},
      {"no height", Info(1, 0, 24).U32(0), false},
      {"the most negative height", Info(1, INT_MIN, 24).U32(0), false},
      {"two planes", Bytes().U32(40).U32(1).U32(1).U16(2).U16(24).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0), false},
      {"3 bits", Info(1, 1, 3).U32(0), false},
      {"run-length compressed", Info(1, 1, 8, 1).U32(0), false},
      {"bit fields at 24 bits", Info(1, 1, 24, 3).U32(0).U32(0).U32(0).U32(0), false},
      {"bit fields cut short", Info(1, 1, 32, 3).U32(0xFF), false},
      {"colour table past the end", Info(1, 1, 8, 0, 0x40000000).U32(0), false},
      {"rows one byte short", Bytes{std::vector<std::uint8_t>(onePixel.v.begin(), onePixel.v.end() - 1)}, false},
      {"too wide", Info(DibImage::kMaxDimension + 1, 1, 1).U32(0), false},
      {"too many pixels", Info(4097, 4097, 1).U32(0), false},
      {"mask image with an odd row count", Info(1, 3, 1).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0), true},
      {"mask image top-down", Info(1, -2, 1).U32(0).U32(0).U32(0).U32(0), true},
      {"mask missing", Info(1, 2, 24).Append(Rgb(1)).U8(0), true},
  };
  for (const Case& c : cases) {
    DibImage image;
    EXPECT_FALSE(image.Read(c.bytes.data(), c.bytes.size(), c.withMask)) << c.what;
    EXPECT_TRUE(image.pixels.empty()) << c.what;
  }
  DibImage image;
  EXPECT_TRUE(image.Read(onePixel.data(), onePixel.size(), false));  // the whole of it is fine
}

// ---- cursors --------------------------------------------------------------------------

struct Picture {
  POINT hotSpot{0, 0};
  Pixels pixels;
  int width = 0, height = 0;
};

// The pictures the module's cursor files are made from.
Picture ReadPicture(const std::string& name) {
  std::ifstream in(std::string(RZ_SOURCE_DIR) + "/module/resources/cursors/" + name + ".txt");
  Picture p;
  std::string word;
  in >> word >> p.hotSpot.x >> p.hotSpot.y;
  std::string row;
  while (in >> row) {
    p.width = static_cast<int>(row.size());
    ++p.height;
    for (char c : row) p.pixels.push_back(c == '#' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0u);
  }
  return p;
}

class CursorResourceTest : public ::testing::Test {
 protected:
  HMODULE module = ModuleResources::Handle();

  std::vector<std::uint8_t> DataOf(LPCSTR name, LPCSTR type) {
    HRSRC r = FindResourceA(module, name, type);
    if (!r) return {};
    const auto* p = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, r)));
    return std::vector<std::uint8_t>(p, p + SizeofResource(module, r));
  }
};

TEST_F(CursorResourceTest, TheModulesCursorsAreTheirPictures) {
  struct Case {
    UINT id;
    const char* picture;
    POINT hotSpot;
  };
  for (const Case& c : {Case{IDC_RZ_HAND, "hand", {12, 1}}, Case{IDC_RZ_GRID_ARROW, "grid_arrow", {0, 0}}}) {
    Picture picture = ReadPicture(c.picture);
    ASSERT_EQ(picture.pixels.size(), 32u * 32u) << c.picture;
    const CursorInfo* info = GetCursorInfo(LoadCursorA(module, MAKEINTRESOURCEA(c.id)));
    ASSERT_NE(info, nullptr) << c.picture;
    EXPECT_EQ(info->width, 32);
    EXPECT_EQ(info->height, 32);
    EXPECT_EQ(info->hotSpot.x, c.hotSpot.x) << c.picture;
    EXPECT_EQ(info->hotSpot.y, c.hotSpot.y) << c.picture;
    EXPECT_EQ(info->hotSpot.x, picture.hotSpot.x);
    EXPECT_EQ(info->hotSpot.y, picture.hotSpot.y);
    EXPECT_EQ(info->pixels, picture.pixels) << c.picture;
  }
}

TEST_F(CursorResourceTest, TheModulesCursorGroupsNameOneMonochromeImageEach) {
  for (UINT id : {IDC_RZ_HAND, IDC_RZ_GRID_ARROW}) {
    std::vector<std::uint8_t> group = DataOf(MAKEINTRESOURCEA(static_cast<WORD>(id)), RT_GROUP_CURSOR);
    std::vector<CursorDirEntry> images;
    ASSERT_TRUE(CursorResource::ReadGroup(group.data(), group.size(), &images)) << id;
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, 32);
    EXPECT_EQ(images[0].height, 64);  // both masks
    EXPECT_EQ(images[0].bitCount, 1);
    std::vector<std::uint8_t> image = DataOf(MAKEINTRESOURCEA(images[0].cursorId), RT_CURSOR);
    EXPECT_EQ(image.size(), images[0].bytesInRes);
  }
}

// A cursor image: hot spot, then the DIB with its masks.
Bytes CursorImage(WORD hotX, WORD hotY, const Bytes& dib) { return Bytes().U16(hotX).U16(hotY).Append(dib); }

TEST(CursorImageTest, MasksMakeOpaqueTransparentAndInvertingPixels) {
  // 2 x 2; XOR rows then AND rows, bottom row first.
  Bytes dib = Info(2, 4, 1).Append(Quad(0x000000)).Append(Quad(0xFFFFFF));
  dib.U8(0x40).U8(0).U8(0).U8(0).U8(0x40).U8(0).U8(0).U8(0);  // XOR: right pixels white
  dib.U8(0xC0).U8(0).U8(0).U8(0).U8(0x00).U8(0).U8(0).U8(0);  // AND: bottom row shows the screen
  Bytes bytes = CursorImage(1, 0, dib);
  CursorResource cursor;
  ASSERT_TRUE(cursor.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(cursor.width, 2);
  EXPECT_EQ(cursor.height, 2);
  EXPECT_EQ(cursor.hotSpot.x, 1);
  EXPECT_EQ(cursor.hotSpot.y, 0);
  EXPECT_EQ(cursor.pixels, (Pixels{0xFF000000, 0xFFFFFFFF, 0x00000000, 0x00FFFFFF}));
}

TEST(CursorImageTest, AlphaWinsOverTheMaskUnlessThereIsNone) {
  Bytes withAlpha = CursorImage(0, 0, Info(2, 2, 32).Append(Quad(0x80302010)).Append(Quad(0x00000000))
                                          .U8(0xC0).U8(0).U8(0).U8(0));
  CursorResource cursor;
  ASSERT_TRUE(cursor.Read(withAlpha.data(), withAlpha.size()));
  EXPECT_EQ(cursor.pixels, (Pixels{0x80302010, 0x00000000}));

  Bytes noAlpha = CursorImage(0, 0, Info(2, 2, 32).Append(Quad(0x00030201)).Append(Quad(0x00060504))
                                        .U8(0x40).U8(0).U8(0).U8(0));
  ASSERT_TRUE(cursor.Read(noAlpha.data(), noAlpha.size()));
  EXPECT_EQ(cursor.pixels, (Pixels{0xFF030201, 0x00060504}));
}

TEST(CursorImageTest, BrokenImagesAndGroupsAreRefused) {
  const Bytes images[] = {
      Bytes().U16(1),                                                 // hot spot cut short
      Bytes().U16(0).U16(0).Raw("\x89PNG\r\n\x1a\n").U32(0).U32(0),  // a compressed image
      CursorImage(0, 0, Info(300, 600, 1).Append(Quad(0)).Append(Quad(0xFFFFFF))
                            .Raw(std::string(40 * 600, '\0'))),  // larger than any cursor
  };
  for (const Bytes& b : images) {
    CursorResource cursor;
    EXPECT_FALSE(cursor.Read(b.data(), b.size()));
    EXPECT_TRUE(cursor.pixels.empty());
  }
  auto entry = [](Bytes b) { return b.U16(32).U16(64).U16(1).U16(1).U32(326).U16(1); };
  const Bytes groups[] = {
      Bytes().U16(0).U16(2),                       // cut short
      entry(Bytes().U16(1).U16(2).U16(1)),         // reserved is not zero
      entry(Bytes().U16(0).U16(1).U16(1)),         // an icon group
      Bytes().U16(0).U16(2).U16(0),                // no images
      entry(Bytes().U16(0).U16(2).U16(2)),         // two promised, one there
  };
  for (const Bytes& b : groups) {
    std::vector<CursorDirEntry> out;
    EXPECT_FALSE(CursorResource::ReadGroup(b.data(), b.size(), &out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(CursorImageTest, ChoosesTheStandardSizeThenTheNearestLargerThenTheDeepest) {
  auto image = [](WORD width, WORD bits, WORD id) { return CursorDirEntry{width, static_cast<WORD>(2 * width), 1, bits, 0, id}; };
  struct Case {
    std::vector<CursorDirEntry> images;
    WORD chosen;
  };
  const Case cases[] = {
      {{image(16, 1, 1), image(32, 1, 2), image(48, 1, 3)}, 2},
      {{image(32, 1, 1), image(32, 32, 2), image(32, 4, 3)}, 2},
      {{image(16, 1, 1), image(64, 1, 2), image(48, 1, 3)}, 3},
      {{image(16, 1, 1), image(24, 1, 2)}, 2},
      {{image(24, 1, 1)}, 1},
  };
  for (const Case& c : cases) {
    const CursorDirEntry* e = CursorResource::ChooseImage(c.images, 32);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->cursorId, c.chosen);
  }
  EXPECT_EQ(CursorResource::ChooseImage({}, 32), nullptr);
}

// A group whose image is missing, and one whose image is broken, in a file
// of this program's own.
alignas(4) unsigned char gBrokenCursors[256];

TEST(CursorLoadTest, CursorsWithMissingOrBrokenImagesDoNotLoad) {
  auto record = [](WORD type, WORD name, const Bytes& data) {
    Bytes r = Bytes().U32(static_cast<DWORD>(data.size())).U32(32).U16(0xFFFF).U16(type).U16(0xFFFF).U16(name);
    r.U32(0).U16(0x1030).U16(0).U32(0).U32(0).Append(data);
    while (r.size() % 4) r.U8(0);
    return r;
  };
  auto group = [](WORD imageId) { return Bytes().U16(0).U16(2).U16(1).U16(32).U16(64).U16(1).U16(1).U32(8).U16(imageId); };
  Bytes file = Bytes().U32(0).U32(32).U16(0xFFFF).U16(0).U16(0xFFFF).U16(0).U32(0).U32(0).U32(0).U32(0);
  file.Append(record(12, 4242, group(99)));                          // no image 99
  file.Append(record(12, 4243, group(98)));
  file.Append(record(1, 98, Bytes().U16(0).U16(0).U32(12).U32(0)));  // a header, cut
  ASSERT_LE(file.size(), sizeof gBrokenCursors);
  std::memcpy(gBrokenCursors, file.data(), file.size());
  HMODULE module = RegisterResourceFile(gBrokenCursors, file.size());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCEA(4242)), nullptr);
  EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCEA(4243)), nullptr);
  EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCEA(4244)), nullptr);
}

// ---- bitmaps --------------------------------------------------------------------------

TEST(BitmapResourceTest, ACompiledBitmapReadsTopRowFirstWithoutAlpha) {
  HMODULE module = ModuleResources::Handle();
  ASSERT_EQ(RegisterResourceFile(rzTestResources, rzTestResources_size), module);
  const BitmapTemplate* b = FindBitmapTemplate(module, 903);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->id, 903u);
  ASSERT_EQ(b->width, 3);
  ASSERT_EQ(b->height, 2);
  EXPECT_EQ(Pixels(b->pixels, b->pixels + 6), (Pixels{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x123456}));
  EXPECT_EQ(FindBitmapTemplate(module, 903), b);
  EXPECT_EQ(FindBitmapTemplate(module, 904), nullptr);

  Bytes alpha = Info(1, 1, 32).Append(Quad(0x80112233));
  BitmapResource bitmap;
  ASSERT_TRUE(bitmap.Read(alpha.data(), alpha.size(), 7));
  EXPECT_EQ(bitmap.Template().pixels[0], 0x00112233u);
  EXPECT_FALSE(bitmap.Read(alpha.data(), alpha.size() - 1, 7));
  EXPECT_EQ(bitmap.Template().pixels, nullptr);
}

TEST(BitmapResourceTest, LoadBitmapMakesANewBitmapOfTheResourceEachCall) {
  HMODULE module = ModuleResources::Handle();
  ASSERT_EQ(RegisterResourceFile(rzTestResources, rzTestResources_size), module);
  HBITMAP first = LoadBitmapA(module, MAKEINTRESOURCEA(903));
  HBITMAP second = LoadBitmapA(module, MAKEINTRESOURCEA(903));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "each caller owns and deletes its own";
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, first);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xFF, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0x12, 0x34, 0x56));
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_EQ(LoadBitmapA(module, MAKEINTRESOURCEA(904)), nullptr);
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(903)), nullptr) << "no system bitmaps here";
  EXPECT_EQ(LoadBitmapA(module, "NAMED"), nullptr);
}

}  // namespace
