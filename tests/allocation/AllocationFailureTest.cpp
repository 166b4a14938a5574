// Exported methods when memory runs out: every allocation a call makes is
// failed in turn, and each failed call must end with the method's failure
// result (false, or nothing done), throw nothing at the host, hold no lock,
// and leave the module able to serve the next call. A frame whose copy cannot
// be had is dropped and leaves the picture lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "interface/RZ_EXPORT_DLL.h"
#include "tests/allocation/FailingNew.h"
#include "tests/support/DataFolder.h"
#include "tests/support/ViewHost.h"

using rztest::AllocationFailure;

namespace {

// One exported call under test: what to set up before each run (without
// failures), the call itself, and what a run with a failed allocation and
// the first run without one must leave behind.
struct Sweep {
  std::function<void()> prepare = [] {};
  std::function<void()> call;
  std::function<void()> failed;
  std::function<void()> succeeded;
};

// Runs the call with its first, second, ... allocation failing, until a run
// makes no allocation that could fail. Stops at the first run that breaks a
// rule. An exception that escapes the call fails the test.
void FailEachAllocationInTurn(const char* what, const Sweep& s) {
  SCOPED_TRACE(what);
  int failedRuns = 0;
  for (long n = 0; n < 100000; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " failing");
    s.prepare();
    if (::testing::Test::HasFailure()) return;
    bool injected = false;
    {
      AllocationFailure failure = AllocationFailure::After(n);
      s.call();
      injected = failure.injected();
    }
    if (!injected) {
      s.succeeded();
      EXPECT_GT(failedRuns, 0) << "the call allocates nothing: the sweep proved nothing";
      return;
    }
    ++failedRuns;
    s.failed();
    if (::testing::Test::HasFailure()) return;
  }
  ADD_FAILURE() << "the call never ran without a failed allocation";
}

// Another thread (the window thread, another host thread) can take the lock
// now: a failed call left nothing held.
bool FreeForOtherThreads(platform::Mutex& lock) {
  bool taken = false;
  std::thread other([&] {
    taken = lock.Lock(0);
    if (taken) lock.Release();
  });
  other.join();
  return taken;
}

const char* kSettings =
    "[Camera0]\nEnable=1\nSetCount=2\nSet0_Rect=1,2,3,4\nSet0_Msg=A message longer than a short string\n"
    "Set1_Rect=5,6,7,8\nSet1_Pin=3\n"
    "[Camera3]\nEnable=1\nColor=255\nSetCount=1\nSet0_Rect=10,20,110,80\nSet0_Msg=Front gate\n";

}  // namespace

TEST(AllocationFailureTest, QueriesReportFailureAndWriteNothing) {
  rztest::DataFolder folder;
  folder.WriteSettings(kSettings);
  RZ_DATA data;
  int expectedLength = 0;
  ASSERT_TRUE(data.GetSaveDataEx(expectedLength, nullptr));
  ASSERT_GT(expectedLength, 0);
  bool ok = false;

  int length = 0;
  Sweep lengthQuery;
  lengthQuery.prepare = [&] { length = -7; };
  lengthQuery.call = [&] { ok = data.GetSaveDataEx(length, nullptr); };
  lengthQuery.failed = [&] {
    EXPECT_FALSE(ok);
    EXPECT_EQ(length, -7);
  };
  lengthQuery.succeeded = [&] {
    EXPECT_TRUE(ok);
    EXPECT_EQ(length, expectedLength);
  };
  FailEachAllocationInTurn("GetSaveDataEx, length", lengthQuery);

  std::vector<char> buffer(static_cast<std::size_t>(expectedLength) + 1);
  const std::string untouchedText(buffer.size(), '#');
  Sweep textQuery;
  textQuery.prepare = [&] {
    length = expectedLength;
    std::fill(buffer.begin(), buffer.end(), '#');
  };
  textQuery.call = [&] { ok = data.GetSaveDataEx(length, buffer.data()); };
  textQuery.failed = [&] {
    EXPECT_FALSE(ok);
    EXPECT_EQ(length, expectedLength);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), untouchedText);
  };
  textQuery.succeeded = [&] {
    EXPECT_TRUE(ok);
    EXPECT_EQ(buffer.front(), '{');
    EXPECT_EQ(buffer[static_cast<std::size_t>(expectedLength) - 1], '\n');
    EXPECT_EQ(buffer.back(), '#');
  };
  FailEachAllocationInTurn("GetSaveDataEx, text", textQuery);

  auto save = std::make_unique<RZ_SaveData>();
  auto untouchedSave = std::make_unique<RZ_SaveData>();
  std::memset(untouchedSave.get(), 0xEE, sizeof(RZ_SaveData));
  Sweep saveQuery;
  saveQuery.prepare = [&] { std::memcpy(save.get(), untouchedSave.get(), sizeof(RZ_SaveData)); };
  saveQuery.call = [&] { ok = data.GetSaveData(*save); };
  saveQuery.failed = [&] {
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::memcmp(save.get(), untouchedSave.get(), sizeof(RZ_SaveData)), 0);
  };
  saveQuery.succeeded = [&] {
    EXPECT_TRUE(ok);
    EXPECT_EQ(save->setCounts[0], 2);
    EXPECT_EQ(save->sets[0][1].pin, 3);
  };
  FailEachAllocationInTurn("GetSaveData", saveQuery);

  unsigned long color = 0;
  int setCount = 0;
  RZ_Set sets[32];
  Sweep cameraQuery;
  cameraQuery.prepare = [&] {
    color = 7;
    setCount = 99;
    std::memset(sets, 0xEE, sizeof sets);
  };
  cameraQuery.call = [&] { ok = data.GetCamData(3, color, setCount, sets); };
  cameraQuery.failed = [&] {
    EXPECT_FALSE(ok);
    EXPECT_EQ(color, 7u);
    EXPECT_EQ(setCount, 99);
    EXPECT_EQ(sets[0].pin, static_cast<std::int32_t>(0xEEEEEEEE));
  };
  cameraQuery.succeeded = [&] {
    EXPECT_TRUE(ok);
    EXPECT_EQ(color, 255u);
    EXPECT_EQ(setCount, 1);
    EXPECT_EQ(sets[0].rect.right, 110);
  };
  FailEachAllocationInTurn("GetCamData", cameraQuery);

  bool flags[128];
  Sweep statusQuery;
  statusQuery.prepare = [&] { std::memset(flags, 0, sizeof flags); };
  statusQuery.call = [&] { data.GetCamSetStatus(flags, 128); };
  statusQuery.failed = [&] { EXPECT_FALSE(flags[0] || flags[3]); };
  statusQuery.succeeded = [&] { EXPECT_TRUE(flags[0] && flags[3]); };
  FailEachAllocationInTurn("GetCamSetStatus", statusQuery);
}

