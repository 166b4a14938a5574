/*
 * Checks the conversions between ANSI bytes and UTF-16 at three levels: whole strings in the
 * current code page, the Windows calls with caller buffers, and a strict conversion between named
 * charsets. The current code page is shared by the whole process and comes from the override or,
 * without one, from the locale variables. Tests therefore set it first, and the fixture clears
 * both sources afterwards.
 */
#include "platform/text/CodePage.h"
#include "platform/testing/TestSwitches.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::WCHAR;

class CodePageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::SetAnsiCodePageOverride(0);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
  }
};

TEST_F(CodePageTest, AnsiCodePageFollowsTheLocaleUnlessOverridden) {
  struct Case {
    const char* locale;
    platform::UINT codePage;
  };
  // Case and hyphens in the charset do not matter, and a suffix such as "@euro" is ignored. A
  // locale without a charset, or with an unknown one, gives UTF-8.
  const Case cases[] = {
      {"C.UTF-8", 65001},     {"fr_FR.utf8", 65001},  {"zh_CN.GB18030", 936}, {"zh_CN.gbk", 936},
      {"zh_TW.Big5", 950},    {"ja_JP.SJIS", 932},    {"ja_JP.eucJP", 20932}, {"ko_KR.EUC-KR", 949},
      {"de_DE.ISO-8859-1", 28591}, {"de_DE.ISO-8859-15@euro", 28605}, {"ru_RU.KOI8-R", 20866},
      {"en_US.CP1252", 1252}, {"C", 65001},           {"POSIX", 65001},       {"xx_YY.no-such-set", 65001},
  };
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    // The variable changes on each round, so GetACP must not keep an earlier answer.
    EXPECT_EQ(platform::GetACP(), c.codePage) << c.locale;
  }
  platform::SetAnsiCodePageOverride(1256);
  EXPECT_EQ(platform::GetACP(), 1256u);
  EXPECT_EQ(platform::CodePageName(platform::CP_ACP), "CP1256");
}

TEST_F(CodePageTest, ConversionsFollowTheSystemRules) {
  struct Case {
    platform::UINT codePage;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {936, "\xD6\xD0\xCE\xC4", u"中文"},
      {950, "\xA4\xA4\xA4\xE5", u"中文"},
      {1252, "caf\xE9 \x80", u"café €"},
      {1256, "\xE3\xD1\xCD\xC8\xC7", u"مرحبا"},
      {65001, "\xF0\x9F\x98\x80", u"\U0001F600"},
      {28591, "\xFF", u"ÿ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    platform::SetAnsiCodePageOverride(c.codePage);
    EXPECT_EQ(platform::AnsiToWide(c.bytes), c.text);
    EXPECT_EQ(platform::WideToAnsi(c.text), c.bytes);
  }

  // Invalid input becomes U+FFFD and the rest still converts; characters the
  // code page cannot hold become '?', one per character.
  platform::SetAnsiCodePageOverride(65001);
  // C3 expects a continuation byte. The bracket is not one, so C3 alone is replaced and the
  // bracket survives.
  EXPECT_EQ(platform::AnsiToWide("a\xC3(b\xFF"), u"a\uFFFD(b\uFFFD");
  platform::SetAnsiCodePageOverride(1252);
  // The second character takes two UTF-16 units but gives one question mark.
  EXPECT_EQ(platform::WideToAnsi(u"a\u4E2D\U0001F600b"), "a??b");
  const WCHAR lone[] = {u'x', 0xD800, u'y'};
  EXPECT_EQ(platform::WideToAnsi(std::u16string(lone, 3)), "x?y");
}

TEST_F(CodePageTest, BufferSizesAsTheWindowsFunctionsHandleThem) {
  const char* source = "\xC3\xA9t\xC3\xA9";  // "été"
  // Length -1 reads up to the zero and counts it: 3 + 1 = 4. With length 5 below, the count is 3.
  EXPECT_EQ(platform::MultiByteToWideChar(platform::CP_UTF8, 0, source, -1, nullptr, 0), 4) << "with the zero";
  WCHAR small[2];
  EXPECT_EQ(platform::MultiByteToWideChar(platform::CP_UTF8, 0, source, -1, small, 2), 0);
  WCHAR out[8] = {};
  ASSERT_EQ(platform::MultiByteToWideChar(platform::CP_UTF8, 0, source, 5, out, 8), 3);
  EXPECT_EQ(std::u16string(out, 3), u"été");
  EXPECT_EQ(platform::MultiByteToWideChar(platform::CP_UTF8, 0x08, "a\xFF", 2, out, 8), 0)
      << "MB_ERR_INVALID_CHARS refuses invalid input";

  char bytes[8] = {};
  // Starts as true, so that the check below shows the call clearing it.
  platform::BOOL used = platform::TRUE;
  EXPECT_EQ(platform::WideCharToMultiByte(1252, 0, u"été", 3, bytes, 8, nullptr, &used), 3);
  EXPECT_EQ(std::string(bytes, 3), "\xE9t\xE9");
  EXPECT_EQ(used, platform::FALSE);
  EXPECT_EQ(platform::WideCharToMultiByte(1252, 0, u"\u4E2D", 1, bytes, 8, "*", &used), 1);
  EXPECT_EQ(bytes[0], '*');
  EXPECT_EQ(used, platform::TRUE);
  EXPECT_EQ(platform::WideCharToMultiByte(936, 0, u"中文", 2, bytes, 3, nullptr, nullptr), 0) << "needs 4";
}

TEST_F(CodePageTest, StrictConversionTellsWhereItStopped) {
  std::string out;
  size_t at = 0;
  EXPECT_TRUE(platform::ConvertCharset("UTF-16LE", "UTF-8", std::string("a\0b\0", 4), out, &at));
  EXPECT_EQ(out, "ab");
  EXPECT_FALSE(platform::ConvertCharset("UTF-8", "UTF-16LE", "ab\xFFz", out, &at));
  // The offset counts input bytes: "ab" comes first, so FF is at 2.
  EXPECT_EQ(at, 2u);
  EXPECT_FALSE(platform::ConvertCharset("NO-SUCH-SET", "UTF-8", "a", out, &at));
  // An unknown charset has no failing byte. The maximum value tells it from bad input and replaces
  // the 2 left by the call before.
  EXPECT_EQ(at, SIZE_MAX);
}

}  // namespace
