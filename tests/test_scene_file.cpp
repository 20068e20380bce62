// Scene files: parsing, the two-pass load, field codecs, bindings and the error lines.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/scene_file.h"
#include "engine/services/null_gfx.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {
namespace {

// What on_create saw, in the order it ran.
std::vector<std::string>& events() {
  // The loader creates components without passing them the fixture, so on_create needs a place it
  // can reach from anywhere. This list outlives a single test, which is why SetUp has to clear it.
  static std::vector<std::string> e;
  return e;
}

// Stands at the receiving end of references and bindings. Its three fields record which operation
// ran: pings counts Ping calls, last holds the float given to Set, and stage holds the number of
// the STAGE operation that was called.
class SceneTarget : public Component {
 public:
  VESK_COMPONENT(SceneTarget)
  void Ping() { ++pings; }
  // Takes the caller's float, so it is registered with VESK_OP_ARG, and a binding to it reports
  // takes_arg as true; Ping reports false.
  void Set(float v) { last = v; }
  int pings = 0;
  float last = 0;
  int stage = 0;
};

// Registers 250 operations, STAGE001 to STAGE250, that share one function. They give the type a
// family large enough to exercise lookup by name and let a scene bind to a numbered operation such
// as STAGE137.
void add_stage_ops(TypeInfo& t) {
  for (int i = 1; i <= 250; ++i) {
    // The longest name is eight characters plus the terminator, so 24 bytes leave room. The %03d
    // pads with zeros: 7 becomes STAGE007, and STAGE7 is not a name.
    char name[24];
    std::snprintf(name, sizeof name, "STAGE%03d", i);
    // The lambda captures nothing. The number is stored beside it in the OpInfo and comes back as
    // n, so calling STAGE137 sets stage to 137. The cast is unchecked and relies on the component
    // being a SceneTarget or derived from it.
    t.ops.push_back(OpInfo{
        name, [](Component& c, float, int n) { static_cast<SceneTarget&>(c).stage = n; }, i});
  }
}
// Ping and Set plus the 250 generated entries make 252 operations, a total that
// FindsOperationsInLargeFamilies checks. Adding an operation here means changing that number.
VESK_TYPE(SceneTarget, VESK_OP(Ping), VESK_OP_ARG(Set), VESK_OPS(add_stage_ops))

class SceneTargetPlus : public SceneTarget {
 public:
  VESK_COMPONENT(SceneTargetPlus)
};
// Exists to be accepted wherever a SceneTarget is asked for: the happy scene puts it in the peer
// field and binds to it under the base type's name.
VESK_TYPE(SceneTargetPlus, VESK_OP(Ping))

class SceneOther : public Component {
 public:
  // Unrelated to SceneTarget, so it can serve as the wrong type for the peer field, and as a type
  // that is registered but absent from the scene.
  VESK_COMPONENT(SceneOther)
  void Poke() {}
};
VESK_TYPE(SceneOther, VESK_OP(Poke))

class SceneProbe : public Component {
 public:
  // Carries one field for each kind of value the scenes write, so a single component exercises the
  // field codecs. The names are part of the scene texts below; renaming a field breaks those texts
  // and the expected error lines.
  VESK_COMPONENT(SceneProbe)
  void on_create() override {
    // Puts the label and the state of the reference into the event, so the text shows whether the
    // fields were filled before this ran. Object A with label "a" and a resolved target gives
    // "A:a+target"; run too early it would give "A:".
    events().push_back(object().name() + ":" + label + (target ? "+target" : ""));
  }
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Vec3 offset;
  Color tint;
  Picture picture;
  Clip sound;
  Ref<Object> target;
  // Typed more narrowly than target: it refers to a component, so the loader has to check the type
  // found on the object and must also accept derived types.
  Ref<SceneTarget> peer;
  Binding onClick;
  Binding onValue;
  std::vector<int> numbers;
  std::vector<Ref<Object>> targets;
  std::vector<std::string> words;
};
VESK_TYPE(SceneProbe, VESK_FIELD(flag), VESK_FIELD(count), VESK_FIELD(speed), VESK_FIELD(precise),
          VESK_FIELD(label), VESK_FIELD(offset), VESK_FIELD(tint), VESK_FIELD(picture),
          VESK_FIELD(sound), VESK_FIELD(target), VESK_FIELD(peer), VESK_FIELD(onClick),
          VESK_FIELD(onValue), VESK_FIELD(numbers), VESK_FIELD(targets), VESK_FIELD(words))

void write(const std::filesystem::path& p, std::string_view text) {
  // An ofstream does not create folders, so the parents must exist first.
  std::filesystem::create_directories(p.parent_path());
  // Opening truncates, so writing the same path again replaces the old text. The temporary stream
  // is flushed and closed at the end of the statement, and a load on the next line sees the whole
  // file.
  std::ofstream(p) << text;
}

// A content folder with one picture and one clip, and a log that collects error lines.
class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterized tests have names such as LogsOneErrorLineAndKeepsNothing/TabIndent. Left in,
    // the slash would nest the folder one level deeper, and TearDown would leave the outer one
    // behind.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id and the test name keep tests that run at the same time in different processes
    // out of one another's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("vesk_scene_" + std::to_string(getpid()) + "_" + name);
    // The bytes are not a real picture or sound. The tests with this library need only that the
    // two paths exist, in contrast to art/none.png and sound/none.wav.
    write(folder_ / "art/a.png", "png");
    write(folder_ / "sound/s.wav", "wav");
    lib_ = std::make_unique<SceneLibrary>(folder_.string(), nullptr, nullptr);
    events().clear();
    set_log_quiet(true);
    // The listener captures this fixture and appends to its errors_, so it must be removed before
    // the fixture goes away. Levels other than Error are dropped, which lets tests count error
    // lines exactly.
    set_log_listener([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors_.emplace_back(text);
    });
  }
  void TearDown() override {
    // Comes first so that nothing logged from here on reaches errors_ in a fixture that is about
    // to be destroyed.
    set_log_listener({});
    set_log_quiet(false);
    std::filesystem::remove_all(folder_);
  }

  // Returns the first match for a name or path, or null when there is none. When a name repeats,
  // the caller has to give a path or search the roots itself.
  Object* find(std::string_view path) {
    std::vector<Object*> all = world_.find_all(path);
    return all.empty() ? nullptr : all.front();
  }
  int alive_roots() const {
    int n = 0;
    // alive() counts as 0 or 1, so a destroyed object that still sits in the root list adds
    // nothing.
    for (auto& r : world_.roots()) n += r->alive();
    return n;
  }

  std::filesystem::path folder_;
  World world_{Services{}};
  std::unique_ptr<SceneLibrary> lib_;
  std::vector<std::string> errors_;
};

