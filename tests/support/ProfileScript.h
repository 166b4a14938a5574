#pragma once
// A profile and the reference line model, parsed from the same bytes, given
// the same lookups and changes, compared after each: what the bytes of a
// script pick (which call, which names, which values) is decoded here, so
// that a fuzz target and a seeded test share it. Header only: fuzz targets
// link no test library.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/profile/ProfileFile.h"
#include "tests/support/ReferenceProfile.h"

namespace rztest {

namespace profilescript {

// Names that files made by GrammarFile use, in the spellings a caller may
// choose: other cases, blanks around them, and some that are nowhere.
inline const char* const kNames[] = {
    "S", "s", " S ", "T", "t\t", "Camera0", "CAMERA0", "camera1", "k", "K", " k ", "a", "Set0_Rect", "set0_rect",
    "SetCount", "x", "", "[S]", "=", ";k", "Missing",
};
inline const char* const kValues[] = {"1", "-1", "v", " spaced ", "\"quoted\"", "'q'", "", "12ab", "4294967297",
                                      "a=b"};

class Bytes {
 public:
  Bytes(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
  bool empty() const { return n_ == 0; }
  std::uint8_t Next() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  // A name from the list, or now and then a few raw bytes.
  std::string Name() {
    const std::uint8_t pick = Next();
    if (pick < 240) return kNames[pick % (sizeof kNames / sizeof kNames[0])];
    std::string raw;
    for (int n = pick % 6; n > 0 && !empty(); --n) raw += static_cast<char>(Next());
    return raw;
  }
  std::string Value() {
    const std::uint8_t pick = Next();
    if (pick < 240) return kValues[pick % (sizeof kValues / sizeof kValues[0])];
    std::string raw;
    for (int n = pick % 9; n > 0 && !empty(); --n) raw += static_cast<char>(Next());
    return raw;
  }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
};

template <typename T>
std::string Show(const std::vector<T>& v) {
  std::string out = "{";
  for (const auto& s : v) out += "\"" + s + "\",";
  return out + "}";
}

}  // namespace profilescript

// Runs the script's calls on both; returns the first difference, empty when
// there was none.
inline std::string RunProfileScript(const std::string& file, const std::uint8_t* script, std::size_t size) {
  using profilescript::Show;
  platform::ProfileFile profile;
  ReferenceProfile reference;
  profile.Parse(file);
  reference.Parse(file);
  profilescript::Bytes in(script, size);
  for (int step = 0; !in.empty(); ++step) {
    const std::string at = "step " + std::to_string(step) + ": ";
    const std::uint8_t op = in.Next() % 8;
    const std::string section = in.Name();
    const std::string key = in.Name();
    switch (op) {
      case 0:
      case 1: {
        const std::string a = profile.GetString(section.c_str(), key.c_str(), "DEF ");
        const std::string b = reference.GetString(section.c_str(), key.c_str(), "DEF ");
        if (a != b) return at + "GetString [" + section + "] " + key + ": \"" + a + "\" instead of \"" + b + "\"";
        // Into a small buffer: cut to 3 bytes and a zero.
        char small[4];
        const std::string whole = reference.GetString(section.c_str(), key.c_str(), "");
        const platform::DWORD n = profile.GetString(section.c_str(), key.c_str(), "", small, sizeof small);
        if (n != std::min<std::size_t>(whole.size(), 3) || whole.compare(0, n, small, n) != 0 || small[n] != '\0') {
          return at + "GetString into 4 bytes [" + section + "] " + key;
        }
        break;
      }
      case 2: {
        const unsigned a = profile.GetInt(section.c_str(), key.c_str(), 77);
        const unsigned b = reference.GetInt(section.c_str(), key.c_str(), 77);
        if (a != b) return at + "GetInt [" + section + "] " + key;
        break;
      }
      case 3:
        if (profile.SectionNames() != reference.SectionNames()) {
          return at + "SectionNames " + Show(profile.SectionNames()) + " instead of " + Show(reference.SectionNames());
        }
        break;
      case 4:
        if (profile.KeyNames(section.c_str()) != reference.KeyNames(section.c_str())) {
          return at + "KeyNames [" + section + "] " + Show(profile.KeyNames(section.c_str())) + " instead of " +
                 Show(reference.KeyNames(section.c_str()));
        }
        break;
      case 5:
      case 6: {
        const std::uint8_t kind = in.Next();
        const std::string value = in.Value();
        // Mostly values; now and then a deleted key or section.
        const char* k = kind % 16 == 0 ? nullptr : key.c_str();
        const char* v = kind % 8 == 1 ? nullptr : value.c_str();
        if (profile.WriteString(section.c_str(), k, v) != reference.WriteString(section.c_str(), k, v)) {
          return at + "WriteString result";
        }
        break;
      }
      default:
        if (profile.Bytes() != reference.Bytes()) return at + "Bytes differ";
        break;
    }
  }
  if (profile.Bytes() != reference.Bytes()) return "Bytes differ at the end:\n" + profile.Bytes() + "\ninstead of\n" + reference.Bytes();
  return {};
}

// A file of the profile grammar: headers and keys in the names above, with
// repeats, other cases, blanks, comments, junk, quotes, both line ends and
// now and then no final line end.
inline std::string GrammarFile(std::mt19937& random) {
  static const char* const kLines[] = {
      "[S]", "[s]", "  [ S ]  ", "[T]", "[Camera0]", "[camera1]", "[]", "[", "[S] trailing", "[x",
      "k=v", "K = 2", " k\t= \"q\" ", "a=1", "a=", "=v", "Set0_Rect=1,2,3,4", "SetCount=3", "x=12ab",
      "; comment", ";k=v", "", "   ", "junk without equals", "\x01\xff", "k=a=b", "t=' x '",
  };
  std::string file;
  const int lines = static_cast<int>(random() % 24);
  const bool crlf = random() % 2 == 0;
  for (int i = 0; i < lines; ++i) {
    // Now and then a name with a zero in it, which callers cannot spell.
    if (random() % 16 == 0) file += std::string(random() % 2 ? "[n\0s]" : " k\0x = z", 6);
    file += kLines[random() % (sizeof kLines / sizeof kLines[0])];
    const int end = static_cast<int>(random() % 16);
    file += end == 0 ? "\r\n" : end == 1 ? "\n" : (crlf ? "\r\n" : "\n");
  }
  if (!file.empty() && random() % 4 == 0) file.pop_back();
  return file;
}

}  // namespace rztest
