#include "platform/headless/gdi/TextBox.h"

#include <hb.h>

#include <algorithm>

#include "platform/api/WinUser.h"

namespace platform {

// Index: measuring - prefixes - breaking lines - ellipsis - the box.

namespace {

constexpr int kTabCharacters = 8;  // a tab stop every eight average characters

// ---------------------------------------------------------------- measuring

class Measurer {
 public:
  Measurer(const RealizedFont& font, UINT format)
      : font_(font),
        rightToLeft_((format & DT_RTLREADING) != 0),
        tabs_((format & DT_EXPANDTABS) != 0),
        tabWidth_(std::max<int>(1, font.Metrics().tmAveCharWidth * kTabCharacters)) {}

  ShapedLine Shape(const std::u32string& text) const {
    if (!tabs_ || text.find(U'\t') == std::u32string::npos) return ShapeLine(font_, text, rightToLeft_);
    // Each stretch between tabs is shaped on its own and starts at the
    // next tab stop after the one before.
    ShapedLine line;
    std::size_t start = 0;
    int x = 0;
    while (true) {
      const std::size_t tab = text.find(U'\t', start);
      const std::size_t end = tab == std::u32string::npos ? text.size() : tab;
      ShapedLine piece = ShapeLine(font_, text.substr(start, end - start), rightToLeft_);
      for (PlacedGlyph g : piece.glyphs) {
        g.x += x;
        g.cluster += static_cast<std::uint32_t>(start);
        line.glyphs.push_back(g);
      }
      x += piece.width;
      if (tab == std::u32string::npos) break;
      x = (x / tabWidth_ + 1) * tabWidth_;
      start = tab + 1;
    }
    line.width = x;
    return line;
  }

  int Width(const std::u32string& text) const { return Shape(text).width; }

 private:
  const RealizedFont& font_;
  bool rightToLeft_;
  bool tabs_;
  int tabWidth_;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// A line may not start with a combining mark: it belongs to the character
// before it.
bool StartsCluster(const std::u32string& text, std::size_t i) {
  if (i == 0 || i >= text.size()) return true;
  const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), text[i]);
  return category != HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK &&
         category != HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK &&
         category != HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

// ---------------------------------------------------------------- prefixes

// Takes the '&' marks out; returns the index of the character the last one
// marked, or -1.
int TakePrefixes(std::u32string& text) {
  std::u32string out;
  out.reserve(text.size());
  int prefix = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'&') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 1 >= text.size()) break;  // a lone '&' at the end marks nothing
    if (text[i + 1] != U'&') prefix = static_cast<int>(out.size());
    out.push_back(text[++i]);
  }
  text.swap(out);
  return prefix;
}

// ---------------------------------------------------------------- breaking lines

struct Span {
  std::size_t start;
  std::size_t end;
};

std::size_t TrimEnd(const std::u32string& text, std::size_t start, std::size_t end) {
  while (end > start && IsSpace(text[end - 1])) --end;
  return end;
}

