// Settings load and JSON export on a fully equipped file (128 cameras with 31
// sets each, about 20,000 keys), with their peers measured in the same run:
//   load    SettingStore::Load against a minimal parser: string views into
//           the file's bytes, a case-folding hash of sections and keys, and
//           the same lookups into the same records
//   export  GetSaveDataEx as a host calls it (the length, then the text)
//           against that peer load, a jsoncpp tree of the document and
//           jsoncpp's FastWriter, run twice as the two calls
// Ratios (ours / peer) are printed after the table: medians when run with
// --benchmark_repetitions, else the single runs. Pin and repeat, e.g.
//   taskset -c 3 build/default/bin/bench_settings --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/base/Files.h"
#include "settings/SettingStore.h"
#include "settings/SettingsFile.h"

namespace {

// Every camera section has the same shape: 3 keys of its own and 5 for each of 31 sets, 158 in
// all, so 128 cameras give 20,224 keys. Set 17, for example, gets the rectangle "17,20,110,80" and
// pin 17 % 16 = 1.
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

// Owns a temporary directory holding one settings file, for as long as the object lives. A
// benchmark keeps it outside its timed loop, so writing the file is not measured.
struct Folder {
  std::string path;
  explicit Folder(int cameras) {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // literal.
    char pattern[] = "/tmp/rzbench.XXXXXX";
    path = mkdtemp(pattern);
    FILE* f = std::fopen(File().c_str(), "wb");
    std::string ini = FullFile(cameras);
    std::fwrite(ini.data(), 1, ini.size(), f);
    std::fclose(f);
  }
  ~Folder() {
    // The file goes first, because a directory can be removed only when it is empty.
    std::remove(File().c_str());
    std::remove(path.c_str());
  }
  std::string File() const { return path + "/RZSetting.ini"; }
};

// ---------------------------------------------------------------------------
// The peer: what a careful programmer would write for this one file format
// ---------------------------------------------------------------------------

char FoldChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds each byte before mixing it in, so that names FoldEqual calls equal also hash alike, as the
// map requires: "CAMERA1" and "camera1" land together. The cast to unsigned char keeps bytes from
// 0x80 up from being sign-extended into the high bits.
struct FoldHash {
  size_t operator()(std::string_view s) const {
    size_t h = 14695981039346656037ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(FoldChar(c))) * 1099511628211ull;
    return h;
  }
};

// Ignores case for the letters A to Z alone; other bytes must match exactly. Any change to the
// folding has to reach FoldHash too, which both get by sharing FoldChar.
struct FoldEqual {
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (FoldChar(a[i]) != FoldChar(b[i])) return false;
    }
    return true;
  }
};

