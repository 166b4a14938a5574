#pragma once
// Shell and system information: special folders, module file names, file
// attributes and folder creation, with the calling conventions of the Windows
// functions they stand for. Paths use the platform's own separator.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

constexpr char kPathSeparator = '/';

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr int CSIDL_COMMON_APPDATA = 0x0023;

// Fills path (MAX_PATH bytes) with the folder for application data shared by
// all users: $PROGRAMDATA, else a folder every user can write.
PLATFORM_API HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, char* path);

// A module loaded in this process by its Windows file name; "NAME.dll" finds
// the shared object "NAME.so". Null when no such module is loaded.
PLATFORM_API HMODULE GetModuleHandleA(const char* moduleName);

// The full path of a loaded module, or of the host executable for a null
// module. Returns the number of characters copied (without the terminating
// zero); when the buffer is too small the path is cut, zero-terminated, and
// size is returned. 0 on failure.
PLATFORM_API DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size);

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

PLATFORM_API DWORD GetFileAttributesA(const char* path);

// Creates one folder; its parent must exist. FALSE when it exists already or
// cannot be made.
PLATFORM_API BOOL CreateDirectoryA(const char* path, void* securityAttributes);

}  // namespace platform
