// What the placements share: the request form consent chooses, the banner width rule, and the
// two request sequences (a banner, an interstitial), each throwing the previous ad away first.
#pragma once
#include <functional>
#include <string_view>

#include "engine/services/ads.h"

namespace vesk {

class World;
class Device;

// Consent flag 1, read now: true asks for the non-personalised form. False, after the
// consent store's "is nothing" line, if there is no store; `known` tells the two apart.
bool consent_non_personalised(World& world, bool& known);
// The non-personalised form carries the one extra "npa" = "1"; the ordinary form none.
AdRequest ad_request(bool non_personalised);

// The banner width in density-independent units: the safe area's width in pixels if above 0,
// else the screen's, divided by the device scale as a 32-bit float and truncated. A scale of
// 0 or less counts as 1, with a warning, rather than dividing by it.
int banner_width(const Device& device, const AdNetwork& ads);

// Destroys `banner` if it holds one, then makes a banner at the width rule's size (printing
// "requesting width: " and the width) and loads it with the request of that form.
void request_banner(AdNetwork& ads, const Device& device, Banner& banner, std::string_view unit,
                    BannerPosition where, bool non_personalised);
// Destroys `interstitial` if it holds one, makes a new one, subscribes `on_closed` to its
// closed event if given (called with the interstitial that closed), and loads it with the
// request of that form.
void request_interstitial(AdNetwork& ads, Interstitial& interstitial, std::string_view unit,
                          bool non_personalised, std::function<void(Interstitial)> on_closed = {});

}  // namespace vesk
