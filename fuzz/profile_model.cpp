// The profile against the reference line model: the first two bytes give
// the length of the file part, the rest is a script of lookups and changes
// (tests/support/ProfileScript.h). Any difference in an answer or in the
// bytes written is a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/ProfileScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t fileBytes = static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8);
  data += 2;
  size -= 2;
  if (fileBytes > size) fileBytes = size;
  const std::string file(reinterpret_cast<const char*>(data), fileBytes);
  const std::string difference = rztest::RunProfileScript(file, data + fileBytes, size - fileBytes);
  if (!difference.empty()) {
    std::fprintf(stderr, "%s\n", difference.c_str());
    std::abort();
  }
  return 0;
}
