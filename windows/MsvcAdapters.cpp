// Where the MSVC ABI and GCC's differ for the exported names of
// RZ_EXPORT_DLL.def: small thiscall functions that take the MSVC call and
// make the GCC one.
//
// - Constructors return `this` in EAX under the MSVC ABI; GCC's return
//   nothing. A host's derived class uses the returned pointer right away.
// - The table of virtual methods is exported under its MSVC name. An MSVC
//   table starts at its first method (GCC's has the offset-to-top and the
//   type information before it), and GCC's own table lives in a section the
//   linker may fold with another object's copy, so the module keeps one of
//   its own, with the four pure methods, and the constructor adapters
//   install it: the table a host finds by name is the one its base
//   constructor put in place.
//
// Neither adapter can throw: the constructors only store the table pointer.
#include "interface/RZ_EXPORT_DLL.h"

#define RZ_THISCALL __attribute__((thiscall))

// GCC's own constructors, by their symbols (the complete-object ones).
extern "C" void RZ_THISCALL RzCallbackConstructGcc(RZEXPOTDLL_Callback* self) __asm__("__ZN19RZEXPOTDLL_CallbackC1Ev");
extern "C" void RZ_THISCALL RzCallbackCopyConstructGcc(RZEXPOTDLL_Callback* self, const RZEXPOTDLL_Callback* other)
    __asm__("__ZN19RZEXPOTDLL_CallbackC1ERKS_");

// A pure method called: the C++ library's report, which ends the process as
// the MSVC runtime's does.
extern "C" void __cxa_pure_virtual();

extern "C" {
extern void (*const RzCallbackVftable[4])();
void (*const RzCallbackVftable[4])() = {__cxa_pure_virtual, __cxa_pure_virtual, __cxa_pure_virtual,
                                        __cxa_pure_virtual};
}

namespace {
void InstallTable(RZEXPOTDLL_Callback* self) {
  *reinterpret_cast<void (*const**)()>(self) = RzCallbackVftable;
}
}  // namespace

extern "C" RZEXPOTDLL_Callback* RZ_THISCALL RzCallbackConstructAdapter(RZEXPOTDLL_Callback* self) noexcept {
  RzCallbackConstructGcc(self);
  InstallTable(self);
  return self;
}

extern "C" RZEXPOTDLL_Callback* RZ_THISCALL RzCallbackCopyConstructAdapter(RZEXPOTDLL_Callback* self,
                                                                          const RZEXPOTDLL_Callback* other) noexcept {
  RzCallbackCopyConstructGcc(self, other);
  InstallTable(self);
  return self;
}
