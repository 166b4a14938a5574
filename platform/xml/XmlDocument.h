#pragma once
// An XML DOM document: loads a file synchronously, tells why it did not load,
// and gives the root element. Loading is local and self-contained: a document
// type declaration is refused (so no entity is defined, let alone fetched
// from another file or the network), the text must be well-formed in its
// declared encoding (UTF-8 unless a byte-order mark or the XML declaration
// says otherwise) and hold exactly one root element. Nesting depth costs
// nothing but memory: neither the parser nor any query here recurses.
#include <memory>
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/xml/XmlElement.h"
#include "platform/xml/XmlParseError.h"

namespace platform {

class PLATFORM_API XmlDocument {
 public:
  // A new, empty document; null when the document class cannot be created.
  static std::unique_ptr<XmlDocument> Create();

  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Replaces the content with the file at path (a file name, UTF-16). True
  // when it loaded; otherwise the document is empty and ParseError() says why.
  bool Load(const std::u16string& path);
  // The same for bytes already in memory.
  bool LoadBytes(const std::string& bytes);

  const XmlParseError& ParseError() const;
  XmlElement DocumentElement() const;

 private:
  XmlDocument();
  bool LoadText(std::string text);  // takes the bytes over: a language file may be large
  struct Impl;
  std::unique_ptr<Impl> impl_;
};


}  // namespace platform
