// The state of play a stored game keeps: the character, its inventory and selection, the clock
// and the day come back in another game; values no game could hold are skipped.
#include "save/world_play.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/catalogue.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// A started game with its display and character at hand. Both pointers point into the scene that h
// runs, so they are good only while this Game lives and its scene stays loaded.
struct Game {
    GameHarness h;
    game::display* d = nullptr;
    game::stick* s = nullptr;
    explicit Game(unsigned seed) : h(seed) {
        h.load("Staza1");
        // The scene runs on before the pointers are taken: d->player is used unchecked on the
        // lines below, so the character must be there by then.
        h.seconds(4.5);
        d = game::display::of(h.scene());
        s = d->player->getComponent<game::stick>();
    }
};

}  // namespace

// The two games start from different seeds, and the values set here differ from a usual start, so
// a match in the second game has to come through the stored play.
TEST(WorldPlay, ThePlayComesBackInAnotherGame) {
    Game a(4);
    a.s->gameObject().setPosition(-12.5f, 9.25f);
    // The sign of the x scale is the way the character faces. Taking the absolute value first
    // makes it negative whichever way the start left it.
    a.s->gameObject().setLocalScale(
        {-std::abs(a.s->gameObject().localScale().x), a.s->gameObject().localScale().y});
    a.s->health = 42.5f;
    a.s->AddBlockOneInventory("glass", game::materialByName("glass")->number, 7, 3);
    // An emptied slot has to come back empty too, instead of keeping what the second game put
    // there at its start.
    a.s->AddBlockOneInventory("", 0, 0, 4);
    a.d->globalItemSelected = 3;
    a.d->timerCount = 61;
    a.d->dayCount = 3;
    a.d->weatherTime = 12.5f;
    a.d->dan = false;
    const nlohmann::json play = game::capturePlay(*a.d);

    Game b(9);
    // The result is the number of entries refused, so 0 means that the whole capture was accepted.
    EXPECT_EQ(game::applyPlay(*b.d, play), 0);
    EXPECT_FLOAT_EQ(b.s->gameObject().position().x, -12.5f);
    EXPECT_FLOAT_EQ(b.s->gameObject().position().y, 9.25f);
    EXPECT_LT(b.s->gameObject().localScale().x, 0);
    EXPECT_FLOAT_EQ(b.s->health, 42.5f);
    for (int i = 0; i < game::Inventory::kSlots; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(b.s->inventory.itemName[k], a.s->inventory.itemName[k]) << i;
        EXPECT_EQ(b.s->inventory.itemValue[k], a.s->inventory.itemValue[k]) << i;
        // The material number is compared for filled slots only; in an empty slot the name and the
        // count are what matter.
        if (!a.s->inventory.itemName[k].empty()) {
            EXPECT_EQ(b.s->inventory.itemIndex[k], a.s->inventory.itemIndex[k]) << i;
        }
    }
    EXPECT_EQ(b.d->globalItemSelected, 3);
    EXPECT_EQ(b.d->timerCount, 61);
    EXPECT_EQ(b.d->dayCount, 3);
    EXPECT_FLOAT_EQ(b.d->weatherTime, 12.5f);
    EXPECT_FALSE(b.d->dan);
}

