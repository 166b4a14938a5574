#pragma once
// A font: the record of its creation parameters (LOGFONTA), kept as it was
// given so that drawing code can pick the glyphs later. The owner creates it,
// hands its handle to windows and device contexts, and deletes it; a handle
// of a deleted font no longer resolves.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/gdi/CGdiObject.h"

namespace platform {

class PLATFORM_API CFont : public CGdiObject {
 public:
  CFont() = default;

  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  explicit operator bool() const { return m_hObject != nullptr; }

  // FALSE when this wrapper holds a font already (delete it first) or the
  // face name does not fit LF_FACESIZE with its terminating zero. A null
  // face leaves the choice of face to the drawing code.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const char* faceName);
  BOOL CreateFontIndirect(const LOGFONTA* font);

  // Copies the creation record; sizeof(LOGFONTA) on success, 0 without a font.
  int GetLogFont(LOGFONTA* out) const;
};

}  // namespace platform
