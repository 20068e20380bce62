/*
 * Turns the text of a .scene file into live objects in a World, and reports the first error with
 * its file, line, object and field. Text passes through three stages: the lexer makes logical
 * lines of tokens, the line reader splices in included files, and the parser builds plain
 * declarations without touching the world. Only then does load_into create objects, attach
 * components, set fields and, if asked, wake the result. References are resolved while fields are
 * set, through a context that searches the objects of this load first and the rest of the world
 * second. Playing, checking and previewing a scene all share this path and differ in the world
 * they fill, the services they pass and whether objects wake.
 */
#include "engine/scene_file.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <unordered_map>

#include "engine/error_screen.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/lookahead.h"
#include "engine/reflect.h"
#include "engine/services/audio.h"
#include "engine/services/gfx.h"
#include "engine/world.h"

namespace vesk {
namespace {

// Where a load stopped. `object` and `field` stay empty where they do not apply.
struct Error {
  // Errors are built by position, as in {line, object, field, message}, so the order of these
  // members matters. A trailing file left out becomes 0, the scene itself.
  int line = 0;
  std::string object, field, message;
  int file = 0;  // index into the load's files: the scene, then what it includes
};

// ---- tokens: one logical line each, a list that spans lines included ----

struct Token {
  // Open and Close are the brackets of a list. Tokens are also built by position, so new members
  // belong at the end.
  enum Kind { Word, Number, String, Ref, Open, Close, Comma, Equals };
  Kind kind = Word;
  std::string text;  // as written for words and numbers; unquoted for strings and references
  double number = 0;
  int line = 0;
};

struct Line {
  int number = 0;  // where it starts
  int indent = 0;  // spaces
  // Not empty in any line the lexer hands out, since blank and comment-only lines are dropped. The
  // parser and read_lines read tokens[0] without a check because of this.
  std::vector<Token> tokens;
  int file = 0;  // which file of the load it comes from
};

// The characters that end an unquoted word. The lexer's main loop has a branch for each one of
// them, so a character added here needs a branch there too, or bare() would return an empty word
// without moving on and the loop would never end.
bool ends_bare(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '[' || c == ']' || c == ',' ||
         c == '=' || c == '"' || c == '#';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Cuts the text into tokens in a single pass, with i_ as the read position and line_ as the
// current line number. It keeps only a view of the text, so the text must outlive it, while the
// tokens own copies of what they need.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : s_(text) {}

  bool run(std::vector<Line>& out, Error& err) {
    // A UTF-8 byte order mark is three bytes long. Left in place, it would become part of the
    // first word.
    if (s_.starts_with("\xEF\xBB\xBF")) i_ = 3;
    // depth counts open brackets. open_line remembers where the outermost one began, so that an
    // unterminated list is reported there and not at the end of the file.
    int depth = 0, open_line = 0;
    bool line_start = true;
    Line cur;
    while (true) {
      // Indentation is measured only at the start of a logical line. Inside a list, leading spaces
      // are mere separators, so continuation lines may be indented freely.
      if (line_start && depth == 0) {
        cur = Line{line_, 0, {}};
        while (i_ < s_.size() && s_[i_] == ' ') ++cur.indent, ++i_;
        line_start = false;
      }
      if (i_ >= s_.size()) break;
      char c = s_[i_];
      if (c == '\n') {
        if (depth == 0) {  // inside [ ] the line goes on
          if (!cur.tokens.empty()) out.push_back(std::move(cur));
          // A moved-from vector has no guaranteed content, so it is emptied explicitly. If the
          // text ends right here, the final push after the loop must not see old tokens.
          cur.tokens.clear();
          line_start = true;
        }
        // Counts newlines inside lists too, so a token in a list that spans lines carries the line
        // it really stands on.
        ++line_;
        ++i_;
      } else if (c == ' ' || c == '\r') {
        ++i_;
      } else if (c == '\t') {
        // Fails for a tab between tokens or in the indent. Tabs inside quotes or comments never
        // reach this branch, because those are consumed elsewhere.
        return fail(err, "tab character; indent and separate with spaces");
      } else if (c == '#') {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      } else if (c == '[') {
        if (depth++ == 0) open_line = line_;
        push(cur, Token::Open);
      } else if (c == ']') {
        if (depth == 0) return fail(err, "] without [");
        --depth;
        push(cur, Token::Close);
      } else if (c == ',') {
        push(cur, Token::Comma);
      } else if (c == '=') {
        push(cur, Token::Equals);
      } else if (c == '"') {
        // The line is taken before reading, and a string cannot cross a newline, so start and end
        // share it.
        Token t{Token::String, {}, 0, line_};
        if (!read_string(t.text, err)) return false;
        cur.tokens.push_back(std::move(t));
      } else if (c == '@') {
        // A reference may mix bare and quoted pieces, which are joined without a separator: @"Main
        // Menu"/Back becomes the text Main Menu/Back. Quotes are needed only around characters
        // that would end a bare word.
        Token t{Token::Ref, {}, 0, line_};
        ++i_;
        while (i_ < s_.size()) {
          if (s_[i_] == '"') {
            std::string piece;
            if (!read_string(piece, err)) return false;
            t.text += piece;
          } else if (!ends_bare(s_[i_])) {
            t.text += s_[i_++];
          } else {
            break;
          }
        }
        if (t.text.empty()) return fail(err, "@ without a path");
        cur.tokens.push_back(std::move(t));
      } else if (starts_number()) {
        Token t{Token::Number, bare(), 0, line_};
        std::string_view digits = t.text;
        // std::from_chars accepts a leading minus but not a plus, so the plus is skipped for the
        // conversion. The token's text keeps it as written.
        if (digits[0] == '+') digits.remove_prefix(1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), t.number);
        // The whole word must be consumed. For 12px the conversion stops after 12, end is not the
        // end of the word, and the load fails instead of silently taking 12.
        if (ec != std::errc() || end != digits.data() + digits.size())
          return fail(err, "bad number " + t.text);
        cur.tokens.push_back(std::move(t));
      } else {
        // Whatever is left is a word. It has at least one character, as each character that ends a
        // word was handled above, so the loop always moves on.
        cur.tokens.push_back(Token{Token::Word, bare(), 0, line_});
      }
    }
    if (depth > 0) {
      err = {open_line, {}, {}, "unterminated list: [ without ]"};
      return false;
    }
    // The last line may lack a newline at its end.
    if (!cur.tokens.empty()) out.push_back(std::move(cur));
    return true;
  }

