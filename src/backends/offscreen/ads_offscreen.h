// Ad network, video ads and share sheet for the offscreen runner and tests: no network, every
// call the game makes traced as an "ad" event (op, placement; a load's extras as a JSON
// object) or a "share" event, loads answered at the next pump, successfully unless told to
// fail. The runner and tests play the player's side: closing the full-screen ad on screen.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/services/ads.h"
#include "engine/services/share.h"

namespace vesk {

class OffscreenAdNetwork final : public AdNetwork {
 public:
  explicit OffscreenAdNetwork(float device_scale = 1) : scale_(device_scale) {}
  void initialize(std::function<void(std::span<const AdapterStatus>)> done) override;
  float device_scale() const override { return scale_; }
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

  // Loads answered from now on fail (no fill) until set back.
  void set_fail_loads(bool fail) { fail_loads_ = fail; }
  void set_device_scale(float scale) { scale_ = scale; }
  // The player closes the interstitial on screen; false if none is. The closed event follows at
  // the next pump.
  bool close_interstitial();
  Interstitial shown_interstitial() const { return shown_; }
  bool banner_visible(Banner b) const;
  // The last request loaded into a live banner or interstitial, for tests.
  const AdRequest* banner_request(Banner b) const;
  const AdRequest* interstitial_request(Interstitial i) const;
  // What initialize reports: a ready adapter, one that is not, and one in state 2.
  static std::span<const AdapterStatus> fake_adapters();

 private:
  struct BannerSlot {
    bool live = true, loaded = false, hidden = false;
    int load = 0;  // the latest load; an older one finishing is ignored
    std::string placement;
    AdRequest request;
  };
  struct InterstitialSlot {
    bool live = true, loaded = false;
    int load = 0;
    int closing = 0;  // closed events queued; a destroyed slot keeps its handler for them
    std::string placement;
    AdRequest request;
    std::function<void()> on_closed;
  };
  struct Pending {
    enum Kind { Initialized, BannerLoad, InterstitialLoad, Closed } kind;
    int32_t id = -1;
    int load = 0;
  };
  BannerSlot* banner(Banner b);
  const BannerSlot* banner(Banner b) const;
  InterstitialSlot* interstitial(Interstitial i);
  const InterstitialSlot* interstitial(Interstitial i) const;
  void deliver(const Pending& p);
  // Queues the closed event that ends a show.
  void end_show(InterstitialSlot& s, int32_t id);

  float scale_;
  bool fail_loads_ = false;
  bool pumping_ = false;
  std::function<void(std::span<const AdapterStatus>)> initialized_;
  std::vector<BannerSlot> banners_;  // by id; ids are never reused
  std::vector<InterstitialSlot> interstitials_;
  std::vector<Pending> queue_, delivering_;
  Interstitial shown_;
};

class OffscreenVideoAds final : public VideoAds {
 public:
  void initialize(std::string_view game_id, bool test_mode) override;
  bool ready() const override { return ready_; }
  void show() override;
  void pump() override;
  // While set, no video becomes ready.
  void set_fail_loads(bool fail) { fail_loads_ = fail; }
  // The player closes the video on screen; false if none plays.
  bool close();
  bool playing() const { return playing_; }

 private:
  bool initialized_ = false, loading_ = false, ready_ = false, fail_loads_ = false;
  bool playing_ = false;
};

class OffscreenShareSheet final : public ShareSheet {
 public:
  struct Shared {
    std::string file, subject, text;
  };
  void share_file(std::string_view path, std::string_view subject, std::string_view text) override;
  const std::vector<Shared>& shared() const { return shared_; }

 private:
  std::vector<Shared> shared_;
};

// A request's extras as a JSON object: {"npa":"1"} or {}.
std::string ad_extras_json(const AdRequest& request);

}  // namespace vesk
