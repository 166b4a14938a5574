#pragma once
// A cursor over little-endian bytes that never reads outside its buffer.
// Every read checks the bytes it needs first; once a read fails the reader
// stays failed, so a parser can read a whole record and check ok() once.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class ByteReader {
 public:
  ByteReader(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(data ? size : 0) {}

  bool ok() const { return ok_; }
  std::size_t offset() const { return offset_; }
  std::size_t size() const { return size_; }
  std::size_t remaining() const { return ok_ ? size_ - offset_ : 0; }
  const std::uint8_t* here() const { return data_ + offset_; }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  bool Skip(std::size_t n) {
    if (!ok_ || n > size_ - offset_) return Fail();
    offset_ += n;
    return true;
  }
  // Alignment counts from the start of the buffer, which is where the
  // formats read here count it from (a record, a template).
  bool AlignTo(std::size_t boundary) {
    std::size_t misalign = offset_ % boundary;
    return misalign == 0 || Skip(boundary - misalign);
  }
  // A zero-terminated UTF-16 string of at most maxUnits units before the
  // terminator, which is consumed.
  bool WideString(std::u16string* out, std::size_t maxUnits) {
    out->clear();
    while (ok_) {
      std::uint16_t unit = U16();
      if (!ok_) break;
      if (unit == 0) return true;
      if (out->size() == maxUnits) return Fail();
      out->push_back(static_cast<char16_t>(unit));
    }
    return false;
  }
  bool Fail() {
    ok_ = false;
    return false;
  }

 private:
  std::uint32_t Take(std::size_t n) {
    if (!ok_ || n > size_ - offset_) {
      Fail();
      return 0;
    }
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(data_[offset_ + i]) << (8 * i);
    offset_ += n;
    return v;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace platform
