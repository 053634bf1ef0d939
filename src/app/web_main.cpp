// The game in a browser page. The page's script (site/page.js) has set up the canvas and its
// events; this mounts the stored files from IndexedDB, starts the game once they are in, and
// runs one frame per animation frame. Settings and the stored game live in /data, flushed back
// to IndexedDB after every write and when the page is hidden.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/load_picture.hpp"
#include "app/game_app.hpp"
#include "engine/engine.hpp"
#include "engine/safe_file.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/web/fetch_http_client.hpp"
#include "save/game_keeper.hpp"
#include "save/stored_game.hpp"

namespace {

constexpr const char* kDataDir = "/data";

// The page's one game; it lives as long as the page (the loop returns to the browser, so nothing
// the frames use may live on main's stack).
app::GameSession* session = nullptr;
unsigned long flushedWrites = 0;

// clang-format off: what follows is the page's script, not C++.
EM_JS(void, bhMountStorage, (const char* dir),
      { window.blockhouse.mountStorage(UTF8ToString(dir)); });
EM_JS(void, bhFlushStorage, (), { window.blockhouse.flushStorage(); });
EM_JS(void, bhTextInput, (int on), { window.blockhouse.textInput(!!on); });
EM_JS(void, bhStarted, (), { window.blockhouse.started(); });
// A value of the page's address (?name=value), or null; the caller frees it.
EM_JS(char*, bhQuery, (const char* name), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (v == null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// clang-format on

std::optional<std::string> query(const char* name) {
    char* v = bhQuery(name);
    if (!v) return std::nullopt;
    std::string s = v;
    std::free(v);
    return s;
}

// Whatever reached the files since the last flush goes on to IndexedDB.
void flushIfWritten() {
    const unsigned long writes = engine::safe_file::writesSoFar();
    if (writes == flushedWrites) return;
    flushedWrites = writes;
    bhFlushStorage();
}

// How long the latest frames took, in milliseconds of the page's clock (for the speed table).
constexpr std::size_t kTimedFrames = 600;
std::vector<double> frameMs;
std::size_t nextTimed = 0;

// What the page's field sent, in order. A frame reads a key as pressed once, so each frame takes
// the field's events up to and including one key press and release; the rest wait for the next
// frames (two Backspaces between two frames take back two letters).
std::deque<SDL_Event> fieldEvents;

void releaseFieldEvents() {
    while (!fieldEvents.empty()) {
        SDL_Event e = fieldEvents.front();
        fieldEvents.pop_front();
        SDL_PushEvent(&e);
        if (e.type == SDL_KEYUP) return;
    }
}

void frame() {
    releaseFieldEvents();
    const double began = emscripten_get_now();
    const bool going = session->step();
    const double took = emscripten_get_now() - began;
    if (frameMs.size() < kTimedFrames)
        frameMs.push_back(took);
    else
        frameMs[nextTimed] = took;
    nextTimed = (nextTimed + 1) % kTimedFrames;
    if (!going) {
        session->finish();
        emscripten_cancel_main_loop();
    }
    flushIfWritten();
}

void start(bool storage, const std::string& why) {
    app::Options o;
    o.dataDir = kDataDir;
    // For tests and demos, as the desktop's command line: ?promo=URL (empty: no panel) and
    // ?seed=N.
    if (auto promo = query("promo")) {
        if (promo->empty() || game::promotionPictureAddress(*promo)) o.promoUrl = *promo;
    }
    if (auto seed = query("seed")) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(seed->c_str(), &end, 10);
        if (!seed->empty() && *end == '\0' && v <= 0xffffffffUL) o.seed = static_cast<unsigned>(v);
    }
    o.storageReadOnlyReason = storage ? "" : why;
    app::PlatformParts parts;
    parts.httpClient = [] { return std::make_shared<platform::web::FetchHttpClient>(); };
    parts.decodeOnWorker = false;
    parts.pacedByHost = true;
    parts.onWindow = [](platform::SdlBackend& window) {
        window.onTextInput = [](bool on) { bhTextInput(on ? 1 : 0); };
    };
    session = new app::GameSession(o, std::move(parts));
    if (session->startFailure()) {
        std::fprintf(stderr, "blockhouse: the game could not start\n");
        return;
    }
    flushedWrites = engine::safe_file::writesSoFar();
    emscripten_set_main_loop(frame, 0, 0);
    bhStarted();
}

}  // namespace

extern "C" {

// The stored files are in (ok), or the browser keeps none (why).
EMSCRIPTEN_KEEPALIVE void blockhouse_storage_ready(int ok, const char* why) {
    if (session) return;
    start(ok != 0, why ? why : "");
}

// A flush to IndexedDB failed (the quota is full, say): said once, as a full disk is.
EMSCRIPTEN_KEEPALIVE void blockhouse_storage_failed(const char* why) {
    if (!session || !session->engine()) return;
    game::StoredGame::of(*session->engine()).reportFailure(why ? why : "the browser refused");
}

// The page goes to the background or away: the game takes its focus-loss path (it pauses and
// saves) at once, since no animation frame may come again, and the files are flushed.
EMSCRIPTEN_KEEPALIVE void blockhouse_page_hidden() {
    if (!session || !session->engine()) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    session->step();
    flushIfWritten();
}

// Text typed into the page's own field (the sign's keyboard), as the window's text input.
EMSCRIPTEN_KEEPALIVE void blockhouse_text(const char* utf8) {
    if (!utf8) return;
    std::string text = utf8;
    // SDL's text events carry at most 31 bytes: longer text goes in whole characters at a time.
    while (!text.empty()) {
        std::size_t n = std::min<std::size_t>(text.size(), sizeof(SDL_TextInputEvent::text) - 1);
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        if (n == 0) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        text.copy(e.text.text, n);
        fieldEvents.push_back(e);
        text.erase(0, n);
    }
}

// A key of the page's own field that the game reads as a key (Enter, Backspace, Escape).
EMSCRIPTEN_KEEPALIVE void blockhouse_key(int which) {
    const SDL_Keycode codes[] = {SDLK_RETURN, SDLK_BACKSPACE, SDLK_ESCAPE};
    if (which < 0 || which > 2) return;
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = codes[which];
        e.key.keysym.scancode = SDL_GetScancodeFromKey(codes[which]);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        fieldEvents.push_back(e);
    }
}

// The durations of the latest frames (at most 600), milliseconds, as a JSON list; valid until
// the next call. Cleared by blockhouse_frame_times_reset.
EMSCRIPTEN_KEEPALIVE const char* blockhouse_frame_times() {
    static std::string text;
    text = "[";
    for (std::size_t i = 0; i < frameMs.size(); ++i)
        text += (i ? "," : "") + std::to_string(frameMs[i]);
    text += "]";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void blockhouse_frame_times_reset() {
    frameMs.clear();
    nextTimed = 0;
}

// What the latest save of the game being played cost its frame, milliseconds: the snapshot
// (kind 0), and its write in the frame after (kind 1); -1 before the first.
EMSCRIPTEN_KEEPALIVE double blockhouse_last_save_ms(int kind) {
    if (!session || !session->engine()) return -1;
    engine::Engine& e = *session->engine();
    if (kind == 1) return game::StoredGame::of(e).lastWriteMs();
    engine::GameObject* keeper = e.hasScene() ? e.scene().find("gameKeeper") : nullptr;
    const auto* k = keeper ? keeper->getComponent<game::gameKeeper>() : nullptr;
    return k ? k->lastSaveMs : -1;
}

// The state as the desktop's --dump writes it, for the page's tests. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* blockhouse_dump() {
    static std::string text;
    text = session ? session->dump() : std::string("{}");
    return text.c_str();
}

}  // extern "C"

int main() {
    // Nothing runs until the stored files are in: blockhouse_storage_ready starts the game.
    bhMountStorage(kDataDir);
    return 0;
}
