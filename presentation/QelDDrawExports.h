#pragma once
// The two entry points of the presentation library, exported with C linkage
// so that a caller finds them by name at run time. Both take the interface
// code below; a caller built against another interface gets no object and
// cannot release one.
#include <cstdint>

#if defined(_WIN32)
#  define QELDDRAW_API __declspec(dllexport)
#else
#  define QELDDRAW_API __attribute__((visibility("default")))
#endif

namespace presentation {
class CQelDDraw;
// The interface version the slot table below belongs to.
constexpr std::int32_t kQelDDrawLibraryCode = 0x51444432;
}  // namespace presentation

extern "C" {
// A new presentation object, or null for a wrong code or when out of memory.
QELDDRAW_API presentation::CQelDDraw* QelDDraw_Create(std::int32_t libraryCode);
// Disposes of an object made by QelDDraw_Create. A wrong code, a null
// object or one that is not (or no longer) ours is left alone.
QELDDRAW_API void QelDDraw_Release(presentation::CQelDDraw* object, std::int32_t libraryCode);
}
