#include "platform/headless/video/FrameStretch.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/api/RectOps.h"
#include "platform/testing/CpuFeatures.h"
#include "platform/api/Vfw.h"

namespace platform {

// Index:
//   - layout checks
//   - YUY2 colours and the vector row kernels
//   - row sets: one per CPU level, chosen once per process
//   - the stretcher: column and row maps
//   - entry points
//   - the test switch
//
// This is the paint path of every live view, so it samples the stored rows
// directly and converts only the pixels that are shown: per destination row
// one source row, per destination pixel one precomputed byte offset and one
// 4-byte load. The maps are built once per call with an exact integer
// stepping (quotient plus remainder, the 16.16 idea without its rounding
// drift), so edges land where the centre rule says, at any size.

// ---------------------------------------------------------------- layout checks

std::size_t DibStride(LONG width, int bitCount) {
  if (width <= 0 || bitCount <= 0) return 0;
  const unsigned long long bits = static_cast<unsigned long long>(width) * static_cast<unsigned>(bitCount);
  const unsigned long long stride = ((bits + 31) / 32) * 4;
  if (stride > std::numeric_limits<std::size_t>::max()) return 0;
  return static_cast<std::size_t>(stride);
}

FrameLayout DescribeFrame(const BITMAPINFOHEADER* header) {
  FrameLayout layout;
  if (!header || header->biWidth <= 0) return layout;
  FrameFormat format = FrameFormat::Invalid;
  LONG height = 0;
  if (header->biBitCount == 24 && header->biCompression == BI_RGB) {
    // An upside-down (top-down) RGB frame is not drawn, as the Windows
    // stretch refuses it.
    if (header->biHeight <= 0) return layout;
    format = FrameFormat::Bgr24;
    height = header->biHeight;
  } else if (header->biBitCount == 16 && header->biCompression == FOURCC_YUY2) {
    if (header->biHeight == 0 || header->biHeight == std::numeric_limits<LONG>::min()) return layout;
    format = FrameFormat::Yuy2;
    height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  } else {
    return layout;
  }
  const std::size_t stride = DibStride(header->biWidth, header->biBitCount);
  if (stride == 0 || stride > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(height)) return layout;
  const std::size_t size = stride * static_cast<std::size_t>(height);
  if (header->biSizeImage != 0 && header->biSizeImage < size) return layout;
  layout.format = format;
  layout.width = header->biWidth;
  layout.height = height;
  layout.stride = stride;
  layout.imageSize = size;
  layout.bottomUp = format == FrameFormat::Bgr24;
  return layout;
}

namespace {

// ---------------------------------------------------------------- YUY2 colours

// BT.601, limited range: Y 16..235, Cb and Cr 16..240, centred at 128; the
// coefficients in 16.16 fixed point. Written as plain integer arithmetic
// over a row, with no table lookups and no branches, so the compiler turns
// it into vector code; the scattered loads happen in a separate pass.
constexpr int kY = 76309;      // 1.164383
constexpr int kRV = 104597;    // 1.596027
constexpr int kGU = 25675;     // 0.391762
constexpr int kGV = 53279;     // 0.812968
constexpr int kBU = 132202;    // 2.017232
constexpr int kMax = 255 << 16;

inline int Clamp16(int v) { return v < 0 ? 0 : (v > kMax ? kMax : v); }

// `macro` holds each shown pixel's macropixel (Y0 U Y1 V, little-endian);
// the low bit of its offset says which luma it shows.
template <int Dummy>
inline void Yuy2ConvertRow(const std::uint32_t* macro, const std::uint32_t* offsets, std::uint32_t* out,
                           std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t v = macro[i];
    const std::uint32_t odd = offsets[i] & 1u;
    const int y = static_cast<int>(odd ? (v >> 16) & 0xFFu : v & 0xFFu);
    const int u = static_cast<int>((v >> 8) & 0xFFu) - 128;
    const int cr = static_cast<int>(v >> 24) - 128;
    const int c = (y - 16) * kY + 32768;
    const int r = Clamp16(c + kRV * cr);
    const int g = Clamp16(c - kGU * u - kGV * cr);
    const int b = Clamp16(c + kBU * u);
    out[i] = (static_cast<std::uint32_t>(r >> 16) << 16) | (static_cast<std::uint32_t>(g >> 16) << 8) |
             static_cast<std::uint32_t>(b >> 16);
  }
}

// GCC vectorises at -O2 only loops without a remainder; this one needs the
// full cost model. Clang vectorises it at -O2 as it is.
#if defined(__GNUC__) && !defined(__clang__)
#define RZ_VECTORISE __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#else
#define RZ_VECTORISE
#endif

#if defined(__x86_64__)
RZ_VECTORISE __attribute__((target("avx2"))) void Yuy2ConvertRowAvx2(const std::uint32_t* macro, const std::uint32_t* offsets,
                                                        std::uint32_t* out, std::size_t count) {
  Yuy2ConvertRow<1>(macro, offsets, out, count);
}
#endif

RZ_VECTORISE void Yuy2ConvertPlain(const std::uint32_t* macro, const std::uint32_t* offsets, std::uint32_t* out,
                                   std::size_t count) {
  Yuy2ConvertRow<0>(macro, offsets, out, count);
}

#if defined(__x86_64__)
// Eight macropixels (with each pixel's parity in bit 0 of `e`) to eight
// XRGB pixels, with the same integers as Yuy2ConvertRow: the offsets of Y,
// U, V and the rounding half are folded into one constant per channel, and
// the saturating packs do the clamping (clamping at 0..255 << 16 and then
// shifting equals shifting and then clamping at 0..255).
__attribute__((target("avx2"))) inline __m256i Yuy2ToXrgb8Avx2(__m256i v, __m256i e) {
  const __m256i byteMask = _mm256_set1_epi32(0xFF);
  const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(e, _mm256_set1_epi32(1)), 4);
  const __m256i y = _mm256_and_si256(_mm256_srlv_epi32(v, shift), byteMask);
  const __m256i u = _mm256_and_si256(_mm256_srli_epi32(v, 8), byteMask);
  const __m256i cr = _mm256_srli_epi32(v, 24);
  const __m256i luma = _mm256_mullo_epi32(y, _mm256_set1_epi32(kY));
  const __m256i r = _mm256_add_epi32(_mm256_add_epi32(luma, _mm256_mullo_epi32(cr, _mm256_set1_epi32(kRV))),
                                     _mm256_set1_epi32(32768 - 16 * kY - 128 * kRV));
  const __m256i g = _mm256_add_epi32(
      _mm256_sub_epi32(_mm256_sub_epi32(luma, _mm256_mullo_epi32(u, _mm256_set1_epi32(kGU))),
                       _mm256_mullo_epi32(cr, _mm256_set1_epi32(kGV))),
      _mm256_set1_epi32(32768 - 16 * kY + 128 * kGU + 128 * kGV));
  const __m256i b = _mm256_add_epi32(_mm256_add_epi32(luma, _mm256_mullo_epi32(u, _mm256_set1_epi32(kBU))),
                                     _mm256_set1_epi32(32768 - 16 * kY - 128 * kBU));
  // Per 128-bit lane: b0..b3 g0..g3 r0..r3 and four zero bytes, then
  // interleaved into four B G R 0 pixels.
  const __m256i bg = _mm256_packs_epi32(_mm256_srai_epi32(b, 16), _mm256_srai_epi32(g, 16));
  const __m256i r0 = _mm256_packs_epi32(_mm256_srai_epi32(r, 16), _mm256_setzero_si256());
  const __m256i planar = _mm256_packus_epi16(bg, r0);
  const __m256i interleave = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,  //
                                              0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  return _mm256_shuffle_epi8(planar, interleave);
}

// One pass per row on AVX2, eight pixels at a time. When the eight
// macropixels lie within 64 bytes of the first (any shrink up to about two
// to one per pair of loads, and every enlargement), they come from one or
// two plain loads and a permute: a gather costs several times more. Wider
// steps gather (one 4-byte load per pixel). Neither reads past `avail`
// bytes from the row start. Offsets must fit a signed 32-bit index; the
// caller checks the stride.
__attribute__((target("avx2"))) std::size_t Yuy2ToXrgbRowAvx2(const std::uint8_t* row, std::size_t avail,
                                                                const std::uint32_t* offsets, std::uint32_t* out,
                                                                std::size_t count) {
  const __m256i notLow = _mm256_set1_epi32(~3);
  const __m256i seven = _mm256_set1_epi32(7);
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + i));
    // Offsets grow along a row, so the last one bounds the window.
    const std::size_t base = offsets[i] & ~3u;
    const std::size_t span = (offsets[i + 7] & ~3u) - base;
    __m256i v;
    if (span < 32 && base + 32 <= avail) {
      const __m256i rel = _mm256_srli_epi32(_mm256_sub_epi32(_mm256_and_si256(e, notLow),
                                                             _mm256_set1_epi32(static_cast<int>(base))), 2);
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
      v = _mm256_permutevar8x32_epi32(a, rel);
    } else if (span < 64 && base + 64 <= avail) {
      const __m256i rel = _mm256_srli_epi32(_mm256_sub_epi32(_mm256_and_si256(e, notLow),
                                                             _mm256_set1_epi32(static_cast<int>(base))), 2);
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 32));
      // vpermd looks only at the low three bits of each index.
      const __m256i fromB = _mm256_cmpgt_epi32(rel, seven);
      v = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(a, rel), _mm256_permutevar8x32_epi32(b, rel), fromB);
    } else {
      v = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), _mm256_and_si256(e, notLow), 1);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Yuy2ToXrgb8Avx2(v, e));
  }
  return i;
}

