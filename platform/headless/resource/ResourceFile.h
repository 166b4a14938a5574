#pragma once
// The binary resource file a resource compiler writes (a ".res"), read in
// place: a run of records, each a header (data size, header size, type,
// name, language and version fields) followed by its data, every record
// starting on a 4-byte boundary. The first record is an empty one whose type
// and name are ordinal 0: that is how a 32-bit resource file tells itself
// from the older 16-bit form, and it is required here.
//
// Invariants once Parse succeeds: every entry's data lies inside the buffer
// given to Parse, and the buffer must outlive the file object. Nothing is
// copied but names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

// A resource type or name: an ordinal, or a string the compiler upper-cased.
struct PLATFORM_API ResourceName {
  bool isOrdinal = true;
  WORD ordinal = 0;
  std::u16string text;

  static ResourceName Ordinal(WORD id) { return ResourceName{true, id, {}}; }
  static ResourceName Text(std::u16string s) { return ResourceName{false, 0, std::move(s)}; }
  // Strings compare without regard to ASCII case, as lookups by name do.
  bool Matches(const ResourceName& other) const;
};

struct ResourceEntry {
  ResourceName type;
  ResourceName name;
  WORD language = 0;
  WORD memoryFlags = 0;
  DWORD dataVersion = 0;
  DWORD version = 0;
  DWORD characteristics = 0;
  const BYTE* data = nullptr;
  DWORD size = 0;
};

enum class ResourceStatus {
  kOk,
  kTooLarge,         // the file or one resource is bigger than we accept
  kNoFileMarker,     // not a 32-bit resource file
  kTruncatedHeader,  // a header runs past the end of the buffer
  kBadHeaderSize,    // header size too small, unaligned, or past the end
  kBadName,          // a type or name string without terminator or too long
  kDataPastEnd,      // a resource's data runs past the end of the buffer
};

struct PLATFORM_API ResourceParseResult {
  ResourceStatus status = ResourceStatus::kOk;
  std::size_t offset = 0;  // start of the record that failed
  explicit operator bool() const { return status == ResourceStatus::kOk; }
  const char* description() const;
};

class PLATFORM_API ResourceFile {
 public:
  static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;
  static constexpr std::size_t kMaxNameUnits = 256;

  // Replaces what the object held; on failure it holds nothing.
  ResourceParseResult Parse(const void* data, std::size_t size);

  const std::vector<ResourceEntry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

  // Of several resources that differ only in language, the one a lookup
  // without a language takes, in the loader's order: language-neutral,
  // then `userLanguage`, its primary language neutral, any sub-language of
  // it, US English, and failing all of those the first in file order.
  static const ResourceEntry* ChooseLanguage(const std::vector<const ResourceEntry*>& candidates,
                                             WORD userLanguage);

 private:
  std::vector<ResourceEntry> entries_;
};

}  // namespace platform
