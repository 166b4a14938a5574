/*
 * Builds ffmpeg command lines around the testsrc generator and runs them through the shell.
 * MakeClip and GeneratorPictures share Generator, so a clip and its reference pictures come from
 * the same size, rate and filter. A failed run is recorded as a test failure and also returned, so
 * callers can stop.
 */
#include "tests/host/Clips.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/TempFolder.h"

namespace rztest {

namespace {

std::string Generator(const ClipRecipe& recipe, const std::string& duration) {
  std::string g = "testsrc=size=" + std::to_string(recipe.width) + "x" + std::to_string(recipe.height) +
                  ":rate=" + std::to_string(recipe.rate);
  // Without a duration testsrc never ends; GeneratorPictures passes none and bounds the run with
  // -frames:v instead.
  if (!duration.empty()) g += ":duration=" + duration;
  if (!recipe.filter.empty()) g += "," + recipe.filter;
  return "-f lavfi -i " + g;
}

}  // namespace

bool RunFfmpeg(const std::string& arguments) {
  TempFolder scratch;
  const std::string log = scratch.File("ffmpeg.log");
  const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " 2>" + log;
  const int status = std::system(command.c_str());
  if (status == 0) return true;
  ADD_FAILURE() << "ffmpeg failed (" << status << "): " << command << "\n" << ReadFile(log);
  return false;
}

bool MakeClip(const std::string& path, const ClipRecipe& recipe) {
  char duration[32];
  std::snprintf(duration, sizeof duration, "%g", recipe.seconds);
  // The shell splits extra at its spaces, so one string can carry several options.
  return RunFfmpeg(Generator(recipe, duration) + " -c:v " + recipe.codec + " -pix_fmt " + recipe.pixels + " " +
                   recipe.extra + " " + path);
}

RgbPictures GeneratorPictures(const ClipRecipe& recipe, int count) {
  TempFolder scratch;
  const std::string path = scratch.File("pictures.rgb");
  RgbPictures out;
  if (!RunFfmpeg(Generator(recipe, "") + " -frames:v " + std::to_string(count) + " -f rawvideo -pix_fmt rgb24 " +
                 path)) {
    // The sizes are still 0 here, so count() gives 0.
    return out;
  }
  const std::string bytes = ReadFile(path);
  out.width = recipe.width;
  out.height = recipe.height;
  out.bytes.assign(bytes.begin(), bytes.end());
  EXPECT_EQ(out.count(), count);
  return out;
}

bool RgbPictures::FlatAround(int picture, int x, int y, int radius) const {
  const std::uint8_t* centre = At(picture, x, y);
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      // Neighbours outside the picture are passed over: at corner (0, 0) with radius 4, at most 25
      // of the 81 are compared.
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      if (std::memcmp(At(picture, nx, ny), centre, 3) != 0) return false;
    }
  }
  return true;
}

}  // namespace rztest
