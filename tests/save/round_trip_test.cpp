// A game played, left and continued in another run: the world, the builder and the clock come
// back as they were, field for field of the state dump, except what a continued game starts
// afresh (the pause, the countdown, the camera's easing, routines' timers).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "app/state_dump.hpp"
#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "inventory/chest.hpp"
#include "inventory/sign.hpp"
#include "player/stick.hpp"
#include "save/game_keeper.hpp"
#include "save/stored_game.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

std::string at(double x, double y) {
    return std::to_string(std::lround(x * 100)) + "," + std::to_string(std::lround(y * 100));
}

bool creature(const std::string& name) {
    for (const char* c : {"pig(Clone)", "sheep(Clone)", "chicken(Clone)", "hatchling(Clone)"})
        if (name == c) return true;
    return name.rfind("zombie", 0) == 0;
}

// What a player would miss, taken from the state dump.
struct Kept {
    std::map<std::string, nlohmann::json> blocks;  // "name@x,y" -> mirrored, component fields
    std::map<std::string, int> shadows;            // blueprint cells
    std::vector<nlohmann::json> creatures;         // kind, place
    std::vector<std::tuple<std::string, double, double>> items;  // lying about
    nlohmann::json player, display, spawner;
};

Kept keptOf(GameHarness& h) {
    const nlohmann::json dump = app::dumpState(h.engine());
    const double now = h.engine().time.time;
    Kept k;
    for (const auto& o : dump["objects"]) {
        const std::string parent = o.value("parent", nlohmann::json()).is_string()
                                       ? o["parent"].get<std::string>()
                                       : std::string();
        const std::string name = o["name"];
        // The blueprint blinks: its shadows count whether showing or not.
        if (parent == "blockSenkaFolder") ++k.shadows[name + "@" + at(o["x"], o["y"])];
        if (!o["activeInHierarchy"].get<bool>()) continue;
        if (parent.empty() && name.ends_with("Item(Clone)")) {
            k.items.emplace_back(name, o["x"].get<double>(), o["y"].get<double>());
            continue;
        }
        if (creature(name)) {
            // Where they stand; which way they wander next is drawn afresh.
            k.creatures.push_back({{"name", name}, {"at", at(o["x"], o["y"])}});
            continue;
        }
        if (parent == "blocksFolder" || parent == "sceneBlocks") {
            nlohmann::json fields = o.value("fields", nlohmann::json());
            // Growing waits as the time left: each run has its own game clock.
            for (const char* grower : {"carrot", "psenica", "tree"})
                for (const char* key : {"ripeAt", "growAt"})
                    if (fields.contains(grower) && fields[grower].contains(key)) {
                        const double when = fields[grower][key].get<double>();
                        fields[grower][key] = when < 0 ? -1.0 : std::round((when - now) * 10) / 10;
                    }
            k.blocks[name + "@" + at(o["x"], o["y"])] = {
                {"mirrored", o["scaleX"].get<double>() < 0}, {"fields", fields}};
        }
    }
    std::sort(k.creatures.begin(), k.creatures.end());
    std::sort(k.items.begin(), k.items.end());
    k.player = dump["player"];
    for (const char* passing : {"vx", "vy", "anim", "colGround", "move", "udaren"}) {
        k.player.erase(passing);
        k.player["stick"].erase(passing);
    }
    for (const char* key : {"timerCount", "dayCount", "weatherTime", "dan", "globalItemSelected",
                            "middleVisinaSpawning"})
        k.display[key] = dump["display"][key];
    for (const auto& o : dump["objects"])
        if (o["name"] == "SpawnerBlock") k.spawner = o["fields"]["SpawnerBlock"];
    return k;
}

engine::GameObject* blockAt(GameHarness& h, int column, int row) {
    for (const auto& hit : h.scene().physics().overlapPointAll(game::cellCentre(column, row)))
        if (hit.object && hit.object->parent() && !creature(hit.object->name) &&
            (hit.object->parent()->name == "blocksFolder" ||
             hit.object->parent()->name == "sceneBlocks"))
            return hit.object;
    return nullptr;
}

// Into a cell as a player's placing does: whatever grows there (a tuft) makes way.
engine::GameObject& place(GameHarness& h, int kind, int column, int row) {
    game::display* d = game::display::of(h.scene());
    if (auto* was = blockAt(h, column, row)) h.scene().destroy(*was);
    return game::placeWorldBlock(h.scene(), *d->blocks[static_cast<std::size_t>(kind)],
                                 game::cellCentre(column, row), d->blocksFolder);
}

}  // namespace

