#pragma once
// Programmer errors (an unknown scene, a scene without its main camera, a component looked up
// on a removed object) stop a debug build at once with a message; a player's build goes on
// quietly, as it always did.
namespace engine::detail {
[[noreturn]] void checkFailed(const char* what, const char* file, int line);
}  // namespace engine::detail

#ifndef NDEBUG
#define BH_CHECK(cond, what) \
    ((cond) ? static_cast<void>(0) : ::engine::detail::checkFailed(what, __FILE__, __LINE__))
#else
#define BH_CHECK(cond, what) static_cast<void>(0)
#endif
