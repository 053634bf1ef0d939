#pragma once
// The game scene with its farm templates made by the game's own builders: the pig on block
// template 55, the sheep on 54, the chick on 25, the egg on item 15 and a chicken template. Any
// animals and eggs the scene holds of its own are taken out first, so that a case sees only what
// it makes. The character can be held still wherever a case wants it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/layers.hpp"
#include "base/world_block.hpp"
#include "creatures/animal.hpp"
#include "creatures/animal_look.hpp"
#include "creatures/animal_template.hpp"
#include "creatures/egg.hpp"
#include "engine/animator.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"
#include "support/pin.hpp"

namespace animal_testing {

// The terrain's surface row has its top at y = 4.0; the flat stretch around the start runs from
// x = -12.8 to 12.8.
inline constexpr float kSurfaceTop = 4.0f;
inline constexpr float kCell = 1.6f;
// Block and item numbers, and sound list entries, as the game's lists hold them.
inline constexpr int kPigBlock = 55;
inline constexpr int kSheepBlock = 54;
inline constexpr int kHatchBlock = 25;
inline constexpr int kEggItem = 15;
inline constexpr int kStoneBlock = 6;
inline constexpr int kChickenCall = 10;
inline constexpr int kPigCall = 16;
inline constexpr int kSheepCall = 17;

using Pin = testing_support::Pin;

// Is it one of the family, and which?
inline bool isAnimal(const engine::GameObject& o) {
    return o.getComponent<game::pig>() || o.getComponent<game::sheep>() ||
           o.getComponent<game::chicken>();
}

class FarmScene : public ::testing::Test {
  protected:
    void SetUp() override {
        h.load("Staza1");
        h.frames(1);
        d = game::display::of(h.scene());
        ASSERT_NE(d, nullptr);
        player = d->player;
        ASSERT_NE(player, nullptr);
        playerBody = player->getComponent<engine::RigidBody>();
        ASSERT_NE(playerBody, nullptr);
        ASSERT_GT(d->blocks.size(), static_cast<std::size_t>(kPigBlock));
        ASSERT_GT(d->items.size(), static_cast<std::size_t>(kEggItem));
        const engine::SpriteAtlas& atlas = h.engine().atlas();
        pigTemplate = d->blocks[kPigBlock];
        sheepTemplate = d->blocks[kSheepBlock];
        chickTemplate = d->blocks[kHatchBlock];
        eggTemplate = d->items[kEggItem];
        game::makeAnimal(*pigTemplate, game::AnimalKind::pig,
                         game::animalArt(atlas, game::AnimalKind::pig));
        game::makeAnimal(*sheepTemplate, game::AnimalKind::sheep,
                         game::animalArt(atlas, game::AnimalKind::sheep));
        game::makeHatchling(*chickTemplate, game::hatchlingArt(atlas));
        game::makeEggItem(*eggTemplate);
        henTemplate = &h.scene().createTemplate("chicken");
        game::makeAnimal(*henTemplate, game::AnimalKind::chicken,
                         game::animalArt(atlas, game::AnimalKind::chicken));

        std::vector<engine::GameObject*> own;
        for (auto* o : h.scene().worldObjects())
            if (o->live() && (isAnimal(*o) || o->name == "eggItem(Clone)")) own.push_back(o);
        for (auto* o : own) h.scene().destroy(*o);
        h.frames(1);
        seen_ = newest();
    }

    // A copy of the template at `at`, made live; prepare sees it before it is.
    engine::GameObject& spawn(engine::GameObject& tmpl, engine::Vec3 at,
                              const std::function<void(engine::GameObject&)>& prepare = {}) {
        engine::GameObject& a = h.scene().instantiate(tmpl, at);
        if (prepare) prepare(a);
        a.setActive(true);
        return a;
    }
    // One that hangs where it is put: no gravity, so nothing but the rules moves it.
    engine::GameObject& spawnHanging(engine::GameObject& tmpl, engine::Vec3 at) {
        return spawn(tmpl, at, [](engine::GameObject& a) {
            a.getComponent<engine::RigidBody>()->gravityScale = 0.0f;
        });
    }
    // A newborn as breeding makes one: scale (6, 6) and young before it is live.
    static void makeYoung(engine::GameObject& a) {
        a.setLocalScale({6.0f, 6.0f});
        if (auto* p = a.getComponent<game::pig>()) p->small = true;
        if (auto* s = a.getComponent<game::sheep>()) s->small = true;
    }
    // Where an animal's centre stands when its feet are on the surface.
    float onGroundY(const engine::GameObject& tmpl) const {
        return kSurfaceTop - lowestOffset(tmpl);
    }
    // How far below the origin the body's lowest point lies, at the template's own scale.
    static float lowestOffset(const engine::GameObject& a) {
        float low = 0;
        engine::Vec2 s = a.localScale();
        for (auto* c : a.getComponents<engine::CircleCollider>())
            low = std::max(low, -(c->offset().y * s.y) + c->radius * std::abs(s.y));
        for (auto* c : a.getComponents<engine::BoxCollider>())
            low = std::max(low, -(c->offset().y - c->size.y / 2) * s.y);
        return low;
    }
    // The lowest point of a live animal's body, from its fixtures.
    static float bodyBottom(const engine::GameObject& a) {
        float low = 1e9f;
        for (auto* c : a.getComponents<engine::Collider>())
            if (c->fixture()) low = std::min(low, c->fixture()->GetAABB(0).lowerBound.y);
        return low;
    }
    // The width of a live animal's body, from its fixtures.
    static float bodyWidth(const engine::GameObject& a) {
        float lo = 1e9f, hi = -1e9f;
        for (auto* c : a.getComponents<engine::Collider>())
            if (c->fixture()) {
                const b2AABB box = c->fixture()->GetAABB(0);
                lo = std::min(lo, box.lowerBound.x);
                hi = std::max(hi, box.upperBound.x);
            }
        return hi - lo;
    }

