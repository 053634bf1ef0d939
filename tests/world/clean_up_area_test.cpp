// The clean-up area removes whatever runs into it, except the player's character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/layers.hpp"
#include "base/world_block.hpp"
#include "control/touch_world.hpp"
#include "engine/physics.hpp"
#include "world/delete_area.hpp"

using touch_support::at;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

// The area of a test: a box in open air, high above the world.
constexpr float kAreaX = 32.0f, kAreaY = 20.0f;
constexpr engine::Vec2 kAreaSize{16.0f, 4.0f};

engine::GameObject& makeArea(TouchWorld& w, bool trigger) {
    auto& area = w.h.scene().create("cleanUpArea");
    area.setPosition(kAreaX, kAreaY);
    area.addComponent<engine::BoxCollider>(
        kAreaSize, engine::ColliderDef{.isTrigger = trigger, .categoryBits = game::layers::kWorld});
    area.addComponent<game::deleteArea>();
    return area;
}

// A moving object with one solid box: an animal, a loose block, whatever the case needs.
engine::GameObject& mover(TouchWorld& w, const std::string& name, engine::Vec2 at,
                          std::uint16_t category) {
    auto& o = w.h.scene().create(name);
    o.setPosition(at.x, at.y);
    o.addComponent<engine::RigidBody>();
    o.addComponent<engine::BoxCollider>(engine::Vec2{0.8f, 0.8f},
                                        engine::ColliderDef{.categoryBits = category});
    return o;
}

}  // namespace

TEST(CleanUpArea, RemovesEverythingThatRunsIntoItButTheCharacter) {
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "walk-through area" : "solid area");
        TouchWorld w(3, false);
        auto& area = makeArea(w, trigger);
        // The character hangs inside the area's left end (over its top when the area is solid),
        // with a part of it on a child object.
        float playerY = trigger ? kAreaY : kAreaY + kAreaSize.y / 2 + 1.3f;
        w.putPlayer(kAreaX - 6.0f, playerY);
        auto& hat = w.h.scene().create("hat", w.d->player);
        hat.setLocalPosition({0, -1.2f, 0});
        hat.addComponent<engine::BoxCollider>(
            engine::Vec2{0.6f, 0.6f},
            engine::ColliderDef{.isTrigger = true, .categoryBits = game::layers::kPlayer});

        std::vector<std::pair<std::string, engine::ObjectRef>> falling;
        // A dropped item falls in from above.
        falling.emplace_back("item", &w.h.scene().instantiate(*w.d->items[kind::wood],
                                                              {kAreaX - 2.0f, kAreaY + 5.0f, 0}));
        falling.back().second->setActive(true);
        // A zombie of the scene, moved over the area.
        engine::GameObject* zombie = w.h.scene().find("zombie1(Clone)");
        ASSERT_NE(zombie, nullptr);
        zombie->setPosition(engine::Vec3{kAreaX, kAreaY + 4.0f, 0});
        falling.emplace_back("zombie", zombie);
        // An animal and a loose block.
        falling.emplace_back("animal", &mover(w, "chicken(Clone)", {kAreaX + 2.0f, kAreaY + 4.0f},
                                              game::layers::kCreature));
        auto& block = game::placeWorldBlock(
            w.h.scene(), *w.d->blocks[kind::stone], {kAreaX + 4.0f, kAreaY + 5.0f},
            w.d->blocksFolder, [](engine::GameObject& b) { b.addComponent<engine::RigidBody>(); });
        falling.emplace_back("block", &block);
        // A moving object whose only collider is on a child: the whole of it goes.
        auto& cart = w.h.scene().create("cart");
        cart.setPosition(kAreaX + 6.0f, kAreaY + 5.0f);
        cart.addComponent<engine::RigidBody>();
        auto& wheel = w.h.scene().create("wheel", &cart);
        wheel.addComponent<engine::CircleCollider>(
            0.4f, engine::ColliderDef{.categoryBits = game::layers::kCreature});
        falling.emplace_back("cart", &cart);
        engine::ObjectRef wheelRef = &wheel;

        w.h.seconds(3);
        for (auto& [what, ref] : falling) EXPECT_FALSE(ref) << what;
        EXPECT_FALSE(wheelRef);
        // The character and its part are still there, and so is the area.
        ASSERT_TRUE(w.d->player->live());
        EXPECT_EQ(hat.parent(), w.d->player);
        EXPECT_TRUE(hat.live());
        EXPECT_TRUE(area.live());
        // Still there a while later: staying inside changes nothing.
        w.putPlayer(kAreaX - 6.0f, playerY);
        w.h.seconds(2);
        EXPECT_TRUE(w.d->player->live());
        EXPECT_TRUE(hat.live());
    }
}

TEST(CleanUpArea, SparesAnythingNamedStickAndLeavesWhatNeverTouchesIt) {
    TouchWorld w(4, false);
    makeArea(w, true);
    // Something else by the character's name is spared too: the name decides.
    engine::ObjectRef namesake =
        &mover(w, "stick", {kAreaX + 3.0f, kAreaY}, game::layers::kCreature);
    engine::ObjectRef inside =
        &mover(w, "pig(Clone)", {kAreaX - 3.0f, kAreaY}, game::layers::kCreature);
    // Beside the area, never touching it.
    engine::ObjectRef beside = &mover(w, "sheep(Clone)", {kAreaX + kAreaSize.x / 2 + 3.0f, kAreaY},
                                      game::layers::kCreature);
    beside->getComponent<engine::RigidBody>()->setGravityScale(0);
    namesake->getComponent<engine::RigidBody>()->setGravityScale(0);
    w.h.seconds(1);
    EXPECT_TRUE(namesake);
    EXPECT_FALSE(inside);
    EXPECT_TRUE(beside);
}
