#include "settings/JsonExport.h"

#include <json/json.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "settings/SettingStore.h"

namespace {

// Strings as jsoncpp quotes them when it emits UTF-8 as it is: the usual
// two-character escapes, \u00XX for the other control characters, every
// other byte unchanged. (The plain compact writer would decode messages as
// UTF-8 and escape them, which mangles texts stored in an ANSI code page.)
void AppendQuoted(const char* begin, const char* end, std::string& out) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  const char* run = begin;  // bytes written as they are go out in one piece
  for (const char* p = begin; p != end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(run, static_cast<size_t>(p - run));
    run = p + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(run, static_cast<size_t>(end - run));
  out += '"';
}

template <typename Integer>
void AppendNumber(Integer v, std::string& out) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, v);
  out.append(digits, static_cast<size_t>(result.ptr - digits));
}

// jsoncpp's compact form, written in one pass: no white space, members in
// the tree's (byte) order. Its own stream writer gives the same text but
// re-serialises nested arrays to measure them, several times slower here.
void AppendValue(const Json::Value& value, std::string& out) {
  switch (value.type()) {
    case Json::nullValue: out += "null"; break;
    case Json::intValue: AppendNumber(static_cast<long long>(value.asLargestInt()), out); break;
    case Json::uintValue: AppendNumber(static_cast<unsigned long long>(value.asLargestUInt()), out); break;
    case Json::realValue: out += Json::valueToString(value.asDouble()); break;
    case Json::booleanValue: out += value.asBool() ? "true" : "false"; break;
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      value.getString(&begin, &end);
      AppendQuoted(begin, end, out);
      break;
    }
    case Json::arrayValue: {
      // Iterated, not indexed: an index is a search in jsoncpp's arrays.
      out += '[';
      bool first = true;
      for (auto it = value.begin(), end = value.end(); it != end; ++it) {
        if (!first) out += ',';
        first = false;
        AppendValue(*it, out);
      }
      out += ']';
      break;
    }
    case Json::objectValue: {
      out += '{';
      bool first = true;
      for (auto it = value.begin(), last = value.end(); it != last; ++it) {
        if (!first) out += ',';
        first = false;
        const char* end = nullptr;
        const char* begin = it.memberName(&end);
        AppendQuoted(begin, end, out);
        out += ':';
        AppendValue(*it, out);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

std::string JsonExport::Compact(const Json::Value& root, size_t sizeHint) {
  std::string out;
  out.reserve(sizeHint);
  AppendValue(root, out);
  out += '\n';
  return out;
}

// Member names the tree refers to rather than copies, one per member.
const Json::StaticString kCamList("camList"), kColor("color"), kEnable("enable"), kIndex("index"),
    kSetCount("setCount"), kSetList("setList"), kModule("module"), kMsg("msg"), kPin("pin"), kRect("rect"),
    kType("type");

namespace {

// "%d,%d,%d,%d" of left, top, right, bottom, zero-terminated, at out.
// Returns the end of the text, past its zero.
char* FormatRectAt(const RZ_SetRect& rect, char* out) {
  const std::int32_t fields[4] = {rect.left, rect.top, rect.right, rect.bottom};
  for (int f = 0; f < 4; ++f) {
    if (f > 0) *out++ = ',';
    out = std::to_chars(out, out + 11, fields[f]).ptr;
  }
  *out++ = '\0';
  return out;
}

// Room for one set's texts: a rectangle of four 11-character numbers, three
// commas and a zero, and a message of at most 32 bytes and a zero.
constexpr size_t kSetTextBytes = 4 * 11 + 3 + 1 + sizeof(RZ_Set::msg) + 1;

}  // namespace

std::string JsonExport::Document(const SettingStore& store) {
  // The rectangle and message texts are written once into one block, and
  // the tree's strings refer to them instead of each holding a copy of its
  // own: two allocations a set fewer, and as many fewer releases. The block
  // is made before the tree, so it is released after it.
  size_t sets = 0;
  int cameras = 0;
  for (const CameraSetting& camera : store.cameras) {
    if (!camera.HasCopyableSets()) continue;
    sets += static_cast<size_t>(camera.setCount);
    ++cameras;
  }
  std::unique_ptr<char[]> texts(new char[sets * kSetTextBytes + 1]);
  char* next = texts.get();

  Json::Value root(Json::objectValue);
  Json::Value& camList = root[kCamList] = Json::Value(Json::arrayValue);
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    const CameraSetting& camera = store.cameras[i];
    if (!camera.HasCopyableSets()) continue;
    Json::Value& entry = camList.append(Json::Value(Json::objectValue));
    entry[kColor] = static_cast<Json::Int>(camera.color);
    entry[kEnable] = camera.enable;
    entry[kIndex] = i;
    entry[kSetCount] = camera.setCount;
    Json::Value& setList = entry[kSetList] = Json::Value(Json::arrayValue);
    for (int j = 0; j < camera.setCount; ++j) {
      const RZ_Set& set = camera.setList[j];
      Json::Value& item = setList.append(Json::Value(Json::objectValue));
      // Members in their order in the text, so each insertion is at the end.
      item[kModule] = set.module;
      const size_t msgLength = strnlen(set.msg, sizeof set.msg);
      std::memcpy(next, set.msg, msgLength);
      next[msgLength] = '\0';
      item[kMsg] = Json::StaticString(next);
      next += msgLength + 1;
      item[kPin] = set.pin;
      item[kRect] = Json::StaticString(next);
      next = FormatRectAt(set.rect, next);
      item[kType] = set.type;
    }
  }
  // The text's size within a few bytes a set, unless messages need escapes:
  // its buffer is not grown and copied as it is written.
  const size_t textBytes = static_cast<size_t>(next - texts.get());
  return Compact(root, 64 + static_cast<size_t>(cameras) * 112 + sets * 80 + textBytes);
}
