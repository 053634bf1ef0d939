// The atlas as the game uses it: every name it looks up is there, the pictures are drawn where
// the regions say, and the materials a player must tell apart look different.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "art/atlas_builder.hpp"
#include "base/catalogue.hpp"

namespace {

using engine::SpriteAtlas;
using engine::SpriteRegion;

// Holds one atlas for the whole suite and helpers that read it by sprite name. A pixel is 32 bits
// with alpha in the top byte, then red, green and blue. Positions given to the helpers count from
// the sprite's own top left corner, y downwards, and r.x and r.y move them to their place in the
// atlas.
class AtlasTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, not before each one, so the tests share what
    // it builds and may only read it.
    static void SetUpTestSuite() { atlas_ = new SpriteAtlas(art::buildAtlas()); }
    static void TearDownTestSuite() {
        delete atlas_;
        atlas_ = nullptr;
    }

    static const SpriteAtlas& atlas() { return *atlas_; }

    // Throws for a name the atlas lacks, which fails the test instead of following a null pointer.
    // Tests that expect a name to be missing one day assert on find first, for a clearer message.
    static const SpriteRegion& region(const std::string& name) {
        const SpriteRegion* r = atlas().region(atlas().find(name));
        if (r == nullptr) throw std::runtime_error("no sprite " + name);
        return *r;
    }

    // Gives the pixels row by row from the top, so the one at x, y is at index y * w + x.
    // Comparing two results index by index only makes sense for sprites of the same shape.
    static std::vector<std::uint32_t> pixelsOf(const std::string& name) {
        const SpriteRegion& r = region(name);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) out.push_back(atlas().pixel(r.x + x, r.y + y));
        return out;
    }

    // x and y must lie inside the sprite. Nothing is checked here, and a position past the edge
    // would read whatever the atlas holds beside the region.
    static int alphaAt(const std::string& name, int x, int y) {
        const SpriteRegion& r = region(name);
        return static_cast<int>(atlas().pixel(r.x + x, r.y + y) >> 24);
    }

    // Counts a pixel from alpha 128 up, so faint edges and glows do not make a shape larger.
    static int coveredPixels(const std::string& name) {
        int n = 0;
        for (std::uint32_t p : pixelsOf(name)) n += (p >> 24) >= 128 ? 1 : 0;
        return n;
    }

    // The mean takes in the clear pixels too, so it measures how much of the region is filled as
    // well as how solidly. In an 8 by 8 item one opaque pixel gives 255 / 64, about 4, and two
    // give about 8.
    static double meanAlpha(const std::string& name) {
        double sum = 0;
        auto px = pixelsOf(name);
        for (std::uint32_t p : px) sum += static_cast<double>(p >> 24);
        return sum / static_cast<double>(px.size());
    }

    // Mean absolute difference per channel (0..255) between two equally sized sprites, over
    // the pixels either of them draws, so thin pictures are compared on what they show.
    static double difference(const std::string& a, const std::string& b) {
        auto pa = pixelsOf(a), pb = pixelsOf(b);
        // Sprites with different pixel counts cannot be paired up and get the largest possible
        // answer. A test asking for a minimum difference therefore passes on them without looking
        // at a pixel.
        if (pa.size() != pb.size()) return 255.0;
        double sum = 0;
        int drawn = 0;
        for (std::size_t i = 0; i < pa.size(); ++i) {
            // Background that is clear in both is left out, or it would water down the mean of
            // thin pictures.
            if ((pa[i] >> 24) == 0 && (pb[i] >> 24) == 0) continue;
            ++drawn;
            // Alpha is compared along with the colours, so a pixel drawn in one picture and clear
            // in the other counts by its opacity as well.
            for (int shift : {0, 8, 16, 24})
                sum += std::abs(static_cast<int>((pa[i] >> shift) & 255) -
                                static_cast<int>((pb[i] >> shift) & 255));
        }
        // Four channels for each pixel counted. With two drawn pixels, one of them 40 apart in
        // each colour and equal in alpha, the sum is 120 and the answer 120 / 8 = 15. Two wholly
        // clear sprites give 0.
        return drawn > 0 ? sum / (4.0 * drawn) : 0.0;
    }

    // The names come from the game's own tables, so a material added there without pictures fails
    // the tests that walk this list.
    static std::vector<std::string> catalogueNames() {
        std::vector<std::string> names;
        for (const auto& m : game::kMaterials) names.emplace_back(m.name);
        for (auto extra : game::kExtraKinds) names.emplace_back(extra);
        return names;
    }

  private:
    // Null except between the set-up and the tear-down of the suite, so the helpers must not be
    // called from static initialisers.
    static inline SpriteAtlas* atlas_ = nullptr;
};

TEST_F(AtlasTest, EveryRegionLiesInsideTheImageAndNoTwoOverlap) {
    // Checked first, since every later read trusts that the pixels fill width times height. The
    // sides are widened before they are multiplied, so the product is not computed in int.
    ASSERT_EQ(atlas().pixels.size(),
              static_cast<std::size_t>(atlas().width) * static_cast<std::size_t>(atlas().height));
    EXPECT_LE(atlas().width, 2048);
    EXPECT_LE(atlas().height, 2048);
    const auto& s = atlas().sprites;
    for (const SpriteRegion& r : s) {
        EXPECT_GT(r.w, 0) << r.name;
        EXPECT_GT(r.h, 0) << r.name;
        EXPECT_GE(r.x, 0) << r.name;
        EXPECT_GE(r.y, 0) << r.name;
        EXPECT_LE(r.x + r.w, atlas().width) << r.name;
        EXPECT_LE(r.y + r.h, atlas().height) << r.name;
    }
    // j starts after i, so each pair is looked at once and no region is compared with itself.
    for (std::size_t i = 0; i < s.size(); ++i)
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis. Touching is allowed: a region from 0 to 16 and one that starts at 16 share no
            // pixel.
            bool apart = s[i].x + s[i].w <= s[j].x || s[j].x + s[j].w <= s[i].x ||
                         s[i].y + s[i].h <= s[j].y || s[j].y + s[j].h <= s[i].y;
            EXPECT_TRUE(apart) << s[i].name << " overlaps " << s[j].name;
        }
}

