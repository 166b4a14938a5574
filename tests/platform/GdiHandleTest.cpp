// The drawing calls behind handles: what a stale, deleted or wrong-kind
// handle gets, what stays permanent, which selected objects can be
// deleted, and the wrappers the class layer gives back for the objects a
// context had selected.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/api/Vfw.h"
#include "platform/api/WinGdi.h"
#include "platform/gdi/CDC.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/gdi/GdiHandles.h"

using namespace platform;

namespace {

// None of the drawing in these tests uses this grey on a Window surface, so a pixel that still
// holds it was not written.
constexpr std::uint32_t kSentinel = 0x00A5A5A5u;

// A window context on a sentinel-filled surface, the way the window system
// hands them out: by handle.
struct Window {
  Surface surface{16, 12};
  // The member order matters: the engine takes the surface's address and hdc is read from the
  // engine, so each must be declared after what it depends on. The region is the full 16 x 12
  // surface, so nothing inside it is clipped away at the start.
  DeviceContext engine{&surface, POINT{0, 0}, Region::FromRect(0, 0, 16, 12)};
  HDC hdc = engine.GetSafeHdc();
  Window() { surface.Fill(kSentinel); }
  // Reads the surface directly instead of through GetPixel, so the answer does not depend on the
  // handle calls under test. One changed pixel among the 192 is enough to return false.
  bool Untouched() const {
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x)
        if (surface.Pixel(x, y) != kSentinel) return false;
    return true;
  }
};

// Only a full LOGBRUSH counts as success. CLR_INVALID has its top byte set, which RGB() never
// produces, so a failed read cannot be mistaken for a real colour.
COLORREF BrushColour(HGDIOBJ brush) {
  LOGBRUSH b{};
  return GetObjectA(brush, sizeof b, &b) == static_cast<int>(sizeof b) ? b.lbColor : CLR_INVALID;
}

}  // namespace

