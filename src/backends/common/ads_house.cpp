/*
 * Serves the game's own pictures as banners, interstitials and a video clip. Each of the two ad
 * classes has a clock that only advance moves; a load sets a due time on it, and pump turns a due
 * load into a ready ad. pump also delivers the initialise and closed callbacks, so none of them
 * runs inside the call that caused it. HouseAdLayer advances the clocks, draws the ads and takes
 * the taps while an ad covers the screen, but it does not call pump, which has to happen
 * separately.
 */
#include "backends/common/ads_house.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/services/device.h"
#include "engine/services/gfx.h"
#include "engine/world.h"

namespace vesk {
namespace {

const std::array<AdapterStatus, 1> kAdapters = {
    AdapterStatus{"vesk.HouseAdapter", 1, "House ads from the game's content"},
};

constexpr std::array<std::string_view, 2> kBannerPictures = {"ads/house_banner_1.svg",
                                                             "ads/house_banner_2.svg"};
constexpr std::array<std::string_view, 2> kFullPictures = {"ads/house_full_1.svg",
                                                           "ads/house_full_2.svg"};
constexpr std::string_view kClosePicture = "ads/house_close.svg";
constexpr std::string_view kVideoPicture = "ads/house_video.svg";

// Behind each banner picture, in its own colour, where the strip is wider than the picture.
constexpr std::array<Color, 2> kBannerBackdrops = {Color{0.12f, 0.18f, 0.28f, 1},
                                                   Color{0.10f, 0.08f, 0.06f, 1}};
static_assert(kBannerBackdrops.size() == kBannerPictures.size());
constexpr Color kFullBackdrop{0.03f, 0.04f, 0.07f, 1};
constexpr Color kTrack{1, 1, 1, 0.2f};
constexpr Color kProgress{0.96f, 0.84f, 0.55f, 1};
constexpr float kPi = 3.14159265358979f;

// A safe area without width or height is replaced by the whole screen. With a width of 0 at the
// left edge, the close control would otherwise land outside the screen, out of reach.
Rect safe_rect(const Gfx& gfx, const Device& device) {
  Rect r = device.safe_area();
  if (r.w > 0 && r.h > 0) return r;
  Vec2 s = gfx.screen_size();
  return {0, 0, s.x, s.y};
}

// The close control of a full-screen ad: a round button at the top right of the safe area.
Rect close_control(Rect safe) {
  // A tenth of the shorter side, held between 40 and 140 pixels. A safe area of 1080 by 2340 at
  // the origin gives a side of 108, placed at x 939.6 and y 32.4.
  float s = std::clamp(std::min(safe.w, safe.h) * 0.1f, 40.0f, 140.0f);
  return {safe.x + safe.w - s * 1.3f, safe.y + s * 0.3f, s, s};
}

// A finger is less exact than the drawn circle: the control takes taps a little around it.
bool hits_close(Rect control, Vec2 p) {
  // The margin equals the gap that close_control leaves, so taps count right up to the top and
  // right edges of the safe area.
  float pad = control.w * 0.3f;
  Rect r{control.x - pad, control.y - pad, control.w + 2 * pad, control.h + 2 * pad};
  return r.contains(p);
}

// Draws `p` as large as fits in `box`, keeping its shape, centred; scaled by `zoom`.
void draw_fitted(Gfx& gfx, Picture p, Rect box, float zoom = 1, Color tint = {}) {
  if (!p) return;
  Vec2 n = gfx.picture_size(p);
  if (n.x <= 0 || n.y <= 0) n = {box.w, box.h};
  // The smaller ratio keeps the whole picture inside: 400 by 200 in a box of 800 by 800 gives 2,
  // so 800 by 400 with 200 free above and below. A zoom above 1 can reach past the box.
  float k = std::min(box.w / n.x, box.h / n.y) * zoom;
  float w = n.x * k, h = n.y * k;
  gfx.draw_overlay(p, {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h}, tint);
}

Rect inset(Rect r, float fraction) {
  float dx = r.w * fraction, dy = r.h * fraction;
  return {r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy};
}

}  // namespace

bool house_ads_wanted() {
  const char* v = std::getenv("VESK_HOUSE_ADS");
  if (!v) return true;
  std::string_view s = v;
  return s != "off" && s != "0";
}

// ---- the network ----

HouseAdNetwork::HouseAdNetwork(Gfx& gfx, const Device& device, HouseAdOptions options)
    : gfx_(gfx), device_(device), options_(options) {
  for (std::string_view path : kBannerPictures) banner_pictures_.push_back(gfx.load_picture(path));
  for (std::string_view path : kFullPictures) full_pictures_.push_back(gfx.load_picture(path));
  close_picture_ = gfx.load_picture(kClosePicture);
  closed_.reserve(4);
  closing_.reserve(4);
}

std::span<const AdapterStatus> HouseAdNetwork::adapters() { return kAdapters; }

// Only stores the callback; the next pump runs it. A second call before that replaces the first
// callback.
void HouseAdNetwork::initialize(std::function<void(std::span<const AdapterStatus>)> done) {
  initialized_ = std::move(done);
  init_pending_ = true;
}

AdSize HouseAdNetwork::adaptive_banner_size(int width) const {
  return anchored_adaptive_size(width);
}

HouseAdNetwork::Slot* HouseAdNetwork::slot(std::vector<Slot>& table, int32_t id) {
  return const_cast<Slot*>(std::as_const(*this).slot(table, id));
}

const HouseAdNetwork::Slot* HouseAdNetwork::slot(const std::vector<Slot>& table, int32_t id) const {
  // An id is an index into its table. Negative, unknown and destroyed ids all give null, which the
  // callers treat as nothing to do.
  if (id < 0 || id >= static_cast<int32_t>(table.size())) return nullptr;
  return table[id].live ? &table[id] : nullptr;
}

Banner HouseAdNetwork::create_banner(std::string_view, AdSize size, BannerPosition where) {
  // The id is the index of the slot about to be added, so slots must not be erased from the table.
  // Adding one can move the table and leave earlier Slot pointers dangling.
  Banner b{static_cast<int32_t>(banners_.size())};
  Slot& s = banners_.emplace_back();
  s.size = size;
  s.where = where;
  s.picture = next_picture_++;
  return b;
}

void HouseAdNetwork::load_banner(Banner b, const AdRequest&) {
  Slot* s = slot(banners_, b.id);
  if (!s) return;
  s->loaded = false;
  // A due time of -1 means that no load is under way, so without fill the ad never loads. With the
  // clock at 10 and a load time of 2, it is due at 12.
  s->due = options_.fill ? clock_ + options_.load_seconds : -1;
}

void HouseAdNetwork::show_banner(Banner b) {
  if (Slot* s = slot(banners_, b.id)) s->hidden = false;
}

void HouseAdNetwork::hide_banner(Banner b) {
  if (Slot* s = slot(banners_, b.id)) s->hidden = true;
}

void HouseAdNetwork::destroy_banner(Banner b) {
  if (Slot* s = slot(banners_, b.id)) {
    *s = Slot{};
    s->live = false;
  }
}

Interstitial HouseAdNetwork::create_interstitial(std::string_view) {
  Interstitial i{static_cast<int32_t>(interstitials_.size())};
  Slot& s = interstitials_.emplace_back();
  s.picture = next_picture_++;
  return i;
}

void HouseAdNetwork::on_interstitial_closed(Interstitial i, std::function<void()> handler) {
  if (Slot* s = slot(interstitials_, i.id)) s->on_closed = std::move(handler);
}

void HouseAdNetwork::load_interstitial(Interstitial i, const AdRequest&) {
  Slot* s = slot(interstitials_, i.id);
  if (!s) return;
  s->loaded = false;
  s->due = options_.fill ? clock_ + options_.load_seconds : -1;
}

bool HouseAdNetwork::interstitial_loaded(Interstitial i) const {
  const Slot* s = slot(interstitials_, i.id);
  return s && s->loaded;
}

void HouseAdNetwork::show_interstitial(Interstitial i) {
  Slot* s = slot(interstitials_, i.id);
  // Showing the one already on screen does nothing and queues no closed event. If a different one
  // is on screen, this one's show ends at once but it stays loaded for a later try.
  if (!s || shown_ == i) return;
  if (!s->loaded || shown_) {
    // Nothing went on screen: the show ends at once, so a cover put up for it comes down.
    end_show(*s, i.id);
    return;
  }
  s->loaded = false;  // an interstitial is shown once
  shown_ = i;
}

void HouseAdNetwork::destroy_interstitial(Interstitial i) {
  Slot* s = slot(interstitials_, i.id);
  if (!s) return;
  if (shown_ == i) {
    shown_ = {};
    end_show(*s, i.id);
  }
  // What the queued closed events still need outlives the interstitial.
  Slot dead;
  dead.live = false;
  // closing counts this id's entries still in the queue. An interstitial destroyed while on screen
  // leaves a dead slot that keeps the count and the handler until pump has delivered the event.
  if (s->closing > 0) {
    dead.closing = s->closing;
    dead.on_closed = std::move(s->on_closed);
  }
  *s = std::move(dead);
}

void HouseAdNetwork::end_show(Slot& s, int32_t id) {
  // The count and the queue must change together, since pump takes one off for each entry. The
  // handler does not run here, so the show, tap or destroy that ended the ad returns first.
  ++s.closing;
  closed_.push_back(id);
}

void HouseAdNetwork::advance(double seconds) { clock_ += std::max(0.0, seconds); }

double HouseAdNetwork::seconds_to_next() const {
  // Zero asks for a pump now, and infinity means that nothing is pending. With the clock at 10 and
  // loads due at 11.5 and 12, the answer is 1.5.
  if (init_pending_ || !closed_.empty()) return 0;
  double next = std::numeric_limits<double>::infinity();
  for (const auto* table : {&banners_, &interstitials_})
    for (const Slot& s : *table)
      if (s.live && s.due >= 0) next = std::min(next, std::max(0.0, s.due - clock_));
  return next;
}

void HouseAdNetwork::pump() {
  for (auto* table : {&banners_, &interstitials_})
    for (Slot& s : *table)
      if (s.live && s.due >= 0 && s.due <= clock_) {
        s.due = -1;
        s.loaded = true;
      }
  if (init_pending_) {
    init_pending_ = false;
    // Moved out before the call, so the callback may call initialize again; that request waits for
    // the next pump.
    auto done = std::move(initialized_);
    initialized_ = nullptr;
    if (done) done(kAdapters);
  }
  // Swapped so that a handler which ends another show adds to closed_, not to the list being
  // walked. That event goes out in the next pump.
  closing_.swap(closed_);
  for (int32_t id : closing_) {
    // Also for a destroyed interstitial: its show still ends here.
    Slot& s = interstitials_[id];
    // A copy: the handler may destroy this interstitial, or grow the table, while it runs.
    std::function<void()> handler = s.on_closed;
    if (--s.closing == 0 && !s.live) s.on_closed = nullptr;
    if (handler) handler();
  }
  closing_.clear();
}

Rect HouseAdNetwork::safe_area() const { return safe_rect(gfx_, device_); }

Rect HouseAdNetwork::banner_rect(Banner b) const {
  const Slot* s = slot(banners_, b.id);
  if (!s || !s->loaded || s->hidden) return {};
  Rect safe = safe_area();
  // At a scale of 3, a banner of 360 by 60 covers 1080 by 180 pixels. At the bottom of a safe area
  // 2340 high that starts at 0, its top is at 2160.
  float w = static_cast<float>(s->size.w) * options_.device_scale;
  float h = static_cast<float>(s->size.h) * options_.device_scale;
  float y = s->where == BannerPosition::Top ? safe.y : safe.y + safe.h - h;
  return {safe.x + (safe.w - w) / 2, y, w, h};
}

Rect HouseAdNetwork::close_rect() const { return close_control(safe_area()); }

bool HouseAdNetwork::tap(Vec2 screen_px) {
  Slot* s = slot(interstitials_, shown_.id);
  if (!s || !hits_close(close_rect(), screen_px)) return false;
  end_show(*s, shown_.id);
  shown_ = {};
  return true;
}

void HouseAdNetwork::draw(Gfx& gfx) {
  for (size_t i = 0; i < banners_.size(); ++i) {
    Rect r = banner_rect(Banner{static_cast<int32_t>(i)});
    if (r.w <= 0 || r.h <= 0) continue;
    size_t k = static_cast<size_t>(banners_[i].picture) % banner_pictures_.size();
    gfx.draw_overlay(Picture{}, r, kBannerBackdrops[k]);
    draw_fitted(gfx, banner_pictures_[k], r);
  }
  if (!shown_) return;
  Vec2 screen = gfx.screen_size();
  gfx.draw_overlay(Picture{}, {0, 0, screen.x, screen.y}, kFullBackdrop);
  // Read without slot(): destroying the shown interstitial clears shown_, so a set shown_ points
  // to a live entry.
  size_t k = static_cast<size_t>(interstitials_[shown_.id].picture) % full_pictures_.size();
  draw_fitted(gfx, full_pictures_[k], inset(safe_area(), 0.04f));
  draw_fitted(gfx, close_picture_, close_rect());
}

// ---- the video ads ----

HouseVideoAds::HouseVideoAds(Gfx& gfx, const Device& device, HouseAdOptions options)
    : gfx_(gfx), device_(device), options_(options) {
  clip_picture_ = gfx.load_picture(kVideoPicture);
  end_picture_ = gfx.load_picture(kFullPictures[0]);
  close_picture_ = gfx.load_picture(kClosePicture);
}

void HouseVideoAds::initialize(std::string_view, bool) {
  // Repeated calls change nothing once a clip is ready or on its way, so they cannot push its due
  // time back.
  if (!ready_ && ready_at_ < 0 && options_.fill) ready_at_ = clock_ + options_.load_seconds;
}

void HouseVideoAds::show() {
  if (!ready_ || playing_) return;
  ready_ = false;
  playing_ = true;
  played_ = 0;
  // The next one loads while this one plays.
  if (options_.fill) ready_at_ = clock_ + options_.load_seconds;
}

double HouseVideoAds::seconds_to_next() const {
  return ready_at_ < 0 ? std::numeric_limits<double>::infinity()
                       : std::max(0.0, ready_at_ - clock_);
}

void HouseVideoAds::pump() {
  if (ready_at_ < 0 || ready_at_ > clock_) return;
  ready_at_ = -1;
  ready_ = true;
}

void HouseVideoAds::advance(double seconds) {
  seconds = std::max(0.0, seconds);
  clock_ += seconds;
  // Goes on counting past the end of the clip: the end card stays until a tap on the close
  // control.
  if (playing_) played_ += seconds;
}

Rect HouseVideoAds::safe_area() const { return safe_rect(gfx_, device_); }

Rect HouseVideoAds::close_rect() const { return close_control(safe_area()); }

bool HouseVideoAds::tap(Vec2 screen_px) {
  if (!playing_ || !hits_close(close_rect(), screen_px)) return false;
  playing_ = false;
  return true;
}

// The clip: the picture rises into place, then breathes until it ends on the end card; a bar
// along the bottom shows how far it has played.
void HouseVideoAds::draw(Gfx& gfx) {
  if (!playing_) return;
  Vec2 screen = gfx.screen_size();
  gfx.draw_overlay(Picture{}, {0, 0, screen.x, screen.y}, kFullBackdrop);
  Rect safe = safe_area();
  Rect stage = inset(safe, 0.06f);
  float t = static_cast<float>(played_);
  if (played_ < kClipSeconds) {
    // Over the first 0.8 seconds the picture fades in and rises, slowing as it arrives. At 0.4
    // seconds rise is 0.5 and the lift is 0.25 times 0.3, or 7.5 percent of the stage height.
    float rise = std::min(1.0f, t / 0.8f);
    float lift = (1 - rise) * (1 - rise) * stage.h * 0.3f;
    // The size swings between 0.96 and 1.04 every two seconds; the stage's inset of 0.06 leaves
    // room for it.
    float zoom = 1 + 0.04f * std::sin(2 * kPi * t / 2);
    Rect box{stage.x, stage.y + lift, stage.w, stage.h};
    draw_fitted(gfx, clip_picture_, box, zoom, Color{1, 1, 1, rise});
  } else {
    draw_fitted(gfx, end_picture_, stage);
  }
  float bar_h = std::max(6.0f, safe.h * 0.006f);
  Rect track{safe.x, safe.y + safe.h - bar_h, safe.w, bar_h};
  float done = std::min(1.0f, t / static_cast<float>(kClipSeconds));
  gfx.draw_overlay(Picture{}, track, kTrack);
  gfx.draw_overlay(Picture{}, {track.x, track.y, track.w * done, track.h}, kProgress);
  draw_fitted(gfx, close_picture_, close_rect());
}

// ---- on screen ----

namespace {

// Ties the ad objects to a world's frames. While an ad covers the screen, this component is the
// world's modal element and passes taps to the ads.
class HouseAdLayer final : public Component {
 public:
  VESK_COMPONENT(HouseAdLayer)
  HouseAdNetwork* ads = nullptr;
  // Neither ad object is owned here; either pointer may be null, and what they point to must
  // outlive the layer.
  HouseVideoAds* video = nullptr;

