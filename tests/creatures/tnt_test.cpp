// TNT: the fuse, what a blast takes and what it spares, the player's hurt, and the leftovers.
#include <gtest/gtest.h>

#include <string>

#include "control/touch_world.hpp"
#include "creatures/tnt.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "inventory/chest.hpp"

using touch_support::at;
using touch_support::cloneOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

// High over the terrain, away from the player: nothing else stands here.
const float kX = at(4);
const float kY = at(12);

// Puts a TNT block in the world and hands back its component. The object stays the scene's own, so
// the reference is only for use while the test's TouchWorld lives.
game::Tnt& tntAt(TouchWorld& w, float x, float y) {
    return *w.put(kind::tnt, x, y).getComponent<game::Tnt>();
}

// Counts the blast effects present at this moment, not those ever made: the number falls back to 0
// once an effect has run out.
int blasts(TouchWorld& w) {
    return w.count("explosion(Clone)");
}

}  // namespace

TEST(Tnt, LightingTwiceGivesOneBlastAfterTheFuse) {
    TouchWorld w;
    game::Tnt& t = tntAt(w, kX, kY);
    w.h.frames(1);
    t.Explode();
    w.h.seconds(0.5);
    t.Explode();
    w.h.seconds(0.9);  // 1.4 s: still burning
    EXPECT_EQ(blasts(w), 0);
    EXPECT_EQ(t.anim->currentState(), "lit");
    w.h.seconds(0.2);
    EXPECT_EQ(blasts(w), 1);
    // Now 3.1 s after the first press. The blast at 1.5 s showed its effect for 1.2 s, until 2.7.
    // Had the second press lit a fuse of its own at 0.5 s, that blast would have come at 2.0 and
    // would still show until 3.2.
    w.h.seconds(1.5);
    EXPECT_EQ(blasts(w), 0) << "the second press lit nothing";
}

