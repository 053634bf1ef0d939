// Crops ripen once, between 55 and 100 seconds of game time after planting.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "control/touch_world.hpp"
#include "engine/render.hpp"
#include "world/carrot.hpp"
#include "world/psenica.hpp"

using touch_support::at;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

// Reads the flag from whichever crop component the object carries. An object with neither counts
// as unripe, so a wrongly planted block shows up as a crop that never ripens.
bool ripe(const engine::GameObject& crop) {
    if (auto* c = crop.getComponent<game::carrot>()) return c->grow;
    if (auto* p = crop.getComponent<game::psenica>()) return p->grow;
    return false;
}

// Knows two crops only: any kind other than carrot gets the psenica pictures.
const std::vector<engine::SpriteId>& pictures(game::display& d, int crop) {
    return crop == kind::carrot ? d.carrotSprite : d.psenicaSprite;
}

// Plants n crops in a row high above the world; returns them.
std::vector<engine::GameObject*> plant(TouchWorld& w, int crop, int n) {
    std::vector<engine::GameObject*> out;
    // One crop per column, starting at -20, so 24 crops take the columns -20 to 3.
    for (int i = 0; i < n; ++i) out.push_back(&w.put(crop, at(-20 + i), at(12)));
    return out;
}

// Game time at which each crop first was ripe, checked every frame until `until`.
std::map<engine::GameObject*, double> ripeningTimes(TouchWorld& w,
                                                    const std::vector<engine::GameObject*>& crops,
                                                    double until) {
    std::map<engine::GameObject*, double> when;
    // The limit is in game time, which stands still at a time scale of 0: the scale must be above
    // zero here or the loop never ends.
    while (w.h.engine().time.time < until) {
        w.h.frames(1);
        for (auto* c : crops)
            if (!when.count(c) && ripe(*c)) when[c] = w.h.engine().time.time;
    }
    // Crops still unripe at the limit have no entry, which is why callers compare the size with
    // the number planted.
    return when;
}

}  // namespace

TEST(Crops, PlantedSeedlingRipensIntoTheLastGrowthStage) {
    TouchWorld w;
    for (int crop : {kind::carrot, kind::psenica}) {
        std::string name(game::kMaterials[crop].name);
        auto stage = [&](int n) {
            return w.h.engine().sprite("block:" + name + std::to_string(n));
        };
        const auto& list = pictures(*w.d, crop);
        ASSERT_EQ(list.size(), 4u) << name;
        EXPECT_EQ(list[0], stage(0)) << name;
        // The list is not in order of growth: it holds the stages 0, 3, 1, 2. Index 1 is therefore
        // the fully grown picture, and the ripening test expects that one.
        EXPECT_EQ(list[1], stage(3)) << name;
        EXPECT_EQ(list[2], stage(1)) << name;
        EXPECT_EQ(list[3], stage(2)) << name;
        auto* young =
            w.d->blocks[static_cast<std::size_t>(crop)]->getComponent<engine::SpriteRenderer>();
        EXPECT_EQ(young->sprite, stage(0)) << name;
    }
}

TEST(Crops, RipenOnceBetween55And100Seconds) {
    for (int crop : {kind::carrot, kind::psenica}) {
        SCOPED_TRACE(game::kMaterials[crop].name);
        TouchWorld w(5, false);
        auto crops = plant(w, crop, 24);
        w.h.frames(1);  // their start step: the routines begin now
        double planted = w.h.engine().time.time;
        const auto& list = pictures(*w.d, crop);
        engine::SpriteId young = w.d->blocks[static_cast<std::size_t>(crop)]
                                     ->getComponent<engine::SpriteRenderer>()
                                     ->sprite;
        for (auto* c : crops) {
            EXPECT_FALSE(ripe(*c));
            EXPECT_EQ(c->getComponent<engine::SpriteRenderer>()->sprite, young);
        }
        // One second beyond the latest ripening time, so a crop missing from the result is really
        // late.
        auto when = ripeningTimes(w, crops, planted + 101);
        ASSERT_EQ(when.size(), crops.size());
        double first = 1e9, last = 0;
        for (auto& [c, t] : when) {
            double age = t - planted;
            // One frame of tolerance on either side, because ripeness is only looked at once per
            // frame.
            EXPECT_GE(age, 55.0 - 1.0 / 60);
            EXPECT_LE(age, 100.0 + 1.0 / 60);
            first = std::min(first, age);
            last = std::max(last, age);
            EXPECT_EQ(c->getComponent<engine::SpriteRenderer>()->sprite, list[1]);
        }
        // Each crop draws its own time.
        EXPECT_GT(last - first, 10.0);
        // Ripe for good: nothing changes afterwards.
        w.h.seconds(20);
        for (auto* c : crops) {
            EXPECT_TRUE(ripe(*c));
            EXPECT_EQ(c->getComponent<engine::SpriteRenderer>()->sprite, list[1]);
        }
    }
}

TEST(Crops, PausedTimeDoesNotCount) {
    TouchWorld w(9, false);
    auto crops = plant(w, kind::psenica, 12);
    w.h.frames(1);
    double planted = w.h.engine().time.time;
    // Still below the 55 second minimum, so no crop can be ripe before the pause.
    w.h.seconds(50);
    // A long pause: real frames pass, game time does not.
    w.h.engine().time.timeScale = 0;
    // 1800 frames, or 30 seconds at 60 frames per second. Counted as growth they would bring the
    // age to 80 seconds, well into the ripening range.
    w.h.frames(60 * 30);
    for (auto* c : crops) EXPECT_FALSE(ripe(*c));
    w.h.engine().time.timeScale = 1;
    auto when = ripeningTimes(w, crops, planted + 101);
    ASSERT_EQ(when.size(), crops.size());
    for (auto& [c, t] : when) {
        EXPECT_GE(t - planted, 55.0 - 1.0 / 60);
        EXPECT_LE(t - planted, 100.0 + 1.0 / 60);
    }
}

TEST(Crops, ReplantedCropStartsAfresh) {
    TouchWorld w(11, false);
    auto& first = w.put(kind::carrot, at(-20), at(12));
    w.h.frames(1);
    w.h.seconds(50);
    w.h.scene().destroy(first);
    auto& second = w.put(kind::carrot, at(-20), at(12));
    w.h.frames(1);
    double planted = w.h.engine().time.time;
    // The first crop would have ripened by 100 s; the new one needs 55 s of its own.
    w.h.seconds(54.9);
    // By now about 104.9 seconds have passed since the first planting, more than the longest
    // ripening time, so a timer left over from the destroyed crop would show here.
    EXPECT_FALSE(ripe(second));
    auto when = ripeningTimes(w, {&second}, planted + 101);
    ASSERT_EQ(when.size(), 1u);
    EXPECT_LE(when.begin()->second - planted, 100.0 + 1.0 / 60);
}

TEST(Crops, PlantedByTouchGrowsToo) {
    TouchWorld w(2, false);
    float x = at(TouchWorld::kColumn + 1), y = at(TouchWorld::kRow);
    // Ground directly below the target cell, for the seedling to be planted on.
    w.put(kind::grass, x, y - at(1), "dirt(Clone)");
    w.select(kind::psenica);
    w.touch(x, y);
    auto* crop = w.inCell(touch_support::cloneOf(kind::psenica), x, y);
    ASSERT_NE(crop, nullptr);
    // Longer than the 100 second maximum, so the crop must be ripe whatever time it drew.
    w.h.seconds(101);
    EXPECT_TRUE(ripe(*crop));
}
