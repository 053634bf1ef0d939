#include "ui/clear_of_banner.hpp"

#include <algorithm>

#include "ads/ad_sdk.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"

namespace game {

void clearOfBanner::update() {
    auto* r = gameObject().getComponent<engine::UIRect>();
    if (!r) return;
    // A layout that placed the panel anew since the last frame gives it its new home.
    if (!placed_ || r->anchoredPosition.y != applied_) home_ = r->anchoredPosition.y;
    placed_ = true;
    float lower = 0;
    auto* ads = engine().service<AdSdk>();
    if (ads && ads->bannerShowing()) {
        float w = static_cast<float>(engine().screenWidth());
        float h = static_cast<float>(engine().screenHeight());
        r->anchoredPosition.y = home_;
        engine::Rect at = engine::layoutOf(gameObject(), w, h).rect;  // canvas units, y up
        float canvasTop = h / engine::uiScaleOf(gameObject(), w, h);
        float limit = canvasTop - AdSdk::kBannerHeight - kGap;
        lower = std::max(0.0f, at.y + at.h - limit);
    }
    lowered_ = lower;
    r->anchoredPosition.y = applied_ = home_ - lower;
}

void clearOfBanner::onDisable() {
    // Closed, the panel is back at home for its next opening.
    if (!placed_) return;
    if (auto* r = gameObject().getComponent<engine::UIRect>();
        r && r->anchoredPosition.y == applied_)
        r->anchoredPosition.y = home_;
    placed_ = false;
    lowered_ = 0;
}

void clearOfBanner::fields(engine::Fields& f) const {
    f("lowered", lowered_);
}

}  // namespace game
