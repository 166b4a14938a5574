// The PTZ rules without a view: the value sent with each code, the stops,
// the time guard of speed vectors, the records' bytes as the host reads
// them, and the mouse mode and capabilities a camera ends up with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "ptz/PtzCodes.h"
#include "ptz/PtzRules.h"

namespace {

constexpr int kAsGiven = -1000;  // marks "the caller's value" in the table
constexpr std::optional<int> kNotSent = std::nullopt;

template <typename T>
T ReadAt(const std::uint8_t* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

}  // namespace

TEST(PtzRulesTest, EveryCodeCarriesItsValueOrIsNeverSent) {
  struct Range {
    int first, last;
    std::optional<int> sent;
  } table[] = {
      {-1, 3, kNotSent},   {4, 11, kAsGiven}, {12, 15, 3},         {16, 16, kAsGiven}, {17, 18, 0},
      {19, 22, kNotSent},  {23, 34, 0},       {35, 35, kAsGiven}, {36, 40, kNotSent},
  };
  for (const Range& r : table) {
    for (int code = r.first; code <= r.last; ++code) {
      for (int value : {0, 7, -2}) {
        const std::optional<int> want = r.sent == kAsGiven ? std::optional<int>(value) : r.sent;
        EXPECT_EQ(PtzRules::CommandValue(code, value), want) << "code " << code << " value " << value;
      }
    }
  }
}

TEST(PtzRulesTest, StartCodesAreStoppedByTheirCodePlus19) {
  for (int code = -1; code <= 40; ++code) {
    const bool start = code >= PTZ_LEFT && code <= PTZ_FOCUS_FAR;
    EXPECT_EQ(PtzRules::IsStartCode(code), start) << code;
  }
  EXPECT_EQ(PtzRules::StopCode(PTZ_LEFT), PTZ_STOP_LEFT);
  EXPECT_EQ(PtzRules::StopCode(PTZ_DOWN_RIGHT), PTZ_STOP_DOWN_RIGHT);
  EXPECT_EQ(PtzRules::StopCode(PTZ_ZOOM_IN), PTZ_STOP_ZOOM_IN);
  EXPECT_EQ(PtzRules::StopCode(PTZ_FOCUS_FAR), PTZ_STOP_FOCUS_FAR);
}

TEST(PtzRulesTest, SpeedVectorsPassTheGuardAtMostEvery200Ms) {
  struct Case {
    const char* what;
    std::uint32_t last;
    bool active;
    std::uint32_t now;
    int pan, tilt;
    bool sent;
    std::uint32_t lastAfter;
    bool activeAfter;
  } cases[] = {
      {"first vector", 0, false, 100000, 5, 0, true, 100000, true},
      {"199 ms later", 100000, true, 100199, 5, 0, false, 100000, true},
      {"exactly 200 ms later", 100000, true, 100200, 0, -3, true, 100200, true},
      {"long after", 100000, true, 200000, -32, 32, true, 200000, true},
      {"across the wrap", 0xFFFFFF80u, true, 0x48u, 1, 1, true, 0x48u, true},
      {"just before the wrap's 200 ms", 0xFFFFFF80u, true, 0x47u, 1, 1, false, 0xFFFFFF80u, true},
      {"a tick count below 200 at the start", 0, false, 150, 1, 0, false, 0, false},
      {"zero vector ends a move at once", 100000, true, 100001, 0, 0, true, 100000, false},
      {"zero vector with nothing running", 100000, false, 300000, 0, 0, false, 100000, false},
  };
  for (const Case& c : cases) {
    std::uint32_t last = c.last;
    bool active = c.active;
    EXPECT_EQ(PtzRules::AdmitMove(c.pan, c.tilt, c.now, last, active), c.sent) << c.what;
    EXPECT_EQ(last, c.lastAfter) << c.what;
    EXPECT_EQ(active, c.activeAfter) << c.what;
  }
}

TEST(PtzRulesTest, DragSpeedIsTheShareOfTheWayToTheEdge) {
  struct Case {
    const char* what;
    int from, to, extent;
    int speed;
  } cases[] = {
      {"half way right", 160, 240, 320, 16},
      {"half way left", 160, 80, 320, -16},
      {"truncated toward zero", 120, 200, 240, 21},
      {"leftward the way is the press point's own", 120, 40, 360, -21},
      {"no movement", 160, 160, 320, 0},
      {"to the last pixel", 0, 319, 320, 31},
      {"at the edge itself: 0 / 0", 0, 0, 320, 0},
      {"beyond an edge with no way left", 0, -5, 320, -32},
      {"beyond the far edge", 300, 400, 320, 32},
      {"whole range", -2147483647, 2147483647, 2147483647, 32},
  };
  for (const Case& c : cases) EXPECT_EQ(PtzRules::DragSpeed(c.from, c.to, c.extent), c.speed) << c.what;
}

TEST(PtzRulesTest, MoveRecordBytesAsTheHostReadsThem) {
  const RZ_PtzMove move = PtzRules::MoveRecord(-7, 32, 127);
  std::uint8_t bytes[sizeof move];
  std::memcpy(bytes, &move, sizeof move);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 0), -7);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 4), 32);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 8), 127);
  for (std::size_t i = 12; i < sizeof bytes; ++i) ASSERT_EQ(bytes[i], 0) << "reserved byte " << i;
}

