// Charset names as locales and callers spell them, and the code pages they
// stand for. Shared by the code-page helpers of every platform.
#pragma once

#include <string>

#include "platform/api/WinDef.h"

namespace platform {

// Lower case, without '-' and '_'; "windows-N" becomes "cpN".
std::string NormalisedCharset(const std::string& charset);

// The charset name that converters know a code page by (CP_ACP resolved
// by the caller): "UTF-8", "ISO-8859-N", "CPN" and a few others.
std::string CharsetNameOfCodePage(UINT codePage);

}  // namespace platform
