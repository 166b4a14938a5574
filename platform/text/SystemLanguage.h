#pragma once
// Locale names to Windows language ids, the rule GetSystemDefaultLangID
// (platform/api/WinBase.h) follows for the process's own locale.
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinDef.h"

namespace platform {

// The language id of one locale name ("de_AT.UTF-8@euro").
PLATFORM_API LANGID LangIdOfLocale(const std::string& locale);

}  // namespace platform

