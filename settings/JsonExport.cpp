#include "settings/JsonExport.h"

#include <json/json.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "settings/SettingStore.h"
#include "settings/SettingsFile.h"

namespace {

// Compact output with every byte above 0x7F written unchanged. The plain
// compact writer would decode messages as UTF-8 and escape them, which
// mangles texts stored in an ANSI code page.
std::string Compact(const Json::Value& root) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  builder["commentStyle"] = "None";
  std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  std::ostringstream out;
  writer->write(root, &out);
  out << '\n';
  return out.str();
}

}  // namespace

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
      setList.append(item);
    }
    Json::Value entry(Json::objectValue);
    entry["index"] = i;
    entry["enable"] = camera.enable;
    entry["color"] = static_cast<Json::Int>(camera.color);
    entry["setCount"] = camera.setCount;
    entry["setList"] = setList;
    camList.append(entry);
  }
  root["camList"] = camList;
  return Compact(root);
}
