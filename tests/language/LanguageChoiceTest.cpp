// Which language, font and reading direction a catalogue settles on, from the
// system language, the file's language table and the brand file.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/language/LanguageTestEnvironment.h"
#include "platform/testing/TestSwitches.h"

namespace rztest {
namespace {

struct Choice {
  platform::LANGID system;
  int index;
  bool unlisted;
  const char* xmlId;
  const char* face;
  int charSet;
  int weight;
  int rightToLeft;
  const char* okText;  // IDS_ZEPHA_OK as the view gets it
};

class LanguageChoiceTest : public LanguageTest {
 protected:
  void Expect(const Choice& c, const char* fixture) {
    SCOPED_TRACE(testing::Message() << "system language 0x" << std::hex << c.system);
    platform::SetSystemLanguageOverride(c.system);
    CLanguage language;
    ASSERT_TRUE(language.LoadLanguageFile(LanguageFixture(fixture).c_str()));
    EXPECT_EQ(language.languageIndex, c.index);
    EXPECT_EQ(language.systemLanguageUnlisted, c.unlisted);
    EXPECT_EQ(language.xmlId, c.xmlId);
    ExpectCatalogueFont(FontOf(language), c.face, c.charSet, c.weight);
    EXPECT_EQ(language.GetRightToLeft(), c.rightToLeft);
    EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), c.okText);
  }
};

TEST_F(LanguageChoiceTest, SystemLanguageThenLanguageTable) {
  const Choice cases[] = {
      {0x0412, 10, false, "EN", "Arial", 1, 500, 0, "OK"},                          // Korean reads English
      {0x041B, 15, false, "CZH", "Arial", 1, 500, 0, "Potvrdit"},                   // Slovak reads Czech
      {0x0405, 15, false, "CZH", "Arial", 1, 500, 0, "Potvrdit"},
      {0x0404, 2, false, "TC", kFaceTraditionalChinese, 1, 500, 0, "確定"},         // sub-language 1
      {0x0804, 1, false, "SC", kFaceSimplifiedChinese, 134, 500, 0, "确定"},        // 2
      {0x0C04, 2, false, "TC", kFaceTraditionalChinese, 1, 500, 0, "確定"},         // 3
      {0x1004, 1, false, "SC", kFaceSimplifiedChinese, 134, 500, 0, "确定"},        // 4
      {0x1404, 0, false, "EN", "Arial", 1, 500, 0, "OK"},  // 5: the table's Chinese row is not consulted
      {0x0401, 11, false, "ARB", "Arial", 1, 500, 1, "موافق"},
      {0x040D, 12, false, "HEB", "Arial", 1, 500, 1, "OK"},
      {0x0429, 20, false, "PRS", "Arial", 1, 500, 1, "OK"},
      {0x0411, 5, false, "JPN", "MS UI Gothic", 128, 300, 0, "了解"},
      {0x041E, 17, false, "TAI", "Tahoma", 1, 500, 0, "OK"},
      {0x040C, 3, false, "FRA", "Arial", 1, 500, 0, "Valider"},
      {0x081A, 19, false, "SRL", "Arial", 1, 500, 0, "OK"},
      // Unlisted languages go to the file's table.
      {0x041D, 0, true, "SWE", "Verdana", 1, 500, 0, "Okej"},
      {0x081D, 0, true, "SWE", "Verdana", 1, 500, 0, "Okej"},  // sub id 0 matches any sub-language
      {0x040B, 0, true, "FIN", "Tahoma", 1, 500, 0, "Selvä"},  // two slots match: the lower n wins
      {0x080B, 0, true, "FI2", "Calibri", 1, 500, 1, "Hyvä"},  // only the sub id 0 slot matches
      {0x041F, 0, true, "EN", "Arial", 1, 500, 0, "OK"},       // no slot matches
      {0x0409, 0, true, "EN", "Arial", 1, 500, 0, "OK"},
  };
  for (const Choice& c : cases) Expect(c, "catalogue.xml");
}

TEST_F(LanguageChoiceTest, TableEndsAtTheFirstIncompleteSlot) {
  platform::SetSystemLanguageOverride(0x041F);
  CLanguage language;
  ASSERT_TRUE(language.LoadLanguageFile(LanguageFixture("table_gap.xml").c_str()));
  EXPECT_EQ(language.ReadLanguageTable(), 2);
  // The third slot was filled up to the missing font and takes no part.
  EXPECT_EQ(language.entries[2].primaryId, 31);
  EXPECT_STREQ(language.entries[2].xmlId, "TUR");
  EXPECT_EQ(language.entries[3].primaryId, 0) << "the scan stopped at the third slot";

  const Choice cases[] = {
      {0x041D, 0, true, "SWE", "Verdana", 1, 500, 0, "Okej"},
      {0x040B, 0, true, "FIN", "Tahoma", 1, 500, 0, "OK"},
      {0x041F, 0, true, "EN", "Arial", 1, 500, 0, "OK"},  // the incomplete third slot
      {0x0414, 0, true, "EN", "Arial", 1, 500, 0, "OK"},  // the fourth, after the gap
      {0x0400, 0, true, "EN", "Arial", 1, 500, 0, "OK"},  // language 0 matches no untouched slot
  };
  for (const Choice& c : cases) Expect(c, "table_gap.xml");
}

