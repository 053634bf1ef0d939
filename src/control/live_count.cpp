#include "control/live_count.hpp"

#include <fmt/format.h>

#include "base/cell_index.hpp"
#include "engine/engine.hpp"
#include "world/blueprint_marks.hpp"

namespace game {

std::string LiveCount::label(const HouseCount& c) {
    return fmt::format("{} / {}", c.right, c.cells);
}

void LiveCount::show(bool on) {
    if (engine::GameObject* v = view; v && v->activeSelf() != on) v->setActive(on);
}

void LiveCount::update() {
    display* d = display::of(scene());
    if (!d) return;
    // After the finish check the count stays as it scored, and hides with the clock.
    bool running = d->clockRunning && !d->finished;
    show(running);
    if (running) {
        sinceCount_ += engine().time.deltaTime;
        // A count looks at the blueprint's cells: while no cell changed it would come out the same.
        const std::uint64_t changes = CellIndex::of(scene()).changes();
        if (sinceCount_ >= kRecountEvery) {
            sinceCount_ = 0;
            if (!counted_ || changes != countedAt_) d->countHouse();
            counted_ = true;
            countedAt_ = changes;
        }
    } else {
        sinceCount_ = kRecountEvery;
        counted_ = false;
    }
    engine::Text* t = text;
    if (t && (!labelled_ || d->houseCount != labelledCount_)) {
        t->text = label(d->houseCount);
        labelledCount_ = d->houseCount;
        labelled_ = true;
    }
}

void LiveCount::onClick() {
    if (BlueprintLegend* l = legend) l->showAgain(kLegendSeconds);
}

void LiveCount::fields(engine::Fields& f) const {
    f("text", text ? text->text : std::string());
}

}  // namespace game
