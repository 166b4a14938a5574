// The binary resource file: records, names, languages and alignment, hostile
// bytes; and the Windows-named lookups over registered files.
#include "platform/headless/resource/ResourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/api/WinResource.h"
#include "platform/text/SystemLanguage.h"
#include "platform/headless/ui/ResourceTable.h"
#include "resources/ModuleResources.h"
#include "tests/support/Bytes.h"
#include "platform/testing/TestSwitches.h"

using namespace platform;
using rztest::Bytes;

namespace {

Bytes Marker() {
  return Bytes().U32(0).U32(32).U16(0xFFFF).U16(0).U16(0xFFFF).U16(0).U32(0).U16(0).U16(0).U32(0).U32(0);
}

// Written out by hand, padding and all:
//   RT_RCDATA "AB"  en-US  "xyz"   a string name that needs two bytes of
//                                  header padding, data one byte of padding
//   "MYTYPE" 7      de-DE  "de-1"  a string type, version fields set
//   "MYTYPE" 7      en-US  "en"    the same in another language, last, its
//                                  padding left off
Bytes HandMadeFile() {
  Bytes b = Marker();
  b.U32(3).U32(36).U16(0xFFFF).U16(10).Wide("AB").U16(0);
  b.U32(0).U16(0x1030).U16(0x0409).U32(0).U32(0);
  b.Raw("xyz").U8(0);
  b.U32(4).U32(44).Wide("MYTYPE").U16(0xFFFF).U16(7).U16(0);
  b.U32(0x01020304).U16(0x0030).U16(0x0407).U32(0x11223344).U32(0x55667788);
  b.Raw("de-1");
  b.U32(2).U32(44).Wide("MYTYPE").U16(0xFFFF).U16(7).U16(0);
  b.U32(0).U16(0x0030).U16(0x0409).U32(0).U32(0);
  b.Raw("en");
  return b;
}

std::string DataOf(const ResourceEntry& e) { return std::string(reinterpret_cast<const char*>(e.data), e.size); }

TEST(ResourceFileTest, ReadsIdAndStringNamesLanguagesAndPaddedData) {
  Bytes bytes = HandMadeFile();
  ResourceFile file;
  ResourceParseResult r = file.Parse(bytes.data(), bytes.size());
  ASSERT_TRUE(r) << r.description() << " at " << r.offset;
  ASSERT_EQ(file.entries().size(), 3u);  // the leading marker is not a resource

  const ResourceEntry& rc = file.entries()[0];
  EXPECT_TRUE(rc.type.isOrdinal);
  EXPECT_EQ(rc.type.ordinal, 10);
  EXPECT_FALSE(rc.name.isOrdinal);
  EXPECT_EQ(rc.name.text, u"AB");
  EXPECT_EQ(rc.language, 0x0409);
  EXPECT_EQ(rc.memoryFlags, 0x1030);
  EXPECT_EQ(DataOf(rc), "xyz");

  const ResourceEntry& de = file.entries()[1];
  EXPECT_FALSE(de.type.isOrdinal);
  EXPECT_EQ(de.type.text, u"MYTYPE");
  EXPECT_TRUE(de.name.isOrdinal);
  EXPECT_EQ(de.name.ordinal, 7);
  EXPECT_EQ(de.language, 0x0407);
  EXPECT_EQ(de.dataVersion, 0x01020304u);
  EXPECT_EQ(de.version, 0x11223344u);
  EXPECT_EQ(de.characteristics, 0x55667788u);
  EXPECT_EQ(DataOf(de), "de-1");

  EXPECT_EQ(file.entries()[2].language, 0x0409);
  EXPECT_EQ(DataOf(file.entries()[2]), "en");
}

TEST(ResourceFileTest, ReadsTheSameAtAnOddAddress) {
  Bytes bytes = HandMadeFile();
  // Alignment counts from the start of the file, not of memory.
  std::vector<std::uint8_t> shifted(bytes.size() + 1);
  std::memcpy(shifted.data() + 1, bytes.data(), bytes.size());
  ResourceFile file;
  ASSERT_TRUE(file.Parse(shifted.data() + 1, bytes.size()));
  ASSERT_EQ(file.entries().size(), 3u);
  EXPECT_EQ(DataOf(file.entries()[0]), "xyz");
  EXPECT_EQ(DataOf(file.entries()[1]), "de-1");
}

TEST(ResourceFileTest, EveryPrefixEitherEndsOnARecordOrFails) {
  Bytes bytes = HandMadeFile();
  // Record ends (with and without their padding) are the only places a file
  // may stop; the last record's data ends at the very end.
  const std::vector<std::size_t> wholeRecords = {32, 32 + 36 + 3, 32 + 36 + 4, 32 + 36 + 4 + 44 + 4};
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    // A copy of exactly n bytes, so that AddressSanitizer sees any read past it.
    std::vector<std::uint8_t> prefix(bytes.v.begin(), bytes.v.begin() + static_cast<std::ptrdiff_t>(n));
    ResourceFile file;
    ResourceParseResult r = file.Parse(prefix.data(), prefix.size());
    bool whole = std::find(wholeRecords.begin(), wholeRecords.end(), n) != wholeRecords.end();
    EXPECT_EQ(static_cast<bool>(r), whole) << "prefix of " << n << " bytes";
    if (!r) {
      EXPECT_TRUE(file.empty());
    }
  }
}