// A sprite's id is its position in the list. If a name stood twice, find could give only one of
// the two positions and the other picture could not be reached by name.
TEST_F(AtlasTest, NamesAreUniqueAndFindReturnsTheirOwnRegion) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < atlas().sprites.size(); ++i) {
        const std::string& name = atlas().sprites[i].name;
        EXPECT_TRUE(seen.insert(name).second) << "duplicate " << name;
        EXPECT_EQ(atlas().find(name), static_cast<engine::SpriteId>(i)) << name;
    }
}

TEST_F(AtlasTest, MaterialNamesAreExactlyTheCatalogue) {
    auto listed = art::materialNames();
    auto expected = catalogueNames();
    // The order of the two lists does not matter, so both are sorted. They stay vectors rather
    // than sets so that a name listed twice is also a mismatch.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(AtlasTest, EveryMaterialHasAVisibleBlockAndItem) {
    for (const std::string& name : catalogueNames()) {
        SCOPED_TRACE(name);
        // These two must hold before region is called below, which throws on a missing name. A
        // failed assertion ends the test, so the materials after it are not looked at in that run.
        ASSERT_NE(atlas().find("block:" + name), engine::kNoSprite);
        ASSERT_NE(atlas().find("item:" + name), engine::kNoSprite);
        EXPECT_GT(meanAlpha("block:" + name), 5.0);
        EXPECT_GT(meanAlpha("item:" + name), 5.0);
        const SpriteRegion& item = region("item:" + name);
        EXPECT_EQ(item.w, 8);
        EXPECT_EQ(item.h, 8);
    }
}

TEST_F(AtlasTest, BlockSizesAndPivots) {
    for (const std::string& name : catalogueNames()) {
        SCOPED_TRACE(name);
        const SpriteRegion& r = region("block:" + name);
        int w = 16, h = 16;
        float pivotY = 0.5f;
        // Two cells of 16 pixels side by side. The pivot stays at one half, which is the line
        // where the cells meet.
        if (name == "bed") w = 32;
        // Two cells, one above the other. Pivots are measured from the lower edge, so 0.25 of 32
        // is 8 pixels up, the middle of the lower cell.
        if (name == "door" || name == "door2") {
            h = 32;
            pivotY = 0.25f;  // the lower of the two cells
        }
        EXPECT_EQ(r.w, w);
        EXPECT_EQ(r.h, h);
        EXPECT_FLOAT_EQ(r.pivotX, 0.5f);
        EXPECT_FLOAT_EQ(r.pivotY, pivotY);
    }
}

TEST_F(AtlasTest, CropsGrowFromSproutToRipe) {
    for (std::string crop : {"carrot", "psenica"}) {
        SCOPED_TRACE(crop);
        // Starting from 0 means that even the sprout must have at least one covered pixel, and
        // each later stage must cover more than the one before.
        int previous = 0;
        for (int stage = 0; stage < 4; ++stage) {
            std::string name = "block:" + crop + std::to_string(stage);
            ASSERT_NE(atlas().find(name), engine::kNoSprite) << name;
            EXPECT_EQ(region(name).w, 16);
            EXPECT_EQ(region(name).h, 16);
            int covered = coveredPixels(name);
            EXPECT_GT(covered, previous) << name;
            previous = covered;
        }
        // The name without a digit has to show the ripe picture, the same as stage 3.
        EXPECT_EQ(pixelsOf("block:" + crop), pixelsOf("block:" + crop + "3"));
    }
}

// Two material names without their prefix; the test puts block: and item: in front in turn.
struct Pair {
    const char* a;
    const char* b;
};

TEST_F(AtlasTest, MaterialsPlayersConfuseLookDifferent) {
    const Pair pairs[] = {
        {"wool", "woolGray"},
        {"wool", "woolOrange"},
        {"woolGray", "woolOrange"},
        {"stoneBlock", "stoneBlock2"},
        {"stepenice", "stepeniceStone"},
        {"stepenice", "stepeniceWhite"},
        {"stepenice", "stepeniceBlack"},
        {"stepeniceStone", "stepeniceWhite"},
        {"stepeniceStone", "stepeniceBlack"},
        {"stepeniceWhite", "stepeniceBlack"},
        {"door", "door2"},
        {"glass", "glassBlue"},
        {"leaves", "leaves2"},
        {"grassSurface", "grassSnow"},
        {"grass", "dirt"},
        {"wood", "wood2"},
        {"wood2", "planksDark"},
        {"stone", "stoneBlock"},
        {"stone", "mossyStone"},
        {"gold", "iron"},
        {"gold", "diamond"},
        {"iron", "coal"},
        {"diamond", "coal"},
        {"stone", "coal"},
        {"ironBlock", "goldBlock"},
        {"ironBlock", "diamondBlock"},
        {"goldBlock", "diamondBlock"},
        {"fence", "stoneFence"},
        {"fence2", "stoneFence2"},
        {"grana", "granaDesert"},
        {"grana", "granaDead"},
        {"granaDesert", "granaDead"},
        {"sand", "sandBlock"},
        {"snow", "wool"},
        {"quartz", "snow"},
        {"apple", "appleGolden"},
        {"woodSword", "stoneSword"},
        {"woodPickaxe", "stonePickaxe"},
        {"woodSword", "woodPickaxe"},
    };
    for (const Pair& p : pairs) {
        for (const char* kind : {"block:", "item:"}) {
            std::string a = std::string(kind) + p.a, b = std::string(kind) + p.b;
            // Blocks must differ clearly; the small items a little less, but still at a glance.
            double threshold = std::string(kind) == "block:" ? 12.0 : 8.0;
            // The two must have the same number of pixels for this to say anything about their
            // looks, as difference answers 255 when the counts differ. A door is compared with a
            // door, never with a block of one cell.
            EXPECT_GT(difference(a, b), threshold) << a << " vs " << b;
        }
    }
}

