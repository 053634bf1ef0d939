// The painter's shortcuts around slow parts of the software renderer (opaque quads unblended,
// sprites cut by the edges scaled once) must give exactly the pixels of the plain path.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "art/atlas_builder.hpp"
#include "platform/sdl/offscreen.hpp"
#include "test_atlas.hpp"

namespace {

using engine::Color;
using engine::DrawCmd;
using engine::DrawKind;
using engine::DrawList;
using engine::Rect;
using platform::Shortcuts;

// 90, 150, 220 in hex is 5A, 96, DC. PaintShortcutsTest::list() spells the same colour in decimal,
// so the two must change together, or the test that counts sky pixels finds none.
constexpr std::uint32_t kClearSky = 0xFF5A96DCu;  // the lists' clear colour

// The test atlas with a few more regions whose pixels are not all opaque. Width 61, so texture
// coordinates are inexact floats.
//   noise (7x5)       opaque, every pixel its own colour
//   holes (6x6)       opaque but for a few fully transparent pixels
//   glass (5x5)       half transparent
//   frame (15x15, border 5)  opaque nine-slice, every pixel its own colour
//   roundFrame (15x15, border 5)  the same with transparent corner pixels
engine::SpriteAtlas mixedAtlas(bool withWhite = true) {
    // The base atlas is copied to the top left corner and the new regions are painted from row 12
    // down. The base has to fit in 61 x 27, and whatever it holds in the painted cells from row 12
    // on would be overwritten.
    const engine::SpriteAtlas base = testing_atlas::makeAtlas(withWhite);
    engine::SpriteAtlas atlas;
    atlas.width = 61;
    atlas.height = 27;
    // Everything starts fully transparent, and the regions below leave one empty column between
    // them (7, 14, 20 and 36), so sampling past a region's side would show up as a hole instead of
    // a neighbour's colour.
    atlas.pixels.assign(static_cast<std::size_t>(atlas.width * atlas.height), 0u);
    auto set = [&](int x, int y, std::uint32_t c) {
        // There is no bounds check: an x beyond the width would land in the next row.
        atlas.pixels[static_cast<std::size_t>(y * atlas.width + x)] = c;
    };
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) set(x, y, base.pixel(x, y));
    for (const engine::SpriteRegion& r : base.sprites) atlas.add(r);

    // A generator with a set seed, so every run paints the same picture. It returns 24 bits of
    // colour with the alpha byte clear, which callers fill in with an OR. Adding or moving a call
    // changes every colour drawn after it.
    std::uint32_t seed = 99;
    auto shade = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8 & 0xFFFFFFu;
    };
    for (int y = 12; y < 17; ++y)
        for (int x = 0; x < 7; ++x) set(x, y, 0xFF000000u | shade());
    atlas.add({"noise", 0, 12, 7, 5});
    // Where x + y is divisible by 4, 9 of the 36 pixels, alpha is 0 but the colour is magenta.
    // Blending hides that colour; copying the pixels unblended would reveal it, which a later test
    // looks for.
    for (int y = 12; y < 18; ++y)
        for (int x = 8; x < 14; ++x)
            set(x, y, (x + y) % 4 == 0 ? 0x00FF00FFu : 0xFF000000u | shade());
    atlas.add({"holes", 8, 12, 6, 6});
    for (int y = 12; y < 17; ++y)
        for (int x = 15; x < 20; ++x) set(x, y, 0x80000000u | shade());
    atlas.add({"glass", 15, 12, 5, 5});
    // One loop paints both frames, the second 16 columns to the right of the first. Only the four
    // outermost corner pixels of roundFrame are transparent, so the region as a whole doesn't
    // count as opaque although nearly all of it is.
    for (int y = 12; y < 27; ++y)
        for (int x = 21; x < 36; ++x) {
            set(x, y, 0xFF000000u | shade());
            const bool corner = (x == 21 || x == 35) && (y == 12 || y == 26);
            set(x + 16, y, corner ? 0u : 0xFF000000u | shade());
        }
    // A border of 5 on a 15 px side gives three equal bands, so each of the nine slices is 5 x 5
    // art pixels.
    engine::SpriteRegion frame{"frame", 21, 12, 15, 15};
    frame.border = 5;
    atlas.add(frame);
    engine::SpriteRegion round{"roundFrame", 37, 12, 15, 15};
    round.border = 5;
    atlas.add(round);
    return atlas;
}