// Builds one set of live handles and one of deleted handles, then passes them to the calls through
// a table of lambdas. The live pen and region also serve as wrong-kind handles through casts,
// which is why they must outlive the table and are checked again at the end.
TEST(GdiHandleTest, StaleDeletedAndWrongKindHandlesFailTheWindowsWayAndDrawNothing) {
  Window w;
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  const HBRUSH deletedBrush = CreateSolidBrush(RGB(0, 255, 0));
  const HRGN deletedRegion = CreateRectRgn(0, 0, 8, 8);
  const HBITMAP deletedBitmap = CreateCompatibleBitmap(nullptr, 4, 4);
  const HDC deletedDc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(pen && deletedBrush && deletedRegion && deletedBitmap && deletedDc);
  // The variables keep their handle values after the objects are gone, and those values are the
  // stale handles used below. These are assertions because a failed delete would leave a live
  // object and make the stale cases meaningless.
  ASSERT_TRUE(DeleteObject(deletedBrush));
  ASSERT_TRUE(DeleteObject(deletedRegion));
  ASSERT_TRUE(DeleteObject(deletedBitmap));
  ASSERT_TRUE(DeleteDC(deletedDc));
  // A handle value nothing was ever given.
  const HDC never = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x7FFFFFF0));
  const HRGN region = CreateRectRgn(0, 0, 4, 4);
  const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  const RECT r{0, 0, 8, 8};
  HDRAWDIB dd = DrawDibOpen();
  BITMAPINFOHEADER frame{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Two rows of two 24-bit pixels: 6 bytes a row, padded to 8, gives 16. The frame is well formed,
  // so the deleted context is what the draw call has to refuse.
  std::uint8_t bits[16] = {};

  struct Case {
    const char* name;
    // Returns true when the call reports failure. The test is a function and not a value because
    // the failure result differs by call: 0, nullptr, ERROR, CLR_INVALID or FALSE. The lambdas
    // capture by reference and run only in the loop below the table.
    std::function<bool()> failed;
  };
  const Case cases[] = {
      {"fill with a deleted brush", [&] { return FillRect(w.hdc, &r, deletedBrush) == 0; }},
      {"fill with a pen", [&] { return FillRect(w.hdc, &r, reinterpret_cast<HBRUSH>(pen)) == 0; }},
      {"frame with a region", [&] { return FrameRect(w.hdc, &r, reinterpret_cast<HBRUSH>(region)) == 0; }},
      {"fill on a deleted context", [&] { return FillRect(deletedDc, &r, brush) == 0; }},
      {"fill on a pen as context", [&] { return FillRect(reinterpret_cast<HDC>(pen), &r, deletedBrush) == 0; }},
      {"pixel of a context never made", [&] { return GetPixel(never, 0, 0) == CLR_INVALID; }},
      {"pixel set on a deleted context", [&] { return SetPixel(deletedDc, 0, 0, 0) == CLR_INVALID; }},
      {"select a deleted brush", [&] { return SelectObject(w.hdc, deletedBrush) == nullptr; }},
      {"select a context", [&] { return SelectObject(w.hdc, w.hdc) == nullptr; }},
      {"select into a deleted context", [&] { return SelectObject(deletedDc, pen) == nullptr; }},
      {"clip to a deleted region", [&] { return SelectClipRgn(w.hdc, deletedRegion) == ERROR; }},
      {"clip to a brush", [&] { return SelectClipRgn(w.hdc, reinterpret_cast<HRGN>(deletedBrush)) == ERROR; }},
      {"combine into a pen",
       [&] { return CombineRgn(reinterpret_cast<HRGN>(pen), region, region, RGN_OR) == ERROR; }},
      {"combine from a deleted region", [&] { return CombineRgn(region, deletedRegion, region, RGN_OR) == ERROR; }},
      {"box of a deleted region", [&] {
         // The box starts at 1 so that the check can tell two things apart: the call must return
         // ERROR and must also leave the caller's rectangle unwritten.
         RECT box{1, 1, 1, 1};
         return GetRgnBox(deletedRegion, &box) == ERROR && box.left == 1;
       }},
      {"blit from a deleted context", [&] { return !BitBlt(w.hdc, 0, 0, 4, 4, deletedDc, 0, 0, SRCCOPY); }},
      {"blit from a bitmap as context",
       [&] { return !BitBlt(w.hdc, 0, 0, 4, 4, reinterpret_cast<HDC>(deletedBitmap), 0, 0, SRCCOPY); }},
      {"stretch onto a deleted context", [&] { return !StretchBlt(deletedDc, 0, 0, 4, 4, w.hdc, 0, 0, 2, 2, SRCCOPY); }},
      {"video onto a deleted context",
       [&] { return !DrawDibDraw(dd, deletedDc, 0, 0, 2, 2, &frame, bits, 0, 0, 2, 2, 0); }},
      {"delete a deleted brush", [&] { return !DeleteObject(deletedBrush); }},
      {"delete a context with DeleteObject", [&] { return !DeleteObject(w.hdc); }},
      {"delete a window context with DeleteDC", [&] { return !DeleteDC(w.hdc); }},
      {"delete a pen with DeleteDC", [&] { return !DeleteDC(reinterpret_cast<HDC>(pen)); }},
      {"record of a deleted bitmap", [&] {
         BITMAP b{};
         return GetObjectA(deletedBitmap, sizeof b, &b) == 0;
       }},
      {"record of a region", [&] {
         char buffer[64];
         return GetObjectA(region, sizeof buffer, buffer) == 0;
       }},
      {"kind of a deleted context", [&] { return GetObjectType(deletedDc) == 0; }},
      {"colour of a deleted context", [&] { return SetTextColor(deletedDc, 0) == CLR_INVALID; }},
      {"viewport of a deleted context", [&] { return !SetViewportOrgEx(deletedDc, 1, 1, nullptr); }},
      {"compatible with a deleted context", [&] { return CreateCompatibleDC(deletedDc) == nullptr; }},
      {"bitmap for a deleted context", [&] { return CreateCompatibleBitmap(deletedDc, 2, 2) == nullptr; }},
      {"resolve a deleted context", [&] { return DcFromHandle(deletedDc) == nullptr; }},
      {"resolve a deleted region", [&] { return RegionFromHandle(deletedRegion) == nullptr; }},
      {"resolve a brush as a region", [&] { return RegionFromHandle(reinterpret_cast<HRGN>(pen)) == nullptr; }},
      {"describe a pen as a font", [&] {
         LOGFONTA f{};
         return !DescribeFont(reinterpret_cast<HFONT>(pen), &f);
       }},
  };
  // EXPECT and not ASSERT, so one wrong case does not hide those after it, and the name identifies
  // which one failed.
  for (const Case& c : cases) EXPECT_TRUE(c.failed()) << c.name;
  // A call could report failure and still have drawn something, so the pixels are checked
  // separately from the return values.
  EXPECT_TRUE(w.Untouched());
  // The live objects are still whole after all that.
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  EXPECT_EQ(GetObjectType(region), OBJ_REGION);
  EXPECT_EQ(GetObjectType(w.hdc), OBJ_DC);
  DrawDibClose(dd);
  DeleteObject(pen);
  DeleteObject(region);
  DeleteObject(brush);
}

