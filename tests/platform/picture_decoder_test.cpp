// Downloaded pictures are decoded from memory with SDL2_image and painted over a rect; these make
// real files in memory, decode them, and paint the pixels with the software renderer.
#include "platform/sdl/picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>  // before the JPEG library's header, which needs FILE
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/offscreen.hpp"
#include "support/picture_bytes.hpp"
#include "test_atlas.hpp"

namespace {

using engine::Color;
using engine::DrawCmd;
using engine::DrawKind;
using engine::DrawList;
using engine::Picture;
using engine::Rect;
using namespace testing_atlas;


// An ARGB8888 surface with the given pixels, row by row from the top.
platform::SurfacePtr surfaceOf(int w, int h, const std::vector<std::uint32_t>& pixels) {
    // The result is null when SDL can't make the surface, so callers learn of it through a later
    // empty save. The list must hold at least w * h colours, as the loop indexes it unchecked.
    platform::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return s;
    for (int y = 0; y < h; ++y) {
        // Pitch is in bytes and may exceed w * 4 when rows are padded, so the start of a row is
        // found on a byte pointer and turned into a pixel pointer afterwards.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
        // The source list has no padding: in a 3x2 picture, x = 1, y = 1 reads entry 1 * 3 + 1 =
        // 4.
        for (int x = 0; x < w; ++x) row[x] = pixels[static_cast<std::size_t>(y * w + x)];
    }
    return s;
}

// One colour throughout lets a lossy format be checked with a small tolerance, and keeps even a
// 2049x2049 PNG far below the buffer size in saved().
platform::SurfacePtr solidSurface(int w, int h, std::uint32_t argb) {
    return surfaceOf(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), argb));
}

// The bytes a save function writes for a surface; empty when it fails.
std::string saved(SDL_Surface* surface, const std::function<int(SDL_Surface*, SDL_RWops*)>& save) {
    // The stream writes straight into this string and can't grow it, so 4 MiB (4 << 20 = 4194304
    // bytes) is the largest file that can be saved. The string must not be resized while the
    // stream is open, since that could move its storage.
    std::string buffer(4 << 20, '\0');
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (!rw || !surface) return {};
    const int result = save(surface, rw);
    // The position after saving is the file's length. It has to be read before the close, which is
    // why the save functions below pass 0 for the argument that would make SDL close the stream
    // itself.
    const Sint64 length = SDL_RWtell(rw);
    SDL_RWclose(rw);
    if (result != 0 || length <= 0) return {};
    // Cuts away the unused zeros: tests that drop the last byte or halve a file need the string to
    // end exactly where the file does.
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

// PNG is lossless and stores alpha, so tests may compare its decoded pixels for equality.
std::string pngOf(SDL_Surface* s) {
    return saved(
        s, [](SDL_Surface* surface, SDL_RWops* rw) { return IMG_SavePNG_RW(surface, rw, 0); });
}
// Quality 95 still changes colours slightly, so tests of these bytes compare through near() with a
// tolerance.
std::string jpegOf(SDL_Surface* s) {
    return saved(
        s, [](SDL_Surface* surface, SDL_RWops* rw) { return IMG_SaveJPG_RW(surface, rw, 0, 95); });
}
std::string bmpOf(SDL_Surface* s) {
    return saved(
        s, [](SDL_Surface* surface, SDL_RWops* rw) { return SDL_SaveBMP_RW(surface, rw, 0); });
}

// Takes ints so that values above 127, such as 0xFF, can be listed without a narrowing error.
// Pushing them one at a time also keeps zero bytes, which a plain string literal would end at.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

// A GIF of one image, one black pixel, on a logical screen of w x h.
std::string onePixelGif(int w, int h) {
    // Width and height fill just the low byte of their two-byte fields, so both must stay below
    // 256. The pixel data holds three-bit codes, lowest bits first: 0x44 0x01 gives 4 (clear), 0
    // (black) and 5 (end), the last one spanning both bytes. The image stays 1x1 whatever the
    // screen, so onePixelGif(2, 2) leaves three screen pixels uncovered.
    return std::string("GIF89a") + bytes({w, 0, h, 0, 0x80, 0, 0}) +  // screen, 2 colours
           bytes({0, 0, 0, 0xFF, 0xFF, 0xFF}) +                       // black, white
           bytes({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0}) +                 // image 1x1 at 0,0
           bytes({2, 2, 0x44, 0x01, 0}) +                             // clear, 0, end
           ";";
}

// A PNG signature and IHDR declaring w x h; its CRC is left as zeros.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    // The length is given because the literal contains zero bytes: 8 of signature, 4 of chunk
    // length (13) and 4 of chunk type make 16.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG numbers are big-endian, so 30000 (0x7530) becomes 00 00 75 30.
    for (std::uint32_t v : {w, h})
        for (int shift : {24, 16, 8, 0}) s.push_back(static_cast<char>(v >> shift & 0xFF));
    // Eight bits per channel, colour type 6 (RGBA), then compression, filter and interlace methods
    // of 0; the last four zeros stand where the CRC goes.
    s += bytes({8, 6, 0, 0, 0, 0, 0, 0, 0});
    return s;
}
// A complete empty chunk with its correct CRC. Appended to junk, it makes the file end as a whole
// PNG does, so a check of the ending alone would accept it.
const std::string kIendChunk = bytes({0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});

