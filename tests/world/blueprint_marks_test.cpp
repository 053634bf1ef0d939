// The marks over the blueprint's cells and the legend of its kinds.
#include <gtest/gtest.h>

#include <map>

#include "control/build_aids_world.hpp"
#include "world/blueprints.hpp"
#include "world/spawner_block.hpp"

using aids_support::AidsWorld;
using game::CellFill;
using touch_support::cloneOf;
namespace kind = game::kind;

namespace {

// Long enough for the marks to have looked at every cell at least once more.
constexpr int kLookFrames = 30;

// Cells are addressed by i, the child index of a shadow in blockSenkaFolder. The same number is
// built into the mark objects' names ("blueprintMark3", "blueprintMark3Tick"), so the tests rely
// on the marks being numbered in the folder's child order.
struct MarksWorld : AidsWorld {
    game::BlueprintMarks* marks = nullptr;
    MarksWorld() { marks = h.scene().find("blueprintMarks")->getComponent<game::BlueprintMarks>(); }
    engine::GameObject& shadow(int i) { return *d->blockSenkaFolder->child(i); }
    engine::Vec2 cellOf(int i) {
        auto p = shadow(i).position();
        return {p.x, p.y};
    }
    int kindAt(int i) { return game::kindOfBlockName(shadow(i).name); }
    // Stone stands in as the wrong block, except where the cell itself wants stone; there it is
    // wool. The result therefore never equals kindAt(i).
    int wrongKindFor(int i) { return kindAt(i) == kind::stone ? kind::wool : kind::stone; }
    bool tickShown(int i) { return badge(i, "Tick"); }
    bool cornerShown(int i) { return badge(i, "Wrong"); }
    CellFill fill(int i) {
        // fillAt hands back a pointer that may be null; null is read as Empty.
        const CellFill* f = marks->fillAt(cellOf(i));
        return f ? *f : CellFill::Empty;
    }

  private:
    bool badge(int i, const char* what) {
        auto* o = h.scene().find("blueprintMark" + std::to_string(i) + what);
        // A badge object that does not exist counts as not shown, the same as one switched off.
        // activeSelf asks for the badge's own switch, so the blinking of the folder is left to its
        // own test.
        return o && o->activeSelf();
    }
};

}  // namespace

TEST(BlueprintMarks, EveryShadowCellHasItsOutline) {
    MarksWorld w;
    int n = w.d->blockSenkaFolder->childCount();
    // With no shadows the loop below would check nothing and still pass.
    ASSERT_GT(n, 0);
    EXPECT_EQ(w.marks->cellCount(), n);
    for (int i = 0; i < n; ++i) {
        auto* outline = w.h.scene().find("blueprintMark" + std::to_string(i));
        ASSERT_NE(outline, nullptr) << i;
        EXPECT_FLOAT_EQ(outline->position().x, w.cellOf(i).x);
        EXPECT_FLOAT_EQ(outline->position().y, w.cellOf(i).y);
        EXPECT_EQ(w.fill(i), CellFill::Empty) << i;  // nothing built yet
        EXPECT_FALSE(w.tickShown(i));
        EXPECT_FALSE(w.cornerShown(i));
    }
}

TEST(BlueprintMarks, TickForTheRightBlockRedCornerForAWrongOne) {
    struct Case {
        const char* label;
        bool right;  // the right block, else a wrong one
        CellFill expected;
    };
    const Case cases[] = {{"right block", true, CellFill::Right},
                          {"wrong block", false, CellFill::Wrong}};
    for (const Case& c : cases) {
        // A new world per case, so the block and marks of one case cannot reach the next.
        MarksWorld w;
        int i = w.freeShadow();
        // A negative index means no free shadow was found; stop before it is used to look up a
        // child.
        ASSERT_GE(i, 0);
        auto cell = w.cellOf(i);
        auto& b = w.put(c.right ? w.kindAt(i) : w.wrongKindFor(i), cell.x, cell.y);
        w.h.frames(kLookFrames);
        EXPECT_EQ(w.fill(i), c.expected) << c.label;
        EXPECT_EQ(w.tickShown(i), c.right) << c.label;
        // The corner is expected exactly when the tick is not, so showing both at once fails in
        // either case.
        EXPECT_EQ(w.cornerShown(i), !c.right) << c.label;
        // Gone again: neither mark.
        w.h.scene().destroy(b);
        w.h.frames(kLookFrames);
        EXPECT_EQ(w.fill(i), CellFill::Empty) << c.label;
        EXPECT_FALSE(w.tickShown(i)) << c.label;
        EXPECT_FALSE(w.cornerShown(i)) << c.label;
    }
}

