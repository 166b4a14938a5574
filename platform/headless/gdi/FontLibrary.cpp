#include "platform/headless/gdi/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/headless/gdi/GdiHandles.h"
#include "platform/text/CodePage.h"

namespace platform {

// Index: the face map - matching installed faces - opening faces - metrics -
// the library.

// ---------------------------------------------------------------- the face map

namespace {

// Windows faces by what programs ask for, onto installed faces of the same
// metrics: Liberation's three families have the advance widths and cell of
// Arial, Times New Roman and Courier New. The shell dialog faces have no
// metric twin among the packaged fonts; DejaVu Sans Condensed has their
// dialog base units (6 x 13 pixels at 8 points), so dialogs laid out in
// them keep their pixel sizes.
struct FaceMapping {
  const char* windowsFace;
  const char* family;
};
constexpr FaceMapping kFaceMap[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"MS Shell Dlg", "DejaVu Sans Condensed"},
    {"MS Shell Dlg 2", "DejaVu Sans Condensed"},
    {"MS Sans Serif", "DejaVu Sans Condensed"},
    {"Microsoft Sans Serif", "DejaVu Sans Condensed"},
    {"Tahoma", "DejaVu Sans Condensed"},
    {"System", "Liberation Sans"},
};

// Behind every font, for the characters its face lacks: Arabic in a UI
// design first, then the widest-covering general face.
constexpr const char* kLinkedFamilies[] = {"Noto Sans Arabic UI", "DejaVu Sans"};

// Fallbacks of a face that is not installed, by the record's family.
constexpr const char* kSansFallback[] = {"Liberation Sans", "DejaVu Sans", "sans-serif"};
constexpr const char* kSerifFallback[] = {"Liberation Serif", "DejaVu Serif", "serif"};
constexpr const char* kMonoFallback[] = {"Liberation Mono", "DejaVu Sans Mono", "monospace"};
constexpr std::size_t kFallbackCount = std::size(kSansFallback);
static_assert(std::size(kSerifFallback) == kFallbackCount && std::size(kMonoFallback) == kFallbackCount,
              "one fallback chain length");

bool SameName(const std::string& a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A face with no size asked for gets the system font's cell.
constexpr int kDefaultCellHeight = 16;
// Beyond any text a screen shows; keeps hostile sizes from asking the
// rasteriser for gigantic images.
constexpr double kMaxEm = 1024.0;

enum class Kind { Sans, Serif, Mono };

Kind KindOf(const LOGFONTA& f, const std::string& mappedFamily) {
  if (mappedFamily.find("Mono") != std::string::npos) return Kind::Mono;
  if (mappedFamily.find("Serif") != std::string::npos) return Kind::Serif;
  if ((f.lfPitchAndFamily & 0x03) == FIXED_PITCH || (f.lfPitchAndFamily & 0xF0) == FF_MODERN) return Kind::Mono;
  if ((f.lfPitchAndFamily & 0xF0) == FF_ROMAN) return Kind::Serif;
  return Kind::Sans;
}

BYTE FamilyBits(Kind kind) {
  switch (kind) {
    case Kind::Mono: return FF_MODERN;
    case Kind::Serif: return FF_ROMAN;
    default: return FF_SWISS;
  }
}

}  // namespace

std::string FontLibrary::MappedFamily(const char* faceName) {
  if (!faceName) return std::string();
  const std::string name(faceName);
  for (const FaceMapping& m : kFaceMap)
    if (SameName(name, m.windowsFace)) return m.family;
  return std::string();
}

LOGFONTA FontLibrary::SystemFontRecord() {
  LOGFONTA record{};
  DescribeFont(static_cast<HFONT>(gdi::StockObject(SYSTEM_FONT)), &record);
  return record;
}

// ---------------------------------------------------------------- matching installed faces

struct FontLibrary::State {
  // Fontconfig, and FreeType's opening and closing of faces.
  std::mutex openLock;
  FcConfig* config = nullptr;
  FT_Library ft = nullptr;

  std::mutex cacheLock;
  std::unordered_map<std::string, std::shared_ptr<const RealizedFont>> cache;

  struct Match {
    std::string file;
    int index = 0;
    std::string family;
    bool italic = false;
  };

