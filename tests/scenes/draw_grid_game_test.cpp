// The game's frames drawn through the draw grid are the frames a walk over every object draws:
// while the player flies about, places the house's blocks, breaks the ground, and the camera
// follows and zooms.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/draw_list.hpp"
#include "support/house_builder.hpp"

using testing_support::GameHarness;
using testing_support::HouseBuilder;

namespace {

std::string describe(const engine::DrawList& list) {
    std::ostringstream s;
    for (const engine::DrawCmd& c : list.cmds)
        s << static_cast<int>(c.kind) << ' ' << c.sprite << ' ' << c.rect.x << ',' << c.rect.y
          << ',' << c.rect.w << ',' << c.rect.h << ' ' << c.color.r << ',' << c.color.g << ','
          << c.color.b << ',' << c.color.a << ' ' << c.flipX << c.flipY << ' ' << c.angle << " '"
          << c.text << "' " << c.fontPx << '\n';
    return s.str();
}

TEST(DrawGridGame, EveryFrameOfABusyChallengeDrawsWhatTheWholeWalkDraws) {
    GameHarness h(7);
    h.load("Staza1");
    h.seconds(4.3);
    int compared = 0, differing = 0, commands = 0;
    auto input = h.engine().inputHook;
    h.engine().inputHook = [&](engine::InputFrame& f) {
        input(f);
        const std::string viaGrid = describe(h.engine().buildDrawList());
        const std::string viaAll =
            describe(h.engine().buildDrawList(engine::WorldWalk::Everything));
        ++compared;
        commands += static_cast<int>(std::count(viaAll.begin(), viaAll.end(), '\n'));
        if (viaGrid != viaAll && differing++ == 0)
            ADD_FAILURE() << "frame " << compared << " differs:\n"
                          << viaGrid << "\n---\n"
                          << viaAll;
    };
    HouseBuilder b(h);
    const auto& cells = b.cells();
    for (std::size_t i = 0; i < cells.size() && i < 10; ++i) b.build(cells[i]);
    // Dig beside the house and zoom out and back in while things move.
    engine::Vec3 p = b.player->position();
    for (int i = 0; i < 4; ++i) h.touchWorld(p.x + 1.6f, p.y - 1.6f * static_cast<float>(i + 1));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.tap("zoomOutButton"));
        h.frames(30);
    }
    b.flyTo(p.x - 12, p.y + 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.tap("zoomInButton"));
        h.frames(30);
    }
    h.engine().inputHook = input;
    EXPECT_EQ(differing, 0) << "of " << compared << " frames";
    EXPECT_GT(compared, 300);
    EXPECT_GT(commands, compared * 50) << "the frames draw the world";
}

}  // namespace
