// The dialog manager: dialog windows from classic and extended dialog
// templates in memory, the modal loop, EndDialog, the default dialog
// procedure and dialog units.
//
// Creation order, as the dialog manager has it: WM_NCCREATE, WM_CREATE,
// WM_SIZE, WM_MOVE, the controls (template order from the top of the z-order
// down), WM_INITDIALOG, and then, when the template has WS_VISIBLE,
// WM_SHOWWINDOW.

#include <strings.h>

#include <algorithm>
#include <functional>

#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/resource/DialogResource.h"
#include "platform/headless/ui/Controls.h"
#include "platform/headless/ui/MessageQueue.h"
#include "platform/headless/ui/Window.h"
#include "platform/headless/ui/WindowInternals.h"
#include "platform/headless/ui/ResourceTable.h"
#include "platform/headless/ui/WindowSystem.h"

namespace platform {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// ---- reading templates -------------------------------------------------------------
// A template from a module's resources is read within its resource file. One
// a program built in memory is trusted to be whole, as Windows trusts it; the
// bound only keeps a template without its terminators from running away.
constexpr std::size_t kMaxMemoryTemplate = 1 << 20;

bool ReadTemplate(const DLGTEMPLATE* t, DialogResource* out) {
  std::size_t size = ResourceBytesFrom(t);
  return out->Parse(t, size ? size : kMaxMemoryTemplate, 0);
}

Window* DialogRecord(HWND hwnd) {
  Window* w = WindowSystem::Instance().Lookup(hwnd);
  return w && w->isDialog ? w : nullptr;
}

// The template's font, which the dialog owns and gives its controls; the
// system font is shared and owned by nobody.
std::shared_ptr<void> DialogFont(const char* fontName, int pointSize) {
  if (!fontName || !*fontName || strcasecmp(fontName, "System") == 0) return nullptr;
  if (pointSize <= 0) pointSize = 8;
  const int height = -((pointSize * 96 + 36) / 72);
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, fontName);
  if (!font) return nullptr;
  return std::shared_ptr<void>(font, [](void* f) { DeleteObject(static_cast<HFONT>(f)); });
}

// The first BS_DEFPUSHBUTTON of the template is the dialog's default.
UINT FirstDefaultButton(HWND dialog) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return static_cast<UINT>(GetDlgCtrlID(c));
  }
  return 0;
}

