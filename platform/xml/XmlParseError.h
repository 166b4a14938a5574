#pragma once
// Why a document did not load: a non-zero code, the parser's reason (with the
// position) and where it happened. Positions count in the document's text as
// UTF-8, after any conversion from the file's own encoding.
#include <cstdint>
#include <string>

namespace platform {

struct XmlParseError {
  // Codes of this parser; 0 means the document loaded.
  static constexpr std::int32_t kFileNotFound = static_cast<std::int32_t>(0x800C0006u);
  static constexpr std::int32_t kUnreadable = static_cast<std::int32_t>(0x800C0005u);
  static constexpr std::int32_t kSyntax = static_cast<std::int32_t>(0xC00CE501u);
  static constexpr std::int32_t kNoRootElement = static_cast<std::int32_t>(0xC00CE558u);
  static constexpr std::int32_t kTextOutsideRoot = static_cast<std::int32_t>(0xC00CE555u);
  static constexpr std::int32_t kInvalidCharacter = static_cast<std::int32_t>(0xC00CE508u);
  static constexpr std::int32_t kUnsupportedEncoding = static_cast<std::int32_t>(0xC00CE56Eu);
  static constexpr std::int32_t kDtdProhibited = static_cast<std::int32_t>(0xC00CE5A6u);

  std::int32_t errorCode = 0;
  std::u16string reason;
  std::int32_t line = 0;     // 1-based; 0 when the error has no position
  std::int32_t linePos = 0;  // 1-based character in the line
  std::int64_t filePos = 0;  // byte offset
};

}  // namespace platform
