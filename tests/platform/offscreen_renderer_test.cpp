// The software renderer paints draw lists the way the window does; these pin its pixels.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sdl/offscreen.hpp"
#include "platform/sdl/painter.hpp"
#include "support/picture_bytes.hpp"
#include "test_atlas.hpp"

namespace {

using engine::Color;
using engine::DrawCmd;
using engine::DrawKind;
using engine::DrawList;
using engine::Rect;
using namespace testing_atlas;

// Fixture shared by the pixel tests: a test builds a DrawList with the helpers below, paints it
// with out and reads the result back through out.pixel. gtest makes a new fixture object for each
// test, so a test starts with a renderer that has painted nothing, which the text cache test and
// the test of encoding before rendering depend on.
class OffscreenTest : public ::testing::Test {
  protected:
    // Members are constructed in declaration order and out is built from atlas, so atlas has to
    // stay above it.
    engine::SpriteAtlas atlas = makeAtlas();
    platform::OffscreenRenderer out{atlas};

    // The list comes back without commands, so rendering it as it is tests the clear alone. The
    // default black is also what litIn compares with unless told otherwise.
    DrawList list(int w = 160, int h = 120, Color clear = Color::black()) const {
        DrawList l;
        l.width = w;
        l.height = h;
        l.clear = clear;
        return l;
    }
    // The name is looked up in this fixture's atlas at once and the command carries only the
    // result, so a command meant for another atlas needs its sprite looked up there again.
    DrawCmd sprite(const char* name, Rect r, Color c = Color::white()) const {
        DrawCmd d;
        d.kind = DrawKind::Sprite;
        d.sprite = atlas.find(name);
        d.rect = r;
        d.color = c;
        return d;
    }
    static DrawCmd fill(Rect r, Color c) {
        DrawCmd d;
        d.kind = DrawKind::Fill;
        d.rect = r;
        d.color = c;
        return d;
    }
    // Leaves outline at the DrawCmd's default, which is on: the outline test gets its red rim
    // without setting it, and tests that want a single colour switch it off.
    static DrawCmd text(std::string s, Rect r, float px, Color c = Color::white()) {
        DrawCmd d;
        d.kind = DrawKind::Text;
        d.text = std::move(s);
        d.rect = r;
        d.fontPx = px;
        d.color = c;
        return d;
    }
    // Copies the whole output row by row from the top, so pixel (x, y) sits at index y * width +
    // x; the repeat-render test indexes by that rule.
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> all;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) all.push_back(out.pixel(x, y));
        return all;
    }
    // Pixels that differ from the clear colour inside [x0, x1) x [y0, y1).
    int litIn(int x0, int y0, int x1, int y1, std::uint32_t clear = kBlack) const {
        // The comparison is exact: a pixel one step away from the clear colour counts, and one
        // painted in the clear colour itself does not. A list with another clear colour has to
        // pass it in, or its background is counted too.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += out.pixel(x, y) != clear ? 1 : 0;
        return n;
    }
};

