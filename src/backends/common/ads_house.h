// The desktop build's own ad network and video ads: the house ads, the game's promotional
// pictures from content/ads/. A request comes in after a short delay; a loaded banner sits at
// the top or bottom of the safe area at its adaptive size; an interstitial or a video covers
// the screen until the player taps its close control.
//
// Both are drawn and tapped through one object kept across scene loads (show_house_ads): its
// component runs their clocks each frame, draws them in the overlay pass, over the scene and
// the fader, and holds the world's modal slot while a full-screen ad is up, so no tap reaches
// the game under it. Without that object nothing ever loads.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/resource.h"
#include "engine/services/ads.h"
#include "engine/services/services.h"
#include "engine/types.h"

namespace vesk {

class Gfx;
class Device;
class World;

struct HouseAdOptions {
  bool fill = true;           // false: the house ads are off, and no request ever loads
  float device_scale = 1;     // screen pixels per banner unit
  double load_seconds = 1.0;  // how long a request takes to come in
};

// The house ads are on unless the environment says VESK_HOUSE_ADS=off (or 0).
bool house_ads_wanted();

class HouseAdNetwork final : public AdNetwork {
 public:
  HouseAdNetwork(Gfx& gfx, const Device& device, HouseAdOptions options = {});
  void initialize(std::function<void(std::span<const AdapterStatus>)> done) override;
  float device_scale() const override { return options_.device_scale; }
  AdSize adaptive_banner_size(int width) const override;
  Banner create_banner(std::string_view unit_id, AdSize size, BannerPosition where) override;
  void load_banner(Banner b, const AdRequest& request) override;
  void show_banner(Banner b) override;
  void hide_banner(Banner b) override;
  void destroy_banner(Banner b) override;
  Interstitial create_interstitial(std::string_view unit_id) override;
  void on_interstitial_closed(Interstitial i, std::function<void()> handler) override;
  void load_interstitial(Interstitial i, const AdRequest& request) override;
  bool interstitial_loaded(Interstitial i) const override;
  void show_interstitial(Interstitial i) override;
  void destroy_interstitial(Interstitial i) override;
  void pump() override;

  // The house side, driven by the layer of show_house_ads.
  void advance(double seconds);
  // Seconds of advance until the next thing the network does on its own (a load coming in);
  // 0 when its next pump has something to hand over; infinity when nothing is pending.
  double seconds_to_next() const;
  void draw(Gfx& gfx);
  // An interstitial is on screen.
  bool covering() const { return static_cast<bool>(shown_); }
  // A tap in screen pixels while covering; true if it hit the close control, which closes the
  // interstitial (its closed event follows at the next pump).
  bool tap(Vec2 screen_px);
  // Where a banner is drawn now, in screen pixels; empty if it is not on screen.
  Rect banner_rect(Banner b) const;
  // The shown interstitial's close control, in screen pixels.
  Rect close_rect() const;
  static std::span<const AdapterStatus> adapters();

 private:
  struct Slot {
    bool live = true, loaded = false, hidden = false;
    double due = -1;  // when the pending load comes in; < 0: none pending
    int picture = 0;
    AdSize size;
    BannerPosition where = BannerPosition::Top;
    std::function<void()> on_closed;  // interstitials
    int closing = 0;  // closed events queued; a destroyed slot keeps its handler for them
  };
  Slot* slot(std::vector<Slot>& table, int32_t id);
  const Slot* slot(const std::vector<Slot>& table, int32_t id) const;
  Rect safe_area() const;
  // Queues the closed event that ends a show.
  void end_show(Slot& s, int32_t id);

  Gfx& gfx_;
  const Device& device_;
  HouseAdOptions options_;
  double clock_ = 0;
  int next_picture_ = 0;
  bool init_pending_ = false;
  std::function<void(std::span<const AdapterStatus>)> initialized_;
  std::vector<Slot> banners_, interstitials_;  // by id; ids are never reused
  std::vector<int32_t> closed_;                // interstitials closed since the last pump
  std::vector<int32_t> closing_;
  Interstitial shown_;
  std::vector<Picture> banner_pictures_, full_pictures_;
  Picture close_picture_;
};

class HouseVideoAds final : public VideoAds {
 public:
  HouseVideoAds(Gfx& gfx, const Device& device, HouseAdOptions options = {});
  void initialize(std::string_view game_id, bool test_mode) override;
  bool ready() const override { return ready_; }
  void show() override;
  void pump() override;

  void advance(double seconds);
  void draw(Gfx& gfx);
  bool playing() const { return playing_; }
  // Seconds of advance until the next clip has loaded; infinity when none is loading.
  double seconds_to_next() const;
  // A tap in screen pixels while playing; true if it hit the close control, which ends it.
  bool tap(Vec2 screen_px);
  Rect close_rect() const;
  static constexpr double kClipSeconds = 6;

 private:
  Rect safe_area() const;

  Gfx& gfx_;
  const Device& device_;
  HouseAdOptions options_;
  double clock_ = 0;
  double ready_at_ = -1;  // < 0: nothing loading
  bool ready_ = false, playing_ = false;
  double played_ = 0;
  Picture clip_picture_, end_picture_, close_picture_;
};

// Puts the house ads on screen in `world`: a kept object named "HouseAds" whose component
// drives both. Either may be null.
void show_house_ads(World& world, HouseAdNetwork* ads, HouseVideoAds* video);

// The house network and video ads as the engine's ad services, for a platform with no ad
// network of its own (the desktop, the browser). Needs the engine's renderer and device; after
// Engine::start, put_on_screen draws them.
struct HouseAds {
  HouseAdNetwork* ads = nullptr;
  HouseVideoAds* video = nullptr;
  void put_on_screen(World& world) const { show_house_ads(world, ads, video); }
};
HouseAds install_house_ads(Engine& engine, const HouseAdOptions& options);

}  // namespace vesk
