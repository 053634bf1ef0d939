#pragma once
// A game as the stored game keeps it, and the way back: which house and builder, the world's seed,
// its blocks as changes against the terrain of that seed, the state of play, and the creatures.
//   {"version": 1, "seed": S, "house": 1..13, "character": 1..3,
//    "cells": {...}, "play": {...}, "creatures": [...], "items": [[kind, x, y], ...]}
#include <nlohmann/json.hpp>

namespace game {

class display;
class SpawnerBlock;
struct StoredHead;

nlohmann::json captureGame(const display& d, const SpawnerBlock& spawner);

// While the game scene wakes, after the generator (which built no terrain for a continued game):
// the stored house replaces the one just drawn, the terrain of the stored seed is built and the
// stored changes are made to it, and the stored builder is the one that starts. Returns the
// entries skipped as unusable.
int restoreWorld(display& d, SpawnerBlock& spawner, const StoredHead& head,
                 const nlohmann::json& world);

// Once everything has started (the builder placed where a new game puts it): the character, the
// inventory, the clock and the day, the animals and zombies, and what the screen shows of them.
// Returns the entries skipped as unusable.
int restorePlay(display& d, const nlohmann::json& world);

}  // namespace game
