// The view's PTZ requests as the host receives them: command codes with their
// stops, speed vectors and aim requests through both channels, the digital
// zoom window with its repeat timer, and the mouse mode kept per camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ptz/PtzCodes.h"
#include "tests/support/ViewHost.h"

using rztest::TheHostLog;

namespace {

// The callback object's CommandEx calls with a copy of the record each one
// pointed at (the host may not keep the address).
class PtzHost : public RZEXPOTDLL_Callback {
 public:
  // One recorded CommandEx call. The bytes of the record are held here by value, so a test can
  // read them after the view's own record is gone; data stays empty for a null pointer.
  struct Call {
    int code, a, b, extra;
    std::vector<std::uint8_t> data;
  };
  std::vector<Call> calls;

  bool LockFrame(int) override { return false; }
  bool UnlockFrame(int) override { return true; }
  bool GetFrame(int, RZ_Frame*) override { return false; }
  bool CommandEx(int code, int a, int b, void* data, int extra) override {
    Call call{code, a, b, extra, {}};
    // The callback gets a bare pointer with no length, so the code decides how many bytes are
    // copied. A code other than these two gives size 0 and an empty copy, even when the pointer is
    // set.
    const std::size_t size =
        code == CMDEX_PTZ_MOVE ? sizeof(RZ_PtzMove) : code == CMDEX_PTZ_CENTER ? sizeof(RZ_PtzCenter) : 0;
    if (data != nullptr) call.data.assign(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    calls.push_back(call);
    return true;
  }
};

// A plain function callback has no access to the fixture, so ShowPtz puts the expected context
// address here for OnCommandEx to compare with.
void* gContext = nullptr;
std::vector<std::string> gCommandEx;

bool OnCommandEx(void* context, int code, int a, int b, void* data) {
  // Each call becomes one line of text: code, a, b, which context came, and whether a record came.
  // An aim request with the test's context reads "2 0 0 ctx data".
  gCommandEx.push_back(std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b) +
                       (context == gContext && context != nullptr ? " ctx" : context ? " other" : " null") +
                       (data ? " data" : " nodata"));
  return true;
}

}  // namespace

class PtzViewTest : public rztest::ViewHost {
 protected:
  int context = 0;
  PtzHost callbacks;

  // Brings up a view with both CommandEx channels recording. The log is emptied last, so that
  // whatever the setup itself sent to the host is not taken for a result of the test.
  CRZDialog* ShowPtz(unsigned long kind, int camera = 1) {
    CRZDialog* view = Show(0, camera, RZ_Rect{0, 0, 320, 240});
    if (view == nullptr) return nullptr;
    video.SetInfo(0, 0, 0, &context, nullptr);
    gContext = &context;
    gCommandEx.clear();
    video.RegCallbackEx(OnCommandEx);
    video.RegCallbackClass(&callbacks);
    video.SetPtzCamera(kind);
    TheHostLog().Take();
    return view;
  }

  void TearDown() override {
    video.RegCallbackEx(nullptr);
    ViewHost::TearDown();
  }

  // The text the host log holds for a PTZ command. No set is involved, so pin and module are -1:
  // Command(1, 12, 3) gives "command 0,-1,-1,1 12 3".
  static std::string Command(int camera, int code, int value) {
    return "command 0,-1,-1," + std::to_string(camera) + " " + std::to_string(code) + " " + std::to_string(value);
  }
};

TEST_F(PtzViewTest, CommandsGoToTheHostAndOnlyTheLastStartIsStopped) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);

  // The value passed in is not always the one sent: the expected line has 3 for this 7, and
  // further down PTZ_HOME with 9 arrives as 0.
  view->PtzCommand(PTZ_ZOOM_IN, 7);
  view->PtzStop();
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(1, 12, 3), Command(1, 31, 0)}));
  EXPECT_EQ(view->pendingCommand, PTZ_STOP_ZOOM_IN);

  // Two starts without a stop between them: the later one is stopped.
  view->PtzCommand(PTZ_LEFT, 0);
  // This start replaces the pending stop of the left one, so the log shows a single stop, code 25,
  // after both starts.
  view->PtzCommand(PTZ_UP, 5);
  view->PtzStop();
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(1, 4, 0), Command(1, 6, 5), Command(1, 25, 0)}));

  // One-shot commands get no stop; PtzStop only forgets them.
  view->PtzCommand(PTZ_GOTO_PRESET, 2);
  view->PtzStop();
  EXPECT_EQ(view->pendingCommand, 0);
  view->PtzCommand(PTZ_HOME, 9);
  view->PtzStop();
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(1, 16, 2), Command(1, 17, 0)}));
  EXPECT_EQ(view->pendingCommand, 0);

  // A code outside the table is remembered and never sent.
  view->PtzCommand(20, 1);
  EXPECT_EQ(view->pendingCommand, 20);
  EXPECT_TRUE(TheHostLog().Take().empty());
}