// One scene that uses the whole syntax at once. Logo refers to Later and "Hidden Panel" before
// either is declared, so the load succeeds only if references are resolved after all objects
// exist.
TEST_F(SceneFileTest, LoadsHierarchyPlacementFlagsAndEveryFieldKind) {
  const char* text = R"(# a comment line
object Managers keep
  component SceneTarget
object Canvas
  pos 10 -20
  object Logo          # a comment after a line
    pos 1 2 3
    size 600 300
    rot 15
    component SceneProbe
      flag = true
      count = -3
      speed = 2.5
      precise = 1e-3
      label = "say \"hi\" \\ # not a comment"
      offset = [4, 5]
      tint = "#ff000080"
      picture = "art/a.png"
      sound = "sound/s.wav"
      target = @Canvas/Later
      peer = @Later:SceneTargetPlus
      onClick = @Later:SceneTarget.Ping
      onValue = @:SceneTarget.Set
      numbers = [1, 2,
                 3,   # a list may span lines
                ]
      targets = [@Managers, @Logo, @Canvas/"Hidden Panel"]
      words = []
  object Later
    component SceneTargetPlus
  object "Hidden Panel" inactive
)";
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // the empty list after a good load.
  ASSERT_TRUE(lib_->load_text(text, "happy.scene", world_)) << errors_.front();
  EXPECT_TRUE(errors_.empty());

  Object* managers = find("Managers");
  Object* canvas = find("Canvas");
  Object* logo = find("Canvas/Logo");
  Object* later = find("Later");
  Object* hidden = find("Hidden Panel");
  ASSERT_TRUE(managers && canvas && logo && later && hidden);
  EXPECT_TRUE(managers->kept());
  EXPECT_FALSE(canvas->kept());
  EXPECT_EQ(managers->parent(), nullptr);
  EXPECT_EQ(logo->parent(), canvas);
  EXPECT_EQ(later->parent(), canvas);
  EXPECT_EQ(hidden->parent(), canvas);
  EXPECT_FALSE(hidden->active_self());
  EXPECT_TRUE(logo->active_self());
  // Two numbers after pos leave z at 0; Logo gives three and sets z as well.
  EXPECT_EQ(canvas->position(), (Vec3{10, -20, 0}));
  EXPECT_EQ(logo->position(), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(logo->size().x, 600);
  EXPECT_FLOAT_EQ(logo->size().y, 300);
  EXPECT_FLOAT_EQ(logo->rotation(), 15);

  auto* p = logo->get<SceneProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_DOUBLE_EQ(p->precise, 0.001);
  EXPECT_EQ(p->label, "say \"hi\" \\ # not a comment");
  EXPECT_EQ(p->offset, (Vec3{4, 5, 0}));
  // Eight hex digits carry alpha last: ff is 1, 00 is 0, and 80 is 128, hence 128/255.
  EXPECT_EQ(p->tint, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_TRUE(p->picture);
  EXPECT_TRUE(p->sound);
  EXPECT_EQ(p->target.get(), later);
  // The field asks for a SceneTarget and receives a SceneTargetPlus, so a derived component
  // satisfies a reference to its base.
  EXPECT_EQ(p->peer.get(), later->get<SceneTargetPlus>());
  // The list in the text spans lines, has a comment inside and ends with a comma; none of these
  // may add an item or end the list early.
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].get(), managers);
  EXPECT_EQ(p->targets[1].get(), logo);
  // The path part is quoted because the name contains a space.
  EXPECT_EQ(p->targets[2].get(), hidden);
  EXPECT_TRUE(p->words.empty());

  // Bindings run their operation on the component they were resolved to.
  ASSERT_TRUE(p->onClick);
  EXPECT_FALSE(p->onClick.op->takes_arg);
  p->onClick.call();
  // The binding names SceneTarget.Ping, while the object holds only a SceneTargetPlus; the call
  // must still land on that component.
  EXPECT_EQ(later->get<SceneTargetPlus>()->pings, 1);
  ASSERT_TRUE(p->onValue);
  EXPECT_TRUE(p->onValue.op->takes_arg);
  p->onValue.call(0.75f);
  // "@:SceneTarget.Set" names no object, so it takes the first match in the file. Managers comes
  // before Later, whose derived component would also match, so the value ends up on Managers.
  EXPECT_FLOAT_EQ(managers->get<SceneTarget>()->last, 0.75f);

  // Once the target is gone the binding does nothing.
  later->destroy();
  // Both onClick and target pointed at Later. The call must not touch the destroyed component, and
  // the reference must read as empty. The probe itself stays valid because Logo is a sibling of
  // Later, not its child.
  p->onClick.call();
  EXPECT_FALSE(p->target);
}

