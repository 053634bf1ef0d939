/*
 * Compares the ad banner's state with the last one applied and moves the panel only on a change,
 * offsetting from the position start() recorded.
 */
#include "ui/below_banner.hpp"

#include "ads/ad_sdk.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"

namespace game {

void belowBanner::start() {
    if (auto* r = gameObject().getComponent<engine::UIRect>()) home_ = r->anchoredPosition;
}

void belowBanner::update() {
    auto* ads = engine().service<AdSdk>();
    // Without an ad service this is false, so the panel stays at home.
    const bool lower = ads && ads->bannerShowing();
    if (lower == lowered_) return;
    lowered_ = lower;
    if (auto* r = gameObject().getComponent<engine::UIRect>())
        r->anchoredPosition = {home_.x, home_.y - (lower ? AdSdk::kBannerHeight : 0.0f)};
}

void belowBanner::fields(engine::Fields& f) const {
    f("lowered", lowered_);
}

}  // namespace game