TEST_F(AtlasTest, ShapesThatLetTheWorldShowThrough) {
    // Water is translucent, lava glows opaque and warm.
    for (const char* water : {"block:water", "item:water"}) {
        // The mean has a floor and a ceiling: too low and the water would hardly show, too high
        // and it would hide what lies behind it.
        EXPECT_GT(meanAlpha(water), 150.0) << water;
        EXPECT_LT(meanAlpha(water), 210.0) << water;
    }
    // The mean can only be exactly 255 if every pixel is fully opaque, so this one number checks
    // the whole block.
    EXPECT_DOUBLE_EQ(meanAlpha("block:lava"), 255.0);
    for (std::uint32_t p : pixelsOf("block:lava")) EXPECT_GT((p >> 16) & 255, p & 255);
    // Glass lets most light through its pane, but not its frame.
    EXPECT_LT(alphaAt("block:glass", 10, 4), 128);
    // A point on the left edge, half way down, which belongs to the frame.
    EXPECT_EQ(alphaAt("block:glass", 0, 8), 255);
    EXPECT_LT(meanAlpha("block:glassBlue"), 220.0);
    // Stairs: the upper right quarter is open, the rest is solid.
    for (const char* stairs : {"block:stepenice", "block:stepeniceStone", "block:stepeniceWhite",
                               "block:stepeniceBlack"}) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // y counts downwards, so y below 8 is the upper half. The quarter must be exactly
                // open and the rest exactly solid, with no soft edge between them.
                bool open = x >= 8 && y < 8;
                EXPECT_EQ(alphaAt(stairs, x, y), open ? 0 : 255) << stairs << " " << x << "," << y;
            }
    }
    // Plants, torches and ladders stand on a transparent background.
    for (const char* thin :
         {"block:trava", "block:grana", "block:granaDesert", "block:granaDead", "block:torch",
          "block:merdevine", "block:fence", "block:sign", "block:carrot0", "block:psenica0"}) {
        EXPECT_EQ(alphaAt(thin, 0, 0), 0) << thin;
        // In whole numbers the limit is 1536 / 10 = 153, so at most 152 of the 256 pixels may be
        // half opaque or more.
        EXPECT_LT(coveredPixels(thin), 16 * 16 * 6 / 10) << thin;
    }
}

// A full sprite name, prefix included, with the exact size in pixels it must have.
struct Named {
    std::string name;
    int w, h;
};

// Writes the expected names out by hand or builds them from their parts, without asking the atlas,
// so that a picture dropped from the art is noticed.
std::vector<Named> namedSprites() {
    std::vector<Named> out = {
        {"sky", 4, 64},
        {"sun", 16, 16},
        {"moon", 16, 16},
        {"cloud0", 48, 16},
        {"cloud1", 48, 16},
        {"cloud2", 48, 16},
        {"ui:panel", 48, 48},
        {"ui:button", 32, 32},
        {"ui:buttonPressed", 32, 32},
        {"ui:slot", 20, 20},
        {"ui:slotSelected", 22, 22},
        {"ui:joystickBase", 64, 64},
        {"ui:joystickKnob", 32, 32},
        {"ui:white", 8, 8},
        {"ui:heart", 12, 12},
        {"pig:idle", 16, 16},
        {"pig:walk0", 16, 16},
        {"pig:walk1", 16, 16},
        {"sheep:idle", 16, 16},
        {"sheep:walk0", 16, 16},
        {"sheep:walk1", 16, 16},
        {"chicken:idle", 12, 12},
        {"chicken:walk0", 12, 12},
        {"chicken:walk1", 12, 12},
        {"chick:idle", 8, 8},
        {"zombie:idle", 16, 32},
        {"zombie:walk0", 16, 32},
        {"zombie:walk1", 16, 32},
    };
    // Six frames numbered from 0, fx:explosion0 to fx:explosion5.
    for (int f = 0; f < 6; ++f) out.push_back({"fx:explosion" + std::to_string(f), 32, 32});
    for (const char* icon :
         {"eat",     "throw",    "attack",  "lighter",   "sleep", "done",    "jump",
          "pause",   "zoomIn",   "zoomOut", "inventory", "craft", "soundOn", "soundOff",
          "musicOn", "musicOff", "left",    "right",     "close", "play",    "help",
          "exit",    "load",     "clock",   "house"})
        out.push_back({std::string("icon:") + icon, 16, 16});
    // Three looks in four colours with ten frames each, 120 sprites in all, with names such as
    // character2c3:run1. Looks and colours count from 1, run and swing frames from 0.
    for (int n = 1; n <= 3; ++n)
        for (int c = 1; c <= 4; ++c)
            for (const char* frame : {"idle", "run0", "run1", "run2", "run3", "sleep", "swing0",
                                      "swing1", "swing2", "fly"}) {
                std::string name =
                    "character" + std::to_string(n) + "c" + std::to_string(c) + ":" + frame;
                // Lying down: turned on its side, with room below so it rests on a mattress.
                bool lying = std::string(frame) == "sleep";
                out.push_back({name, lying ? 32 : 16, lying ? 24 : 32});
            }
    return out;
}