 private:
  bool fail(Error& err, std::string message) {
    err = {line_, {}, {}, std::move(message)};
    return false;
  }
  void push(Line& cur, Token::Kind kind) {
    cur.tokens.push_back(Token{kind, std::string(1, s_[i_]), 0, line_});
    ++i_;
  }
  // Decides between number and word without consuming anything. A sign or a dot counts only with
  // something numeric behind it: -5, .5 and -.5 are numbers, while a lone - is a word. A doubtful
  // case such as -.x is taken as a number and then rejected by the conversion.
  bool starts_number() const {
    char c = s_[i_];
    if (is_digit(c)) return true;
    if (c != '-' && c != '+' && c != '.') return false;
    char next = i_ + 1 < s_.size() ? s_[i_ + 1] : 0;
    return is_digit(next) || (c != '.' && next == '.');
  }
  std::string bare() {
    size_t from = i_;
    while (i_ < s_.size() && !ends_bare(s_[i_])) ++i_;
    return std::string(s_.substr(from, i_ - from));
  }
  // Expects i_ on the opening quote and leaves it just past the closing one. Characters are
  // appended to out, so the caller passes an empty string.
  bool read_string(std::string& out, Error& err) {
    ++i_;  // the opening quote
    while (true) {
      if (i_ >= s_.size() || s_[i_] == '\n') return fail(err, "unterminated string");
      char c = s_[i_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash at the very end of the text yields 0 here, which falls through to the unknown
      // escape error instead of reading past the end.
      char e = i_ < s_.size() ? s_[i_++] : 0;
      if (e == '"' || e == '\\')
        out += e;
      else if (e == 'n')
        out += '\n';
      else
        return fail(err, std::string("unknown escape \\") + e + " in a string");
    }
  }

  std::string_view s_;
  size_t i_ = 0;
  int line_ = 1;
};

// ---- the parsed scene, before anything is created ----

struct FieldDecl {
  // Points at the type's own field description, so two declarations of one field compare equal by
  // pointer.
  const FieldInfo* info = nullptr;
  SceneValue value;
  int line = 0;
  int file = 0;
};

struct ComponentDecl {
  const TypeInfo* type = nullptr;
  std::vector<FieldDecl> fields;
};

struct ObjectDecl {
  std::string name;
  int parent = -1;  // index into the scene's objects, which lists parents first
  bool keep = false, inactive = false;
  // Left unset when the scene does not mention it. The created object then keeps the placement it
  // was made with, which differs from writing zeros.
  std::optional<Vec3> pos;
  std::optional<Vec2> size;
  std::optional<float> rot;
  std::vector<ComponentDecl> components;
};

// Walks up the parent indices and prepends each name, giving for example Menu/Panel/Back. The walk
// ends because a parent always has a smaller index than its child.
std::string path_of(const std::vector<ObjectDecl>& objects, int i) {
  std::string path = objects[i].name;
  for (int p = objects[i].parent; p >= 0; p = objects[p].parent)
    path = objects[p].name + "/" + path;
  return path;
}

// Gives a token back roughly as the scene's author typed it, for use in error messages. String
// escapes are not restored.
std::string describe(const Token& t) {
  switch (t.kind) {
    case Token::String:
      return "\"" + t.text + "\"";
    case Token::Ref:
      return "@" + t.text;
    default:
      return t.text;
  }
}

// Builds object declarations line by line, using indentation alone to find what a line belongs to.
// It stops at the first error, and the declarations made so far then remain in the caller's
// vector, so they are usable only after run returns true.
class Parser {
 public:
  explicit Parser(std::vector<ObjectDecl>& out) : objects_(out) {}

