// The dialog manager: dialog windows from classic and extended dialog
// templates in memory, the modal loop, EndDialog, the default dialog
// procedure and dialog units.
//
// Creation order, as the dialog manager has it: WM_NCCREATE, WM_CREATE,
// WM_SIZE, WM_MOVE, the controls (template order from the top of the z-order
// down), WM_INITDIALOG, and then, when the template has WS_VISIBLE,
// WM_SHOWWINDOW.
#include <cstring>
#include <string>
#include <vector>

#include "platform/api/WinUser.h"
#include "platform/headless/ui/MessageQueue.h"
#include "platform/headless/ui/Window.h"
#include "platform/headless/ui/WindowInternals.h"
#include "platform/headless/ui/WindowSystem.h"
#include "platform/text/CodePage.h"
#include "platform/ui/ResourceTable.h"

namespace platform {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// ---- reading templates -------------------------------------------------------------
// Templates come from the program's memory, as on Windows, so they are
// trusted to be whole; strings are still read with a bound so that a
// template without its terminators cannot run away.
constexpr std::size_t kMaxTemplateString = 4096;

struct ParsedItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  UINT id = 0;
  std::string className;
  std::string text;
};

struct ParsedDialog {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string className;
  std::string caption;
  std::string fontName;
  WORD pointSize = 0;
  std::vector<ParsedItem> items;
};

struct Reader {
  const BYTE* p;
  WORD Word() {
    WORD v;
    std::memcpy(&v, p, 2);
    p += 2;
    return v;
  }
  DWORD Dword() {
    DWORD v;
    std::memcpy(&v, p, 4);
    p += 4;
    return v;
  }
  short Short() { return static_cast<short>(Word()); }
  void AlignDword(const BYTE* base) {
    while ((p - base) % 4) ++p;
  }
  std::string String() {
    std::u16string text;
    for (std::size_t i = 0; i < kMaxTemplateString; ++i) {
      WORD c = Word();
      if (c == 0) break;
      text.push_back(static_cast<char16_t>(c));
    }
    return WideToAnsi(text);
  }
  // A name or an ordinal (0xFFFF then the number); ordinals of the
  // predefined control classes become their names.
  std::string NameOrOrdinal(bool controlClass, UINT* ordinal = nullptr) {
    WORD first;
    std::memcpy(&first, p, 2);
    if (first == 0) {
      p += 2;
      return "";
    }
    if (first == 0xFFFF) {
      p += 2;
      WORD id = Word();
      if (ordinal) *ordinal = id;
      if (!controlClass) return "#" + std::to_string(id);
      switch (id) {
        case 0x0080:
          return "Button";
        case 0x0081:
          return "Edit";
        case 0x0082:
          return "Static";
        case 0x0083:
          return "ListBox";
        case 0x0084:
          return "ScrollBar";
        case 0x0085:
          return "ComboBox";
        default:
          return "#" + std::to_string(id);
      }
    }
    return String();
  }
};

ParsedDialog Parse(const DLGTEMPLATE* t) {
  ParsedDialog d;
  const BYTE* base = reinterpret_cast<const BYTE*>(t);
  Reader r{base};
  WORD version = r.Word();
  WORD signature = r.Word();
  bool extended = version == 1 && signature == 0xFFFF;
  WORD count;
  if (extended) {
    r.Dword();  // help id
    d.exStyle = r.Dword();
    d.style = r.Dword();
  } else {
    r.p = base;
    d.style = r.Dword();
    d.exStyle = r.Dword();
  }
  count = r.Word();
  d.x = r.Short();
  d.y = r.Short();
  d.cx = r.Short();
  d.cy = r.Short();
  r.NameOrOrdinal(false);  // menu
  d.className = r.NameOrOrdinal(false);
  d.caption = r.String();
  if (d.style & DS_SETFONT) {
    d.pointSize = r.Word();
    if (extended) {
      r.Word();  // weight
      r.p += 2;  // italic, character set
    }
    d.fontName = r.String();
  }
  for (WORD i = 0; i < count; ++i) {
    r.AlignDword(base);
    ParsedItem item;
    if (extended) {
      r.Dword();  // help id
      item.exStyle = r.Dword();
      item.style = r.Dword();
    } else {
      item.style = r.Dword();
      item.exStyle = r.Dword();
    }
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    item.id = extended ? r.Dword() : r.Word();
    item.className = r.NameOrOrdinal(true);
    item.text = r.NameOrOrdinal(false);
    WORD extra = r.Word();
    r.p += extra;
    d.items.push_back(std::move(item));
  }
  return d;
}