// The references form a ring: A points ahead to C, B back to its parent A, and C back to A/B. No
// creation order could satisfy all three, so "+target" in all events requires on_create to wait
// until the references are set.
TEST_F(SceneFileTest, OnCreateRunsAfterEveryFieldIsSetInFileOrder) {
  const char* text = R"(object A
  component SceneProbe
    label = "a"
    target = @C
  object B
    component SceneProbe
      label = "b"
      target = @A
object C
  component SceneProbe
    label = "c"
    target = @A/B
)";
  ASSERT_TRUE(lib_->load_text(text, "order.scene", world_));
  EXPECT_EQ(events(), (std::vector<std::string>{"A:a+target", "B:b+target", "C:c+target"}));
}

// The scene declares no SceneTarget and no object called Before, so the named references and the
// bare type can be met only by the object kept from earlier.
TEST_F(SceneFileTest, ReferencesReachObjectsAlreadyInTheWorld) {
  Object& kept = world_.create_object("Before");
  kept.keep_across_loads();
  auto& target = kept.add<SceneTarget>();
  const char* text = R"(object Screen
  component SceneProbe
    target = @Before
    onClick = @:SceneTarget.Ping
    onValue = @Before:SceneTarget.STAGE137
)";
  ASSERT_TRUE(lib_->load_text(text, "kept.scene", world_)) << errors_.front();
  auto* p = find("Screen")->get<SceneProbe>();
  EXPECT_EQ(p->target.get(), &kept);
  p->onClick.call();
  // Called without a value: a STAGE operation ignores the float and uses its registered number, so
  // stage becomes 137.
  p->onValue.call();
  EXPECT_EQ(target.pings, 1);
  EXPECT_EQ(target.stage, 137);
}

