#include "game/settings/links.h"

namespace vesk {

// PLACEHOLDERS: replace each https://example.com/... address with the real page before release.
// Every value must stay an http or https link; the device refuses anything else.
const std::string_view kLinkPrivacyPolicyJa = "https://example.com/vesk/privacy-policy/ja";
const std::string_view kLinkPrivacyPolicyEn = "https://example.com/vesk/privacy-policy/en";
const std::string_view kLinkTwitter = "https://example.com/vesk/social/twitter";
const std::string_view kLinkFacebook = "https://example.com/vesk/social/facebook";
// The query asks the visitor to confirm a subscription; keep it on the real address.
const std::string_view kLinkYouTube = "https://example.com/vesk/social/youtube?sub_confirmation=1";
const std::string_view kLinkHintVideo = "https://example.com/vesk/hint-video";
const std::string_view kLinkForum = "https://example.com/vesk/forum";
const std::string_view kLinkDeveloperPage = "https://example.com/vesk/developer";
const std::string_view kLinkStorePage = "https://example.com/vesk/store-page";

}  // namespace vesk
