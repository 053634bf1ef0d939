#pragma once
// The files a run writes when asked to: state dumps, screenshots, the sprite atlas.
#include <string>

#include "engine/safe_file.hpp"

namespace app {

// Writes bytes to path; returns why it could not be written, empty when it was. A file, or a
// name not taken yet, is replaced whole through a temporary file beside it, so that a failed
// write leaves no cut-off file and whatever was there before. A device, pipe or terminal
// (/dev/stdout, /dev/full) is written in place, since nothing may be put beside it.
std::string writeOutputFile(const std::string& path, const std::string& bytes,
                            const engine::safe_file::FileOps& ops = {});

}  // namespace app
