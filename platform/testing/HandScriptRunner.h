#pragma once
// Performs a HandScript on a Desktop, as the person who wrote it would:
// the pointer, buttons, wheel and keys through the desktop driver, the
// clock moved on by `wait`, the screen written by `snapshot`, and each
// menu, message box, colour chooser or modal dialog an action opens
// answered as the lines after it say.
//
// It knows no program: windows a script names are handed to it by name
// (NameWindow), and a host replaces how time passes and how the screen is
// photographed where it has its own way (a real window's frames).
#include <functional>
#include <map>
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/HandScript.h"

namespace platform {

class CDialog;

class PLATFORM_API HandScriptRunner {
 public:
  explicit HandScriptRunner(Desktop& desktop);

  // `name` in a script's points means this window's client area.
  void NameWindow(const std::string& name, HWND window);
  // A modal dialog from this template that an action opens, and that no
  // `answer dialog` line after the action answers, is called `name` and
  // worked by the lines that follow, in its own loop, until it closes; the
  // script then goes on after the action that opened it. A script that ends
  // first leaves the dialog to the desktop (cancelled, or shown to a person).
  // While a script with named dialogs runs, the runner holds the desktop's
  // OnUnscriptedModal.
  void NameDialog(UINT templateId, const std::string& name);

  // `wait MS`; unset: the desktop's clock in steps of 10 ms, so that every
  // periodic timer gets its ticks.
  std::function<void(DWORD ms)> wait;
  // `snapshot FILE`; unset: the screen as composed now. False: not written.
  std::function<bool(const std::string& path)> snapshot;
  // After each action with the answers that go with it (a real window
  // shows its frame here).
  std::function<void(const HandAction&)> afterAction;

  // Performs the actions in order; false at the first that cannot be done
  // (a window not named, a menu without the item, an answer nothing asked
  // for), with "line N: ..." in error(). A script with reading errors is
  // not started.
  bool Run(const HandScript& script);
  const std::string& error() const { return error_; }
  // The actions performed so far.
  int performed() const { return performed_; }

 private:
  bool RunLines(HWND within);
  bool WorkDialog(CDialog& dialog);
  bool Perform(const HandAction& a);
  bool Arrange(const HandAction& answer);
  bool ScreenPointOf(const HandAction& a, POINT* out);
  bool Fail(const HandAction& a, const std::string& message);

  Desktop& desktop_;
  std::map<std::string, HWND> windows_;
  std::map<UINT, std::string> dialogNames_;
  const HandScript* script_ = nullptr;
  std::size_t next_ = 0;  // the next line's action to perform
  std::string error_;
  std::string answerError_;  // set while an action runs, by an answer that could not be given
  int performed_ = 0;
};

}  // namespace platform