// The sprite number belongs to the atlas passed in; the command must be painted by a renderer
// built on that same atlas.
DrawCmd sprite(const engine::SpriteAtlas& atlas, const char* name, Rect r,
               Color c = Color::white()) {
    DrawCmd d;
    d.kind = DrawKind::Sprite;
    d.sprite = atlas.find(name);
    d.rect = r;
    d.color = c;
    return d;
}

// Works on a copy and returns it, as turned() does, so the helpers can be nested:
// turned(flipped(sprite(...), true, false), 30).
DrawCmd flipped(DrawCmd d, bool x, bool y) {
    d.flipX = x;
    d.flipY = y;
    return d;
}

DrawCmd turned(DrawCmd d, float angle) {
    d.angle = angle;
    return d;
}

DrawCmd nineSlice(const engine::SpriteAtlas& atlas, const char* name, Rect r,
                  Color c = Color::white()) {
    DrawCmd d = sprite(atlas, name, r, c);
    d.kind = DrawKind::NineSlice;
    return d;
}

DrawCmd fill(Rect r, Color c) {
    DrawCmd d;
    d.kind = DrawKind::Fill;
    d.rect = r;
    d.color = c;
    return d;
}

DrawCmd text(std::string s, Rect r, float px, Color c = Color::white()) {
    DrawCmd d;
    d.kind = DrawKind::Text;
    d.text = std::move(s);
    d.rect = r;
    d.fontPx = px;
    d.color = c;
    return d;
}

// The flag is checked in both directions: true needs at least one unblended quad, false needs none
// at all.
struct ListCase {
    const char* what;
    std::vector<DrawCmd> cmds;
    bool someUnblended;  // the list holds opaque quads, which must take the shortcut
};

std::vector<ListCase> listCases(const engine::SpriteAtlas& a) {
    // half has alpha below 1, so even an opaque region has to be blended in it. tint changes the
    // colour but keeps alpha at 1, so an opaque region drawn in it may still skip blending.
    const Color half{1, 1, 1, 0.5f};
    const Color tint{0.3f, 0.65f, 0.9f, 1};
    return {
        {"opaque sprites at odd scales",
         {sprite(a, "noise", {3, 4, 13, 7}), sprite(a, "noise", {20, 2, 1, 1}),
          sprite(a, "noise", {25.5f, 3.25f, 3, 50}), sprite(a, "leftRight", {31.7f, 9.9f, 47, 11}),
          sprite(a, "topBottom", {80, 0, 17, 93}), sprite(a, "noise", {100, 60, 35, 25}),
          sprite(a, "noise", {0.4f, 70.6f, 71, 33})},
         true},
        {"opaque sprites cut by the edges",
         {sprite(a, "noise", {-9, -4, 30, 20}), sprite(a, "noise", {150, 100, 23, 31}),
          sprite(a, "topBottom", {-3.5f, 90, 17, 45}), sprite(a, "noise", {-200, -150, 560, 420}),
          sprite(a, "red", {140, -10, 30, 30})},
         true},
        {"mirrored opaque sprites",
         {flipped(sprite(a, "noise", {5, 5, 41, 29}), true, false),
          flipped(sprite(a, "noise", {50, 5, 41, 29}), false, true),
          flipped(sprite(a, "noise", {95, 5, 41, 29}), true, true),
          flipped(sprite(a, "leftRight", {5, 50, 23, 23}), true, false),
          flipped(sprite(a, "noise", {140, 90, 37, 41}), true, false)},
         false},
        {"mirrored and turned opaque sprites",
         {turned(flipped(sprite(a, "noise", {20, 20, 40, 30}), true, false), 30),
          turned(flipped(sprite(a, "topBottom", {80, 30, 33, 33}), false, true), 90)},
         true},
        {"turned opaque sprites",
         {turned(sprite(a, "noise", {20, 20, 40, 30}), 30),
          turned(sprite(a, "leftRight", {80, 30, 33, 33}), 90),
          turned(sprite(a, "noise", {100, 60, 50, 20}), -17.5f)},
         true},
        {"translucent sprites over and under opaque ones",
         {sprite(a, "noise", {0, 0, 80, 60}), sprite(a, "red", {20, 20, 60, 40}, half),
          sprite(a, "glass", {40, 10, 50, 50}), sprite(a, "holes", {60, 30, 48, 48}),
          sprite(a, "noise", {70, 40, 30, 30}), sprite(a, "blue", {50, 50, 60, 40}, half),
          sprite(a, "noise", {90, 70, 40, 40})},
         true},
        {"tinted opaque sprites",
         {sprite(a, "noise", {10, 10, 50, 40}, tint), sprite(a, "ui:white", {30, 30, 50, 50}, tint),
          sprite(a, "green", {70, 20, 40, 60}, {1, 0.2f, 0.2f, 1}),
          sprite(a, "noise", {90, 80, 30, 30}, {0, 0, 0, 1})},
         true},
        {"fills",
         {fill({0, 0, 60, 40}, Color::rgba8(200, 30, 60)),
          fill({20, 20, 60, 40}, {0.1f, 0.9f, 0.4f, 0.35f}), fill({40.5f, 30.5f, 41, 23}, tint),
          fill({-10, 100, 200, 40}, Color::rgba8(10, 20, 30, 254)),
          turned(fill({120, 10, 30, 20}, Color::rgba8(240, 240, 0)), 20)},
         true},
        {"nine-slices",
         {nineSlice(a, "frame", {5, 5, 70, 50}), nineSlice(a, "frame", {80, 5, 11, 13}),
          flipped(nineSlice(a, "frame", {95, 5, 60, 40}), true, true),
          nineSlice(a, "roundFrame", {5, 60, 90, 50}), nineSlice(a, "panel", {100, 60, 50, 50}),
          nineSlice(a, "frame", {60, 40, 60, 50}, half),
          nineSlice(a, "frame", {130, 90, 50, 50}, tint),
          turned(nineSlice(a, "frame", {20, 70, 50, 30}), 15)},
         true},
        {"text between opaque sprites",
         {sprite(a, "noise", {0, 0, 160, 60}), text("Blocks 42", {0, 10, 160, 40}, 22),
          sprite(a, "red", {70, 20, 20, 20}),
          text("a\nb", {100, 50, 60, 60}, 18, Color::rgba8(255, 200, 90, 180))},
         true},
        {"translucent only",
         {sprite(a, "glass", {0, 0, 100, 80}), sprite(a, "holes", {30, 20, 90, 90}),
          sprite(a, "noise", {60, 30, 80, 80}, half), fill({10, 10, 50, 50}, {1, 0, 0, 0.5f}),
          nineSlice(a, "roundFrame", {80, 60, 70, 50})},
         false},
    };
}

