// The farm templates as the game scene keeps them: inactive templates whose copies are the
// animals, each with a body, an animation controller taking "stay", "run" and "walk", a voice and
// its behaviour; grown at scale 10, newborn at scale 6 and drawn that much smaller.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "creatures/animal_fixture.hpp"
#include "engine/engine.hpp"

using animal_testing::FarmScene;
using animal_testing::kCell;
using animal_testing::kSurfaceTop;

namespace {

// How wide a sprite renderer draws its picture, in world units.
float drawnWidth(const engine::GameObject& holder, const engine::SpriteRenderer& sr,
                 const engine::SpriteAtlas& atlas) {
    // The picture's width in pixels over its pixels per unit gives its width at scale 1, and the
    // holder's world scale does the rest: 20 pixels at 100 per unit under a scale of 10 come to 2
    // units. A sprite the atlas does not know counts as 0 wide.
    const engine::SpriteRegion* r = atlas.region(sr.sprite);
    if (!r) return 0;
    // A region without a positive density of its own falls back to the engine's, which also keeps
    // the division below from dividing by zero.
    float ppu = r->pixelsPerUnit > 0 ? r->pixelsPerUnit : engine::kPixelsPerUnit;
    // An animal facing the other way has a negative horizontal scale, so only the magnitude
    // counts.
    return static_cast<float>(r->w) / ppu * std::abs(holder.lossyScale().x);
}

}  // namespace

using AnimalTemplate = FarmScene;

