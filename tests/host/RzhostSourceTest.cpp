// rzhost demo --source as a person runs it: the errors they meet as one
// line and an exit status, and a run's report and picture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/image/Png.h"
#include "platform/image/Surface.h"
#include "tests/host/Clips.h"
#include "tests/host/LocalServer.h"
#include "tests/support/TempFolder.h"

using rztest::ClipRecipe;
using rztest::ReadFile;
using rztest::TempFolder;

namespace {

struct Ran {
  int status;
  std::string out;
  std::string err;
};

// rzhost with the arguments, over an empty data folder of its own (no sets
// over the pictures).
Ran Rzhost(const std::string& arguments) {
  TempFolder scratch;
  const std::string command = "PROGRAMDATA=" + scratch.path() + " " + RZ_BINARY_DIR + "/bin/rzhost " + arguments +
                              " >" + scratch.File("out") + " 2>" + scratch.File("err") + " </dev/null";
  const int status = std::system(command.c_str());
  return Ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, scratch.Read("out"), scratch.Read("err")};
}

class RzhostSourceTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string clip = folder.File("clip.mkv");

  void SetUp() override {
    ClipRecipe recipe;
    recipe.seconds = 2;
    ASSERT_TRUE(rztest::MakeClip(clip, recipe));
  }
};

}  // namespace

TEST_F(RzhostSourceTest, ErrorsAreOneLineAndAnExitStatus) {
  ASSERT_TRUE(rztest::RunFfmpeg("-f lavfi -i sine=duration=0.5 " + folder.File("sound.wav")));
  ClipRecipe raw;
  raw.codec = "rawvideo";
  raw.pixels = "rgb24";
  raw.seconds = 2;
  const std::string damaged = folder.File("damaged.nut");
  ASSERT_TRUE(rztest::MakeClip(damaged, raw));
  std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) * 6 / 10);
  rztest::SilentListener silent;
  const std::string hanging = "http://127.0.0.1:" + std::to_string(silent.port()) + "/camera";
  const std::string port = std::to_string(silent.port());

  struct ErrorCase {
    std::string arguments;
    int status;
    std::string line;  // the start of the one line on stderr
  };
  const ErrorCase cases[] = {
      {"--source " + folder.File("missing.mp4"), 1,
       "rzhost demo: " + folder.File("missing.mp4") + ": No such file or directory"},
      {"--source " + folder.File("sound.wav"), 1, "rzhost demo: " + folder.File("sound.wav") + ": no video stream"},
      {"--source " + hanging + " --timeout 1", 1, "rzhost demo: " + hanging + ": no answer within 1 s"},
      {"--timeout 1 --source rtsp://admin:s3cret@127.0.0.1:" + port + "/live", 1,
       "rzhost demo: rtsp://admin:***@127.0.0.1:" + port + "/live: no answer within 1 s"},
      {"--seconds 2 --source " + damaged, 1, "rzhost demo: " + damaged + ": decoder error after 1 s: "},
      {"--source " + clip + " --source " + folder.File("missing.mp4"), 1,
       "rzhost demo: " + folder.File("missing.mp4") + ": No such file or directory"},
      {"--fps 5", 2, "rzhost demo: --fps, --loop and --timeout go with --source"},
      {"--source " + clip + " --frame 3", 2, "rzhost demo: --frame is for the synthetic camera"},
      {"--source " + clip + " --fps 0", 2, "rzhost demo: --fps takes 1 to 240"},
      {"--source", 2, "rzhost demo: --source needs a value"},
      {"--source " + clip + " --timeout 1.5", 2, "rzhost demo: --timeout takes 1 to 120"},
      {"--source " + clip + " --fps 10fps", 2, "rzhost demo: --fps takes 1 to 240"},
      {"--camera two", 2, "rzhost demo: --camera takes 0 to 127"},
      {"--seconds 1x", 2, "rzhost demo: --seconds takes 1 to 600"},
      {"--frame 1e3", 2, "rzhost demo: --frame takes 0 to 1000000"},
      {"--size 320x240junk", 2, "rzhost demo: --size takes WxH, 16 to 4096 each"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Ran ran = Rzhost("demo --out " + folder.File("shot.png") + " " + c.arguments);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.err.compare(0, c.line.size(), c.line), 0) << ran.err;
    EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << ran.err;
  }
}

