#include "platform/headless/resource/DialogResource.h"

#include <cstring>

#include "platform/headless/resource/ByteReader.h"
#include "platform/text/CodePage.h"
#include "platform/api/WinUser.h"

namespace platform {
namespace {

struct PredefinedClass {
  WORD ordinal;
  const char* name;
};
constexpr PredefinedClass kClasses[] = {
    {0x0080, "Button"}, {0x0081, "Edit"}, {0x0082, "Static"},
    {0x0083, "ListBox"}, {0x0084, "ScrollBar"}, {0x0085, "ComboBox"},
};

bool SameAsciiCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A name-or-ordinal field. A lone 0x0000 means "none" for a menu or a
// dialog class and is an empty string for a title; both read as "" here.
bool ReadNameOrOrdinal(ByteReader& in, std::string* out, bool* isOrdinal, WORD* ordinal) {
  *isOrdinal = false;
  *ordinal = 0;
  out->clear();
  WORD first = in.U16();
  if (!in.ok()) return false;
  if (first == 0xFFFF) {
    *isOrdinal = true;
    *ordinal = in.U16();
    *out = "#" + std::to_string(*ordinal);
    return in.ok();
  }
  if (first == 0) return true;
  std::u16string text(1, static_cast<char16_t>(first));
  std::u16string rest;
  if (!in.WideString(&rest, DialogResource::kMaxTextUnits - 1)) return false;
  text += rest;
  *out = WideToAnsi(text);
  return true;
}

bool ReadText(ByteReader& in, std::string* out) {
  bool isOrdinal;
  WORD ordinal;
  return ReadNameOrOrdinal(in, out, &isOrdinal, &ordinal);
}

bool ReadClass(ByteReader& in, std::string* out) {
  bool isOrdinal;
  WORD ordinal;
  if (!ReadNameOrOrdinal(in, out, &isOrdinal, &ordinal)) return false;
  for (const PredefinedClass& c : kClasses) {
    if (isOrdinal ? ordinal == c.ordinal : SameAsciiCase(*out, c.name)) {
      *out = c.name;
      break;
    }
  }
  return true;
}

}  // namespace

void DialogResource::Clear() {
  template_ = DialogTemplate{};
  template_.caption = "";
  template_.fontName = "";
  extended_ = false;
  fontWeight_ = 0;
  fontItalic_ = false;
  fontCharSet_ = 0;
  caption_.clear();
  fontName_.clear();
  itemClasses_.clear();
  itemTexts_.clear();
  items_.clear();
}

bool DialogResource::Parse(const void* data, std::size_t size, UINT id) {
  Clear();
  ByteReader in(data, size);
  DialogTemplate t{};
  t.id = id;
  WORD count = 0;
  if (in.remaining() >= 4 && in.here()[0] == 1 && in.here()[1] == 0 && in.here()[2] == 0xFF && in.here()[3] == 0xFF) {
    extended_ = true;
    in.Skip(4 + 4);  // version, signature, help id
    t.exStyle = in.U32();
    t.style = in.U32();
  } else {
    t.style = in.U32();
    t.exStyle = in.U32();
  }
  count = in.U16();
  t.x = in.I16();
  t.y = in.I16();
  t.cx = in.I16();
  t.cy = in.I16();
  std::string ignored;
  if (!ReadText(in, &ignored) || !ReadText(in, &ignored) || !ReadText(in, &caption_)) return (Clear(), false);
  if (t.style & DS_SETFONT) {
    t.fontPointSize = in.U16();
    if (extended_) {
      fontWeight_ = in.U16();
      fontItalic_ = in.U8() != 0;
      fontCharSet_ = in.U8();
    }
    std::u16string face;
    if (!in.WideString(&face, kMaxTextUnits)) return (Clear(), false);
    fontName_ = WideToAnsi(face);
  }

  // Each control takes at least its fixed part, so a count the bytes cannot
  // hold is refused before anything is reserved for it.
  const std::size_t minItem = extended_ ? 24 + 6 : 18 + 6;
  if (!in.ok() || count > in.remaining() / minItem + 1) return (Clear(), false);
  items_.reserve(count);
  itemClasses_.reserve(count);
  itemTexts_.reserve(count);
  for (WORD i = 0; i < count; ++i) {
    DialogItemTemplate item{};
    in.AlignTo(4);
    if (extended_) {
      in.Skip(4);  // help id
      item.exStyle = in.U32();
      item.style = in.U32();
    } else {
      item.style = in.U32();
      item.exStyle = in.U32();
    }
    item.x = in.I16();
    item.y = in.I16();
    item.cx = in.I16();
    item.cy = in.I16();
    item.id = extended_ ? in.U32() : in.U16();
    std::string className, text;
    if (!ReadClass(in, &className) || !ReadText(in, &text)) return (Clear(), false);
    WORD extra = in.U16();
    if (extended_) {
      // The count is of the bytes that follow.
      in.Skip(extra);
    } else if (extra != 0) {
      // The first word of the data is its size in bytes, itself included.
      in.Skip(extra > 2 ? extra - 2u : 0u);
    }
    if (!in.ok()) return (Clear(), false);
    items_.push_back(item);
    itemClasses_.push_back(std::move(className));
    itemTexts_.push_back(std::move(text));
  }
  // The strings are in place now; only then are pointers taken to them.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    items_[i].className = itemClasses_[i].c_str();
    items_[i].text = itemTexts_[i].c_str();
  }
  t.caption = caption_.c_str();
  t.fontName = fontName_.c_str();
  t.items = items_.empty() ? nullptr : items_.data();
  t.itemCount = items_.size();
  template_ = t;
  return true;
}

}  // namespace platform
