#include "platform/gdi/CGdiObject.h"

#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

// Handle to permanent wrapper, for every thread: a pen made on one thread
// may come back out of a context on another.
struct PermanentMap {
  std::mutex lock;
  std::unordered_map<HGDIOBJ, CGdiObject*> wrappers;
};

PermanentMap& Permanent() {
  static PermanentMap* map = new PermanentMap;  // wrappers may be destroyed at exit
  return *map;
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object || m_hObject) return FALSE;
  PermanentMap& map = Permanent();
  std::lock_guard<std::mutex> hold(map.lock);
  map.wrappers[object] = this;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  if (!object) return nullptr;
  PermanentMap& map = Permanent();
  std::lock_guard<std::mutex> hold(map.lock);
  auto it = map.wrappers.find(object);
  if (it != map.wrappers.end() && it->second == this) map.wrappers.erase(it);
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return platform::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) {
  if (m_hObject) return FALSE;
  return Attach(platform::GetStockObject(index));
}

int CGdiObject::GetObject(int count, void* buffer) const {
  return m_hObject ? platform::GetObjectA(m_hObject, count, buffer) : 0;
}

UINT CGdiObject::GetObjectType() const { return m_hObject ? platform::GetObjectType(m_hObject) : 0; }

CGdiObject* CGdiObject::LookupPermanent(HGDIOBJ object) {
  if (!object) return nullptr;
  PermanentMap& map = Permanent();
  std::lock_guard<std::mutex> hold(map.lock);
  auto it = map.wrappers.find(object);
  return it == map.wrappers.end() ? nullptr : it->second;
}

}  // namespace platform
