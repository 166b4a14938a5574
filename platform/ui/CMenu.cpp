/*
 * Wraps one menu handle, which CreatePopupMenu or Attach puts in and Detach or DestroyMenu takes
 * out. Both ways in refuse while a handle is held, so a menu is never overwritten and lost.
 */
#include "platform/ui/CMenu.h"

#include "platform/ui/CWnd.h"

namespace platform {

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreatePopupMenu() {
  if (m_hMenu) return FALSE;
  m_hMenu = platform::CreatePopupMenu();
  return m_hMenu != nullptr;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // The member is cleared before the menu is destroyed, so a second call, such as the
  // destructor's, finds nothing to do.
  HMENU menu = Detach();
  return platform::DestroyMenu(menu);
}

BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !menu) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
  return m_hMenu ? platform::AppendMenuA(m_hMenu, flags, id, text) : FALSE;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
  // Gives the item's previous state; an unknown item's -1 becomes 0xFFFFFFFF.
  return static_cast<UINT>(platform::CheckMenuItem(m_hMenu, item, check));
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
  return static_cast<UINT>(platform::EnableMenuItem(m_hMenu, item, enable));
}

int CMenu::GetMenuItemCount() const { return platform::GetMenuItemCount(m_hMenu); }

UINT CMenu::GetMenuItemID(int position) const { return platform::GetMenuItemID(m_hMenu, position); }

UINT CMenu::GetMenuState(UINT item, UINT flags) const { return platform::GetMenuState(m_hMenu, item, flags); }

std::string CMenu::GetMenuString(UINT item, UINT flags) const {
  // Holds 255 characters and the terminating zero; longer text is cut.
  char text[256];
  int n = platform::GetMenuStringA(m_hMenu, item, text, sizeof text, flags);
  return std::string(text, static_cast<std::size_t>(n > 0 ? n : 0));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect) {
  if (!m_hMenu || !owner) return FALSE;
  // With TPM_RETURNCMD in `flags` the result is the chosen item's id, 0 for none, rather than
  // success.
  return platform::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner->m_hWnd, rect);
}

}  // namespace platform
