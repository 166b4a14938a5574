#include "platform/text/CodePage.h"
#include "platform/text/CharsetNames.h"
#include "platform/testing/TestSwitches.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr DWORD MB_ERR_INVALID_CHARS = 0x08;
constexpr char kWideName[] = "UTF-16LE";  // WCHAR in memory on the little-endian targets we build for

std::atomic<UINT> ansiOverride{0};

UINT LocaleCodePage() {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') continue;
    std::string locale = value;
    auto dot = locale.find('.');
    if (dot == std::string::npos) return CP_UTF8;
    std::string charset = locale.substr(dot + 1);
    charset = charset.substr(0, charset.find('@'));
    UINT cp = CodePageOfCharset(charset);
    return cp != 0 ? cp : CP_UTF8;
  }
  return CP_UTF8;
}

UINT Resolve(UINT codePage) { return codePage == CP_ACP ? GetACP() : codePage; }

// Code pages in which the bytes 0 to 0x7F are ASCII and nothing else: for
// plain ASCII text (every key, most names) conversion is a copy.
bool AsciiCompatible(UINT cp) {
  return cp == CP_UTF8 || (cp >= 1250 && cp <= 1258) || cp == 874 || cp == 932 || cp == 936 || cp == 949 ||
         cp == 950 || (cp >= 28591 && cp <= 28605) || cp == 20127 || cp == 20866 || cp == 21866 || cp == 20932;
}

template <typename Char>
bool AllAscii(const Char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (static_cast<std::uint32_t>(text[i]) >= 0x80) return false;
  }
  return true;
}

// Converts with iconv, replacing what cannot be converted instead of
// stopping. invalid(in, left) returns how many input bytes to skip and
// appends the replacement; it returns 0 to make the whole conversion fail.
template <typename OnInvalid>
bool Run(const char* from, const char* to, const char* data, size_t size, std::string& out, OnInvalid invalid) {
  out.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // Closed on every way out, an allocation that fails in the loop included.
  struct Closer {
    iconv_t cd;
    ~Closer() { iconv_close(cd); }
  } closer{cd};
  std::string chunk(std::min<size_t>(4 * size + 16, 1 << 16), '\0');
  char* in = const_cast<char*>(data);
  size_t inLeft = size;
  bool ok = true;
  while (true) {
    char* dst = &chunk[0];
    size_t dstLeft = chunk.size();
    if (inLeft == 0) {  // shift back to the initial state where the code page has states
      iconv(cd, nullptr, nullptr, &dst, &dstLeft);
      out.append(chunk.data(), chunk.size() - dstLeft);
      break;
    }
    size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(chunk.data(), chunk.size() - dstLeft);
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno != EILSEQ && errno != EINVAL) {
      ok = false;
      break;
    }
    size_t skip = invalid(in, inLeft, out);
    if (skip == 0) {
      ok = false;
      break;
    }
    skip = std::min(skip, inLeft);
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a stateful code page restarts in its initial state
  }
  return ok;
}

size_t InputLength(const char* source, int length) {
  return length < 0 ? std::strlen(source) + 1 : static_cast<size_t>(length);
}

size_t WideLength(const WCHAR* source, int length) {
  if (length >= 0) return static_cast<size_t>(length);
  size_t n = 0;
  while (source[n] != 0) ++n;
  return n + 1;
}

}  // namespace

UINT GetACP() {
  UINT forced = ansiOverride.load(std::memory_order_relaxed);
  return forced != 0 ? forced : LocaleCodePage();
}

void SetAnsiCodePageOverride(UINT codePage) { ansiOverride.store(codePage, std::memory_order_relaxed); }

std::string CodePageName(UINT codePage) {
  codePage = Resolve(codePage);
  return CharsetNameOfCodePage(codePage);
}

namespace {

// A charset name that stands for a code page is converted as that code page,
// as the Windows converters do: iconv's "GB2312" refuses the GBK characters
// of code page 936, its "SHIFT_JIS" turns the backslash and tilde of 932 into
// the yen sign and the overline, and its "EUC-KR" passes the further Hangul
// of 949 through as control characters. A name for a charset larger than its
// code page keeps its own converter: GB18030 (which Windows converts by code
// page 54936) and Big5-HKSCS.
std::string ConverterName(const std::string& charset) {
  const std::string key = NormalisedCharset(charset);
  if (key == "gb18030" || key == "big5hkscs") return charset;
  const UINT cp = CodePageOfCharset(charset);
  return cp != 0 ? CharsetNameOfCodePage(cp) : charset;
}

}  // namespace

