/*
 * Finds resources by the Windows-named calls in compiled resource files that modules carry as
 * data, and reads dialog and bitmap resources into templates on first use. Registration ties the
 * bytes to the base address of the module holding them and keeps the parsed file in a shared
 * registry. A lookup normalises name and type, gathers the matching entries and picks one by
 * language; the entry's address becomes the HRSRC, which loading and sizing check against the
 * registry again. registryMutex guards the registry and its template caches. The dialog unit
 * functions keep a separate cache of font measurements.
 */
#include "platform/headless/ui/ResourceTable.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/api/WinGdi.h"
#include "platform/api/WinResource.h"
#include "platform/headless/gdi/FontLibrary.h"
#include "platform/headless/gdi/TextLayout.h"
#include "platform/headless/resource/BitmapResource.h"
#include "platform/headless/resource/DialogResource.h"
#include "platform/headless/resource/ResourceFile.h"
#include "platform/text/CodePage.h"
#include "platform/text/SystemLanguage.h"

namespace platform {
namespace {

// ---- registry ---------------------------------------------------------------------
// One registered resource file and what has been read from it. Entries are
// never added to a parsed file, so pointers to them (the HRSRC handles) stay
// valid until the file is unregistered.
struct RegisteredFile {
  HMODULE module = nullptr;
  const void* bytes = nullptr;
  std::size_t size = 0;
  ResourceFile file;
  // Templates hold their strings in the ANSI code page, so one is kept per
  // code page a lookup ran under.
  std::map<std::pair<const ResourceEntry*, UINT>, std::unique_ptr<DialogResource>> dialogs;
  // Pixels do not depend on a code page, so the entry alone is the key.
  std::map<const ResourceEntry*, std::unique_ptr<BitmapResource>> bitmaps;

  // Compares addresses without reading through e, so a handle whose file is already gone can be
  // tested. The address one past the last entry is outside.
  bool Owns(const ResourceEntry* e) const {
    const std::vector<ResourceEntry>& all = file.entries();
    return !all.empty() && e >= all.data() && e < all.data() + all.size();
  }
};

std::mutex registryMutex;
std::vector<std::unique_ptr<RegisteredFile>> registry;  // in registration order

// The nonzero return stops dl_iterate_phdr after this first object. dlpi_addr alone would not do:
// it is 0 for a program linked at a fixed address. With the lowest segment at 0x400040 and
// 4096-byte pages the result is 0x400000, the same kind of base address RegisterResourceFile takes
// from dladdr.
int VisitExecutable(dl_phdr_info* info, size_t, void* data) {
  // The first object reported is the program; its handle is where its
  // first segment is mapped, as for every other module.
  ElfW(Addr) lowest = ~ElfW(Addr){0};
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_LOAD) lowest = std::min(lowest, info->dlpi_phdr[i].p_vaddr);
  }
  // Without a loadable segment the start value would be added to the load address as if it were a
  // real one.
  if (lowest == ~ElfW(Addr){0}) lowest = 0;
  const auto page = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
  *static_cast<std::uintptr_t*>(data) = info->dlpi_addr + (lowest & ~(page - 1));
  return 1;
}

HMODULE ProgramModule() {
  static const HMODULE program = [] {
    std::uintptr_t base = 0;
    dl_iterate_phdr(VisitExecutable, &base);
    return reinterpret_cast<HMODULE>(base);
  }();
  return program;
}

// Registered files carry a real base address, so a null module, meaning the program, has to be
// replaced before any comparison.
HMODULE Resolve(HMODULE module) { return module ? module : ProgramModule(); }

// A name or type as a lookup gives it. False for a null or id-0 name, which
// names nothing.
bool QueryName(LPCSTR text, ResourceName* out) {
  const auto value = reinterpret_cast<std::uintptr_t>(text);
  // A value below 0x10000 is an id packed into the pointer, as MAKEINTRESOURCE makes it, and must
  // not be read as a string.
  if ((value >> 16) == 0) {
    *out = ResourceName::Ordinal(static_cast<WORD>(value));
    return value != 0;
  }
  std::string s = text;
  // "#101" names the same resource as the id 101. The limit of five digits keeps the sum from
  // overflowing; "#0", "#70000" and "#12a" fail the checks and are looked up as text names.
  if (s.size() > 1 && s[0] == '#') {
    unsigned long id = 0;
    bool digits = s.size() <= 6;
    for (std::size_t i = 1; i < s.size() && digits; ++i) {
      digits = s[i] >= '0' && s[i] <= '9';
      id = id * 10 + static_cast<unsigned long>(s[i] - '0');
    }
    if (digits && id > 0 && id <= 0xFFFF) {
      *out = ResourceName::Ordinal(static_cast<WORD>(id));
      return true;
    }
  }
  *out = ResourceName::Text(AnsiToWide(s));
  return true;
}

