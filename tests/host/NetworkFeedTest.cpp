// A network camera as the host meets it, against servers on 127.0.0.1:
// sources that cannot be opened say why, a dropped stream is shown lost
// and tried again with a doubling back-off, a camera that hangs mid-stream
// times out, and stopping does not wait for a hanging camera.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/source/MediaSource.h"
#include "host/source/RealTimeClock.h"
#include "tests/host/FeedHost.h"
#include "tests/host/LocalServer.h"

using rztest::ClipRecipe;
using rztest::FeedHost;
using rztest::HttpServer;
using rztest::MakeClip;
using rztest::SilentListener;
using rztest::TempFolder;
using Clock = std::chrono::steady_clock;

namespace {

// A port nobody listens on: one the system just gave out and took back.
int ClosedPort() {
  SilentListener taken;
  return taken.port();
}

std::string Loopback(const char* scheme, int port) {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/camera";
}

// A transport stream at 10 fps, as a camera sends it.
std::string CameraStream(const TempFolder& folder, double seconds) {
  ClipRecipe recipe;
  recipe.codec = "mpeg2video";
  recipe.seconds = seconds;
  const std::string path = folder.File("camera.ts");
  EXPECT_TRUE(MakeClip(path, recipe));
  return rztest::ReadFile(path);
}

// What a feed said, with the camera clock's time.
struct Said {
  std::int64_t at;
  bool error;
  std::string line;
};

class NetworkFeedTest : public FeedHost {
 protected:
  std::mutex lock;
  std::vector<Said> said;

  void Listen(CameraFeed& feed) {
    feed.onMessage = [this](bool error, const std::string& line) {
      std::lock_guard<std::mutex> hold(lock);
      said.push_back(Said{clock.Now() - start, error, line});
    };
  }
};

}  // namespace

TEST(MediaSourceTest, SaysWhyASourceCannotBeOpened) {
  TempFolder folder;
  ASSERT_TRUE(rztest::RunFfmpeg("-f lavfi -i sine=duration=0.5 " + folder.File("sound.wav")));
  folder.Write("notes.txt", "not a video\n");
  ClipRecipe recipe;
  recipe.codec = "mpeg4";
  ASSERT_TRUE(MakeClip(folder.File("cut.mp4"), recipe));  // its index comes last, and is cut off
  std::filesystem::resize_file(folder.File("cut.mp4"), std::filesystem::file_size(folder.File("cut.mp4")) / 2);
  SilentListener silent;
  const int closed = ClosedPort();

  struct OpenCase {
    std::string address;
    std::string message;
  };
  const OpenCase cases[] = {
      {folder.File("missing.mp4"), "No such file or directory"},
      {folder.File("sound.wav"), "no video stream"},
      {folder.File("notes.txt"), "Invalid data found when processing input"},
      {folder.File("cut.mp4"), "Invalid data found when processing input (moov atom not found)"},
      {Loopback("http", closed),
       "Connection to tcp://127.0.0.1:" + std::to_string(closed) + " failed: Connection refused"},
      {Loopback("http", silent.port()), "no answer within 1 s"},
      {Loopback("rtsp", silent.port()), "no answer within 1 s"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.address);
    MediaSource source;
    const auto began = Clock::now();
    EXPECT_FALSE(source.Open(c.address, std::chrono::seconds(1)));
    const auto took = Clock::now() - began;
    EXPECT_EQ(source.error(), c.message);
    EXPECT_FALSE(source.isOpen());
    EXPECT_LT(took, std::chrono::seconds(4));
    if (c.message.find("no answer") == 0) {
      EXPECT_GE(took, std::chrono::milliseconds(900));
    }
  }
}

