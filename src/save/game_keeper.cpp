#include "save/game_keeper.hpp"

#include <chrono>
#include <cstdio>

#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "save/game_record.hpp"
#include "save/stored_game.hpp"
#include "world/spawner_block.hpp"

namespace game {

void gameKeeper::awake() {
    if (engine().settings.getInt(keys::loadGame, 0) != 1) return;
    display* d = display::of(scene());
    SpawnerBlock* sp = spawner;
    if (!d || !sp) return;
    StoredGame& store = StoredGame::of(engine());
    std::optional<nlohmann::json> world = store.load();
    // Nothing to continue: the generator's rule for "loadGame" stands (the menu's check puts it
    // back to 0 whenever there is no usable stored game).
    if (!world) return;
    // load() only hands over worlds whose head is usable.
    const StoredHead head = *storedHead(*world);
    skipped += restoreWorld(*d, *sp, head, *world);
    continued = true;
    stored_ = std::move(world);
}

void gameKeeper::restorePlay() {
    if (!stored_) return;
    if (display* d = display::of(scene())) skipped += game::restorePlay(*d, *stored_);
    stored_.reset();
    if (skipped > 0)
        std::fprintf(stderr, "blockhouse: %d unusable entries of the stored game were skipped\n",
                     skipped);
}

void gameKeeper::fixedUpdate() {
    restorePlay();
}

bool gameKeeper::over() const {
    display* d = display::of(scene());
    if (!d) return true;
    if (d->playOver()) return true;
    engine::GameObject* p = d->player;
    auto* s = p ? p->getComponent<stick>() : nullptr;
    return s && !s->live;
}

bool gameKeeper::paused() const {
    display* d = display::of(scene());
    return engine().time.timeScale == 0.0f || (d && d->pauseUI && d->pauseUI->activeSelf());
}

void gameKeeper::saveNow() {
    if (ended || over()) return;
    display* d = display::of(scene());
    SpawnerBlock* sp = spawner;
    // A world with no terrain of its own (a continue with nothing stored) is not worth keeping.
    if (!d || !sp || sp->worldSeed == 0) return;
    StoredGame& store = StoredGame::of(engine());
    if (!store.canSave()) return;
    const auto began = std::chrono::steady_clock::now();
    store.save(captureGame(*d, *sp));
    lastSaveMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    ++saves;
    sincePlay_ = 0;
}

void gameKeeper::update() {
    restorePlay();  // when no physics step came first (a frame at time scale 0)
    engine::Engine& e = engine();
    StoredGame& store = StoredGame::of(e);
    say(store.poll());
    if (noticeLeft_ > 0) {
        noticeLeft_ -= e.time.unscaledDeltaTime;
        if (noticeLeft_ <= 0 && notice) notice->gameObject().setActive(false);
    }
    if (over()) {
        if (!ended) store.end();
        ended = true;
        return;
    }
    if (ended) {
        // The play went on after the score (KEEP BUILDING): a stored game again, from now.
        ended = false;
        saveNow();
    }
    const bool nowPaused = paused();
    const auto& raw = e.input.raw();
    // (A quit is saved once the frame loop ends, by saveBeforeExit.)
    bool leaving =
        raw.focusLost || e.input.keyPressed(engine::Key::Escape) || (nowPaused && !wasPaused_);
    wasPaused_ = nowPaused;
    sincePlay_ += e.time.deltaTime;
    if (leaving || sincePlay_ >= kSaveEvery) saveNow();
    // Going to the background, the process may not get another frame (a phone may kill it
    // there): the write is waited for, and marked.
    if (raw.focusLost) {
        store.flush();
        say(store.poll());
    }
}

void gameKeeper::say(const std::string& message) {
    if (message.empty() || !notice) return;
    notice->text = message;
    notice->gameObject().setActive(true);
    noticeLeft_ = kNoticeSeconds;
}

void gameKeeper::fields(engine::Fields& f) const {
    f("continued", continued);
    f("saves", saves);
    f("skipped", skipped);
    f("ended", ended);
}

void saveBeforeExit(engine::Engine& engine) {
    if (!engine.hasScene()) return;
    for (engine::GameObject* o : engine.scene().worldObjects())
        if (auto* k = o->live() ? o->getComponent<gameKeeper>() : nullptr) k->saveNow();
    if (auto* g = engine.service<StoredGame>()) {
        g->flush();
        g->poll();
    }
}

}  // namespace game
