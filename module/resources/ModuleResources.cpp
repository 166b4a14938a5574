#include "resources/ModuleResources.h"

#include "platform/api/WinBase.h"
#include "platform/api/WinResource.h"

#if !defined(_WIN32)
// Defined by the build from the compiled resource script.
extern const unsigned char rzModuleResources[];
extern const std::size_t rzModuleResources_size;
#endif

namespace {

#if defined(_WIN32)
// The loader mapped the resources with the module; they are found by the
// module's own handle.
struct Registration {
  platform::HMODULE module = [] {
    platform::HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ModuleResources::Handle), &self);
    return self;
  }();
};
#else
// The registration goes with the module: once its bytes are unmapped
// nothing may find them.
struct Registration {
  platform::HMODULE module = platform::RegisterResourceFile(rzModuleResources, rzModuleResources_size);
  ~Registration() {
    if (module) platform::UnregisterResourceFiles(module);
  }
};
#endif

}  // namespace

#if !defined(_WIN32)
const unsigned char* ModuleResources::Data() { return rzModuleResources; }

std::size_t ModuleResources::Size() { return rzModuleResources_size; }
#endif

platform::HMODULE ModuleResources::Handle() {
  static const Registration registration;
  return registration.module;
}