// Names repeat in a big scene: a name reaches the first object of that name in file order, a
// path the one under its parent, and a bare type this scene's first before anything kept.
TEST_F(SceneFileTest, RepeatedNamesResolveInFileOrder) {
  // Made before the load and holding a SceneTarget, so it would win the bare type lookup if world
  // order counted ahead of the scene's own objects.
  Object& kept = world_.create_object("Kept");
  kept.keep_across_loads();
  auto& kept_target = kept.add<SceneTarget>();
  const char* text = R"(object Panel
  component SceneTarget
object Room
  object Panel
    component SceneTarget
object Probe
  component SceneProbe
    target = @Panel
    onClick = @Room/Panel:SceneTarget.Ping
    onValue = @:SceneTarget.STAGE137
)";
  ASSERT_TRUE(lib_->load_text(text, "names.scene", world_)) << errors_.front();
  Object* first = nullptr;
  // Searches the roots directly because the name Panel also matches Room/Panel. Only one root has
  // that name, so the loop finds exactly the outer one.
  for (auto& r : world_.roots())
    if (r->name() == "Panel") first = r.get();
  ASSERT_NE(first, nullptr);
  Object* inner = find("Room/Panel");
  auto* p = find("Probe")->get<SceneProbe>();
  EXPECT_EQ(p->target.get(), first);
  p->onClick.call();
  p->onValue.call();
  // The path Room/Panel selects the inner object, while the bare name and the bare type both go to
  // the outer one. The zero count on the outer Panel shows that the path did not fall back to its
  // last name.
  EXPECT_EQ(inner->get<SceneTarget>()->pings, 1);
  EXPECT_EQ(first->get<SceneTarget>()->pings, 0);
  EXPECT_EQ(first->get<SceneTarget>()->stage, 137);
  EXPECT_EQ(kept_target.stage, 0);
}

// A path reaches the first object in file order whose own and ancestors' names end with it,
// whichever of its names is rarest in the scene: nested repeats, a match under a later
// ancestor that comes first, and a kept object when the scene has none.
TEST_F(SceneFileTest, PathsReachTheFirstMatchInFileOrder) {
  // Shelf/Box exists only outside the scene text, so the last reference can resolve only after the
  // scene's own objects have failed to match. Box is kept through its parent.
  Object& kept = world_.create_object("Shelf");
  kept.keep_across_loads();
  Object& kept_box = world_.create_object("Box");
  kept_box.set_parent(&kept);
  const char* text = R"(object P
  object P
    object Q
      object Mark1
  object Q
    object Mark2
object A
  object B
    object C
      object Mark3
object D
  object A
    object B
      object C
        object Mark4
object Probe
  component SceneProbe
    targets = [@P/Q, @C, @B/C, @A/B/C, @D/A/B/C, @P/P, @Shelf/Box]
)";
  ASSERT_TRUE(lib_->load_text(text, "paths.scene", world_)) << errors_.front();
  // Several objects share a name, so they are told apart by a child whose name marks the place.
  // The result is a predicate that looks at direct children only.
  auto child = [](std::string_view mark) {
    return [mark](Object* o) {
      for (const auto& c : o->children())
        if (c->name() == mark) return true;
      return false;
    };
  };
  auto* p = find("Probe")->get<SceneProbe>();
  ASSERT_EQ(p->targets.size(), 7u);
  EXPECT_TRUE(child("Mark1")(p->targets[0].get()));  // under the inner P, before the outer's Q
  EXPECT_TRUE(child("Mark3")(p->targets[1].get()));
  EXPECT_TRUE(child("Mark3")(p->targets[2].get()));
  // A/B/C fits both the root branch and the one under D; the root branch is declared first, so
  // Mark3 is expected.
  EXPECT_TRUE(child("Mark3")(p->targets[3].get()));
  // Adding D to the path rules out the earlier C, whose topmost ancestor is A, and leaves the one
  // holding Mark4.
  EXPECT_TRUE(child("Mark4")(p->targets[4].get()));
  EXPECT_TRUE(child("Q")(p->targets[5].get()));
  EXPECT_EQ(p->targets[6].get(), &kept_box);
}