  bool run(const std::vector<Line>& lines, Error& err) {
    for (const Line& line : lines)
      if (!parse_line(line, err)) return false;
    return true;
  }

 private:
  // What a line indented one step deeper belongs to.
  struct Open {
    // Indices rather than pointers, because the vectors of objects and components reallocate as
    // they grow.
    int object = -1;
    int component = -1;  // -1: the object itself
  };

  bool fail(Error& err, int line, std::string message) {
    err = {line, current_ >= 0 ? path_of(objects_, current_) : "", field_, std::move(message),
           file_};
    return false;
  }

  bool parse_line(const Line& line, Error& err) {
    // file_, current_ and field_ are the context that fail() puts into an error. They are reset
    // for each line, so that an error never names the object or field of an earlier one.
    file_ = line.file;
    current_ = -1;
    field_.clear();
    const Token& first = line.tokens[0];
    if (line.indent % 2 != 0)
      return fail(err, line.number,
                  "indent of " + std::to_string(line.indent) + " spaces; indent in steps of two");
    size_t level = static_cast<size_t>(line.indent / 2);
    // An object or component line adds one entry to the stack and other lines add none. After an
    // object at indent 0 the stack holds one entry, so indent 2 (level 1) is allowed and indent 4
    // (level 2) is not. A field or placement line therefore cannot have children.
    if (level > stack_.size())
      return fail(err, line.number, "indented deeper than the line above allows");
    // Closes whatever was open at this depth or deeper, so the last entry left is the direct
    // parent. At level 0 nothing is left and the line has no parent.
    stack_.resize(level);
    // A copy: the handlers push onto the stack.
    std::optional<Open> up;
    if (!stack_.empty()) up = stack_.back();
    const Open* parent = up ? &*up : nullptr;
    if (parent) current_ = parent->object;

    // Tested before the keywords, so a component may have a field named like one: "size = 3" sets
    // a field, while "size 3 4" places an object.
    if (first.kind == Token::Word && line.tokens.size() > 1 && line.tokens[1].kind == Token::Equals)
      return parse_field(line, parent, err);
    if (first.kind != Token::Word)
      return fail(err, line.number, "expected a keyword or a field, got " + describe(first));
    const std::string& word = first.text;
    if (word == "object") return parse_object(line, parent, err);
    if (word == "component") {
      if (!parent) return fail(err, line.number, "component outside an object");
      if (parent->component >= 0)
        return fail(err, line.number, "component inside a component; indent it under its object");
      if (line.tokens.size() < 2 || line.tokens[1].kind != Token::Word)
        return fail(err, line.number, "component needs a type name");
      if (line.tokens.size() > 2)
        return fail(err, line.number, "unexpected " + describe(line.tokens[2]) + " after the type");
      const TypeInfo* type = find_type(line.tokens[1].text);
      if (!type) return fail(err, line.number, "unknown component type " + line.tokens[1].text);
      auto& comps = objects_[parent->object].components;
      comps.push_back(ComponentDecl{type, {}});
      // Lines one step deeper now belong to this component, until a line at its own indent or less
      // cuts the stack back.
      stack_.push_back(Open{parent->object, static_cast<int>(comps.size()) - 1});
      return true;
    }
    if (word == "pos" || word == "size" || word == "rot") {
      if (!parent || parent->component >= 0)
        return fail(err, line.number, word + " belongs directly under an object");
      return parse_placement(line, objects_[parent->object], err);
    }
    return fail(err, line.number, "unknown keyword " + word);
  }

