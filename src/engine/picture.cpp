/*
 * Recognises PNG, JPEG, GIF and BMP files from their bytes and follows their structure without
 * decoding a pixel. checkPicture drives this in a fixed order: header, side limit, file end, then
 * the walk for the format. The later steps lean on the earlier ones, since the GIF and BMP walks
 * use the sides and minimum size the header read has established. decodeCaught wraps the real
 * decoder, and Pictures holds decoded results by id and scene generation.
 */
#include "engine/picture.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <exception>
#include <new>

namespace engine {

namespace {

// Goes through uint8_t because char may be signed: 0xFF would otherwise widen to 0xFFFFFFFF and
// match no marker. Neither this nor the readers built on it check bounds, so callers compare
// against b.size() first.
std::uint32_t byteAt(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
}
std::uint32_t be16(std::string_view b, std::size_t i) {
    return byteAt(b, i) << 8 | byteAt(b, i + 1);
}
std::uint32_t be32(std::string_view b, std::size_t i) {
    return be16(b, i) << 16 | be16(b, i + 2);
}
std::uint32_t le16(std::string_view b, std::size_t i) {
    return byteAt(b, i) | byteAt(b, i + 1) << 8;
}
std::uint32_t le32(std::string_view b, std::size_t i) {
    return le16(b, i) | le16(b, i + 2) << 16;
}

// Takes 64-bit sides so that an unsigned 32-bit PNG side and a negative BMP width both reach the
// range check unchanged.
std::optional<PictureHeader> sized(PictureFormat f, std::int64_t w, std::int64_t h) {
    // Sides are reported as declared (a huge one is the decoder's to refuse), but a side of 0 or
    // one no int can hold is no picture.
    if (w <= 0 || h <= 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PictureHeader{f, static_cast<int>(w), static_cast<int>(h)};
}

// Steps from segment to segment until the first frame, which holds the size. The caller has
// already matched the two bytes of the start marker.
std::optional<PictureHeader> jpegHeader(std::string_view b) {
    std::size_t i = 2;
    while (i + 1 < b.size()) {
        if (byteAt(b, i) != 0xFF) return std::nullopt;
        std::uint32_t marker = byteAt(b, i + 1);
        if (marker == 0xFF) {  // fill byte before a marker
            ++i;
            continue;
        }
        // From here i stands on the segment's length field, if the marker has one.
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before a frame
        if (i + 2 > b.size()) return std::nullopt;
        std::uint32_t length = be16(b, i);
        if (length < 2) return std::nullopt;
        // 0xC4, 0xC8 and 0xCC lie inside the range of frame markers but do not start a frame.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
        if (frame) {
            // Seven bytes reach through the sides: length (2), precision (1), height (2), width
            // (2). Height is stored first, hence the swapped offsets below.
            if (length < 7 || i + 7 > b.size()) return std::nullopt;
            return sized(PictureFormat::Jpeg, be16(b, i + 5), be16(b, i + 3));
        }
        // The length counts its own two bytes but not the marker, so this lands on the next 0xFF.
        // Being at least 2, it also keeps the loop moving.
        i += length;
    }
    return std::nullopt;
}

// Each walk returns why the file is refused, or an empty string for a file that walks.
using Refusal = std::string;

const Refusal kCutOff = "the picture is cut off";

Refusal walkPng(std::string_view b) {
    // Signature, then chunks: length, type, data, CRC.
    std::size_t i = 8;
    bool imageData = false;
    while (true) {
        // 12 is the size of an empty chunk: 4 bytes each of length, type and CRC. A file with no
        // IEND ends up here too, once its chunks run out.
        if (i + 12 > b.size()) return kCutOff;
        const std::uint64_t length = be32(b, i);
        const std::string_view type = b.substr(i + 4, 4);
        if (length > 0x7fffffff || i + 12 + length > b.size()) return kCutOff;
        if (type == "IDAT") imageData = true;
        i += 12 + length;
        if (type == "IEND") break;
    }
    if (!imageData) return "the PNG holds no image data";
    return {};
}

bool pngKeeps(std::string_view type) {
    return type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND";
}

// Unlike jpegHeader, which stops at the first frame, this goes on through every scan to the end
// marker.
Refusal walkJpeg(std::string_view b) {
    const Refusal broken = "the JPEG's segments do not follow one another";
    std::size_t i = 2;  // past the start marker
    int scans = 0;
    bool frameSeen = false;
    while (true) {
        if (i >= b.size()) return kCutOff;
        if (byteAt(b, i) != 0xFF) return broken;
        while (i < b.size() && byteAt(b, i) == 0xFF) ++i;  // fill bytes before a marker
        if (i >= b.size()) return kCutOff;
        const std::uint32_t marker = byteAt(b, i++);
        if (marker == 0xD9) break;  // the end: what a decoder reads stops here
        // 0x00 after 0xFF belongs only in scan data, and 0xD8 would start a second picture.
        if (marker == 0x00 || marker == 0xD8) return broken;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (i + 2 > b.size()) return kCutOff;
        const std::size_t length = be16(b, i);
        if (length < 2) return broken;
        if (i + length > b.size()) return kCutOff;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (frameSeen) return "the JPEG holds a second frame";
            frameSeen = true;
            // A frame segment is 8 bytes plus 3 for each component, so 3 components need a length
            // of 17. One too short to hold the count gets 0 here and then fails the length test.
            const std::uint32_t components = length >= 8 ? byteAt(b, i + 7) : 0;
            if (length != 8 + 3 * components) return broken;
            if (components != 1 && components != 3)
                return fmt::format("the JPEG has {} colour components (1 or 3 are read)",
                                   components);
        }
        i += length;
        // Only a start of scan is followed by data outside any segment; after other segments the
        // next marker comes at once.
        if (marker != 0xDA) continue;
        if (!frameSeen) return broken;
        // Counted before the scan's data is searched: the 64th scan passes and the 65th is
        // refused.
        if (++scans > kMaxJpegScans)
            return fmt::format("the JPEG holds more than {} scans", kMaxJpegScans);
        // Entropy-coded data up to the next marker: 0xFF 0x00 is a stuffed 0xFF and restart
        // markers lie inside it.
        while (true) {
            i = b.find('\xFF', i);
            if (i == std::string_view::npos) return kCutOff;
            std::size_t next = i + 1;
            while (next < b.size() && byteAt(b, next) == 0xFF) ++next;
            if (next >= b.size()) return kCutOff;
            const std::uint32_t after = byteAt(b, next);
            if (after == 0x00 || (after >= 0xD0 && after <= 0xD7)) {
                // Resumes after the stuffed byte or restart marker, still inside the same scan.
                i = next + 1;
                continue;
            }
            break;  // a marker: the outer walk takes it from its first 0xFF
        }
    }
    if (scans == 0) return "the JPEG holds no scan";
    return {};
}

// Skips data sub-blocks (a size byte, that many bytes) up to the empty one; false when cut off.
bool skipGifSubBlocks(std::string_view b, std::size_t& i) {
    while (true) {
        if (i >= b.size()) return false;
        const std::size_t n = byteAt(b, i++);
        if (n == 0) return true;
        // May step past the end of the file; the size test at the top of the loop catches that
        // before another read.
        i += n;
    }
}

// Size in bytes of the colour table that a flags byte announces, 0 when the top bit is clear. The
// low three bits give the entry count as a power of two: 0x80 means 2 colours, 6 bytes, and 0x87
// means 256 colours, 768 bytes.
std::size_t gifColourTable(std::uint32_t flags) {
    return flags & 0x80 ? 3u << ((flags & 7) + 1) : 0;
}

Refusal walkGif(std::string_view b, const PictureHeader& screen) {
    const Refusal broken = "the GIF's blocks do not follow one another";
    // Needed although the header was read, because readPictureHeader asks for only 10 bytes of a
    // GIF.
    if (b.size() < 13) return kCutOff;  // the logical screen's flags and colours
    std::size_t i = 13 + gifColourTable(byteAt(b, 10));
    int images = 0;
    while (true) {
        if (i >= b.size()) return kCutOff;
        const std::uint32_t block = byteAt(b, i);
        if (block == 0x3B) break;  // the trailer
        if (block == 0x21) {       // an extension: its label, then sub-blocks
            i += 2;
            if (!skipGifSubBlocks(b, i)) return kCutOff;
            continue;
        }
        if (block != 0x2C) return broken;
        // An image descriptor is 10 bytes: the 0x2C, four 16-bit numbers and a flags byte.
        if (i + 10 > b.size()) return kCutOff;
        const std::uint32_t left = le16(b, i + 1), top = le16(b, i + 3);
        const std::uint32_t w = le16(b, i + 5), h = le16(b, i + 7);
        const auto side = static_cast<std::uint32_t>(kMaxPictureSide);
        if (w == 0 || h == 0) return "an image of the GIF has no size";
        if (w > side || h > side)
            return fmt::format("an image of {}x{} in the GIF is larger than {}x{}", w, h, side,
                               side);
        // The sums cannot wrap, as each term is a 16-bit value held in 32 bits. On a screen 100
        // wide, an image at left 90 with width 20 reaches 110 and is refused.
        if (left + w > static_cast<std::uint32_t>(screen.width) ||
            top + h > static_cast<std::uint32_t>(screen.height))
            return fmt::format("an image of the GIF lies outside its {}x{} screen", screen.width,
                               screen.height);
        // The image may bring its own colour table, announced by the last descriptor byte.
        i += 10 + gifColourTable(byteAt(b, i + 9));
        ++i;  // the smallest LZW code size
        if (!skipGifSubBlocks(b, i)) return kCutOff;
        ++images;
    }
    if (images == 0) return "the GIF holds no image";
    return {};
}

// Relies on the 26 bytes readPictureHeader demanded, which cover the header size and the depth of
// the 12-byte form. That form has no compression field, so compression stays 0.
Refusal walkBmp(std::string_view b, const PictureHeader& h) {
    const std::uint32_t dib = le32(b, 14);
    std::uint32_t depth = 0, compression = 0;
    if (dib == 12) {
        depth = le16(b, 24);
    } else {
        if (b.size() < 34) return kCutOff;
        depth = le16(b, 28);
        compression = le32(b, 30);
    }
    const bool knownDepth =
        depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    // Plain rows (0), rows with colour masks (3), or run lengths of 8 (1) or 4 (2) bits.
    const bool rle = (compression == 1 && depth == 8) || (compression == 2 && depth == 4);
    if (!knownDepth || !(compression == 0 || compression == 3 || rle))
        return fmt::format("a BMP of {} bits a pixel, compression {}, is not read", depth,
                           compression);
    if (rle) return {};  // runs need not fill the picture; the buffer is the header's size
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, 12 bytes. The 64-bit sum below keeps a huge pixel offset from wrapping.
    const std::uint64_t row = (static_cast<std::uint64_t>(h.width) * depth + 31) / 32 * 4;
    const std::uint64_t pixelsEnd = le32(b, 10) + row * static_cast<std::uint64_t>(h.height);
    if (pixelsEnd > b.size()) return "the BMP's pixels do not fit in the file";
    return {};
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::string_view b) {
    // 24 bytes hold the signature, the first chunk's length and type, and both sides. IHDR has to
    // come first.
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) &&
        b.substr(12, 4) == "IHDR")
        return sized(PictureFormat::Png, be32(b, 16), be32(b, 20));
    if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"))
        return sized(PictureFormat::Gif, le16(b, 6), le16(b, 8));
    if (b.size() >= 26 && b.substr(0, 2) == "BM") {
        std::uint32_t dib = le32(b, 14);
        if (dib == 12) return sized(PictureFormat::Bmp, le16(b, 18), le16(b, 20));
        // Sizes between the 12-byte and 40-byte headers are refused, since the 32-bit fields below
        // are read as the 40-byte layout places them.
        if (dib < 40) return std::nullopt;
        auto h = static_cast<std::int32_t>(le32(b, 22));  // negative: stored top row first
        // The absolute value is taken in long long because the lowest 32-bit number has no
        // positive int counterpart; sized then refuses it. A negative width is refused there as
        // well.
        return sized(PictureFormat::Bmp, static_cast<std::int32_t>(le32(b, 18)),
                     std::llabs(static_cast<long long>(h)));
    }
    if (b.size() >= 4 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) return jpegHeader(b);
    return std::nullopt;
}

