/*
 * Turns the text of a hand script into a list of HandActions, with a message for each line that
 * cannot be read. Load hands a file's bytes to Parse, which goes line by line: SplitLine cuts a
 * line into words, ReadAction picks the action by the first word, and a LineReader checks the
 * remaining words from left to right. The readers share one error string per line and report
 * failure by returning false, so the && chains stop at the first fault. A faulty line is dropped
 * and reading goes on, so one pass gathers the messages of the whole script.
 */
#include "platform/testing/HandScript.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"

namespace platform {
namespace {

// One word of a line: bare, or a text in double quotes.
struct Word {
  std::string text;
  // Kept beside the text because it changes the meaning: pick none dismisses the menu, while pick
  // "none" looks for an item with that text.
  bool quoted = false;
};

// The words of a line up to a comment; false with `error` set when a text
// does not end or an escape is unknown.
bool SplitLine(const std::string& line, std::vector<Word>* words, std::string* error) {
  std::size_t i = 0;
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    // A # also ends a bare word it touches, so move 3 4#here reads as move, 3 and 4. Inside quotes
    // it is an ordinary character.
    if (c == '#') break;
    Word w;
    if (c == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // i already stands after the backslash, so line[i] is the escaped character. A single
          // backslash before anything else is refused, so a path in quotes needs its backslashes
          // doubled.
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            *error = "only \\\" and \\\\ may follow a backslash in a text";
            return false;
          }
          // Taken here, past the test for the closing quote, an escaped quote joins the text and
          // does not end it.
          d = line[i++];
        }
        w.text += d;
      }
      if (!closed) {
        *error = "the text has no closing quote";
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') w.text += line[i++];
    }
    // An empty text "" is pushed as a word too, so an action that cannot use one has to refuse it
    // itself.
    words->push_back(w);
  }
  return true;
}

// Wants an optional sign and then nothing but digits, since strtoll alone would read 12px as 12. A
// sign on its own is refused.
bool IsNumber(const Word& w) {
  if (w.quoted || w.text.empty()) return false;
  std::size_t start = (w.text[0] == '-' || w.text[0] == '+') ? 1 : 0;
  if (start == w.text.size()) return false;
  for (std::size_t i = start; i < w.text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(w.text[i]))) return false;
  }
  return true;
}

// Tells a window's name from a coordinate at the start of a point. A number starts with a digit or
// a sign, so the first letter decides.
bool IsName(const Word& w) {
  return !w.quoted && !w.text.empty() && std::isalpha(static_cast<unsigned char>(w.text[0]));
}

// Reads the words of one action in order; each step says what it wanted
// when the word is not there.
class LineReader {
 public:
  // Keeps a reference to the words and a pointer to the error, so both must outlive the reader.
  LineReader(const std::vector<Word>& words, std::string* error) : words_(words), error_(error) {}

  bool AtEnd() const { return next_ >= words_.size(); }
  const Word* Peek() const { return AtEnd() ? nullptr : &words_[next_]; }
  void Skip() { ++next_; }

  bool Number(const char* what, long long low, long long high, long long* out) {
    const Word* w = Peek();
    if (!w) return Fail(std::string("needs ") + what);
    if (!IsNumber(*w)) return Fail("'" + w->text + "' is not a number (" + what + ")");
    // strtoll sets errno on overflow but does not reset it, so an old ERANGE would reject a good
    // number. The value is stored only once it has passed the range test.
    errno = 0;
    const long long v = std::strtoll(w->text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < low || v > high) {
      return Fail(std::string(what) + " must be from " + std::to_string(low) + " to " + std::to_string(high));
    }
    *out = v;
    Skip();
    return true;
  }

  // [WINDOW] X Y; `optional`: nothing at all is fine too.
  bool Point(HandAction* a, bool optional) {
    const Word* w = Peek();
    if (!w) {
      if (optional) return true;
      return Fail("needs a point: X Y, or WINDOW X Y");
    }
    if (IsName(*w)) {
      a->window = w->text;
      Skip();
      // Once a window is named both coordinates must follow, even where the point is optional:
      // press main fails.
      if (AtEnd()) return Fail("needs a point: X Y, or WINDOW X Y");
    }
    long long x = 0, y = 0;
    // Half the int range, -1073741824 to 1073741823: the casts below lose nothing, and the sum of
    // two such values still fits an int.
    if (!Number("the point's x", INT_MIN / 2, INT_MAX / 2, &x) || !Number("the point's y", INT_MIN / 2, INT_MAX / 2, &y))
      return false;
    a->hasPoint = true;
    a->x = static_cast<int>(x);
    a->y = static_cast<int>(y);
    return true;
  }

