#include "resources/ModuleResources.h"

#include "platform/ui/ResourceTable.h"

// Defined by the build from the compiled resource script.
extern const unsigned char rzModuleResources[];
extern const std::size_t rzModuleResources_size;

namespace {

// The registration goes with the module: once its bytes are unmapped
// nothing may find them.
struct Registration {
  platform::HMODULE module = platform::RegisterResourceFile(rzModuleResources, rzModuleResources_size);
  ~Registration() {
    if (module) platform::UnregisterResourceFiles(module);
  }
};

}  // namespace

const unsigned char* ModuleResources::Data() { return rzModuleResources; }

std::size_t ModuleResources::Size() { return rzModuleResources_size; }

platform::HMODULE ModuleResources::Handle() {
  static const Registration registration;
  return registration.module;
}
