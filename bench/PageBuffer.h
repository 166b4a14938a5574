#pragma once
// Where a peer's buffers start decides how fast its copies run: the string
// move under memcpy slows down many times over when its destination lies a
// little after its source modulo 4096 bytes, as heap blocks happen to. On
// page boundaries it runs at its best, so the peers get their buffers there.
// Blocks of 2 MB and more ask for large pages besides, as the platform's
// screen-sized surfaces do: neither side is measured on the other's pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/mman.h>

struct PageBuffer {
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t, Free> bytes;

  explicit PageBuffer(std::size_t size) {
    const std::size_t huge = std::size_t{2} << 20;
    const std::size_t align = size >= huge ? huge : 4096;
    const std::size_t rounded = (size + align - 1) & ~(align - 1);
    bytes.reset(static_cast<std::uint8_t*>(std::aligned_alloc(align, rounded)));
    if (bytes && align == huge) madvise(bytes.get(), rounded, MADV_HUGEPAGE);
    if (bytes) std::memset(bytes.get(), 0, size);
  }
  std::uint8_t* data() const { return bytes.get(); }
};