Bytes WithRecord(const Bytes& record) { return Marker().Append(record); }

TEST(ResourceFileTest, HostileFilesFailCleanly) {
  const std::string longName(ResourceFile::kMaxNameUnits + 9, 'N');  // an aligned header
  struct Case {
    const char* what;
    Bytes bytes;
    ResourceStatus status;
    std::size_t offset;
  };
  const Case cases[] = {
      {"empty", Bytes(), ResourceStatus::kTruncatedHeader, 0},
      {"no leading marker",
       Bytes().U32(3).U32(36).U16(0xFFFF).U16(10).Wide("AB").U16(0).U32(0).U16(0).U16(0).U32(0).U32(0).Raw("xyz").U8(0),
       ResourceStatus::kNoFileMarker, 0},
      {"marker with data", Bytes().U32(4).U32(32).U16(0xFFFF).U16(0).U16(0xFFFF).U16(0).U32(0).U32(0).U32(0).U32(0)
                               .U32(0),
       ResourceStatus::kNoFileMarker, 0},
      {"header size below the fixed fields", WithRecord(Bytes().U32(0).U32(8)), ResourceStatus::kBadHeaderSize, 32},
      {"header size not a multiple of four",
       WithRecord(Bytes().U32(0).U32(34).U16(0xFFFF).U16(10).U16(0xFFFF).U16(1).U32(0).U32(0).U32(0).U32(0).U16(0)),
       ResourceStatus::kBadHeaderSize, 32},
      {"header size past the end", WithRecord(Bytes().U32(0).U32(0x7FFFFFF0).U16(0xFFFF).U16(10)),
       ResourceStatus::kTruncatedHeader, 32},
      {"cut inside the size fields", WithRecord(Bytes().U32(0).U16(32)), ResourceStatus::kTruncatedHeader, 32},
      {"data size past the end",
       WithRecord(Bytes().U32(5).U32(32).U16(0xFFFF).U16(10).U16(0xFFFF).U16(1).U32(0).U32(0).U32(0).U32(0).Raw("abcd")),
       ResourceStatus::kDataPastEnd, 32},
      {"huge data size",
       WithRecord(Bytes().U32(0xFFFFFFFF).U32(32).U16(0xFFFF).U16(10).U16(0xFFFF).U16(1).U32(0).U32(0).U32(0).U32(0)),
       ResourceStatus::kDataPastEnd, 32},
      // The zeros after the header would end the name if it were read on.
      {"name without its end inside the header",
       WithRecord(Bytes().U32(0).U32(32).U16(0xFFFF).U16(10).Raw(std::string(20, 'A')).U32(0).U32(0)),
       ResourceStatus::kBadName, 32},
      {"name too long", WithRecord(Bytes().U32(0).U32(8 + 4 + 2 * (static_cast<std::uint32_t>(longName.size()) + 1) + 16)
                                       .U16(0xFFFF).U16(10).Wide(longName).U32(0).U32(0).U32(0).U32(0)),
       ResourceStatus::kBadName, 32},
      {"names leave no room for the fixed fields",
       WithRecord(Bytes().U32(0).U32(28).U16(0xFFFF).U16(10).U16(0xFFFF).U16(1).U32(0).U32(0).U32(0)),
       ResourceStatus::kBadHeaderSize, 32},
      {"stray bytes after the last record", Marker().U8(0).U8(0), ResourceStatus::kTruncatedHeader, 32},
  };
  for (const Case& c : cases) {
    ResourceFile file;
    ResourceParseResult r = file.Parse(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.description();
    EXPECT_EQ(r.offset, c.offset) << c.what;
    EXPECT_TRUE(file.empty()) << c.what;
  }
}

TEST(ResourceFileTest, RefusesFilesOverTheSizeLimit) {
  std::vector<std::uint8_t> big(ResourceFile::kMaxFileSize + 4, 0);
  Bytes marker = Marker();
  std::memcpy(big.data(), marker.data(), marker.size());
  ResourceFile file;
  EXPECT_EQ(file.Parse(big.data(), big.size()).status, ResourceStatus::kTooLarge);
  // At the limit it is only a marker and zeros, which are refused for what
  // they are rather than for their size.
  EXPECT_NE(file.Parse(big.data(), ResourceFile::kMaxFileSize).status, ResourceStatus::kTooLarge);
}

TEST(ResourceFileTest, NamesMatchIgnoringAsciiCaseOnly) {
  struct Case {
    ResourceName a, b;
    bool match;
  };
  const Case cases[] = {
      {ResourceName::Text(u"CHOOSER"), ResourceName::Text(u"chooser"), true},
      {ResourceName::Text(u"CHOOSER"), ResourceName::Text(u"CHOOSE"), false},
      {ResourceName::Text(u"\u00C4"), ResourceName::Text(u"\u00E4"), false},
      {ResourceName::Ordinal(7), ResourceName::Ordinal(7), true},
      {ResourceName::Ordinal(7), ResourceName::Text(u"7"), false},
      {ResourceName::Text(u""), ResourceName::Ordinal(0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a.Matches(c.b), c.match);
}

TEST(ResourceLanguageTest, ChoosesInTheLoadersOrder) {
  struct Case {
    std::vector<WORD> available;
    WORD user;
    WORD chosen;
  };
  const Case cases[] = {
      {{0x0407, 0x0000, 0x0409}, 0x0407, 0x0000},  // neutral first, even over an exact match
      {{0x0409, 0x0407}, 0x0407, 0x0407},          // the user's language
      {{0x0409, 0x0807, 0x0007}, 0x0407, 0x0007},  // its primary language, sub-language neutral
      {{0x0409, 0x0807}, 0x0407, 0x0807},          // another sub-language of it
      {{0x040C, 0x0409}, 0x0411, 0x0409},          // US English
      {{0x040C, 0x0410}, 0x0411, 0x040C},          // the first
      {{0x0809, 0x0409}, 0x0000, 0x0409},          // no language of the user's: never "any primary 0"
  };
  for (const Case& c : cases) {
    std::vector<ResourceEntry> entries(c.available.size());
    std::vector<const ResourceEntry*> candidates;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      entries[i].language = c.available[i];
      candidates.push_back(&entries[i]);
    }
    const ResourceEntry* e = ResourceFile::ChooseLanguage(candidates, c.user);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->language, c.chosen) << "user language " << std::hex << c.user;
  }
  EXPECT_EQ(ResourceFile::ChooseLanguage({}, 0x0409), nullptr);
}

// ---- lookups over registered files ----------------------------------------------------

// Registered files must lie in a module's own data, as the bytes a module
// carries do.
alignas(4) unsigned char gHandMade[512];
alignas(4) unsigned char gJunk[64] = {1, 2, 3, 4, 5, 6, 7, 8};

class WinResourceTest : public ::testing::Test {
 protected:
  HMODULE module = nullptr;

  void SetUp() override {
    module = ModuleResources::Handle();
    ASSERT_NE(module, nullptr);
    Bytes bytes = HandMadeFile();
    ASSERT_LE(bytes.size(), sizeof gHandMade);
    std::memcpy(gHandMade, bytes.data(), bytes.size());
    ASSERT_EQ(RegisterResourceFile(gHandMade, bytes.size()), module);
  }
  void TearDown() override { SetSystemLanguageOverride(0); }

  std::string Load(HRSRC r) {
    const char* p = static_cast<const char*>(LockResource(LoadResource(module, r)));
    return p ? std::string(p, SizeofResource(module, r)) : std::string("<none>");
  }
};

TEST_F(WinResourceTest, FindsByIdByStringInAnyCaseAndByHashForm) {
  EXPECT_EQ(Load(FindResourceA(module, "ab", RT_RCDATA)), "xyz");
  EXPECT_EQ(Load(FindResourceA(module, "AB", MAKEINTRESOURCEA(10))), "xyz");
  EXPECT_EQ(Load(FindResourceA(module, "AB", "#10")), "xyz");
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(7), "mytype"), FindResourceA(module, "#7", "MyType"));
  EXPECT_EQ(FindResourceA(module, "A", RT_RCDATA), nullptr);
  EXPECT_EQ(FindResourceA(module, "AB", RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceA(module, "#0x7", "MYTYPE"), nullptr);  // not an id: a name nothing has
  EXPECT_EQ(FindResourceA(module, nullptr, RT_RCDATA), nullptr);
}

