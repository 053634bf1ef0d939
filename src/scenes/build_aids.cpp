#include "scenes/build_aids.hpp"

#include "control/build_cursor.hpp"
#include "control/display.hpp"
#include "scenes/portrait_hud.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/fit_width.hpp"
#include "ui/portrait_layout.hpp"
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
    s.create("blueprintMarks").addComponent<BlueprintMarks>();
    if (!ui.hud) return;
    engine::GameObject& legend =
        kit::widget(s, *ui.hud, "blueprintLegend", kit::kTop, kLegendAt, kLegendSize);
    kit::image(legend, kit::sprite(a, "ui:panel"), kLegendTint, true).raycastTarget = false;
    // On a portrait screen, at the clock panel's place in the second row.
    if (ui.portrait)
        ui.portrait->add(legend, portraitLayout::at(kit::kTop, {0, -portrait::kSecondRow}));
    legend.addComponent<fitWidth>();  // a long legend on a narrow screen
    auto& l = legend.addComponent<BlueprintLegend>();
    l.countdown = s.find("countdown");
}

}  // namespace game
