#pragma once
// Whether this build may start threads of its own. A browser page built without shared memory
// (so that it runs from any static host, with no cross-origin isolation) cannot: there, work
// that would go to a thread is done in the frame instead.
namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace engine