// The second, smaller list goes through the same renderer, so the output has to follow the list's
// size instead of keeping the first one, and the old colour must not survive. In ARGB, 10, 20, 30
// reads 0A, 14, 1E; (63, 47) and (19, 29) are the last pixels of their outputs.
TEST_F(OffscreenTest, ClearsToTheListColourAtTheListSize) {
    ASSERT_TRUE(out.render(list(64, 48, Color::rgba8(10, 20, 30))));
    EXPECT_EQ(out.width(), 64);
    EXPECT_EQ(out.height(), 48);
    EXPECT_EQ(out.pixel(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(out.pixel(63, 47), 0xFF0A141Eu);
    ASSERT_TRUE(out.render(list(20, 30)));
    EXPECT_EQ(out.width(), 20);
    EXPECT_EQ(out.height(), 30);
    EXPECT_EQ(out.pixel(19, 29), kBlack);
}

TEST_F(OffscreenTest, RejectsAnEmptyList) {
    // One zero side is enough for render to report false; the height here is a usable 10.
    EXPECT_FALSE(out.render(list(0, 10)));
}

// The rects must be whole numbers inside the 160 x 120 output, since the test truncates them to
// int and reads pixels at their corners.
struct SpriteCase {
    const char* region;
    Rect rect;
    std::uint32_t color;
};

TEST_F(OffscreenTest, SpritesCoverExactlyTheirRect) {
    const SpriteCase cases[] = {
        {"red", {10, 10, 40, 20}, kRed},
        {"green", {0, 0, 4, 4}, kGreen},
        {"blue", {100, 50, 13, 7}, kBlue},
        {"ui:white", {150, 110, 10, 10}, kWhite},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.region);
        DrawList l = list();
        l.cmds.push_back(sprite(c.region, c.rect));
        ASSERT_TRUE(out.render(l));
        const int x0 = static_cast<int>(c.rect.x);
        const int y0 = static_cast<int>(c.rect.y);
        const int x1 = x0 + static_cast<int>(c.rect.w);
        const int y1 = y0 + static_cast<int>(c.rect.h);
        EXPECT_EQ(out.pixel(x0, y0), c.color);
        EXPECT_EQ(out.pixel(x1 - 1, y1 - 1), c.color);
        EXPECT_EQ(out.pixel(x1 - 1, y0), c.color);
        // The corner checks alone would miss a spill, so the lit pixels are counted as well: {10,
        // 10, 40, 20} has to light exactly 800. This works because no case paints in the black of
        // the background.
        EXPECT_EQ(litIn(0, 0, out.width(), out.height()), static_cast<int>(c.rect.w * c.rect.h));
    }
}

// The rects share x and y from 10 to 19, so (15, 15) belongs to both and shows the later command,
// while (5, 5) and (25, 25) belong to one each.
TEST_F(OffscreenTest, LaterCommandsDrawOnTop) {
    DrawList l = list();
    l.cmds = {sprite("blue", {0, 0, 20, 20}), sprite("red", {10, 10, 20, 20})};
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(out.pixel(5, 5), kBlue);
    EXPECT_EQ(out.pixel(15, 15), kRed);
    EXPECT_EQ(out.pixel(25, 25), kRed);

    // With the order reversed only the shared square may change; (25, 25) lies outside the blue
    // rect and stays red.
    std::swap(l.cmds[0], l.cmds[1]);
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(out.pixel(15, 15), kBlue);
    EXPECT_EQ(out.pixel(25, 25), kRed);
}

struct BlendCase {
    const char* what;
    Color clear;
    bool useFill;  // a Fill, else the white sprite
    Color color;
    std::uint32_t expected;
};

// Expected values follow colour * alpha + below * (1 - alpha). Half red over blue leaves about
// 0x80 in red and 0x7F in blue; a quarter of white over black leaves 0x40. The test uses near
// instead of equality because halves may round either way.
TEST_F(OffscreenTest, TintAndAlphaBlendOverWhatIsBelow) {
    const BlendCase cases[] = {
        {"tint white sprite red", Color::black(), false, {1, 0, 0, 1}, kRed},
        {"tint half grey", Color::black(), false, {0.5f, 0.5f, 0.5f, 1}, 0xFF808080u},
        {"half red sprite over blue", {0, 0, 1, 1}, false, {1, 0, 0, 0.5f}, 0xFF80007Fu},
        {"half red fill over blue", {0, 0, 1, 1}, true, {1, 0, 0, 0.5f}, 0xFF80007Fu},
        {"quarter white fill over black", Color::black(), true, {1, 1, 1, 0.25f}, 0xFF404040u},
        {"opaque green fill", Color::black(), true, {0, 1, 0, 1}, kGreen},
        {"invisible fill", {0, 0, 1, 1}, true, {1, 0, 0, 0}, kBlue},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList l = list(40, 40, c.clear);
        // Sprite and fill take the same rect, so the two half red cases have to agree whichever
        // kind drew them.
        l.cmds.push_back(c.useFill ? fill({5, 5, 20, 20}, c.color)
                                   : sprite("ui:white", {5, 5, 20, 20}, c.color));
        ASSERT_TRUE(out.render(l));
        EXPECT_TRUE(near(out.pixel(10, 10), c.expected));
        EXPECT_TRUE(near(out.pixel(24, 24), c.expected));
        EXPECT_EQ(out.pixel(30, 30), out.pixel(0, 0));  // outside untouched
    }
}

struct FlipCase {
    const char* region;
    bool flipX;
    bool flipY;
    std::uint32_t first;   // at the left (leftRight) or top (topBottom) quarter
    std::uint32_t second;  // at the right or bottom quarter
};

// A flip along the axis on which the region doesn't vary must change nothing: leftRight with flipY
// alone keeps yellow on the left.
TEST_F(OffscreenTest, FlipsMirrorTheRegion) {
    const FlipCase cases[] = {
        {"leftRight", false, false, kYellow, kCyan}, {"leftRight", true, false, kCyan, kYellow},
        {"leftRight", false, true, kYellow, kCyan},  {"leftRight", true, true, kCyan, kYellow},
        {"topBottom", false, false, kYellow, kCyan}, {"topBottom", false, true, kCyan, kYellow},
        {"topBottom", true, false, kYellow, kCyan},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.region << " flipX " << c.flipX << " flipY " << c.flipY);
        DrawList l = list();
        DrawCmd d = sprite(c.region, {20, 20, 40, 40});
        d.flipX = c.flipX;
        d.flipY = c.flipY;
        l.cmds.push_back(d);
        ASSERT_TRUE(out.render(l));
        const bool horizontal = std::string(c.region) == "leftRight";
        // The rect runs from 20 to 59 on both axes, so the halves meet between 39 and 40. Reading
        // both sides of that seam and both outer ends catches a mirror image that is off by a
        // pixel.
        EXPECT_EQ(horizontal ? out.pixel(20, 40) : out.pixel(40, 20), c.first);
        EXPECT_EQ(horizontal ? out.pixel(39, 40) : out.pixel(40, 39), c.first);
        EXPECT_EQ(horizontal ? out.pixel(40, 40) : out.pixel(40, 40), c.second);
        EXPECT_EQ(horizontal ? out.pixel(59, 40) : out.pixel(40, 59), c.second);
        EXPECT_EQ(litIn(0, 0, out.width(), out.height()), 40 * 40);
    }
}