// A linear congruential generator whose arithmetic wraps at 32 bits. The same seed gives the same
// bytes on every run, so a failing case can be repeated. The top byte is used because the low bits
// of such a generator repeat after short periods.
std::string noise(std::size_t n, std::uint32_t seed) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s.push_back(static_cast<char>(seed >> 24));
    }
    return s;
}

// 3x2, every pixel its own colour and alpha.
const std::vector<std::uint32_t> kThreeByTwo = {
    0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,  // top row
    0x80FFFFFFu, 0x40102030u, 0xC0FF8000u,  // bottom row
};

// GoogleTest builds a new fixture for each test, so no decoder carries state from one test into
// another.
class PictureDecoder : public ::testing::Test {
  protected:
    platform::SdlPictureDecoder decoder;
};

// Equality with the source list fixes three things at once: the order of rows, the ARGB layout,
// and that colours are not multiplied by alpha. 0x40102030 must come back as it is, not darkened
// to a quarter.
TEST_F(PictureDecoder, PngRoundTripsItsPixelsExactly) {
    auto surface = surfaceOf(3, 2, kThreeByTwo);
    const std::string png = pngOf(surface.get());
    ASSERT_FALSE(png.empty()) << SDL_GetError();
    std::string error;
    const auto pic = decoder.decode(png, error);
    ASSERT_TRUE(pic.has_value()) << error;
    EXPECT_EQ(pic->width, 3);
    EXPECT_EQ(pic->height, 2);
    EXPECT_EQ(pic->pixels, kThreeByTwo);
}