TEST_F(PtzViewTest, NothingIsSentWithoutTheGateACameraOrTheCallback) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  // A marker value: a refused command must leave it alone, unlike a code outside the table, which
  // is remembered without being sent.
  view->pendingCommand = PTZ_HOME;
  struct {
    const char* what;
    bool ioEnable;
    unsigned long kind;
    bool callback;
  } cases[] = {{"control off", false, 1, true}, {"not a PTZ camera", true, 0, true}, {"no onCommand", true, 1, false}};
  // All three conditions are set again in each round, so that exactly one of them is missing and
  // nothing carries over from the round before.
  for (const auto& c : cases) {
    video.SetPtzCamera(c.kind);
    video.SetPtzIOEnable(c.ioEnable);
    video.RegCallback(rztest::OnCameraSwitch, c.callback ? rztest::OnCommand : nullptr);
    view->PtzCommand(PTZ_ZOOM_IN, 0);
    EXPECT_TRUE(TheHostLog().Take().empty()) << c.what;
    EXPECT_EQ(view->pendingCommand, PTZ_HOME) << c.what;
  }
  // theApp outlives this view, so the camera is left enabled for the tests that follow.
  theApp.settings.cameras[1].enable = true;
}

TEST_F(PtzViewTest, SpeedVectorsAtMostEvery200MsAndOneZeroVectorToStop) {
  CRZDialog* view = ShowPtz(1, 3);
  ASSERT_NE(view, nullptr);
  view->PtzCommand(PTZ_LEFT, 0);
  TheHostLog().Take();

  view->PtzMove(5, -3);
  EXPECT_EQ(view->pendingCommand, PTZ_LEFT) << "a vector move keeps the start's stop";
  // With the first vector at 0 ms, the one at 199 ms falls inside the 200 ms gap and is lost, not
  // queued; the one at 200 ms goes out.
  desktop.Advance(199);
  view->PtzMove(9, 9);  // dropped
  desktop.Advance(1);
  view->PtzMove(-32, 32);
  view->PtzStop();
  view->PtzStop();  // nothing is running any more
  // The function channel carries the speeds in a and b with no context and no record. The object
  // channel, checked below, has zeros there and the speeds in an RZ_PtzMove.
  EXPECT_EQ(gCommandEx, (std::vector<std::string>{"1 5 -3 null nodata", "1 -32 32 null nodata", "1 0 0 null nodata"}));
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(3, PTZ_STOP_LEFT, 0)}))
      << "the left start is stopped with the vector move, once";

  ASSERT_EQ(callbacks.calls.size(), 3u);
  const int speeds[3][2] = {{5, -3}, {-32, 32}, {0, 0}};
  for (int i = 0; i < 3; ++i) {
    const PtzHost::Call& call = callbacks.calls[i];
    EXPECT_EQ(call.code, CMDEX_PTZ_MOVE);
    EXPECT_EQ(call.a | call.b | call.extra, 0);
    ASSERT_EQ(call.data.size(), sizeof(RZ_PtzMove));
    RZ_PtzMove move;
    std::memcpy(&move, call.data.data(), sizeof move);
    EXPECT_EQ(move.panSpeed, speeds[i][0]);
    EXPECT_EQ(move.tiltSpeed, speeds[i][1]);
    EXPECT_EQ(move.camera, 3);
  }
}

TEST_F(PtzViewTest, AimRequestCarriesTheClientSizeAndTheHostContext) {
  CRZDialog* view = ShowPtz(1, 2);
  ASSERT_NE(view, nullptr);
  view->PtzCenter(platform::RECT{10, 20, 50, 60}, true);
  EXPECT_EQ(gCommandEx, (std::vector<std::string>{"2 0 0 ctx data"}));
  ASSERT_EQ(callbacks.calls.size(), 1u);
  ASSERT_EQ(callbacks.calls[0].data.size(), sizeof(RZ_PtzCenter));
  RZ_PtzCenter center;
  std::memcpy(&center, callbacks.calls[0].data.data(), sizeof center);
  // Packed fields are read by value: a reference to one may be misaligned.
  EXPECT_EQ(static_cast<int>(center.viewWidth), 320);
  EXPECT_EQ(static_cast<int>(center.viewHeight), 240);
  EXPECT_EQ(static_cast<int>(center.area.left), 10);
  EXPECT_EQ(static_cast<int>(center.area.bottom), 60);
  EXPECT_EQ(static_cast<int>(center.isArea), 1);
  EXPECT_EQ(static_cast<int>(center.camera), 2);
}

