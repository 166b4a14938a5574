// Text lookup: the current language, the English fallback, names no element
// can carry, and the ANSI code page of keys and texts.
#include <gtest/gtest.h>

#include <climits>

#include "tests/language/LanguageTestEnvironment.h"
#include "platform/testing/TestSwitches.h"

namespace rztest {
namespace {

// Uses the shared set-up as it is. Tests may change the system language, the code page or the
// document switch without undoing it, because TearDown resets all three.
class LanguageLookupTest : public LanguageTest {};

TEST_F(LanguageLookupTest, CurrentLanguageThenEnglish) {
  struct Case {
    platform::LANGID system;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {0x040C, "IDS_ZEPHA_OK", "Valider"},
      {0x040C, "IDS_ZEPHA_CANCEL", "Cancel"},     // empty French text: English
      {0x0404, "IDS_ZEPHA_CANCEL", "Cancel"},     // white space only counts as empty
      {0x040C, "IDS_ZEPHA_NOTE", "Remarque"},
      {0x0412, "IDS_ZEPHA_NOTE", ""},             // neither Korean's "EN" nor anything else
      {0x040C, "IDS_ZEPHA_EDIT", ""},             // key without language elements
      {0x040C, "IDS_ZEPHA_TITLE", ""},            // key not in the file
      {0x0409, "IDS_ZEPHA_MODULE", "Module <A> one"},  // all character data, CDATA included
      {0x040C, "IDS_NEW_LANGUAGE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Set before the object exists, so that the choice is in place whenever CLanguage asks for the
    // system language.
    platform::SetSystemLanguageOverride(c.system);
    CLanguage language;
    ASSERT_TRUE(language.LoadLanguageFile(LanguageFixture("catalogue.xml").c_str()));
    EXPECT_EQ(language.GetText(c.key), c.text);
  }
  // Nothing restarts the capture in the loop, so this covers the loads and lookups of all the
  // cases together.
  EXPECT_TRUE(platform::DebugCaptured().empty()) << "lookups never report";
}

TEST_F(LanguageLookupTest, SecondLoadChangesNothing) {
  platform::SetSystemLanguageOverride(0x040C);
  CLanguage language;
  ASSERT_TRUE(language.LoadLanguageFile(LanguageFixture("catalogue.xml").c_str()));
  // Written after the first load. Both values differ from what that load settled on, so reading
  // the file now would show in xmlId and in the reading direction.
  WriteBrand("[General]\nLang=TC\nLangRightToLeft=1\n");
  // The result is true although the file does not exist: a loaded object answers before it looks
  // at the path, which is also why nothing is reported below.
  EXPECT_TRUE(language.LoadLanguageFile(files.File("missing.xml").c_str()));
  EXPECT_EQ(language.xmlId, "FRA") << "the brand file is not read again";
  EXPECT_EQ(language.GetRightToLeft(), 0);
  EXPECT_STREQ(FontOf(language).lfFaceName, "Arial");
  EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), "Valider");
  EXPECT_TRUE(platform::DebugCaptured().empty());
}

TEST_F(LanguageLookupTest, WithoutDocumentNothingLoadsAndTheBrandFileIsNotRead) {
  // Comes before the constructor, since the document pointer is checked as soon as the object
  // exists.
  platform::SetXmlDocumentCreationFails(true);
  // The brand file contradicts the system language on purpose. Arabic gives ARB and 1, the brand
  // file would give TC and 0, so the checks below tell which of them was used.
  WriteBrand("[General]\nLang=TC\nLangRightToLeft=0\n");
  platform::SetSystemLanguageOverride(0x0401);
  CLanguage language;
  EXPECT_EQ(language.document, nullptr);
  EXPECT_FALSE(language.LoadLanguageFile(LanguageFixture("catalogue.xml").c_str()));
  EXPECT_FALSE(language.loaded);
  EXPECT_EQ(language.xmlId, "ARB");
  EXPECT_EQ(language.GetRightToLeft(), 1);
  ExpectCatalogueFont(FontOf(language), "Arial", 1, 500);
  EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), "");
  // Calling the table reader directly without a document gives a count of 0.
  EXPECT_EQ(language.ReadLanguageTable(), 0);
  EXPECT_TRUE(platform::DebugCaptured().empty()) << "a missing document class is not reported";
}

