// Whole runs through the camp from a fresh game: the player flies there with the stick, takes a
// sword or food from the chest on the real screens, and meets the zombies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/catalogue.hpp"
#include "creatures/zombie.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"
#include "inventory/bag_order.hpp"
#include "inventory/chest.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"

namespace {

class CampRun {
  public:
    CampRun() {
        h.load("Staza1");
        h.seconds(5);  // the countdown is over and the controls are up
        d = game::display::of(h.scene());
        s = d->player->getComponent<game::stick>();
    }

    engine::Vec3 at() const { return d->player->position(); }
    void steer(float x, float y) { h.engine().input.scriptedAxes = engine::Vec2{x, y}; }
    void letGo() {
        steer(0, 0);
        h.frames(2);
        h.engine().input.scriptedAxes.reset();
    }

    // Flies over whatever stands in the way to x, then comes down there.
    bool flyTo(float x, float cruise) {
        for (int i = 0; i < 60 * 20; ++i) {
            engine::Vec3 p = at();
            if (std::abs(p.x - x) < 0.3f) break;
            if (p.y < cruise)
                steer(0, 1);
            else
                steer(p.x < x ? 1.0f : -1.0f, 0);
            h.frames(1);
        }
        if (std::abs(at().x - x) >= 0.3f) return false;
        letGo();
        for (int i = 0; i < 60 * 5 && !s->colGround; ++i) {
            steer(0, -1);
            h.frames(1);
        }
        letGo();
        return s->colGround;
    }

    // Opens the bag beside the chest in reach and drags chest slot `from` onto bar slot `to`,
    // closes the bag and selects that slot.
    void takeFromChest(int from, int to) {
        ASSERT_TRUE(h.tap("inventoryButton"));
        h.frames(2);
        ASSERT_NE(h.find("chestPanel"), nullptr) << "the chest panel opens with the bag";
        ASSERT_TRUE(h.drag("chestSlot" + std::to_string(from), "invSlot" + std::to_string(to)));
        ASSERT_TRUE(h.tap("inventoryButton"));
        ASSERT_TRUE(h.tap("invSlot" + std::to_string(to)));
        h.frames(2);
    }

    game::chest* stockedChest() {
        for (auto* o : h.scene().worldObjects())
            if (o->live() && o->name == "chest(Clone)")
                if (auto* c = o->getComponent<game::chest>(); c && !c->itemName[1].empty())
                    return c;
        return nullptr;
    }

    // The zombie out beyond the camp, west of it.
    engine::GameObject* westZombie() {
        engine::GameObject* best = nullptr;
        for (auto* o : h.scene().worldObjects())
            if (o->live() && o->name == "zombie1(Clone)" &&
                (!best || o->position().x < best->position().x))
                best = o;
        return best;
    }
    // As far west as the character may go.
    static constexpr float kWestEdge = -22.0f;

    testing_support::GameHarness h{11};
    game::display* d = nullptr;
    game::stick* s = nullptr;
};

}  // namespace

TEST(CampRun, TheStockedChestHoldsWhatTheCampOffers) {
    CampRun r;
    game::chest* c = r.stockedChest();
    ASSERT_NE(c, nullptr);
    const char* const stock[] = {"woodSword", "stoneSword", "apple",       "bread",        "carrot",
                                 "egg",       "grana",      "granaDesert", "psenica",      "tnt",
                                 "chest",     "sign",       "bed",         "craftingTable"};
    for (std::size_t i = 0; i < std::size(stock); ++i) {
        EXPECT_EQ(c->itemName[i], stock[i]);
        const game::Material* m = game::materialByName(stock[i]);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(c->itemIndex[i], m->number);
        EXPECT_GE(c->itemValue[i], 1);
    }
    // A building challenge starts calm: no zombie chases the player at the start.
    for (auto* o : r.h.scene().worldObjects())
        if (o->live() && o->name == "zombie1(Clone)") {
            EXPECT_FALSE(o->getComponent<game::zombie>()->go);
            EXPECT_GT(std::abs(o->position().x - r.at().x), 8.0f);
        }
}