// Narrows the view without touching the bytes; a view of nothing but blanks comes back empty. '\r'
// is among the blanks, which is what drops the first half of a CRLF line end once the caller has
// split at '\n'.
std::string_view TrimView(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Sections in a case-folding hash map, each with its keys in a small open-
// addressed table of views into the bytes; the first of a repeated section
// or key counts.
class PeerProfile {
 public:
  // Splits the bytes into lines in one pass, gathers the keys under their sections, then indexes
  // them. The names, keys and values are views into bytes_, so it must not change once parsing has
  // begun.
  explicit PeerProfile(const std::string& path) {
    platform::ReadFileBytes(path, bytes_);
    // Null means that key lines are dropped: before the first section header, and inside a
    // repeated section.
    Keys* current = nullptr;
    std::string_view rest = bytes_;
    while (!rest.empty()) {
      const size_t nl = rest.find('\n');
      const std::string_view line = TrimView(rest.substr(0, nl));
      // The last line may lack its '\n'. Without the test npos + 1 would wrap to 0, rest would
      // stay as it was and the loop would not end.
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        // For "[Camera5]" the bracket is found at 8, and 7 characters from position 1 give
        // "Camera5". With no ']' the count is huge and substr cuts it at the end of the line.
        const std::string_view name = TrimView(line.substr(1, line.find(']') - 1));
        const auto added = sections_.try_emplace(name);
        // try_emplace leaves an existing section alone and reports false, so a repeated header
        // switches gathering off. The pointer outlasts later insertions, since an unordered_map
        // does not move its elements when it rehashes.
        current = added.second ? &added.first->second : nullptr;
        continue;
      }
      // The first '=' divides the line, so a value may contain more of them.
      const size_t eq = line.find('=');
      if (current == nullptr || eq == std::string_view::npos) continue;
      const std::string_view key = TrimView(line.substr(0, eq));
      // An empty key must not get in, because an empty key marks a free slot in the table. An
      // empty value is kept and counts as found.
      if (!key.empty()) current->Add(key, TrimView(line.substr(eq + 1)));
    }
    for (auto& section : sections_) section.second.Index();
  }

  // Leaves value untouched when the key is missing. One pair of matching quotes is taken off, so
  // "\"a b\"" yields a b; a lone quote character stays, as the size test demands two. Blanks
  // inside the quotes survive.
  bool Find(std::string_view section, std::string_view key, std::string_view& value) const {
    const auto s = sections_.find(section);
    if (s == sections_.end() || !s->second.Find(key, value)) return false;
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
      value = value.substr(1, value.size() - 2);
    }
    return true;
  }

  // The default stands in for a missing key only: a key whose value is empty or starts with no
  // number gives 0. Digits are read up to the first other character, so "-12abc" gives -12.
  int Int(std::string_view section, std::string_view key, int defaultValue) const {
    std::string_view v;
    if (!Find(section, key, v)) return defaultValue;
    // The value was trimmed on parsing, but blanks can still lead it where quotes have been taken
    // off.
    size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
    const bool negative = i < v.size() && v[i] == '-';
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
    // Unsigned arithmetic wraps on too many digits, where a signed int would overflow with
    // undefined behaviour. The sign is applied in unsigned for the same reason.
    unsigned n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10u + static_cast<unsigned>(v[i] - '0');
    return static_cast<int>(negative ? 0u - n : n);
  }

  // A missing key gives an empty string, and a long value is cut to size - 1 characters plus the
  // terminator. size must be at least 1, or size - 1 wraps around.
  void Text(std::string_view section, std::string_view key, char* out, size_t size) const {
    std::string_view v;
    if (!Find(section, key, v)) v = {};
    const size_t n = std::min(v.size(), size - 1);
    std::memcpy(out, v.data(), n);
    out[n] = '\0';
  }

 private:
  // A section's key lines are gathered first and indexed once, in a table
  // of twice their number.
  class Keys {
   public:
    void Add(std::string_view key, std::string_view value) { lines_.push_back(Entry{Hash(key), key, value}); }
    // Must run once, after the last Add: until then Find sees an empty table, and a second run
    // would start from no lines.
    void Index() {
      // The capacity stays a power of two so that masking with capacity - 1 can replace a
      // division. It ends at no less than twice the lines, so free slots remain to stop a probe:
      // 158 lines need 316 and get 512.
      size_t capacity = 16;
      while (capacity < 2 * lines_.size()) capacity *= 2;
      table_.resize(capacity);
      for (const Entry& e : lines_) {
        size_t i = e.hash & (capacity - 1);
        // Walks on from the hashed slot, wrapping at the end, until it meets a free slot or the
        // same key.
        for (; !table_[i].key.empty(); i = (i + 1) & (capacity - 1)) {
          if (table_[i].hash == e.hash && FoldEqual()(table_[i].key, e.key)) break;
        }
        // A slot found taken holds the same key from an earlier line. Leaving it as it is lets the
        // first one win, which depends on lines_ being in file order.
        if (table_[i].key.empty()) table_[i] = e;
      }
      // Assigning a fresh vector gives the memory back, where clear() would keep its capacity.
      lines_ = std::vector<Entry>();
    }
    bool Find(std::string_view key, std::string_view& value) const {
      // With no slots, size() - 1 would wrap and the probe would read outside the vector.
      if (table_.empty()) return false;
      const std::uint32_t hash = Hash(key);
      for (size_t i = hash & (table_.size() - 1); !table_[i].key.empty(); i = (i + 1) & (table_.size() - 1)) {
        // A different hash rules the slot out without reading its text; an equal one still needs
        // the comparison, as two keys can share 32 bits.
        if (table_[i].hash == hash && FoldEqual()(table_[i].key, key)) {
          value = table_[i].value;
          return true;
        }
      }
      return false;
    }

   private:
    // A default entry, with its empty key, is a free slot; resize fills the table with these.
    struct Entry {
      std::uint32_t hash = 0;
      std::string_view key, value;
    };
    // The table picks slots by the low bits alone, so the shifts and the multiplication bring the
    // high bits down into them.
    static std::uint32_t Hash(std::string_view key) {
      std::uint64_t h = FoldHash()(key);
      h ^= h >> 29;
      h *= 0xbf58476d1ce4e5b9ull;
      return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    std::vector<Entry> lines_;
    std::vector<Entry> table_;
  };

  std::string bytes_;
  std::unordered_map<std::string_view, Keys, FoldHash, FoldEqual> sections_;
};

