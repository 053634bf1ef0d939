/*
 * Gathers a running game into one JSON object and puts such an object back in two passes.
 * captureGame reads the scene and the spawner, while restoreWorld rebuilds the house, terrain and
 * changed cells, and restorePlay then lays play, creatures and items over that world. Both passes
 * take the same object, and restoreWorld must come first.
 */
#include "save/game_record.hpp"

#include <fmt/format.h>

#include "engine/scene.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "inventory/inventory_ui.hpp"
#include "player/stick.hpp"
#include "save/creature_record.hpp"
#include "save/stored_game.hpp"
#include "save/world_play.hpp"
#include "world/spawner_block.hpp"
#include "world/world_cells.hpp"
#include "world/world_items.hpp"

namespace game {

namespace {

// Gives the 1-based position of the selected character, so index 1 gives 2, or 0 when none
// matches; storedHead refuses a 0.
int characterOf(const display& d) {
    for (std::size_t i = 0; i < d.characters.size(); ++i)
        if (d.characters[i] &&
            d.characters[i] == static_cast<const engine::GameObject*>(d.selectedCharacter))
            return static_cast<int>(i) + 1;
    return 0;
}

// A missing key yields a shared null, static so that the returned reference stays valid; otherwise
// the reference points into world, which must outlive it.
const nlohmann::json& part(const nlohmann::json& world, const char* key) {
    static const nlohmann::json kNone;
    auto it = world.find(key);
    return it == world.end() ? kNone : *it;
}

// The selected slot is framed where it shows: on the bar, or else in the bag.
void markSelectedSlot(display& d) {
    for (engine::GameObject* b : d.inventoryShortButtons) {
        auto* ui = b ? b->getComponent<inventoryUI>() : nullptr;
        if (ui && ui->invNumber == d.globalItemSelected) {
            ui->markSelected();
            return;
        }
    }
    // For slot 12 the name is invSlot12; an object of that name without an inventoryUI is passed
    // over and the search goes on.
    const std::string slot = "invSlot" + std::to_string(d.globalItemSelected);
    for (engine::GameObject* o : d.scene().worldObjects())
        if (o->name == slot)
            if (auto* ui = o->getComponent<inventoryUI>()) {
                ui->markSelected();
                return;
            }
}

}  // namespace

nlohmann::json captureGame(const display& d, const SpawnerBlock& spawner) {
    nlohmann::json world = nlohmann::json::object();
    world["seed"] = spawner.worldSeed;
    world["house"] = spawner.houseNumber;
    world["character"] = characterOf(d);
    world["cells"] = captureCells(d, spawner);
    world["play"] = capturePlay(d);
    world["creatures"] = captureCreatures(d);
    world["items"] = captureItems(d);
    return world;
}

int restoreWorld(display& d, SpawnerBlock& spawner, const StoredHead& head,
                 const nlohmann::json& world) {
    if (engine::GameObject* shadows = d.blockSenkaFolder) {
        const std::vector<engine::GameObject*> drawn = shadows->children();
        for (engine::GameObject* c : drawn) d.scene().destroy(*c);
        spawner.createHouseNumber(head.house);
    }
    // Must precede applyCells, whose cells are changes against this terrain.
    spawner.buildTerrainFromSeed(head.seed);
    d.storedCharacter = head.character;
    // A game stored in free play has had its challenge: no countdown comes before it goes on.
    if (storedFreePlay(part(world, "play"))) {
        d.finished = true;
        d.freePlay = true;
        if (engine::GameObject* c = d.countdownPanel) c->setActive(false);
    }
    return applyCells(d, part(world, "cells"));
}

int restorePlay(display& d, const nlohmann::json& world) {
    int skipped = 0;
    // An absent key adds nothing to the count; the check is needed because [] on a const object
    // requires the key to exist.
    if (world.contains("play")) skipped += applyPlay(d, world["play"]);
    if (world.contains("creatures")) skipped += applyCreatures(d, world["creatures"]);
    if (world.contains("items")) skipped += applyItems(d, world["items"]);
    // What the screen shows of it.
    if (engine::GameObject* p = d.player) {
        if (auto* s = p->getComponent<stick>()) s->refreshHealthBar();
        engine::GameObject& cam = d.gameObject();
        cam.setPosition({p->position().x, p->position().y, cam.position().z});
    }
    // Free play is tested first, so a clock still below kChallengeSeconds does not bring the timer
    // text back.
    if (d.freePlay)
        d.startFreePlay();
    else if (d.timerCount < display::kChallengeSeconds)
        d.showTimerText();
    else if (d.dayText)
        d.dayText->text = fmt::format("DAY {}", d.dayCount);
    markSelectedSlot(d);
    return skipped;
}

}  // namespace game