// Lookups run with registryMutex held.
std::vector<const ResourceEntry*> Candidates(HMODULE module, const ResourceName& type, const ResourceName& name) {
  // Goes from the newest registration back, so when a module has registered several files, matches
  // from the later one come first. The pointers lead into the registry and hold only while their
  // file stays registered.
  std::vector<const ResourceEntry*> found;
  for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
    if ((*it)->module != module) continue;
    for (const ResourceEntry& e : (*it)->file.entries()) {
      if (e.type.Matches(type) && e.name.Matches(name)) found.push_back(&e);
    }
  }
  return found;
}

// Entries may share type and name and differ in language; the system default language decides
// between them. The caller must hold registryMutex already, and as it is not recursive this must
// not lock it again.
const ResourceEntry* FindLocked(HMODULE module, const ResourceName& type, const ResourceName& name) {
  return ResourceFile::ChooseLanguage(Candidates(module, type, name), GetSystemDefaultLangID());
}

// Both the module and the entry have to match, so a handle used with another module's handle gives
// null, as does one whose file was unregistered.
RegisteredFile* FileOf(HMODULE module, const ResourceEntry* entry) {
  for (auto& f : registry) {
    if (f->module == module && f->Owns(entry)) return f.get();
  }
  return nullptr;
}

constexpr WORD kRtBitmap = 2;
constexpr WORD kRtDialog = 5;

}  // namespace

// ---- registration ------------------------------------------------------------------

HMODULE RegisterResourceFile(const void* bytes, std::size_t size) {
  if (!bytes) return nullptr;
  Dl_info info{};
  // dladdr names the loaded module whose mapping contains the address, so the bytes must be part
  // of a module's own data; a copy on the heap gives null.
  if (dladdr(bytes, &info) == 0 || !info.dli_fbase) return nullptr;
  HMODULE module = reinterpret_cast<HMODULE>(info.dli_fbase);
  std::lock_guard<std::mutex> lock(registryMutex);
  // The address identifies a file: registering the same bytes again returns the module without a
  // second parse or a duplicate entry.
  auto same = [&](const std::unique_ptr<RegisteredFile>& f) { return f->bytes == bytes; };
  if (std::find_if(registry.begin(), registry.end(), same) == registry.end()) {
    auto file = std::make_unique<RegisteredFile>();
    // The file joins the registry only after parsing succeeds, so malformed bytes leave the
    // registry as it was.
    if (!file->file.Parse(bytes, size)) return nullptr;
    file->module = module;
    file->bytes = bytes;
    file->size = size;
    registry.push_back(std::move(file));
  }
  return module;
}

// Frees the parsed entries and the cached templates, so HRSRC handles and template pointers of
// this module must not be used afterwards. The handle is not resolved: null removes nothing rather
// than the program's files.
void UnregisterResourceFiles(HMODULE module) {
  std::lock_guard<std::mutex> lock(registryMutex);
  registry.erase(std::remove_if(registry.begin(), registry.end(),
                                [&](const std::unique_ptr<RegisteredFile>& f) { return f->module == module; }),
                 registry.end());
}

std::size_t ResourceBytesFrom(const void* data) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::lock_guard<std::mutex> lock(registryMutex);
  for (const auto& f : registry) {
    const auto* begin = static_cast<const unsigned char*>(f->bytes);
    // For a file of 100 bytes, a pointer to offset 30 gives 70. The end address itself is outside.
    if (p >= begin && p < begin + f->size) return static_cast<std::size_t>(begin + f->size - p);
  }
  return 0;
}

// ---- the Windows-named calls ---------------------------------------------------------

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  ResourceName n, t;
  if (!QueryName(name, &n) || !QueryName(type, &t)) return nullptr;
  std::lock_guard<std::mutex> lock(registryMutex);
  const ResourceEntry* e = FindLocked(Resolve(module), t, n);
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
}

// Takes type before name, the reverse of FindResourceA, and wants exactly this language: there is
// no fallback to another one.
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  ResourceName n, t;
  if (!QueryName(name, &n) || !QueryName(type, &t)) return nullptr;
  std::lock_guard<std::mutex> lock(registryMutex);
  for (const ResourceEntry* e : Candidates(Resolve(module), t, n)) {
    if (e->language == language) return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const auto* e = reinterpret_cast<const ResourceEntry*>(resource);
  std::lock_guard<std::mutex> lock(registryMutex);
  // The check comes before the entry is read, under the same lock, so that no other thread can
  // unregister the file in between.
  if (!e || !FileOf(Resolve(module), e)) return nullptr;
  // An empty resource still loads; its bytes are just none.
  return const_cast<BYTE*>(e->data);
}

void* LockResource(HGLOBAL data) { return data; }

// 0 stands for an unknown handle as well as for an empty resource.
DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const auto* e = reinterpret_cast<const ResourceEntry*>(resource);
  std::lock_guard<std::mutex> lock(registryMutex);
  if (!e || !FileOf(Resolve(module), e)) return 0;
  return e->size;
}

// ---- templates read from the resources -----------------------------------------------

