// Headers of downloaded pictures are read before anything is decoded; these pin what each
// format's header declares, when a file counts as whole, which files may reach a decoder at all
// (scans of a JPEG, images of a GIF, pixels of a BMP, chunks of a PNG), and how the engine holds
// pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/picture.hpp"

namespace {

using engine::PictureFormat;
using engine::PictureHeader;

// Takes ints so that values above 0x7F, such as 0xFF, can be listed without a narrowing error.
// Each is cut to its low byte, and zero bytes stay in the string because they are pushed one by
// one and not read from a C string.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}
// High byte first, so 0x0102 gives 01 02. Bits above the sixteenth are masked away without notice,
// so a caller must keep v at or below 65535.
void putBe16(std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v >> 8 & 0xFF));
    s.push_back(static_cast<char>(v & 0xFF));
}
// Built from two 16-bit writes with the upper half first: 0x80000000 becomes 80 00 00 00. The
// order of the two calls is what makes it big-endian.
void putBe32(std::string& s, std::uint32_t v) {
    putBe16(s, v >> 16);
    putBe16(s, v & 0xFFFF);
}
// Low byte first, the mirror of putBe16: 0x0102 gives 02 01. GIF and BMP fields use this order.
void putLe16(std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8 & 0xFF));
}
// The lower half goes first here, so 54 is written as 36 00 00 00.
void putLe32(std::string& s, std::uint32_t v) {
    putLe16(s, v & 0xFFFF);
    putLe16(s, v >> 16);
}

// The length is given outright, so exactly the eight signature bytes are taken. Cases that damage
// the signature cut these eight off with substr(8) and put their own in front.
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);
// The chunk has no data: its length is 0 and its CRC covers just the four type letters. Its twelve
// bytes are therefore the same in any PNG, and a whole file can be recognised by them.
const std::string kIendChunk = bytes({0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});

// Signature and IHDR chunk (its CRC is not checked by the header reader).
std::string pngHeader(std::uint32_t w, std::uint32_t h, const char* chunk = "IHDR") {
    std::string s = kPngSignature;
    // 13 is the payload that follows the type: 4 bytes of width, 4 of height and the 5 below. With
    // the 8-byte signature, the length, the type and the CRC, the header comes to 33 bytes. The
    // height lies at offsets 20 to 23, so a cut to 23 bytes loses its last byte.
    putBe32(s, 13);
    s += chunk;
    putBe32(s, w);
    putBe32(s, h);
    s += bytes({8, 6, 0, 0, 0});
    putBe32(s, 0);  // CRC
    return s;
}

std::string gifHeader(const char* signature, std::uint32_t w, std::uint32_t h) {
    // The signature is a parameter so that refused versions can be built too. Six letters, two
    // 16-bit sizes and three zeros make 13 bytes; the first zero holds the flags and so announces
    // no global colour table. Cutting to 9 bytes leaves half of the height.
    std::string s = signature;
    putLe16(s, w);
    putLe16(s, h);
    s += bytes({0, 0, 0});
    return s;
}

// File header and a 12-byte core DIB header (16-bit sizes).
std::string bmpCore(std::uint32_t w, std::uint32_t h) {
    std::string s = "BM";
    // 14 bytes of file header and 12 of DIB header make 26, which serves both as the file's
    // declared size and, two fields later, as the offset of the pixels. Pixels appended by a test
    // are not counted in the declared size.
    putLe32(s, 26);
    putLe32(s, 0);
    putLe32(s, 26);
    putLe32(s, 12);
    putLe16(s, w);
    putLe16(s, h);
    putLe16(s, 1);
    putLe16(s, 24);
    return s;
}

// File header and an info DIB header of dibSize bytes (32-bit sizes, height signed).
std::string bmpInfo(std::int32_t w, std::int32_t h, std::uint32_t dibSize = 40) {
    std::string s = "BM";
    // The declared size covers the headers alone, 54 bytes for the usual 40-byte DIB header. A
    // test that adds pixels and cares about the size must write it again at offset 2, as bmpOf
    // does.
    putLe32(s, 14 + dibSize);
    putLe32(s, 0);
    putLe32(s, 14 + dibSize);
    putLe32(s, dibSize);
    // The casts keep the two's complement bits, so a height of -2 is written as FE FF FF FF and
    // reads back as the negative, top-down height.
    putLe32(s, static_cast<std::uint32_t>(w));
    putLe32(s, static_cast<std::uint32_t>(h));
    putLe16(s, 1);
    putLe16(s, 32);
    // Thirty bytes are written by now. The rest of the DIB header is filled with zeros, among them
    // the compression field at offset 30, which makes the pixels uncompressed. dibSize must be at
    // least 16, or this would cut off fields already written.
    s.resize(14 + dibSize, '\0');
    return s;
}

// A JPEG segment: marker, length (counting itself) and payload.
std::string segment(int marker, const std::string& payload) {
    std::string s = bytes({0xFF, marker});
    // The length counts its own two bytes but not the marker, hence the + 2: a payload of 65 bytes
    // is declared as 67. A payload above 65533 bytes would not fit the field, since putBe16 drops
    // the higher bits.
    putBe16(s, static_cast<std::uint32_t>(payload.size() + 2));
    return s + payload;
}
std::string app0() {
    // The explicit 5 keeps the zero byte that ends the JFIF name; a plain literal would stop
    // before it. The payload is 14 bytes and the whole segment 18, so a test that keeps 10 of them
    // leaves a segment that promises more than the file has.
    return segment(0xE0, std::string("JFIF\0", 5) + bytes({1, 1, 0, 0, 1, 0, 1, 0, 0}));
}
// A frame header: precision, height, width, one component.
std::string frame(int marker, std::uint32_t w, std::uint32_t h) {
    // Height is written before width, as JPEG stores them, although the parameters come the other
    // way round. The segment is 13 bytes long with the width at offsets 7 and 8, so keeping 8
    // bytes cuts the width in half.
    std::string p = bytes({8});
    putBe16(p, h);
    putBe16(p, w);
    p += bytes({1, 1, 0x11, 0});
    return segment(marker, p);
}
// The start and end markers stand alone: no length or payload follows them, so they are not built
// with segment().
const std::string kSoi = bytes({0xFF, 0xD8});
const std::string kEoi = bytes({0xFF, 0xD9});
std::string scan() {
    // The two last bytes are the scan's entropy data. They come after the segment and are not
    // counted in its length, so a reader has to search for the next marker to find where the scan
    // ends. Neither is 0xFF, so they cannot be taken for one.
    return segment(0xDA, bytes({1, 1, 0, 0, 63, 0})) + bytes({0x12, 0x34});
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    // Empty when the reader must refuse the bytes, whatever the reason; the reader gives no
    // message to compare.
    std::optional<PictureHeader> expected;
};

