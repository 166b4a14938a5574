#include "settings/JsonExport.h"

#include <json/json.h>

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
  for (const char* p = begin; p != end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// jsoncpp's compact form, written in one pass: no white space, members in
// the tree's (byte) order. Its own stream writer gives the same text but
// re-serialises nested arrays to measure them, several times slower here.
void AppendValue(const Json::Value& value, std::string& out) {
  switch (value.type()) {
    case Json::nullValue: out += "null"; break;
    case Json::intValue: out += std::to_string(value.asLargestInt()); break;
    case Json::uintValue: out += std::to_string(value.asLargestUInt()); break;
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
      out += '[';
      for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        if (i > 0) out += ',';
        AppendValue(value[i], out);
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
  AppendValue(root, out);
  out += '\n';
  return out;
}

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
      item["rect"] = SettingsFile::FormatRect(set.rect);
      item["msg"] = Json::Value(set.msg, set.msg + strnlen(set.msg, sizeof set.msg));
      item["type"] = set.type;
      item["module"] = set.module;
      item["pin"] = set.pin;
      setList.append(std::move(item));
    }
    Json::Value entry(Json::objectValue);
    entry["index"] = i;
    entry["enable"] = camera.enable;
    entry["color"] = static_cast<Json::Int>(camera.color);
    entry["setCount"] = camera.setCount;
    entry["setList"] = std::move(setList);
    camList.append(std::move(entry));
  }
  root["camList"] = std::move(camList);
  return Compact(root);
}