// The same integers again, split so that each coefficient fits the signed
// 16-bit multiplier: k * x = 65536 * hi * x + lo * x with small hi. The
// sum of the lo products and the folded constant is floored by the shift;
// the hi parts are whole multiples of 65536 and are added after it. `yv`,
// `yu` and `uv` hold per pixel the 16-bit pairs (luma, V), (luma, U) and
// (U, V), so each pair of products is one multiply-add.
constexpr int kYLo = kY - 65536;        // 10773
constexpr int kRVLo = kRV - 2 * 65536;  // -26475
constexpr int kBULo = kBU - 2 * 65536;  // 1130
constexpr int kGVLo = 65536 - kGV;      // 12257, with hi -1
constexpr int kDR = 32768 - 16 * kY - 128 * kRV;
constexpr int kDG = 32768 - 16 * kY + 128 * kGU + 128 * kGV;
constexpr int kDB = 32768 - 16 * kY - 128 * kBU;
constexpr int Pair(int first, int second) {
  return static_cast<int>((static_cast<std::uint32_t>(second) << 16) | (static_cast<std::uint32_t>(first) & 0xFFFFu));
}

// `ququ` holds per pixel the bytes (luma, U, luma, V): one multiply-add of
// bytes gives the hi parts of B and G, (luma + 2U, luma - V), as 16-bit
// words, another that of R, luma + 2V, in the high word. Each channel is the
// high word of its lo sum, floored, plus its hi part; every one lies far
// inside 16 bits either side of zero, so the words add exactly and the pack
// clamps to 0..255.
__attribute__((target("avx2"))) inline __m256i Yuy2PairsToXrgb8Avx2(__m256i yv, __m256i yu, __m256i uv,
                                                                    __m256i ququ) {
  const __m256i bLo = _mm256_madd_epi16(yu, _mm256_set1_epi32(Pair(kYLo, kBULo)));
  const __m256i rLo = _mm256_madd_epi16(yv, _mm256_set1_epi32(Pair(kYLo, kRVLo)));
  const __m256i gLo = _mm256_add_epi32(bLo, _mm256_madd_epi16(uv, _mm256_set1_epi32(Pair(-kGU - kBULo, kGVLo))));
  const __m256i b = _mm256_srli_epi32(_mm256_add_epi32(bLo, _mm256_set1_epi32(kDB)), 16);
  const __m256i g = _mm256_add_epi32(gLo, _mm256_set1_epi32(kDG));
  const __m256i r = _mm256_and_si256(_mm256_add_epi32(rLo, _mm256_set1_epi32(kDR)),
                                     _mm256_set1_epi32(static_cast<int>(0xFFFF0000u)));
  const __m256i bgHi = _mm256_maddubs_epi16(ququ, _mm256_set1_epi32(static_cast<int>(0xFF010201u)));  // 1, 2, 1, -1
  const __m256i rHi = _mm256_maddubs_epi16(ququ, _mm256_set1_epi32(0x02010000));  // 0, 0, 1, 2
  const __m256i bg = _mm256_add_epi16(_mm256_blend_epi16(b, g, 0xAA), bgHi);        // B G words
  const __m256i r0 = _mm256_add_epi16(r, rHi);                                      // 0 R words
  const __m256i interleave = _mm256_setr_epi8(0, 1, 9, 8, 2, 3, 11, 10, 4, 5, 13, 12, 6, 7, 15, 14,  //
                                              0, 1, 9, 8, 2, 3, 11, 10, 4, 5, 13, 12, 6, 7, 15, 14);
  return _mm256_shuffle_epi8(_mm256_packus_epi16(bg, r0), interleave);
}

// The (luma, U, luma, V) shuffle from the (luma, V) one.
__attribute__((target("avx2"))) inline __m256i QuquControlAvx2(__m256i yvControl) {
  const __m256i spread = _mm256_setr_epi8(0, 2, 0, 2, 4, 6, 4, 6, 8, 10, 8, 10, 12, 14, 12, 14,  //
                                          0, 2, 0, 2, 4, 6, 4, 6, 8, 10, 8, 10, 12, 14, 12, 14);
  return _mm256_sub_epi8(_mm256_shuffle_epi8(yvControl, spread), _mm256_set1_epi32(0x00000200));
}

// What eight adjacent columns need, worked out once per draw since every
// row shares the column map: where to load from, which macropixel goes to
// which pixel, and the byte shuffles that pick each pixel's luma by its
// parity and pair it with U and V. Kept to 48 bytes so that a full-width
// row's groups stay in the first-level cache beside the rows they read and
// write: the (luma, U) shuffle is the (luma, V) one with each third byte two
// less.
struct alignas(16) Yuy2Group {
  std::uint8_t yv[32];
  std::uint8_t index[8];      // macropixel of each pixel, counted from `base`
  std::uint32_t base = 0;     // first byte loaded
  std::uint16_t loads = 0;    // 32-byte loads from base (1 or 2), 0 to gather
  std::uint16_t inOrder = 0;  // one load whose macropixels are the pixels' (a row halved)
};
static_assert(sizeof(Yuy2Group) == 48, "a group stays 48 bytes");

Yuy2Group MakeYuy2Group(const std::uint32_t* offsets) {
  Yuy2Group g{};
  g.base = offsets[0] & ~3u;
  const std::uint32_t span = (offsets[7] & ~3u) - g.base;
  g.loads = static_cast<std::uint16_t>(span < 32 ? 1 : (span < 64 ? 2 : 0));
  g.inOrder = 1;
  for (int k = 0; k < 8; ++k) {
    g.index[k] = static_cast<std::uint8_t>(((offsets[k] & ~3u) - g.base) >> 2);
    if (g.index[k] != k) g.inOrder = 0;
    // pshufb works within 16-byte halves: the pixel's macropixel sits at
    // dword k % 4 of its half after the permute or gather.
    const std::uint8_t at = static_cast<std::uint8_t>(4 * (k % 4));
    const std::uint8_t luma = static_cast<std::uint8_t>(at + 2 * (offsets[k] & 1u));
    const std::uint8_t yv[4] = {luma, 0x80, static_cast<std::uint8_t>(at + 3), 0x80};
    std::memcpy(g.yv + 4 * k, yv, 4);
  }
  return g;
}

// Rows drawn from precomputed groups: per eight pixels one or two loads, a
// permute, three shuffles and the multiply-adds. A group whose loads would
// pass `avail` bytes from the row start gathers instead.
__attribute__((target("avx2"))) void Yuy2GroupsRowAvx2(const std::uint8_t* row, std::size_t avail,
                                                         const Yuy2Group* groups, const std::uint32_t* offsets,
                                                         std::uint32_t* out, std::size_t count) {
  const __m256i seven = _mm256_set1_epi32(7);
  const __m256i notLow = _mm256_set1_epi32(~3);
  const __m256i uvControl = _mm256_setr_epi8(1, -128, 3, -128, 5, -128, 7, -128, 9, -128, 11, -128, 13, -128, 15, -128,
                                             1, -128, 3, -128, 5, -128, 7, -128, 9, -128, 11, -128, 13, -128, 15, -128);
  const __m256i vToU = _mm256_set1_epi32(0x00020000);
  for (std::size_t i = 0; i < count; i += 8) {
    const Yuy2Group& g = groups[i / 8];
    __m256i m;
    if (g.inOrder != 0 && g.base + 32 <= avail) {
      m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + g.base));
    } else if (g.loads == 1 && g.base + 32 <= avail) {
      const __m256i index = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g.index)));
      m = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + g.base)), index);
    } else if (g.loads == 2 && g.base + 64 <= avail) {
      const __m256i index = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g.index)));
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + g.base));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + g.base + 32));
      // vpermd looks only at the low three bits of each index.
      m = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(a, index), _mm256_permutevar8x32_epi32(b, index),
                             _mm256_cmpgt_epi32(index, seven));
    } else {
      const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + i));
      m = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), _mm256_and_si256(e, notLow), 1);
    }
    const __m256i yvControl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g.yv));
    const __m256i yv = _mm256_shuffle_epi8(m, yvControl);
    const __m256i yu = _mm256_shuffle_epi8(m, _mm256_sub_epi32(yvControl, vToU));
    const __m256i uv = _mm256_shuffle_epi8(m, uvControl);
    const __m256i ququ = _mm256_shuffle_epi8(m, QuquControlAvx2(yvControl));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Yuy2PairsToXrgb8Avx2(yv, yu, uv, ququ));
  }
}

// `Loads` is 1 for macropixels in order, 2 for one permuted load, 3 for
// two permuted loads blended.
template <int Loads>
__attribute__((target("avx2"))) std::size_t Yuy2UniformGroupsAvx2(const std::uint8_t* row, std::size_t avail,
                                                                    const Yuy2Group& g, std::size_t step,
                                                                    std::uint32_t* out, std::size_t count) {
  const __m256i uvControl = _mm256_setr_epi8(1, -128, 3, -128, 5, -128, 7, -128, 9, -128, 11, -128, 13, -128, 15, -128,
                                             1, -128, 3, -128, 5, -128, 7, -128, 9, -128, 11, -128, 13, -128, 15, -128);
  const __m256i yvControl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g.yv));
  const __m256i yuControl = _mm256_sub_epi32(yvControl, _mm256_set1_epi32(0x00020000));
  const __m256i ququControl = QuquControlAvx2(yvControl);
  const __m256i index = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g.index)));
  const __m256i fromB = _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7));
  const std::size_t need = Loads == 3 ? 64 : 32;
  std::size_t base = g.base, i = 0;
  for (; i + 8 <= count && base + need <= avail; i += 8, base += step) {
    __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
    if (Loads == 2) {
      m = _mm256_permutevar8x32_epi32(m, index);
    } else if (Loads == 3) {
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 32));
      m = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(m, index), _mm256_permutevar8x32_epi32(b, index), fromB);
    }
    const __m256i yv = _mm256_shuffle_epi8(m, yvControl);
    const __m256i yu = _mm256_shuffle_epi8(m, yuControl);
    const __m256i uv = _mm256_shuffle_epi8(m, uvControl);
    const __m256i ququ = _mm256_shuffle_epi8(m, ququControl);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Yuy2PairsToXrgb8Avx2(yv, yu, uv, ququ));
  }
  return i;
}