  bool parse_object(const Line& line, const Open* parent, Error& err) {
    if (parent && parent->component >= 0)
      return fail(err, line.number, "object inside a component; indent it under its object");
    current_ = -1;  // naming errors are about the new object, not its parent
    // A number is a valid name and is used as written, so object 007 is named 007 and not 7.
    if (line.tokens.size() < 2 ||
        (line.tokens[1].kind != Token::Word && line.tokens[1].kind != Token::Number &&
         line.tokens[1].kind != Token::String))
      return fail(err, line.number, "object needs a name");
    ObjectDecl o;
    o.name = line.tokens[1].text;
    o.parent = parent ? parent->object : -1;
    // The slash separates names in a path, so a name containing one could not be found by path.
    if (o.name.empty() || o.name.find('/') != std::string::npos)
      return fail(err, line.number, "object name \"" + o.name + "\" must be non-empty, without /");
    // Added before the flags are read, so that an error about a flag already names the new object
    // with its full path. The reference taken below stays valid because nothing else is added in
    // this call.
    objects_.push_back(std::move(o));
    current_ = static_cast<int>(objects_.size()) - 1;
    ObjectDecl& decl = objects_.back();
    for (size_t i = 2; i < line.tokens.size(); ++i) {
      const Token& t = line.tokens[i];
      bool* flag = t.kind != Token::Word  ? nullptr
                   : t.text == "keep"     ? &decl.keep
                   : t.text == "inactive" ? &decl.inactive
                                          : nullptr;
      if (!flag)
        return fail(err, line.number, "unknown flag " + describe(t) + " (flags: keep, inactive)");
      if (*flag) return fail(err, line.number, t.text + " given twice");
      *flag = true;
    }
    if (decl.keep && decl.parent >= 0)
      return fail(err, line.number, "keep is only for root objects");
    stack_.push_back(Open{current_, -1});
    return true;
  }

  bool parse_placement(const Line& line, ObjectDecl& o, Error& err) {
    const std::string& word = line.tokens[0].text;
    float n[3] = {0, 0, 0};
    size_t count = line.tokens.size() - 1;
    // lo and hi bound how many numbers may follow the keyword. Only pos has a range: "pos 10 20"
    // gives count 2, which lies within 2 to 3, and the third number stays 0.
    size_t lo = word == "rot" ? 1 : 2;
    size_t hi = word == "pos" ? 3 : lo;
    const char* usage = word == "pos"    ? "pos x y [z]"
                        : word == "size" ? "size width height"
                                         : "rot degrees";
    if (count < lo || count > hi) return fail(err, line.number, std::string("expected ") + usage);
    for (size_t i = 0; i < count; ++i) {
      const Token& t = line.tokens[i + 1];
      if (t.kind != Token::Number)
        return fail(err, line.number, std::string("expected ") + usage + ", got " + describe(t));
      n[i] = static_cast<float>(t.number);
    }
    bool twice = word == "pos"    ? o.pos.has_value()
                 : word == "size" ? o.size.has_value()
                                  : o.rot.has_value();
    if (twice) return fail(err, line.number, word + " given twice");
    if (word == "pos") o.pos = Vec3{n[0], n[1], n[2]};
    if (word == "size") o.size = Vec2{n[0], n[1]};
    if (word == "rot") o.rot = n[0];
    return true;
  }

  bool parse_field(const Line& line, const Open* parent, Error& err) {
    field_ = line.tokens[0].text;
    if (!parent || parent->component < 0)
      return fail(err, line.number, "a field belongs under a component");
    ComponentDecl& comp = objects_[parent->object].components[parent->component];
    const FieldInfo* info = comp.type->find_field(field_);
    if (!info) return fail(err, line.number, comp.type->name + " has no field " + field_);
    for (const FieldDecl& f : comp.fields)
      if (f.info == info) return fail(err, line.number, "set twice");
    // The value is stored unconverted. Whether it suits the field is decided later, when the field
    // is set on a real component, so the line and file are kept for that error.
    FieldDecl f{info, {}, line.number, line.file};
    // Tokens 0 and 1 are the field name and the equals sign, so the value starts at 2.
    size_t i = 2;
    std::string message;
    if (!parse_value(line.tokens, i, f.value, message)) return fail(err, line.number, message);
    if (i < line.tokens.size())
      return fail(err, line.number, "unexpected " + describe(line.tokens[i]) + " after the value");
    comp.fields.push_back(std::move(f));
    return true;
  }

