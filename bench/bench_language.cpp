// What a view pays for its catalogue: constructing and loading the module's
// language file (once per view), and looking up every key (once per dialog).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "language/CLanguage.h"
#include "language/LanguageKeys.h"
#include "platform/api/WinBase.h"
#include "platform/text/SystemLanguage.h"
#include "platform/testing/TestSwitches.h"

namespace {

// The build copies the language file beside every program, as beside the module.
std::string ModuleFile() {
  char exe[platform::MAX_PATH] = {};
  platform::GetModuleFileNameA(nullptr, exe, platform::MAX_PATH);
  std::string path = exe;
  return path.substr(0, path.find_last_of(platform::kPathSeparator) + 1) + CLanguage::kFileName;
}

const std::string kModuleFile = ModuleFile();

void Quiet() { setenv("WINDIR", "/nonexistent/rz-bench-windows", 1); }

void BM_ConstructAndLoad(benchmark::State& state) {
  Quiet();
  platform::SetSystemLanguageOverride(static_cast<platform::LANGID>(state.range(0)));
  for (auto _ : state) {
    CLanguage language;
    benchmark::DoNotOptimize(language.LoadLanguageFile(kModuleFile.c_str()));
  }
}
BENCHMARK(BM_ConstructAndLoad)->Arg(0x040C)->Arg(0x0409);  // a listed language; one read from the table

void BM_GetEveryKey(benchmark::State& state) {
  Quiet();
  platform::SetSystemLanguageOverride(0x040C);
  CLanguage language;
  language.LoadLanguageFile(kModuleFile.c_str());
  for (auto _ : state) {
    for (const char* key : kLanguageKeys) benchmark::DoNotOptimize(language.GetText(key));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLanguageKeyCount));
}
BENCHMARK(BM_GetEveryKey);

void BM_LoadLargeFile(benchmark::State& state) {
  Quiet();
  const std::string path = "/tmp/rz_bench_language_large.xml";
  {
    std::ofstream out(path, std::ios::binary);
    out << "<T>\n";
    const std::string filler = "<FILLER>" + std::string(100, 'x') + "</FILLER>\n";
    for (size_t written = 0; written < static_cast<size_t>(state.range(0)) << 20; written += filler.size()) out << filler;
    out << "<IDS_ZEPHA_OK><EN>OK</EN></IDS_ZEPHA_OK></T>\n";
  }
  for (auto _ : state) {
    CLanguage language;
    benchmark::DoNotOptimize(language.LoadLanguageFile(path.c_str()));
    benchmark::DoNotOptimize(language.GetText("IDS_ZEPHA_OK"));
  }
  state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadLargeFile)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
