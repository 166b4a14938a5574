#pragma once
// A dialog template resource (RT_DIALOG) read into the records the dialog
// manager builds windows from. Both layouts a resource compiler writes are
// read: the extended one (DIALOGEX: a version 1 header marked 0xFFFF, with
// help ids, DWORD control ids and the font's weight, italic flag and
// character set) and the plain one (DIALOG).
//
// Strings in a template are UTF-16; they are held here in the ANSI code
// page current when the template is read, as the "A" dialog functions hand
// them to windows. Predefined control classes come out under their usual
// names ("Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"),
// whether the template gives them as ordinals or as strings in any case. A
// title or class given as an ordinal n reads "#n", the string form of a
// resource id.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/headless/ui/ResourceTable.h"

namespace platform {

class PLATFORM_API DialogResource {
 public:
  static constexpr std::size_t kMaxTextUnits = 32768;

  DialogResource() = default;
  DialogResource(const DialogResource&) = delete;
  DialogResource& operator=(const DialogResource&) = delete;

  // False when the bytes are not a whole template; the object then holds an
  // empty template. The template's id is `id`.
  bool Parse(const void* data, std::size_t size, UINT id);

  // Points into this object: valid while it lives and is not parsed again.
  const DialogTemplate& Template() const { return template_; }
  bool Extended() const { return extended_; }
  WORD FontWeight() const { return fontWeight_; }
  bool FontItalic() const { return fontItalic_; }
  BYTE FontCharSet() const { return fontCharSet_; }

 private:
  void Clear();

  DialogTemplate template_{};
  bool extended_ = false;
  WORD fontWeight_ = 0;
  bool fontItalic_ = false;
  BYTE fontCharSet_ = 0;
  std::string caption_;
  std::string fontName_;
  std::vector<std::string> itemClasses_;
  std::vector<std::string> itemTexts_;
  std::vector<DialogItemTemplate> items_;
};

}  // namespace platform
