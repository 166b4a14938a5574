// A host that passes whatever it likes: frame headers that do not match
// their buffers, pulled frames of absurd sizes, rectangles at the ends of the
// int range, huge set rectangles and zoom windows that are no numbers. The
// host's buffers end at a guard page, so a read past them faults; the
// sanitizer build catches the undefined arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

#include "platform/testing/TestSwitches.h"
#include "settings/SettingsFile.h"
#include "tests/support/GuardedBuffer.h"
#include "tests/support/ViewHost.h"

using platform::COLORREF;
using rztest::GuardedBuffer;
using rztest::TheHostLog;

namespace {

// As a COLORREF this is blue 0x10, green 0x20, red 0x30. The tests read it at the view's centre as
// the sign that no picture was drawn, so a drawn picture must not come out in this colour there.
constexpr COLORREF kBack = 0x102030;

// One header and the buffer behind it. The stated size and the real size are separate fields, so a
// case can make them disagree with each other or with the dimensions.
struct FrameCase {
  const char* name;
  int width, height, bits;
  platform::DWORD sizeImage;  // biSizeImage as the host states it
  std::size_t buffer;         // what the host's buffer holds
  bool taken;                 // stored or drawn; otherwise refused
  friend std::ostream& operator<<(std::ostream& os, const FrameCase& c) { return os << c.name; }
};

// Rows are padded to four bytes. At 24 bits, 641 pixels take 1923 bytes, padded to 1924, so three
// rows need 5772 and a buffer of 5769 is refused. YUY2 at width 5 takes 10 bytes, padded to 12, so
// four rows need 48, not 40. A stated size of 0 is accepted and leaves the size to the dimensions.
// INT_MAX x 1 in YUY2 needs 4294967294 bytes, which padding raises to 2^32: in 32 bits that wraps
// to 0 and would pass any size check.
const FrameCase kFrames[] = {
    {"8 bit", 640, 480, 8, 0, 307200, false},
    {"8 bit with its size", 640, 480, 8, 307200, 307200, false},
    {"1 bit", 64, 8, 1, 0, 64, false},
    {"4 bit, odd width", 33, 5, 4, 0, 100, false},
    {"12 bit", 64, 4, 12, 0, 384, false},
    {"0 bit", 64, 4, 0, 0, 768, false},
    {"48 bit", 64, 4, 48, 0, 1536, false},
    {"32 bit", 64, 48, 32, 0, 12288, true},
    {"32 bit with its size", 64, 48, 32, 12288, 12288, true},
    {"24 bit, rows unpadded", 641, 3, 24, 5769, 5769, false},
    {"24 bit, size a byte short", 64, 48, 24, 9215, 9215, false},
    {"24 bit, size exact", 64, 48, 24, 9216, 9216, true},
    {"YUY2 odd width, rows unpadded", 5, 4, 16, 40, 40, false},
    {"YUY2 odd width, rows padded", 5, 4, 16, 48, 48, true},
    {"YUY2 odd width, no size", 5, 4, 16, 0, 48, true},
    {"YUY2, size a byte short", 7, 3, 16, 47, 47, false},
    {"top-down", 64, -48, 24, 0, 9216, false},
    {"no width", 0, 48, 24, 0, 16, false},
    {"100000 x 100000", 100000, 100000, 24, 0, 4096, false},
    {"INT_MAX x INT_MAX", INT_MAX, INT_MAX, 24, 0, 4096, false},
    {"INT_MAX x 1, YUY2", INT_MAX, 1, 16, 0, 4096, false},
    {"INT_MAX x INT_MAX, 32 bit, stated size", INT_MAX, INT_MAX, 32, 4096, 4096, false},
};

// Copies the case unchecked, contradictions included. Fields not set here stay zero, biCompression
// among them, so the 16 bit cases are told from RGB by their bit count alone.
platform::BITMAPINFOHEADER Header(const FrameCase& c) {
  platform::BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = c.width;
  h.biHeight = c.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<platform::WORD>(c.bits);
  h.biSizeImage = c.sizeImage;
  return h;
}

// A pulled frame that is exactly what the host's buffer holds.
class HostileSource : public rztest::FrameSource {
 public:
  platform::BITMAPINFOHEADER header{};
  // Borrowed from the test loop, where each buffer lives for one round. It must be set again
  // before the next fetch.
  GuardedBuffer* pixels = nullptr;
  // Fails until a test has set a buffer, which covers a paint that comes while the view is being
  // shown. The header handed out is this object's own member, so it remains valid after the call
  // returns.
  bool GetFrame(int, RZ_Frame* out) override {
    if (pixels == nullptr) return false;
    out->header = &header;
    out->bits = pixels->data();
    return true;
  }
};

}  // namespace

