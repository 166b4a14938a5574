/*
 * Turns one line of ANSI text into glyphs placed from left to right. DecodeAnsi gives code points;
 * ShapeLine drops control characters, gets a level for each character left, cuts the text into
 * runs, puts the runs in display order and shapes them one after another while a pen adds up their
 * widths. Levels, runs and shaping index the filtered text, but each glyph's cluster is mapped
 * back through `original`, so it counts in the caller's string. CharacterSpan relies on that when
 * it looks a character up by its index.
 */
#include "platform/headless/gdi/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/text/CodePage.h"

namespace platform {

// Index: decoding - bidi levels - runs - shaping - display order.

// ---------------------------------------------------------------- decoding

std::u32string DecodeAnsi(const char* text, std::size_t count) {
  if (!text || count == 0) return std::u32string();
  const std::u16string wide = AnsiToWide(std::string(text, count));
  std::u32string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
      // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600.
      out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
      ++i;
      continue;
    }
    // A surrogate without its partner becomes U+FFFD, so the result never holds surrogate values.
    out.push_back(c >= 0xD800 && c < 0xE000 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

bool ShapedLine::CharacterSpan(std::size_t index, int* left, int* right) const {
  // A character inside a ligature belongs to the cluster that starts before it.
  std::uint32_t cluster = 0;
  bool any = false;
  for (const PlacedGlyph& g : glyphs) {
    // Takes the highest cluster that is not past `index`: with clusters 0, 1 and 3, index 2
    // resolves to cluster 1. `any` is needed because cluster 0 is a real value, not a mark for
    // "none yet".
    if (g.cluster <= index && (!any || g.cluster > cluster)) {
      cluster = g.cluster;
      any = true;
    }
  }
  if (!any) return false;
  int l = INT_MAX, r = INT_MIN;
  for (const PlacedGlyph& g : glyphs) {
    if (g.cluster != cluster) continue;
    l = std::min(l, g.x);
    // A cluster may have several glyphs, so the span is their union. A glyph with no advance
    // counts as one pixel wide, which keeps the span from being empty.
    r = std::max(r, g.x + std::max(g.advance, 1));
  }
  *left = l;
  *right = r;
  return true;
}

namespace {

// Adds half a pixel (32/64) and shifts: 96 (1.5 px) gives 2, 95 gives 1. The sum is made in 64
// bits so that adding 32 cannot overflow.
int Round26Dot6(hb_position_t v) { return static_cast<int>((static_cast<long long>(v) + 32) >> 6); }

// The neutral scripts are included, so a line of nothing but digits or punctuation is shaped as
// plainly as Latin.
bool StandsAlone(hb_script_t script) {
  return script == HB_SCRIPT_LATIN || script == HB_SCRIPT_GREEK || script == HB_SCRIPT_CYRILLIC ||
         script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

bool IsNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

struct Run {
  std::size_t start;
  std::size_t length;
  FriBidiLevel level;
  std::size_t face;
  hb_script_t script;
};

// ---------------------------------------------------------------- bidi levels

std::vector<FriBidiLevel> BidiLevels(const std::u32string& text, bool rightToLeft) {
  const std::size_t n = text.size();
  const FriBidiLevel base = rightToLeft ? 1 : 0;
  std::vector<FriBidiLevel> levels(n, base);
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
  fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
  // A fixed direction rather than one found from the text, so the first strong letter does not
  // decide the paragraph's level.
  FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  // The call returns the highest level plus one, so zero means it failed. The levels may have been
  // touched by then, hence the refill.
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &direction,
                                           levels.data())) {
    std::fill(levels.begin(), levels.end(), base);
    return levels;
  }
  // The line's trailing white space takes the paragraph's level, so a
  // right-to-left line's trailing space stays at its end.
  for (std::size_t i = n; i-- > 0 && FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[i]);) levels[i] = base;
  return levels;
}

// ---------------------------------------------------------------- runs

std::vector<Run> Runs(const RealizedFont& font, const std::u32string& text, const std::vector<FriBidiLevel>& levels) {
  const std::size_t n = text.size();
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<std::size_t> faces(n);
  std::vector<hb_script_t> scripts(n);
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = text[i];
    const hb_script_t script = hb_unicode_script(unicode, c);
    scripts[i] = script;
    // Spaces, digits and marks stay in the face around them where it has
    // them, so a run of Arabic words is one run, shaped as one.
    if (i > 0 && IsNeutralScript(script) && font.Covers(faces[i - 1], c)) {
      faces[i] = faces[i - 1];
    } else {
      faces[i] = font.FaceFor(c);
    }
  }
  // Neutral characters take the script of the letters before them; those
  // at the start, of the first letters after them.
  std::size_t firstLetter = 0;
  while (firstLetter < n && IsNeutralScript(scripts[firstLetter])) ++firstLetter;
  // With no letters at all, every character gets HB_SCRIPT_COMMON.
  hb_script_t last = firstLetter < n ? scripts[firstLetter] : HB_SCRIPT_COMMON;
  for (std::size_t i = 0; i < n; ++i) {
    if (IsNeutralScript(scripts[i])) {
      scripts[i] = last;
    } else {
      last = scripts[i];
    }
  }
  std::vector<Run> runs;
  for (std::size_t i = 0; i < n; ++i) {
    if (!runs.empty()) {
      Run& r = runs.back();
      // A run ends as soon as one of the three values changes: levels 0 0 1 1 give at least the
      // runs {0, 2} and {2, 2}. HarfBuzz needs this, as a buffer is shaped with one font, one
      // direction and one script.
      if (r.level == levels[i] && r.face == faces[i] && r.script == scripts[i]) {
        ++r.length;
        continue;
      }
    }
    // Runs follow one another in logical order without gaps or overlaps.
    runs.push_back(Run{i, 1, levels[i], faces[i], scripts[i]});
  }
  return runs;
}

