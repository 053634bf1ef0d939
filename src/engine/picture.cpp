/*
 * Recognises PNG, GIF, BMP and JPEG bytes by their signature, reads the declared size from fixed
 * offsets or, for JPEG, by walking the segments, and keeps decoded pictures by id. Each size found
 * passes through sized, so one rule on sides holds for the four formats. The byte readers check no
 * bounds, so their callers compare the length first. Header reading, the end-of-file check and the
 * store share no state.
 */
#include "engine/picture.hpp"

#include <cstdlib>

namespace engine {

namespace {

// The cast keeps a byte of 0x80 or more from being sign-extended where char is signed: 0xFF must
// read as 255.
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

// Takes 64-bit sides so that an unsigned 32-bit value such as 4294967295 arrives as itself and is
// refused, not wrapped to -1.
std::optional<PictureHeader> sized(PictureFormat f, std::int64_t w, std::int64_t h) {
    // Sides are reported as declared (a huge one is the decoder's to refuse), but a side of 0 or
    // one no int can hold is no picture.
    if (w <= 0 || h <= 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PictureHeader{f, static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PictureHeader> jpegHeader(std::string_view b) {
    std::size_t i = 2;
    while (i + 1 < b.size()) {
        if (byteAt(b, i) != 0xFF) return std::nullopt;
        std::uint32_t marker = byteAt(b, i + 1);
        if (marker == 0xFF) {  // fill byte before a marker
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before a frame
        if (i + 2 > b.size()) return std::nullopt;
        std::uint32_t length = be16(b, i);
        // The length counts its own two bytes; a smaller one could not lead past the field.
        if (length < 2) return std::nullopt;
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
        if (frame) {
            if (length < 7 || i + 7 > b.size()) return std::nullopt;
            // Height comes before width in a frame: two length bytes, one of precision, then
            // height at i + 3 and width at i + 5.
            return sized(PictureFormat::Jpeg, be16(b, i + 5), be16(b, i + 3));
        }
        // With i at 4 and a length of 16, the next marker is looked for at 20. A length past the
        // end stops the loop and gives nothing.
        i += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::string_view b) {
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) &&
        b.substr(12, 4) == "IHDR")
        return sized(PictureFormat::Png, be32(b, 16), be32(b, 20));
    if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"))
        return sized(PictureFormat::Gif, le16(b, 6), le16(b, 8));
    if (b.size() >= 26 && b.substr(0, 2) == "BM") {
        std::uint32_t dib = le32(b, 14);
        if (dib == 12) return sized(PictureFormat::Bmp, le16(b, 18), le16(b, 20));
        if (dib < 40) return std::nullopt;
        auto h = static_cast<std::int32_t>(le32(b, 22));  // negative: stored top row first
        // The absolute value is taken in 64 bits: a height of -2147483648 becomes 2147483648,
        // which sized refuses. A negative width is refused too.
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
        // For 100 bytes and a tail of 8 the search starts at 76, so at most 16 bytes can follow
        // the tail.
        std::size_t from = b.size() > tail.size() + kSlack ? b.size() - tail.size() - kSlack : 0;
        return b.find(tail, from) != std::string_view::npos;
    };
    switch (format) {
        case PictureFormat::Png: return endsWithin(std::string_view("IEND\xae\x42\x60\x82", 8));
        case PictureFormat::Jpeg: return endsWithin("\xff\xd9");
        case PictureFormat::Gif: return endsWithin(";");
        case PictureFormat::Bmp: return b.size() >= 6 && b.size() >= le32(b, 2);
    }
    return false;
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

// Ids only count up, so an id kept after its picture went finds null, not a newer picture.
PictureId Pictures::add(Picture picture, std::uint64_t sceneGeneration) {
    const PictureId id = next_++;
    pictures_[id] = Held{std::move(picture), sceneGeneration};
    return id;
}

// The pointer leads into a map node: adding or removing other pictures leaves it valid, erasing
// this one ends it.
const Picture* Pictures::find(PictureId id) const {
    auto it = pictures_.find(id);
    return it == pictures_.end() ? nullptr : &it->second.picture;
}

void Pictures::keepOnly(std::uint64_t sceneGeneration) {
    std::erase_if(pictures_, [&](const auto& p) { return p.second.generation != sceneGeneration; });
}

}  // namespace engine