// check takes no world and must leave the fixture's world and the event list untouched; load on
// the same file then creates Room and runs on_create.
TEST_F(SceneFileTest, LoadsAndChecksSceneFiles) {
  write(folder_ / "scenes/room.scene", "object Room\n  component SceneProbe\n    label = \"r\"\n");
  write(folder_ / "scenes/broken.scene", "object Room\n  component Nope\n");

  EXPECT_TRUE(lib_->check("room"));
  EXPECT_EQ(alive_roots(), 0);  // checking keeps nothing and wakes nothing
  EXPECT_TRUE(events().empty());

  ASSERT_TRUE(lib_->load("room", world_));
  EXPECT_NE(find("Room"), nullptr);
  EXPECT_EQ(events(), (std::vector<std::string>{"Room:r"}));

  EXPECT_FALSE(lib_->check("broken"));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(lib_->scene_path("broken") + ":2: "), std::string::npos) << errors_[0];

  // Cleared so that the count below covers the failed load of the missing file alone.
  errors_.clear();
  EXPECT_FALSE(lib_->load("missing", world_));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("missing.scene"), std::string::npos);
}

// Included objects join after those declared above the include, so Room starts before Views. The
// cases that follow break only the included file and expect the error to name that file and its
// own line numbers, not those of room.scene.
TEST_F(SceneFileTest, IncludedFilesJoinTheSceneAndTheirErrorsNameThemselves) {
  write(folder_ / "scenes/room.scene",
        "object Room\n  component SceneProbe\n    label = \"r\"\ninclude \"parts/views.scene\"\n");
  write(folder_ / "scenes/parts/views.scene",
        "# generated\nobject Views\n  component SceneProbe\n    label = \"v\"\n");
  ASSERT_TRUE(lib_->load("room", world_));
  EXPECT_NE(find("Views"), nullptr);
  EXPECT_EQ(events(), (std::vector<std::string>{"Room:r", "Views:v"}));

  struct Case {
    const char* part;   // the included file's text
    const char* where;  // must appear in the one error line
  };
  // In the third case the file includes itself, so the limit of 8 levels is what ends the
  // recursion. The last leaves out the quotes around the path.
  const Case cases[] = {
      {"object V\n  component Nope\n", "parts/views.scene:2: "},
      {"object V\n  component SceneProbe\n    nope = 1\n",
       "parts/views.scene:3: object V, field nope"},
      {"include \"parts/views.scene\"\n", "nest more than 8 deep"},
      {"include \"absent.scene\"\n", "cannot read included file"},
      {"include views.scene\n", "include takes one"},
  };
  for (const Case& c : cases) {
    // The same file is overwritten for each case, so check has to read it afresh; text remembered
    // from an earlier round would give the earlier error.
    write(folder_ / "scenes/parts/views.scene", c.part);
    errors_.clear();
    EXPECT_FALSE(lib_->check("room")) << c.part;
    // A failure inside an include must be reported once, not again by the file that included it.
    ASSERT_EQ(errors_.size(), 1u) << c.part;
    EXPECT_NE(errors_[0].find(c.where), std::string::npos) << errors_[0];
  }
}

// One scene text that must fail, with the place and the words its error must give. The name
// becomes the last part of the test name, so GoogleTest requires it to be unique and made of
// letters, digits or underscores.
struct BadScene {
  const char* name;
  const char* text;
  int line;
  std::vector<std::string> parts;  // each must appear in the error line
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.name; }