// Every pixel of two renders of one list that differs, at most a few named.
::testing::AssertionResult samePixels(const platform::OffscreenRenderer& plain,
                                      const platform::OffscreenRenderer& shortcut) {
    // Checked first, because the loops take their bounds from plain and read the same coordinates
    // from shortcut.
    if (plain.width() != shortcut.width() || plain.height() != shortcut.height())
        return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    std::string where;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const std::uint32_t want = plain.pixel(x, y);
            const std::uint32_t got = shortcut.pixel(x, y);
            if (want == got) continue;
            // All differences are counted but only the first eight are written out; a 1280 x 720
            // render could otherwise add over 900000 entries to the message.
            if (++differing <= 8) {
                char buffer[80];
                std::snprintf(buffer, sizeof buffer, " (%d,%d) 0x%08X, plain 0x%08X", x, y, got,
                              want);
                where += buffer;
            }
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ:" << where;
}

// Fixture with two renderers on one atlas: plain has the shortcuts off and gives the reference,
// shortcut runs with the default setting. Tests paint the same list with both, compare them
// through samePixels and then read the painter's counters to see that the intended path was taken.
// Both renderers live through the whole test, so copies kept for one list can still be there for
// the next.
class PaintShortcutsTest : public ::testing::Test {
  protected:
    // Declared first because both renderers are constructed from it.
    engine::SpriteAtlas atlas = mixedAtlas();
    platform::OffscreenRenderer plain{atlas, Shortcuts::Off};
    platform::OffscreenRenderer shortcut{atlas};

    static DrawList list(std::vector<DrawCmd> cmds, int w = 160, int h = 120) {
        DrawList l;
        l.width = w;
        l.height = h;
        l.clear = Color::rgba8(90, 150, 220);
        l.cmds = std::move(cmds);
        return l;
    }
};

TEST_F(PaintShortcutsTest, LooksTheSameAsThePlainPath) {
    for (const ListCase& c : listCases(atlas)) {
        SCOPED_TRACE(c.what);
        const DrawList l = list(c.cmds);
        ASSERT_TRUE(plain.render(l));
        ASSERT_TRUE(shortcut.render(l));
        EXPECT_TRUE(samePixels(plain, shortcut));
        // The reference must not take a shortcut itself, or the comparison above would prove
        // nothing.
        EXPECT_EQ(plain.painter()->stats().unblendedQuads, 0);
        EXPECT_EQ(plain.painter()->stats().keptScaledDraws, 0);
        EXPECT_EQ(shortcut.painter()->stats().unblendedQuads > 0, c.someUnblended);
        // Shortcuts change how quads are drawn, not how many the list turns into.
        EXPECT_EQ(shortcut.painter()->stats().quads, plain.painter()->stats().quads);
    }
}

