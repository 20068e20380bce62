/*
 * Keeps the component types by name and turns values written in a scene into C++ fields. Tables
 * enter the registry first; loading then finds types and operations there, and asks the
 * LoadContext for objects, components, pictures and clips. A setter returns an error text, empty
 * on success, and writes its field only once every check has passed. Names are resolved at load,
 * so a Binding runs later through stored pointers alone.
 */
#include "engine/reflect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/log.h"

namespace vesk {
namespace {

// Registrars run during static initialisation, in no set order: the map must exist before
// the first of them, hence a function-local static.
using Registry = std::map<std::string, const TypeInfo*, std::less<>>;
Registry& registry() {
  static Registry types;
  return types;
}

// Below this many operations a straight scan is as quick as an index.
constexpr size_t kIndexedOps = 16;

std::string describe(const SceneValue& v) {
  switch (v.kind) {
    case SceneValue::Kind::Number:
      return "a number";
    case SceneValue::Kind::String:
      return "a string";
    case SceneValue::Kind::Bool:
      return "true/false";
    case SceneValue::Kind::Ref:
      return "a reference @" + v.text;
    case SceneValue::Kind::List:
      return "a list";
  }
  // Reached only if kind holds a value outside the enum. With no default in the switch, a compiler
  // can warn about a kind added later.
  return "a value";
}

std::string expected(std::string_view what, const SceneValue& v) {
  return "expected " + std::string(what) + ", got " + describe(v);
}

// "@Path", "@Path:Type" or "@Path:Type.Operation" without the @. Type and operation names are
// identifiers, so the last ':' starts the type even if an object name holds one.
struct RefParts {
  // Views into the text given to split_ref, valid only while that text lives. The flags tell a
  // missing part from an empty one: "Door:" has a type, and it is empty.
  std::string_view path, type, op;
  bool has_type = false, has_op = false;
};

RefParts split_ref(std::string_view text) {
  RefParts r;
  // "Room/Door:Lock.Open" gives path Room/Door, type Lock and operation Open. The dot is looked
  // for only after the colon, so "Door.2" is all path.
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    r.path = text;
    return r;
  }
  r.path = text.substr(0, colon);
  r.type = text.substr(colon + 1);
  r.has_type = true;
  if (size_t dot = r.type.find('.'); dot != std::string_view::npos) {
    r.op = r.type.substr(dot + 1);
    r.type = r.type.substr(0, dot);
    r.has_op = true;
  }
  return r;
}

// The component of `type` at `path` (or the scene's single one when the path is empty), with
// an error that says which part is missing.
std::string lookup(LoadContext& ctx, std::string_view path, const TypeInfo& type, Component*& out) {
  // This extra search only serves the message: it tells a missing object from an object that lacks
  // the component.
  if (!path.empty() && !ctx.find_object(path)) return "no object " + std::string(path);
  out = ctx.find_component(path, type);
  if (out) return {};
  if (path.empty()) return "no " + type.name + " in the scene";
  return "no " + type.name + " on object " + std::string(path);
}

std::string set_number(double& out, const SceneValue& v) {
  if (v.kind != SceneValue::Kind::Number) return expected("a number", v);
  out = v.number;
  return {};
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parse_hex_color(std::string_view s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float channel[4] = {1, 1, 1, 1};
  // Seven characters run i from 0 to 2 and leave alpha at 1; nine also fill alpha. "#ff8000" gives
  // 255/255 = 1, then 8 * 16 + 0 = 128, about 0.5, then 0.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    int hi = hex_digit(s[1 + i * 2]), lo = hex_digit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  return true;
}

}  // namespace

// ---- the registry ----

void register_type(const TypeInfo& type) {
  // emplace keeps the entry already there, so of two tables with one name the first stays in use.
  if (!registry().emplace(type.name, &type).second) {
    log_error("component type " + type.name + " is registered twice");
    return;
  }
  // A repeated name is only logged and both entries stay; lookups then return the one declared
  // first.
  for (size_t i = 0; i < type.ops.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (type.ops[i].name == type.ops[j].name)
        log_error(type.name + " declares operation " + type.ops[i].name + " twice");
  for (size_t i = 0; i < type.fields.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (type.fields[i].name == type.fields[j].name)
        log_error(type.name + " declares field " + type.fields[i].name + " twice");
}

const TypeInfo* find_type(std::string_view name) {
  // The map's std::less<> compares a string_view with the keys directly, so no temporary string is
  // built.
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> all_types() {
  std::vector<const TypeInfo*> out;
  out.reserve(registry().size());
  // The map is sorted, so the list comes out in name order, whatever order the registrars ran in.
  for (auto& [name, type] : registry()) out.push_back(type);
  return out;
}

const OpInfo* TypeInfo::find_op(std::string_view op) const {
  if (ops.size() < kIndexedOps) {
    for (const OpInfo& o : ops)
      if (o.name == op) return &o;
    return nullptr;
  }
  // Differing sizes mean the index was never built or operations were added since. Indices are
  // sorted rather than ops itself, because callers hold pointers to its entries and those must
  // keep their places.
  if (op_order.size() != ops.size()) {
    op_order.resize(ops.size());
    for (uint32_t i = 0; i < op_order.size(); ++i) op_order[i] = i;
    // Stable, so operations with the same name keep their declared order and lower_bound lands on
    // the first, as the straight scan does.
    std::stable_sort(op_order.begin(), op_order.end(),
                     [&](uint32_t a, uint32_t b) { return ops[a].name < ops[b].name; });
  }
  auto it = std::lower_bound(op_order.begin(), op_order.end(), op,
                             [&](uint32_t i, std::string_view name) { return ops[i].name < name; });
  // lower_bound gives the first name not below op, which may be a different one, so equality still
  // has to be checked.
  if (it == op_order.end() || ops[*it].name != op) return nullptr;
  return &ops[*it];
}

const FieldInfo* TypeInfo::find_field(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

bool TypeInfo::matches(const Component& c) const { return is_a ? is_a(c) : &c.type() == this; }

void Binding::call(float arg) const {
  if (!op) return;
  // arg and extra are passed on every call; the function VESK_OP makes ignores both, and
  // VESK_OP_ARG's takes arg.
  if (Component* c = target.get()) op->fn(*c, arg, op->extra);
}

// ---- field codecs ----

std::string set_field(bool& out, const SceneValue& v, LoadContext&) {
  if (v.kind != SceneValue::Kind::Bool) return expected("true or false", v);
  out = v.flag;
  return {};
}

std::string set_field(int& out, const SceneValue& v, LoadContext&) {
  if (v.kind != SceneValue::Kind::Number) return expected("a whole number", v);
  if (v.number != std::floor(v.number)) return "expected a whole number, got a fraction";
  // Tested before the cast, since converting a double that does not fit an int is undefined.
  // 3000000000 is whole and gets this far, then is refused.
  if (v.number < std::numeric_limits<int>::min() || v.number > std::numeric_limits<int>::max())
    return "number out of range";
  out = static_cast<int>(v.number);
  return {};
}

std::string set_field(float& out, const SceneValue& v, LoadContext&) {
  double d = 0;
  std::string err = set_number(d, v);
  if (err.empty()) out = static_cast<float>(d);
  return err;
}

std::string set_field(double& out, const SceneValue& v, LoadContext&) { return set_number(out, v); }

std::string set_field(std::string& out, const SceneValue& v, LoadContext&) {
  if (v.kind != SceneValue::Kind::String) return expected("a string", v);
  out = v.text;
  return {};
}

std::string set_field(Vec3& out, const SceneValue& v, LoadContext&) {
  if (v.kind != SceneValue::Kind::List || v.list.size() < 2 || v.list.size() > 3)
    return expected("[x, y] or [x, y, z]", v);
  // With two numbers z becomes 0, even if the field had another default: [3, 4] gives {3, 4, 0}.
  float xyz[3] = {0, 0, 0};
  for (size_t i = 0; i < v.list.size(); ++i) {
    if (v.list[i].kind != SceneValue::Kind::Number)
      return "item " + std::to_string(i) + ": " + expected("a number", v.list[i]);
    xyz[i] = static_cast<float>(v.list[i].number);
  }
  out = {xyz[0], xyz[1], xyz[2]};
  return {};
}

std::string set_field(Color& out, const SceneValue& v, LoadContext&) {
  const char* what = "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]";
  if (v.kind == SceneValue::Kind::String) {
    if (!parse_hex_color(v.text, out))
      return "expected " + std::string(what) + ", got \"" + v.text + "\"";
    return {};
  }
  if (v.kind != SceneValue::Kind::List || v.list.size() < 3 || v.list.size() > 4)
    return expected(what, v);
  // Three numbers leave alpha at 1, fully opaque, as a six-digit hex colour does.
  float rgba[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.list.size(); ++i) {
    const SceneValue& c = v.list[i];
    if (c.kind != SceneValue::Kind::Number || c.number < 0 || c.number > 1)
      return "item " + std::to_string(i) + ": expected a number from 0 to 1";
    rgba[i] = static_cast<float>(c.number);
  }
  out = {rgba[0], rgba[1], rgba[2], rgba[3]};
  return {};
}

std::string set_field(Picture& out, const SceneValue& v, LoadContext& ctx) {
  if (v.kind != SceneValue::Kind::String) return expected("a picture path", v);
  if (v.text.empty()) {  // "" says no picture
    out = {};
    return {};
  }
  Picture p = ctx.load_picture(v.text);
  if (!p) {
    const std::string why = ctx.picture_problem(v.text);
    return why.empty() ? "missing picture " + v.text : "picture " + v.text + ": " + why;
  }
  out = p;
  return {};
}

std::string set_field(Clip& out, const SceneValue& v, LoadContext& ctx) {
  if (v.kind != SceneValue::Kind::String) return expected("a sound path", v);
  // An empty path clears the field, which is not an error.
  if (v.text.empty()) {
    out = {};
    return {};
  }
  Clip c = ctx.load_clip(v.text);
  if (!c) return "missing clip " + v.text;
  out = c;
  return {};
}

std::string set_field(Ref<Object>& out, const SceneValue& v, LoadContext& ctx) {
  if (v.kind != SceneValue::Kind::Ref) return expected("an object @Path", v);
  RefParts r = split_ref(v.text);
  if (r.has_type) return "expected an object @Path, got a component reference @" + v.text;
  Object* o = ctx.find_object(r.path);
  if (!o) return "no object " + v.text;
  out = Ref<Object>(o);
  return {};
}

std::string resolve_component(const SceneValue& v, LoadContext& ctx, const TypeInfo& type,
                              Component*& out) {
  if (v.kind != SceneValue::Kind::Ref) return expected("a component @Path:" + type.name, v);
  RefParts r = split_ref(v.text);
  if (r.has_op) return "expected a component @Path:" + type.name + ", got a binding @" + v.text;
  // A bare @Path means the component of the field's own type on that object.
  const TypeInfo* named = &type;
  if (r.has_type) {
    // The component is looked up by the type as written, which may be derived from the field's own
    // type.
    named = find_type(r.type);
    if (!named) return "unknown component type " + std::string(r.type);
  }
  Component* c = nullptr;
  std::string err = lookup(ctx, r.path, *named, c);
  if (!err.empty()) return err;
  // The Ref<T> setter casts the result with static_cast, so a component that is not of the field's
  // type must be turned away here.
  if (!type.matches(*c)) return named->name + " is not a " + type.name;
  out = c;
  return {};
}

std::string set_field(Binding& out, const SceneValue& v, LoadContext& ctx) {
  const char* what = "a binding @Path:Type.Operation";
  if (v.kind != SceneValue::Kind::Ref) return expected(what, v);
  RefParts r = split_ref(v.text);
  if (!r.has_op) return "expected " + std::string(what) + ", got @" + v.text;
  // Type and operation are checked before the object, so a misspelt name is reported even where
  // the object is missing too. With an empty path, as in "@:Lock.Open", lookup takes the scene's
  // single Lock.
  const TypeInfo* type = find_type(r.type);
  if (!type) return "unknown component type " + std::string(r.type);
  const OpInfo* op = type->find_op(r.op);
  if (!op) return type->name + " has no operation " + std::string(r.op);
  Component* c = nullptr;
  std::string err = lookup(ctx, r.path, *type, c);
  if (!err.empty()) return err;
  out.target = Ref<Component>(c);
  // Points into the type's ops vector, so that table must not grow once scenes are loaded.
  out.op = op;
  return {};
}

}  // namespace vesk
