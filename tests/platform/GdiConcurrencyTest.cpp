// Drawing objects made, selected, wrapped and deleted on several threads at
// once: the handle table and the wrapper maps are shared by all of them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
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

// Realised fonts and their glyph images are shared by every context that
// selects the same font; the font cache starts afresh while they are in use.
TEST(GdiConcurrencyTest, ThreadsDrawTextWithSharedFontsWhileTheCacheTurnsOver) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 60;
  const char kText[] = "Module 01, Relay 3";
  auto draw = [&](std::vector<std::uint32_t>* out) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 120, 16);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, bitmap);
    SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    const bool drawn = TextOutA(dc, 1, 1, kText, sizeof kText - 1);
    out->clear();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 120; ++x) out->push_back(GetPixel(dc, x, y));
    DeleteDC(dc);
    DeleteObject(font);
    DeleteObject(bitmap);
    return drawn;
  };
  std::vector<std::uint32_t> reference;
  ASSERT_TRUE(draw(&reference));

  std::atomic<bool> churned{false};
  std::atomic<int> wrong{0};
  std::thread churn([&] {
    // More distinct fonts than the cache keeps.
    for (int size = 1; size <= 300; ++size) {
      HDC dc = CreateCompatibleDC(nullptr);
      HFONT font = CreateFontA(-size, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
      SelectObject(dc, font);
      SIZE extent{};
      GetTextExtentPoint32A(dc, "x", 1, &extent);
      DeleteDC(dc);
      DeleteObject(font);
    }
    churned = true;
  });
  std::vector<std::thread> painters;
  for (int t = 0; t < kThreads; ++t) {
    painters.emplace_back([&] {
      std::vector<std::uint32_t> mine;
      for (int i = 0; i < kRounds || !churned.load(); ++i)
        if (!draw(&mine) || mine != reference) wrong++;
    });
  }
  churn.join();
  for (auto& p : painters) p.join();
  EXPECT_EQ(wrong.load(), 0);
}
