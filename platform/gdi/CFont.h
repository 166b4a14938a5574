#pragma once
// A font: the record of its creation parameters (LOGFONTA), kept as it was
// given so that drawing code can pick the glyphs later. The owner creates it,
// hands its handle to windows and device contexts, and deletes it; a handle
// of a deleted font no longer resolves.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
  LONG lfHeight;  // negative: character height in pixels; positive: cell height
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];  // bytes in the character set's code page
};

constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_MODERN = 0x30;

struct HFONT__;
using HFONT = HFONT__*;

class PLATFORM_API CFont {
 public:
  CFont() = default;
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  // FALSE when this object holds a font already (delete it first) or the
  // face name does not fit LF_FACESIZE with its terminating zero. A null
  // face leaves the choice of face to the drawing code.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const char* faceName);
  BOOL CreateFontIndirect(const LOGFONTA* font);

  // Releases the font; FALSE when there was none.
  BOOL DeleteObject();

  HFONT GetSafeHandle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  // Copies the creation record; sizeof(LOGFONTA) on success, 0 without a font.
  int GetLogFont(LOGFONTA* out) const;

  // The creation record of a live font handle, as drawing code resolves it.
  // FALSE for a null handle or one whose font has been deleted.
  static BOOL Describe(HFONT font, LOGFONTA* out);

 private:
  HFONT handle_ = nullptr;
};

}  // namespace platform
