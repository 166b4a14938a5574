#pragma once
// Video clips made at test time by the ffmpeg tool from its testsrc
// generator, and the generator's own pictures as plain RGB to compare what
// a view shows against.
#include <cstdint>
#include <string>
#include <vector>

namespace rztest {

struct ClipRecipe {
  int width = 160;
  int height = 120;
  int rate = 10;
  double seconds = 1.0;
  std::string codec = "ffv1";
  std::string pixels = "yuv420p";
  std::string filter;  // a filter the generator's pictures pass through
  std::string extra;   // more output options, e.g. "-q:v 2"
};

// Runs `ffmpeg ARGUMENTS`; a failure is reported with the tool's messages.
bool RunFfmpeg(const std::string& arguments);
// The testsrc clip as `path` (its extension names the container).
bool MakeClip(const std::string& path, const ClipRecipe& recipe);

// Pictures of the generator at a size and rate, top row first, 3 bytes a
// pixel (R, G, B).
struct RgbPictures {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;

  int count() const { return width > 0 && height > 0 ? static_cast<int>(bytes.size() / (3u * width * height)) : 0; }
  const std::uint8_t* At(int picture, int x, int y) const {
    return bytes.data() + 3 * ((static_cast<std::size_t>(picture) * height + y) * width + x);
  }
  // Every pixel within `radius` of (x, y) that lies in the picture has its
  // colour: conversions and subsampling leave it as it is.
  bool FlatAround(int picture, int x, int y, int radius) const;
};

// The first `count` pictures of the clip's generator and filter.
RgbPictures GeneratorPictures(const ClipRecipe& recipe, int count);

}  // namespace rztest