bool pictureComplete(std::string_view b, PictureFormat format) {
    // Writers may pad a file after its end; a little of that is allowed.
    constexpr std::size_t kSlack = 16;
    auto endsWithin = [&](std::string_view tail) {
        // The tail may start up to 16 bytes before its exact place: in 1000 bytes a 2-byte tail is
        // searched from 982. Short files are searched from 0, which keeps the unsigned subtraction
        // from wrapping.
        std::size_t from = b.size() > tail.size() + kSlack ? b.size() - tail.size() - kSlack : 0;
        return b.find(tail, from) != std::string_view::npos;
    };
    switch (format) {
        case PictureFormat::Png: return endsWithin(std::string_view("IEND\xae\x42\x60\x82", 8));
        case PictureFormat::Jpeg: return endsWithin("\xff\xd9");
        case PictureFormat::Gif: return endsWithin(";");
        // Here extra bytes after the declared size are accepted however many there are.
        case PictureFormat::Bmp: return b.size() >= 6 && b.size() >= le32(b, 2);
    }
    return false;
}

// Sets error on every refusal and leaves it alone on success, so callers go by the returned
// optional.
std::optional<PictureHeader> checkPicture(std::string_view bytes, std::string& error) {
    const auto header = readPictureHeader(bytes);
    if (!header) {
        error = "not a picture";
        return std::nullopt;
    }
    if (header->width > kMaxPictureSide || header->height > kMaxPictureSide) {
        error = fmt::format("picture of {}x{} is larger than {}x{}", header->width, header->height,
                            kMaxPictureSide, kMaxPictureSide);
        return std::nullopt;
    }
    if (!pictureComplete(bytes, header->format)) {
        error = kCutOff;
        return std::nullopt;
    }
    Refusal why;
    switch (header->format) {
        case PictureFormat::Png:
            why = walkPng(bytes);
            break;
        case PictureFormat::Jpeg:
            why = walkJpeg(bytes);
            break;
        case PictureFormat::Gif:
            why = walkGif(bytes, *header);
            break;
        case PictureFormat::Bmp:
            why = walkBmp(bytes, *header);
            break;
    }
    if (!why.empty()) {
        error = std::move(why);
        return std::nullopt;
    }
    return header;
}