  // Takes a button's name if one is there and leaves other words for Point. It has to run before
  // Point, which would read left as a window: click left 5 6 is the left button at 5, 6, and click
  // left left 5 6 is the same in a window called left.
  void Button(HandAction* a) {
    const Word* w = Peek();
    if (!w || w->quoted) return;
    if (w->text == "left" || w->text == "right" || w->text == "middle") {
      a->button = w->text == "left" ? 0 : w->text == "right" ? 1 : 2;
      Skip();
    }
  }

  bool Text(const char* what, std::string* out) {
    const Word* w = Peek();
    if (!w || !w->quoted) return Fail(std::string("needs ") + what + " in double quotes");
    *out = w->text;
    Skip();
    return true;
  }

  bool Keyword(const char* what, std::string* out) {
    const Word* w = Peek();
    if (!w || w->quoted) return Fail(std::string("needs ") + what);
    *out = w->text;
    Skip();
    return true;
  }

  bool Finish() {
    if (AtEnd()) return true;
    return Fail("nothing more may follow, but '" + words_[next_].text + "' does");
  }

  // Returns false so that a caller can report and leave in one statement.
  bool Fail(const std::string& message) {
    *error_ = message;
    return false;
  }

 private:
  const std::vector<Word>& words_;
  std::string* error_;
  std::size_t next_ = 1;  // after the action's name
};

struct NamedValue {
  const char* name;
  long long value;
};

// Names match exactly, case included, and the error messages list them in this order.
const NamedValue kKeys[] = {
    {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"tab", VK_TAB},   {"space", VK_SPACE}, {"backspace", VK_BACK},
    {"delete", VK_DELETE}, {"left", VK_LEFT},    {"right", VK_RIGHT}, {"up", VK_UP},     {"down", VK_DOWN},
    {"home", VK_HOME},     {"end", VK_END},
};

const NamedValue kBoxButtons[] = {
    {"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}, {"abort", IDABORT}, {"retry", IDRETRY},
    {"ignore", IDIGNORE},
};

// Taking the array by reference lets N be deduced, so the tables need no end mark. Without a
// match, out is left as it was.
template <std::size_t N>
bool Lookup(const NamedValue (&table)[N], const std::string& name, long long* out) {
  for (const NamedValue& v : table) {
    if (name == v.name) {
      *out = v.value;
      return true;
    }
  }
  return false;
}

template <std::size_t N>
std::string Names(const NamedValue (&table)[N]) {
  std::string out;
  for (const NamedValue& v : table) out += (out.empty() ? "" : ", ") + std::string(v.name);
  return out;
}

// One action from the words of a line; false with `error` set.
bool ReadAction(const std::vector<Word>& words, HandAction* a, std::string* error) {
  // front() needs at least one word; Parse skips lines without words before it calls this.
  const Word& head = words.front();
  if (head.quoted) {
    *error = "a line starts with an action, not a text";
    return false;
  }
  const std::string& name = head.text;
  LineReader r(words, error);
  if (name == "move") {
    a->kind = HandActionKind::Move;
    return r.Point(a, false) && r.Finish();
  }
  if (name == "press" || name == "release") {
    a->kind = name == "press" ? HandActionKind::Press : HandActionKind::Release;
    r.Button(a);
    return r.Point(a, true) && r.Finish();
  }
  if (name == "click" || name == "double-click") {
    a->kind = name == "click" ? HandActionKind::Click : HandActionKind::DoubleClick;
    r.Button(a);
    return r.Point(a, false) && r.Finish();
  }
  if (name == "wheel") {
    a->kind = HandActionKind::Wheel;
    return r.Number("the wheel's delta", -32768, 32767, &a->number) && r.Point(a, true) && r.Finish();
  }
  if (name == "type") {
    a->kind = HandActionKind::Type;
    // Text accepts an empty text, so type "" is a valid action with no characters.
    return r.Text("the characters", &a->text) && r.Finish();
  }
  if (name == "key") {
    a->kind = HandActionKind::Key;
    std::string key;
    if (!r.Keyword("a key's name", &key)) return false;
    if (!Lookup(kKeys, key, &a->number)) return r.Fail("no key is called '" + key + "' (" + Names(kKeys) + ")");
    return r.Finish();
  }
  if (name == "pick") {
    a->kind = HandActionKind::PickMenu;
    // The word none must be bare to dismiss the menu. Ids start at 1 because the runner returns 0
    // for a dismissed menu.
    const Word* w = r.Peek();
    if (w && !w->quoted && w->text == "none") {
      a->dismiss = true;
      r.Skip();
    } else if (w && w->quoted) {
      // The runner takes an empty text to mean a pick by id, so letting one through would answer
      // with id 0.
      if (w->text.empty()) return r.Fail("needs an item's text, not an empty one");
      a->text = w->text;
      r.Skip();
    } else if (!r.Number("an item's id, its text in double quotes, or none", 1, 0xFFFF, &a->number)) {
      return false;
    }
    return r.Finish();
  }
  if (name == "answer") {
    std::string what;
    if (!r.Keyword("what it answers: message-box, colour or dialog", &what)) return false;
    if (what == "message-box") {
      a->kind = HandActionKind::AnswerMessageBox;
      std::string button;
      if (!r.Keyword("a button", &button)) return false;
      if (!Lookup(kBoxButtons, button, &a->number))
        return r.Fail("no button is called '" + button + "' (" + Names(kBoxButtons) + ")");
      return r.Finish();
    }
    if (what == "colour" || what == "color") {
      a->kind = HandActionKind::AnswerColour;
      const Word* w = r.Peek();
      if (w && !w->quoted && w->text == "cancel") {
        // RGB gives no negative value, so -1 cannot be mistaken for a colour, not even for black,
        // which is 0.
        a->number = -1;
        r.Skip();
        return r.Finish();
      }
      long long red = 0, green = 0, blue = 0;
      if (!r.Number("red", 0, 255, &red) || !r.Number("green", 0, 255, &green) || !r.Number("blue", 0, 255, &blue))
        return false;
      // Red sits in the lowest byte: answer colour 1 2 3 gives 1 + 2 * 256 + 3 * 65536 = 197121.
      a->number = static_cast<long long>(RGB(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue)));
      return r.Finish();
    }
    if (what == "dialog") {
      a->kind = HandActionKind::AnswerDialog;
      std::string button;
      if (!r.Keyword("ok or cancel", &button)) return false;
      if (button != "ok" && button != "cancel") return r.Fail("a dialog is answered with ok or cancel, not '" + button + "'");
      a->number = button == "ok" ? IDOK : IDCANCEL;
      return r.Finish();
    }
    return r.Fail("it answers a message-box, a colour or a dialog, not '" + what + "'");
  }
  if (name == "wait") {
    a->kind = HandActionKind::Wait;
    return r.Number("milliseconds", 0, 600000, &a->number) && r.Finish();
  }
  if (name == "snapshot") {
    a->kind = HandActionKind::Snapshot;
    const Word* w = r.Peek();
    // The file's name may be bare or quoted; one with a space or a # in it needs the quotes.
    if (!w || w->text.empty()) return r.Fail("needs a file to write");
    a->text = w->text;
    r.Skip();
    return r.Finish();
  }
  *error = "there is no action '" + name + "'";
  // Parse knows this message by its first words and then leaves out the action's name, so a new
  // wording here needs the same change there.
  return false;
}

}  // namespace

