// Text through the drawing calls: the faces fonts map onto, their metrics
// and extents, glyphs on pixels against golden pictures, shaping and
// reordering of Arabic, DrawTextA's layout flags, and the class layer's
// text members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/headless/gdi/FontLibrary.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/gdi/TextLayout.h"
#include "platform/image/Png.h"
#include "platform/testing/TestSwitches.h"

using namespace platform;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
// "Focus far" in the catalogue's Arabic, as UTF-8 and as code page 1256.
const char kArabicUtf8[] = "\xD8\xAA\xD8\xB1\xD9\x83\xD9\x8A\xD8\xB2 \xD8\xA8\xD8\xB9\xD9\x8A\xD8\xAF";
const char kArabic1256[] = "\xCA\xD1\xDF\xED\xD2 \xC8\xDA\xED\xCF";

HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, BYTE pitchAndFamily = 0) {
  return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, pitchAndFamily, face);
}

// A memory context drawing into a white DIB section; the fonts it makes
// are deleted after the context.
class Canvas {
 public:
  Canvas(int width, int height) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
    Pixels().Fill(kWhite);
    SetBkMode(dc, TRANSPARENT);
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
    for (HFONT f : fonts_) DeleteObject(f);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HFONT Use(const char* face, int height, int weight = FW_NORMAL, BYTE pitchAndFamily = 0) {
    HFONT f = MakeFont(face, height, weight, pitchAndFamily);
    fonts_.push_back(f);
    SelectObject(dc, f);
    return f;
  }
  Surface& Pixels() { return *BitmapSurface(bitmap); }
  SIZE Extent(const std::string& text) const {
    SIZE s{-1, -1};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &s);
    return s;
  }
  TEXTMETRICA Metrics() const {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return tm;
  }
  // The box around every pixel that is not white; empty when there is none.
  RECT Ink() {
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const Surface& s = Pixels();
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        if (s.Pixel(x, y) != kWhite) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box.left == INT32_MAX ? RECT{0, 0, 0, 0} : box;
  }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;

 private:
  std::vector<HFONT> fonts_;
};

// Pixel for pixel; the first few differences are reported.
::testing::AssertionResult SamePixels(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height())
    return ::testing::AssertionFailure() << "sizes differ: " << a.width() << "x" << a.height() << " and "
                                         << b.width() << "x" << b.height();
  int differences = 0;
  std::string where;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y) && differences++ < 5)
        where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences << " pixels differ, at" << where;
}

// ---- the faces fonts map onto ---------------------------------------------------------

struct MappedFace {
  const char* asked;
  int height;
  BYTE pitchAndFamily;
  const char* family;
  LONG tmHeight, tmAscent, tmDescent, tmAveCharWidth;
};

TEST(GdiTextTest, FacesMapOntoInstalledFacesWithTheirMetrics) {
  const MappedFace cases[] = {
      // Arial's own cell and, by the weighted rule of its table, its average width.
      {"Arial", -11, 0, "Liberation Sans", 12, 10, 2, 5},
      {"arial", -13, 0, "Liberation Sans", 15, 12, 3, 6},
      {"Arial", 16, 0, "Liberation Sans", 16, 13, 3, 6},  // a positive height is the cell
      {"MS Shell Dlg", -11, 0, "DejaVu Sans Condensed", 13, 10, 3, 5},
      {"Times New Roman", -11, 0, "Liberation Serif", 12, 10, 2, 4},
      {"Courier New", -11, 0, "Liberation Mono", 12, 9, 3, 7},
      // Not installed: the default of the record's family, measuring as the
      // Windows face it stands in for.
      {"No Such Face", -11, 0, "Liberation Sans", 12, 10, 2, 5},
      {"No Such Face", -11, FF_ROMAN, "Liberation Serif", 12, 10, 2, 4},
      {"No Such Face", -11, FIXED_PITCH | FF_MODERN, "Liberation Mono", 12, 9, 3, 7},
      {"", -11, 0, "Liberation Sans", 12, 10, 2, 5},
      // Installed and asked for by its own name: its own table's average.
      {"Liberation Sans", -11, 0, "Liberation Sans", 12, 10, 2, 6},
  };
  for (const MappedFace& c : cases) {
    SCOPED_TRACE(std::string(c.asked) + " " + std::to_string(c.height));
    LOGFONTA f{};
    f.lfHeight = c.height;
    f.lfWeight = FW_NORMAL;
    f.lfPitchAndFamily = c.pitchAndFamily;
    std::strcpy(f.lfFaceName, c.asked);
    const auto font = FontLibrary::Instance().Realize(f);
    EXPECT_EQ(font->Family(), c.family);
    Canvas canvas(8, 8);
    canvas.Use(c.asked, c.height, FW_NORMAL, c.pitchAndFamily);
    const TEXTMETRICA tm = canvas.Metrics();
    EXPECT_EQ(tm.tmHeight, c.tmHeight);
    EXPECT_EQ(tm.tmAscent, c.tmAscent);
    EXPECT_EQ(tm.tmDescent, c.tmDescent);
    EXPECT_EQ(tm.tmAveCharWidth, c.tmAveCharWidth);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A negative height is the em: the rest of the cell is internal leading.
    if (c.height < 0) {
      EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight + c.height);
    }
  }
}

