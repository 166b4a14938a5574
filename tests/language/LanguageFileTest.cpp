// Language files as they come: broken, hostile, huge or in another encoding.
// A file that does not load is reported once on the debugger output and
// leaves every text empty; nothing crashes and nothing outside it is read.
#include <gtest/gtest.h>

#include "language/LanguageKeys.h"
#include "tests/language/LanguageTestEnvironment.h"
#include "platform/testing/TestSwitches.h"

namespace rztest {
namespace {

// Refusals go through ExpectRefused and successful loads through LoadAndGet. Both create their own
// CLanguage, because a second load on an object that already holds a catalogue changes nothing.
class LanguageFileTest : public LanguageTest {
 protected:
  void ExpectRefused(const std::string& path, const std::string& reasonPart) {
    CLanguage language;
    EXPECT_FALSE(language.LoadLanguageFile(path.c_str()));
    EXPECT_FALSE(language.loaded);
    // Looks up the whole key list, so a file that breaks late cannot leave the texts before the
    // break behind.
    for (const char* key : kLanguageKeys) EXPECT_EQ(language.GetText(key), "") << key;
    const std::vector<std::string> lines = platform::DebugCaptured();
    // A fatal check, since the next line indexes the list. It leaves this helper but not the
    // calling test, which goes on to its next case.
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    const std::string head = "Failed to load(" + path + ") : ";
    EXPECT_EQ(line.compare(0, head.size(), head), 0) << line;
    // The search for the reason starts behind the head, so words that happen to stand in the path
    // cannot satisfy it.
    EXPECT_NE(line.find(reasonPart, head.size()), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
    // Starts a new capture, so that the next call in the same test again finds one line and not a
    // growing list.
    platform::BeginDebugCapture();
  }

  // A failed load does not stop here, because a fatal gtest check cannot be used in a function
  // that returns a value. The failure message then carries the first debugger line, if there is
  // one.
  std::string LoadAndGet(const std::string& bytes, const char* key = "IDS_ZEPHA_OK") {
    CLanguage language;
    EXPECT_TRUE(language.LoadLanguageFile(LanguageFile(bytes).c_str()))
        << (platform::DebugCaptured().empty() ? "" : platform::DebugCaptured()[0]);
    return language.GetText(key);
  }
};

std::string Repeat(const std::string& part, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += part;
  return s;
}

// Nested(2, "x") gives "<d><d>x</d></d>", and depth 0 gives inner alone.
std::string Nested(int depth, const std::string& inner) {
  return Repeat("<d>", depth) + inner + Repeat("</d>", depth);
}

TEST_F(LanguageFileTest, FilesThatDoNotLoad) {
  ExpectRefused(files.File("missing.xml"), "cannot be found");
  // The path of the folder itself: it exists, so it gets past the first check and fails at
  // reading.
  ExpectRefused(files.path(), "cannot be read");

  struct Case {
    const char* name;
    // A std::string and not a pointer, so that a case can hold a zero byte without ending there.
    std::string bytes;
    const char* reason;
  };
  // The entity below names a file that does exist, so the refusal cannot come from a missing
  // target. It has to come from the document type.
  const std::string secret = files.File("secret.txt");
  WriteFile(secret, "SECRET");
  const Case cases[] = {
      {"empty", "", "no root element"},
      {"only a declaration and a comment", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", "no root element"},
      {"mismatched end tag", "<T>\n  <IDS_ZEPHA_OK><EN>OK</EN></IDS_ZEPHA_OK>\n</X>", "line 3"},
      {"unclosed", "<T><IDS_ZEPHA_OK><EN>OK</EN>", "line 1"},
      {"two roots", "<T/><U/>", "only one root"},
      {"text after the root", "<T><IDS_ZEPHA_OK><EN>OK</EN></IDS_ZEPHA_OK></T>junk", "outside the root"},
      {"invalid UTF-8", "<T><IDS_ZEPHA_OK>\n<EN>bad \xC3\x28</EN></IDS_ZEPHA_OK></T>", "line 2, column 9"},
      {"overlong UTF-8", "<T><IDS_ZEPHA_OK><EN>\xC0\xAF</EN></IDS_ZEPHA_OK></T>", "invalid character"},
      {"UTF-8 surrogate", "<T><IDS_ZEPHA_OK><EN>\xED\xA0\x80</EN></IDS_ZEPHA_OK></T>", "invalid character"},
      {"zero byte", std::string("<T><IDS_ZEPHA_OK><EN>a\0b</EN></IDS_ZEPHA_OK></T>", 44), "invalid character"},
      {"external entity",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE T [<!ENTITY s SYSTEM \"file://" + secret +
           "\">]>\n<T><IDS_ZEPHA_OK><EN>&s;</EN></IDS_ZEPHA_OK></T>",
       "document type"},
      {"entity expansion",
       "<!DOCTYPE T [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><T><IDS_ZEPHA_OK><EN>&c;</EN></IDS_ZEPHA_OK></T>",
       "document type"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such\"?><T/>", "not supported"},
      {"bytes invalid in the declared encoding",
       "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><T><IDS_ZEPHA_OK><EN>\x82</EN></IDS_ZEPHA_OK></T>",
       "invalid byte sequence"},
      {"100,000 unclosed levels", "<T>" + Repeat("<d>", 100000), "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(LanguageFile(c.bytes), c.reason);
  }
}

TEST_F(LanguageFileTest, EntitiesOfTheDocumentItselfAreRead) {
  // The references in the attribute must parse too, but their characters do not join the text. In
  // the element, &#x41; is A in hexadecimal and &#66; is B in decimal.
  EXPECT_EQ(LoadAndGet("<T><IDS_ZEPHA_OK a='&apos;&gt;'><EN>&lt;&amp;&#x41;&#66;&quot;</EN></IDS_ZEPHA_OK></T>"),
            "<&AB\"");
}

TEST_F(LanguageFileTest, EncodingsByMarkAndDeclaration) {
  const std::string body = "<T><IDS_ZEPHA_OK><EN>S\xC3\xA9lection</EN></IDS_ZEPHA_OK></T>";
  EXPECT_EQ(LoadAndGet("\xEF\xBB\xBF" + body), "Sélection");
  std::string utf16le = "\xFF\xFE";
  // In UTF-16LE a character up to U+00FF is its own value followed by a zero byte, so E9 becomes
  // E9 00. The unsigned char keeps E9 from turning negative.
  for (unsigned char c : std::string("<T><IDS_ZEPHA_OK><EN>S\xE9lection</EN></IDS_ZEPHA_OK></T>")) {
    utf16le += static_cast<char>(c);
    utf16le += '\0';
  }
  EXPECT_EQ(LoadAndGet(utf16le), "Sélection");
  EXPECT_EQ(LoadAndGet("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><T><IDS_ZEPHA_OK><EN>S\xE9lection</EN>"
                       "</IDS_ZEPHA_OK></T>"),
            "Sélection");
  // Byte 80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so this case
  // fails if the two are read alike.
  EXPECT_EQ(LoadAndGet("<?xml version='1.0' encoding='windows-1252'?><T><IDS_ZEPHA_OK><EN>\x80 5</EN>"
                       "</IDS_ZEPHA_OK></T>"),
            "€ 5");
}

// A declared charset is read as the system's code page of that name reads
// it, as a Windows build of the module reads the same file: a translator's
// "GB2312" file may hold GBK characters, a "Shift_JIS" file keeps its
// backslash and tilde and may hold the vendor rows, an "EUC-KR" file may hold
// the further Hangul of code page 949. GB18030 keeps its four-byte characters.
TEST_F(LanguageFileTest, DeclaredCharsetsReadAsTheirCodePages) {
  struct Case {
    const char* encoding;
    std::string bytes;
    const char* text;
  };
  // The expected texts are UTF-8 because SetUp makes that the ANSI code page. Lead byte 81 lies
  // below A1, where the lead bytes of strict GB2312 begin, and the four GB18030 bytes give
  // U+20000, which needs a surrogate pair in UTF-16.
  const Case cases[] = {
      {"GB2312", "\x81\x40", "丂"},
      {"Shift_JIS", "C:\\x~\x87\x40", "C:\\x~①"},
      {"EUC-KR", "\x8C\x63", "똠"},
      {"GB18030", "\x95\x32\x82\x36", "𠀀"},
      {"Big5", "\xA4\xA4", "中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    EXPECT_EQ(LoadAndGet(std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding +
                         "\"?><T><IDS_ZEPHA_OK><EN>" + c.bytes + "</EN></IDS_ZEPHA_OK></T>"),
              c.text);
  }
}

TEST_F(LanguageFileTest, DeepNestingCostsNoStack) {
  // The text lies 100,000 elements below EN and still counts as its text. Parsing, collecting text
  // or freeing the tree with one call per level would risk running out of stack.
  EXPECT_EQ(LoadAndGet("<T><IDS_ZEPHA_OK><EN>" + Nested(100000, "deep") + "</EN></IDS_ZEPHA_OK></T>"), "deep");
  // Here the deep branch stands before the key, so the lookup has to get past it.
  EXPECT_EQ(LoadAndGet("<T>" + Nested(100000, "x") + "<IDS_ZEPHA_OK><EN>after</EN></IDS_ZEPHA_OK></T>"), "after");
}

TEST_F(LanguageFileTest, FiftyMegabyteFile) {
  std::string bytes = "<T>\n";
  // Each row is 8 + 100 + 9 + 1 = 118 bytes, so about 444,000 elements precede the key that is
  // looked up.
  const std::string filler = "<FILLER>" + std::string(100, 'x') + "</FILLER>\n";
  while (bytes.size() < 50u * 1024 * 1024) bytes += filler;
  bytes += "<IDS_ZEPHA_OK><EN>found</EN></IDS_ZEPHA_OK>\n</T>\n";
  EXPECT_EQ(LoadAndGet(bytes), "found");

  // Six bytes are the line break before "</T>", the tag itself and the line break after it.
  bytes.resize(bytes.size() - 6);  // the root is never closed
  // Also shows that the successful load above printed nothing, since the capture is still the one
  // from SetUp and may hold just one line.
  ExpectRefused(LanguageFile(bytes), "line");
}

}  // namespace
}  // namespace rztest