// A camera's password shows nowhere: not in the news of a lost and
// reconnected stream, nor in its errors, nor in the report.
TEST_F(RzhostSourceTest, ACamerasPasswordIsNotShown) {
  ClipRecipe recipe;
  recipe.codec = "mpeg2video";
  recipe.seconds = 2;
  const std::string ts = folder.File("camera.ts");
  ASSERT_TRUE(rztest::MakeClip(ts, recipe));
  const std::string stream = ReadFile(ts);
  rztest::HttpServer server(stream.substr(0, stream.size() / 2), 2);
  const std::string port = std::to_string(server.port());
  const Ran ran = Rzhost("demo --seconds 4 --source http://admin:s3cret@127.0.0.1:" + port + "/live --out " +
                         folder.File("shot.png"));
  EXPECT_EQ(ran.status, 1);
  const std::string shown = "http://admin:***@127.0.0.1:" + port + "/live";
  EXPECT_NE(ran.err.find("rzhost demo: " + shown + ": the stream ended"), std::string::npos) << ran.err;
  EXPECT_NE(ran.out.find(shown + ": connected again"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("camera 0: " + shown + " ("), std::string::npos) << ran.out;
  EXPECT_EQ((ran.out + ran.err).find("s3cret"), std::string::npos) << ran.out << ran.err;
}

// 10 pictures a second for 1 s and the demo's last 40 ms: pictures 0 to 10.
TEST_F(RzhostSourceTest, ARunReportsItsCameraAndPhotographsIt) {
  const std::string shot = folder.File("shot.png");
  const Ran ran = Rzhost("demo --seconds 1 --source " + clip + " --out " + shot);
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_NE(ran.out.find("view 640x360 of camera 0, 24-bit frames, GDI path, photographed, 1.0 s"), std::string::npos)
      << ran.out;
  const std::string report =
      "camera 0: " + clip + " (ffv1 160x120 yuv420p, 10 fps): 11 frames pushed by its camera thread\n";
  EXPECT_NE(ran.out.find(report), std::string::npos) << ran.out;
  platform::Surface picture;
  ASSERT_TRUE(platform::ReadPng(shot, picture));
  EXPECT_EQ(picture.width(), 672);
  EXPECT_EQ(picture.height(), 392);
}

// Two sources side by side, each its own camera, in views of the clip's own
// size: each view's pixel shows the clip's.
TEST_F(RzhostSourceTest, SeveralSourcesAreViewsOfAGrid) {
  const std::string shot = folder.File("grid.png");
  for (const char* mode : {"", "--pull --yuy2"}) {
    SCOPED_TRACE(mode);
    const Ran ran = Rzhost(std::string("demo --seconds 1 --size 160x120 ") + mode + " --source " + clip + " --source " +
                           clip + " --loop --out " + shot);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("2 views 160x120 of cameras 0 to 1"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("camera 0: " + clip), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("camera 1: " + clip), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("onCameraSwitch(camera 1)"), std::string::npos) << ran.out;
    platform::Surface picture;
    ASSERT_TRUE(platform::ReadPng(shot, picture));
    ASSERT_EQ(picture.width(), 16 + 160 + 16 + 160 + 16);
    ASSERT_EQ(picture.height(), 16 + 120 + 16);
    const rztest::RgbPictures pictures = rztest::GeneratorPictures(ClipRecipe{}, 1);
    ASSERT_TRUE(pictures.FlatAround(0, 50, 10, 4));  // inside testsrc's magenta bar
    const std::uint8_t* want = pictures.At(0, 50, 10);
    for (int left : {16, 16 + 160 + 16}) {
      const std::uint32_t got = picture.Pixel(left + 50, 16 + 10);
      EXPECT_NEAR(static_cast<int>((got >> 16) & 0xFF), want[0], 4) << "view at " << left;
      EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), want[1], 4) << "view at " << left;
      EXPECT_NEAR(static_cast<int>(got & 0xFF), want[2], 4) << "view at " << left;
    }
  }
}
