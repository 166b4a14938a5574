#pragma once
// An element of an XmlDocument: a small handle, safe to use when empty (every
// query on an empty handle finds nothing). It stays valid while its document
// lives and is not loaded again.
#include <string>

#include "platform/api/PlatformApi.h"

namespace platform {

enum class XmlSelect {
  Found,
  Absent,
  BadName,  // the name is no element name, so the query itself fails
};

class PLATFORM_API XmlElement {
 public:
  XmlElement() = default;

  bool empty() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }

  std::u16string Name() const;

  // The first child element called name. An XML name without a namespace
  // prefix is expected: a name with ':' or any character a name cannot hold
  // ("", "A B", "a/b") gives BadName and an empty out.
  XmlSelect SelectChild(const std::u16string& name, XmlElement* out) const;

  // Element children in document order.
  XmlElement FirstChildElement() const;
  XmlElement NextSiblingElement() const;

  // All character data below the element in document order, CDATA included,
  // with white space at both ends removed.
  std::u16string Text() const;

  static bool IsElementName(const std::u16string& name);

 private:
  friend class XmlDocument;
  explicit XmlElement(void* node) : node_(node) {}
  void* node_ = nullptr;  // the parser's node record
};

}  // namespace platform
