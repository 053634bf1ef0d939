#pragma once
// Owns the interstitial and the banner, and requests a new interstitial after each show.
#include <string_view>

#include "ads/ad_sdk.hpp"
#include "engine/game_object.hpp"

namespace game {

class admob : public engine::GameBehaviour<admob> {
  public:
    static constexpr std::string_view kTypeName = "admob";
    AdHandle interstitial = 0;
    AdHandle bannerView = 0;
    bool loadGo = false;
    bool canContinue = false;
    float loadTimer = 0;

    static constexpr float kReloadDelay = 2.0f;

    void start() override;
    void update() override;
    void RequestBanner();
    void loadNewAd();
    void ShowBanner();
    void HideBanner();
    void showInit();
    // Whether the interstitial reports loaded (false without ads).
    bool interstitialLoaded();
    void fields(engine::Fields& f) const override;

  private:
    AdSdk* sdk() const;
};

}  // namespace game
