// The world: the loaded scene's objects, the frame loop, delayed calls, routines, tweens and
// scene loading.
//
// The order of one frame, relied on everywhere:
//   1. time        the frame time is set; game time of frame k is the sum of the frame
//                  times before it (the first frame is frame 0 at time 0); both advance
//                  after step 12
//   2. input       pause/resume, then the ad services' queued callbacks, the back key, and
//                  taps: each tap reaches the topmost control under it, whose bound
//                  operation runs here (control handlers); then the pointer's presses,
//                  moves and releases (taps and drags), then the mouse wheel
//   3. update      on_start for components that have not started, then on_update for every
//                  live component, in creation order
//   4. delayed     delayed calls that fell due (game time >= due), in order of due time
//   5. routines    routines waiting for the next frame, in the order they began waiting
//   6. tweens      slides write their element's position
//   7. draw        the canvas, parents before children, siblings in order, recorded; the
//                  record is drawn after step 8 if the frame is drawn at all (see DrawMode);
//                  after a drawn frame that changed the picture, the pictures the controls
//                  on screen lead to are named to the renderer to decode ahead (lookahead.h)
//   8. overlay     on_overlay for every live component
//   9. end         routines waiting for the end of the frame
//  10. load        the scene load requested during this frame, if any
//  11. commit      the store commits this frame's writes in one transaction
//  12. sweep       destroyed objects and components are freed
//
// Pausing, the same on every backend: a frame whose input says pause = +1 (the game went to
// the background) runs in full, with on_pause(true) in its input step. From then on frames run
// nothing at all, not even the clock, until one says pause = -1, which runs in full with
// on_pause(false). Game time stands still in the background, as a phone stops an app there,
// and a backend may go on calling frame() meanwhile or stop calling it: the game is the same.
//
// Sleeping between frames: after a frame, next_due() says when the next one can change anything
// without input. A backend may hand in the frame that reaches that time, or one that input
// brings earlier, instead of one every refresh; each frame still does what the order above says
// with the frame time it is handed, so only how many frames run differs.
#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_record.h"
#include "engine/lookahead.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/services/services.h"
#include "engine/types.h"

namespace vesk {

struct OpInfo;

// A finger or the left mouse button going down, moving while down and coming up.
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  Vec2 at;  // canvas units
};

// What the player did since the last frame.
struct FrameInput {
  double dt = 1.0 / 60;
  std::vector<Vec2> taps;  // canvas units
  // In order. A press let go near where it went down is a tap there; one that travelled
  // further is a drag, and never a tap (see World::press).
  std::vector<PointerEvent> pointer;
  float wheel = 0;  // mouse-wheel rows, positive towards the end of a list
  Vec2 wheel_at;    // the mouse pointer, canvas units
  bool back = false;
  int pause = 0;  // +1 minimised, -1 restored, 0 nothing
};

class World {
 public:
  explicit World(Services services);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Services& services() { return services_; }

  // Runs one frame in the order above.
  void frame(const FrameInput& input);
  // Game seconds and the frame's number; between two frames both read the next frame's.
  double time() const { return time_; }
  double frame_time() const { return dt_; }  // seconds of this frame
  long frame_count() const { return frame_; }
  // How many end-of-frame store commits have failed so far: a save can tell in the next frame
  // whether its writes reached the disk.
  long failed_commits() const { return failed_commits_; }
  // True during the frame in which the back key went down.
  bool back_pressed() const { return back_; }
  // Between a frame that paused the game and the one that resumes it.
  bool paused() const { return paused_; }

  // Objects.
  Object& create_object(std::string name, Object* parent = nullptr);
  std::span<const std::shared_ptr<Object>> roots() const { return roots_; }
  // An active object by name or by a path "A/B"; nullptr if none.
  Object* find_active(std::string_view name) const;
  // Every object (active or not) whose name or path matches.
  std::vector<Object*> find_all(std::string_view name_or_path) const;
  // The single live component of a type in the loaded scenes (the first, if content holds
  // more); nullptr if none.
  Component* find_component(const TypeInfo& type) const;
  template <class T>
  T* find() const {
    return static_cast<T*>(find_component(T::static_type()));
  }

  // Scene loading: the load happens at the end of the frame that asked for it.
  void load_scene(std::string_view name);
  const std::string& scene_name() const { return scene_; }
  const std::string& pending_scene() const { return pending_scene_; }
  // Replaces the current scene at once (startup and tests); false if it failed to load.
  bool load_scene_now(std::string_view name);

  // Delayed calls and routines.
  void invoke(Component& c, const OpInfo& op, double seconds);
  void start_routine(Component& c, Routine r);
  // Slides an object's local position to `target` over `seconds`, from where it is.
  void slide(Object& o, Vec3 target, float seconds);

  // A modal element (an open drop-down list) takes every tap and draws over everything.
  void set_modal(Component* c) { modal_ = c ? Ref<Component>(c) : Ref<Component>(); }
  Component* modal() const { return modal_.get(); }

