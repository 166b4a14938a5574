#pragma once
// The video stretch-blit: draws an uncompressed video frame, scaled by
// nearest neighbour, from a source rectangle of the frame into a destination
// rectangle of a device context, clipped to that context.
//
// Frames: 24-bit BGR (BI_RGB, bottom-up, positive biHeight) and 16-bit YUY2
// (biCompression MakeFourCC('Y','U','Y','2'), always top-down whatever the
// sign of biHeight, as for every YUV bitmap). Each row is padded to a
// multiple of 4 bytes. The source rectangle is in picture coordinates with
// (0, 0) at the top-left of the picture. YUY2 is converted with BT.601
// limited-range coefficients (Y 16..235, U/V 16..240), as video codecs do.
//
// Anything invalid (null pointers, an unknown format, a non-positive size,
// a source rectangle not inside the frame, a biSizeImage smaller than the
// rows need) draws nothing and fails; the frame is never read outside its
// rows.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/headless/gdi/DeviceContext.h"

namespace platform {

struct HDRAWDIB__;
using HDRAWDIB = HDRAWDIB__*;

constexpr DWORD FOURCC_YUY2 = MakeFourCC('Y', 'U', 'Y', '2');

// Null only when out of memory.
PLATFORM_API HDRAWDIB DrawDibOpen();
// FALSE for a null handle.
PLATFORM_API BOOL DrawDibClose(HDRAWDIB hdd);
// dxDst or dyDst of -1 stands for the frame's width or height. Flags are
// accepted and ignored.
PLATFORM_API BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
                              const BITMAPINFOHEADER* lpbi, const void* lpBits, int xSrc, int ySrc, int dxSrc,
                              int dySrc, UINT wFlags);

}  // namespace platform
