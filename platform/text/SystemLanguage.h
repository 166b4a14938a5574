#pragma once
// The system default language id, from the locale the process runs in
// (LC_ALL, LC_MESSAGES, LANG: the first that is set). "ll_CC" maps to the
// Windows language id of that language and country ("fr_FR" 0x040C, "zh_TW"
// 0x0404, "ar_SA" 0x0401); a language without a known country takes its
// default sub-language (1). "C", "POSIX", no locale at all and languages we
// do not know give 0x0409, as an English system reports.
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

using LANGID = WORD;

constexpr WORD PRIMARYLANGID(LANGID id) { return static_cast<WORD>(id & 0x3FF); }
constexpr WORD SUBLANGID(LANGID id) { return static_cast<WORD>(id >> 10); }
constexpr LANGID MAKELANGID(WORD primary, WORD sub) { return static_cast<LANGID>((sub << 10) | primary); }

PLATFORM_API LANGID GetSystemDefaultLangID();

// The language id of one locale name ("de_AT.UTF-8@euro").
PLATFORM_API LANGID LangIdOfLocale(const std::string& locale);


}  // namespace platform
