// A hostile host: the bytes are decoded into a sequence of exported calls
// on one RZ_VIDEO object, with whatever arguments they spell: frame headers
// over buffers exactly as large as the header says the host's buffer is,
// pulled frames through a callback object, rectangles, set lists and counts,
// camera numbers, SetInfo types and values (zoom windows of any doubles),
// repaints on the platform clock. Run under ASan and UBSan: any read past a
// host buffer, any undefined arithmetic, any crash is a finding.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/base/Library.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CWnd.h"
#include "platform/headless/video/FrameStretch.h"
#include "view/QelDDrawApi.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool empty() const { return n_ == 0; }
  std::uint8_t Byte() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  std::int32_t Raw32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  // Mostly small numbers, now and then one at the edges of the range.
  std::int32_t Int() {
    const std::uint8_t kind = Byte();
    switch (kind % 8) {
      case 0: return INT_MAX;
      case 1: return INT_MIN;
      case 2: return Raw32();
      case 3: return -static_cast<std::int32_t>(Byte());
      default: return static_cast<std::int32_t>(Byte()) | (static_cast<std::int32_t>(Byte() % 8) << 8);
    }
  }
  // A window coordinate or extent. The module and the window system saturate
  // at the ends of the int range (tests cover them); the fuzzer keeps to
  // within 2^24 so that its time goes to the calls rather than to drawing
  // windows far off the screen.
  std::int32_t Window() {
    const std::int32_t v = Int();
    constexpr std::int32_t kFar = 1 << 24;
    return v > kFar ? kFar : (v < -kFar ? -kFar : v);
  }
  double Double() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

 private:
  const std::uint8_t* p_;
  size_t n_;
};

// A frame as a host hands it over: the header it spells and a buffer of the
// size that header gives its buffer (biSizeImage when set, otherwise rows
// of its own bit count). Frames that claim more than the module ever copies
// get a token buffer: the module must refuse them unread.
constexpr unsigned long long kLargestBuffer = 64ull * 1024 * 1024;

// What the module reads of a frame it takes: rows of 2 or 3 bytes a pixel,
// padded to 4; 0 for no picture.
unsigned long long ReadBytes(const platform::BITMAPINFOHEADER& h) {
  if (h.biWidth <= 0 || h.biHeight <= 0) return 0;
  const unsigned long long bytesPerPixel = h.biBitCount == 16 ? 2 : 3;
  return ((static_cast<unsigned long long>(h.biWidth) * bytesPerPixel + 3) & ~3ull) *
         static_cast<unsigned long long>(h.biHeight);
}

struct HostFrame {
  platform::BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;

  void Make(Input& in) {
    static const int kBitCounts[] = {24, 16, 32, 8, 1, 4, 0, 12, 48};
    header = platform::BITMAPINFOHEADER{};
    header.biSize = sizeof header;
    header.biWidth = in.Int() % 1025;
    header.biHeight = in.Int() % 769;
    if (in.Byte() % 8 == 0) header.biWidth = in.Int();
    if (in.Byte() % 8 == 0) header.biHeight = in.Int();
    header.biBitCount = static_cast<platform::WORD>(kBitCounts[in.Byte() % 9]);
    header.biCompression = in.Byte() % 4 == 0 ? static_cast<platform::DWORD>(in.Raw32()) : 0;
    const std::uint8_t sizing = in.Byte();
    const unsigned long long rows =
        header.biWidth > 0 && header.biHeight != 0 && header.biBitCount > 0
            ? static_cast<unsigned long long>(platform::DibStride(header.biWidth, header.biBitCount)) *
                  static_cast<unsigned long long>(header.biHeight < 0 ? -static_cast<long long>(header.biHeight)
                                                                      : header.biHeight)
            : 16;
    unsigned long long size = rows;
    if (sizing % 4 == 0) {
      size = static_cast<platform::DWORD>(in.Raw32()) % (rows + 64);  // a stated size, short or long
      header.biSizeImage = static_cast<platform::DWORD>(size);
    } else if (sizing % 4 == 1 && rows <= 0xFFFFFFFFull) {
      header.biSizeImage = static_cast<platform::DWORD>(rows);
    }
    if (size == 0) size = rows;
    if (size > kLargestBuffer) {
      // A token buffer where the module must not read at all (beyond the
      // copy limit, or no picture); a frame it might read is made smaller.
      if (ReadBytes(header) > 0 && ReadBytes(header) <= 48000000) header.biWidth = 0;
      size = 16;
    }
    bits.assign(static_cast<size_t>(size), in.Byte());
  }
};