// Groups that differ only in where they start, each a fixed number of bytes
// after the one before (any shrink by a whole factor, and every ratio whose
// pattern repeats every eight columns): the controls stay in registers and
// only the start moves. Stops before a group's loads would pass `avail`;
// returns the pixels done.
__attribute__((target("avx2"))) std::size_t Yuy2UniformGroupsAvx2(const std::uint8_t* row, std::size_t avail,
                                                                    const Yuy2Group& g, std::size_t step,
                                                                    std::uint32_t* out, std::size_t count) {
  if (g.inOrder != 0) return Yuy2UniformGroupsAvx2<1>(row, avail, g, step, out, count);
  if (g.loads == 1) return Yuy2UniformGroupsAvx2<2>(row, avail, g, step, out, count);
  if (g.loads == 2) return Yuy2UniformGroupsAvx2<3>(row, avail, g, step, out, count);
  return 0;
}

// 24-bit rows from shuffle controls worked out once per draw (see
// Bgr24Grouping below). A 16-byte load holds every pixel whose first byte lies
// within 13 bytes of the load's start; the control picks each pixel's three
// bytes and zeroes the X byte. Each function draws whole groups from the
// grid start it is given, stops before a load would pass `avail` bytes from
// the row start, and returns the pixels done; the caller finishes the row.
// Quads: four adjacent pixels from one load at the first (every enlargement
// and one to one; shrinks up to four to three). 16 control bytes a quad.
__attribute__((target("ssse3"))) std::size_t Bgr24QuadsSsse3(const std::uint8_t* row, std::size_t avail,
                                                               const std::uint32_t* offsets,
                                                               const std::uint8_t* controls, std::uint32_t* out,
                                                               std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count && offsets[i] + 16 <= avail; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i]));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(controls + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi8(a, c));
  }
  return i;
}

// Pairs: two pixels from each load at the first of the pair (shrinks up to
// four to one). 8 control bytes a pair.
__attribute__((target("ssse3"))) std::size_t Bgr24PairsSsse3(const std::uint8_t* row, std::size_t avail,
                                                               const std::uint32_t* offsets,
                                                               const std::uint8_t* controls, std::uint32_t* out,
                                                               std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count && offsets[i + 2] + 16 <= avail; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i]));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i + 2]));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(controls + 4 * i));
    const __m128i lo = _mm_shuffle_epi8(a, c);
    const __m128i hi = _mm_shuffle_epi8(b, _mm_srli_si128(c, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi64(lo, hi));
  }
  return i;
}

// The same eight pixels a store: the two 128-bit halves shuffle apart, each
// from its own load.
__attribute__((target("avx2"))) std::size_t Bgr24QuadsAvx2(const std::uint8_t* row, std::size_t avail,
                                                             const std::uint32_t* offsets, const std::uint8_t* controls,
                                                             std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count && offsets[i + 4] + 16 <= avail; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i]));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i + 4]));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(controls + 4 * i));
    const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_shuffle_epi8(v, c));
  }
  return i;
}

__attribute__((target("avx2"))) std::size_t Bgr24PairsAvx2(const std::uint8_t* row, std::size_t avail,
                                                             const std::uint32_t* offsets, const std::uint8_t* controls,
                                                             std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count && offsets[i + 6] + 16 <= avail; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i]));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i + 2]));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i + 4]));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i + 6]));
    // Pairs 0 and 2 in the low halves of the lanes' controls, 1 and 3 in
    // the high halves.
    const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(controls + 4 * i));
    const __m256i lo = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), c, 1), k);
    const __m256i hi = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(b), d, 1),
                                           _mm256_srli_si256(k, 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_unpacklo_epi64(lo, hi));
  }
  return i;
}

// Quads whose columns repeat every few groups of eight, each repetition a
// fixed number of bytes further on (every ratio of small whole numbers, such
// as a picture enlarged by half): where each group loads from within its
// repetition, and where its second quad starts.
struct Bgr24Period {
  std::size_t groups = 0;      // groups of eight columns in one repetition; 0: none
  std::uint32_t bytes = 0;     // from one repetition's first byte to the next one's
  std::uint32_t start[4] = {};  // group g's first byte, after the repetition's
  std::uint32_t high[4] = {};   // group g's second quad, after the group's first byte
};

// Picks of an enlarged row that repeat every few groups of eight columns,
// each repetition a fixed number of converted pixels further on.
struct PickPeriod {
  std::size_t groups = 0;       // groups of eight columns in one repetition; 0: none
  std::uint32_t step = 0;       // converted pixels from one repetition to the next
  std::uint32_t start[4] = {};  // group g's first pick, after the repetition's
  std::uint32_t index[4][8] = {};  // each column's pick, after its group's first
};

// The repeating quads with their controls and load offsets held in
// registers: per group two loads, one shuffle and one store. `base` is the
// byte offset of the first column, the first of group `phase` of a
// repetition; `controls` are the box's first repetition's.
template <std::size_t Groups>
__attribute__((target("avx2"))) std::size_t Bgr24PeriodAvx2(const std::uint8_t* row, std::size_t avail,
                                                              std::size_t base, const Bgr24Period& period,
                                                              std::size_t phase, const std::uint8_t* controls,
                                                              std::uint32_t* out, std::size_t count) {
  // Unrolled, so that the controls and offsets stay in registers.
  __m256i k[Groups];
  std::size_t lo[Groups], hi[Groups];
#pragma GCC unroll 4
  for (std::size_t j = 0; j < Groups; ++j) {
    const std::size_t g = (phase + j) % Groups;
    const std::size_t wrap = phase + j >= Groups ? period.bytes : 0;
    lo[j] = period.start[g] + wrap - period.start[phase];
    hi[j] = lo[j] + period.high[g];
    k[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(controls + 32 * g));
  }
  // Every load of a repetition starts before the next repetition's first byte.
  std::size_t i = 0;
  for (; i + 8 * Groups <= count && base + period.bytes + 16 <= avail; i += 8 * Groups, base += period.bytes) {
    const std::uint8_t* p = row + base;
#pragma GCC unroll 4
    for (std::size_t j = 0; j < Groups; ++j) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + lo[j]));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + hi[j]));
      const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8 * j), _mm256_shuffle_epi8(v, k[j]));
    }
  }
  return i;
}

// Columns one to one: eight pixels from the 24 bytes at the first, with
// one fixed shuffle; no per-column offsets or controls to read.
__attribute__((target("avx2"))) std::size_t Bgr24ContiguousAvx2(const std::uint8_t* row, std::size_t avail,
                                                                  const std::uint32_t* offsets, const std::uint8_t*,
                                                                  std::uint32_t* out, std::size_t count) {
  const __m256i k = _mm256_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128,  //
                                     0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  std::size_t i = 0;
  if (count == 0) return 0;
  const std::size_t base = offsets[0];
  for (; i + 8 <= count && base + 3 * i + 28 <= avail; i += 8) {
    const std::uint8_t* p = row + base + 3 * i;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
    const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_shuffle_epi8(v, k));
  }
  return i;
}

// Columns a fixed 3 or 4 pixels apart (a picture cut to a third or a
// quarter): each 16-byte load holds two shown pixels `Step` bytes apart, and
// one fixed shuffle picks them.
template <unsigned Step>
__attribute__((target("avx2"))) std::size_t Bgr24StepPairsAvx2(const std::uint8_t* row, std::size_t avail,
                                                                 const std::uint32_t* offsets, const std::uint8_t*,
                                                                 std::uint32_t* out, std::size_t count) {
  static_assert(Step + 3 <= 16, "both pixels lie in one load");
  constexpr char s0 = static_cast<char>(Step), s1 = static_cast<char>(Step + 1), s2 = static_cast<char>(Step + 2);
  const __m256i pair = _mm256_setr_epi8(0, 1, 2, -128, s0, s1, s2, -128, -128, -128, -128, -128, -128, -128, -128,
                                        -128, 0, 1, 2, -128, s0, s1, s2, -128, -128, -128, -128, -128, -128, -128,
                                        -128, -128);
  std::size_t i = 0;
  if (count == 0) return 0;
  const std::size_t base = offsets[0];
  for (; i + 8 <= count && base + Step * i + 6 * Step + 16 <= avail; i += 8) {
    const std::uint8_t* p = row + base + Step * i;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * Step));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * Step));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 6 * Step));
    const __m256i lo = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), c, 1), pair);
    const __m256i hi = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(b), d, 1), pair);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_unpacklo_epi64(lo, hi));
  }
  return i;
}

