#pragma once
// An advertising SDK stand-in for development: interstitials load a moment after they are
// requested (or as the automation says), show as a full-screen placeholder the player closes,
// and the banner is a strip at the top of the screen.
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_sdk.hpp"
#include "engine/engine.hpp"

namespace game {

class SimulatedAdSdk : public AdSdk {
  public:
    static constexpr double kLoadSeconds = 1.0;  // real time from request to loaded

    explicit SimulatedAdSdk(engine::Engine& engine) : engine_(engine) {}

    AdHandle createInterstitial(const std::string& unit) override;
    void loadInterstitial(AdHandle h) override;
    bool isLoaded(AdHandle h) override;
    void showInterstitial(AdHandle h) override;
    AdHandle createBanner(const std::string& unit) override;
    void loadBanner(AdHandle h) override;
    void showBanner(AdHandle h) override;
    void hideBanner(AdHandle h) override;

    // The automation's answer for loads: on, off, or the normal delay (nullopt).
    void forceLoaded(std::optional<bool> on) { forced_ = on; }
    bool interstitialShowing() const;
    bool bannerShowing() const override;
    void closeInterstitial();

  private:
    struct Ad {
        std::string unit;
        bool banner = false;
        bool requested = false;
        double requestedAt = 0;
        bool shown = false;
    };
    Ad* ad(AdHandle h);
    void record(const std::string& call, AdHandle h, const std::string& result = "");
    engine::GameObject& overlay(const std::string& name, int order);

    engine::Engine& engine_;
    std::vector<Ad> ads_;
    std::optional<bool> forced_;
    engine::ObjectRef interstitialView_;
    engine::ObjectRef bannerView_;
};

}  // namespace game
