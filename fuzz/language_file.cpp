// Arbitrary bytes as the language file of a view: load them, then look up
// every key. The first byte picks the system language and the second the ANSI
// code page, so that the language table and the conversions are reached too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "language/CLanguage.h"
#include "language/LanguageKeys.h"
#include "platform/text/CodePage.h"
#include "platform/text/SystemLanguage.h"
#include "platform/testing/TestSwitches.h"

namespace {

const platform::LANGID kLanguages[] = {0x0409, 0x041D, 0x0401, 0x0804, 0x0412, 0x0400, 0x040B, 0x1404};
const platform::UINT kCodePages[] = {65001, 936, 950, 1252, 1256};

std::string FilePath() {
  static const std::string path = [] {
    char name[] = "/tmp/rz_language_fuzz.XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    // No brand file: the fuzzer's input is the language file only.
    setenv("WINDIR", "/nonexistent/rz-fuzz-windows", 1);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string path = FilePath();
  platform::SetSystemLanguageOverride(kLanguages[data[0] % (sizeof kLanguages / sizeof kLanguages[0])]);
  platform::SetAnsiCodePageOverride(kCodePages[data[1] % (sizeof kCodePages / sizeof kCodePages[0])]);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data + 2, 1, size - 2, f);
  std::fclose(f);

  CLanguage language;
  language.LoadLanguageFile(path.c_str());
  size_t total = 0;
  for (const char* key : kLanguageKeys) total += language.GetText(key).size();
  total += language.GetText(CLanguage::kTableElement).size();
  if (language.GetFont() == nullptr) std::abort();  // the catalogue always has a font
  return total == SIZE_MAX ? 1 : 0;
}