class HostileHostTest : public rztest::ViewHost {
 protected:
  // Shows a 320 x 240 view and gives it the back colour. The result can be null, so callers assert
  // on it before use.
  CRZDialog* ShowWithBack(int mode, int camera, bool presentation) {
    CRZDialog* view = Show(mode, camera, RZ_Rect{0, 0, 320, 240}, presentation);
    // Type 11 takes the colour itself in the pointer argument, not the address of one.
    video.SetInfo(11, 0, 0, reinterpret_cast<void*>(std::uintptr_t{kBack}), nullptr);
    return view;
  }
};

TEST_F(HostileHostTest, PushedFramesAreReadOnlyWithinTheHostsBuffer) {
  for (bool presentation : {false, true}) {
    CRZDialog* view = ShowWithBack(0, 0, presentation);
    ASSERT_NE(view, nullptr);
    for (const FrameCase& c : kFrames) {
      SCOPED_TRACE(testing::Message() << c << (presentation ? ", presentation path" : ", GDI path"));
      GuardedBuffer bits(c.buffer);
      platform::BITMAPINFOHEADER h = Header(c);
      // A refused frame must leave the stored one alone, so its size is noted before the push.
      const std::uint32_t before = view->frameBufferSize;
      // Set by hand before each push: only a frame that is taken clears it. Otherwise the false
      // left by an earlier accepted case would hide a refusal.
      view->videoLost = true;
      video.SendVideo(&h, bits.data());
      EXPECT_EQ(view->videoLost.load(), !c.taken);
      if (c.taken) {
        ASSERT_TRUE(view->frameBuffer);
        // The expected size comes from the header's dimensions, not from biSizeImage, which may be
        // 0: the 5 x 4 YUY2 frame without a size must still store 48 bytes.
        EXPECT_EQ(view->frameBufferSize, CRZDialog::FrameBytes(h));
        EXPECT_EQ(std::memcmp(view->frameBuffer.get(), bits.data(), view->frameBufferSize), 0);
      } else {
        EXPECT_EQ(view->frameBufferSize, before) << "the stored frame stays";
      }
      Tick();
      if (!presentation) {
        // The centre lies inside the picture whatever bars the aspect ratio leaves, and the bars
        // have the back colour too. After a refusal the older stored frame must not show here
        // either.
        EXPECT_EQ(Pixel(view, 160, 120) == kBack, !c.taken);
      }
    }
    video.CloseDialog();
  }
}

TEST_F(HostileHostTest, PulledFramesFollowTheRulesOfPushedOnesAndShowTheLostPicture) {
  for (bool presentation : {false, true}) {
    HostileSource source;
    // The object is created, given its source and put in pull mode (type 5, value 1) before the
    // view is shown, so no paint runs in push mode.
    video.CreateDiag(0, 0);
    video.RegCallbackClass(&source);
    video.SetInfo(5, 1, 0, nullptr, nullptr);
    CRZDialog* view = ShowWithBack(0, 0, presentation);
    ASSERT_NE(view, nullptr);
    for (const FrameCase& c : kFrames) {
      SCOPED_TRACE(testing::Message() << c << (presentation ? ", presentation path" : ", GDI path"));
      GuardedBuffer bits(c.buffer);
      source.header = Header(c);
      source.pixels = &bits;
      // The paint itself fetches the frame and decides whether the video is lost, so unlike the
      // pushed test nothing is preset. Header and buffer must both be in place by now.
      Tick();
      EXPECT_EQ(view->videoLost.load(), !c.taken);
      // Either path falls back to DrawDib for a lost picture.
      EXPECT_EQ(Pixel(view, 160, 120) == kBack, !c.taken);
    }
    video.CloseDialog();
  }
}

