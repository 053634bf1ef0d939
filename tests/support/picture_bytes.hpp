#pragma once
// Picture files made in memory for tests: a PNG and a progressive JPEG of one colour, a PNG header
// that declares a size without the pixels to back it, and the hostile files a promotion server
// might send (a JPEG of thousands of scans, a GIF whose image declares 4 GB).
#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>  // after SDL.h, which brings the FILE it needs

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// A w x h PNG filled with one 0xAARRGGBB colour (empty when SDL cannot make it).
inline std::string pngBytes(int w, int h, std::uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    SDL_FillRect(s, nullptr, argb);
    std::vector<char> buffer(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    std::string out;
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0)
        out.assign(buffer.data(), static_cast<std::size_t>(SDL_RWtell(rw)));
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// The picture in a file's bytes, for the caller to free; null when SDL cannot read it.
inline SDL_Surface* loadPicture(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

// A w x h colour JPEG of one 0xAARRGGBB colour written progressively in 5 scans: the DC
// coefficients' high bits, each component's AC coefficients, then the DC coefficients' last bit
// (empty on failure).
inline std::string progressiveJpegBytes(int w, int h, std::uint32_t argb) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    static const jpeg_scan_info script[] = {
        {3, {0, 1, 2, 0}, 0, 0, 0, 1},  {1, {0, 0, 0, 0}, 1, 63, 0, 0},
        {1, {1, 0, 0, 0}, 1, 63, 0, 0}, {1, {2, 0, 0, 0}, 1, 63, 0, 0},
        {3, {0, 1, 2, 0}, 0, 0, 1, 0},
    };
    c.scan_info = script;
    c.num_scans = 5;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * 3);
    for (std::size_t x = 0; x < row.size(); x += 3) {
        row[x] = static_cast<JSAMPLE>(argb >> 16 & 0xFF);
        row[x + 1] = static_cast<JSAMPLE>(argb >> 8 & 0xFF);
        row[x + 2] = static_cast<JSAMPLE>(argb & 0xFF);
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    jpeg_destroy_compress(&c);
    return bytes;
}

// The colour JPEG with n more scans before its end marker: each refines the DC bits of the three
// components (1, 2 and 3) with two bytes of data, 16 bytes a scan. In a progressive file every
// one makes the decoder walk all the picture's blocks again.
inline std::string withExtraScans(std::string jpeg, long n) {
    const std::string scan("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x03\x00\x00\x00\x10\x55\x55", 16);
    const std::string end = jpeg.substr(jpeg.size() - 2);
    jpeg.resize(jpeg.size() - 2);
    jpeg.reserve(jpeg.size() + scan.size() * static_cast<std::size_t>(n) + 2);
    for (long i = 0; i < n; ++i) jpeg += scan;
    return jpeg + end;
}

// 56 bytes: a GIF of a 100x100 screen whose first image declares 65535x65535, which a decoder
// that trusted it would allocate 4 GB for.
inline std::string fourGigabyteGif() {
    std::string g("GIF89a\x64\x00\x64\x00\x80\x00\x00", 13);           // screen, 2 colours
    g += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);                   // black, white
    g += std::string("\x2C\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x00", 10);  // the image
    g += std::string("\x02\x02\x44\x01\x00", 5);                       // its pixels
    for (int i = 0; i < 7; ++i) g += std::string("\x21\xFE\x00", 3);   // empty comments
    return g + ";";
}

// The opening of a PNG declaring w x h, followed by filler instead of pixels.
inline std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // depth, colour, CRC
    b += std::string(1000, 'x');
    b += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return b;
}

}  // namespace testing_support