struct Brand {
  const char* file;  // null: no brand file
  const char* xmlId;
  const char* face;
  int rightToLeft;
  const char* okText;
};

TEST_F(LanguageChoiceTest, BrandFileOverridesTheSystemChoice) {
  const Brand cases[] = {
      {nullptr, "ARB", "Arial", 1, "موافق"},
      {"[General]\nLang=TC\nLangRightToLeft=0\n", "TC", kFaceTraditionalChinese, 0, "確定"},
      {"[General]\nLang=TC\n", "TC", kFaceTraditionalChinese, 0, "確定"},
      {"[General]\nLang=TC\nLangRightToLeft=7\n", "TC", kFaceTraditionalChinese, 7, "確定"},
      {"[General]\nLang=FRA\nLangRightToLeft=0\n", "FRA", "Arial", 0, "Valider"},
      {"[General]\nLang=JPN\n", "JPN", "MS UI Gothic", 0, "了解"},
      {"[General]\nLang=\nLangRightToLeft=0\n", "ARB", "Arial", 1, "موافق"},
      {"[General]\nLang=NONE\nLangRightToLeft=0\n", "ARB", "Arial", 1, "موافق"},
      {"[General]\nLang=tc\n", "tc", "Arial", 0, "OK"},  // ids compare case-sensitively
      {"[Other]\nLang=TC\n", "ARB", "Arial", 1, "موافق"},
  };
  for (const Brand& b : cases) {
    SCOPED_TRACE(b.file ? b.file : "no brand file");
    std::filesystem::remove(windows.File(CLanguage::kBrandFileName));
    if (b.file != nullptr) WriteBrand(b.file);
    platform::SetSystemLanguageOverride(0x0401);
    CLanguage language;
    ASSERT_TRUE(language.LoadLanguageFile(LanguageFixture("catalogue.xml").c_str()));
    EXPECT_EQ(language.xmlId, b.xmlId);
    const platform::LOGFONTA font = FontOf(language);
    EXPECT_STREQ(font.lfFaceName, b.face);
    EXPECT_EQ(language.GetRightToLeft(), b.rightToLeft);
    EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), b.okText);
  }
}

TEST_F(LanguageChoiceTest, BrandFileAppliesEvenWhenTheLanguageFileFails) {
  WriteBrand("[General]\nLang=SC\nLangRightToLeft=1\n");
  CLanguage language;
  EXPECT_FALSE(language.LoadLanguageFile(files.File("missing.xml").c_str()));
  EXPECT_FALSE(language.loaded);
  EXPECT_EQ(language.xmlId, "SC");
  ExpectCatalogueFont(FontOf(language), kFaceSimplifiedChinese, 134, 500);
  EXPECT_EQ(language.GetRightToLeft(), 1);
  EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), "");
}

TEST_F(LanguageChoiceTest, WindowsDirectoryTooLongCountsAsNoBrandFile) {
  // The brand file exists, but its folder does not fit the 260-byte buffer:
  // it must be ignored rather than read through a cut path.
  std::string folder = windows.path() + "/" + std::string(200, 'a') + "/" + std::string(100, 'b');
  std::filesystem::create_directories(folder);
  WriteFile(folder + "/" + CLanguage::kBrandFileName, "[General]\nLang=TC\n");
  setenv("WINDIR", folder.c_str(), 1);
  platform::SetSystemLanguageOverride(0x040C);
  CLanguage language;
  EXPECT_EQ(language.ReadBrandLanguage(), "NONE");
  int value = 5;
  EXPECT_FALSE(language.ReadBrandRightToLeft(&value));
  ASSERT_TRUE(language.LoadLanguageFile(LanguageFixture("catalogue.xml").c_str()));
  EXPECT_EQ(language.xmlId, "FRA");
}

TEST_F(LanguageChoiceTest, ConstructionChoosesBeforeAnyFileIsRead) {
  platform::SetSystemLanguageOverride(0x0411);
  CLanguage language;
  EXPECT_EQ(language.languageIndex, 5);
  EXPECT_EQ(language.xmlId, "JPN");
  EXPECT_FALSE(language.loaded);
  ExpectCatalogueFont(FontOf(language), "MS UI Gothic", 128, 300);

  // Each step on its own, as loading uses them.
  language.CreateFontForIndex(1);
  EXPECT_STREQ(FontOf(language).lfFaceName, "MS UI Gothic") << "an existing font is kept";
  language.CreateFontForXmlId("TAI");
  ExpectCatalogueFont(FontOf(language), "Tahoma", 1, 500);
  EXPECT_STREQ(CLanguage::XmlIdForIndex(21), "EN");
  EXPECT_STREQ(CLanguage::XmlIdForIndex(-1), "EN");
  EXPECT_STREQ(CLanguage::XmlIdForIndex(19), "SRL");
}

}  // namespace
}  // namespace rztest
