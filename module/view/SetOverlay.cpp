// The set overlay: each set's outline in the camera's colour with a marker
// square showing its output's state, and the rubber band of a set being
// drawn. Drawn onto the picture before it is shown, on either frame path.
#include <algorithm>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CBrush.h"
#include "settings/CameraSetting.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

using platform::COLORREF;
using platform::RECT;

namespace {

constexpr COLORREF kActiveMarker = 0x0000FF;   // red
constexpr COLORREF kIdleMarker = 0x808080;     // grey
constexpr COLORREF kRubberBand = 0x0000FF;     // red
constexpr double kReferenceWidth = CameraSetting::kReferenceWidth;
constexpr double kReferenceHeight = CameraSetting::kReferenceHeight;

// Set rectangles come from the host and the file as any 32-bit numbers;
// their pixel positions are held far outside any screen but within what a
// coordinate, and the marker beside it, can take. The drawing clips them.
constexpr double kFarthestPixel = 1 << 24;

int PixelAt(double origin, double units, double factor) {
  const double v = origin + units * factor;
  if (!(v > -kFarthestPixel)) return static_cast<int>(-kFarthestPixel);  // also catches no number
  if (v > kFarthestPixel) return static_cast<int>(kFarthestPixel);
  return static_cast<int>(v);
}

struct SetSnapshot {
  int count = 0;
  COLORREF color = 0;
  RZ_Set sets[CameraSetting::kSetSlots];
};

// The record's sets as they are now; host threads may replace them at any
// time, so the overlay works on a copy taken under the module's lock.
bool Snapshot(CameraSetting* record, SetSnapshot& out) {
  platform::CriticalSectionLock lock(theApp.settingsLock);
  if (record == nullptr) return false;
  out.count = record->UsedSlots();
  out.color = record->color;
  std::copy(record->setList.get(), record->setList.get() + out.count, out.sets);
  return true;
}

bool OutputActive(const RZ_Set& set) {
  IoModuleStatus* module = theApp.IoModule(set.module);
  if (module == nullptr || set.pin < 0 || set.pin >= IoModuleStatus::kPins) return false;
  return module->outputStates[set.pin].load(std::memory_order_relaxed) == 1;
}

// The two primitives on a device context, or on the presentation object's
// view surface when there is none.
class OverlayPainter {
 public:
  OverlayPainter(CRZDialog& view, platform::CDC* dc) : view_(view), dc_(dc) {}

  void Frame(const RECT& r, COLORREF color) {
    if (dc_ != nullptr) {
      dc_->FrameRect(&r, Brush(color));
    } else if (view_.ddraw) {
      RECT copy = r;
      view_.ddraw->FrameRect(view_.WindowHandle(), &copy, 1, color, view_.viewSurfaceId);
    }
  }

  void Fill(const RECT& r, COLORREF color) {
    if (dc_ != nullptr) {
      dc_->FillRect(&r, Brush(color));
    } else if (view_.ddraw) {
      RECT copy = r;
      view_.ddraw->FillRect(view_.WindowHandle(), GetRValue(color), GetGValue(color),
                            GetBValue(color), &copy, view_.viewSurfaceId);
    }
  }

 private:
  // One brush per colour and repaint, not per set.
  platform::CBrush* Brush(COLORREF color) {
    for (int i = 0; i < used_; ++i) {
      if (colors_[i] == color) return &brushes_[i];
    }
    if (used_ == kBrushes) {
      brushes_[kBrushes - 1].DeleteObject();
      --used_;
    }
    brushes_[used_].CreateSolidBrush(color);
    colors_[used_] = color;
    return &brushes_[used_++];
  }

  static constexpr int kBrushes = 3;
  CRZDialog& view_;
  platform::CDC* dc_;
  platform::CBrush brushes_[kBrushes];
  COLORREF colors_[kBrushes] = {};
  int used_ = 0;
};

}  // namespace

static_assert(CRZDialog::kOverlayShapes == 2 * CameraSetting::kSetSlots + 1, "two shapes per set and the rubber band");

int CRZDialog::CollectSetOverlay(const RECT& d, OverlayShape* shapes) {
  int count = 0;
  SetSnapshot snapshot;
  if (showSets && !ptzCamera && Snapshot(cameraSetting, snapshot)) {
    // The factors are held in single precision and the sums formed in
    // double before truncation: with d 333 pixels wide a right edge of 320
    // lands on 332, as it always has.
    const double fx = static_cast<float>((d.right - d.left) / kReferenceWidth);
    const double fy = static_cast<float>((d.bottom - d.top) / kReferenceHeight);
    for (int i = 0; i < snapshot.count; ++i) {
      const RZ_Set& set = snapshot.sets[i];
      RECT outline{PixelAt(d.left, set.rect.left, fx), PixelAt(d.top, set.rect.top, fy),
                   PixelAt(d.left, set.rect.right, fx), PixelAt(d.top, set.rect.bottom, fy)};
      shapes[count++] = OverlayShape{outline, snapshot.color, false};
      RECT marker{outline.left + 3, outline.top + 3, outline.left + 13, outline.top + 13};
      shapes[count++] = OverlayShape{marker, OutputActive(set) ? kActiveMarker : kIdleMarker, true};
    }
  }
  if (OnWindowThread() && drawingSet && !ptzCamera) {
    RECT band{std::min(dragStart.x, dragEnd.x), std::min(dragStart.y, dragEnd.y), std::max(dragStart.x, dragEnd.x),
              std::max(dragStart.y, dragEnd.y)};
    shapes[count++] = OverlayShape{band, kRubberBand, false};
  }
  return count;
}

void CRZDialog::PaintSetOverlay(platform::CDC* dc, const OverlayShape* shapes, int count) {
  OverlayPainter painter(*this, dc);
  for (int i = 0; i < count; ++i) {
    if (shapes[i].filled) {
      painter.Fill(shapes[i].rect, shapes[i].color);
    } else {
      painter.Frame(shapes[i].rect, shapes[i].color);
    }
  }
}

void CRZDialog::DrawSets(platform::CDC* dc, const RECT& d) {
  OverlayShape shapes[kOverlayShapes];
  PaintSetOverlay(dc, shapes, CollectSetOverlay(d, shapes));
}
