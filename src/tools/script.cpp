/*
 * Turns script text into a list of commands, or into a single error text. read_script cuts the
 * text into lines, tokenize cuts a line into words, and parse_command picks a branch by the first
 * word and fills a Command from the rest. Component types and operations are looked up during this
 * pass, so a misspelt one is reported with its line like any other mistake. The number helpers
 * answer false on bad input and parse_command answers with a non-empty text; either way the first
 * error ends the reading.
 */
#include "tools/script.h"

#include <charconv>
#include <cmath>
#include <span>

#include "engine/reflect.h"

namespace vesk {

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words and quoted strings, up to a `#` outside quotes.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  // The vector is shared by all lines of a script, so words of the line before must go first. A
  // blank or comment line leaves it empty, which is not an error.
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    // Counting a carriage return as blank lets scripts with CRLF line ends read the same as
    // others.
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    // Reached only where a word could start: `a #b` is the word a and a comment, while `a#b` is
    // one word.
    if (ch == '#') break;
    Token t;
    if (ch == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // The character after the backslash is taken here, past the test for a closing quote, so
        // `"a\"b"` gives a"b. A backslash at the very end of the line gets this error, not the one
        // for an open string.
        if (c == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            error = "only \\\" and \\\\ may follow a backslash in a string";
            return false;
          }
          c = line[i++];
        }
        t.text += c;
      }
      if (!closed) {
        error = "a string is not closed";
        return false;
      }
      // Without this, `"a"b` would quietly become two words. A `#` right after the closing quote
      // is refused as well.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "a string must be followed by a space";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') {
          error = "a quote inside a word";
          return false;
        }
        t.text += line[i++];
      }
    }
    // A quoted empty string arrives here as an empty word and still counts as an argument, so
    // `text NAME ""` has its two.
    out.push_back(std::move(t));
  }
  return true;
}

