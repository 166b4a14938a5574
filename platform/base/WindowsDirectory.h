#pragma once
// The Windows directory where no $WINDIR says otherwise (GetWindowsDirectoryA
// is declared with the other system services in platform/api/WinBase.h).
#include "platform/api/WinBase.h"

namespace platform {

constexpr const char* kDefaultWindowsDirectory = "/etc/windows";

}  // namespace platform