// Checks the template itself first, then a live copy of it, since the body, voice and behaviour
// matter on the animals that are spawned.
TEST_F(AnimalTemplate, EachKindIsAnInactiveTemplateWithABodyAVoiceAndItsBehaviour) {
    struct Case {
        const char* label;
        engine::GameObject* tmpl;
        const char* instanceName;
        // Each row asks for a different component type, which is a template argument and cannot be
        // stored as data, so the row holds a small function instead. The chicken and the chick ask
        // for the same type.
        std::function<bool(engine::GameObject&)> carries;
    };
    const Case cases[] = {
        {"pig, block 55", pigTemplate, "pig(Clone)",
         [](engine::GameObject& o) { return o.getComponent<game::pig>() != nullptr; }},
        {"sheep, block 54", sheepTemplate, "sheep(Clone)",
         [](engine::GameObject& o) { return o.getComponent<game::sheep>() != nullptr; }},
        {"chicken", henTemplate, "chicken(Clone)",
         [](engine::GameObject& o) { return o.getComponent<game::chicken>() != nullptr; }},
        {"chick, block 25", chickTemplate, "chick(Clone)",
         [](engine::GameObject& o) { return o.getComponent<game::chicken>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(c.tmpl->isTemplate());
        EXPECT_FALSE(c.tmpl->activeSelf()) << "a copy starts up only once it is activated";
        engine::GameObject& a = spawnHanging(*c.tmpl, {0.0f, 20.0f, 0});
        h.frames(1);
        EXPECT_EQ(a.name, c.instanceName);
        EXPECT_TRUE(a.live());
        EXPECT_TRUE(c.carries(a));
        EXPECT_NE(a.tag, "block") << "no ground for the character, no breaking of eggs";
        auto* rb = a.getComponent<engine::RigidBody>();
        // Fatal, because the next lines read through the pointer.
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->bodyType, engine::BodyType::Dynamic);
        EXPECT_TRUE(rb->fixedRotation);
        EXPECT_NE(a.getComponent<engine::Animator>(), nullptr);
        EXPECT_NE(a.getComponent<engine::AudioSource>(), nullptr);
        auto colliders = a.getComponents<engine::Collider>();
        // Without this, a body with no colliders would pass the loop below unchecked.
        EXPECT_FALSE(colliders.empty());
        for (auto* col : colliders) {
            EXPECT_FALSE(col->isTrigger()) << "the block's walk-through box is gone";
            EXPECT_EQ(col->def().categoryBits, game::layers::kAnimal)
                << "zombies walk through animals";
        }
        ASSERT_NE(picture(a), nullptr);
        EXPECT_NE(picture(a)->sprite, engine::kNoSprite);
        h.scene().destroy(a);
        h.frames(1);
    }
    // Grown pigs and sheep are at scale 10, as growing up leaves them.
    for (engine::GameObject* t : {pigTemplate, sheepTemplate}) {
        // Read from the template, not from a copy, whose horizontal scale changes sign with the
        // way it faces.
        EXPECT_FLOAT_EQ(t->localScale().x, 10.0f) << t->name;
        EXPECT_FLOAT_EQ(t->localScale().y, 10.0f) << t->name;
    }
}

// The pig and egg templates already carry their parts, so making them again must find those and
// add none. Comparing counts before and after shows a doubled component or child that a plain null
// check would miss.
TEST_F(AnimalTemplate, MakingATemplateTwiceChangesNothing) {
    const auto before = pigTemplate->components().size();
    const auto children = pigTemplate->childCount();
    game::makeAnimal(*pigTemplate, game::AnimalKind::pig,
                     game::animalArt(h.engine().atlas(), game::AnimalKind::pig));
    game::makeEggItem(*eggTemplate);
    EXPECT_EQ(pigTemplate->components().size(), before);
    EXPECT_EQ(pigTemplate->childCount(), children);
    EXPECT_EQ(eggTemplate->getComponents<game::egg>().size(), 1u);
}

TEST_F(AnimalTemplate, TheFarmBuilderMakesEveryTemplateOnTheControllersLists) {
    // Here on lists already made into the farm: it leaves them as they are and adds a chicken.
    const auto pigParts = pigTemplate->components().size();
    const auto sheepParts = sheepTemplate->components().size();
    const auto chickParts = chickTemplate->components().size();
    // The chicken is the one template handed back; the others are reached through the controller's
    // block and item lists.
    engine::GameObject& hen = game::makeFarmTemplates(h.scene(), *d, h.engine().atlas());
    EXPECT_EQ(hen.name, "chicken");
    EXPECT_TRUE(hen.isTemplate());
    EXPECT_FALSE(hen.activeSelf());
    EXPECT_NE(hen.getComponent<game::chicken>(), nullptr);
    EXPECT_EQ(pigTemplate->components().size(), pigParts);
    EXPECT_EQ(sheepTemplate->components().size(), sheepParts);
    EXPECT_EQ(chickTemplate->components().size(), chickParts);
    // Looked up by list index rather than through the fixture's pointers, so this also shows that
    // the list entries themselves are the finished templates.
    EXPECT_NE(d->blocks[animal_testing::kPigBlock]->getComponent<game::pig>(), nullptr);
    EXPECT_NE(d->blocks[animal_testing::kSheepBlock]->getComponent<game::sheep>(), nullptr);
    EXPECT_NE(d->blocks[animal_testing::kHatchBlock]->getComponent<game::chicken>(), nullptr);
    EXPECT_EQ(d->items[animal_testing::kEggItem]->getComponents<game::egg>().size(), 1u);
}

TEST_F(AnimalTemplate, TheControllerTakesStayRunAndWalkAndShowsTheFrames) {
    const engine::SpriteAtlas& atlas = h.engine().atlas();
    struct Case {
        const char* label;
        engine::GameObject* tmpl;
        game::AnimalArt art;
    };
    const Case cases[] = {
        {"pig", pigTemplate, game::animalArt(atlas, game::AnimalKind::pig)},
        {"sheep", sheepTemplate, game::animalArt(atlas, game::AnimalKind::sheep)},
        {"chicken", henTemplate, game::animalArt(atlas, game::AnimalKind::chicken)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The three frames must exist before they serve as expected values; otherwise an animal
        // showing no sprite could match a missing one.
        ASSERT_NE(c.art.idle, engine::kNoSprite);
        ASSERT_NE(c.art.walk0, engine::kNoSprite);
        ASSERT_NE(c.art.walk1, engine::kNoSprite);
        engine::GameObject& a = spawnHanging(*c.tmpl, {0.0f, 20.0f, 0});
        h.frames(1);  // its first walk has begun; the next step is at least a second away
        auto* anim = a.getComponent<engine::Animator>();
        // Standing comes first and takes the animal out of the walk it began by itself. "run" then
        // follows "walk" with no "stay" between them, so the direct change from one to the other
        // is covered too.
        for (const char* trigger : {"stay", "walk", "run"}) {
            SCOPED_TRACE(trigger);
            anim->SetTrigger(trigger);
            h.frames(1);
            // Only "stay" leads to a state of another name, "idle"; the other two triggers are
            // named as their states are.
            const std::string expected = std::string(trigger) == "stay" ? "idle" : trigger;
            EXPECT_EQ(animState(a), expected);
            if (expected == "idle") {
                EXPECT_EQ(picture(a)->sprite, c.art.idle);
                continue;
            }
            // A walk shows both steps and the standing frame between them.
            std::set<engine::SpriteId> shown;
            for (int i = 0; i < 40; ++i) {
                shown.insert(picture(a)->sprite);
                h.frames(1);
            }
            // Comparing whole sets fails on a missing frame as well as on a foreign one, while
            // leaving the order and timing of the frames open.
            EXPECT_EQ(shown, (std::set<engine::SpriteId>{c.art.idle, c.art.walk0, c.art.walk1}));
        }
        h.scene().destroy(a);
        h.frames(1);
    }
}

TEST_F(AnimalTemplate, ANewbornIsDrawnAndBuiltAtSixTenthsOfAGrownOne) {
    const engine::SpriteAtlas& atlas = h.engine().atlas();
    for (engine::GameObject* t : {pigTemplate, sheepTemplate}) {
        SCOPED_TRACE(t->name);
        engine::GameObject& grown = spawnHanging(*t, {-4.0f, 20.0f, 0});
        // Gravity is switched off on this copy as well as its size being set, so that it is
        // measured hanging in the air. The two stand 8 units apart and do not touch.
        engine::GameObject& young = spawn(*t, {4.0f, 20.0f, 0}, [](engine::GameObject& a) {
            makeYoung(a);
            a.getComponent<engine::RigidBody>()->gravityScale = 0.0f;
        });
        h.frames(2);
        const float grownWidth = drawnWidth(picture(grown)->gameObject(), *picture(grown), atlas);
        const float youngWidth = drawnWidth(picture(young)->gameObject(), *picture(young), atlas);
        EXPECT_NEAR(grownWidth, kCell, 1e-4f) << "a grown one is a cell long, as its block is";
        // The ratio is that of the scales, 6 to 10.
        EXPECT_NEAR(youngWidth, 0.6f * grownWidth, 1e-4f);
        // The physics shape is held to a looser tolerance than the picture.
        EXPECT_NEAR(bodyWidth(young), 0.6f * bodyWidth(grown), 0.03f);
        // Facing may make the horizontal scale -6 or 6, so its sign is dropped; the vertical one
        // never turns and is compared as it is.
        EXPECT_FLOAT_EQ(std::abs(young.localScale().x), 6.0f);
        EXPECT_FLOAT_EQ(young.localScale().y, 6.0f);
        h.scene().destroy(grown);
        h.scene().destroy(young);
        h.frames(1);
    }
}

TEST_F(AnimalTemplate, AYoungOneStandsOnTheGroundAndStillDoesOnceGrown) {
    // Penned on the flat ground, so that it walks only where the ground is level.
    sendPlayerAway();
    pen(-3, 3);
    longFrames(1.0 / 60.0);
    // Dropped from one unit up, so it has to land by itself in the two seconds that follow.
    engine::GameObject& young = spawn(*pigTemplate, {0.0f, kSurfaceTop + 1.0f, 0}, makeYoung);
    h.seconds(2.0);
    EXPECT_NEAR(bodyBottom(young), kSurfaceTop, 0.03f);
    // The wait for growing up is bounded by the game clock, so an animal that stays small fails
    // the assertion after the loop instead of hanging the test.
    game::pig& p = brain<game::pig>(young);
    while (p.small && now() < 151.0) h.frames(1);
    ASSERT_FALSE(p.small);
    // The fixtures are made again at the next step; from then on the feet stay on the ground:
    // no drop into it and no jump off it.
    h.frames(1);
    // The extremes start far outside any real height, so the first sample replaces both. The
    // upward speed starts at 0, so falling never counts.
    float lowest = 1e9f, highest = -1e9f, fastestUp = 0;
    for (int i = 0; i < 120; ++i) {
        lowest = std::min(lowest, bodyBottom(young));
        highest = std::max(highest, bodyBottom(young));
        fastestUp = std::max(fastestUp, body(young).velocity().y);
        h.frames(1);
    }
    EXPECT_NEAR(lowest, kSurfaceTop, 0.03f);
    EXPECT_NEAR(highest, kSurfaceTop, 0.03f);
    // The heights alone could hide a small hop: rising at 0.5 for a sixtieth of a second lifts the
    // feet by about 0.008, well within the 0.03 allowed above.
    EXPECT_LT(fastestUp, 0.5f);
}
