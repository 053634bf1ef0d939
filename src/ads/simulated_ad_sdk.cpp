/*
 * Plays the part of an ad SDK with placeholder views drawn in the engine's overlay scene. Creating
 * an ad adds an entry to ads_ and returns its handle, loading marks the entry as requested, and
 * showing builds the view if the entry is ready. An interstitial becomes ready after a delay or as
 * forced_ says, a banner as soon as it is requested. The SDK calls go through record(), which
 * keeps a bounded log.
 */
#include "ads/simulated_ad_sdk.hpp"

#include "engine/ui.hpp"

namespace game {

using engine::Color;
using engine::GameObject;

namespace {
// The lower order of the two, so an interstitial covers a banner that is still up.
constexpr int kBannerOrder = 900;
constexpr int kInterstitialOrder = 1000;

GameObject& uiChild(engine::Scene& s, GameObject& parent, const std::string& name,
                    engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    GameObject& o = s.create(name, &parent);
    auto& r = o.addComponent<engine::UIRect>();
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.anchoredPosition = pos;
    r.size = size;
    return o;
}
}  // namespace

// Handles count from 1: with two ads, handle 2 is ads_[1], while 0 and 3 give null.
SimulatedAdSdk::Ad* SimulatedAdSdk::ad(AdHandle h) {
    if (h < 1 || h > static_cast<AdHandle>(ads_.size())) return nullptr;
    return &ads_[static_cast<std::size_t>(h - 1)];
}

// At 4096 entries the oldest 2048 go before the new one is added, leaving 2049. Dropping half at
// once keeps the shifting of the rest rare. An unknown handle is logged with an empty unit.
void SimulatedAdSdk::record(const std::string& call, AdHandle h, const std::string& result) {
    Ad* a = ad(h);
    if (calls_.size() >= kMaxRecorded)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<long>(kMaxRecorded / 2));
    calls_.push_back({engine_.time.frameCount, call, a ? a->unit : std::string(), result});
}

AdHandle SimulatedAdSdk::createInterstitial(const std::string& unit) {
    // Added before record() runs, which looks the unit up by the new handle.
    ads_.push_back({unit, false});
    auto h = static_cast<AdHandle>(ads_.size());
    record("createInterstitial", h);
    return h;
}

void SimulatedAdSdk::loadInterstitial(AdHandle h) {
    record("loadInterstitial", h);
    if (Ad* a = ad(h)) {
        // An empty unit never counts as requested, so such an ad never loads, even when forced_ is
        // true.
        a->requested = !a->unit.empty();
        a->requestedAt = engine_.time.unscaledTime;
        a->shown = false;
    }
}

bool SimulatedAdSdk::isLoaded(AdHandle h) {
    Ad* a = ad(h);
    bool loaded = false;
    if (a && a->requested && !a->shown) {
        // forced_ replaces only the wait; the ad must still be requested and not yet shown.
        if (forced_)
            loaded = *forced_;
        else
            loaded = engine_.time.unscaledTime >= a->requestedAt + kLoadSeconds;
    }
    record("isLoaded", h, loaded ? "true" : "false");
    return loaded;
}