TEST_F(AtlasTest, EveryNamedSpriteExistsWithItsSize) {
    for (const Named& n : namedSprites()) {
        SCOPED_TRACE(n.name);
        ASSERT_NE(atlas().find(n.name), engine::kNoSprite);
        EXPECT_EQ(region(n.name).w, n.w);
        EXPECT_EQ(region(n.name).h, n.h);
        // Low enough for thin pictures but not for an almost empty one: in a 16 by 16 icon three
        // opaque pixels give 765 / 256 = 2.99 and fail, four pass.
        EXPECT_GT(meanAlpha(n.name), 3.0);
        // Each sprite in this list is placed by its centre, the sleeping character with its
        // different shape included.
        EXPECT_FLOAT_EQ(region(n.name).pivotX, 0.5f);
        EXPECT_FLOAT_EQ(region(n.name).pivotY, 0.5f);
    }
    // The other two frames the UI stretches, with sizes of their own choosing.
    for (const char* stretched : {"ui:banner", "ui:healthFrame"}) {
        ASSERT_NE(atlas().find(stretched), engine::kNoSprite) << stretched;
        EXPECT_GT(meanAlpha(stretched), 3.0) << stretched;
    }
}

TEST_F(AtlasTest, NineSliceFramesStretchCleanly) {
    for (const char* name :
         {"ui:panel", "ui:button", "ui:buttonPressed", "ui:banner", "ui:healthFrame"}) {
        SCOPED_TRACE(name);
        const SpriteRegion& r = region(name);
        ASSERT_GT(r.border, 0);
        // Leaves at least one column between the two borders, and the next line one row. Without
        // them there would be nothing to stretch, and the loops below would check nothing.
        ASSERT_LT(2 * r.border, r.w);
        ASSERT_LT(2 * r.border, r.h);
        // The stretched middle band of each edge must repeat one column (or row) exactly,
        // otherwise a wide panel shows a seam.
        for (int y = 0; y < r.h; ++y)
            for (int x = r.border; x < r.w - r.border; ++x)
                EXPECT_EQ(atlas().pixel(r.x + x, r.y + y), atlas().pixel(r.x + r.border, r.y + y))
                    << x << "," << y;
        // The same for rows. Both loops also cover the centre, which must thus be a single flat
        // colour. In the 48 by 48 panel with its border of 8, columns 8 to 39 must all equal
        // column 8, and rows 8 to 39 row 8.
        for (int x = 0; x < r.w; ++x)
            for (int y = r.border; y < r.h - r.border; ++y)
                EXPECT_EQ(atlas().pixel(r.x + x, r.y + y), atlas().pixel(r.x + x, r.y + r.border))
                    << x << "," << y;
    }
    EXPECT_EQ(region("ui:panel").border, 8);
    EXPECT_EQ(region("ui:button").border, 8);
}

TEST_F(AtlasTest, UiFillsAndFrames) {
    // Fully opaque white in each pixel, so that a colour multiplied onto it comes out unchanged.
    for (std::uint32_t p : pixelsOf("ui:white")) EXPECT_EQ(p, 0xFFFFFFFFu);
    // A slot's centre is dark and see-through; the selection frame is open in the middle.
    int slotCentre = alphaAt("ui:slot", 10, 10);
    EXPECT_GT(slotCentre, 0);
    EXPECT_LT(slotCentre, 255);
    EXPECT_EQ(alphaAt("ui:slotSelected", 11, 11), 0);
    // One pixel in from the left side and half way down, where the frame itself has to be nearly
    // solid.
    EXPECT_GT(alphaAt("ui:slotSelected", 1, 11), 200);
    // The panel's centre is translucent so the world stays visible behind menus.
    int panelCentre = alphaAt("ui:panel", 24, 24);
    // The range keeps the panel dark enough to read on and still short of opaque.
    EXPECT_GT(panelCentre, 120);
    EXPECT_LT(panelCentre, 255);
    // Rounded corners.
    EXPECT_EQ(alphaAt("ui:panel", 0, 0), 0);
    EXPECT_EQ(alphaAt("ui:button", 0, 0), 0);
    // The joystick ring is translucent with an open centre area.
    EXPECT_LT(alphaAt("ui:joystickBase", 32, 32), 128);
    EXPECT_EQ(alphaAt("ui:joystickBase", 0, 0), 0);
}

TEST_F(AtlasTest, SkyDarkensTowardsTheTop) {
    const SpriteRegion& sky = region("sky");
    auto luma = [](std::uint32_t p) {
        return 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255);
    };
    // Below any possible brightness, so that the first row passes whatever its colour.
    double previous = -1;
    for (int y = 0; y < sky.h; ++y) {
        double l = luma(atlas().pixel(sky.x, sky.y + y));
        // y grows downwards, so brightness may not fall from one row to the next. Equal rows are
        // allowed, which lets the sky be drawn in bands. Only the first column is read.
        EXPECT_GE(l, previous) << "row " << y;
        previous = l;
        EXPECT_EQ(atlas().pixel(sky.x, sky.y + y) >> 24, 255u);
    }
}

