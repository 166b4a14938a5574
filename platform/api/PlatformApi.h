#pragma once
// Marks the platform's public entry points; everything else in the shared
// library stays hidden.
#if defined(_WIN32)
#  if defined(PLATFORM_BUILDING)
#    define PLATFORM_API __declspec(dllexport)
#  else
#    define PLATFORM_API __declspec(dllimport)
#  endif
#else
#  define PLATFORM_API __attribute__((visibility("default")))
#endif