TEST_F(PtzViewTest, DigitalCommandsMoveTheZoomWindowUntilTheirStop) {
  CRZDialog* view = ShowPtz(2);
  ASSERT_NE(view, nullptr);
  // Reads the current window back through SetInfo. The array starts as zeros, so a call that
  // filled nothing would fail the check of the upper edges.
  auto window = [&] {
    double z[4] = {};
    video.SetInfo(3, 4, 0, z, nullptr);
    return std::vector<double>(z, z + 4);
  };
  // The window moves in steps of 0.01, which a double cannot hold exactly, hence the tolerance.
  // Both axes are expected to have the same edges.
  auto near = [](const std::vector<double>& got, double lo, double hi) {
    return std::abs(got[0] - lo) < 1e-9 && std::abs(got[1] - hi) < 1e-9 && std::abs(got[2] - lo) < 1e-9 &&
           std::abs(got[3] - hi) < 1e-9;
  };

  view->PtzCommand(PTZ_ZOOM_IN, 0);
  EXPECT_TRUE(near(window(), 0.01, 0.99));
  desktop.Advance(CRZDialog::kRepaintPeriodMs);
  EXPECT_TRUE(near(window(), 0.01, 0.99)) << "the first repeat comes after 50 ms";
  desktop.Advance(50 - CRZDialog::kRepaintPeriodMs);
  EXPECT_TRUE(near(window(), 0.02, 0.98));
  view->PtzStop();
  // Four more periods of 50 ms: a timer still running would have brought the window to 0.06 and
  // 0.94.
  desktop.AdvanceInSteps(200, 10);
  EXPECT_TRUE(near(window(), 0.02, 0.98)) << "the stop ended the repeats";
  EXPECT_EQ(view->digitalTimerId, 0u);

  view->PtzCommand(PTZ_HOME, 0);
  EXPECT_TRUE(near(window(), 0.0, 1.0));
  EXPECT_TRUE(TheHostLog().Take().empty()) << "a digital camera sends nothing to the host";
  EXPECT_EQ(view->domeData.focusSupported, 0);
  EXPECT_EQ(view->domeData.ptzCaps, 1);
}

TEST_F(PtzViewTest, MouseModeIsKeptPerCameraAndFittedToTheCapabilities) {
  CRZDialog* view = ShowPtz(1, 0);
  ASSERT_NE(view, nullptr);
  // The modes live in theApp, one slot per camera. These two are filled before the view goes to
  // cameras 1 and 2, so what it takes from them can be told from its own mode.
  theApp.ptzCtrlType[1] = PTZ_MODE_CENTER;
  theApp.ptzCtrlType[2] = PTZ_MODE_CENTER;
  RZ_PTZ_DOME_DATA dome{1, 1, 2, 1, 1, 1, 1, 1, 0, 0};
  video.SetPtzCamProperty(dome);
  EXPECT_FALSE(view->modeMenuAllowed);
  view->ctrlType = PTZ_MODE_NORMAL;
  // Changing from camera 0 to camera 1 stores the view's mode in slot 0, then takes slot 1's
  // centre mode and replaces it with one the camera supports.
  video.SetInfo(8, 1, 0, nullptr, nullptr);
  EXPECT_EQ(theApp.ptzCtrlType[0].load(), PTZ_MODE_NORMAL) << "the old camera's mode is kept";
  EXPECT_EQ(view->ctrlType, PTZ_MODE_RANDOM_MOVE) << "centre mode is not supported";
  dome.ptzCaps = 6;
  video.SetPtzCamProperty(dome);
  EXPECT_TRUE(view->modeMenuAllowed);
  // Leaving camera 1 stores the fitted mode over the centre mode that was in its slot. Camera 2
  // keeps centre mode, because the capabilities now allow it.
  video.SetInfo(8, 2, 0, nullptr, nullptr);
  EXPECT_EQ(view->ctrlType, PTZ_MODE_CENTER);
  EXPECT_EQ(theApp.ptzCtrlType[1].load(), PTZ_MODE_RANDOM_MOVE);
  // The slots are global, so they are put to one common mode for later tests.
  for (int i = 0; i < 3; ++i) theApp.ptzCtrlType[i] = PTZ_MODE_RANDOM_MOVE;
}