// Every error names the file and line, and the object and field where there is one.
const BadScene kBadScenes[] = {
    {"TabIndent", "object A\n\tcomponent SceneProbe\n", 2, {"tab"}},
    {"OddIndent", "object A\n   pos 1 2\n", 2, {"indent"}},
    {"TooDeep", "object A\n    pos 1 2\n", 2, {"deeper"}},
    {"IndentedFirstLine", "  object A\n", 1, {"deeper"}},
    {"UnknownKeyword", "object A\n  colour 1\n", 2, {"object A", "unknown keyword colour"}},
    {"ComponentBeforeObject", "component SceneProbe\nobject A\n", 1, {"outside an object"}},
    {"ComponentInComponent",
     "object A\n  component SceneProbe\n    component SceneOther\n",
     3,
     {"object A", "inside a component"}},
    {"FieldOutsideComponent", "object A\n  count = 1\n", 2, {"object A", "field count"}},
    {"UnknownComponentType",
     "object A\n  component Nope\n",
     2,
     {"object A", "unknown component type Nope"}},
    {"UnknownField",
     "object A\n  component SceneProbe\n    nope = 1\n",
     3,
     {"object A, field nope", "SceneProbe has no field nope"}},
    {"FieldTwice",
     "object A\n  component SceneProbe\n    count = 1\n    count = 2\n",
     4,
     {"field count", "twice"}},
    {"DuplicateFlag", "object A keep keep\n", 1, {"object A", "keep given twice"}},
    {"UnknownFlag", "object A hidden\n", 1, {"object A", "unknown flag hidden"}},
    {"KeepOnChild", "object A\n  object B keep\n", 2, {"object A/B", "root"}},
    {"PosArity", "object A\n  pos 1\n", 2, {"object A", "pos x y"}},
    {"PosTwice", "object A\n  pos 1 2\n  pos 3 4\n", 3, {"pos given twice"}},
    {"BadNumber", "object A\n  rot 1.2.3\n", 2, {"bad number 1.2.3"}},
    {"StrayBracket", "object A ]\n", 1, {"] without ["}},
    {"IntFromString",
     "object A\n  component SceneProbe\n    count = \"x\"\n",
     3,
     {"object A, field count", "whole number"}},
    {"IntFromFraction",
     "object A\n  component SceneProbe\n    count = 1.5\n",
     3,
     {"field count", "whole number"}},
    {"BoolFromNumber",
     "object A\n  component SceneProbe\n    flag = 1\n",
     3,
     {"field flag", "true or false"}},
    {"UnquotedText",
     "object A\n  component SceneProbe\n    label = hello\n",
     3,
     {"field label", "quotes"}},
    {"TrailingValue",
     "object A\n  component SceneProbe\n    count = 1 2\n",
     3,
     {"field count", "unexpected 2"}},
    {"ShortVector",
     "object A\n  component SceneProbe\n    offset = [1]\n",
     3,
     {"field offset", "[x, y]"}},
    {"ShortHexColor",
     "object A\n  component SceneProbe\n    tint = \"#12345\"\n",
     3,
     {"field tint", "colour"}},
    {"ColorOutOfRange",
     "object A\n  component SceneProbe\n    tint = [1, 2, 0, 1]\n",
     3,
     {"field tint", "item 1"}},
    {"ListItemOfWrongKind",
     "object A\n  component SceneProbe\n    numbers = [1, \"2\"]\n",
     3,
     {"field numbers", "item 1"}},
    {"ListWithoutCommas",
     "object A\n  component SceneProbe\n    numbers = [1 2]\n",
     3,
     {"field numbers", "expected , or ]"}},
    {"UnterminatedString",
     "object A\n  component SceneProbe\n    label = \"abc\n",
     3,
     {"unterminated string"}},
    {"UnterminatedList",
     "object A\n  component SceneProbe\n    numbers = [1,\n      2\n",
     3,
     {"unterminated list"}},
    {"UnknownEscape", "object A\n  component SceneProbe\n    label = \"a\\tb\"\n", 3, {"escape"}},
    {"DanglingObjectRef",
     "object A\n  component SceneProbe\n    target = @Nowhere\n",
     3,
     {"object A, field target", "no object Nowhere"}},
    {"ComponentRefForObjectField",
     "object A\n  component SceneProbe\n    target = @A:SceneProbe\n",
     3,
     {"field target", "component reference"}},
    {"WrongComponentType",
     "object A\n  component SceneOther\n  component SceneProbe\n    peer = @A:SceneOther\n",
     4,
     {"field peer", "SceneOther is not a SceneTarget"}},
    {"ComponentMissing",
     "object A\n  component SceneProbe\n    peer = @A\n",
     3,
     {"field peer", "no SceneTarget on object A"}},
    {"MissingPicture",
     "object A\n  component SceneProbe\n    picture = \"art/none.png\"\n",
     3,
     {"field picture", "missing picture art/none.png"}},
    {"MissingClip",
     "object A\n  component SceneProbe\n    sound = \"sound/none.wav\"\n",
     3,
     {"field sound", "missing clip sound/none.wav"}},
    {"UnknownOperation",
     "object A\n  component SceneProbe\n    onClick = @Before:SceneTarget.Nope\n",
     3,
     {"field onClick", "SceneTarget has no operation Nope"}},
    {"BindingUnknownType",
     "object A\n  component SceneProbe\n    onClick = @A:Nope.Ping\n",
     3,
     {"field onClick", "unknown component type Nope"}},
    {"BindingWithoutComponent",
     "object A\n  component SceneProbe\n    onClick = @:SceneOther.Poke\n",
     3,
     {"field onClick", "no SceneOther in the scene"}},
    {"BindingToObject",
     "object A\n  component SceneProbe\n    onClick = @A\n",
     3,
     {"field onClick", "expected a binding"}},
    // Objects declared before the bad line were already made; none of them may survive.
    {"ErrorAfterObjectsExist",
     "object A\n  component SceneTarget\nobject B\n  object C\n    component SceneProbe\n"
     "      count = 4\n      target = @Gone\n",
     7,
     {"object B/C, field target", "no object Gone"}},
};

