// Transitional: dialog templates of the module tables handed out as the
// extended binary templates the dialog manager reads, until modules carry
// compiled resources.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/api/WinResource.h"
#include "platform/api/WinUser.h"
#include "platform/text/CodePage.h"
#include "platform/ui/ResourceTable.h"

namespace platform {
namespace {

void Put16(std::string& out, WORD v) { out.append(reinterpret_cast<const char*>(&v), 2); }
void Put32(std::string& out, DWORD v) { out.append(reinterpret_cast<const char*>(&v), 4); }
// Writes UTF-16 with a closing zero. Null text becomes the lone zero, which a template reads as an
// empty string.
void PutText(std::string& out, const char* text) {
  for (char16_t c : AnsiToWide(text ? text : "")) Put16(out, static_cast<WORD>(c));
  Put16(out, 0);
}
// Counts from the start of the template: 30 bytes are padded to 32.
void Align4(std::string& out) {
  while (out.size() % 4) out.push_back('\0');
}

std::string Serialise(const DialogTemplate& t) {
  std::string out;
  DWORD style = t.style;
  // The flag tells the reader that a font block follows the caption, so it must be set whenever
  // that block is written below.
  if (t.fontName) style |= DS_SETFONT;
  // Version 1 and the 0xFFFF mark distinguish an extended template from the older form.
  Put16(out, 1);
  Put16(out, 0xFFFF);
  Put32(out, 0);  // help id
  Put32(out, t.exStyle);
  Put32(out, style);
  Put16(out, static_cast<WORD>(t.itemCount));
  Put16(out, static_cast<WORD>(t.x));
  Put16(out, static_cast<WORD>(t.y));
  Put16(out, static_cast<WORD>(t.cx));
  Put16(out, static_cast<WORD>(t.cy));
  Put16(out, 0);  // no menu
  Put16(out, 0);  // the dialog class
  PutText(out, t.caption);
  if (t.fontName) {
    Put16(out, t.fontPointSize);
    // Weight, then italic and character set as single bytes, as the extended form orders them.
    Put16(out, 400);
    out.push_back('\0');
    out.push_back('\1');
    PutText(out, t.fontName);
  }
  for (std::size_t i = 0; i < t.itemCount; ++i) {
    const DialogItemTemplate& item = t.items[i];
    // Each item must start on a 4-byte boundary, and the texts before it can end off one.
    Align4(out);
    Put32(out, 0);
    Put32(out, item.exStyle);
    Put32(out, item.style);
    Put16(out, static_cast<WORD>(item.x));
    Put16(out, static_cast<WORD>(item.y));
    Put16(out, static_cast<WORD>(item.cx));
    Put16(out, static_cast<WORD>(item.cy));
    Put32(out, item.id);
    PutText(out, item.className);
    PutText(out, item.text);
    // No creation data follows the item.
    Put16(out, 0);
  }
  return out;
}

// Serialised templates by source address. Each string is held by pointer, so its address can serve
// as the HRSRC while the map grows.
struct Loaded {
  std::mutex mutex;
  std::map<const DialogTemplate*, std::unique_ptr<std::string>> bytes;
};

Loaded& Store() {
  static Loaded* store = new Loaded();
  return *store;
}

}  // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  // The type is compared as a pointer value, so only the RT_DIALOG id matches, not a text such as
  // "#5".
  if (type != RT_DIALOG || !IS_INTRESOURCE(reinterpret_cast<std::uintptr_t>(name))) return nullptr;
  const DialogTemplate* t = FindDialogTemplate(module, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
  if (!t) return nullptr;
  Loaded& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  auto& slot = store.bytes[t];
  if (!slot) slot = std::make_unique<std::string>(Serialise(*t));
  return reinterpret_cast<HRSRC>(slot.get());
}

// The handle stays a pointer to the string object; LockResource turns it into the bytes, so
// callers must not skip that step.
HGLOBAL LoadResource(HMODULE, HRSRC resource) { return resource; }

void* LockResource(HGLOBAL data) {
  return data ? const_cast<char*>(static_cast<std::string*>(data)->data()) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource ? static_cast<DWORD>(reinterpret_cast<std::string*>(resource)->size()) : 0;
}

}  // namespace platform
