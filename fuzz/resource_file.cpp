// Arbitrary bytes as a compiled resource file: the container is read, and
// each resource goes to the reader of its type. The same bytes also go to
// each reader directly, so that their depths are reached without a valid
// container around them.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/headless/resource/BitmapResource.h"
#include "platform/headless/resource/CursorResource.h"
#include "platform/headless/resource/DialogResource.h"
#include "platform/headless/resource/ResourceFile.h"

namespace {

constexpr platform::WORD kRtCursor = 1;
constexpr platform::WORD kRtBitmap = 2;
constexpr platform::WORD kRtDialog = 5;
constexpr platform::WORD kRtGroupCursor = 12;

// Aborting turns a broken property into a crash the fuzzer reports, and unlike assert it does not
// depend on NDEBUG.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Bytes a reader refuses are a normal outcome; what it accepts must hold together. Types without a
// case are ignored.
void ReadAs(platform::WORD type, const std::uint8_t* data, std::size_t size) {
  switch (type) {
    case kRtDialog: {
      platform::DialogResource dialog;
      if (dialog.Parse(data, size, 1)) {
        const platform::DialogTemplate& t = dialog.Template();
        // The items pointer may be null only when the count is 0, since the loop below indexes it.
        Check(t.caption && t.fontName && (t.itemCount == 0 || t.items));
        for (std::size_t i = 0; i < t.itemCount; ++i) Check(t.items[i].className && t.items[i].text);
      }
      break;
    }
    case kRtGroupCursor: {
      std::vector<platform::CursorDirEntry> images;
      if (platform::CursorResource::ReadGroup(data, size, &images)) {
        // An accepted group must yield an image for a wanted size of 32, whatever sizes it lists.
        Check(!images.empty() && platform::CursorResource::ChooseImage(images, 32) != nullptr);
      }
      break;
    }
    case kRtCursor: {
      platform::CursorResource cursor;
      if (cursor.Read(data, size)) {
        Check(cursor.pixels.size() == static_cast<std::size_t>(cursor.width) * static_cast<std::size_t>(cursor.height));
      }
      break;
    }
    case kRtBitmap: {
      platform::BitmapResource bitmap;
      if (bitmap.Read(data, size, 1)) {
        const platform::BitmapTemplate& b = bitmap.Template();
        Check(b.pixels && b.width > 0 && b.height > 0);
        // Reads every pixel the dimensions promise, so a buffer that is too short shows up under
        // ASan; the top byte must stay 0.
        for (int i = 0; i < b.width * b.height; ++i) Check((b.pixels[i] >> 24) == 0);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  platform::ResourceFile file;
  if (file.Parse(data, size)) {
    for (const platform::ResourceEntry& e : file.entries()) {
      // The order matters: with e.size <= size known, size - e.size cannot wrap. For 100 bytes and
      // an entry of 40, the offset may be at most 60.
      Check(e.data >= data && e.size <= size && static_cast<std::size_t>(e.data - data) <= size - e.size);
      // Entries whose type is not an ordinal get only the bounds check above.
      if (e.type.isOrdinal) ReadAs(e.type.ordinal, e.data, e.size);
    }
  } else {
    // A failed parse must leave no entries behind.
    Check(file.empty());
  }
  for (platform::WORD type : {kRtDialog, kRtGroupCursor, kRtCursor, kRtBitmap}) ReadAs(type, data, size);
  return 0;
}
