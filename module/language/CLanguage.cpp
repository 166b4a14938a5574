#include "language/CLanguage.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/api/WinBase.h"
#include "platform/base/WindowsDirectory.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/CodePage.h"
#include "platform/text/SystemLanguage.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

using platform::BYTE;
using platform::LONG;

namespace {

// Face names as the system spells them in the code page of their script.
constexpr const char* kFaceArial = "Arial";
constexpr const char* kFaceSimplifiedChinese = "\xCB\xCE\xCC\xE5";                  // code page 936
constexpr const char* kFaceTraditionalChinese = "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9";  // code page 950
constexpr const char* kFaceJapanese = "MS UI Gothic";
constexpr const char* kFaceThai = "Tahoma";

struct BuiltInLanguage {
  const char* xmlId;
  const char* face;
  BYTE charSet;
  LONG weight;
};

// By language index. Korean has no texts of its own and reads the English.
constexpr BuiltInLanguage kBuiltIn[CLanguage::kBuiltInLanguages] = {
    {"EN", kFaceArial, 1, 500},  {"SC", kFaceSimplifiedChinese, 134, 500}, {"TC", kFaceTraditionalChinese, 1, 500},
    {"FRA", kFaceArial, 1, 500}, {"GEM", kFaceArial, 1, 500},  {"JPN", kFaceJapanese, 128, 300},
    {"POL", kFaceArial, 1, 500}, {"PTU", kFaceArial, 1, 500},  {"RUS", kFaceArial, 1, 500},
    {"SPN", kFaceArial, 1, 500}, {"EN", kFaceArial, 1, 500},   {"ARB", kFaceArial, 1, 500},
    {"HEB", kFaceArial, 1, 500}, {"HUN", kFaceArial, 1, 500},  {"ITA", kFaceArial, 1, 500},
    {"CZH", kFaceArial, 1, 500}, {"DAN", kFaceArial, 1, 500},  {"TAI", kFaceThai, 1, 500},
    {"NLD", kFaceArial, 1, 500}, {"SRL", kFaceArial, 1, 500},  {"PRS", kFaceArial, 1, 500},
};

struct PrimaryLanguage {
  int primary;
  int index;
  bool rightToLeft;
};

// Chinese (0x04) is decided by its sub-language and is not in this list.
constexpr PrimaryLanguage kPrimaries[] = {
    {0x0C, 3, false},  {0x07, 4, false},  {0x11, 5, false},  {0x15, 6, false},  {0x16, 7, false},
    {0x19, 8, false},  {0x0A, 9, false},  {0x12, 10, false}, {0x01, 11, true},  {0x0D, 12, true},
    {0x0E, 13, false}, {0x10, 14, false}, {0x05, 15, false}, {0x1B, 15, false}, {0x06, 16, false},
    {0x1E, 17, false}, {0x13, 18, false}, {0x1A, 19, false}, {0x29, 20, true},
};

constexpr int kChinese = 0x04;

// Copies a text into a fixed field, cut so that it keeps its terminating zero
// and never ends in the middle of a character.
void CopyCut(const std::u16string& text, char* field, size_t size) {
  std::memset(field, 0, size);
  // Every character takes at least one byte and at most two UTF-16 units, so
  // more units than this can never fit.
  std::u16string part = text.substr(0, 2 * (size - 1));
  auto dropHalfPair = [&part] {
    if (!part.empty() && part.back() >= 0xD800 && part.back() < 0xDC00) part.pop_back();
  };
  if (part.size() < text.size()) dropHalfPair();
  while (!part.empty()) {
    std::string bytes = platform::WideToAnsi(part);
    if (bytes.size() < size) {
      std::memcpy(field, bytes.data(), bytes.size());
      return;
    }
    part.pop_back();
    dropHalfPair();
  }
}

// A decimal integer as the system's text-to-number conversion reads it:
// white space, a sign, digits up to the first non-digit; no digits give 0.
// Out-of-range values stop at the nearest limit instead of wrapping.
std::int32_t ReadNumber(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(value);
}

std::u16string TableName(const char* stem, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d", stem, n);
  return platform::AnsiToWide(name);
}

}  // namespace

