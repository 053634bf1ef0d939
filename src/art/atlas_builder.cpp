#include "art/atlas_builder.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "art/art_version.hpp"
#include "art/atlas_packer.hpp"
#include "art/sprite_set.hpp"
#include "engine/safe_file.hpp"

namespace art {

namespace {

constexpr int kAtlasWidth = 512;
// One spare pixel around each sprite, filled with a copy of its edge, so filtering or rounding
// at a sprite's border never picks up its neighbour.
constexpr int kGutter = 1;

void blitExtruded(engine::SpriteAtlas& atlas, const Canvas& image, int ox, int oy) {
    for (int y = -kGutter; y < image.height() + kGutter; ++y)
        for (int x = -kGutter; x < image.width() + kGutter; ++x) {
            int sx = std::clamp(x, 0, image.width() - 1);
            int sy = std::clamp(y, 0, image.height() - 1);
            auto index = static_cast<std::size_t>(oy + y) * static_cast<std::size_t>(atlas.width) +
                         static_cast<std::size_t>(ox + x);
            atlas.pixels[index] = image.at(sx, sy);
        }
}

}  // namespace

// People are drawn on a coarser grid than blocks: the game shows its characters at about
// half scale, and at 6.25 pixels a unit they stand a little under two cells tall.
// Backdrop strips are wide pictures the scene scales up: at 64 pixels a unit a strip is 4 units
// wide at scale 1, so the largest sprite (which bounds what the engine looks at when it culls)
// stays a block-sized one.
static float pixelsPerUnit(const std::string& name) {
    constexpr float kPeople = 6.25f;
    constexpr float kBackdrop = 64.0f;
    if (name.rfind("character", 0) == 0 || name.rfind("zombie:", 0) == 0) return kPeople;
    if (name.rfind("bg:", 0) == 0) return kBackdrop;
    return 0.0f;
}

engine::SpriteAtlas buildAtlas() {
    SpriteSet set;
    addBlockSprites(set);
    addCreatureSprites(set);
    addSkySprites(set);
    addUiSprites(set);

    std::vector<PackSize> sizes;
    sizes.reserve(set.size());
    for (const SpriteArt& s : set) sizes.push_back({s.image.width(), s.image.height()});
    Packing packing = packShelves(sizes, kAtlasWidth, kGutter);

    engine::SpriteAtlas atlas;
    atlas.width = packing.width;
    atlas.height = packing.height;
    atlas.pixels.assign(
        static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height), 0);
    for (std::size_t i = 0; i < set.size(); ++i) {
        const SpriteArt& s = set[i];
        PackPlace at = packing.places[i];
        blitExtruded(atlas, s.image, at.x, at.y);
        atlas.add({s.name, at.x, at.y, s.image.width(), s.image.height(), s.pivotX, s.pivotY,
                   s.border, pixelsPerUnit(s.name)});
    }
    // An empty slot's icon: one clear pixel of the atlas.
    for (int i = static_cast<int>(atlas.pixels.size()) - 1; i >= 0; --i)
        if ((atlas.pixels[static_cast<std::size_t>(i)] >> 24) == 0) {
            atlas.add({"ui:blank", i % atlas.width, i / atlas.width, 1, 1});
            break;
        }
    return atlas;
}

// ---- The stored copy ----
//
// "BHATLAS" and a format byte, the key, the atlas's sides, its regions, its pixels, then a
// checksum of everything before it. Numbers are stored as this machine holds them: the copy is a
// cache of this machine's, never carried elsewhere.

namespace {

constexpr char kMagic[8] = {'B', 'H', 'A', 'T', 'L', 'A', 'S', 1};
constexpr int kMaxSide = 16384;
constexpr std::uint32_t kMaxRegions = 1u << 16;
constexpr std::uint32_t kMaxName = 256;
// Larger than any atlas the art draws (its regions and 16384 x 16384 pixels would be more than
// this, but the width is fixed and the height stays far below).
constexpr std::size_t kMaxCacheBytes = 64u << 20;

// 64 bits over the bytes, eight at a time: fast enough that checking a copy costs little next
// to reading it.
std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ull;
    return h ^ (h >> 32);
}

