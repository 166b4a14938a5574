// rztexts: the language catalogue a view of this installation gets
// (the module's own folder, the system locale, the brand file in the Windows
// directory), in a form scripts can read:
//   language-id 0x0409
//   index 0
//   xml-id EN
//   font Arial charset 1 weight 500
//   right-to-left 0
//   loaded 1
//   IDS_ZEPHA_TITLE<TAB>Camera Set Setup
//   ...                       (every key the module uses, texts as the view gets them)
// rztexts --check lists, for every language the file knows, the keys that
// have no text of their own there; the exit code is 1 when any is missing.
//
// The catalogue is the view's own, which no host can reach through the
// module's exported classes, so this tool carries the module's objects
// inside it (the static archive) rather than loading the shared library;
// it runs from the module's folder and so reads the language file beside
// the module. `rzhost texts` hands its arguments to it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "language/CLanguage.h"
#include "language/LanguageKeys.h"
#include "platform/api/WinBase.h"
#include "platform/text/CodePage.h"
#include "platform/text/SystemLanguage.h"

namespace {

int Usage(const char* self) {
  std::fprintf(stderr, "usage: %s [--check] [--file LANGUAGE_FILE]\n", self);
  return 2;
}

void AddOnce(std::vector<std::string>& list, const std::string& id) {
  if (id.empty()) return;
  for (const std::string& known : list) {
    if (known == id) return;
  }
  list.push_back(id);
}

// Languages in the order a translator meets them: the file's language
// table first, then every language element under the keys.
std::vector<std::string> FileLanguages(CLanguage& language) {
  std::vector<std::string> ids;
  const int count = language.ReadLanguageTable();
  for (int i = 0; i < count; ++i) AddOnce(ids, language.entries[i].xmlId);
  const platform::XmlElement root = language.document->DocumentElement();
  for (const char* key : kLanguageKeys) {
    platform::XmlElement keyElement;
    if (root.SelectChild(platform::AnsiToWide(key), &keyElement) != platform::XmlSelect::Found) continue;
    for (auto e = keyElement.FirstChildElement(); e; e = e.NextSiblingElement()) {
      AddOnce(ids, platform::WideToAnsi(e.Name()));
    }
  }
  return ids;
}

bool HasOwnText(const platform::XmlElement& root, const char* key, const std::string& id) {
  platform::XmlElement keyElement;
  platform::XmlElement text;
  return root.SelectChild(platform::AnsiToWide(key), &keyElement) == platform::XmlSelect::Found &&
         keyElement.SelectChild(platform::AnsiToWide(id), &text) == platform::XmlSelect::Found &&
         !text.Text().empty();
}

int Check(CLanguage& language, const std::string& path) {
  if (!language.loaded) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(),
                 language.document ? platform::WideToAnsi(language.document->ParseError().reason).c_str()
                                   : "no XML document");
    return 2;
  }
  const platform::XmlElement root = language.document->DocumentElement();
  bool complete = true;
  for (const std::string& id : FileLanguages(language)) {
    std::vector<const char*> missing;
    for (const char* key : kLanguageKeys) {
      if (!HasOwnText(root, key, id)) missing.push_back(key);
    }
    if (missing.empty()) {
      std::printf("language %s: complete\n", id.c_str());
      continue;
    }
    complete = false;
    std::printf("language %s: %zu missing\n", id.c_str(), missing.size());
    for (const char* key : missing) std::printf("  %s\n", key);
  }
  return complete ? 0 : 1;
}

void Show(CLanguage& language) {
  std::printf("language-id 0x%04X\n", static_cast<unsigned>(platform::GetSystemDefaultLangID()));
  std::printf("index %d\n", language.languageIndex);
  std::printf("xml-id %s\n", language.xmlId.c_str());
  platform::LOGFONTA font{};
  language.GetFont()->GetLogFont(&font);
  std::printf("font %s charset %d weight %d\n", font.lfFaceName, font.lfCharSet, static_cast<int>(font.lfWeight));
  std::printf("right-to-left %d\n", language.GetRightToLeft());
  std::printf("loaded %d\n", language.loaded ? 1 : 0);
  for (const char* key : kLanguageKeys) std::printf("%s\t%s\n", key, language.GetText(key).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::string path = theApp.moduleFolder + platform::kPathSeparator + CLanguage::kFileName;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) {
      check = true;
    } else if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
      path = argv[++i];
    } else {
      return Usage(argv[0]);
    }
  }
  CLanguage language;
  language.LoadLanguageFile(path.c_str());
  if (check) return Check(language, path);
  Show(language);
  return 0;
}