TEST_F(AtlasTest, CharactersDifferByLookColourAndFrame) {
    for (int n = 1; n <= 3; ++n)
        for (int c = 1; c <= 4; ++c) {
            std::string base = "character" + std::to_string(n) + "c" + std::to_string(c) + ":";
            // The sleep frame is left out because it is 32 by 24 and the others 16 by 32:
            // difference would answer 255 for it without comparing anything.
            for (const char* frame :
                 {"run0", "run1", "run2", "run3", "swing0", "swing1", "swing2", "fly"})
                EXPECT_GT(difference(base + "idle", base + frame), 1.0) << base << frame;
            // Each colour is compared with the next one only: 1 with 2, 2 with 3, 3 with 4. The
            // check for n below does the same for the looks, with a lower bar, since two looks of
            // one colour share most of their pixels' hue.
            if (c < 4) {
                std::string other =
                    "character" + std::to_string(n) + "c" + std::to_string(c + 1) + ":idle";
                EXPECT_GT(difference(base + "idle", other), 4.0) << base << " vs " << other;
            }
            if (n < 3) {
                std::string other =
                    "character" + std::to_string(n + 1) + "c" + std::to_string(c) + ":idle";
                EXPECT_GT(difference(base + "idle", other), 2.0) << base << " vs " << other;
            }
        }
    // Colour 1 is blue, 2 red, 3 green, 4 yellow: the shirt sits in the middle of the sprite.
    auto shirt = [&](int c) {
        const SpriteRegion& r = region("character1c" + std::to_string(c) + ":idle");
        // Column 7, row 12 of the 16 by 32 picture has to be shirt. If the figure is drawn
        // differently, this point must move with it.
        return atlas().pixel(r.x + 7, r.y + 12);
    };
    // Turned into int so that the comparisons and the added margins below work on signed numbers.
    auto red = [](std::uint32_t p) { return static_cast<int>((p >> 16) & 255); };
    auto green = [](std::uint32_t p) { return static_cast<int>((p >> 8) & 255); };
    auto blue = [](std::uint32_t p) { return static_cast<int>(p & 255); };
    EXPECT_GT(blue(shirt(1)), red(shirt(1)));
    EXPECT_GT(red(shirt(2)), green(shirt(2)));
    EXPECT_GT(red(shirt(2)), blue(shirt(2)));
    EXPECT_GT(green(shirt(3)), red(shirt(3)));
    EXPECT_GT(green(shirt(3)), blue(shirt(3)));
    // Yellow is red and green together, so both must stand clear of blue by more than 80.
    EXPECT_GT(red(shirt(4)), blue(shirt(4)) + 80);
    EXPECT_GT(green(shirt(4)), blue(shirt(4)) + 80);
}

TEST_F(AtlasTest, WalkFramesMove) {
    for (const char* creature : {"pig", "sheep", "chicken", "zombie"}) {
        std::string c = creature;
        // The bar is low because a step may move only a small part of the body. It still rules out
        // a frame that is a plain copy of the one before.
        EXPECT_GT(difference(c + ":idle", c + ":walk0"), 0.5) << c;
        EXPECT_GT(difference(c + ":walk0", c + ":walk1"), 0.5) << c;
    }
}

// ---- The backdrop, effects and cell marks. ----

struct Placed {
    const char* name;
    // Both ends are allowed. Where the least and the greatest are equal the size is fixed; the
    // others leave the art some freedom.
    int minW, maxW, minH, maxH;
    // Fractions of the sprite's size, measured from the left and from the lower edge: 0 is the
    // left or lower side, 1 the right or upper one.
    float pivotX, pivotY;
};

TEST_F(AtlasTest, BackdropEffectsAndMarksHaveTheirSizesAndPivots) {
    const Placed cases[] = {
        // The hills stand on the horizon: anchored at the middle of their lower edge.
        {"bg:hills", 256, 256, 96, 96, 0.5f, 0.0f},
        {"bg:hillsNear", 256, 256, 96, 96, 0.5f, 0.0f},
        {"fx:shadow", 32, 32, 8, 8, 0.5f, 0.5f},
        {"fx:confetti", 2, 8, 2, 8, 0.5f, 0.5f},
        {"fx:spark", 3, 9, 3, 9, 0.5f, 0.5f},
        {"ui:cellOutline", 16, 16, 16, 16, 0.5f, 0.5f},
        {"ui:crack", 16, 16, 16, 16, 0.5f, 0.5f},
        {"ui:ring", 64, 64, 64, 64, 0.5f, 0.5f},
        {"ui:tick", 8, 16, 8, 16, 0.5f, 0.5f},
        // Placed by its corner on the cell's top-right corner.
        {"ui:wrongCorner", 8, 16, 8, 16, 1.0f, 1.0f},
    };
    for (const Placed& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(atlas().find(c.name), engine::kNoSprite);
        const SpriteRegion& r = region(c.name);
        // The size is held between two bounds rather than to one value, so a small mark may be
        // redrawn a little larger without a change here.
        EXPECT_GE(r.w, c.minW);
        EXPECT_LE(r.w, c.maxW);
        EXPECT_GE(r.h, c.minH);
        EXPECT_LE(r.h, c.maxH);
        EXPECT_FLOAT_EQ(r.pivotX, c.pivotX);
        EXPECT_FLOAT_EQ(r.pivotY, c.pivotY);
        EXPECT_GT(meanAlpha(c.name), 1.0);
    }
}