// The whole word must be the number: `12x` stops early and fails, as do a leading plus sign and a
// value too big for 64 bits. `out` may have been written even when the answer is false, so use it
// only after true.
bool parse_int(std::string_view s, int64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_double(std::string_view s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars reads nan and inf as numbers, so isfinite is what keeps them out of times,
  // positions and volumes.
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Like parse_double but without the finite check. A number beyond the range of a float, such as
// 1e39, still fails; infinity has to be spelled inf.
bool parse_any_float(std::string_view s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_bit(std::string_view s, bool& out) {
  if (s != "0" && s != "1") return false;
  out = s == "1";
  return true;
}

// One space goes between words whatever the line had, and quotes are already gone: `mark a   "b
// c"` gives "a b c".
std::string join(std::span<const Token> t) {
  std::string s;
  for (size_t i = 0; i < t.size(); ++i) {
    if (i) s += ' ';
    s += t[i].text;
  }
  return s;
}

// Fills `c` from one line's words; an error text if they do not make a command.
std::string parse_command(std::span<const Token> t, Command& c) {
  // Needs at least one word; read_script skips empty lines before calling.
  const std::string& verb = t[0].text;
  auto args = t.subspan(1);
  // Holds `args` by reference, so after the expect branch drops its first word it counts what is
  // left. An empty text means the number is right, and callers index `args` only after that.
  auto count = [&](size_t n, const char* form) -> std::string {
    if (args.size() == n) return {};
    return std::string("expected `") + form + "`";
  };
  // Callers check the count first, since `i` is not checked here. The empty test must come before
  // front() and back(), which are undefined on an empty string. `Room/Door` passes; `/Door` and
  // `Door/` do not.
  auto name_arg = [&](size_t i) -> std::string {
    c.name = args[i].text;
    if (c.name.empty() || c.name.front() == '/' || c.name.back() == '/')
      return "\"" + c.name + "\" is not an object name or path";
    return {};
  };
  std::string e;
  if (verb == "frames" || verb == "wait") {
    if (!(e = count(1, verb == "frames" ? "frames N" : "wait SECONDS")).empty()) return e;
    if (verb == "frames") {
      c.verb = Verb::Frames;
      if (!parse_int(args[0].text, c.integer) || c.integer < 0)
        return "frames: \"" + args[0].text + "\" is not a frame count";
      if (c.integer > kMaxFrames)
        return "frames: " + args[0].text + " is more frames than a run can play (at most " +
               std::to_string(kMaxFrames) + ")";
    } else {
      c.verb = Verb::Wait;
      // Only the sign and finiteness are checked. kMaxFrames is not compared, because turning
      // seconds into frames takes a frame time, which this function does not have.
      if (!parse_double(args[0].text, c.number) || c.number < 0)
        return "wait: \"" + args[0].text + "\" is not a number of seconds";
    }
    return {};
  }
  if (verb == "tap") {
    c.verb = Verb::Tap;
    if (!(e = count(1, "tap NAME")).empty()) return e;
    return name_arg(0);
  }
  if (verb == "call") {
    c.verb = Verb::Call;
    if (args.empty() || args.size() > 2) return "expected `call TYPE.OPERATION [VALUE]`";
    const std::string& s = args[0].text;
    // The first dot splits the word: in `MovesVesk.STAGE001` it is at 9, so the type is the first
    // 9 characters and the operation starts at 10. Later dots stay in the operation's name.
    size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
      return "expected `call TYPE.OPERATION`, got \"" + s + "\"";
    c.name = s.substr(0, dot);
    c.type = find_type(c.name);
    if (!c.type) return "no component type " + c.name;
    c.op = c.type->find_op(std::string_view(s).substr(dot + 1));
    if (!c.op) return c.name + " has no operation " + s.substr(dot + 1);
    c.has_value = args.size() == 2;
    // Both mismatches are errors, so `has_value` always agrees with the operation's `takes_arg` in
    // a command that gets through.
    if (c.op->takes_arg && !c.has_value) return s + " takes a value: `call " + s + " VALUE`";
    if (!c.op->takes_arg && c.has_value) return s + " takes no value";
    if (c.has_value) {
      // Any float an event can carry, nan and inf included: those are the cases worth a call.
      float v = 0;
      if (!parse_any_float(args[1].text, v))
        return "call: \"" + args[1].text + "\" is not a number (nan and inf are)";
      // Every float fits a double exactly, so casting back gives the same value.
      c.number = v;
    }
    return {};
  }
  if (verb == "destroy") {
    c.verb = Verb::Destroy;
    if (args.size() != 1 && args.size() != 2) return "expected `destroy NAME [TYPE]`";
    // With a name alone the lookup is skipped and `type` stays null, which marks the whole object
    // as the target.
    if (args.size() == 2 && !(c.type = find_type(args[1].text)))
      return "no component type " + args[1].text;
    return name_arg(0);
  }
  if (verb == "enable" || verb == "disable") {
    c.verb = Verb::Enable;
    c.on = verb == "enable";
    if (!(e = count(2, verb == "enable" ? "enable NAME TYPE" : "disable NAME TYPE")).empty())
      return e;
    if (!(c.type = find_type(args[1].text))) return "no component type " + args[1].text;
    return name_arg(0);
  }
  if (verb == "text") {
    c.verb = Verb::SetText;
    if (!(e = count(2, "text NAME \"TEXT\"")).empty()) return e;
    c.text = args[1].text;
    return name_arg(0);
  }
  if (verb == "flag" || verb == "consent") {
    c.verb = Verb::Flag;
    // Flag and consent share one verb, and this word tells them apart later. The index is only
    // parsed; its range is not checked here.
    c.name = verb;
    if (!(e = count(2, verb == "flag" ? "flag I 0|1" : "consent I 0|1")).empty()) return e;
    if (!parse_int(args[0].text, c.integer)) return "\"" + args[0].text + "\" is not an index";
    if (!parse_bit(args[1].text, c.on)) return "expected 0 or 1, got \"" + args[1].text + "\"";
    return {};
  }
  if (verb == "store") {
    c.verb = Verb::Store;
    if (!(e = count(2, "store KEY VALUE")).empty()) return e;
    c.name = args[0].text;
    if (!parse_int(args[1].text, c.integer))
      return "store: \"" + args[1].text + "\" is not an integer";
    return {};
  }
  if (verb == "network") {
    c.verb = Verb::Network;
    if (args.size() != 1 || (args[0].text != "on" && args[0].text != "off"))
      return "expected `network on` or `network off`";
    c.on = args[0].text == "on";
    return {};
  }
  if (verb == "back" || verb == "pause" || verb == "resume") {
    c.verb = verb == "back" ? Verb::Back : verb == "pause" ? Verb::Pause : Verb::Resume;
    // The verb is its own usage text: `back now` gives "expected `back`".
    return count(0, verb.c_str());
  }
  if (verb == "select") {
    c.verb = Verb::Select;
    if (!(e = count(2, "select NAME INDEX")).empty()) return e;
    if (!parse_int(args[1].text, c.integer))
      return "select: \"" + args[1].text + "\" is not an index";
    return name_arg(0);
  }
  if (verb == "slide") {
    c.verb = Verb::Slide;
    if (!(e = count(2, "slide NAME VALUE")).empty()) return e;
    // Both ends are allowed. A nan would slip through both comparisons, so this relies on
    // parse_double refusing it.
    if (!parse_double(args[1].text, c.number) || c.number < 0 || c.number > 1)
      return "slide: expected a value from 0 to 1, got \"" + args[1].text + "\"";
    return name_arg(0);
  }
  if (verb == "drag") {
    c.verb = Verb::Drag;
    if (!(e = count(3, "drag NAME DX DY")).empty()) return e;
    double dx = 0, dy = 0;
    if (!parse_double(args[1].text, dx) || !parse_double(args[2].text, dy))
      return "drag: expected two distances in canvas units, got \"" + args[1].text + "\" \"" +
             args[2].text + "\"";
    c.pos = {static_cast<float>(dx), static_cast<float>(dy), 0};
    return name_arg(0);
  }
  if (verb == "touch") {
    c.verb = Verb::Touch;
    if (!(e = count(3, "touch NAME DX DY")).empty()) return e;
    double dx = 0, dy = 0;
    if (!parse_double(args[1].text, dx) || !parse_double(args[2].text, dy))
      return "touch: expected two distances in canvas units, got \"" + args[1].text + "\" \"" +
             args[2].text + "\"";
    c.pos = {static_cast<float>(dx), static_cast<float>(dy), 0};
    return name_arg(0);
  }
  if (verb == "wheel") {
    c.verb = Verb::Wheel;
    if (!(e = count(2, "wheel NAME ROWS")).empty()) return e;
    if (!parse_double(args[1].text, c.number))
      return "wheel: \"" + args[1].text + "\" is not a number of rows";
    return name_arg(0);
  }
  if (verb == "ads") {
    // The one-word form is tested first; everything after it must be `fill` with on or off.
    if (args.size() == 1 && args[0].text == "close") {
      c.verb = Verb::AdsClose;
      return {};
    }
    if (args.size() != 2 || args[0].text != "fill" ||
        (args[1].text != "on" && args[1].text != "off"))
      return "expected `ads fill on`, `ads fill off` or `ads close`";
    c.verb = Verb::AdsFill;
    c.on = args[1].text == "on";
    return {};
  }
  if (verb == "shot") {
    c.verb = Verb::Shot;
    if (!(e = count(1, "shot FILE.png")).empty()) return e;
    c.name = args[0].text;
    // Five characters is the shortest name with something before the ending, as in a.png. Testing
    // the size first also keeps the subtraction from wrapping below zero. The ending must be in
    // lower case.
    if (c.name.size() < 5 || c.name.substr(c.name.size() - 4) != ".png")
      return "shot: \"" + c.name + "\" does not end in .png";
    return {};
  }
  if (verb == "mark") {
    c.verb = Verb::Mark;
    if (args.empty()) return "expected `mark TEXT`";
    c.name = join(args);
    return {};
  }
  if (verb != "expect") return "unknown command \"" + verb + "\"";

  if (args.empty()) return "expect what? (flag, consent, scene, active, pos, text, sounds, ...)";
  const std::string& what = args[0].text;
  // `what` refers to the token itself, not to the span, so it stays valid. From here args[0] is
  // the first word after the expectation's name: in `expect active Door 1` it is Door.
  args = args.subspan(1);
  if (what == "flag" || what == "consent") {
    c.verb = Verb::ExpectFlag;
    c.name = what;
    if (!(e = count(2, what == "flag" ? "expect flag I 0|1" : "expect consent I 0|1")).empty())
      return e;
    if (!parse_int(args[0].text, c.integer)) return "\"" + args[0].text + "\" is not an index";
    if (!parse_bit(args[1].text, c.on)) return "expected 0 or 1, got \"" + args[1].text + "\"";
    return {};
  }
  if (what == "scene") {
    c.verb = Verb::ExpectScene;
    if (!(e = count(1, "expect scene NAME")).empty()) return e;
    c.name = args[0].text;
    return {};
  }
  if (what == "active") {
    c.verb = Verb::ExpectActive;
    if (!(e = count(2, "expect active NAME 0|1")).empty()) return e;
    if (!parse_bit(args[1].text, c.on)) return "expected 0 or 1, got \"" + args[1].text + "\"";
    return name_arg(0);
  }
  if (what == "pos") {
    c.verb = Verb::ExpectPos;
    if (!(e = count(4, "expect pos NAME X Y Z")).empty()) return e;
    double v[3];
    for (int i = 0; i < 3; ++i)
      if (!parse_double(args[1 + i].text, v[i]))
        return "expect pos: \"" + args[1 + i].text + "\" is not a number";
    c.pos = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    return name_arg(0);
  }
  if (what == "text") {
    c.verb = Verb::ExpectText;
    if (!(e = count(2, "expect text NAME \"TEXT\"")).empty()) return e;
    c.text = args[1].text;
    return name_arg(0);
  }
  if (what == "sounds") {
    c.verb = Verb::ExpectSounds;
    // No numbers at all is allowed and leaves the list empty. Order and repeats are kept as
    // written.
    for (const Token& a : args) {
      int64_t n = 0;
      // Parsed as 64 bits first, so 3000000000 is caught by the range test rather than cut down by
      // the cast to int.
      if (!parse_int(a.text, n) || n < INT32_MIN || n > INT32_MAX)
        return "expect sounds: \"" + a.text + "\" is not a sound number";
      c.sounds.push_back(static_cast<int>(n));
    }
    return {};
  }
  if (what == "store") {
    c.verb = Verb::ExpectStore;
    if (!(e = count(2, "expect store KEY VALUE")).empty()) return e;
    c.name = args[0].text;
    if (!parse_int(args[1].text, c.integer))
      return "expect store: \"" + args[1].text + "\" is not an integer";
    return {};
  }
  if (what == "log" || what == "url") {
    c.verb = what == "log" ? Verb::ExpectLog : Verb::ExpectUrl;
    if (!(e = count(1, what == "log" ? "expect log \"TEXT\"" : "expect url \"URL\"")).empty())
      return e;
    c.text = args[0].text;
    return {};
  }
  if (what == "quit") {
    c.verb = Verb::ExpectQuit;
    return count(0, "expect quit");
  }
  if (what == "music") {
    c.verb = Verb::ExpectMusic;
    if (!(e = count(2, "expect music PLAYER VOLUME")).empty()) return e;
    c.name = args[0].text;
    if (!parse_double(args[1].text, c.number))
      return "expect music: \"" + args[1].text + "\" is not a volume";
    return {};
  }
  return "unknown expectation \"" + what + "\"";
}

}  // namespace

std::string shown_in_error(std::string_view text) {
  // Exactly kMaxErrorEcho characters pass unchanged; 201 become the first 200 and "... (201
  // characters)".
  if (text.size() <= kMaxErrorEcho) return std::string(text);
  return std::string(text.substr(0, kMaxErrorEcho)) + "... (" + std::to_string(text.size()) +
         " characters)";
}

// On failure `out` keeps the commands read before the bad line, so callers must look at the result
// before using it.
bool read_script(std::string_view text, std::vector<Command>& out, std::string& error) {
  out.clear();
  if (text.size() > kMaxScriptBytes) {
    // No single line is at fault, so this text starts with a space where the others start with a
    // line number.
    error = " the script is " + std::to_string(text.size()) + " bytes, more than the " +
            std::to_string(kMaxScriptBytes) + " a script may hold";
    return false;
  }
  std::vector<Token> tokens;
  std::string err;
  int line = 0;
  size_t at = 0;
  // The `<=` gives a last line without a newline its turn; for it `at` becomes size + 1 and the
  // loop ends. Empty text is one empty line and yields no commands.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    at = end + 1;
    ++line;
    // A NUL would end a name early wherever it is handed on as a C string.
    if (l.find('\0') != std::string_view::npos) {
      error = std::to_string(line) + ": a NUL byte (scripts are text)";
      return false;
    }
    // Checked before tokenizing, so comments and blanks count towards the length too.
    if (l.size() > kMaxScriptLine) {
      error = std::to_string(line) + ": the line is " + std::to_string(l.size()) +
              " characters, more than the " + std::to_string(kMaxScriptLine) + " a line may hold";
      return false;
    }
    if (!tokenize(l, tokens, err)) {
      error = std::to_string(line) + ": " + err;
      return false;
    }
    if (tokens.empty()) continue;
    // A new Command for each line, so sounds, a type or a value never carry over from the one
    // before.
    Command c;
    c.line = line;
    if (err = parse_command(tokens, c); !err.empty()) {
      // These messages quote the script's words, and one word can be nearly as long as a line,
      // hence the cut. The texts from tokenize are fixed and short.
      error = std::to_string(line) + ": " + shown_in_error(err);
      return false;
    }
    out.push_back(std::move(c));
  }
  return true;
}

}  // namespace vesk