// The rect is a square centred on (60, 60), so a quarter turn covers the same pixels and changes
// only what they show; (35, 60) and (85, 60) stay black on either side.
TEST_F(OffscreenTest, AngleTurnsClockwiseAroundTheCentre) {
    DrawList l = list();
    DrawCmd d = sprite("leftRight", {40, 40, 40, 40});
    d.angle = 90;  // the yellow left half ends up on top
    l.cmds.push_back(d);
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(out.pixel(60, 45), kYellow);
    EXPECT_EQ(out.pixel(60, 75), kCyan);
    EXPECT_EQ(out.pixel(45, 45), kYellow);
    EXPECT_EQ(out.pixel(75, 75), kCyan);
    EXPECT_EQ(out.pixel(35, 60), kBlack);
    EXPECT_EQ(out.pixel(85, 60), kBlack);

    l.cmds[0].angle = 45;  // a diamond: the rect's corners are cut off, its middle reaches out
    ASSERT_TRUE(out.render(l));
    // Half the diagonal is 20 * sqrt(2), about 28.3, so the diamond's tips reach y 31.7 and 88.3,
    // and rows 33 and 86 are inside it on the centre column. (41, 41) is about 19 from the centre
    // on each axis, 38 in sum, and so lies outside.
    EXPECT_EQ(out.pixel(41, 41), kBlack);
    EXPECT_EQ(out.pixel(78, 78), kBlack);
    EXPECT_NE(out.pixel(60, 33), kBlack);
    EXPECT_NE(out.pixel(60, 86), kBlack);
}