// Wraps the header in an optional, so that rows which expect a size and rows with std::nullopt
// fill the same field.
std::optional<PictureHeader> declared(PictureFormat f, int w, int h) {
    return PictureHeader{f, w, h};
}

// Runs one table through readPictureHeader. The trace names the row in a failure message, as the
// line number is the same for each row.
void expectHeaders(const std::vector<HeaderCase>& cases) {
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = engine::readPictureHeader(c.bytes);
        // This has to be an ASSERT: the lines below read both optionals, and a mismatch would
        // leave one of them empty. It returns from this helper, so the rows after a mismatch are
        // not run. When both are empty the row has passed and the loop goes on.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(got->format, c.expected->format);
        EXPECT_EQ(got->width, c.expected->width);
        EXPECT_EQ(got->height, c.expected->height);
    }
}

// The sizes 0x0102 and 0x0304 have different bytes, so a reader with the wrong byte order cannot
// give 258 and 772. Zero sides and sides that do not fit an int are refused here, while 30000 is
// reported: the limit on sides belongs to checkPicture, which needs the size for its message.
TEST(PictureHeader, PngDeclaresItsSizeInIhdr) {
    expectHeaders({
        {"3x2", pngHeader(3, 2), declared(PictureFormat::Png, 3, 2)},
        {"wide", pngHeader(640, 1), declared(PictureFormat::Png, 640, 1)},
        {"big-endian bytes", pngHeader(0x0102, 0x0304), declared(PictureFormat::Png, 258, 772)},
        {"over the limit is still reported", pngHeader(30000, 30000),
         declared(PictureFormat::Png, 30000, 30000)},
        {"with the rest of a file", pngHeader(5, 7) + kIendChunk,
         declared(PictureFormat::Png, 5, 7)},
        {"zero width", pngHeader(0, 2), std::nullopt},
        {"zero height", pngHeader(3, 0), std::nullopt},
        {"side past any int", pngHeader(0x80000000u, 2), std::nullopt},
        {"all ones", pngHeader(0xFFFFFFFFu, 0xFFFFFFFFu), std::nullopt},
        {"cut inside the height", pngHeader(3, 2).substr(0, 23), std::nullopt},
        {"signature only", kPngSignature, std::nullopt},
        {"first chunk not IHDR", pngHeader(3, 2, "IDAT"), std::nullopt},
        {"damaged signature", "\x89PNG\r\n\x1a\r" + pngHeader(3, 2).substr(8), std::nullopt},
    });
}

// Sides are unsigned 16-bit values, so 65535 must come back as it is and not as -1. The version
// letters count as well: GIF88a is refused although its sizes are in order.
TEST(PictureHeader, GifDeclaresLittleEndianSizes) {
    expectHeaders({
        {"87a", gifHeader("GIF87a", 3, 2), declared(PictureFormat::Gif, 3, 2)},
        {"89a", gifHeader("GIF89a", 0x0102, 0x0304), declared(PictureFormat::Gif, 258, 772)},
        {"largest 16-bit", gifHeader("GIF89a", 65535, 65535),
         declared(PictureFormat::Gif, 65535, 65535)},
        {"unknown version", gifHeader("GIF88a", 3, 2), std::nullopt},
        {"zero width", gifHeader("GIF89a", 0, 2), std::nullopt},
        {"zero height", gifHeader("GIF89a", 3, 0), std::nullopt},
        {"cut inside the height", gifHeader("GIF89a", 3, 2).substr(0, 9), std::nullopt},
    });
}

// The DIB header's own size picks the layout: 12 means 16-bit sides, while 40, 108 and 124 mean
// 32-bit ones, and 20 is refused. A negative height marks rows stored from the top and is reported
// as positive. INT32_MIN is refused because its positive value does not fit an int, and a negative
// width has no meaning.
TEST(PictureHeader, BmpSizesFollowItsDibHeader) {
    expectHeaders({
        {"core header", bmpCore(3, 2), declared(PictureFormat::Bmp, 3, 2)},
        {"core header, 16-bit", bmpCore(0x0102, 0x0304), declared(PictureFormat::Bmp, 258, 772)},
        {"info header", bmpInfo(3, 2), declared(PictureFormat::Bmp, 3, 2)},
        {"info header, 32-bit", bmpInfo(0x010203, 5), declared(PictureFormat::Bmp, 66051, 5)},
        {"top-down", bmpInfo(3, -2), declared(PictureFormat::Bmp, 3, 2)},
        {"top-down, large", bmpInfo(4000, -3000), declared(PictureFormat::Bmp, 4000, 3000)},
        {"v4 header", bmpInfo(7, 9, 108), declared(PictureFormat::Bmp, 7, 9)},
        {"v5 header", bmpInfo(7, -9, 124), declared(PictureFormat::Bmp, 7, 9)},
        {"zero width", bmpInfo(0, 2), std::nullopt},
        {"zero height", bmpInfo(3, 0), std::nullopt},
        {"negative width", bmpInfo(-3, 2), std::nullopt},
        {"lowest height", bmpInfo(3, INT32_MIN), std::nullopt},
        {"core, zero height", bmpCore(3, 0), std::nullopt},
        {"unknown DIB size", bmpInfo(3, 2, 20), std::nullopt},
        {"cut inside the height", bmpInfo(3, 2).substr(0, 25), std::nullopt},
        {"magic only", "BM", std::nullopt},
    });
}

