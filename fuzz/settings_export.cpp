// Arbitrary bytes as the settings file, parsed in memory, loaded into a store
// and exported as JSON: the export must stay a document jsoncpp reads, end
// in a line feed, and list only cameras with 1 to 31 sets, each with all of
// them. (The export costs far more per input than the reading, so it has a
// target of its own.)
#include <json/json.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/profile/ProfileFile.h"
#include "settings/JsonExport.h"
#include "settings/SettingStore.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ProfileFile file;
  file.Parse(std::string(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<SettingsFile::Contents> contents = SettingsFile::Read(file);
  if (!contents) return 0;
  SettingStore store;
  store.AttachSetLists(SettingStore::kCameras);
  SettingsFile::Apply(*contents, store);

  const std::string text = JsonExport::Document(store);
  if (text.empty() || text.back() != '\n') std::abort();
  Json::Value root;
  Json::CharReaderBuilder builder;
  builder["allowSpecialFloats"] = false;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) std::abort();
  const Json::Value& cams = root["camList"];
  if (!cams.isArray()) std::abort();
  for (const Json::Value& cam : cams) {
    const int count = cam["setCount"].asInt();
    if (count < 1 || count > 31 || cam["setList"].size() != static_cast<unsigned>(count)) std::abort();
    if (!store.cameras[cam["index"].asInt()].HasCopyableSets()) std::abort();
  }
  return 0;
}