TEST(PtzRulesTest, CenterRecordBytesArePackedAndAPointIsNotAnArea) {
  struct Case {
    platform::RECT area;
    bool isArea;
  } cases[] = {{{10, 20, 50, 21}, true}, {{160, 120, 161, 121}, false}};
  for (const Case& c : cases) {
    const RZ_PtzCenter center = PtzRules::CenterRecord(640, 480, c.area, c.isArea, 9);
    std::uint8_t bytes[sizeof center];
    std::memcpy(bytes, &center, sizeof center);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 0), 640);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 4), 480);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 8), c.area.left);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 12), c.area.top);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 16), c.area.right);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 20), c.area.bottom);
    EXPECT_EQ(bytes[24], c.isArea ? 1 : 0);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, 25), 9);
  }
}

TEST(PtzRulesTest, RememberedModeIsKeptOnlyWhereTheDomeOffersIt) {
  struct Case {
    int mode, caps, fitted;
  } cases[] = {
      {PTZ_MODE_CENTER, 4, PTZ_MODE_CENTER},
      {PTZ_MODE_CENTER, 6, PTZ_MODE_CENTER},
      {PTZ_MODE_CENTER, 2, PTZ_MODE_RANDOM_MOVE},
      {PTZ_MODE_RANDOM_MOVE, 2, PTZ_MODE_RANDOM_MOVE},
      {PTZ_MODE_RANDOM_MOVE, 4, PTZ_MODE_CENTER},
      {PTZ_MODE_RANDOM_MOVE, 1, PTZ_MODE_NORMAL},
      {PTZ_MODE_NORMAL, 6, PTZ_MODE_RANDOM_MOVE},  // normal is never kept when a drag mode exists
      {PTZ_MODE_NORMAL, 4, PTZ_MODE_CENTER},
      {PTZ_MODE_NORMAL, 0, PTZ_MODE_NORMAL},
      {7, 6, PTZ_MODE_RANDOM_MOVE},  // a value from a hand-edited file
      {PTZ_MODE_CENTER, 0, PTZ_MODE_NORMAL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PtzRules::FitCtrlType(c.mode, c.caps), c.fitted) << "mode " << c.mode << " caps " << c.caps;
  }
}

TEST(PtzRulesTest, ModeMenuNeedsBothDragModes) {
  const struct {
    int caps;
    bool allowed;
  } cases[] = {{6, true}, {7, true}, {2, false}, {4, false}, {1, false}, {0, false}};
  for (const auto& c : cases) EXPECT_EQ(PtzRules::ModeMenuAllowed(c.caps), c.allowed) << c.caps;
}

TEST(PtzRulesTest, DigitalCameraKeepsPanTiltAndZoomButLosesFocusPresetsAndAutoRuns) {
  RZ_PTZ_DOME_DATA dome{0, 5, 6, 0, 7, 1, 1, 9, 12, 4};
  PtzRules::LimitToDigital(dome);
  EXPECT_EQ(dome.tiltSupported, 0);
  EXPECT_EQ(dome.panSupported, 5);
  EXPECT_EQ(dome.zoomSupported, 7);
  EXPECT_EQ(dome.reserved, 9);
  EXPECT_EQ(dome.ptzCaps, 1);
  EXPECT_EQ(dome.homeSupported, 1);
  EXPECT_EQ(dome.focusSupported, 0);
  EXPECT_EQ(dome.autoFocusSupported, 0);
  EXPECT_EQ(dome.presetCount, 0);
  EXPECT_EQ(dome.autoCount, 0);
}