TEST_F(PaintShortcutsTest, FillsLookTheSameWithoutAWhiteRegion) {
    // Without a white region the fills sample a texture of the painter's own, and opaque fills
    // from it have to qualify for unblended drawing too. The sprite numbers in the list come from
    // bare, matching both renderers here.
    const engine::SpriteAtlas bare = mixedAtlas(false);
    platform::OffscreenRenderer bareOff(bare, Shortcuts::Off);
    platform::OffscreenRenderer bareOn(bare);
    DrawList l =
        list({sprite(bare, "noise", {0, 0, 70, 50}), fill({20, 20, 60, 40}, {1, 0, 0, 1}),
              fill({40, 30, 60, 40}, {0, 1, 0, 0.4f}), sprite(bare, "noise", {60, 60, 30, 30}),
              fill({0, 80, 160, 20}, {0.2f, 0.3f, 0.4f, 1})});
    ASSERT_TRUE(bareOff.render(l));
    ASSERT_TRUE(bareOn.render(l));
    EXPECT_TRUE(samePixels(bareOff, bareOn));
    EXPECT_GT(bareOn.painter()->stats().unblendedQuads, 0);
}

struct QuadCase {
    const char* what;
    DrawCmd cmd;
    bool unblended;
};

// Skipping the blend takes both an opaque region and alpha at full: 254 of 255 is already enough
// to need blending, while a colour tint is not. Each list holds one quad, so the counter reads 1
// or 0. Only the choice is checked here; the pixels are compared in the tests around this one.
TEST_F(PaintShortcutsTest, OnlyOpaquePixelsInAnOpaqueColourSkipBlending) {
    const QuadCase cases[] = {
        {"opaque region", sprite(atlas, "noise", {0, 0, 20, 20}), true},
        {"opaque region, tinted", sprite(atlas, "noise", {0, 0, 20, 20}, {0.5f, 1, 0, 1}), true},
        // SDL mirrors an unblended upright quad through a mask, slower than blending it.
        {"opaque region, mirrored", flipped(sprite(atlas, "red", {0, 0, 20, 20}), true, false),
         false},
        {"opaque region, mirrored and turned",
         turned(flipped(sprite(atlas, "red", {0, 0, 20, 20}), false, true), 10), true},
        {"opaque region, turned", turned(sprite(atlas, "red", {0, 0, 20, 20}), 45), true},
        {"opaque region, alpha just under 1",
         sprite(atlas, "noise", {0, 0, 20, 20}, Color::rgba8(255, 255, 255, 254)), false},
        {"opaque region, alpha 0.6", sprite(atlas, "noise", {0, 0, 20, 20}, {1, 1, 1, 0.6f}),
         false},
        {"region with transparent pixels", sprite(atlas, "holes", {0, 0, 20, 20}), false},
        {"half transparent region", sprite(atlas, "glass", {0, 0, 20, 20}), false},
        {"opaque fill", fill({0, 0, 20, 20}, {0.2f, 0.4f, 0.6f, 1}), true},
        {"translucent fill", fill({0, 0, 20, 20}, {0.2f, 0.4f, 0.6f, 0.5f}), false},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(shortcut.render(list({c.cmd})));
        EXPECT_EQ(shortcut.painter()->stats().quads, 1);
        EXPECT_EQ(shortcut.painter()->stats().unblendedQuads, c.unblended ? 1 : 0);
    }
}

// The choice is made for the region as a whole, not slice by slice. roundFrame is transparent only
// in its corners, yet its edges and centre are blended as well, giving 0 instead of 5. A mirrored
// upright frame is blended for the same reason as a mirrored sprite.
TEST_F(PaintShortcutsTest, NineSlicesSkipBlendingWhenTheWholeRegionIsOpaque) {
    ASSERT_TRUE(shortcut.render(list({nineSlice(atlas, "frame", {0, 0, 60, 60})})));
    EXPECT_EQ(shortcut.painter()->stats().unblendedQuads, 9);
    ASSERT_TRUE(shortcut.render(list({nineSlice(atlas, "roundFrame", {0, 0, 60, 60})})));
    EXPECT_EQ(shortcut.painter()->stats().unblendedQuads, 0);
    ASSERT_TRUE(
        shortcut.render(list({flipped(nineSlice(atlas, "frame", {0, 0, 60, 60}), true, false)})));
    EXPECT_EQ(shortcut.painter()->stats().unblendedQuads, 0);
}

