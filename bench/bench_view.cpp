// The live view's hot path, with its peers measured in the same run:
//   SendVideo of a 1920 x 1080 24-bit frame  vs  memcpy of the same bytes
//   the view's whole GDI frame path (off-screen bitmap, stretch-blit,
//   overlay, copy to the window) of that frame into a 640 x 360 view
//                                           vs  the libyuv pipeline that
//   converts the whole frame to 32 bits and scales it without filtering.
// Ratios are printed after the table.
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "interface/RZ_EXPORT_DLL.h"
#include "platform/gdi/CDC.h"
#include "platform/testing/Desktop.h"
#include "platform/gdi/CBitmap.h"
#include "platform/api/Vfw.h"
#include "platform/ui/CWnd.h"
#include "platform/api/WinUser.h"
#include "view/CRZDialog.h"

namespace {

constexpr int kW = 1920;
constexpr int kH = 1080;

struct Frame {
  platform::BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;
};

Frame MakeFrame(bool yuy2) {
  Frame f;
  f.header.biSize = sizeof f.header;
  f.header.biWidth = kW;
  f.header.biHeight = kH;
  f.header.biPlanes = 1;
  f.header.biBitCount = yuy2 ? 16 : 24;
  f.bits.resize(static_cast<size_t>((kW * (yuy2 ? 2 : 3) + 3) & ~3) * kH);
  std::mt19937 rng(3);
  for (auto& b : f.bits) b = static_cast<std::uint8_t>(rng());
  return f;
}

std::map<std::string, double>& Times() {
  static std::map<std::string, double> t;
  return t;
}

void Record(benchmark::State& state, const std::string& name, double seconds) {
  if (state.iterations() > 0) Times()[name] = seconds / static_cast<double>(state.iterations());
}

// A shown live view in a host window on a test desktop.
struct ViewFixture {
  platform::Desktop desktop{1024, 768};
  platform::CWnd host;
  RZ_VIDEO video;
  CRZDialog* view = nullptr;

  ViewFixture(int w, int h) {
    host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE, platform::RECT{0, 0, w, h},
                  nullptr, 0);
    video.Init(nullptr);
    video.CreateDiag(0, 0);
    video.SetInfo(8, 0, 0, nullptr, nullptr);
    platform::HWND hwnd = video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, w, h});
    video.EnableDirectDraw(false);
    view = dynamic_cast<CRZDialog*>(platform::CWnd::FromHandle(hwnd));
    desktop.PumpUntilIdle();
  }
  ~ViewFixture() {
    video.CloseDialog();
    host.DestroyWindow();
  }
};

void BM_SendVideo(benchmark::State& state) {
  Frame f = MakeFrame(false);
  ViewFixture fixture(640, 360);
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    fixture.video.SendVideo(&f.header, f.bits.data());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Record(state, "SendVideo", total);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bits.size()));
}
BENCHMARK(BM_SendVideo)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MemcpyFrame(benchmark::State& state) {
  Frame f = MakeFrame(false);
  std::vector<std::uint8_t> copy(f.bits.size());
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::memcpy(copy.data(), f.bits.data(), f.bits.size());
    benchmark::DoNotOptimize(copy.data());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Record(state, "memcpy", total);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bits.size()));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ViewPaint(benchmark::State& state) {
  const bool yuy2 = state.range(0) != 0;
  Frame f = MakeFrame(yuy2);
  ViewFixture fixture(640, 360);
  fixture.video.SendVideo(&f.header, f.bits.data());
  CRZDialog* view = fixture.view;
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    view->DrawFrameGdi(view->frameHeader.get(), view->frameBuffer.get());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Record(state, yuy2 ? "paint yuy2" : "paint rgb24", total);
}
BENCHMARK(BM_ViewPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The parts of the paint, for the breakdown: the stretch-blit alone into an
// off-screen bitmap, and the copy of that bitmap to the window.
void BM_PaintStretchOnly(benchmark::State& state) {
  const bool yuy2 = state.range(0) != 0;
  Frame f = MakeFrame(yuy2);
  if (yuy2) f.header.biCompression = platform::FOURCC_YUY2;
  platform::CDC memory;
  memory.CreateCompatibleDC(nullptr);
  platform::CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(nullptr, 640, 360);
  memory.SelectObject(&bitmap);
  platform::HDRAWDIB dd = platform::DrawDibOpen();
  for (auto _ : state) {
    platform::DrawDibDraw(dd, memory, 0, 0, 640, 360, &f.header, f.bits.data(), 0, 0, kW, kH, 0);
  }
  platform::DrawDibClose(dd);
}
BENCHMARK(BM_PaintStretchOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PaintCopyToWindowOnly(benchmark::State& state) {
  ViewFixture fixture(640, 360);
  platform::CDC memory;
  memory.CreateCompatibleDC(nullptr);
  platform::CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(nullptr, 640, 360);
  memory.SelectObject(&bitmap);
  for (auto _ : state) {
    platform::CDC* dc = fixture.view->GetDC();
    dc->BitBlt(0, 0, 640, 360, &memory, 0, 0, platform::SRCCOPY);
    fixture.view->ReleaseDC(dc);
  }
}
BENCHMARK(BM_PaintCopyToWindowOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LibyuvPipeline(benchmark::State& state) {
  const bool yuy2 = state.range(0) != 0;
  Frame f = MakeFrame(yuy2);
  std::vector<std::uint8_t> argb(static_cast<size_t>(kW) * kH * 4);
  std::vector<std::uint8_t> view(640 * 360 * 4);
  const int stride = (kW * (yuy2 ? 2 : 3) + 3) & ~3;
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (yuy2) {
      libyuv::YUY2ToARGB(f.bits.data(), stride, argb.data(), kW * 4, kW, kH);
    } else {
      // Bottom-up rows: a negative height flips them.
      libyuv::RGB24ToARGB(f.bits.data(), stride, argb.data(), kW * 4, kW, -kH);
    }
    libyuv::ARGBScale(argb.data(), kW * 4, kW, kH, view.data(), 640 * 4, 640, 360, libyuv::kFilterNone);
    benchmark::DoNotOptimize(view.data());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Record(state, yuy2 ? "libyuv yuy2" : "libyuv rgb24", total);
}
BENCHMARK(BM_LibyuvPipeline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  auto& t = Times();
  auto ratio = [&](const char* a, const char* b) {
    if (t.count(a) && t.count(b)) std::printf("%-34s %.2f\n", (std::string(a) + " / " + b).c_str(), t[a] / t[b]);
  };
  std::printf("\ntime ratios (targets: SendVideo / memcpy at most 1.11, i.e. at least 0.9 of memcpy's speed;"
              " paint / libyuv at most 0.35)\n");
  ratio("SendVideo", "memcpy");
  ratio("paint rgb24", "libyuv rgb24");
  ratio("paint yuy2", "libyuv yuy2");
  benchmark::Shutdown();
  return 0;
}