TEST(MediaSourceTest, AnAddressIsShownWithoutItsPassword) {
  struct AddressCase {
    std::string address;
    std::string shown;
  };
  const AddressCase cases[] = {
      {"rtsp://admin:s3cret@10.0.0.7:554/Streaming/101", "rtsp://admin:***@10.0.0.7:554/Streaming/101"},
      {"http://admin:p@ss:w@rd@cam.local/video.mjpg", "http://admin:***@cam.local/video.mjpg"},
      {"rtsp://:s3cret@cam?x=1", "rtsp://:***@cam?x=1"},
      {"rtsp://admin@cam/live", "rtsp://admin@cam/live"},
      {"rtsp://cam/live@2:1", "rtsp://cam/live@2:1"},
      {"/videos/a:b@c.mp4", "/videos/a:b@c.mp4"},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(MediaSource::WithoutPassword(c.address), c.shown) << c.address;
}

// The server gives each connection the first half of a stream and drops
// it, twice, then refuses.
TEST_F(NetworkFeedTest, ADroppedStreamIsShownLostAndTriedAgainWithABackOff) {
  const std::string stream = CameraStream(clips, 2);
  HttpServer server(stream.substr(0, stream.size() / 2), 2);
  CameraFeed feed(video, clock, Options(server.Address("/camera")));
  Listen(feed);
  ShowView();
  Start(feed);

  // Until the first connection's pictures are over.
  std::int64_t dropped = 0;
  while (said.empty() && dropped < 5000) RunTo(dropped += 100);
  ASSERT_FALSE(said.empty());
  const int firstRun = feed.frames();
  EXPECT_GT(firstRun, 3);
  dropped = said[0].at;
  EXPECT_EQ(dropped, firstRun * 100);  // the last picture had its 100 ms
  RunTo(dropped + 500);
  EXPECT_TRUE(ShowsLoss());
  RunTo(dropped + 1050);
  EXPECT_FALSE(ShowsLoss());
  EXPECT_GT(feed.frames(), firstRun);

  const std::int64_t again = dropped + 1000;
  const std::string refused = "still no connection: Connection to tcp://127.0.0.1:" + std::to_string(server.port()) +
                              " failed: Connection refused; trying again in ";
  RunTo(again + 100 * firstRun + 1000 + 2000 + 4000 + 10);
  const std::int64_t second = again + 100 * firstRun;
  const std::vector<Said> expected = {
      {dropped, true, "the stream ended; trying again in 1 s"},
      {again, false, "connected again: mpeg2video 160x120 yuv420p, 10 fps"},
      {second, true, "the stream ended; trying again in 1 s"},
      {second + 1000, true, refused + "2 s"},
      {second + 3000, true, refused + "4 s"},
      {second + 7000, true, refused + "8 s"},
  };
  std::lock_guard<std::mutex> hold(lock);
  ASSERT_EQ(said.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(said[i].at, expected[i].at) << said[i].line;
    EXPECT_EQ(said[i].error, expected[i].error) << said[i].line;
    EXPECT_EQ(said[i].line, expected[i].line);
  }
  EXPECT_EQ(feed.frames(), 2 * firstRun);
  EXPECT_EQ(feed.losses(), 2);
  EXPECT_EQ(feed.reconnects(), 4);
  EXPECT_TRUE(feed.failed());
  EXPECT_TRUE(feed.running());
  EXPECT_TRUE(ShowsLoss());
  EXPECT_EQ(server.served(), 2);
}

// The camera sends 3 s of its stream and then nothing, the connection
// open: the read gives up after the timeout, in real time, and the view
// shows the loss. (Opening reads a few seconds of a stream to learn its
// rate; a shorter stream would hang the opening instead.)
TEST_F(NetworkFeedTest, ACameraThatHangsMidStreamTimesOut) {
  const std::string stream = CameraStream(clips, 4);
  HttpServer server(stream.substr(0, stream.size() * 3 / 4), 1, true);
  FeedOptions o = Options(server.Address("/camera"));
  o.timeout = std::chrono::seconds(1);
  CameraFeed feed(video, clock, o);
  Listen(feed);
  ShowView();
  Start(feed);
  std::int64_t t = 0;
  while (said.empty() && t < 5000) RunTo(t += 100);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said[0].line, "no answer within 1 s; trying again in 1 s");
  EXPECT_TRUE(said[0].error);
  EXPECT_EQ(said[0].at, t);  // nothing more was due meanwhile: the clock stood
  EXPECT_GT(feed.frames(), 20);
  RunTo(t + 100);
  EXPECT_TRUE(ShowsLoss());
}

// In real time, as in the real window: the camera thread waits in a read
// of a camera that hangs, with a long timeout; Stop interrupts it.
TEST_F(NetworkFeedTest, StoppingDoesNotWaitForAHangingCamera) {
  const std::string stream = CameraStream(clips, 4);
  HttpServer server(stream.substr(0, stream.size() * 3 / 4), 1, true);
  FeedOptions o = Options(server.Address("/camera"));
  o.timeout = std::chrono::seconds(30);
  o.fps = 100;  // its pictures over soon
  RealTimeClock realTime;
  CameraFeed feed(video, realTime, o);
  ShowView();
  ASSERT_TRUE(feed.Open()) << feed.error();
  feed.Start(view);
  // Until its pictures are over and it has been reading in vain a while.
  int frames = -1;
  for (int i = 0; i < 50 && (frames != feed.frames() || frames <= 0); ++i) {
    frames = feed.frames();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ASSERT_GT(frames, 20);
  ASSERT_TRUE(feed.running());
  const auto began = Clock::now();
  feed.Stop();
  EXPECT_LT(Clock::now() - began, std::chrono::seconds(2));
  EXPECT_FALSE(feed.running());
  EXPECT_EQ(feed.losses(), 0);
}

// Each connection is taken and gives the stream's head and no whole
// picture: the camera fails as surely as one that refuses, and is tried
// less and less often.
TEST_F(NetworkFeedTest, ACameraThatNeverGivesAPictureIsTriedWithADoublingBackOff) {
  ClipRecipe recipe;
  recipe.codec = "rawvideo";
  recipe.pixels = "rgb24";
  recipe.width = 64;
  recipe.height = 48;
  const std::string path = clips.File("camera.nut");
  ASSERT_TRUE(MakeClip(path, recipe));
  HttpServer server(rztest::ReadFile(path).substr(0, 300), 6);
  CameraFeed feed(video, clock, Options(server.Address("/camera")));
  Listen(feed);
  ShowView();
  Start(feed);
  RunTo(31010);

  const std::vector<std::pair<std::int64_t, std::string>> expected = {
      {0, "1 s"}, {1000, "2 s"}, {3000, "4 s"}, {7000, "8 s"}, {15000, "16 s"}, {31000, "16 s"}};
  std::vector<std::pair<std::int64_t, std::string>> failures;
  std::lock_guard<std::mutex> hold(lock);
  for (const Said& s : said) {
    const std::size_t wait = s.line.rfind("; trying again in ");
    if (s.error && wait != std::string::npos) failures.emplace_back(s.at, s.line.substr(wait + 18));
  }
  EXPECT_EQ(failures, expected);
  EXPECT_EQ(feed.frames(), 0);
  EXPECT_EQ(feed.reconnects(), 5);
  EXPECT_EQ(server.served(), 6);
}