TEST_F(LanguageLookupTest, NamesNoElementCanCarryGiveEmptyText) {
  CLanguage language;
  ASSERT_TRUE(language.LoadLanguageFile(LanguageFixture("catalogue.xml").c_str()));
  // Some of these would mean something as a query: the slash would step down to the English
  // element, [1] would pick the first match and * would match any element. The empty result shows
  // that keys are taken as plain names.
  for (const char* key : {"", "IDS ZEPHA_OK", "IDS_ZEPHA_OK/EN", "x:IDS_ZEPHA_OK", "1IDS", "IDS_ZEPHA_OK[1]", "*"}) {
    EXPECT_EQ(language.GetText(key), "") << key;
  }
  EXPECT_EQ(language.GetText(nullptr), "");
  EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), "OK") << "the catalogue still works";

  // A language id from the brand file that is no element name: nothing, not
  // even the English text, since the query itself cannot be made.
  for (const char* brand : {"T C", "1TC", "EN/..", "a:b"}) {
    SCOPED_TRACE(brand);
    // Has to be on disk before the new object below loads its catalogue.
    WriteBrand(std::string("[General]\nLang=") + brand + "\n");
    CLanguage branded;
    ASSERT_TRUE(branded.LoadLanguageFile(LanguageFixture("catalogue.xml").c_str()));
    // The load succeeds and the id is kept exactly as written. The bad name shows its effect at
    // lookup.
    EXPECT_EQ(branded.xmlId, brand);
    EXPECT_EQ(branded.GetText("IDS_ZEPHA_OK"), "");
    // In the other tests this key falls back to English, so the empty text shows that the fallback
    // is skipped as well.
    EXPECT_EQ(branded.GetText("IDS_ZEPHA_CANCEL"), "");
  }
}

TEST_F(LanguageLookupTest, TextsComeOutInTheAnsiCodePage) {
  struct Case {
    platform::UINT codePage;
    platform::LANGID system;
    const char* text;
  };
  // The same Arabic word appears twice: code page 1256 has a byte for each of its five letters,
  // while 1252 gives five question marks. The two Chinese cases have two characters of two bytes
  // each.
  const Case cases[] = {
      {936, 0x0804, "\xC8\xB7\xB6\xA8"},
      {950, 0x0404, "\xBD\x54\xA9\x77"},
      {1252, 0x040B, "Selv\xE4"},
      {1256, 0x0401, "\xE3\xE6\xC7\xDD\xDE"},
      {1252, 0x0401, "?????"},  // Arabic letters have no place in code page 1252
      {65001, 0x040B, "Selvä"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    platform::SetAnsiCodePageOverride(c.codePage);
    platform::SetSystemLanguageOverride(c.system);
    CLanguage language;
    ASSERT_TRUE(language.LoadLanguageFile(LanguageFixture("catalogue.xml").c_str()));
    EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), c.text);
  }
}

TEST_F(LanguageLookupTest, KeysAndPathAreReadInTheAnsiCodePage) {
  platform::SetAnsiCodePageOverride(1252);
  // The document declares no encoding, so its element name is UTF-8, with C3 89 for the capital
  // letter that the key below spells as C9.
  files.Write("caf\xC3\xA9.xml", "<T><IDS_CAF\xC3\x89><EN>x</EN></IDS_CAF\xC3\x89></T>");
  // The path is given in code page 1252 and names the UTF-8 file name on disk.
  const std::string path = files.path() + "/caf\xE9.xml";
  CLanguage language;
  ASSERT_TRUE(language.LoadLanguageFile(path.c_str()));
  // Finds the element only if the key is converted from code page 1252 before it is compared. As
  // UTF-8, a lone C9 would be invalid.
  EXPECT_EQ(language.GetText("IDS_CAF\xC9"), "x");
}

