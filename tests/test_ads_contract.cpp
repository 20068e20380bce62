// What every ad network owes the game about interstitials, run against each of ours: a show
// always ends in exactly one closed event, however it ends, so a cover put up for it can always
// come down.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/ads_house.h"
#include "backends/offscreen/ads_offscreen.h"
#include "backends/offscreen/device_offscreen.h"
#include "spine_world.h"

namespace vesk {
namespace {

// One network and the player in front of it.
class NetworkUnderTest {
 public:
  virtual ~NetworkUnderTest() = default;
  virtual AdNetwork& ads() = 0;
  // Time passes until every pending load has come in, with the pumps of the frames between.
  virtual void settle() = 0;
  // The player closes the interstitial on screen.
  virtual void close() = 0;
  virtual bool covering() const = 0;
};

class Offscreen final : public NetworkUnderTest {
 public:
  AdNetwork& ads() override { return ads_; }
  void settle() override { ads_.pump(); }
  void close() override { ads_.close_interstitial(); }
  bool covering() const override { return static_cast<bool>(ads_.shown_interstitial()); }

 private:
  OffscreenAdNetwork ads_;
};

class House final : public NetworkUnderTest {
 public:
  House() : device_(make_offscreen_device({})), ads_(gfx_, *device_, HouseAdOptions{}) {}
  AdNetwork& ads() override { return ads_; }
  void settle() override {
    ads_.advance(2);
    ads_.pump();
  }
  void close() override {
    Rect r = ads_.close_rect();
    ads_.tap({r.x + r.w / 2, r.y + r.h / 2});
  }
  bool covering() const override { return ads_.covering(); }

 private:
  test::RecordingGfx gfx_;
  std::unique_ptr<OffscreenDevice> device_;
  HouseAdNetwork ads_;
};

// Two loaded interstitials, A and B, each counting its closed events.
struct Stage {
  explicit Stage(NetworkUnderTest& n) : net(n), ads(n.ads()) {
    a = make(closed_a);
    b = make(closed_b);
    net.settle();
  }
  Interstitial make(int& count) {
    Interstitial i = ads.create_interstitial("unit");
    ads.on_interstitial_closed(i, [&count] { ++count; });
    ads.load_interstitial(i, {});
    return i;
  }
  NetworkUnderTest& net;
  AdNetwork& ads;
  Interstitial a, b;
  int closed_a = 0, closed_b = 0;
};

struct Case {
  const char* name;
  std::function<void(Stage&)> steps;
  int closed_a, closed_b;
  bool covering;  // after the steps and a pump
};

const Case kCases[] = {
    {"the player closes it", [](Stage& s) { s.ads.show_interstitial(s.a), s.net.close(); }, 1, 0,
     false},
    {"destroyed on screen",
     [](Stage& s) { s.ads.show_interstitial(s.a), s.ads.destroy_interstitial(s.a); }, 1, 0, false},
    {"replaced on screen by a new request",
     [](Stage& s) {
       s.ads.show_interstitial(s.a);
       s.ads.destroy_interstitial(s.a);
       s.a = s.make(s.closed_b);  // the new one hears nothing until it is shown itself
     },
     1, 0, false},
    {"closed, then destroyed before the closed event came",
     [](Stage& s) {
       s.ads.show_interstitial(s.a);
       s.net.close();
       s.ads.destroy_interstitial(s.a);
     },
     1, 0, false},
    {"shown while another is up",
     [](Stage& s) { s.ads.show_interstitial(s.a), s.ads.show_interstitial(s.b); }, 0, 1, true},
    {"shown before it has loaded",
     [](Stage& s) {
       s.ads.load_interstitial(s.a, {});
       s.ads.show_interstitial(s.a);
     },
     1, 0, false},
    {"shown again while on screen",
     [](Stage& s) { s.ads.show_interstitial(s.a), s.ads.show_interstitial(s.a); }, 0, 0, true},
    {"destroyed before any show", [](Stage& s) { s.ads.destroy_interstitial(s.a); }, 0, 0, false},
    {"shown after it was destroyed",
     [](Stage& s) { s.ads.destroy_interstitial(s.a), s.ads.show_interstitial(s.a); }, 0, 0, false},
};

template <class Network>
void check_every_case() {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Network net;
    Stage s(net);
    c.steps(s);
    EXPECT_EQ(s.closed_a + s.closed_b, 0) << "closed events wait for a pump";
    s.ads.pump();
    s.ads.pump();
    EXPECT_EQ(s.closed_a, c.closed_a);
    EXPECT_EQ(s.closed_b, c.closed_b);
    EXPECT_EQ(net.covering(), c.covering);
  }
}

TEST(InterstitialShowsEnd, OnTheTestNetwork) { check_every_case<Offscreen>(); }
TEST(InterstitialShowsEnd, OnTheHouseNetwork) { check_every_case<House>(); }

// The handler of a show that ended by a destroy may request again at once, as the return
// placement does; the new interstitial loads and shows like any other.
template <class Network>
void request_from_the_closed_event() {
  Network net;
  AdNetwork& ads = net.ads();
  Interstitial current;
  int closed = 0;
  std::function<void()> request = [&] {
    ads.destroy_interstitial(current);
    current = ads.create_interstitial("unit");
    ads.on_interstitial_closed(current, [&] { ++closed, request(); });
    ads.load_interstitial(current, {});
  };
  request();
  net.settle();
  ads.show_interstitial(current);
  const Interstitial first = current;
  request();  // replaced on screen
  ads.pump();
  EXPECT_EQ(closed, 1);
  EXPECT_NE(current, first);
  net.settle();
  ads.show_interstitial(current);
  EXPECT_TRUE(net.covering());
  net.close();
  ads.pump();
  EXPECT_EQ(closed, 2);
}

TEST(InterstitialShowsEnd, AHandlerMayRequestAgainOnTheTestNetwork) {
  request_from_the_closed_event<Offscreen>();
}
TEST(InterstitialShowsEnd, AHandlerMayRequestAgainOnTheHouseNetwork) {
  request_from_the_closed_event<House>();
}

}  // namespace
}  // namespace vesk
