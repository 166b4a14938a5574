#include "tests/support/GuardedBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace rztest {

GuardedBuffer::GuardedBuffer(std::size_t size, std::uint8_t fill) : size_(size) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t pages = (size + page - 1) / page;
  mapped_ = (pages + 1) * page;
  mapping_ = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) std::abort();
  auto* base = static_cast<std::uint8_t*>(mapping_);
  if (::mprotect(base + pages * page, page, PROT_NONE) != 0) std::abort();
  data_ = base + pages * page - size;
  std::memset(data_, fill, size);
}

GuardedBuffer::~GuardedBuffer() { ::munmap(mapping_, mapped_); }

}  // namespace rztest
