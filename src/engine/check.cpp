/*
 * Prints the message with its file and line to stderr, then aborts, so it never returns.
 */
#include "engine/check.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void checkFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "blockhouse: programmer error at %s:%d: %s\n", file, line, what);
    std::abort();
}

}  // namespace engine::detail