TEST_F(PaintShortcutsTest, TransparentPixelsStillShowWhatIsBelow) {
    // Drawn unblended, the holes would show their own colour, magenta.
    ASSERT_TRUE(shortcut.render(list({sprite(atlas, "holes", {0, 0, 60, 60})})));
    int sky = 0;
    int magenta = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // A fully transparent source leaves the background exactly as it was, so equality with
            // the clear colour finds the holes. The mask drops alpha, so the magenta is caught
            // whatever alpha it was written with.
            sky += shortcut.pixel(x, y) == kClearSky ? 1 : 0;
            magenta += (shortcut.pixel(x, y) & 0xFFFFFFu) == 0xFF00FFu ? 1 : 0;
        }
    EXPECT_GT(sky, 0);
    // If every pixel were sky, the sprite would not have been drawn at all and the magenta check
    // would pass for nothing.
    EXPECT_LT(sky, 60 * 60);
    EXPECT_EQ(magenta, 0);
}

// Uses a suite name of its own, since gtest doesn't allow TEST and TEST_F in one suite.
TEST(PaintShortcuts, SwitchingBetweenKindsKeepsTheDrawOrder) {
    using namespace testing_atlas;
    const engine::SpriteAtlas atlas = makeAtlas();
    platform::OffscreenRenderer out(atlas);
    // Opaque, translucent, opaque again, each over the one before, in order: on the software
    // renderer all three from copies of their size, the opaque ones unblended.
    DrawList l;
    // The clear colour is left at its default, black, which the expected value at (45, 15) relies
    // on.
    l.width = 80;
    l.height = 80;
    l.cmds = {sprite(atlas, "red", {0, 0, 40, 40}),
              sprite(atlas, "blue", {10, 10, 40, 40}, {1, 1, 1, 0.5f}),
              sprite(atlas, "green", {20, 20, 40, 40})};
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(out.painter()->stats().keptScaledDraws, 3);
    EXPECT_EQ(out.painter()->stats().unblendedQuads, 2);
    EXPECT_EQ(out.pixel(5, 5), kRed);
    EXPECT_EQ(out.pixel(15, 15), 0xFF7F0080u);  // blue at alpha 128 over red
    EXPECT_EQ(out.pixel(45, 15), 0xFF000080u);  // and over black
    // All three sprites cover this pixel. If the opaque ones were grouped and drawn before the
    // translucent one, blue would be mixed into the green here.
    EXPECT_EQ(out.pixel(25, 25), kGreen);
    EXPECT_EQ(out.pixel(55, 55), kGreen);
}

// A case sets shows or inside when the sprite should come from a kept copy, and neither when
// nothing of it lands on the output.
struct EdgeCase {
    const char* what;
    Rect rect;
    bool shows;           // some of it is on the output
    bool inside = false;  // all of it is
};

TEST_F(PaintShortcutsTest, SpritesCutByTheEdgesLookTheSameFromAKeptCopy) {
    // The fractions test where rounding puts an edge: a sprite ending at -40 + 39.5 = -0.5 shows
    // nothing, one starting at 159.5 still shows a sliver, and one starting at -0.5 counts as
    // inside. A top edge at 120 is the first row below the output.
    const EdgeCase cases[] = {
        {"left", {-13.7f, 20.2f, 33.3f, 17.9f}, true},
        {"top", {40.5f, -9.5f, 57, 58}, true},
        {"right", {140.6f, 50, 57, 57}, true},
        {"bottom", {60.25f, 101.75f, 29, 31.5f}, true},
        {"top left corner", {-20.9f, -30.1f, 41.2f, 44.4f}, true},
        {"bottom right corner", {150.2f, 110.8f, 23, 23}, true},
        {"over every edge", {-100, -80, 360, 280}, true},
        {"just inside the left edge after rounding", {-0.5f, 10, 20.4f, 20}, false, true},
        {"a sliver over the right edge", {159.5f, 10, 3, 20}, true},
        {"all of it beyond the left", {-40, 10, 39.5f, 20}, false},
        {"all of it below", {10, 120, 30, 30}, false},
    };
    // Untinted, faded and tinted at full alpha. With 11 rects and 4 regions this makes 132 lists,
    // which share the two renderers and whatever copies they keep.
    const Color colours[] = {Color::white(), {1, 1, 1, 0.6f}, {0.3f, 0.65f, 0.9f, 1}};
    for (const EdgeCase& c : cases)
        for (const char* region : {"noise", "holes", "glass", "topBottom"})
            for (const Color& colour : colours) {
                SCOPED_TRACE(::testing::Message() << c.what << ", " << region << ", colour "
                                                  << colour.r << " " << colour.a);
                // The noise behind gives neighbouring pixels different colours, so a translucent
                // sprite blended at the wrong place or over the wrong pixel doesn't go unnoticed.
                const DrawList l = list({sprite(atlas, "noise", {5, 5, 150, 110}),
                                         sprite(atlas, region, c.rect, colour)});
                ASSERT_TRUE(plain.render(l));
                ASSERT_TRUE(shortcut.render(l));
                EXPECT_TRUE(samePixels(plain, shortcut));
                // The background, inside the output and opaque, comes from a copy of its size, as
                // does a sprite just inside it.
                EXPECT_EQ(shortcut.painter()->stats().keptScaledDraws, c.shows || c.inside ? 2 : 1);
            }
}

