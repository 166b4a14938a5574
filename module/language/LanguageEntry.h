#pragma once
// One slot of the language table that a language file may carry: a language
// beyond the built-in ones, chosen when the system language matches it.
#include <cstdint>

struct LanguageEntry {
  char name[16];          // display name; kept for translators, read by nothing else
  std::int32_t primaryId;  // primary language id (low 10 bits of a language id)
  std::int32_t subId;      // sub-language id (high 6 bits); 0 matches every sub-language
  char xmlId[6];           // element name of the language's texts
  char fontName[18];       // face of the language's font
  std::int32_t rightToLeft;
};