TEST_F(WinResourceTest, ChoosesTheLanguageOfTheSystemOrAnExactOne) {
  struct Case {
    WORD system;
    const char* data;
  };
  const Case cases[] = {{0x0407, "de-1"}, {0x0C07, "de-1"}, {0x0409, "en"}, {0x040C, "en"}};
  for (const Case& c : cases) {
    SetSystemLanguageOverride(c.system);
    EXPECT_EQ(Load(FindResourceA(module, MAKEINTRESOURCEA(7), "MYTYPE")), c.data) << std::hex << c.system;
  }
  EXPECT_EQ(Load(FindResourceExA(module, "MYTYPE", MAKEINTRESOURCEA(7), 0x0409)), "en");
  EXPECT_EQ(Load(FindResourceExA(module, "MYTYPE", MAKEINTRESOURCEA(7), 0x0407)), "de-1");
  EXPECT_EQ(FindResourceExA(module, "MYTYPE", MAKEINTRESOURCEA(7), 0x0807), nullptr);
}

TEST_F(WinResourceTest, ANullModuleIsTheProgram) {
  // This test program is the executable, with the module linked into it.
  HRSRC view = FindResourceA(module, MAKEINTRESOURCEA(19000), RT_DIALOG);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(19000), RT_DIALOG), view);
  EXPECT_EQ(SizeofResource(nullptr, view), SizeofResource(module, view));
}