TEST(CampRun, ASwordFromTheChestKillsAZombieInTwoBlows) {
    CampRun r;
    game::chest* c = r.stockedChest();
    ASSERT_NE(c, nullptr);
    float chestX = c->gameObject().position().x;
    ASSERT_TRUE(r.flyTo(chestX, 10.5f));
    ASSERT_EQ(r.s->chestCol, &c->gameObject());
    r.takeFromChest(1, 0);  // the stone sword
    ASSERT_EQ(r.s->inventory.itemName[0], "stoneSword");
    ASSERT_NE(r.h.find("attackButton"), nullptr) << "a selected sword offers the attack";

    int before = r.d->zombiesCount;
    engine::GameObject* z = r.westZombie();
    ASSERT_NE(z, nullptr);
    engine::ObjectRef target = z;
    // Out to the edge of the world, where the zombie notices the player and comes for it; a
    // swing whenever it is close.
    ASSERT_TRUE(r.flyTo(CampRun::kWestEdge, 9.0f));
    int swings = 0;
    for (int i = 0; i < 60 * 30 && target; ++i) {
        float gap = std::abs(target->position().x - r.at().x);
        if (gap < 2.4f && !r.s->attack) {
            ASSERT_TRUE(r.h.tap("attackButton"));
            ++swings;
        } else {
            r.h.frames(1);
        }
    }
    EXPECT_EQ(target, nullptr) << "the zombie is gone; swings " << swings << " player at "
                               << r.at().x << "," << r.at().y << " zombie at "
                               << (target ? target->position().x : 0.0f) << ","
                               << (target ? target->position().y : 0.0f);
    EXPECT_EQ(r.d->zombiesCount, before - 1);
    EXPECT_GE(swings, 2);
    EXPECT_TRUE(r.s->live);
}

TEST(CampRun, AZombieHurtsAndAnAppleHeals) {
    CampRun r;
    game::chest* c = r.stockedChest();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(r.flyTo(c->gameObject().position().x, 10.5f));
    r.takeFromChest(2, 1);  // the apples
    ASSERT_EQ(r.s->inventory.itemName[1], "apple");
    ASSERT_NE(r.h.find("eatButton"), nullptr);

    engine::GameObject* z = r.westZombie();
    ASSERT_NE(z, nullptr);
    ASSERT_TRUE(r.flyTo(CampRun::kWestEdge, 9.0f));
    float start = r.s->health;
    for (int i = 0; i < 60 * 30 && r.s->health > start - 19; ++i) r.h.frames(1);
    float hurt = r.s->health;
    EXPECT_NEAR(hurt, start - 20, 0.31f) << "one bite of 20 (a drain may fall in between)";
    ASSERT_TRUE(r.h.tap("eatButton"));
    EXPECT_NEAR(r.s->health, std::min(100.0f, hurt + 10), 0.31f);
    EXPECT_EQ(r.s->inventory.itemName[1], "apple") << "food stays in the inventory";
}