  // Under openLock. With `exact`, only a face whose family is `family`
  // (any of its names) counts; otherwise fontconfig's nearest will do.
  bool Find(const char* family, int weight, bool italic, bool exact, Match* out) {
    if (!config) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // A face has several family names ("DejaVu Sans", "DejaVu Sans
      // Condensed"); it is known by the one asked for when it has it.
      bool named = !exact;
      FcChar8* name = nullptr;
      std::string first;
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const std::string n(reinterpret_cast<const char*>(name));
        if (i == 0) first = n;
        if (SameName(n, family)) {
          named = true;
          first = n;
          break;
        }
      }
      if (named) {
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        *out = Match{reinterpret_cast<const char*>(file), index, first, slant != FC_SLANT_ROMAN};
        found = true;
      }
    }
    FcPatternDestroy(match);
    return found;
  }
};

// ---------------------------------------------------------------- opening faces

namespace {

struct Sizes {
  double em = 0;   // pixels per em, vertically
  double xEm = 0;  // horizontally: differs when lfWidth asks for a width
};

const TT_OS2* Os2Of(FT_Face face) {
  auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  return os2 && os2->version != 0xFFFFu ? os2 : nullptr;
}

// The cell of a face in font units, as Windows measures it: the OS/2
// table's Windows ascent and descent.
void CellUnits(FT_Face face, double* ascent, double* descent) {
  const TT_OS2* os2 = Os2Of(face);
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent;
    *descent = os2->usWinDescent;
    return;
  }
  *ascent = face->ascender;
  *descent = -face->descender;
  if (*ascent + *descent <= 0) {
    *ascent = face->units_per_EM * 0.8;
    *descent = face->units_per_EM * 0.2;
  }
}

// A negative height is the em in pixels, a positive one the cell (the em
// then follows from the face's ascent and descent), zero the default cell.
Sizes SizesFor(const LOGFONTA& f, FT_Face face) {
  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  double ascent, descent;
  CellUnits(face, &ascent, &descent);
  const double cell = f.lfHeight == 0 ? kDefaultCellHeight : std::abs(static_cast<double>(f.lfHeight));
  Sizes s;
  s.em = f.lfHeight < 0 ? cell : cell * upem / (ascent + descent);
  s.em = std::min(std::max(s.em, 1.0), kMaxEm);
  s.xEm = s.em;
  if (f.lfWidth != 0) {
    const TT_OS2* os2 = Os2Of(face);
    const double average = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    s.xEm = std::min(std::max(std::abs(static_cast<double>(f.lfWidth)) * upem / average, 1.0), kMaxEm);
  }
  return s;
}

long To26Dot6(double pixels) { return std::lround(pixels * 64.0); }

}  // namespace

// ---------------------------------------------------------------- metrics

namespace {

// The average width by the rule the Windows faces' tables were made with:
// lower-case letters and the space, weighted by how often they occur in
// English text. A face standing in for a Windows face shares its widths, so
// this gives that face's own average (904 units for Arial), where the
// stand-in's table may hold an average over all its glyphs instead.
double WeightedAverageWidth(FT_Face face) {
  static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                   56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  long long sum = 0;
  for (int i = 0; i < 27; ++i) {
    const FT_ULong c = i < 26 ? static_cast<FT_ULong>('a' + i) : ' ';
    if (FT_Load_Char(face, c, FT_LOAD_NO_SCALE) != 0) return 0;
    sum += static_cast<long long>(face->glyph->advance.x) * kWeights[i];
  }
  return static_cast<double>(sum) / 1000.0;
}

TEXTMETRICA MetricsFor(const LOGFONTA& asked, FT_Face face, const Sizes& s, Kind kind, bool standsIn) {
  TEXTMETRICA tm{};
  const double upem = face && face->units_per_EM > 0 ? face->units_per_EM : 2048;
  const double scale = s.em / upem;
  const double xScale = s.xEm / upem;
  double ascent = upem * 0.8, descent = upem * 0.2;
  if (face) CellUnits(face, &ascent, &descent);
  tm.tmAscent = std::lround(ascent * scale);
  tm.tmDescent = std::lround(descent * scale);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - std::lround(s.em));
  const TT_OS2* os2 = face ? Os2Of(face) : nullptr;
  if (face) {
    // The designer's line gap, less what the Windows cell already holds
    // beyond the typographic ascent and descent.
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea) {
      const double extra = (ascent + descent) - (hhea->Ascender - hhea->Descender);
      tm.tmExternalLeading = std::max<LONG>(0, std::lround((hhea->Line_Gap - extra) * scale));
    }
  }
  const double weighted = face && standsIn ? WeightedAverageWidth(face) : 0;
  if (weighted > 0) {
    tm.tmAveCharWidth = std::lround(weighted * xScale);
  } else if (os2 && os2->xAvgCharWidth > 0) {
    tm.tmAveCharWidth = std::lround(os2->xAvgCharWidth * xScale);
  } else if (face && FT_Load_Char(face, 'x', FT_LOAD_NO_SCALE) == 0) {
    tm.tmAveCharWidth = std::lround(face->glyph->advance.x * xScale);
  } else {
    tm.tmAveCharWidth = std::lround(s.xEm / 2);
  }
  tm.tmMaxCharWidth = face ? std::lround(face->max_advance_width * xScale) : std::lround(s.xEm);
  tm.tmWeight = os2 ? os2->usWeightClass : (asked.lfWeight > 0 ? asked.lfWeight : FW_NORMAL);
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  tm.tmItalic = asked.lfItalic ? 1 : 0;
  tm.tmUnderlined = asked.lfUnderline ? 1 : 0;
  tm.tmStruckOut = asked.lfStrikeOut ? 1 : 0;
  const bool fixed = face ? FT_IS_FIXED_WIDTH(face) : kind == Kind::Mono;
  tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (fixed ? 0 : TMPF_FIXED_PITCH) | FamilyBits(kind));
  tm.tmCharSet = asked.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : asked.lfCharSet;
  return tm;
}

}  // namespace