TEST_F(OffscreenTest, FillWorksWithoutAWhiteRegion) {
    const engine::SpriteAtlas bare = makeAtlas(false);
    platform::OffscreenRenderer plain(bare);
    DrawList l = list();
    DrawCmd red = sprite("red", {0, 0, 10, 10});
    // sprite() searched the fixture's atlas; bare is another atlas, so its own number for the
    // region is needed.
    red.sprite = bare.find("red");
    l.cmds = {red, fill({20, 20, 30, 10}, Color::rgba8(0, 128, 255)), red};
    // The second red square moves aside but keeps its 10 x 10 size, so both reds are drawn from
    // copies, with the fill between them in the list.
    l.cmds[2].rect = {60, 0, 10, 10};
    ASSERT_TRUE(plain.render(l));
    EXPECT_EQ(plain.pixel(5, 5), kRed);
    EXPECT_EQ(plain.pixel(20, 20), 0xFF0080FFu);
    EXPECT_EQ(plain.pixel(49, 29), 0xFF0080FFu);
    EXPECT_EQ(plain.pixel(50, 29), kBlack);
    EXPECT_EQ(plain.pixel(65, 5), kRed);
    // The sprites come from copies of their size; the fill samples its own white texture.
    EXPECT_EQ(plain.painter()->stats().geometryCalls, 1);
    EXPECT_EQ(plain.painter()->stats().keptScaledDraws, 2);
}

// A geometry call uses one texture, so sprites, fills and nine-slices can share it as long as they
// all sample the atlas, fills through its white region. The local renderer hides the fixture's
// out, whose shortcuts would draw the sprites separately.
TEST_F(OffscreenTest, ConsecutiveQuadsShareOneBatchUntilText) {
    // As on a renderer that draws triangles itself: no copies of sprites.
    platform::OffscreenRenderer out(atlas, platform::Shortcuts::Off);
    DrawList l = list();
    l.cmds = {sprite("red", {0, 0, 10, 10}), fill({10, 0, 10, 10}, Color::white()),
              sprite("green", {20, 0, 10, 10}), sprite("blue", {30, 0, 10, 10})};
    l.cmds.push_back(l.cmds[0]);
    l.cmds.back().kind = DrawKind::NineSlice;
    l.cmds.back().sprite = atlas.find("panel");
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(out.painter()->stats().geometryCalls, 1);
    // Three sprites and a fill make four quads, and the nine-slice adds one quad for each slice,
    // 13 in all.
    EXPECT_EQ(out.painter()->stats().quads, 4 + 9);

    // The text lands after the fill. What was batched before it must be drawn first to keep the
    // order, so the batch splits into two quads before the text and the rest after it.
    l.cmds.insert(l.cmds.begin() + 2, text("x", {0, 40, 40, 40}, 16));
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(out.painter()->stats().geometryCalls, 2);
    EXPECT_EQ(out.painter()->stats().textDraws, 1);
}

TEST_F(OffscreenTest, SkipsUnknownSprites) {
    DrawList l = list();
    DrawCmd d = sprite("red", {0, 0, 10, 10});
    d.sprite = 999;
    l.cmds = {d, sprite("green", {0, 0, 5, 5})};
    l.cmds[0].sprite = engine::kNoSprite;
    ASSERT_TRUE(out.render(l));
    // (7, 7) is inside the skipped 10 x 10 rect but outside the green 5 x 5 one. The skipped
    // command leaves no mark, and neither stops the next command nor makes render fail.
    EXPECT_EQ(out.pixel(7, 7), kBlack);
    EXPECT_EQ(out.pixel(2, 2), kGreen);
}

struct CornerCase {
    const char* what;
    int border;
    Rect rect;
    int listHeight;
    float expected;
};

