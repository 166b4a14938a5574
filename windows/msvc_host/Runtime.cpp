// What the compiler expects of a C runtime, for a host that has none: block
// copies and fills, the pure-call handler, the heap operators and the marker
// for floating-point use. Just enough, over the kernel's process heap.
#include "WinTypes.h"

extern "C" {

int _fltused = 0;

void* memcpy(void* to, const void* from, size_t size) {
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  while (size--) *d++ = *s++;
  return to;
}

void* memset(void* to, int value, size_t size) {
  auto* d = static_cast<unsigned char*>(to);
  while (size--) *d++ = static_cast<unsigned char>(value);
  return to;
}

int __cdecl _purecall() {
  ExitProcess(3);
  return 0;
}

}  // extern "C"

void* operator new(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size ? size : 1); }
void* operator new[](size_t size) { return HeapAlloc(GetProcessHeap(), 0, size ? size : 1); }
void operator delete(void* p) noexcept { HeapFree(GetProcessHeap(), 0, p); }
void operator delete[](void* p) noexcept { HeapFree(GetProcessHeap(), 0, p); }
void operator delete(void* p, size_t) noexcept { HeapFree(GetProcessHeap(), 0, p); }
void operator delete[](void* p, size_t) noexcept { HeapFree(GetProcessHeap(), 0, p); }