TEST(CampRun, ASaplingAndTntFromTheChestGrowAndBlow) {
    CampRun r;
    game::chest* c = r.stockedChest();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(r.flyTo(c->gameObject().position().x, 10.5f));
    r.takeFromChest(6, 1);  // saplings
    r.takeFromChest(9, 2);  // TNT
    ASSERT_EQ(r.s->inventory.itemName[1], "grana");
    ASSERT_EQ(r.s->inventory.itemName[2], "tnt");

    // East of the blueprint, on the bare ground beside the dirt mound.
    const float cellX = 8 * 1.6f, groundY = 3 * 1.6f;
    ASSERT_TRUE(r.flyTo(cellX + 1.6f, 9.0f));
    engine::GameObject* dirt = nullptr;
    for (auto* o : r.h.scene().worldObjects())
        if (o->live() && o->name == "dirt(Clone)" &&
            std::abs(o->position().x - (cellX + 1.6f)) < 0.01f &&
            std::abs(o->position().y - groundY) < 0.01f)
            dirt = o;
    ASSERT_NE(dirt, nullptr) << "the mound's foot beside the cell";
    engine::ObjectRef nearBlock = dirt;
    ASSERT_TRUE(r.h.tap("invSlot2"));
    // A grass tuft may stand in the cell: the first touch then takes it away.
    engine::GameObject* placed = nullptr;
    for (int touch = 0; touch < 2 && !placed; ++touch) {
        r.h.touchWorld(cellX, groundY);
        for (auto* o : r.h.scene().worldObjects())
            if (o->live() && o->name == "tnt(Clone)" && std::abs(o->position().x - cellX) < 0.01f)
                placed = o;
    }
    ASSERT_NE(placed, nullptr) << "the TNT is placed; player at " << r.at().x << "," << r.at().y
                               << " selected " << r.d->globalItemSelected << " banner "
                               << (r.h.find("blockError") ? "shown" : "no");

    // Stand on it: the lighter shows; light it and stay.
    r.d->player->setPosition(engine::Vec3{cellX, groundY + 0.8f + 1.45f, 0});
    r.h.frames(6);
    ASSERT_NE(r.h.find("lighterButton"), nullptr);
    float before = r.s->health;
    ASSERT_TRUE(r.h.tap("lighterButton"));
    r.h.seconds(2.0);
    EXPECT_EQ(nearBlock, nullptr) << "the block beside it is blown away";
    EXPECT_NEAR(r.s->health, before - 70, 0.61f);
    r.h.seconds(3.5);  // the spent TNT is gone too

    // Ground for the sapling where the TNT stood: a grass block from the bar, then the sapling.
    r.d->player->setPosition(engine::Vec3{cellX + 1.6f, 7.2f, 0});
    r.h.frames(3);
    ASSERT_TRUE(r.h.tap("invSlot0"));
    ASSERT_EQ(r.s->inventory.itemName[0], "grass");
    r.h.touchWorld(cellX, groundY);
    ASSERT_TRUE(r.h.tap("invSlot1"));
    r.h.touchWorld(cellX, groundY + 1.6f);
    int saplings = 0;
    for (auto* o : r.h.scene().worldObjects())
        if (o->live() && o->name == "grana(Clone)") ++saplings;
    std::string there;
    for (auto* o : r.h.scene().worldObjects())
        if (o->live() && std::abs(o->position().x - cellX) < 0.01f && o->position().y < 8 &&
            o->position().y > 4)
            there += o->name + " ";
    ASSERT_EQ(saplings, 1) << "the sapling is planted; in the column: " << there;
    r.h.seconds(151);
    int wood = 0, leaves = 0;
    for (auto* o : r.h.scene().worldObjects()) {
        if (!o->live() || std::abs(o->position().x - cellX) > 3.3f) continue;
        if (o->name == "wood(Clone)") ++wood;
        if (o->name == "leaves(Clone)") ++leaves;
    }
    EXPECT_EQ(wood, 2);
    EXPECT_GE(leaves, 6) << "a crown, less any cell something else took";
}

