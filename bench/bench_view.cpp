// The live view's hot path, with its peers measured in the same run:
//   SendVideo of a 1920 x 1080 24-bit frame  vs  memcpy of the same bytes
//   the paint as a host drives it: a host window filling a 1920 x 1080
//   desktop, the view in it, the clock advanced by the view's repaint
//   period so that its timer invalidates it and WM_PAINT draws the stored
//   frame (off-screen bands, overlay, copy to the window), for frames of
//   four sizes in views of four sizes
//                                           vs  the libyuv pipeline that
//   converts the whole frame to 32 bits and scales it without filtering;
//   and the same paint with eight sets over the picture  vs  without.
// Ratios are printed after the table: medians when run with
// --benchmark_repetitions (pin the run, e.g. taskset -c 2, and add
// --benchmark_enable_random_interleaving=true on a shared machine).
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PageBuffer.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/Vfw.h"
#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CWnd.h"
#include "view/CRZDialog.h"

namespace {

struct Size {
  int w, h;
};

constexpr Size kDesktop{1920, 1080};
const Size kFrames[] = {{640, 480}, {1280, 720}, {1920, 1080}, {3840, 2160}};
const Size kViews[] = {{320, 240}, {640, 360}, {1280, 720}, {1920, 1080}};
const Size kSetViews[] = {{640, 360}, {1920, 1080}};  // the overlay's cost, beside the table

struct Frame {
  platform::BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;
  int stride = 0;
};

Frame MakeFrame(bool yuy2, Size s) {
  Frame f;
  f.header.biSize = sizeof f.header;
  f.header.biWidth = s.w;
  f.header.biHeight = s.h;
  f.header.biPlanes = 1;
  f.header.biBitCount = yuy2 ? 16 : 24;
  f.stride = (s.w * (yuy2 ? 2 : 3) + 3) & ~3;
  f.bits.resize(static_cast<size_t>(f.stride) * static_cast<size_t>(s.h));
  std::mt19937 rng(3);
  for (auto& b : f.bits) b = static_cast<std::uint8_t>(rng());
  return f;
}

std::string SizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

std::string PaintName(const char* who, bool yuy2, Size frame, Size view) {
  return std::string(who) + "/" + (yuy2 ? "YUY2" : "BGR24") + "/" + SizeName(frame) + "/" + SizeName(view);
}

// A shown live view in a host window that fills a desktop.
struct ViewFixture {
  platform::Desktop desktop{kDesktop.w, kDesktop.h};
  platform::CWnd host;
  RZ_VIDEO video;
  CRZDialog* view = nullptr;

  explicit ViewFixture(Size size) {
    host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                  platform::RECT{0, 0, kDesktop.w, kDesktop.h}, nullptr, 0);
    video.Init(nullptr);
    video.CreateDiag(0, 0);
    video.SetInfo(8, 0, 0, nullptr, nullptr);
    platform::HWND hwnd = video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, size.w, size.h});
    video.EnableDirectDraw(false);
    view = dynamic_cast<CRZDialog*>(platform::CWnd::FromHandle(hwnd));
    desktop.PumpUntilIdle();
  }
  ~ViewFixture() {
    video.CloseDialog();
    host.DestroyWindow();
  }

  // One repaint period; true when it painted the view.
  bool Tick(bool check) {
    if (!check) {
      desktop.Advance(CRZDialog::kRepaintPeriodMs);
      return true;
    }
    desktop.RecordMessages(true);
    desktop.Advance(CRZDialog::kRepaintPeriodMs);
    const std::vector<platform::MSG>& sent = desktop.Dispatched();
    const bool painted = std::any_of(sent.begin(), sent.end(), [&](const platform::MSG& m) {
      return m.message == platform::WM_PAINT && m.hwnd == view->m_hWnd;
    });
    desktop.RecordMessages(false);
    return painted;
  }
};

void BM_SendVideo(benchmark::State& state) {
  Frame f = MakeFrame(false, {1920, 1080});
  ViewFixture fixture({640, 360});
  for (auto _ : state) fixture.video.SendVideo(&f.header, f.bits.data());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bits.size()));
}

void BM_MemcpyFrame(benchmark::State& state) {
  Frame f = MakeFrame(false, {1920, 1080});
  std::vector<std::uint8_t> copy(f.bits.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), f.bits.data(), f.bits.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bits.size()));
}

// Eight sets spread over the picture, for the paint with its overlay.
void ShowSets(ViewFixture& fixture) {
  RZ_Set sets[8];
  for (int i = 0; i < 8; ++i) {
    sets[i].Clear();
    const int left = 10 + (i % 4) * 75, top = 20 + (i / 4) * 110;
    sets[i].rect = RZ_SetRect{top, top + 80, left, left + 60};
    sets[i].module = 0;
    sets[i].pin = i;
  }
  fixture.video.SetViewData(0, 0x00FFFF, 8, sets);
  fixture.view->showSets = true;
}

// The timer, WM_PAINT and everything they do, per repaint period.
void PaintAsHost(benchmark::State& state, bool yuy2, Size frame, Size view, bool withSets = false) {
  Frame f = MakeFrame(yuy2, frame);
  ViewFixture fixture(view);
  if (withSets) ShowSets(fixture);
  fixture.video.SendVideo(&f.header, f.bits.data());
  if (!fixture.Tick(true)) {
    state.SkipWithError("the view did not paint");
    return;
  }
  for (auto _ : state) fixture.Tick(false);
}