// Follows one renderer through several paints. The counters cover the latest render only, while
// keptScaledPixels sums what is still held from earlier ones.
TEST_F(PaintShortcutsTest, ScaledCopiesAreMadeOncePerSize) {
    DrawList l = list({sprite(atlas, "noise", {-10.5f, 20, 57, 57})});
    ASSERT_TRUE(shortcut.render(l));
    EXPECT_EQ(shortcut.painter()->stats().scaledCopiesMade, 1);
    ASSERT_TRUE(shortcut.render(l));
    EXPECT_EQ(shortcut.painter()->stats().scaledCopiesMade, 0);
    EXPECT_EQ(shortcut.painter()->stats().keptScaledDraws, 1);

    l.cmds[0].rect = {-20, 80, 57, 57};  // moved, same size
    l.cmds.push_back(sprite(atlas, "noise", {130, 5, 57, 57}, {1, 1, 1, 0.5f}));
    ASSERT_TRUE(shortcut.render(l));
    // Neither the new position nor the faded second sprite needs another scaling, as the size is
    // still 57 x 57. The pixels prepared for blending are not counted as a scaled copy made, but
    // they do take space in the total below.
    EXPECT_EQ(shortcut.painter()->stats().scaledCopiesMade, 0);
    EXPECT_EQ(shortcut.painter()->stats().keptScaledDraws, 2);

    l.cmds[0].rect.w = 58;  // another size
    ASSERT_TRUE(shortcut.render(l));
    EXPECT_EQ(shortcut.painter()->stats().scaledCopiesMade, 1);
    // Both sizes, and the translucent one's pixels as it is blended into the output.
    EXPECT_EQ(shortcut.painter()->keptScaledPixels(), 57 * 57 + 58 * 57 + 57 * 57);
}

// The budget is counted in pixels: 16 << 20 is 16777216, at 4 bytes each 64 MB. Eight screens of
// 1920 x 1080 are 16588800, just below the limit; 2560 x 1440 would need 29491200 and is cut. An
// output without area gets no budget.
TEST(PaintShortcuts, ScaledCopyBudgetIsEightScreensUpTo64Mb) {
    EXPECT_EQ(platform::Painter::scaledCopyBudget(1280, 720), 8 * 1280 * 720);
    EXPECT_EQ(platform::Painter::scaledCopyBudget(160, 120), 8 * 160 * 120);
    EXPECT_EQ(platform::Painter::scaledCopyBudget(1920, 1080), 8 * 1920 * 1080);
    EXPECT_EQ(platform::Painter::scaledCopyBudget(2560, 1440), 16 << 20);
    EXPECT_EQ(platform::Painter::scaledCopyBudget(3840, 2160), 16 << 20);
    EXPECT_EQ(platform::Painter::scaledCopyBudget(0, 720), 0);
}

TEST_F(PaintShortcutsTest, KeptCopiesStayWithinTheirBudget) {
    // 8 * 160 * 120 is 153600 pixels. The first copy, 340 x 180, takes 61200; two fit, but a third
    // would bring the total to about 184000, so an older one has to go.
    const std::int64_t budget = platform::Painter::scaledCopyBudget(160, 120);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // A sky growing as a zoom eases in: a new size every frame, each some 40% of the budget,
        // so that two are kept at a time.
        const DrawList l = list({sprite(atlas, "topBottom", {-100, -80, 340.0f + i, 180})});
        ASSERT_TRUE(plain.render(l));
        ASSERT_TRUE(shortcut.render(l));
        EXPECT_TRUE(samePixels(plain, shortcut));
        EXPECT_EQ(shortcut.painter()->stats().keptScaledDraws, 1);
        EXPECT_LE(shortcut.painter()->keptScaledPixels(), budget);
        // A single copy is less than half the budget, 76800, so a total above that shows that the
        // previous frame's copy was kept and not thrown away at every new size. The first frame
        // has no previous one.
        if (i > 0) {
            EXPECT_GT(shortcut.painter()->keptScaledPixels(), budget / 2);
        }
    }
    // Too big to keep at all: SDL scales it as it would.
    const DrawList huge = list({sprite(atlas, "topBottom", {-200, -200, 600, 400})});
    ASSERT_TRUE(plain.render(huge));
    ASSERT_TRUE(shortcut.render(huge));
    EXPECT_TRUE(samePixels(plain, shortcut));
    EXPECT_EQ(shortcut.painter()->stats().keptScaledDraws, 0);
    EXPECT_LE(shortcut.painter()->keptScaledPixels(), budget);
}

