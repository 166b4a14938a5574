/*
 * Translates between charset spellings and Windows code page numbers. Looking up a spelling folds
 * it to a key and scans a table for an exact match. The way back uses a switch and a range instead
 * of the table, so a code page with several spellings comes back under one name.
 */
#include "platform/text/CharsetNames.h"

#include "platform/text/CodePage.h"

#include <cctype>

namespace platform {
namespace {

struct CharsetName {
  const char* name;  // lower case, without '-' and '_'
  UINT codePage;
};

// Keys must be in the folded form NormalisedCharset returns, or the exact comparison can't match
// them; "windows-1252" is therefore found as "cp1252".
constexpr CharsetName kCharsets[] = {
    {"utf8", 65001},      {"gbk", 936},         {"gb2312", 936},      {"gb18030", 936},  {"euccn", 936},
    {"cp936", 936},       {"big5", 950},        {"big5hkscs", 950},   {"cp950", 950},    {"sjis", 932},
    {"shiftjis", 932},    {"cp932", 932},       {"eucjp", 20932},     {"euckr", 949},    {"cp949", 949},
    {"tis620", 874},      {"cp874", 874},       {"iso88591", 28591},  {"iso88592", 28592},
    {"iso88595", 28595},  {"iso88596", 28596},  {"iso88597", 28597},  {"iso88598", 28598},
    {"iso88599", 28599},  {"iso885915", 28605}, {"koi8r", 20866},     {"koi8u", 21866},  {"cp1250", 1250},
    {"cp1251", 1251},     {"cp1252", 1252},     {"cp1253", 1253},     {"cp1254", 1254},  {"cp1255", 1255},
    {"cp1256", 1256},     {"cp1257", 1257},     {"cp1258", 1258},     {"ansix3.41968", 20127},
    {"usascii", 20127},
};

}  // namespace

std::string NormalisedCharset(const std::string& charset) {
  std::string out;
  for (char c : charset) {
    if (c == '-' || c == '_') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Runs after separators are gone: "Windows-1252" is "windows1252" here, and dropping its first 7
  // characters gives "cp1252".
  if (out.rfind("windows", 0) == 0) out = "cp" + out.substr(7);
  return out;
}

UINT CodePageOfCharset(const std::string& charset) {
  const std::string key = NormalisedCharset(charset);
  for (const CharsetName& c : kCharsets) {
    if (key == c.name) return c.codePage;
  }
  // Callers test for 0 as "unknown": LocaleCodePage then takes UTF-8, and ConverterName keeps the
  // spelling it was given.
  return 0;
}

std::string CharsetNameOfCodePage(UINT codePage) {
  switch (codePage) {
    case CP_UTF8: return "UTF-8";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 20932: return "EUC-JP";
    case 28605: return "ISO-8859-15";
    default: break;
  }
  // 28592 gives "ISO-8859-2".
  if (codePage >= 28591 && codePage <= 28599) return "ISO-8859-" + std::to_string(codePage - 28590);
  return "CP" + std::to_string(codePage);
}

}  // namespace platform