class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

// Runs once for each row of kBadScenes and holds all of them to the same contract: load_text
// returns false, logs one line that starts with file and line, and leaves the world as it was.
TEST_P(BadSceneTest, LogsOneErrorLineAndKeepsNothing) {
  const BadScene& c = GetParam();
  // Serves two ends: it must survive the failed load, and the UnknownOperation row refers to it,
  // so that its object and type resolve and only the operation is unknown.
  Object& before = world_.create_object("Before");
  before.keep_across_loads();
  before.add<SceneTarget>();

  EXPECT_FALSE(lib_->load_text(c.text, "bad.scene", world_));
  ASSERT_EQ(errors_.size(), 1u);
  const std::string& e = errors_[0];
  // rfind with position 0 can match only at the very start, so this tests for a prefix: the line
  // must begin with, say, "bad.scene:3: ".
  EXPECT_EQ(e.rfind("bad.scene:" + std::to_string(c.line) + ": ", 0), 0u) << e;
  for (const std::string& part : c.parts) EXPECT_NE(e.find(part), std::string::npos) << e;
  EXPECT_EQ(alive_roots(), 1) << "objects of the failed load survived";
  EXPECT_TRUE(before.alive());
  // No probe may start, not even one whose own fields were all valid, because on_create waits
  // until the whole scene has loaded.
  EXPECT_TRUE(events().empty());
}

