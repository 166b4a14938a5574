// The paint of one live view: a 1920 x 1080 frame shown in views of three
// sizes, through the platform's video stretch-blit and through the libyuv
// pipeline that does the same job (convert the whole frame to 32 bits, then
// scale without filtering), in the same binary. A memcpy of the source frame
// gives the scale. Ratios are printed after the table.
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PageBuffer.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/api/Vfw.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/video/FrameStretch.h"

using namespace platform;

namespace {

constexpr int kFrameW = 1920;
constexpr int kFrameH = 1080;

struct Frame {
  BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;
};

// Builds a frame of random bytes. The generator's fixed seed gives the same picture in every run,
// so times can be compared between runs.
Frame MakeFrame(bool yuy2) {
  Frame f;
  f.header.biSize = sizeof(BITMAPINFOHEADER);
  f.header.biWidth = kFrameW;
  f.header.biHeight = kFrameH;
  f.header.biPlanes = 1;
  f.header.biBitCount = yuy2 ? 16 : 24;
  f.header.biCompression = yuy2 ? FOURCC_YUY2 : BI_RGB;
  // 1920 pixels fill 5760 bytes at 24 bits and 3840 at 16, both multiples of four already, so a
  // row needs no padding at this width.
  f.bits.resize(DibStride(kFrameW, f.header.biBitCount) * kFrameH);
  std::mt19937 rng(7);
  for (auto& b : f.bits) b = static_cast<std::uint8_t>(rng());
  return f;
}

// The first call builds both frames, whichever is asked for. The benchmarks call it ahead of their
// loops, so that work is not timed.
const Frame& FrameOf(bool yuy2) {
  static const Frame bgr = MakeFrame(false);
  static const Frame yuv = MakeFrame(true);
  return yuy2 ? yuv : bgr;
}

struct Size {
  int w, h;
};
// A third of the frame on each axis, a quarter, and the full size, where nothing is scaled. main
// registers from this list and PrintRatios walks it again.
const Size kViews[] = {{640, 360}, {480, 270}, {1920, 1080}};

// Registration and the ratio lookup both build their names here, for example
// "Paint/DrawDib/YUY2/640x360"; a name spelled differently on one side would lose its row.
std::string Name(const char* path, bool yuy2, Size s) {
  return std::string("Paint/") + path + "/" + (yuy2 ? "YUY2" : "BGR24") + "/" + std::to_string(s.w) + "x" +
         std::to_string(s.h);
}

void PaintDrawDib(benchmark::State& state, bool yuy2, Size view) {
  Frame f = FrameOf(yuy2);  // the call takes the frame without const, as on Windows
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, view.w, view.h);
  // Drawing on the DC lands in the bitmap selected into it, so this comes before the first draw.
  dc.SelectObject(&bitmap);
  HDRAWDIB hdd = DrawDibOpen();
  for (auto _ : state) {
    const BOOL ok = DrawDibDraw(hdd, dc, 0, 0, view.w, view.h, &f.header, f.bits.data(), 0, 0, kFrameW, kFrameH, 0);
    // A run marked as failed is passed over by ReportRuns, so it yields no ratio.
    if (!ok) state.SkipWithError("DrawDibDraw failed");
    // Together with ClobberMemory this makes the compiler treat the drawn pixels as read, so the
    // writes cannot be dropped.
    benchmark::DoNotOptimize(BitmapSurface(bitmap)->bits());
    benchmark::ClobberMemory();
  }
  DrawDibClose(hdd);
  // Counts the source frame's bytes and not the view's, so the rates of different view sizes share
  // one base.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bits.size()));
}

