/*
 * Checks the shadows, faint copies that show where a blueprint's blocks belong, and the checker on
 * each one, which tells whether a real block of its kind stands there. Shadows live under
 * d->blockSenkaFolder and built blocks under d->blocksFolder, both reached through the display of
 * the loaded scene. Each test starts from a fresh Shadowed world; the blink tests then move game
 * time forward and look at whether the shadow folder is active.
 */
#include <gtest/gtest.h>

#include "base/catalogue.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"
#include "world/block_senka_checker.hpp"
#include "world/blueprints.hpp"
#include "world/spawner_block.hpp"

using testing_support::GameHarness;

namespace {

struct Shadowed {
    GameHarness h{5};
    game::display* d = nullptr;
    game::SpawnerBlock* spawner = nullptr;
    Shadowed() {
        h.load("Staza1");
        d = game::display::of(h.scene());
        spawner = h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
    }
    engine::GameObject& place(int kind, float x, float y) {
        auto& b = h.scene().instantiate(*d->blocks[kind], {x, y, 0}, d->blocksFolder);
        b.setActive(true);
        return b;
    }
    // Matches by clone name and returns the first hit in child order, or null when this blueprint
    // has no cell of that kind.
    engine::GameObject* shadowOfKind(int kind) {
        std::string n = std::string(game::kMaterials[kind].name) + "(Clone)";
        for (auto* s : d->blockSenkaFolder->children())
            if (s->name == n) return s;
        return nullptr;
    }
};

}  // namespace

TEST(ShadowBlocks, LaidOutAsTheBlueprintSays) {
    Shadowed w;
    // House numbers start at 1, so house 1 is entry 0 of the list.
    const auto& bp = game::blueprints()[w.spawner->houseNumber - 1];
    // The counts must agree first, because child i is paired with cell i below.
    ASSERT_EQ(w.d->blockSenkaFolder->childCount(), static_cast<int>(bp.cells.size()));
    for (std::size_t i = 0; i < bp.cells.size(); ++i) {
        auto* s = w.d->blockSenkaFolder->child(static_cast<int>(i));
        const auto& cell = bp.cells[i];
        EXPECT_FLOAT_EQ(s->position().x, static_cast<float>(cell.column) * 1.6f);
        EXPECT_FLOAT_EQ(s->position().y, static_cast<float>(cell.row) * 1.6f);
        EXPECT_EQ(s->name, std::string(game::kMaterials[cell.kind].name) + "(Clone)");
        EXPECT_TRUE(s->getComponents<engine::Collider>().empty());
        auto* sr = s->getComponent<engine::SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        EXPECT_EQ(sr->sortingOrder, -40);
        EXPECT_FLOAT_EQ(sr->color.a, 0.6f);
        auto* checker = s->getComponent<game::BlockSenkaChecker>();
        ASSERT_NE(checker, nullptr);
        EXPECT_EQ(checker->nameCheck, s->name);
        EXPECT_FALSE(checker->ReturnCol());  // nothing built yet
    }
}

TEST(ShadowBlocks, ReturnColWantsTheRightKind) {
    Shadowed w;
    // Every blueprint has wool of one of these kinds; take the first such shadow cell.
    int kind = -1;
    engine::GameObject* shadow = nullptr;
    for (int k : {game::kind::wool, game::kind::woolGray, game::kind::wood2, game::kind::wood})
        if ((shadow = w.shadowOfKind(k))) {
            kind = k;
            break;
        }
    ASSERT_NE(shadow, nullptr);
    auto* checker = shadow->getComponent<game::BlockSenkaChecker>();
    engine::Vec3 p = shadow->position();
    // Must differ from kind: woolGray is swapped for wool, and whatever else was found, such as
    // wood, gets woolGray.
    int other = kind == game::kind::woolGray ? game::kind::wool : game::kind::woolGray;

    auto& wrong = w.place(other, p.x, p.y);
    EXPECT_FALSE(checker->ReturnCol());
    w.h.scene().destroy(wrong);

    auto& right = w.place(kind, p.x, p.y);
    // No frame runs between placing and asking, so the answer has to come from the world as it is
    // at the call.
    EXPECT_TRUE(checker->ReturnCol());
    EXPECT_TRUE(checker->col);
    // Hidden by the blinking or shown: the same answer.
    w.d->blockSenkaFolder->setActive(false);
    EXPECT_TRUE(checker->ReturnCol());
    w.d->blockSenkaFolder->setActive(true);
    w.h.scene().destroy(right);
    EXPECT_FALSE(checker->ReturnCol());
    EXPECT_FALSE(checker->col);
}

TEST(ShadowBlocks, BlinkFlipsEveryThreeSecondsUntilFinished) {
    Shadowed w;
    auto* folder = w.d->blockSenkaFolder.get();
    ASSERT_TRUE(folder->activeSelf());
    w.h.seconds(2.9);
    EXPECT_TRUE(folder->activeSelf());
    w.h.seconds(0.15);  // 3.05 s
    EXPECT_FALSE(folder->activeSelf());
    w.h.seconds(2.9);  // 5.95 s
    EXPECT_FALSE(folder->activeSelf());
    w.h.seconds(0.1);  // 6.05 s
    EXPECT_TRUE(folder->activeSelf());
    w.d->finished = true;
    // Nine seconds would hold three more flips, at 9, 12 and 15 s, and so end hidden; an active
    // folder shows that the blinking stopped.
    w.h.seconds(9);
    EXPECT_TRUE(folder->activeSelf());
}

TEST(ShadowBlocks, BlinkStopsWhilePaused) {
    Shadowed w;
    w.h.engine().time.timeScale = 0;
    // 300 frames are five seconds at 60 a second, enough for one flip if paused frames counted.
    w.h.frames(60 * 5);
    EXPECT_TRUE(w.d->blockSenkaFolder->activeSelf());
    w.h.engine().time.timeScale = 1;
    w.h.seconds(3.05);
    EXPECT_FALSE(w.d->blockSenkaFolder->activeSelf());
}