// Turns the row's name into the test's suffix, so one row can be run by a filter such as
// *TabIndent.
INSTANTIATE_TEST_SUITE_P(SceneFile, BadSceneTest, ::testing::ValuesIn(kBadScenes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypeRegistry, FindsRegisteredTypesOnce) {
  // Compares addresses, not contents: the registry must hand back the type's own static object.
  EXPECT_EQ(find_type("SceneProbe"), &SceneProbe::static_type());
  EXPECT_EQ(find_type("NoSuchType"), nullptr);
  std::vector<const TypeInfo*> all = all_types();
  EXPECT_NE(std::find(all.begin(), all.end(), &SceneTarget::static_type()), all.end());

  std::vector<std::string> errors;
  set_log_quiet(true);
  set_log_listener([&](LogLevel, std::string_view text) { errors.emplace_back(text); });
  // Has the same name at a different address, which makes it a duplicate. It is static so that a
  // pointer to it would stay valid for the rest of the process.
  static const TypeInfo copy = SceneProbe::static_type();
  register_type(copy);
  // The listener refers to the local errors list and must be detached before that list goes out of
  // scope.
  set_log_listener({});
  set_log_quiet(false);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SceneProbe"), std::string::npos);
  // The refused duplicate must not replace the first registration.
  EXPECT_EQ(find_type("SceneProbe"), &SceneProbe::static_type());
}

TEST(TypeRegistry, FindsOperationsInLargeFamilies) {
  const TypeInfo& t = SceneTarget::static_type();
  ASSERT_EQ(t.ops.size(), 252u);
  // Covers the first, a middle and the last of the generated names, and the two that were
  // registered by hand.
  for (const char* name : {"STAGE001", "STAGE137", "STAGE250", "Ping", "Set"}) {
    const OpInfo* op = t.find_op(name);
    ASSERT_NE(op, nullptr) << name;
    EXPECT_EQ(op->name, name);
  }
  EXPECT_EQ(t.find_op("STAGE137")->extra, 137);
  // One past the end of the family. The next two lines try a prefix shared by 250 names and the
  // empty string, so a lookup that accepts partial matches would fail here.
  EXPECT_EQ(t.find_op("STAGE251"), nullptr);
  EXPECT_EQ(t.find_op("STAGE"), nullptr);
  EXPECT_EQ(t.find_op(""), nullptr);
}

TEST(TypeRegistry, DerivedTypesMatchTheirBase) {
  World world{Services{}};
  Object& o = world.create_object("O");
  // Held as plain Component references, so matches() has to go by the object's actual type and not
  // by the declared one.
  Component& plus = o.add<SceneTargetPlus>();
  Component& other = o.add<SceneOther>();
  EXPECT_TRUE(SceneTarget::static_type().matches(plus));
  EXPECT_FALSE(SceneTargetPlus::static_type().matches(other));
  EXPECT_FALSE(SceneOther::static_type().matches(plus));
}

// A picture id for each path, and the pictures a frame draws on the canvas, as path and size.
class PathGfx final : public NullGfx {
 public:
  // The id is the path's index in paths. A path seen before gets its old id, and new ones are
  // appended, so ids given out earlier stay valid: the first path is 0, the next new one 1.
  Picture load_picture(std::string_view path) override {
    auto it = std::find(paths.begin(), paths.end(), path);
    if (it == paths.end()) it = paths.insert(paths.end(), std::string(path));
    return Picture{static_cast<int>(it - paths.begin())};
  }
  // As a renderer does, leaves out what falls outside the canvas.
  void draw_picture(Picture p, Rect dst, float, Color, float) override {
    // A mirrored picture has a negative width, so its left edge is x + w. For example, x 150 and w
    // -300 become x -150 and w 300; with the raw width the overlap test would not see a proper
    // rectangle.
    Rect bounds{std::min(dst.x, dst.x + dst.w), dst.y, std::abs(dst.w), dst.h};
    if (bounds.intersects({0, 0, kCanvasWidth, kCanvasHeight})) drawn.push_back(name(p, dst));
  }
  // Gives the file name and the whole-number size, such as "a.png 600x200"; a mirrored width keeps
  // its minus sign. Without a slash in the path, rfind returns npos, and adding 1 wraps to 0,
  // which keeps the whole path. An id outside the list makes at() throw.
  std::string name(Picture p, Rect dst) const {
    std::string path = paths.at(static_cast<size_t>(p.id));
    return path.substr(path.rfind('/') + 1) + " " + std::to_string(int(dst.w)) + "x" +
           std::to_string(int(dst.h));
  }
  std::vector<std::string> paths, drawn;
};

// The renderer rasterizes a scene's first pictures while it is still being made, from the
// scene read without starting it: they must be the ones, at the sizes, its first frame draws.
TEST_F(SceneFileTest, FirstPicturesAreWhatTheFirstFrameDrawsAndSayNothingOfErrors) {
  // All objects show the same picture, so only size and order tell the entries apart. Hidden is
  // inactive and Away lies outside the canvas, so neither may appear; Icon is a rotated child, and
  // Mirrored has a negative width.
  write(folder_ / "scenes/first.scene", R"(object Back
  size 1080 1920
  component UiImage
    picture = "art/a.png"
object Panel
  pos 0 300
  size 600 200
  component UiImage
    picture = "art/a.png"
  object Icon
    pos -200 0
    size 100 100
    rot 90
    component UiImage
      picture = "art/a.png"
object Hidden inactive
  size 500 500
  component UiImage
    picture = "art/a.png"
object Away
  pos 3000 0
  size 500 500
  component UiImage
    picture = "art/a.png"
object Mirrored
  size -300 300
  component UiImage
    picture = "art/a.png"
)");
  PathGfx gfx;
  SceneLibrary lib(folder_.string(), &gfx, nullptr);
  std::vector<std::string> named;
  for (const AheadPicture& a : lib.first_pictures("first"))
    named.push_back(gfx.name(a.picture, a.dst));
  // Icon stays 100x100 in spite of its rotation, and Mirrored keeps its sign, so the sizes match
  // what draw_picture is given.
  EXPECT_EQ(named, (std::vector<std::string>{"a.png 1080x1920", "a.png 600x200", "a.png 100x100",
                                             "a.png -300x300"}));

  World world(Services{.gfx = &gfx});
  ASSERT_TRUE(lib.load("first", world));
  world.frame(FrameInput{});
  // Compares the order as well as the sizes. Both lists name pictures through the same gfx, so
  // equal ids stand for equal paths.
  EXPECT_EQ(gfx.drawn, named);

  write(folder_ / "scenes/broken.scene", "object A\n  component NoSuchType\n");
  EXPECT_TRUE(lib.first_pictures("broken").empty());
  EXPECT_TRUE(lib.first_pictures("missing").empty());
  // The fixture's listener is still attached, so an empty list shows that neither the broken scene
  // nor the absent one logged an error.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace vesk