class Source : public RZEXPOTDLL_Callback {
 public:
  HostFrame frame;
  bool give = false;
  bool LockFrame(int) override { return true; }
  bool UnlockFrame(int) override { return true; }
  bool GetFrame(int, RZ_Frame* out) override {
    if (!give) return false;
    out->header = &frame.header;
    out->bits = frame.bits.empty() ? nullptr : frame.bits.data();
    return true;
  }
  bool CommandEx(int, int, int, void*, int) override { return true; }
};

platform::Desktop* desktop = nullptr;
platform::CWnd* host = nullptr;

void OnSwitch(void*, int) {}
bool OnCommand(void*, RZ_CurData, int, int) { return true; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Each view loads and frees the presentation library; its coverage
  // counters must outlive every input, so one reference is held for good.
  platform::LoadLibraryInFolderA(theApp.moduleFolder.c_str(), kQelDDrawLibraryFile);
  desktop = new platform::Desktop(1024, 768);
  host = new platform::CWnd();
  host->CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE, platform::RECT{0, 0, 800, 600},
                 nullptr, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  Input in(data, size);
  RZ_CamEntry cams[4] = {};
  for (int i = 0; i < 4; ++i) cams[i].index = i;
  RZ_Init init = {};
  init.camCount = 4;
  init.cameraEntries = cams;
  RZ_VIDEO video;
  video.Init(&init);
  video.RegCallback(OnSwitch, OnCommand);
  Source source;
  HostFrame pushed;
  RZ_Set sets[32];
  double zoom[4];

  for (int calls = 0; calls < 64 && !in.empty(); ++calls) {
    switch (in.Byte() % 16) {
      case 0: video.CreateDiag(in.Byte() % 3, in.Int() % 130); break;
      case 1: {
        RZ_Rect r{in.Window(), in.Window(), in.Window(), in.Window()};
        video.ShowDialog(host->m_hWnd, r);
        break;
      }
      case 2: {
        RZ_Rect r{in.Window(), in.Window(), in.Window(), in.Window()};
        video.ChangeViewSize(r);
        break;
      }
      case 3:
        pushed.Make(in);
        video.SendVideo(&pushed.header, pushed.bits.empty() ? nullptr : pushed.bits.data());
        break;
      case 4: video.VideoLost(); break;
      case 5: {
        const int type = static_cast<int>(in.Byte() % 15) - 1;
        const int value = in.Byte() % 4 == 0 ? in.Int() : in.Byte() % 6;
        void* p = nullptr;
        if (type == 3 || type == 4) {
          for (double& d : zoom) d = in.Double();
          p = zoom;
        } else if (type == 7) {
          p = in.Byte() % 2 ? host->m_hWnd : reinterpret_cast<void*>(static_cast<std::uintptr_t>(in.Raw32()));
        } else if (type == 11) {
          p = reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(in.Raw32())));
        } else if (type == 9) {
          p = &init;  // a host passes its own record
        }
        video.SetInfo(type, value, 0, p, nullptr);
        break;
      }
      case 6: {
        const int count = in.Byte() % 34;
        for (int i = 0; i < count && i < 32; ++i) {
          sets[i].Clear();
          sets[i].rect = RZ_SetRect{in.Int(), in.Int(), in.Int(), in.Int()};
          sets[i].module = in.Byte() % 11 - 1;
          sets[i].pin = in.Byte() % 18 - 1;
        }
        video.SetViewData(in.Byte() % 5, static_cast<unsigned long>(in.Raw32()), count > 32 ? 32 : count, sets);
        break;
      }
      case 7:
      case 8: desktop->Advance(33); break;
      case 9:
        video.RegCallbackClass(&source);
        video.SetInfo(5, 1, 0, nullptr, nullptr);
        break;
      case 10:
        source.frame.Make(in);
        source.give = in.Byte() % 8 != 0;
        break;
      case 11: video.EnableDirectDraw(in.Byte() % 2 != 0); break;
      case 12: video.SetPtzCamera(in.Byte() % 4); break;
      case 13: video.HideDialog(in.Byte() % 2 != 0); break;
      case 14: video.SetPtzIOEnable(in.Byte() % 2 != 0); break;
      default: video.CloseDialog(); break;
    }
  }
  video.CloseDialog();
  video.RegCallback(nullptr, nullptr);
  desktop->PumpUntilIdle();
  return 0;
}
