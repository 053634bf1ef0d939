#include "scenes/build_aids.hpp"

#include "control/build_cursor.hpp"
#include "control/live_count.hpp"
#include "control/pad_controls.hpp"
#include "hub/display.hpp"
#include "inventory/craft_screen.hpp"
#include "player/stick.hpp"
#include "scenes/scene_kit.hpp"
#include "world/blueprint_marks.hpp"

namespace game {

namespace {
// Under the clock panel's place, which shows only once the clock runs.
constexpr engine::Vec2 kLegendAt{0, -16};
constexpr engine::Vec2 kLegendSize{300, 64};  // the legend sizes itself to its kinds
const engine::Color kLegendTint{1, 1, 1, 0.92f};

}  // namespace

void buildBuildAids(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui) {
    engine::GameObject& cam = d.gameObject();
    if (!cam.getComponent<BuildCursor>()) cam.addComponent<BuildCursor>();
    if (!cam.getComponent<PadControls>()) cam.addComponent<PadControls>();
    s.create("blueprintMarks").addComponent<BlueprintMarks>();
    if (!ui.hud) return;
    engine::GameObject& legend =
        kit::widget(s, *ui.hud, "blueprintLegend", kit::kTop, kLegendAt, kLegendSize);
    kit::image(legend, kit::sprite(a, "ui:panel"), kLegendTint, true).raycastTarget = false;
    auto& l = legend.addComponent<BlueprintLegend>();
    l.countdown = s.find("countdown");
    // Shown again by a tap on the live count, under it. The controls of the HUD's top that it
    // never covers (most of them hidden until the countdown ends).
    engine::GameObject* clock = d.clockText ? d.clockText->gameObject().parent() : nullptr;
    engine::GameObject* count = clock ? clock->findChild("liveCount") : nullptr;
    l.below = count;
    if (auto* live = clock ? clock->getComponent<LiveCount>() : nullptr) live->legend = &l;
    auto* craft = ui.hud->getComponent<craftScreen>();
    auto* builder = d.characters.empty() ? nullptr : d.characters.front()->getComponent<stick>();
    for (engine::GameObject* o :
         {s.find("pauseHolder"), s.find("zoomInButton"), s.find("zoomOutButton"),
          craft ? craft->craftButton.get() : nullptr,
          builder && builder->healthBar ? builder->healthBar->parent() : nullptr, clock, count})
        if (o) l.keepClear.emplace_back(o);
}

}  // namespace game
