#pragma once
// The JSON text of a length call of the export, kept for the text call that
// follows it. A host asks for the length, then for the text: without this the
// second call would read, parse and serialise the whole file again only to
// give the same bytes.
//
// The text is handed out only for the file it was made from, as that file is
// at the second call: the same path and, byte for byte, the same content.
// Every call still reads the file, so nothing can change unseen between the
// two: not a save that keeps the size, nor one within the same tick of the
// file system's clock, nor a file put back under the same name. The document
// depends on the file's bytes alone, so equal bytes give an equal text.
#include <cstddef>
#include <mutex>
#include <string>

class PendingExport {
 public:
  // Content beyond this is not kept twice in memory; such files are
  // exported anew by each call.
  static constexpr std::size_t kMaxKeptBytes = 16u << 20;

  // Keeps text as the export of the file at path holding bytes (whole, as
  // read), replacing whatever was kept. Takes the strings over; keeps nothing
  // for an empty path or content larger than kMaxKeptBytes.
  void Keep(std::string path, std::string bytes, std::string text) noexcept;

  // The kept text, when the file at path holds exactly bytes now (read
  // whole): moved into text, and no longer kept. False otherwise, and what
  // was kept is dropped, since the file has moved on from it.
  bool Take(const std::string& path, const std::string& bytes, std::string& text) noexcept;

  // Drops what is kept: its file has changed into one that is not kept.
  void Forget() noexcept;

 private:
  std::mutex lock_;
  bool kept_ = false;
  std::string path_;
  std::string bytes_;
  std::string text_;
};
