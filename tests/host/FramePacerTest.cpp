// When a camera thread hands each picture over: by the stream's timestamps,
// or at a fixed rate, across a file's rounds, jumps and missing stamps.
#include <gtest/gtest.h>

#include <vector>

#include "host/source/FramePacer.h"

namespace {

constexpr std::int64_t kNo = FramePacer::kNoTime;

struct Picture {
  std::int64_t stream;  // the picture's stream time
  std::int64_t now;     // the clock when it is decoded
  std::int64_t due;
};

struct PaceCase {
  const char* name;
  int fps;
  int period;
  std::vector<Picture> pictures;
  std::int64_t end;  // when the last picture's time is over
};

}  // namespace

TEST(FramePacerTest, PicturesAreDueWhereTheirTimesSay) {
  const PaceCase cases[] = {
      {"stream times from an offset start", 0, 40,
       {{1400, 5, 5}, {1440, 5, 45}, {1480, 45, 85}, {1560, 85, 165}}, 205},
      {"a late decoder keeps the schedule", 0, 100, {{0, 0, 0}, {100, 250, 100}, {200, 250, 200}}, 300},
      {"a file's next round follows its last picture", 0, 100,
       {{0, 0, 0}, {100, 0, 100}, {200, 100, 200}, {0, 200, 300}, {100, 300, 400}}, 500},
      {"pictures without times are a period apart", 0, 40, {{kNo, 0, 0}, {kNo, 0, 40}, {kNo, 40, 80}}, 120},
      {"a jump ahead starts again from now", 0, 40, {{0, 0, 0}, {40, 0, 40}, {90000, 40, 40}, {90040, 40, 80}}, 120},
      {"a small jump ahead is waited for", 0, 40, {{0, 0, 0}, {900, 0, 900}}, 940},
      {"a fixed rate ignores the stream", 4, 40, {{0, 10, 10}, {40, 10, 260}, {0, 260, 510}, {9999, 510, 760}}, 1010},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer(c.fps, c.period);
    for (const Picture& p : c.pictures) EXPECT_EQ(pacer.Due(p.stream, p.now), p.due) << "picture at " << p.stream;
    EXPECT_EQ(pacer.End(), c.end);
  }
}

TEST(FramePacerTest, ARestartBeginsANewTimelineAtNow) {
  FramePacer pacer(0, 40);
  EXPECT_EQ(pacer.Due(500, 0), 0);
  EXPECT_EQ(pacer.Due(540, 0), 40);
  pacer.Restart();  // a camera connected again, its clock anywhere
  EXPECT_EQ(pacer.Due(77000, 3000), 3000);
  EXPECT_EQ(pacer.Due(77040, 3000), 3040);

  FramePacer fixed(10, 40);
  EXPECT_EQ(fixed.Due(kNo, 0), 0);
  EXPECT_EQ(fixed.Due(kNo, 0), 100);
  fixed.Restart();
  EXPECT_EQ(fixed.Due(kNo, 2000), 2000);
  EXPECT_EQ(fixed.Due(kNo, 2000), 2100);
}
