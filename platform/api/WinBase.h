#pragma once
// The kernel and shell services the module uses, with their Windows names
// and calling conventions: threads, the tick count and sleeping, loaded
// modules and run-time loading, file attributes and folders, the debugger
// output, the Windows directory, the system language and the common
// application data folder. Pure declarations; a build for Windows takes them
// from the system's own headers.
#include <cstdint>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

#if defined(_WIN32)
#include <shlobj.h>

namespace platform {
using ::GetCurrentThreadId;
using ::GetTickCount;
using ::Sleep;
using ::FARPROC;
using ::LoadLibraryA;
using ::GetProcAddress;
using ::FreeLibrary;
using ::GetModuleHandleA;
using ::GetModuleFileNameA;
using ::GetFileAttributesA;
using ::CreateDirectoryA;
using ::OutputDebugStringA;
using ::GetWindowsDirectoryA;
using ::LANGID;
using ::GetSystemDefaultLangID;
using ::HRESULT;
using ::SHGetFolderPathA;
constexpr char kPathSeparator = '\\';
}  // namespace platform

#else

namespace platform {

// Paths use the platform's own separator.
constexpr char kPathSeparator = '/';

// ---- threads and time ---------------------------------------------------------------
PLATFORM_API DWORD GetCurrentThreadId();
// A 32-bit number of milliseconds that wraps after about 49.7 days; compare
// ticks by unsigned difference.
PLATFORM_API DWORD GetTickCount();
// Under the manual clock (a test switch) it advances the clock by ms
// instead of waiting.
PLATFORM_API void Sleep(DWORD ms);

// ---- modules and run-time loading ------------------------------------------------------
// Loading follows the Windows loader: a module handle is the library's load
// address (the same value GetModuleHandleA gives), loads are counted per
// library, and the file name "NAME.dll" (any case of the extension) stands
// for the shared object "NAME.so". A name without an extension gets ".dll",
// and a name ending in "." has none. A name with a folder in it is loaded
// from exactly that place; a bare name is searched for among the libraries
// already loaded, then in the folder of the host executable (the Windows
// "application folder"), then by the system's own library search.
//
// What GetProcAddress returns: cast it to the function's real type. Windows
// declares it returning INT_PTR; the compilers' generic function pointer
// type is used here so the cast needs no detour.
using FARPROC = void (*)();
// Null when the library cannot be found or loaded.
PLATFORM_API HMODULE LoadLibraryA(const char* fileName);
// Null for an unknown module, a null name or a name that the module does not
// export. Lookups by ordinal (a "name" below 0x10000) are not supported.
PLATFORM_API FARPROC GetProcAddress(HMODULE module, const char* procName);
// Undoes one successful load. FALSE for a module that was not loaded through
// LoadLibraryA, or that has been freed as often as it was loaded. Once the
// count reaches zero the library may be unmapped: pointers into it are dead.
PLATFORM_API BOOL FreeLibrary(HMODULE module);
// A module loaded in this process by its Windows file name; "NAME.dll" finds
// the shared object "NAME.so". Null when no such module is loaded.
PLATFORM_API HMODULE GetModuleHandleA(const char* moduleName);
// The full path of a loaded module, or of the host executable for a null
// module. Returns the number of characters copied (without the terminating
// zero); when the buffer is too small the path is cut, zero-terminated, and
// size is returned. 0 on failure.
PLATFORM_API DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size);

// ---- files and folders ------------------------------------------------------------------
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
PLATFORM_API DWORD GetFileAttributesA(const char* path);
// Creates one folder; its parent must exist. FALSE when it exists already or
// cannot be made.
PLATFORM_API BOOL CreateDirectoryA(const char* path, void* securityAttributes);

// ---- the debugger output -------------------------------------------------------------------
// Single diagnostic lines. With no debugger attached they go nowhere; tests
// capture them, and PLATFORM_DEBUGGER=stderr shows them.
PLATFORM_API void OutputDebugStringA(const char* text);

// ---- the Windows directory ----------------------------------------------------------------
// Where a host installation keeps its system-wide configuration files:
// $WINDIR, else a fixed default. The folder is reported whether or not it
// exists, as the system reports its own. Copies the folder (no trailing
// separator) into buffer, zero-terminated, and returns its length without
// the zero. When size is too small nothing is copied and the size needed,
// zero included, is returned; callers that get a result of size or more must
// treat it as a failure.
PLATFORM_API UINT GetWindowsDirectoryA(char* buffer, UINT size);

// ---- the system language ---------------------------------------------------------------------
// From the locale the process runs in (LC_ALL, LC_MESSAGES, LANG: the first
// that is set). "ll_CC" maps to the Windows language id of that language and
// country ("fr_FR" 0x040C, "zh_TW" 0x0404, "ar_SA" 0x0401); a language
// without a known country takes its default sub-language (1). "C", "POSIX",
// no locale at all and languages we do not know give 0x0409, as an English
// system reports.
using LANGID = WORD;
constexpr WORD PRIMARYLANGID(LANGID id) { return static_cast<WORD>(id & 0x3FF); }
constexpr WORD SUBLANGID(LANGID id) { return static_cast<WORD>(id >> 10); }
constexpr LANGID MAKELANGID(WORD primary, WORD sub) { return static_cast<LANGID>((sub << 10) | primary); }
PLATFORM_API LANGID GetSystemDefaultLangID();

// ---- the common application data folder -------------------------------------------------------
using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
// Fills path (MAX_PATH bytes) with the folder for application data shared by
// all users: $PROGRAMDATA, else a folder every user can write.
PLATFORM_API HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, char* path);

}  // namespace platform

#endif  // _WIN32