// prefix + decimal n + suffix, into out.
std::string_view Name(char* out, const char* prefix, int n, const char* suffix) {
  // The result has no terminator and lives in out, which must be large enough: "Camera127" takes 9
  // of its caller's 16 characters. n must not be negative.
  char* p = out;
  for (const char* c = prefix; *c != '\0'; ++c) *p++ = *c;
  char digits[12];
  int d = 0;
  // Digits come out last first and are copied back in reverse: 12 is stored as '2', '1' and
  // written as "12". The do loop makes 0 yield one digit.
  do {
    digits[d++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (d > 0) *p++ = digits[--d];
  for (const char* c = suffix; *c != '\0'; ++c) *p++ = *c;
  return std::string_view(out, static_cast<size_t>(p - out));
}

void PeerLoad(SettingStore& store, const std::string& dataFolder) {
  const PeerProfile file(SettingsFile::SettingsPath(dataFolder));
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    CameraSetting& camera = store.cameras[i];
    // Each Name call on key overwrites the last, which works because the view is used up within
    // the same statement. The section name needs a buffer of its own to stay valid across the
    // sets.
    char sectionText[16], key[32];
    const std::string_view section = Name(sectionText, "Camera", i, "");
    camera.enable = file.Int(section, "Enable", 0) != 0;
    camera.color = static_cast<std::uint32_t>(file.Int(section, "Color", 16776960));
    camera.setCount = file.Int(section, "SetCount", 0);
    for (int j = 0; j < camera.UsedSlots(); ++j) {
      RZ_Set& set = camera.setList[j];
      char rect[64];
      file.Text(section, Name(key, "Set", j, "_Rect"), rect, sizeof rect);
      // A missing or empty rectangle is parsed as four zeros.
      SettingsFile::ParseRect(rect[0] != '\0' ? rect : "0,0,0,0", set.rect);
      set.type = file.Int(section, Name(key, "Set", j, "_Type"), 2);
      set.module = file.Int(section, Name(key, "Set", j, "_Module"), -1);
      set.pin = file.Int(section, Name(key, "Set", j, "_Pin"), -1);
      file.Text(section, Name(key, "Set", j, "_Msg"), set.msg, sizeof set.msg);
    }
  }
}

// One call of the peer pipeline: load, tree, compact text.
std::string PeerDocument(const std::string& dataFolder) {
  SettingStore store;
  // PeerLoad writes through setList, so the lists are attached before it runs.
  store.AttachSetLists(SettingStore::kCameras);
  PeerLoad(store, dataFolder);
  Json::Value root(Json::objectValue);
  Json::Value& camList = root["camList"] = Json::Value(Json::arrayValue);
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    const CameraSetting& camera = store.cameras[i];
    // Skipped cameras leave no gap in the array, so the index field tells which camera an entry
    // is: if just 0 and 5 qualify, camera 5 is the second entry.
    if (!camera.HasCopyableSets()) continue;
    Json::Value& entry = camList.append(Json::Value(Json::objectValue));
    entry["index"] = i;
    entry["enable"] = camera.enable;
    entry["color"] = static_cast<Json::Int>(camera.color);
    entry["setCount"] = camera.setCount;
    Json::Value& setList = entry["setList"] = Json::Value(Json::arrayValue);
    for (int j = 0; j < camera.setCount; ++j) {
      const RZ_Set& set = camera.setList[j];
      Json::Value& item = setList.append(Json::Value(Json::objectValue));
      item["rect"] = SettingsFile::FormatRect(set.rect);
      // strnlen stops at the array's end should the text fill it without a terminator.
      item["msg"] = std::string(set.msg, strnlen(set.msg, sizeof set.msg));
      item["type"] = set.type;
      item["module"] = set.module;
      item["pin"] = set.pin;
    }
  }
  return Json::FastWriter().write(root);
}

