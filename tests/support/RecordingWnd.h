#pragma once
// A window for window-system tests: records every message it gets, with its
// name, into a log that several windows may share, and paints its client
// area in one colour (or nothing, when it has none).
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/CWnd.h"

namespace rztest {

struct LoggedMessage {
  std::string window;
  platform::UINT message;
  platform::WPARAM wParam;
  platform::LPARAM lParam;
};

class MessageLog {
 public:
  void Add(const LoggedMessage& m) { entries.push_back(m); }
  void Clear() { entries.clear(); }
  // "name:WM_X" for each entry whose message is in `only` (all when empty).
  std::vector<std::string> Names(const std::vector<platform::UINT>& only = {}) const;
  int Count(const std::string& window, platform::UINT message) const;

  std::vector<LoggedMessage> entries;
};

// The message's WM_ name, or its number in hex.
std::string MessageName(platform::UINT message);

class RecordingWnd : public platform::CWnd {
 public:
  RecordingWnd(std::string name, MessageLog* log) : name_(std::move(name)), log_(log) {}

  // Creates the window with a whole-client paint of `color`.
  bool Make(platform::DWORD style, const platform::RECT& rect, platform::CWnd* parent,
            platform::DWORD exStyle = 0, const char* className = "Window");

  bool paints = false;
  platform::COLORREF color = 0;
  // Runs inside the handler of that message, before the default processing.
  std::function<void(platform::UINT, platform::WPARAM, platform::LPARAM)> onMessage;

  platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

 protected:
  void OnPaint() override;

 private:
  std::string name_;
  MessageLog* log_;
};

}  // namespace rztest