  // Which frames put pixels on the screen. Every frame runs in full either way (input,
  // updates, delayed calls, routines, the draw and overlay passes, commit), so game logic and
  // timing never depend on it; a frame that is not drawn only leaves the renderer untouched.
  //   EveryFrame  every frame is drawn and presented
  //   OnChange    a frame is drawn when what it would draw differs from the frame last drawn
  //               (the window: a screen at rest costs no drawing and no presents)
  //   OnRequest   only frames someone looks at (offscreen runs)
  // In every mode a frame is also drawn when request_draw() asked for it (an exposed or
  // resized window, a screenshot) or a routine waits for its end (a screen capture).
  enum class DrawMode { EveryFrame, OnChange, OnRequest };
  void set_draw_mode(DrawMode m) { draw_mode_ = m; }
  DrawMode draw_mode() const { return draw_mode_; }
  // EveryFrame when on, else OnRequest.
  void set_draw_all(bool on) { draw_mode_ = on ? DrawMode::EveryFrame : DrawMode::OnRequest; }
  void request_draw() { draw_requested_ = true; }
  // The draw pass leaves out subtrees far off the canvas (kDrawMarginX/Y); off, it visits
  // every active object, to compare.
  void set_culling(bool on) { culling_ = on; }
  long frames_drawn() const { return frames_drawn_; }

  // Between frames: the earliest game time at which a frame may change anything without input
  // (a delayed call, a routine or slide under way, a timed component: see
  // Component::next_update_due), or time() when the last frame changed something and the next
  // should follow at once. A window may sleep until then or until input comes; game time still
  // follows the frame times handed in, so what each frame does is unchanged. Offscreen runs
  // never ask. kNever: nothing is due.
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  double next_due() const;

  // The topmost control under a canvas point and whether a tap there reaches it.
  Object* hit(Vec2 canvas_point) const;
  // Delivers a tap exactly as the player's would.
  void tap(Vec2 canvas_point);
  Vec2 last_tap() const { return last_tap_; }
  // A component that hides the whole screen this frame (a fade to black) says so from its
  // overlay pass; until a frame passes without it, taps reach nothing: the player cannot
  // have meant a control they could not see. A press that began under the cover, or before
  // a scene load, is no tap either.
  void cover_taps() { covering_ = true; }
  bool taps_covered() const { return covered_; }
  // How many taps have been delivered so far: a component that looks at taps after the input
  // step compares it with the count it saw last.
  long tap_count() const { return tap_count_; }

  // The pointer, as the window reports it. A release within kDragSlop of its press is a tap
  // at the press; a press that moves further becomes a drag: the modal element, or else the
  // first element under the press (or an ancestor) whose on_drag takes it, gets every move
  // until the release, and no tap follows.
  static constexpr float kDragSlop = 24;  // canvas units
  void press(Vec2 canvas_point);
  void move_pointer(Vec2 canvas_point);
  void release(Vec2 canvas_point);
  bool dragging() const { return dragging_; }
  // The mouse wheel: to the modal element, or else the first element under `canvas_point`
  // (or an ancestor) whose on_scroll takes it.
  void scroll(Vec2 canvas_point, float rows);

  // Called by Object and Component.
  void on_activity_changed(Object& o);
  void on_component_added(Component& c);
  void on_destroyed(Object& o);
  void on_destroyed(Component& c);
  // Attaches a component without any lifecycle call (the scene loader sets fields first).
  Component& attach(Object& o, const TypeInfo& type);
  // Brings a loaded scene's objects to life in order: on_create, then on_enable where live.
  void awaken(std::span<Object* const> objects);

 private:
  friend class Object;
  struct Delayed {
    Ref<Component> target;
    const OpInfo* op;
    double due;
    long seq;
  };
  struct Waiting {
    Ref<Component> owner;
    Routine routine;
    long since_frame;
  };
  struct Slide {
    Ref<Object> object;
    Vec3 from, to;
    float duration, elapsed;
    long since_frame;
  };
  void run_updates();
  void run_delayed();
  void run_routines(RoutineWait which);
  void run_slides();
  void draw(Gfx& gfx);
  bool wants_pixels() const;
  void draw_tree(Gfx& gfx, Object& o, Vec2 center, float rotation);
  const Rect& subtree_box(Object& o);
  Object* hit_tree(Object& o, Vec2 center, float rotation, Vec2 p) const;
  void do_load();
  void sweep();
  void clear_scene();
  void update_live(Component& c);

  Services services_;
  std::vector<std::shared_ptr<Object>> roots_;
  std::vector<std::shared_ptr<Component>> components_;  // creation order
  // Subsets of components_, in its order, for the every-frame passes (run_updates).
  std::vector<Component*> unstarted_, updating_, overlaying_;
  std::vector<Delayed> delayed_;
  std::vector<Waiting> waiting_;
  std::vector<Slide> slides_;
  std::string scene_, pending_scene_;
  double time_ = 0, dt_ = 0;
  long frame_ = 0;
  long delayed_seq_ = 0;
  long failed_commits_ = 0;
  long frames_drawn_ = 0;
  DrawMode draw_mode_ = DrawMode::EveryFrame;
  bool draw_requested_ = false;
  bool culling_ = true;
  bool back_ = false;
  bool paused_ = false;
  bool dirty_ = false;
  bool stirred_ = false;  // the last frame changed something (input, calls, loads, drawing)
  bool prepare_ = true;   // the next drawn frame is a scene's first
  FrameRecord record_;
  Lookahead lookahead_;
  Ref<Component> modal_;
  long tap_count_ = 0;
  bool pressed_ = false, dragging_ = false;
  bool covering_ = false, covered_ = false;  // this frame's overlay pass, the last frame's
  bool press_void_ = false;                  // the press can become no tap
  long scenes_loaded_ = 0;
  long press_scene_ = 0;
  Vec2 press_at_, pointer_at_;
  Ref<Component> drag_target_;
  Vec2 last_tap_;  // something was destroyed this frame
};

}  // namespace vesk
