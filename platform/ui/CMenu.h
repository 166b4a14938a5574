#pragma once
// A popup menu: a thin wrapper over a menu handle, as the class library has
// it. The object owns its menu and destroys it (with its submenus) when it
// goes, unless the menu was detached or handed to another menu as a submenu.
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"

namespace platform {

class CWnd;

class PLATFORM_API CMenu {
 public:
  HMENU m_hMenu = nullptr;

  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  BOOL CreatePopupMenu();
  BOOL DestroyMenu();
  BOOL Attach(HMENU menu);
  HMENU Detach();
  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }

  // MF_STRING, MF_SEPARATOR or MF_POPUP (id: the submenu's handle; pass a
  // submenu object's Detach() so that only the new owner destroys it).
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr);
  UINT CheckMenuItem(UINT item, UINT check);
  UINT EnableMenuItem(UINT item, UINT enable);
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  UINT GetMenuState(UINT item, UINT flags) const;
  std::string GetMenuString(UINT item, UINT flags) const;

  // Runs the menu at the screen point; see TrackPopupMenu.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr);
};

}  // namespace platform