    // A world block of the given kind in cell (column, row), under the blocks folder.
    engine::GameObject& block(int kind, int column, int row) {
        return game::placeWorldBlock(h.scene(), *d->blocks[static_cast<std::size_t>(kind)],
                                     {column * kCell, row * kCell}, d->blocksFolder.get());
    }
    // Stone walls two blocks high on the surface at the two columns: a pen between them.
    void pen(int leftColumn, int rightColumn) {
        for (int column : {leftColumn, rightColumn})
            for (int row : {3, 4}) block(kStoneBlock, column, row);
    }
    // A plain object with a box of its own, in the world's layer: a trigger or a solid.
    engine::GameObject& box(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                            bool trigger) {
        engine::GameObject& o = h.scene().create(name);
        o.setPosition(centre.x, centre.y);
        o.addComponent<engine::BoxCollider>(
            size, engine::ColliderDef{.isTrigger = trigger, .categoryBits = game::layers::kWorld});
        return o;
    }

    // An egg thrown as the throw button does: a copy of item 15, live, moving, set to break.
    engine::GameObject& throwEgg(engine::Vec3 at, engine::Vec2 velocity) {
        engine::GameObject& e = h.scene().instantiate(*eggTemplate, at);
        e.setActive(true);
        e.getComponent<engine::RigidBody>()->setVelocity(velocity);
        e.getComponent<game::egg>()->razbijanje = true;
        return e;
    }
    // An egg let fall as a chicken lays one.
    engine::GameObject& layEgg(engine::Vec3 at) {
        engine::GameObject& e = h.scene().instantiate(*eggTemplate, at);
        e.setActive(true);
        return e;
    }

    // The character held at p: no gravity and no speed, so it stays there.
    void holdPlayer(engine::Vec3 p) {
        playerBody->setGravityScale(0.0f);
        playerBody->setVelocity({0, 0});
        player->setPosition(p);
    }
    // Far above the world, out of every animal's hearing.
    void sendPlayerAway() { holdPlayer({0.0f, 80.0f, 0}); }
    Pin& pinPlayerTo(engine::GameObject& a, engine::Vec2 offset) {
        auto& pin = h.scene().create("pin").addComponent<Pin>();
        pin.anchor = &a;
        pin.pinned = player;
        pin.offset = offset;
        return pin;
    }

    // World objects made since the last call, in the order they were made.
    std::vector<engine::GameObject*> madeSince() {
        const auto& all = h.scene().worldObjects();
        std::vector<engine::GameObject*> out;
        for (auto it = all.rbegin(); it != all.rend() && (*it)->id() > seen_; ++it)
            out.push_back(*it);
        std::reverse(out.begin(), out.end());
        if (!out.empty()) seen_ = out.back()->id();
        return out;
    }
    std::uint64_t newest() {
        const auto& all = h.scene().worldObjects();
        return all.empty() ? 0 : all.back()->id();
    }

    // Every sound objects of this name played since the run began.
    std::vector<engine::SoundRecord> soundsFrom(std::string_view name) {
        std::vector<engine::SoundRecord> out;
        for (const auto& r : h.engine().audio.played)
            if (r.source == name) out.push_back(r);
        return out;
    }

    template <typename T>
    static T& brain(engine::GameObject& a) {
        return *a.getComponent<T>();
    }
    static engine::RigidBody& body(engine::GameObject& a) {
        return *a.getComponent<engine::RigidBody>();
    }
    static const std::string& animState(engine::GameObject& a) {
        return a.getComponent<engine::Animator>()->currentState();
    }
    static engine::SpriteRenderer* picture(engine::GameObject& a) {
        return a.getComponentInChildren<engine::SpriteRenderer>(true);
    }
    double now() { return h.engine().time.time; }
    // Longer frames for the long waits; what a case measures there is good to a frame.
    void longFrames(double seconds = 0.1) { h.engine().fixedFrameTime = seconds; }

    testing_support::GameHarness h{3};
    game::display* d = nullptr;
    engine::GameObject* player = nullptr;
    engine::RigidBody* playerBody = nullptr;
    engine::GameObject* pigTemplate = nullptr;
    engine::GameObject* sheepTemplate = nullptr;
    engine::GameObject* chickTemplate = nullptr;
    engine::GameObject* eggTemplate = nullptr;
    engine::GameObject* henTemplate = nullptr;

  private:
    std::uint64_t seen_ = 0;
};

}  // namespace animal_testing