HWND MakeDialog(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param, bool modal) {
  const char* fontName = t.fontName && *t.fontName ? t.fontName : "System";
  std::shared_ptr<void> font = DialogFont(fontName, t.fontPointSize);
  HFONT fontHandle = static_cast<HFONT>(font.get());
  SIZE base = DialogBaseUnits(fontName, t.fontPointSize);
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  RECT client = platform::MapDialogRect(fontName, t.fontPointSize, t.x, t.y, t.cx, t.cy);
  RECT in = WindowSystem::NonClientInsets(style, exStyle);
  RECT r{client.left, client.top, client.right + in.left + in.right, client.bottom + in.top + in.bottom};
  if (style & WS_CHILD) {
    if (!IsWindow(parent)) return nullptr;
  } else {
    // Popups are placed in screen coordinates: relative to the owner's
    // window, or centred over it for a modal dialog.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (parent) GetWindowRect(parent, &area);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    if (modal || (t.style & DS_CENTER)) {
      POINT at = CentredOver(parent, w, h);
      r.left = at.x;
      r.top = at.y;
    } else {
      r.left = SaturatedAdd(r.left, area.left);
      r.top = SaturatedAdd(r.top, area.top);
    }
    r.right = SaturatedAdd(r.left, w);
    r.bottom = SaturatedAdd(r.top, h);
  }
  HWND hwnd = CreateWindowInternal(exStyle, "#32770", t.caption ? t.caption : "", style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, (style & WS_CHILD) ? parent : nullptr, nullptr, instance,
                                   nullptr, [&](Window& w) {
                                     w.isDialog = true;
                                     w.dlgProc = proc;
                                     w.baseUnits = base;
                                     w.modal = modal;
                                     w.ownedFont = font;
                                     w.font = fontHandle;
                                   });
  if (!hwnd) return nullptr;
  for (std::size_t i = 0; i < t.itemCount && t.items; ++i) {
    const DialogItemTemplate& item = t.items[i];
    RECT cr = platform::MapDialogRect(fontName, t.fontPointSize, item.x, item.y, item.cx, item.cy);
    HWND control = CreateWindowExA(item.exStyle, item.className, item.text, item.style | WS_CHILD,
                                   cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top, hwnd,
                                   reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)), instance, nullptr);
    if (!control) continue;
    SetWindowPos(control, HwndBottom(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    if (fontHandle) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle), FALSE);
  }
  {
    UINT defId = FirstDefaultButton(hwnd);
    Lock lock(WindowSystem::Instance().treeLock);
    if (Window* w = DialogRecord(hwnd)) w->defId = defId;
  }
  // The first tab stop gets the focus unless WM_INITDIALOG answers FALSE
  // (it set the focus itself). A dialog ended during WM_INITDIALOG goes
  // before it is shown and before the focus is set.
  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  const bool focusFirst = SendMessageA(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) != 0;
  bool ended;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    Window* w = DialogRecord(hwnd);
    ended = w && w->ended;
  }
  if (ended) return IsWindow(hwnd) ? hwnd : nullptr;
  if (focusFirst && first && IsWindow(first)) SendMessageA(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
  if (IsWindow(hwnd) && (t.style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOWNORMAL);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

void RunDialogLoop(HWND dialog, const std::shared_ptr<Window>& record, HWND owner) {
  WindowSystem& ws = WindowSystem::Instance();
  auto ended = [&] {
    Lock lock(ws.treeLock);
    return record->ended || !IsWindow(dialog);
  };
  RunModalLoop(ended, [&] {
    if (IsWindow(owner)) SendMessageA(owner, WM_ENTERIDLE, 0, reinterpret_cast<LPARAM>(dialog));
    if (ended()) return true;
    std::function<bool(HWND)> responder;
    {
      Lock lock(ws.treeLock);
      responder = ws.modalIdleResponder;
    }
    if (!responder) return false;
    // A driven screen has nobody else to answer: when the script has nothing
    // more to do, the dialog is cancelled rather than left waiting forever.
    if (!responder(dialog) && !ended() && MessageQueue::ForCurrentThread()->Idle()) EndDialog(dialog, IDCANCEL);
    return true;
  }, [&](MSG& msg) { return IsDialogMessageA(dialog, &msg) != FALSE; });
}

}  // namespace

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM param) {
  DialogResource t;
  if (!dialogTemplate || !ReadTemplate(dialogTemplate, &t)) return nullptr;
  return MakeDialog(instance, t.Template(), parent, proc, param, false);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND ownerHandle,
                                DLGPROC proc, LPARAM param) {
  DialogResource parsed;
  if (!dialogTemplate || !ReadTemplate(dialogTemplate, &parsed)) return -1;
  DialogTemplate t = parsed.Template();
  t.style = (t.style & ~WS_CHILD) | WS_POPUP | WS_VISIBLE;
  HWND owner = ownerHandle ? GetAncestor(ownerHandle, GA_ROOT) : nullptr;
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  const HWND focusBefore = GetFocus();
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  HWND dialog = MakeDialog(instance, t, owner, proc, param, true);
  std::shared_ptr<Window> record = WindowSystem::Instance().Hold(dialog);
  if (record) RunDialogLoop(dialog, record, owner);
  // The owner comes back before the dialog goes, so it can take the focus.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  // As the owner is activated again, the focus returns where it was before
  // the dialog took it, so the keys that follow reach that window.
  if (!GetFocus() && focusBefore && IsWindow(focusBefore) && IsWindowEnabled(focusBefore)) SetFocus(focusBefore);
  if (!record) return -1;
  Lock lock(WindowSystem::Instance().treeLock);
  return record->ended ? record->modalResult : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  bool modal;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    Window* w = DialogRecord(dialog);
    if (!w) return FALSE;
    w->modalResult = result;
    w->ended = true;
    modal = w->modal;
  }
  if (!modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DLGPROC proc = nullptr;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    if (Window* w = DialogRecord(dialog)) proc = w->dlgProc;
  }
  if (proc) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    if (INT_PTR handled = proc(dialog, message, wParam, lParam)) {
      if (message == WM_INITDIALOG) return handled;
      return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
    }
  }
  LRESULT result = 0;
  if (DefaultDialogNavigation(dialog, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_GETFONT: {
      Lock lock(WindowSystem::Instance().treeLock);
      Window* w = DialogRecord(dialog);
      return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    case WM_CLOSE: {
      // Closing a dialog is its Cancel button, and does nothing while that
      // button is disabled.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) return 0;
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_COMMAND:
      return 0;
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) return FALSE;
  SIZE base;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    Window* w = DialogRecord(dialog);
    if (!w) return FALSE;
    base = w->baseUnits;
  }
  auto map = [](int v, int b, int div) { return static_cast<int>((static_cast<long long>(v) * b + div / 2) / div); };
  rect->left = map(rect->left, base.cx, 4);
  rect->right = map(rect->right, base.cx, 4);
  rect->top = map(rect->top, base.cy, 8);
  rect->bottom = map(rect->bottom, base.cy, 8);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  SIZE base = DialogBaseUnits("System", 8);
  return static_cast<LONG>(MAKELPARAM(base.cx, base.cy));
}

}  // namespace platform

namespace platform {

void RunModalLoop(const std::function<bool()>& finished, const std::function<bool()>& idle,
                  const std::function<bool(MSG&)>& filter) {
  std::shared_ptr<MessageQueue> queue = MessageQueue::ForCurrentThread();
  while (!finished()) {
    MSG msg;
    if (queue->Peek(&msg, nullptr, true)) {
      if (msg.message == WM_QUIT) {
        // The quit belongs to the outer loop; it sees it again.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      if (!filter || !filter(msg)) DispatchMessageA(&msg);
      continue;
    }
    if (!idle()) queue->WaitForWork();
  }
}

POINT CentredOver(HWND owner, int width, int height) {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &area);
  return POINT{std::max(0, area.left + ((area.right - area.left) - width) / 2),
               std::max(0, area.top + ((area.bottom - area.top) - height) / 2)};
}

}  // namespace platform
