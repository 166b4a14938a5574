#include "platform/xml/XmlElement.h"

#include <pugixml.hpp>

#include "platform/text/CodePage.h"

namespace platform {
namespace {

pugi::xml_node Node(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }

bool IsNameStart(char32_t c) {
  return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

pugi::xml_node NextElement(pugi::xml_node n) {
  while (n && n.type() != pugi::node_element) n = n.next_sibling();
  return n;
}

}  // namespace

std::u16string XmlElement::Name() const {
  if (node_ == nullptr) return {};
  return Utf8ToWide(Node(node_).name());
}

bool XmlElement::IsElementName(const std::u16string& name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char32_t c = name[i];
    if (c >= 0xD800 && c < 0xDC00) {
      if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] >= 0xE000) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c < 0xE000) {
      return false;
    }
    if (i == 0 ? !IsNameStart(c) : !IsNameChar(c)) return false;
  }
  return true;
}

XmlSelect XmlElement::SelectChild(const std::u16string& name, XmlElement* out) const {
  if (out != nullptr) *out = XmlElement();
  if (!IsElementName(name)) return XmlSelect::BadName;
  if (node_ == nullptr) return XmlSelect::Absent;
  pugi::xml_node child = Node(node_).child(WideToUtf8(name).c_str());
  if (!child) return XmlSelect::Absent;
  if (out != nullptr) *out = XmlElement(child.internal_object());
  return XmlSelect::Found;
}

XmlElement XmlElement::FirstChildElement() const {
  if (node_ == nullptr) return {};
  return XmlElement(NextElement(Node(node_).first_child()).internal_object());
}

XmlElement XmlElement::NextSiblingElement() const {
  if (node_ == nullptr) return {};
  return XmlElement(NextElement(Node(node_).next_sibling()).internal_object());
}

std::u16string XmlElement::Text() const {
  if (node_ == nullptr) return {};
  const pugi::xml_node top = Node(node_);
  std::string text;
  // Depth-first without recursion: a hostile file may nest very deeply.
  pugi::xml_node n = top.first_child();
  while (n) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != top && !n.next_sibling()) n = n.parent();
    if (n == top) break;
    n = n.next_sibling();
  }
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsXmlSpace(text[begin])) ++begin;
  while (end > begin && IsXmlSpace(text[end - 1])) --end;
  return Utf8ToWide(text.substr(begin, end - begin));
}

}  // namespace platform