  // Reads one value starting at t[i] and leaves i just past it, calling itself for the elements of
  // a list. It is static and reports through message, and the caller adds the line and the object.
  static bool parse_value(const std::vector<Token>& t, size_t& i, SceneValue& out,
                          std::string& message) {
    if (i >= t.size()) {
      message = "missing value";
      return false;
    }
    const Token& tok = t[i++];
    out.line = tok.line;
    switch (tok.kind) {
      case Token::Number:
        out.kind = SceneValue::Kind::Number;
        out.number = tok.number;
        return true;
      case Token::String:
      case Token::Ref:
        out.kind = tok.kind == Token::String ? SceneValue::Kind::String : SceneValue::Kind::Ref;
        out.text = tok.text;
        return true;
      case Token::Word:
        // The only bare words that are values. Everything else must be quoted, so a misspelt true
        // is an error and does not turn into text.
        if (tok.text == "true" || tok.text == "false") {
          out.kind = SceneValue::Kind::Bool;
          out.flag = tok.text == "true";
          return true;
        }
        message = "unexpected " + tok.text + " (text needs quotes)";
        return false;
      case Token::Open:
        out.kind = SceneValue::Kind::List;
        // A comma must stand between elements, and one after the last is accepted: [1, 2,] gives
        // two elements. [1 2] fails at the 2, and [,] fails because a comma is not a value. An
        // empty list is valid.
        while (i < t.size() && t[i].kind != Token::Close) {
          out.list.emplace_back();
          if (!parse_value(t, i, out.list.back(), message)) return false;
          if (i < t.size() && t[i].kind == Token::Comma)
            ++i;
          else if (i < t.size() && t[i].kind != Token::Close) {
            message = "expected , or ] in a list, got " + describe(t[i]);
            return false;
          }
        }
        ++i;  // the lexer saw to it that every [ has its ]
        return true;
      default:
        message = "unexpected " + describe(tok);
        return false;
    }
  }

  std::vector<ObjectDecl>& objects_;
  // Entry k is the object or component opened at level k, counting two spaces per level.
  std::vector<Open> stack_;
  int current_ = -1;  // the object the line at hand names or belongs to
  int file_ = 0;      // the file the line at hand comes from
  std::string field_;
};

// ---- resolving references while the scene loads ----

Component* component_of(const Object& o, const TypeInfo& type) {
  // Takes the first match in the order the object lists its components, passing over those no
  // longer alive.
  for (auto& c : o.components())
    if (c->alive() && type.matches(*c)) return c.get();
  return nullptr;
}

// Searches depth first, an object before its children. An object that is not alive hides its whole
// subtree.
Component* find_in_tree(const Object& o, const TypeInfo& type) {
  if (!o.alive()) return nullptr;
  if (Component* c = component_of(o, type)) return c;
  for (auto& child : o.children())
    if (Component* c = find_in_tree(*child, type)) return c;
  return nullptr;
}

// The scene being loaded comes first, then what the world already holds (kept objects).
class SceneLoad final : public LoadContext {
 public:
  SceneLoad(World& world, const std::string& folder, Gfx* gfx, Audio* audio)
      : world_(world), folder_(folder), gfx_(gfx), audio_(audio) {}

  std::vector<Object*> objects;  // this load's, in file order

  // The room holds thousands of objects and references, so lookups go through an index by
  // name (and a memo by type) rather than a walk over every object each time. A path starts
  // from its rarest name and walks up and down from there: many objects may share the last
  // name ("Panel", "Back") while their parents tell them apart, and scanning all of them for
  // every reference made a load quadratic.
  Object* find_object(std::string_view path) override {
    // load_into adds to the objects list directly, so the index is brought up to date before it is
    // used.
    index_new_objects();
    std::array<std::string_view, kMaxPathNames> names;
    size_t count = split_path(path, names);
    // An empty path names nothing here. Only find_component gives it a meaning, namely any object
    // that has the component.
    if (count == 0) return nullptr;
    if (count <= names.size()) {
      if (Object* o = find_in_load(std::span(names.data(), count))) return o;
    } else {
      // Deeper than any scene nests: the plain scan, still right.
      if (auto it = by_name_.find(names[names.size() - 1]); it != by_name_.end())
        for (Object* o : it->second)
          if (o->matches_path(path)) return o;
    }
    // Reached only when this load has no match, so a scene's own object wins over a kept one of
    // the same path.
    std::vector<Object*> found = world_.find_all(path);
    return found.empty() ? nullptr : found.front();
  }

  Component* find_component(std::string_view path, const TypeInfo& type) override {
    if (!path.empty()) {
      // The path alone selects the object. If that object lacks the component the result is null,
      // and other objects with the same path are not tried.
      Object* o = find_object(path);
      return o ? component_of(*o, type) : nullptr;
    }
    // Nothing is destroyed while references resolve, so the first match stays the first.
    TypeMemo& m = by_type_[&type];
    // Resumes where the last search for this type stopped, so each object is examined at most once
    // per type, however many references ask for it. A type found nowhere costs one pass, after
    // which seen equals the object count and the loop ends at once.
    for (; !m.found && m.seen < objects.size(); ++m.seen)
      m.found = component_of(*objects[m.seen], type);
    if (m.found) return m.found;
    for (auto& root : world_.roots())
      if (Component* c = find_in_tree(*root, type)) return c;
    return nullptr;
  }