// Each new handle is compared with all earlier ones, although every earlier brush is already
// deleted. A table that recycled a freed slot would fail in round 1, when the second brush got the
// first one's value.
TEST(GdiHandleTest, HandlesAreNeverReusedSoAStaleOneFindsNothingNewer) {
  std::vector<HGDIOBJ> seen;
  for (int i = 0; i < 200; ++i) {
    const HBRUSH b = CreateSolidBrush(RGB(i, 0, 0));
    ASSERT_NE(b, nullptr);
    for (HGDIOBJ old : seen) ASSERT_NE(old, static_cast<HGDIOBJ>(b)) << "round " << i;
    seen.push_back(b);
    ASSERT_TRUE(DeleteObject(b));
  }
  // Checked after the last creation, so a stale value that had come to name any later object would
  // show a nonzero kind here.
  for (HGDIOBJ old : seen) EXPECT_EQ(GetObjectType(old), 0u);
}

TEST(GdiHandleTest, StockObjectsArePermanentAndTheSameEveryTime) {
  const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
  // The delete reports success but has no effect, so the return value alone proves nothing. The
  // colour read and the fill that follow show that the brush still works.
  EXPECT_TRUE(DeleteObject(white)) << "deleting a stock object does no harm";
  EXPECT_EQ(BrushColour(white), RGB(255, 255, 255));
  Window w;
  const RECT r{0, 0, 2, 2};
  EXPECT_EQ(FillRect(w.hdc, &r, static_cast<HBRUSH>(white)), 1);
  EXPECT_EQ(w.surface.Pixel(1, 1), 0xFFFFFFu);

  const struct {
    int index;
    UINT kind;
  } stock[] = {{WHITE_BRUSH, OBJ_BRUSH}, {BLACK_BRUSH, OBJ_BRUSH}, {NULL_BRUSH, OBJ_BRUSH}, {DC_BRUSH, OBJ_BRUSH},
               {WHITE_PEN, OBJ_PEN},     {BLACK_PEN, OBJ_PEN},     {NULL_PEN, OBJ_PEN},     {SYSTEM_FONT, OBJ_FONT},
               {DEFAULT_GUI_FONT, OBJ_FONT}};
  for (const auto& s : stock) {
    // The result is ignored on purpose: what counts is that asking for the same index afterwards
    // still gives a live object of the right kind.
    DeleteObject(GetStockObject(s.index));
    EXPECT_EQ(GetObjectType(GetStockObject(s.index)), s.kind) << "stock object " << s.index;
  }
  // Three indexes with no object: one below the range, the gap at 9 in the stock numbering, and
  // the one just past DC_BRUSH.
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(DC_BRUSH + 1), nullptr);

  // A memory context starts with the stock pen, brush and font.
  const HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(memory, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(memory, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(memory, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  // Its own 1 x 1 bitmap cannot be deleted from under it either.
  const HGDIOBJ own = GetCurrentObject(memory, OBJ_BITMAP);
  BITMAP b{};
  ASSERT_EQ(GetObjectA(own, sizeof b, &b), static_cast<int>(sizeof b));
  EXPECT_EQ(b.bmWidth, 1);
  // As with the stock objects, the return value is not tested. The bitmap must keep its kind and
  // still take and give back a pixel, until DeleteDC removes it together with the context.
  DeleteObject(own);
  EXPECT_EQ(GetObjectType(own), OBJ_BITMAP);
  EXPECT_EQ(SetPixel(memory, 0, 0, RGB(9, 8, 7)), RGB(9, 8, 7));
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(9, 8, 7));
  DeleteDC(memory);
  EXPECT_EQ(GetObjectType(own), 0u) << "it goes with its context";
}

TEST(GdiHandleTest, SelectedPensBrushesAndFontsCannotBeDeletedUntilTakenOut) {
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ objects[] = {CreatePen(PS_SOLID, 1, RGB(1, 2, 3)), CreateSolidBrush(RGB(4, 5, 6)),
                             CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Face")};
  for (HGDIOBJ o : objects) {
    // SelectObject hands back the object of the same kind that was selected before. It has to be
    // kept, because selecting it again is what takes the new one out and makes it deletable.
    const HGDIOBJ previous = SelectObject(memory, o);
    ASSERT_NE(previous, nullptr);
    EXPECT_FALSE(DeleteObject(o)) << "kind " << GetObjectType(o);
    // Both are of the same kind, so equal types mean the refused delete left the object alive; a
    // deleted one would give 0.
    EXPECT_EQ(GetObjectType(o), GetObjectType(previous)) << "still there";
    EXPECT_EQ(SelectObject(memory, previous), o);
    EXPECT_TRUE(DeleteObject(o));
  }

  // Selected into two contexts, a pen is free only once both let go, and
  // deleting a context lets go of what it had selected.
  const HDC other = CreateCompatibleDC(memory);
  // The pen starts with two selections. Restoring the default in one context leaves one, so the
  // delete still fails; deleting the other context removes the last, and then it succeeds.
  const HPEN shared = CreatePen(PS_SOLID, 1, 0);
  SelectObject(memory, shared);
  const HGDIOBJ otherDefault = SelectObject(other, shared);
  EXPECT_FALSE(DeleteObject(shared));
  SelectObject(other, otherDefault);
  EXPECT_FALSE(DeleteObject(shared));
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(shared));
  DeleteDC(other);
}

// Bitmaps follow a different rule from pens, brushes and fonts: deleting a selected one succeeds,
// and the context falls back to the 1 x 1 bitmap it was created with.
TEST(GdiHandleTest, ADeletedSelectedBitmapIsTakenOutAndTheContextDrawsIntoItsOwn) {
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ own = GetCurrentObject(memory, OBJ_BITMAP);
  const HBITMAP picture = CreateCompatibleBitmap(memory, 8, 8);
  ASSERT_EQ(SelectObject(memory, picture), own);
  const RECT all{0, 0, 8, 8};
  ASSERT_EQ(FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))), 1);
  // The far corner of the 8 x 8 picture. The same read after the delete lies outside the 1 x 1
  // bitmap, which shows that the context really changed its target.
  EXPECT_EQ(GetPixel(memory, 7, 7), RGB(0x80, 0x80, 0x80));

  EXPECT_TRUE(DeleteObject(picture));
  EXPECT_EQ(GetCurrentObject(memory, OBJ_BITMAP), own);
  EXPECT_EQ(GetPixel(memory, 7, 7), CLR_INVALID) << "only 1 x 1 now";
  EXPECT_EQ(SelectObject(memory, picture), nullptr);
  EXPECT_EQ(SetPixel(memory, 0, 0, RGB(1, 1, 1)), RGB(1, 1, 1));

  // A bitmap whose context was deleted is free for another one.
  const HBITMAP moved = CreateCompatibleBitmap(nullptr, 2, 2);
  const HDC first = CreateCompatibleDC(nullptr);
  const HDC second = CreateCompatibleDC(nullptr);
  SelectObject(first, moved);
  // The refusal comes from the first context still holding the bitmap. Once that context is
  // deleted, the same call with the same handles succeeds.
  EXPECT_EQ(SelectObject(second, moved), nullptr) << "one context at a time";
  DeleteDC(first);
  EXPECT_NE(SelectObject(second, moved), nullptr);
  DeleteDC(second);
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(moved));
}