namespace colour {
// The channel comes back as a signed int, so a difference of two channels can go below zero
// instead of wrapping round to a huge number.
int red(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 255);
}
int green(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 255);
}
int blue(std::uint32_t p) {
    return static_cast<int>(p & 255);
}
int alpha(std::uint32_t p) {
    return static_cast<int>(p >> 24);
}
// The weights add up to 1, so the result keeps the range of a channel: black gives 0 and white
// 255.
double luma(std::uint32_t p) {
    return 0.3 * red(p) + 0.59 * green(p) + 0.11 * blue(p);
}
// The distance between the strongest and the weakest channel. Any grey gives 0; red 100, green 150
// and blue 200 give 100.
int chroma(std::uint32_t p) {
    return std::max({red(p), green(p), blue(p)}) - std::min({red(p), green(p), blue(p)});
}
}  // namespace colour

TEST_F(AtlasTest, HillsTileSideBySideUnderAnOpenSky) {
    using namespace colour;
    // Takes fully opaque pixels only, so soft edges do not pull the mean. A sprite without any
    // gives 0 instead of a division by zero.
    auto meanChroma = [&](const std::string& name) {
        double sum = 0;
        int n = 0;
        for (std::uint32_t p : pixelsOf(name))
            if (alpha(p) == 255) {
                sum += chroma(p);
                ++n;
            }
        return n > 0 ? sum / n : 0.0;
    };
    const double grassChroma = meanChroma("block:grassSurface");
    for (const char* name : {"bg:hills", "bg:hillsNear"}) {
        SCOPED_TRACE(name);
        const SpriteRegion& r = region(name);
        // The first and last columns are the same, so copies laid edge to edge join.
        for (int y = 0; y < r.h; ++y)
            EXPECT_EQ(atlas().pixel(r.x, r.y + y), atlas().pixel(r.x + r.w - 1, r.y + y))
                << "row " << y;
        // Sky above, ground below: clear along the top, solid along the bottom, and the ridge
        // never has holes under it.
        for (int x = 0; x < r.w; ++x) {
            EXPECT_EQ(alphaAt(name, x, 0), 0) << "top " << x;
            EXPECT_EQ(alphaAt(name, x, r.h - 1), 255) << "bottom " << x;
            // Set from the first opaque pixel down the column onwards. Half clear pixels may stand
            // above the ridge to soften it, but once the ground has begun every pixel below must
            // be opaque.
            bool ground = false;
            for (int y = 0; y < r.h; ++y) {
                int a = alphaAt(name, x, y);
                if (ground) {
                    EXPECT_EQ(a, 255) << x << "," << y;
                }
                // Updated after the check, so the pixel where the ground starts is not tested
                // against itself.
                ground = ground || a == 255;
            }
        }
        // Softer than the ground the player builds on, so blocks in front stand out.
        EXPECT_LT(meanChroma(name), grassChroma * 0.8);
    }
    // Far mountains are bluish with a few snowy tops; the near hills green, without snow.
    auto tally = [&](const std::string& name, auto&& test) {
        // Counts the opaque pixels that also pass the given test. The opacity check is made here,
        // so the tests passed in need to look at colour only.
        int n = 0;
        for (std::uint32_t p : pixelsOf(name)) n += alpha(p) == 255 && test(p) ? 1 : 0;
        return n;
    };
    auto snow = [](std::uint32_t p) { return luma(p) > 225; };
    // A test that any opaque pixel passes, so this is the size of the whole mountain area, which
    // the shares below are taken from.
    int far = tally("bg:hills", [](std::uint32_t p) { return alpha(p) == 255; });
    EXPECT_GT(tally("bg:hills", [](std::uint32_t p) { return blue(p) > red(p) + 16; }),
              far * 3 / 4);
    // More than 30 pixels so that the snow can be seen at all, and less than an eighth of the area
    // so that it stays on the tops.
    EXPECT_GT(tally("bg:hills", snow), 30);
    EXPECT_LT(tally("bg:hills", snow), far / 8);
    int near = tally("bg:hillsNear", [](std::uint32_t p) { return alpha(p) == 255; });
    EXPECT_GT(tally("bg:hillsNear",
                    [](std::uint32_t p) { return green(p) > red(p) && green(p) > blue(p); }),
              near * 3 / 4);
    EXPECT_EQ(tally("bg:hillsNear", snow), 0);
    // The near hills stand lower on the strip than the far peaks rise.
    auto highest = [&](const std::string& name) {
        // Looks from the top row down and gives the first row with anything drawn in it, so a
        // smaller number means a higher peak. A wholly clear sprite gives its height, one past the
        // last row.
        const SpriteRegion& r = region(name);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if (alphaAt(name, x, y) > 0) return y;
        return r.h;
    };
    // Smaller is higher up, so this says that the far peaks rise above the near hills.
    EXPECT_LT(highest("bg:hills"), highest("bg:hillsNear"));
}

