#pragma once
// The font mapper: turns a LOGFONTA into a RealizedFont made of installed
// faces, found through fontconfig and opened with FreeType (rasterising) and
// HarfBuzz (shaping).
//
// The Windows faces programs ask for by name map onto installed faces of the
// same metrics where there is one (see kFaceMap in FontLibrary.cpp); any
// other name is looked up as an installed family, and a name that is not
// installed falls back by the record's pitch and family to the sans-serif,
// serif or monospaced default, as the Windows mapper falls back. Behind every
// font stand the faces that cover what the first lacks (Arabic).
//
// Realised fonts are kept for reuse, keyed by what of the record changes the
// result, so selecting the same font again costs one lookup.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/headless/gdi/RealizedFont.h"

namespace platform {

class PLATFORM_API FontLibrary {
 public:
  static FontLibrary& Instance();

  // Never null: without any usable face the font measures and draws nothing
  // but still has metrics for its size.
  std::shared_ptr<const RealizedFont> Realize(const LOGFONTA& font);
  // The stock SYSTEM_FONT's record, for contexts and dialogs without a font.
  static LOGFONTA SystemFontRecord();

  // The installed family a face name maps to before any fallback, as the
  // README documents it; empty when the name is not one of the mapped
  // Windows faces.
  static std::string MappedFamily(const char* faceName);

  // For RealizedFont's destructor: FreeType wants opening and closing faces
  // serialised.
  void CloseFace(RealizedFont::Face& face);

 private:
  FontLibrary();
  ~FontLibrary();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
