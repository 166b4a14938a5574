// The host's camera threads as a person sees their work in a live view:
// clips made by the ffmpeg tool, decoded and handed to the view pushed or
// pulled, 24-bit or YUY2, at the clip's pace; size changes followed; a
// file's end and a cut-off file shown as video lost; the thread gone with
// its view.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/host/FeedHost.h"

using rztest::ClipSpec;
using rztest::FeedHost;
using rztest::GeneratorPictures;
using rztest::MakeClip;
using rztest::RgbPictures;

namespace {

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

struct PixelCase {
  const char* name;
  ClipSpec clip;
  const char* container;
  HostPixels pixels;
  bool pull;
  // Allowed colour error, and the width of one-colour areas compared (0:
  // every pixel): lossless RGB arrives exactly; YUV has the rounding of
  // its matrix, and chroma is shared between neighbours; JPEG adds its
  // quantisation.
  int tolerance;
  int flat;
};

void PrintTo(const PixelCase& c, std::ostream* out) { *out << c.name; }

ClipSpec Clip(int width, int height, const char* codec, const char* pixels, const char* extra = "",
              const char* filter = "") {
  ClipSpec s;
  s.width = width;
  s.height = height;
  s.codec = codec;
  s.pixels = pixels;
  s.extra = extra;
  s.filter = filter;
  return s;
}

// testsrc's colours are all at 0 or 255, where a wrong range or matrix is
// clipped away; squeezed into 24..228 they show it.
constexpr const char* kMidTones = "lutrgb=r=24+val*0.8:g=24+val*0.8:b=24+val*0.8";

const PixelCase kPixelCases[] = {
    {"Rgb24OddSizePushed", Clip(161, 121, "rawvideo", "rgb24"), "nut", HostPixels::Bgr24, false, 0, 0},
    {"Rgb24OddSizePulled", Clip(161, 121, "rawvideo", "rgb24"), "nut", HostPixels::Bgr24, true, 0, 0},
    {"Rgb24AsYuy2", Clip(161, 121, "rawvideo", "rgb24"), "nut", HostPixels::Yuy2, false, 4, 2},
    {"Yuv420pShrunk", Clip(320, 240, "ffv1", "yuv420p"), "mkv", HostPixels::Bgr24, false, 3, 4},
    {"Yuv420pOddSizeYuy2Pulled", Clip(161, 121, "ffv1", "yuv420p"), "mkv", HostPixels::Yuy2, true, 4, 4},
    {"Yuvj422pMjpeg", Clip(175, 97, "mjpeg", "yuvj422p", "-q:v 2"), "avi", HostPixels::Bgr24, false, 10, 6},
    {"Yuvj422pMjpegYuy2", Clip(175, 97, "mjpeg", "yuvj422p", "-q:v 2"), "avi", HostPixels::Yuy2, false, 10, 6},
    {"Yuv420pMidTones", Clip(161, 121, "ffv1", "yuv420p", "", kMidTones), "mkv", HostPixels::Bgr24, false, 3, 4},
    {"Yuv420pMidTonesYuy2", Clip(161, 121, "ffv1", "yuv420p", "", kMidTones), "mkv", HostPixels::Yuy2, false, 3, 4},
    {"Yuvj422pMidTones", Clip(175, 97, "mjpeg", "yuvj422p", "-q:v 2", kMidTones), "avi", HostPixels::Bgr24, false, 10, 6},
    {"Yuvj422pMidTonesYuy2", Clip(175, 97, "mjpeg", "yuvj422p", "-q:v 2", kMidTones), "avi", HostPixels::Yuy2, false,
     10, 6},
};

class FeedPixelsTest : public FeedHost, public ::testing::WithParamInterface<PixelCase> {};

}  // namespace

// Pictures 0 and 7 of a 10 fps clip, each looked at half a period after it
// was due: the view has repainted since, and the next is not due yet.
TEST_P(FeedPixelsTest, TheViewShowsTheClipsPixelsWhereTheScalingMapsThem) {
  const PixelCase& c = GetParam();
  const std::string path = clips.File(std::string("clip.") + c.container);
  ASSERT_TRUE(MakeClip(path, c.clip));
  const RgbPictures pictures = GeneratorPictures(c.clip, 10);
  ASSERT_EQ(pictures.count(), 10);

  FeedOptions o = Options(path);
  o.pixels = c.pixels;
  o.pull = c.pull;
  CameraFeed feed(video, clock, o);
  ShowView(c.pull ? &feed.slot() : nullptr);
  Start(feed);
  for (int picture : {0, 7}) {
    SCOPED_TRACE("picture " + std::to_string(picture));
    RunTo(picture * 100 + 50);
    EXPECT_EQ(feed.frames(), picture + 1);
    // Enough of the picture to see a wrong row order, row length or scale.
    EXPECT_GT(ExpectShows(pictures, picture, c.tolerance, c.flat), viewRect.width * viewRect.height / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Clips, FeedPixelsTest, ::testing::ValuesIn(kPixelCases),
                         [](const ::testing::TestParamInfo<PixelCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// A stream whose pictures change size
// ---------------------------------------------------------------------------

class FeedTest : public FeedHost {};

// Two MPEG transport streams one after the other, the second smaller and
// of an odd size, its clock carrying on from the first's: one stream as a
// camera sends it after its resolution was changed.
TEST_F(FeedTest, FollowsPictureSizesChangingMidStream) {
  const std::string first = clips.File("first.ts");
  const std::string second = clips.File("second.ts");
  const ClipSpec large = Clip(320, 240, "mpeg2video", "yuv420p", "-q:v 2");
  const ClipSpec small = Clip(161, 121, "mpeg2video", "yuv420p", "-q:v 2 -output_ts_offset 1");
  ASSERT_TRUE(MakeClip(first, large));
  ASSERT_TRUE(MakeClip(second, small));
  const std::string both = clips.File("both.ts");
  rztest::WriteFile(both, rztest::ReadFile(first) + rztest::ReadFile(second));
  const RgbPictures largePictures = GeneratorPictures(large, 1);
  const RgbPictures smallPictures = GeneratorPictures(small, 1);

  for (bool pull : {false, true}) {
    SCOPED_TRACE(pull ? "pulled" : "pushed");
    FeedOptions o = Options(both);
    o.pull = pull;
    CameraFeed feed(video, clock, o);
    ShowView(pull ? &feed.slot() : nullptr);
    Start(feed);
    // The bars and the circle stand still in testsrc; the areas compared
    // are theirs.
    RunTo(450);
    EXPECT_GT(ExpectShows(largePictures, 0, 12, 4), 10000);
    RunTo(1550);
    EXPECT_GT(ExpectShows(smallPictures, 0, 12, 4), 10000);
    feed.Stop();
    video.CloseDialog();
  }
}
