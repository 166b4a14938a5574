// rzhost texts: the language catalogue is module-internal, so the dump lives
// in rztexts, which carries the module's objects; rzhost, a host like any
// other, only hands the command over to it. rztexts is looked for beside
// rzhost, where the build and an installation put both.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/Commands.h"

namespace {

std::string OwnFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return ".";
  *slash = '\0';
  return path;
}

}  // namespace

int RunTexts(int argc, char** argv) {
  const std::string tool = OwnFolder() + "/rztexts";
  // The tool names itself as the user called it in its messages.
  std::string self = "rzhost texts";
  std::vector<char*> args;
  args.push_back(&self[0]);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  std::fflush(nullptr);
  execv(tool.c_str(), args.data());
  std::fprintf(stderr, "rzhost texts: cannot run %s: %s\n", tool.c_str(), std::strerror(errno));
  return 2;
}
