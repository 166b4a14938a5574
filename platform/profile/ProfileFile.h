#pragma once
// A private-profile (.ini) file held in memory: parsed once, looked up many
// times, changed key by key and written back as a whole. Lookups and changes
// follow the rules of the Windows private-profile functions (see
// PrivateProfile.h); every line that a change does not touch is kept byte for
// byte, comments and unknown lines included.
//
// Memory: the file's bytes, held once, and an index of offsets into them
// (about ten bytes a section, and five a key of the sections looked up), so
// a loaded file takes little more than its size. Files of 4 GiB or more are
// not read. Lookups from several threads on one profile are safe; changes
// are not, as for any object.
//
// A file that starts with the UTF-16 little-endian byte-order mark is a
// Unicode profile, as the Windows functions take it: read, its text is
// converted to the ANSI code page that lookups answer in, and saved, it is
// written back as UTF-16 with its mark. A Unicode file holding characters
// the ANSI code page cannot hold is not saved over: they were read as '?',
// and writing them back would lose them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/base/Files.h"

namespace platform {

class PLATFORM_API ProfileFile {
 public:
  ProfileFile();
  ~ProfileFile();
  ProfileFile(ProfileFile&&) noexcept;
  ProfileFile& operator=(ProfileFile&&) noexcept;
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;

  // Parses the file at path. A missing or unreadable file gives an empty
  // profile (and false), as the Windows functions treat it.
  bool Load(const std::string& path);
  // The same, telling a missing file from one that is there but could not
  // be read. The empty profile of the latter is no picture of the file, and
  // whoever saves must not write it (or anything built on it) over the file.
  FileRead Read(const std::string& path);
  // Parses bytes as the content of a file (ANSI, whatever they start with).
  void Parse(const std::string& bytes);
  void Parse(std::string&& bytes);
  // Parses bytes as read whole from a file, as Read takes them: a Unicode
  // profile is told by its mark. False, and an empty profile, for content
  // too large to be read (as unreadable as a file Read fails on).
  bool ParseFileBytes(std::string&& bytes);

  // As GetPrivateProfileIntA on this content.
  UINT GetInt(const char* section, const char* key, int defaultValue) const;
  // As GetPrivateProfileStringA on this content (section and key not null).
  DWORD GetString(const char* section, const char* key, const char* defaultValue, char* out,
                  DWORD size) const;
  // Convenience form: the whole value, or the default, as a string.
  std::string GetString(const char* section, const char* key, const char* defaultValue) const;

  // Section names in file order, and a section's key names in file order
  // (each name once, as first spelled).
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(const char* section) const;

  // Calls visit(name, value) for every key line of the section, in file
  // order, repeats included: of a repeated name the first is the one lookups
  // see, so a reader that keeps the first value of each name sees what
  // lookups see. For readers that want a whole section once; it builds no
  // index. Both views hold until the next change; visit must not call back
  // into this profile. False when there is no such section.
  bool ForEachKeyLine(const char* section,
                      const std::function<void(std::string_view name, std::string_view value)>& visit) const;
  // Calls visit(name) for each section that lookups see (the first of each
  // name), in file order, with the name a lookup would give to find it.
  void ForEachSection(const std::function<void(std::string_view name)>& visit) const;
  // An integer value as GetInt reads it.
  static UINT IntValue(std::string_view value, int defaultValue);

  // As WritePrivateProfileStringA on this content: a null value deletes the
  // key, a null key deletes the section. False for a null section.
  bool WriteString(const char* section, const char* key, const char* value);

  // The content in the ANSI code page.
  std::string Bytes() const;
  // Writes the content to path atomically (ReplaceFileAtomically): a crash
  // or a full disk leaves the old file whole. A Unicode profile is written
  // as UTF-16. False when the file was not written.
  bool Save(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool unicode_ = false;       // read from a UTF-16 file
  bool unicodeLossy_ = false;  // and some of its characters read as '?'
};

}  // namespace platform
