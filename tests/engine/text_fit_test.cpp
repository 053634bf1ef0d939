// Fitting text into its box (wrap, then shrink) and the look of buttons that take no presses.
#include "engine/text_fit.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine_harness.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"

namespace enginetest {
namespace {

using engine::Button;
using engine::Canvas;
using engine::Color;
using engine::DrawCmd;
using engine::DrawKind;
using engine::GameObject;
using engine::Image;
using engine::Scene;
using engine::Text;
using engine::TextFit;
using engine::UIRect;
using engine::Vec2;

// Every byte is half the size wide; a line is the size high and lines follow at the size. An
// outline adds 2 px to both.
class FakeMeasurer : public engine::TextMeasurer {
  public:
    float lineWidth(std::string_view line, float px, bool outline) override {
        ++calls;
        return static_cast<float>(line.size()) * px / 2 + (outline ? 2.0f : 0.0f);
    }
    float lineSkip(float px) override { return px; }
    float lineHeight(float px, bool outline) override { return px + (outline ? 2.0f : 0.0f); }
    int calls = 0;
};

struct FitCase {
    const char* name;
    const char* text;
    float px;
    float width, height;
    bool outline;
    TextFit fit;
    const char* expectedText;
    float expectedPx;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, FollowsTheRule) {
    const FitCase& c = GetParam();
    FakeMeasurer m;
    engine::FittedText f = engine::fitText(m, c.text, c.px, c.width, c.height, c.outline, c.fit);
    EXPECT_EQ(f.text, c.expectedText);
    EXPECT_FLOAT_EQ(f.fontPx, c.expectedPx);
}

constexpr TextFit kFit = TextFit::ShrinkAndWrap;

INSTANTIATE_TEST_SUITE_P(
    Cases, Fitting,
    ::testing::Values(
        // 5 glyphs at 20 px: 50 wide, 20 high.
        FitCase{"FitsAsIs", "HELLO", 20, 100, 30, false, kFit, "HELLO", 20},
        FitCase{"FitsExactly", "HELLO", 20, 50, 20, false, kFit, "HELLO", 20},
        FitCase{"FractionalSizeKeptWhenItFits", "HELLO", 20.4f, 100, 30, false, kFit, "HELLO",
                20.4f},
        // 140 wide in 100: "AAAA BBBB" is 90, two lines are 40 high.
        FitCase{"Wraps", "AAAA BBBB CCCC", 20, 100, 50, false, kFit, "AAAA BBBB\nCCCC", 20},
        // Two lines need 2 x size <= 30: 15 px.
        FitCase{"WrapsThenShrinks", "AAAA BBBB CCCC", 20, 100, 30, false, kFit, "AAAA BBBB\nCCCC",
                15},
        FitCase{"TooTallShrinks", "HI", 20, 100, 15, false, kFit, "HI", 15},
        // 16 glyphs need 8 x size <= 100: 12 px.
        FitCase{"LongWordShrinks", "ABCDEFGHIJKLMNOP", 20, 100, 100, false, kFit,
                "ABCDEFGHIJKLMNOP", 12},
        // The floor of 20 px is 8 px (4 px a glyph): 15 glyphs to a line of 60.
        FitCase{"LongerWordBrokenAtTheFloor", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20, 60, 100, false,
                kFit, "ABCDEFGHIJKLMNO\nPQRSTUVWXYZ", 8},
        // The floor of 40 px is 16 px (8 px a glyph): 15 glyphs to a line of 120.
        FitCase{"FloorIsFortyPercentOfLargeSizes", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 40, 120, 200,
                false, kFit, "ABCDEFGHIJKLMNO\nPQRSTUVWXYZ", 16},
        // Four lines would need 5 px; the floor is 8.
        FitCase{"StopsAtTheFloor", "AAAA\nBBBB\nCCCC\nDDDD", 20, 100, 20, false, kFit,
                "AAAA\nBBBB\nCCCC\nDDDD", 8},
        // Wrapping across the break would give "A BB" / "CC DD".
        FitCase{"GivenBreaksKept", "A\nBB CC DD", 20, 60, 100, false, kFit, "A\nBB CC\nDD", 20},
        FitCase{"BlankLinesKept", "AB\n\nCD EF GH", 20, 60, 100, false, kFit, "AB\n\nCD EF\nGH",
                20},
        FitCase{"Empty", "", 20, 10, 10, false, kFit, "", 20},
        // 52 wide with the outline: at 19 px it is 49.5.
        FitCase{"OutlineCounts", "HELLO", 20, 50, 30, true, kFit, "HELLO", 19},
        FitCase{"NoneLeavesItAlone", "AAAA BBBB CCCC", 20, 30, 10, false, TextFit::None,
                "AAAA BBBB CCCC", 20},
        FitCase{"NoAreaLeavesItAlone", "AAAA BBBB CCCC", 20, 0, 10, false, kFit, "AAAA BBBB CCCC",
                20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFitFloor, FortyPercentOrEightPixels) {
    EXPECT_FLOAT_EQ(engine::textFitFloor(50), 20);
    EXPECT_FLOAT_EQ(engine::textFitFloor(15), 8);
    EXPECT_FLOAT_EQ(engine::textFitFloor(6), 6);  // never above the size itself
}

TEST(TextFitter, RemembersFitsAndForgetsThemWithANewMeasurer) {
    auto m = std::make_shared<FakeMeasurer>();
    engine::TextFitter fitter;
    fitter.setMeasurer(m);
    EXPECT_EQ(fitter.fit("AAAA BBBB CCCC", 20, 100, 30, false).text, "AAAA BBBB\nCCCC");
    const int measured = m->calls;
    EXPECT_GT(measured, 0);
    EXPECT_FLOAT_EQ(fitter.fit("AAAA BBBB CCCC", 20, 100, 30, false).fontPx, 15);
    EXPECT_EQ(m->calls, measured);
    // Another box is another fit.
    EXPECT_EQ(fitter.fit("AAAA BBBB CCCC", 20, 100, 50, false).fontPx, 20);

    auto other = std::make_shared<FakeMeasurer>();
    fitter.setMeasurer(other);
    fitter.fit("AAAA BBBB CCCC", 20, 100, 30, false);
    EXPECT_GT(other->calls, 0);
}

TEST(EstimatedMeasurer, PromisesAtLeastTheSpaceOfWiderGlyphs) {
    engine::EstimatedTextMeasurer m;
    // Counted in characters, not bytes: "É" is two bytes.
    EXPECT_FLOAT_EQ(m.lineWidth("\xC3\x89T\xC3\x89", 20, false), m.lineWidth("ABC", 20, false));
    EXPECT_GT(m.lineWidth("ABC", 20, true), m.lineWidth("ABC", 20, false));
    EXPECT_GE(m.lineHeight(20, false), m.lineSkip(20));
    EXPECT_GT(m.lineHeight(20, true), m.lineHeight(20, false));
    EXPECT_FLOAT_EQ(engine::textBlockHeight(m, "A\nB\nC", 20, false),
                    2 * m.lineSkip(20) + m.lineHeight(20, false));
}

// Through the draw list.
class FitDrawTest : public ::testing::Test {
  protected:
    EngineHarness h;
    std::shared_ptr<FakeMeasurer> measurer = std::make_shared<FakeMeasurer>();

    void SetUp() override { h.engine.setTextMeasurer(measurer); }

    GameObject& canvas(Scene& s) {
        GameObject& c = s.create("Canvas");
        c.addComponent<Canvas>();
        c.addComponent<UIRect>();
        return c;
    }
    static GameObject& widget(Scene& s, const std::string& name, GameObject& parent, Vec2 size) {
        GameObject& o = s.create(name, &parent);
        o.addComponent<UIRect>(Vec2{0.5f, 0.5f}, Vec2{}, size);
        return o;
    }
    std::vector<DrawCmd> texts() const {
        std::vector<DrawCmd> found;
        for (const DrawCmd& d : h.engine.buildDrawList().cmds)
            if (d.kind == DrawKind::Text) found.push_back(d);
        return found;
    }
};

TEST_F(FitDrawTest, UiTextIsFittedAtEveryWindowScale) {
    h.load([&](Scene& s) {
        GameObject& c = canvas(s);
        auto& t = widget(s, "fitted", c, {100, 30}).addComponent<Text>("AAAA BBBB CCCC", 20);
        t.outline = false;
        auto& plain = widget(s, "plain", c, {100, 30}).addComponent<Text>("AAAA BBBB CCCC", 20);
        plain.outline = false;
        plain.fit = TextFit::None;
    });
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{1280, 720, 1}, Case{2560, 1440, 2}}) {
        h.backend.windowWidth = c.w;
        h.backend.windowHeight = c.h;
        h.frames(1);
        std::vector<DrawCmd> t = texts();
        ASSERT_EQ(t.size(), 2u);
        // The box and the size scale together: the same two lines, at 15 units.
        EXPECT_EQ(t[0].text, "AAAA BBBB\nCCCC") << c.w;
        EXPECT_FLOAT_EQ(t[0].fontPx, 15 * c.scale) << c.w;
        EXPECT_FLOAT_EQ(t[0].rect.w, 100 * c.scale) << c.w;
        EXPECT_EQ(t[1].text, "AAAA BBBB CCCC") << c.w;
        EXPECT_FLOAT_EQ(t[1].fontPx, 20 * c.scale) << c.w;
    }
}

TEST_F(FitDrawTest, WithoutAMeasurerTheEstimateStillKeepsTextInside) {
    h.engine.setTextMeasurer(nullptr);
    const std::string longText = "Start a new game? Your colour and house counter are reset.";
    h.load([&](Scene& s) {
        GameObject& c = canvas(s);
        widget(s, "question", c, {300, 100}).addComponent<Text>(longText, 32);
    });
    h.frames(1);
    std::vector<DrawCmd> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NE(t[0].text, longText);
    EXPECT_LT(t[0].fontPx, 32);
    engine::EstimatedTextMeasurer estimate;
    EXPECT_LE(engine::textBlockHeight(estimate, t[0].text, t[0].fontPx, true), t[0].rect.h);
    std::size_t start = 0;
    while (start <= t[0].text.size()) {
        std::size_t end = t[0].text.find('\n', start);
        if (end == std::string::npos) end = t[0].text.size();
        std::string line = t[0].text.substr(start, end - start);
        EXPECT_LE(estimate.lineWidth(line, t[0].fontPx, true), t[0].rect.w) << line;
        start = end + 1;
    }
}

TEST_F(FitDrawTest, WorldTextFitsItsBoxInWorldUnits) {
    engine::TextMesh* fitted = nullptr;
    h.load([&](Scene& s) {
        GameObject& cam = s.create("Main Camera");
        cam.tag = "MainCamera";
        cam.addComponent<engine::Camera>().orthographicSize = 5;  // 72 px a unit at 720 lines
        GameObject& sign = s.create("sign");
        fitted = &sign.addComponent<engine::TextMesh>();
        fitted->text = "AAAA BBBB CCCC DDDD";
        fitted->characterSize = 0.5f;  // 36 px, 18 px a glyph here
        fitted->box = {4, 1.25f};      // 288 x 90 px
    });
    h.frames(1);
    std::vector<DrawCmd> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "AAAA BBBB CCCC\nDDDD");
    EXPECT_FLOAT_EQ(t[0].fontPx, 36);
    // Centred on the sign, the box's size.
    EXPECT_FLOAT_EQ(t[0].rect.x + t[0].rect.w / 2, 640);
    EXPECT_FLOAT_EQ(t[0].rect.y + t[0].rect.h / 2, 360);
    EXPECT_FLOAT_EQ(t[0].rect.w, 288);
    EXPECT_FLOAT_EQ(t[0].rect.h, 90);

