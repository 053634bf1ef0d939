#pragma once
// The touch world with the building aids wired in as the game scene wires them, and a mouse:
// it hovers over a world point (or a UI element) and right-clicks there.
#include <optional>
#include <string>

#include "control/build_cursor.hpp"
#include "control/touch_world.hpp"
#include "scenes/build_aids.hpp"
#include "scenes/scene_parts.hpp"
#include "world/blueprint_marks.hpp"

namespace aids_support {

class AidsWorld : public touch_support::TouchWorld {
  public:
    explicit AidsWorld(unsigned seed = 1) : TouchWorld(seed) {
        game::GameAssets assets{testing_support::sharedAtlas(), testing_support::sharedSounds()};
        game::GameCanvases ui;
        ui.hud = h.scene().find("HUD");
        ui.inventory = h.scene().find("InventoryCanvas");
        ui.screens = h.scene().find("Screens");
        ui.overlay = h.scene().find("Overlay");
        game::buildBuildAids(h.scene(), assets, *d, ui);
        cursor = h.scene().mainCamera()->getComponent<game::BuildCursor>();
        auto base = h.engine().inputHook;
        h.engine().inputHook = [this, base](engine::InputFrame& f) {
            if (base) base(f);
            if (!mouse_) return;
            f.hover = true;
            f.hoverX = mouse_->x;
            f.hoverY = mouse_->y;
            f.rightClick = rightClick_;
            rightClick_ = false;
        };
        h.frames(1);  // the aids start
    }

    // The mouse rests over a world point (as the camera shows it now).
    void hoverWorld(float x, float y) {
        auto* cam = h.scene().mainCamera()->getComponent<engine::Camera>();
        mouse_ = cam->worldToScreen({x, y});
    }
    void hoverScreen(engine::Vec2 p) { mouse_ = p; }
    // Over the middle of a UI element.
    bool hoverUi(const std::string& name) {
        auto* o = h.find(name);
        if (!o) return false;
        engine::Rect r = h.engine().uiScreenRect(*o);
        mouse_ = engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
        return true;
    }
    void leaveWindow() { mouse_.reset(); }
    // A shadow cell of the blueprint high enough to be free of the ground's tufts, for an
    // ordinary block (no door); -1 when there is none.
    int freeShadow() const {
        const auto& shadows = d->blockSenkaFolder->children();
        for (int i = 0; i < static_cast<int>(shadows.size()); ++i) {
            const auto* o = shadows[static_cast<std::size_t>(i)];
            const int k = game::kindOfBlockName(o->name);
            if (o->position().y > 7.0f && k != game::kind::door && k != game::kind::door2)
                return i;
        }
        return -1;
    }
    // The right button goes down over a world point in the next frame.
    void rightClickWorld(float x, float y) {
        hoverWorld(x, y);
        rightClick_ = true;
        h.frames(1);
    }

    bool live(const std::string& name) {
        auto* o = h.scene().find(name);
        return o && o->live();
    }

    game::BuildCursor* cursor = nullptr;

  private:
    std::optional<engine::Vec2> mouse_;
    bool rightClick_ = false;
};

}  // namespace aids_support
