#pragma once
// A host's buffer that ends right before a page nobody may touch: a read
// one byte past its end faults at once, in plain builds as under ASan.
#include <cstddef>
#include <cstdint>

namespace rztest {

class GuardedBuffer {
 public:
  // size bytes, filled with fill; the byte after the last is the guard page.
  explicit GuardedBuffer(std::size_t size, std::uint8_t fill = 0x5A);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void* mapping_ = nullptr;
  std::size_t mapped_ = 0;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace rztest
