#pragma once
// PNG files of surfaces: snapshots of windows and the screen, and reference
// pictures for tests. Written as 8-bit RGB without alpha; read from any PNG
// (palette, grey, 16-bit and alpha are reduced to 8-bit RGB, alpha dropped).
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/image/Surface.h"

namespace platform {

// Writes the whole surface. False (and no file left behind) when the
// surface is empty or the file cannot be written.
PLATFORM_API bool WritePng(const std::string& path, const Surface& surface);
// Writes the part of `area` that lies on the surface; false when none does.
PLATFORM_API bool WritePng(const std::string& path, const Surface& surface, const RECT& area);
// Replaces `out` with the picture; false (and `out` unchanged) for a missing
// or malformed file or a picture too large for a surface.
PLATFORM_API bool ReadPng(const std::string& path, Surface& out);

}  // namespace platform
