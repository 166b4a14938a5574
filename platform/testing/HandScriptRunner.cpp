/*
 * Plays a script on a Desktop action by action, arranging the answers that follow an action before
 * it runs. RunLines is the loop: it arranges, performs, then compares what the desktop recorded as
 * shown with what the script answered. A modal dialog opens inside Perform, so WorkDialog may
 * start a second RunLines there; both share next_, and the inner loop carries the script forward
 * until the dialog closes. Failures come back through error_ and answerError_, which the loop
 * checks after each action.
 */
#include "platform/testing/HandScriptRunner.h"

#include <algorithm>
#include <mutex>

#include "platform/api/WinUser.h"
#include "platform/headless/ui/WindowSystem.h"
#include "platform/ui/CDialog.h"

namespace platform {
namespace {

// Separates the lines that are arranged ahead from those that are performed. Arrange and SlotOf
// have to cover each kind named here.
bool IsAnswer(HandActionKind k) {
  return k == HandActionKind::PickMenu || k == HandActionKind::AnswerMessageBox ||
         k == HandActionKind::AnswerColour || k == HandActionKind::AnswerDialog;
}

MouseButton ButtonOf(const HandAction& a) {
  return a.button == 1 ? MouseButton::Right : a.button == 2 ? MouseButton::Middle : MouseButton::Left;
}

// A menu item's text as a person reads it: without the & of its access key
// (&& stands for one &) and without what follows a tab (the shortcut).
std::string Readable(const std::string& text) {
  // For example, "&Save && Close\tCtrl+S" becomes "Save & Close".
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] == '&') {
      // The ++i steps over the second & so that it is not taken for a mark of its own. A single &
      // at the very end is dropped.
      if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
      continue;
    }
    out += text[i];
  }
  return out;
}

// The id of the first item with that text, submenus included; 0 without one.
UINT FindItem(const std::vector<ShownMenuItem>& items, const std::string& text) {
  // Goes depth first in the order shown, so an item inside an earlier submenu wins over a later
  // one at this level. Items with id 0 are passed over, which leaves 0 free to mean not found.
  for (const ShownMenuItem& item : items) {
    if (!item.separator && !item.popup && item.id != 0 && Readable(item.text) == text) return item.id;
    if (UINT inner = FindItem(item.submenu, text)) return inner;
  }
  return 0;
}

std::string ItemList(const std::vector<ShownMenuItem>& items) {
  std::string out;
  for (const ShownMenuItem& item : items) {
    if (item.separator) continue;
    // A submenu follows its item in brackets, as in "Open", "Recent" ("a", "b").
    out += (out.empty() ? "\"" : ", \"") + Readable(item.text) + "\"";
    if (!item.submenu.empty()) out += " (" + ItemList(item.submenu) + ")";
  }
  return out.empty() ? "no items" : out;
}

// Menus, message boxes, colour choosers, dialogs: where the desktop
// records what it showed.
int SlotOf(HandActionKind k) {
  // The numbers index the before, shown and taken arrays in RunLines, so the two orders must
  // change together. Only answers are passed in, so the default stands for AnswerDialog.
  switch (k) {
    case HandActionKind::PickMenu:
      return 0;
    case HandActionKind::AnswerMessageBox:
      return 1;
    case HandActionKind::AnswerColour:
      return 2;
    default:
      return 3;
  }
}

const char* KindName(HandActionKind k) {
  switch (k) {
    case HandActionKind::PickMenu:
      return "menu";
    case HandActionKind::AnswerMessageBox:
      return "message box";
    case HandActionKind::AnswerColour:
      return "colour chooser";
    default:
      return "dialog";
  }
}

}  // namespace

// Keeps a reference, so the desktop must outlive the runner.
HandScriptRunner::HandScriptRunner(Desktop& desktop) : desktop_(desktop) {}

// A name given again moves to the new window, which is how a named dialog gets its current handle
// each time it opens. Names stay from one Run to the next.
void HandScriptRunner::NameWindow(const std::string& name, HWND window) { windows_[name] = window; }

void HandScriptRunner::NameDialog(UINT templateId, const std::string& name) { dialogNames_[templateId] = name; }

bool HandScriptRunner::Fail(const HandAction& a, const std::string& message) {
  error_ = "line " + std::to_string(a.line) + ": " + message;
  return false;
}