// The corner is the border times a scale: how many whole times the 12 x 12 region fits the rect,
// at least 1, capped by the list's height. 160 / 12 gives 13, the cap on 720 lines is 4, so a
// border of 4 becomes 16. The result is then limited to half the shorter side, so opposite corners
// can't overlap: 6 high gives 3.
TEST(NineSliceCorner, ScalesWithTheRectUpToTheUiPixelSize) {
    const CornerCase cases[] = {
        {"region fits 13x, capped at 4 on 720 lines", 4, {0, 0, 200, 160}, 720, 16},
        {"region fits twice", 4, {0, 0, 24, 30}, 720, 8},
        {"smaller than the region: one pixel each", 4, {0, 0, 11, 11}, 720, 4},
        {"clamped to half the short side", 4, {0, 0, 100, 6}, 720, 3},
        {"twice the lines, twice the cap", 4, {0, 0, 400, 400}, 1440, 32},
        {"small window keeps one pixel", 4, {0, 0, 400, 400}, 100, 4},
        {"no border", 0, {0, 0, 100, 100}, 720, 0},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SpriteRegion region{"panel", 0, 0, 12, 12};
        region.border = c.border;
        EXPECT_FLOAT_EQ(platform::Painter::nineSliceCorner(region, c.rect, c.listHeight),
                        c.expected);
    }
}

TEST_F(OffscreenTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    DrawList l = list(400, 720);  // on 720 lines nine-slice pixels grow up to 4x
    // The rect covers x 20 to 219 and y 30 to 189. With 16 px corners the left band is 20 to 35
    // and the right one 204 to 219; the top is 30 to 45 and the bottom 174 to 189. The checks read
    // pixels at the ends of these bands, where an error of one pixel shows.
    DrawCmd d = sprite("panel", {20, 30, 200, 160});
    d.kind = DrawKind::NineSlice;
    l.cmds.push_back(d);
    ASSERT_TRUE(out.render(l));
    // Corners are 16 px (4 art pixels at 4x) and not stretched.
    for (auto [x, y] : {std::pair{20, 30}, {35, 45}, {204, 30}, {219, 45}, {20, 174}, {219, 189}}) {
        SCOPED_TRACE(::testing::Message() << x << "," << y);
        EXPECT_EQ(out.pixel(x, y), kOrange);
    }
    // Edges stretch along the rect, keep their thickness across it.
    EXPECT_EQ(out.pixel(36, 30), kYellow);
    EXPECT_EQ(out.pixel(203, 45), kYellow);
    EXPECT_EQ(out.pixel(20, 46), kYellow);
    EXPECT_EQ(out.pixel(219, 173), kYellow);
    EXPECT_EQ(out.pixel(120, 189), kYellow);
    // The centre fills the rest.
    EXPECT_EQ(out.pixel(36, 46), kCyan);
    EXPECT_EQ(out.pixel(120, 110), kCyan);
    EXPECT_EQ(out.pixel(203, 173), kCyan);
    EXPECT_EQ(out.pixel(220, 110), kBlack);
    EXPECT_EQ(out.pixel(19, 110), kBlack);
}

// Mirroring has to swap the outer columns as well as the picture inside each slice. Flipped, the
// frame column covers 184 to 199, so 183 is the first cyan pixel inward.
TEST_F(OffscreenTest, NineSliceMirrorsItsSlices) {
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "plain");
        DrawList l = list(400, 720);
        DrawCmd d = sprite("leftFrame", {0, 0, 200, 100});
        d.kind = DrawKind::NineSlice;
        d.flipX = flip;
        l.cmds.push_back(d);
        ASSERT_TRUE(out.render(l));
        // The orange column is 16 px wide on its side, whatever the rect's width.
        EXPECT_EQ(out.pixel(flip ? 199 : 0, 50), kOrange);
        EXPECT_EQ(out.pixel(flip ? 184 : 15, 50), kOrange);
        EXPECT_EQ(out.pixel(flip ? 183 : 16, 50), kCyan);
        EXPECT_EQ(out.pixel(flip ? 0 : 199, 50), kCyan);
        EXPECT_EQ(out.pixel(100, 0), kCyan);
    }
}

// With a border of 0 there are no corners to keep, so the whole region stretches and its halves
// meet at x 20.
TEST_F(OffscreenTest, NineSliceWithoutBorderIsAPlainSprite) {
    DrawList l = list();
    DrawCmd d = sprite("leftRight", {0, 0, 40, 40});
    d.kind = DrawKind::NineSlice;
    l.cmds.push_back(d);
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(out.pixel(19, 20), kYellow);
    EXPECT_EQ(out.pixel(20, 20), kCyan);
}

