#pragma once
// The private-profile rules as a plain line model: every line a string,
// every section a vector of lines and a map of its keys. Slow and greedy,
// and simple enough to be taken as the rules themselves; the profile file,
// which keeps only its bytes and an index, is checked against it on random
// files and random changes. (This is how the profile was first written.)
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace rztest {
namespace reference {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

inline std::string Trim(const std::string& s, size_t begin, size_t end) {
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

inline std::string Lower(const char* s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

inline std::string TrimName(const char* s) {
  std::string text = s;
  return Trim(text, 0, text.size());
}

// A value in a matching pair of quotation marks is returned without them.
inline std::string Unquote(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// ---------------------------------------------------------------------------
// 1. Line model and parsing
// ---------------------------------------------------------------------------

struct Line {
  std::string text;         // the line without its terminator
  std::string terminator;   // "\r\n", "\n" or empty for a last line without one
  bool isKey = false;
  bool deleted = false;
  std::string key;          // trimmed key name
  std::string value;        // trimmed value, quotes kept
};

struct Section {
  bool hasHeader = false;   // false only for the lines before the first header
  bool deleted = false;
  Line header;
  std::string name;         // trimmed
  // Lines up to and including the last entry; new keys are appended here.
  std::vector<Line> body;
  // Blank and comment lines after the last entry, kept after any new key.
  std::vector<Line> tail;
  std::unordered_map<std::string, size_t> keys;  // lower-case name -> first line in body
};

inline Line SplitKey(Line line) {
  const std::string& t = line.text;
  size_t first = 0;
  while (first < t.size() && IsBlank(t[first])) ++first;
  if (first == t.size() || t[first] == ';') return line;  // blank or comment
  size_t eq = t.find('=', first);
  if (eq == std::string::npos) return line;  // not a key line; kept as it is
  std::string key = Trim(t, first, eq);
  if (key.empty()) return line;
  line.isKey = true;
  line.key = key;
  line.value = Trim(t, eq + 1, t.size());
  return line;
}

struct Model {
  std::vector<Section> sections;  // sections[0] holds the lines before any header
  std::unordered_map<std::string, size_t> index;  // lower-case name -> first live section
  std::string newline = "\r\n";

  Model() { sections.emplace_back(); }

  // Blank and comment lines after a section's last entry stay behind any key
  // added later; every other line (keys, and junk that is no key) is body.
  static bool TrailsSection(const Line& line) {
    size_t first = 0;
    while (first < line.text.size() && IsBlank(line.text[first])) ++first;
    return first == line.text.size() || line.text[first] == ';';
  }

  void AddLine(Line line) {
    Section& s = sections.back();
    if (!s.hasHeader || TrailsSection(line)) {
      s.tail.push_back(std::move(line));
      return;
    }
    for (Line& t : s.tail) s.body.push_back(std::move(t));
    s.tail.clear();
    s.body.push_back(std::move(line));
    const Line& added = s.body.back();
    if (added.isKey) s.keys.emplace(Lower(added.key.c_str()), s.body.size() - 1);
  }

  void Parse(const std::string& bytes) {
    sections.clear();
    sections.emplace_back();
    index.clear();
    newline = "\r\n";
    bool sawNewline = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
      size_t end = bytes.find('\n', pos);
      Line line;
      if (end == std::string::npos) {
        line.text = bytes.substr(pos);
        pos = bytes.size();
      } else {
        size_t textEnd = (end > pos && bytes[end - 1] == '\r') ? end - 1 : end;
        line.text = bytes.substr(pos, textEnd - pos);
        line.terminator = bytes.substr(textEnd, end + 1 - textEnd);
        if (!sawNewline) {
          newline = line.terminator;  // new lines follow the file's own style
          sawNewline = true;
        }
        pos = end + 1;
      }
      size_t first = 0;
      while (first < line.text.size() && IsBlank(line.text[first])) ++first;
      if (first < line.text.size() && line.text[first] == '[') {
        size_t close = line.text.find(']', first + 1);
        Section s;
        s.hasHeader = true;
        s.name = Trim(line.text, first + 1, close == std::string::npos ? line.text.size() : close);
        s.header = std::move(line);
        sections.push_back(std::move(s));
        index.emplace(Lower(sections.back().name.c_str()), sections.size() - 1);
        continue;
      }
      AddLine(SplitKey(std::move(line)));
    }
  }

  void Reindex() {
    index.clear();
    for (size_t i = 1; i < sections.size(); ++i) {
      if (!sections[i].deleted) index.emplace(Lower(sections[i].name.c_str()), i);
    }
  }

  // -------------------------------------------------------------------------
  // 2. Lookups
  // -------------------------------------------------------------------------

  const Section* FindSection(const char* name) const {
    auto it = index.find(Lower(TrimName(name).c_str()));
    return it == index.end() ? nullptr : &sections[it->second];
  }
  Section* FindSection(const char* name) {
    return const_cast<Section*>(static_cast<const Model*>(this)->FindSection(name));
  }

  static const Line* FindKey(const Section& s, const char* key) {
    auto it = s.keys.find(Lower(TrimName(key).c_str()));
    return it == s.keys.end() ? nullptr : &s.body[it->second];
  }

  bool Value(const char* section, const char* key, std::string& value) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return false;
    const Line* line = FindKey(*s, key);
    if (line == nullptr) return false;
    value = Unquote(line->value);
    return true;
  }

  // -------------------------------------------------------------------------
  // 3. Changes
  // -------------------------------------------------------------------------

  Line MakeKeyLine(const std::string& key, const char* value) {
    Line line;
    line.text = key + "=" + value;
    line.terminator = newline;
    line.isKey = true;
    line.key = key;
    std::string v = value;
    line.value = Trim(v, 0, v.size());
    return line;
  }

  // The last line of the file must end before another is added after it.
  void TerminateLastLine() {
    for (auto s = sections.rbegin(); s != sections.rend(); ++s) {
      if (s->deleted) continue;
      std::vector<Line>* lists[] = {&s->tail, &s->body};
      for (auto* list : lists) {
        for (auto l = list->rbegin(); l != list->rend(); ++l) {
          if (l->deleted) continue;
          if (l->terminator.empty()) l->terminator = newline;
          return;
        }
      }
      if (s->hasHeader) {
        if (s->header.terminator.empty()) s->header.terminator = newline;
        return;
      }
    }
  }

  bool Write(const char* section, const char* key, const char* value) {
    std::string name = TrimName(section);
    Section* s = FindSection(section);
    if (key == nullptr) {  // delete the section
      if (s == nullptr) return true;
      s->deleted = true;
      Reindex();
      return true;
    }
    std::string keyName = TrimName(key);
    if (value == nullptr) {  // delete the key
      if (s == nullptr) return true;
      auto it = s->keys.find(Lower(keyName.c_str()));
      if (it == s->keys.end()) return true;
      s->body[it->second].deleted = true;
      // A repeated key further down becomes the one that counts.
      size_t removed = it->second;
      s->keys.erase(it);
      for (size_t i = removed + 1; i < s->body.size(); ++i) {
        const Line& l = s->body[i];
        if (l.isKey && !l.deleted && Lower(l.key.c_str()) == Lower(keyName.c_str())) {
          s->keys.emplace(Lower(keyName.c_str()), i);
          break;
        }
      }
      return true;
    }
    if (s == nullptr) {
      TerminateLastLine();
      Section fresh;
      fresh.hasHeader = true;
      fresh.name = name;
      fresh.header.text = "[" + name + "]";
      fresh.header.terminator = newline;
      sections.push_back(std::move(fresh));
      index.emplace(Lower(name.c_str()), sections.size() - 1);
      s = &sections.back();
    }
    auto it = s->keys.find(Lower(keyName.c_str()));
    if (it != s->keys.end()) {
      Line& line = s->body[it->second];
      std::string terminator = line.terminator;
      line = MakeKeyLine(keyName, value);
      line.terminator = terminator.empty() ? std::string() : terminator;
      return true;
    }
    // A new key goes after the section's last key, before its trailing lines.
    if (s->tail.empty()) {
      if (!s->body.empty() && s->body.back().terminator.empty()) s->body.back().terminator = newline;
      if (s->body.empty() && s->header.terminator.empty()) s->header.terminator = newline;
    }
    s->body.push_back(MakeKeyLine(keyName, value));
    s->keys.emplace(Lower(keyName.c_str()), s->body.size() - 1);
    return true;
  }

  // -------------------------------------------------------------------------
  // 4. Output
  // -------------------------------------------------------------------------

  std::string Bytes() const {
    std::string out;
    for (const Section& s : sections) {
      if (s.deleted) continue;
      if (s.hasHeader) out += s.header.text + s.header.terminator;
      for (const std::vector<Line>* list : {&s.body, &s.tail}) {
        for (const Line& l : *list) {
          if (!l.deleted) out += l.text + l.terminator;
        }
      }
    }
    return out;
  }
};


// The public operations, as the profile offers them.
class ReferenceProfile {
 public:
  void Parse(const std::string& bytes) { model_.Parse(bytes); }

  unsigned GetInt(const char* section, const char* key, int defaultValue) const {
    std::string value;
    if (section == nullptr || key == nullptr || !model_.Value(section, key, value) || value.empty()) {
      return static_cast<unsigned>(defaultValue);
    }
    const char* p = value.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    unsigned result = 0;
    while (*p >= '0' && *p <= '9') result = result * 10u + static_cast<unsigned>(*p++ - '0');
    return negative ? 0u - result : result;
  }

  std::string GetString(const char* section, const char* key, const char* defaultValue) const {
    std::string value;
    if (section == nullptr || key == nullptr || !model_.Value(section, key, value)) {
      value = defaultValue ? defaultValue : "";
      while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    return value;
  }

  bool WriteString(const char* section, const char* key, const char* value) {
    if (section == nullptr) return false;
    return model_.Write(section, key, value);
  }

  std::vector<std::string> SectionNames() const {
    std::vector<std::string> names;
    for (size_t i = 1; i < model_.sections.size(); ++i) {
      const Section& s = model_.sections[i];
      auto it = model_.index.find(Lower(s.name.c_str()));
      if (!s.deleted && it != model_.index.end() && it->second == i) names.push_back(s.name);
    }
    return names;
  }

  std::vector<std::string> KeyNames(const char* section) const {
    std::vector<std::string> names;
    const Section* s = section ? model_.FindSection(section) : nullptr;
    if (s == nullptr) return names;
    for (size_t i = 0; i < s->body.size(); ++i) {
      const Line& l = s->body[i];
      auto it = s->keys.find(Lower(l.key.c_str()));
      if (l.isKey && !l.deleted && it != s->keys.end() && it->second == i) names.push_back(l.key);
    }
    return names;
  }

  std::string Bytes() const { return model_.Bytes(); }

 private:
  Model model_;
};

}  // namespace reference

using reference::ReferenceProfile;

}  // namespace rztest
