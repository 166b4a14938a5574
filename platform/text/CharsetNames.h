// Charset names as locales and callers spell them, and the code pages they
// stand for. Shared by the code-page helpers of every platform.
#pragma once

#include <string>

namespace platform {

// Lower case, without '-' and '_'; "windows-N" becomes "cpN".
std::string NormalisedCharset(const std::string& charset);

}  // namespace platform
