#include "platform/profile/ProfileFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Files.h"
#include "platform/text/CodePage.h"

// Contents
//   1. Names, lines and hashing
//   2. The index: one open-addressing table of 32-bit offsets
//   3. Edited sections: the line model of the sections a change touches
//   4. Parsing
//   5. Lookups
//   6. Changes
//   7. Output
//
// A profile is its file's bytes, kept whole and never copied into lines.
// Parsing records where each section header starts and indexes the
// sections that count (the first of each name). A section's keys are
// indexed when it is first looked up: the first occurrence of each name, by
// its offset. A lookup hashes the names it is given, with no allocation, and
// compares them with the bytes. So a load costs the bytes, about ten bytes a
// section and five a key of the sections asked about, and no more time than
// one pass over the bytes, however many sections nobody reads. A change
// turns the one section it touches into lines it can edit (the model a small
// file would have had throughout); every other section stays bytes, and is
// written back as it was read.

namespace platform {
namespace {

// ---------------------------------------------------------------------------
// 1. Names, lines and hashing
// ---------------------------------------------------------------------------

// Every byte of a file passes these two: one table lookup each, not a
// chain of comparisons.
struct CharTables {
  bool blank[256] = {};
  char fold[256] = {};
  constexpr CharTables() {
    for (int c = 0; c < 256; ++c) fold[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    blank[static_cast<unsigned char>(' ')] = blank[static_cast<unsigned char>('\t')] = true;
    blank[static_cast<unsigned char>('\r')] = blank[static_cast<unsigned char>('\v')] = true;
    blank[static_cast<unsigned char>('\f')] = true;
  }
};
constexpr CharTables kChars;

bool IsBlank(char c) { return kChars.blank[static_cast<unsigned char>(c)]; }

char Fold(char c) { return kChars.fold[static_cast<unsigned char>(c)]; }

// The parsing helpers below walk pointers rather than checked indexes: they
// see every byte of a file, and fuzzing runs them instrumented.
std::string_view Trim(const char* begin, const char* end) {
  while (begin < end && IsBlank(*begin)) ++begin;
  while (end > begin && IsBlank(end[-1])) --end;
  return std::string_view(begin, static_cast<size_t>(end - begin));
}

std::string_view Trim(std::string_view s) { return Trim(s.data(), s.data() + s.size()); }

const char* Find(const char* begin, const char* end, char c) {
  const void* found = std::memchr(begin, c, static_cast<size_t>(end - begin));
  return found == nullptr ? end : static_cast<const char*>(found);
}

// Callers name sections and keys with zero-terminated texts, so a name in
// the file that holds a zero is named by what comes before it.
std::string_view AsName(std::string_view s) {
  const size_t zero = s.find('\0');
  return zero == std::string_view::npos ? s : s.substr(0, zero);
}

bool SameName(std::string_view a, std::string_view b) {
  a = AsName(a);
  b = AsName(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(AsName(s));
  for (char& c : out) c = Fold(c);
  return out;
}

// FNV-1a over the folded bytes, then a finaliser, since the table takes the
// high bits.
std::uint64_t HashName(std::string_view s, std::uint64_t seed) {
  std::uint64_t h = 14695981039346656037ull ^ seed;
  for (char c : AsName(s)) {
    h ^= static_cast<unsigned char>(Fold(c));
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

constexpr std::uint64_t kSectionSeed = 0x5ec7;
constexpr std::uint64_t kKeySeed = 0x4e7;
// Sections above this size are counted before their keys are listed.
constexpr size_t kLargeSection = 1 << 20;

// A value in a matching pair of quotation marks is returned without them.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// What a line is, from its text (without terminator).
struct LineKind {
  enum Kind { kTrailing, kHeader, kKey, kJunk } kind = kTrailing;
  std::string_view name;   // header: the section name; key: the key name (trimmed)
  std::string_view value;  // key: the value, trimmed, quotes kept
  size_t keyStart = 0;     // key: where the key begins in the text
};

LineKind Classify(std::string_view t) {
  LineKind k;
  const char* const begin = t.data();
  const char* const end = begin + t.size();
  const char* first = begin;
  while (first < end && IsBlank(*first)) ++first;
  if (first == end || *first == ';') return k;  // blank or comment
  if (*first == '[') {
    k.kind = LineKind::kHeader;
    k.name = Trim(first + 1, Find(first + 1, end, ']'));
    return k;
  }
  k.kind = LineKind::kJunk;
  const char* eq = Find(first, end, '=');
  if (eq == end) return k;  // not a key line; kept as it is
  const std::string_view key = Trim(first, eq);
  if (key.empty()) return k;
  k.kind = LineKind::kKey;
  k.name = key;
  k.value = Trim(eq + 1, end);
  k.keyStart = static_cast<size_t>(first - begin);
  return k;
}

// Walks the lines of bytes[begin, end).
struct LineCursor {
  LineCursor(std::string_view all, size_t begin, size_t stop) : bytes(all), pos(begin), end(stop) {}

  std::string_view bytes;
  size_t pos;
  size_t end;
  size_t lineBegin = 0;
  std::string_view text;
  std::string_view terminator;

  bool Next() {
    if (pos >= end) return false;
    lineBegin = pos;
    const char* const data = bytes.data();
    const char* const stop = data + end;
    const char* const line = data + pos;
    const char* const nl = Find(line, stop, '\n');
    if (nl == stop) {
      text = std::string_view(line, static_cast<size_t>(stop - line));
      terminator = {};
      pos = end;
      return true;
    }
    const char* const textEnd = (nl > line && nl[-1] == '\r') ? nl - 1 : nl;
    text = std::string_view(line, static_cast<size_t>(textEnd - line));
    terminator = std::string_view(textEnd, static_cast<size_t>(nl + 1 - textEnd));
    pos = static_cast<size_t>(nl + 1 - data);
    return true;
  }
};

// ---------------------------------------------------------------------------
// 2. The index
// ---------------------------------------------------------------------------

// Open addressing with linear probing over 32-bit values (stored plus one,
// zero is empty) and an 8-bit tag of each hash beside them, so that most
// probes that do not match are rejected without touching the bytes. Where
// an entry's hash is needed again (growing, erasing), it is computed afresh
// from its value by the caller's hashOf.
class Table {
 public:
  // Room for `count` entries at a load of at most three quarters.
  void Reset(size_t count) {
    capacity_ = std::max<size_t>(8, count + count / 3 + 1);
    values_.assign(capacity_, 0);
    tags_.assign(capacity_, 0);
    size_ = 0;
  }

  // The value of the entry that matches (match(value) true), or none.
  template <typename Match>
  bool Find(std::uint64_t hash, Match match, std::uint32_t& value) const {
    if (capacity_ == 0) return false;
    const std::uint8_t tag = static_cast<std::uint8_t>(hash);
    for (size_t i = Start(hash);; i = Next(i)) {
      if (values_[i] == 0) return false;
      if (tags_[i] == tag && match(values_[i] - 1)) {
        value = values_[i] - 1;
        return true;
      }
    }
  }

  // Adds an entry (the caller has found none that matches).
  template <typename HashOf>
  void Insert(std::uint64_t hash, std::uint32_t value, HashOf hashOf) {
    if ((size_ + 1) * 4 > capacity_ * 3) {
      std::vector<std::uint32_t> old;
      old.swap(values_);
      Reset(capacity_ * 2);
      for (std::uint32_t v : old) {
        if (v != 0) Place(hashOf(v - 1), v - 1);
      }
    }
    Place(hash, value);
  }

  // Replaces the value of the entry whose value is `old`.
  void Replace(std::uint64_t hash, std::uint32_t old, std::uint32_t value) {
    for (size_t i = Start(hash); values_[i] != 0; i = Next(i)) {
      if (values_[i] == old + 1) {
        values_[i] = value + 1;
        return;
      }
    }
  }

  // Removes the entry whose value is `old`; the entries after it in its run
  // are placed again, so that no probe stops short of them.
  template <typename HashOf>
  void Erase(std::uint64_t hash, std::uint32_t old, HashOf hashOf) {
    size_t i = Start(hash);
    while (values_[i] != old + 1) {
      if (values_[i] == 0) return;
      i = Next(i);
    }
    values_[i] = 0;
    --size_;
    for (size_t j = Next(i); values_[j] != 0; j = Next(j)) {
      const std::uint32_t v = values_[j] - 1;
      values_[j] = 0;
      --size_;
      Place(hashOf(v), v);
    }
  }

 private:
  size_t Start(std::uint64_t hash) const {
    return static_cast<size_t>(((hash >> 32) * static_cast<std::uint64_t>(capacity_)) >> 32);
  }
  size_t Next(size_t i) const { return i + 1 == capacity_ ? 0 : i + 1; }

  void Place(std::uint64_t hash, std::uint32_t value) {
    size_t i = Start(hash);
    while (values_[i] != 0) i = Next(i);
    values_[i] = value + 1;
    tags_[i] = static_cast<std::uint8_t>(hash);
    ++size_;
  }

  size_t capacity_ = 0;
  size_t size_ = 0;
  std::vector<std::uint32_t> values_;
  std::vector<std::uint8_t> tags_;
};

// ---------------------------------------------------------------------------
// 3. Edited sections
// ---------------------------------------------------------------------------

struct Line {
  std::string text;        // the line without its terminator
  std::string terminator;  // "\r\n", "\n" or empty for a last line without one
  bool isKey = false;
  bool deleted = false;
  std::string key;    // trimmed key name
  std::string value;  // trimmed value, quotes kept
};

struct Section {
  bool materialised = false;  // false: only deleted, its lines are still the bytes
  bool deleted = false;
  bool hasHeader = false;  // false only for the lines before the first header
  Line header;
  std::string name;  // trimmed
  // Lines up to and including the last entry; new keys are appended here.
  std::vector<Line> body;
  // Blank and comment lines after the last entry, kept after any new key.
  std::vector<Line> tail;
  std::unordered_map<std::string, size_t> keys;  // lower-case name -> first line in body

  // Blank and comment lines after a section's last entry stay behind any key
  // added later; every other line (keys, and junk that is no key) is body.
  void AddLine(Line line, bool trailing) {
    if (!hasHeader || trailing) {
      tail.push_back(std::move(line));
      return;
    }
    for (Line& t : tail) body.push_back(std::move(t));
    tail.clear();
    body.push_back(std::move(line));
    const Line& added = body.back();
    if (added.isKey) keys.emplace(Lower(added.key), body.size() - 1);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// 4. Parsing
// ---------------------------------------------------------------------------

struct ProfileFile::Impl {
  // Section numbers: 0 for the lines before the first header, 1 to
  // headers.size() for the headers of the bytes, and on from there for the
  // sections changes add at the end.
  std::string bytes;
  std::string newline = "\r\n";
  std::vector<std::uint32_t> headers;  // where each header line starts
  Table sections;                      // name -> the section of that name that counts
  std::vector<bool> counts;            // by section: it is the one of its name that counts
  std::unordered_map<std::uint32_t, Section> edited;
  std::uint32_t added = 0;  // sections added at the end
  // Keys of the original sections looked up so far: by name, the offset
  // where the first key of that name starts, and those offsets in file
  // order. Made by const lookups, hence the lock.
  struct SectionKeys {
    Table byName;
    std::vector<std::uint32_t> firsts;
  };
  mutable std::mutex keysLock;
  mutable std::unordered_map<std::uint32_t, SectionKeys> keys;
  // The section of the last lookup (keysLock): readers ask for key after key
  // of one section. Forgotten at every change.
  mutable std::string lastName;
  mutable std::uint32_t lastSection = 0;
  mutable bool lastFound = false;
  mutable bool lastValid = false;

  std::uint32_t SectionCount() const { return static_cast<std::uint32_t>(headers.size()) + 1 + added; }
  std::uint32_t LastOriginal() const { return static_cast<std::uint32_t>(headers.size()); }

  // The bytes of an original section, its header line included.
  void Range(std::uint32_t s, size_t& begin, size_t& end) const {
    begin = s == 0 ? 0 : headers[s - 1];
    end = s < headers.size() ? headers[s] : bytes.size();
  }

  std::string_view OriginalName(std::uint32_t s) const {
    size_t begin, end;
    Range(s, begin, end);
    LineCursor line(bytes, begin, end);
    line.Next();
    return Classify(line.text).name;
  }

  std::string_view NameOf(std::uint32_t s) const {
    auto it = edited.find(s);
    if (it != edited.end() && it->second.materialised) return it->second.name;
    return OriginalName(s);
  }

  std::uint64_t SectionHash(std::uint32_t s) const { return HashName(NameOf(s), kSectionSeed); }

  void Build(std::string&& content) {
    // Offsets are 32 bits: content beyond them is no profile this reads.
    if (content.size() >= std::numeric_limits<std::uint32_t>::max()) content.clear();
    bytes = std::move(content);
    newline = "\r\n";
    headers.clear();
    edited.clear();
    added = 0;
    keys.clear();
    lastValid = false;
    if (const void* nl = std::memchr(bytes.data(), '\n', bytes.size())) {
      const size_t at = static_cast<size_t>(static_cast<const char*>(nl) - bytes.data());
      newline = (at > 0 && bytes[at - 1] == '\r') ? "\r\n" : "\n";  // new lines follow the file's own style
    }
    // The headers, counted first so that their list and the section index
    // are made at their final sizes.
    size_t count = 0;
    ForEachHeader([&](size_t) { ++count; });
    headers.reserve(count);
    ForEachHeader([&](size_t at) { headers.push_back(static_cast<std::uint32_t>(at)); });
    sections.Reset(count);
    counts.assign(headers.size() + 1, false);
    for (std::uint32_t s = 1; s <= headers.size(); ++s) {
      const std::uint64_t hash = SectionHash(s);
      std::uint32_t first;
      if (FindSection(NameOf(s), hash, first)) continue;
      sections.Insert(hash, s, [&](std::uint32_t v) { return SectionHash(v); });
      counts[s] = true;
    }
  }

  // Calls found(offset) for the start of every header line: a line whose
  // first byte that is not blank is '['. Only the brackets are searched for,
  // not every line: most lines of a file are keys.
  template <typename Found>
  void ForEachHeader(Found found) const {
    const char* const data = bytes.data();
    const char* const end = data + bytes.size();
    const char* p = data;
    while (p < end) {
      const char* bracket = Find(p, end, '[');
      if (bracket == end) return;
      // A header when nothing but blanks stands before it on its line. The
      // search starts at the beginning of a line, so p is one.
      const char* line = bracket;
      while (line > p && IsBlank(line[-1])) --line;
      if (line == p || line[-1] == '\n') found(static_cast<size_t>(line - data));
      const char* nl = Find(bracket, end, '\n');
      if (nl == end) return;
      p = nl + 1;
    }
  }

  // The key line whose key starts at offset: its key and value.
  void KeyAt(std::uint32_t offset, std::string_view& key, std::string_view& value) const {
    const char* const begin = bytes.data() + offset;
    const char* const stop = bytes.data() + bytes.size();
    const char* end = Find(begin, stop, '\n');
    if (end != stop && end > begin && end[-1] == '\r') --end;
    const char* const eq = Find(begin, end, '=');  // there is one: it is a key line
    key = Trim(begin, eq);
    value = Trim(eq + 1, end);
  }

  std::uint64_t KeyHash(std::uint32_t offset) const {
    std::string_view key, value;
    KeyAt(offset, key, value);
    return HashName(key, kKeySeed);
  }

  // ---------------------------------------------------------------------------
  // 5. Lookups
  // ---------------------------------------------------------------------------

  bool FindSection(std::string_view name, std::uint64_t hash, std::uint32_t& s) const {
    return sections.Find(hash, [&](std::uint32_t candidate) { return SameName(NameOf(candidate), name); }, s);
  }

  bool FindSection(std::string_view name, std::uint32_t& s) const {
    return FindSection(name, HashName(name, kSectionSeed), s);
  }

  // The key index of an original section (keysLock held), made on first use.
  const SectionKeys& KeysOf(std::uint32_t s) const {
    auto it = keys.find(s);
    if (it != keys.end()) return it->second;
    SectionKeys& index = keys[s];
    size_t begin, end;
    Range(s, begin, end);
    // Every key line, then only the first of each name, in one list. A large
    // section is counted first, so that the list takes four bytes a key and
    // no more.
    std::vector<std::uint32_t>& list = index.firsts;
    LineCursor line(bytes, begin, end);
    if (s != 0) line.Next();  // the header
    const LineCursor start = line;
    if (end - begin > kLargeSection) {
      size_t count = 0;
      while (line.Next()) count += Classify(line.text).kind == LineKind::kKey;
      list.reserve(count);
      line = start;
    }
    while (line.Next()) {
      const LineKind kind = Classify(line.text);
      if (kind.kind == LineKind::kKey) list.push_back(static_cast<std::uint32_t>(line.lineBegin + kind.keyStart));
    }
    index.byName.Reset(list.size());
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::uint32_t offset = list[i];
      std::string_view key, value;
      KeyAt(offset, key, value);
      const std::uint64_t hash = HashName(key, kKeySeed);
      std::uint32_t first;
      if (FindKey(index.byName, key, hash, first)) continue;  // the first counts
      index.byName.Insert(hash, offset, [&](std::uint32_t v) { return KeyHash(v); });
      list[kept++] = offset;
    }
    list.resize(kept);
    return index;
  }

  bool FindKey(const Table& table, std::string_view name, std::uint64_t hash, std::uint32_t& offset) const {
    return table.Find(hash,
                      [&](std::uint32_t candidate) {
                        std::string_view key, value;
                        KeyAt(candidate, key, value);
                        return SameName(key, name);
                      },
                      offset);
  }

  bool Value(const char* section, const char* key, std::string_view& value) const {
    std::lock_guard<std::mutex> guard(keysLock);
    const std::string_view sectionName = Trim(section);
    if (!lastValid || lastName != sectionName) {
      lastFound = FindSection(sectionName, lastSection);
      lastName.assign(sectionName);
      lastValid = true;
    }
    if (!lastFound) return false;
    const std::uint32_t s = lastSection;
    const std::string_view name = Trim(key);
    auto it = edited.find(s);
    if (it != edited.end() && it->second.materialised) {
      const Section& edit = it->second;
      auto k = edit.keys.find(Lower(name));
      if (k == edit.keys.end()) return false;
      value = Unquote(edit.body[k->second].value);
      return true;
    }
    std::uint32_t offset;
    if (!FindKey(KeysOf(s).byName, name, HashName(name, kKeySeed), offset)) return false;
    std::string_view found;
    KeyAt(offset, found, value);
    value = Unquote(value);
    return true;
  }

  // ---------------------------------------------------------------------------
  // 6. Changes
  // ---------------------------------------------------------------------------

  // The section as lines that can be edited.
  Section& Materialise(std::uint32_t s) {
    Section& edit = edited[s];
    if (edit.materialised) return edit;
    edit.materialised = true;
    size_t begin, end;
    Range(s, begin, end);
    LineCursor cursor(bytes, begin, end);
    bool first = true;
    while (cursor.Next()) {
      Line line;
      line.text.assign(cursor.text);
      line.terminator.assign(cursor.terminator);
      const LineKind kind = Classify(cursor.text);
      if (first && s != 0) {
        edit.hasHeader = true;
        edit.name.assign(kind.name);
        edit.header = std::move(line);
        first = false;
        continue;
      }
      first = false;
      if (kind.kind == LineKind::kKey) {
        line.isKey = true;
        line.key.assign(kind.name);
        line.value.assign(kind.value);
      }
      edit.AddLine(std::move(line), kind.kind == LineKind::kTrailing);
    }
    return edit;
  }

  Line MakeKeyLine(const std::string& key, const char* value) const {
    Line line;
    line.text = key + "=" + value;
    line.terminator = newline;
    line.isKey = true;
    line.key = key;
    line.value.assign(Trim(value));
    return line;
  }

  // An edited section's last line must end before another is added after
  // it. True when the section had a line to look at.
  bool TerminateLastLine(Section& s) {
    std::vector<Line>* lists[] = {&s.tail, &s.body};
    for (auto* list : lists) {
      for (auto l = list->rbegin(); l != list->rend(); ++l) {
        if (l->deleted) continue;
        if (l->terminator.empty()) l->terminator = newline;
        return true;
      }
    }
    if (!s.hasHeader) return false;
    if (s.header.terminator.empty()) s.header.terminator = newline;
    return true;
  }

  // The last line of the file must end before another is added after it.
  void TerminateLastLine() {
    for (std::uint32_t s = SectionCount(); s-- > 0;) {
      auto it = edited.find(s);
      if (it != edited.end() && it->second.deleted) continue;
      if (it != edited.end() && it->second.materialised) {
        if (TerminateLastLine(it->second)) return;
        continue;
      }
      size_t begin, end;
      Range(s, begin, end);
      if (begin == end) continue;
      if (bytes[end - 1] != '\n') TerminateLastLine(Materialise(s));
      return;
    }
  }

  // After the section that counted for its name is deleted, the next of
  // that name counts.
  void Uncover(std::uint32_t deleted, const std::string_view name) {
    const std::uint64_t hash = HashName(name, kSectionSeed);
    for (std::uint32_t s = deleted + 1; s < SectionCount(); ++s) {
      auto it = edited.find(s);
      if (it != edited.end() && it->second.deleted) continue;
      if (!SameName(NameOf(s), name)) continue;
      sections.Replace(hash, deleted, s);
      counts[deleted] = false;
      counts[s] = true;
      return;
    }
    sections.Erase(hash, deleted, [&](std::uint32_t v) { return SectionHash(v); });
    counts[deleted] = false;
  }

  bool Write(const char* section, const char* key, const char* value) {
    lastValid = false;
    const std::string name(Trim(section));
    std::uint32_t s;
    const bool exists = FindSection(name, s);
    if (key == nullptr) {  // delete the section
      if (!exists) return true;
      const std::string oldName(NameOf(s));
      edited[s].deleted = true;
      Uncover(s, oldName);
      return true;
    }
    const std::string keyName(Trim(key));
    if (value == nullptr) {  // delete the key
      if (!exists) return true;
      Section& edit = Materialise(s);
      auto it = edit.keys.find(Lower(keyName));
      if (it == edit.keys.end()) return true;
      edit.body[it->second].deleted = true;
      // A repeated key further down becomes the one that counts.
      size_t removed = it->second;
      edit.keys.erase(it);
      for (size_t i = removed + 1; i < edit.body.size(); ++i) {
        const Line& l = edit.body[i];
        if (l.isKey && !l.deleted && SameName(l.key, keyName)) {
          edit.keys.emplace(Lower(keyName), i);
          break;
        }
      }
      return true;
    }
    if (!exists) {
      TerminateLastLine();
      s = SectionCount();
      ++added;
      Section& fresh = edited[s];
      fresh.materialised = true;
      fresh.hasHeader = true;
      fresh.name = name;
      fresh.header.text = "[" + name + "]";
      fresh.header.terminator = newline;
      sections.Insert(HashName(name, kSectionSeed), s, [&](std::uint32_t v) { return SectionHash(v); });
      counts.push_back(true);
    }
    Section& edit = Materialise(s);
    auto it = edit.keys.find(Lower(keyName));
    if (it != edit.keys.end()) {
      Line& line = edit.body[it->second];
      std::string terminator = line.terminator;
      line = MakeKeyLine(keyName, value);
      line.terminator = terminator;
      return true;
    }
    // A new key goes after the section's last key, before its trailing lines.
    if (edit.tail.empty()) {
      if (!edit.body.empty() && edit.body.back().terminator.empty()) edit.body.back().terminator = newline;
      if (edit.body.empty() && edit.header.terminator.empty()) edit.header.terminator = newline;
    }
    edit.body.push_back(MakeKeyLine(keyName, value));
    edit.keys.emplace(Lower(keyName), edit.body.size() - 1);
    return true;
  }

  // ---------------------------------------------------------------------------
  // 7. Output
  // ---------------------------------------------------------------------------

  std::string Bytes() const {
    std::string out;
    out.reserve(bytes.size());
    for (std::uint32_t s = 0; s < SectionCount(); ++s) {
      auto it = edited.find(s);
      if (it == edited.end()) {
        size_t begin, end;
        Range(s, begin, end);
        out.append(bytes, begin, end - begin);
        continue;
      }
      const Section& edit = it->second;
      if (edit.deleted) continue;
      if (edit.hasHeader) out += edit.header.text + edit.header.terminator;
      for (const std::vector<Line>* list : {&edit.body, &edit.tail}) {
        for (const Line& l : *list) {
          if (!l.deleted) out += l.text + l.terminator;
        }
      }
    }
    return out;
  }

  void ForEachSection(const std::function<void(std::string_view)>& visit) const {
    for (std::uint32_t s = 1; s < SectionCount(); ++s) {
      if (counts[s]) visit(AsName(NameOf(s)));
    }
  }

  std::vector<std::string> SectionNames() const {
    std::vector<std::string> names;
    for (std::uint32_t s = 1; s < SectionCount(); ++s) {
      if (counts[s]) names.emplace_back(NameOf(s));
    }
    return names;
  }

  bool ForEachKeyLine(const char* section,
                      const std::function<void(std::string_view, std::string_view)>& visit) const {
    std::uint32_t s;
    if (!FindSection(Trim(section), s)) return false;
    auto it = edited.find(s);
    if (it != edited.end() && it->second.materialised) {
      for (const Line& l : it->second.body) {
        if (l.isKey && !l.deleted) visit(AsName(l.key), Unquote(l.value));
      }
      return true;
    }
    size_t begin, end;
    Range(s, begin, end);
    LineCursor line(bytes, begin, end);
    if (s != 0) line.Next();  // the header
    while (line.Next()) {
      const LineKind kind = Classify(line.text);
      if (kind.kind == LineKind::kKey) visit(AsName(kind.name), Unquote(kind.value));
    }
    return true;
  }

  std::vector<std::string> KeyNames(const char* section) const {
    std::vector<std::string> names;
    std::uint32_t s;
    if (!FindSection(Trim(section), s)) return names;
    auto it = edited.find(s);
    if (it != edited.end() && it->second.materialised) {
      const Section& edit = it->second;
      for (size_t i = 0; i < edit.body.size(); ++i) {
        const Line& l = edit.body[i];
        if (!l.isKey || l.deleted) continue;
        auto k = edit.keys.find(Lower(l.key));
        if (k != edit.keys.end() && k->second == i) names.push_back(l.key);
      }
      return names;
    }
    std::lock_guard<std::mutex> guard(keysLock);
    for (std::uint32_t offset : KeysOf(s).firsts) {
      std::string_view key, value;
      KeyAt(offset, key, value);
      names.emplace_back(key);
    }
    return names;
  }
};

ProfileFile::ProfileFile() : impl_(std::make_unique<Impl>()) { impl_->Build(std::string()); }
ProfileFile::~ProfileFile() = default;
ProfileFile::ProfileFile(ProfileFile&&) noexcept = default;
ProfileFile& ProfileFile::operator=(ProfileFile&&) noexcept = default;

bool ProfileFile::Load(const std::string& path) { return Read(path) == FileRead::kRead; }

namespace {

constexpr char kUtf16Mark[] = "\xFF\xFE";

bool IsUtf16(const std::string& bytes) { return bytes.size() >= 2 && bytes.compare(0, 2, kUtf16Mark) == 0; }

// The text after the mark (an odd last byte is no character), in UTF-16.
std::u16string Utf16Text(const std::string& bytes) {
  std::u16string text((bytes.size() - 2) / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
    const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
    text[i] = static_cast<char16_t>(lo | hi << 8);
  }
  return text;
}

std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes(kUtf16Mark);
  bytes.reserve(2 + 2 * text.size());
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

}  // namespace

FileRead ProfileFile::Read(const std::string& path) {
  std::string bytes;
  const FileRead result = ReadWholeFile(path, bytes);
  if (result != FileRead::kRead) bytes.clear();
  if (!ParseFileBytes(std::move(bytes))) return FileRead::kFailed;
  return result;
}

bool ProfileFile::ParseFileBytes(std::string&& bytes) {
  unicode_ = unicodeLossy_ = false;
  if (IsUtf16(bytes)) {
    const std::u16string text = Utf16Text(bytes);
    bytes = WideToAnsi(text);
    unicode_ = true;
    unicodeLossy_ = AnsiToWide(bytes) != text;
  }
  // Beyond what the index can address the file is not read, and is as
  // unreadable as any other: nothing may be saved over it.
  if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) {
    impl_->Build(std::string());
    return false;
  }
  impl_->Build(std::move(bytes));
  return true;
}

void ProfileFile::Parse(const std::string& bytes) { Parse(std::string(bytes)); }
void ProfileFile::Parse(std::string&& bytes) {
  unicode_ = unicodeLossy_ = false;
  impl_->Build(std::move(bytes));
}

UINT ProfileFile::GetInt(const char* section, const char* key, int defaultValue) const {
  std::string_view value;
  if (section == nullptr || key == nullptr || !impl_->Value(section, key, value)) return static_cast<UINT>(defaultValue);
  return IntValue(value, defaultValue);
}

UINT ProfileFile::IntValue(std::string_view value, int defaultValue) {
  if (value.empty()) return static_cast<UINT>(defaultValue);
  const char* p = value.data();
  const char* end = p + value.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = (*p++ == '-');
  // A base announced by its prefix, in lower case only.
  UINT base = 10;
  if (end - p >= 2 && p[0] == '0') {
    if (p[1] == 'x') base = 16;
    if (p[1] == 'o') base = 8;
    if (p[1] == 'b') base = 2;
    if (base != 10) p += 2;
  }
  UINT result = 0;  // wraps like the system's conversion
  for (; p < end; ++p) {
    UINT digit;
    if (*p >= '0' && *p <= '9') {
      digit = static_cast<UINT>(*p - '0');
    } else if (*p >= 'a' && *p <= 'f') {
      digit = static_cast<UINT>(*p - 'a' + 10);
    } else if (*p >= 'A' && *p <= 'F') {
      digit = static_cast<UINT>(*p - 'A' + 10);
    } else {
      break;
    }
    if (digit >= base) break;
    result = result * base + digit;
  }
  return negative ? 0u - result : result;
}

namespace {

std::string_view DefaultText(const char* defaultValue) {
  std::string_view value = defaultValue ? defaultValue : "";
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  return value;
}

}  // namespace

DWORD ProfileFile::GetString(const char* section, const char* key, const char* defaultValue, char* out,
                             DWORD size) const {
  if (out == nullptr || size == 0) return 0;
  std::string_view value;
  if (section == nullptr || key == nullptr || !impl_->Value(section, key, value)) value = DefaultText(defaultValue);
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(out, value.data(), n);
  out[n] = '\0';
  return static_cast<DWORD>(n);
}

std::string ProfileFile::GetString(const char* section, const char* key, const char* defaultValue) const {
  std::string_view value;
  if (section == nullptr || key == nullptr || !impl_->Value(section, key, value)) value = DefaultText(defaultValue);
  return std::string(value);
}

bool ProfileFile::WriteString(const char* section, const char* key, const char* value) {
  if (section == nullptr) return false;
  return impl_->Write(section, key, value);
}

std::vector<std::string> ProfileFile::SectionNames() const { return impl_->SectionNames(); }

std::vector<std::string> ProfileFile::KeyNames(const char* section) const {
  if (section == nullptr) return {};
  return impl_->KeyNames(section);
}

bool ProfileFile::ForEachKeyLine(const char* section,
                                 const std::function<void(std::string_view, std::string_view)>& visit) const {
  if (section == nullptr) return false;
  return impl_->ForEachKeyLine(section, visit);
}

void ProfileFile::ForEachSection(const std::function<void(std::string_view)>& visit) const {
  impl_->ForEachSection(visit);
}

std::string ProfileFile::Bytes() const { return impl_->Bytes(); }

bool ProfileFile::Save(const std::string& path) const {
  if (!unicode_) return ReplaceFileAtomically(path, Bytes());
  if (unicodeLossy_) return false;
  return ReplaceFileAtomically(path, Utf16Bytes(AnsiToWide(Bytes())));
}

}  // namespace platform
