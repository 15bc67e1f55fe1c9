#pragma once
// Addresses and identifiers of the outside services the shell talks to: the
// ad units, the store pages, the privacy policy and the maker's other games.
// One place for all of them; every address is opened through
// engine::Application::OpenURL, which refuses anything but http(s) and mailto.

namespace shell::settings {

// Ad units (both banners share one unit).
inline constexpr const char* kBannerUnit = "pelmora-house-banner";
inline constexpr const char* kInterstitialUnit = "pelmora-house-interstitial";
inline constexpr const char* kRewardedVideoUnit = "pelmora-house-rewarded";

// The store's public page of an application: this prefix, then its identifier.
// Shares and the rate prompt use the https page (no market: links).
inline constexpr const char* kStoreDetailsPrefix = "https://play.google.com/store/apps/details?id=";

// The privacy policy and the maker's page of other games.
inline constexpr const char* kPolicyUrl = "https://pelmora.example.org/privacy";
inline constexpr const char* kMoreGamesUrl = "https://pelmora.example.org/games";

}  // namespace shell::settings
