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
// For test drivers, which have no other way to see a surface that is not
// shown: copies the surface's pixels (0x00RRGGBB, rows top-down, no gaps)
// into `out` when `capacity` pixels are enough, and gives its size. 0, or a
// negative result with nothing written for a wrong code, an object that is
// not ours, an unknown id or a buffer too small; a null `out` only asks for
// the size.
QELDDRAW_API std::int32_t QelDDraw_ReadSurface(presentation::CQelDDraw* object, std::int32_t libraryCode,
                                               std::int32_t surfaceId, std::uint32_t* out, std::int64_t capacity,
                                               std::int32_t* width, std::int32_t* height);
}
