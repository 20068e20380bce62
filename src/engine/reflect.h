// Component types, operations and fields by name.
//
// A game component declares its table once, beside the class, in its .cpp file:
//
//   class MovesVesk : public Component {
//    public: VESK_COMPONENT(MovesVesk) void GameEnding1(); ... };
//   VESK_TYPE(MovesVesk, VESK_OP(GameEnding1), VESK_FIELD(PanelRooms), VESK_OPS(add_view_ops))
//
// VESK_OP and VESK_FIELD stringize the member, so the name and the code cannot drift apart.
// VESK_OPS adds operations made by a function (a numbered family such as STAGE001..STAGE210).
//
// A base class that several components share declares its entries once, and each derived
// table inherits them:
//
//   class DialLock : public Component { public: VESK_BASE(DialLock) void AnswerButton(); ... };
//   VESK_BASE_TYPE(DialLock, VESK_OP(AnswerButton), VESK_FIELD(PanelRooms))   // dial_lock.cpp
//   VESK_TYPE(Veskbox1Answer, VESK_INHERIT(DialLock), VESK_OP(STAGE017))       // the lock's .cpp
//
// The game's code is linked as an OBJECT library rather than a static one: a component's
// table registers itself from a static initialiser in its own file, which nothing else refers
// to, so a static library's linker would drop it and scenes could not name the component.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/object.h"
#include "engine/resource.h"
#include "engine/types.h"

namespace vesk {

// One value as written in a scene file.
struct SceneValue {
  enum class Kind { Number, String, Bool, Ref, List };
  Kind kind = Kind::Number;
  double number = 0;
  std::string text;  // String: the text; Ref: the object path, then ":Type" for a component
  bool flag = false;
  std::vector<SceneValue> list;
  int line = 0;
};

// What a field setter may ask of the scene being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual Object* find_object(std::string_view path) = 0;
  virtual Component* find_component(std::string_view path, const TypeInfo& type) = 0;
  virtual Picture load_picture(std::string_view path) = 0;
  // Why load_picture gave nothing for a file that is there; empty for a missing one.
  virtual std::string picture_problem(std::string_view) { return {}; }
  virtual Clip load_clip(std::string_view path) = 0;
};

// A binding of a control or event to an operation: the component, looked up when the scene
// loads, and the operation's index in its type's table.
struct OpInfo;
struct Binding {
  Ref<Component> target;
  const OpInfo* op = nullptr;
  explicit operator bool() const { return op != nullptr; }
  // Runs the operation if its component is still there; `arg` goes to one-argument operations.
  void call(float arg = 0) const;
};

struct OpInfo {
  std::string name;
  void (*fn)(Component&, float arg, int extra) = nullptr;
  int extra = 0;           // for families: the number the name stands for
  bool takes_arg = false;  // an event operation that receives a value (slider, drop-down)
};

struct FieldInfo {
  std::string name;
  // Sets the field from a scene value; returns an error text, empty on success.
  std::string (*set)(Component&, const SceneValue&, LoadContext&) = nullptr;
};

struct TypeInfo {
  std::string name;
  std::shared_ptr<Component> (*make)() = nullptr;
  std::vector<OpInfo> ops;
  std::vector<FieldInfo> fields;
  // True if a component is of this type or derives from it (references accept derived types).
  bool (*is_a)(const Component&) = nullptr;
  // Whether the type has an on_update or on_overlay of its own: the world calls those
  // components alone in its every-frame passes. A table made by hand says yes to both.
  bool updates = true;
  bool overlays = true;

  const OpInfo* find_op(std::string_view op) const;
  const FieldInfo* find_field(std::string_view field) const;
  // This type or a derived one; the exact type when `is_a` is unset.
  bool matches(const Component& c) const;

  // Order of `ops` by name, built on the first lookup in a large table.
  mutable std::vector<uint32_t> op_order;
};

const TypeInfo* find_type(std::string_view name);
// `type` must live for the whole run (VESK_TYPE registers a static); a name may register once.
void register_type(const TypeInfo& type);
std::vector<const TypeInfo*> all_types();

// Field codecs: how a scene value becomes a C++ field.
std::string set_field(bool& out, const SceneValue& v, LoadContext&);
std::string set_field(int& out, const SceneValue& v, LoadContext&);
std::string set_field(float& out, const SceneValue& v, LoadContext&);
std::string set_field(double& out, const SceneValue& v, LoadContext&);
std::string set_field(std::string& out, const SceneValue& v, LoadContext&);
std::string set_field(Vec3& out, const SceneValue& v, LoadContext&);
std::string set_field(Color& out, const SceneValue& v, LoadContext&);
std::string set_field(Picture& out, const SceneValue& v, LoadContext& ctx);
std::string set_field(Clip& out, const SceneValue& v, LoadContext& ctx);
std::string set_field(Ref<Object>& out, const SceneValue& v, LoadContext& ctx);
std::string set_field(Binding& out, const SceneValue& v, LoadContext& ctx);
std::string resolve_component(const SceneValue& v, LoadContext& ctx, const TypeInfo& type,
                              Component*& out);

