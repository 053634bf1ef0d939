#pragma once
// What a stub of a library function is made of (see runtime_library.hpp): the function's own
// name and signature, as the library's header declares them, and what it gives back when the
// library cannot be opened.
#include <atomic>

#include "platform/loader/runtime_library.hpp"

namespace platform::runtime {

// One function's address, found on its first call and again after the library changed.
struct Slot {
    std::atomic<void*> fn{nullptr};
    std::atomic<unsigned> generation{~0u};
};

template <class F>
F resolve(Library lib, Slot& slot, const char* name) {
    const unsigned now = generation(lib);
    if (slot.generation.load(std::memory_order_acquire) != now) {
        slot.fn.store(symbol(lib, name), std::memory_order_relaxed);
        slot.generation.store(now, std::memory_order_release);
    }
    return reinterpret_cast<F>(slot.fn.load(std::memory_order_relaxed));
}

}  // namespace platform::runtime

// Defines `name` with C linkage: forwards `args` to the library's own function, or runs
// `missing` (which returns the failure value) when it cannot be had.
#define BH_STUB(lib, ret, name, params, args, missing)                             \
    extern "C" ret name params {                                                   \
        static ::platform::runtime::Slot slot;                                     \
        auto fn = ::platform::runtime::resolve<decltype(&name)>(lib, slot, #name); \
        if (fn == nullptr) {                                                       \
            missing;                                                               \
        }                                                                          \
        return fn args;                                                            \
    }