TEST(GdiTextTest, ArialMeasuresWithArialsOwnAdvanceWidths) {
  // At 512 pixels to the em a 2048-unit em is four units a pixel: Arial's
  // W, a, m, i and space are 1933, 1139, 1706, 455 and 569 units wide.
  Canvas canvas(8, 8);
  canvas.Use("Arial", -512);
  EXPECT_EQ(canvas.Extent("W").cx, 483);
  EXPECT_EQ(canvas.Extent("Wa mi").cx, 483 + 285 + 142 + 427 + 114);
  // No kerning and no ligatures: widths add up, as GDI's do.
  canvas.Use("Arial", -11);
  for (const char* pair : {"AV", "To", "fi", "LT"}) {
    SCOPED_TRACE(pair);
    EXPECT_EQ(canvas.Extent(pair).cx, canvas.Extent(std::string(1, pair[0])).cx + canvas.Extent(pair + 1).cx);
  }
  EXPECT_EQ(canvas.Extent("Module 01").cy, 12);
  EXPECT_EQ(canvas.Extent("").cx, 0);
}

TEST(GdiTextTest, EachMappedFaceMeasuresWithItsOwnWidths) {
  // Each family measures the 52 letters with its own widths.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const struct {
    const char* face;
    LONG width;
  } cases[] = {{"Arial", 334}, {"MS Shell Dlg", 318}, {"Times New Roman", 330}, {"Courier New", 52 * 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    Canvas canvas(8, 8);
    canvas.Use(c.face, -11);
    EXPECT_EQ(canvas.Extent(letters).cx, c.width);
  }
}

TEST(GdiTextTest, AContextWithoutAFontUsesTheSystemFont) {
  Canvas fresh(8, 8);
  Canvas system(8, 8);
  SelectObject(system.dc, GetStockObject(SYSTEM_FONT));
  const TEXTMETRICA a = fresh.Metrics(), b = system.Metrics();
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(a.tmHeight, 16);
  EXPECT_EQ(a.tmWeight, FW_BOLD);
  EXPECT_EQ(fresh.Extent("System font").cx, system.Extent("System font").cx);
  // Bold letters are wider than the regular ones of the same face.
  Canvas regular(8, 8);
  regular.Use("System", 16);
  EXPECT_GT(fresh.Extent("System font").cx, regular.Extent("System font").cx);

  LOGFONTA record{};
  ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof record, &record), static_cast<int>(sizeof record));
  EXPECT_STREQ(record.lfFaceName, "System");
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof record, &record), static_cast<int>(sizeof record));
  EXPECT_STREQ(record.lfFaceName, "MS Shell Dlg");
}

