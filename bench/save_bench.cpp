// The stored game: what a save costs the frame (the snapshot), what it costs the writer thread
// (text and the safe write with its flushes to disk), how big the file is, and what reading it
// back and continuing from it take. Three worlds: untouched, a built house, 2000 changed cells.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "game_fixture.hpp"
#include "save/creature_record.hpp"
#include "save/game_record.hpp"
#include "save/stored_game.hpp"
#include "save/world_play.hpp"
#include "world/blueprints.hpp"
#include "world/spawner_block.hpp"
#include "world/world_cells.hpp"
#include "world/world_store.hpp"

namespace {

namespace fs = std::filesystem;

enum World { kUntouched = 0, kBuiltHouse = 1, kChangedCells = 2 };

class Folder {
  public:
    Folder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("blockhouse-bench-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

game::SpawnerBlock& spawnerOf(bench::Game& g) {
    return *g.scene().find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
}

void removeAt(bench::Game& g, int column, int row) {
    for (const auto& hit : g.scene().physics().overlapPointAll(game::cellCentre(column, row)))
        if (hit.object && hit.object->parent() == g.controller().blocksFolder.get()) {
            g.scene().destroy(*hit.object);
            return;
        }
}

void make(bench::Game& g, World w) {
    g.startChallenge();
    game::display& d = g.controller();
    if (w == kBuiltHouse) {
        const int house = spawnerOf(g).houseNumber;
        for (const auto& c : game::blueprints()[static_cast<std::size_t>(house - 1)].cells)
            game::placeWorldBlock(g.scene(), *d.blocks[static_cast<std::size_t>(c.kind)],
                                  game::cellCentre(c.column, c.row), d.blocksFolder);
    } else if (w == kChangedCells) {
        // 1000 terrain cells dug out under the surface, 1000 blocks put up in the sky.
        int dug = 0;
        for (int row = -1; dug < 1000; --row)
            for (int column = game::SpawnerBlock::kFirstColumn;
                 column <= game::SpawnerBlock::kLastColumn && dug < 1000; ++column, ++dug)
                removeAt(g, column, row);
        for (int i = 0; i < 1000; ++i)
            game::placeWorldBlock(g.scene(), *d.blocks[game::kind::stone],
                                  game::cellCentre(-40 + i % 80, 14 + i / 80), d.blocksFolder);
    }
    g.frames(2);
}

const char* nameOf(World w) {
    return w == kUntouched ? "untouched" : w == kBuiltHouse ? "builtHouse" : "changedCells2000";
}

// The frame's share: the snapshot handed to the writer.
void BM_SaveSnapshot(benchmark::State& state) {
    bench::Game g;
    make(g, static_cast<World>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        nlohmann::json world = game::captureGame(g.controller(), spawnerOf(g));
        benchmark::DoNotOptimize(world);
        state.PauseTiming();
        bytes = world.dump().size();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetLabel(nameOf(static_cast<World>(state.range(0))));
}
BENCHMARK(BM_SaveSnapshot)
    ->Arg(kUntouched)
    ->Arg(kBuiltHouse)
    ->Arg(kChangedCells)
    ->Unit(benchmark::kMicrosecond);

// The writer thread's share: the snapshot as text, written, flushed and renamed into place.
void BM_SaveWrite(benchmark::State& state) {
    bench::Game g;
    make(g, static_cast<World>(state.range(0)));
    const nlohmann::json world = game::captureGame(g.controller(), spawnerOf(g));
    Folder folder;
    game::WorldStore store(folder.path());
    std::string error;
    for (auto _ : state)
        if (!store.save(world, error)) state.SkipWithError(error.c_str());
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(store.file()));
    state.SetLabel(nameOf(static_cast<World>(state.range(0))));
}
BENCHMARK(BM_SaveWrite)
    ->Arg(kUntouched)
    ->Arg(kBuiltHouse)
    ->Arg(kChangedCells)
    ->Unit(benchmark::kMicrosecond);

// Reading the stored game: the file read, parsed and checked.
void BM_LoadFile(benchmark::State& state) {
    bench::Game g;
    make(g, static_cast<World>(state.range(0)));
    Folder folder;
    game::WorldStore store(folder.path());
    std::string error, note;
    store.save(game::captureGame(g.controller(), spawnerOf(g)), error);
    for (auto _ : state) {
        auto world = store.load(note);
        if (!world) state.SkipWithError(note.c_str());
        benchmark::DoNotOptimize(world);
    }
    state.SetLabel(nameOf(static_cast<World>(state.range(0))));
}
BENCHMARK(BM_LoadFile)
    ->Arg(kUntouched)
    ->Arg(kBuiltHouse)
    ->Arg(kChangedCells)
    ->Unit(benchmark::kMicrosecond);

// CONTINUE: the game scene loaded and the stored world rebuilt on it, against a new game's load.
void BM_Continue(benchmark::State& state) {
    bench::Game g;
    const bool continued = state.range(1) != 0;
    make(g, static_cast<World>(state.range(0)));
    Folder folder;
    engine::Settings stored(folder.path());
    auto storedGame = std::make_shared<game::StoredGame>(stored);
    storedGame->save(game::captureGame(g.controller(), spawnerOf(g)));
    storedGame->flush();
    g.engine.provide<game::StoredGame>(storedGame);
    g.settings.setInt("loadGame", continued ? 1 : 0);
    for (auto _ : state) {
        g.engine.loadScene("Staza1");
        g.frames(1);
    }
    state.SetLabel(std::string(nameOf(static_cast<World>(state.range(0)))) +
                   (continued ? " continued" : " new game"));
}
BENCHMARK(BM_Continue)
    ->Args({kUntouched, 0})
    ->Args({kUntouched, 1})
    ->Args({kBuiltHouse, 1})
    ->Args({kChangedCells, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The snapshot's parts on the untouched world: the blocks, the play, the creatures.
void BM_SnapshotPart(benchmark::State& state) {
    bench::Game g;
    make(g, kUntouched);
    game::display& d = g.controller();
    game::SpawnerBlock& sp = spawnerOf(g);
    for (auto _ : state) {
        nlohmann::json part = state.range(0) == 0   ? game::captureCells(d, sp)
                              : state.range(0) == 1 ? game::capturePlay(d)
                                                    : game::captureCreatures(d);
        benchmark::DoNotOptimize(part);
    }
    state.SetLabel(state.range(0) == 0 ? "cells" : state.range(0) == 1 ? "play" : "creatures");
}
BENCHMARK(BM_SnapshotPart)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
