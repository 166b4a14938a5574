// Views on several threads load the library, make and drop their objects and
// run frames through them at the same time: the loader's table and the
// library's list of live objects are shared by all of them.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/presentation/PresentationFixture.h"

namespace prestest {
namespace {

TEST(PresentationConcurrency, ObjectsComeAndGoOnManyThreadsAtOnce) {
  platform::CWnd window;
  ASSERT_TRUE(window.CreateEx(0, "Window", "view", platform::WS_POPUP, RECT{0, 0, 32, 24}, nullptr, 0));
  const platform::HWND hwnd = window.m_hWnd;
  // Held throughout, so that the library stays at one address to count on.
  platform::HMODULE mine = platform::LoadLibraryInFolderA(theApp.moduleFolder.c_str(), kQelDDrawLibraryFile);
  ASSERT_NE(mine, nullptr);
  std::atomic<int> framesDrawn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      Bgr24Frame frame(8 + t, 6);
      frame.FillDistinct();
      for (int round = 0; round < 40; ++round) {
        PresentationLibrary library;
        if (!library.Create(theApp.moduleFolder)) continue;
        if (library.BindWindow(hwnd) < 0 || library.Initialise() < 0) continue;
        std::int32_t source = 2, view = 3;
        const RECT s{0, 0, frame.width, frame.height}, d{0, 0, 32, 24};
        if (library.CreateSurface(kQelDDrawFormatRgb24, frame.width, frame.height, &source) < 0) continue;
        if (library.CreateSurface(kQelDDrawFormatRgb24, 32, 24, &view) < 0) continue;
        if (library.LoadFrame(hwnd, frame.bytes.data(), 0, kQelDDrawPixelsRgb24, &s, source) < 0) continue;
        if (library.ScaleSurface(&s, &d, source, view) < 0) continue;
        ++framesDrawn;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(framesDrawn.load(), 4 * 40);
  EXPECT_TRUE(platform::FreeLibrary(mine));
  EXPECT_FALSE(platform::FreeLibrary(mine)) << "every other load was undone";
}

}  // namespace
}  // namespace prestest
