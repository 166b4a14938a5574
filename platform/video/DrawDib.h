#pragma once
// The headless implementation of the DrawDib calls declared in
// platform/api/Vfw.h; the pixel work is in FrameStretch.
#include "platform/api/Vfw.h"