TEST_F(OffscreenTest, TextStaysInsideItsRect) {
    DrawList l = list(400, 200);
    l.cmds.push_back(text("Blocks 42", {100, 80, 200, 40}, 24));
    ASSERT_TRUE(out.render(l));
    const int inside = litIn(100, 80, 300, 120);
    EXPECT_GT(inside, 200);
    const int everywhere = litIn(0, 0, 400, 200);
    // The wider box reaches 10 px past the rect on each side; if it holds as many lit pixels as
    // the whole output, nothing was drawn farther out.
    EXPECT_EQ(litIn(90, 70, 310, 130), everywhere);  // nothing beyond a few pixels of the rect
    EXPECT_GT(everywhere, inside - 1);
}

TEST_F(OffscreenTest, TextOutlineUsesItsOwnColour) {
    auto countOf = [&](std::uint32_t colour, int tolerance = 0) {
        int n = 0;
        for (std::uint32_t p : pixels()) n += near(p, colour, tolerance) ? 1 : 0;
        return n;
    };
    // Bounding box of the pixels of one colour: left, top, right, bottom.
    auto box = [&](std::uint32_t colour) {
        // Starts inside out, so the first match sets all four sides; a colour that never occurs
        // leaves left greater than right.
        std::array<int, 4> b{out.width(), out.height(), -1, -1};
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                if (out.pixel(x, y) == colour)
                    b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x),
                         std::max(b[3], y)};
        return b;
    };
    DrawList l = list(300, 100, Color::rgba8(0, 0, 255));
    DrawCmd t = text("Hello", {0, 0, 300, 100}, 40, Color::white());
    t.outlineColor = Color::rgba8(255, 0, 0);
    l.cmds.push_back(t);
    ASSERT_TRUE(out.render(l));
    EXPECT_GT(countOf(kRed), 100);
    EXPECT_GT(countOf(kWhite), 100);
    // The outline surrounds the glyphs on every side.
    const auto glyphs = box(kWhite);
    const auto edge = box(kRed);
    EXPECT_LT(edge[0], glyphs[0]);
    EXPECT_LT(edge[1], glyphs[1]);
    EXPECT_GT(edge[2], glyphs[2]);
    EXPECT_GT(edge[3], glyphs[3]);

    // Fading text fades its outline too: half red over blue.
    l.cmds[0].color.a = 0.5f;
    // The blue background makes the mix predictable: red at half alpha gives 0xFF80007F, matched
    // within 1 for rounding, and no pixel may remain fully red.
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(countOf(kRed), 0);
    EXPECT_GT(countOf(0xFF80007Fu, 1), 100);
    l.cmds[0].color.a = 1;

    l.cmds[0].outline = false;
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(countOf(kRed), 0);
    EXPECT_GT(countOf(kWhite), 100);
}

