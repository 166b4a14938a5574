/*
 * Decodes a DIB of 1 to 32 bits a pixel, with an AND mask if asked, into 0xAARRGGBB pixels, top
 * row first. Read takes the header through a ByteReader, works out where palette, pixels and mask
 * lie, and compares their end with the size. After that the loops index the raw bytes directly, so
 * `need` must stay in step with what they touch. The members are filled only once the checks have
 * passed, so a false return leaves the image cleared.
 */
#include "platform/headless/resource/DibImage.h"

#include "platform/headless/resource/ByteReader.h"

namespace platform {
namespace {

constexpr DWORD kBiRgb = 0;
constexpr DWORD kBiBitfields = 3;

// One channel of a BI_BITFIELDS pixel, scaled to 8 bits.
struct Channel {
  DWORD mask = 0;
  int shift = 0;
  DWORD max = 0;

  // Mask 0x7C00 gives shift 10 and max 31. A zero mask returns early, since the search for its
  // lowest set bit would not end.
  explicit Channel(DWORD m) : mask(m) {
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    max = mask >> shift;
  }
  std::uint32_t Get(DWORD pixel) const {
    if (max == 0) return 0;
    // Scales with rounding: 16 of 31 gives (16 * 255 + 15) / 31 = 132. The product is 64-bit
    // because a wide mask times 255 does not fit in 32.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>((pixel & mask) >> shift) * 255 + max / 2) / max);
  }
};

// Rows are padded to whole DWORDs: 5 pixels of 24 bits are 15 bytes and take 16.
std::uint64_t Stride(std::uint64_t width, std::uint64_t bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace

void DibImage::Clear() {
  width = 0;
  height = 0;
  pixels.clear();
  hasAlpha = false;
  andMask.clear();
}

bool DibImage::Read(const void* data, std::size_t size, bool withMask) {
  Clear();
  ByteReader in(data, size);
  const DWORD headerSize = in.U32();
  const std::int32_t w = in.I32();
  const std::int32_t h = in.I32();
  const WORD planes = in.U16();
  const WORD bits = in.U16();
  const DWORD compression = in.U32();
  in.Skip(12);  // image size, resolution
  const DWORD colorsUsed = in.U32();
  in.Skip(4);  // important colours
  // One check covers all the reads above, as a failed reader stays failed.
  if (!in.ok() || headerSize < 40 || headerSize > size) return false;
  if (planes != 1 || w <= 0 || w > kMaxDimension || h == 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression != kBiRgb && !(compression == kBiBitfields && (bits == 16 || bits == 32))) return false;

  // A mask image counts its rows twice and is always bottom-up.
  const std::int64_t storedRows = h < 0 ? -static_cast<std::int64_t>(h) : h;
  if (withMask && (h < 0 || h % 2 != 0)) return false;
  // A height of 64 with a mask means 32 rows of colour and 32 of mask.
  const std::int64_t rows = withMask ? storedRows / 2 : storedRows;
  // Rows are bounded before the product is formed, and both limits hold before anything is
  // allocated.
  if (rows > kMaxDimension || static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(rows) > kMaxPixels) {
    return false;
  }

  // Masks: inside a longer header, or three DWORDs after a 40-byte one.
  DWORD masks[4] = {0, 0, 0, 0};
  std::size_t tableStart = headerSize;
  if (compression == kBiBitfields) {
    ByteReader m(data, size);
    m.Skip(40);
    masks[0] = m.U32();
    masks[1] = m.U32();
    masks[2] = m.U32();
    if (headerSize >= 56) masks[3] = m.U32();
    if (!m.ok()) return false;
    // Here the masks lie behind the header, so the colour table starts at 52. A header of 52 bytes
    // or more contains them.
    if (headerSize < 52) tableStart = 40 + 12;
  } else if (bits == 16) {
    // Plain 16-bit pixels hold five bits a channel, so 0x7FFF comes out white.
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }

  // At 8 bits, zero colours used means the full 256, which puts the pixels 1024 bytes after
  // tableStart. Deeper images may carry a table too; it is not used, but must be stepped over.
  const std::uint64_t paletteEntries = bits <= 8 ? (colorsUsed ? colorsUsed : (1u << bits)) : colorsUsed;
  const std::uint64_t pixelStart = tableStart + paletteEntries * 4;
  const std::uint64_t stride = Stride(static_cast<std::uint64_t>(w), bits);
  const std::uint64_t maskStride = Stride(static_cast<std::uint64_t>(w), 1);
  const std::uint64_t need = pixelStart + stride * static_cast<std::uint64_t>(rows) +
                             (withMask ? maskStride * static_cast<std::uint64_t>(rows) : 0);
  if (need > size) return false;

  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t palette[256] = {};
  // Entries past 256 count towards pixelStart but are not kept, as an index of at most 8 bits
  // cannot reach them.
  const std::uint64_t usable = paletteEntries < 256 ? paletteEntries : 256;
  for (std::uint64_t i = 0; i < usable && bits <= 8; ++i) {
    const std::uint8_t* q = bytes + tableStart + i * 4;
    palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(q[2]) << 16) | (static_cast<std::uint32_t>(q[1]) << 8) | q[0];
  }
  const std::uint32_t paletteSize = static_cast<std::uint32_t>(usable);
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

  width = w;
  height = static_cast<int>(rows);
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(rows), 0);
  const bool bottomUp = h > 0;
  for (std::int64_t y = 0; y < rows; ++y) {
    const std::uint8_t* src = bytes + pixelStart + stride * static_cast<std::uint64_t>(y);
    const std::int64_t outRow = bottomUp ? rows - 1 - y : y;
    std::uint32_t* dst = pixels.data() + static_cast<std::size_t>(outRow) * static_cast<std::size_t>(w);
    for (std::int32_t x = 0; x < w; ++x) {
      std::uint32_t px = 0;
      if (bits <= 8) {
        const std::uint32_t bitPos = static_cast<std::uint32_t>(x) * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 gives bitPos 12, so byte 1
        // shifted by 0, its low half.
        const std::uint32_t index = (src[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
        // An index past a short palette reads as opaque black.
        px = index < paletteSize ? palette[index] : 0xFF000000u;
      } else if (bits == 24) {
        const std::uint8_t* p = src + x * 3;
        px = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
      } else if (bits == 32 && compression == kBiRgb) {
        const std::uint8_t* p = src + x * 4;
        px = (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[2]) << 16) |
             (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
        // If every fourth byte is 0, hasAlpha stays false while the pixels keep alpha 0, so
        // callers must look at the flag before using alpha.
        hasAlpha = hasAlpha || p[3] != 0;
      } else {
        const std::uint8_t* p = src + x * (bits / 8);
        DWORD v = bits == 16 ? static_cast<DWORD>(p[0] | (p[1] << 8))
                             : static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
        const std::uint32_t a = masks[3] ? alpha.Get(v) : 0xFFu;
        hasAlpha = hasAlpha || (masks[3] != 0 && a != 0);
        px = (a << 24) | (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
      }
      dst[x] = px;
    }
  }
  if (withMask) {
    andMask.assign(pixels.size(), 0);
    // The mask rows follow the last colour row and are bottom-up as well, hence the same flip;
    // negative heights were refused above.
    const std::uint8_t* maskBase = bytes + pixelStart + stride * static_cast<std::uint64_t>(rows);
    for (std::int64_t y = 0; y < rows; ++y) {
      const std::uint8_t* src = maskBase + maskStride * static_cast<std::uint64_t>(y);
      std::uint8_t* dst = andMask.data() + static_cast<std::size_t>(rows - 1 - y) * static_cast<std::size_t>(w);
      // For x = 10 this reads byte 1, bit 5; a set bit is stored as 1.
      for (std::int32_t x = 0; x < w; ++x) dst[x] = (src[x / 8] >> (7 - x % 8)) & 1u;
    }
  }
  return true;
}

}  // namespace platform
