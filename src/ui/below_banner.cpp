/*
 * Moves a panel down by the banner's height while the banner shows and the panel's home place
 * would reach into its strip. The test uses home_ and not the current position, so a lowered panel
 * does not count as clear and jump back up.
 */
#include "ui/below_banner.hpp"

#include "ads/ad_sdk.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"

namespace game {

void belowBanner::start() {
    if (auto* r = gameObject().getComponent<engine::UIRect>()) home_ = r->anchoredPosition;
}

void belowBanner::rehome(engine::Vec2 home) {
    home_ = home;
    // update acts only when the flag changes, so clearing it lets the next frame lower the panel
    // again from its new home.
    lowered_ = false;
}

bool belowBanner::inBannersStrip() const {
    const engine::GameObject* parent = gameObject().parent();
    const auto* r = gameObject().getComponent<engine::UIRect>();
    if (!parent || !r) return false;
    float w = static_cast<float>(engine().screenWidth());
    float h = static_cast<float>(engine().screenHeight());
    engine::Rect area = engine::layoutOf(*parent, w, h).rect;
    // The panel's top edge at home, as UIRect::canvasRect places it.
    float minY = area.y + r->anchorMin.y * area.h;
    float maxY = area.y + r->anchorMax.y * area.h;
    float height = maxY - minY + r->size.y;
    // With area.y 0, area.h 1000, anchors and pivot at y 1, size.y 80 and home_.y -10, top is 1000
    // - 10 = 990.
    float top = minY + (maxY - minY) * r->pivot.y + home_.y + (1 - r->pivot.y) * height;
    return top > area.y + area.h - AdSdk::kBannerHeight;
}

void belowBanner::update() {
    auto* ads = engine().service<AdSdk>();
    const bool lower = ads && ads->bannerShowing() && inBannersStrip();
    if (lower == lowered_) return;
    lowered_ = lower;
    if (auto* r = gameObject().getComponent<engine::UIRect>())
        r->anchoredPosition = {home_.x, home_.y - (lower ? AdSdk::kBannerHeight : 0.0f)};
}

void belowBanner::fields(engine::Fields& f) const {
    f("lowered", lowered_);
}

}  // namespace game