const DialogTemplate* FindDialogTemplate(HMODULE module, UINT id) {
  if (id == 0 || id > 0xFFFF) return nullptr;
  const UINT codePage = GetACP();
  std::lock_guard<std::mutex> lock(registryMutex);
  module = Resolve(module);
  const ResourceEntry* e =
      FindLocked(module, ResourceName::Ordinal(kRtDialog), ResourceName::Ordinal(static_cast<WORD>(id)));
  RegisteredFile* file = e ? FileOf(module, e) : nullptr;
  if (!file) return nullptr;
  // After a change of code page the same entry is parsed anew under a new key, and templates
  // handed out earlier stay valid.
  auto key = std::make_pair(e, codePage);
  auto it = file->dialogs.find(key);
  if (it == file->dialogs.end()) {
    auto dialog = std::make_unique<DialogResource>();
    // A failed parse is not cached, so the next call tries again.
    if (!dialog->Parse(e->data, e->size, id)) return nullptr;
    it = file->dialogs.emplace(key, std::move(dialog)).first;
  }
  // The map holds the object by pointer, so this address outlives the lock and later insertions,
  // until the module is unregistered.
  return &it->second->Template();
}

const BitmapTemplate* FindBitmapTemplate(HMODULE module, UINT id) {
  if (id == 0 || id > 0xFFFF) return nullptr;
  std::lock_guard<std::mutex> lock(registryMutex);
  module = Resolve(module);
  const ResourceEntry* e =
      FindLocked(module, ResourceName::Ordinal(kRtBitmap), ResourceName::Ordinal(static_cast<WORD>(id)));
  RegisteredFile* file = e ? FileOf(module, e) : nullptr;
  if (!file) return nullptr;
  auto it = file->bitmaps.find(e);
  if (it == file->bitmaps.end()) {
    auto bitmap = std::make_unique<BitmapResource>();
    if (!bitmap->Read(e->data, e->size, id)) return nullptr;
    it = file->bitmaps.emplace(e, std::move(bitmap)).first;
  }
  return &it->second->Template();
}

// ---- dialog units ---------------------------------------------------------------------

namespace {

constexpr int kScreenDpi = 96;

// Expects a positive c. The product is formed in 64 bits so it cannot overflow. MulDiv(8, 96, 72)
// is (768 + 36) / 72 = 11, and MulDiv(-3, 6, 4) is (-18 - 2) / 4 = -5.
int MulDiv(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  // Rounds half away from zero, as the Windows helper does.
  long long q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
  return static_cast<int>(q);
}

}  // namespace

SIZE DialogBaseUnits(const char* fontName, int pointSize) {
  // As Windows measures a dialog's font: the average width of the 52 Latin
  // letters, rounded, and the height of a line. A dialog without a font of
  // its own has the system font's units.
  if (pointSize <= 0) pointSize = 8;
  // Every control of every dialog maps its rectangle through these.
  static std::mutex cacheLock;
  static std::map<std::pair<std::string, int>, SIZE>* cache = new std::map<std::pair<std::string, int>, SIZE>;
  const auto key = std::make_pair(std::string(fontName ? fontName : ""), pointSize);
  {
    // The lock is not held while measuring. Two threads may measure the same font at once; emplace
    // then keeps the first result.
    std::lock_guard<std::mutex> hold(cacheLock);
    auto it = cache->find(key);
    if (it != cache->end()) return it->second;
  }
  LOGFONTA record{};
  const bool system = !fontName || !*fontName || strcasecmp(fontName, "System") == 0;
  if (system) {
    record = FontLibrary::SystemFontRecord();
  } else {
    // A negative height asks for the character height without internal leading, so 8 points become
    // -11 pixels at 96 dpi.
    record.lfHeight = -MulDiv(pointSize, kScreenDpi, 72);
    record.lfWeight = FW_NORMAL;
    record.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(record.lfFaceName, fontName, LF_FACESIZE - 1);
  }
  const auto font = FontLibrary::Instance().Realize(record);
  // Dividing by 26 gives twice the average width, and adding 1 before halving rounds it: a total
  // of 338 gives 13, then 14 / 2 = 7 for an average of 6.5.
  const int letters = ShapeLine(*font, U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", false).width;
  // Without any face installed nothing measures; the average width is
  // still a width.
  const LONG cx = letters > 0 ? (letters / 26 + 1) / 2 : std::max<LONG>(1, font->Metrics().tmAveCharWidth);
  const SIZE base{cx, font->Metrics().tmHeight};
  std::lock_guard<std::mutex> hold(cacheLock);
  cache->emplace(key, base);
  return base;
}

// Width and height are scaled apart from the position, so equal controls get equal pixel sizes
// wherever they stand. With base units 6 by 13, x = 7 and cx = 50 give left 11 and right 11 + 75 =
// 86.
RECT MapDialogRect(const char* fontName, int pointSize, int x, int y, int cx, int cy) {
  SIZE base = DialogBaseUnits(fontName, pointSize);
  int left = MulDiv(x, base.cx, 4);
  int top = MulDiv(y, base.cy, 8);
  return RECT{left, top, left + MulDiv(cx, base.cx, 4), top + MulDiv(cy, base.cy, 8)};
}

}  // namespace platform