template <class T>
requires std::is_base_of_v<Component, T> std::string set_field(Ref<T>& out, const SceneValue& v,
                                                               LoadContext& ctx) {
  Component* c = nullptr;
  std::string err = resolve_component(v, ctx, T::static_type(), c);
  if (err.empty()) out = Ref<T>(static_cast<T*>(c));
  return err;
}

template <class T>
std::string set_field(std::vector<T>& out, const SceneValue& v, LoadContext& ctx) {
  if (v.kind != SceneValue::Kind::List) {  // one value stands for a list of one
    out.assign(1, T{});
    return set_field(out[0], v, ctx);
  }
  out.clear();
  out.resize(v.list.size());
  for (size_t i = 0; i < v.list.size(); ++i) {
    std::string err = set_field(out[i], v.list[i], ctx);
    if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
  }
  return {};
}

namespace detail {
using TypeEntry = std::variant<OpInfo, FieldInfo, void (*)(TypeInfo&)>;

inline void add_entries(TypeInfo& info, std::initializer_list<TypeEntry> entries) {
  for (const auto& e : entries) {
    if (auto* op = std::get_if<OpInfo>(&e)) info.ops.push_back(*op);
    if (auto* f = std::get_if<FieldInfo>(&e)) info.fields.push_back(*f);
    if (auto* gen = std::get_if<void (*)(TypeInfo&)>(&e)) (*gen)(info);
  }
}

template <class T>
TypeInfo make_type_info(const char* name, std::initializer_list<TypeEntry> entries) {
  TypeInfo info;
  info.name = name;
  info.make = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
  info.is_a = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  // Naming a member the type does not override gives a pointer to Component's.
  info.updates = !std::is_same_v<decltype(&T::on_update), void (Component::*)()>;
  info.overlays = !std::is_same_v<decltype(&T::on_overlay), void (Component::*)()>;
  add_entries(info, entries);
  return info;
}

struct TypeRegistrar {
  explicit TypeRegistrar(const TypeInfo& t) { register_type(t); }
};
}  // namespace detail

}  // namespace vesk

// Inside the class body.
#define VESK_COMPONENT(T)                       \
  static const ::vesk::TypeInfo& static_type(); \
  const ::vesk::TypeInfo& type() const override { return static_type(); }

// In the .cpp file, at namespace scope.
#define VESK_TYPE(T, ...)                                                                      \
  const ::vesk::TypeInfo& T::static_type() {                                                   \
    using Self [[maybe_unused]] = T; /* tables without ops or fields */                        \
    static const ::vesk::TypeInfo info = ::vesk::detail::make_type_info<T>(#T, {__VA_ARGS__}); \
    return info;                                                                               \
  }                                                                                            \
  static const ::vesk::detail::TypeRegistrar vesk_registrar_##T{T::static_type()};

#define VESK_OP(m)                                                           \
  ::vesk::OpInfo {                                                           \
#m, [](::vesk::Component & c, float, int) { static_cast<Self&>(c).m(); } \
  }
#define VESK_OP_ARG(m)                                                                   \
  ::vesk::OpInfo {                                                                       \
#m, [](::vesk::Component & c, float a, int) { static_cast<Self&>(c).m(a); }, 0, true \
  }
#define VESK_FIELD(m)                                                                           \
  ::vesk::FieldInfo {                                                                           \
#m, [](::vesk::Component & c, const ::vesk::SceneValue& v,                                  \
           ::vesk::LoadContext& x) { return ::vesk::set_field(static_cast<Self&>(c).m, v, x); } \
  }
#define VESK_OPS(fn) static_cast<void (*)(::vesk::TypeInfo&)>(fn)

// Inside a shared base's class body; its entries then go in VESK_BASE_TYPE, in its .cpp file.
#define VESK_BASE(T) static void vesk_base_entries(::vesk::TypeInfo& info);
#define VESK_BASE_TYPE(T, ...)                        \
  void T::vesk_base_entries(::vesk::TypeInfo& info) { \
    using Self [[maybe_unused]] = T;                  \
    ::vesk::detail::add_entries(info, {__VA_ARGS__}); \
  }
// In a derived type's table: the base's operations and fields, where it stands.
#define VESK_INHERIT(Base) VESK_OPS(&Base::vesk_base_entries)
