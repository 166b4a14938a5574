#pragma once
// The module's resource table, handed to the platform the first time the
// module's resources are needed (or at start-up), as a module file carries
// its resources on Windows.
#include "platform/api/WinDef.h"
#include "platform/ui/ResourceTable.h"

class ModuleResources {
 public:
  // Registers the table on first use; the module handle resources are
  // loaded by. Safe from any thread.
  static platform::HMODULE Handle();
  static const platform::ResourceTable& Table();
};
