/*
 * Holds an ordered list of font faces for one requested font, picks the face for a character and
 * renders glyphs to 8-bit coverage images on demand. A caller goes from FaceFor to Glyph with the
 * face index. Rendered images are cached for the life of the object, which also closes its faces
 * at the end.
 */
#include "platform/headless/gdi/RealizedFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <hb.h>

#include <cstring>
#include <utility>

#include "platform/headless/gdi/FontLibrary.h"

namespace platform {

RealizedFont::RealizedFont(const LOGFONTA& asked, std::vector<Face> faces, const TEXTMETRICA& metrics,
                           const Strokes& strokes)
    : asked_(asked), faces_(std::move(faces)), metrics_(metrics), strokes_(strokes) {}

RealizedFont::~RealizedFont() {
  for (Face& face : faces_) FontLibrary::Instance().CloseFace(face);
}

bool RealizedFont::Covers(std::size_t face, char32_t c) const {
  if (face >= faces_.size() || !faces_[face].hb) return false;
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the font's missing-character glyph, so it does not count as covered.
  return hb_font_get_nominal_glyph(faces_[face].hb, c, &glyph) && glyph != 0;
}

std::size_t RealizedFont::FaceFor(char32_t c) const {
  for (std::size_t i = 0; i < faces_.size(); ++i)
    if (Covers(i, c)) return i;
  // With no match the first face is used, and it draws its missing-character glyph.
  return 0;
}

const GlyphImage* RealizedFont::Glyph(std::size_t face, std::uint32_t glyphId) const {
  if (face >= faces_.size()) return nullptr;
  // Face in the upper half, glyph in the lower: face 1, glyph 5 gives 0x100000005.
  const std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) | glyphId;
  // Held through rendering as well, because FreeType loads each glyph into the face's single slot.
  std::lock_guard<std::mutex> hold(glyphLock_);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second.get();

  auto image = std::make_unique<GlyphImage>();
  FT_Face ft = faces_[face].ft;
  // Light hinting snaps outlines to the pixel grid vertically only: crisp
  // stems and baselines without bending the shapes, for every face alike.
  if (ft && FT_Load_Glyph(ft, glyphId, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0) {
    FT_GlyphSlot slot = ft->glyph;
    if (faces_[face].obliqued) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const FT_Bitmap& b = slot->bitmap;
      image->left = slot->bitmap_left;
      image->top = slot->bitmap_top;
      image->width = static_cast<int>(b.width);
      image->rows = static_cast<int>(b.rows);
      image->coverage.resize(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->rows));
      for (int y = 0; y < image->rows; ++y) {
        // Steps by pitch, which can differ from the width; the copy is packed tightly.
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        std::memcpy(image->coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width),
                    row, static_cast<std::size_t>(image->width));
      }
    }
  }
  const GlyphImage* result = image.get();
  // A failed glyph is cached too, without coverage, and is not tried again. The map owns images by
  // pointer, so results survive its growth.
  glyphs_.emplace(key, std::move(image));
  return result;
}

}  // namespace platform
