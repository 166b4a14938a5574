#include "settings/JsonExport.h"

#include <json/json.h>

#include <charconv>
#include <cstring>
#include <utility>

#include "settings/SettingStore.h"
#include "settings/SettingsFile.h"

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
    out.append(run, p);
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
  out.append(run, end);
  out += '"';
}

template <typename Integer>
void AppendNumber(Integer v, std::string& out) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, v);
  out.append(digits, result.ptr);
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
      for (auto it = value.begin(); it != value.end(); ++it) {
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
      for (auto it = value.begin(); it != value.end(); ++it) {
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

std::string JsonExport::Compact(const Json::Value& root) {
  std::string out;
  out.reserve(4096);
  AppendValue(root, out);
  out += '\n';
  return out;
}

// Member names the tree refers to rather than copies, one per member.
const Json::StaticString kCamList("camList"), kColor("color"), kEnable("enable"), kIndex("index"),
    kSetCount("setCount"), kSetList("setList"), kModule("module"), kMsg("msg"), kPin("pin"), kRect("rect"),
    kType("type");

std::string JsonExport::Document(const SettingStore& store) {
  Json::Value root(Json::objectValue);
  Json::Value camList(Json::arrayValue);
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    const CameraSetting& camera = store.cameras[i];
    if (!camera.HasCopyableSets()) continue;
    Json::Value setList(Json::arrayValue);
    for (int j = 0; j < camera.setCount; ++j) {
      const RZ_Set& set = camera.setList[j];
      Json::Value item(Json::objectValue);
      item[kRect] = SettingsFile::FormatRect(set.rect);
      item[kMsg] = Json::Value(set.msg, set.msg + strnlen(set.msg, sizeof set.msg));
      item[kType] = set.type;
      item[kModule] = set.module;
      item[kPin] = set.pin;
      setList.append(std::move(item));
    }
    Json::Value entry(Json::objectValue);
    entry[kIndex] = i;
    entry[kEnable] = camera.enable;
    entry[kColor] = static_cast<Json::Int>(camera.color);
    entry[kSetCount] = camera.setCount;
    entry[kSetList] = std::move(setList);
    camList.append(std::move(entry));
  }
  root[kCamList] = std::move(camList);
  return Compact(root);
}