TEST(GdiTextTest, TextCallsRefuseWhatWindowsRefuses) {
  Canvas canvas(8, 8);
  SIZE size{7, 7};
  EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "a", 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, "a", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, nullptr, 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, "a", 1, nullptr));
  EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc, nullptr, 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_FALSE(TextOutA(nullptr, 0, 0, "a", 1));
  EXPECT_FALSE(TextOutA(canvas.dc, 0, 0, "a", -1));
  TEXTMETRICA tm{};
  EXPECT_FALSE(GetTextMetricsA(nullptr, &tm));
  EXPECT_FALSE(GetTextMetricsA(canvas.dc, nullptr));
  RECT r{0, 0, 8, 8};
  EXPECT_EQ(DrawTextA(nullptr, "a", 1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(canvas.dc, "a", 1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextA(canvas.dc, "a", -2, &r, 0), 0);
  EXPECT_EQ(canvas.Ink(), (RECT{0, 0, 0, 0})) << "nothing drawn";
}

// ---- glyphs on pixels -----------------------------------------------------------------

// The picture against the committed one. FreeType rasterises the same
// outlines the same way on every run here, so the pictures match exactly;
// the actual picture lands in the build folder for a look when they do not.
void ExpectGolden(const Surface& actual, const char* name) {
  const std::string golden = std::string(RZ_FIXTURES_DIR) + "/text/" + name;
  const std::string written = std::string(RZ_BINARY_DIR) + "/text-" + name;
  Surface expected;
  if (!ReadPng(golden, expected)) {
    WritePng(written, actual);
    FAIL() << "no golden picture " << golden << "; this run's is " << written;
  }
  const ::testing::AssertionResult same = SamePixels(actual, expected);
  if (!same) WritePng(written, actual);
  EXPECT_TRUE(same) << "compare " << written << " with " << golden;
}

TEST(GdiTextTest, LatinLineMatchesItsGoldenPicture) {
  Canvas canvas(180, 16);
  canvas.Use("Arial", -11);
  ASSERT_TRUE(TextOutA(canvas.dc, 2, 2, "Module 01, Relay 3, Note: Gate", 30));
  ExpectGolden(canvas.Pixels(), "latin_line.png");
  // The cell starts at the point given: ink below its top, inside its extent.
  const RECT ink = canvas.Ink();
  const SIZE extent = canvas.Extent("Module 01, Relay 3, Note: Gate");
  EXPECT_GE(ink.left, 2);
  EXPECT_GE(ink.top, 2);
  EXPECT_LE(ink.right, 2 + extent.cx + 1);
  EXPECT_LE(ink.bottom, 2 + extent.cy);
}

TEST(GdiTextTest, ArabicLineIsShapedReorderedAndMatchesItsGoldenPicture) {
  SetAnsiCodePageOverride(1256);
  Canvas canvas(90, 20);
  canvas.Use("Arial", -13);
  ASSERT_TRUE(TextOutA(canvas.dc, 2, 2, kArabic1256, static_cast<int>(std::strlen(kArabic1256))));
  SetAnsiCodePageOverride(0);
  ExpectGolden(canvas.Pixels(), "arabic_line.png");

  // The same text in another code page draws the same.
  SetAnsiCodePageOverride(65001);
  Canvas utf8(90, 20);
  utf8.Use("Arial", -13);
  ASSERT_TRUE(TextOutA(utf8.dc, 2, 2, kArabicUtf8, static_cast<int>(std::strlen(kArabicUtf8))));
  SetAnsiCodePageOverride(0);
  EXPECT_TRUE(SamePixels(utf8.Pixels(), canvas.Pixels()));
}

TEST(GdiTextTest, ArabicLettersJoinAndRunRightToLeft) {
  LOGFONTA f{};
  f.lfHeight = -13;
  std::strcpy(f.lfFaceName, "Arial");
  const auto font = FontLibrary::Instance().Realize(f);
  // Three beh: initial, medial and final forms are three different glyphs,
  // the first letter drawn rightmost, from the face behind Liberation Sans.
  const ShapedLine beh = ShapeLine(*font, U"\u0628\u0628\u0628", false);
  ASSERT_EQ(beh.glyphs.size(), 3u);
  EXPECT_EQ(beh.glyphs[0].cluster, 2u);
  EXPECT_EQ(beh.glyphs[2].cluster, 0u);
  EXPECT_NE(beh.glyphs[0].glyphId, beh.glyphs[1].glyphId);
  EXPECT_NE(beh.glyphs[1].glyphId, beh.glyphs[2].glyphId);
  EXPECT_NE(beh.glyphs[0].glyphId, beh.glyphs[2].glyphId);
  EXPECT_EQ(font->FaceAt(beh.glyphs[0].face).family, "Noto Sans Arabic UI");
  const ShapedLine alone = ShapeLine(*font, U"\u0628", false);
  ASSERT_EQ(alone.glyphs.size(), 1u);
  EXPECT_NE(alone.glyphs[0].glyphId, beh.glyphs[0].glyphId) << "an isolated beh has a form of its own";

  // Lam and alef become one glyph.
  EXPECT_EQ(ShapeLine(*font, U"\u0644\u0627", false).glyphs.size(), 1u);

  // In a left-to-right line the Arabic word sits between the Latin ones and
  // reads right to left inside; the Latin parts keep their order.
  const ShapedLine mixed = ShapeLine(*font, U"ab \u0628\u0639\u062F cd", false);
  std::vector<std::uint32_t> clusters;
  for (const PlacedGlyph& g : mixed.glyphs) clusters.push_back(g.cluster);
  EXPECT_EQ(clusters, (std::vector<std::uint32_t>{0, 1, 2, 5, 4, 3, 6, 7, 8}));
  for (std::size_t i = 1; i < mixed.glyphs.size(); ++i) EXPECT_GE(mixed.glyphs[i].x, mixed.glyphs[i - 1].x);
}

TEST(GdiTextTest, TextHonoursTheColoursAndTheBackgroundMode) {
  const COLORREF red = RGB(200, 0, 0), yellow = RGB(255, 255, 0);
  const std::string text = "Gate 3";
  Canvas canvas(60, 20);
  canvas.Use("Arial", -11);
  SetTextColor(canvas.dc, red);
  SetBkColor(canvas.dc, yellow);
  SetBkMode(canvas.dc, OPAQUE);
  ASSERT_TRUE(TextOutA(canvas.dc, 3, 4, text.data(), static_cast<int>(text.size())));
  const SIZE cell = canvas.Extent(text);
  const Surface& s = canvas.Pixels();
  int ink = 0, full = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const std::uint32_t p = s.Pixel(x, y);
      const bool inCell = x >= 3 && x < 3 + cell.cx && y >= 4 && y < 4 + cell.cy;
      if (!inCell) {
        ASSERT_EQ(p, kWhite) << "outside the cell at " << x << "," << y;
        continue;
      }
      if (p == XrgbFromColorref(yellow)) continue;
      ++ink;
      if (((p >> 8) & 0xFF) < 64) ++full;
      // Antialiased edges lie between the two colours: red keeps its
      // share, green falls towards none, blue stays none.
      EXPECT_EQ(p & 0xFF, 0u);
      EXPECT_GE((p >> 16) & 0xFF, 200u);
    }
  EXPECT_GT(ink, 20);
  EXPECT_GT(full, 5) << "the core of the strokes has the text colour";
  EXPECT_LT(full, ink) << "grey-scale antialiasing leaves partly covered pixels";

  // Transparent: the same glyph pixels over the surface as it was.
  Canvas clear(60, 20);
  clear.Use("Arial", -11);
  SetTextColor(clear.dc, red);
  SetBkColor(clear.dc, yellow);
  ASSERT_EQ(SetBkMode(clear.dc, TRANSPARENT), TRANSPARENT);
  ASSERT_TRUE(TextOutA(clear.dc, 3, 4, text.data(), static_cast<int>(text.size())));
  int transparentInk = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const std::uint32_t p = clear.Pixels().Pixel(x, y);
      EXPECT_NE(p, XrgbFromColorref(yellow));
      if (p != kWhite) ++transparentInk;
    }
  EXPECT_EQ(transparentInk, ink);
}