CLanguage::CLanguage() {
  languageIndex = SystemLanguageIndex();
  xmlId = XmlIdForIndex(languageIndex);
  CreateFontForIndex(languageIndex);
  document = platform::XmlDocument::Create();
}

CLanguage::~CLanguage() = default;

// --------------------------------------------------------------------------
// Language choice
// --------------------------------------------------------------------------

int CLanguage::SystemLanguageIndex() {
  const platform::LANGID id = platform::GetSystemDefaultLangID();
  const int primary = PRIMARYLANGID(id);
  const int sub = SUBLANGID(id);
  if (primary == kChinese) {
    if (sub == 2 || sub == 4) return 1;
    if (sub == 1 || sub == 3) return 2;
    return 0;  // a listed language without texts of its own: not "unlisted"
  }
  for (const PrimaryLanguage& p : kPrimaries) {
    if (p.primary != primary) continue;
    if (p.rightToLeft) rightToLeft = 1;
    return p.index;
  }
  systemLanguageUnlisted = true;
  return 0;
}

const char* CLanguage::XmlIdForIndex(int index) {
  if (index < 0 || index >= kBuiltInLanguages) return kFallbackXmlId;
  return kBuiltIn[index].xmlId;
}

void CLanguage::ReplaceFont(const char* face, BYTE charSet, LONG weight) {
  font.reset();
  auto created = std::make_unique<platform::CFont>();
  // Modern family, variable pitch: what the dialogs were laid out with.
  const BYTE pitchAndFamily = FF_MODERN | VARIABLE_PITCH;
  if (!created->CreateFont(-12, 0, 0, 0, weight, 0, 0, 0, charSet, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitchAndFamily, face)) {
    return;
  }
  font = std::move(created);
}

void CLanguage::CreateFontForIndex(int index) {
  if (font) return;
  const BuiltInLanguage& l = kBuiltIn[index >= 0 && index < kBuiltInLanguages ? index : 0];
  ReplaceFont(l.face, l.charSet, l.weight);
}

void CLanguage::CreateFontForXmlId(const std::string& id) {
  if (id == "SC") return ReplaceFont(kFaceSimplifiedChinese, 134, 500);
  if (id == "TC") return ReplaceFont(kFaceTraditionalChinese, 1, 500);
  if (id == "JPN") return ReplaceFont(kFaceJapanese, 128, 300);
  if (id == "TAI") return ReplaceFont(kFaceThai, 1, 500);
  ReplaceFont(kFaceArial, 1, 500);
}

bool CLanguage::BrandFile(std::string* path) const {
  char folder[MAX_PATH];
  const platform::UINT n = platform::GetWindowsDirectoryA(folder, sizeof folder);
  // A result as long as the buffer means the folder did not fit.
  if (n == 0 || n >= sizeof folder) return false;
  *path = std::string(folder) + platform::kPathSeparator + kBrandFileName;
  return true;
}

std::string CLanguage::ReadBrandLanguage() const {
  std::string file;
  if (!BrandFile(&file)) return kNoBrandLanguage;
  char value[128] = {};
  if (platform::GetPrivateProfileStringA("General", "Lang", kNoBrandLanguage, value, sizeof value, file.c_str()) ==
      0) {
    return kNoBrandLanguage;
  }
  return value;
}

bool CLanguage::ReadBrandRightToLeft(int* out) const {
  std::string file;
  if (out == nullptr || !BrandFile(&file)) return false;
  *out = static_cast<int>(platform::GetPrivateProfileIntA("General", "LangRightToLeft", 0, file.c_str()));
  return true;
}

