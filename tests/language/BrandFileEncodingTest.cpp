// The brand file as the host installation's tools may save it: a Unicode
// profile file, which starts with the UTF-16 little-endian byte-order mark
// and which the system's profile functions read as Unicode.
#include <gtest/gtest.h>

#include <string>

#include "tests/language/LanguageTestEnvironment.h"

namespace rztest {
namespace {

class BrandFileEncodingTest : public LanguageTest {};

std::string Utf16Le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST_F(BrandFileEncodingTest, AUnicodeBrandFileNamesTheLanguage) {
  WriteBrand(Utf16Le("[General]\r\nLang=TC\r\nLangRightToLeft=0\r\n"));
  platform::SetSystemLanguageOverride(0x0401);  // Arabic: right to left unless the brand says otherwise
  CLanguage language;
  ASSERT_TRUE(language.LoadLanguageFile(LanguageFixture("catalogue.xml").c_str()));
  EXPECT_EQ(language.xmlId, "TC");
  EXPECT_EQ(language.GetRightToLeft(), 0);
  EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), "確定");
}

}  // namespace
}  // namespace rztest
