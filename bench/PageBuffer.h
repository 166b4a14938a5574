#pragma once
// Where a peer's buffers start decides how fast its copies run: the string
// move under memcpy slows down many times over when its destination lies a
// little after its source modulo 4096 bytes, as heap blocks happen to. On
// page boundaries it runs at its best, so the peers get their buffers there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

struct PageBuffer {
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t, Free> bytes;

  explicit PageBuffer(std::size_t size)
      : bytes(static_cast<std::uint8_t*>(std::aligned_alloc(4096, (size + 4095) & ~std::size_t{4095}))) {
    if (bytes) std::memset(bytes.get(), 0, size);
  }
  std::uint8_t* data() const { return bytes.get(); }
};