TEST(GdiTextTest, TextIsClippedToTheContextsClip) {
  Canvas canvas(60, 20);
  canvas.Use("Arial", -11);
  IntersectClipRect(canvas.dc, 0, 0, 20, 20);
  ASSERT_TRUE(TextOutA(canvas.dc, 2, 2, "WWWWWWWW", 8));
  const RECT ink = canvas.Ink();
  EXPECT_GT(ink.right, 15);
  EXPECT_LE(ink.right, 20);
}

// ---- DrawTextA -----------------------------------------------------------------------------

// What DrawTextA draws, against the same line drawn by TextOutA where the
// flags say it goes.
class DrawTextTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200, kHeight = 60;

  // TextOutA of each line at its place, on a canvas of its own.
  struct Line {
    std::string text;
    int x, y;
  };
  static ::testing::AssertionResult DrawsLike(const std::string& text, RECT box, UINT format,
                                              const std::vector<Line>& lines, const char* face = "Arial") {
    Canvas drawn(kWidth, kHeight);
    drawn.Use(face, -11);
    DrawTextA(drawn.dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    Canvas expected(kWidth, kHeight);
    expected.Use(face, -11);
    for (const Line& l : lines) TextOutA(expected.dc, l.x, l.y, l.text.data(), static_cast<int>(l.text.size()));
    return SamePixels(drawn.Pixels(), expected.Pixels());
  }

  SIZE Extent(const std::string& text, const char* face = "Arial") const {
    Canvas c(8, 8);
    c.Use(face, -11);
    return c.Extent(text);
  }
  int LineHeight() const { return Extent("x").cy; }
};

