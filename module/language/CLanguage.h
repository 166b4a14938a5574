#pragma once
// The language catalogue of one view: the texts of the language file, the
// choice of language (system language, the file's own language table, then
// the host installation's brand file), the one font the dialogs draw those
// texts in, and whether the language reads right to left.
//
// Lifecycle: construct, LoadLanguageFile once on the view's thread, then only
// read. GetText may be called from any thread; it is serialised by lock.
#include <memory>
#include <string>

#include "language/LanguageEntry.h"
#include "platform/api/WinDef.h"
#include "platform/gdi/CFont.h"
#include "platform/sync/CriticalSection.h"
#include "platform/xml/XmlDocument.h"

class CLanguage {
 public:
  static constexpr int kEntries = 40;
  static constexpr int kBuiltInLanguages = 21;
  static constexpr const char* kFileName = "RZ_Stable_001.xml";
  static constexpr const char* kBrandFileName = "REVUVUZA.INI";
  static constexpr const char* kTableElement = "IDS_NEW_LANGUAGE";
  static constexpr const char* kFallbackXmlId = "EN";
  static constexpr const char* kNoBrandLanguage = "NONE";

  CLanguage();
  ~CLanguage();
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;

  // Loads the file once and applies the brand file. True when the file is
  // (or already was) loaded.
  bool LoadLanguageFile(const char* path);

  // The text of key in the current language, else its "EN" text, in the
  // system ANSI code page; empty when there is none.
  std::string GetText(const char* key);

  // The catalogue font. The catalogue owns it; callers never delete it.
  platform::CFont* GetFont();
  int GetRightToLeft() const { return rightToLeft; }

  // The steps of the language choice, in the order construction and loading
  // run them.
  int SystemLanguageIndex();
  static const char* XmlIdForIndex(int index);
  void CreateFontForIndex(int index);
  void CreateFontForXmlId(const std::string& id);
  std::string ReadBrandLanguage() const;
  bool ReadBrandRightToLeft(int* out) const;
  int ReadLanguageTable();
  bool MatchSystemLanguage();

  int languageIndex = 0;
  LanguageEntry entries[kEntries] = {};
  int entryCount = 0;  // complete slots at the start of entries; only these can match
  std::unique_ptr<platform::XmlDocument> document;
  bool loaded = false;
  std::unique_ptr<platform::CFont> font;
  int rightToLeft = 0;
  platform::CriticalSection lock;
  std::string xmlId = kFallbackXmlId;
  bool systemLanguageUnlisted = false;

 private:
  void ReplaceFont(const char* face, platform::BYTE charSet, platform::LONG weight);
  bool BrandFile(std::string* path) const;
};