  void on_update() override {
    double dt = world().frame_time();
    if (ads) ads->advance(dt);
    if (video) video->advance(dt);
  }

  // A clip plays every frame; a load comes in once the ad clock reaches it.
  double next_update_due() const override {
    if (video && video->playing()) return 0;
    const double next = std::min(ads ? ads->seconds_to_next() : World::kNever,
                                 video ? video->seconds_to_next() : World::kNever);
    return world().time() + next;
  }

  void on_overlay() override {
    if (Gfx* gfx = services().gfx) {
      if (ads) ads->draw(*gfx);
      // Drawn last, so a clip lies over an interstitial; on_modal_tap offers it the tap first to
      // match.
      if (video) video->draw(*gfx);
    }
    // Checked here, after the frame's delayed calls, so the next frame's taps already find
    // an ad shown in this one.
    bool covering = (ads && ads->covering()) || (video && video->playing());
    World& w = world();
    // An element that becomes modal while an ad is up is put behind the ad in the same way and
    // gets its place back afterwards.
    if (covering && w.modal() != this) {
      before_ = w.modal() ? Ref<Component>(w.modal()) : Ref<Component>();
      w.set_modal(this);
    } else if (!covering && w.modal() == this) {
      w.set_modal(before_.get());
      before_ = nullptr;
    }
  }