// ---------------------------------------------------------------- the library

FontLibrary& FontLibrary::Instance() {
  // Outlives every context and font that may still be released at exit.
  static FontLibrary* library = new FontLibrary;
  return *library;
}

namespace {

// The installed fonts and fontconfig's caches of them, without the system's
// or the user's substitution rules: the face map above decides what stands
// for what, the same on every machine.
constexpr char kFontConfiguration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

FcConfig* LoadConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontConfiguration), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

}  // namespace

FontLibrary::FontLibrary() : state_(new State) {
  state_->config = LoadConfiguration();
  if (FT_Init_FreeType(&state_->ft) != 0) state_->ft = nullptr;
}

FontLibrary::~FontLibrary() = default;

void FontLibrary::CloseFace(RealizedFont::Face& face) {
  if (face.hb) hb_font_destroy(face.hb);
  face.hb = nullptr;
  if (!face.ft) return;
  std::lock_guard<std::mutex> hold(state_->openLock);
  FT_Done_Face(face.ft);
  face.ft = nullptr;
}

namespace {

std::string CacheKey(const LOGFONTA& f) {
  std::string key;
  for (long v : {static_cast<long>(f.lfHeight), static_cast<long>(f.lfWidth), static_cast<long>(f.lfWeight),
                 static_cast<long>(f.lfItalic), static_cast<long>(f.lfUnderline), static_cast<long>(f.lfStrikeOut),
                 static_cast<long>(f.lfCharSet), static_cast<long>(f.lfPitchAndFamily)}) {
    key += std::to_string(v);
    key += ',';
  }
  for (const char* c = f.lfFaceName; *c && c < f.lfFaceName + LF_FACESIZE; ++c)
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return key;
}

// Fonts realised so far; past this many the cache starts afresh (fonts in
// use live on in the contexts that hold them).
constexpr std::size_t kCacheLimit = 256;

}  // namespace

