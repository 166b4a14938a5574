#include "platform/gdi/CDC.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/api/WinUser.h"

namespace platform {

// Index: handle maps - setting up - objects - attributes - coordinates and
// clipping - drawing - text.

// ---------------------------------------------------------------- handle maps

namespace {

bool IsLiveDc(HDC hdc) {
  const DWORD type = platform::GetObjectType(hdc);
  return type == OBJ_DC || type == OBJ_MEMDC;
}

// The CDC objects known by handle, for every thread: a window context taken
// on one thread is wrapped on the thread that paints with it.
struct DcMaps {
  std::mutex lock;
  std::unordered_map<HDC, CDC*> permanent;
  std::vector<std::unique_ptr<CDC>> temporary;
};

DcMaps& Maps() {
  static DcMaps* maps = new DcMaps;  // CDC objects may be destroyed at exit
  return *maps;
}

HDC HandleOf(const CDC* dc) { return dc ? dc->GetSafeHdc() : nullptr; }

}  // namespace

CDC* CDC::FromHandle(HDC hdc) {
  if (!hdc) return nullptr;
  // Temporaries whose handle has gone are destroyed after the lock: their
  // destructors come back to the maps.
  std::vector<std::unique_ptr<CDC>> gone;
  DcMaps& maps = Maps();
  std::lock_guard<std::mutex> hold(maps.lock);
  auto known = maps.permanent.find(hdc);
  if (known != maps.permanent.end()) return known->second;
  auto& temporary = maps.temporary;
  for (const auto& t : temporary)
    if (t->m_hDC == hdc) return t.get();
  for (auto it = temporary.begin(); it != temporary.end();) {
    if (IsLiveDc((*it)->m_hDC)) {
      ++it;
      continue;
    }
    (*it)->m_hDC = nullptr;
    gone.push_back(std::move(*it));
    it = temporary.erase(it);
  }
  if (!IsLiveDc(hdc)) return nullptr;
  auto fresh = std::make_unique<CDC>();
  fresh->m_hDC = hdc;
  temporary.push_back(std::move(fresh));
  return temporary.back().get();
}

void CDC::TemporaryRelease::operator()(CGdiObject* object) const {
  object->m_hObject = nullptr;
  delete object;
}

CGdiObject* CDC::FindTemporary(HGDIOBJ h) const {
  for (const Temporary& t : temporaries_)
    if (t->m_hObject == h) return t.get();
  return nullptr;
}

CGdiObject* CDC::KeepTemporary(CGdiObject* fresh, HGDIOBJ h) const {
  Temporary kept(fresh);
  temporaries_.erase(std::remove_if(temporaries_.begin(), temporaries_.end(),
                                    [](const Temporary& t) { return platform::GetObjectType(t->m_hObject) == 0; }),
                     temporaries_.end());
  kept->m_hObject = h;
  temporaries_.push_back(std::move(kept));
  return temporaries_.back().get();
}

template <typename T>
T* CDC::Wrap(HGDIOBJ h) const {
  if (!h) return nullptr;
  if (T* permanent = dynamic_cast<T*>(CGdiObject::LookupPermanent(h))) return permanent;
  if (T* temporary = dynamic_cast<T*>(FindTemporary(h))) return temporary;
  if (platform::GetObjectType(h) == 0) return nullptr;
  return static_cast<T*>(KeepTemporary(new T, h));
}

CGdiObject* CDC::WrapAny(HGDIOBJ h) const {
  switch (platform::GetObjectType(h)) {
    case OBJ_PEN: return Wrap<CPen>(h);
    case OBJ_BRUSH: return Wrap<CBrush>(h);
    case OBJ_BITMAP: return Wrap<CBitmap>(h);
    case OBJ_FONT: return Wrap<CFont>(h);
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- setting up

CDC::CDC() = default;

CDC::~CDC() {
  if (m_hDC) platform::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC hdc) {
  if (!hdc || m_hDC) return FALSE;
  DcMaps& maps = Maps();
  std::lock_guard<std::mutex> hold(maps.lock);
  maps.permanent[hdc] = this;
  m_hDC = hdc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC hdc = m_hDC;
  if (!hdc) return nullptr;
  DcMaps& maps = Maps();
  std::lock_guard<std::mutex> hold(maps.lock);
  auto it = maps.permanent.find(hdc);
  if (it != maps.permanent.end() && it->second == this) maps.permanent.erase(it);
  m_hDC = nullptr;
  return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return FALSE;
  return Attach(platform::CreateCompatibleDC(HandleOf(dc)));
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return platform::DeleteDC(Detach());
}

// ---------------------------------------------------------------- objects

CPen* CDC::SelectObject(CPen* pen) {
  if (!pen) return nullptr;
  return Wrap<CPen>(platform::SelectObject(m_hDC, pen->m_hObject));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush) return nullptr;
  return Wrap<CBrush>(platform::SelectObject(m_hDC, brush->m_hObject));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!bitmap) return nullptr;
  return Wrap<CBitmap>(platform::SelectObject(m_hDC, bitmap->m_hObject));
}

CFont* CDC::SelectObject(CFont* font) {
  if (!font) return nullptr;
  return Wrap<CFont>(platform::SelectObject(m_hDC, font->m_hObject));
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  if (object->GetObjectType() == OBJ_REGION) {
    platform::SelectClipRgn(m_hDC, static_cast<HRGN>(object->m_hObject));
    return nullptr;
  }
  return WrapAny(platform::SelectObject(m_hDC, object->m_hObject));
}

int CDC::SelectObject(CRgn* region) { return region ? SelectClipRgn(region) : ERROR; }

CGdiObject* CDC::SelectStockObject(int index) {
  const HGDIOBJ stock = platform::GetStockObject(index);
  if (!stock) return nullptr;
  return WrapAny(platform::SelectObject(m_hDC, stock));
}

CPen* CDC::GetCurrentPen() const { return Wrap<CPen>(platform::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return Wrap<CBrush>(platform::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CBitmap* CDC::GetCurrentBitmap() const { return Wrap<CBitmap>(platform::GetCurrentObject(m_hDC, OBJ_BITMAP)); }
CFont* CDC::GetCurrentFont() const { return Wrap<CFont>(platform::GetCurrentObject(m_hDC, OBJ_FONT)); }

// ---------------------------------------------------------------- attributes

COLORREF CDC::SetTextColor(COLORREF color) { return platform::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const { return platform::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return platform::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return platform::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return platform::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return platform::GetBkMode(m_hDC); }

// ---------------------------------------------------------------- coordinates and clipping

POINT CDC::SetViewportOrg(int x, int y) {
  POINT previous{0, 0};
  platform::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}

POINT CDC::OffsetViewportOrg(int dx, int dy) {
  POINT previous{0, 0};
  platform::OffsetViewportOrgEx(m_hDC, dx, dy, &previous);
  return previous;
}

POINT CDC::GetViewportOrg() const {
  POINT origin{0, 0};
  platform::GetViewportOrgEx(m_hDC, &origin);
  return origin;
}

int CDC::SelectClipRgn(CRgn* region) {
  return platform::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  return platform::IntersectClipRect(m_hDC, left, top, right, bottom);
}

int CDC::IntersectClipRect(const RECT* r) {
  return r ? IntersectClipRect(r->left, r->top, r->right, r->bottom) : ERROR;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  return platform::ExcludeClipRect(m_hDC, left, top, right, bottom);
}

int CDC::ExcludeClipRect(const RECT* r) { return r ? ExcludeClipRect(r->left, r->top, r->right, r->bottom) : ERROR; }

int CDC::GetClipBox(RECT* box) const { return platform::GetClipBox(m_hDC, box); }
BOOL CDC::PtVisible(int x, int y) const { return platform::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(const RECT* r) const { return platform::RectVisible(m_hDC, r); }

// ---------------------------------------------------------------- drawing

int CDC::FillRect(const RECT* r, CBrush* brush) {
  return brush ? platform::FillRect(m_hDC, r, static_cast<HBRUSH>(brush->m_hObject)) : 0;
}

void CDC::FillSolidRect(const RECT* r, COLORREF color) {
  if (!r) return;
  // The context's own brush colour paints it, so no brush is made per call.
  platform::SetBkColor(m_hDC, color);
  const COLORREF previous = platform::SetDCBrushColor(m_hDC, color);
  platform::FillRect(m_hDC, r, static_cast<HBRUSH>(platform::GetStockObject(DC_BRUSH)));
  platform::SetDCBrushColor(m_hDC, previous);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const long long right = static_cast<long long>(x) + cx, bottom = static_cast<long long>(y) + cy;
  const auto clamp = [](long long v) {
    return static_cast<LONG>(std::min<long long>(std::max<long long>(v, INT32_MIN), INT32_MAX));
  };
  const RECT r{x, y, clamp(right), clamp(bottom)};
  FillSolidRect(&r, color);
}

int CDC::FrameRect(const RECT* r, CBrush* brush) {
  return brush ? platform::FrameRect(m_hDC, r, static_cast<HBRUSH>(brush->m_hObject)) : 0;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  return platform::Rectangle(m_hDC, left, top, right, bottom);
}

BOOL CDC::Rectangle(const RECT* r) { return r ? Rectangle(r->left, r->top, r->right, r->bottom) : FALSE; }

POINT CDC::MoveTo(int x, int y) {
  POINT previous{0, 0};
  platform::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

BOOL CDC::LineTo(int x, int y) { return platform::LineTo(m_hDC, x, y); }

POINT CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  platform::GetCurrentPositionEx(m_hDC, &p);
  return p;
}

COLORREF CDC::GetPixel(int x, int y) const { return platform::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return platform::SetPixel(m_hDC, x, y, color); }

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop) {
  return platform::BitBlt(m_hDC, x, y, w, h, HandleOf(src), xSrc, ySrc, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
  return platform::StretchBlt(m_hDC, x, y, w, h, HandleOf(src), xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc,
                         UINT transparent) {
  return platform::TransparentBlt(m_hDC, x, y, w, h, HandleOf(src), xSrc, ySrc, wSrc, hSrc, transparent);
}

// ---------------------------------------------------------------- text

BOOL CDC::TextOut(int x, int y, const char* text, int count) { return platform::TextOutA(m_hDC, x, y, text, count); }

BOOL CDC::TextOut(int x, int y, const std::string& text) {
  return platform::TextOutA(m_hDC, x, y, text.data(), static_cast<int>(text.size()));
}

int CDC::DrawText(const char* text, int count, RECT* r, UINT format) {
  return platform::DrawTextA(m_hDC, text, count, r, format);
}

int CDC::DrawText(const std::string& text, RECT* r, UINT format) {
  return platform::DrawTextA(m_hDC, text.data(), static_cast<int>(text.size()), r, format);
}

SIZE CDC::GetTextExtent(const char* text, int count) const {
  SIZE size{0, 0};
  if (!platform::GetTextExtentPoint32A(m_hDC, text, count, &size)) return SIZE{0, 0};
  return size;
}

SIZE CDC::GetTextExtent(const std::string& text) const {
  return GetTextExtent(text.data(), static_cast<int>(text.size()));
}

BOOL CDC::GetTextMetrics(TEXTMETRICA* metrics) const { return platform::GetTextMetricsA(m_hDC, metrics); }

}  // namespace platform
