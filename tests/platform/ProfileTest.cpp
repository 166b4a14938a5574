#include "platform/profile/ProfileFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/profile/PrivateProfile.h"
#include "platform/text/CodePage.h"
#include "tests/support/TempFolder.h"

using platform::DWORD;
using platform::ProfileFile;

namespace {

ProfileFile Parsed(const std::string& bytes) {
  ProfileFile file;
  file.Parse(bytes);
  return file;
}

}  // namespace

// --- Reading --------------------------------------------------------------

struct ReadCase {
  const char* name;
  const char* content;
  const char* section;
  const char* key;
  const char* expected;  // nullptr: missing, the default "DEF" comes back
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReadTest, StringLookup) {
  const ReadCase& c = GetParam();
  ProfileFile file = Parsed(c.content);
  char out[128];
  DWORD n = file.GetString(c.section, c.key, "DEF", out, sizeof out);
  std::string expected = c.expected ? c.expected : "DEF";
  EXPECT_EQ(std::string(out), expected);
  EXPECT_EQ(n, expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileReadTest,
    ::testing::Values(
        ReadCase{"plain", "[S]\nk=v\n", "S", "k", "v"},
        ReadCase{"crlf", "[S]\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"caseOfNames", "[Camera3]\nSETCOUNT=2\n", "camera3", "SetCount", "2"},
        ReadCase{"blanksAroundNamesAndValues", "  [ S ]  \n\t k \t=  a b  \n", "S", "k", "a b"},
        ReadCase{"blanksInCallersNames", "[S]\nk=v\n", " S ", " k ", "v"},
        ReadCase{"doubleQuotes", "[S]\nk=\" a \"\n", "S", "k", " a "},
        ReadCase{"singleQuotes", "[S]\nk='x'\n", "S", "k", "x"},
        ReadCase{"unmatchedQuote", "[S]\nk=\"x\n", "S", "k", "\"x"},
        ReadCase{"firstRepeatedKeyCounts", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        ReadCase{"firstRepeatedSectionCounts", "[S]\nk=1\n[T]\n[s]\nk=2\nj=3\n", "S", "k", "1"},
        ReadCase{"keyOnlyInRepeatedSection", "[S]\nk=1\n[s]\nj=3\n", "S", "j", nullptr},
        ReadCase{"equalsInValue", "[S]\nk=a=b\n", "S", "k", "a=b"},
        ReadCase{"emptyValue", "[S]\nk=\n", "S", "k", ""},
        ReadCase{"commentIsNoKey", "[S]\n;k=v\n", "S", "k", nullptr},
        ReadCase{"keyBeforeAnySection", "k=v\n[S]\n", "S", "k", nullptr},
        ReadCase{"otherSection", "[S]\nk=v\n[T]\n", "T", "k", nullptr},
        ReadCase{"missingSection", "[S]\nk=v\n", "X", "k", nullptr},
        ReadCase{"noFinalNewline", "[S]\nk=v", "S", "k", "v"},
        ReadCase{"lineWithoutEquals", "[S]\nk\n", "S", "k", nullptr},
        ReadCase{"binaryJunk", "\x01\xff[\x00]=\n\xfe=\xfd", "S", "k", nullptr}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ProfileTest, IntegersAreDigitsUpToTheFirstNonDigitInTheBaseTheirPrefixSays) {
  struct {
    const char* value;
    int expected;
  } cases[] = {{"42", 42},         {"-1", -1},   {"12ab", 12},     {"ab", 0},         {" +7 ", 7},
               {"", 99},           {"\"5\"", 5}, {"4294967297", 1}, {"0x1A", 26},      {"-0x10", -16},
               {"0xFFFFFFFF", -1}, {"0x1g", 1},  {"0x", 0},        {"\"0x10\"", 16},  {"0o17", 15},
               {"0o8", 0},         {"0b101", 5}, {"0b2", 0},       {"0X10", 0},       {"00x10", 0},
               {"012", 12}};
  for (const auto& c : cases) {
    ProfileFile file = Parsed(std::string("[S]\nk=") + c.value + "\n");
    EXPECT_EQ(static_cast<int>(file.GetInt("S", "k", 99)), c.expected) << c.value;
  }
  EXPECT_EQ(static_cast<int>(Parsed("[S]\n").GetInt("S", "k", 99)), 99) << "missing";
}

TEST(ProfileTest, StringResultIsCutToTheBuffer) {
  ProfileFile file = Parsed("[S]\nk=abcdefgh\n");
  char out[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(file.GetString("S", "k", "", out, sizeof out), 4u);
  EXPECT_STREQ(out, "abcd");
  char one[1] = {'x'};
  EXPECT_EQ(file.GetString("S", "k", "", one, 1), 0u);
  EXPECT_EQ(one[0], '\0');
  // The default loses its trailing blanks; a null default is empty.
  EXPECT_EQ(file.GetString("S", "none", "dflt   "), "dflt");
  EXPECT_EQ(file.GetString("S", "none", nullptr), "");
}

TEST(ProfileTest, NullSectionOrKeyListsNames) {
  rztest::TempFolder dir;
  dir.Write("a.ini", "[One]\nx=1\nY=2\nx=3\n[two]\n[one]\nz=1\n");
  std::string path = dir.File("a.ini");
  char out[64];
  DWORD n = platform::GetPrivateProfileStringA(nullptr, nullptr, "", out, sizeof out, path.c_str());
  EXPECT_EQ(std::string(out, n + 1), std::string("One\0two\0\0", 9));
  n = platform::GetPrivateProfileStringA("ONE", nullptr, "", out, sizeof out, path.c_str());
  EXPECT_EQ(std::string(out, n + 1), std::string("x\0Y\0\0", 5));
  // Too small: the last name is cut and followed by two zeros.
  char small[7];
  n = platform::GetPrivateProfileStringA(nullptr, nullptr, "", small, sizeof small, path.c_str());
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(std::string(small, 7), std::string("One\0t\0\0", 7));
  // Every buffer size, with guards either side: the list ends in two zeros
  // inside the buffer and nothing around it is touched, also where the
  // names before fill all but its last byte.
  dir.Write("b.ini", "[ab]\nkk=1\nk2=2\n[cd]\n[e]\n");
  const std::string list("ab\0cd\0e\0\0", 9);
  for (const char* section : {static_cast<const char*>(nullptr), "ab"}) {
    const std::string names = section ? std::string("kk\0k2\0\0", 7) : list;
    for (DWORD size = 1; size <= names.size() + 2; ++size) {
      SCOPED_TRACE(testing::Message() << (section ? "keys" : "sections") << ", size " << size);
      std::vector<char> guarded(size + 32, '#');
      char* buffer = guarded.data() + 16;
      n = platform::GetPrivateProfileStringA(section, nullptr, "", buffer, size, dir.File("b.ini").c_str());
      if (size >= names.size()) {
        EXPECT_EQ(n, names.size() - 1);
        EXPECT_EQ(std::string(buffer, names.size()), names);
      } else if (size >= 2) {
        EXPECT_EQ(n, size - 2);
        EXPECT_EQ(std::string(buffer, n), names.substr(0, n));
        EXPECT_EQ(std::string(buffer + n, 2), std::string(2, '\0'));
      } else {
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(buffer[0], '\0');
      }
      EXPECT_EQ(std::string(guarded.data(), 16), std::string(16, '#'));
      EXPECT_EQ(std::string(buffer + size, 16), std::string(16, '#'));
    }
  }
}

// --- Writing ---------------------------------------------------------------

struct WriteCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWriteTest, KeepsEveryOtherLine) {
  const WriteCase& c = GetParam();
  ProfileFile file = Parsed(c.before);
  ASSERT_TRUE(file.WriteString(c.section, c.key, c.value));
  EXPECT_EQ(file.Bytes(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileWriteTest,
    ::testing::Values(
        WriteCase{"replaceInPlace", "; top\n[S]\n a = 1 ; x\nb=2\n", "s", "A", "9", "; top\n[S]\nA=9\nb=2\n"},
        WriteCase{"replaceFirstOfRepeated", "[S]\nk=1\nk=2\n", "S", "k", "3", "[S]\nk=3\nk=2\n"},
        WriteCase{"newKeyAfterLastKey", "[S]\na=1\n\n; note\n[T]\nb=2\n", "S", "c", "3",
                  "[S]\na=1\nc=3\n\n; note\n[T]\nb=2\n"},
        WriteCase{"newKeyInEmptySection", "[S]\n[T]\n", "S", "c", "3", "[S]\nc=3\n[T]\n"},
        WriteCase{"newSectionAtEnd", "[S]\na=1\n", "T", "b", "2", "[S]\na=1\n[T]\nb=2\n"},
        WriteCase{"newSectionAfterUnterminatedLine", "[S]\na=1", "T", "b", "2", "[S]\na=1\n[T]\nb=2\n"},
        WriteCase{"newKeyAfterUnterminatedLine", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
        WriteCase{"crlfFileStaysCrlf", "[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
        WriteCase{"emptyFileGetsCrlf", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        WriteCase{"deleteKey", "[S]\na=1\nb=2\n", "S", "a", nullptr, "[S]\nb=2\n"},
        WriteCase{"deleteSection", "[S]\na=1\n[T]\nb=2\n", "S", nullptr, nullptr, "[T]\nb=2\n"},
        WriteCase{"junkKept", "\x01\xff\n[S]\nno equals here\n", "S", "k", "v",
                  "\x01\xff\n[S]\nno equals here\nk=v\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(ProfileTest, DeletingAKeyUncoversItsRepeat) {
  ProfileFile file = Parsed("[S]\nk=1\nk=2\n");
  file.WriteString("S", "k", nullptr);
  EXPECT_EQ(file.GetString("S", "k", "none"), "2");
}

// Every key line in file order, repeats included, whether the section is
// still the file's bytes or has been changed.
TEST(ProfileTest, KeyLinesOfASectionComeInFileOrderWithRepeats) {
  ProfileFile file;
  file.Parse(std::string("[T]\nx=0\n[S]\n k = 1 \n;c=9\njunk\nj=\"q\"\nK=2\n[s]\nk=3\n"));
  auto lines = [&](const char* section) {
    std::vector<std::string> seen;
    const bool found = file.ForEachKeyLine(
        section, [&](std::string_view k, std::string_view v) { seen.push_back(std::string(k) + "=" + std::string(v)); });
    if (!found) seen.push_back("(none)");
    return seen;
  };
  EXPECT_EQ(lines("s"), (std::vector<std::string>{"k=1", "j=q", "K=2"})) << "the first [S] counts";
  EXPECT_EQ(lines("U"), (std::vector<std::string>{"(none)"}));
  file.WriteString("S", "j", nullptr);
  file.WriteString("S", "n", "5");
  file.WriteString("S", "k", "4");
  EXPECT_EQ(lines("S"), (std::vector<std::string>{"k=4", "K=2", "n=5"}));
  EXPECT_EQ(lines("T"), (std::vector<std::string>{"x=0"}));
}

TEST(ProfileTest, WriteFunctionCreatesAndUpdatesTheFile) {
  rztest::TempFolder dir;
  std::string path = dir.File("new.ini");
  EXPECT_EQ(platform::GetPrivateProfileIntA("S", "k", 7, path.c_str()), 7u);
  ASSERT_TRUE(platform::WritePrivateProfileStringA("S", "k", "-1", path.c_str()));
  ASSERT_TRUE(platform::WritePrivateProfileStringA("S", "m", "text", path.c_str()));
  EXPECT_EQ(static_cast<int>(platform::GetPrivateProfileIntA("s", "K", 7, path.c_str())), -1);
  char out[16];
  platform::GetPrivateProfileStringA("S", "m", "", out, sizeof out, path.c_str());
  EXPECT_STREQ(out, "text");
  EXPECT_EQ(dir.Read("new.ini"), "[S]\r\nk=-1\r\nm=text\r\n");
  // A folder that does not exist cannot take the file.
  EXPECT_FALSE(platform::WritePrivateProfileStringA("S", "k", "1", dir.File("no/such.ini").c_str()));
}

TEST(ProfileTest, FailedSaveLeavesTheOldFileWhole) {
  rztest::TempFolder dir;
  dir.Write("s.ini", "[S]\nk=old\n");
  ProfileFile file;
  ASSERT_TRUE(file.Load(dir.File("s.ini")));
  file.WriteString("S", "k", "new");
  // The file's folder turned into something that cannot take a temporary.
  EXPECT_FALSE(file.Save(dir.File("s.ini/child.ini")));
  EXPECT_EQ(dir.Read("s.ini"), "[S]\nk=old\n");
  ASSERT_TRUE(file.Save(dir.File("s.ini")));
  EXPECT_EQ(dir.Read("s.ini"), "[S]\nk=new\n");
  // No temporary is left beside it.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
    EXPECT_EQ(entry.path().filename(), "s.ini");
  }
  EXPECT_EQ(entries, 1);
}

TEST(ProfileTest, LoadOfMissingFileIsEmpty) {
  ProfileFile file;
  EXPECT_FALSE(file.Load("/nonexistent/folder/file.ini"));
  EXPECT_EQ(file.Bytes(), "");
  EXPECT_EQ(file.GetInt("S", "k", 5), 5u);
}

// A profile saved as Unicode (UTF-16 little-endian, with its byte-order
// mark) answers in the ANSI code page and stays Unicode when written.
TEST(ProfileTest, AUnicodeFileIsReadAndWrittenAsUnicode) {
  auto utf16 = [](const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    return bytes;
  };
  rztest::TempFolder dir;
  const std::string path = dir.File("u.ini");
  dir.Write("u.ini", utf16(u"[S]\r\nk=Caf\u00e9\r\n[T]\r\nx=12\r\n"));
  char out[32];
  platform::GetPrivateProfileStringA("S", "k", "", out, sizeof out, path.c_str());
  EXPECT_EQ(std::string(out), platform::WideToAnsi(u"Caf\u00e9"));
  EXPECT_EQ(platform::GetPrivateProfileIntA("T", "x", 0, path.c_str()), 12u);
  ASSERT_TRUE(platform::WritePrivateProfileStringA("S", "k", "Door", path.c_str()));
  EXPECT_EQ(dir.Read("u.ini"), utf16(u"[S]\r\nk=Door\r\n[T]\r\nx=12\r\n"));

  // A character the ANSI code page cannot hold (here half a surrogate
  // pair) reads as '?'; the file is then not written over.
  const std::string lossy = utf16(u"[S]\r\nk=1\r\n[T]\r\nx=") + std::string("\x00\xD8", 2) + utf16(u"\r\n").substr(2);
  dir.Write("u.ini", lossy);
  platform::GetPrivateProfileStringA("T", "x", "", out, sizeof out, path.c_str());
  EXPECT_EQ(std::string(out), "?");
  EXPECT_FALSE(platform::WritePrivateProfileStringA("S", "k", "2", path.c_str()));
  EXPECT_EQ(dir.Read("u.ini"), lossy);
}