TEST_F(WinResourceTest, HandlesOfAnotherModuleOrMadeUpLoadNothing) {
  HRSRC ab = FindResourceA(module, "AB", RT_RCDATA);
  ASSERT_NE(ab, nullptr);
  HMODULE other = reinterpret_cast<HMODULE>(0x1000);
  EXPECT_EQ(FindResourceA(other, "AB", RT_RCDATA), nullptr);
  EXPECT_EQ(LoadResource(other, ab), nullptr);
  EXPECT_EQ(SizeofResource(other, ab), 0u);
  ResourceEntry madeUp;
  HRSRC fake = reinterpret_cast<HRSRC>(&madeUp);
  EXPECT_EQ(LoadResource(module, fake), nullptr);
  EXPECT_EQ(SizeofResource(module, fake), 0u);
  EXPECT_EQ(LoadResource(module, nullptr), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(WinResourceTest, RegistersOnlyResourceFilesInAModuleAndEachOnce) {
  HRSRC before = FindResourceA(module, "AB", RT_RCDATA);
  EXPECT_EQ(RegisterResourceFile(gHandMade, HandMadeFile().size()), module);
  // A second registration would be searched first and give another handle.
  EXPECT_EQ(FindResourceA(module, "AB", RT_RCDATA), before);

  EXPECT_EQ(RegisterResourceFile(gJunk, sizeof gJunk), nullptr);
  Bytes bytes = HandMadeFile();
  std::vector<std::uint8_t> heap(bytes.v);
  EXPECT_EQ(RegisterResourceFile(heap.data(), heap.size()), nullptr);  // in no module's image
  EXPECT_EQ(RegisterResourceFile(nullptr, 0), nullptr);
}

// ---- the module's own file ----------------------------------------------------------

TEST(ModuleResourceFileTest, HoldsItsTemplatesCursorsAndPanelBitmapsAllLanguageNeutral) {
  ResourceFile file;
  ResourceParseResult r = file.Parse(ModuleResources::Data(), ModuleResources::Size());
  ASSERT_TRUE(r) << r.description() << " at " << r.offset;
  std::vector<std::pair<WORD, WORD>> found;  // (type, id)
  for (const ResourceEntry& e : file.entries()) {
    ASSERT_TRUE(e.type.isOrdinal && e.name.isOrdinal);
    EXPECT_EQ(e.language, 0) << e.type.ordinal << "/" << e.name.ordinal;
    if (e.type.ordinal != 1) found.emplace_back(e.type.ordinal, e.name.ordinal);  // images named by their group
  }
  std::sort(found.begin(), found.end());
  std::vector<std::pair<WORD, WORD>> expected{{5, 19000}, {5, 19003}, {5, 19019}, {5, 19030}, {5, 19040}, {12, 19018}, {12, 19029}};
  for (WORD bitmap : {19001, 19004, 19006, 19008, 19010, 19012, 19014, 19018, 19019, 19021, 19023, 19025, 19026, 19028}) {
    expected.emplace_back(2, bitmap);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

}  // namespace