TEST(CampRun, TheCampTableCraftsIntoTheRoomAChestMakes) {
    CampRun r;
    game::chest* c = r.stockedChest();
    ASSERT_NE(c, nullptr);
    // The table stands on the snow beside the stocked chest.
    ASSERT_TRUE(r.flyTo(c->gameObject().position().x, 10.5f));
    ASSERT_TRUE(r.h.tap("craftButton"));
    r.h.frames(2);
    ASSERT_NE(r.h.find("craftPanel"), nullptr) << "the table's panel, not the hand one";
    EXPECT_EQ(r.h.find("craftSelfPanel"), nullptr);
    // Some recipes can be made from what the bar and bag hold, others are dimmed.
    int enabled = 0, dimmed = 0;
    for (int i = 1; i <= 28; ++i) {
        std::string name = "invBut" + std::to_string(i);
        engine::GameObject* b = r.h.find(name);
        ASSERT_NE(b, nullptr) << name;
        auto* count = b->child(1) ? b->child(1)->getComponent<engine::Text>() : nullptr;
        ASSERT_NE(count, nullptr);
        (count->text.rfind('x', 0) == 0 ? enabled : dimmed) += 1;
    }
    EXPECT_GT(enabled, 0);
    EXPECT_GT(dimmed, 0);
    auto swordOnOffer = [&] {
        return r.h.find("invBut27")->child(1)->getComponent<engine::Text>()->text == "x1";
    };
    ASSERT_TRUE(swordOnOffer()) << "a wooden sword from the one log of the start";
    auto pickups = [&](std::size_t mark) {
        int n = 0;
        const auto& played = r.h.engine().audio.played;
        for (std::size_t i = mark; i < played.size(); ++i) n += played[i].clipIndex == 12;
        return n;
    };
    auto banner = [&] {
        engine::GameObject* b = r.h.find("blockError");
        return b ? b->child(1)->getComponent<engine::Text>()->text : std::string();
    };

    // The bag starts full: the sword is not made, and the player is told why.
    game::Inventory before = r.s->inventory;
    int selected = r.d->globalItemSelected;
    auto mark = r.h.engine().audio.played.size();
    ASSERT_TRUE(r.h.tap("invBut27"));
    EXPECT_EQ(banner(), "Make room in your bag first");
    EXPECT_EQ(pickups(mark), 0) << "no craft is heard";
    EXPECT_EQ(r.s->inventory.itemName, before.itemName);
    EXPECT_EQ(r.s->inventory.itemValue, before.itemValue);
    EXPECT_EQ(r.s->inventory.itemIndex, before.itemIndex);
    EXPECT_EQ(r.d->globalItemSelected, selected);
    ASSERT_TRUE(r.h.tap("craftButton"));
    r.h.frames(2);
    EXPECT_EQ(r.h.find("craftPanel"), nullptr) << "tapping the button again closes it";

    // The plain chest beyond the table takes the lava off the bar.
    game::chest* plain = nullptr;
    for (auto* o : r.h.scene().worldObjects())
        if (o->live() && o->name == "chest(Clone)")
            if (auto* k = o->getComponent<game::chest>(); k && k != c) plain = k;
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(r.flyTo(plain->gameObject().position().x, 10.5f));
    ASSERT_EQ(r.s->chestCol, &plain->gameObject());
    ASSERT_TRUE(r.h.tap("inventoryButton"));
    r.h.frames(2);
    ASSERT_TRUE(r.h.drag("invSlot4", "chestSlot0"));
    ASSERT_TRUE(r.h.tap("inventoryButton"));
    ASSERT_TRUE(r.s->inventory.itemName[4].empty());
    ASSERT_EQ(plain->itemName[0], "lava");

    // The table is still in reach: the sword goes into the slot the lava left.
    ASSERT_TRUE(r.h.tap("craftButton"));
    r.h.frames(2);
    ASSERT_NE(r.h.find("craftPanel"), nullptr);
    ASSERT_TRUE(swordOnOffer());
    before = r.s->inventory;
    mark = r.h.engine().audio.played.size();
    ASSERT_TRUE(r.h.tap("invBut27"));
    EXPECT_EQ(pickups(mark), 1) << "a craft is heard";
    EXPECT_EQ(r.s->inventory.itemName[4], "woodSword");
    EXPECT_EQ(r.s->inventory.itemIndex[4], game::materialByName("woodSword")->number);
    EXPECT_EQ(r.s->inventory.itemValue[4], 1);
    for (std::size_t i = 0; i < game::Inventory::kSlots; ++i) {
        if (i == 4) continue;
        EXPECT_EQ(r.s->inventory.itemName[i], before.itemName[i]) << "slot " << i;
        EXPECT_EQ(r.s->inventory.itemValue[i], before.itemValue[i]) << "slot " << i;
    }
    EXPECT_EQ(r.s->inventory.itemName[2], "wood") << "the log is not used up";
    EXPECT_EQ(r.d->globalItemSelected, 4);
    engine::GameObject* name = r.h.find("selectionName");
    ASSERT_NE(name, nullptr) << "the sword's name shows above the bar";
    EXPECT_EQ(name->child(0)->getComponent<engine::Text>()->text, game::materialTitle("woodSword"));
    EXPECT_NE(r.h.find("attackButton"), nullptr) << "the new sword is in hand";
    ASSERT_TRUE(swordOnOffer()) << "and can be made again";
}

TEST(CampRun, TheWorldsEndsTurnWalkersBack) {
    // Animals and zombies walk where their draws send them: at the last column there is a wall,
    // not a fall out of the world.
    CampRun r;
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        auto& pig = r.h.scene().instantiate(*r.d->blocks[game::kind::pig], {side * 62.0f, 5.0f, 0});
        pig.setActive(true);
        auto* rb = pig.getComponent<engine::RigidBody>();
        ASSERT_NE(rb, nullptr);
        for (int i = 0; i < 120; ++i) {
            rb->setVelocity({side * 6.0f, rb->velocity().y});
            r.h.frames(1);
        }
        EXPECT_TRUE(pig.live());
        EXPECT_LT(std::abs(pig.position().x), 64.8f);
        EXPECT_GT(pig.position().y, 4.0f) << "still on the surface";
    }
}
