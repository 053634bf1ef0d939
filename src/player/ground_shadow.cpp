/*
 * Places and fades the character's shadow each frame. update() finds the cell under the
 * character's feet, scans the column below it for solid blocks and puts the sprite on the first
 * top surface it finds. The scan is kept as a bit mask and repeated only when the feet enter
 * another cell or cellChanged() reports a change in the scanned range.
 */
#include "player/ground_shadow.hpp"

#include <cmath>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"

namespace game {

void groundShadow::onEnable() {
    CellIndex::of(scene()).watch(*this);
    // Block changes go unreported while the shadow is disabled, so the old scan cannot be reused.
    known_ = false;
}

void groundShadow::onDisable() {
    CellIndex::of(scene()).unwatch(*this);
}

void groundShadow::cellChanged(int column, int row) {
    // Only the scanned rows matter: with top_ at 5 and a reach of 6, those are rows 5 down to -1.
    if (known_ && column == column_ && row <= top_ && row >= top_ - kReachCells) known_ = false;
}

void groundShadow::update() {
    auto* sr = gameObject().getComponent<engine::SpriteRenderer>();
    if (!sr) return;
    display* d = display::of(scene());
    engine::GameObject* player = d ? d->player.get() : nullptr;
    auto* s = player ? player->getComponent<stick>() : nullptr;
    // Stays -1 on each path that finds no ground or no living player.
    height_ = -1;
    if (!player || !player->live() || !s || !s->live) {
        sr->enabled = false;
        return;
    }
    const engine::Vec3 p = player->position();
    const float feet = p.y - kFootBelowCentre;
    const int column = cellIndex(p.x);
    // The cell the feet are in, then down from there.
    const int top = cellIndex(feet);
    if (!known_ || column != column_ || top != top_) {
        column_ = column;
        top_ = top;
        solidRows_ = 0;
        const CellIndex& index = CellIndex::of(scene());
        for (int k = 0; k <= kReachCells; ++k)
            for (const CellBlock* b : index.at(column, top - k))
                if (b->gameObject().tag == kTagBlock && b->solid()) {
                    solidRows_ |= 1u << k;
                    break;
                }
        known_ = true;
    }
    for (int k = 0; k <= kReachCells; ++k) {
        if (!(solidRows_ & (1u << k))) continue;
        const int row = top - k;
        // A row's centre is at row * kCell, so its top surface is half a cell higher.
        const float ground = static_cast<float>(row) * kCell + kCell * 0.5f;
        if (ground > feet + kCell * 0.5f) continue;  // a block beside the feet, not under them
        height_ = std::max(0.0f, (feet - ground) / kCell);
        // Runs from 1 on the ground to 0 at full reach: 3 cells up gives 0.5, hence an x scale of
        // 0.475 and an alpha of 0.3. At 6 cells it is 0 and the sprite is switched off.
        const float near = 1.0f - std::min(1.0f, height_ / static_cast<float>(kReachCells));
        gameObject().setPosition(engine::Vec3{p.x, ground, 0});
        gameObject().setLocalScale({0.35f + 0.25f * near, 0.5f});
        sr->color = {1, 1, 1, kAlpha * near};
        sr->enabled = near > 0;
        return;
    }
    sr->enabled = false;
}

void groundShadow::fields(engine::Fields& f) const {
    f("heightCells", height_);
}

}  // namespace game