// Every second column (a picture halved): the eight pixels lie in 45 bytes.
// A 32-byte load at the first gives pixels 0, 1 and 2 in its low lane and
// pixel 4 in its high lane; one 13 bytes on gives pixel 3 in its low lane
// and pixels 5, 6 and 7 in its high lane. Each lane lands where it is
// stored, so two in-lane shuffles and an or make the eight.
__attribute__((target("avx2"))) std::size_t Bgr24HalvesAvx2(const std::uint8_t* row, std::size_t avail,
                                                              const std::uint32_t* offsets, const std::uint8_t*,
                                                              std::uint32_t* out, std::size_t count) {
  const __m256i first = _mm256_setr_epi8(0, 1, 2, -128, 6, 7, 8, -128, 12, 13, 14, -128, -128, -128, -128, -128,  //
                                         8, 9, 10, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128,
                                         -128, -128);
  const __m256i second = _mm256_setr_epi8(-128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, 5,
                                          6, 7, -128,  //
                                          -128, -128, -128, -128, 1, 2, 3, -128, 7, 8, 9, -128, 13, 14, 15, -128);
  std::size_t i = 0;
  if (count == 0) return 0;
  const std::size_t base = offsets[0];
  for (; i + 8 <= count && base + 6 * i + 45 <= avail; i += 8) {
    const std::uint8_t* p = row + base + 6 * i;
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 13));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_or_si256(_mm256_shuffle_epi8(a, first), _mm256_shuffle_epi8(b, second)));
  }
  return i;
}

// Every source pixel twice (a picture doubled in width, from an even
// column of the box): eight pixels from the 12 bytes at the first.
__attribute__((target("avx2"))) std::size_t Bgr24DoublesAvx2(const std::uint8_t* row, std::size_t avail,
                                                               const std::uint32_t* offsets, const std::uint8_t*,
                                                               std::uint32_t* out, std::size_t count) {
  const __m256i k = _mm256_setr_epi8(0, 1, 2, -128, 0, 1, 2, -128, 3, 4, 5, -128, 3, 4, 5, -128,  //
                                     6, 7, 8, -128, 6, 7, 8, -128, 9, 10, 11, -128, 9, 10, 11, -128);
  std::size_t i = 0;
  if (count == 0) return 0;
  const std::size_t base = offsets[0];
  for (; i + 8 <= count && base + 3 * (i / 2) + 16 <= avail; i += 8) {
    const __m256i v = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + base + 3 * (i / 2))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_shuffle_epi8(v, k));
  }
  return i;
}

// Steps wider than four pixels: one 4-byte gather per pixel. Offsets must
// fit a signed 32-bit index; the caller checks.
__attribute__((target("avx2"))) std::size_t Bgr24GatherAvx2(const std::uint8_t* row, std::size_t avail,
                                                              const std::uint32_t* offsets, const std::uint8_t*,
                                                              std::uint32_t* out, std::size_t count) {
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  std::size_t i = 0;
  for (; i + 8 <= count && offsets[i + 7] + 4 <= avail; i += 8) {
    const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + i));
    const __m256i v = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), e, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(v, rgb));
  }
  return i;
}
#endif

inline std::uint32_t Load4(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// A row shown twice is copied from the one drawn just before. The string
// move copies rows of a screen-wide surface 15 to 25 % faster than vector
// loads and stores, except where the destination lies less than a cache
// line past a multiple of 4096 bytes from the source: it then slows down
// more than tenfold. Short rows and those distances take vector copies.
inline void CopyPixels(std::uint32_t* out, const std::uint32_t* in, std::size_t count) {
  std::size_t i = 0;
#if defined(__x86_64__)
#if defined(__GNUC__)
  const std::uintptr_t apart = (reinterpret_cast<std::uintptr_t>(out) - reinterpret_cast<std::uintptr_t>(in)) & 4095u;
  if (count >= 256 && (apart == 0 || apart >= 64)) {
    void* to = out;
    const void* from = in;
    std::size_t bytes = count * sizeof(std::uint32_t);
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(bytes) : : "memory");
    return;
  }
#endif
  for (; i + 8 <= count; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), b);
  }
#endif
  for (; i < count; ++i) out[i] = in[i];
}

// The shuffle control of a 24-bit pixel `r` bytes after its load's start:
// its three bytes, then a zero.
inline void PutControl(std::uint8_t* at, std::uint32_t r) {
  at[0] = static_cast<std::uint8_t>(r);
  at[1] = static_cast<std::uint8_t>(r + 1);
  at[2] = static_cast<std::uint8_t>(r + 2);
  at[3] = 0x80;
}

// ---------------------------------------------------------------- row sets

// Columns a fixed one to four pixels apart, and every pixel twice, take rows
// of their own that read no per-column table. Otherwise quads and pairs hold
// columns whose first bytes lie within 13 bytes of their group's first (a
// 16-byte load covers them); wider steps gather.
enum class Bgr24Grouping { None, Ones, Twos, Threes, Fours, Doubles, Quads, Pairs, Gather };

// The box's columns and what one draw works out from them for every row.
struct Columns {
  // Per box column: the byte offset of a 24-bit pixel, or of a YUY2
  // macropixel with the pixel's parity in the low bit.
  std::vector<std::uint32_t> offsets;
  // 24-bit columns before this one may load 4 bytes on the last row in memory.
  std::size_t safeEnd = 0;
  // How the 24-bit shuffle rows take the columns, and per column the 4
  // control bytes that pick its pixel out of its group's load (from the
  // box's left; quads and pairs start on multiples of 4 and 2).
  Bgr24Grouping grouping = Bgr24Grouping::None;
  std::vector<std::uint8_t> controls;
#if defined(__x86_64__)
  Bgr24Period period;  // quads that repeat, where the row set draws them so
#endif
  mutable std::vector<std::uint32_t> scratch;  // one row of YUY2 macropixels
#if defined(__x86_64__)
  std::vector<Yuy2Group> groups;  // YUY2 columns in eights, from the box's left
  // Whether the groups differ only in their start, each `groupStep` bytes
  // after the one before.
  bool uniformGroups = false;
  std::size_t groupStep = 0;
  // Columns that show every source pixel twice: those a multiple of 4 past
  // this one (0 to 3) are the first of a pixel that opens its macropixel.
  std::size_t doublesPhase = 0;
#endif
  // Enlarged YUY2 rows convert each source pixel once, one to one through
  // `span` (the source columns the box shows), into `converted`, and then
  // pick each box column's pixel from there: `picks` holds its index.
  std::unique_ptr<Columns> span;
  std::vector<std::uint32_t> picks;
#if defined(__x86_64__)
  PickPeriod pickPeriod;
#endif
  mutable std::vector<std::uint32_t> converted;
  void (*drawRow)(const Columns& columns, const std::uint8_t* row, std::size_t avail, std::size_t first,
                  std::size_t count, std::size_t wide, std::uint32_t* out) = nullptr;
};

// Draws `count` pixels of one destination row from box column `first`.
// `row` is the source row, `avail` the bytes from it to the end of the frame;
// the first `wide` pixels may be loaded 4 bytes at a time (24-bit only).
using RowFunction = void (*)(const Columns& columns, const std::uint8_t* row, std::size_t avail, std::size_t first,
                             std::size_t count, std::size_t wide, std::uint32_t* out);

void Bgr24Pixels(const std::uint8_t* row, const std::uint32_t* offsets, std::size_t i, std::size_t count,
                 std::size_t wide, std::uint32_t* out) {
  for (; i < wide; ++i) out[i] = Load4(row + offsets[i]) & 0x00FFFFFFu;
  for (; i < count; ++i) {
    const std::uint8_t* p = row + offsets[i];
    out[i] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
             (static_cast<std::uint32_t>(p[2]) << 16);
  }
}

void Bgr24RowC(const Columns& columns, const std::uint8_t* row, std::size_t /*avail*/, std::size_t first,
               std::size_t count, std::size_t wide, std::uint32_t* out) {
  Bgr24Pixels(row, columns.offsets.data() + first, 0, count, wide, out);
}

void Yuy2RowC(const Columns& columns, const std::uint8_t* row, std::size_t /*avail*/, std::size_t first,
              std::size_t count, std::size_t /*wide*/, std::uint32_t* out) {
  const std::uint32_t* offsets = columns.offsets.data() + first;
  std::uint32_t* macro = columns.scratch.data();
  for (std::size_t i = 0; i < count; ++i) macro[i] = Load4(row + (offsets[i] & ~3u));
  Yuy2ConvertPlain(macro, offsets, out, count);
}

#if defined(__x86_64__)
using GroupKernel = std::size_t (*)(const std::uint8_t* row, std::size_t avail, const std::uint32_t* offsets,
                                    const std::uint8_t* controls, std::uint32_t* out, std::size_t count);

// The rows of fixed steps, where a row set has them.
using PeriodKernel = std::size_t (*)(const std::uint8_t* row, std::size_t avail, std::size_t base,
                                     const Bgr24Period& period, std::size_t phase, const std::uint8_t* controls,
                                     std::uint32_t* out, std::size_t count);
struct FixedStepKernels {
  GroupKernel ones, twos, threes, fours, doubles;
  PeriodKernel periods[4];  // quads repeating every 1 to 4 groups
};