// The largest k in (start, limit] for which [start, k) fits, stepping by
// whole clusters; at least one cluster even when none fits.
std::size_t FittingPrefix(const Measurer& m, const std::u32string& text, std::size_t start, std::size_t limit,
                          int width) {
  std::size_t lo = start + 1, hi = limit, best = 0;
  while (lo <= hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (m.Width(text.substr(start, mid - start)) <= width) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  std::size_t k = best ? best : start + 1;
  while (k > start + 1 && !StartsCluster(text, k)) --k;
  while (k < limit && !StartsCluster(text, k)) ++k;
  return k;
}

// Greedy breaking between words. A word that fills a line by itself stays
// whole unless `breakWords`.
void BreakParagraph(const Measurer& m, const std::u32string& text, Span paragraph, int width, bool breakWords,
                    std::vector<Span>* lines) {
  std::size_t start = paragraph.start;
  bool first = true;
  while (start < paragraph.end || first) {
    if (!first) {
      while (start < paragraph.end && IsSpace(text[start])) ++start;
      if (start >= paragraph.end) break;
    }
    first = false;
    std::size_t fitEnd = 0, firstBreak = 0;
    for (std::size_t e = start + 1; e <= paragraph.end; ++e) {
      const bool breakHere = e == paragraph.end || (IsSpace(text[e - 1]) && !IsSpace(text[e]));
      const std::size_t trimmed = TrimEnd(text, start, e);
      if (!breakHere || trimmed == start) continue;  // leading spaces are no word
      if (!firstBreak) firstBreak = e;
      if (m.Width(text.substr(start, trimmed - start)) > width) break;
      fitEnd = e;
    }
    if (start >= paragraph.end) {  // an empty paragraph is an empty line
      lines->push_back(Span{start, start});
      break;
    }
    if (fitEnd) {
      lines->push_back(Span{start, TrimEnd(text, start, fitEnd)});
      start = fitEnd;
      continue;
    }
    const std::size_t wordEnd = TrimEnd(text, start, firstBreak);
    if (!breakWords || wordEnd <= start + 1) {
      lines->push_back(Span{start, std::max(wordEnd, start + 1)});
      start = firstBreak;
      continue;
    }
    const std::size_t k = FittingPrefix(m, text, start, wordEnd, width);
    lines->push_back(Span{start, k});
    start = k;
  }
}

// ---------------------------------------------------------------- ellipsis

const std::u32string kEllipsis = U"...";

// False when the line fits as it is.
bool EndWithEllipsis(const Measurer& m, std::u32string& line, int width) {
  if (m.Width(line) <= width) return false;
  // The longest start of the line that still fits with the dots after it.
  std::size_t lo = 0, hi = line.size(), best = 0;
  while (lo <= hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (m.Width(line.substr(0, mid) + kEllipsis) <= width) {
      best = mid;
      lo = mid + 1;
    } else {
      if (mid == 0) break;
      hi = mid - 1;
    }
  }
  while (best > 0 && !StartsCluster(line, best)) --best;
  line = line.substr(0, best) + kEllipsis;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the box

TextBox LayOutTextBox(const RealizedFont& font, const std::u32string& source, int boxWidth, UINT format) {
  TextBox box;
  std::u32string text = source;
  int prefix = -1;
  if (!(format & DT_NOPREFIX)) prefix = TakePrefixes(text);
  if (format & DT_HIDEPREFIX) prefix = -1;
  if (text.empty()) return box;
  const Measurer m(font, format);
  const int width = std::max(0, boxWidth);

  std::vector<Span> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back(Span{0, text.size()});
  } else {
    // Paragraphs end at CR LF, LF or CR; a break at the very end opens no
    // further line.
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = start;
      while (end < text.size() && text[end] != U'\r' && text[end] != U'\n') ++end;
      if (format & DT_WORDBREAK) {
        BreakParagraph(m, text, Span{start, end}, width, (format & DT_EDITCONTROL) != 0, &lines);
      } else {
        lines.push_back(Span{start, end});
      }
      if (end < text.size() && text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n') ++end;
      start = end + 1;
    }
  }

  for (std::size_t i = 0; i < lines.size(); ++i) {
    TextBoxLine line;
    line.text = text.substr(lines[i].start, lines[i].end - lines[i].start);
    if (prefix >= 0 && static_cast<std::size_t>(prefix) >= lines[i].start &&
        static_cast<std::size_t>(prefix) < lines[i].end)
      line.prefix = prefix - static_cast<int>(lines[i].start);
    if ((format & DT_END_ELLIPSIS) && i + 1 == lines.size() && EndWithEllipsis(m, line.text, width) &&
        line.prefix >= static_cast<int>(line.text.size() - kEllipsis.size()))
      line.prefix = -1;
    line.shaped = m.Shape(line.text);
    box.width = std::max(box.width, line.shaped.width);
    box.lines.push_back(std::move(line));
  }
  return box;
}

}  // namespace platform