TEST(GdiHandleTest, DibSectionBitsAreThePixelsTheCallsDrawOn) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 5;
  // A negative height means the rows run top-down, so pixel (x, y) is at words[y * 5 + x].
  info.bmiHeader.biHeight = -3;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  auto* words = static_cast<std::uint32_t*>(bits);
  // The last of the 5 x 3 = 15 pixels, so the whole block must be readable.
  EXPECT_EQ(words[14], 0u) << "black at first";

  const HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, dib);
  SetPixel(memory, 4, 2, RGB(0x11, 0x22, 0x33));
  // A COLORREF keeps red in its low byte, so this RGB value is 0x332211 as a number, while the
  // section stores 0x112233. The call has to swap red and blue on the way in, and GetPixel swaps
  // them back on the way out.
  EXPECT_EQ(words[2 * 5 + 4], 0x112233u) << "rows top-down, 0x00RRGGBB";
  // Word 5 is the first pixel of row 1. Writing through the pointer must be visible to GetPixel at
  // once, since both work on the same memory.
  words[5] = 0x445566u;
  EXPECT_EQ(GetPixel(memory, 0, 1), RGB(0x44, 0x55, 0x66));

  BITMAP b{};
  ASSERT_EQ(GetObjectA(dib, sizeof b, &b), static_cast<int>(sizeof b));
  EXPECT_EQ(b.bmBits, bits);
  // Five pixels of 4 bytes each.
  EXPECT_EQ(b.bmWidthBytes, 20);
  const HBITMAP ddb = CreateCompatibleBitmap(memory, 5, 3);
  ASSERT_EQ(GetObjectA(ddb, sizeof b, &b), static_cast<int>(sizeof b));
  EXPECT_EQ(b.bmBits, nullptr) << "a device-dependent bitmap keeps its pixels";
  EXPECT_EQ(GetObjectA(ddb, 0, nullptr), static_cast<int>(sizeof b)) << "a null buffer asks for the size";
  // A buffer one byte short gets 0 and not a partial record.
  EXPECT_EQ(GetObjectA(ddb, sizeof b - 1, &b), 0);

  // What is not a top-down 32-bit BI_RGB section is refused, and the
  // pointer comes back null.
  struct Refused {
    const char* name;
    LONG height;
    WORD bitCount;
    UINT usage;
  };
  // Each row differs from the accepted 5 x -3, 32-bit, DIB_RGB_COLORS section in one respect, so a
  // refusal can be put down to that one.
  const Refused refused[] = {{"bottom-up", 3, 32, DIB_RGB_COLORS},
                             {"24-bit", -3, 24, DIB_RGB_COLORS},
                             {"palette colours", -3, 32, DIB_PAL_COLORS},
                             {"no height", 0, 32, DIB_RGB_COLORS}};
  for (const Refused& r : refused) {
    BITMAPINFO bad = info;
    bad.bmiHeader.biHeight = r.height;
    bad.bmiHeader.biBitCount = r.bitCount;
    // Starts out non-null so that the null found afterwards must have been written by the failed
    // call.
    void* out = &bad;
    EXPECT_EQ(CreateDIBSection(nullptr, &bad, r.usage, &out, nullptr, 0), nullptr) << r.name;
    EXPECT_EQ(out, nullptr) << r.name;
  }
  DeleteDC(memory);
  DeleteObject(dib);
  DeleteObject(ddb);
}