TEST_F(PaintShortcutsTest, MirroredAndTurnedSpritesAcrossAnEdgeAreLeftToSdl) {
    const DrawList l = list({flipped(sprite(atlas, "noise", {-10, 10, 40, 40}), true, false),
                             turned(sprite(atlas, "noise", {140, 10, 40, 40}), 10)});
    ASSERT_TRUE(plain.render(l));
    ASSERT_TRUE(shortcut.render(l));
    EXPECT_TRUE(samePixels(plain, shortcut));
    EXPECT_EQ(shortcut.painter()->stats().keptScaledDraws, 0);
    // Turned quads may skip blending, but the mirrored upright one may not, even though both
    // regions are opaque.
    EXPECT_EQ(shortcut.painter()->stats().unblendedQuads, 1);  // the turned one
}

// Every region of the game's own atlas, opaque or not, at scales the game uses and odd ones, part
// of them cut by the edges, over a stretched background like the sky.
TEST(PaintShortcutsGameAtlas, EveryRegionLooksTheSameAsThePlainPath) {
    const engine::SpriteAtlas atlas = art::buildAtlas();
    platform::OffscreenRenderer plain(atlas, Shortcuts::Off);
    platform::OffscreenRenderer shortcut(atlas);
    ASSERT_FALSE(atlas.sprites.empty());
    // Checked up front, so a missing sky fails here rather than as a background that silently
    // isn't drawn.
    const engine::SpriteRegion* sky = atlas.region(atlas.find("sky"));
    ASSERT_NE(sky, nullptr);
    const float scales[] = {1.0f, 3.5625f, 2.0f, 0.7f};
    for (float scale : scales) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        DrawList l;
        l.width = 1280;
        l.height = 720;
        DrawCmd back;
        back.sprite = atlas.find("sky");
        // Spans x -503 to 1783 and y -155 to 875, past all four edges of the 1280 x 720 output, so
        // every sprite is painted over it.
        back.rect = {-503, -155, 2286, 1030};
        l.cmds.push_back(back);
        // Starting a little outside makes the top edge cut the first row and the left edge cut the
        // first sprite of each row.
        float x = -7;
        float y = -5;
        float rowH = 0;
        int i = 0;
        for (const engine::SpriteRegion& r : atlas.sprites) {
            if (r.name == "sky") continue;
            DrawCmd d;
            d.kind = r.border > 0 ? DrawKind::NineSlice : DrawKind::Sprite;
            d.sprite = atlas.find(r.name);
            // Nine-slices are stretched by different factors in width and height, so their edges
            // and centre scale differently from their corners.
            const float w = static_cast<float>(r.w) * scale * (r.border > 0 ? 2.5f : 1.0f);
            const float h = static_cast<float>(r.h) * scale * (r.border > 0 ? 1.5f : 1.0f);
            // The row breaks only when a sprite would pass 1290, 10 px beyond the output, which
            // lets the right edge cut some of them. A sprite too wide for any row still gets
            // drawn, from the start of a new one.
            if (x + w > 1290) {
                x = -7;
                y += rowH;
                rowH = 0;
            }
            d.rect = {x, y, w, h};
            // The periods 5, 7 and 11 have no common factor, so the variations meet in different
            // pairs: sprite 16 is mirrored and tinted, sprite 31 mirrored and faded. Where both
            // colours apply, first at 38, the tint replaces the fade.
            d.flipX = i % 5 == 1;
            if (i % 7 == 3) d.color = {1, 1, 1, 0.6f};  // a blueprint's shadow block
            if (i % 11 == 5) d.color = {0.9f, 0.7f, 0.5f, 1};
            l.cmds.push_back(d);
            x += w * 0.9f;  // neighbours overlap a little
            // Rows overlap as columns do, by a tenth of the tallest sprite, so the result depends
            // on the draw order as well.
            rowH = std::max(rowH, h * 0.9f);
            ++i;
        }
        ASSERT_TRUE(plain.render(l));
        ASSERT_TRUE(shortcut.render(l));
        EXPECT_TRUE(samePixels(plain, shortcut));
        EXPECT_GT(shortcut.painter()->stats().unblendedQuads, 0);
    }
}

}  // namespace

