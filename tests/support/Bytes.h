#pragma once
// Little-endian bytes written out field by field, for hand-made fixtures of
// binary formats.
#include <cstdint>
#include <string>
#include <vector>

namespace rztest {

struct Bytes {
  std::vector<std::uint8_t> v;

  Bytes& U8(std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    return *this;
  }
  Bytes& U16(std::uint32_t x) { return U8(x).U8(x >> 8); }
  Bytes& U32(std::uint32_t x) { return U16(x).U16(x >> 16); }
  // UTF-16 units of an ASCII string and the terminating zero.
  Bytes& Wide(const std::string& s) {
    for (char c : s) U16(static_cast<unsigned char>(c));
    return U16(0);
  }
  Bytes& Raw(const std::string& s) {
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Append(const Bytes& other) {
    v.insert(v.end(), other.v.begin(), other.v.end());
    return *this;
  }
  std::size_t size() const { return v.size(); }
  const std::uint8_t* data() const { return v.data(); }
};

}  // namespace rztest