// Stops at the first chunk that does not fit and returns what it has gathered, so the result is a
// whole PNG only if walkPng accepted the input.
std::string pngEssentials(std::string_view png) {
    std::string out(png.substr(0, 8));
    std::size_t i = 8;
    while (i + 12 <= png.size()) {
        const std::size_t length = be32(png, i);
        // Compares with the room left instead of adding to i, so a large length cannot wrap; the
        // loop condition keeps the subtraction from going below 0.
        if (length > png.size() - i - 12) break;
        const std::string_view type = png.substr(i + 4, 4);
        // Copies the chunk with its CRC, which covers only its own type and data and so stays
        // right when neighbours are dropped.
        if (pngKeeps(type)) out += png.substr(i, 12 + length);
        i += 12 + length;
        if (type == "IEND") break;
    }
    return out;
}

std::string_view formatName(PictureFormat f) {
    switch (f) {
        case PictureFormat::Png: return "png";
        case PictureFormat::Jpeg: return "jpg";
        case PictureFormat::Gif: return "gif";
        case PictureFormat::Bmp: return "bmp";
    }
    return "";
}

std::optional<Picture> decodeCaught(const PictureDecoder& decoder, std::string_view bytes,
                                    std::string& error) {
    std::optional<Picture> picture;
    try {
        picture = decoder.decode(bytes, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory while decoding the picture";
        picture.reset();
    } catch (const std::exception& e) {
        error = e.what();
        picture.reset();
    }
    // Gives a reason when a decoder returns nothing and error is still empty.
    if (!picture && error.empty()) error = "the picture could not be decoded";
    return picture;
}

// Ids count up from 1 and are not handed out again after a removal, so an old id finds nothing
// rather than another picture.
PictureId Pictures::add(Picture picture, std::uint64_t sceneGeneration) {
    const PictureId id = next_++;
    pictures_[id] = Held{std::move(picture), sceneGeneration};
    return id;
}

// Returns null for an unknown id. The pointer survives adding or removing other pictures, as map
// nodes do not move, but ends with its own entry.
const Picture* Pictures::find(PictureId id) const {
    auto it = pictures_.find(id);
    return it == pictures_.end() ? nullptr : &it->second.picture;
}

void Pictures::keepOnly(std::uint64_t sceneGeneration) {
    // Tests for equality, not age: keeping generation 5 drops both 4 and 6.
    std::erase_if(pictures_, [&](const auto& p) { return p.second.generation != sceneGeneration; });
}

}  // namespace engine