// A piece of a clipped box may start inside a group: its first pixels go
// one at a time up to the grid, and whatever the kernel leaves at the end
// (a part group, loads that would pass the frame) likewise.
template <const FixedStepKernels* Fixed, GroupKernel Quads, GroupKernel Pairs, GroupKernel Gather>
void Bgr24RowGrouped(const Columns& columns, const std::uint8_t* row, std::size_t avail, std::size_t first,
                     std::size_t count, std::size_t wide, std::uint32_t* out) {
  const std::uint32_t* offsets = columns.offsets.data() + first;
  GroupKernel kernel = nullptr;
  std::size_t unit = 1;
  switch (columns.grouping) {
    case Bgr24Grouping::Ones:
      kernel = Fixed->ones;
      break;
    case Bgr24Grouping::Twos:
      kernel = Fixed->twos;
      break;
    case Bgr24Grouping::Threes:
      kernel = Fixed->threes;
      break;
    case Bgr24Grouping::Fours:
      kernel = Fixed->fours;
      break;
    case Bgr24Grouping::Doubles:
      kernel = Fixed->doubles;
      unit = 2;
      break;
    case Bgr24Grouping::Quads:
      kernel = Quads;
      unit = 4;
      break;
    case Bgr24Grouping::Pairs:
      kernel = Pairs;
      unit = 2;
      break;
    case Bgr24Grouping::Gather:
      kernel = Gather;
      break;
    case Bgr24Grouping::None:
      break;
  }
  std::size_t done = 0;
  const Bgr24Period& period = columns.period;
  if (kernel == Quads && period.groups > 0 && Fixed->periods[period.groups - 1] != nullptr) {
    // From the first whole group on, repetitions at a time.
    done = std::min(count, (8 - first % 8) % 8);
    Bgr24Pixels(row, offsets, 0, done, std::min(done, wide), out);
    if (done < count) {
      done += Fixed->periods[period.groups - 1](row, avail, offsets[done], period, (first + done) / 8 % period.groups,
                                                columns.controls.data(), out + done, count - done);
    }
  } else if (kernel != nullptr) {
    done = std::min(count, (unit - first % unit) % unit);
    if (done > 0) Bgr24Pixels(row, offsets, 0, done, std::min(done, wide), out);
  }
  if (kernel != nullptr) {
    const std::uint8_t* controls = columns.controls.empty() ? nullptr : columns.controls.data() + 4 * (first + done);
    done += kernel(row, avail, offsets + done, controls, out + done, count - done);
  }
  if (done < count) Bgr24Pixels(row, offsets, done, count, wide, out);
}

constexpr FixedStepKernels kNoFixedSteps{nullptr, nullptr, nullptr, nullptr, nullptr, {}};
constexpr FixedStepKernels kFixedStepsAvx2{
    Bgr24ContiguousAvx2,
    Bgr24HalvesAvx2,
    Bgr24StepPairsAvx2<9>,
    Bgr24StepPairsAvx2<12>,
    Bgr24DoublesAvx2,
    {Bgr24PeriodAvx2<1>, Bgr24PeriodAvx2<2>, Bgr24PeriodAvx2<3>, Bgr24PeriodAvx2<4>}};
constexpr RowFunction Bgr24RowSsse3 = Bgr24RowGrouped<&kNoFixedSteps, Bgr24QuadsSsse3, Bgr24PairsSsse3, nullptr>;
constexpr RowFunction Bgr24RowAvx2 =
    Bgr24RowGrouped<&kFixedStepsAvx2, Bgr24QuadsAvx2, Bgr24PairsAvx2, Bgr24GatherAvx2>;

__attribute__((target("avx2"))) void Yuy2RowAvx2(const Columns& columns, const std::uint8_t* row, std::size_t avail,
                                                   std::size_t first, std::size_t count, std::size_t /*wide*/,
                                                   std::uint32_t* out) {
  const std::uint32_t* offsets = columns.offsets.data() + first;
  // Pieces of a clipped box that start off the groups' grid take the
  // slower row below.
  if (first % 8 == 0 && first / 8 < columns.groups.size()) {
    std::size_t done = std::min(count / 8, columns.groups.size() - first / 8) * 8;
    if (columns.uniformGroups) {
      const std::size_t uniform =
          Yuy2UniformGroupsAvx2(row, avail, columns.groups[first / 8], columns.groupStep, out, done);
      offsets += uniform;
      out += uniform;
      count -= uniform;
      done -= uniform;
      first += uniform;
    }
    Yuy2GroupsRowAvx2(row, avail, columns.groups.data() + first / 8, offsets, out, done);
    offsets += done;
    out += done;
    count -= done;
  }
  const std::size_t done = Yuy2ToXrgbRowAvx2(row, avail, offsets, out, count);
  offsets += done;
  out += done;
  count -= done;
  std::uint32_t* macro = columns.scratch.data();
  for (std::size_t i = 0; i < count; ++i) macro[i] = Load4(row + (offsets[i] & ~3u));
  Yuy2ConvertRowAvx2(macro, offsets, out, count);
}

// One channel of both pixels of eight macropixels, as 16-bit words in pixel
// order: the high word of each 32-bit sum is the sum shifted right by 16
// (every sum here lies far inside 24 bits either side of zero), so the even
// pixel's is shifted down and the odd pixel's is taken where it stands.
__attribute__((target("avx2"))) inline __m256i Yuy2PairChannelAvx2(__m256i l0, __m256i l1, __m256i c) {
  return _mm256_blend_epi16(_mm256_srli_epi32(_mm256_add_epi32(l0, c), 16), _mm256_add_epi32(l1, c), 0xAA);
}

// Sixteen pixels from one 32-byte load of eight macropixels, in pixel
// order, 0 to 7 in `first` and 8 to 15 in `second`: the macropixels' chroma
// terms are worked out once for both their pixels, in full 32-bit products,
// so the sums are the plain formula's.
__attribute__((target("avx2"))) inline void Yuy2SixteenAvx2(__m256i m, __m256i& first, __m256i& second) {
  const __m256i byteMask = _mm256_set1_epi32(0xFF);
  const __m256i lumaMask = _mm256_set1_epi32(0x00FF00FF);
  const __m256i highWord = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
  const __m256i y0Lo = _mm256_set1_epi32(Pair(kY - 65536, 0));
  const __m256i y1Lo = _mm256_set1_epi32(Pair(0, kY - 65536));
  const __m256i lumas = _mm256_and_si256(m, lumaMask);  // y0 | y1 << 16
  const __m256i u = _mm256_and_si256(_mm256_srli_epi32(m, 8), byteMask);
  const __m256i v = _mm256_srli_epi32(m, 24);
  // y x kY as y x 65536 + y x (kY - 65536): a multiply-add with a zero
  // for the other luma is one exact product.
  const __m256i l0 = _mm256_add_epi32(_mm256_slli_epi32(lumas, 16), _mm256_madd_epi16(lumas, y0Lo));
  const __m256i l1 = _mm256_add_epi32(_mm256_and_si256(lumas, highWord), _mm256_madd_epi16(lumas, y1Lo));
  const __m256i cr = _mm256_add_epi32(_mm256_mullo_epi32(v, _mm256_set1_epi32(kRV)), _mm256_set1_epi32(kDR));
  const __m256i cg = _mm256_sub_epi32(
      _mm256_sub_epi32(_mm256_set1_epi32(kDG), _mm256_mullo_epi32(u, _mm256_set1_epi32(kGU))),
      _mm256_mullo_epi32(v, _mm256_set1_epi32(kGV)));
  const __m256i cb = _mm256_add_epi32(_mm256_mullo_epi32(u, _mm256_set1_epi32(kBU)), _mm256_set1_epi32(kDB));
  // Per half: B and G of its eight pixels, and R with zeros; the packs
  // clamp to 0..255.
  const __m256i bg = _mm256_packus_epi16(Yuy2PairChannelAvx2(l0, l1, cb), Yuy2PairChannelAvx2(l0, l1, cg));
  const __m256i r0 = _mm256_packus_epi16(Yuy2PairChannelAvx2(l0, l1, cr), _mm256_setzero_si256());
  const __m256i br = _mm256_unpacklo_epi8(bg, r0);  // B R pairs
  const __m256i g0 = _mm256_unpackhi_epi8(bg, r0);  // G 0 pairs
  const __m256i lo = _mm256_unpacklo_epi8(br, g0);  // pixels 0-3 of each half
  const __m256i hi = _mm256_unpackhi_epi8(br, g0);  // pixels 4-7
  first = _mm256_permute2x128_si256(lo, hi, 0x20);
  second = _mm256_permute2x128_si256(lo, hi, 0x31);
}

// Rows shown one to one, sixteen pixels from each 32-byte load. Stops
// before a load would pass `avail` bytes from `p`; returns the pixels done.
__attribute__((target("avx2"))) std::size_t Yuy2ContiguousAvx2(const std::uint8_t* p, std::size_t avail,
                                                                 std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
  for (; i + 16 <= count && 2 * i + 32 <= avail; i += 16) {
    __m256i first, second;
    Yuy2SixteenAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2 * i)), first, second);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), second);
  }
  return i;
}

// Rows doubled in width, from the first of the two columns that show a
// pixel opening its macropixel: sixteen pixels from each 32-byte load, each
// stored twice straight from the registers (converting the row first and
// picking from it measured 18 % slower). Stops before a load would pass
// `avail` bytes from `p`; returns the columns done.
__attribute__((target("avx2"))) std::size_t Yuy2DoublesAvx2(const std::uint8_t* p, std::size_t avail,
                                                              std::uint32_t* out, std::size_t count) {
  const __m256i low = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
  const __m256i high = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
  std::size_t i = 0;
  // Each column shows half a source pixel: one byte of the row.
  for (; i + 32 <= count && i + 32 <= avail; i += 32) {
    __m256i first, second;
    Yuy2SixteenAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)), first, second);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(first, low));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), _mm256_permutevar8x32_epi32(first, high));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), _mm256_permutevar8x32_epi32(second, low));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 24), _mm256_permutevar8x32_epi32(second, high));
  }
  return i;
}

// A row drawn by a kernel that runs from a macropixel's first byte: the
// first `lone` columns go one at a time, the kernel takes what it can from
// the next column's macropixel on, and what is left goes as the general
// row does it.
using Yuy2RunKernel = std::size_t (*)(const std::uint8_t* p, std::size_t avail, std::uint32_t* out,
                                      std::size_t count);
