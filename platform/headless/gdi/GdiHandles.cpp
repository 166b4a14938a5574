/*
 * Keeps one process-wide map from handle numbers to either a shared GDI object or a raw context
 * pointer, and builds the stock objects when it is first used. Objects enter through Add and are
 * found by number and kind; contexts register a pointer that the table does not own. Functions
 * ending in Locked expect the caller to hold the table lock, while the others take it themselves
 * and must not be called under it. The later functions wrap these lookups for the rest of the
 * platform and build bitmaps from surfaces or packed pixels.
 */
#include "platform/headless/gdi/GdiHandles.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/headless/gdi/DeviceContext.h"

namespace platform {

namespace {

// Exactly one of the two is set in an entry, and the lookups rely on it: a context handle has no
// object, and an object handle has no context.
struct Entry {
  std::shared_ptr<GdiObject> object;  // pens, brushes, fonts, bitmaps, regions
  DeviceContext* dc = nullptr;        // contexts
};

// DC_BRUSH is the highest stock index filled below, so it sets the array size. Slots that the
// constructor does not fill stay null.
constexpr int kStockCount = DC_BRUSH + 1;

struct Table {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, Entry> entries;
  // Counts up for the life of the process: no handle value comes twice.
  // Steps of 4 keep the values looking like the aligned pointers callers
  // are used to; the start keeps them clear of small integers.
  std::uintptr_t next = 0x00A00000;
  HGDIOBJ stock[kStockCount] = {};

  Table() {
    // Indexed directly by stock number, which relies on WHITE_BRUSH being 0 and the greys
    // following it in order down to BLACK_BRUSH.
    const COLORREF greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i) {
      auto b = std::make_shared<BrushObject>();
      b->color = greys[i];
      AddStock(i, b);
    }
    auto hollow = std::make_shared<BrushObject>();
    hollow->hollow = true;
    AddStock(NULL_BRUSH, hollow);
    auto dcBrush = std::make_shared<BrushObject>();
    dcBrush->dcBrush = true;
    AddStock(DC_BRUSH, dcBrush);

    const struct {
      int index, style;
      COLORREF color;
    } pens[] = {{WHITE_PEN, PS_SOLID, 0xFFFFFF}, {BLACK_PEN, PS_SOLID, 0x000000}, {NULL_PEN, PS_NULL, 0x000000}};
    for (const auto& p : pens) {
      auto pen = std::make_shared<PenObject>();
      pen->style = p.style;
      pen->color = p.color;
      AddStock(p.index, pen);
    }

    // The faces Windows names for them; the font mapper knows both.
    auto system = std::make_shared<FontObject>();
    // A positive height is that of the whole character cell; the negative one further down is the
    // height of the characters alone.
    system->record.lfHeight = 16;
    system->record.lfWeight = FW_BOLD;
    system->record.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(system->record.lfFaceName, "System");
    AddStock(SYSTEM_FONT, system);
    auto gui = std::make_shared<FontObject>();
    gui->record.lfHeight = -11;
    gui->record.lfWeight = FW_NORMAL;
    gui->record.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(gui->record.lfFaceName, "MS Shell Dlg");
    AddStock(DEFAULT_GUI_FONT, gui);
  }

  // Runs only from the constructor, before another thread can reach the table, so no lock is
  // needed. The permanent mark makes DeleteObject leave these entries alone.
  void AddStock(int index, std::shared_ptr<GdiObject> object) {
    object->permanent = true;
    stock[index] = AddLocked(Entry{std::move(object), nullptr});
  }

  // The counter moves on before the insertion, which may throw, so a failed add skips a number and
  // never reuses one. The first handle is 0x00A00000, the next 0x00A00004.
  HGDIOBJ AddLocked(Entry entry) {
    const std::uintptr_t h = next;
    next += 4;
    entries.emplace(h, std::move(entry));
    return reinterpret_cast<HGDIOBJ>(h);
  }

  // The pointer stays good while other entries come and go, but only until this entry is erased,
  // so use it under the lock.
  Entry* FindLocked(const void* h) {
    auto it = entries.find(reinterpret_cast<std::uintptr_t>(h));
    return it == entries.end() ? nullptr : &it->second;
  }
};

Table& TheTable() {
  // Outlives every static object that may still release a handle at exit.
  static Table* table = new Table;
  return *table;
}

}  // namespace

// ---------------------------------------------------------------- the engine's side

