#include "presentation/QelDDrawExports.h"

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