bool HandScriptRunner::ScreenPointOf(const HandAction& a, POINT* out) {
  if (!a.hasPoint) {
    *out = desktop_.Pointer();
    return true;
  }
  if (a.window.empty()) {
    *out = POINT{a.x, a.y};
    return true;
  }
  auto it = windows_.find(a.window);
  if (it == windows_.end()) {
    std::string known;
    for (const auto& w : windows_) known += (known.empty() ? "" : ", ") + w.first;
    return Fail(a, "no window is called '" + a.window + "'" + (known.empty() ? "" : " (there are: " + known + ")"));
  }
  WindowSystem& ws = WindowSystem::Instance();
  // One lock covers both the lookup and the use of w. The handle is looked up for each point
  // because the window may have gone since it was named.
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  Window* w = ws.Lookup(it->second);
  if (!w) return Fail(a, "the window '" + a.window + "' is gone");
  // A client pixel, as a hand points at one, mirrored windows included.
  *out = ws.ClientPixelToScreen(w, POINT{a.x, a.y});
  return true;
}

bool HandScriptRunner::Arrange(const HandAction& answer) {
  switch (answer.kind) {
    case HandActionKind::PickMenu: {
      // The handler runs later, when the menu opens, so it holds its own copy of the answer. It
      // also holds this, so the runner must still exist then.
      const HandAction a = answer;
      desktop_.OnNextMenu([this, a](const ShownMenu& menu) -> UINT {
        if (a.dismiss) return 0;
        if (a.text.empty()) return static_cast<UINT>(a.number);
        UINT id = FindItem(menu.items, a.text);
        // The 0 returned for a missing item is the same as a dismissal, so the action can finish;
        // RunLines finds answerError_ afterwards. The first message is kept.
        if (id == 0 && answerError_.empty()) {
          answerError_ = "line " + std::to_string(a.line) + ": the menu has no item \"" + a.text +
                         "\"; it shows " + ItemList(menu.items);
        }
        return id;
      });
      return true;
    }
    case HandActionKind::AnswerMessageBox:
      desktop_.AnswerNextMessageBox(static_cast<int>(answer.number));
      return true;
    case HandActionKind::AnswerColour: {
      // A negative number, the parser's mark for cancel, is turned into the desktop's own value
      // for it in the handler; 0 is black and passes through.
      const long long colour = answer.number;
      desktop_.OnNextColorDialog(
          [colour](const ShownColorDialog&) { return colour < 0 ? Desktop::kColorCancelled : colour; });
      return true;
    }
    case HandActionKind::AnswerDialog: {
      const int result = static_cast<int>(answer.number);
      desktop_.OnNextModal([result](CDialog& d) { d.EndDialog(result); });
      return true;
    }
    default:
      return false;
  }
}

// Returns false only through ScreenPointOf or Fail, so error_ is set by then. Points are resolved
// before the desktop is touched: an unknown window name leaves the pointer where it was.
bool HandScriptRunner::Perform(const HandAction& a) {
  POINT p{0, 0};
  switch (a.kind) {
    case HandActionKind::Move:
      if (!ScreenPointOf(a, &p)) return false;
      desktop_.MovePointer(p);
      return true;
    case HandActionKind::Press:
      if (!ScreenPointOf(a, &p)) return false;
      desktop_.Press(p, ButtonOf(a));
      return true;
    case HandActionKind::Release:
      if (!ScreenPointOf(a, &p)) return false;
      desktop_.Release(p, ButtonOf(a));
      return true;
    case HandActionKind::Click:
      if (!ScreenPointOf(a, &p)) return false;
      desktop_.Click(p, ButtonOf(a));
      return true;
    case HandActionKind::DoubleClick:
      if (!ScreenPointOf(a, &p)) return false;
      desktop_.DoubleClick(p, ButtonOf(a));
      return true;
    case HandActionKind::Wheel:
      if (!ScreenPointOf(a, &p)) return false;
      // A parsed delta lies between -32768 and 32767, so the cast keeps its value.
      desktop_.Wheel(p, static_cast<int>(a.number));
      return true;
    case HandActionKind::Type:
      desktop_.Type(a.text);
      return true;
    case HandActionKind::Key:
      desktop_.PressKey(static_cast<UINT>(a.number));
      return true;
    case HandActionKind::Wait:
      if (wait) {
        wait(static_cast<DWORD>(a.number));
      } else {
        desktop_.AdvanceInSteps(static_cast<DWORD>(a.number), 10);
      }
      return true;
    case HandActionKind::Snapshot: {
      const bool written = snapshot ? snapshot(a.text) : desktop_.SaveScreenPng(a.text);
      return written || Fail(a, "the snapshot could not be written to " + a.text);
    }
    default:
      return Fail(a, "an answer is not an action of its own");
  }
}