TEST_F(AtlasTest, ShadowIsBlackAndFadesToNothingAtItsRim) {
    using namespace colour;
    const SpriteRegion& r = region("fx:shadow");
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            std::uint32_t p = atlas().pixel(r.x + x, r.y + y);
            if (alpha(p) > 0) {
                // Clear pixels may hold any colour, but where the shadow shows it has to be pure
                // black and differ in alpha alone.
                EXPECT_EQ(p & 0xFFFFFFu, 0u) << x << "," << y;
            }
        }
    int centre = alphaAt("fx:shadow", r.w / 2, r.h / 2);
    // Read at column 16, row 4 of the 32 by 8 picture. The lower bound keeps the shadow visible
    // under a figure.
    EXPECT_GT(centre, 100);
    EXPECT_LT(centre, 255) << "soft, never a solid blot";
    // Every pixel of the outer frame is faint; the corners are clear.
    for (int x = 0; x < r.w; ++x) {
        // Faint instead of clear, because the widest part of the ellipse may just touch the frame.
        // A stronger value here would show as a cut edge.
        EXPECT_LT(alphaAt("fx:shadow", x, 0), 40) << x;
        EXPECT_LT(alphaAt("fx:shadow", x, r.h - 1), 40) << x;
    }
    for (int y = 0; y < r.h; ++y) {
        EXPECT_LT(alphaAt("fx:shadow", 0, y), 40) << y;
        EXPECT_LT(alphaAt("fx:shadow", r.w - 1, y), 40) << y;
    }
    EXPECT_EQ(alphaAt("fx:shadow", 0, 0), 0);
    EXPECT_EQ(alphaAt("fx:shadow", r.w - 1, r.h - 1), 0);
    // Darkening steadily towards the middle along its long axis.
    for (int x = 1; x <= r.w / 2 - 1; ++x)
        EXPECT_LE(alphaAt("fx:shadow", x - 1, r.h / 2), alphaAt("fx:shadow", x, r.h / 2)) << x;
}

TEST_F(AtlasTest, ConfettiAndSparkTakeATint) {
    using namespace colour;
    // Confetti: a solid light-grey-to-white piece, so any tint shows true.
    for (std::uint32_t p : pixelsOf("fx:confetti")) {
        EXPECT_EQ(alpha(p), 255);
        // No colour of its own: a tinted piece would otherwise lean towards the hue it was drawn
        // in.
        EXPECT_EQ(chroma(p), 0);
        EXPECT_GT(red(p), 200);
    }
    // Spark: four arms from a white core, the same every quarter turn, empty in the corners.
    const SpriteRegion& s = region("fx:spark");
    ASSERT_EQ(s.w, s.h);
    // An odd side has a true middle: with 9 pixels mid is 4, with four on either side. An even
    // side would have no single pixel for the core.
    ASSERT_EQ(s.w % 2, 1) << "a centre pixel";
    int n = s.w, mid = n / 2;
    EXPECT_EQ(atlas().pixel(s.x + mid, s.y + mid), 0xFFFFFFFFu);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint32_t p = atlas().pixel(s.x + x, s.y + y);
            // A quarter turn takes x, y to n - 1 - y, x. With a side of 9 the tip of the upper arm
            // at 4, 0 must equal the tip of the right arm at 8, 4. Holding for every pixel, it
            // makes all four arms alike.
            EXPECT_EQ(p, atlas().pixel(s.x + (n - 1 - y), s.y + x)) << x << "," << y;
            if (alpha(p) > 0) {
                // The fading is done with alpha alone. A greyer colour at the rim would darken the
                // tint there.
                EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
            }
        }
    EXPECT_GT(alphaAt("fx:spark", mid, 0), 0) << "the arms reach the edge";
    EXPECT_EQ(alphaAt("fx:spark", 0, 0), 0);
    EXPECT_EQ(alphaAt("fx:spark", 1, 1), 0);
}

TEST_F(AtlasTest, CellOutlineTracesTheCellEdgeOnly) {
    const SpriteRegion& r = region("ui:cellOutline");
    // One pixel, the same as the thickness of the line drawn below.
    EXPECT_EQ(r.border, 1);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            bool edge = x == 0 || y == 0 || x == r.w - 1 || y == r.h - 1;
            // The inside must be zero in all four channels, not just in alpha, so this comparison
            // is stricter than a test for a clear pixel.
            EXPECT_EQ(atlas().pixel(r.x + x, r.y + y), edge ? 0xFFFFFFFFu : 0u) << x << "," << y;
        }
}

TEST_F(AtlasTest, CrackIsDarkLinesOverTheWholeCell) {
    using namespace colour;
    const SpriteRegion& r = region("ui:crack");
    int clear = 0;
    // The first index is 1 for the upper half and the second 1 for the left half, as they come
    // straight from comparisons. The upper left quarter is counted in quarters[1][1].
    int quarters[2][2] = {{0, 0}, {0, 0}};
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            std::uint32_t p = atlas().pixel(r.x + x, r.y + y);
            clear += alpha(p) == 0 ? 1 : 0;
            // Fainter pixels are neither counted nor held to be dark, which leaves room for softer
            // marks along the lines.
            if (alpha(p) < 128) continue;
            EXPECT_LT(luma(p), 60.0) << "only the fissures are solid, and they are dark";
            ++quarters[y < r.h / 2][x < r.w / 2];
        }
    // For 16 by 16 this is 512 / 3 = 170 in whole numbers, so at least 171 pixels have to be fully
    // clear.
    EXPECT_GT(clear, r.w * r.h * 2 / 3) << "the block shows through";
    for (auto& row : quarters)
        for (int count : row) EXPECT_GE(count, 4) << "the crack spreads over the cell";
}

