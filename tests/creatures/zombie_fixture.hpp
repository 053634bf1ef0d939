#pragma once
// The game scene with zombies made from the zombie template, and a character that can be held
// still wherever a case wants it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "creatures/zombie.hpp"
#include "creatures/zombie_look.hpp"
#include "creatures/zombie_template.hpp"
#include "engine/animator.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"
#include "support/pin.hpp"

namespace zombie_testing {

// The terrain's surface row has its top at y = 4.0; the flat stretch around the start runs from
// x = -12.8 to 12.8 (a snow patch lies west of it, a dirt mound east).
inline constexpr float kSurfaceTop = 4.0f;
// A zombie as tall as the character (2.816): its centre stands this far above what it is on.
inline constexpr float kHalfHeight = 1.408f;
inline constexpr float kCell = 1.6f;
inline constexpr std::string_view kInstanceName = "zombie1(Clone)";

using Pin = testing_support::Pin;

class ZombieScene : public ::testing::Test {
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
        art = game::zombieArt(h.engine().atlas());
        tmpl = &game::makeZombieTemplate(h.scene(), art);
        // Only the zombies a case makes: any the scene has of its own are taken out first.
        std::vector<engine::GameObject*> own;
        for (auto* o : h.scene().worldObjects())
            if (o->live() && o->getComponent<game::zombie>()) own.push_back(o);
        for (auto* o : own) h.scene().destroy(*o);
        h.frames(1);
    }

    // A copy of the template at `at`, made live; prepare sees it before it is.
    engine::GameObject& spawn(engine::Vec3 at,
                              const std::function<void(engine::GameObject&)>& prepare = {}) {
        engine::GameObject& z = h.scene().instantiate(*tmpl, at);
        if (prepare) prepare(z);
        z.setActive(true);
        return z;
    }
    // One that hangs where it is put: no gravity, so nothing but the rules moves it.
    engine::GameObject& spawnHanging(engine::Vec3 at) {
        return spawn(at, [](engine::GameObject& z) {
            z.getComponent<engine::RigidBody>()->gravityScale = 0.0f;
        });
    }
    // One standing on the surface at x.
    engine::GameObject& spawnOnGround(float x) {
        return spawn({x, kSurfaceTop + kHalfHeight + 0.02f, 0});
    }

    // Nothing solid stands on the surface between x0 and x1 (up to three cells high): the case
    // there walks on bare ground.
    void expectBareGround(float x0, float x1) {
        for (const auto& hit : h.scene().physics().overlapAreaAll({x0, kSurfaceTop + 0.05f},
                                                                  {x1, kSurfaceTop + 3 * kCell}))
            if (hit.collider && !hit.collider->isTrigger() && hit.object != player)
                ADD_FAILURE() << hit.object->name << " stands in the way at x = "
                              << hit.object->position().x;
    }

    // The character held at p: no gravity and no speed, so it stays there.
    void holdPlayer(engine::Vec3 p) {
        playerBody->setGravityScale(0.0f);
        playerBody->setVelocity({0, 0});
        player->setPosition(p);
    }
    // The character kept at an offset from a zombie, frame after frame.
    Pin& pinPlayerTo(engine::GameObject& z, engine::Vec2 offset) {
        auto& pin = h.scene().create("pin").addComponent<Pin>();
        pin.anchor = &z;
        pin.pinned = player;
        pin.offset = offset;
        return pin;
    }

    static game::zombie& brain(engine::GameObject& z) { return *z.getComponent<game::zombie>(); }
    static engine::RigidBody& body(engine::GameObject& z) {
        return *z.getComponent<engine::RigidBody>();
    }
    static engine::Collider& collider(engine::GameObject& z, std::size_t i) {
        return *z.getComponents<engine::Collider>().at(i);
    }
    static const std::string& animState(engine::GameObject& z) {
        return z.getComponent<engine::Animator>()->currentState();
    }

    // Everything zombies played since the run began.
    std::vector<engine::SoundRecord> zombieSounds() {
        std::vector<engine::SoundRecord> out;
        for (const auto& r : h.engine().audio.played)
            if (r.source == kInstanceName) out.push_back(r);
        return out;
    }

    testing_support::GameHarness h{3};
    game::display* d = nullptr;
    engine::GameObject* player = nullptr;
    engine::RigidBody* playerBody = nullptr;
    game::ZombieArt art;
    engine::GameObject* tmpl = nullptr;
};

}  // namespace zombie_testing
