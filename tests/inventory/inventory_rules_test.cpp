// The inventory screens' finer rules: the moving-item marker's size and when it follows the
// finger, a drag from a chest that has gone out of reach, the ad chances of the inventory
// toggle, and a placed chest starting empty whatever its template holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "control/touch_world.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "hub/camera_follow.hpp"
#include "hub/display.hpp"
#include "inventory/chest.hpp"
#include "player/stick.hpp"
#include "support/finger.hpp"
#include "support/game_harness.hpp"

using testing_support::Finger;
using testing_support::GameHarness;

namespace {

class InventoryRules : public ::testing::Test {
  protected:
    void SetUp() override { open("desktop"); }

    void open(const std::string& platform) {
        finger.reset();
        h = std::make_unique<GameHarness>(1, platform);
        h->load("Staza1");
        h->seconds(4.3);  // past the countdown: the bar is up
        d = game::display::of(h->scene());
        s = d->player->getComponent<game::stick>();
        camera = h->scene().mainCamera()->getComponent<engine::Camera>();
        // A still camera, so that screen and world points stay in step between frames.
        h->scene().mainCamera()->getComponent<game::cameraFollow>()->follow = false;
        finger = std::make_unique<Finger>(*h);
    }

    engine::Vec2 centreOf(const std::string& name) {
        engine::GameObject* o = h->find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? finger->centreOf(*o) : engine::Vec2{};
    }
    // A screen point over the empty sky, far out of the player's reach, with no control on it.
    engine::Vec2 emptySky(float dx, float dy) {
        engine::Vec3 p = d->player->position();
        engine::Vec2 at = finger->onScreen({p.x + dx, p.y + dy});
        EXPECT_TRUE(h->engine().uiHitAll(at).empty()) << at.x << ", " << at.y;
        return at;
    }
    engine::Vec2 worldAt(engine::Vec2 screen) { return camera->screenToWorld(screen); }

    int shows() {
        const auto& calls = h->ads().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& c) {
            return c.call == "showInterstitial" && c.result == "shown";
        }));
    }
    // Position of the first call of this name at or after `from` in the SDK's record.
    std::size_t callAt(const std::string& call, std::size_t from) {
        const auto& calls = h->ads().calls();
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].call == call) return i;
        return calls.size();
    }

    std::unique_ptr<GameHarness> h;
    std::unique_ptr<Finger> finger;
    game::display* d = nullptr;
    game::stick* s = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace

// ---- The moving-item marker ----

TEST_F(InventoryRules, MarkerIsScaledToOnePointThreeFiveTimesTheCameraSize) {
    for (float size : {4.0f, 7.0f, 9.5f}) {
        camera->orthographicSize = size;
        finger->down(centreOf("invSlot3"));
        ASSERT_TRUE(d->movObjectIndicator->activeSelf()) << size;
        EXPECT_FLOAT_EQ(d->movObjectIndicator->localScale().x, 1.35f * size) << size;
        EXPECT_FLOAT_EQ(d->movObjectIndicator->localScale().y, 1.35f * size) << size;
        finger->up();
        EXPECT_FALSE(d->movObjectIndicator->activeSelf()) << size;
    }
}

TEST_F(InventoryRules, MarkerFollowsTheFingerOnlyWhileShown) {
    engine::GameObject* marker = d->movObjectIndicator;
    finger->down(centreOf("invSlot3"));
    ASSERT_TRUE(marker->activeSelf());
    for (engine::Vec2 at : {emptySky(6, 3), emptySky(-5, 4)}) {
        finger->moveTo(at);
        engine::Vec2 w = worldAt(at);
        EXPECT_NEAR(marker->position().x, w.x, 1e-3f);
        EXPECT_NEAR(marker->position().y, w.y, 1e-3f);
        EXPECT_EQ(marker->position().z, 0.0f);
    }
    finger->up();  // over no slot: the marker goes, the drag stays pending
    ASSERT_FALSE(marker->activeSelf());
    EXPECT_EQ(d->movObjectIndex, 3);

    // Hidden, it stays where it is while the finger moves elsewhere.
    marker->setPosition(engine::Vec3{50, 50, 0});
    finger->down(emptySky(6, 3));
    finger->moveTo(emptySky(-5, 4));
    finger->up();
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(marker->position().x, 50.0f);
    EXPECT_EQ(marker->position().y, 50.0f);
}

// ---- A drag from the chest panel with the chest gone out of reach ----