template <Yuy2RunKernel Kernel>
__attribute__((target("avx2"))) void Yuy2RunRowAvx2(const Columns& columns, const std::uint8_t* row,
                                                      std::size_t avail, const std::uint32_t* offsets,
                                                      std::size_t lone, std::size_t count, std::uint32_t* out) {
  std::uint32_t* macro = columns.scratch.data();
  std::size_t i = std::min(count, lone);
  for (std::size_t k = 0; k < i; ++k) macro[k] = Load4(row + (offsets[k] & ~3u));
  Yuy2ConvertRowAvx2(macro, offsets, out, i);
  if (i < count) {
    const std::size_t at = offsets[i] & ~3u;
    i += Kernel(row + at, avail - at, out + i, count - i);
  }
  i += Yuy2ToXrgbRowAvx2(row, avail, offsets + i, out + i, count - i);
  for (std::size_t k = i; k < count; ++k) macro[k - i] = Load4(row + (offsets[k] & ~3u));
  Yuy2ConvertRowAvx2(macro, offsets + i, out + i, count - i);
}

// Columns one to one: an odd first column goes alone, the rest sixteen at
// a time.
__attribute__((target("avx2"))) void Yuy2ContiguousRowAvx2(const Columns& columns, const std::uint8_t* row,
                                                             std::size_t avail, std::size_t first, std::size_t count,
                                                             std::size_t /*wide*/, std::uint32_t* out) {
  const std::uint32_t* offsets = columns.offsets.data() + first;
  const std::size_t lone = count > 0 && (offsets[0] & 1u) != 0 ? 1 : 0;
  Yuy2RunRowAvx2<Yuy2ContiguousAvx2>(columns, row, avail, offsets, lone, count, out);
}

// Columns that show every source pixel twice: the columns before the
// first that opens a macropixel's pair go alone, the rest thirty-two at a
// time.
__attribute__((target("avx2"))) void Yuy2DoublesRowAvx2(const Columns& columns, const std::uint8_t* row,
                                                          std::size_t avail, std::size_t first, std::size_t count,
                                                          std::size_t /*wide*/, std::uint32_t* out) {
  const std::size_t lone = (columns.doublesPhase + 4 - first % 4) % 4;
  Yuy2RunRowAvx2<Yuy2DoublesAvx2>(columns, row, avail, columns.offsets.data() + first, lone, count, out);
}

// Eight picks at a time from one load and a permute: in an enlarged row
// neighbouring columns show the same or the next source pixel, so eight of
// them lie within eight converted pixels. `converted` has eight pixels to
// spare past the span.
__attribute__((target("avx2"))) void PickRowAvx2(const std::uint32_t* converted, const std::uint32_t* picks,
                                                   std::uint32_t* out, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks + i));
    const std::uint32_t base = picks[i];
    const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(converted + base));
    const __m256i v = _mm256_permutevar8x32_epi32(from, _mm256_sub_epi32(p, _mm256_set1_epi32(static_cast<int>(base))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
  }
  for (; i < count; ++i) out[i] = converted[picks[i]];
}

// Repeating picks with the permutes and offsets in registers: per group one
// load, one permute and one store. `picks` starts at the first column of
// group `phase` of a repetition.
template <std::size_t Groups>
__attribute__((target("avx2"))) std::size_t PickPeriodAvx2(const std::uint32_t* converted,
                                                             const std::uint32_t* picks, const PickPeriod& period,
                                                             std::size_t phase, std::uint32_t* out,
                                                             std::size_t count) {
  __m256i index[Groups];
  std::size_t at[Groups];
#pragma GCC unroll 4
  for (std::size_t j = 0; j < Groups; ++j) {
    const std::size_t g = (phase + j) % Groups;
    const std::size_t wrap = phase + j >= Groups ? period.step : 0;
    at[j] = period.start[g] + wrap - period.start[phase];
    index[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(period.index[g]));
  }
  std::size_t i = 0;
  const std::uint32_t* from = converted + picks[0];
  for (; i + 8 * Groups <= count; i += 8 * Groups, from += period.step) {
#pragma GCC unroll 4
    for (std::size_t j = 0; j < Groups; ++j) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + at[j]));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8 * j), _mm256_permutevar8x32_epi32(v, index[j]));
    }
  }
  return i;
}

using PickPeriodKernel = std::size_t (*)(const std::uint32_t* converted, const std::uint32_t* picks,
                                         const PickPeriod& period, std::size_t phase, std::uint32_t* out,
                                         std::size_t count);
constexpr PickPeriodKernel kPickPeriods[4] = {PickPeriodAvx2<1>, PickPeriodAvx2<2>, PickPeriodAvx2<3>,
                                              PickPeriodAvx2<4>};

__attribute__((target("avx2"))) void Yuy2SpanRowAvx2(const Columns& columns, const std::uint8_t* row,
                                                       std::size_t avail, std::size_t first, std::size_t count,
                                                       std::size_t wide, std::uint32_t* out) {
  const Columns& span = *columns.span;
  // Only the source pixels this piece shows, from the groups' grid.
  const std::size_t from = columns.picks[first] / 8 * 8;
  const std::size_t to = columns.picks[first + count - 1] + 1;
  span.drawRow(span, row, avail, from, to - from, wide, columns.converted.data() + from);
  const std::uint32_t* converted = columns.converted.data();
  const std::uint32_t* picks = columns.picks.data() + first;
  const PickPeriod& period = columns.pickPeriod;
  if (period.groups > 0) {
    // From the first whole group on, repetitions at a time.
    std::size_t done = std::min(count, (8 - first % 8) % 8);
    for (std::size_t i = 0; i < done; ++i) out[i] = converted[picks[i]];
    if (done < count) {
      done += kPickPeriods[period.groups - 1](converted, picks + done, period, (first + done) / 8 % period.groups,
                                              out + done, count - done);
    }
    picks += done;
    out += done;
    count -= done;
  }
  PickRowAvx2(converted, picks, out, count);
}
#endif

struct RowSet {
  const char* name;
  unsigned needs;  // every CpuFeature bit its rows use
  RowFunction bgr24;
  RowFunction yuy2;
  // The 24-bit row reads Columns::controls; it gathers where steps are
  // wide, and then its offsets must fit a signed 32-bit index; it has rows
  // for columns a fixed one to four pixels apart and for every pixel twice.
  bool bgr24Groups;
  bool bgr24Gathers;
  bool bgr24FixedSteps;
  // The YUY2 row reads Columns::groups, and its offsets must fit a signed
  // 32-bit index.
  bool yuy2Groups;
};

// Best first. The plain C rows come last: they run anywhere, and every
// other set must give their bits.
constexpr RowSet kRowSets[] = {
#if defined(__x86_64__)
    {"AVX2", kCpuAvx2 | kCpuSsse3, Bgr24RowAvx2, Yuy2RowAvx2, true, true, true, true},
    {"SSSE3", kCpuSsse3, Bgr24RowSsse3, Yuy2RowC, true, false, false, false},
#endif
    {"C", 0, Bgr24RowC, Yuy2RowC, false, false, false, false},
};
constexpr const RowSet& kPlainRows = kRowSets[sizeof kRowSets / sizeof kRowSets[0] - 1];

const RowSet& SelectRows(unsigned features) {
  for (const RowSet& set : kRowSets)
    if ((set.needs & ~features) == 0) return set;
  return kPlainRows;
}

unsigned DetectFeatures() {
  unsigned features = 0;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("ssse3")) features |= kCpuSsse3;
  if (__builtin_cpu_supports("avx2")) features |= kCpuAvx2;
#endif
  return features;
}

unsigned Detected() {
  static const unsigned features = DetectFeatures();
  return features;
}

// Read once per draw; written only by the test switch.
std::atomic<const RowSet*>& ActiveRows() {
  static std::atomic<const RowSet*> rows{&SelectRows(Detected())};
  return rows;
}

// ---------------------------------------------------------------- the stretcher

// Centre sampling: destination index i of n shows source index
// first + (2i + 1) * count / (2n). Built incrementally without division.
template <typename Emit>
void CentreMap(int first, int count, int n, int from, int to, Emit emit) {
  const long long den = 2LL * n;
  // Offsets into a huge, mostly clipped destination times a wide source can
  // pass 63 bits; only this first product needs the headroom.
  const __int128 num0 = static_cast<__int128>(2LL * from + 1) * count;
  long long q = static_cast<long long>(num0 / den);
  long long r = static_cast<long long>(num0 % den);
  const long long stepQ = (2LL * count) / den;
  const long long stepR = (2LL * count) % den;
  for (int i = from; i < to; ++i) {
    emit(i, static_cast<int>(first + q));
    q += stepQ;
    r += stepR;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
}

#if defined(__x86_64__)
// The fewest groups of eight (one to four) after which `v` repeats, each
// repetition the same amount further on, seen over two repetitions at
// least; 0 when there are none.
std::size_t RepeatingGroups(const std::vector<std::uint32_t>& v) {
  const std::size_t n = v.size();
  for (std::size_t groups = 1; groups <= 4; ++groups) {
    const std::size_t columnsPer = 8 * groups;
    if (n < 2 * columnsPer) return 0;
    const std::uint32_t step = v[columnsPer] - v[0];
    bool repeats = true;
    for (std::size_t i = columnsPer; i < n && repeats; ++i) repeats = v[i] - v[i - columnsPer] == step;
    if (repeats) return groups;
  }
  return 0;
}
#endif

// Fixed steps of one to four pixels, and every pixel twice, where the row
// set has rows for them; else quads when every group of four fits one load,
// else pairs when every pair does, else a gather where the row set has one.
void GroupBgr24Columns(Columns& columns, bool canGather, bool fixedSteps) {
  const std::vector<std::uint32_t>& offsets = columns.offsets;
  const std::size_t n = offsets.size();
  std::uint32_t quadSpan = 0, pairSpan = 0;
  // Per step of 1 to 4 pixels: whether every column is that step from the
  // one before; and whether the columns show each pixel twice from the first.
  bool steps[5] = {false, n > 0, n > 0, n > 0, n > 0};
  bool doubles = n > 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < n / 4 * 4) quadSpan = std::max(quadSpan, offsets[i] - offsets[i & ~std::size_t{3}]);
    if (i < n / 2 * 2) pairSpan = std::max(pairSpan, offsets[i] - offsets[i & ~std::size_t{1}]);
    for (std::size_t k = 1; k <= 4; ++k) steps[k] = steps[k] && offsets[i] - offsets[0] == 3 * k * i;
    doubles = doubles && offsets[i] - offsets[0] == 3 * (i / 2);
  }
  if (fixedSteps) {
    const Bgr24Grouping fixed[5] = {Bgr24Grouping::None, Bgr24Grouping::Ones, Bgr24Grouping::Twos,
                                    Bgr24Grouping::Threes, Bgr24Grouping::Fours};
    for (std::size_t k = 1; k <= 4; ++k) {
      if (steps[k]) {
        columns.grouping = fixed[k];
        return;
      }
    }
    if (doubles) {
      columns.grouping = Bgr24Grouping::Doubles;
      return;
    }
  }
  std::size_t unit = 0;
  if (quadSpan <= 13) {
    columns.grouping = Bgr24Grouping::Quads;
    unit = 4;
  } else if (pairSpan <= 13) {
    columns.grouping = Bgr24Grouping::Pairs;
    unit = 2;
  } else if (canGather && offsets.back() <= static_cast<std::uint32_t>(std::numeric_limits<int>::max() - 4)) {
    columns.grouping = Bgr24Grouping::Gather;
    return;
  } else {
    return;
  }
  columns.controls.resize(4 * n);
  for (std::size_t i = 0; i < n; ++i) PutControl(&columns.controls[4 * i], offsets[i] - offsets[i - i % unit]);