HandScript HandScript::Parse(const std::string& text) {
  HandScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so that the number in messages and actions is the line's
    // place in the file.
    ++number;
    // Load reads in binary mode, so the lines of a CRLF file arrive with their carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<Word> words;
    std::string error;
    if (!SplitLine(line, &words, &error)) {
      script.errors.push_back("line " + std::to_string(number) + ": " + error);
      continue;
    }
    if (words.empty()) continue;
    // Made afresh for each line: ReadAction may fill part of it before it fails, and that part is
    // dropped with it.
    HandAction action;
    action.line = number;
    if (!ReadAction(words, &action, &error)) {
      // The action's own name leads the message, unless it is unknown.
      const bool named = error.rfind("there is no", 0) != 0 && error.rfind("a line starts", 0) != 0;
      script.errors.push_back("line " + std::to_string(number) + ": " + (named ? words.front().text + ": " : "") +
                              error);
      continue;
    }
    const bool answer = action.kind == HandActionKind::PickMenu || action.kind == HandActionKind::AnswerMessageBox ||
                        action.kind == HandActionKind::AnswerColour || action.kind == HandActionKind::AnswerDialog;
    // Applied only while there are no errors, since a faulty line above may have been the one that
    // opens something. A script without errors therefore starts with an action that can be
    // performed; whether a later answer has something to answer shows only when the script runs.
    if (answer && script.actions.empty() && script.errors.empty()) {
      // An answer goes with the action before it, which opens what it answers.
      script.errors.push_back("line " + std::to_string(number) + ": " + words.front().text +
                              ": comes before any action that could open something to answer");
      continue;
    }
    script.actions.push_back(action);
  }
  return script;
}

HandScript HandScript::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    HandScript script;
    script.errors.push_back("the file cannot be read");
    return script;
  }
  std::ostringstream text;
  // An empty file inserts nothing and sets the stream's failbit, but str() still gives an empty
  // text, which parses to a script with neither actions nor errors.
  text << file.rdbuf();
  return Parse(text.str());
}

std::string HandScript::ErrorText() const {
  std::string out;
  // Each message ends in a newline, the last one included; without errors the result is empty.
  for (const std::string& e : errors) out += e + "\n";
  return out;
}

}  // namespace platform