// In mode 2 a camera switch in pull mode fetches and draws on the calling thread. There is
// deliberately no Tick in the loop, since a paint would hide a switch that drew nothing or drew
// what it should refuse.
TEST_F(HostileHostTest, StandaloneSwitchRefusesWhatThePaintRefuses) {
  HostileSource source;
  video.CreateDiag(2, 0);
  video.RegCallbackClass(&source);
  video.SetInfo(5, 1, 0, nullptr, nullptr);
  CRZDialog* view = ShowWithBack(2, 0, false);
  ASSERT_NE(view, nullptr);
  int camera = 0;
  for (const FrameCase& c : kFrames) {
    SCOPED_TRACE(c);
    GuardedBuffer bits(c.buffer);
    source.header = Header(c);
    source.pixels = &bits;
    // Runs 1, 2, 3, 0 and round again, so every case is a real change from the view's current
    // camera, which starts at 0.
    camera = (camera + 1) % 4;
    video.SetInfo(8, camera, 0, nullptr, nullptr);
    EXPECT_EQ(view->cameraIndex.load(), camera);
    EXPECT_EQ(view->videoLost.load(), !c.taken);
    EXPECT_EQ(Pixel(view, 160, 120) == kBack, !c.taken) << "drawn at once";
  }
}

TEST_F(HostileHostTest, RectanglesAtTheEndsOfTheIntRangeSaturate) {
  // Right is x + width and bottom is y + height, clamped to the int range. INT_MIN + INT_MAX is
  // exactly -1 and needs no clamping, while INT_MAX + INT_MAX stays at INT_MAX. Negative sizes are
  // kept, not swapped: 5 + -10 gives a bottom of -5.
  const struct {
    RZ_Rect given;
    platform::RECT expected;
  } cases[] = {
      {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
      {{INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, -1, -1}},
      {{INT_MAX, 5, INT_MIN, -10}, {INT_MAX, 5, -1, -5}},
      {{-100, 0, INT_MAX, 200}, {-100, 0, INT_MAX - 100, 200}},
      {{10, 20, 300, 200}, {10, 20, 310, 220}},
  };
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  // Without a window the rectangle is kept as the host gave it, saturated.
  view->DestroyWindow();
  for (const auto& c : cases) {
    video.ChangeViewSize(c.given);
    EXPECT_EQ(view->viewRect.left, c.expected.left);
    EXPECT_EQ(view->viewRect.top, c.expected.top);
    EXPECT_EQ(view->viewRect.right, c.expected.right);
    EXPECT_EQ(view->viewRect.bottom, c.expected.bottom);
  }
  // A window made from each, moved to every other, painted each time.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.given.x << "," << c.given.y << "," << c.given.width << "," << c.given.height);
    // The view object outlives its window, so the same pointer serves for every window made here.
    // The loop has few expectations because its check is that nothing faults or overflows.
    ASSERT_NE(video.ShowDialog(host.m_hWnd, c.given), nullptr);
    // Sends some cases down each path: INT_MAX is odd and asks for the presentation path, while
    // INT_MIN, -100 and 10 are even and get GDI.
    video.EnableDirectDraw(c.given.x % 2 != 0);
    Tick();
    for (const auto& other : cases) {
      video.ChangeViewSize(other.given);
      Tick();
    }
    view->DestroyWindow();
  }
}

TEST_F(HostileHostTest, HugeSetRectanglesAreDrawnClipped) {
  // Only 647 below INT_MAX, so a small offset or any enlargement takes it out of the int range.
  const int far = 2147483000;
  const RZ_SetRect rects[] = {
      {10, far, 10, far},             // top, bottom, left, right: edges far beyond the picture
      {-far, far, -far, far},
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
  };
  RZ_Set sets[5];
  for (int i = 0; i < 5; ++i) {
    sets[i].Clear();
    sets[i].rect = rects[i];
  }
  for (bool presentation : {false, true}) {
    CRZDialog* view = ShowWithBack(0, 0, presentation);
    ASSERT_NE(view, nullptr);
    view->showSets = true;
    video.SetViewData(0, 0x00FFFF, 5, sets);
    // Sets are given in 320 x 240 units. A picture of that size in a view of that size makes the
    // factor 1, so the edge at 10 falls on pixel 10.
    rztest::Frame f = rztest::SolidRgbFrame(320, 240, 0x000000);
    Send(f);
    Tick();
    // The first set's left and top edges are on the picture at 10, 10.
    EXPECT_EQ(Pixel(view, 10, 100), 0x00FFFFu);
    EXPECT_EQ(Pixel(view, 100, 10), 0x00FFFFu);
    video.CloseDialog();
  }
  // The same numbers from the settings file.
  data.WriteSettings("[Camera1]\nSetCount=2\nSet0_Rect=10,10,2147483000,2147483000\n"
                     "Set1_Rect=-2147483648,-2147483648,2147483647,2147483647\n");
  CRZDialog* view = ShowWithBack(0, 1, false);
  ASSERT_NE(view, nullptr);
  // Type 6 reads the settings file again, which brings in the sets just written. No frame is sent,
  // so they are drawn over the plain background.
  video.SetInfo(6, 0, 0, nullptr, nullptr);
  view->showSets = true;
  Tick();
  EXPECT_EQ(Pixel(view, 10, 100), 0xFFFF00u) << "the file's default colour";
}

