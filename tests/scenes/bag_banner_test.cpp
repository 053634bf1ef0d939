// On the phone platforms the bag brings the ad banner along the top of the screen: at every
// screen shape the banner leaves the bag's title readable, and the bag, the chest panel and the
// bar still keep apart.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"
#include "support/screen_shape.hpp"

using testing_support::GameHarness;
using testing_support::overlap;
using testing_support::Size;

namespace {

class BagUnderTheBanner : public ::testing::TestWithParam<std::tuple<const char*, Size>> {};

TEST_P(BagUnderTheBanner, TheTitleStaysClearOfTheBanner) {
    auto [platform, size] = GetParam();
    GameHarness h(1, platform);
    h.screenSize(size.w, size.h);
    h.load("Staza1");
    h.seconds(4.5);
    // At the stocked chest, so that the chest panel opens with the bag.
    auto* d = game::display::of(h.scene());
    d->player->setPosition(engine::Vec3{-17.6f, 6.4f, 0});
    h.seconds(0.3);
    ASSERT_TRUE(h.tap("inventoryButton"));
    h.seconds(0.3);
    auto* strip = h.find("bannerAdStrip");
    ASSERT_NE(strip, nullptr) << "the banner shows with the bag";
    auto rect = [&](const char* n) {
        auto* o = h.find(n);
        EXPECT_NE(o, nullptr) << n;
        return o ? h.engine().uiScreenRect(*o) : engine::Rect{};
    };
    engine::Rect banner = h.engine().uiScreenRect(*strip);
    engine::Rect title = rect("longInventoryTitle");
    engine::Rect bag = rect("longInventory");
    engine::Rect chest = rect("chestPanel");
    engine::Rect bar = rect("inventoryShort");
    EXPECT_FALSE(overlap(banner, title))
        << "banner bottom " << banner.y + banner.h << ", title top " << title.y;
    EXPECT_GE(bag.y, 0);
    EXPECT_FALSE(overlap(bag, chest))
        << "bag bottom " << bag.y + bag.h << ", chest top " << chest.y;
    EXPECT_FALSE(overlap(bag, bar));
    EXPECT_FALSE(overlap(chest, bar))
        << "chest bottom " << chest.y + chest.h << ", bar top " << bar.y;
    // Closed, the bag takes the banner with it.
    ASSERT_TRUE(h.tap("bagCloseButton"));
    h.seconds(0.3);
    EXPECT_EQ(h.find("bannerAdStrip"), nullptr);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<const char*, Size>>& info) {
    const Size& size = std::get<1>(info.param);
    return std::string(std::get<0>(info.param)) + "_" + std::to_string(size.w) + "x" +
           std::to_string(size.h);
}

INSTANTIATE_TEST_SUITE_P(Phones, BagUnderTheBanner,
                         ::testing::Combine(::testing::Values("android", "ios"),
                                            ::testing::Values(Size{1280, 720}, Size{960, 720},
                                                              Size{2400, 1080}, Size{720, 1280},
                                                              Size{1024, 768}, Size{2560, 1080})),
                         caseName);

}  // namespace
