#pragma once
// Marks the platform's public entry points; everything else in the shared
// library stays hidden. A Windows build of the module links the class layer
// and the portable services into the module itself (PLATFORM_STATIC): there
// they are nobody's imports or exports.
#if defined(_WIN32)
#  if defined(PLATFORM_STATIC)
#    define PLATFORM_API
#  elif defined(PLATFORM_BUILDING)
#    define PLATFORM_API __declspec(dllexport)
#  else
#    define PLATFORM_API __declspec(dllimport)
#  endif
#else
#  define PLATFORM_API __attribute__((visibility("default")))
#endif
