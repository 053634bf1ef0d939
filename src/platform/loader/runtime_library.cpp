#include "platform/loader/runtime_library.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <sstream>

#ifndef BLOCKHOUSE_SONAMES_MIXER
#define BLOCKHOUSE_SONAMES_MIXER "libSDL2_mixer-2.0.so.0"
#endif
#ifndef BLOCKHOUSE_SONAMES_IMAGE
#define BLOCKHOUSE_SONAMES_IMAGE "libSDL2_image-2.0.so.0"
#endif
#ifndef BLOCKHOUSE_SONAMES_FONT
#define BLOCKHOUSE_SONAMES_FONT "libSDL2_ttf-2.0.so.0"
#endif
#ifndef BLOCKHOUSE_SONAMES_HTTP
#define BLOCKHOUSE_SONAMES_HTTP "libcurl.so.4 libcurl-gnutls.so.4"
#endif

namespace platform::runtime {

namespace {

struct State {
    State(const char* built, const char* withoutIt) : builtNames(built), without(withoutIt) {}
    const char* builtNames;
    const char* without;  // what the game does without it, in a player's words
    std::mutex mutex;
    std::string names;  // empty: the build's
    bool tried = false;
    void* handle = nullptr;
    std::atomic<bool> isLoaded{false};
    std::atomic<unsigned> generation{0};
};

std::array<State, 4>& states() {
    static std::array<State, 4> all{State(BLOCKHOUSE_SONAMES_MIXER, "running without sound"),
                                    State(BLOCKHOUSE_SONAMES_IMAGE, "running without pictures"),
                                    State(BLOCKHOUSE_SONAMES_FONT, "drawing no text"),
                                    State(BLOCKHOUSE_SONAMES_HTTP, "running without the network")};
    return all;
}

State& stateOf(Library lib) {
    return states()[static_cast<std::size_t>(lib)];
}

// What a library needs once it is open, before anyone calls it. The picture loaders start their
// codecs on first use and note it in a shared flag; starting them here, under the lock, means
// the decoding thread and the main thread never race to do it.
void afterOpen(Library lib, void* handle) {
    if (lib == Library::Image) {
        using Init = int (*)(int);
        if (auto init = reinterpret_cast<Init>(SDL_LoadFunction(handle, "IMG_Init")))
            init(IMG_INIT_JPG | IMG_INIT_PNG);
    }
}

}  // namespace

const char* sonames(Library lib) {
    State& s = stateOf(lib);
    std::lock_guard lock(s.mutex);
    return s.names.empty() ? s.builtNames : s.names.c_str();
}

void* open(Library lib) {
    State& s = stateOf(lib);
    std::lock_guard lock(s.mutex);
    if (s.tried) return s.handle;
    s.tried = true;
    const std::string names = s.names.empty() ? s.builtNames : s.names;
    std::istringstream in(names);
    std::string name;
    std::string why;
    while (in >> name) {
        s.handle = SDL_LoadObject(name.c_str());
        if (s.handle) break;
        why = SDL_GetError();
    }
    if (!s.handle) {
        std::fprintf(stderr, "blockhouse: cannot load %s (%s); %s\n", names.c_str(), why.c_str(),
                     s.without);
        return nullptr;
    }
    afterOpen(lib, s.handle);
    s.isLoaded = true;
    return s.handle;
}

void* symbol(Library lib, const char* name) {
    void* handle = open(lib);
    if (!handle) return nullptr;
    return SDL_LoadFunction(handle, name);
}

bool loaded(Library lib) {
    return stateOf(lib).isLoaded;
}

unsigned generation(Library lib) {
    return stateOf(lib).generation.load(std::memory_order_acquire);
}

void useSonames(Library lib, std::string names) {
    State& s = stateOf(lib);
    std::lock_guard lock(s.mutex);
    s.names = std::move(names);
    s.tried = false;
    s.handle = nullptr;
    s.generation.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace platform::runtime
