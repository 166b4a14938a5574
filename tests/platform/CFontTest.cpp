/*
 * Follows fonts from creation to deletion. A CFont owns one handle at a time, and its parameters
 * can be read through the object or, with DescribeFont, through the bare handle. A font must be
 * deleted before the same object can create another, and once it is deleted neither way of reading
 * succeeds.
 */
#include "platform/gdi/CFont.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/gdi/GdiHandles.h"

namespace {

using platform::CFont;
using platform::LOGFONTA;

TEST(CFontTest, KeepsEveryCreationParameterUntilDeleted) {
  CFont font;
  EXPECT_FALSE(font);
  ASSERT_TRUE(font.CreateFont(-12, 3, 900, 450, 700, 1, 1, 1, 134, 4, 2, 5, 0x32, "\xCB\xCE\xCC\xE5"));
  LOGFONTA f{};
  ASSERT_EQ(font.GetLogFont(&f), static_cast<int>(sizeof f));
  EXPECT_EQ(f.lfHeight, -12);
  EXPECT_EQ(f.lfWidth, 3);
  EXPECT_EQ(f.lfEscapement, 900);
  EXPECT_EQ(f.lfOrientation, 450);
  EXPECT_EQ(f.lfWeight, 700);
  EXPECT_EQ(f.lfItalic, 1);
  EXPECT_EQ(f.lfUnderline, 1);
  EXPECT_EQ(f.lfStrikeOut, 1);
  EXPECT_EQ(f.lfCharSet, 134);
  EXPECT_EQ(f.lfOutPrecision, 4);
  EXPECT_EQ(f.lfClipPrecision, 2);
  EXPECT_EQ(f.lfQuality, 5);
  EXPECT_EQ(f.lfPitchAndFamily, 0x32);
  EXPECT_STREQ(f.lfFaceName, "\xCB\xCE\xCC\xE5");

  const platform::HFONT handle = font;
  LOGFONTA resolved{};
  EXPECT_TRUE(platform::DescribeFont(handle, &resolved));
  // Compares whole structs, including the bytes behind the end of the face name, which is why both
  // start zeroed.
  EXPECT_EQ(std::memcmp(&resolved, &f, sizeof f), 0);

  EXPECT_FALSE(font.CreateFont(-10, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "Arial")) << "delete it first";
  EXPECT_TRUE(font.DeleteObject());
  EXPECT_FALSE(font.DeleteObject());
  EXPECT_FALSE(font);
  EXPECT_EQ(font.GetLogFont(&f), 0);
}

TEST(CFontTest, RefusesFacesThatDoNotFitAndStaleHandles) {
  CFont font;
  EXPECT_FALSE(font.CreateFont(-12, 0, 0, 0, 500, 0, 0, 0, 1, 0, 0, 0, 0x32, std::string(32, 'F').c_str()));
  // Thirty-one characters and the final zero fill the 32-byte face field. The refused call before
  // left the object free for this one.
  EXPECT_TRUE(font.CreateFont(-12, 0, 0, 0, 500, 0, 0, 0, 1, 0, 0, 0, 0x32, std::string(31, 'F').c_str()));
  LOGFONTA f{};
  EXPECT_FALSE(platform::DescribeFont(nullptr, &f));
  platform::HFONT stale;
  {
    CFont scoped;
    ASSERT_TRUE(scoped.CreateFont(-12, 0, 0, 0, 500, 0, 0, 0, 1, 0, 0, 0, 0x32, nullptr));
    // Copies the handle without owning it, so it outlives the font that is destroyed at the end of
    // the block.
    stale = scoped;
    EXPECT_TRUE(platform::DescribeFont(stale, &f));
    EXPECT_STREQ(f.lfFaceName, "") << "a null face is left to the drawing code";
  }
  EXPECT_FALSE(platform::DescribeFont(stale, &f)) << "its owner deleted it";
}

}  // namespace