// ---------------------------------------------------------------------------
// Benchmarks
// ---------------------------------------------------------------------------

void BM_StoreLoad(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh store per iteration puts its construction and the attaching of lists into the time;
    // BM_PeerLoad does the same, so the ratio stays fair.
    SettingStore store;
    store.AttachSetLists(SettingStore::kCameras);
    store.Load(folder.path);
    benchmark::DoNotOptimize(store.cameras[0].setCount);
  }
  state.SetComplexityN(state.range(0));
}
// Runs 8, 16, 32, 64 and 128 cameras and fits the times to a line. PrintRatios looks up the run of
// 128 by name.
BENCHMARK(BM_StoreLoad)->RangeMultiplier(2)->Range(8, 128)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_PeerLoad(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SettingStore store;
    store.AttachSetLists(SettingStore::kCameras);
    PeerLoad(store, folder.path);
    benchmark::DoNotOptimize(store.cameras[0].setCount);
  }
}
BENCHMARK(BM_PeerLoad)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_GetSaveDataEx(benchmark::State& state) {
  Folder folder(128);
  theApp.dataFolder = folder.path;
  RZ_DATA data;
  std::string buffer;
  for (auto _ : state) {
    // The call without a buffer yields the length, which sizes the buffer for the second call.
    int length = 0;
    data.GetSaveDataEx(length, nullptr);
    buffer.resize(static_cast<size_t>(length));
    data.GetSaveDataEx(length, &buffer[0]);
    benchmark::DoNotOptimize(buffer.data());
  }
  // Counts the text once per iteration, though two calls were made for it; the peer counts the
  // same way.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_GetSaveDataEx)->Unit(benchmark::kMillisecond);

void BM_PeerExportTwice(benchmark::State& state) {
  Folder folder(128);
  std::string buffer;
  for (auto _ : state) {
    // The whole pipeline runs for the length alone and again for the text, as two separate calls
    // would.
    const size_t length = PeerDocument(folder.path).size();
    buffer.resize(length);
    const std::string text = PeerDocument(folder.path);
    // The second text is a new document, so the copy is bounded by both lengths.
    std::memcpy(&buffer[0], text.data(), std::min(length, text.size()));
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_PeerExportTwice)->Unit(benchmark::kMillisecond);

// Keeps the console table and remembers each run's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // The name without any aggregate suffix, arguments included ("BM_StoreLoad/128"), so that a
      // median and its single runs share one key.
      const std::string name = r.run_name.str();
      // Once a median is in, later single runs of that name no longer replace it.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times_[name] = Seconds(r);
        medians_.insert(name);
      } else if (r.run_type == Run::RT_Iteration && !medians_.count(name)) {
        times_[name] = Seconds(r);
      }
    }
  }
  void PrintRatios() const {
    std::printf("\nRatios (ours / peer):\n");
    Ratio("store load, 128 cameras", "BM_StoreLoad/128", "BM_PeerLoad/128");
    Ratio("GetSaveDataEx pair", "BM_GetSaveDataEx", "BM_PeerExportTwice");
  }

 private:
  void Ratio(const char* what, const std::string& ours, const std::string& peer) const {
    const auto o = times_.find(ours);
    const auto p = times_.find(peer);
    // A benchmark left out by a filter or ended by an error has no time, and its ratio is not
    // printed.
    if (o == times_.end() || p == times_.end()) return;
    // Times are held in seconds: 0.004 against 0.002 prints 2.00 (4.000 ms / 2.000 ms).
    std::printf("  %-26s %6.2f  (%.3f ms / %.3f ms)\n", what, o->second / p->second, o->second * 1e3,
                p->second * 1e3);
  }
  // Each run's time is in its benchmark's own unit.
  static double Seconds(const Run& r) { return r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit); }

  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The reporter has its times only after the run, so the ratios come last.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