void PaintLibyuv(benchmark::State& state, bool yuy2, Size frame, Size view) {
  const Frame f = MakeFrame(yuy2, frame);
  const PageBuffer argb(static_cast<size_t>(frame.w) * static_cast<size_t>(frame.h) * 4);
  const PageBuffer out(static_cast<size_t>(view.w) * static_cast<size_t>(view.h) * 4);
  if (!argb.data() || !out.data()) {
    state.SkipWithError("no memory");
    return;
  }
  for (auto _ : state) {
    if (yuy2) {
      libyuv::YUY2ToARGB(f.bits.data(), f.stride, argb.data(), frame.w * 4, frame.w, frame.h);
    } else {
      // Bottom-up rows: a negative height flips them.
      libyuv::RGB24ToARGB(f.bits.data(), f.stride, argb.data(), frame.w * 4, frame.w, -frame.h);
    }
    libyuv::ARGBScale(argb.data(), frame.w * 4, frame.w, frame.h, out.data(), view.w * 4, view.w, view.h,
                      libyuv::kFilterNone);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// Keeps the console table and remembers each benchmark's time for the
// ratios: its median with --benchmark_repetitions, else its one run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times_[name] = r.GetAdjustedRealTime();
        medians_.insert(name);
      } else if (r.run_type == Run::RT_Iteration && !medians_.count(name)) {
        times_[name] = r.GetAdjustedRealTime();
      }
    }
  }

  // Negative when either time is missing.
  double Ratio(const std::string& ours, const std::string& peer) const {
    const auto a = times_.find(ours);
    const auto b = times_.find(peer);
    if (a == times_.end() || b == times_.end() || b->second <= 0) return -1;
    return a->second / b->second;
  }

  void PrintRatios() const {
    std::printf("\ntime ratios (%s)\n", medians_.empty() ? "single runs" : "medians");
    for (bool yuy2 : {false, true}) {
      for (Size v : kSetViews) {
        const double r = Ratio(PaintName("PaintSets", yuy2, {1920, 1080}, v), PaintName("Paint", yuy2, {1920, 1080}, v));
        if (r >= 0)
          std::printf("paint with 8 sets / without, %s 1920x1080 into %s: %.2f\n", yuy2 ? "YUY2" : "BGR24",
                      SizeName(v).c_str(), r);
      }
    }
    const double send = Ratio("SendVideo", "Memcpy");
    if (send >= 0) std::printf("SendVideo / memcpy of a 1920x1080 24-bit frame: %.2f (target at most 1.11)\n", send);
    std::printf("paint of a 1920x1080 frame into 640x360 / libyuv (target at most 0.25):");
    for (bool yuy2 : {false, true}) {
      const double r = Ratio(PaintName("Paint", yuy2, {1920, 1080}, {640, 360}),
                             PaintName("libyuv", yuy2, {1920, 1080}, {640, 360}));
      if (r >= 0) std::printf("  %s %.2f", yuy2 ? "YUY2" : "BGR24", r);
    }
    std::printf("\n\npaint / libyuv by frame (rows) and view (columns); targets: at most 0.8 everywhere,\n"
                "at most 0.3 where the view is at most half the frame on both axes (marked *)\n");
    for (bool yuy2 : {false, true}) {
      std::printf("%-11s", yuy2 ? "YUY2" : "BGR24");
      for (Size v : kViews) std::printf(" %10s", SizeName(v).c_str());
      std::printf("\n");
      for (Size fr : kFrames) {
        std::printf("%-11s", SizeName(fr).c_str());
        for (Size v : kViews) {
          const double r = Ratio(PaintName("Paint", yuy2, fr, v), PaintName("libyuv", yuy2, fr, v));
          const bool half = 2 * v.w <= fr.w && 2 * v.h <= fr.h;
          if (r < 0) {
            std::printf(" %10s", "-");
          } else {
            std::printf(" %9.2f%s", r, half ? "*" : " ");
          }
        }
        std::printf("\n");
      }
    }
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("SendVideo", BM_SendVideo)->Unit(benchmark::kMicrosecond)->UseRealTime();
  benchmark::RegisterBenchmark("Memcpy", BM_MemcpyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
  for (bool yuy2 : {false, true}) {
    for (Size fr : kFrames) {
      for (Size v : kViews) {
        benchmark::RegisterBenchmark(PaintName("Paint", yuy2, fr, v).c_str(),
                                     [=](benchmark::State& st) { PaintAsHost(st, yuy2, fr, v); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.2);
        benchmark::RegisterBenchmark(PaintName("libyuv", yuy2, fr, v).c_str(),
                                     [=](benchmark::State& st) { PaintLibyuv(st, yuy2, fr, v); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.2);
      }
    }
  }
  for (bool yuy2 : {false, true}) {
    for (Size v : kSetViews) {
      benchmark::RegisterBenchmark(PaintName("PaintSets", yuy2, {1920, 1080}, v).c_str(),
                                   [=](benchmark::State& st) { PaintAsHost(st, yuy2, {1920, 1080}, v, true); })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime()
          ->MinTime(0.2);
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
