#pragma once
// Finding and loading a module's resources, with the Windows names:
// resources live inside the module file and are found by module handle,
// type and name.
#include <cstdint>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

#if defined(_WIN32)
namespace platform {
using ::HRSRC;
using ::HGLOBAL;
using ::FindResourceA;
using ::LoadResource;
using ::LockResource;
using ::SizeofResource;
}  // namespace platform
#else
namespace platform {

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

#define RT_CURSOR ::platform::MAKEINTRESOURCEA(1)
#define RT_BITMAP ::platform::MAKEINTRESOURCEA(2)
#define RT_DIALOG ::platform::MAKEINTRESOURCEA(5)
#define RT_GROUP_CURSOR ::platform::MAKEINTRESOURCEA(12)

PLATFORM_API HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
PLATFORM_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
PLATFORM_API void* LockResource(HGLOBAL data);
PLATFORM_API DWORD SizeofResource(HMODULE module, HRSRC resource);

}  // namespace platform
#endif
