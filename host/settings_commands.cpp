// rzhost export and rzhost cameras: the host's two ways of reading the saved
// sets without a view.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/Commands.h"
#include "interface/RZ_EXPORT_DLL.h"

int RunExport(int argc, char**) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: rzhost export\n");
    return 2;
  }
  RZ_DATA data;
  int length = 0;
  if (!data.GetSaveDataEx(length, nullptr)) {
    std::fprintf(stderr, "rzhost: the settings could not be read\n");
    return 1;
  }
  // A save between the two calls can make the text longer; ask again then.
  std::vector<char> text;
  for (int attempt = 0; attempt < 3; ++attempt) {
    text.assign(static_cast<size_t>(length), '\0');
    int size = length;
    if (data.GetSaveDataEx(size, text.data())) {
      std::fwrite(text.data(), 1, static_cast<size_t>(size), stdout);
      return 0;
    }
    length = size;
  }
  std::fprintf(stderr, "rzhost: the settings kept changing while being read\n");
  return 1;
}

namespace {

// Message bytes as they are, but control characters shown as \xNN so that a
// line stays a line.
std::string Printable(const char* msg, size_t max) {
  std::string out;
  for (size_t i = 0; i < max && msg[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(msg[i]);
    if (c < 0x20 || c == '"' || c == '\\') {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

int RunCameras(int argc, char**) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: rzhost cameras\n");
    return 2;
  }
  RZ_DATA data;
  bool hasSets[128] = {};
  bool enabled[128] = {};
  data.GetCamSetStatus(hasSets, 128);
  data.GetCamEnableStatus(enabled, 128);
  for (int camera = 0; camera < 128; ++camera) {
    if (!hasSets[camera] && !enabled[camera]) continue;
    RZ_Set sets[32];
    unsigned long color = 0;
    int count = 0;
    if (!data.GetCamData(camera, color, count, sets)) continue;
    std::printf("camera %d enable %d color 0x%06lX sets %d\n", camera, enabled[camera] ? 1 : 0, color, count);
    // The query hands out sets only for counts of 1 to 31.
    const int shown = (count >= 1 && count < 32) ? count : 0;
    for (int j = 0; j < shown; ++j) {
      const RZ_Set& s = sets[j];
      std::printf("  set %d rect %d,%d,%d,%d type %d module %d pin %d msg \"%s\"\n", j, s.rect.left, s.rect.top,
                  s.rect.right, s.rect.bottom, s.type, s.module, s.pin, Printable(s.msg, sizeof s.msg).c_str());
    }
  }
  return 0;
}
