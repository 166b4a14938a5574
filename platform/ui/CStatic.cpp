/*
 * Creates the system's "Static" window through CreateEx, with the caller's text.
 */
#include "platform/ui/CStatic.h"

namespace platform {

BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "Static", text, style, rect, parent, id);
}

}  // namespace platform
