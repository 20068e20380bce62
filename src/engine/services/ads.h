// The mobile ad network (banners and interstitials) and the video-ad service.
//
// Their SDKs answer on threads of their own. An implementation queues every answer (a load
// finishing, an interstitial closed, initialisation done) and delivers it from pump(), which
// the world calls once per frame in the input step, after pause/resume and before taps. So a
// callback runs on the frame thread like a control handler and may touch scene objects and
// flags, and nothing the game asks for is answered within the same call.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct Banner {
  int32_t id = -1;
  explicit operator bool() const { return id >= 0; }
  friend bool operator==(Banner, Banner) = default;
};

struct Interstitial {
  int32_t id = -1;
  explicit operator bool() const { return id >= 0; }
  friend bool operator==(Interstitial, Interstitial) = default;
};

enum class BannerPosition { Top, Bottom };

struct AdSize {
  int w = 0, h = 0;  // density-independent units
};

struct AdExtra {
  std::string key, value;
};

// What one ad request carries; the non-personalised form has the extra "npa" = "1".
struct AdRequest {
  std::vector<AdExtra> extras;
};

struct AdapterStatus {
  std::string name;  // the adapter's class name
  int state = 0;     // 0 not ready, 1 ready; SDKs may report others
  std::string description;
};

// Handles of destroyed ads read as nothing: every operation on them does nothing.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // `done` runs once, from pump(), with every adapter in the SDK's own order.
  virtual void initialize(std::function<void(std::span<const AdapterStatus>)> done) = 0;
  // Screen pixels per density-independent unit.
  virtual float device_scale() const = 0;
  // The anchored adaptive banner size for the current orientation at `width` units.
  virtual AdSize adaptive_banner_size(int width) const = 0;

  // A banner shows itself once loaded, unless hidden.
  virtual Banner create_banner(std::string_view unit_id, AdSize size, BannerPosition where) = 0;
  virtual void load_banner(Banner b, const AdRequest& request) = 0;
  virtual void show_banner(Banner b) = 0;
  virtual void hide_banner(Banner b) = 0;
  virtual void destroy_banner(Banner b) = 0;

  virtual Interstitial create_interstitial(std::string_view unit_id) = 0;
  // The closed event. Every show of a live interstitial ends with exactly one, from pump():
  // after the player closes it, after it is destroyed or replaced while on screen, or at the
  // next pump if it could not go on screen at all (not loaded, or another one is up). Whoever
  // put a cover up for a show can therefore always take it down. The handler runs even if the
  // interstitial has been destroyed since; one destroyed before any show says nothing. The
  // handler may destroy the interstitial or make new ones.
  virtual void on_interstitial_closed(Interstitial i, std::function<void()> handler) = 0;
  virtual void load_interstitial(Interstitial i, const AdRequest& request) = 0;
  // Loaded and not yet shown.
  virtual bool interstitial_loaded(Interstitial i) const = 0;
  // Puts it on screen if it has loaded and no other is up; showing the one already on screen
  // does nothing.
  virtual void show_interstitial(Interstitial i) = 0;
  // Takes it off the screen if it is there (its closed event follows, as above).
  virtual void destroy_interstitial(Interstitial i) = 0;

  // Delivers what was queued before this call; anything queued meanwhile waits a frame.
  virtual void pump() = 0;
};

// Names of ad units in traces ("header", "return", ...): the game names its units at start-up,
// and the networks trace each ad by the name of its unit. Naming a unit again renames it.
void name_ad_unit(std::string_view unit_id, std::string_view placement);
// The name given to `unit_id`, or the unit id itself; valid until the next name_ad_unit.
std::string_view ad_unit_name(std::string_view unit_id);
// The name traces give the video-ad service's default placement.
inline constexpr std::string_view kVideoPlacementName = "video";

// The anchored adaptive banner size our own networks give at `width` units: the phone strip,
// 50 units high, below 728 units wide, the tablet strip of 90 from there; nothing at width 0.
AdSize anchored_adaptive_size(int width);

// The video-ad service's default placement.
class VideoAds {
 public:
  virtual ~VideoAds() = default;
  virtual void initialize(std::string_view game_id, bool test_mode) = 0;
  virtual bool ready() const = 0;
  // Shows a video if one is ready; its outcome is not reported.
  virtual void show() = 0;
  virtual void pump() = 0;  // as AdNetwork::pump
};

}  // namespace vesk
