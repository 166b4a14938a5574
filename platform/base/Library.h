#pragma once
// Run-time loading of libraries, with the calling conventions of the Windows
// loader: a module handle is the library's load address (the same value
// GetModuleHandleA gives), loads are counted per library, and the file name
// "NAME.dll" (any case of the extension) stands for the shared object
// "NAME.so". A name without an extension gets ".dll" as on Windows, and a
// name ending in "." has none.
//
// A name with a folder in it (either separator) is loaded from exactly that
// place. A bare name is searched for in this order:
//   1. a library of that file name already loaded in the process;
//   2. the folder the caller names (LoadLibraryInFolderA only): a library
//      that keeps its companions beside itself finds them even when the host
//      application lives elsewhere;
//   3. the folder of the host executable (the Windows "application folder");
//   4. the system's own library search.
#include <cstdint>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

// What GetProcAddress returns: cast it to the function's real type. Windows
// declares it returning INT_PTR; the compilers' generic function pointer
// type is used here so the cast needs no detour.
using FARPROC = void (*)();

// Null when the library cannot be found or loaded, or when loading it was
// made to fail by the test switch.
PLATFORM_API HMODULE LoadLibraryA(const char* fileName);
// As LoadLibraryA, searching `folder` first for a bare name; a null or empty
// folder adds nothing to the search.
PLATFORM_API HMODULE LoadLibraryInFolderA(const char* folder, const char* fileName);
// Null for an unknown module, a null name or a name that the module does not
// export. Lookups by ordinal (a "name" below 0x10000) are not supported.
PLATFORM_API FARPROC GetProcAddress(HMODULE module, const char* procName);
// Undoes one successful load. FALSE for a module that was not loaded through
// LoadLibraryA, or that has been freed as often as it was loaded. Once the
// count reaches zero the library may be unmapped: pointers into it are dead.
PLATFORM_API BOOL FreeLibrary(HMODULE module);

}  // namespace platform