TEST(RoundTrip, AContinuedGameIsTheGameThatWasLeft) {
    GameHarness h(31);
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("play"));
    h.seconds(6);
    game::display* d = game::display::of(h.scene());
    auto* s = d->player->getComponent<game::stick>();

    // Breaks: a shaft into the terrain and a block of the camp.
    for (int row = 2; row >= -3; --row)
        if (auto* b = blockAt(h, 30, row)) h.scene().destroy(*b);
    if (auto* b = blockAt(h, 9, 3)) h.scene().destroy(*b);  // a camp block
    // Placements: a wall in the air, a mirrored stair, a sign with its line, a filled chest, a
    // crop on the grass.
    for (int row = 5; row <= 8; ++row) place(h, game::kind::stone, -33, row);
    engine::GameObject& stair = place(h, game::kind::stepenice, -31, 5);
    stair.setLocalScale({-stair.localScale().x, stair.localScale().y});
    engine::GameObject& board = place(h, game::kind::sign, -29, 3);
    h.frames(1);
    auto* line = board.getComponent<game::sign>();
    ASSERT_NE(line, nullptr);
    line->text = "Our house";
    line->shownText()->text = "Our house";
    h.engine().keyboard.hide();
    engine::GameObject& box = place(h, game::kind::chest, -27, 3);
    h.frames(1);
    auto* c = box.getComponent<game::chest>();
    ASSERT_NE(c, nullptr);
    c->itemName[0] = "wood";
    c->itemValue[0] = 5;
    c->itemIndex[0] = game::kind::wood;
    c->itemName[6] = "glassBlue";
    c->itemValue[6] = 12;
    c->itemIndex[6] = game::kind::glassBlue;
    place(h, game::kind::carrot, -25, 3);
    // Items lying about: dropped where nobody picks them up, they settle on the ground.
    for (float x : {-45.0f, -44.0f, 44.0f})
        h.scene().instantiate(*d->items[game::kind::wood], {x, 9.0f, 0}).setActive(true);
    // The builder: moved, hurt, another slot chosen, a slot changed.
    d->player->setPosition(-6.0f, 9.5f);
    s->health = 63;
    s->AddBlockOneInventory("glassBlue", game::kind::glassBlue, 7, 2);
    d->globalItemSelected = 4;
    h.seconds(3);

    // Escape pauses, and the pause saves.
    h.key(engine::Key::Escape);
    game::StoredGame::of(h.engine()).flush();
    h.frames(1);
    const Kept before = keptOf(h);
    ASSERT_GT(before.display["timerCount"].get<int>(), 0);
    ASSERT_LT(before.display["timerCount"].get<int>(), 170);

    h.restart(77);
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("loadGame"));
    ASSERT_EQ(h.scene().name(), "Staza1");
    h.frames(1);  // the play goes back at the first step
    auto* keeper = h.component<game::gameKeeper>("gameKeeper");
    ASSERT_TRUE(keeper->continued);
    EXPECT_EQ(keeper->skipped, 0);
    const Kept after = keptOf(h);

    EXPECT_EQ(after.spawner, before.spawner);
    EXPECT_EQ(after.display, before.display);
    EXPECT_EQ(after.shadows, before.shadows);
    // Where the builder stands, to what one physics step after coming back moves it.
    EXPECT_NEAR(after.player["x"].get<double>(), before.player["x"].get<double>(), 0.05);
    EXPECT_NEAR(after.player["y"].get<double>(), before.player["y"].get<double>(), 0.05);
    nlohmann::json playerBefore = before.player, playerAfter = after.player;
    for (auto* p : {&playerBefore, &playerAfter}) {
        p->erase("x");
        p->erase("y");
    }
    EXPECT_EQ(playerAfter, playerBefore) << nlohmann::json::diff(playerBefore, playerAfter);
    EXPECT_EQ(after.creatures, before.creatures);
    ASSERT_EQ(after.items.size(), before.items.size());
    ASSERT_GE(before.items.size(), 3u);
    for (std::size_t i = 0; i < before.items.size(); ++i) {
        EXPECT_EQ(std::get<0>(after.items[i]), std::get<0>(before.items[i]));
        EXPECT_NEAR(std::get<1>(after.items[i]), std::get<1>(before.items[i]), 0.05);
        EXPECT_NEAR(std::get<2>(after.items[i]), std::get<2>(before.items[i]), 0.05);
    }
    // Block for block, with their contents.
    for (const auto& [where, b] : before.blocks) {
        auto it = after.blocks.find(where);
        if (it == after.blocks.end()) {
            ADD_FAILURE() << where << " is missing";
            continue;
        }
        EXPECT_EQ(it->second, b) << where;
    }
    for (const auto& [where, b] : after.blocks)
        EXPECT_TRUE(before.blocks.count(where)) << where << " was not there";
    EXPECT_EQ(after.blocks.size(), before.blocks.size());

    // The screen shows it: the selected slot framed, the health bar at the stored health.
    game::display* back = game::display::of(h.scene());
    engine::GameObject* framed = back->inventoryShortButtons[4];
    EXPECT_EQ(back->invSelect->parent(), framed->parent());
    EXPECT_FLOAT_EQ(back->invSelect->localPosition().x, framed->localPosition().x);
    auto* bar = back->player->getComponent<game::stick>()->healthBar.get();
    EXPECT_NEAR(bar->localScale().x, 0.63f, 1e-4);

    // The game goes on where it stood once the countdown is over: the clock runs from there.
    h.seconds(6);
    EXPECT_LT(game::display::of(h.scene())->timerCount, before.display["timerCount"].get<int>());
}
