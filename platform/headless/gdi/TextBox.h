#pragma once
// DrawTextA's layout: a text cut into the lines it shows in a box of a given
// width under the format flags (platform/api/WinUser.h describes them), each
// line shaped. Painting, placement in the rectangle and DT_CALCRECT are the
// device context's; the lines are all decided here.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/headless/gdi/RealizedFont.h"
#include "platform/headless/gdi/TextLayout.h"

namespace platform {

struct TextBoxLine {
  std::u32string text;  // what the line shows, prefix marks taken out
  ShapedLine shaped;
  // The character underlined for a '&' prefix, as an index into `text`;
  // -1 for none.
  int prefix = -1;
};

struct TextBox {
  std::vector<TextBoxLine> lines;
  int width = 0;  // the widest line
};

PLATFORM_API TextBox LayOutTextBox(const RealizedFont& font, const std::u32string& text, int boxWidth, UINT format);

}  // namespace platform