std::shared_ptr<const RealizedFont> FontLibrary::Realize(const LOGFONTA& asked) {
  LOGFONTA f = asked;
  f.lfFaceName[LF_FACESIZE - 1] = '\0';
  const std::string key = CacheKey(f);
  {
    std::lock_guard<std::mutex> hold(state_->cacheLock);
    auto it = state_->cache.find(key);
    if (it != state_->cache.end()) return it->second;
  }

  // The face name is in the ANSI code page; fontconfig speaks UTF-8.
  const std::string faceName = WideToUtf8(AnsiToWide(f.lfFaceName));
  const std::string mapped = MappedFamily(faceName.c_str());
  const Kind kind = KindOf(f, mapped);
  const int weight = f.lfWeight;
  const bool italic = f.lfItalic != 0;

  std::vector<RealizedFont::Face> faces;
  std::vector<State::Match> matches;
  bool found = false;
  // The first face stands in for a Windows face: one the map names, or a
  // default taken for a face that is not installed, as Windows takes Arial,
  // Times New Roman or Courier New then. A face asked for by its own name
  // is itself.
  bool standsIn = false;
  {
    std::lock_guard<std::mutex> hold(state_->openLock);
    State::Match m;
    if (!mapped.empty()) {
      found = state_->Find(mapped.c_str(), weight, italic, true, &m);
    } else if (!faceName.empty()) {
      found = state_->Find(faceName.c_str(), weight, italic, true, &m);
    }
    standsIn = found ? !mapped.empty() : true;
    const char* const* fallbacks = kind == Kind::Mono ? kMonoFallback : kind == Kind::Serif ? kSerifFallback : kSansFallback;
    for (std::size_t i = 0; !found && i < kFallbackCount; ++i) {
      // The generic name last takes whatever fontconfig has.
      const bool last = i + 1 == kFallbackCount;
      found = state_->Find(fallbacks[i], weight, italic, !last, &m);
    }
    if (found) matches.push_back(m);
    for (const char* linked : kLinkedFamilies) {
      State::Match l;
      if (!state_->Find(linked, weight, italic, true, &l)) continue;
      const bool duplicate = std::any_of(matches.begin(), matches.end(),
                                         [&](const State::Match& x) { return x.file == l.file && x.index == l.index; });
      if (!duplicate) matches.push_back(l);
    }
    for (const State::Match& match : matches) {
      if (!state_->ft) break;
      FT_Face ft = nullptr;
      if (FT_New_Face(state_->ft, match.file.c_str(), match.index, &ft) != 0 || !FT_IS_SCALABLE(ft)) {
        if (ft) FT_Done_Face(ft);
        continue;
      }
      RealizedFont::Face face;
      face.family = match.family;
      face.file = match.file;
      face.index = match.index;
      face.ft = ft;
      face.obliqued = italic && !(ft->style_flags & FT_STYLE_FLAG_ITALIC);
      faces.push_back(std::move(face));
    }
  }

  // Sizes come from the first face; the faces behind it take the same em.
  Sizes sizes;
  if (!faces.empty()) {
    sizes = SizesFor(f, faces.front().ft);
  } else {
    sizes.em = f.lfHeight < 0 ? -static_cast<double>(f.lfHeight) : (f.lfHeight > 0 ? f.lfHeight : kDefaultCellHeight) * 0.85;
    sizes.em = std::min(std::max(sizes.em, 1.0), kMaxEm);
    sizes.xEm = sizes.em;
  }
  for (RealizedFont::Face& face : faces) {
    FT_Set_Char_Size(face.ft, To26Dot6(sizes.xEm), To26Dot6(sizes.em), 72, 72);
    hb_blob_t* blob = hb_blob_create_from_file(face.file.c_str());
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(face.index));
    face.hb = hb_font_create(hbFace);
    hb_font_set_scale(face.hb, static_cast<int>(To26Dot6(sizes.xEm)), static_cast<int>(To26Dot6(sizes.em)));
    hb_font_set_ppem(face.hb, static_cast<unsigned>(std::lround(sizes.xEm)), static_cast<unsigned>(std::lround(sizes.em)));
    hb_font_make_immutable(face.hb);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
  }

  FT_Face first = faces.empty() ? nullptr : faces.front().ft;
  const TEXTMETRICA tm = MetricsFor(f, first, sizes, kind, standsIn);
  RealizedFont::Strokes strokes;
  if (first) {
    const double scale = sizes.em / (first->units_per_EM > 0 ? first->units_per_EM : 2048);
    auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(first, FT_SFNT_POST));
    if (post && post->underlineThickness > 0) {
      strokes.underlineOffset = static_cast<int>(std::max(1L, std::lround(-post->underlinePosition * scale)));
      strokes.underlineThickness = static_cast<int>(std::max(1L, std::lround(post->underlineThickness * scale)));
    }
    if (const TT_OS2* os2 = Os2Of(first); os2 && os2->yStrikeoutSize > 0) {
      strokes.strikeOutOffset = static_cast<int>(-std::lround(os2->yStrikeoutPosition * scale));
      strokes.strikeOutThickness = static_cast<int>(std::max(1L, std::lround(os2->yStrikeoutSize * scale)));
    }
  } else {
    strokes.strikeOutOffset = static_cast<int>(-std::lround(sizes.em / 3));
  }
  auto font = std::make_shared<RealizedFont>(f, std::move(faces), tm, strokes);

  std::vector<std::shared_ptr<const RealizedFont>> dropped;  // released after the lock
  std::lock_guard<std::mutex> hold(state_->cacheLock);
  auto it = state_->cache.find(key);
  if (it != state_->cache.end()) return it->second;  // another thread was quicker
  if (state_->cache.size() >= kCacheLimit) {
    for (auto& entry : state_->cache) dropped.push_back(std::move(entry.second));
    state_->cache.clear();
  }
  state_->cache.emplace(key, font);
  return font;
}

}  // namespace platform