template <class T>
void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putText(std::string& out, std::string_view text) {
    put(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    bool ok = true;

    template <class T>
    T get() {
        T value{};
        if (!ok || bytes.size() - at < sizeof value) {
            ok = false;
            return value;
        }
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    std::string_view text(std::uint32_t limit) {
        const auto n = get<std::uint32_t>();
        if (!ok || n > limit || bytes.size() - at < n) {
            ok = false;
            return {};
        }
        std::string_view t = bytes.substr(at, n);
        at += n;
        return t;
    }
};

}  // namespace

std::string_view atlasKey() {
    return kArtVersion;
}

std::string atlasCacheName() {
    return "atlas-" + std::string(atlasKey().substr(0, 16)) + ".bin";
}

std::string encodeAtlas(const engine::SpriteAtlas& atlas, std::string_view key) {
    std::string out;
    out.reserve(atlas.pixels.size() * 4 + atlas.sprites.size() * 64 + 128);
    out.append(kMagic, sizeof kMagic);
    putText(out, key);
    put(out, static_cast<std::int32_t>(atlas.width));
    put(out, static_cast<std::int32_t>(atlas.height));
    put(out, static_cast<std::uint32_t>(atlas.sprites.size()));
    for (const engine::SpriteRegion& r : atlas.sprites) {
        putText(out, r.name);
        for (int v : {r.x, r.y, r.w, r.h}) put(out, static_cast<std::int32_t>(v));
        put(out, r.pivotX);
        put(out, r.pivotY);
        put(out, static_cast<std::int32_t>(r.border));
        put(out, r.pixelsPerUnit);
    }
    out.append((4 - out.size() % 4) % 4, '\0');  // the pixels start on a whole word
    out.append(reinterpret_cast<const char*>(atlas.pixels.data()), atlas.pixels.size() * 4);
    put(out, checksum(out));
    return out;
}

std::optional<engine::SpriteAtlas> decodeAtlas(std::string_view bytes, std::string_view key) {
    constexpr std::size_t kSum = sizeof(std::uint64_t);
    if (bytes.size() < sizeof kMagic + kSum) return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - kSum);
    std::uint64_t stored;
    std::memcpy(&stored, bytes.data() + body.size(), kSum);
    if (body.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic) ||
        stored != checksum(body))
        return std::nullopt;
    Reader in{body, sizeof kMagic};
    if (in.text(kMaxName) != key || !in.ok) return std::nullopt;
    engine::SpriteAtlas atlas;
    atlas.width = in.get<std::int32_t>();
    atlas.height = in.get<std::int32_t>();
    const auto count = in.get<std::uint32_t>();
    if (!in.ok || atlas.width <= 0 || atlas.height <= 0 || atlas.width > kMaxSide ||
        atlas.height > kMaxSide || count > kMaxRegions)
        return std::nullopt;
    for (std::uint32_t i = 0; i < count && in.ok; ++i) {
        engine::SpriteRegion r;
        r.name = std::string(in.text(kMaxName));
        r.x = in.get<std::int32_t>();
        r.y = in.get<std::int32_t>();
        r.w = in.get<std::int32_t>();
        r.h = in.get<std::int32_t>();
        r.pivotX = in.get<float>();
        r.pivotY = in.get<float>();
        r.border = in.get<std::int32_t>();
        r.pixelsPerUnit = in.get<float>();
        if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || r.x > atlas.width - r.w ||
            r.y > atlas.height - r.h)
            return std::nullopt;
        atlas.add(std::move(r));
    }
    const std::size_t pixels =
        static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height);
    in.at += (4 - in.at % 4) % 4;
    if (!in.ok || in.at > body.size() || body.size() - in.at != pixels * 4) return std::nullopt;
    const char* from = body.data() + in.at;
    if (reinterpret_cast<std::uintptr_t>(from) % alignof(std::uint32_t) == 0) {
        // One pass, no zeroing first: a stored copy is mapped on a page, so its pixels are
        // aligned.
        const auto* words = reinterpret_cast<const std::uint32_t*>(from);
        atlas.pixels.assign(words, words + pixels);
    } else {
        atlas.pixels.resize(pixels);
        std::memcpy(atlas.pixels.data(), from, pixels * 4);
    }
    return atlas;
}

namespace {

enum class CopyState { usable, absent, unreadable };

// Reads the stored copy mapped rather than copied into memory: the file's pages come straight
// from the page cache, and the only copy made is the atlas's own pixels. As safe_file reads:
// never waits on a FIFO, takes only a regular file of a size the cache ever writes.
CopyState readCopy(const std::filesystem::path& file, std::optional<engine::SpriteAtlas>& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? CopyState::absent : CopyState::unreadable;
    engine::safe_file::UniqueFd owned(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return CopyState::unreadable;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0 || size > kMaxCacheBytes) return CopyState::usable;  // bad content: replaced
    int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
    flags |= MAP_POPULATE;
#endif
    void* map = ::mmap(nullptr, size, PROT_READ, flags, fd, 0);
    if (map == MAP_FAILED) return CopyState::unreadable;
    out = decodeAtlas(std::string_view(static_cast<const char*>(map), size), atlasKey());
    ::munmap(map, size);
    return CopyState::usable;
}

}  // namespace

engine::SpriteAtlas cachedAtlas(const std::filesystem::path& cacheDir) {
    if (cacheDir.empty()) return buildAtlas();
    namespace safe_file = engine::safe_file;
    const std::filesystem::path file = cacheDir / atlasCacheName();
    std::optional<engine::SpriteAtlas> stored;
    const CopyState state = readCopy(file, stored);
    if (stored) return std::move(*stored);
    engine::SpriteAtlas atlas = buildAtlas();
    // A copy that cannot be read at all (a folder, no permission) is left alone; anything else
    // there is replaced. Failing to store it costs only the next start's time.
    if (state == CopyState::unreadable) return atlas;
    std::error_code ec;
    std::filesystem::create_directories(cacheDir, ec);
    std::string error;
    if (!safe_file::writeAtomically({}, file, encodeAtlas(atlas, atlasKey()), ".atlas", {}, error))
        return atlas;
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(cacheDir, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != file.filename().string() && name.rfind("atlas-", 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".bin") == 0)
            stale.push_back(it->path());
    }
    for (const auto& old : stale) std::filesystem::remove(old, ec);
    return atlas;
}

}  // namespace art