  Picture load_picture(std::string_view path) override {
    if (gfx_) return gfx_->load_picture(path);
    // Without a graphics backend the handle is just a fresh number, starting at 0, which already
    // reads as loaded. Pictures and clips draw from the same counter.
    return exists(path) ? Picture{next_id_++} : Picture{};
  }

  std::string picture_problem(std::string_view path) override {
    return gfx_ ? gfx_->picture_problem(path) : std::string();
  }

  Clip load_clip(std::string_view path) override {
    if (audio_) return audio_->load_clip(path);
    return exists(path) ? Clip{next_id_++} : Clip{};
  }

 private:
  // Without a backend any existing file passes, so scenes still check headless.
  bool exists(std::string_view path) const {
    // The overload with an error code does not throw on a file system error. It returns false, so
    // an unreadable path counts as absent.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(folder_) / path, ec);
  }

  static constexpr size_t kMaxPathNames = 16;

  // The names of `path` top down into `names`; returns how many there are, which may exceed
  // the array (then only the last name is stored, in its last element).
  static size_t split_path(std::string_view path,
                           std::array<std::string_view, kMaxPathNames>& names) {
    size_t count = 0;
    while (!path.empty()) {
      size_t slash = path.find('/');
      std::string_view name = path.substr(0, slash);
      if (count < names.size())
        names[count] = name;
      else
        names[names.size() - 1] = name;
      ++count;
      // Without this stop, npos + 1 would wrap to 0 and the same name would be read forever. A
      // path that ends in a slash gets no extra empty name, because the rest is then empty.
      if (slash == std::string_view::npos) break;
      path.remove_prefix(slash + 1);
    }
    return count;
  }

  // The first object of this load in file order whose own name and its ancestors' names end
  // with `names`.
  Object* find_in_load(std::span<const std::string_view> names) {
    size_t rarest = 0;
    const std::vector<Object*>* bucket = nullptr;
    for (size_t i = 0; i < names.size(); ++i) {
      auto it = by_name_.find(names[i]);
      // A name that no object of this load bears rules out any match, so the search ends before
      // touching a single object.
      if (it == by_name_.end()) return nullptr;
      // For Room/Shelf/Back with 5, 2 and 60 objects of these names, the two Shelf objects are the
      // starting points: their ancestors must match Room, and Back is looked for among their
      // children. On a tie the name nearer the top wins.
      if (!bucket || it->second.size() < bucket->size()) {
        bucket = &it->second;
        rarest = i;
      }
    }
    Object* best = nullptr;
    size_t best_order = SIZE_MAX;
    // Buckets are in file order, because objects are indexed in that order. The early exit below
    // relies on it.
    for (Object* o : *bucket) {
      // A match lies under its rarest ancestor, so after it in file order.
      if (order_[o] >= best_order) break;
      if (!ancestors_match(*o, names.first(rarest))) continue;
      if (Object* m = first_below(*o, names.subspan(rarest + 1))) {
        size_t at = order_[m];
        // The first candidate need not hold the earliest match when candidates nest. For
        // Shelf/Back, an outer Shelf at 10 may have its own Back at 50, while a Shelf inside it at
        // 20 has one at 25. The outer gives 50, then the inner improves it to 25.
        if (at < best_order) {
          best = m;
          best_order = at;
        }
      }
    }
    return best;
  }

  static bool ancestors_match(const Object& o, std::span<const std::string_view> names) {
    const Object* cur = o.parent();
    // Compares from the nearest parent upwards and stops once the names run out, so further
    // ancestors above do not matter and a path need not start at a root. The null check comes
    // before the step to the next parent.
    for (size_t i = names.size(); i-- > 0; cur = cur->parent())
      if (!cur || cur->name() != names[i]) return false;
    return true;
  }

  // The first descendant in file order reached from `o` through children of these names.
  static Object* first_below(Object& o, std::span<const std::string_view> names) {
    if (names.empty()) return &o;
    // Siblings may share a name, so when one of them does not lead to the end of the path, the
    // next is tried.
    for (const auto& child : o.children())
      if (child->name() == names.front())
        if (Object* m = first_below(*child, names.subspan(1))) return m;
    return nullptr;
  }

  void index_new_objects() {
    // Indexing is incremental: indexed_ counts the objects already entered, and the call costs
    // almost nothing when none were added.
    if (indexed_ == objects.size()) return;
    // Every object is made before the first reference resolves: size the maps once.
    by_name_.reserve(objects.size());
    order_.reserve(objects.size());
    for (; indexed_ < objects.size(); ++indexed_) {
      by_name_[objects[indexed_]->name()].push_back(objects[indexed_]);
      order_[objects[indexed_]] = indexed_;
    }
  }