namespace {

// Opaque sprites in a steady tint, inside the output and across its edges, painted frame after
// frame: from the second paint on they come from copies tinted once, with the same pixels.
TEST_F(PaintShortcutsTest, SteadyTintsLookTheSameFromATintedCopy) {
    const Color tint{0.98f, 0.75f, 0.5f, 1};
    const Color shade{0.95f, 0.95f, 0.95f, 1};
    DrawList l = list({sprite(atlas, "noise", {-30, -20, 220, 90}, tint),
                       sprite(atlas, "noise", {10, 60, 57, 57}, shade),
                       sprite(atlas, "holes", {70, 40, 40, 40}, tint),
                       sprite(atlas, "noise", {100, 80, 33, 57}, shade)});
    // The first paint tints nothing in advance, the second sees the same tints again and makes the
    // copies, and the third only uses them. The two sprites in shade differ in width, so each
    // needs its own copy; holes isn't opaque and makes none.
    const int tintedMade[] = {0, 3, 0};  // the three opaque ones
    for (int paint = 0; paint < 3; ++paint) {
        SCOPED_TRACE(paint);
        ASSERT_TRUE(plain.render(l));
        ASSERT_TRUE(shortcut.render(l));
        EXPECT_TRUE(samePixels(plain, shortcut));
        EXPECT_EQ(shortcut.painter()->stats().tintedCopiesMade, tintedMade[paint]);
    }
    // A tint that changes every paint is tinted by SDL as it draws.
    for (int paint = 0; paint < 3; ++paint) {
        SCOPED_TRACE(paint);
        // Green goes through 0.5, 0.6 and 0.7 after the 0.75 above, so no paint repeats the tint
        // before it. The other opaque sprites still have their copies, which leaves nothing to
        // make.
        l.cmds[0].color.g = 0.5f + 0.1f * static_cast<float>(paint);
        ASSERT_TRUE(plain.render(l));
        ASSERT_TRUE(shortcut.render(l));
        EXPECT_TRUE(samePixels(plain, shortcut));
        EXPECT_EQ(shortcut.painter()->stats().tintedCopiesMade, 0);
    }
}

// Sprites inside the output drawn from kept copies of their size, each kind of blend, painted
// twice: the pixels SDL gives when it scales them straight onto the output, the blended ones
// blended by the painter into the output's pixels.
TEST_F(PaintShortcutsTest, SpritesInsideTheOutputLookTheSameFromAKeptCopy) {
    // Alpha alone, colour alone and both together, so each factor is tested separately before they
    // are combined.
    const Color half{1, 1, 1, 0.6f};
    const Color tint{0.9f, 0.7f, 0.5f, 1};
    const Color both{0.68f, 0.68f, 0.72f, 0.9f};
    const DrawList l = list(
        {sprite(atlas, "noise", {3, 4, 57, 57}),
         sprite(atlas, "noise", {40.5f, 30.25f, 58, 57}, tint),
         sprite(atlas, "holes", {20, 50, 57, 58}, half),
         sprite(atlas, "glass", {70, 10, 45, 45}, both),
         sprite(atlas, "holes", {90, 60, 50, 40}, tint), sprite(atlas, "glass", {10, 70, 30, 30}),
         // At the art's own size SDL blends without scaling: left to it.
         sprite(atlas, "glass", {120, 90, 5, 5}), sprite(atlas, "holes", {130, 90, 6, 6})});
    // The first paint makes the copies and the second reuses them; pixels and counters must be the
    // same either way.
    for (int paint = 0; paint < 2; ++paint) {
        SCOPED_TRACE(paint);
        ASSERT_TRUE(plain.render(l));
        ASSERT_TRUE(shortcut.render(l));
        EXPECT_TRUE(samePixels(plain, shortcut));
        // Eight sprites less the two at their own size leaves six from copies. Two of those are
        // opaque noise at full alpha and are copied as they are; the other four, holes and glass,
        // have to be blended.
        EXPECT_EQ(shortcut.painter()->stats().keptScaledDraws, 6);
        EXPECT_EQ(shortcut.painter()->stats().blendedIntoOutput, 4);
    }
}

}  // namespace