void SimulatedAdSdk::showInterstitial(AdHandle h) {
    Ad* a = ad(h);
    // The same test as in isLoaded(), made here without adding an "isLoaded" entry to the log.
    bool ready = a && a->requested && !a->shown &&
                 (forced_ ? *forced_ : engine_.time.unscaledTime >= a->requestedAt + kLoadSeconds);
    record("showInterstitial", h, ready ? "shown" : "not loaded");
    if (!ready) return;
    // One load pays for one show: the next needs another loadInterstitial().
    a->shown = true;
    a->requested = false;
    GameObject* root = &overlay("interstitialAd", kInterstitialOrder);
    interstitialView_ = root;
    engine::Scene& s = engine_.overlay();
    auto& shade = s.create("interstitialAdShade", root);
    auto& sr = shade.addComponent<engine::UIRect>();
    sr.anchorMin = {0, 0};
    sr.anchorMax = {1, 1};
    sr.size = {0, 0};
    shade.addComponent<engine::Image>(engine_.sprite("ui:white"),
                                      Color{0.05f, 0.07f, 0.12f, 0.96f});
    // Smaller than the card by 20 units each way, 10 on each side, so it stays inside the card's
    // edge.
    auto& backing = uiChild(s, shade, "interstitialAdBacking", {0.5f, 0.5f}, {0, 0}, {740, 400});
    backing.addComponent<engine::Image>(engine_.sprite("ui:white"), Color::rgba8(44, 34, 28));
    auto& card = uiChild(s, shade, "interstitialAdCard", {0.5f, 0.5f}, {0, 0}, {760, 420});
    auto& cardImg = card.addComponent<engine::Image>(engine_.sprite("ui:panel"));
    cardImg.nineSlice = true;
    auto& tag = uiChild(s, card, "interstitialAdTag", {0.5f, 1}, {0, -40}, {700, 60});
    tag.addComponent<engine::Text>("ADVERTISEMENT", 34).color = Color::rgba8(255, 214, 92);
    auto& body = uiChild(s, card, "interstitialAdBody", {0.5f, 0.5f}, {0, 10}, {700, 200});
    body.addComponent<engine::Text>("Your ad here\n(test placeholder)", 44);
    // Anchor and pivot are both the top right corner, so the negative offset moves the button 30
    // units inwards.
    auto& close = uiChild(s, shade, "adCloseButton", {1, 1}, {-30, -30}, {90, 90});
    auto& closeImg = close.addComponent<engine::Image>(engine_.sprite("ui:button"));
    closeImg.nineSlice = true;
    auto& x = uiChild(s, close, "adCloseIcon", {0.5f, 0.5f}, {0, 0}, {56, 56});
    // The icon lies over the button and must not take the tap meant for it.
    x.addComponent<engine::Image>(engine_.sprite("icon:close")).raycastTarget = false;
    // The handler holds this, so the SDK object must outlive the view.
    close.addComponent<engine::Button>().onClick = [this] { closeInterstitial(); };
}

void SimulatedAdSdk::closeInterstitial() {
    if (GameObject* v = interstitialView_.get()) engine_.overlay().destroy(*v);
    interstitialView_ = nullptr;
}

// Banners share ads_ with interstitials, so a handle is unique across both kinds.
AdHandle SimulatedAdSdk::createBanner(const std::string& unit) {
    ads_.push_back({unit, true});
    auto h = static_cast<AdHandle>(ads_.size());
    record("createBanner", h);
    return h;
}

void SimulatedAdSdk::loadBanner(AdHandle h) {
    record("loadBanner", h);
    if (Ad* a = ad(h)) a->requested = !a->unit.empty();
}

void SimulatedAdSdk::showBanner(AdHandle h) {
    record("showBanner", h);
    Ad* a = ad(h);
    // Only one banner is up at a time; showing another while it is there changes nothing but the
    // log.
    if (!a || !a->requested || bannerShowing()) return;
    GameObject* root = &overlay("bannerAd", kBannerOrder);
    // A banner has one size on a phone, whichever way it is held.
    root->getComponent<engine::Canvas>()->turnsWithScreen = true;
    bannerView_ = root;
    engine::Scene& s = engine_.overlay();
    auto& strip = uiChild(s, *root, "bannerAdStrip", {0.5f, 1}, {0, 0}, {640, kBannerHeight});
    strip.addComponent<engine::Image>(engine_.sprite("ui:white"), Color::rgba8(250, 250, 245, 245));
    auto& label = uiChild(s, strip, "bannerAdText", {0.5f, 0.5f}, {0, 0}, {620, 60});
    auto& t = label.addComponent<engine::Text>("Ad  |  Your banner here", 28);
    t.color = Color::rgba8(40, 40, 48);
    t.outline = false;
}

// The handle serves only the log, as there is a single banner view. The ad stays requested, so it
// can be shown again without a new load.
void SimulatedAdSdk::hideBanner(AdHandle h) {
    record("hideBanner", h);
    if (GameObject* v = bannerView_.get()) engine_.overlay().destroy(*v);
    bannerView_ = nullptr;
}

bool SimulatedAdSdk::interstitialShowing() const {
    return interstitialView_.get() != nullptr;
}

bool SimulatedAdSdk::bannerShowing() const {
    return bannerView_.get() != nullptr;
}

// Like a native ad, the views stay over whatever scene comes next until closed or hidden.
GameObject& SimulatedAdSdk::overlay(const std::string& name, int order) {
    GameObject& root = engine_.overlay().create(name);
    // showBanner() uses this Canvas without a null check, so the root must get one here.
    root.addComponent<engine::Canvas>().sortingOrder = order;
    return root;
}

}  // namespace game