// The reader hops from segment to segment by their lengths until it meets a frame header. A scan
// or an end marker met first ends the search with no result, even when a good frame follows.
// Markers 0xC4, 0xC8 and 0xCC lie among the frame markers without being frames, so they must be
// stepped over like other segments.
TEST(PictureHeader, JpegTakesItsSizeFromTheFirstFrameHeader) {
    // A quantisation table of one id byte and 64 entries, placed before a frame to be skipped by
    // its length.
    const std::string table = segment(0xDB, std::string(65, '\x01'));
    // Filled with 2s so that a mistake shows: read as a frame header, this payload would declare
    // 514x514 (0x0202 each way) and not the 12x13 of the frame behind it.
    const std::string huffman = segment(0xC4, std::string(20, '\x02'));
    expectHeaders({
        {"baseline", kSoi + app0() + frame(0xC0, 3, 2) + scan() + kEoi,
         declared(PictureFormat::Jpeg, 3, 2)},
        {"big-endian, height first", kSoi + frame(0xC0, 0x0102, 0x0304),
         declared(PictureFormat::Jpeg, 258, 772)},
        {"extended", kSoi + frame(0xC1, 5, 4), declared(PictureFormat::Jpeg, 5, 4)},
        {"progressive", kSoi + app0() + table + frame(0xC2, 640, 480),
         declared(PictureFormat::Jpeg, 640, 480)},
        {"lossless", kSoi + frame(0xC3, 6, 7), declared(PictureFormat::Jpeg, 6, 7)},
        {"arithmetic", kSoi + frame(0xC9, 8, 9), declared(PictureFormat::Jpeg, 8, 9)},
        {"last frame kind", kSoi + frame(0xCF, 10, 11), declared(PictureFormat::Jpeg, 10, 11)},
        {"huffman table before the frame is skipped", kSoi + huffman + frame(0xC0, 12, 13),
         declared(PictureFormat::Jpeg, 12, 13)},
        {"JPG extension marker is no frame", kSoi + frame(0xC8, 99, 99) + frame(0xC0, 14, 15),
         declared(PictureFormat::Jpeg, 14, 15)},
        {"arithmetic table is no frame", kSoi + frame(0xCC, 99, 99) + frame(0xC0, 16, 17),
         declared(PictureFormat::Jpeg, 16, 17)},
        {"first frame wins", kSoi + frame(0xC0, 18, 19) + frame(0xC2, 99, 99),
         declared(PictureFormat::Jpeg, 18, 19)},
        {"fill bytes before a marker",
         kSoi + bytes({0xFF, 0xFF, 0xFF}) + app0() + bytes({0xFF}) + frame(0xC0, 20, 21),
         declared(PictureFormat::Jpeg, 20, 21)},
        {"over the limit is still reported", kSoi + frame(0xC0, 30000, 30000),
         declared(PictureFormat::Jpeg, 30000, 30000)},
        {"scan before any frame", kSoi + app0() + scan() + frame(0xC0, 3, 2), std::nullopt},
        {"end before any frame", kSoi + app0() + kEoi + frame(0xC0, 3, 2), std::nullopt},
        {"no frame at all", kSoi + app0() + table, std::nullopt},
        {"zero width", kSoi + frame(0xC0, 0, 2), std::nullopt},
        {"zero height", kSoi + frame(0xC0, 3, 0), std::nullopt},
        {"frame cut inside the width", kSoi + frame(0xC0, 3, 2).substr(0, 8), std::nullopt},
        {"segment longer than the file", kSoi + app0().substr(0, 10), std::nullopt},
        {"garbage where a marker belongs", kSoi + bytes({0x12, 0x34}) + frame(0xC0, 3, 2),
         std::nullopt},
        {"start marker only", kSoi, std::nullopt},
    });
}

// Signatures are compared with their case, so the lower-case copies fail though their sizes are
// good. The 64 zeros are longer than the plain headers above, so the bytes themselves and not a
// short length lead to the refusal.
TEST(PictureHeader, UnknownOrEmptyBytesAreNoPicture) {
    expectHeaders({
        {"empty", "", std::nullopt},
        {"html", "<html><body>Not found</body></html>", std::nullopt},
        {"json", "{\"error\":\"quota\"}", std::nullopt},
        {"zeros", std::string(64, '\0'), std::nullopt},
        {"lower-case png", "\x89png\r\n\x1a\n" + pngHeader(3, 2).substr(8), std::nullopt},
        {"lower-case gif", gifHeader("gif89a", 3, 2), std::nullopt},
        {"lower-case bmp", "bm" + bmpInfo(3, 2).substr(2), std::nullopt},
    });
}

struct CompleteCase {
    const char* name;
    std::string bytes;
    // Passed in and not found out from the bytes, so a file cut down to nothing can still be asked
    // about as each of the four formats.
    PictureFormat format;
    bool complete;
};