TEST(AllocationFailureTest, APinNameThatCannotBeCopiedLeavesTheOldName) {
  RZ_VIDEO video;
  char name[] = "Loading bay door, north side";
  char next[] = "Loading bay door, south side";
  video.SetIOPinName(1, 4, 7, name);
  Sweep rename;
  rename.call = [&] { video.SetIOPinName(1, 4, 7, next); };
  rename.failed = [&] { EXPECT_EQ(theApp.outputPinNames.Get(4, 7), name); };
  rename.succeeded = [&] { EXPECT_EQ(theApp.outputPinNames.Get(4, 7), next); };
  FailEachAllocationInTurn("SetIOPinName", rename);
  theApp.outputPinNames.Set(4, 7, "");
}

class AllocationFailureViewTest : public rztest::ViewHost {};

TEST_F(AllocationFailureViewTest, CreateDiagWithoutMemoryLeavesTheObjectWithoutAView) {
  rztest::FrameSource source;
  Sweep create;
  create.prepare = [&] { video.CloseDialog(); };
  create.call = [&] { video.CreateDiag(0, 2); };
  create.failed = [&] {
    // Either no view was made, or only a font of the catalogue could not be
    // made (the graphics engine answers that with a null font, as Windows
    // does, and the view draws in the system font): then the view works.
    if (video.RegCallbackClass(&source)) {
      video.SetInfo(8, 2, 0, nullptr, nullptr);
      platform::HWND hwnd = video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 64, 48});
      EXPECT_NE(hwnd, nullptr) << "a view was made, so it must show";
    }
    EXPECT_TRUE(FreeForOtherThreads(moduleLock));
  };
  create.succeeded = [&] {
    EXPECT_TRUE(video.RegCallbackClass(&source));
    // The view made at last is shown and serves its camera.
    video.SetInfo(8, 2, 0, nullptr, nullptr);
    platform::HWND hwnd = video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 64, 48});
    auto* view = dynamic_cast<CRZDialog*>(platform::CWnd::FromHandle(hwnd));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->cameraIndex, 2);
  };
  FailEachAllocationInTurn("CreateDiag", create);
}

TEST_F(AllocationFailureViewTest, AFrameWhoseCopyCannotBeHadIsDroppedAndThePictureStaysLost) {
  // Each run gets a new view, whose first frame needs a buffer and a header.
  CRZDialog* view = nullptr;
  rztest::Frame small = rztest::SolidRgbFrame(32, 24, 0x00FF00);
  Sweep send;
  send.prepare = [&] {
    video.CloseDialog();
    view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
    ASSERT_NE(view, nullptr);
  };
  send.call = [&] { Send(small); };
  send.failed = [&] {
    EXPECT_TRUE(view->videoLost);
    EXPECT_FALSE(view->frameBuffer && view->frameHeader);
    EXPECT_TRUE(FreeForOtherThreads(moduleLock)) << "moduleLock";
    EXPECT_TRUE(FreeForOtherThreads(view->frameLock)) << "frameLock";
  };
  send.succeeded = [&] {
    EXPECT_FALSE(view->videoLost);
    EXPECT_EQ(view->frameBufferSize, 32u * 3 * 24);
  };
  FailEachAllocationInTurn("SendVideo", send);
  ASSERT_NE(view, nullptr);

  // A large frame after a small one: the small one's buffer goes, and with
  // no memory for the large copy the view keeps none and paints the picture
  // as lost.
  Tick();
  ASSERT_EQ(Pixel(view, 100, 100), 0x00FF00u);
  video.VideoLost();
  rztest::Frame large = rztest::SolidRgbFrame(2000, 1500, 0xFF0000);
  {
    AllocationFailure failure = AllocationFailure::From(1000000);
    Send(large);
    EXPECT_TRUE(failure.injected());
  }
  EXPECT_TRUE(view->videoLost);
  EXPECT_FALSE(view->frameBuffer);
  EXPECT_EQ(view->frameBufferSize, 0u);
  Tick();
  EXPECT_EQ(Pixel(view, 100, 100), 0u) << "the lost picture, in the back colour";

  Send(large);
  EXPECT_FALSE(view->videoLost);
  Tick();
  EXPECT_EQ(Pixel(view, 100, 100), 0xFF0000u);
}