TEST_F(DrawTextTest, AlignmentPlacesTheLineInTheRectangle) {
  const std::string text = "Relay 3";
  const RECT box{10, 5, 150, 45};
  const int w = Extent(text).cx, h = LineHeight();
  const struct {
    const char* name;
    UINT format;
    int x, y;
  } cases[] = {
      {"left top", DT_LEFT | DT_TOP, 10, 5},
      {"centre", DT_CENTER, 10 + (140 - w) / 2, 5},
      {"right", DT_RIGHT, 150 - w, 5},
      {"single line, centred vertically", DT_SINGLELINE | DT_VCENTER, 10, 5 + (40 - h) / 2},
      {"single line, bottom right", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 150 - w, 45 - h},
      {"vertical centring needs a single line", DT_VCENTER, 10, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(DrawsLike(text, box, c.format, {{text, c.x, c.y}}));
  }
}

TEST_F(DrawTextTest, LinesBreakAtLineBreaksAndBetweenWords) {
  const int h = LineHeight();
  const int twoWords = Extent("one two").cx;
  const struct {
    const char* name;
    std::string text;
    int width;
    UINT format;
    std::vector<std::string> lines;
  } cases[] = {
      {"line breaks of every kind", "one\r\ntwo\nthree\rfour", 190, 0, {"one", "two", "three", "four"}},
      {"no line after a final break", "one\n", 190, 0, {"one"}},
      {"an empty line between breaks", "one\n\ntwo", 190, 0, {"one", "", "two"}},
      {"single line ignores breaks", "one\ntwo", 190, DT_SINGLELINE, {"onetwo"}},
      {"words fill each line", "one two three four", twoWords, DT_WORDBREAK, {"one two", "three", "four"}},
      {"spaces at a break vanish", "one two   three", twoWords + 2, DT_WORDBREAK, {"one two", "three"}},
      {"no word break without the flag", "one two three four", twoWords, 0, {"one two three four"}},
      {"a word longer than the line stays whole", "one extraordinarily two", twoWords, DT_WORDBREAK,
       {"one", "extraordinarily", "two"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Line> expected;
    for (std::size_t i = 0; i < c.lines.size(); ++i) expected.push_back({c.lines[i], 2, 2 + static_cast<int>(i) * h});
    const RECT box{2, 2, 2 + c.width, kHeight};
    // Unclipped, so that a line wider than the box shows whole.
    EXPECT_TRUE(DrawsLike(c.text, box, c.format | DT_NOCLIP, expected));
    Canvas canvas(8, 8);
    canvas.Use("Arial", -11);
    RECT calc = box;
    EXPECT_EQ(DrawTextA(canvas.dc, c.text.c_str(), -1, &calc, c.format | DT_CALCRECT),
              h * static_cast<int>(c.lines.size()));
    int widest = 0;
    for (const std::string& l : c.lines) widest = std::max<int>(widest, canvas.Extent(l).cx);
    EXPECT_EQ(calc, (RECT{2, 2, 2 + widest, 2 + h * static_cast<int>(c.lines.size())}));
    EXPECT_EQ(canvas.Ink(), (RECT{0, 0, 0, 0})) << "DT_CALCRECT draws nothing";
  }
}

TEST_F(DrawTextTest, AnEditControlBreaksLongWordsAndHidesALineShownInPart) {
  Canvas canvas(kWidth, kHeight);
  canvas.Use("Arial", -11);
  const std::string word(40, 'x');
  const int x = canvas.Extent("x").cx, h = canvas.Metrics().tmHeight;
  RECT calc{0, 0, 10 * x, 0};
  EXPECT_EQ(DrawTextA(canvas.dc, word.c_str(), -1, &calc, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT), 4 * h);
  EXPECT_EQ(calc, (RECT{0, 0, 10 * x, 4 * h}));
  // Room for two lines and a half: the half does not show.
  EXPECT_TRUE(DrawsLike(word, RECT{0, 0, 10 * x, 2 * h + h / 2}, DT_WORDBREAK | DT_EDITCONTROL,
                        {{std::string(10, 'x'), 0, 0}, {std::string(10, 'x'), 0, h}}));
}

TEST_F(DrawTextTest, EndEllipsisCutsATooLongLastLine) {
  const std::string text = "Ellipsis at the end of a long line";
  const int width = 100;
  // The longest start of the text that fits with the dots.
  std::string shown;
  for (std::size_t n = text.size(); n > 0; --n) {
    if (Extent(text.substr(0, n) + "...").cx <= width) {
      shown = text.substr(0, n) + "...";
      break;
    }
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(DrawsLike(text, RECT{0, 0, width, 20}, DT_SINGLELINE | DT_END_ELLIPSIS, {{shown, 0, 0}}));
  Canvas canvas(8, 8);
  canvas.Use("Arial", -11);
  RECT calc{0, 0, width, 20};
  DrawTextA(canvas.dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_EQ(calc.right, Extent(shown).cx);
  EXPECT_LE(calc.right, width);
  // A line that fits keeps all of itself; only the last line of many is cut.
  EXPECT_TRUE(DrawsLike("short", RECT{0, 0, width, 20}, DT_SINGLELINE | DT_END_ELLIPSIS, {{"short", 0, 0}}));
  const int h = LineHeight();
  EXPECT_TRUE(DrawsLike("short\n" + text, RECT{0, 0, width, 40}, DT_END_ELLIPSIS, {{"short", 0, 0}, {shown, 0, h}}));
}

TEST_F(DrawTextTest, RightToLeftReadingPutsTheFirstWordsOnTheRight) {
  SetAnsiCodePageOverride(65001);
  const std::string arabic = kArabicUtf8;
  const std::string text = "PTZ " + arabic;
  const int ptz = Extent("PTZ").cx, space = Extent(" ").cx, ar = Extent(arabic).cx;
  // Left to right: as TextOutA draws it. Right to left: the Arabic first,
  // at the left, then the space and the Latin word at the right, the line
  // still aligned as asked.
  EXPECT_TRUE(DrawsLike(text, RECT{0, 0, 190, 20}, DT_SINGLELINE, {{text, 0, 0}}));
  EXPECT_TRUE(DrawsLike(text, RECT{0, 0, 190, 20}, DT_SINGLELINE | DT_RTLREADING, {{arabic, 0, 0}, {"PTZ", ar + space, 0}}));
  EXPECT_TRUE(DrawsLike(text, RECT{0, 0, 190, 20}, DT_SINGLELINE | DT_RIGHT | DT_RTLREADING,
                        {{arabic, 190 - ptz - space - ar, 0}, {"PTZ", 190 - ptz, 0}}));
  // A cut right-to-left line: the Latin word it starts with stays at the
  // right end, the dots of its end come at the left, on the baseline.
  Canvas cut(kWidth, kHeight), latin(kWidth, kHeight);
  cut.Use("Arial", -11);
  latin.Use("Arial", -11);
  const RECT box{0, 0, ptz + space + ar - 4, 20};
  RECT calc = box;
  DrawTextA(cut.dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_RTLREADING | DT_END_ELLIPSIS | DT_CALCRECT);
  ASSERT_LE(calc.right, box.right);
  RECT r = box;
  DrawTextA(cut.dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_RTLREADING | DT_END_ELLIPSIS);
  TextOutA(latin.dc, calc.right - ptz, 0, "PTZ", 3);
  for (int y = 0; y < 20; ++y)
    for (int x = calc.right - ptz; x < calc.right; ++x)
      ASSERT_EQ(cut.Pixels().Pixel(x, y), latin.Pixels().Pixel(x, y)) << x << "," << y;
  const int dots = Extent("...").cx, ascent = cut.Metrics().tmAscent;
  int dotInk = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < dots - 1; ++x) {
      if (cut.Pixels().Pixel(x, y) == kWhite) continue;
      ++dotInk;
      EXPECT_GE(y, ascent - 3) << "only dots at the left end, at " << x << "," << y;
    }
  EXPECT_GT(dotInk, 0);
  SetAnsiCodePageOverride(0);
}

TEST_F(DrawTextTest, PrefixesUnderlineTheirCharacterUnlessToldOtherwise) {
  const int h = LineHeight();
  // DT_NOPREFIX: the marks are text.
  EXPECT_TRUE(DrawsLike("&File && more", RECT{0, 0, 190, 20}, DT_NOPREFIX, {{"&File && more", 0, 0}}));
  // DT_HIDEPREFIX: marks gone, nothing underlined.
  EXPECT_TRUE(DrawsLike("&File && more", RECT{0, 0, 190, 20}, DT_HIDEPREFIX, {{"File & more", 0, 0}}));
  // By default the F is underlined: the only difference from the plain
  // text is a stroke below the baseline, as wide as the F.
  Canvas plain(kWidth, kHeight), marked(kWidth, kHeight);
  plain.Use("Arial", -11);
  marked.Use("Arial", -11);
  TextOutA(plain.dc, 0, 0, "File & more", 11);
  RECT box{0, 0, 190, 20};
  EXPECT_EQ(DrawTextA(marked.dc, "&File && more", -1, &box, 0), h);
  const int f = plain.Extent("F").cx;
  const int ascent = plain.Metrics().tmAscent;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool stroke = x < f && y > ascent && y < h;
      if (!stroke) {
        ASSERT_EQ(marked.Pixels().Pixel(x, y), plain.Pixels().Pixel(x, y)) << x << "," << y;
      }
    }
  int underlined = 0;
  for (int x = 0; x < f; ++x)
    for (int y = ascent + 1; y < h; ++y) underlined += marked.Pixels().Pixel(x, y) == 0 ? 1 : 0;
  EXPECT_GE(underlined, f);
}

TEST_F(DrawTextTest, TheRectangleClipsUnlessNoClip) {
  const std::string text = "WWWWWWWWWWWW";
  const RECT box{5, 5, 30, 20};
  Canvas reference(kWidth, kHeight);
  reference.Use("Arial", -11);
  TextOutA(reference.dc, 5, 5, text.data(), static_cast<int>(text.size()));
  ASSERT_GT(reference.Ink().right, 60);
  EXPECT_TRUE(DrawsLike(text, box, DT_SINGLELINE | DT_NOCLIP, {{text, 5, 5}}));
  Canvas clipped(kWidth, kHeight);
  clipped.Use("Arial", -11);
  RECT r = box;
  DrawTextA(clipped.dc, text.c_str(), -1, &r, DT_SINGLELINE);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const POINT p{x, y};
      const std::uint32_t want = PtInRect(&box, p) ? reference.Pixels().Pixel(x, y) : kWhite;
      ASSERT_EQ(clipped.Pixels().Pixel(x, y), want) << x << "," << y;
    }
}

TEST_F(DrawTextTest, EmptyTextDrawsAndMeasuresNothing) {
  Canvas canvas(20, 20);
  canvas.Use("Arial", -11);
  RECT calc{3, 4, 15, 15};
  EXPECT_EQ(DrawTextA(canvas.dc, "", -1, &calc, DT_CALCRECT), 0);
  EXPECT_EQ(calc, (RECT{3, 4, 3, 4}));
  RECT box{3, 4, 15, 15};
  EXPECT_EQ(DrawTextA(canvas.dc, "abc", 0, &box, 0), 0);
  EXPECT_EQ(canvas.Ink(), (RECT{0, 0, 0, 0}));
}

// ---- the class layer -------------------------------------------------------------------------

TEST(GdiTextClassTest, CdcTextMembersDrawAndMeasureAsTheCalls) {
  Canvas api(120, 40);
  api.Use("Arial", -11);
  TextOutA(api.dc, 1, 1, "Relay 3", 7);
  RECT box{0, 20, 120, 40};
  DrawTextA(api.dc, "Gate", -1, &box, DT_CENTER);

  Canvas layer(120, 40);
  CDC dc;
  ASSERT_TRUE(dc.Attach(layer.dc));
  CFont font;
  ASSERT_TRUE(font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
  CFont* previous = dc.SelectObject(&font);
  EXPECT_TRUE(dc.TextOut(1, 1, std::string("Relay 3")));
  RECT box2{0, 20, 120, 40};
  EXPECT_EQ(dc.DrawText(std::string("Gate"), &box2, DT_CENTER), api.Metrics().tmHeight);
  EXPECT_TRUE(SamePixels(layer.Pixels(), api.Pixels()));

  const SIZE extent = dc.GetTextExtent("Relay 3", 7);
  EXPECT_EQ(extent.cx, api.Extent("Relay 3").cx);
  EXPECT_EQ(extent.cy, api.Extent("Relay 3").cy);
  TEXTMETRICA tm{};
  ASSERT_TRUE(dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmAveCharWidth, 5);
  dc.SelectObject(previous);
  dc.Detach();
  EXPECT_EQ(CDC().GetTextExtent(std::string("x")).cx, 0) << "no context, no extent";
}

}  // namespace
