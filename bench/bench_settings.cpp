// Settings load and JSON export on a fully equipped file (128 cameras with 31
// sets each, about 20,000 keys), with their peers measured in the same run:
//   load   vs reading the same file's bytes and splitting its lines
//   export vs jsoncpp's compact FastWriter on the same tree of values
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/base/Files.h"
#include "settings/SettingStore.h"

namespace {

std::string FullFile(int cameras) {
  std::string ini;
  for (int c = 0; c < cameras; ++c) {
    ini += "[Camera" + std::to_string(c) + "]\r\nEnable=1\r\nColor=16776960\r\nSetCount=31\r\n";
    for (int j = 0; j < 31; ++j) {
      std::string k = "Set" + std::to_string(j);
      ini += k + "_Rect=" + std::to_string(j) + ",20,110,80\r\n" + k + "_Type=2\r\n" + k + "_Module=0\r\n" + k +
             "_Pin=" + std::to_string(j % 16) + "\r\n" + k + "_Msg=Message of set " + std::to_string(j) + "\r\n";
    }
  }
  return ini;
}

struct Folder {
  std::string path;
  explicit Folder(int cameras) {
    char pattern[] = "/tmp/rzbench.XXXXXX";
    path = mkdtemp(pattern);
    FILE* f = std::fopen((path + "/RZSetting.ini").c_str(), "wb");
    std::string ini = FullFile(cameras);
    std::fwrite(ini.data(), 1, ini.size(), f);
    std::fclose(f);
  }
  ~Folder() {
    std::remove((path + "/RZSetting.ini").c_str());
    std::remove(path.c_str());
  }
};

void BM_StoreLoad(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SettingStore store;
    store.AttachSetLists(SettingStore::kCameras);
    store.Load(folder.path);
    benchmark::DoNotOptimize(store.cameras[0].setCount);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StoreLoad)->RangeMultiplier(2)->Range(8, 128)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_PeerReadAndSplitLines(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string bytes;
    platform::ReadFileBytes(folder.path + "/RZSetting.ini", bytes);
    size_t lines = 0;
    for (size_t pos = 0; (pos = bytes.find('\n', pos)) != std::string::npos; ++pos) ++lines;
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_PeerReadAndSplitLines)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_GetSaveDataEx(benchmark::State& state) {
  Folder folder(128);
  theApp.dataFolder = folder.path;
  RZ_DATA data;
  std::string buffer;
  for (auto _ : state) {
    int length = 0;
    data.GetSaveDataEx(length, nullptr);
    buffer.resize(static_cast<size_t>(length));
    data.GetSaveDataEx(length, &buffer[0]);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_GetSaveDataEx)->Unit(benchmark::kMillisecond);

// The peer of the export's serialisation step alone.
void BM_PeerFastWriter(benchmark::State& state) {
  Folder folder(128);
  theApp.dataFolder = folder.path;
  int length = 0;
  RZ_DATA().GetSaveDataEx(length, nullptr);
  std::string text(static_cast<size_t>(length), '\0');
  RZ_DATA().GetSaveDataEx(length, &text[0]);
  Json::Value root;
  Json::Reader().parse(text, root);
  for (auto _ : state) benchmark::DoNotOptimize(Json::FastWriter().write(root));
}
BENCHMARK(BM_PeerFastWriter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
