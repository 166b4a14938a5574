#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Files.h"
#include "platform/api/WinBase.h"
#include "platform/text/CodePage.h"
#include "platform/testing/TestSwitches.h"

namespace platform {
namespace {

std::atomic<bool> creationFails{false};

struct Failure {
  std::int32_t code = 0;
  std::string reason;
  long long offset = -1;  // in the UTF-8 text; -1 when the failure has no place
};

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsUtf8Name(const std::string& encoding) {
  std::string e = Lower(encoding);
  return e == "utf-8" || e == "utf8";
}

// The encoding named by the XML declaration, or empty.
std::string DeclaredEncoding(const std::string& bytes) {
  if (bytes.compare(0, 5, "<?xml") != 0 || bytes.size() < 6 || !std::isspace(static_cast<unsigned char>(bytes[5]))) {
    return {};
  }
  const size_t end = bytes.find("?>");
  if (end == std::string::npos) return {};
  const std::string decl = bytes.substr(0, end);
  size_t at = decl.find("encoding");
  if (at == std::string::npos) return {};
  at += 8;
  while (at < decl.size() && std::isspace(static_cast<unsigned char>(decl[at]))) ++at;
  if (at >= decl.size() || decl[at] != '=') return {};
  ++at;
  while (at < decl.size() && std::isspace(static_cast<unsigned char>(decl[at]))) ++at;
  if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return {};
  const char quote = decl[at++];
  const size_t close = decl.find(quote, at);
  if (close == std::string::npos) return {};
  return decl.substr(at, close - at);
}

// Brings the file's bytes to UTF-8, by byte-order mark first, then by the
// encoding the declaration names.
bool ToUtf8(std::string& bytes, Failure& failure) {
  auto convert = [&](const std::string& from, size_t skip) {
    std::string out;
    size_t at = 0;
    if (ConvertCharset(from, "UTF-8", bytes.substr(skip), out, &at)) {
      bytes.swap(out);
      return true;
    }
    if (at == SIZE_MAX) {
      failure = {XmlParseError::kUnsupportedEncoding, "encoding '" + from + "' is not supported", -1};
    } else {
      failure = {XmlParseError::kInvalidCharacter, "invalid byte sequence for encoding " + from, -1};
    }
    return false;
  };
  auto starts = [&](const char* prefix, size_t n) { return bytes.size() >= n && std::memcmp(bytes.data(), prefix, n) == 0; };
  if (starts("\xEF\xBB\xBF", 3)) {
    bytes.erase(0, 3);
    return true;
  }
  if (starts("\xFF\xFE", 2)) return convert("UTF-16LE", 2);
  if (starts("\xFE\xFF", 2)) return convert("UTF-16BE", 2);
  if (starts("<\0?\0", 4)) return convert("UTF-16LE", 0);
  if (starts("\0<\0?", 4)) return convert("UTF-16BE", 0);
  const std::string declared = DeclaredEncoding(bytes);
  if (declared.empty() || IsUtf8Name(declared)) return true;
  return convert(declared, 0);
}

// Offset of the first byte that is not part of a well-formed UTF-8 sequence
// of a character XML allows, or npos.
size_t FirstInvalidCharacter(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return i;
      ++i;
      continue;
    }
    size_t length;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      cp = c & 0x07;
    } else {
      return i;
    }
    if (i + length > n) return i;
    for (size_t k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000) || cp == 0xFFFE || cp == 0xFFFF) return i;
    i += length;
  }
  return std::string::npos;
}

