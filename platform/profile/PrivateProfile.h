#pragma once
// The Windows private-profile functions over .ini files:
// - sections "[name]" and "key=value" lines; section and key names compare
//   without regard to case; white space around names and values is ignored;
// - a value enclosed in a matching pair of single or double quotation marks
//   is returned without them;
// - the first of two repeated sections or keys is the one that counts;
// - integers as the system's string-to-integer conversion reads them:
//   optional white space and sign, then digits up to the first that is not
//   one, decimal unless "0x", "0o" or "0b" announces hexadecimal, octal or
//   binary ("-1" reads as -1 cast to UINT, "12ab" as 12, "0x1A" as 26, "ab"
//   as 0); the default applies only when the key is missing or empty;
// - writing replaces an existing key's value in place, adds a new key at the
//   end of its section and a new section at the end of the file, and keeps
//   every other line as it was.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

PLATFORM_API UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                                        const char* fileName);

// Copies the value (or the default, with trailing blanks removed) into out,
// zero-terminated, cut to size - 1 characters. Returns the number of
// characters copied, without the terminating zero. A null section lists the
// section names, a null key the key names of the section, each zero-
// terminated and the list ended by a second zero.
PLATFORM_API DWORD GetPrivateProfileStringA(const char* section, const char* key,
                                            const char* defaultValue, char* out, DWORD size,
                                            const char* fileName);

// Writes one key (creating file, section or key as needed), atomically for
// the file. A null value deletes the key; a null key deletes the section.
// FALSE, with the file left as it is, when a file is there but cannot be
// read.
PLATFORM_API BOOL WritePrivateProfileStringA(const char* section, const char* key,
                                             const char* value, const char* fileName);

}  // namespace platform