// pictureComplete looks at how a file ends, or for a BMP at its length, and not at what lies
// between: the PNG's 40 filler bytes are no chunks and still count as whole. PNG, JPEG and GIF may
// carry up to 16 bytes after their end mark; 17 is one too many.
TEST(PictureComplete, EachFormatMustReachItsEnd) {
    const std::string png = pngHeader(3, 2) + std::string(40, '\x11') + kIendChunk;
    const std::string jpeg = kSoi + app0() + frame(0xC0, 3, 2) + scan() + kEoi;
    const std::string gif = gifHeader("GIF89a", 3, 2) + std::string(30, '\x22') + ";";
    std::string bmp = bmpInfo(3, 2);
    bmp.resize(bmp.size() + 24, '\x33');  // 3x2 pixels of 32 bits
    std::string bmpSize;
    putLe32(bmpSize, static_cast<std::uint32_t>(bmp.size()));
    // bmpInfo declared the headers alone, 54 bytes. Here the size becomes 78, headers plus 24
    // bytes of pixels. Without this the copy that is one byte short would still hold more than it
    // declares and would count as complete.
    bmp.replace(2, 4, bmpSize);

    // A BMP has no end mark, so extra bytes do not matter to it: 100 of them pass where 17 fail
    // the other formats. Its size field lies at offsets 2 to 5, so the 5-byte cut leaves three of
    // its four bytes, and there is no declared size to compare with.
    const CompleteCase cases[] = {
        {"png", png, PictureFormat::Png, true},
        {"png with 16 bytes after its end", png + std::string(16, '\0'), PictureFormat::Png, true},
        {"png with 17 bytes after its end", png + std::string(17, '\0'), PictureFormat::Png, false},
        {"png without its closing chunk", png.substr(0, png.size() - kIendChunk.size()),
         PictureFormat::Png, false},
        {"png cut inside the closing CRC", png.substr(0, png.size() - 1), PictureFormat::Png,
         false},
        {"png closing chunk with a wrong CRC",
         png.substr(0, png.size() - 4) + bytes({0xAE, 0x42, 0x60, 0x83}), PictureFormat::Png,
         false},
        {"png cut in half", png.substr(0, png.size() / 2), PictureFormat::Png, false},
        {"jpeg", jpeg, PictureFormat::Jpeg, true},
        {"jpeg with 16 bytes after its end", jpeg + std::string(16, '\0'), PictureFormat::Jpeg,
         true},
        {"jpeg with 17 bytes after its end", jpeg + std::string(17, '\0'), PictureFormat::Jpeg,
         false},
        {"jpeg without its end marker", jpeg.substr(0, jpeg.size() - 2), PictureFormat::Jpeg,
         false},
        {"jpeg cut between the end marker's bytes", jpeg.substr(0, jpeg.size() - 1),
         PictureFormat::Jpeg, false},
        {"gif", gif, PictureFormat::Gif, true},
        {"gif with 16 bytes after its trailer", gif + std::string(16, '\0'), PictureFormat::Gif,
         true},
        {"gif with 17 bytes after its trailer", gif + std::string(17, '\0'), PictureFormat::Gif,
         false},
        {"gif without its trailer", gif.substr(0, gif.size() - 1), PictureFormat::Gif, false},
        {"bmp of its declared size", bmp, PictureFormat::Bmp, true},
        {"bmp longer than declared", bmp + std::string(100, '\0'), PictureFormat::Bmp, true},
        {"bmp one byte short", bmp.substr(0, bmp.size() - 1), PictureFormat::Bmp, false},
        {"bmp cut in half", bmp.substr(0, bmp.size() / 2), PictureFormat::Bmp, false},
        {"bmp cut inside its size field", bmp.substr(0, 5), PictureFormat::Bmp, false},
        {"empty png", "", PictureFormat::Png, false},
        {"empty jpeg", "", PictureFormat::Jpeg, false},
        {"empty gif", "", PictureFormat::Gif, false},
        {"empty bmp", "", PictureFormat::Bmp, false},
    };
    for (const CompleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An EXPECT lets the remaining rows run after a failure, since nothing below depends on
        // the result.
        EXPECT_EQ(engine::pictureComplete(c.bytes, c.format), c.complete);
    }
}

// ---- The structure a decoder may be given ---------------------------------------------------

// A PNG chunk with its CRC left as zeros (nothing here reads it).
std::string pngChunk(const char* type, const std::string& data) {
    std::string s;
    // The length counts the data alone, not the type or the CRC: a chunk with one data byte
    // declares 1 and takes 13 bytes in the file.
    putBe32(s, static_cast<std::uint32_t>(data.size()));
    return s + type + data + bytes({0, 0, 0, 0});
}
std::string pngOf(std::uint32_t w, std::uint32_t h, const std::string& middle) {
    // The header and the closing chunk are in order, so the outcome of a test hangs on the side
    // lengths and the chunks in the middle.
    return pngHeader(w, h) + middle + kIendChunk;
}

// A frame of the given components, each sampled 1x1.
std::string frameOf(int marker, std::uint32_t w, std::uint32_t h, int components) {
    std::string p = bytes({8});
    putBe16(p, h);
    putBe16(p, w);
    p.push_back(static_cast<char>(components));
    // Three bytes for each component: its number, the sampling and a table index. The payload is
    // thus 6 + 3 x components, 15 bytes for three, and always agrees with the count above. A test
    // that wants them to disagree has to build its segment by hand.
    for (int c = 1; c <= components; ++c) p += bytes({c, 0x11, 0});
    return segment(marker, p);
}
// A refinement scan of the DC bits of three components, with a tiny body of entropy data.
std::string refinementScan(const std::string& data = bytes({0x55, 0x55})) {
    // The ten bytes name three components with their tables, then the range 0 to 0 (the DC value
    // alone) and 0x10, a step from bit 1 to bit 0. The data is appended outside the segment's
    // length, as in scan(), and by default holds no 0xFF.
    return segment(0xDA, bytes({3, 1, 0, 2, 0, 3, 0, 0, 0, 0x10})) + data;
}
// A progressive 16x16 colour JPEG of this many scans.
std::string jpegOfScans(int scans, const std::string& data = bytes({0x55, 0x55})) {
    // Everything but the number of scans stays fixed. With the default data a scan takes 16 bytes,
    // so 10000 of them make a file of some 160 kB that asks for 10000 passes over a 16x16 picture.
    std::string s = kSoi + app0() + segment(0xDB, std::string(65, '\x01')) +
                    frameOf(0xC2, 16, 16, 3) + segment(0xC4, std::string(20, '\x02'));
    // The scans follow one another with nothing in between, so the marker of one ends the data of
    // the scan before it.
    for (int i = 0; i < scans; ++i) s += refinementScan(data);
    return s + kEoi;
}

