/*
 * Bounds-checks module and pin before taking the lock, then reads or replaces one slot of the flat
 * name array.
 */
#include "interface/PinNameTable.h"

namespace {
bool InTable(int module, int pin) {
  return module >= 0 && module < PinNameTable::kModules && pin >= 0 && pin < PinNameTable::kPinsPerModule;
}
}  // namespace

bool PinNameTable::Set(int module, int pin, const char* name) {
  if (!InTable(module, pin)) return false;
  std::string text = name ? name : "";
  platform::CriticalSectionLock lock(lock_);
  // Allocation came before the lock; the old text is freed after its release, since text outlives
  // lock.
  names_[module * kPinsPerModule + pin].swap(text);
  return true;
}

std::string PinNameTable::Get(int module, int pin) const {
  if (!InTable(module, pin)) return {};
  platform::CriticalSectionLock lock(lock_);
  // The returned copy is made before the lock is released.
  return names_[module * kPinsPerModule + pin];
}
