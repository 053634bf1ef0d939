#pragma once
// The game scene set up for touching the world: a player frozen in the air, the camera on it,
// the selected slot chosen by the test, and helpers to put blocks into cells and count objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/catalogue.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"

namespace touch_support {

inline constexpr float kCell = 1.6f;

inline float at(int cell) {
    return static_cast<float>(cell) * kCell;
}

inline std::string cloneOf(int kind) {
    return std::string(game::kMaterials[kind].name) + "(Clone)";
}
inline std::string itemOf(int kind) {
    return std::string(game::kMaterials[kind].name) + "Item(Clone)";
}

class TouchWorld {
  public:
    // High above the terrain, right of the blueprint's columns: nothing stands there.
    static constexpr int kColumn = -12;
    static constexpr int kRow = 9;

    // Without terrain the frames are much cheaper, for tests that wait a long game time.
    explicit TouchWorld(unsigned seed = 1, bool terrain = true) : h(seed) {
        if (!terrain) h.settings().setInt("loadGame", 1);
        h.load("Staza1");
        h.frames(3);  // the player's own start has filled its slots by now
        d = game::display::of(h.scene());
        s = d->player->getComponent<game::stick>();
        s->live = true;
        if (auto* rb = d->player->getComponent<engine::RigidBody>()) rb->setGravityScale(0);
        putPlayer(at(kColumn), at(kRow));
    }

    // The player hangs still at (x, y) and the camera looks at it.
    void putPlayer(float x, float y) {
        d->player->setPosition(engine::Vec3{x, y, 0});
        if (auto* rb = d->player->getComponent<engine::RigidBody>()) rb->setVelocity({0, 0});
        engine::GameObject* cam = h.scene().mainCamera();
        cam->setPosition(engine::Vec3{x, y, cam->position().z});
    }

    // Slot 0 holds count units of kind k and is the selected slot.
    void select(int k, int count = 1, int slot = 0) {
        auto i = static_cast<std::size_t>(slot);
        s->inventory.itemName[i] = k < game::kListSize ? std::string(game::kMaterials[k].name) : "";
        s->inventory.itemIndex[i] = k;
        s->inventory.itemValue[i] = count;
        d->globalItemSelected = slot;
    }

    // A block standing in a cell as the world generator would put it (colliders as the template).
    engine::GameObject& put(int k, float x, float y, const std::string& rename = "") {
        auto& b = h.scene().instantiate(*d->blocks[static_cast<std::size_t>(k)], {x, y, 0},
                                        d->blocksFolder);
        if (!rename.empty()) b.name = rename;
        b.setActive(true);
        return b;
    }

    // A few frames, so that physics has run at least one step since the last touch.
    void settle() { h.frames(3); }

    // Dropped items in the world.
    int drops() {
        int n = 0;
        for (auto* o : h.scene().worldObjects())
            if (o->live() && o->name.ends_with("Item(Clone)")) ++n;
        return n;
    }

    void touch(float x, float y) {
        putPlayer(d->player->position().x, d->player->position().y);
        h.touchWorld(x, y);
    }

    // Live world objects with this name, leaving out the blueprint's shadow blocks.
    std::vector<engine::GameObject*> named(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (auto* o : h.scene().worldObjects())
            if (o->live() && o->name == name && o->parent() != d->blockSenkaFolder)
                out.push_back(o);
        return out;
    }
    int count(const std::string& name) { return static_cast<int>(named(name).size()); }

    // The live object with this name whose centre lies in the cell at (x, y), if any.
    engine::GameObject* inCell(const std::string& name, float x, float y) {
        for (auto* o : named(name)) {
            auto p = o->position();
            if (std::abs(p.x - x) < 0.01f && std::abs(p.y - y) < 0.01f) return o;
        }
        return nullptr;
    }

    std::size_t soundMark() { return h.engine().audio.played.size(); }
    // Clip indexes of the game's sounds (its numbered list) played since mark; the interface's
    // own clicks and beeps are not among them.
    std::vector<int> soundsSince(std::size_t mark) {
        std::vector<int> out;
        const auto& played = h.engine().audio.played;
        for (std::size_t i = mark; i < played.size(); ++i)
            if (played[i].clipIndex >= 0) out.push_back(played[i].clipIndex);
        return out;
    }

    bool bannerShown() const { return d->blockError && d->blockError->activeSelf(); }
    void hideBanner() {
        if (d->blockError) d->blockError->setActive(false);
    }

    testing_support::GameHarness h;
    game::display* d = nullptr;
    game::stick* s = nullptr;
};

}  // namespace touch_support
