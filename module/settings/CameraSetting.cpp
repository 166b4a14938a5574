/*
 * Allocates a camera's set slots without throwing, and bounds a stored count that may be negative
 * or above 32.
 */
#include "settings/CameraSetting.h"

#include <new>

bool CameraSetting::AttachSetList() {
  setList.reset(new (std::nothrow) RZ_Set[kSetSlots]);
  if (!setList) return false;
  for (int i = 0; i < kSetSlots; ++i) setList[i].Clear();
  return true;
}

int CameraSetting::UsedSlots() const {
  if (!setList || setCount <= 0) return 0;
  return setCount < kSetSlots ? setCount : kSetSlots;
}