TEST(WorldPlay, ValuesNoGameCouldHoldAreSkipped) {
    struct Case {
        const char* name;
        nlohmann::json play;
        // What applyPlay must return. A player with one bad field counts once, while day_broken
        // counts 3, one for each field. Sections absent from the JSON add nothing: a lone
        // "selected" of 40 gives 1.
        int skipped;
    };
    // Several rows sit just past a limit checked below: 40 where 39 is the last selection, 171
    // where the clock ends at 170, day 0 where days start at 1.
    const Case cases[] = {
        {"not_an_object", nlohmann::json::array(), 1},
        {"outside_the_world",
         {{"player", {{"x", 9000}, {"y", 5}, {"facing", 1}, {"health", 50}}}},
         1},
        {"dead_or_overfull", {{"player", {{"x", 0}, {"y", 5}, {"facing", 1}, {"health", 0}}}}, 1},
        {"health_as_text",
         {{"player", {{"x", 0}, {"y", 5}, {"facing", 1}, {"health", "full"}}}},
         1},
        {"facing_nowhere", {{"player", {{"x", 0}, {"y", 5}, {"facing", 0}, {"health", 50}}}}, 1},
        {"short_inventory", {{"inventory", {{"glass", 1}}}}, 1},
        {"selected_out_of_range", {{"selected", 40}}, 1},
        {"clock_past_the_challenge", {{"clock", {{"timerCount", 171}}}}, 1},
        {"day_broken", {{"day", {{"dayCount", 0}, {"weatherTime", -1}, {"day", 1}}}}, 3},
    };
    for (const auto& c : cases) {
        // A fresh game for each row, so nothing taken from one row can hide or cause a failure in
        // the next.
        Game g(2);
        EXPECT_EQ(game::applyPlay(*g.d, c.play), c.skipped) << c.name;
        // Whatever was taken, the game holds only what a game can.
        EXPECT_GE(g.s->health, 1.0f) << c.name;
        EXPECT_LE(g.s->health, 100.0f) << c.name;
        EXPECT_LT(std::abs(g.s->gameObject().position().x), 100.0f) << c.name;
        // Facing is carried by the sign of this scale, so a zero would leave the character with no
        // direction and no width.
        EXPECT_NE(g.s->gameObject().localScale().x, 0.0f) << c.name;
        EXPECT_GE(g.d->globalItemSelected, 0) << c.name;
        EXPECT_LT(g.d->globalItemSelected, 40) << c.name;
        EXPECT_LE(g.d->timerCount, 170) << c.name;
        EXPECT_GE(g.d->dayCount, 1) << c.name;
        EXPECT_GE(g.d->weatherTime, 0.0f) << c.name;
    }
}

TEST(WorldPlay, BadInventorySlotsAreSkippedOneByOne) {
    Game a(3);
    nlohmann::json play = game::capturePlay(*a.d);
    const std::string keptName = play["inventory"][0][0];
    // A stored slot is a list with the material's name first and its count second.
    play["inventory"][1] = {"unobtainium", 3};  // no such material
    play["inventory"][2] = {"glass", 0};        // none of it
    play["inventory"][3] = {"glass", 100000};   // more than a slot holds
    play["inventory"][4] = 7;                   // not a slot
    Game b(5);
    // Read before applyPlay, since this start value is what the refused slot must still show
    // afterwards.
    const std::string before1 = b.s->inventory.itemName[1];
    // Slots 1 to 4 are spoiled, each counting once; the rest of the capture still applies.
    EXPECT_EQ(game::applyPlay(*b.d, play), 4);
    EXPECT_EQ(b.s->inventory.itemName[0], keptName);
    EXPECT_EQ(b.s->inventory.itemName[1], before1) << "a skipped slot keeps the fresh game's";
}

TEST(WorldPlay, FreePlayIsKeptAndAnythingElseIsAChallenge) {
    Game a(6);
    a.d->finished = true;
    a.d->freePlay = true;
    EXPECT_EQ(game::capturePlay(*a.d)["freePlay"], true);

    struct Case {
        const char* name;
        nlohmann::json flag;  // null: no flag at all, as in games stored before free play
        bool freePlay;
        int skipped;
    };
    const Case cases[] = {
        {"free_play", true, true, 0},
        {"challenge", false, false, 0},
        {"stored_before_free_play", nullptr, false, 0},
        {"flag_as_text", "yes", false, 1},
        {"flag_as_number", 1, false, 1},
    };
    for (const auto& c : cases) {
        // Captured anew for each row, because the flag is erased or overwritten below.
        nlohmann::json play = game::capturePlay(*a.d);
        if (c.flag.is_null())
            play.erase("freePlay");
        else
            play["freePlay"] = c.flag;
        // This reads the flag from the JSON alone, with no game needed, and must agree with what
        // applyPlay then sets.
        EXPECT_EQ(game::storedFreePlay(play), c.freePlay) << c.name;
        Game b(8);
        // A missing flag is no error and counts 0; one of the wrong type counts 1, and both end as
        // a challenge.
        EXPECT_EQ(game::applyPlay(*b.d, play), c.skipped) << c.name;
        EXPECT_EQ(b.d->freePlay, c.freePlay) << c.name;
        // Free play comes after a scored challenge, which is never scored again.
        EXPECT_EQ(b.d->finished, c.freePlay) << c.name;
    }
}
