// Arbitrary bytes as the settings file, through the store load and the JSON
// export. The export must stay a document jsoncpp reads, with at most 31 sets
// per camera, and every query must stay inside its buffers.
#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"

namespace {

std::string folder;

void WriteSettings(const uint8_t* data, size_t size) {
  std::string path = folder + "/RZSetting.ini";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void RemoveFolder() {
  std::remove((folder + "/RZSetting.ini").c_str());
  std::remove(folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/rzfuzz.XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  folder = pattern;
  theApp.dataFolder = folder;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteSettings(data, size);
  RZ_DATA query;

  int length = 0;
  if (!query.GetSaveDataEx(length, nullptr)) std::abort();
  std::vector<char> text(static_cast<size_t>(length) + 1, '\x5A');
  int given = length;
  if (!query.GetSaveDataEx(given, text.data()) || given != length || text.back() != '\x5A') std::abort();

  Json::Value root;
  Json::CharReaderBuilder builder;
  builder["allowSpecialFloats"] = false;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  if (!reader->parse(text.data(), text.data() + length, &root, &errors)) std::abort();
  if (text[static_cast<size_t>(length) - 1] != '\n') std::abort();
  const Json::Value& cams = root["camList"];
  if (!cams.isArray()) std::abort();
  for (const Json::Value& cam : cams) {
    int count = cam["setCount"].asInt();
    if (count < 1 || count > 31 || cam["setList"].size() != static_cast<unsigned>(count)) std::abort();
  }

  RZ_Set sets[33];
  std::memset(sets, 0x5A, sizeof sets);
  unsigned long color;
  int setCount;
  for (int camera : {0, 1, 127}) {
    if (!query.GetCamData(camera, color, setCount, sets)) std::abort();
    const auto* guard = reinterpret_cast<const unsigned char*>(&sets[31]);
    for (size_t i = 0; i < 2 * sizeof(RZ_Set); ++i) {
      if (guard[i] != 0x5A) std::abort();
    }
  }
  bool flags[128];
  query.GetCamSetStatus(flags, 128);
  query.GetCamEnableStatus(flags, 128);
  return 0;
}