TEST(BlueprintMarks, FollowTheBlocksThePlayerPlacesAndBreaks) {
    MarksWorld w;
    int i = w.freeShadow();
    ASSERT_GE(i, 0);
    auto cell = w.cellOf(i);
    // 1.6 is one cell's width, so the player stands in the neighbouring cell on the left and
    // leaves the target cell open for the block.
    w.putPlayer(cell.x - 1.6f, cell.y);  // within reach of the cell to place and to break
    w.select(w.kindAt(i));
    w.touch(cell.x, cell.y);
    // Make sure the touch really placed the block; otherwise a missing tick below would point at
    // the marks instead of the placing.
    ASSERT_NE(w.inCell(cloneOf(w.kindAt(i)), cell.x, cell.y), nullptr);
    w.h.frames(kLookFrames);
    EXPECT_TRUE(w.tickShown(i));
    // The same touch on a filled cell breaks the block, which also empties the cell for the wrong
    // kind placed next.
    w.touch(cell.x, cell.y);  // broken
    w.h.frames(kLookFrames);
    EXPECT_FALSE(w.tickShown(i));
    EXPECT_FALSE(w.cornerShown(i));
    w.select(w.wrongKindFor(i));
    w.touch(cell.x, cell.y);
    w.h.frames(kLookFrames);
    EXPECT_TRUE(w.cornerShown(i));
    EXPECT_FALSE(w.tickShown(i));
}

TEST(BlueprintMarks, ComeAndGoWithTheBlueprintsBlinking) {
    MarksWorld w;
    auto* folder = w.h.scene().find("blueprintMarksFolder");
    ASSERT_NE(folder, nullptr);
    // Off, on, off again covers both directions of the change.
    for (bool shown : {false, true, false}) {
        w.d->blockSenkaFolder->setActive(shown);
        w.h.frames(1);
        // Compared with the shadow folder's state in the hierarchy, not with the flag just set, so
        // an inactive parent above it would count too.
        EXPECT_EQ(folder->activeInHierarchy(), w.d->blockSenkaFolder->activeInHierarchy()) << shown;
    }
}

TEST(MaterialHue, TakesTheSpritesColourLivelierAndIgnoresClearPixels) {
    struct Case {
        const char* label;
        std::uint32_t left, right;  // the two halves of a 4x2 sprite, 0xAARRGGBB
    };
    const Case cases[] = {
        {"brick red", 0xFFB4402Cu, 0xFFB4402Cu},
        {"two greens", 0xFF2E8A2Eu, 0xFF3CA03Cu},
        {"clear half ignored", 0x000000FFu, 0xFF2E6ABEu},
        {"dark blue", 0xFF101850u, 0xFF101850u},
    };
    for (const Case& c : cases) {
        engine::SpriteAtlas atlas;
        atlas.width = 4;
        atlas.height = 2;
        // Pixels go in row by row: columns 0 and 1 take the left colour, 2 and 3 the right.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) atlas.pixels.push_back(x < 2 ? c.left : c.right);
        engine::SpriteId id = atlas.add({"block:test", 0, 0, 4, 2});
        engine::Color hue = game::materialHue(atlas, id);
        // The colour the opaque pixels average to.
        auto channel = [](std::uint32_t p, int shift) {
            return static_cast<float>((p >> shift) & 0xFF) / 255.0f;
        };
        // A clear left half must not count. In the third case its hidden blue of 255 would pull
        // the average blue from 190 up to 222.
        bool leftClear = (c.left >> 24) == 0;
        auto avg = [&](int shift) {
            return leftClear ? channel(c.right, shift)
                             : (channel(c.left, shift) + channel(c.right, shift)) / 2;
        };
        // For the two greens this gives red (46 + 60) / 2 = 53, green (138 + 160) / 2 = 149 and
        // blue 53, each over 255.
        float r = avg(16), g = avg(8), b = avg(0);
        float maxIn = std::max({r, g, b}), minIn = std::min({r, g, b});
        float maxOut = std::max({hue.r, hue.g, hue.b}), minOut = std::min({hue.r, hue.g, hue.b});
        SCOPED_TRACE(c.label);
        // The same hue: the channels keep their order.
        EXPECT_EQ(r >= g, hue.r >= hue.g);
        EXPECT_EQ(g >= b, hue.g >= hue.b);
        EXPECT_EQ(r >= b, hue.r >= hue.b);
        // Brighter and more saturated, never less.
        EXPECT_GT(maxOut, maxIn);
        // Saturation is the spread of the channels over the largest one: brick red starts at (180
        // - 44) / 180, about 0.76, and must come out higher.
        EXPECT_GT((maxOut - minOut) / maxOut, (maxIn - minIn) / maxIn);
        EXPECT_FLOAT_EQ(hue.a, 1.0f);
    }
}

