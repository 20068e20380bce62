/*
 * Simulates an ad network, a video-ad service and a share sheet in memory, writing their activity
 * to the trace. Banner and interstitial requests change a slot at once, but results and callbacks
 * wait in a queue until pump() delivers them, so callers meet the same delay as with an
 * asynchronous service. Handles are indexes into slot tables, and each load carries a number that
 * lets a late result be recognised as outdated. The video service has no queue: its own pump()
 * turns a pending load into a ready video.
 */
#include "platform/ads_offscreen.h"

#include <array>

#include "platform/trace.h"

namespace vesk {
namespace {

std::string extras_text(const AdRequest& request) {
  std::string out;
  for (const AdExtra& e : request.extras) {
    // The separator goes before every pair but the first: a=1 and b=2 become "a=1&b=2", and a
    // request without extras gives an empty string.
    if (!out.empty()) out += '&';
    out += e.key + "=" + e.value;
  }
  return out;
}

const std::array<AdapterStatus, 2> kFakeAdapters = {
    AdapterStatus{"vesk.OffscreenBannerAdapter", 1, "Ready"},
    AdapterStatus{"vesk.OffscreenMediationAdapter", 0, "Timeout"},
};

}  // namespace

std::span<const AdapterStatus> OffscreenAdNetwork::fake_adapters() { return kFakeAdapters; }

void OffscreenAdNetwork::initialize(std::function<void(std::span<const AdapterStatus>)> done) {
  trace_event("ad", {{"op", "initialize"}});
  // A second call before the pump replaces the first callback. Both queued entries are still
  // delivered, but the first takes the callback and the second finds none.
  initialized_ = std::move(done);
  queue_.push_back({Pending::Initialized});
}

// Phones get the 50-unit strip, tablets the 90-unit one.
AdSize OffscreenAdNetwork::adaptive_banner_size(int width) const {
  if (width <= 0) return {};
  // The boundary belongs to the taller strip: a width of 727 gives 727 by 50, and 728 gives 728 by
  // 90.
  return {width, width >= 728 ? 90 : 50};
}

Banner OffscreenAdNetwork::create_banner(std::string_view unit_id, AdSize size,
                                         BannerPosition where) {
  // The id is the index the new slot is about to get, so it must be read before the table grows.
  // Destroying a banner keeps its slot, so the id is not handed out again.
  Banner b{static_cast<int32_t>(banners_.size())};
  banners_.emplace_back();
  trace_event("ad", {{"op", "create_banner"},
                     {"banner", b.id},
                     {"unit", unit_id},
                     {"position", where == BannerPosition::Top ? "top" : "bottom"},
                     {"w", size.w},
                     {"h", size.h}});
  return b;
}

void OffscreenAdNetwork::load_banner(Banner b, const AdRequest& request) {
  BannerSlot* s = banner(b);
  if (!s) return;
  trace_event("ad", {{"op", "load_banner"}, {"banner", b.id}, {"extras", extras_text(request)}});
  // Two loads before a pump are queued as numbers 1 and 2 while the slot holds 2, so only the
  // second gives a result. The loaded state is left as it was, so a banner already on screen stays
  // visible while it reloads.
  queue_.push_back({Pending::BannerLoad, b.id, ++s->load});
}

void OffscreenAdNetwork::show_banner(Banner b) {
  if (BannerSlot* s = banner(b)) {
    s->hidden = false;
    trace_event("ad", {{"op", "show_banner"}, {"banner", b.id}});
  }
}

void OffscreenAdNetwork::hide_banner(Banner b) {
  if (BannerSlot* s = banner(b)) {
    s->hidden = true;
    trace_event("ad", {{"op", "hide_banner"}, {"banner", b.id}});
  }
}

void OffscreenAdNetwork::destroy_banner(Banner b) {
  if (BannerSlot* s = banner(b)) {
    *s = BannerSlot{};
    // Set after the reset, which also clears the load state. From here banner() returns null for
    // this id, so later calls and loads still in the queue are ignored.
    s->live = false;
    trace_event("ad", {{"op", "destroy_banner"}, {"banner", b.id}});
  }
}

// Repeats the range and live tests because banner() is not a const method. Hiding and loading are
// independent: a banner hidden before its load finishes stays hidden afterwards.
bool OffscreenAdNetwork::banner_visible(Banner b) const {
  if (b.id < 0 || b.id >= static_cast<int32_t>(banners_.size())) return false;
  const BannerSlot& s = banners_[b.id];
  return s.live && s.loaded && !s.hidden;
}

Interstitial OffscreenAdNetwork::create_interstitial(std::string_view unit_id) {
  Interstitial i{static_cast<int32_t>(interstitials_.size())};
  interstitials_.emplace_back();
  trace_event("ad", {{"op", "create_interstitial"}, {"interstitial", i.id}, {"unit", unit_id}});
  return i;
}

void OffscreenAdNetwork::on_interstitial_closed(Interstitial i, std::function<void()> handler) {
  if (InterstitialSlot* s = interstitial(i)) s->on_closed = std::move(handler);
}

void OffscreenAdNetwork::load_interstitial(Interstitial i, const AdRequest& request) {
  InterstitialSlot* s = interstitial(i);
  if (!s) return;
  trace_event(
      "ad",
      {{"op", "load_interstitial"}, {"interstitial", i.id}, {"extras", extras_text(request)}});
  // Unlike a banner, an interstitial stops counting as loaded as soon as a new load is requested,
  // so it cannot be shown until that load is delivered.
  s->loaded = false;
  queue_.push_back({Pending::InterstitialLoad, i.id, ++s->load});
}

bool OffscreenAdNetwork::interstitial_loaded(Interstitial i) const {
  if (i.id < 0 || i.id >= static_cast<int32_t>(interstitials_.size())) return false;
  return interstitials_[i.id].live && interstitials_[i.id].loaded;
}

void OffscreenAdNetwork::show_interstitial(Interstitial i) {
  InterstitialSlot* s = interstitial(i);
  if (!s) return;
  // Showing one that has not loaded does nothing, as with a real network.
  bool shown = s->loaded && !shown_;
  // The attempt is traced whether or not it succeeds, with the outcome in "shown". It is refused
  // while another interstitial is still open.
  trace_event("ad", {{"op", "show_interstitial"}, {"interstitial", i.id}, {"shown", shown}});
  if (!shown) return;
  s->loaded = false;  // an interstitial is shown once
  shown_ = i;
}

void OffscreenAdNetwork::destroy_interstitial(Interstitial i) {
  InterstitialSlot* s = interstitial(i);
  if (!s) return;
  *s = InterstitialSlot{};
  s->live = false;
  // Destroying the interstitial on screen also frees the screen for another one. Its closed
  // handler went with the slot, so it does not run.
  if (shown_ == i) shown_ = {};
  trace_event("ad", {{"op", "destroy_interstitial"}, {"interstitial", i.id}});
}

bool OffscreenAdNetwork::close_interstitial() {
  if (!shown_) return false;
  trace_event("ad", {{"op", "close_interstitial"}, {"interstitial", shown_.id}});
  // The screen is free at once, but the closed handler waits for the next pump. If the
  // interstitial is destroyed before then, the handler is dropped.
  queue_.push_back({Pending::Closed, shown_.id});
  shown_ = {};
  return true;
}

void OffscreenAdNetwork::pump() {
  // A callback that calls pump() again returns here; otherwise the nested call would swap the list
  // that the outer loop is still walking.
  if (pumping_) return;
  pumping_ = true;
  // Callbacks add to queue_ while delivering_ is being read, so a load requested inside a callback
  // is delivered by the next pump, not this one.
  delivering_.swap(queue_);
  for (const Pending& p : delivering_) deliver(p);
  delivering_.clear();
  pumping_ = false;
}

void OffscreenAdNetwork::deliver(const Pending& p) {
  switch (p.kind) {
    case Pending::Initialized: {
      trace_event("ad", {{"op", "initialized"}});
      // Moved out first: the callback may initialise again.
      auto done = std::move(initialized_);
      // A moved-from std::function has no specified content, so it is emptied explicitly, and
      // before the call, so that a callback set by done() survives.
      initialized_ = nullptr;
      if (done) done(kFakeAdapters);
      break;
    }
    case Pending::BannerLoad: {
      BannerSlot* s = banner(Banner{p.id});
      if (!s || s->load != p.load) break;
      // Failure is decided at delivery, not at the request. A failed reload also takes down a
      // banner that was showing an earlier ad.
      s->loaded = !fail_loads_;
      trace_event("ad", {{"op", s->loaded ? "banner_loaded" : "banner_failed"}, {"banner", p.id}});
      break;
    }
    case Pending::InterstitialLoad: {
      InterstitialSlot* s = interstitial(Interstitial{p.id});
      if (!s || s->load != p.load) break;
      s->loaded = !fail_loads_;
      trace_event("ad", {{"op", s->loaded ? "interstitial_loaded" : "interstitial_failed"},
                         {"interstitial", p.id}});
      break;
    }
    case Pending::Closed: {
      InterstitialSlot* s = interstitial(Interstitial{p.id});
      if (!s || !s->on_closed) break;
      // A copy: the handler may destroy this interstitial, or grow the table, while it runs.
      std::function<void()> handler = s->on_closed;
      handler();
      break;
    }
  }
}

// Null covers an id out of range as well as a destroyed banner, so callers need one test. The
// pointer refers into the table and should not be kept across a create_banner().
OffscreenAdNetwork::BannerSlot* OffscreenAdNetwork::banner(Banner b) {
  if (b.id < 0 || b.id >= static_cast<int32_t>(banners_.size())) return nullptr;
  return banners_[b.id].live ? &banners_[b.id] : nullptr;
}

OffscreenAdNetwork::InterstitialSlot* OffscreenAdNetwork::interstitial(Interstitial i) {
  if (i.id < 0 || i.id >= static_cast<int32_t>(interstitials_.size())) return nullptr;
  return interstitials_[i.id].live ? &interstitials_[i.id] : nullptr;
}

void OffscreenVideoAds::initialize(std::string_view game_id, bool test_mode) {
  trace_event("ad", {{"op", "video_initialize"}, {"game", game_id}, {"test", test_mode}});
  initialized_ = true;
  // Initialising again keeps a video that is already ready instead of fetching another.
  if (!ready_) loading_ = true;
}

void OffscreenVideoAds::show() {
  trace_event("ad", {{"op", "video_show"}, {"shown", ready_}});
  if (!ready_) return;
  // The service fetches the next video while this one plays.
  ready_ = false;
  loading_ = true;
}

void OffscreenVideoAds::pump() {
  // While loads are set to fail, the request stays pending, so the first pump after that setting
  // is cleared makes the video ready.
  if (!initialized_ || !loading_ || fail_loads_) return;
  loading_ = false;
  ready_ = true;
  trace_event("ad", {{"op", "video_ready"}});
}

void OffscreenShareSheet::share_file(std::string_view path, std::string_view subject,
                                     std::string_view text) {
  trace_event("share", {{"file", path}, {"subject", subject}, {"text", text}});
  // The views are copied into strings, so the record does not depend on the caller's buffers.
  shared_.push_back({std::string(path), std::string(subject), std::string(text)});
}

}  // namespace vesk
