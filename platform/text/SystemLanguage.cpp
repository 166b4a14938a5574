/*
 * Works out a Windows language id from a POSIX-style locale name. For the system language an
 * override comes first, then the first non-empty environment variable, whose value is split into
 * language and country. One table turns the language into the primary id, a second turns the pair
 * into the sub-language, and MAKELANGID joins them. US English is the answer when nothing is set
 * or the language isn't in the table.
 */
#include "platform/text/SystemLanguage.h"
#include "platform/testing/TestSwitches.h"

#include <atomic>
#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

constexpr LANGID kEnglishUs = 0x0409;

// 0 means no override. Relaxed access is enough because no other data is published along with the
// id.
std::atomic<LANGID> languageOverride{0};

struct LanguageCode {
  const char* language;  // ISO 639 code, lower case
  WORD primary;
};

// Old and new codes may share an id ("iw" and "he"). Croatian, Serbian and Bosnian share 0x1A, so
// the sub-language has to tell them apart.
constexpr LanguageCode kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
    {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"iw", 0x0D},
    {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14},
    {"no", 0x14}, {"nn", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"rm", 0x17}, {"ro", 0x18}, {"ru", 0x19},
    {"hr", 0x1A}, {"sr", 0x1A}, {"bs", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E},
    {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24}, {"et", 0x25},
    {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29}, {"vi", 0x2A}, {"hy", 0x2B}, {"eu", 0x2D}, {"mk", 0x2F},
    {"af", 0x36}, {"ka", 0x37}, {"hi", 0x39}, {"ms", 0x3E}, {"kk", 0x3F}, {"sw", 0x41}, {"bn", 0x45},
    {"ta", 0x49}, {"ga", 0x3C}, {"cy", 0x52}, {"gl", 0x56},
};

// Sub-languages where the country decides; everything else is 1.
struct CountrySub {
  const char* language;
  const char* country;  // upper case
  WORD sub;
};

// Rows for hr, sr and bs draw on one number range because their primary id is the same; a new row
// there must not reuse a number, including 9 and 11, which Latin Serbian takes.
constexpr CountrySub kCountries[] = {
    {"zh", "TW", 1}, {"zh", "CN", 2}, {"zh", "HK", 3}, {"zh", "SG", 4}, {"zh", "MO", 5},
    {"ar", "SA", 1}, {"ar", "IQ", 2}, {"ar", "EG", 3}, {"ar", "LY", 4}, {"ar", "DZ", 5},
    {"ar", "MA", 6}, {"ar", "TN", 7}, {"ar", "OM", 8}, {"ar", "YE", 9}, {"ar", "SY", 10},
    {"ar", "JO", 11}, {"ar", "LB", 12}, {"ar", "KW", 13}, {"ar", "AE", 14}, {"ar", "BH", 15},
    {"ar", "QA", 16}, {"de", "CH", 2}, {"de", "AT", 3}, {"de", "LU", 4}, {"de", "LI", 5},
    {"en", "US", 1}, {"en", "GB", 2}, {"en", "AU", 3}, {"en", "CA", 4}, {"en", "NZ", 5},
    {"en", "IE", 6}, {"en", "ZA", 7}, {"en", "IN", 16}, {"es", "ES", 3}, {"es", "MX", 2},
    {"es", "AR", 11}, {"fr", "BE", 2}, {"fr", "CA", 3}, {"fr", "CH", 4}, {"fr", "LU", 5},
    {"it", "CH", 2}, {"nl", "BE", 2}, {"pt", "BR", 1}, {"pt", "PT", 2}, {"sv", "FI", 2},
    {"ko", "KR", 1}, {"hr", "HR", 1}, {"hr", "BA", 4}, {"sr", "RS", 10}, {"sr", "ME", 12},
    {"bs", "BA", 5}, {"nn", "NO", 2}, {"fa", "IR", 1},
};

}  // namespace

// "de_AT.UTF-8@euro" splits into "de" and "AT", giving primary 0x07 and sub-language 3, joined as
// 0x0C07.
LANGID LangIdOfLocale(const std::string& locale) {
  // Compared before any case folding; the "C." prefix catches forms such as "C.UTF-8".
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return kEnglishUs;
  // For a bare "fr" this is npos, and substr then takes the whole name.
  size_t end = locale.find_first_of("_.@");
  std::string language = locale.substr(0, end);
  for (auto& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string country;
  if (end != std::string::npos && locale[end] == '_') {
    // The country ends at the charset or modifier, whichever comes first; in "pt_BR" neither
    // follows, so it runs to the end.
    size_t stop = locale.find_first_of(".@", end + 1);
    country = locale.substr(end + 1, stop == std::string::npos ? std::string::npos : stop - end - 1);
    for (auto& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // Serbian written in Latin letters has sub-languages of its own.
  const bool latin = locale.find("@latin") != std::string::npos;
  for (const LanguageCode& l : kLanguages) {
    if (language != l.language) continue;
    // Stays 1 when the country is absent or has no row: "pl_PL" becomes 0x0415.
    WORD sub = 1;
    for (const CountrySub& c : kCountries) {
      if (language == c.language && country == c.country) sub = c.sub;
    }
    // The Latin form sits one below the listed number: sr_RS goes from 10 to 9, sr_ME from 12 to
    // 11. The lower bound keeps the default 1 from dropping to 0.
    if (language == "sr" && latin && sub >= 10) --sub;
    return MAKELANGID(l.primary, sub);
  }
  return kEnglishUs;
}

LANGID GetSystemDefaultLangID() {
  LANGID forced = languageOverride.load(std::memory_order_relaxed);
  if (forced != 0) return forced;
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    // The first variable with a value decides, even if its language is unknown; later ones aren't
    // tried as a second chance.
    if (value != nullptr && value[0] != '\0') return LangIdOfLocale(value);
  }
  return kEnglishUs;
}

// Storing 0 hands the decision back to the environment.
void SetSystemLanguageOverride(LANGID id) { languageOverride.store(id, std::memory_order_relaxed); }

}  // namespace platform
