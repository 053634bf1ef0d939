// The font's measurer against the painter's pixels: fitted text stays inside its box on screens of
// any shape.
#include "platform/sdl/text_measurer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_harness.hpp"
#include "engine/ui.hpp"
#include "platform/sdl/offscreen.hpp"
#include "test_atlas.hpp"

namespace {

using engine::Color;
using engine::DrawCmd;
using engine::DrawKind;
using engine::DrawList;
using engine::Rect;
using testing_atlas::kBlue;

// Where pixels differ from the clear colour, and how many of them have no part inside a rect.
struct Lit {
    // The box starts inside out, the low corner above any coordinate and the high corner at -1, so
    // the first lit pixel sets all four sides. If nothing is lit it stays that way and its width
    // is meaningless, so check count first.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
    int count = 0;
    int outside = 0;
};

// Scans the whole canvas rather than just the rect, since paint that spilled over is what the
// tests look for. The caller must pass the same clear colour the list was rendered with, or the
// background itself counts as lit.
Lit litPixels(const platform::OffscreenRenderer& out, std::uint32_t clear, const Rect& r) {
    // The rect is rounded outward, so a pixel it only partly covers still counts as inside. With x
    // 40.5 and w 100, the columns allowed are 40 to 140: rx0 is 40 and rx1 is 141, which is
    // exclusive.
    const int rx0 = static_cast<int>(std::floor(r.x));
    const int ry0 = static_cast<int>(std::floor(r.y));
    const int rx1 = static_cast<int>(std::ceil(r.x + r.w));
    const int ry1 = static_cast<int>(std::ceil(r.y + r.h));
    Lit b;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (out.pixel(x, y) != clear) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
                if (x < rx0 || x >= rx1 || y < ry0 || y >= ry1) ++b.outside;
            }
    return b;
}

class TtfMeasurerTest : public ::testing::Test {
  protected:
    // Declared before the renderer because members are built in order and the renderer is
    // constructed from it.
    engine::SpriteAtlas atlas = testing_atlas::makeAtlas();
    platform::OffscreenRenderer out{atlas};
    platform::TtfTextMeasurer measurer;

    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a machine without the font reports
        // skipped tests, not failures.
        if (!measurer.ok()) GTEST_SKIP() << "the game's font is not installed";
    }
};

struct LineCase {
    const char* text;
    float px;
    bool outline;
};

// Measures each line, paints it into a rect of just that size and counts the lit pixels that fall
// outside. Too small a measurement shows up as spill, and too large a one fails the check on the
// painted width.
TEST_F(TtfMeasurerTest, PaintedLinesStayInsideWhatIsMeasured) {
    const LineCase cases[] = {
        {"HOW TO PLAY", 32, true},
        {"HOUSE NOT FINISHED", 54, true},
        {"Tap to take a look", 21, true},
        {"Wjgy|Q", 17.6f, true},
        {"AD", 18, false},
        {"81%", 130, true},
    };
    for (const LineCase& c : cases) {
        const float w = measurer.lineWidth(c.text, c.px, c.outline);
        const float h = measurer.lineHeight(c.px, c.outline);
        // In a rect exactly as big as measured, on a canvas with room around it.
        const Rect rect{40.5f, 30.25f, w, h};
        DrawList l;
        // The margin must leave canvas on every side, or spilled paint would be cut off and never
        // counted. The rect starts at 40.5, so 80 extra columns leave more than 38 to its right
        // even after the cast drops the fraction of w.
        l.width = static_cast<int>(w) + 80;
        l.height = static_cast<int>(h) + 60;
        // Has to be the colour that kBlue stands for in litPixels.
        l.clear = Color::rgba8(0, 0, 255);
        DrawCmd d;
        d.kind = DrawKind::Text;
        d.text = c.text;
        d.rect = rect;
        d.fontPx = c.px;
        d.outline = c.outline;
        l.cmds.push_back(d);
        for (engine::TextAlign align :
             {engine::TextAlign::Left, engine::TextAlign::Center, engine::TextAlign::Right}) {
            l.cmds[0].align = align;
            ASSERT_TRUE(out.render(l));
            const Lit b = litPixels(out, kBlue, rect);
            // Stops here when nothing was painted, because the width taken from an empty box below
            // would be nonsense.
            ASSERT_GT(b.count, 0) << c.text;
            EXPECT_EQ(b.outside, 0) << c.text << " align " << int(align);
            // Measured, not guessed: the painted text reaches most of the way across.
            EXPECT_GT(b.x1 - b.x0 + 1, 0.85f * w) << c.text;
        }
    }
}