std::string gifScreen(std::uint32_t w, std::uint32_t h, bool colourTable = true) {
    std::string s = "GIF89a";
    putLe16(s, w);
    putLe16(s, h);
    // The flag 0x80 announces a global colour table, and its three low bits n give 2^(n+1)
    // colours. With n = 0 that is two colours, the six bytes added below. Flag and bytes must go
    // together, or a reader would take the table for blocks.
    s += bytes({colourTable ? 0x80 : 0, 0, 0});
    if (colourTable) s += bytes({0, 0, 0, 0xFF, 0xFF, 0xFF});  // two colours
    return s;
}
// An image descriptor and its LZW data (clear, one pixel, end); flags may ask for a local table.
std::string gifImage(std::uint32_t left, std::uint32_t top, std::uint32_t w, std::uint32_t h,
                     int flags = 0) {
    // The descriptor is 10 bytes: the 0x2C mark, four 16-bit values and the flags. The size is
    // written as asked and the data is the same for any size, so a test can declare a huge image
    // in a few bytes.
    std::string s = bytes({0x2C});
    for (std::uint32_t v : {left, top, w, h}) putLe16(s, v);
    s.push_back(static_cast<char>(flags));
    // The table size comes from the low three flag bits, as for the screen: 0x81 gives 3 << 2 = 12
    // bytes, which is four colours.
    if (flags & 0x80) s += std::string(3u << ((flags & 7) + 1), '\x40');
    // A code size of 2, one sub-block of two bytes, and the zero that ends the data. Read from the
    // lowest bit in groups of three, 44 01 gives the codes 4, 0 and 5: clear, the pixel, end.
    return s + bytes({2, 2, 0x44, 0x01, 0});
}
std::string gifExtension(int label, const std::vector<std::string>& subBlocks) {
    std::string s = bytes({0x21, label});
    // Each sub-block is led by its length in one byte, so a block may have 1 to 255 bytes. A
    // longer one would get a wrong length, and an empty one would write the zero that closes the
    // extension early.
    for (const std::string& b : subBlocks) s += static_cast<char>(b.size()) + b;
    return s + bytes({0});
}
const std::string kGifTrailer = ";";
// Transparency and delay, as animations carry before each image.
const std::string kGraphicControl = gifExtension(0xF9, {bytes({1, 10, 0, 0})});

// A BMP of the given depth and compression whose file declares its own size; pixel bytes follow.
std::string bmpOf(std::int32_t w, std::int32_t h, int depth, int compression,
                  std::size_t pixelBytes) {
    std::string s = bmpInfo(w, h);
    // Offset 28 is the depth and 30 the compression, counted from the start of the file (14 bytes
    // of file header, then 14 and 16 into the DIB header). Just the low byte is changed; the
    // higher ones are already zero from bmpInfo.
    s[28] = static_cast<char>(depth);
    s[30] = static_cast<char>(compression);
    s += std::string(pixelBytes, '\x33');
    std::string size;
    // The size is taken after the pixels are added, so the file always reaches its declared end. A
    // shortage of pixels has to be noticed from width, height and depth, which is what the BMP
    // cases are after.
    putLe32(size, static_cast<std::uint32_t>(s.size()));
    s.replace(2, 4, size);
    return s;
}

struct CheckCase {
    const char* name;
    std::string bytes;
    const char* refusal;  // part of why it is refused; null for a file that may be decoded
};

// Runs one table through checkPicture, which returns the header of an acceptable file, or nothing
// and a reason in its second argument.
void expectChecks(const std::vector<CheckCase>& cases) {
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each row, so a reason left by an earlier row cannot satisfy a later
        // one.
        std::string error;
        const auto header = engine::checkPicture(c.bytes, error);
        if (!c.refusal) {
            EXPECT_TRUE(header.has_value()) << error;
            continue;
        }
        EXPECT_FALSE(header.has_value());
        // Looks for a part of the message, such as "2049x1". This ties the refusal to the right
        // cause: a file refused for some other reason fails the row.
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
}

// The limit applies to each side and not to the area: 2049x1 is refused though it has few pixels,
// and 2048 still passes. The single "x" of image data is no valid compressed stream, so the
// accepted row also shows that the check does not unpack anything.
TEST(PictureCheck, HeadersSidesAndEndsComeFirst) {
    expectChecks({
        {"no picture", "<html></html>", "not a picture"},
        {"side over 2048", pngOf(2049, 1, pngChunk("IDAT", "x")), "2049x1"},
        {"2048 wide", pngOf(2048, 1, pngChunk("IDAT", "x")), nullptr},
        {"cut off", pngHeader(3, 2) + pngChunk("IDAT", "x"), "cut off"},
    });
}

