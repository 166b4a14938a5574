#pragma once
// A font as the drawing code uses it: the installed faces a LOGFONTA was
// mapped onto, opened at the pixel size it asks for, with the text metrics
// GetTextMetricsA reports and the grey-scale glyph images TextOutA paints.
//
// The first face is the one the font mapper chose; the others stand behind it
// for characters it lacks (Arabic, most often, behind a Latin face), as
// Windows links fonts behind a face. Line metrics always come from the first.
//
// Made by FontLibrary and never changed afterwards, so it is shared between
// threads and contexts freely; only the glyph cache changes, under a lock of
// its own that is taken last, after any surface or table lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace platform {

// One glyph's coverage, 0 (none) to 255 (full), `width` bytes a row. `left`
// and `top` place its top-left corner relative to the pen on the baseline
// (top grows upwards, as in type design).
struct GlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;
};

class PLATFORM_API RealizedFont {
 public:
  struct Face {
    std::string family;  // as the font file names it
    std::string file;
    int index = 0;
    FT_FaceRec_* ft = nullptr;
    hb_font_t* hb = nullptr;
    // The record asked for a slant the face does not have: the outlines are
    // sheared when rasterised.
    bool obliqued = false;
  };

  // Underline and strike-out strokes: offset below the baseline (negative:
  // above) and thickness, in pixels.
  struct Strokes {
    int underlineOffset = 1;
    int underlineThickness = 1;
    int strikeOutOffset = -3;
    int strikeOutThickness = 1;
  };

  RealizedFont(const LOGFONTA& asked, std::vector<Face> faces, const TEXTMETRICA& metrics, const Strokes& strokes);
  ~RealizedFont();
  RealizedFont(const RealizedFont&) = delete;
  RealizedFont& operator=(const RealizedFont&) = delete;

  const LOGFONTA& Asked() const { return asked_; }
  const TEXTMETRICA& Metrics() const { return metrics_; }
  const Strokes& Decorations() const { return strokes_; }
  // The family of the first face; empty when no face could be opened at all
  // (no fonts installed), in which case text measures nothing and paints
  // nothing, though the metrics still follow the size asked for.
  std::string Family() const { return faces_.empty() ? std::string() : faces_.front().family; }
  std::size_t FaceCount() const { return faces_.size(); }
  const Face& FaceAt(std::size_t i) const { return faces_[i]; }

  // The face that draws `c`: the first with a glyph for it, the first face
  // when none has one (its missing-glyph box is drawn).
  std::size_t FaceFor(char32_t c) const;
  bool Covers(std::size_t face, char32_t c) const;

  // The cached image of a glyph, rasterised on first use; null for a face
  // index out of range. Valid as long as this font lives.
  const GlyphImage* Glyph(std::size_t face, std::uint32_t glyphId) const;

 private:
  LOGFONTA asked_;
  std::vector<Face> faces_;
  TEXTMETRICA metrics_;
  Strokes strokes_;
  mutable std::mutex glyphLock_;
  mutable std::unordered_map<std::uint64_t, std::unique_ptr<GlyphImage>> glyphs_;
};

}  // namespace platform
