/*
 * Reads cursor groups and cursor images. ReadGroup lists the images of a group, ChooseImage picks
 * the entry for a wanted size, and Read decodes the bytes of one image, which the entry names by
 * cursorId. Both readers empty their result first and fill it only after their checks, so a
 * failure leaves nothing half read.
 */
#include "platform/headless/resource/CursorResource.h"

#include "platform/headless/resource/ByteReader.h"
#include "platform/headless/resource/DibImage.h"

namespace platform {
namespace {

constexpr WORD kResCursor = 2;
constexpr std::size_t kDirEntrySize = 14;

}  // namespace

bool CursorResource::ReadGroup(const void* data, std::size_t size, std::vector<CursorDirEntry>* out) {
  out->clear();
  ByteReader in(data, size);
  const WORD reserved = in.U16();
  const WORD type = in.U16();
  const WORD count = in.U16();
  if (!in.ok() || reserved != 0 || type != kResCursor || count == 0) return false;
  // Checked before the vector is sized: 30 bytes left hold two entries of 14, so a count of 3 is
  // refused.
  if (count > in.remaining() / kDirEntrySize) return false;
  std::vector<CursorDirEntry> images(count);
  for (CursorDirEntry& e : images) {
    e.width = in.U16();
    e.height = in.U16();
    e.planes = in.U16();
    e.bitCount = in.U16();
    e.bytesInRes = in.U32();
    e.cursorId = in.U16();
  }
  if (!in.ok()) return false;
  *out = std::move(images);
  return true;
}

const CursorDirEntry* CursorResource::ChooseImage(const std::vector<CursorDirEntry>& images, int size) {
  const CursorDirEntry* best = nullptr;
  // Ranks: 0 the exact width, 1 larger (nearer is better), 2 smaller
  // (larger is better).
  auto rank = [&](const CursorDirEntry& e) { return e.width == size ? 0 : (e.width > size ? 1 : 2); };
  // With widths 16, 32 and 48, size 24 picks 32 and size 64 picks 48.
  for (const CursorDirEntry& e : images) {
    if (!best) {
      best = &e;
      continue;
    }
    int r = rank(e), rb = rank(*best);
    if (r != rb) {
      if (r < rb) best = &e;
      continue;
    }
    if (e.width != best->width) {
      if ((r == 1 && e.width < best->width) || (r == 2 && e.width > best->width)) best = &e;
      continue;
    }
    // Strictly deeper, so among equals the first listed stays.
    if (e.bitCount > best->bitCount) best = &e;
  }
  // Null for an empty list; otherwise it points into `images` and lives no longer than that
  // vector's elements.
  return best;
}

bool CursorResource::Read(const void* data, std::size_t size) {
  width = 0;
  height = 0;
  hotSpot = POINT{0, 0};
  pixels.clear();
  ByteReader in(data, size);
  const WORD hotX = in.U16();
  const WORD hotY = in.U16();
  if (!in.ok()) return false;
  DibImage image;
  if (!image.Read(in.here(), in.remaining(), true)) return false;
  if (image.width > kMaxSize || image.height > kMaxSize) return false;

  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    std::uint32_t& px = image.pixels[i];
    // With an alpha channel the pixels are final and the AND mask is not consulted.
    if (image.hasAlpha) continue;
    const std::uint32_t colour = px & 0x00FFFFFFu;
    px = image.andMask[i] ? colour : 0xFF000000u | colour;
  }
  width = image.width;
  height = image.height;
  hotSpot = POINT{hotX, hotY};
  pixels = std::move(image.pixels);
  return true;
}

}  // namespace platform