TEST(PictureCheck, JpegScansAreCountedBeforeDecoding) {
    // Restart markers and stuffed bytes lie inside a scan; a marker hidden in a segment's payload
    // is no scan; fill bytes may come before the next marker.
    const std::string busyData =
        bytes({0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD7, 0xFF, 0x00, 0xFF, 0xFF});
    // Two scan markers buried in one application segment. A search for the bytes FF DA would count
    // them; a walk that hops over the segment by its length does not see them.
    const std::string fakeScans =
        segment(0xE1, std::string(200, '\0') + bytes({0xFF, 0xDA}) + std::string(8, '\x01') +
                          bytes({0xFF, 0xDA, 0, 4, 1, 2}));
    std::string hidden = jpegOfScans(64);
    // Offset 2 is just behind the start marker, so the chain of segments stays whole. The file has
    // the 64 scans allowed, and counting the two hidden markers would make 66 and have it refused.
    hidden.insert(2, fakeScans);
    expectChecks({
        {"1 scan", jpegOfScans(1), nullptr},
        {"64 scans", jpegOfScans(64), nullptr},
        {"65 scans", jpegOfScans(65), "more than 64 scans"},
        {"10000 scans", jpegOfScans(10000), "more than 64 scans"},
        {"64 scans with restarts and stuffing", jpegOfScans(64, busyData), nullptr},
        {"65 scans with restarts and stuffing", jpegOfScans(65, busyData), "scans"},
        {"scan markers inside a segment", hidden, nullptr},
        {"baseline of 3 scans, one a component",
         kSoi + frameOf(0xC0, 8, 8, 3) + segment(0xDA, bytes({1, 1, 0, 0, 63, 0})) + bytes({1}) +
             segment(0xDA, bytes({1, 2, 0, 0, 63, 0})) + bytes({2}) +
             segment(0xDA, bytes({1, 3, 0, 0, 63, 0})) + bytes({3}) + kEoi,
         nullptr},
    });
}

// One or three components are accepted, two or four are refused. The walk does not hold a scan's
// parameters against the kind of frame: refinement scans pass behind the baseline frame 0xC0. The
// refused files here still close with an end marker, so a look at their last bytes would not be
// enough.
TEST(PictureCheck, JpegSegmentsMustWalkToTheEnd) {
    // A good beginning up to and including the one frame allowed. Rows add what comes after it, so
    // the refusals built on it stem from the part they add.
    const std::string start = kSoi + app0() + frameOf(0xC0, 16, 16, 3);
    expectChecks({
        {"grey", kSoi + frameOf(0xC0, 16, 16, 1) + scan() + kEoi, nullptr},
        {"fill bytes before markers",
         kSoi + bytes({0xFF, 0xFF}) + frameOf(0xC0, 16, 16, 3) + bytes({0xFF}) + refinementScan() +
             kEoi,
         nullptr},
        {"two components", kSoi + frameOf(0xC0, 16, 16, 2) + scan() + kEoi, "2 colour components"},
        {"four components (CMYK)", kSoi + frameOf(0xC2, 16, 16, 4) + scan() + kEoi,
         "4 colour components"},
        {"frame length not its components'",
         kSoi + segment(0xC0, bytes({8, 0, 16, 0, 16, 3, 1, 0x11, 0})) + scan() + kEoi, "segments"},
        {"a second frame", start + frameOf(0xC2, 16, 16, 3) + refinementScan() + kEoi,
         "second frame"},
        {"no scan", start + kEoi, "no scan"},
        {"garbage between segments", start + bytes({0x00, 0x12}) + refinementScan() + kEoi,
         "segments"},
        {"a start marker inside", start + kSoi + refinementScan() + kEoi, "segments"},
        {"a segment longer than the file",
         start + bytes({0xFF, 0xE1, 0x40, 0x00}) + std::string(20, '\0') + kEoi, "cut off"},
        // What follows the end marker is never decoded, so it is not walked.
        {"the end marker closes the scan data",
         start + refinementScan(bytes({1, 2, 3, 0xFF, 0xD9})) + bytes({0xFF, 0xDA, 0xFF, 0xD9}),
         nullptr},
    });
}

// Each image descriptor is checked, not just the screen size that the header reports. Size is
// tested before position: an image 2049 wide on a 100 wide screen is refused by its size and not
// as lying outside. An image may touch the edge, as 90 + 10 = 100 does, while 91 + 10 = 101 may
// not.
TEST(PictureCheck, EveryGifImageLiesWithinTheLimitAndTheScreen) {
    // 56 bytes: a 100x100 screen whose first image declares 65535x65535 (4 GB of pixels).
    std::string hostile = gifScreen(100, 100) + gifImage(0, 0, 65535, 65535);
    while (hostile.size() < 55) hostile += bytes({0x21, 0xFE, 0});
    // Screen and image take 19 + 15 = 34 bytes, and seven empty comment extensions of 3 bytes
    // bring them to 55, so nothing is cut here now. It would cut if the pieces changed length; the
    // assert below then checks the total with the trailer.
    hostile.resize(55);
    hostile += kGifTrailer;
    ASSERT_EQ(hostile.size(), 56u);
    // Some cut-off rows end in a trailer that is not read as one. In "image data without its end"
    // the sub-block declares one byte and swallows the ";" as its data, so no closing zero
    // follows. In the colour table row the flags 0x87 promise 3 << 8 = 768 bytes, with one byte
    // left in the file.
    expectChecks({
        {"one image filling the screen",
         gifScreen(100, 100) + gifImage(0, 0, 100, 100) + kGifTrailer, nullptr},
        {"no global colours, a local table",
         gifScreen(100, 100, false) + gifImage(0, 0, 10, 10, 0x81) + kGifTrailer, nullptr},
        {"an animation, extensions between images",
         gifScreen(100, 100) + gifExtension(0xFF, {"NETSCAPE2.0", bytes({1, 0, 0})}) +
             kGraphicControl + gifImage(0, 0, 100, 100) + kGraphicControl +
             gifImage(90, 90, 10, 10) + gifExtension(0xFE, {"made", std::string(255, 'x')}) +
             kGifTrailer,
         nullptr},
        {"the 56-byte 4 GB image", hostile, "65535x65535"},
        {"2049 wide on a 100 screen", gifScreen(100, 100) + gifImage(0, 0, 2049, 1) + kGifTrailer,
         "2049x1"},
        {"a later image too large",
         gifScreen(100, 100) + gifImage(0, 0, 100, 100) + gifImage(0, 0, 4000, 4000) + kGifTrailer,
         "4000x4000"},
        {"past the screen's right edge",
         gifScreen(100, 100) + gifImage(91, 0, 10, 10) + kGifTrailer, "outside"},
        {"past the screen's bottom edge",
         gifScreen(100, 100) + gifImage(0, 0, 100, 101) + kGifTrailer, "outside"},
        {"far outside", gifScreen(100, 100) + gifImage(65000, 65000, 10, 10) + kGifTrailer,
         "outside"},
        {"an image of no size", gifScreen(100, 100) + gifImage(0, 0, 0, 10) + kGifTrailer,
         "no size"},
        {"no image", gifScreen(100, 100) + kGraphicControl + kGifTrailer, "no image"},
        {"an unknown block", gifScreen(100, 100) + bytes({0}) + gifImage(0, 0, 1, 1) + kGifTrailer,
         "blocks"},
        {"a sub-block running past the end",
         gifScreen(100, 100) + gifImage(0, 0, 1, 1).substr(0, 11) + bytes({200, 1, 2}) +
             kGifTrailer,
         "cut off"},
        {"image data without its end",
         gifScreen(100, 100) + bytes({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 1}) + kGifTrailer,
         "cut off"},
        {"a colour table past the end",
         gifScreen(100, 100, false).substr(0, 10) + bytes({0x87, 0, 0}) + kGifTrailer, "cut off"},
        {"the screen cut short", "GIF89a" + bytes({1, 0, 1, 0}) + kGifTrailer, "cut off"},
    });
}