  struct TypeMemo {
    Component* found = nullptr;  // the first in file order among the first `seen` objects
    size_t seen = 0;
  };

  World& world_;
  // A reference, so the folder string must outlive the load. It serves only the check for files
  // when a backend is absent.
  const std::string& folder_;
  Gfx* gfx_;
  Audio* audio_;
  int32_t next_id_ = 0;
  // The keys are views of the objects' names and do not own them, so names must stay unchanged
  // while the load runs.
  std::unordered_map<std::string_view, std::vector<Object*>> by_name_;
  std::unordered_map<const Object*, size_t> order_;  // file order
  size_t indexed_ = 0;
  std::unordered_map<const TypeInfo*, TypeMemo> by_type_;
};

// Logs the error and returns its line.
std::string report(const std::vector<std::string>& files, const Error& e, bool quiet) {
  // Builds text such as "room.scene:12: object Menu/Back, field label: missing value". The object
  // and field parts drop out when empty.
  std::string text = files[static_cast<size_t>(e.file)] + ":" + std::to_string(e.line) + ": ";
  if (!e.object.empty()) text += "object " + e.object + (e.field.empty() ? ": " : ", ");
  if (!e.field.empty()) text += "field " + e.field + ": ";
  text += e.message;
  if (!quiet) log_error(text);
  return text;
}

// Splits a file into lines and splices in the files its top-level `include "NAME"` lines name
// (relative to the scenes folder), so a big scene can keep generated and hand-written parts
// apart. Every line remembers its file, so errors still name the right file and line.
bool read_lines(std::string_view text, int file, std::vector<std::string>& files,
                const std::string& scenes, std::vector<Line>& out, Error& err, int depth) {
  std::vector<Line> lines;
  if (!Lexer(text).run(lines, err)) {
    // The lexer knows lines but not files, so the index is filled in here. The errors further down
    // set it themselves.
    err.file = file;
    return false;
  }
  for (Line& l : lines) {
    l.file = file;
    const Token& first = l.tokens[0];
    if (first.kind != Token::Word || first.text != "include") {
      // Lines from all files end up in one sequence, at the place of the include. The parser keeps
      // its indentation stack across that seam, so an indented line after an include belongs to
      // whatever the included file left open.
      out.push_back(std::move(l));
      continue;
    }
    // Prepares the location first, so that the checks below need only add a message. What remains
    // here after a successful include is ignored, since an error is read only on failure.
    err = {l.number, {}, {}, {}, file};
    if (l.indent != 0 || l.tokens.size() != 2 || l.tokens[1].kind != Token::String) {
      err.message = "include takes one \"file name\", at the start of a line";
      return false;
    }
    // The scene has depth 0 and each include adds one, so a chain of eight files below it is
    // allowed. This limit also ends a file that includes itself.
    if (depth >= 8) {
      err.message = "includes nest more than 8 deep (does a file include itself?)";
      return false;
    }
    std::string path = (std::filesystem::path(scenes) / l.tokens[1].text).string(), part;
    if (!read_file(path, part)) {
      err.message = "cannot read included file " + path;
      return false;
    }
    // Registered before its lines are read, since lines and errors refer to it by its index. A
    // file included twice gets two entries.
    files.push_back(path);
    if (!read_lines(part, static_cast<int>(files.size()) - 1, files, scenes, out, err, depth + 1))
      return false;
  }
  return true;
}

// Parses the whole file before creating anything; then creates every object and component,
// sets every field (so references reach objects declared further down), and wakes them.
bool load_into(std::string_view text, std::string_view file, World& world,
               const std::string& folder, Gfx* gfx, Audio* audio, bool awaken,
               std::string* problem = nullptr, bool quiet = false) {
  std::vector<std::string> files{std::string(file)};
  std::vector<Line> lines;
  std::vector<ObjectDecl> decls;
  Error err;
  const std::string scenes = (std::filesystem::path(folder) / "scenes").string();
  // The parser runs only if reading succeeded. A failure up to this point leaves the world
  // untouched.
  if (!read_lines(text, 0, files, scenes, lines, err, 0) || !Parser(decls).run(lines, err)) {
    std::string line = report(files, err, quiet);
    if (problem) *problem = std::move(line);
    return false;
  }

  SceneLoad ctx(world, folder, gfx, audio);
  std::vector<Component*> attached;
  for (const ObjectDecl& d : decls) {
    // ctx.objects runs parallel to decls, and a parent is declared before its children, so its
    // object already exists at the same index.
    Object* parent = d.parent >= 0 ? ctx.objects[d.parent] : nullptr;
    Object& o = world.create_object(d.name, parent);
    // Before any component is attached, so no lifecycle call can run yet.
    if (d.inactive) o.set_active(false);
    if (d.keep) o.keep_across_loads();
    if (d.pos) o.set_position(*d.pos);
    if (d.size) o.set_size(*d.size);
    if (d.rot) o.set_rotation(*d.rot);
    ctx.objects.push_back(&o);
    for (const ComponentDecl& c : d.components) attached.push_back(&world.attach(o, *c.type));
  }

  // attached is one flat list across all objects. This loop visits components in the order in
  // which they were attached, so a running counter pairs each declaration with its component. The
  // two loops must keep the same order.
  size_t next = 0;
  for (size_t i = 0; i < decls.size(); ++i) {
    for (const ComponentDecl& c : decls[i].components) {
      Component& target = *attached[next++];
      for (const FieldDecl& f : c.fields) {
        // The setter answers with an empty string on success and a message otherwise. It may look
        // up objects through ctx, which is why all objects and components exist before the first
        // field is set.
        std::string message = f.info->set(target, f.value, ctx);
        if (message.empty()) continue;
        std::string line = report(
            files,
            Error{f.line, path_of(decls, static_cast<int>(i)), f.info->name, message, f.file},
            quiet);
        if (problem) *problem = std::move(line);
        // Undoes a partial load through its root objects. Only objects made by this load are
        // touched, so whatever the world held before stays.
        for (size_t k = 0; k < decls.size(); ++k)
          if (decls[k].parent < 0) ctx.objects[k]->destroy();
        return false;
      }
    }
  }
  // Comes last, so that woken components see all fields and references set. Callers that only
  // inspect a scene pass false.
  if (awaken) world.awaken(ctx.objects);
  return true;
}

}  // namespace

SceneLibrary::SceneLibrary(std::string content_folder, Gfx* gfx, Audio* audio)
    : folder_(std::move(content_folder)), gfx_(gfx), audio_(audio) {}

std::string SceneLibrary::scene_path(std::string_view name) const {
  return (std::filesystem::path(folder_) / "scenes" / (std::string(name) + ".scene")).string();
}

// Returns false even though an error screen is shown, so the caller can still tell that the scene
// did not load.
bool SceneLibrary::load(std::string_view name, World& world) {
  std::string path = scene_path(name), text, problem;
  bool ok = read_file(path, text);
  if (!ok) {
    problem = path + ": cannot read scene " + std::string(name);
    log_error(problem);
  } else {
    ok = load_into(text, path, world, folder_, gfx_, audio_, true, &problem);
  }
  // A scene that cannot be played must not leave the player a black screen that ignores taps.
  if (!ok) {
    // Shortens the text for the screen: with the folder content, "content/scenes/room.scene:3:
    // ..." becomes "scenes/room.scene:3: ...". The log has already received the full path.
    if (problem.starts_with(folder_ + "/")) problem.erase(0, folder_.size() + 1);
    show_error_screen(world, problem);
  }
  return ok;
}

// Here file is only the name used in error messages and is not opened. Includes are still read
// from the scenes folder. A failure is logged and returned without an error screen.
bool SceneLibrary::load_text(std::string_view text, std::string_view file, World& world) {
  return load_into(text, file, world, folder_, gfx_, audio_, true);
}

bool SceneLibrary::check(std::string_view name) {
  std::string path = scene_path(name), text;
  if (!read_file(path, text)) {
    log_error(path + ": cannot read scene " + std::string(name));
    return false;
  }
  Services services;
  services.gfx = gfx_;
  services.audio = audio_;
  // A throwaway world takes the objects, so the running one is unaffected. Fields are really set,
  // which lets unknown references and bad values surface, but nothing is woken.
  World scratch(services);
  return load_into(text, path, scratch, folder_, gfx_, audio_, false);
}

std::vector<AheadPicture> SceneLibrary::first_pictures(std::string_view name) {
  std::string text;
  // Without graphics there are no pictures to look ahead to, so the scene is not even read.
  if (!gfx_ || !read_file(scene_path(name), text)) return {};
  Services services;
  services.gfx = gfx_;
  World scratch(services);
  // Passes no audio, so clips are merely checked for existence and not loaded. It is also quiet: a
  // broken scene yields an empty list here, and the error is logged when the scene is loaded for
  // real.
  if (!load_into(text, scene_path(name), scratch, folder_, gfx_, nullptr, false, nullptr, true))
    return {};
  return pictures_on_screen(scratch);
}

}  // namespace vesk
