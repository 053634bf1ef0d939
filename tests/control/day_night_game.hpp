#pragma once
// The game scene for the day clock and sleeping: the controller, the character, the camp's bed,
// the action buttons' handlers, and a way to get the challenge clock out of the day text.
#include <gtest/gtest.h>

#include <string>

#include "engine/animator.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "inventory/button_ui.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"

namespace days_support {

struct DayGame {
    testing_support::GameHarness h;
    game::display* d = nullptr;
    game::stick* s = nullptr;

    explicit DayGame(const std::string& platform = "desktop", unsigned seed = 1)
        : h(seed, platform) {
        h.load("Staza1");
        h.frames(1);
        d = game::display::of(h.scene());
        s = d->player->getComponent<game::stick>();
    }

    // The frame time of every following frame, in seconds.
    void frameTime(double seconds) { h.engine().fixedFrameTime = seconds; }

    // Scores the challenge after its countdown and lets the challenge clock's last second pass:
    // from then on only the day clock writes the day text.
    void scoreChallenge() {
        h.seconds(4.2);
        d->CheckFinish();
        h.seconds(1.1);
    }

    // The camp's bed, west of the blueprint.
    engine::GameObject* campBed() {
        engine::GameObject* holder = h.find("sceneBlocks");
        if (!holder) return nullptr;
        for (engine::GameObject* c : holder->children())
            if (c->name == "bed(Clone)") return c;
        return nullptr;
    }

    game::buttonUI* buttons() { return h.component<game::buttonUI>("HUD"); }

    engine::Animator* fadeAnimator() {
        return d->fadeSleep ? d->fadeSleep->getComponent<engine::Animator>() : nullptr;
    }
    bool fadeShown() const { return d->fadeSleep && d->fadeSleep->activeInHierarchy(); }

    std::string clock() const { return d->clockText ? d->clockText->text : std::string(); }
    std::string day() const { return d->dayText ? d->dayText->text : std::string(); }

    bool bannerShown() const { return d->blockError && d->blockError->activeSelf(); }
    std::string bannerText() const {
        engine::GameObject* line = d->blockError ? d->blockError->child(1) : nullptr;
        auto* text = line ? line->getComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string();
    }
};

}  // namespace days_support