bool ConvertCharset(const std::string& from, const std::string& to, const std::string& in, std::string& out,
                    std::size_t* failedAt) {
  size_t at = SIZE_MAX;
  const char* start = in.data();
  auto stop = [&](const char* where, size_t, std::string&) -> size_t {
    at = static_cast<size_t>(where - start);
    return 0;
  };
  bool ok = Run(ConverterName(from).c_str(), ConverterName(to).c_str(), in.data(), in.size(), out, stop);
  if (!ok && failedAt != nullptr) *failedAt = at;
  return ok;
}

namespace {

bool ToWideText(UINT codePage, const char* source, size_t length, bool strict, std::u16string& out) {
  out.clear();
  if (AsciiCompatible(Resolve(codePage)) && AllAscii(source, length)) {
    out.assign(source, source + length);
    return true;
  }
  std::string bytes;
  auto replace = [strict](const char*, size_t, std::string& o) -> size_t {
    if (strict) return 0;
    o.append("\xFD\xFF", 2);  // U+FFFD, little-endian
    return 1;
  };
  if (!Run(CodePageName(codePage).c_str(), kWideName, source, length, bytes, replace)) return false;
  out.resize(bytes.size() / 2);
  if (!out.empty()) std::memcpy(&out[0], bytes.data(), out.size() * 2);
  return true;
}

bool FromWideText(UINT codePage, const WCHAR* source, size_t units, const std::string& fallback, bool* used,
                  std::string& out) {
  out.clear();
  *used = false;
  if (AsciiCompatible(Resolve(codePage)) && AllAscii(source, units)) {
    out.assign(source, source + units);
    return true;
  }
  auto replace = [&](const char* in, size_t left, std::string& o) -> size_t {
    o += fallback;
    *used = true;
    // An unmappable pair of surrogates is one character and one replacement.
    if (left >= 4) {
      unsigned hi = static_cast<unsigned char>(in[0]) | static_cast<unsigned char>(in[1]) << 8;
      unsigned lo = static_cast<unsigned char>(in[2]) | static_cast<unsigned char>(in[3]) << 8;
      if (hi >= 0xD800 && hi < 0xDC00 && lo >= 0xDC00 && lo < 0xE000) return 4;
    }
    return 2;
  };
  return Run(kWideName, CodePageName(codePage).c_str(), reinterpret_cast<const char*>(source), units * 2, out,
             replace);
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength, WCHAR* out,
                        int outSize) {
  if (source == nullptr || sourceLength == 0 || outSize < 0) return 0;
  std::u16string text;
  if (!ToWideText(codePage, source, InputLength(source, sourceLength), (flags & MB_ERR_INVALID_CHARS) != 0, text)) {
    return 0;
  }
  const int units = static_cast<int>(text.size());
  if (outSize == 0) return units;
  if (out == nullptr || units > outSize) return 0;
  std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
  return units;
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* source, int sourceLength, char* out, int outSize,
                        const char* defaultChar, BOOL* usedDefaultChar) {
  if (usedDefaultChar != nullptr) *usedDefaultChar = FALSE;
  if (source == nullptr || sourceLength == 0 || outSize < 0) return 0;
  const std::string fallback = defaultChar != nullptr ? std::string(defaultChar, 1) : std::string("?");
  std::string bytes;
  bool used = false;
  if (!FromWideText(codePage, source, WideLength(source, sourceLength), fallback, &used, bytes)) return 0;
  if (usedDefaultChar != nullptr) *usedDefaultChar = used ? TRUE : FALSE;
  const int size = static_cast<int>(bytes.size());
  if (outSize == 0) return size;
  if (out == nullptr || size > outSize) return 0;
  std::memcpy(out, bytes.data(), bytes.size());
  return size;
}

namespace {

std::u16string ToWide(UINT codePage, const std::string& text) {
  std::u16string out;
  return ToWideText(codePage, text.data(), text.size(), false, out) ? out : std::u16string();
}

std::string FromWide(UINT codePage, const std::u16string& text) {
  std::string out;
  bool used = false;
  return FromWideText(codePage, text.data(), text.size(), "?", &used, out) ? out : std::string();
}

}  // namespace

std::u16string AnsiToWide(const std::string& text) { return ToWide(CP_ACP, text); }
std::string WideToAnsi(const std::u16string& text) { return FromWide(CP_ACP, text); }
std::u16string Utf8ToWide(const std::string& text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(const std::u16string& text) { return FromWide(CP_UTF8, text); }

}  // namespace platform