// A 24-bit BMP of 2x2 stored top row first (negative height): red, green / blue, white.
std::string topDownBmp() {
    // The file size of 70 is 54 bytes of headers plus two rows of 8 bytes; the 54 after it is
    // where the pixels start.
    std::string s = "BM" + bytes({70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0});
    // The height is -2 in little-endian two's complement, FE FF FF FF, and the minus sign is what
    // marks the rows as stored from the top.
    s += bytes({40, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 24, 0});
    // Thirty bytes are written so far; the zeros up to 54 fill the remaining header fields, which
    // includes a compression of 0 for plain pixels.
    s.resize(54, '\0');
    // Rows of blue, green, red bytes, padded to four bytes.
    s += bytes({0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
    // Second row: blue, white and two bytes of padding, as 2 pixels * 3 bytes = 6 is rounded up to
    // 8.
    s += bytes({0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0});
    return s;
}

TEST_F(PictureDecoder, BmpGivesItsTopRowFirst) {
    // SDL writes its bottom row first; the hand-made one is stored top row first.
    const std::vector<std::uint32_t> opaque = {
        0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF102030u, 0xFFFF8000u,
    };
    auto surface = surfaceOf(3, 2, opaque);
    const std::string bmp = bmpOf(surface.get());
    ASSERT_FALSE(bmp.empty()) << SDL_GetError();
    struct BmpCase {
        const char* name;
        std::string bytes;
        int width, height;
        std::vector<std::uint32_t> pixels;
    };
    // Both storage orders must give the same result, the top row first. A decoder that ignored the
    // sign of the height would return one of the two upside down.
    const BmpCase cases[] = {
        {"bottom-up", bmp, 3, 2, opaque},
        {"top-down", topDownBmp(), 2, 2, {kRed, kGreen, kBlue, kWhite}},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto pic = decoder.decode(c.bytes, error);
        ASSERT_TRUE(pic.has_value()) << error;
        EXPECT_EQ(pic->width, c.width);
        EXPECT_EQ(pic->height, c.height);
        EXPECT_EQ(pic->pixels, c.pixels);
    }
}

TEST_F(PictureDecoder, JpegDecodesToItsSizeAndNearItsColour) {
    auto surface = solidSurface(24, 16, 0xFFC86432u);
    const std::string jpeg = jpegOf(surface.get());
    ASSERT_FALSE(jpeg.empty()) << SDL_GetError();
    std::string error;
    const auto pic = decoder.decode(jpeg, error);
    ASSERT_TRUE(pic.has_value()) << error;
    EXPECT_EQ(pic->width, 24);
    EXPECT_EQ(pic->height, 16);
    // Stops the test on a wrong count, because front(), back() and the index below would read
    // outside a shorter list.
    ASSERT_EQ(pic->pixels.size(), 24u * 16u);
    // First pixel, one near the middle (row 8, column 12, index 24 * 8 + 12 = 204) and last pixel.
    for (std::uint32_t p : {pic->pixels.front(), pic->pixels[24 * 8 + 12], pic->pixels.back()})
        EXPECT_TRUE(near(p, 0xFFC86432u, 8));
}

TEST_F(PictureDecoder, GifDecodesItsPixel) {
    std::string error;
    const auto pic = decoder.decode(onePixelGif(1, 1), error);
    ASSERT_TRUE(pic.has_value()) << error;
    EXPECT_EQ(pic->width, 1);
    EXPECT_EQ(pic->height, 1);
    ASSERT_EQ(pic->pixels.size(), 1u);
    // Masks off alpha, so this checks the colour alone.
    EXPECT_EQ(pic->pixels[0] & 0x00FFFFFFu, 0u);
}

struct SideCase {
    int width, height;
    bool decodes;
};

TEST_F(PictureDecoder, SidesUpTo2048Decode) {
    // Just inside and just outside the limit, for width and height separately. One-pixel-thin
    // pictures show that the limit applies to a side and not to the area: 2049x1 is refused
    // although it has far fewer pixels than 2048x2048.
    const SideCase cases[] = {
        {2048, 1, true}, {1, 2048, true}, {2049, 1, false}, {1, 2049, false}, {2049, 2049, false},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto surface = solidSurface(c.width, c.height, 0xFF336699u);
        const std::string png = pngOf(surface.get());
        ASSERT_FALSE(png.empty()) << SDL_GetError();
        std::string error;
        const auto pic = decoder.decode(png, error);
        // An expectation rather than an assertion, so that one failing size doesn't hide the
        // results of those after it.
        EXPECT_EQ(pic.has_value(), c.decodes) << error;
        if (pic) {
            EXPECT_EQ(pic->width, c.width);
            EXPECT_EQ(pic->height, c.height);
            EXPECT_EQ(pic->pixels.back(), 0xFF336699u);
        } else {
            // The message must name the longer side, 2049 in all the refused cases, so that a
            // refusal for some other reason doesn't pass.
            EXPECT_NE(error.find(std::to_string(std::max(c.width, c.height))), std::string::npos)
                << error;
        }
    }
}

struct HugeCase {
    const char* name;
    std::string bytes;
};

TEST_F(PictureDecoder, HugeDeclaredSizeIsRefusedBeforeDecoding) {
    // 30000x30000 would be 3.6 GB of pixels; the junk after each header, closed as a whole file
    // of its format would be, must never reach a decoder.
    std::string bmp =
        "BM" + bytes({0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0}) +
        bytes({0x30, 0x75, 0, 0, 0xD0, 0x8A, 0xFF, 0xFF, 1, 0, 32, 0});  // 30000, -30000
    // Pads to the 54 bytes that the header gives as the start of its pixels, so the noise added
    // later lies where pixels would.
    bmp.resize(0x36, '\0');
    // The same 30000 in each format's byte order: PNG and JPEG store the high byte first (75 30),
    // GIF and BMP the low byte first (30 75). The BMP height is negative, so its sign has to be
    // dropped before it is compared with the limit.
    const HugeCase cases[] = {
        {"png", pngHeader(30000, 30000) + noise(2000, 7) + kIendChunk},
        {"gif", "GIF89a" + bytes({0x30, 0x75, 0x30, 0x75, 0, 0, 0}) + noise(2000, 8) + ";"},
        {"bmp", bmp + noise(2000, 9)},
        {"jpeg", bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0x75, 0x30, 0x75, 0x30, 1, 1, 0x11, 0}) +
                     noise(2000, 10) + bytes({0xFF, 0xD9})},
    };
    for (const HugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decoder.decode(c.bytes, error).has_value());
        // Finding the number in the message shows that the declared size caused the refusal; the
        // junk alone would also have failed, but later.
        EXPECT_NE(error.find("30000"), std::string::npos) << error;
    }
}

