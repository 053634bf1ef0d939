#pragma once
// The game's one sprite atlas, drawn by code at start-up (or read back from the copy an earlier
// start stored).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprite_atlas.hpp"

namespace art {

// Draws every sprite and packs them into one image; the same atlas on every call.
engine::SpriteAtlas buildAtlas();

// The atlas buildAtlas draws, read from a copy in cacheDir made by this same art (its sources'
// hash is the copy's key), which takes a fraction of the time drawing it takes. A missing,
// stale, corrupt or unreadable copy is ignored: the atlas is drawn and stored there for the
// next start (through engine/safe_file), and copies of other keys go. No folder: drawn, not
// stored.
engine::SpriteAtlas cachedAtlas(const std::filesystem::path& cacheDir);

// The file's name in the cache folder, and the key of this build's art.
std::string atlasCacheName();
std::string_view atlasKey();

// An atlas as the cache holds it, and back: nothing when the bytes are not a whole, intact copy
// made under this key.
std::string encodeAtlas(const engine::SpriteAtlas& atlas, std::string_view key);
std::optional<engine::SpriteAtlas> decodeAtlas(std::string_view bytes, std::string_view key);

// Every material and scene-object kind that has a "block:<name>" and an "item:<name>" sprite.
std::vector<std::string> materialNames();

}  // namespace art
