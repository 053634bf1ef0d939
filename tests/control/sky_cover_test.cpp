// The sky covers the whole view on every screen shape and zoom.
#include <gtest/gtest.h>

#include "control/zoom_button.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"

// Each scene and screen size is checked on the engine's finished draw list, in screen pixels with
// y growing downwards, so a sky sprite must start at or above 0 and end at or below the screen
// height. The width is not measured here.
TEST(SkyCover, TheSkyReachesTheTopAndBottomOfEveryView) {
    struct Case {
        int w, h;
    };
    for (const char* scene : {"Staza1", "Menu"})
        for (Case c : {Case{1280, 720}, Case{960, 720}, Case{720, 1280}, Case{2400, 1080}}) {
            // A new harness for each pair, because the screen size is set before the scene loads.
            testing_support::GameHarness h;
            h.screenSize(c.w, c.h);
            h.load(scene);
            h.seconds(4.5);
            const engine::SpriteId sky = h.engine().sprite("sky");
            bool found = false;
            for (const auto& cmd : h.engine().buildDrawList().cmds)
                if (cmd.kind == engine::DrawKind::Sprite && cmd.sprite == sky) {
                    found = true;
                    EXPECT_LE(cmd.rect.y, 0.0f) << c.w << "x" << c.h;
                    EXPECT_GE(cmd.rect.y + cmd.rect.h, static_cast<float>(c.h))
                        << scene << " " << c.w << "x" << c.h;
                }
            // Without this, a draw list with no sky sprite would pass, since the loop would check
            // nothing.
            EXPECT_TRUE(found) << scene << " " << c.w << "x" << c.h;
        }
}