TEST(GdiHandleTest, SelectObjectGivesBackThePermanentWrapperOrOneTemporaryPerHandle) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen blue(PS_SOLID, 1, RGB(0, 0, 255));

  // The stock pen has no wrapper of the caller's: a temporary one, the same
  // one every time, however often it comes out.
  CPen* stock = dc.SelectObject(&red);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->m_hObject, GetStockObject(BLACK_PEN));
  // Swaps the two pens back and forth and compares wrapper addresses, not just handles. A new
  // temporary on each return of the stock pen would give a different address and fail.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(dc.SelectObject(stock), &red);
    ASSERT_EQ(dc.SelectObject(&red), stock) << "round " << i;
  }
  EXPECT_EQ(dc.SelectObject(&blue), &red) << "the caller's own pen comes back as itself";
  EXPECT_EQ(dc.GetCurrentPen(), &blue);
  EXPECT_EQ(dynamic_cast<CPen*>(dc.SelectStockObject(NULL_PEN)), &blue);
  EXPECT_EQ(dc.GetCurrentPen()->m_hObject, GetStockObject(NULL_PEN));

  // A handle let go of by its wrapper comes back in a temporary one, which
  // does not delete it.
  const HGDIOBJ loose = red.Detach();
  dc.SelectObject(&blue);
  // Allocated on the heap so that the wrapper can be destroyed while its pen is still selected.
  // The next selection then has to find a wrapper for a handle whose own one is gone.
  CPen* holder = new CPen;
  holder->Attach(loose);
  dc.SelectObject(holder);
  delete holder;  // its DeleteObject fails: the pen is selected
  CPen* back = dc.SelectObject(&blue);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_hObject, loose);
  {
    CDC other;
    other.CreateCompatibleDC(nullptr);
    // The inner call selects the pen and returns the context's default, which the outer call puts
    // back. The pen is therefore free again before this context is destroyed.
    other.SelectObject(other.SelectObject(back));
  }
  EXPECT_EQ(GetObjectType(loose), OBJ_PEN) << "neither temporary deleted it";
  EXPECT_TRUE(DeleteObject(loose));

  // Bitmaps likewise: the context's own bitmap comes back as a temporary
  // CBitmap that selects it back.
  CBitmap picture;
  picture.CreateCompatibleBitmap(&dc, 3, 3);
  CBitmap* own = dc.SelectObject(&picture);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetBitmapDimension().cx, 1);
  EXPECT_EQ(dc.SelectObject(own), &picture);
  EXPECT_EQ(dc.GetCurrentBitmap(), own);
  // Puts the stock pen back so that blue is no longer selected. Locals are destroyed in reverse
  // order, so blue goes before dc, and a pen still selected then could not be deleted.
  dc.SelectObject(stock);
}