#if defined(__x86_64__)
  // Quads that repeat every one to four groups.
  if (!fixedSteps || columns.grouping != Bgr24Grouping::Quads) return;
  const std::size_t groups = RepeatingGroups(offsets);
  if (groups == 0) return;
  Bgr24Period& period = columns.period;
  period.groups = groups;
  period.bytes = offsets[8 * groups] - offsets[0];
  for (std::size_t g = 0; g < groups; ++g) {
    period.start[g] = offsets[8 * g] - offsets[0];
    period.high[g] = offsets[8 * g + 4] - offsets[8 * g];
  }
#endif
}

void PlanColumns(Columns& columns, const FrameLayout& layout, const RECT& src, const RECT& dst, const RECT& box,
                 const RowSet& rows);

#if defined(__x86_64__)
// Whether the box's columns show every source pixel twice, from its first
// column on (which may be the second of its pair); if so, where the pairs
// of pixels that open a macropixel start.
bool PlanYuy2Doubles(Columns& columns) {
  const std::vector<std::uint32_t>& offsets = columns.offsets;
  const std::size_t n = offsets.size();
  if (n < 2) return false;
  auto pixel = [&](std::size_t i) { return ((offsets[i] >> 2) << 1) | (offsets[i] & 1u); };
  const std::uint32_t base = pixel(0);
  const std::size_t second = pixel(1) != base ? 1 : 0;  // the first column is its pixel's second
  for (std::size_t i = 0; i < n; ++i)
    if (pixel(i) != base + (i + second) / 2) return false;
  // Column i shows pixel base + (i + second) / 2; it opens a macropixel's
  // pair when i + second is 0 (base even) or 2 (base odd) modulo 4.
  columns.doublesPhase = ((base % 2 == 0 ? 0 : 2) + 4 - second) % 4;
  return true;
}
#endif

#if defined(__x86_64__)
// Converting a pixel costs several times what picking one does, so a row
// that shows each source pixel more than about once and a quarter converts
// them one to one first.
void PlanYuy2Span(Columns& columns, const FrameLayout& layout, const RECT& src, const RECT& dst, const RECT& box,
                  const RowSet& rows) {
  const std::size_t n = columns.offsets.size();
  const int srcW = src.right - src.left;
  const int dstW = dst.right - dst.left;
  if (n < 8 || srcW >= dstW) return;  // the picks rely on enlarging
  int firstColumn = 0, lastColumn = 0;
  CentreMap(src.left, srcW, dstW, box.left - dst.left, box.left - dst.left + 1, [&](int, int sx) { firstColumn = sx; });
  CentreMap(src.left, srcW, dstW, box.right - dst.left - 1, box.right - dst.left, [&](int, int sx) { lastColumn = sx; });
  const std::size_t shown = static_cast<std::size_t>(lastColumn - firstColumn + 1);
  if (5 * shown > 4 * n) return;
  auto span = std::make_unique<Columns>();
  const RECT spanSrc{firstColumn, src.top, lastColumn + 1, src.bottom};
  const RECT spanDst{0, 0, static_cast<LONG>(shown), 1};
  PlanColumns(*span, layout, spanSrc, spanDst, spanDst, rows);
  columns.picks.resize(n);
  CentreMap(src.left, srcW, dstW, box.left - dst.left, box.right - dst.left, [&](int i, int sx) {
    columns.picks[static_cast<std::size_t>(i - (box.left - dst.left))] = static_cast<std::uint32_t>(sx - firstColumn);
  });
  columns.converted.assign(shown + 8, 0);
  columns.span = std::move(span);
  columns.drawRow = Yuy2SpanRowAvx2;
  // Picks that repeat every one to four groups, each group's within the
  // eight pixels a permute reaches from its first.
  const std::vector<std::uint32_t>& picks = columns.picks;
  const std::size_t groups = RepeatingGroups(picks);
  if (groups == 0) return;
  for (std::size_t i = 0; i < 8 * groups; ++i)
    if (picks[i] - picks[i & ~std::size_t{7}] >= 8) return;
  PickPeriod& period = columns.pickPeriod;
  period.groups = groups;
  period.step = picks[8 * groups] - picks[0];
  for (std::size_t g = 0; g < groups; ++g) {
    period.start[g] = picks[8 * g] - picks[0];
    for (std::size_t k = 0; k < 8; ++k) period.index[g][k] = picks[8 * g + k] - picks[8 * g];
  }
}
#endif

// Everything a draw works out from the box's columns, for the row set
// `rows`.
void PlanColumns(Columns& columns, const FrameLayout& layout, const RECT& src, const RECT& dst, const RECT& box,
                 const RowSet& rows) {
  const int srcW = src.right - src.left;
  const int dstW = dst.right - dst.left;
  std::vector<std::uint32_t>& offsets = columns.offsets;
  offsets.resize(static_cast<std::size_t>(box.right - box.left));
  if (layout.format == FrameFormat::Bgr24) {
    columns.drawRow = rows.bgr24;
    CentreMap(src.left, srcW, dstW, box.left - dst.left, box.right - dst.left, [&](int i, int sx) {
      offsets[static_cast<std::size_t>(i - (box.left - dst.left))] = static_cast<std::uint32_t>(sx) * 3u;
    });
    if (rows.bgr24Groups) GroupBgr24Columns(columns, rows.bgr24Gathers, rows.bgr24FixedSteps);
    // The last pixel of a row may end less than 4 bytes before the end
    // of the frame; those columns load 3 bytes on the final row in memory.
    columns.safeEnd = offsets.size();
    while (columns.safeEnd > 0 && offsets[columns.safeEnd - 1] + 4 > layout.stride) --columns.safeEnd;
    return;
  }
  CentreMap(src.left, srcW, dstW, box.left - dst.left, box.right - dst.left, [&](int i, int sx) {
    offsets[static_cast<std::size_t>(i - (box.left - dst.left))] =
        (static_cast<std::uint32_t>(sx >> 1) << 2) | static_cast<std::uint32_t>(sx & 1);
  });
  columns.safeEnd = offsets.size();
  columns.scratch.resize(offsets.size());
  const bool fitsIndex = layout.stride <= static_cast<std::size_t>(std::numeric_limits<int>::max());
  columns.drawRow = rows.yuy2Groups && !fitsIndex ? kPlainRows.yuy2 : rows.yuy2;
#if defined(__x86_64__)
  if (rows.yuy2Groups && fitsIndex) {
    columns.groups.resize(offsets.size() / 8);
    for (std::size_t g = 0; g < columns.groups.size(); ++g) columns.groups[g] = MakeYuy2Group(offsets.data() + 8 * g);
    const std::vector<Yuy2Group>& groups = columns.groups;
    columns.uniformGroups = groups.size() >= 2 && groups[0].loads != 0 && groups[1].base > groups[0].base;
    if (columns.uniformGroups) columns.groupStep = groups[1].base - groups[0].base;
    for (std::size_t g = 1; g < groups.size() && columns.uniformGroups; ++g) {
      columns.uniformGroups = groups[g].base - groups[g - 1].base == columns.groupStep &&
                              std::memcmp(groups[g].yv, groups[0].yv, sizeof groups[0].yv) == 0 &&
                              std::memcmp(groups[g].index, groups[0].index, sizeof groups[0].index) == 0 &&
                              groups[g].loads == groups[0].loads && groups[g].inOrder == groups[0].inOrder;
    }
    // One to one (a view at the frame's size, and the span of an
    // enlargement): every macropixel's pixels side by side.
    if (srcW == dstW) {
      columns.drawRow = Yuy2ContiguousRowAvx2;
    } else if (srcW < dstW && PlanYuy2Doubles(columns)) {
      columns.drawRow = Yuy2DoublesRowAvx2;
    } else {
      PlanYuy2Span(columns, layout, src, dst, box, rows);
    }
  }
#endif
}

