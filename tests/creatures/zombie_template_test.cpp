// The zombie as the scene keeps it and as it is seen: what it is made of, a body as tall as the
// character's with a look-ahead sensor clear of its feet, the shamble, the flash of a blow and
// the puff it leaves when it falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "base/layers.hpp"
#include "creatures/zombie_fixture.hpp"
#include "engine/engine.hpp"
#include "support/body_extent.hpp"

using zombie_testing::kHalfHeight;
using zombie_testing::kInstanceName;
using zombie_testing::kSurfaceTop;
using zombie_testing::ZombieScene;
using testing_support::Extent;
using testing_support::extentOf;

using ZombieTemplate = ZombieScene;

// Pins down what every zombie is copied from. The template is inactive and the scene's find does
// not return it, so any zombie seen in the world is a copy that spawn has made live.
TEST_F(ZombieTemplate, HoldsEverythingItNeedsAndStaysOutOfTheWorld) {
    EXPECT_EQ(tmpl->name, "zombie1");
    EXPECT_TRUE(tmpl->isTemplate());
    EXPECT_FALSE(tmpl->activeSelf());
    EXPECT_EQ(h.scene().find("zombie1"), nullptr);

    auto* sr = tmpl->getComponent<engine::SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sortingOrder, 20) << "with the character";
    EXPECT_EQ(sr->sprite, h.engine().sprite("zombie:idle"));

    auto* rb = tmpl->getComponent<engine::RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType, engine::BodyType::Dynamic);
    EXPECT_TRUE(rb->fixedRotation);
    EXPECT_FLOAT_EQ(rb->gravityScale, 2.5f);
    EXPECT_FLOAT_EQ(rb->mass, 1.0f);

    // The order of the colliders is a rule: index 0 is the solid body and index 1 the sensor,
    // which other cases fetch as collider(z, 1). Further shapes go after these and must be solid,
    // with the same filter and friction as the first, or parts of one body would collide
    // differently.
    auto colliders = tmpl->getComponents<engine::Collider>();
    ASSERT_GE(colliders.size(), 2u);
    const engine::Collider& first = *colliders[0];
    EXPECT_FALSE(first.isTrigger());
    EXPECT_EQ(first.def().categoryBits, game::layers::kCreature);
    EXPECT_EQ(first.def().maskBits,
              game::layers::kWorld | game::layers::kPlayer | game::layers::kCreature);
    // Box2D by default mixes two frictions as the square root of their product, so zero here means
    // no friction against any surface. A zombie that keeps walking into a wall can then still rise
    // and fall along it.
    EXPECT_FLOAT_EQ(first.def().friction, 0.0f);
    EXPECT_TRUE(colliders[1]->isTrigger()) << "the look-ahead sensor";
    for (std::size_t i = 2; i < colliders.size(); ++i) {
        EXPECT_FALSE(colliders[i]->isTrigger()) << i;
        EXPECT_EQ(colliders[i]->def().categoryBits, first.def().categoryBits) << i;
        EXPECT_EQ(colliders[i]->def().maskBits, first.def().maskBits) << i;
        EXPECT_FLOAT_EQ(colliders[i]->def().friction, 0.0f) << i;
    }

    EXPECT_EQ(tmpl->getComponents<engine::AudioSource>().size(), 1u);
    EXPECT_NE(tmpl->getComponent<game::zombie>(), nullptr);
    EXPECT_NE(tmpl->getComponent<game::zombieLook>(), nullptr);
    auto* anim = tmpl->getComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->controller, nullptr);
    EXPECT_NE(anim->controller->state("idle"), nullptr);
    EXPECT_NE(anim->controller->state("walk"), nullptr);

    engine::GameObject& z = spawnHanging({-4, 14, 0});
    EXPECT_EQ(z.name, kInstanceName);
    h.frames(1);
    EXPECT_TRUE(z.live());
    EXPECT_FALSE(tmpl->activeSelf()) << "copies leave the template as it was";
}

TEST_F(ZombieTemplate, StandsAsTallAsTheCharacterAndNoWiderThanItsFigure) {
    // The character is 17.6 away across, well beyond the chase range of 8, so the zombie stands
    // still while it is measured. The second that follows lets it drop the 0.02 gap it is spawned
    // with and settle.
    holdPlayer({8, 14, 0});
    engine::GameObject& z = spawnOnGround(-9.6f);
    h.seconds(1.0);
    const auto* sr = z.getComponent<engine::SpriteRenderer>();
    const engine::SpriteRegion* frame = h.engine().atlas().region(sr->sprite);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->w, 16);
    ASSERT_EQ(frame->h, 32);
    const float ppu = frame->pixelsPerUnit > 0 ? frame->pixelsPerUnit : engine::kPixelsPerUnit;
    // The sign of the horizontal scale carries the facing, so only its size counts for the width.
    // The vertical scale is not flipped and is used as it is.
    const float spriteW = 16.0f / ppu * std::abs(z.localScale().x);
    const float spriteH = 32.0f / ppu * z.localScale().y;

    Extent character = extentOf(*playerBody, false);
    Extent e = extentOf(body(z), false);
    EXPECT_NEAR(e.height(), 2.816f, 0.03f);
    EXPECT_NEAR(e.height(), character.height(), 0.05f) << "as tall as the character";
    EXPECT_NEAR(e.height(), spriteH, 0.03f) << "the body fills the picture's height";
    EXPECT_LT(e.width(), spriteW * 0.7f) << "no wider than the figure";
    EXPECT_NEAR(e.bottom, kSurfaceTop, 0.02f) << "feet on the surface";
    EXPECT_NEAR(z.position().y, kSurfaceTop + kHalfHeight, 0.02f);
}

