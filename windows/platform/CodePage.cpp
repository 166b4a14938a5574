// The code-page helpers of platform/text/CodePage.h on Windows: the system's
// own converters (MultiByteToWideChar, WideCharToMultiByte) do the work, so
// the ANSI code page is the one the system runs with.
#include "platform/text/CodePage.h"
#include "platform/text/CharsetNames.h"

#include <windows.h>

#include <cctype>
#include <cstdint>

namespace platform {
namespace {

// flags 0 replaces what does not convert with U+FFFD; MB_ERR_INVALID_CHARS
// makes the conversion fail instead.
bool ToWide(UINT codePage, DWORD flags, const char* text, size_t size, std::u16string& out) {
  out.clear();
  if (size == 0) return true;
  const int length = static_cast<int>(size);
  const int units = ::MultiByteToWideChar(codePage, flags, text, length, nullptr, 0);
  if (units <= 0) return false;
  out.resize(static_cast<size_t>(units));
  return ::MultiByteToWideChar(codePage, flags, text, length, reinterpret_cast<wchar_t*>(&out[0]), units) == units;
}

bool FromWide(UINT codePage, const char16_t* text, size_t units, std::string& out) {
  out.clear();
  if (units == 0) return true;
  const auto* wide = reinterpret_cast<const wchar_t*>(text);
  const int length = static_cast<int>(units);
  const int size = ::WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return false;
  out.resize(static_cast<size_t>(size));
  return ::WideCharToMultiByte(codePage, 0, wide, length, &out[0], size, nullptr, nullptr) == size;
}

std::u16string Utf16(const std::string& bytes, bool bigEndian) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    out[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  return out;
}

// The index of the first unit that is half of a surrogate pair without its
// other half, or the text's size.
size_t FirstUnpairedSurrogate(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u < 0xD800 || u > 0xDFFF) continue;
    if (u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    return i;
  }
  return text.size();
}

// The code page of a charset name as a conversion names it: a known name, or
// "CP" and a number.
UINT CodePageOfName(const std::string& name) {
  const std::string key = NormalisedCharset(name);
  // A GB18030 locale runs with the ANSI code page 936, which is GBK, but
  // text named GB18030 is GB18030: the system has it as code page 54936.
  // Where it has not (Wine), its GBK part is what can be read.
  if (key == "gb18030") return ::IsValidCodePage(54936) ? 54936 : 936;
  if (UINT cp = CodePageOfCharset(name)) return cp;
  // Code pages are numbers below 65536; a longer number names none.
  if (key.size() < 3 || key.size() > 7 || key.compare(0, 2, "cp") != 0) return 0;
  UINT cp = 0;
  for (size_t i = 2; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return 0;
    cp = cp * 10 + static_cast<UINT>(key[i] - '0');
  }
  return cp < 65536 ? cp : 0;
}

}  // namespace

std::string CodePageName(UINT codePage) {
  if (codePage == CP_ACP) codePage = ::GetACP();
  return CharsetNameOfCodePage(codePage);
}

bool ConvertCharset(const std::string& from, const std::string& to, const std::string& in, std::string& out,
                    std::size_t* failedAt) {
  out.clear();
  const std::string source = NormalisedCharset(from);
  const UINT target = CodePageOfName(to);
  std::u16string wide;
  bool ok;
  size_t invalidAt = 0;
  if (source == "utf16le" || source == "utf16be") {
    wide = Utf16(in, source == "utf16be");
    // The system's converter turns an unpaired surrogate into U+FFFD without
    // a word: it is found here.
    invalidAt = FirstUnpairedSurrogate(wide) * 2;
    ok = in.size() % 2 == 0 && invalidAt == wide.size() * 2;
    if (in.size() % 2 != 0 && invalidAt == wide.size() * 2) invalidAt = in.size() - 1;
  } else {
    const UINT cp = CodePageOfName(from);
    if (cp == 0 || !::IsValidCodePage(cp)) {
      if (failedAt != nullptr) *failedAt = SIZE_MAX;
      return false;
    }
    ok = ToWide(cp, MB_ERR_INVALID_CHARS, in.data(), in.size(), wide);
  }
  if (target == 0 || (target != CP_UTF8 && !::IsValidCodePage(target))) {
    if (failedAt != nullptr) *failedAt = SIZE_MAX;
    return false;
  }
  if (!ok) {
    // The system's converter does not say where it stopped in a code page.
    if (failedAt != nullptr) *failedAt = invalidAt;
    return false;
  }
  return FromWide(target, wide.data(), wide.size(), out);
}

std::u16string AnsiToWide(const std::string& text) {
  std::u16string out;
  return ToWide(CP_ACP, 0, text.data(), text.size(), out) ? out : std::u16string();
}

std::string WideToAnsi(const std::u16string& text) {
  std::string out;
  return FromWide(CP_ACP, text.data(), text.size(), out) ? out : std::string();
}

std::u16string Utf8ToWide(const std::string& text) {
  std::u16string out;
  return ToWide(CP_UTF8, 0, text.data(), text.size(), out) ? out : std::u16string();
}

std::string WideToUtf8(const std::u16string& text) {
  std::string out;
  return FromWide(CP_UTF8, text.data(), text.size(), out) ? out : std::string();
}

}  // namespace platform