TEST_F(InventoryRules, DragFromAChestSlotWithNoChestInReachChangesNothing) {
    auto& box = h->scene().instantiate(*d->blocks[1], {30, 30, 0}, d->blocksFolder);
    box.setActive(true);
    h->frames(1);
    auto* c = box.getComponent<game::chest>();
    ASSERT_NE(c, nullptr);
    c->itemName[2] = "gold";
    c->itemValue[2] = 3;
    c->itemIndex[2] = 31;
    s->chestCol = &box;
    finger->down(centreOf("inventoryButton"));
    finger->up();
    h->frames(1);
    ASSERT_TRUE(d->longInventory->activeSelf());
    ASSERT_NE(h->find("chestPanel"), nullptr) << "the chest in reach is shown";

    const auto names = s->inventory.itemName;
    const auto values = s->inventory.itemValue;
    const auto indexes = s->inventory.itemIndex;
    engine::SpriteId icon = h->find("invSlot5")->child(0)->getComponent<engine::Image>()->sprite;

    finger->down(centreOf("chestSlot2"));
    ASSERT_EQ(d->movObjectIndex, 2) << "the press on the chest slot starts the drag";
    engine::Vec2 target = centreOf("invSlot5");
    s->chestCol = nullptr;  // the player moves away from the chest mid-drag
    finger->moveTo(target);
    finger->up();

    EXPECT_EQ(s->inventory.itemName, names);
    EXPECT_EQ(s->inventory.itemValue, values);
    EXPECT_EQ(s->inventory.itemIndex, indexes);
    EXPECT_EQ(h->find("invSlot5")->child(0)->getComponent<engine::Image>()->sprite, icon);
    EXPECT_EQ(c->itemName[2], "gold");
    EXPECT_EQ(c->itemValue[2], 3);
    EXPECT_EQ(c->itemIndex[2], 31);
    EXPECT_EQ(d->movObjectIndex, 2) << "nothing was moved, so the drag is still pending";
}

// ---- Ad chances of the inventory toggle ----

TEST_F(InventoryRules, OpeningTheInventoryIsAnAdChanceBeforeTheBanner) {
    open("android");
    h->ads().forceLoaded(true);
    d->adReady = true;
    std::size_t mark = h->ads().calls().size();
    ASSERT_TRUE(h->tap("inventoryButton"));
    ASSERT_TRUE(d->longInventory->activeSelf());
    EXPECT_EQ(shows(), 1);
    EXPECT_FALSE(d->adReady);
    EXPECT_LT(callAt("showInterstitial", mark), callAt("showBanner", mark));
    EXPECT_LT(callAt("showBanner", mark), h->ads().calls().size());
}

TEST_F(InventoryRules, ClosingTheInventoryIsAnAdChanceAfterTheBannerGoes) {
    open("android");
    h->ads().forceLoaded(true);
    ASSERT_TRUE(h->tap("inventoryButton"));  // no ad ready yet
    ASSERT_TRUE(d->longInventory->activeSelf());
    ASSERT_EQ(shows(), 0);
    d->adReady = true;  // becomes ready while the inventory is open
    std::size_t mark = h->ads().calls().size();
    ASSERT_TRUE(h->tap("inventoryButton"));
    ASSERT_FALSE(d->longInventory->activeSelf());
    EXPECT_EQ(shows(), 1);
    EXPECT_FALSE(d->adReady);
    EXPECT_LT(callAt("hideBanner", mark), callAt("showInterstitial", mark));
    EXPECT_LT(callAt("showInterstitial", mark), h->ads().calls().size());
}

TEST_F(InventoryRules, ToggleWithoutALoadedAdKeepsItPending) {
    open("android");
    h->ads().forceLoaded(false);
    d->adReady = true;
    ASSERT_TRUE(h->tap("inventoryButton"));
    ASSERT_TRUE(h->tap("inventoryButton"));
    EXPECT_EQ(shows(), 0);
    EXPECT_TRUE(d->adReady) << "shown at the first chance once loaded";
}

// ---- A placed chest starts empty ----

TEST(ChestPlacingRules, PlacedChestIsEmptiedWhateverItsTemplateHolds) {
    // Cases where the chest's own start leaves its contents alone: a chest was already stocked
    // this game, or a saved game is present.
    struct Case {
        const char* label;
        bool stocked;
        const char* save;
    };
    for (Case c :
         {Case{"after the first chest", true, ""}, Case{"with a saved game", false, "x"}}) {
        SCOPED_TRACE(c.label);
        touch_support::TouchWorld w;
        if (*c.save) w.h.settings().setString("save1", c.save);
        w.d->createdChestStuff = c.stocked;
        auto* inTemplate = w.d->blocks[1]->getComponent<game::chest>();
        ASSERT_NE(inTemplate, nullptr);
        inTemplate->itemName[0] = "gold";
        inTemplate->itemValue[0] = 5;
        inTemplate->itemIndex[0] = 31;
        inTemplate->itemName[13] = "wood";
        inTemplate->itemValue[13] = 2;
        inTemplate->itemIndex[13] = 3;

        w.select(1);  // chest
        const float x = touch_support::at(touch_support::TouchWorld::kColumn + 1);
        const float y = touch_support::at(touch_support::TouchWorld::kRow);
        w.touch(x, y);
        engine::GameObject* placed = w.inCell("chest(Clone)", x, y);
        ASSERT_NE(placed, nullptr);
        auto* box = placed->getComponent<game::chest>();
        ASSERT_NE(box, nullptr);
        for (std::size_t i = 0; i < 14; ++i) {
            EXPECT_TRUE(box->itemName[i].empty()) << i;
            EXPECT_EQ(box->itemValue[i], 0) << i;
            EXPECT_EQ(box->itemIndex[i], 0) << i;
        }
    }
}