TEST_F(LanguageLookupTest, TableTextsAreCutToTheirFieldsAndNumbersReadAsDecimal) {
  // The extra ABCDE element carries the shortened form of the id ABCDEFG, so the last check can
  // tell which of the two a lookup uses. Slots are numbered from 1 in the file and from 0 in
  // entries.
  const std::string file = LanguageFile(
      "<T><IDS_ZEPHA_OK><ABCDE>cut id</ABCDE><EN>OK</EN></IDS_ZEPHA_OK><IDS_NEW_LANGUAGE>"
      "<LAN_NAME_1>ABCDEFGHIJKLMNOPQRST</LAN_NAME_1><LAN_OS_PRIID_1>29abc</LAN_OS_PRIID_1>"
      "<LAN_OS_SUBID_1>  +0</LAN_OS_SUBID_1><LAN_XMLID_1>ABCDEFG</LAN_XMLID_1>"
      "<LAN_FONT_1>Abcdefghijklmnopqrstuvwxyz</LAN_FONT_1><LAN_RIGHTLEFT_1>yes</LAN_RIGHTLEFT_1>"
      "<LAN_NAME_2>中文名字很长的一个名字</LAN_NAME_2><LAN_OS_PRIID_2>99999999999</LAN_OS_PRIID_2>"
      "<LAN_OS_SUBID_2>-3</LAN_OS_SUBID_2><LAN_XMLID_2>ZH</LAN_XMLID_2><LAN_FONT_2></LAN_FONT_2>"
      "<LAN_RIGHTLEFT_2>-1</LAN_RIGHTLEFT_2></IDS_NEW_LANGUAGE></T>");
  platform::SetAnsiCodePageOverride(936);
  // The low ten bits of 0x041D are 0x1D = 29, the primary id of the first slot. The sublanguage is
  // 1, but the slot's 0 does not prevent the match.
  platform::SetSystemLanguageOverride(0x041D);
  CLanguage language;
  ASSERT_TRUE(language.LoadLanguageFile(file.c_str()));
  ASSERT_EQ(language.entryCount, 2);
  const LanguageEntry& a = language.entries[0];
  // Fifteen characters are kept here, five in the id and seventeen in the font name.
  EXPECT_STREQ(a.name, "ABCDEFGHIJKLMNO");
  // Reading stops at the first character that is no digit, so "29abc" gives 29. Leading spaces and
  // a plus sign are accepted, and "yes" gives 0.
  EXPECT_EQ(a.primaryId, 29);
  EXPECT_EQ(a.subId, 0);
  EXPECT_STREQ(a.xmlId, "ABCDE");
  EXPECT_STREQ(a.fontName, "Abcdefghijklmnopq");
  EXPECT_EQ(a.rightToLeft, 0);
  const LanguageEntry& b = language.entries[1];
  // In code page 936 the name takes 11 x 2 = 22 bytes. Fifteen bytes would cut the eighth
  // character in half, so seven characters in 14 bytes remain.
  EXPECT_STREQ(b.name, "\xD6\xD0\xCE\xC4\xC3\xFB\xD7\xD6\xBA\xDC\xB3\xA4\xB5\xC4") << "whole characters only";
  // A number too large for an int stops at the limit and does not wrap round.
  EXPECT_EQ(b.primaryId, INT_MAX);
  EXPECT_EQ(b.subId, -3);
  EXPECT_STREQ(b.fontName, "");
  EXPECT_EQ(b.rightToLeft, -1);

  // Swedish matched the first slot, whose id was cut to five characters.
  EXPECT_EQ(language.xmlId, "ABCDE");
  EXPECT_STREQ(FontOf(language).lfFaceName, "Abcdefghijklmnopq");
  EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), "cut id");
}

}  // namespace
}  // namespace rztest
