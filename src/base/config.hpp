/*
 * Gives each platform its own store page, ad units and promotion text address as compile-time
 * constants, so nothing has to be loaded or set up before they are read.
 */
#pragma once
// Configured values: store pages, ad units and the promotion text addresses, per platform.
#include <string_view>

namespace game::config {

// The market and itms-apps schemes open the store app itself on the device rather than a web page.
inline constexpr std::string_view kStorePageAndroid = "market://details?id=net.blockhouse.game";
inline constexpr std::string_view kStorePageIos = "itms-apps://apps.apple.com/app/id6400000001";

inline constexpr std::string_view kInterstitialUnitAndroid = "bh-android-interstitial-0001";
inline constexpr std::string_view kBannerUnitAndroid = "bh-android-banner-0001";
inline constexpr std::string_view kInterstitialUnitIos = "bh-ios-interstitial-0001";
inline constexpr std::string_view kBannerUnitIos = "bh-ios-banner-0001";

inline constexpr std::string_view kPromoTextAndroid = "https://promo.blockhouse.net/android.txt";
inline constexpr std::string_view kPromoTextIos = "https://promo.blockhouse.net/ios.txt";

}  // namespace game::config
