/*
 * Turns a buffer of resource records into ResourceEntry values that point back into it, and picks
 * one entry among language variants. Parse walks the records by offset: one reader takes the two
 * sizes, a second, limited to the stated header size, takes type, name and the fixed fields, and
 * then the data range is checked. Entries collect in a local vector and reach entries_ after the
 * last record has passed, so a failure midway leaves the object empty. ChooseLanguage uses no
 * parsed state and works on pointers its caller has gathered.
 */
#include "platform/headless/resource/ResourceFile.h"

#include "platform/headless/resource/ByteReader.h"

namespace platform {
namespace {

// DataSize and HeaderSize, then the shortest type and name (one WORD each:
// empty strings), then DataVersion, MemoryFlags, LanguageId, Version and
// Characteristics.
constexpr std::size_t kMinHeaderSize = 8 + 2 + 2 + 16;
// The marker's type and name are both ordinals of two WORDs each (0xFFFF and the number), so 8 + 4
// + 4 + 16 = 32.
constexpr std::size_t kMarkerHeaderSize = 32;

char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// The first WORD decides the form: 0xFFFF announces an ordinal in the next WORD, 0 is an empty
// string, and anything else is already the first character. That character is put back in front of
// the rest, which is why the limit for the rest is one unit lower.
bool ReadName(ByteReader& in, ResourceName* out) {
  std::uint16_t first = in.U16();
  if (!in.ok()) return false;
  if (first == 0xFFFF) {
    *out = ResourceName::Ordinal(in.U16());
    return in.ok();
  }
  out->isOrdinal = false;
  out->ordinal = 0;
  out->text.clear();
  if (first == 0) return true;
  std::u16string rest;
  if (!in.WideString(&rest, ResourceFile::kMaxNameUnits - 1)) return false;
  out->text.push_back(static_cast<char16_t>(first));
  out->text += rest;
  return true;
}

ResourceParseResult Failed(ResourceStatus status, std::size_t offset) { return ResourceParseResult{status, offset}; }

}  // namespace

bool ResourceName::Matches(const ResourceName& other) const {
  if (isOrdinal != other.isOrdinal) return false;
  if (isOrdinal) return ordinal == other.ordinal;
  if (text.size() != other.text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiUpper(text[i]) != AsciiUpper(other.text[i])) return false;
  }
  return true;
}

const char* ResourceParseResult::description() const {
  switch (status) {
    case ResourceStatus::kOk: return "no error";
    case ResourceStatus::kTooLarge: return "resource file or resource too large";
    case ResourceStatus::kNoFileMarker: return "not a 32-bit resource file";
    case ResourceStatus::kTruncatedHeader: return "resource header cut short";
    case ResourceStatus::kBadHeaderSize: return "bad resource header size";
    case ResourceStatus::kBadName: return "bad resource type or name";
    case ResourceStatus::kDataPastEnd: return "resource data runs past the end";
  }
  return "unknown error";
}

ResourceParseResult ResourceFile::Parse(const void* data, std::size_t size) {
  entries_.clear();
  if (!data) size = 0;
  if (size > kMaxFileSize) return Failed(ResourceStatus::kTooLarge, 0);
  const auto* bytes = static_cast<const BYTE*>(data);
  std::vector<ResourceEntry> found;
  std::size_t offset = 0;
  bool first = true;
  // `first` forces one pass even for an empty or null buffer, which then fails as a truncated
  // header instead of passing as a file without resources.
  while (offset < size || first) {
    ByteReader fixed(bytes + offset, size - offset);
    DWORD dataSize = fixed.U32();
    DWORD headerSize = fixed.U32();
    if (!fixed.ok()) return Failed(ResourceStatus::kTruncatedHeader, offset);
    if (headerSize < kMinHeaderSize || headerSize % 4 != 0) return Failed(ResourceStatus::kBadHeaderSize, offset);
    if (headerSize > size - offset) return Failed(ResourceStatus::kTruncatedHeader, offset);

    // The header's own fields are read within the header size it states, so
    // a name cannot run on into the data.
    ByteReader header(bytes + offset, headerSize);
    header.Skip(8);
    ResourceEntry entry;
    if (!ReadName(header, &entry.type) || !ReadName(header, &entry.name)) {
      return Failed(ResourceStatus::kBadName, offset);
    }
    header.AlignTo(4);
    entry.dataVersion = header.U32();
    entry.memoryFlags = header.U16();
    entry.language = header.U16();
    entry.version = header.U32();
    entry.characteristics = header.U32();
    if (!header.ok()) return Failed(ResourceStatus::kBadHeaderSize, offset);

    const std::size_t dataStart = offset + headerSize;
    // dataStart is at most size after the header check, so this subtraction cannot wrap; a sum
    // with dataSize could where size_t has 32 bits.
    if (dataSize > size - dataStart) return Failed(ResourceStatus::kDataPastEnd, offset);
    entry.data = bytes + dataStart;
    entry.size = dataSize;

    if (first) {
      bool marker = dataSize == 0 && headerSize == kMarkerHeaderSize && entry.type.isOrdinal &&
                    entry.type.ordinal == 0 && entry.name.isOrdinal && entry.name.ordinal == 0;
      if (!marker) return Failed(ResourceStatus::kNoFileMarker, offset);
      first = false;
    } else {
      found.push_back(std::move(entry));
    }
    // The padding after the last record's data may be missing.
    std::size_t next = dataStart + dataSize;
    // Rounds up to a multiple of 4: 33 becomes 36, 36 stays. The clamp below ends the loop when
    // the padding is absent and keeps `size - offset` from wrapping.
    next += (4 - next % 4) % 4;
    offset = next < size ? next : size;
  }
  entries_ = std::move(found);
  return ResourceParseResult{};
}

const ResourceEntry* ResourceFile::ChooseLanguage(const std::vector<const ResourceEntry*>& candidates,
                                                  WORD userLanguage) {
  if (candidates.empty()) return nullptr;
  auto primary = [](WORD lang) { return static_cast<WORD>(lang & 0x3FF); };
  auto first = [&](auto&& wanted) -> const ResourceEntry* {
    for (const ResourceEntry* e : candidates) {
      if (wanted(e->language)) return e;
    }
    return nullptr;
  };
  const WORD userPrimary = primary(userLanguage);
  if (auto* e = first([](WORD l) { return l == 0; })) return e;
  if (auto* e = first([&](WORD l) { return l == userLanguage; })) return e;
  if (auto* e = first([&](WORD l) { return l == userPrimary; })) return e;
  // For user language 0x0C07 the primary part is 0x007, so an entry in 0x0407 is taken here. The
  // test against 0 stops a user language without a primary part from matching entries such as
  // 0x0400.
  if (auto* e = first([&](WORD l) { return userPrimary != 0 && primary(l) == userPrimary; })) return e;
  if (auto* e = first([](WORD l) { return l == 0x0409; })) return e;
  return candidates.front();
}

}  // namespace platform
