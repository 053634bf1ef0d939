#pragma once
// Pictures that arrive while the game runs (a downloaded promotion, say), beside the fixed atlas.
// The engine keeps their pixels; a backend turns them into textures of its renderer when they are
// drawn. Each picture belongs to the scene that made it and goes when that scene is left.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Names one picture of the engine. 0 never names a picture.
using PictureId = std::uint64_t;

struct Picture {
    int width = 0;
    int height = 0;
    // Pixels row by row from the top, each 0xAARRGGBB (as the atlas).
    std::vector<std::uint32_t> pixels;
};

// The largest side a picture may have; a header declaring more is refused before decoding.
inline constexpr int kMaxPictureSide = 2048;

enum class PictureFormat { Png, Jpeg, Gif, Bmp };

struct PictureHeader {
    PictureFormat format;
    int width = 0;
    int height = 0;
};

// The format and size a file's header declares, read without decoding anything; nothing for
// bytes that are no picture of a known format, or whose header is cut off or inconsistent.
std::optional<PictureHeader> readPictureHeader(std::string_view bytes);
// Whether the file ends as a whole file of its format does (PNG's closing chunk, JPEG's end
// marker, GIF's trailer, BMP's declared size): some decoders fill a cut-off picture with grey.
bool pictureComplete(std::string_view bytes, PictureFormat format);
// Lower-case name of the format, as image loaders name them ("png", "jpg", "gif", "bmp").
std::string_view formatName(PictureFormat f);

// Turns a downloaded file into pixels: the platform's decoder. A decoder checks the header with
// readPictureHeader first and refuses sides over kMaxPictureSide before it allocates.
class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Nothing, with why in error, for anything that is not a whole picture within the limits.
    virtual std::optional<Picture> decode(std::string_view bytes, std::string& error) const = 0;
};

// The pictures of the running game, each held for one scene.
class Pictures {
  public:
    PictureId add(Picture picture, std::uint64_t sceneGeneration);
    const Picture* find(PictureId id) const;
    void remove(PictureId id) { pictures_.erase(id); }
    // Lets go of every picture not made in this scene generation.
    void keepOnly(std::uint64_t sceneGeneration);
    std::size_t size() const { return pictures_.size(); }

  private:
    struct Held {
        Picture picture;
        std::uint64_t generation = 0;
    };
    PictureId next_ = 1;
    std::map<PictureId, Held> pictures_;
};

}  // namespace engine