TEST(MaterialHue, GreyStaysGreyAndMissingArtIsWhite) {
    engine::SpriteAtlas atlas;
    atlas.width = 2;
    atlas.height = 1;
    atlas.pixels = {0xFF808080u, 0xFF808080u};
    engine::SpriteId grey = atlas.add({"block:grey", 0, 0, 2, 1});
    engine::Color g = game::materialHue(atlas, grey);
    EXPECT_NEAR(g.r, g.g, 0.01f);
    EXPECT_NEAR(g.g, g.b, 0.01f);
    // Grey is brightened too, from 128 of 255, while its channels stay within 0.01 of their
    // neighbours.
    EXPECT_GT(g.r, 128.0f / 255.0f);
    EXPECT_EQ(game::materialHue(atlas, engine::kNoSprite), engine::Color::white());
}

TEST(BlueprintLegend, ListsTheBlueprintsKindsWithTheirCountsDuringTheCountdown) {
    AidsWorld w;
    auto* spawner = w.h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
    ASSERT_GE(spawner->houseNumber, 1);
    std::map<int, int> wanted;
    // House numbers count from 1 and the list from 0, hence the check above that the number is at
    // least 1.
    for (const auto& cell : game::blueprints()[spawner->houseNumber - 1].cells) ++wanted[cell.kind];
    auto* legend = w.h.find("blueprintLegend");
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->activeInHierarchy());
    EXPECT_TRUE(w.h.find("countdown")->activeInHierarchy());
    int labels = 0;
    for (auto* child : legend->children())
        if (child->name.starts_with("legendCount_")) ++labels;
    // An equal count here, plus a label found for each wanted kind below, rules out labels for
    // kinds the blueprint does not use.
    EXPECT_EQ(labels, static_cast<int>(wanted.size()));
    for (const auto& [k, n] : wanted) {
        std::string name(game::kMaterials[static_cast<std::size_t>(k)].name);
        auto* label = w.h.find("legendCount_" + name);
        ASSERT_NE(label, nullptr) << name;
        // The label is a multiplication sign and the count, so twelve cells of a kind read "×12".
        EXPECT_EQ(label->getComponent<engine::Text>()->text, "\u00D7" + std::to_string(n)) << name;
        auto* icon = w.h.find("legendIcon_" + name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(icon->getComponent<engine::Image>()->sprite, w.h.engine().sprite("item:" + name))
            << name;
    }
}

TEST(BlueprintLegend, HidesOnceTheClockRunsAndStaysHidden) {
    AidsWorld w;
    auto* legend = w.h.find("blueprintLegend");
    ASSERT_NE(legend, nullptr);
    auto* clock = w.d->clockText->gameObject().parent();
    ASSERT_FALSE(clock->activeInHierarchy());
    int guard = 0;
    // The guard ends the wait after 600 frames, so a clock that never starts fails the assertion
    // below instead of hanging the test.
    while (!clock->activeInHierarchy() && guard++ < 600) {
        EXPECT_TRUE(legend->activeInHierarchy());
        w.h.frames(1);
    }
    ASSERT_TRUE(clock->activeInHierarchy());  // the clock runs
    // One more frame lets the legend react to the clock's appearance.
    w.h.frames(1);
    EXPECT_FALSE(legend->activeInHierarchy());
    // Two more seconds show that hiding lasts and is not a blink.
    w.h.seconds(2);
    EXPECT_FALSE(legend->activeInHierarchy());
}
