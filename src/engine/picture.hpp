#pragma once
// Pictures that arrive while the game runs (a downloaded promotion, say), beside the fixed atlas.
// The engine keeps their pixels; a backend turns them into textures of its renderer when they are
// drawn. Each picture belongs to the scene that made it and goes when that scene is left.
#include <cstdint>
#include <functional>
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
// The most scans a JPEG may hold. A baseline file has 1 (3 when its colours are stored one by
// one) and a progressive one about 10 from common encoders, a few dozen at most; the decoder walks
// every block of the picture again for each scan, so thousands of tiny scans would keep it busy
// for minutes.
inline constexpr int kMaxJpegScans = 64;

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

// The header of a file that may be handed to a decoder; nothing, with why in error, otherwise.
// Everything is read without decoding, so that no file can make a decoder allocate more than
// its sides promise or work for long: the header must read, no side may exceed kMaxPictureSide,
// the file must be whole (pictureComplete), and its structure must walk to its end:
// - PNG: chunks, each inside the file, from IHDR to IEND, with image data;
// - JPEG: segments and the scan data between them up to the end marker, one frame of 1 (grey)
//   or 3 (colour) components (a progressive decoder holds every coefficient, 2 bytes a pixel for
//   each), at most kMaxJpegScans scans;
// - GIF: colour tables, extensions and images up to the trailer, at least one image, every image
//   within the side limit and on the logical screen (a decoder sizes its buffer by the image);
// - BMP: a known depth and compression, and uncompressed pixel rows that fit in the file.
std::optional<PictureHeader> checkPicture(std::string_view bytes, std::string& error);

// The chunks of a checked PNG that drawing it needs (IHDR, PLTE, tRNS, IDAT, IEND), in their
// order. Compressed text and colour profiles may each inflate to megabytes that a decoder keeps
// until it is done, so they never reach it.
std::string pngEssentials(std::string_view png);

// Turns a downloaded file into pixels: the platform's decoder. A decoder runs checkPicture first
// and hands nothing it refuses to the library that decodes. It is called on the engine's worker
// thread, alongside the main loop, so it touches nothing but the bytes it is given.
class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Nothing, with why in error, for anything that is not a whole picture within the limits.
    virtual std::optional<Picture> decode(std::string_view bytes, std::string& error) const = 0;
    // Called on the worker's thread after each decode there: lets go of what the decoding
    // library keeps for the thread, which would otherwise outlive it.
    virtual void threadDone() const {}
};

// Names one decode the engine was asked for. 0 never names one.
using DecodeId = std::uint64_t;

enum class DecodeState { Pending, Done, Failed };

struct PictureDecode {
    DecodeState state = DecodeState::Pending;
    PictureId picture = 0;  // once done: a picture of the scene that asked
    std::string error;      // once failed: why
    bool done() const { return state != DecodeState::Pending; }
    bool ok() const { return state == DecodeState::Done; }
};

// How the engine runs decodes.
struct DecodeOptions {
    // On the engine's worker thread, so that no file keeps a frame waiting. Off, a decode runs
    // inside the call that asks for it, for a platform without threads; checkPicture's limits
    // bound how long it takes there.
    bool onWorker = true;
    // Wall time from the ask within which a decode on the worker must finish.
    double budgetSeconds = 2.0;
    // Seconds of wall time, read on the main loop; a steady clock when empty.
    std::function<double()> clock;
};

// What the decoder makes of the bytes, with anything it throws taken as a refusal: a picture that
// cannot be made never ends the game.
std::optional<Picture> decodeCaught(const PictureDecoder& decoder, std::string_view bytes,
                                    std::string& error);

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