namespace gdi {

// Not recursive: while holding it, call only the functions ending in Locked.
std::mutex& TableLock() { return TheTable().lock; }

HGDIOBJ StockObject(int index) {
  if (index < 0 || index >= kStockCount) return nullptr;
  return TheTable().stock[index];  // written once, before any caller can see the table
}

std::shared_ptr<GdiObject> FindLocked(HGDIOBJ h, UINT kind) {
  if (!h) return nullptr;
  Entry* e = TheTable().FindLocked(h);
  // Context entries have no object and are turned away here, even for kind 0.
  if (!e || !e->object) return nullptr;
  if (kind != 0 && e->object->kind != kind) return nullptr;
  return e->object;
}

HGDIOBJ Add(std::shared_ptr<GdiObject> object) {
  if (!object) return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  try {
    return t.AddLocked(Entry{std::move(object), nullptr});
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void RemoveLocked(HGDIOBJ h) { TheTable().entries.erase(reinterpret_cast<std::uintptr_t>(h)); }

void Remove(HGDIOBJ h) {
  // Takes over the table's reference, so that an object nobody else uses is destroyed after the
  // mutex is free.
  std::shared_ptr<GdiObject> last;  // released after the lock
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  if (Entry* e = t.FindLocked(h)) last = std::move(e->object);
  RemoveLocked(h);
}

// Stores the pointer without owning it. The context must call RemoveContext before it is
// destroyed, or its handle would lead to freed memory.
HDC AddContext(DeviceContext* dc) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  return static_cast<HDC>(t.AddLocked(Entry{nullptr, dc}));
}

void RemoveContext(HDC hdc) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  Entry* e = t.FindLocked(hdc);
  // Without the test for a context, an object's handle passed here by mistake would be dropped
  // from the table.
  if (e && e->dc) RemoveLocked(hdc);
}

}  // namespace gdi

// ---------------------------------------------------------------- lookups for the rest of the platform

DWORD ContextObjectType(HDC hdc) {
  if (!hdc) return 0;
  Table& t = TheTable();
  // Under the table's lock: the context's owner may be destroying it, and
  // it leaves the table before anything of it goes.
  std::lock_guard<std::mutex> hold(t.lock);
  Entry* e = t.FindLocked(hdc);
  if (!e || !e->dc) return 0;
  return e->dc->IsMemoryDC() ? OBJ_MEMDC : OBJ_DC;
}

// The lock covers the lookup and not the use of the result, so the caller must know that the
// context stays alive. An object's handle gives null because its entry has no context.
DeviceContext* DcFromHandle(HDC hdc) {
  if (!hdc) return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  Entry* e = t.FindLocked(hdc);
  return e ? e->dc : nullptr;
}

const Region* RegionFromHandle(HRGN hrgn) {
  auto r = gdi::Find<RegionObject>(hrgn, OBJ_REGION);
  // The local reference ends here; the pointer stays valid because the table's entry still holds
  // the region.
  return r ? &r->region : nullptr;
}

HRGN CreateRgnFromRegion(const Region& region) {
  auto r = std::make_shared<RegionObject>();
  r->region = region;
  return static_cast<HRGN>(gdi::Add(std::move(r)));
}

BOOL SetRgnFromRegion(HRGN hrgn, const Region& region) {
  auto r = gdi::Find<RegionObject>(hrgn, OBJ_REGION);
  if (!r) return FALSE;
  r->region = region;
  return TRUE;
}

BOOL DescribeFont(HFONT font, LOGFONTA* out) {
  if (!out) return FALSE;
  auto f = gdi::Find<FontObject>(font, OBJ_FONT);
  if (!f) return FALSE;
  *out = f->record;
  return TRUE;
}

Surface* BitmapSurface(HBITMAP bitmap) {
  auto b = gdi::Find<BitmapObject>(bitmap, OBJ_BITMAP);
  return b ? &b->surface : nullptr;
}

HBITMAP CreateBitmapFromSurface(Surface surface) {
  if (surface.empty()) return nullptr;
  auto b = std::make_shared<BitmapObject>();
  b->surface = std::move(surface);
  return static_cast<HBITMAP>(gdi::Add(std::move(b)));
}

HBITMAP CreateBitmapFromDib(const BITMAPINFOHEADER* header, const void* bits, std::size_t bitsSize) {
  if (!header || !bits) return nullptr;
  if (header->biCompression != BI_RGB) return nullptr;
  const int bitCount = header->biBitCount;
  if (bitCount != 24 && bitCount != 32) return nullptr;
  const LONG width = header->biWidth;
  const LONG rawHeight = header->biHeight;
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return nullptr;
  const bool bottomUp = rawHeight > 0;
  const int height = bottomUp ? rawHeight : -rawHeight;
  // Bits per row rounded up to whole 32-bit units, in bytes: 3 pixels of 24 bits are 72 bits,
  // which take 3 units, or 12 bytes.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
  // Divides instead of multiplying so that a huge height cannot overflow. With 30 bytes and a
  // stride of 12, two rows fit and a height of 3 is refused; the last row needs its padding too.
  if (stride == 0 || static_cast<std::size_t>(height) > bitsSize / stride) return nullptr;
  Surface s;
  if (!s.Resize(width, height)) return nullptr;
  const auto* base = static_cast<const std::uint8_t*>(bits);
  const int bytesPerPixel = bitCount / 8;
  for (int y = 0; y < height; ++y) {
    // Surface rows run from the top, so bottom-up pixels are read from the end: with 3 rows, y = 0
    // takes stored row 2.
    const std::uint8_t* src = base + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
    std::uint32_t* dst = s.Row(y);
    for (int x = 0; x < width; ++x, src += bytesPerPixel)
      dst[x] = static_cast<std::uint32_t>(src[0]) | (static_cast<std::uint32_t>(src[1]) << 8) |
               (static_cast<std::uint32_t>(src[2]) << 16);
  }
  return CreateBitmapFromSurface(std::move(s));
}

}  // namespace platform