// Both oversized chunks are followed by a proper closing chunk, so the file's end looks whole and
// the walk itself has to notice them. 0x1000 promises 4096 bytes where 52 are left. 0xFFFFFFFF
// would wrap round to a small number if it were added to an offset in 32 bits.
TEST(PictureCheck, PngChunksWalkFromHeaderToEnd) {
    expectChecks({
        {"image data", pngOf(3, 2, pngChunk("IDAT", "xy")), nullptr},
        {"text and split image data",
         pngOf(3, 2, pngChunk("tEXt", "a\0b") + pngChunk("IDAT", "x") + pngChunk("IDAT", "y")),
         nullptr},
        {"no image data", pngOf(3, 2, pngChunk("tEXt", "a")), "no image data"},
        {"a chunk longer than the file",
         pngHeader(3, 2) + bytes({0, 0, 0x10, 0}) + "IDAT" + std::string(40, 'x') + kIendChunk,
         "cut off"},
        {"a length past any chunk",
         pngHeader(3, 2) + bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "IDAT" + kIendChunk, "cut off"},
    });
}

// The bytes needed are the padded row times the height: 33 pixels of 1 bit take 5 bytes, padded to
// 8, and 3 pixels of 16 bits take 6, padded to 8. Run-length data (compression 1) has no fixed
// size and is not measured this way. In the core header case, 2 pixels of 24 bits pad from 6 to 8
// bytes, 16 for both rows.
TEST(PictureCheck, BmpPixelsMustFitTheFile) {
    // Rows are padded to 4 bytes: 3 pixels of 24 bits take 12 bytes a row.
    expectChecks({
        {"32 bits, all pixels", bmpOf(3, 2, 32, 0, 24), nullptr},
        {"32 bits, one byte short", bmpOf(3, 2, 32, 0, 23), "do not fit"},
        {"24 bits, padded rows", bmpOf(3, 2, 24, 0, 24), nullptr},
        {"24 bits, padding missing", bmpOf(3, 2, 24, 0, 18), "do not fit"},
        {"top-down", bmpOf(3, -2, 32, 0, 24), nullptr},
        {"1 bit", bmpOf(33, 1, 1, 0, 8), nullptr},
        {"1 bit, short", bmpOf(33, 1, 1, 0, 7), "do not fit"},
        {"colour masks", bmpOf(3, 2, 16, 3, 16), nullptr},
        {"2048 square declared, 100 bytes given", bmpOf(2048, 2048, 32, 0, 100), "do not fit"},
        {"run lengths need not fill it", bmpOf(64, 64, 8, 1, 4), nullptr},
        {"JPEG inside", bmpOf(3, 2, 24, 4, 24), "compression 4"},
        {"7 bits a pixel", bmpOf(3, 2, 7, 0, 24), "7 bits"},
        {"core header, all pixels", bmpCore(2, 2) + std::string(16, '\0'), nullptr},
        {"core header, short", bmpCore(2, 2) + std::string(15, '\0'), "do not fit"},
    });
}

TEST(PictureCheck, PngEssentialsKeepOnlyWhatDrawingNeeds) {
    // This holds the signature as well as the IHDR chunk, so the expected result below begins like
    // a file.
    const std::string ihdr = pngHeader(3, 2);
    const std::string plte = pngChunk("PLTE", std::string(6, '\x10'));
    const std::string trns = pngChunk("tRNS", bytes({0, 255}));
    const std::string idat1 = pngChunk("IDAT", "first");
    const std::string idat2 = pngChunk("IDAT", "second");
    // A compressed comment that would inflate to megabytes, and other extras.
    const std::string extras =
        pngChunk("zTXt", std::string("Comment\0\0", 9) + std::string(500, 'z')) +
        pngChunk("iTXt", std::string("XML\0\1\0\0\0", 8) + "zz") +
        pngChunk("iCCP", std::string("icc\0\0", 5) + "zz") +
        pngChunk("gAMA", bytes({0, 0, 0xB1, 0x8F})) + pngChunk("tEXt", std::string("a\0b", 3));
    // The unwanted chunks stand before the palette, between palette and transparency, and between
    // the two pieces of image data, and three stray bytes follow the end. Dropping them must not
    // disturb the order of the rest.
    const std::string png = ihdr + extras + plte + pngChunk("sPLT", "x") + trns + idat1 +
                            pngChunk("tIME", "t") + idat2 + kIendChunk + std::string(3, '\0');
    std::string error;
    // pngEssentials is tried on a file the check has accepted. If the check refused it, the
    // comparison below would say little, so the test stops here.
    ASSERT_TRUE(engine::checkPicture(png, error)) << error;
    // Kept chunks are copied byte for byte in their old order, with their CRC fields as they were,
    // and the two IDAT chunks stay separate. What comes after the closing chunk is left out.
    EXPECT_EQ(engine::pngEssentials(png), ihdr + plte + trns + idat1 + idat2 + kIendChunk);
    // A file with nothing to drop must come back unchanged.
    const std::string plain = ihdr + idat1 + kIendChunk;
    EXPECT_EQ(engine::pngEssentials(plain), plain);
}