TEST(Tnt, TheBlastTakesWhatItsCircleReachesAndSparesTheRest) {
    struct Case {
        const char* label;
        float dx, dy;
        int k;
        bool removed;
    };
    // Distances are between centres, and a block reaches 0.8 to each side. At 3.85 the near edge
    // is 3.05 away and the block is spared, while at 3.6 it is 2.8 away and the block goes.
    const Case cases[] = {
        {"a block beside it", at(1), 0, kind::stone, true},
        // Its centre 3.6 away, its box reaching to 2.8: inside the circle.
        {"a block whose box reaches in", 3.6f, 0, kind::wood, true},
        {"a block just out of reach", 3.85f, 0, kind::stone, false},
        {"another TNT", -at(1), 0, kind::tnt, false},
        {"a chest, which spills nothing", 0, at(1), kind::chest, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TouchWorld w;
        game::Tnt& t = tntAt(w, kX, kY);
        engine::GameObject& other = w.put(c.k, kX + c.dx, kY + c.dy);
        // Only the chest case gets in here. Its first slot is filled with 3 wood so that a spill
        // would raise the drop count compared below.
        if (auto* box = other.getComponent<game::chest>()) {
            box->itemName[0] = "wood";
            box->itemIndex[0] = kind::wood;
            box->itemValue[0] = 3;
        }
        int drops = w.drops();
        w.h.frames(1);
        t.Explode();
        w.h.seconds(1.6);
        EXPECT_EQ(!other.live(), c.removed);
        EXPECT_EQ(w.drops(), drops) << "nothing blown away drops anything";
        // A removed object is not asked for its component. For the TNT that is left, the flag
        // shows that one blast does not set off the next.
        if (auto* near = other.live() ? other.getComponent<game::Tnt>() : nullptr) {
            EXPECT_FALSE(near->startedExplode);
        }
    }
}

TEST(Tnt, AnObjectWithoutAColliderIsNeverRemoved) {
    TouchWorld w;
    game::Tnt& t = tntAt(w, kX, kY);
    engine::GameObject& bare = w.h.scene().create("marker");
    // Half a unit from the TNT's centre, so distance alone would put it in the blast. Having no
    // collider is what spares it.
    bare.setPosition(kX + 0.5f, kY);
    w.h.frames(1);
    t.Explode();
    w.h.seconds(1.6);
    EXPECT_TRUE(bare.live());
}

TEST(Tnt, ThePlayerInReachIsHurtSeventyOnce) {
    for (bool inReach : {true, false}) {
        SCOPED_TRACE(inReach);
        TouchWorld w;
        w.s->health = 100;
        engine::Vec3 p = w.d->player->position();
        // The character's several colliders all lie within the circle when it stands beside it.
        game::Tnt& t = tntAt(w, p.x + (inReach ? at(1) : 6.0f), p.y);
        w.h.frames(1);
        t.Explode();
        w.h.seconds(1.6);
        // One hit leaves 100 - 70 = 30. A hit counted for each of the character's colliders would
        // take 70 several times over, far outside the tolerance.
        EXPECT_NEAR(w.s->health, inReach ? 30.0f : 100.0f, 0.31f);
        EXPECT_TRUE(w.d->player->live());
    }
}

TEST(Tnt, TheEffectLastsOnePointTwoSecondsTheSpentBlockThree) {
    TouchWorld w;
    game::Tnt& t = tntAt(w, kX, kY);
    engine::GameObject& self = t.gameObject();
    w.h.frames(1);
    t.Explode();
    w.h.seconds(1.55);
    ASSERT_EQ(blasts(w), 1);
    EXPECT_TRUE(self.live());
    // The spent block stays in the scene but is neither drawn nor solid, so its place is already
    // free while the object waits to be removed.
    EXPECT_FALSE(self.getComponent<engine::SpriteRenderer>()->enabled);
    EXPECT_FALSE(self.getComponent<engine::Collider>()->enabled());
    w.h.seconds(1.1);  // 1.15 s after the blast
    EXPECT_EQ(blasts(w), 1);
    w.h.seconds(0.15);
    EXPECT_EQ(blasts(w), 0);
    w.h.seconds(1.6);  // 2.9 s after
    EXPECT_TRUE(self.live());
    w.h.seconds(0.2);
    EXPECT_FALSE(self.live());
}

TEST(Tnt, BrokenWhileBurningItNeverGoesOff) {
    TouchWorld w;
    game::Tnt& t = tntAt(w, kX, kY);
    engine::GameObject& neighbour = w.put(kind::stone, kX + at(1), kY);
    w.h.frames(1);
    t.Explode();
    w.h.seconds(0.5);
    w.h.scene().destroy(t.gameObject());
    // 2.5 s after lighting. A blast at 1.5 s would still be showing its effect, so a count of 0
    // means that none happened.
    w.h.seconds(2);
    EXPECT_EQ(blasts(w), 0);
    EXPECT_TRUE(neighbour.live());
}

TEST(Tnt, PausedTheFuseStandsStill) {
    TouchWorld w;
    game::Tnt& t = tntAt(w, kX, kY);
    w.h.frames(1);
    t.Explode();
    w.h.seconds(1.0);
    w.h.engine().time.timeScale = 0;
    // 300 frames are 5 s at 60 a second, ten times the 0.5 s left on the fuse. After the pause
    // another 0.6 s brings the burning time to 1.6 s, just past its end.
    w.h.frames(300);
    EXPECT_EQ(blasts(w), 0);
    w.h.engine().time.timeScale = 1;
    w.h.seconds(0.6);
    EXPECT_EQ(blasts(w), 1);
}

TEST(Tnt, TheZoneUnderTheWorldOutlastsABlast) {
    // A character falling out of the world must still land in it: a blast beside it spares it.
    TouchWorld w;
    engine::GameObject* zone = w.h.find("DeleteChecker");
    ASSERT_NE(zone, nullptr);
    engine::Vec3 z = zone->position();
    game::Tnt& t = tntAt(w, z.x + 5, z.y + 4.5f);  // its top is 3 below: within the circle
    w.h.frames(1);
    t.Explode();
    w.h.seconds(1.6);
    EXPECT_TRUE(zone->live());
}

TEST(Tnt, TheLighterButtonLightsTheTntInReach) {
    TouchWorld w;
    game::Tnt& t = tntAt(w, kX, kY);
    // The contact is reported by hand, so the character need not stand beside the TNT. It is what
    // brings the button up for the tap.
    w.s->onTriggerStay(t.gameObject());
    ASSERT_TRUE(w.h.tap("lighterButton"));
    EXPECT_TRUE(t.startedExplode);
    // With none in reach the button does nothing.
    w.s->onTriggerExit(t.gameObject());
    w.s->SetTntButton(false, nullptr);
    EXPECT_EQ(w.h.find("lighterButton"), nullptr);
}
