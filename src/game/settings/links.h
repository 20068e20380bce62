// Every web address the game opens. The values live in links.cpp and are placeholders under
// example.com until the real pages are filled in there (see README.md, "Settings").
#pragma once
#include <string_view>

namespace vesk {

extern const std::string_view kLinkPrivacyPolicyJa;  // privacy policy, Japanese edition
extern const std::string_view kLinkPrivacyPolicyEn;  // privacy policy, English edition
extern const std::string_view kLinkTwitter;          // the maker's account, mobile site
extern const std::string_view kLinkFacebook;         // the maker's page, mobile site
extern const std::string_view kLinkYouTube;          // the maker's channel, asking to subscribe
extern const std::string_view kLinkHintVideo;        // the walkthrough video of this game
extern const std::string_view kLinkForum;            // the forum board about this game
extern const std::string_view kLinkDeveloperPage;    // the maker's other games in the store
extern const std::string_view kLinkStorePage;        // this game's store page (also shared)

}  // namespace vesk