// One colour throughout, so a test can tell pictures apart by any pixel. The product w * h is
// worked out as an int before the cast, which is enough for the tiny sizes used here.
engine::Picture solid(int w, int h, std::uint32_t argb) {
    engine::Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<std::size_t>(w * h), argb);
    return p;
}

TEST(Pictures, HoldsEachPictureUnderItsOwnId) {
    engine::Pictures pictures;
    // The second argument of add is the number of the scene the picture belongs to; keepOnly later
    // compares against it.
    const engine::PictureId red = pictures.add(solid(2, 1, 0xFFFF0000u), 1);
    const engine::PictureId blue = pictures.add(solid(1, 3, 0xFF0000FFu), 1);
    EXPECT_NE(red, 0u);
    EXPECT_NE(blue, 0u);
    EXPECT_NE(red, blue);
    EXPECT_EQ(pictures.size(), 2u);

    const engine::Picture* r = pictures.find(red);
    ASSERT_NE(r, nullptr);
    // A draw list holds these pointers while pictures are added.
    for (int i = 0; i < 50; ++i) pictures.add(solid(1, 1, 0xFF00FF00u), 1);
    // Compared as a pointer before it is read through: had the pictures moved during the 50
    // additions, r would be dangling and the reads below undefined. The storage must therefore
    // keep its elements in place while it grows.
    ASSERT_EQ(pictures.find(red), r);
    EXPECT_EQ(r->width, 2);
    EXPECT_EQ(r->height, 1);
    EXPECT_EQ(r->pixels, std::vector<std::uint32_t>(2, 0xFFFF0000u));
    const engine::Picture* b = pictures.find(blue);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->height, 3);
    EXPECT_EQ(b->pixels, std::vector<std::uint32_t>(3, 0xFF0000FFu));

    // Id 0 is never handed out, so it can stand for "no picture"; looking it up gives null like
    // any unknown id.
    EXPECT_EQ(pictures.find(0), nullptr);
    EXPECT_EQ(pictures.find(999999), nullptr);
}

// The pixel values 1 and 2 serve as labels: after a is removed, b must still be found under its
// own id and with its own content, not shifted into the place of a.
TEST(Pictures, RemoveLetsGoOfOnePicture) {
    engine::Pictures pictures;
    const engine::PictureId a = pictures.add(solid(1, 1, 1), 1);
    const engine::PictureId b = pictures.add(solid(1, 1, 2), 1);
    pictures.remove(a);
    EXPECT_EQ(pictures.find(a), nullptr);
    ASSERT_NE(pictures.find(b), nullptr);
    EXPECT_EQ(pictures.find(b)->pixels[0], 2u);
    EXPECT_EQ(pictures.size(), 1u);
    pictures.remove(a);  // again: nothing happens
    pictures.remove(0);
    EXPECT_EQ(pictures.size(), 1u);
}

// The scene number has to be equal, not just as high: scene 6 goes as well as scene 4 when 5 is
// kept. The pictures of scene 4 stand on both sides of the kept one, so removal during the pass
// must neither skip an entry nor take the wrong one.
TEST(Pictures, KeepOnlyDropsPicturesOfOtherScenes) {
    engine::Pictures pictures;
    const engine::PictureId old1 = pictures.add(solid(1, 1, 1), 4);
    const engine::PictureId current = pictures.add(solid(1, 1, 2), 5);
    const engine::PictureId old2 = pictures.add(solid(1, 1, 3), 4);
    const engine::PictureId later = pictures.add(solid(1, 1, 4), 6);
    pictures.keepOnly(5);
    EXPECT_EQ(pictures.find(old1), nullptr);
    EXPECT_EQ(pictures.find(old2), nullptr);
    EXPECT_EQ(pictures.find(later), nullptr);
    ASSERT_NE(pictures.find(current), nullptr);
    EXPECT_EQ(pictures.find(current)->pixels[0], 2u);
    EXPECT_EQ(pictures.size(), 1u);
    // No picture belongs to scene 7, so this empties the collection.
    pictures.keepOnly(7);
    EXPECT_EQ(pictures.size(), 0u);
}

TEST(Pictures, IdsAreNotGivenAgainAfterAPictureGoes) {
    // Renderers keep a picture's texture by its id: an id given again would show the old one.
    engine::Pictures pictures;
    std::vector<engine::PictureId> seen;
    seen.push_back(pictures.add(solid(1, 1, 1), 1));
    // Removing the newest picture, the sole one here, would expose ids derived from the number of
    // pictures or from the highest id still held: both would hand out the same id again.
    pictures.remove(seen.back());
    seen.push_back(pictures.add(solid(1, 1, 2), 1));
    // Empties the collection by the other route, as the second picture is of scene 1. The two
    // additions that follow must still go on to new ids.
    pictures.keepOnly(2);
    seen.push_back(pictures.add(solid(1, 1, 3), 2));
    seen.push_back(pictures.add(solid(1, 1, 4), 2));
    // Compares each pair once: four ids give six comparisons. Checking neighbours alone would not
    // notice an id that returns after a gap.
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]);
}

}  // namespace
