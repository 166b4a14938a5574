// Drawing objects made, selected, wrapped and deleted on several threads at
// once: the handle table and the wrapper maps are shared by all of them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/api/WinGdi.h"
#include "platform/gdi/CDC.h"

using namespace platform;

TEST(GdiConcurrencyTest, ThreadsDrawWithTheirOwnObjectsWhileOthersComeAndGo) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 300;
  // One brush all threads paint with, which another thread replaces and
  // deletes the whole time: a fill either paints with it or, given a handle
  // deleted just before, fails without painting.
  std::atomic<HBRUSH> shared{CreateSolidBrush(RGB(0, 0, 200))};
  std::atomic<bool> stop{false};
  std::atomic<int> wrongPixels{0};
  std::atomic<int> wrongWrappers{0};

  std::thread churn([&] {
    while (!stop.load()) {
      HBRUSH fresh = CreateSolidBrush(RGB(0, 0, 200));
      HBRUSH old = shared.exchange(fresh);
      DeleteObject(old);
      // Stale handles thrown at the calls meanwhile.
      RECT r{0, 0, 1, 1};
      FillRect(reinterpret_cast<HDC>(old), &r, old);
      SelectObject(nullptr, old);
    }
  });

  std::vector<std::thread> painters;
  for (int t = 0; t < kThreads; ++t) {
    painters.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        CDC memory;
        if (!memory.CreateCompatibleDC(nullptr)) {
          wrongPixels++;
          continue;
        }
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&memory, 8, 8);
        CBitmap* own = memory.SelectObject(&bitmap);
        CPen pen(PS_SOLID, 1, RGB(t, i % 256, 1));
        CPen* stock = memory.SelectObject(&pen);
        memory.MoveTo(0, 0);
        memory.LineTo(8, 0);
        if (memory.GetPixel(7, 0) != RGB(t, i % 256, 1)) wrongPixels++;
        if (memory.SelectObject(stock) != &pen) wrongWrappers++;
        // Either the shared brush paints, or it was deleted just now and
        // the fill fails without painting.
        const RECT r{0, 2, 8, 8};
        const int filled = FillRect(memory, &r, shared.load());
        const COLORREF p = memory.GetPixel(3, 3);
        if (filled ? p != RGB(0, 0, 200) : p != RGB(0, 0, 0)) wrongPixels++;
        if (CDC::FromHandle(memory) != &memory) wrongWrappers++;
        if (memory.SelectObject(own) != &bitmap) wrongWrappers++;
      }
    });
  }
  for (auto& p : painters) p.join();
  stop = true;
  churn.join();
  DeleteObject(shared.load());
  EXPECT_EQ(wrongPixels.load(), 0);
  EXPECT_EQ(wrongWrappers.load(), 0);
}