TEST_F(ZombieTemplate, TheSensorIsWiderThanTheBodyAndClearOfTheFeetFacingEitherWay) {
    // Chasing a character to one side, then the other: the scale flips, the shapes stay.
    struct Case {
        const char* label;
        float playerX;
        float zombieX;  // 7.5 from the character
        int dir;
    };
    // Both zombies start 7.5 from their character, inside the chase range of 8. The standing one
    // below hangs at -8, exactly 8 from both 0 and -16, and the chase needs less than 8, so one
    // spot serves both cases.
    const Case cases[] = {{"facing right", 0.0f, -7.5f, 1}, {"facing left", -16.0f, -8.5f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        holdPlayer({c.playerX, 12.0f, 0});
        engine::GameObject& still = spawnHanging({-8.0f, 12.0f, 0});  // 8 away: it stands
        h.frames(2);
        EXPECT_FALSE(collider(still, 1).enabled()) << "off while it stands";
        // Taken out before the next one is made: creatures collide with each other, and the two
        // would hang only half a unit apart and could push one another.
        h.scene().destroy(still);
        engine::GameObject& z = spawnHanging({c.zombieX, 12.0f, 0});
        h.frames(2);
        ASSERT_EQ(brain(z).dir, c.dir);
        ASSERT_TRUE(collider(z, 1).enabled());
        // Read after the two frames, since the zombie is already walking and the shapes have moved
        // with it.
        const float x = z.position().x;
        Extent solid = extentOf(body(z), false);
        Extent sensor = extentOf(body(z), true);
        // Solid and sensor are both centred on the position, so turning round by flipping the
        // scale shifts neither of them.
        EXPECT_NEAR((solid.left + solid.right) / 2, x, 1e-3f);
        EXPECT_NEAR((sensor.left + sensor.right) / 2, x, 1e-3f);
        EXPECT_LT(sensor.left, solid.left - 0.1f) << "sticks out behind";
        EXPECT_GT(sensor.right, solid.right + 0.1f) << "sticks out ahead";
        // The sensor's lower edge has a window of 0.2 to 1.0 above the feet. Lower, and the ground
        // itself could count as a block in the way; higher, and it would begin to miss a block 1.6
        // high standing on the same ground.
        EXPECT_GT(sensor.bottom, solid.bottom + 0.2f) << "well clear of the feet";
        EXPECT_LT(sensor.bottom, solid.bottom + 1.0f) << "low enough for a one-block step";
        EXPECT_LT(sensor.top, solid.top) << "a block on its head is no step";
        h.scene().destroy(z);
        h.frames(1);
    }
}

// ---- How it looks ----

using ZombieLooks = ZombieScene;

TEST_F(ZombieLooks, ShamblesWhileItWalksAndFacesTheWayItGoes) {
    const engine::SpriteId idle = h.engine().sprite("zombie:idle");
    const engine::SpriteId walk0 = h.engine().sprite("zombie:walk0");
    const engine::SpriteId walk1 = h.engine().sprite("zombie:walk1");
    ASSERT_NE(walk0, engine::kNoSprite);
    ASSERT_NE(walk1, engine::kNoSprite);
    struct Case {
        const char* label;
        engine::Vec3 playerAt;
        bool walks;
    };
    // From (-7, 12) the first two characters are 7 away, to either side, and the third about 18.8,
    // so two cases walk and one stands.
    const Case cases[] = {{"walking right", {0, 12, 0}, true},
                          {"walking left", {-14, 12, 0}, true},
                          {"standing", {10, 20, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        holdPlayer(c.playerAt);
        engine::GameObject& z = spawnHanging({-7.0f, 12.0f, 0});
        auto* sr = z.getComponent<engine::SpriteRenderer>();
        h.frames(2);
        std::vector<engine::SpriteId> shown;
        // With the two frames before, this stays under the shortest wait of 1 s, so no second look
        // can change what the zombie does midway. A sprite is noted only when it differs from the
        // last one, so the list holds changes, not frames.
        for (int i = 0; i < 36; ++i) {  // 0.6 s
            h.frames(1);
            if (shown.empty() || shown.back() != sr->sprite) shown.push_back(sr->sprite);
        }
        if (c.walks) {
            std::set<engine::SpriteId> frames(shown.begin(), shown.end());
            EXPECT_EQ(frames, (std::set<engine::SpriteId>{idle, walk0, walk1}));
            // Only three sprites are allowed, so four entries prove that at least one came back.
            EXPECT_GE(shown.size(), 4u) << "a cycle of steps";
            // The art faces right: drawn mirrored exactly when it goes left.
            bool mirrored = (z.localScale().x < 0) != sr->flipX;
            // A negative scale and flipX each mirror the picture, and together they cancel out.
            // The chase sets the scale to -dir times the size, so going right it is negative and
            // flipX must undo it; going left, flipX alone does the mirroring.
            EXPECT_EQ(mirrored, brain(z).dir < 0);
        } else {
            EXPECT_EQ(shown, std::vector<engine::SpriteId>{idle});
        }
        h.scene().destroy(z);
        h.frames(1);
    }
}

TEST_F(ZombieLooks, ABlowFlashesItRedForAMoment) {
    holdPlayer({8, 14, 0});
    engine::GameObject& z = spawnOnGround(-9.6f);
    h.frames(5);
    auto* sr = z.getComponent<engine::SpriteRenderer>();
    const engine::Color rest = sr->color;
    // Hit from its own position there is no direction and so no push, and 10 of 100 health does
    // not fell it: only the colour is at stake.
    brain(z).minusHealthWithBounce(10, z.position());
    h.frames(1);
    EXPECT_GT(sr->color.r, 0.9f);
    EXPECT_LT(sr->color.g, 0.6f) << "red";
    EXPECT_LT(sr->color.b, 0.6f);
    // The checks fall at about 0.02, 0.1 and 0.3 s after the blow, so the flash must last past the
    // second and be over by the third. The last one compares exactly: the old colour has to be put
    // back, not just approached.
    h.seconds(0.08);
    EXPECT_LT(sr->color.g, 0.6f) << "still red";
    h.seconds(0.2);
    EXPECT_EQ(sr->color, rest) << "back as it was";
}

TEST_F(ZombieLooks, FallingLeavesAPuffThatGrowsFadesAndGoes) {
    holdPlayer({8, 14, 0});
    engine::GameObject& z = spawnOnGround(-9.6f);
    h.frames(5);
    // Copied before the blow, which takes all 100 health and marks the zombie destroyed at once; z
    // is not used again after the next frame.
    const engine::Vec3 at = z.position();
    brain(z).minusHealthWithBounce(100, {at.x + 1, at.y, 0});
    ASSERT_TRUE(z.destroyed());
    h.frames(1);
    engine::GameObject* puff = h.scene().find("zombiePuff");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->parent(), nullptr) << "its own object, not one of the zombie's children";
    EXPECT_NEAR(puff->position().x, at.x, 1e-3f);
    EXPECT_NEAR(puff->position().y, at.y, 1e-3f);
    ASSERT_GE(puff->childCount(), 3);
    struct Look {
        float size, alpha;
    };
    auto looks = [&] {
        std::vector<Look> out;
        for (auto* bit : puff->children()) {
            auto* bsr = bit->getComponent<engine::SpriteRenderer>();
            EXPECT_NE(bsr, nullptr);
            // An ASSERT cannot stand in a lambda that returns a value, because it leaves with a
            // bare return. The bit is skipped instead, and the size check further down keeps the
            // pairwise loop within both lists.
            if (!bsr) continue;
            EXPECT_NE(bsr->sprite, engine::kNoSprite);
            EXPECT_GE(bsr->sortingOrder, 20) << "over the zombies";
            out.push_back({bit->localScale().x, bsr->color.a});
        }
        return out;
    };
    std::vector<Look> early = looks();
    // The second reading goes through the same puff pointer, so the puff has to outlive this
    // point, about 0.32 s after the fall. By about 0.62 s it must be gone.
    h.seconds(0.3);
    std::vector<Look> later = looks();
    ASSERT_EQ(early.size(), later.size());
    for (std::size_t i = 0; i < early.size(); ++i) {
        EXPECT_GT(later[i].size, early[i].size) << "bit " << i << " grows";
        EXPECT_LT(later[i].alpha, early[i].alpha) << "bit " << i << " fades";
        EXPECT_GT(early[i].alpha, 0.5f) << "bit " << i << " is seen at first";
    }
    h.seconds(0.3);
    EXPECT_EQ(h.scene().find("zombiePuff"), nullptr) << "gone after half a second";
}

TEST_F(ZombieLooks, ItsDumpNamesEveryRuleField) {
    // The character is left where the scene starts it, 4 to the right, so the zombie is chasing:
    // that is why go is true and dir is 1.
    engine::GameObject& z = spawnOnGround(-4.0f);
    h.frames(2);
    nlohmann::json out = nlohmann::json::object();
    engine::Fields f(out);
    brain(z).fields(f);
    // Indexing a JSON object by a key it lacks adds a null, which equals none of these values, so
    // a field left out of the dump fails its line too.
    EXPECT_EQ(out["go"], true);
    EXPECT_EQ(out["dir"], 1);
    EXPECT_EQ(out["player"], player->name);
    EXPECT_EQ(out["canJump"], true);
    EXPECT_EQ(out["health"], 100.0);
    EXPECT_EQ(out["udaren"], false);
    EXPECT_EQ(out["rb"], true);
    EXPECT_EQ(out["anim"], true);
    EXPECT_EQ(out["aSource"], true);
}