struct BadCase {
    const char* name;
    std::string bytes;
};

TEST_F(PictureDecoder, RefusesWhatIsNoWholePicture) {
    auto surface = surfaceOf(3, 2, kThreeByTwo);
    const std::string png = pngOf(surface.get());
    auto opaqueSurface = solidSurface(24, 16, 0xFF808080u);
    const std::string jpeg = jpegOf(opaqueSurface.get());
    const std::string bmp = bmpOf(opaqueSurface.get());
    // An empty file would be refused too, and would make the cases built from it pass without
    // testing anything.
    ASSERT_FALSE(png.empty() || jpeg.empty() || bmp.empty()) << SDL_GetError();
    // PNG bytes behind a GIF header that declares 3x2 and a GIF trailer: only the GIF decoder
    // can tell.
    std::string pngAsGif = "GIF89a" + bytes({3, 0, 2, 0}) + png.substr(10) + ";";
    // Replaces six bytes and nothing more, so the rest of the PNG signature is read as the GIF
    // screen size: 1A 0A is a width of 2586 and 00 00 a height of 0. The file above differs in
    // declaring a plausible 3x2.
    std::string pngAsGifSignature = png;
    pngAsGifSignature.replace(0, 6, "GIF89a");

    // The cases run from bytes of no known format, through files cut short, to files whose start
    // and end look right but whose middle is wrong. The PNG without its last byte has all its
    // pixel data and lacks just the end of the closing CRC.
    const BadCase cases[] = {
        {"empty", ""},
        {"html", "<html><head><title>502 Bad Gateway</title></head><body></body></html>"},
        {"noise", noise(4096, 1)},
        {"more noise", noise(100000, 2)},
        {"png cut in half", png.substr(0, png.size() / 2)},
        {"png without its last byte", png.substr(0, png.size() - 1)},
        {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"bmp cut in half", bmp.substr(0, bmp.size() / 2)},
        {"png with a gif signature", pngAsGifSignature},
        {"png dressed as a gif", pngAsGif},
        {"png header, junk, closing chunk", pngHeader(3, 2) + noise(200, 3) + kIendChunk},
        {"png header only", pngHeader(3, 2)},
        {"gif screen larger than its image", onePixelGif(2, 2)},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto pic = decoder.decode(c.bytes, error);
        EXPECT_FALSE(pic.has_value());
        // A refusal must come with a reason, whichever stage refuses.
        EXPECT_FALSE(error.empty());
    }
}

// ---- Progressive JPEGs, transparency, PNG extras and hostile files ---------------------------

TEST_F(PictureDecoder, ProgressiveJpegDecodesUpToTheScanLimit) {
    const std::string fiveScans = testing_support::progressiveJpegBytes(40, 24, 0xFF3090C0u);
    ASSERT_FALSE(fiveScans.empty());
    struct ScanCase {
        const char* name;
        std::string bytes;
    };
    // Repeated refinements are no error to the decoder, only a warning it keeps to itself.
    const ScanCase cases[] = {
        {"its 5 scans", fiveScans},
        {"64 scans", testing_support::withExtraScans(fiveScans, 59)},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto pic = decoder.decode(c.bytes, error);
        ASSERT_TRUE(pic.has_value()) << error;
        EXPECT_EQ(pic->width, 40);
        EXPECT_EQ(pic->height, 24);
        for (std::uint32_t p : {pic->pixels.front(), pic->pixels[24 * 12 + 20], pic->pixels.back()})
            EXPECT_TRUE(near(p, 0xFF3090C0u, 8)) << std::hex << p;
    }
}

