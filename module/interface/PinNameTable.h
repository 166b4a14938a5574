#pragma once
// Names of the 144 pins of one side (9 modules x 16 pins, index module x 16 +
// pin). A host thread replaces a name while a view may be reading it, so each
// name is replaced and read whole under the table's lock.
#include <string>

#include "platform/sync/CriticalSection.h"

class PinNameTable {
 public:
  static constexpr int kModules = 9;
  static constexpr int kPinsPerModule = 16;

  // False (and nothing stored) outside module 0 to 8 or pin 0 to 15.
  bool Set(int module, int pin, const char* name);
  // The name, or empty outside the table.
  std::string Get(int module, int pin) const;

 private:
  mutable platform::CriticalSection lock_;
  std::string names_[kModules * kPinsPerModule];
};