bool HandScriptRunner::Run(const HandScript& script) {
  error_.clear();
  performed_ = 0;
  if (!script.ok()) {
    error_ = script.errors.front();
    return false;
  }
  // Borrowed for the length of this call; WorkDialog tests it for null.
  script_ = &script;
  next_ = 0;
  if (!dialogNames_.empty()) desktop_.OnUnscriptedModal([this](CDialog& d) { return WorkDialog(d); });
  const bool done = RunLines(nullptr);
  // Taken off before script_ is reset, since the handler works on that script through this runner.
  desktop_.OnUnscriptedModal(nullptr);
  script_ = nullptr;
  return done;
}

bool HandScriptRunner::WorkDialog(CDialog& dialog) {
  auto it = dialogNames_.find(dialog.TemplateId());
  // Returning false leaves the dialog to the desktop. Once an error is set no further dialog is
  // worked, so the script does not run on past its failure.
  if (it == dialogNames_.end() || script_ == nullptr || !error_.empty()) return false;
  // Named before its lines run, because their points may refer to it.
  NameWindow(it->second, dialog.m_hWnd);
  // A failure here is the script's: the action that opened the dialog
  // stops the script once the dialog has gone.
  RunLines(dialog.m_hWnd);
  return true;
}

// Performs the actions from next_ on, to the end of the script or, with
// `within`, until that dialog has closed.
bool HandScriptRunner::RunLines(HWND within) {
  const std::vector<HandAction>& actions = script_->actions;
  WindowSystem& ws = WindowSystem::Instance();
  // Looks the handle up afresh each time, as the window may be destroyed between two actions. A
  // window with ended set counts as closed even though it can still be found.
  auto closed = [&] {
    std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
    Window* w = ws.Lookup(within);
    return w == nullptr || w->ended;
  };
  while (next_ < actions.size()) {
    // Tested before an action is taken, so the line after the one that closes the dialog is left
    // for the outer loop.
    if (within && closed()) return true;
    // A copy, because lines worked in a dialog during Perform move next_ on.
    const std::size_t i = next_;
    const HandAction& action = actions[i];
    // Answers are stepped over together with their action, so only a list that begins with one
    // gets here. Parse reports such a script as an error, but actions can also be filled in
    // directly.
    if (IsAnswer(action.kind)) return Fail(action, std::string("no action before it opens a ") + KindName(action.kind));
    // The answers after the action are arranged before it runs.
    std::size_t end = i + 1;
    while (end < actions.size() && IsAnswer(actions[end].kind)) Arrange(actions[end++]);
    // Set first: a dialog the action opens goes on from here.
    next_ = end;
    // In the order of SlotOf. The counts are unsigned and subtracted after Perform, so this relies
    // on the desktop's records not shrinking meanwhile.
    const std::size_t before[4] = {desktop_.Menus().size(), desktop_.MessageBoxes().size(),
                                   desktop_.ColorDialogs().size(), desktop_.Dialogs().size()};
    answerError_.clear();
    const bool done = Perform(action);
    const std::size_t shown[4] = {desktop_.Menus().size() - before[0], desktop_.MessageBoxes().size() - before[1],
                                  desktop_.ColorDialogs().size() - before[2], desktop_.Dialogs().size() - before[3]};
    // done speaks for this action, while error_ also catches a failure among lines worked in a
    // dialog it opened. Answers still waiting are cleared so that they do not reach a later
    // window.
    if (!done || !error_.empty()) {
      desktop_.ClearScriptedAnswers();
      return false;
    }
    // Comes before the test of answerError_, so an action whose menu lacked the item is counted
    // too. Lines worked in a dialog are counted before the action that opened it.
    ++performed_;
    if (!answerError_.empty()) {
      desktop_.ClearScriptedAnswers();
      error_ = answerError_;
      return false;
    }
    // An answer that nothing asked for would be taken by whatever opens
    // next: the story and the screen have parted.
    std::size_t taken[4] = {0, 0, 0, 0};
    // With one menu shown and two pick lines, the first makes taken[0] 1, which is not above 1;
    // the second makes it 2, and the error names that second line.
    for (std::size_t j = i + 1; j < end; ++j) {
      const HandActionKind k = actions[j].kind;
      if (++taken[SlotOf(k)] > shown[SlotOf(k)]) {
        desktop_.ClearScriptedAnswers();
        return Fail(actions[j], std::string("no ") + KindName(k) + " opened to answer");
      }
    }
    // Reached only when the action and its answers went through. For lines worked in a dialog it
    // is called before the call for the action that opened the dialog.
    if (afterAction) afterAction(action);
  }
  // Also the way out when the script ends while the dialog is still open.
  return true;
}

}  // namespace platform
