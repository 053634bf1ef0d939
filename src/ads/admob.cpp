/*
 * Creates an interstitial and a banner through the engine's AdSdk service, then shows or hides
 * them on request. start() sets canContinue only when the service exists and the platform is
 * Android or iOS; without it the other ad calls do nothing. Showing an interstitial starts a delay
 * in update(), after which the next one is loaded into the same handle.
 */
#include "ads/admob.hpp"

#include "base/config.hpp"
#include "engine/engine.hpp"

namespace game {

admob::~admob() {
    // Set only by ShowBanner() past its canContinue check, so a banner never shown costs no SDK
    // call here.
    if (bannerShown_) HideBanner();
}

AdSdk* admob::sdk() const {
    return engine().service<AdSdk>();
}

void admob::start() {
    canContinue = false;
    AdSdk* ads = sdk();
    if (!ads) return;
    const auto& platform = engine().platform;
    if (platform.isAndroid()) {
        interstitial = ads->createInterstitial(std::string(config::kInterstitialUnitAndroid));
        canContinue = true;
    } else if (platform.isIos()) {
        interstitial = ads->createInterstitial(std::string(config::kInterstitialUnitIos));
        canContinue = true;
    } else {
        // Both handles are created, but canContinue stays false, so neither is loaded or shown.
        interstitial = ads->createInterstitial("");
        bannerView = ads->createBanner("");
        return;
    }
    RequestBanner();
    ads->loadInterstitial(interstitial);
}

void admob::RequestBanner() {
    if (!canContinue) return;
    const auto& platform = engine().platform;
    std::string unit = platform.isAndroid() ? std::string(config::kBannerUnitAndroid)
                       : platform.isIos()   ? std::string(config::kBannerUnitIos)
                                            : std::string();
    if (unit.empty()) return;
    AdSdk* ads = sdk();
    bannerView = ads->createBanner(unit);
    ads->loadBanner(bannerView);
    // Keeps the banner hidden until ShowBanner() asks for it.
    ads->hideBanner(bannerView);
}

void admob::update() {
    if (!loadGo) return;
    // Accumulates only while loadGo is set; another showInit() during the wait does not restart
    // the delay.
    loadTimer += engine().time.deltaTime;
    if (loadTimer > kReloadDelay) {
        loadNewAd();
        loadTimer = 0;
        loadGo = false;
    }
}

void admob::loadNewAd() {
    if (canContinue) sdk()->loadInterstitial(interstitial);
}

void admob::ShowBanner() {
    if (!canContinue) return;
    sdk()->showBanner(bannerView);
    bannerShown_ = true;
}

void admob::HideBanner() {
    if (!canContinue) return;
    sdk()->hideBanner(bannerView);
    bannerShown_ = false;
}

void admob::showInit() {
    if (!canContinue) return;
    sdk()->showInterstitial(interstitial);
    loadGo = true;
}

bool admob::interstitialLoaded() {
    if (!canContinue || !sdk()) return false;
    return sdk()->isLoaded(interstitial);
}

void admob::fields(engine::Fields& f) const {
    f("interstitial", interstitial);
    f("bannerView", bannerView);
    f("loadGo", loadGo);
    f("canContinue", canContinue);
    f("loadTimer", loadTimer);
}

}  // namespace game
