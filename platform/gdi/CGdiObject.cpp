#include "platform/gdi/CGdiObject.h"

namespace platform {

CGdiObject::~CGdiObject() = default;

BOOL CGdiObject::DeleteObject() {
  if (!created_) return FALSE;
  created_ = false;
  return TRUE;
}

}  // namespace platform
