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

using rztest::ClipRecipe;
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
  ClipRecipe clip;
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

ClipRecipe Clip(int width, int height, const char* codec, const char* pixels, const char* extra = "",
              const char* filter = "") {
  ClipRecipe s;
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

const ClipRecipe kRgb = Clip(161, 121, "rawvideo", "rgb24");
const ClipRecipe kYuv = Clip(161, 121, "ffv1", "yuv420p");
const ClipRecipe kYuvLarger = Clip(320, 240, "ffv1", "yuv420p");
const ClipRecipe kYuvMidTones = Clip(161, 121, "ffv1", "yuv420p", "", kMidTones);
const ClipRecipe kJpeg = Clip(175, 97, "mjpeg", "yuvj422p", "-q:v 2");
// A green band down the right edge of an odd width: the last column of a
// YUY2 picture is a macropixel of its own. The 4:2:2 clip is made from
// 4:4:4 rather than from RGB, whose subsampling by the tool gets that
// column wrong in the clip itself.
constexpr const char* kRightBand = "drawbox=x=146:y=0:w=15:h=121:color=0x30C060:t=fill";
constexpr const char* kRightBand444 = "drawbox=x=146:y=0:w=15:h=121:color=0x30C060:t=fill,format=yuv444p";
const ClipRecipe kRgbBand = Clip(161, 121, "rawvideo", "rgb24", "", kRightBand);
const ClipRecipe kYuv422Band = Clip(161, 121, "ffv1", "yuv422p", "", kRightBand444);
const ClipRecipe kJpegMidTones = Clip(175, 97, "mjpeg", "yuvj422p", "-q:v 2", kMidTones);

const PixelCase kPixelCases[] = {
    {"Rgb24OddSizePushed", kRgb, "nut", HostPixels::Bgr24, false, 0, 0},
    {"Rgb24OddSizePulled", kRgb, "nut", HostPixels::Bgr24, true, 0, 0},
    {"Rgb24AsYuy2", kRgb, "nut", HostPixels::Yuy2, false, 4, 2},
    {"Yuv420pShrunk", kYuvLarger, "mkv", HostPixels::Bgr24, false, 3, 4},
    {"Yuv420pOddSizeYuy2Pulled", kYuv, "mkv", HostPixels::Yuy2, true, 4, 4},
    {"Yuv420pMidTones", kYuvMidTones, "mkv", HostPixels::Bgr24, false, 3, 4},
    {"Yuv420pMidTonesYuy2", kYuvMidTones, "mkv", HostPixels::Yuy2, false, 3, 4},
    {"Yuvj422pMjpeg", kJpeg, "avi", HostPixels::Bgr24, false, 10, 6},
    {"Yuvj422pMjpegYuy2", kJpeg, "avi", HostPixels::Yuy2, false, 10, 6},
    {"Yuvj422pMidTones", kJpegMidTones, "avi", HostPixels::Bgr24, false, 10, 6},
    {"Yuvj422pMidTonesYuy2", kJpegMidTones, "avi", HostPixels::Yuy2, false, 10, 6},
    {"Rgb24OddWidthLastColumnYuy2", kRgbBand, "nut", HostPixels::Yuy2, false, 4, 4},
    {"Yuv422pOddWidthLastColumnYuy2", kYuv422Band, "mkv", HostPixels::Yuy2, false, 4, 4},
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
  const ClipRecipe large = Clip(320, 240, "mpeg2video", "yuv420p", "-q:v 2");
  const ClipRecipe small = Clip(161, 121, "mpeg2video", "yuv420p", "-q:v 2 -output_ts_offset 1");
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

// ---------------------------------------------------------------------------
// Pace, rounds and the end of a file
// ---------------------------------------------------------------------------

struct PaceCase {
  const char* name;
  int rate;
  double seconds;
  int fps;
  bool loop;
  std::int64_t at;
  int frames;  // handed over by then
  bool lost;   // and the view shows video lost
};

TEST_F(FeedTest, HandsPicturesOverAtTheClipsPaceOrTheOneAskedFor) {
  const PaceCase cases[] = {
      {"the clip's 10 fps", 10, 2, 0, false, 950, 10, false},
      {"the clip's 25 fps", 25, 2, 0, false, 950, 24, false},
      {"4 fps asked for", 10, 2, 4, false, 950, 4, false},
      {"the end of the file, after the last picture's time", 10, 0.5, 0, false, 450, 5, false},
      {"the end of the file shows video lost", 10, 0.5, 0, false, 550, 5, true},
      {"a file in rounds", 10, 0.5, 0, true, 1450, 15, false},
      {"a file in rounds at 20 fps", 10, 0.5, 20, true, 1450, 30, false},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClipRecipe recipe = Clip(64, 48, "ffv1", "yuv420p");
    recipe.rate = c.rate;
    recipe.seconds = c.seconds;
    const std::string path = clips.File("pace.mkv");
    ASSERT_TRUE(MakeClip(path, recipe));
    FeedOptions o = Options(path);
    o.fps = c.fps;
    o.loop = c.loop;
    CameraFeed feed(video, clock, o);
    ShowView();
    Start(feed);
    RunTo(c.at);
    EXPECT_EQ(feed.frames(), c.frames);
    EXPECT_EQ(ShowsLoss(), c.lost);
    EXPECT_EQ(feed.running(), !c.lost);
    EXPECT_FALSE(feed.failed());
    feed.Stop();
    video.CloseDialog();
  }
}

// Cut at 60 %: where the cut lands inside a picture's data the demuxer or
// the decoder reports it, elsewhere the file just ends early. Either way
// the pictures before the cut are shown and then video lost, and the file
// is not read again.
TEST_F(FeedTest, ACutOffFileEndsInVideoLost) {
  struct CutCase {
    const char* file;
    ClipRecipe clip;
  };
  const CutCase cases[] = {
      {"cut.nut", Clip(160, 120, "rawvideo", "rgb24")},
      {"cut.avi", Clip(160, 120, "mjpeg", "yuvj422p")},
      {"cut.mkv", Clip(160, 120, "ffv1", "yuv420p")},
      {"cut.ts", Clip(160, 120, "mpeg2video", "yuv420p")},
      {"cut.mp4", Clip(160, 120, "mpeg4", "yuv420p", "-movflags +faststart")},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.file);
    ClipRecipe recipe = c.clip;
    recipe.seconds = 2;
    const std::string path = clips.File(c.file);
    ASSERT_TRUE(MakeClip(path, recipe));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 6 / 10);

    std::vector<std::string> errors;
    std::mutex lock;
    CameraFeed feed(video, clock, Options(path));
    feed.onMessage = [&](bool error, const std::string& line) {
      std::lock_guard<std::mutex> hold(lock);
      if (error) errors.push_back(line);
    };
    ShowView();
    Start(feed);
    RunTo(3000);
    EXPECT_FALSE(feed.running());
    EXPECT_GT(feed.frames(), 0);
    EXPECT_LT(feed.frames(), 20);
    EXPECT_EQ(feed.losses(), 1);
    EXPECT_EQ(feed.reconnects(), 0);
    EXPECT_TRUE(ShowsLoss());
    EXPECT_EQ(feed.failed(), !errors.empty());
    for (const std::string& e : errors) EXPECT_NE(e.find("error"), std::string::npos) << e;
    feed.Stop();
    video.CloseDialog();
  }
}

TEST_F(FeedTest, TheCameraThreadEndsWhenItsViewCloses) {
  ClipRecipe recipe = Clip(64, 48, "ffv1", "yuv420p");
  recipe.seconds = 0.5;
  const std::string path = clips.File("round.mkv");
  ASSERT_TRUE(MakeClip(path, recipe));
  FeedOptions o = Options(path);
  o.loop = true;
  CameraFeed feed(video, clock, o);
  ShowView();
  Start(feed);
  RunTo(1250);
  ASSERT_TRUE(feed.running());
  ASSERT_EQ(feed.frames(), 13);

  video.CloseDialog();
  RunTo(1400);
  EXPECT_FALSE(feed.running());
  EXPECT_EQ(feed.frames(), 13);
  EXPECT_EQ(feed.losses(), 0);
}
