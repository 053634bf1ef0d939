#pragma once
// Builds the blueprint of a running game scene as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/catalogue.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"
#include "world/blueprints.hpp"
#include "world/spawner_block.hpp"

namespace testing_support {

constexpr float kCell = 1.6f;
constexpr float kReach = 3.6f;  // a little inside the 4-unit placing reach

// Builds the game scene's blueprint through the real input path: the stick's axes to fly,
// slot taps to choose, world touches to place. Start it after the countdown.
class HouseBuilder {
  public:
    explicit HouseBuilder(GameHarness& harness) : h(harness) {
        d = game::display::of(h.scene());
        player = d->player;
        s = player->getComponent<game::stick>();
    }

    const std::vector<game::BlueprintCell>& cells() {
        auto* spawner = h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
        return game::blueprints()[static_cast<std::size_t>(spawner->houseNumber - 1)].cells;
    }

    // Steers with the on-screen stick's axes until the player is near the spot. Between two
    // directions the stick rests in the centre for two frames, as a thumb would: the release
    // frame clears the flags, the next one stops the old speed.
    // steer, when given, takes the axes instead of the on-screen stick (a gamepad's left stick).
    void flyTo(float x, float y, const std::function<void(engine::Vec2)>& steer = {}) {
        const auto push = [&](engine::Vec2 axes) {
            if (steer)
                steer(axes);
            else
                h.engine().input.scriptedAxes = axes;
        };
        engine::Vec2 held{};
        int rest = 0;
        for (int i = 0; i < 900; ++i) {
            engine::Vec3 p = player->position();
            float dx = x - p.x, dy = y - p.y;
            engine::Vec2 want{};
            if (std::abs(dx) > 0.35f)
                want = {dx > 0 ? 1.0f : -1.0f, 0};
            else if (std::abs(dy) > 0.35f && !(dy < 0 && s->colGround))
                want = {0, dy > 0 ? 1.0f : -1.0f};
            engine::Vec2 axes{};
            if (rest > 0) {
                --rest;
            } else if (!(want == held) && !(held == engine::Vec2{})) {
                rest = 1;
                held = {};
            } else {
                axes = held = want;
            }
            push(axes);
            h.frames(1);
            if (want == engine::Vec2{} && held == engine::Vec2{} && rest == 0) break;
        }
        push(engine::Vec2{});
        h.frames(2);
    }

    void select(int kind) {
        int slot = -1;
        for (int i = 0; i < 40 && slot < 0; ++i)
            if (s->inventory.itemIndex[static_cast<std::size_t>(i)] == kind) slot = i;
        ASSERT_GE(slot, 0) << kind;
        if (d->globalItemSelected == slot) return;
        bool inBar = slot < 10;
        if (!inBar) {
            ASSERT_TRUE(h.tap("inventoryButton"));
        }
        ASSERT_TRUE(h.tap("invSlot" + std::to_string(slot)));
        if (!inBar) {
            ASSERT_TRUE(h.tap("inventoryButton"));
        }
        ASSERT_EQ(d->globalItemSelected, slot);
    }

    bool filled(const game::BlueprintCell& c) {
        std::string want =
            std::string(game::kMaterials[static_cast<std::size_t>(c.kind)].name) + "(Clone)";
        for (const auto& hit :
             h.scene().physics().overlapPointAll({c.column * kCell, c.row * kCell}))
            if (hit.object->name == want) return true;
        return false;
    }

    void build(const game::BlueprintCell& c) {
        float cx = static_cast<float>(c.column) * kCell, cy = static_cast<float>(c.row) * kCell;
        engine::Vec3 p = player->position();
        float dist = std::hypot(p.x - cx, p.y - cy);
        bool overlapping = std::abs(p.x - cx) < 1.3f && std::abs(p.y - cy) < 2.3f;
        if (dist >= kReach || overlapping) flyTo(cx + 2.6f, std::max(cy, 5.6f));
        select(c.kind);
        // A grass tuft in the cell goes with the first tap.
        for (int tries = 0; tries < 2 && !filled(c); ++tries) {
            h.touchWorld(cx, cy);
        }
    }

    GameHarness& h;
    game::display* d;
    engine::GameObject* player;
    game::stick* s;
};

}  // namespace testing_support
