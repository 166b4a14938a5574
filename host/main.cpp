// rzhost: a host of the module for the command line.
//   rzhost export    the JSON document of the saved sets (RZ_DATA::GetSaveDataEx)
//   rzhost cameras   every camera with sets or enabled, from the binary queries
//   rzhost texts     a view's language catalogue (language, font, texts)
//   rzhost demo      a live view in a host window, photographed (--help for options)
//   rzhost setup     the setup dialog, photographed and saved with OK (writes the settings);
//                    worked by a script of hand actions or by hand in the real window
// Both read the module's data folder: $PROGRAMDATA/Quillmere.
#include <cstdio>
#include <cstring>

#include "host/Commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int, char**);
  const char* help;
};

const Command kCommands[] = {
    {"export", RunExport, "print the JSON document of the saved sets"},
    {"cameras", RunCameras, "print each camera with sets or enabled, and its sets"},
    {"demo", RunDemo, "a live view of a synthetic camera with sets; writes a PNG snapshot"},
    {"setup", RunSetup,
     "the camera setup dialog, photographed, saved with OK (or worked by --script FILE, or by hand with "
     "--window); then cameras and export"},
    {"texts", RunTexts, "print a view's texts; --check lists texts missing per language"},
};

int Usage(FILE* out) {
  std::fprintf(out, "usage: rzhost COMMAND [OPTIONS]\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %-10s %s\n", c.name, c.help);
  std::fprintf(out, "\nThe module's data folder is $PROGRAMDATA/Quillmere.\n");
  return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(stderr);
  if (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) return Usage(stdout);
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "rzhost: unknown command '%s'\n", argv[1]);
  return Usage(stderr);
}