    // Half the box, 144 x 36 px: two lines of 17 px (and their outline) are 36 high, and then
    // "AAAA BBBB CCCC" is 121 px wide.
    fitted->box = {2, 0.5f};
    t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_FLOAT_EQ(t[0].rect.w, 144);
    EXPECT_FLOAT_EQ(t[0].rect.h, 36);
    EXPECT_EQ(t[0].text, "AAAA BBBB CCCC\nDDDD");
    EXPECT_FLOAT_EQ(t[0].fontPx, 17);

    // No box: drawn as given.
    fitted->box = {};
    t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "AAAA BBBB CCCC DDDD");
    EXPECT_FLOAT_EQ(t[0].fontPx, 36);
}

TEST_F(FitDrawTest, AButtonThatTakesNoPressesLooksDisabled) {
    Button* off = nullptr;
    h.load([&](Scene& s) {
        GameObject& c = canvas(s);
        for (const char* name : {"on", "off"}) {
            GameObject& b = widget(s, name, c, {200, 80});
            b.addComponent<Image>(engine::kNoSprite, Color{0.5f, 0.5f, 0.5f, 1});
            Button& button = b.addComponent<Button>();
            if (std::string(name) == "off") off = &button;
            GameObject& label = widget(s, std::string(name) + "Label", b, {200, 80});
            label.addComponent<Text>("GO", 20);
            // A text deeper down, in a colour.
            GameObject& badge = widget(s, std::string(name) + "Badge", label, {200, 80});
            badge.addComponent<Text>("2", 20).color = Color{1, 0.5f, 0, 0.5f};
        }
        off->interactable = false;
    });
    h.frames(1);
    std::vector<DrawCmd> cmds = h.engine.buildDrawList().cmds;
    ASSERT_EQ(cmds.size(), 6u);  // per button: its fill, its label, the badge
    auto expectColor = [](const DrawCmd& d, Color want) {
        EXPECT_NEAR(d.color.r, want.r, 1e-4f) << d.text;
        EXPECT_NEAR(d.color.g, want.g, 1e-4f) << d.text;
        EXPECT_NEAR(d.color.b, want.b, 1e-4f) << d.text;
        EXPECT_NEAR(d.color.a, want.a, 1e-4f) << d.text;
    };
    // The one that takes presses is drawn as it is.
    expectColor(cmds[0], {0.5f, 0.5f, 0.5f, 1});
    expectColor(cmds[1], Color::white());
    expectColor(cmds[2], {1, 0.5f, 0, 0.5f});
    // The other: grey at 0.55 of its brightness, alpha at 0.6.
    expectColor(cmds[3], {0.275f, 0.275f, 0.275f, 0.6f});
    expectColor(cmds[4], {0.55f, 0.55f, 0.55f, 0.6f});
    const DrawCmd& badge = cmds[5];
    EXPECT_FLOAT_EQ(badge.color.r, badge.color.g);
    EXPECT_FLOAT_EQ(badge.color.g, badge.color.b);
    EXPECT_LT(badge.color.r, 0.55f);
    EXPECT_GT(badge.color.r, 0.0f);
    EXPECT_NEAR(badge.color.a, 0.3f, 1e-4f);

    // Taking presses again, it looks as it did.
    off->interactable = true;
    cmds = h.engine.buildDrawList().cmds;
    ASSERT_EQ(cmds.size(), 6u);
    expectColor(cmds[3], {0.5f, 0.5f, 0.5f, 1});
    expectColor(cmds[4], Color::white());
}

}  // namespace
}  // namespace enginetest
