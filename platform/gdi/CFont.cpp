#include "platform/gdi/CFont.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// Live fonts by handle. A handle is the address of its record, so it is
// unique while the font lives; the table tells a live handle from a stale one.
struct FontTable {
  std::mutex lock;
  std::unordered_map<HFONT, LOGFONTA*> fonts;
};

FontTable& Fonts() {
  static FontTable* table = new FontTable;  // outlives every font, even static ones
  return *table;
}

}  // namespace

CFont::~CFont() { DeleteObject(); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strikeOut;
  font.lfCharSet = charSet;
  font.lfOutPrecision = outPrecision;
  font.lfClipPrecision = clipPrecision;
  font.lfQuality = quality;
  font.lfPitchAndFamily = pitchAndFamily;
  if (faceName != nullptr) {
    const size_t length = std::strlen(faceName);
    if (length >= LF_FACESIZE) return FALSE;
    std::memcpy(font.lfFaceName, faceName, length);
  }
  return CreateFontIndirect(&font);
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) {
  if (font == nullptr || handle_ != nullptr) return FALSE;
  if (std::memchr(font->lfFaceName, '\0', LF_FACESIZE) == nullptr) return FALSE;
  FontTable& table = Fonts();
  auto* record = new LOGFONTA(*font);
  HFONT handle = reinterpret_cast<HFONT>(record);
  std::lock_guard<std::mutex> hold(table.lock);
  try {
    table.fonts.emplace(handle, record);
  } catch (...) {
    delete record;  // the table never held it
    throw;
  }
  handle_ = handle;
  return TRUE;
}

BOOL CFont::DeleteObject() {
  if (handle_ == nullptr) return FALSE;
  LOGFONTA* record = nullptr;
  {
    FontTable& table = Fonts();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.fonts.find(handle_);
    if (it != table.fonts.end()) {
      record = it->second;
      table.fonts.erase(it);
    }
  }
  delete record;
  handle_ = nullptr;
  return TRUE;
}

int CFont::GetLogFont(LOGFONTA* out) const {
  return Describe(handle_, out) ? static_cast<int>(sizeof(LOGFONTA)) : 0;
}

BOOL CFont::Describe(HFONT font, LOGFONTA* out) {
  if (font == nullptr || out == nullptr) return FALSE;
  FontTable& table = Fonts();
  std::lock_guard<std::mutex> hold(table.lock);
  auto it = table.fonts.find(font);
  if (it == table.fonts.end()) return FALSE;
  *out = *it->second;
  return TRUE;
}

}  // namespace platform