Window* DialogRecord(HWND hwnd) {
  Window* w = WindowSystem::Instance().Lookup(hwnd);
  return w && w->isDialog ? w : nullptr;
}

HWND MakeDialog(HINSTANCE instance, const ParsedDialog& t, HWND parent, DLGPROC proc, LPARAM param, bool modal) {
  const char* fontName = t.fontName.empty() ? "System" : t.fontName.c_str();
  SIZE base = DialogBaseUnits(fontName, t.pointSize);
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  RECT client = platform::MapDialogRect(fontName, t.pointSize, t.x, t.y, t.cx, t.cy);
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
      r.left = area.left + ((area.right - area.left) - w) / 2;
      r.top = area.top + ((area.bottom - area.top) - h) / 2;
    } else {
      r.left = SaturatedAdd(r.left, area.left);
      r.top = SaturatedAdd(r.top, area.top);
    }
    r.right = SaturatedAdd(r.left, w);
    r.bottom = SaturatedAdd(r.top, h);
  }
  const char* cls = t.className.empty() ? "#32770" : t.className.c_str();
  HWND hwnd = CreateWindowInternal(exStyle, cls, t.caption.c_str(), style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, (style & WS_CHILD) ? parent : nullptr, nullptr, instance,
                                   nullptr, [&](Window& w) {
                                     w.isDialog = true;
                                     w.dlgProc = proc;
                                     w.baseUnits = base;
                                     w.modal = modal;
                                   });
  if (!hwnd) return nullptr;
  for (const ParsedItem& item : t.items) {
    RECT cr = platform::MapDialogRect(fontName, t.pointSize, item.x, item.y, item.cx, item.cy);
    HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                   cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top, hwnd,
                                   reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)), instance, nullptr);
    if (!control) continue;
    SetWindowPos(control, HwndBottom(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
  }
  SendMessageA(hwnd, WM_INITDIALOG, 0, param);
  if (IsWindow(hwnd) && (t.style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOWNORMAL);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

void RunModalLoop(HWND dialog, const std::shared_ptr<Window>& record, HWND owner) {
  WindowSystem& ws = WindowSystem::Instance();
  std::shared_ptr<MessageQueue> queue = MessageQueue::ForCurrentThread();
  auto ended = [&] {
    Lock lock(ws.treeLock);
    return record->ended;
  };
  while (!ended() && IsWindow(dialog)) {
    MSG msg;
    if (queue->Peek(&msg, nullptr, true)) {
      if (msg.message == WM_QUIT) {
        // The quit belongs to the outer loop; it sees it again.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      DispatchMessageA(&msg);
      continue;
    }
    if (IsWindow(owner)) SendMessageA(owner, WM_ENTERIDLE, 0, reinterpret_cast<LPARAM>(dialog));
    if (ended() || !IsWindow(dialog)) break;
    std::function<bool(HWND)> responder;
    {
      Lock lock(ws.treeLock);
      responder = ws.modalIdleResponder;
    }
    if (!responder) {
      queue->WaitForWork();
      continue;
    }
    // A driven screen has nobody else to answer: when the script has nothing
    // more to do, the dialog is cancelled rather than left waiting forever.
    if (!responder(dialog) && !ended() && queue->Idle()) EndDialog(dialog, IDCANCEL);
  }
}

}  // namespace

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM param) {
  if (!dialogTemplate) return nullptr;
  return MakeDialog(instance, Parse(dialogTemplate), parent, proc, param, false);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND ownerHandle,
                                DLGPROC proc, LPARAM param) {
  if (!dialogTemplate) return -1;
  ParsedDialog t = Parse(dialogTemplate);
  t.style = (t.style & ~WS_CHILD) | WS_POPUP | WS_VISIBLE;
  HWND owner = ownerHandle ? GetAncestor(ownerHandle, GA_ROOT) : nullptr;
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  HWND dialog = MakeDialog(instance, t, owner, proc, param, true);
  std::shared_ptr<Window> record = WindowSystem::Instance().Hold(dialog);
  if (record) RunModalLoop(dialog, record, owner);
  // The owner comes back before the dialog goes, so it can take the focus.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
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
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_CLOSE:
      // Closing a dialog is its Cancel button.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      return 0;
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