  void on_modal_tap(Vec2 canvas_point) override {
    Gfx* gfx = services().gfx;
    if (!gfx) return;
    Vec2 px = gfx->canvas_to_screen(canvas_point);
    if (video && video->tap(px)) return;
    if (ads) ads->tap(px);
  }

 private:
  Ref<Component> before_;  // the modal element the ad covered (an open list)
};

}  // namespace

// Not registered: scenes never name the house layer.
const TypeInfo& HouseAdLayer::static_type() {
  static const TypeInfo info = detail::make_type_info<HouseAdLayer>("HouseAdLayer", {});
  return info;
}

HouseAds install_house_ads(Engine& engine, const HouseAdOptions& options) {
  auto ads = std::make_unique<HouseAdNetwork>(*engine.gfx, *engine.device, options);
  auto video = std::make_unique<HouseVideoAds>(*engine.gfx, *engine.device, options);
  // Taken before the moves below, which leave the two unique_ptrs empty. The engine then owns the
  // objects, so these pointers last only as long as it keeps them.
  HouseAds on_screen{ads.get(), video.get()};
  engine.ads = std::move(ads);
  engine.video_ads = std::move(video);
  return on_screen;
}

void show_house_ads(World& world, HouseAdNetwork* ads, HouseVideoAds* video) {
  Object& o = world.create_object("HouseAds");
  // Keeps the ads running through scene changes. Use one layer for a pair of ad objects: a second
  // would advance the same clocks twice a frame.
  o.keep_across_loads();
  HouseAdLayer& layer = o.add<HouseAdLayer>();
  layer.ads = ads;
  layer.video = video;
}

}  // namespace vesk
