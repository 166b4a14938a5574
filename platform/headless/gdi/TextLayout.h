#pragma once
// One line of text made ready to paint: characters resolved to bidi levels
// (FriBidi), split into runs of one level and one face, each run shaped
// (HarfBuzz), and the runs put in display order, left to right.
//
// Advances are rounded to whole pixels glyph by glyph, as GDI advances are,
// so the width of a text is the sum of its glyphs' widths and a glyph's
// image is the same wherever it lands. Scripts whose letters stand alone
// (Latin, Greek, Cyrillic) are shaped without kerning and ligatures, as the
// Windows text-out path draws them; scripts that need shaping get it all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/headless/gdi/RealizedFont.h"

namespace platform {

struct PlacedGlyph {
  std::uint32_t face;     // index into the font's faces
  std::uint32_t glyphId;
  int x;                  // pen position plus the glyph's offset, from the line's left edge
  int y;                  // offset from the baseline, downwards
  int advance;
  std::uint32_t cluster;  // index of the first character the glyph draws
};

struct ShapedLine {
  std::vector<PlacedGlyph> glyphs;  // display order
  int width = 0;
  // The x range of the glyphs drawing character `index` (for the underline
  // of a prefixed character); false when no glyph draws it.
  bool CharacterSpan(std::size_t index, int* left, int* right) const;
};

// The text of a TextOutA or DrawTextA call as Unicode: bytes of the ANSI
// code page, `count` of them.
PLATFORM_API std::u32string DecodeAnsi(const char* text, std::size_t count);

// `rightToLeft`: the paragraph direction (DT_RTLREADING).
PLATFORM_API ShapedLine ShapeLine(const RealizedFont& font, const std::u32string& text, bool rightToLeft);

}  // namespace platform
