#pragma once
// What every catalogue test runs in: a Windows directory of its own (for the
// brand file), a chosen system language and ANSI code page, and captured
// debugger output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "language/CLanguage.h"
#include "platform/api/WinBase.h"
#include "platform/gdi/CFont.h"
#include "platform/text/CodePage.h"
#include "platform/text/SystemLanguage.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/TempFolder.h"
#include "platform/testing/TestSwitches.h"

namespace rztest {

constexpr const char* kFaceSimplifiedChinese = "\xCB\xCE\xCC\xE5";
constexpr const char* kFaceTraditionalChinese = "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9";

inline std::string LanguageFixture(const char* name) {
  return std::string(RZ_FIXTURES_DIR) + "/language/" + name;
}

inline platform::LOGFONTA FontOf(CLanguage& language) {
  platform::LOGFONTA font{};
  EXPECT_EQ(language.GetFont()->GetLogFont(&font), static_cast<int>(sizeof font));
  return font;
}

// Every parameter but face, character set and weight is the same for all
// catalogue fonts.
inline void ExpectCatalogueFont(const platform::LOGFONTA& f, const char* face, int charSet, int weight) {
  EXPECT_STREQ(f.lfFaceName, face);
  EXPECT_EQ(f.lfCharSet, charSet);
  EXPECT_EQ(f.lfWeight, weight);
  EXPECT_EQ(f.lfHeight, -12);
  EXPECT_EQ(f.lfWidth, 0);
  EXPECT_EQ(f.lfEscapement, 0);
  EXPECT_EQ(f.lfOrientation, 0);
  EXPECT_EQ(f.lfItalic, 0);
  EXPECT_EQ(f.lfUnderline, 0);
  EXPECT_EQ(f.lfStrikeOut, 0);
  EXPECT_EQ(f.lfOutPrecision, 0);
  EXPECT_EQ(f.lfClipPrecision, 0);
  EXPECT_EQ(f.lfQuality, 0);
  EXPECT_EQ(f.lfPitchAndFamily, 0x32);
}

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("WINDIR", windows.path().c_str(), 1);
    platform::SetAnsiCodePageOverride(platform::CP_UTF8);
    platform::SetSystemLanguageOverride(0x0409);
    platform::BeginDebugCapture();
  }
  void TearDown() override {
    platform::EndDebugCapture();
    platform::SetXmlDocumentCreationFails(false);
    platform::SetSystemLanguageOverride(0);
    platform::SetAnsiCodePageOverride(0);
    unsetenv("WINDIR");
  }

  void WriteBrand(const std::string& content) const { windows.Write(CLanguage::kBrandFileName, content); }

  // A language file with these bytes in the test's own folder.
  std::string LanguageFile(const std::string& bytes) const {
    files.Write("language.xml", bytes);
    return files.File("language.xml");
  }

  TempFolder windows;
  TempFolder files;
};

}  // namespace rztest
