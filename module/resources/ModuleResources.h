#pragma once
// The module's resources: the compiled resource script RZ_EXPORT_DLL.rc,
// carried inside the module and handed to the platform the first time they
// are needed (or at start-up), as a module file carries its resources on
// Windows.
#include <cstddef>

#include "platform/api/WinDef.h"

class ModuleResources {
 public:
  // Registers the resources on first use; the module handle they are found
  // by. Safe from any thread.
  static platform::HMODULE Handle();
#if !defined(_WIN32)
  // The compiled resource file itself. A Windows build links it into the
  // module's resource section instead, where the loader maps it.
  static const unsigned char* Data();
  static std::size_t Size();
#endif
};
