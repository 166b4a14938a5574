#include "platform/gdi/CFont.h"

namespace platform {

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
  if (m_hObject) return FALSE;
  return Attach(platform::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                      charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) {
  if (m_hObject) return FALSE;
  return Attach(platform::CreateFontIndirectA(font));
}

int CFont::GetLogFont(LOGFONTA* out) const { return GetObject(static_cast<int>(sizeof(LOGFONTA)), out); }

}  // namespace platform
