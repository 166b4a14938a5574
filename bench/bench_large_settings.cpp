// A settings file of about 200 MB (the 128 cameras of a full installation,
// then camera sections the module never reads, until the size is reached),
// as a host's disk may hold after years of tools appending to it:
//   load         SettingStore::Load, with the peak of heap memory it takes
//                as a multiple of the file's size; also on a file of one
//                camera section that holds every key
//   queries      GetCamData, and GetSaveDataEx twice as a host calls it
//   reload lock  the time the view's reload holds the settings lock
//   peer         reading the file's bytes alone
// Heap memory is counted by this program's own operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/base/Files.h"
#include "settings/SettingStore.h"
#include "settings/SettingsFile.h"

namespace {

std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void Count(std::size_t n) {
  const std::size_t now = heapNow += n;
  std::size_t peak = heapPeak;
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// GCC takes the free below for a mismatch with new, and the size in front of
// a block for a read before it; both are this new's own block.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#pragma GCC diagnostic ignored "-Warray-bounds"

// Each block carries its size in front, so that delete can count it back.
void* operator new(std::size_t n) {
  auto* p = static_cast<std::size_t*>(std::malloc(n + sizeof(std::max_align_t)));
  if (p == nullptr) throw std::bad_alloc();
  *p = n;
  Count(n);
  return reinterpret_cast<char*>(p) + sizeof(std::max_align_t);
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(p) - sizeof(std::max_align_t));
  heapNow -= *block;
  std::free(block);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr std::size_t kFileBytes = 200u * 1000 * 1000;

std::string Camera(int c) {
  std::string ini = "[Camera" + std::to_string(c) + "]\r\nEnable=1\r\nColor=16776960\r\nSetCount=31\r\n";
  for (int j = 0; j < 31; ++j) {
    std::string k = "Set" + std::to_string(j);
    ini += k + "_Rect=" + std::to_string(j) + ",20,110,80\r\n" + k + "_Type=2\r\n" + k + "_Module=0\r\n" + k +
           "_Pin=" + std::to_string(j % 16) + "\r\n" + k + "_Msg=Message of set " + std::to_string(j) + "\r\n";
  }
  return ini;
}

// Two shapes: many camera sections (the module reads 128 of them), or one
// camera section holding every key, all of which its read indexes.
enum Shape { kManySections, kOneSection };

struct LargeFolder {
  std::string path;
  std::size_t bytes = 0;
  explicit LargeFolder(Shape shape) {
    char pattern[] = "/tmp/rzbench.XXXXXX";
    path = mkdtemp(pattern);
    FILE* f = std::fopen((path + "/RZSetting.ini").c_str(), "wb");
    if (shape == kOneSection) bytes += std::fprintf(f, "[Camera0]\r\nSetCount=31\r\n");
    for (int c = 0; bytes < kFileBytes; ++c) {
      const std::string part = shape == kManySections ? Camera(c) : "Key" + std::to_string(c) + "=value\r\n";
      std::fwrite(part.data(), 1, part.size(), f);
      bytes += part.size();
    }
    std::fclose(f);
  }
  ~LargeFolder() {
    std::remove((path + "/RZSetting.ini").c_str());
    std::remove(path.c_str());
  }
};

LargeFolder& Folder() {
  static LargeFolder folder(kManySections);
  return folder;
}

void ReportPeak(benchmark::State& state, const LargeFolder& folder, std::size_t before) {
  state.counters["file_MB"] = static_cast<double>(folder.bytes) / 1e6;
  state.counters["peak_heap_MB"] = static_cast<double>(heapPeak - before) / 1e6;
  state.counters["peak_per_file_byte"] = static_cast<double>(heapPeak - before) / static_cast<double>(folder.bytes);
}

void BM_LargeFileLoad(benchmark::State& state) {
  std::unique_ptr<LargeFolder> other;
  if (state.range(0) == kOneSection) other = std::make_unique<LargeFolder>(kOneSection);
  LargeFolder& folder = other ? *other : Folder();
  SettingStore store;
  store.AttachSetLists(SettingStore::kCameras);
  heapPeak = heapNow.load();
  const std::size_t before = heapNow;
  for (auto _ : state) {
    store.Load(folder.path);
    benchmark::DoNotOptimize(store.cameras[127].setCount);
  }
  ReportPeak(state, folder, before);
}
BENCHMARK(BM_LargeFileLoad)->Arg(kManySections)->Arg(kOneSection)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargeFileGetCamData(benchmark::State& state) {
  theApp.dataFolder = Folder().path;
  RZ_Set sets[32];
  for (auto _ : state) {
    unsigned long color = 0;
    int count = 0;
    RZ_DATA().GetCamData(5, color, count, sets);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_LargeFileGetCamData)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargeFileGetSaveDataExTwice(benchmark::State& state) {
  theApp.dataFolder = Folder().path;
  std::string buffer;
  for (auto _ : state) {
    int length = 0;
    RZ_DATA().GetSaveDataEx(length, nullptr);
    buffer.resize(static_cast<std::size_t>(length));
    RZ_DATA().GetSaveDataEx(length, &buffer[0]);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_LargeFileGetSaveDataExTwice)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the view's reload does under the settings lock: the records take the
// values read before it.
void BM_LargeFileReloadUnderLock(benchmark::State& state) {
  std::unique_ptr<SettingsFile::Contents> contents = SettingsFile::Read(Folder().path);
  SettingStore store;
  store.AttachSetLists(SettingStore::kCameras);
  for (auto _ : state) {
    SettingsFile::Apply(*contents, store);
    benchmark::DoNotOptimize(store.cameras[127].setCount);
  }
}
BENCHMARK(BM_LargeFileReloadUnderLock)->Unit(benchmark::kMicrosecond);

void BM_PeerReadBytes(benchmark::State& state) {
  const std::string path = Folder().path + "/RZSetting.ini";
  for (auto _ : state) {
    std::string bytes;
    platform::ReadFileBytes(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_PeerReadBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