TEST_F(AtlasTest, RingIsOpenInsideAndOut) {
    using namespace colour;
    const SpriteRegion& r = region("ui:ring");
    // The centre lies at 32, 32, on the corner between four pixels, because the side is even. The
    // outer radius is half the width.
    const double cx = r.w / 2.0, cy = r.h / 2.0, outer = r.w / 2.0;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            std::uint32_t p = atlas().pixel(r.x + x, r.y + y);
            // The half added to x and y measures from the middle of the pixel, so the distances
            // are the same on all four sides.
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // With an outer radius of 32 the ring may only be drawn between 24 and 32 from the
            // centre.
            if (d < outer * 0.75 || d > outer) {
                EXPECT_EQ(alpha(p), 0) << x << "," << y;
            }
            if (alpha(p) > 0) {
                EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
            }
        }
    // Solid where it crosses the axes, all four ways round.
    auto solidAlong = [&](int dx, int dy) {
        // Walks from the centre to the edge in one direction and keeps the strongest alpha it
        // meets. An even side has no middle pixel, so the negative directions start one lower: to
        // the right the walk goes from 32 to 63, to the left from 31 to 0. This keeps it inside
        // the sprite and mirrors the two sides.
        int best = 0;
        for (int k = 0; k < r.w / 2; ++k)
            best = std::max(best, alphaAt("ui:ring", r.w / 2 + dx * k - (dx < 0 ? 1 : 0),
                                          r.h / 2 + dy * k - (dy < 0 ? 1 : 0)));
        return best;
    };
    EXPECT_EQ(solidAlong(1, 0), 255);
    EXPECT_EQ(solidAlong(-1, 0), 255);
    EXPECT_EQ(solidAlong(0, 1), 255);
    EXPECT_EQ(solidAlong(0, -1), 255);
}

TEST_F(AtlasTest, TickAndWrongCornerDifferInShapeAndColour) {
    using namespace colour;
    // Green has to lead both other channels by more than 60, so a pale or greyish pixel of the
    // contour is not taken for the tick itself.
    auto isGreen = [](std::uint32_t p) {
        return green(p) > red(p) + 60 && green(p) > blue(p) + 60;
    };
    auto isRed = [](std::uint32_t p) { return red(p) > green(p) + 80 && red(p) > blue(p) + 80; };
    // The tick is green, and every green pixel is walled off from the background by a contour.
    const SpriteRegion& t = region("ui:tick");
    int greenPixels = 0;
    bool lowerLeft = false;
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            std::uint32_t p = atlas().pixel(t.x + x, t.y + y);
            // Below the diagonal that falls from the top left corner, where the short stroke ends.
            // One solid pixel is enough.
            if (alpha(p) == 255 && x < y) lowerLeft = true;
            if (alpha(p) < 128 || !isGreen(p)) continue;
            ++greenPixels;
            // Looks at the four direct neighbours. Each must be more than half opaque, be it more
            // green or the contour, so green never borders on clear background.
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                bool inside = x + dx >= 0 && y + dy >= 0 && x + dx < t.w && y + dy < t.h;
                // This has to stop the test: alphaAt does not check its position, and one outside
                // the sprite would read a pixel that belongs to something else in the atlas.
                ASSERT_TRUE(inside) << "no room for the contour at " << x << "," << y;
                EXPECT_GT(alphaAt("ui:tick", x + dx, y + dy), 128) << x << "," << y;
            }
        }
    EXPECT_GT(greenPixels, t.w * t.h / 8);
    EXPECT_TRUE(lowerLeft) << "the tick's short stroke reaches down on the left";
    // The wrong mark fills the top-right half only: a right triangle in the corner, red, with
    // white inside.
    const SpriteRegion& w = region("ui:wrongCorner");
    // Only in a square does the line x == y run from corner to corner, and the test for the lower
    // left half below depends on that.
    ASSERT_EQ(w.w, w.h);
    int redPixels = 0, whitePixels = 0;
    for (int y = 0; y < w.h; ++y)
        for (int x = 0; x < w.w; ++x) {
            std::uint32_t p = atlas().pixel(w.x + x, w.y + y);
            if (x < y) {
                // The half below the diagonal must be fully clear. The diagonal itself belongs to
                // the triangle and may be drawn.
                EXPECT_EQ(alpha(p), 0) << x << "," << y;
            }
            // Partly clear pixels of the slanted edge are blends, so they count neither as red nor
            // as white.
            if (alpha(p) < 255) continue;
            // A pixel cannot count as both: red needs a lead of more than 80 over the other
            // channels, while white needs all three above 230, which leaves at most 24 between
            // them.
            redPixels += isRed(p) ? 1 : 0;
            whitePixels += std::min({red(p), green(p), blue(p)}) > 230 ? 1 : 0;
        }
    EXPECT_EQ(alphaAt("ui:wrongCorner", w.w - 1, 0), 255) << "it fills the corner";
    // The triangle is about half of the square, so a fifth of the whole leaves room for the white
    // sign and any contour. At 16 by 16 this asks for more than 51 red pixels.
    EXPECT_GT(redPixels, w.w * w.h / 5);
    EXPECT_GT(whitePixels, 2);
}

TEST_F(AtlasTest, BuildIsDeterministic) {
    // A second build in the same process, compared with the one the suite made at its start.
    // Anything that depends on a random number, the time or state left behind by the first build
    // would show here.
    SpriteAtlas again = art::buildAtlas();
    EXPECT_EQ(again.width, atlas().width);
    EXPECT_EQ(again.height, atlas().height);
    EXPECT_TRUE(again.pixels == atlas().pixels);
    // Stops here if the counts differ, as the loop uses one index for both lists.
    ASSERT_EQ(again.sprites.size(), atlas().sprites.size());
    for (std::size_t i = 0; i < again.sprites.size(); ++i) {
        const SpriteRegion& a = again.sprites[i];
        const SpriteRegion& b = atlas().sprites[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(std::tie(a.x, a.y, a.w, a.h, a.border), std::tie(b.x, b.y, b.w, b.h, b.border));
        // Compared exactly and not within a tolerance, since the same steps on the same numbers
        // must give the same floats.
        EXPECT_EQ(a.pivotX, b.pivotX);
        EXPECT_EQ(a.pivotY, b.pivotY);
    }
}

}  // namespace
