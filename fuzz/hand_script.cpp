// Arbitrary bytes as a script of hand actions: every line is an action or
// one message that names it, and nothing read lies outside the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/testing/HandScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const platform::HandScript script = platform::HandScript::Parse(text);
  int lines = 0;
  for (char c : text) lines += c == '\n';
  if (!text.empty() && text.back() != '\n') ++lines;
  int previous = 0;
  for (const platform::HandAction& a : script.actions) {
    if (a.line <= previous || a.line > lines) std::abort();
    previous = a.line;
    if (a.kind == platform::HandActionKind::Type && a.text.size() > size) std::abort();
  }
  for (const std::string& e : script.errors) {
    if (e.rfind("line ", 0) != 0) std::abort();
    if (std::atoi(e.c_str() + 5) < 1 || std::atoi(e.c_str() + 5) > lines) std::abort();
  }
  if (script.actions.size() + script.errors.size() > static_cast<std::size_t>(lines)) std::abort();
  return 0;
}