void PaintLibyuv(benchmark::State& state, bool yuy2, Size view) {
  const Frame& f = FrameOf(yuy2);
  // Holds the whole converted frame, 1920 * 1080 * 4 = 8,294,400 bytes, whatever the view's size.
  // That is past PageBuffer's 2 MB limit, while the 921,600 bytes of a 640x360 view are not.
  const PageBuffer argb(static_cast<std::size_t>(kFrameW) * kFrameH * 4);
  const PageBuffer out(static_cast<std::size_t>(view.w) * static_cast<std::size_t>(view.h) * 4);
  if (!argb.data() || !out.data()) {
    state.SkipWithError("no memory");
    return;
  }
  const int stride = static_cast<int>(DibStride(kFrameW, f.header.biBitCount));
  for (auto _ : state) {
    if (yuy2) {
      // The positive height keeps the rows in stored order; the 24-bit branch flips them.
      libyuv::YUY2ToARGB(f.bits.data(), stride, argb.data(), kFrameW * 4, kFrameW, kFrameH);
    } else {
      // Negative height: the frame is stored bottom-up.
      libyuv::RGB24ToARGB(f.bits.data(), stride, argb.data(), kFrameW * 4, kFrameW, -kFrameH);
    }
    libyuv::ARGBScale(argb.data(), kFrameW * 4, kFrameW, kFrameH, out.data(), view.w * 4, view.w, view.h,
                      libyuv::kFilterNone);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bits.size()));
}

void MemcpyFrame(benchmark::State& state, bool yuy2) {
  const Frame& f = FrameOf(yuy2);
  // The vector zeroes its bytes here, so their pages have been touched before timing starts.
  std::vector<std::uint8_t> copy(f.bits.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), f.bits.data(), f.bits.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bits.size()));
}

// Keeps the console table and remembers each run's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the median stands for the benchmark;
    // otherwise the single run does.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // These benchmarks are registered with their full name and no arguments, so the function
      // name alone identifies one.
      const std::string name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        // Kept in the benchmark's own unit. The ratios hold because main gives every benchmark
        // microseconds; one in another unit would need converting first.
        times_[name] = r.GetAdjustedRealTime();
        medians_.insert(name);
      } else if (r.run_type == Run::RT_Iteration && !medians_.count(name)) {
        times_[name] = r.GetAdjustedRealTime();
      }
    }
  }
  void PrintRatios() const {
    std::printf("\nRatios (time of the direct stretch / time of the peer):\n");
    std::printf("%-12s %-10s %12s %12s %14s\n", "format", "view", "vs libyuv", "vs memcpy", "libyuv/memcpy");
    for (bool yuy2 : {false, true}) {
      // Has to match the name main registers for the copy.
      const auto mem = times_.find(std::string("Memcpy/frame/") + (yuy2 ? "YUY2" : "BGR24"));
      for (Size s : kViews) {
        const auto ours = times_.find(Name("DrawDib", yuy2, s));
        const auto peer = times_.find(Name("libyuv", yuy2, s));
        // A row needs all three times; a filter that leaves one out drops the row.
        if (ours == times_.end() || peer == times_.end() || mem == times_.end()) continue;
        // With 300 for the stretch, 1200 for libyuv and 150 for memcpy the row reads 0.250, 2.000
        // and 8.000.
        std::printf("%-12s %4dx%-5d %12.3f %12.3f %14.3f\n", yuy2 ? "YUY2" : "BGR24", s.w, s.h,
                    ours->second / peer->second, ours->second / mem->second, peer->second / mem->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Registers 14 benchmarks: per format one copy and two paints in three sizes. This must precede
  // the run, and the lambdas capture by value because the loop variables are gone by then.
  for (bool yuy2 : {false, true}) {
    benchmark::RegisterBenchmark((std::string("Memcpy/frame/") + (yuy2 ? "YUY2" : "BGR24")).c_str(),
                                 [yuy2](benchmark::State& st) { MemcpyFrame(st, yuy2); })
        ->Unit(benchmark::kMicrosecond);
    for (Size s : kViews) {
      benchmark::RegisterBenchmark(Name("DrawDib", yuy2, s).c_str(),
                                   [yuy2, s](benchmark::State& st) { PaintDrawDib(st, yuy2, s); })
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(Name("libyuv", yuy2, s).c_str(),
                                   [yuy2, s](benchmark::State& st) { PaintLibyuv(st, yuy2, s); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