// ---------------------------------------------------------------- shaping

struct ShapedRun {
  std::vector<PlacedGlyph> glyphs;  // pen-relative x, display order within the run
  int width = 0;
};

ShapedRun ShapeRun(const RealizedFont& font, const std::u32string& text, const Run& run,
                   const std::vector<std::size_t>& original) {
  ShapedRun out;
  hb_font_t* hbFont = font.FaceAt(run.face).hb;
  // A face without a HarfBuzz font gives no glyphs and no width, so the runs after it close up.
  if (!hbFont) return out;
  std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
  // The whole line goes in as context, so letters join across run edges.
  hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                      static_cast<unsigned>(run.start), static_cast<int>(run.length));
  // Odd levels read right to left. HarfBuzz returns such glyphs already in visual order, so the
  // pen below moves forward the same way for both directions.
  hb_buffer_set_direction(buffer.get(), (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer.get(), run.script);
  // This level does not merge a mark into its base letter's cluster up front, so clusters stay as
  // fine as shaping allows.
  hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  // The value 0 turns a feature off, over the whole buffer. Scripts that need shaping pass no list
  // and keep HarfBuzz's defaults.
  static const hb_feature_t kPlain[] = {
      {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
  };
  const bool plain = StandsAlone(run.script);
  hb_shape(hbFont, buffer.get(), plain ? kPlain : nullptr, plain ? 3u : 0u);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer.get(), &count);
  out.glyphs.reserve(count);
  int pen = 0;
  for (unsigned i = 0; i < count; ++i) {
    // Rounded before it is added to the pen: three advances of 666/64 (about 10.4 px) come to 30,
    // not 31.
    const int advance = Round26Dot6(pos[i].x_advance);
    // Clusters count from the start of the whole text, not of the run, so they index `original`
    // directly. ShapeLine returns early on empty text, so size() - 1 does not wrap.
    const std::size_t cluster = std::min<std::size_t>(info[i].cluster, original.size() - 1);
    // After shaping, `codepoint` holds a glyph index, no longer a character. The y offset changes
    // sign because HarfBuzz counts upwards and PlacedGlyph downwards.
    out.glyphs.push_back(PlacedGlyph{static_cast<std::uint32_t>(run.face), info[i].codepoint,
                                     pen + Round26Dot6(pos[i].x_offset), -Round26Dot6(pos[i].y_offset), advance,
                                     static_cast<std::uint32_t>(original[cluster])});
    pen += advance;
  }
  out.width = pen;
  return out;
}

// ---------------------------------------------------------------- display order

// Reverses, from the highest level down to the lowest odd one, every
// stretch of runs at that level or above: the runs then stand left to right.
void ToDisplayOrder(std::vector<std::size_t>& order, const std::vector<Run>& runs) {
  // Without an odd level lowestOdd stays INT_MAX, the loop below does not run and the order is
  // left as it was.
  int highest = 0, lowestOdd = INT_MAX;
  for (const Run& r : runs) {
    highest = std::max<int>(highest, r.level);
    if (r.level & 1) lowestOdd = std::min<int>(lowestOdd, r.level);
  }
  // Runs at levels 0 1 2 1 0: the pass for level 2 reverses a single run, the pass for level 1
  // reverses the middle three, and the order becomes 0 3 2 1 4.
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < order.size();) {
      // Levels are looked up through `order`, since earlier passes may have moved the runs.
      if (runs[order[i]].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && runs[order[j]].level >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

}  // namespace

ShapedLine ShapeLine(const RealizedFont& font, const std::u32string& source, bool rightToLeft) {
  ShapedLine line;
  if (source.empty() || font.FaceCount() == 0) return line;
  // Control characters draw nothing (a tab is a space); `original` keeps
  // where each remaining character came from.
  std::u32string text;
  std::vector<std::size_t> original;
  text.reserve(source.size());
  original.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    char32_t c = source[i];
    // Must come before the control check, which would otherwise drop the tab.
    if (c == U'\t') c = U' ';
    if (c < 0x20 || c == 0x7F) continue;
    text.push_back(c);
    // For "A\rB" this holds 0 and 2, so the glyph of B carries cluster 2.
    original.push_back(i);
  }
  // Text of control characters alone ends here; the steps below count on at least one character.
  if (text.empty()) return line;

  const std::vector<FriBidiLevel> levels = BidiLevels(text, rightToLeft);
  const std::vector<Run> runs = Runs(font, text, levels);
  std::vector<std::size_t> order(runs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  ToDisplayOrder(order, runs);

  int pen = 0;
  for (std::size_t index : order) {
    ShapedRun shaped = ShapeRun(font, text, runs[index], original);
    for (PlacedGlyph g : shaped.glyphs) {
      // ShapeRun starts each run at 0; this moves its glyphs to where the run stands in the line.
      g.x += pen;
      line.glyphs.push_back(g);
    }
    pen += shaped.width;
  }
  line.width = std::max(0, pen);
  return line;
}

}  // namespace platform