// The estimate must be an upper bound on the real font, so that text laid out with it still fits
// once the font draws it. Equality is allowed; a single line that comes out wider than estimated
// fails.
TEST_F(TtfMeasurerTest, TheEstimatePromisesAtLeastWhatTheFontDraws) {
    engine::EstimatedTextMeasurer estimate;
    const char* lines[] = {"BLOCKHOUSE",        "CHOOSE YOUR BUILDER",
                           "HOUSE COMPLETED!",  "Esc to pause, F11 for full screen.",
                           "0123456789",        "HOUSE NOT FINISHED",
                           "MORE GAMES FROM US"};
    for (float px : {12.0f, 26.0f, 54.0f, 92.0f}) {
        for (const char* line : lines) {
            EXPECT_GE(estimate.lineWidth(line, px, true), measurer.lineWidth(line, px, true))
                << line << " at " << px;
        }
        EXPECT_GE(estimate.lineSkip(px), measurer.lineSkip(px)) << px;
        EXPECT_GE(estimate.lineHeight(px, true), measurer.lineHeight(px, true)) << px;
    }
}

struct BoxCase {
    const char* name;
    const char* text;
    float fontSize;  // canvas units
    engine::Vec2 size;
    engine::TextAlign align;
    bool changes;  // too big for the box as given: wrapped or drawn smaller
};

// Seconds to run (every box painted at every window size): a slow test, by its suite's name.
using TtfMeasurerTestSlow = TtfMeasurerTest;

// UI texts through the engine, fitted with the font's measurer and painted.
TEST_F(TtfMeasurerTestSlow, FittedTextStaysInsideItsBoxAtEveryWindowSize) {
    const BoxCase boxes[] = {
        {"question",
         "Start a new game?\nYour colour and house counter are reset.",
         32,
         {400, 120},
         engine::TextAlign::Center,
         true},
        {"title", "HOUSE NOT FINISHED", 54, {300, 80}, engine::TextAlign::Center, true},
        {"help",
         "A house blueprint blinks over the world as see-through blocks.\n"
         "Fill each shadow block with a block of the same kind before\n"
         "the 170 seconds run out, or tap the tick when you are done.",
         26,
         {500, 200},
         engine::TextAlign::Left,
         true},
        {"word", "BLUEPRINTS", 40, {160, 60}, engine::TextAlign::Right, true},
        {"longWord", "SUPERCALIFRAGILISTIC", 40, {160, 60}, engine::TextAlign::Left, true},
        {"fits", "PLAY", 32, {300, 80}, engine::TextAlign::Center, false},
    };
    struct Window {
        int w, h;
    };
    const Window windows[] = {{1280, 720}, {960, 720}, {2400, 1080}, {720, 1280}};

    enginetest::EngineHarness h;
    // Filled in the order of boxes, so the same index names a case and its object.
    std::vector<engine::GameObject*> objects;
    h.engine.setTextMeasurer(std::make_shared<platform::TtfTextMeasurer>());
    h.load([&](engine::Scene& s) {
        engine::GameObject& canvas = s.create("Canvas");
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::UIRect>();
        for (const BoxCase& c : boxes) {
            engine::GameObject& o = s.create(c.name, &canvas);
            o.addComponent<engine::UIRect>(engine::Vec2{0.5f, 0.5f}, engine::Vec2{}, c.size);
            auto& t = o.addComponent<engine::Text>(c.text, c.fontSize);
            t.align = c.align;
            // Each object starts inactive and is switched on only for its own turn, which is what
            // lets the loop expect exactly one draw command.
            o.setActive(false);
            objects.push_back(&o);
        }
    });
    h.frames(1);
    for (const Window& win : windows) {
        h.backend.windowWidth = win.w;
        h.backend.windowHeight = win.h;
        for (std::size_t i = 0; i < std::size(boxes); ++i) {
            const BoxCase& c = boxes[i];
            engine::GameObject* o = objects[i];
            // The order matters: the box is activated, a frame runs with the new window size, and
            // the draw list is built before the box is hidden again for the next case.
            o->setActive(true);
            h.frames(1);
            DrawList l = h.engine.buildDrawList();
            l.clear = Color::rgba8(0, 0, 255);
            o->setActive(false);
            ASSERT_EQ(l.cmds.size(), 1u) << c.name;
            const DrawCmd& d = l.cmds[0];
            ASSERT_EQ(d.kind, DrawKind::Text);
            const std::string at =
                std::string(c.name) + " at " + std::to_string(win.w) + "x" + std::to_string(win.h);
            // The painted rect against the canvas size gives the scale, and so the font size the
            // text would have had unfitted. A 400 unit box painted 800 pixels wide doubles a size
            // of 32 to 64.
            const float givenPx = c.fontSize * d.rect.w / c.size.x;
            // Wrapping shows as a different string and shrinking as a different font size; the
            // tolerance absorbs float rounding in the scale.
            const bool changed = d.text != c.text || std::abs(d.fontPx - givenPx) > 1e-3f;
            // Checked both ways: text that already fits must be left alone, and text that is too
            // big must really have been altered.
            EXPECT_EQ(changed, c.changes) << at << ": " << d.text << " at " << d.fontPx;
            ASSERT_TRUE(out.render(l));
            const Lit lit = litPixels(out, kBlue, d.rect);
            EXPECT_GT(lit.count, 0) << at;
            EXPECT_EQ(lit.outside, 0) << at << ": " << d.text;
        }
    }
}

}  // namespace