TEST(GdiHandleTest, ContextWrappersByHandle) {
  Window w;
  CDC* temporary = CDC::FromHandle(w.hdc);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(CDC::FromHandle(w.hdc), temporary);
  temporary->FillSolidRect(0, 0, 2, 2, RGB(3, 2, 1));
  EXPECT_EQ(w.surface.Pixel(1, 1), 0x030201u);
  EXPECT_EQ(GetDCBrushColor(w.hdc), RGB(255, 255, 255)) << "the fill leaves the context's brush colour alone";
  EXPECT_EQ(GetBkColor(w.hdc), RGB(3, 2, 1));

  {
    // While a CDC is attached, lookups by handle give that object and no longer the temporary one.
    // The handle belongs to the Window's engine, so it is detached before the scope ends.
    CDC attached;
    ASSERT_TRUE(attached.Attach(w.hdc));
    EXPECT_EQ(CDC::FromHandle(w.hdc), &attached);
    EXPECT_FALSE(attached.Attach(w.hdc)) << "holds one already";
    EXPECT_EQ(attached.Detach(), w.hdc);
  }
  EXPECT_EQ(GetObjectType(w.hdc), OBJ_DC) << "detached before its destructor";

  HDC gone;
  {
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    // Keeps the raw handle value beyond the life of its wrapper, to show afterwards that both the
    // context and the lookup by handle are gone.
    gone = memory;
    EXPECT_EQ(GetObjectType(gone), OBJ_MEMDC);
  }
  EXPECT_EQ(GetObjectType(gone), 0u) << "a CDC deletes the memory context it holds";
  EXPECT_EQ(CDC::FromHandle(gone), nullptr);
  EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
}

