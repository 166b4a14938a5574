/*
 * Hands each debug string to two independent sinks: a list in memory, filled between
 * BeginDebugCapture and EndDebugCapture, and stderr if the environment selects it.
 */
#include "platform/api/WinBase.h"
#include "platform/testing/TestSwitches.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

std::mutex captureMutex;
bool capturing = false;
std::vector<std::string> captured;

bool ToStderr() {
  // Evaluated once, at the first non-null output; later changes to the variable have no effect.
  static const bool on = [] {
    const char* v = std::getenv("PLATFORM_DEBUGGER");
    return v != nullptr && std::strcmp(v, "stderr") == 0;
  }();
  return on;
}

}  // namespace

void OutputDebugStringA(const char* text) {
  if (text == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(captureMutex);
    if (capturing) captured.emplace_back(text);
  }
  if (ToStderr()) std::fputs(text, stderr);
}

void BeginDebugCapture() {
  std::lock_guard<std::mutex> lock(captureMutex);
  captured.clear();
  capturing = true;
}

std::vector<std::string> DebugCaptured() {
  std::lock_guard<std::mutex> lock(captureMutex);
  // Copied under the lock, so other threads can keep appending while the caller reads.
  return captured;
}

void EndDebugCapture() {
  std::lock_guard<std::mutex> lock(captureMutex);
  capturing = false;
  captured.clear();
}

}  // namespace platform