class Stretcher {
 public:
  Stretcher(const FrameLayout& layout, const std::uint8_t* bits, const RECT& src, const RECT& dst, const RECT& box,
            const Columns& columns)
      : layout_(layout), bits_(bits), box_(box), columns_(columns) {
    const int srcH = src.bottom - src.top;
    const int dstH = dst.bottom - dst.top;
    rows_.resize(static_cast<std::size_t>(box.bottom - box.top));
    CentreMap(src.top, srcH, dstH, box.top - dst.top, box.bottom - dst.top, [&](int i, int sy) {
      rows_[static_cast<std::size_t>(i - (box.top - dst.top))] = sy;
    });
  }

  // Draws the part `piece` of the box (surface coordinates).
  void Draw(Surface& surface, const RECT& piece) const {
    const std::size_t first = static_cast<std::size_t>(piece.left - box_.left);
    const std::size_t count = static_cast<std::size_t>(piece.right - piece.left);
    if (count == 0) return;
    // The span of source bytes one destination row reads.
    const std::vector<std::uint32_t>& offsets = columns_.offsets;
    const std::size_t spanBegin = offsets[first] & ~3u;
    const std::size_t spanEnd = std::min<std::size_t>(layout_.stride, (offsets[first + count - 1] & ~3u) + 4);
    const std::size_t prefetchEnd = std::min(spanEnd, spanBegin + 128);
    // Rows go in the order they lie in memory, bottom-up frames from the
    // piece's last row: the hardware prefetcher runs on from a row into the
    // memory after it, which is then where the next row drawn lies
    // (measured: 1280 x 720 drawn one to one 15 % faster, 640 x 480 enlarged
    // one and a half times 12 % faster, halvings unchanged).
    const int step = layout_.bottomUp ? -1 : 1;
    const int begin = layout_.bottomUp ? piece.bottom - 1 : piece.top;
    const int end = layout_.bottomUp ? piece.top - 1 : piece.bottom;
    for (int y = begin; y != end; y += step) {
      const int sy = rows_[static_cast<std::size_t>(y - box_.top)];
      // An enlarged picture shows source rows more than once: the row
      // drawn just before is the same pixels.
      if (y != begin && sy == rows_[static_cast<std::size_t>(y - step - box_.top)]) {
        CopyPixels(surface.Row(y) + piece.left, surface.Row(y - step) + piece.left, count);
        continue;
      }
      const int memoryRow = layout_.bottomUp ? layout_.height - 1 - sy : sy;
      const std::uint8_t* row = bits_ + layout_.stride * static_cast<std::size_t>(memoryRow);
      // Skipping source rows makes the hardware prefetcher start over at
      // each row; asking for the first lines of the next row now gets it
      // going before the row is read. Asking for the whole row measured
      // slower: the requests queue up behind each other. Neighbouring rows
      // it follows by itself.
      if (y + step != end) {
        const int nextSy = rows_[static_cast<std::size_t>(y + step - box_.top)];
        const int nextRow = layout_.bottomUp ? layout_.height - 1 - nextSy : nextSy;
        if (nextRow != memoryRow && nextRow != memoryRow - 1 && nextRow != memoryRow + 1) {
          const std::uint8_t* next = bits_ + layout_.stride * static_cast<std::size_t>(nextRow);
          for (std::size_t b = spanBegin; b < prefetchEnd; b += 64) __builtin_prefetch(next + b);
        }
      }
      std::uint32_t* out = surface.Row(y) + piece.left;
      // Vector loads may run past a row into the next one, never past the
      // frame.
      const std::size_t avail = layout_.imageSize - layout_.stride * static_cast<std::size_t>(memoryRow);
      const bool lastInMemory = memoryRow == layout_.height - 1;
      columns_.drawRow(columns_, row, avail, first, count, lastInMemory ? SafeCount(first, count) : count, out);
    }
  }

 private:
  std::size_t SafeCount(std::size_t first, std::size_t count) const {
    if (columns_.safeEnd <= first) return 0;
    return std::min(count, columns_.safeEnd - first);
  }

  const FrameLayout& layout_;
  const std::uint8_t* bits_;
  RECT box_;
  const Columns& columns_;
  std::vector<int> rows_;  // per box row, the source row it shows
};

bool ValidRects(const FrameLayout& layout, const void* bits, const RECT& src, const RECT& dst) {
  if (layout.format == FrameFormat::Invalid || !bits) return false;
  if (src.left < 0 || src.top < 0 || src.right > layout.width || src.bottom > layout.height) return false;
  if (src.right <= src.left || src.bottom <= src.top) return false;
  return dst.right > dst.left && dst.bottom > dst.top;
}

}  // namespace

// ---------------------------------------------------------------- entry points

// A plan is the columns of one box for one row set; rows are worked out
// per draw, so bands of one view share a plan.
struct StretchCache::Plan {
  FrameFormat format = FrameFormat::Invalid;
  std::size_t stride = 0;
  LONG srcLeft = 0, srcRight = 0, dstLeft = 0, dstRight = 0, boxLeft = 0, boxRight = 0;
  const RowSet* rows = nullptr;
  Columns columns;

  bool Fits(const FrameLayout& layout, const RECT& src, const RECT& dst, const RECT& box, const RowSet* set) const {
    return format == layout.format && stride == layout.stride && srcLeft == src.left && srcRight == src.right &&
           dstLeft == dst.left && dstRight == dst.right && boxLeft == box.left && boxRight == box.right && rows == set;
  }
};

StretchCache::StretchCache() = default;
StretchCache::~StretchCache() = default;

namespace {

// Draws `box` (surface coordinates, inside the surface and `dst`) piece by
// piece, with the columns from `cache` when it holds this box's.
template <typename ForEachPiece>
void StretchBox(const FrameLayout& layout, const void* bits, const RECT& src, Surface& surface, const RECT& dst,
                const RECT& box, StretchCache* cache, ForEachPiece forEachPiece) {
  const RowSet* rows = ActiveRows().load(std::memory_order_acquire);
  std::unique_lock<std::mutex> hold;
  if (cache != nullptr) hold = std::unique_lock<std::mutex>(cache->lock, std::try_to_lock);
  Columns local;
  const Columns* columns = &local;
  if (hold.owns_lock()) {
    std::unique_ptr<StretchCache::Plan>* plans = cache->plans;
    if (!(plans[0] && plans[0]->Fits(layout, src, dst, box, rows))) {
      // The other plan comes first; a miss replaces the one used longer ago.
      std::swap(plans[0], plans[1]);
    }
    std::unique_ptr<StretchCache::Plan>& plan = plans[0];
    if (!plan || !plan->Fits(layout, src, dst, box, rows)) {
      plan.reset(new (std::nothrow) StretchCache::Plan);
      if (plan) {
        plan->format = layout.format;
        plan->stride = layout.stride;
        plan->srcLeft = src.left;
        plan->srcRight = src.right;
        plan->dstLeft = dst.left;
        plan->dstRight = dst.right;
        plan->boxLeft = box.left;
        plan->boxRight = box.right;
        plan->rows = rows;
        PlanColumns(plan->columns, layout, src, dst, box, *rows);
      }
    }
    if (plan) columns = &plan->columns;
  }
  if (columns == &local) PlanColumns(local, layout, src, dst, box, *rows);
  const Stretcher stretcher(layout, static_cast<const std::uint8_t*>(bits), src, dst, box, *columns);
  forEachPiece([&](const RECT& piece) { stretcher.Draw(surface, piece); });
}

}  // namespace

bool StretchFrameToRegion(const FrameLayout& layout, const void* bits, const RECT& src, Surface& surface,
                          const RECT& dst, const Region& clip, StretchCache* cache) {
  if (!ValidRects(layout, bits, src, dst)) return false;
  if (surface.empty()) return true;
  RECT box;
  clip.GetRgnBox(&box);
  const RECT bounds = surface.bounds();
  if (!IntersectRect(&box, &box, &bounds) || !IntersectRect(&box, &box, &dst)) return true;
  // The columns span all the surface shows of dst, whatever the clip cuts
  // off, so that draws clipped differently (the bands under an overlay) share
  // a plan.
  RECT across;
  IntersectRect(&across, &bounds, &dst);
  box.left = across.left;
  box.right = across.right;
  StretchBox(layout, bits, src, surface, dst, box, cache, [&](auto draw) {
    for (const RECT& c : clip.Rects()) {
      if (c.top >= box.bottom) break;
      RECT piece;
      if (IntersectRect(&piece, &c, &box)) draw(piece);
    }
  });
  return true;
}

bool StretchFrameToSurface(const FrameLayout& layout, const void* bits, const RECT& src, Surface& surface,
                           const RECT& dst, const RECT& clip) {
  if (!ValidRects(layout, bits, src, dst)) return false;
  RECT box;
  const RECT bounds = surface.bounds();
  if (surface.empty() || !IntersectRect(&box, &clip, &bounds) || !IntersectRect(&box, &box, &dst)) return true;
  StretchBox(layout, bits, src, surface, dst, box, nullptr, [&](auto draw) { draw(box); });
  return true;
}

// ---------------------------------------------------------------- the test switch

std::vector<VideoRowSet> VideoRowSets() {
  std::vector<VideoRowSet> sets;
  for (const RowSet& set : kRowSets) sets.push_back(VideoRowSet{set.name, set.needs});
  return sets;
}

unsigned DetectedCpuFeatures() { return Detected(); }

const char* LimitCpuFeatures(unsigned mask) {
  const RowSet& rows = SelectRows(Detected() & mask);
  ActiveRows().store(&rows, std::memory_order_release);
  return rows.name;
}

}  // namespace platform