TEST(GdiHandleTest, RegionWrappersCombineThroughTheirHandles) {
  CRgn a, b, both;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  ASSERT_TRUE(b.CreateEllipticRgn(5, 5, 15, 15));
  EXPECT_FALSE(a.CreateRectRgn(0, 0, 1, 1)) << "holds one already";
  ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
  // The disc has radius 5 around (10, 10). Pixel (9, 9) has its centre well inside; that of (5, 5)
  // is about 6.4 away, so it is outside although it lies in the disc's box.
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), COMPLEXREGION);
  EXPECT_TRUE(both.PtInRegion(9, 9));
  EXPECT_FALSE(both.PtInRegion(5, 5)) << "the disc's corner";
  // The region was cut from a, so taking a away leaves nothing. The result is right only if the
  // source is read before the destination is overwritten.
  EXPECT_EQ(both.CombineRgn(&both, &a, RGN_DIFF), NULLREGION) << "the destination may be a source";
  EXPECT_EQ(both.CopyRgn(&a), SIMPLEREGION);
  EXPECT_TRUE(both.EqualRgn(&a));
  EXPECT_EQ(both.OffsetRgn(3, 4), SIMPLEREGION);
  RECT box;
  EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
  EXPECT_EQ(box.left, 3);
  // The square's bottom edge at 10, moved down by 4.
  EXPECT_EQ(box.bottom, 14);
  EXPECT_EQ(*RegionFromHandle(both), Region::FromRect(3, 4, 13, 14));
  both.SetRectRgn(1, 1, 2, 2);
  EXPECT_EQ(*RegionFromHandle(both), Region::FromRect(1, 1, 2, 2));
  EXPECT_TRUE(SetRgnFromRegion(both, Region::FromRect(0, 0, 3, 3)));
  EXPECT_TRUE(both.PtInRegion(2, 2));

  // Never created, so it holds no region handle. It is tried both as the destination and as a
  // source.
  CRgn empty;
  EXPECT_EQ(empty.CombineRgn(&a, &b, RGN_OR), ERROR) << "no region to write into";
  EXPECT_EQ(both.CombineRgn(&a, &empty, RGN_OR), ERROR);
  EXPECT_EQ(both.CombineRgn(&a, nullptr, RGN_COPY), SIMPLEREGION) << "the second is not read for a copy";
  EXPECT_EQ(both.CombineRgn(&a, &b, 99), ERROR);
  // The last successful call copied a into it, so equality with a shows that the unknown mode 99
  // changed nothing.
  EXPECT_TRUE(both.EqualRgn(&a)) << "unchanged by the failures";

  // As the clip of a context.
  Window w;
  CDC* dc = CDC::FromHandle(w.hdc);
  // Selecting a region sets the clip and returns its complexity, not a previous object as for pens
  // and bitmaps. The fill then covers the whole window, but only pixels inside the disc change:
  // (10, 10) is painted and (5, 5) keeps the sentinel.
  EXPECT_EQ(dc->SelectObject(&b), COMPLEXREGION);
  dc->FillSolidRect(0, 0, 16, 12, RGB(0, 0, 1));
  EXPECT_EQ(w.surface.Pixel(10, 10), 0x000001u);
  EXPECT_EQ(w.surface.Pixel(5, 5), kSentinel);
}