TEST_F(PictureDecoder, TransparentIndexesComeOutTransparent) {
    // A GIF of 2x1, red and blue, blue marked transparent by its graphic control.
    const std::string gif = std::string("GIF89a") + bytes({2, 0, 1, 0, 0x80, 0, 0}) +
                            bytes({0xFF, 0, 0, 0, 0, 0xFF}) +
                            bytes({0x21, 0xF9, 4, 1, 0, 0, 1, 0}) +     // index 1 transparent
                            bytes({0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0}) +  // image 2x1 at 0,0
                            bytes({2, 2, 0x44, 0x0A, 0}) +              // clear, 0, 1, end
                            ";";
    // The pixel data above unpacks to three-bit codes, lowest bits first: 0x44 0x0A gives 4
    // (clear), 0 (red), 1 (blue) and 5 (end).
    std::string error;
    const auto pic = decoder.decode(gif, error);
    ASSERT_TRUE(pic.has_value()) << error;
    ASSERT_EQ(pic->pixels.size(), 2u);
    EXPECT_EQ(pic->pixels[0], 0xFFFF0000u);
    // The colour behind a fully transparent pixel doesn't show, so alpha alone is checked.
    EXPECT_EQ(pic->pixels[1] >> 24, 0u);
}

// Builds a valid chunk: big-endian data length, type, data, CRC. The length counts the data alone,
// while the CRC covers type and data but not the length. With empty data, as for IEND, the length
// is 0 and the CRC is that of the type.
std::string pngChunk(const std::string& type, const std::string& data) {
    std::string s;
    // The shift binds tighter than the mask, so each step takes one byte: a size of 13 gives 00 00
    // 00 0D.
    for (int shift : {24, 16, 8, 0}) s.push_back(static_cast<char>(data.size() >> shift & 0xFF));
    const std::string typed = type + data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    s += typed;
    for (int shift : {24, 16, 8, 0}) s.push_back(static_cast<char>(crc >> shift & 0xFF));
    return s;
}
std::string deflated(const std::string& data) {
    // On the way in, size is the room available, and compressBound gives enough for the worst
    // case. compress2 then sets it to the bytes actually written, which is the length the string
    // is cut to.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

TEST_F(PictureDecoder, PngExtrasNeverReachTheLibraryAndItsPaletteStays) {
    // 2x1 of palette indexes 0 and 1: red, and blue made transparent by tRNS. Before them a
    // comment that inflates to 8 MB, a colour profile and plain text, all of which go unread.
    std::string ihdr;
    for (std::uint32_t v : {2u, 1u})
        for (int shift : {24, 16, 8, 0}) ihdr.push_back(static_cast<char>(v >> shift & 0xFF));
    // Eight-bit samples of colour type 3, which means palette indexes; such a file can't be
    // decoded without its PLTE chunk, so a filter that drops extra chunks must keep that one.
    ihdr += bytes({8, 3, 0, 0, 0});
    // Deflate shrinks a long run of one letter to about a thousandth, so the file stays small
    // while the text it unpacks to is large.
    const std::string comment = deflated(std::string(8'000'000, 'z'));
    // Explicit lengths keep the zero bytes inside the literals: "Comment", its terminator and a
    // compression method of 0 make 9. In the IDAT data the first 0 is the row's filter type,
    // followed by the indexes 0 and 1. The tRNS chunk gives index 0 an alpha of 255 and index 1 an
    // alpha of 0.
    const std::string png =
        std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
        pngChunk("zTXt", std::string("Comment\0\0", 9) + comment) +
        pngChunk("iCCP", std::string("icc\0\0", 5) + deflated(std::string(3000, 'p'))) +
        pngChunk("tEXt", std::string("Title\0Castle", 12)) +
        pngChunk("PLTE", bytes({0xFF, 0, 0, 0, 0, 0xFF})) + pngChunk("tRNS", bytes({0xFF, 0})) +
        pngChunk("IDAT", deflated(bytes({0, 0, 1}))) + pngChunk("IEND", "");
    std::string error;
    const auto pic = decoder.decode(png, error);
    ASSERT_TRUE(pic.has_value()) << error;
    ASSERT_EQ(pic->pixels.size(), 2u);
    EXPECT_EQ(pic->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pic->pixels[1] >> 24, 0u);
}

TEST_F(PictureDecoder, HostileFilesAreRefusedBeforeTheLibraryReadsThem) {
    // Each would keep the library busy for seconds or make it allocate far more than its
    // header's sides: the reasons are the check's, which runs before the library.
    const std::string big = testing_support::progressiveJpegBytes(2048, 2048, 0xFFC86432u);
    ASSERT_FALSE(big.empty());
    std::string shortBmp = "BM" + bytes({0x9A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0}) +
                           bytes({0, 8, 0, 0, 0, 8, 0, 0, 1, 0, 32, 0});  // 2048x2048, 32 bits
    // The size field 0x9A is 154, 54 of header and 100 of pixels, so it agrees with the real
    // length. The sides, however, call for 2048 * 2048 * 4 = 16777216 bytes of pixels.
    shortBmp.resize(0x36, '\0');
    shortBmp += std::string(100, '\x11');
    struct HostileCase {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The added scans bring the counts to 5 + 9995 = 10000 and 5 + 60 = 65. The second is one over
    // the limit in a tiny picture, so the count matters whatever the size.
    const HostileCase cases[] = {
        {"progressive 2048x2048 of 10000 scans", testing_support::withExtraScans(big, 9995),
         "more than 64 scans"},
        {"progressive of 65 scans",
         testing_support::withExtraScans(testing_support::progressiveJpegBytes(40, 24, 0xFF3090C0u),
                                         60),
         "more than 64 scans"},
        {"gif image of 65535x65535 on a 100x100 screen", testing_support::fourGigabyteGif(),
         "65535x65535"},
        {"bmp of 2048x2048 in 154 bytes", shortBmp, "do not fit"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decoder.decode(c.bytes, error).has_value());
        // Each reason is a piece of the check's own wording. Changing those messages means
        // changing these strings as well.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Pictures painted over a rect by the software renderer.
class PicturePainting : public ::testing::Test {
  protected:
    // Must stay declared before the renderer: members are initialised in order of declaration, and
    // the renderer is built from the atlas.
    engine::SpriteAtlas atlas = makeAtlas();
    platform::OffscreenRenderer out{atlas};

    // Black is the default background, and the tests below rely on it when they look for pixels
    // that nothing was painted on.
    static DrawList list(int w = 160, int h = 120, Color clear = Color::black()) {
        DrawList l;
        l.width = w;
        l.height = h;
        l.clear = clear;
        return l;
    }
    // The command holds a pointer to the picture, so the picture must live until render() has
    // returned. The id is passed separately and isn't checked against the picture here.
    static DrawCmd picture(engine::PictureId id, const Picture* pic, Rect r) {
        DrawCmd d;
        d.kind = DrawKind::Picture;
        d.pictureId = id;
        d.picture = pic;
        d.rect = r;
        d.color = Color::white();
        return d;
    }
    static DrawCmd fill(Rect r, Color c) {
        DrawCmd d;
        d.kind = DrawKind::Fill;
        d.rect = r;
        d.color = c;
        return d;
    }
    // Doesn't compare the number of pixels with w * h, which lets the test of broken commands
    // build pictures that contradict themselves.
    static Picture pictureOf(int w, int h, std::vector<std::uint32_t> pixels) {
        Picture p;
        p.width = w;
        p.height = h;
        p.pixels = std::move(pixels);
        return p;
    }
    // The counts belong to the latest render and don't add up over several: the same list drawn
    // twice reports two draws each time.
    const platform::PaintStats& stats() const { return out.painter()->stats(); }
    // Counts pixels that differ from the background in a half-open area: x1 and y1 are left out,
    // so 20 to 120 by 10 to 110 is 100 * 100 pixels.
    int litIn(int x0, int y0, int x1, int y1, std::uint32_t clear = kBlack) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += out.pixel(x, y) != clear ? 1 : 0;
        return n;
    }

    // Top left red, top right green, bottom left blue, bottom right white.
    Picture quadrants = pictureOf(2, 2, {kRed, kGreen, kBlue, kWhite});
};

TEST_F(PicturePainting, StretchesOverItsRect) {
    DrawList l = list();
    // The rect is x, y, width, height, so it covers columns 20 to 119 and rows 10 to 109.
    l.cmds.push_back(picture(1, &quadrants, {20, 10, 100, 100}));
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(stats().pictureDraws, 1);
    // Linear scaling blends near the middle; the corners keep their colours.
    struct Sample {
        int x, y;
        std::uint32_t color;
    };
    // Each quadrant is sampled near its corner and a little further in. The last four samples lie
    // one pixel outside each edge: column 19, column 120, row 9 and row 110.
    const Sample samples[] = {
        {21, 11, kRed},   {30, 20, kRed},    {118, 11, kGreen},  {110, 20, kGreen},
        {21, 108, kBlue}, {30, 100, kBlue},  {118, 108, kWhite}, {110, 100, kWhite},
        {19, 50, kBlack}, {120, 50, kBlack}, {70, 9, kBlack},    {70, 110, kBlack},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        EXPECT_TRUE(near(out.pixel(s.x, s.y), s.color, 8));
    }
    // None of the four colours blends to black, so a full count means there is no gap anywhere in
    // the rect.
    EXPECT_EQ(litIn(20, 10, 120, 110), 100 * 100);
}

TEST_F(PicturePainting, BlendsItsAlphaOverWhatIsBeneath) {
    const Picture half = pictureOf(1, 1, {0x80FF0000u});
    const Picture clear = pictureOf(1, 1, {0x000000FFu});
    DrawList l = list();
    l.cmds.push_back(fill({0, 0, 160, 120}, Color::rgba8(0, 0, 255)));
    l.cmds.push_back(picture(1, &half, {10, 10, 40, 40}));
    l.cmds.push_back(picture(2, &clear, {80, 10, 40, 40}));
    ASSERT_TRUE(out.render(l));
    // An alpha of 0x80 is 128 of 255: red gives 128 (0x80), and the blue beneath keeps 255 * 127 /
    // 255 = 127 (0x7F). The tolerance of 2 allows for rounding in the blend.
    EXPECT_TRUE(near(out.pixel(30, 30), 0xFF80007Fu, 2));
    EXPECT_EQ(out.pixel(100, 30), kBlue);
}

TEST_F(PicturePainting, KeepsTheDrawOrderAmongOtherCommands) {
    const Picture green = pictureOf(1, 1, {kGreen});
    DrawList l = list();
    // The three areas overlap in pairs: red covers columns 0 to 79, the picture 40 to 119 and blue
    // 100 to 159. Painting all pictures before or after all fills would get one of the two
    // overlaps wrong.
    l.cmds.push_back(fill({0, 0, 80, 120}, Color::rgba8(255, 0, 0)));
    l.cmds.push_back(picture(1, &green, {40, 0, 80, 120}));
    l.cmds.push_back(fill({100, 0, 60, 120}, Color::rgba8(0, 0, 255)));
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(out.pixel(20, 60), kRed);
    EXPECT_EQ(out.pixel(60, 60), kGreen);  // over the red fill
    EXPECT_EQ(out.pixel(90, 60), kGreen);
    EXPECT_EQ(out.pixel(110, 60), kBlue);  // the later fill over the picture
}

TEST_F(PicturePainting, UploadsOncePerPictureWhileItIsDrawn) {
    DrawList l = list();
    l.cmds.push_back(picture(1, &quadrants, {0, 0, 50, 50}));
    // Same id and same picture in another place: two draws must share one texture.
    l.cmds.push_back(picture(1, &quadrants, {60, 0, 50, 50}));
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(stats().pictureDraws, 2);
    EXPECT_EQ(stats().pictureUploads, 1);
    EXPECT_EQ(out.painter()->pictureTextures(), 1u);

    // In the second frame the texture is still held from the first, so there are draws but no
    // upload.
    ASSERT_TRUE(out.render(l));
    EXPECT_EQ(stats().pictureDraws, 2);
    EXPECT_EQ(stats().pictureUploads, 0);
    EXPECT_EQ(out.painter()->pictureTextures(), 1u);
    EXPECT_TRUE(near(out.pixel(61, 1), kRed, 8));
}

TEST_F(PicturePainting, FreesTheTextureOfAPictureNoLongerDrawn) {
    const Picture other = pictureOf(1, 1, {kGreen});
    DrawList both = list();
    both.cmds.push_back(picture(1, &quadrants, {0, 0, 50, 50}));
    both.cmds.push_back(picture(2, &other, {60, 0, 50, 50}));
    ASSERT_TRUE(out.render(both));
    EXPECT_EQ(stats().pictureUploads, 2);
    EXPECT_EQ(out.painter()->pictureTextures(), 2u);

    // Leaving out picture 1 must free its texture and no other: no upload and one texture left
    // mean that picture 2 kept its own.
    DrawList one = list();
    one.cmds.push_back(picture(2, &other, {60, 0, 50, 50}));
    ASSERT_TRUE(out.render(one));
    EXPECT_EQ(stats().pictureUploads, 0);
    EXPECT_EQ(out.painter()->pictureTextures(), 1u);

    // A frame without any pictures still has to do the clearing up, or the last texture would
    // stay.
    ASSERT_TRUE(out.render(list()));
    EXPECT_EQ(stats().pictureDraws, 0);
    EXPECT_EQ(out.painter()->pictureTextures(), 0u);

    // Shown again, it is uploaded again.
    ASSERT_TRUE(out.render(both));
    EXPECT_EQ(stats().pictureUploads, 2);
    EXPECT_TRUE(near(out.pixel(1, 1), kRed, 8));
    EXPECT_EQ(out.pixel(85, 25), kGreen);
}

TEST_F(PicturePainting, BrokenPictureCommandsDrawNothing) {
    const Picture tooFew = pictureOf(2, 2, {kRed, kRed, kRed});
    const Picture tooMany = pictureOf(1, 1, {kRed, kRed});
    const Picture noPixels = pictureOf(4, 4, {});
    const Picture zeroSized = pictureOf(0, 0, {});
    // -1 * -1 = 1 matches its one pixel, so comparing the product with the pixel count isn't
    // enough; the sign of the sides has to be checked too. The zero-sized picture above matches
    // its count of 0 in the same way.
    const Picture negative = pictureOf(-1, -1, {kRed});
    struct Broken {
        const char* name;
        const Picture* picture;
    };
    const Broken cases[] = {
        {"null", nullptr},        {"too few pixels", &tooFew}, {"too many pixels", &tooMany},
        {"no pixels", &noPixels}, {"zero size", &zeroSized},   {"negative size", &negative},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList l = list();
        l.cmds.push_back(picture(7, c.picture, {10, 10, 100, 100}));
        // Rendering still succeeds: a broken command is skipped and doesn't fail the whole frame.
        ASSERT_TRUE(out.render(l));
        EXPECT_EQ(stats().pictureDraws, 0);
        EXPECT_EQ(stats().pictureUploads, 0);
        EXPECT_EQ(out.painter()->pictureTextures(), 0u);
        EXPECT_EQ(litIn(0, 0, 160, 120), 0);
    }
}

TEST_F(PicturePainting, DecodedPngPaintsItsPixels) {
    auto surface = surfaceOf(2, 2, {kRed, kGreen, kBlue, kWhite});
    const std::string png = pngOf(surface.get());
    ASSERT_FALSE(png.empty()) << SDL_GetError();
    std::string error;
    const auto pic = platform::SdlPictureDecoder().decode(png, error);
    ASSERT_TRUE(pic.has_value()) << error;
    DrawList l = list();
    // The pointer leads into the optional, so it must stay alive and unchanged until the render is
    // done. Stretched over the whole 160x120 target, each of the four pixels covers about 80x60,
    // and the samples below lie one pixel in from the corners, away from the blended middle.
    l.cmds.push_back(picture(1, &*pic, {0, 0, 160, 120}));
    ASSERT_TRUE(out.render(l));
    EXPECT_TRUE(near(out.pixel(1, 1), kRed, 8));
    EXPECT_TRUE(near(out.pixel(158, 1), kGreen, 8));
    EXPECT_TRUE(near(out.pixel(1, 118), kBlue, 8));
    EXPECT_TRUE(near(out.pixel(158, 118), kWhite, 8));
}

}  // namespace
