// The game's own frames painted with the software renderer's shortcuts (copies kept, tinted and
// blended by the painter) look exactly as SDL paints them without any, frame after frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render.hpp"
#include "platform/sdl/offscreen.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// Captures each view once as a draw list, paints it with two offscreen renderers, one of them with
// shortcuts off, and counts the pixels that differ. One harness walks through the game view, the
// zoomed-out view, the open bag and the menu, so each comparison starts from the state the one
// before it left.
int differingPixels(const platform::OffscreenRenderer& a, const platform::OffscreenRenderer& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
    return differing;
}

void expectSamePaints(GameHarness& h, const char* what) {
    SCOPED_TRACE(what);
    const engine::DrawList list = h.engine().buildDrawList();
    platform::OffscreenRenderer plain(testing_support::sharedAtlas(), platform::Shortcuts::Off);
    platform::OffscreenRenderer shortcut(testing_support::sharedAtlas());
    // Both renderers outlive the loop, so copies kept during the first paint can be reused in the
    // later two.
    for (int paint = 0; paint < 3; ++paint) {
        ASSERT_TRUE(plain.render(list));
        ASSERT_TRUE(shortcut.render(list));
        EXPECT_EQ(differingPixels(plain, shortcut), 0) << "paint " << paint;
    }
    // Equal pixels would also result if no shortcut were taken, so the painter must report at
    // least one.
    EXPECT_GT(shortcut.painter()->stats().keptScaledDraws, 0);
}

TEST(PaintGameView, TheGameViewLooksAsSdlPaintsItWithoutShortcuts) {
    GameHarness h(7);
    h.load("Staza1");
    h.seconds(4.5);
    expectSamePaints(h, "the game view");
    auto* camera = h.scene().mainCamera()->getComponent<engine::Camera>();
    const float size = camera->orthographicSize;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(h.tap("zoomOutButton"));
        h.frames(60);
    }
    // Had the taps changed nothing, the next comparison would repeat the first view.
    ASSERT_GT(camera->orthographicSize, size);
    expectSamePaints(h, "zoomed out");
    ASSERT_TRUE(h.tap("inventoryButton"));
    h.frames(10);
    expectSamePaints(h, "the bag open");
    h.load("Menu");
    h.frames(60);
    expectSamePaints(h, "the menu");
}

}  // namespace
