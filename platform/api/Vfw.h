#pragma once
// The video stretch-blit calls (DrawDib) with their Windows names and
// signatures: an uncompressed frame, scaled by nearest neighbour from a
// source rectangle of the picture into a destination rectangle of a device
// context, clipped to that context.
//
// Frames: 24-bit BGR (BI_RGB, bottom-up, positive biHeight) and 16-bit YUY2
// (biCompression FOURCC_YUY2, always top-down whatever the sign of biHeight,
// as for every YUV bitmap). Each row is padded to a multiple of 4 bytes. The
// source rectangle is in picture coordinates with (0, 0) at the top-left of
// the picture. YUY2 is converted with BT.601 limited-range coefficients
// (Y 16..235, U/V 16..240), as video codecs do.
//
// Anything invalid (a null, closed or foreign handle, an invalid context,
// an unknown format, a non-positive size, a source rectangle not inside the
// frame, a biSizeImage smaller than the rows need) draws nothing and fails;
// the frame is never read outside its rows.
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"

#if defined(_WIN32)
#include <vfw.h>

namespace platform {
using ::HDRAWDIB;
using ::DrawDibClose;
using ::DrawDibDraw;
using ::DrawDibOpen;
}  // namespace platform

#else

#include "platform/api/PlatformApi.h"

namespace platform {

struct HDRAWDIB__;
using HDRAWDIB = HDRAWDIB__*;

// Hints that the context or the drawing parameters are those of the last
// call; the stretch keeps no state between frames, so both may be given or
// not.
constexpr UINT DDF_SAME_HDC = 0x0004;
constexpr UINT DDF_SAME_DRAW = 0x0008;

// Null only when out of memory.
PLATFORM_API HDRAWDIB DrawDibOpen();
// FALSE for a null, closed or foreign handle.
PLATFORM_API BOOL DrawDibClose(HDRAWDIB hdd);
// dxDst or dyDst of -1 stands for the frame's width or height.
PLATFORM_API BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
                              BITMAPINFOHEADER* lpbi, void* lpBits, int xSrc, int ySrc, int dxSrc, int dySrc,
                              UINT wFlags);

}  // namespace platform

#endif  // _WIN32

namespace platform {
// Not a Windows name: the four-character code of YUY2 frames.
constexpr DWORD FOURCC_YUY2 = MakeFourCC('Y', 'U', 'Y', '2');
}  // namespace platform
