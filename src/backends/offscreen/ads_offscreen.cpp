/*
 * Stands in for the ad networks and the share sheet with no network or screen: requests go to the
 * trace, and results arrive only when pump() is called. The ad network queues a Pending for each
 * result, and pump() delivers the batch, which sets load states and runs callbacks. Ids are
 * indexes into tables that only grow; a destroyed slot stays in place, marked dead, so the other
 * ids keep their meaning. The video ads have no queue, just flags that pump() moves from loading
 * to ready.
 */
#include "backends/offscreen/ads_offscreen.h"

#include <array>
#include <utility>

#include "engine/json.h"
#include "engine/trace.h"

namespace vesk {
namespace {

// Every state the game must handle: ready, not ready, and one it prints nothing for.
const std::array<AdapterStatus, 3> kFakeAdapters = {
    AdapterStatus{"vesk.OffscreenBannerAdapter", 1, "Ready"},
    AdapterStatus{"vesk.OffscreenMediationAdapter", 0, "Timeout"},
    AdapterStatus{"vesk.OffscreenFutureAdapter", 2, "A state newer than the game"},
};

}  // namespace

// Writes the extras as one JSON object in the order given, with every value a string: a=1 and b=2
// give {"a":"1","b":"2"}, and no extras give {}.
std::string ad_extras_json(const AdRequest& request) {
  std::string out = "{";
  for (const AdExtra& e : request.extras) {
    // Anything beyond the opening brace means an earlier extra was written.
    if (out.size() > 1) out += ',';
    append_json_string(out, e.key);
    out += ':';
    append_json_string(out, e.value);
  }
  out += '}';
  return out;
}

std::span<const AdapterStatus> OffscreenAdNetwork::fake_adapters() { return kFakeAdapters; }

void OffscreenAdNetwork::initialize(std::function<void(std::span<const AdapterStatus>)> done) {
  trace_event("ad", {{"op", "init"}});
  // Kept until the next pump(). A second call before then replaces the first callback, and of the
  // two queued events the later one finds nothing to call.
  initialized_ = std::move(done);
  queue_.push_back({Pending::Initialized});
}

AdSize OffscreenAdNetwork::adaptive_banner_size(int width) const {
  return anchored_adaptive_size(width);
}

Banner OffscreenAdNetwork::create_banner(std::string_view unit_id, AdSize size,
                                         BannerPosition where) {
  // The id is the index the new slot is about to get, so it is read before the table grows.
  Banner b{static_cast<int32_t>(banners_.size())};
  BannerSlot& s = banners_.emplace_back();
  s.placement = ad_unit_name(unit_id);
  trace_event("ad", {{"op", "create"},
                     {"placement", s.placement},
                     {"kind", "banner"},
                     {"id", b.id},
                     {"unit", unit_id},
                     {"position", where == BannerPosition::Top ? "top" : "bottom"},
                     {"w", size.w},
                     {"h", size.h}});
  return b;
}

void OffscreenAdNetwork::load_banner(Banner b, const AdRequest& request) {
  BannerSlot* s = banner(b);
  if (!s) return;
  s->request = request;
  trace_event("ad", {{"op", "load"},
                     {"placement", s->placement},
                     {"id", b.id},
                     {"extras", ad_extras_json(request)}});
  // The load number ties the queued result to this request. After two loads in a row the slot
  // holds 2, so the result numbered 1 is ignored. The banner's loaded state is left as it was
  // until the result arrives.
  queue_.push_back({Pending::BannerLoad, b.id, ++s->load});
}

void OffscreenAdNetwork::show_banner(Banner b) {
  if (BannerSlot* s = banner(b)) {
    s->hidden = false;
    trace_event("ad", {{"op", "show"}, {"placement", s->placement}, {"id", b.id}});
  }
}

void OffscreenAdNetwork::hide_banner(Banner b) {
  if (BannerSlot* s = banner(b)) {
    s->hidden = true;
    trace_event("ad", {{"op", "hide"}, {"placement", s->placement}, {"id", b.id}});
  }
}

void OffscreenAdNetwork::destroy_banner(Banner b) {
  if (BannerSlot* s = banner(b)) {
    trace_event("ad", {{"op", "destroy"}, {"placement", s->placement}, {"id", b.id}});
    *s = BannerSlot{};
    // A load still queued for this banner is dropped on delivery, because banner() returns null
    // for a dead slot.
    s->live = false;
  }
}

bool OffscreenAdNetwork::banner_visible(Banner b) const {
  const BannerSlot* s = banner(b);
  return s && s->loaded && !s->hidden;
}

// Null until the first load_banner. The pointer leads into the slot itself, so a later load
// changes what it shows.
const AdRequest* OffscreenAdNetwork::banner_request(Banner b) const {
  const BannerSlot* s = banner(b);
  return s && s->load > 0 ? &s->request : nullptr;
}

Interstitial OffscreenAdNetwork::create_interstitial(std::string_view unit_id) {
  Interstitial i{static_cast<int32_t>(interstitials_.size())};
  InterstitialSlot& s = interstitials_.emplace_back();
  s.placement = ad_unit_name(unit_id);
  trace_event("ad", {{"op", "create"},
                     {"placement", s.placement},
                     {"kind", "interstitial"},
                     {"id", i.id},
                     {"unit", unit_id}});
  return i;
}

void OffscreenAdNetwork::on_interstitial_closed(Interstitial i, std::function<void()> handler) {
  if (InterstitialSlot* s = interstitial(i)) s->on_closed = std::move(handler);
}

void OffscreenAdNetwork::load_interstitial(Interstitial i, const AdRequest& request) {
  InterstitialSlot* s = interstitial(i);
  if (!s) return;
  s->request = request;
  trace_event("ad", {{"op", "load"},
                     {"placement", s->placement},
                     {"id", i.id},
                     {"extras", ad_extras_json(request)}});
  // A new load gives up the ad already held: until pump() delivers the result, show_interstitial
  // puts nothing on screen.
  s->loaded = false;
  queue_.push_back({Pending::InterstitialLoad, i.id, ++s->load});
}

bool OffscreenAdNetwork::interstitial_loaded(Interstitial i) const {
  const InterstitialSlot* s = interstitial(i);
  return s && s->loaded;
}

const AdRequest* OffscreenAdNetwork::interstitial_request(Interstitial i) const {
  const InterstitialSlot* s = interstitial(i);
  return s && s->load > 0 ? &s->request : nullptr;
}

void OffscreenAdNetwork::show_interstitial(Interstitial i) {
  InterstitialSlot* s = interstitial(i);
  if (!s) return;
  bool shown = s->loaded && !shown_;
  trace_event("ad", {{"op", "show"}, {"placement", s->placement}, {"id", i.id}, {"shown", shown}});
  // Asking again for the one on screen must not end its show, so nothing is queued. With A on
  // screen, showing A again only leaves a trace line, while showing B queues a closed event for B,
  // which keeps its loaded ad.
  if (shown_ == i) return;
  if (!shown) {
    // Nothing went on screen: the show ends at once, so a cover put up for it comes down.
    end_show(*s, i.id);
    return;
  }
  s->loaded = false;  // an interstitial is shown once
  shown_ = i;
}

void OffscreenAdNetwork::destroy_interstitial(Interstitial i) {
  InterstitialSlot* s = interstitial(i);
  if (!s) return;
  trace_event("ad", {{"op", "destroy"}, {"placement", s->placement}, {"id", i.id}});
  if (shown_ == i) {
    shown_ = {};
    // This has to run before the slot is replaced: it raises closing, and the handler is carried
    // over only when closing is above zero.
    end_show(*s, i.id);
  }
  // What the queued closed events still need outlives the interstitial.
  InterstitialSlot dead;
  dead.live = false;
  if (s->closing > 0) {
    dead.closing = s->closing;
    dead.placement = std::move(s->placement);
    dead.on_closed = std::move(s->on_closed);
  }
  *s = std::move(dead);
}

// closing counts the closed events still queued for this slot. Queueing them means the handler
// runs from pump() and not inside the call that ended the show.
void OffscreenAdNetwork::end_show(InterstitialSlot& s, int32_t id) {
  ++s.closing;
  queue_.push_back({Pending::Closed, id});
}

bool OffscreenAdNetwork::close_interstitial() {
  InterstitialSlot* s = interstitial(shown_);
  if (!s) return false;
  // The id is needed here, so shown_ is cleared only afterwards.
  end_show(*s, shown_.id);
  shown_ = {};
  return true;
}

void OffscreenAdNetwork::pump() {
  // A callback that calls pump() itself is ignored, which keeps the batch from being changed while
  // it is walked.
  if (pumping_) return;
  pumping_ = true;
  // Whatever the callbacks queue goes into the now empty queue_ and waits for the next pump(); an
  // interstitial reloaded in its closed handler is ready one pump later.
  delivering_.swap(queue_);
  for (const Pending& p : delivering_) deliver(p);
  delivering_.clear();
  pumping_ = false;
}

void OffscreenAdNetwork::deliver(const Pending& p) {
  switch (p.kind) {
    case Pending::Initialized: {
      // Moved out first: the callback may initialise again.
      auto done = std::move(initialized_);
      initialized_ = nullptr;
      if (done) done(kFakeAdapters);
      break;
    }
    case Pending::BannerLoad: {
      BannerSlot* s = banner(Banner{p.id});
      // Only the latest load counts. fail_loads_ is read at delivery, not at the request, and a
      // failed reload also takes away the loaded state a banner had before.
      if (s && s->load == p.load) s->loaded = !fail_loads_;
      break;
    }
    case Pending::InterstitialLoad: {
      InterstitialSlot* s = interstitial(Interstitial{p.id});
      if (s && s->load == p.load) s->loaded = !fail_loads_;
      break;
    }
    case Pending::Closed: {
      // Also for a destroyed interstitial: its show still ends here.
      InterstitialSlot& s = interstitials_[p.id];
      trace_event("ad", {{"op", "closed"}, {"placement", s.placement}, {"id", p.id}});
      // A copy: the handler may destroy this interstitial, or grow the table, while it runs.
      std::function<void()> handler = s.on_closed;
      // The last closed event of a destroyed slot lets its handler go: with closing at 2, the
      // first event leaves 1 and keeps it, the second clears it. The slot is not used after this
      // line, since the handler may change the table.
      if (--s.closing == 0 && !s.live) s.on_closed = nullptr;
      if (handler) handler();
      break;
    }
  }
}

OffscreenAdNetwork::BannerSlot* OffscreenAdNetwork::banner(Banner b) {
  // The cast is sound because this overload runs only on a non-const object.
  return const_cast<BannerSlot*>(std::as_const(*this).banner(b));
}

const OffscreenAdNetwork::BannerSlot* OffscreenAdNetwork::banner(Banner b) const {
  // An id outside the table gives null just as a destroyed banner does, so callers need a single
  // check.
  if (b.id < 0 || b.id >= static_cast<int32_t>(banners_.size())) return nullptr;
  return banners_[b.id].live ? &banners_[b.id] : nullptr;
}

OffscreenAdNetwork::InterstitialSlot* OffscreenAdNetwork::interstitial(Interstitial i) {
  return const_cast<InterstitialSlot*>(std::as_const(*this).interstitial(i));
}

const OffscreenAdNetwork::InterstitialSlot* OffscreenAdNetwork::interstitial(Interstitial i) const {
  if (i.id < 0 || i.id >= static_cast<int32_t>(interstitials_.size())) return nullptr;
  return interstitials_[i.id].live ? &interstitials_[i.id] : nullptr;
}

void OffscreenVideoAds::initialize(std::string_view game_id, bool test_mode) {
  trace_event("ad", {{"op", "video_init"},
                     {"placement", kVideoPlacementName},
                     {"game", game_id},
                     {"test", test_mode}});
  initialized_ = true;
  // A video that is already waiting is kept; otherwise the fetch finishes at a later pump().
  if (!ready_) loading_ = true;
}

void OffscreenVideoAds::show() {
  trace_event("ad", {{"op", "video_show"}, {"placement", kVideoPlacementName}, {"shown", ready_}});
  // Unlike an interstitial, a video that cannot be shown produces no closed event, only the trace
  // line with shown false.
  if (!ready_) return;
  // The service fetches the next video while this one plays.
  ready_ = false;
  loading_ = true;
  playing_ = true;
}

// False when no video is playing. ready_ is left alone, as pump() may already have brought in the
// next video.
bool OffscreenVideoAds::close() {
  if (!playing_) return false;
  playing_ = false;
  trace_event("ad", {{"op", "closed"}, {"placement", kVideoPlacementName}});
  return true;
}

void OffscreenVideoAds::pump() {
  // While fail_loads_ is set, loading_ stays true, so the fetch completes at the first pump()
  // after it is cleared, with no new request.
  if (!initialized_ || !loading_ || fail_loads_) return;
  loading_ = false;
  ready_ = true;
}

void OffscreenShareSheet::share_file(std::string_view path, std::string_view subject,
                                     std::string_view text) {
  trace_event("share", {{"file", path}, {"subject", subject}, {"text", text}});
  // Stored as strings of their own, since the views may not outlive the call.
  shared_.push_back({std::string(path), std::string(subject), std::string(text)});
}

}  // namespace vesk