bool IsXmlCharacter(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

struct Break {
  size_t at;
  std::int32_t code;
  const char* reason;
};

// What is wrong with the reference that text[at] == '&' begins, if anything.
// A well-formed one is a character reference to a character XML allows, or
// one of the five entities XML predefines: a document type, the only place
// that could declare others, is refused. The parser passes every other '&'
// through as text, so "&nope;", "Save & close" and "&#65 " would be read as
// written from a document that is not XML.
bool BadReference(const std::string& text, size_t at, Break& found) {
  const size_t n = text.size();
  auto is = [&](const char* s) { return text.compare(at + 1, std::strlen(s), s) == 0; };
  if (is("lt;") || is("gt;") || is("amp;") || is("apos;") || is("quot;")) return false;
  if (!is("#")) {
    found = {at, XmlParseError::kSyntax, "'&' begins no reference to an entity XML defines"};
    return true;
  }
  size_t k = at + 2;
  const bool hex = k < n && text[k] == 'x';
  if (hex) ++k;
  std::uint32_t cp = 0;
  size_t digits = 0;
  for (; k < n && text[k] != ';'; ++k, ++digits) {
    const char c = text[k];
    std::uint32_t d;
    if (c >= '0' && c <= '9') {
      d = static_cast<std::uint32_t>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      d = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      d = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    cp = cp > 0x10FFFF ? cp : cp * (hex ? 16 : 10) + d;  // past Unicode it stays past it
  }
  if (k >= n || text[k] != ';' || digits == 0) {
    found = {at, XmlParseError::kSyntax, "a character reference is not complete"};
    return true;
  }
  if (IsXmlCharacter(cp)) return false;
  found = {at, XmlParseError::kInvalidCharacter, "a character reference names no XML character"};
  return true;
}

// The first place where the text breaks a rule of XML that the parser lets
// through: an '&' that begins no well-formed reference, a character reference
// to no XML character, an attribute given twice in one element, '<' in an
// attribute value, "]]>" in text, "--" in a comment, an XML declaration
// anywhere but at the start. Markup the parser refuses anyway
// (unclosed tags, document types) is left to it.
bool FindBreak(const std::string& t, Break& found) {
  const size_t n = t.size();
  auto at = [&](size_t i, const char* s) { return t.compare(i, std::strlen(s), s) == 0; };
  auto space = [&](size_t i) { return t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n'; };
  size_t i = 0;
  while (i < n) {
    if (t[i] != '<') {
      if (t[i] == '&' && BadReference(t, i, found)) return true;
      if (t[i] == ']' && at(i, "]]>")) {
        found = {i, XmlParseError::kSyntax, "']]>' is not allowed in text"};
        return true;
      }
      ++i;
      continue;
    }
    if (at(i, "<!--") || at(i, "<![CDATA[") || at(i, "<?")) {
      const char* open = at(i, "<!--") ? "<!--" : (at(i, "<?") ? "<?" : "<![CDATA[");
      const char* close = at(i, "<!--") ? "-->" : (at(i, "<?") ? "?>" : "]]>");
      if (at(i, "<?")) {
        size_t k = i + 2;
        while (k < n && !space(k) && t[k] != '?') ++k;
        const std::string target = Lower(t.substr(i + 2, k - i - 2));
        if (target == "xml" && (i != 0 || t.compare(i + 2, 3, "xml") != 0)) {
          found = {i, XmlParseError::kSyntax, "the XML declaration is allowed only at the start of the document"};
          return true;
        }
      }
      // The close is looked for after the whole opening: "<!-->" opens a
      // comment and does not end one.
      const size_t end = t.find(close, i + std::strlen(open));
      if (end == std::string::npos) return false;
      // A comment holds no "--" of its own, nor ends in "--->".
      if (at(i, "<!--") && t.find("--", i + 4) < end) {
        found = {t.find("--", i + 4), XmlParseError::kSyntax, "'--' is not allowed in a comment"};
        return true;
      }
      i = end + std::strlen(close);
      continue;
    }
    if (at(i, "<!")) return false;  // a document type, refused whole
    if (at(i, "</")) {
      // An end tag holds no attributes: the scan goes on after it.
      const size_t end = t.find('>', i + 2);
      if (end == std::string::npos) return false;
      i = end + 1;
      continue;
    }
    // A tag: its name, then its attributes up to the closing '>'.
    size_t k = i + 1;
    while (k < n && !space(k) && t[k] != '>' && t[k] != '/') ++k;
    std::vector<std::string_view> names;
    for (;;) {
      while (k < n && (space(k) || t[k] == '/')) ++k;
      if (k >= n) return false;
      if (t[k] == '>') break;
      const size_t name = k;
      while (k < n && !space(k) && t[k] != '=' && t[k] != '>' && t[k] != '/') ++k;
      const std::string_view attribute(t.data() + name, k - name);
      if (attribute.empty()) return false;
      for (std::string_view seen : names) {
        if (seen == attribute) {
          found = {name, XmlParseError::kSyntax, "an attribute is given twice in one element"};
          return true;
        }
      }
      names.push_back(attribute);
      while (k < n && space(k)) ++k;
      if (k >= n || t[k] != '=') return false;
      ++k;
      while (k < n && space(k)) ++k;
      if (k >= n || (t[k] != '"' && t[k] != '\'')) return false;
      const char quote = t[k++];
      for (; k < n && t[k] != quote; ++k) {
        if (t[k] == '<') {
          found = {k, XmlParseError::kSyntax, "'<' is not allowed in an attribute value"};
          return true;
        }
        if (t[k] == '&' && BadReference(t, k, found)) return true;
      }
      if (k >= n) return false;
      ++k;
    }
    i = k + 1;
  }
  return false;
}

void Position(const std::string& text, long long offset, XmlParseError& error) {
  if (offset < 0) return;
  const size_t end = std::min(static_cast<size_t>(offset), text.size());
  std::int32_t line = 1;
  std::int32_t column = 1;
  for (size_t i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  error.line = line;
  error.linePos = column;
  error.filePos = offset;
}

std::int32_t CodeOf(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_file_not_found: return XmlParseError::kFileNotFound;
    case pugi::status_io_error:
    case pugi::status_out_of_memory:
    case pugi::status_internal_error: return XmlParseError::kUnreadable;
    case pugi::status_no_document_element: return XmlParseError::kNoRootElement;
    default: return XmlParseError::kSyntax;
  }
}

// As a fragment so that text outside the root is kept and can be refused;
// the document type is kept as a node so that it can be refused too. White
// space between parts of a text belongs to the text.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment | pugi::parse_ws_pcdata;

}  // namespace

struct XmlDocument::Impl {
  pugi::xml_document doc;
  XmlParseError error;

  void Fail(const Failure& failure, const std::string& text) {
    doc.reset();
    error = XmlParseError{};
    error.errorCode = failure.code;
    Position(text, failure.offset, error);
    std::string reason = failure.reason;
    if (error.line > 0) {
      char where[64];
      std::snprintf(where, sizeof where, " at line %d, column %d", error.line, error.linePos);
      reason += where;
    }
    error.reason = Utf8ToWide(reason);
  }
};

XmlDocument::XmlDocument() : impl_(new Impl) {}
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::Create() {
  if (creationFails.load(std::memory_order_relaxed)) return nullptr;
  return std::unique_ptr<XmlDocument>(new XmlDocument);
}

void SetXmlDocumentCreationFails(bool fail) { creationFails.store(fail, std::memory_order_relaxed); }

const XmlParseError& XmlDocument::ParseError() const { return impl_->error; }

XmlElement XmlDocument::DocumentElement() const {
  for (pugi::xml_node n = impl_->doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) return XmlElement(n.internal_object());
  }
  return {};
}

bool XmlDocument::Load(const std::u16string& path) {
#if defined(_WIN32)
  // The Windows file services are the system's ANSI calls, which read a
  // name in the ANSI code page.
  const std::string name = WideToAnsi(path);
#else
  // Linux keeps file names in UTF-8.
  const std::string name = WideToUtf8(path);
#endif
  std::string bytes;
  if (name.empty() || !ReadFileBytes(name, bytes)) {
    const bool exists = !name.empty() && GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    impl_->Fail(exists ? Failure{XmlParseError::kUnreadable, "the file cannot be read", -1}
                       : Failure{XmlParseError::kFileNotFound, "the file cannot be found", -1},
                {});
    return false;
  }
  return LoadText(std::move(bytes));
}

bool XmlDocument::LoadBytes(const std::string& bytes) { return LoadText(bytes); }

bool XmlDocument::LoadText(std::string text) {
  Failure failure;
  if (!ToUtf8(text, failure)) {
    impl_->Fail(failure, text);
    return false;
  }
  if (size_t bad = FirstInvalidCharacter(text); bad != std::string::npos) {
    impl_->Fail({XmlParseError::kInvalidCharacter, "invalid character", static_cast<long long>(bad)}, text);
    return false;
  }
  if (Break found{}; FindBreak(text, found)) {
    // The scan goes past markup the parser refuses (an end tag of another
    // element): a break the parser finds earlier is the one reported.
    pugi::xml_document earlier;
    const pugi::xml_parse_result parsed = earlier.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed && parsed.offset >= 0 && static_cast<size_t>(parsed.offset) < found.at) {
      impl_->Fail({CodeOf(parsed.status), parsed.description(), static_cast<long long>(parsed.offset)}, text);
      return false;
    }
    impl_->Fail({found.code, found.reason, static_cast<long long>(found.at)}, text);
    return false;
  }
  pugi::xml_parse_result result = impl_->doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  if (!result) {
    impl_->Fail({CodeOf(result.status), result.description(), static_cast<long long>(result.offset)}, text);
    return false;
  }
  int roots = 0;
  for (pugi::xml_node n = impl_->doc.first_child(); n; n = n.next_sibling()) {
    switch (n.type()) {
      case pugi::node_doctype: {
        size_t at = text.find("<!DOCTYPE");
        impl_->Fail({XmlParseError::kDtdProhibited, "document type declarations are not allowed",
                     at == std::string::npos ? -1 : static_cast<long long>(at)},
                    text);
        return false;
      }
      case pugi::node_pcdata:
      case pugi::node_cdata:
        if (std::strspn(n.value(), " \t\r\n") == std::strlen(n.value())) break;
        impl_->Fail({XmlParseError::kTextOutsideRoot, "text outside the root element", n.offset_debug()}, text);
        return false;
      case pugi::node_element:
        if (++roots > 1) {
          impl_->Fail({XmlParseError::kSyntax, "only one root element is allowed", n.offset_debug()}, text);
          return false;
        }
        break;
      default:
        break;
    }
  }
  if (roots == 0) {
    impl_->Fail({XmlParseError::kNoRootElement, "the document has no root element", -1}, text);
    return false;
  }
  impl_->error = XmlParseError{};
  return true;
}

}  // namespace platform