TEST_F(OffscreenTest, TextAlignsInsideTheRectAndSplitsLines) {
    // Mean x and extent in y of the lit pixels.
    auto measure = [&](engine::TextAlign align, const std::string& s) {
        DrawList l = list(400, 200);
        DrawCmd t = text(s, {50, 0, 300, 200}, 20);
        t.align = align;
        l.cmds.push_back(t);
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which doesn't
        // compile in a lambda that returns an Extent.
        EXPECT_TRUE(out.render(l));
        double sumX = 0;
        int n = 0;
        int top = 200;
        int bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if (out.pixel(x, y) != kBlack) {
                    sumX += x;
                    ++n;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        struct Extent {
            double meanX;
            int top, bottom;
        };
        // With nothing lit the mean is -1 instead of a division by zero.
        return Extent{n > 0 ? sumX / n : -1, top, bottom};
    };
    const auto left = measure(engine::TextAlign::Left, "ab");
    const auto centre = measure(engine::TextAlign::Center, "ab");
    const auto right = measure(engine::TextAlign::Right, "ab");
    EXPECT_LT(left.meanX, 80);
    EXPECT_NEAR(centre.meanX, 200, 4);
    EXPECT_GT(right.meanX, 320);
    // Vertically centred in the rect.
    EXPECT_NEAR((centre.top + centre.bottom) / 2.0, 100, 4);

    const auto two = measure(engine::TextAlign::Center, "ab\nab");
    // Two lines have to be taller than two glyph heights because of the gap between the lines, and
    // the block as a whole stays centred on y 100.
    EXPECT_GT(two.bottom - two.top, 2 * (centre.bottom - centre.top));
    EXPECT_NEAR((two.top + two.bottom) / 2.0, 100, 4);
}

TEST_F(OffscreenTest, TextTintAndCache) {
    DrawList l = list(200, 60);
    l.cmds.push_back(text("88", {0, 0, 200, 60}, 30, Color::rgba8(0, 255, 0)));
    l.cmds[0].outline = false;
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(out.painter()->stats().textCacheMisses, 1);
    int green = 0;
    for (std::uint32_t p : pixels()) green += p == kGreen ? 1 : 0;
    EXPECT_GT(green, 50);
    // Another colour reuses the same glyphs.
    l.cmds[0].color = Color::rgba8(255, 255, 0);
    ASSERT_TRUE(out.render(l));
    // The counter covers one render only, or it would still show the miss of the first. Colour is
    // not part of what the cache looks up, so the same glyphs serve both tints, and the counts of
    // fully covered pixels match below.
    EXPECT_EQ(out.painter()->stats().textCacheMisses, 0);
    int yellow = 0;
    for (std::uint32_t p : pixels()) yellow += p == kYellow ? 1 : 0;
    EXPECT_EQ(yellow, green);
}

TEST_F(OffscreenTest, TheSameListGivesTheSamePixels) {
    DrawList l = list(320, 200, Color::rgba8(40, 90, 160));
    l.cmds = {sprite("red", {10, 10, 50, 50}), fill({30, 30, 100, 40}, {0, 1, 0, 0.4f}),
              sprite("leftRight", {100, 20, 33, 47}),
              text("Score: 17\nBest: 99", {0, 100, 320, 100}, 22),
              sprite("blue", {200, 120, 60, 30})};
    l.cmds[2].angle = 30;
    l.cmds.push_back(sprite("panel", {150, 10, 160, 90}));
    l.cmds.back().kind = DrawKind::NineSlice;
    ASSERT_TRUE(out.render(l));
    const auto first = pixels();
    ASSERT_TRUE(out.render(l));  // now with every cache warm
    EXPECT_EQ(pixels(), first);
    platform::OffscreenRenderer other(atlas);
    ASSERT_TRUE(other.render(l));
    // ASSERT stops at the first differing pixel; EXPECT could report up to 64000 of them. This
    // third render starts with cold caches, so the pixels can't depend on what was painted
    // earlier.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(other.pixel(x, y), first[static_cast<std::size_t>(y * 320 + x)])
                << x << "," << y;
}

TEST_F(OffscreenTest, EncodesAReadablePng) {
    DrawList l = list(64, 32, Color::rgba8(0, 0, 255));
    l.cmds.push_back(sprite("red", {0, 0, 8, 8}));
    ASSERT_TRUE(out.render(l));
    const auto png = out.encodePng();
    ASSERT_TRUE(png);
    platform::SurfacePtr loaded(testing_support::loadPicture(*png));
    ASSERT_TRUE(loaded) << IMG_GetError();
    EXPECT_EQ(loaded->w, 64);
    EXPECT_EQ(loaded->h, 32);
    // The decoded picture may have another pixel layout; converting it lets a 32-bit read be
    // compared with the ARGB constants directly.
    platform::SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_TRUE(argb);
    auto at = [&](int x, int y) {
        // pitch counts bytes and may include padding, so rows are stepped in bytes before the cast
        // to 32-bit pixels.
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    };
    EXPECT_EQ(at(3, 3), kRed);
    EXPECT_EQ(at(40, 20), kBlue);
}

TEST_F(OffscreenTest, EncodingBeforeRenderingFails) {
    EXPECT_FALSE(out.encodePng());
}

}  // namespace
