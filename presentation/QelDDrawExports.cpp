#include "presentation/QelDDrawExports.h"

#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "presentation/CQelDDraw.h"

namespace {

// Objects handed out and not yet released: a release of anything else (a
// second release, a stray pointer) is refused rather than freeing memory
// that is not ours.
struct LiveObjects {
  std::mutex lock;
  std::set<presentation::CQelDDraw*> objects;
};

LiveObjects& Live() {
  static LiveObjects live;
  return live;
}

bool IsLive(presentation::CQelDDraw* object) {
  LiveObjects& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  return live.objects.count(object) > 0;
}

}  // namespace

extern "C" presentation::CQelDDraw* QelDDraw_Create(std::int32_t libraryCode) {
  if (libraryCode != presentation::kQelDDrawLibraryCode) return nullptr;
  auto* object = new (std::nothrow) presentation::CQelDDraw;
  if (object == nullptr) return nullptr;
  LiveObjects& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  live.objects.insert(object);
  return object;
}

extern "C" void QelDDraw_Release(presentation::CQelDDraw* object, std::int32_t libraryCode) {
  if (object == nullptr || libraryCode != presentation::kQelDDrawLibraryCode) return;
  {
    LiveObjects& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    if (live.objects.erase(object) == 0) return;
  }
  delete object;
}

extern "C" std::int32_t QelDDraw_ReadSurface(presentation::CQelDDraw* object, std::int32_t libraryCode,
                                             std::int32_t surfaceId, std::uint32_t* out, std::int64_t capacity,
                                             std::int32_t* width, std::int32_t* height) {
  if (object == nullptr || libraryCode != presentation::kQelDDrawLibraryCode || !IsLive(object))
    return presentation::kBadArgument;
  const presentation::CPresentationSurface* surface = object->SurfaceForReading(surfaceId);
  if (surface == nullptr) return presentation::kUnknownSurface;
  const std::int64_t count = static_cast<std::int64_t>(surface->width) * surface->height;
  if (out != nullptr) {
    if (capacity < count) return presentation::kBadSize;
    // The DIB section's rows are top-down without gaps: one copy.
    std::memcpy(out, surface->pixels, static_cast<std::size_t>(count) * 4);
  }
  if (width) *width = surface->width;
  if (height) *height = surface->height;
  return presentation::kOk;
}
