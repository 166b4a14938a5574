// Language files that break the rules of XML in ways a parser must notice
// itself, past the bytes of the file: character references to characters
// XML has not got, repeated attributes, markup characters where only text
// may stand, a declaration out of place. Such a file is not a language file;
// it must be refused like any other broken one, not half read.
#include <gtest/gtest.h>

#include "tests/language/LanguageTestEnvironment.h"

namespace rztest {
namespace {

class WellFormednessTest : public LanguageTest {};

TEST_F(WellFormednessTest, FilesThatAreNotWellFormedAreRefused) {
  struct Case {
    const char* name;
    const char* bytes;
  } cases[] = {
      {"reference to U+0000", "<T><IDS_ZEPHA_OK><EN>O&#0;K</EN></IDS_ZEPHA_OK></T>"},
      {"reference to a control character", "<T><IDS_ZEPHA_OK><EN>O&#x1;K</EN></IDS_ZEPHA_OK></T>"},
      {"reference to a surrogate", "<T><IDS_ZEPHA_OK><EN>O&#xD800;K</EN></IDS_ZEPHA_OK></T>"},
      {"reference to U+FFFE", "<T><IDS_ZEPHA_OK><EN>O&#xFFFE;K</EN></IDS_ZEPHA_OK></T>"},
      {"reference beyond Unicode", "<T><IDS_ZEPHA_OK><EN>O&#x110000;K</EN></IDS_ZEPHA_OK></T>"},
      {"repeated attribute", "<T><IDS_ZEPHA_OK a='1' a='2'><EN>OK</EN></IDS_ZEPHA_OK></T>"},
      {"'<' in an attribute value", "<T><IDS_ZEPHA_OK a='<'><EN>OK</EN></IDS_ZEPHA_OK></T>"},
      {"']]>' in text", "<T><IDS_ZEPHA_OK><EN>O]]>K</EN></IDS_ZEPHA_OK></T>"},
      {"declaration after white space", " <?xml version='1.0'?><T><IDS_ZEPHA_OK><EN>OK</EN></IDS_ZEPHA_OK></T>"},
      // No document type may declare an entity, so only the five of XML exist.
      {"undeclared entity", "<T><IDS_ZEPHA_OK><EN>&nope;</EN></IDS_ZEPHA_OK></T>"},
      {"bare ampersand", "<T><IDS_ZEPHA_OK><EN>Save & close</EN></IDS_ZEPHA_OK></T>"},
      {"entity without ';'", "<T><IDS_ZEPHA_OK><EN>&lt OK</EN></IDS_ZEPHA_OK></T>"},
      {"character reference without ';'", "<T><IDS_ZEPHA_OK><EN>&#65 OK</EN></IDS_ZEPHA_OK></T>"},
      {"character reference without digits", "<T><IDS_ZEPHA_OK><EN>&#x;OK</EN></IDS_ZEPHA_OK></T>"},
      {"bare ampersand in an attribute", "<T><IDS_ZEPHA_OK note='R&D'><EN>OK</EN></IDS_ZEPHA_OK></T>"},
      {"'--' in a comment", "<T><IDS_ZEPHA_OK><!-- old -- new --><EN>OK</EN></IDS_ZEPHA_OK></T>"},
      {"comment ending in '--->'", "<T><IDS_ZEPHA_OK><EN>OK</EN><!-- x ---></IDS_ZEPHA_OK></T>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::BeginDebugCapture();
    CLanguage language;
    const std::string path = LanguageFile(c.bytes);
    EXPECT_FALSE(language.LoadLanguageFile(path.c_str()));
    EXPECT_FALSE(language.loaded);
    EXPECT_EQ(language.GetText("IDS_ZEPHA_OK"), "");
    const std::vector<std::string> lines = platform::DebugCaptured();
    EXPECT_EQ(lines.size(), 1u);
    if (!lines.empty()) {
      EXPECT_EQ(lines[0].rfind("Failed to load(" + path + ") : ", 0), 0u) << lines[0];
    }
  }
}

}  // namespace
}  // namespace rztest
