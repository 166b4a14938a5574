#pragma once
// Finding and loading a module's resources, with the Windows names and
// calling conventions: FindResourceA gives a handle to one resource of a
// module, LoadResource and LockResource the bytes of its data (which stay
// where they are for as long as the module is loaded, so nothing is freed),
// SizeofResource their size.
//
// Names and types are ids made with MAKEINTRESOURCEA, strings (compared
// without regard to ASCII case), or "#123", the string form of id 123. A
// lookup without a language takes the language-neutral resource if there is
// one, else the one in the system language, else the nearest by primary
// language, else US English, else any. A null module is the program itself.
//
// On Windows this header is the system's own: <windows.h> declares the
// same names and they are brought into namespace platform. There
// MAKEINTRESOURCEA and the RT_* types are macros, so portable code writes
// them unqualified.
#ifdef _WIN32

#include <windows.h>

namespace platform {
using ::FindResourceA;
using ::FindResourceExA;
using ::HGLOBAL;
using ::HRSRC;
using ::LoadResource;
using ::LockResource;
using ::LPCSTR;
using ::LPSTR;
using ::SizeofResource;
}  // namespace platform

#else

#include <cstdint>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;
using LPSTR = char*;
using LPCSTR = const char*;

// Initialised from constants, so they hold their values before any
// dynamic initialisation runs.
inline LPSTR const RT_CURSOR = reinterpret_cast<LPSTR>(std::uintptr_t{1});
inline LPSTR const RT_BITMAP = reinterpret_cast<LPSTR>(std::uintptr_t{2});
inline LPSTR const RT_ICON = reinterpret_cast<LPSTR>(std::uintptr_t{3});
inline LPSTR const RT_MENU = reinterpret_cast<LPSTR>(std::uintptr_t{4});
inline LPSTR const RT_DIALOG = reinterpret_cast<LPSTR>(std::uintptr_t{5});
inline LPSTR const RT_STRING = reinterpret_cast<LPSTR>(std::uintptr_t{6});
inline LPSTR const RT_RCDATA = reinterpret_cast<LPSTR>(std::uintptr_t{10});
inline LPSTR const RT_GROUP_CURSOR = reinterpret_cast<LPSTR>(std::uintptr_t{12});
inline LPSTR const RT_GROUP_ICON = reinterpret_cast<LPSTR>(std::uintptr_t{14});

// The one call here without a Windows counterpart: on Windows the loader
// maps a module's resources with the module; here a module hands its
// compiled resource file to the platform itself.
//
// Registers the compiled resource file `bytes` under the module whose data
// holds it and returns that module's handle. The bytes must stay in place
// while registered: they are not copied. A module may register several files;
// lookups search the latest first. Registering the same bytes again changes
// nothing. Null when the bytes are not a resource file or lie in no module.
PLATFORM_API HMODULE RegisterResourceFile(const void* bytes, std::size_t size);
// Forgets every file of the module, and the templates read from them.
PLATFORM_API void UnregisterResourceFiles(HMODULE module);

// Null when the module has no such resource.
PLATFORM_API HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// In exactly that language; note that the type comes before the name here.
PLATFORM_API HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
// Null for a resource that is not the module's.
PLATFORM_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
PLATFORM_API void* LockResource(HGLOBAL data);
// 0 for a resource that is not the module's.
PLATFORM_API DWORD SizeofResource(HMODULE module, HRSRC resource);

}  // namespace platform

#endif
