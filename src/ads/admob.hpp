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

    // A native banner outlives the scene that showed it: leaving the game with the long
    // inventory open must not leave it over the menu. Scene unloading frees components without
    // disabling them, so this is the one place that sees every way out of the game.
    ~admob() override;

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
    bool bannerShown_ = false;
};

}  // namespace game
