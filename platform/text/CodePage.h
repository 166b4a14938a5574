#pragma once
// Code pages: the system ANSI code page and conversions between a code page
// and Unicode (UTF-16, the character type of documents), with the rules of the
// Windows conversion functions:
// - a byte sequence that is invalid in the code page becomes U+FFFD;
// - a character that the code page cannot hold becomes '?';
// - a length of -1 means "up to and including the terminating zero";
// - an output size of 0 asks for the size needed; a buffer that is too small
//   gives 0 and writes nothing useful.
// The ANSI code page follows the locale's character set (LC_ALL, LC_CTYPE,
// LANG): UTF-8 gives 65001, GBK/GB2312/GB18030 936, BIG5 950 and so on; a
// locale that names no character set ("C", "POSIX", unset) counts as UTF-8.
#include <cstddef>
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

#if defined(_WIN32)
using ::GetACP;
using ::MultiByteToWideChar;
using ::WideCharToMultiByte;
#else
using WCHAR = char16_t;

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

PLATFORM_API UINT GetACP();

PLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength,
                                     WCHAR* out, int outSize);
PLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* source, int sourceLength,
                                     char* out, int outSize, const char* defaultChar, BOOL* usedDefaultChar);
#endif

// Whole-string forms over the ANSI code page.
PLATFORM_API std::u16string AnsiToWide(const std::string& text);
PLATFORM_API std::string WideToAnsi(const std::u16string& text);
// UTF-8 forms for file names and document bytes.
PLATFORM_API std::u16string Utf8ToWide(const std::string& text);
PLATFORM_API std::string WideToUtf8(const std::u16string& text);

// Converts bytes between two character sets named as the converter names
// them ("UTF-16LE", "CP936"), a name that stands for a code page ("GB2312",
// "Shift_JIS", "windows-1252") converting as that code page does, as on
// Windows; stopping at the first sequence that is invalid
// in from or cannot be written in to. False then, with *failedAt (when given)
// the offset of that sequence in the input, or SIZE_MAX when either set is
// unknown to the converter.
PLATFORM_API bool ConvertCharset(const std::string& from, const std::string& to, const std::string& in,
                                 std::string& out, std::size_t* failedAt);

// The converter's name of a code page ("CP936", "UTF-8", "ISO-8859-1").
PLATFORM_API std::string CodePageName(UINT codePage);
// The code page of a locale's character set name ("UTF-8", "gbk", "big5");
// 0 when the name is unknown.
PLATFORM_API UINT CodePageOfCharset(const std::string& charset);


}  // namespace platform
