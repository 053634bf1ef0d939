/*
 * Drives the headless backend through its frame time, input polling, URL opening, presenting and
 * screenshots. Each test builds its own atlas and hands it to the backends it makes, so nothing
 * recorded in one test reaches another. The expected values are fixed ones, such as a 1280 by 720
 * window.
 */
#include "platform/headless/headless_backend.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_handles.hpp"
#include "support/picture_bytes.hpp"
#include "test_atlas.hpp"

namespace {

TEST(HeadlessBackend, FrameTimeIsExactlyOneOverFps) {
    const engine::SpriteAtlas atlas = testing_atlas::makeAtlas();
    for (int fps : {60, 30, 24, 25, 120, 1}) {
        platform::HeadlessBackend backend(atlas, fps);
        // EXPECT_EQ compares the doubles exactly, so a rounded step such as 0.0167 for 60 fps
        // would fail.
        EXPECT_EQ(backend.frameSeconds(), 1.0 / fps) << fps;
        EXPECT_EQ(backend.frameSeconds(), 1.0 / fps) << fps;  // every frame alike
    }
    // A rate of 0 falls back to 60 instead of being used as a divisor.
    platform::HeadlessBackend fallback(atlas, 0);
    EXPECT_EQ(fallback.frameSeconds(), 1.0 / 60);
}

TEST(HeadlessBackend, KeepsInjectedInputAndReportsTheReferenceWindow) {
    const engine::SpriteAtlas atlas = testing_atlas::makeAtlas();
    platform::HeadlessBackend backend(atlas, 60);
    engine::InputFrame frame;
    frame.touches.push_back({0, 12, 34, true});
    frame.keysPressed[static_cast<int>(engine::Key::Enter)] = true;
    frame.text = "abc";
    // A deliberately wrong width: polling must overwrite the window size while leaving the
    // touches, keys and text as injected.
    frame.windowWidth = 10;
    backend.pollInput(frame);
    ASSERT_EQ(frame.touches.size(), 1u);
    EXPECT_EQ(frame.touches[0].x, 12);
    EXPECT_TRUE(engine::pressed(frame, engine::Key::Enter));
    EXPECT_EQ(frame.text, "abc");
    EXPECT_FALSE(frame.quit);
    EXPECT_EQ(frame.windowWidth, 1280);
    EXPECT_EQ(frame.windowHeight, 720);
}

TEST(HeadlessBackend, RecordsOpenedUrls) {
    const engine::SpriteAtlas atlas = testing_atlas::makeAtlas();
    platform::HeadlessBackend backend(atlas, 60);
    EXPECT_TRUE(backend.openUrl("https://example.org/a"));
    EXPECT_TRUE(backend.openUrl("market://details?id=x"));
    EXPECT_EQ(backend.openedUrls,
              (std::vector<std::string>{"https://example.org/a", "market://details?id=x"}));
}

TEST(HeadlessBackend, ScreenshotIsAPngOfTheList) {
    const engine::SpriteAtlas atlas = testing_atlas::makeAtlas();
    platform::HeadlessBackend backend(atlas, 60);
    engine::DrawList list;
    list.width = 1280;
    list.height = 720;
    engine::DrawCmd d;
    d.sprite = atlas.find("green");
    // Covers the left half of the 1280 by 720 picture.
    d.rect = {0, 0, 640, 720};
    list.cmds.push_back(d);
    backend.present(list);  // draws nothing, must not fail
    const auto png = backend.screenshot(list);
    ASSERT_TRUE(png);
    platform::SurfacePtr loaded(testing_support::loadPicture(*png));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->w, 1280);
    EXPECT_EQ(loaded->h, 720);
    // With a width of 0 the screenshot comes back empty, where the same list gave a PNG before.
    list.width = 0;  // no image to paint
    EXPECT_FALSE(backend.screenshot(list));
}

}  // namespace