int CLanguage::ReadLanguageTable() {
  entryCount = 0;
  if (!document) return 0;
  platform::XmlElement table;
  if (document->DocumentElement().SelectChild(platform::AnsiToWide(kTableElement), &table) !=
      platform::XmlSelect::Found) {
    return 0;
  }
  auto text = [&](const char* stem, int n, std::u16string* out) {
    platform::XmlElement e;
    if (table.SelectChild(TableName(stem, n), &e) != platform::XmlSelect::Found) return false;
    *out = e.Text();
    return true;
  };
  for (int i = 0; i < kEntries; ++i) {
    const int n = i + 1;
    LanguageEntry& slot = entries[i];
    std::u16string value;
    if (!text("LAN_NAME_", n, &value)) return entryCount;
    CopyCut(value, slot.name, sizeof slot.name);
    if (!text("LAN_OS_PRIID_", n, &value)) return entryCount;
    slot.primaryId = ReadNumber(value);
    if (!text("LAN_OS_SUBID_", n, &value)) return entryCount;
    slot.subId = ReadNumber(value);
    if (!text("LAN_XMLID_", n, &value)) return entryCount;
    CopyCut(value, slot.xmlId, sizeof slot.xmlId);
    if (!text("LAN_FONT_", n, &value)) return entryCount;
    CopyCut(value, slot.fontName, sizeof slot.fontName);
    if (!text("LAN_RIGHTLEFT_", n, &value)) return entryCount;
    slot.rightToLeft = ReadNumber(value);
    ++entryCount;
  }
  return entryCount;
}

bool CLanguage::MatchSystemLanguage() {
  const platform::LANGID id = platform::GetSystemDefaultLangID();
  const int primary = PRIMARYLANGID(id);
  const int sub = SUBLANGID(id);
  // Only complete slots: a slot the scan stopped inside has no trustworthy
  // language id, and an untouched slot would otherwise match language 0.
  for (int i = 0; i < entryCount && i < kEntries; ++i) {
    const LanguageEntry& slot = entries[i];
    if (slot.primaryId != primary || (slot.subId != 0 && slot.subId != sub)) continue;
    rightToLeft = slot.rightToLeft;
    xmlId = slot.xmlId;
    ReplaceFont(slot.fontName, 1, 500);
    return true;
  }
  xmlId = kFallbackXmlId;
  return false;
}

// --------------------------------------------------------------------------
// Loading and lookup
// --------------------------------------------------------------------------

bool CLanguage::LoadLanguageFile(const char* path) {
  if (loaded) return true;
  if (!document) return false;
  const std::string file = path != nullptr ? path : "";
  bool result = false;
  document->Load(platform::AnsiToWide(file));
  const platform::XmlParseError& error = document->ParseError();
  if (error.errorCode != 0) {
    const std::string line = "Failed to load(" + file + ") : " + platform::WideToAnsi(error.reason) + "\n";
    platform::OutputDebugStringA(line.c_str());
  } else {
    if (systemLanguageUnlisted && ReadLanguageTable() > 0) MatchSystemLanguage();
    loaded = true;
    result = true;
  }
  const std::string brand = ReadBrandLanguage();
  if (brand != kNoBrandLanguage) {
    xmlId = brand;
    CreateFontForXmlId(xmlId);
    int brandRightToLeft = 0;
    if (ReadBrandRightToLeft(&brandRightToLeft)) rightToLeft = brandRightToLeft;
  }
  return result;
}

std::string CLanguage::GetText(const char* key) {
  platform::CriticalSectionLock hold(lock);
  if (!loaded || !document || key == nullptr) return {};
  platform::XmlElement keyElement;
  if (document->DocumentElement().SelectChild(platform::AnsiToWide(key), &keyElement) != platform::XmlSelect::Found) {
    return {};
  }
  platform::XmlElement text;
  switch (keyElement.SelectChild(platform::AnsiToWide(xmlId), &text)) {
    case platform::XmlSelect::BadName:
      return {};  // a language id no element can carry: nothing to show, not even English
    case platform::XmlSelect::Found: {
      std::u16string value = text.Text();
      if (!value.empty()) return platform::WideToAnsi(value);
      break;
    }
    case platform::XmlSelect::Absent:
      break;
  }
  if (keyElement.SelectChild(platform::AnsiToWide(kFallbackXmlId), &text) != platform::XmlSelect::Found) return {};
  return platform::WideToAnsi(text.Text());
}

platform::CFont* CLanguage::GetFont() {
  if (!font) ReplaceFont(kFaceArial, 1, 500);
  return font.get();
}
