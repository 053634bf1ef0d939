/*
 * Makes a batch of small images along the top of the parent and moves them by hand each frame.
 * start() first destroys what is left of an earlier burst, so it can run again; update() ages the
 * batch, and at kSeconds destroys it and then idles on the empty list.
 */
#include "ui/confetti.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/ui.hpp"

namespace game {

namespace {
const engine::Color kColours[] = {engine::Color::rgba8(255, 214, 92), engine::Color::rgba8(255, 110, 90),
                                  engine::Color::rgba8(110, 200, 255), engine::Color::rgba8(140, 230, 120),
                                  engine::Color::rgba8(230, 140, 255), engine::Color::white()};
}

void confettiBurst::start() {
    for (auto& p : pieces_)
        if (engine::GameObject* o = p.object) scene().destroy(*o);
    pieces_.clear();
    age_ = 0;
    engine::Random& rnd = engine().random;
    for (int i = 0; i < kPieces; ++i) {
        engine::GameObject& o = scene().create("confetti", &gameObject());
        auto& r = o.addComponent<engine::UIRect>();
        r.anchorMin = r.anchorMax = {0.5f, 1.0f};
        r.anchoredPosition = {rnd.range(-620.0f, 620.0f), rnd.range(0.0f, 160.0f)};
        r.size = {rnd.range(10.0f, 16.0f), rnd.range(6.0f, 10.0f)};
        // The 6 is the number of entries in kColours; change them together.
        auto& img = o.addComponent<engine::Image>(piece, kColours[static_cast<std::size_t>(
                                                             rnd.range(0, 6))]);
        img.raycastTarget = false;
        // Negative y falls: at 180 to 320 a second, a piece drops 630 to 1120 over the 3.5
        // seconds. The random phase, up to a full turn, keeps pieces from fluttering in unison.
        pieces_.push_back({&o, {rnd.range(-60.0f, 60.0f), -rnd.range(180.0f, 320.0f)},
                           rnd.range(0.0f, 6.28f)});
    }
}

void confettiBurst::update() {
    if (pieces_.empty()) return;
    // Real time: the end screens show over a game that may be slowed or stopped.
    const float dt = engine().time.unscaledDeltaTime;
    age_ += dt;
    const bool over = age_ >= kSeconds;
    for (auto& p : pieces_) {
        engine::GameObject* o = p.object;
        if (!o) continue;
        if (over) {
            scene().destroy(*o);
            continue;
        }
        auto* r = o->getComponent<engine::UIRect>();
        // One phase drives both sway and flutter, at 7 radians a second: a full cycle takes about
        // 0.9 seconds.
        p.phase += dt * 7.0f;
        r->anchoredPosition.x += (p.velocity.x + std::sin(p.phase) * 50.0f) * dt;
        r->anchoredPosition.y += p.velocity.y * dt;
        // Flutter: the piece turns its face and edge to the viewer.
        o->setLocalScale({std::cos(p.phase), 1.0f});
    }
    // Emptied after the loop, as clearing inside it would invalidate the iteration.
    if (over) pieces_.clear();
}

void confettiBurst::fields(engine::Fields& f) const {
    f("piecesFalling", piecesFalling());
}

}  // namespace game
