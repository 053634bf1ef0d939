// The atlas kept from an earlier start: read back it is the very atlas the art draws, and a copy
// that is missing, stale or damaged in any part is never used, but drawn again and replaced.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include "art/atlas_builder.hpp"

namespace {

using engine::SpriteAtlas;
namespace fs = std::filesystem;

// Drawn at the first call and then shared by the whole program, because the tests here compare
// against it many times. The reference is const so that no test can change what the others compare
// with.
const SpriteAtlas& drawn() {
    static const SpriteAtlas atlas = art::buildAtlas();
    return atlas;
}

// An ASSERT here leaves only this function, not the calling test, so a caller goes on after a
// mismatch. The sprite counts must agree before the loop, which reads both lists with the same
// index.
void expectSame(const SpriteAtlas& a, const SpriteAtlas& b) {
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // Compared inside EXPECT_TRUE so that a failure does not print both pixel arrays.
    EXPECT_TRUE(a.pixels == b.pixels) << "every pixel";
    ASSERT_EQ(a.sprites.size(), b.sprites.size());
    for (std::size_t i = 0; i < a.sprites.size(); ++i) {
        const auto& r = a.sprites[i];
        const auto& s = b.sprites[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.name, s.name);
        EXPECT_EQ(std::tie(r.x, r.y, r.w, r.h, r.border), std::tie(s.x, s.y, s.w, s.h, s.border));
        EXPECT_EQ(std::tie(r.pivotX, r.pivotY, r.pixelsPerUnit),
                  std::tie(s.pivotX, s.pivotY, s.pixelsPerUnit));
        // The fields can agree while the lookup does not, so the name must also lead to the same
        // id in both atlases.
        EXPECT_EQ(b.find(r.name), a.find(r.name)) << "found by its name";
    }
}

// A small atlas that the art never draws: when cachedAtlas gives it back, it read the copy.
SpriteAtlas marker() {
    // The numbers have to fit together or decoding refuses the copy: 4 by 2 needs the 8 pixels
    // given, and the region spans x 1 to 3 and y 0 to 2. The six letters of the name also count in
    // the offsets worked out further down.
    SpriteAtlas a;
    a.width = 4;
    a.height = 2;
    a.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    a.add({"marker", 1, 0, 2, 2, 0.25f, 0.75f, 1, 16.0f});
    return a;
}

// A directory of its own for each object, named by two random numbers so that tests running side
// by side do not meet, and removed with its contents when the object goes out of scope.
class Folder {
  public:
    Folder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("blockhouse-atlas-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~Folder() {
        // With an error code the removal cannot throw a filesystem error out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path copy() const { return path_ / art::atlasCacheName(); }
    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // next call sees the whole file. A file already there is overwritten.
    void write(const fs::path& p, const std::string& bytes) const {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, which decodeAtlas refuses like any
    // other damaged copy.
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

  private:
    fs::path path_;
};

TEST(AtlasCache, AStoredCopyReadsBackAsTheAtlasTheArtDraws) {
    const std::string bytes = art::encodeAtlas(drawn(), art::atlasKey());
    const auto back = art::decodeAtlas(bytes, art::atlasKey());
    ASSERT_TRUE(back.has_value());
    expectSame(drawn(), *back);
}

TEST(AtlasCache, TheFirstStartStoresTheAtlasAndTheNextReadsIt) {
    Folder dir;
    // This folder is not created here: storing the copy has to make it.
    const fs::path cache = dir.path() / "not-made-yet";
    expectSame(drawn(), art::cachedAtlas(cache));
    const fs::path copy = cache / art::atlasCacheName();
    ASSERT_TRUE(fs::exists(copy));
    expectSame(drawn(), *art::decodeAtlas(dir.read(copy), art::atlasKey()));
    // What is there is what the next start uses.
    dir.write(copy, art::encodeAtlas(marker(), art::atlasKey()));
    // Only a read of the file can give the marker; drawing afresh would give the full atlas.
    expectSame(marker(), art::cachedAtlas(cache));
}

TEST(AtlasCache, ADamagedOrStaleCopyIsDrawnAgainAndReplaced) {
    const std::string good = art::encodeAtlas(marker(), art::atlasKey());
    // Offsets into the marker's copy: 8 bytes of format, the key (4 + its length), the sides and
    // the count (12), then the region (4 + 6 of name, then 32), then the pixels (after up to 3
    // bytes that start them on a whole word).
    const std::size_t keyEnd = 8 + 4 + art::atlasKey().size();
    const std::size_t regionAt = keyEnd + 12;
    const std::size_t pixelsAt = regionAt + 4 + 6 + 32;
    // Changes a single bit, so the byte is sure to differ while the length stays the same.
    auto flipped = [&](std::size_t at) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x10);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The last 8 bytes are the checksum, so cutting 12 also takes 4 bytes of pixels. Byte 12 is
    // the first of the key, after 8 of format and 4 of length. The pixel case adds 5 to pass the
    // padding of at most 3 bytes.
    const Case cases[] = {
        {"empty", ""},
        {"cut short in the pixels", good.substr(0, good.size() - 12)},
        {"the checksum gone", good.substr(0, good.size() - 8)},
        {"another format", flipped(7)},
        {"a byte of the key", flipped(12)},
        {"a byte of the sides", flipped(keyEnd)},
        {"a byte of a region", flipped(regionAt + 12)},
        {"a byte of the pixels", flipped(pixelsAt + 5)},
        {"a byte of the checksum", flipped(good.size() - 1)},
        {"made by other art", art::encodeAtlas(marker(), "another key")},
        {"text", "BHATLAS is not what this is\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(art::decodeAtlas(c.bytes, art::atlasKey()).has_value());
        // A new folder for each case, so that the good copy stored by the case before cannot be
        // read in its place.
        Folder dir;
        dir.write(dir.copy(), c.bytes);
        expectSame(drawn(), art::cachedAtlas(dir.path()));
        const auto stored = art::decodeAtlas(dir.read(dir.copy()), art::atlasKey());
        ASSERT_TRUE(stored.has_value()) << "replaced by a good copy";
        EXPECT_EQ(stored->width, drawn().width);
    }
}

TEST(AtlasCache, ARegionOutsideThePixelsIsRefusedEvenWithAGoodChecksum) {
    // encodeAtlas puts a matching checksum on whatever it is given, so only a check of the region
    // itself can refuse these copies.
    SpriteAtlas bad = marker();
    bad.sprites[0].x = 3;  // 3 + 2 > 4
    EXPECT_FALSE(art::decodeAtlas(art::encodeAtlas(bad, art::atlasKey()), art::atlasKey()));
    bad = marker();
    // With y at 0 the lower edge comes to -1, which is not past the height of 2, so a check of the
    // far edge alone would let it through.
    bad.sprites[0].h = -1;
    EXPECT_FALSE(art::decodeAtlas(art::encodeAtlas(bad, art::atlasKey()), art::atlasKey()));
}

TEST(AtlasCache, CopiesOfOtherArtGoAndWhatCannotBeReadStays) {
    Folder dir;
    const fs::path older = dir.path() / "atlas-0123456789abcdef.bin";
    const fs::path other = dir.path() / "notes.txt";
    dir.write(older, art::encodeAtlas(marker(), "an older key"));
    dir.write(other, "kept");
    expectSame(drawn(), art::cachedAtlas(dir.path()));
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(dir.copy()));

    Folder blocked;
    // A folder that is not empty can be neither read as a file nor replaced by one. The atlas must
    // come back all the same.
    fs::create_directories(blocked.copy() / "inside");  // a folder under the copy's name
    expectSame(drawn(), art::cachedAtlas(blocked.path()));
    EXPECT_TRUE(fs::is_directory(blocked.copy() / "inside")) << "left as it was";
}

// An empty path means there is nowhere to keep a copy.
TEST(AtlasCache, NoFolderDrawsAndStoresNothing) {
    expectSame(drawn(), art::cachedAtlas({}));
}

}  // namespace