TEST_F(HostileHostTest, ZoomWindowsThatAreNoNumbersAreKeptAndDrawNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first pair is horizontal, the second vertical, as fractions of the frame. In the last case
  // 4.6875e6 x 320 is 1.5e9, which fits an int, but the distance between the two edges is 3.0e9,
  // which does not.
  const double cases[][4] = {
      {nan, 1, 0, 1},      {0, nan, 0, 1},         {0, 1, nan, 1},       {0, 1, 0, nan},
      {-inf, inf, 0, 1},   {0, 1, -inf, inf},      {0, 1e10, 0, 1},      {-1e300, 0.5, 0, 1},
      {0, 1, -1e7, 1e7},   {-4.6875e6, 4.6875e6, 0, 1},  // edges fit an int, the width does not
  };
  CRZDialog* view = ShowWithBack(0, 0, false);
  ASSERT_NE(view, nullptr);
  video.SetPtzCamera(2);  // digital PTZ
  rztest::Frame red = rztest::SolidRgbFrame(320, 240, 0x0000FF);
  rztest::Frame green = rztest::SolidRgbFrame(320, 240, 0x00FF00);
  for (const auto& zoom : cases) {
    SCOPED_TRACE(testing::Message() << zoom[0] << " " << zoom[1] << " " << zoom[2] << " " << zoom[3]);
    // Each round goes back to the whole frame and paints it red, so the pixel checked at the end
    // has a known earlier colour.
    double whole[4] = {0, 1, 0, 1};
    video.SetInfo(4, 4, 0, whole, nullptr);
    Send(red);
    Tick();
    ASSERT_EQ(Pixel(view, 160, 120), 0x0000FFu);
    video.SetInfo(4, 4, 0, const_cast<double*>(zoom), nullptr);
    double back[4] = {};
    video.SetInfo(3, 4, 0, back, nullptr);
    // Compared as bytes because a NaN is not equal to itself, so comparing the values would fail
    // even for an exact copy.
    EXPECT_EQ(std::memcmp(back, zoom, sizeof back), 0) << "kept as given";
    Send(green);
    Tick();
    // Red means the paint left the screen alone. Green would be the new frame, and kBack would
    // mean the view had treated the video as lost.
    EXPECT_EQ(Pixel(view, 160, 120), 0x0000FFu) << "no picture drawn over the last one";
  }
}

TEST_F(HostileHostTest, ReloadFromAnUnreadableFileKeepsTheSetsShown) {
  data.WriteSettings("[Camera1]\nSetCount=1\nSet0_Rect=10,10,100,100\n");
  CRZDialog* view = ShowWithBack(0, 1, false);
  ASSERT_NE(view, nullptr);
  video.SetInfo(6, 0, 0, nullptr, nullptr);
  // Makes sure the set was loaded first, or the checks after the failed reload would prove
  // nothing.
  ASSERT_EQ(theApp.settings.cameras[1].setCount, 1);
  const std::string path = SettingsFile::SettingsPath(theApp.dataFolder);
  // The file is unreadable for this one reload only and is restored before any check runs.
  platform::SetFileUnreadable(path, true);
  video.SetInfo(6, 0, 0, nullptr, nullptr);
  platform::SetFileUnreadable(path, false);
  EXPECT_EQ(theApp.settings.cameras[1].setCount, 1);
  EXPECT_EQ(theApp.settings.cameras[1].setList[0].rect.right, 100);
  EXPECT_FALSE(theApp.settings.readFailed);
  // The view must still point at the same camera record, so the sets it draws are the ones kept.
  EXPECT_EQ(view->cameraSetting.load(), &theApp.settings.cameras[1]);
}
