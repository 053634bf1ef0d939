// Blocks with a shape of their own: furniture, plants, fences, stairs, doors and the bed.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "art/block_patterns.hpp"

namespace art {

namespace {

// Many coordinates below are plain literals, such as 15 for the last column and 32 for the height
// of a door, and they fit only while N is 16. A different kBlockPx would leave them where they
// are.
constexpr int N = kBlockPx;

// The neutral palettes objects borrow for their parts.
constexpr Palette kOak{hex(0xB8864C), hex(0xD4A468), hex(0x946A38), hex(0x5E4020), 0, 0};
constexpr Palette kDarkWood{hex(0x6E4A2A), hex(0x8C6238), hex(0x553820), hex(0x36220F), 0, 0};
constexpr Palette kIron{hex(0xA8AAB2), hex(0xDCDEE4), hex(0x74767E), hex(0x44464E), 0, 0};
// Painted with fillRect, which replaces pixels, so a window pane ends up translucent in the
// finished picture instead of being tinted by the wood under it.
constexpr Argb kGlassPane = hex(0xB8E0F4, 150);

// Horizontal wood grain inside a rectangle.
void woodGrain(Canvas& c, int x, int y, int w, int h, const Palette& p, std::uint32_t seed) {
    // Dividing xx by 3 gives three neighbouring columns the same random value, so about a quarter
    // of the streaks are dark and each is up to 3 pixels long. Streaks line up with canvas columns
    // 0, 3, 6 and so on, not with the rectangle: one starting at x = 1 opens with a 2-pixel
    // streak.
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            c.set(xx, yy, rand01(xx / 3, yy, seed) < 0.25f ? p.dark : p.base);
}

// Vertical boards (for doors and posts).
void verticalBoards(Canvas& c, int x, int y, int w, int h, int boardW, const Palette& p,
                    std::uint32_t seed) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            // Board columns count from the left edge of the rectangle. With boardW 4 a board reads
            // light, body, body, deep, and a width that is no multiple of boardW cuts the last
            // board short.
            int bx = (xx - x) % boardW;
            // Here y is the divided coordinate, so the grain runs down the boards in steps of 3
            // rows.
            Argb col = rand01(xx, yy / 3, seed) < 0.25f ? p.dark : p.base;
            if (bx == 0) col = p.light;
            if (bx == boardW - 1) col = p.deep;
            c.set(xx, yy, col);
        }
}

// Draws a one-pixel border inside the rectangle. hline and vline include both ends, hence the - 1
// on the far sides.
void frame(Canvas& c, int x, int y, int w, int h, Argb col) {
    c.hline(x, x + w - 1, y, col);
    c.hline(x, x + w - 1, y + h - 1, col);
    c.vline(x, y, y + h - 1, col);
    c.vline(x + w - 1, y, y + h - 1, col);
}

// 3x5 capital letters for labels.
void letter(Canvas& c, int x, int y, char ch, Argb col) {
    static constexpr std::array<std::array<const char*, 5>, 2> kGlyphs{{
        {"###", ".#.", ".#.", ".#.", ".#."},  // T
        {"#.#", "###", "###", "###", "#.#"},  // N
    }};
    // Every character other than 'T' is drawn as the second glyph, so a new letter needs both a
    // table entry and a change to this choice.
    const auto& g = kGlyphs[ch == 'T' ? 0 : 1];
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < 3; ++i)
            if (g[static_cast<std::size_t>(r)][i] == '#') c.set(x + i, y + r, col);
}

}  // namespace

Canvas paintChest(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    woodGrain(c, 0, 0, N, N, p, seed);
    for (int y : {4, 9}) c.hline(1, 14, y, p.light);
    c.hline(1, 14, 6, p.deep);  // lid gap
    c.hline(1, 14, 5, p.dark);
    // The frame comes after the lid lines and the bevel after the frame: the bevel reads the
    // pixels already there and tints the ring just inside the border.
    frame(c, 0, 0, N, N, p.deep);
    bevel(c, 1, 1, N - 2, N - 2, 0.3f, 0.3f);
    // Iron corners and latch.
    for (int cx : {1, 13})
        for (int cy : {1, 13}) c.fillRect(cx, cy, 2, 2, p.accent);
    // The latch covers columns 6 to 9 and rows 4 to 8, across the lid gap at row 6, so it has to
    // be drawn after the lid lines.
    c.fillRect(6, 4, 4, 5, p.accent);
    frame(c, 6, 4, 4, 5, shade(p.accent, -0.55f));
    c.set(7, 5, p.accentLight);
    c.set(7, 6, shade(p.accent, -0.7f));
    c.set(8, 6, shade(p.accent, -0.7f));
    return c;
}

Canvas paintCraftingTable(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    // Top: a light work surface with a grid scored into it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < N; ++x)
            c.set(x, y, rand01(x, y, seed) < 0.2f ? p.accent : p.accentLight);
    // Two score lines at columns 5 and 10 split the 16-pixel top into three fields of nearly equal
    // width.
    for (int x : {5, 10}) c.vline(x, 0, 3, p.dark);
    c.hline(0, 15, 3, p.deep);
    // Sides: darker boards with the tools hung on them.
    verticalBoards(c, 0, 4, N, 12, 4, p, seed + 1);
    // Hammer.
    c.vline(4, 7, 13, kOak.deep);
    c.vline(3, 8, 13, kOak.light);
    c.fillRect(1, 6, 6, 2, kIron.base);
    c.hline(1, 6, 6, kIron.light);
    c.hline(1, 6, 7, kIron.dark);
    // Saw.
    for (int y = 7; y <= 12; ++y) c.hline(9, 9 + (12 - y) / 2 + 2, y, kIron.base);
    // The blade narrows downwards: row 7 ends at column 9 + 5 / 2 + 2 = 13, row 12 at column 11.
    // The teeth sit one column past that edge on every second row, at columns 14, 13 and 12.
    for (int y = 7; y <= 12; y += 2) c.set(9 + (12 - y) / 2 + 3, y, kIron.dark);
    c.vline(9, 7, 12, kIron.light);
    c.fillRect(10, 13, 3, 2, kOak.dark);
    frame(c, 0, 0, N, N, p.deep);
    return c;
}

Canvas paintBookshelf(const Palette& p, int, std::uint32_t seed) {
    static constexpr Argb kSpines[] = {hex(0xB83A30), hex(0x3A5AB8), hex(0x3A8A3A), hex(0x8A5A2A),
                                       hex(0x7A3A9A), hex(0x2E8C8C), hex(0xC8A030)};
    Canvas c(N, N);
    woodGrain(c, 0, 0, N, N, p, seed);
    for (int shelf = 0; shelf < 2; ++shelf) {
        // The shelves span rows 2 to 6 and 9 to 13, which leaves rows 7 and 14 for the boards
        // under them.
        int top = 2 + shelf * 7, bottom = top + 4;
        c.fillRect(1, top, 14, 5, p.deep);
        int x = 1;
        int book = 0;
        while (x < 15) {
            // One hash per book supplies width, height, colour and gap, so the same seed always
            // gives the same shelf.
            auto h = hashAt(book, shelf, seed);
            // A book is 2 pixels wide when h % 3 is 0 and 3 otherwise, cut to the room left before
            // column 15. Since x is below 15 here, the width is at least 1 and the loop always
            // moves on.
            int w = std::min(1 + static_cast<int>(h % 3 == 0 ? 1 : 2), 15 - x);
            // A value of 1 makes the book one row shorter at the top; nothing is slanted.
            int lean = static_cast<int>((h >> 4) % 3 == 0 ? 1 : 0);
            Argb col = kSpines[(h >> 8) % std::size(kSpines)];
            for (int xx = x; xx < x + w; ++xx)
                for (int yy = top + lean; yy <= bottom; ++yy) {
                    // Later tests win: the top edge and the band both replace the lit left column
                    // where they cross it.
                    Argb px = col;
                    if (xx == x) px = shade(col, 0.3f);
                    if (yy == top + lean) px = shade(col, 0.45f);
                    if (yy == top + 2) px = shade(col, -0.25f);  // a band on the spine
                    c.set(xx, yy, px);
                }
            // About one book in five is followed by a one-pixel gap that shows the deep
            // background.
            x += w + (h % 5 == 0 ? 1 : 0);
            ++book;
        }
        c.hline(1, 14, bottom + 1, p.light);  // shelf board
    }
    frame(c, 0, 0, N, N, p.deep);
    // With a height of 2 and a dark amount of 0 this only lightens row 0 between the corners. Row
    // 1 is shaded by zero and keeps its colour.
    bevel(c, 1, 0, N - 2, 2, 0.3f, 0.0f);
    return c;
}

Canvas paintNoteblock(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    woodGrain(c, 0, 0, N, N, p, seed);
    frame(c, 0, 0, N, N, p.deep);
    bevel(c, 1, 1, N - 2, N - 2, 0.3f, 0.35f);
    // A quaver on the front, with its own small shadow.
    Canvas note(N, N);
    // The note gets a canvas of its own so that its silhouette can be stamped one pixel down and
    // to the right as a shadow. The shadow has to go in before the note is drawn, or it would
    // cover parts of it.
    note.fillEllipse(6.5f, 11.0f, 2.5f, 1.8f, p.accent);
    note.vline(8, 3, 10, p.accent);
    note.vline(9, 3, 4, p.accent);
    note.set(10, 4, p.accent);
    note.vline(11, 5, 6, p.accent);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (note.opaqueAt(x, y)) c.set(x + 1, y + 1, p.deep);
    c.draw(note, 0, 0);
    c.set(5, 10, p.accentLight);
    c.set(8, 3, p.accentLight);
    return c;
}

Canvas paintTnt(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    c.forEach([&](int x, int y, Argb& px) {
        // Each group of four columns reads dark, light, base, base, like a row of round sticks.
        // The noise then darkens about 6 in 100 pixels.
        int s = x % 4;
        px = s == 0 ? p.dark : (s == 1 ? p.light : p.base);
        if (rand01(x, y, seed) < 0.06f) px = p.dark;
    });
    c.hline(0, 15, 0, p.deep);
    // The label takes rows 5 to 11. Its two edge rows are recoloured next, leaving rows 6 to 10,
    // exactly the 5 rows a letter needs.
    for (int y = 5; y <= 11; ++y) c.hline(0, 15, y, p.accentLight);
    c.hline(0, 15, 5, p.accent);
    c.hline(0, 15, 11, p.accent);
    Argb ink = hex(0x181818);
    // Letters are 3 pixels wide, so the three cover columns 2 to 4, 6 to 8 and 11 to 13.
    letter(c, 2, 6, 'T', ink);
    letter(c, 6, 6, 'N', ink);
    letter(c, 11, 6, 'T', ink);
    c.hline(0, 15, 15, p.deep);
    return c;
}

Canvas paintAnvil(const Palette& p, int, std::uint32_t) {
    Canvas c(N, N);
    // Only '#' has an ink, so dots leave the canvas alone. The shape keeps to rows 3 to 13 and
    // columns 1 to 14, which leaves a free pixel on every side for the outline.
    c.paint(0, 0,
            {"................", "................", "................", ".##############.",
             "..############..", "....##########..", ".....#######....", "......#####.....",
             "......#####.....", "......#####.....", ".....#######....", "...##########...",
             "..############..", "..############..", "................"},
            {{'#', p.base}});
    // The working face is polished.
    c.hline(2, 13, 3, p.light);
    c.hline(3, 12, 4, mix(p.base, p.light, 0.4f));
    // This must run before the outline. It finds edges by looking for neighbours that are not
    // opaque, and once outlined the body would have none, so the outline itself would be tinted.
    rimLight(c, 0.35f, 0.35f);
    outline(c, p.deep);
    return c;
}

Canvas paintTorch(const Palette& p, int, std::uint32_t) {
    Canvas c(N, N);
    // Glow first, so the flame and the stick sit on top of it.
    c.fillCircle(7.5f, 4.5f, 5.0f, withAlpha(p.accentLight, 40));
    c.fillCircle(7.5f, 4.5f, 3.6f, withAlpha(p.accentLight, 70));
    for (int y = 6; y < N; ++y) {
        c.set(7, y, kOak.light);
        c.set(8, y, kOak.dark);
    }
    c.set(7, 6, kDarkWood.deep);
    c.set(8, 6, kDarkWood.deep);
    // The flame is a cross of two rectangles, 2 by 4 and 4 by 2, with a single off-centre pixel as
    // its tip. The core goes on last, over the middle.
    c.fillRect(7, 2, 2, 4, p.base);  // outer flame
    c.fillRect(6, 3, 4, 2, p.base);
    c.set(7, 1, p.base);
    c.fillRect(7, 3, 2, 2, p.light);  // hot core
    c.set(7, 4, p.accentLight);
    return c;
}

Canvas paintLadder(const Palette& p, int, std::uint32_t) {
    Canvas c(N, N);
    for (int y = 0; y < N; ++y) {
        c.set(2, y, p.light);
        c.set(3, y, p.dark);
        c.set(12, y, p.base);
        c.set(13, y, p.deep);
    }
    for (int r = 0; r < 4; ++r) {
        // Rungs start at rows 1, 5, 9 and 13. Each uses three rows with its shadow, so the last
        // shadow lands on row 15, still inside the canvas.
        int y = 1 + r * 4;
        c.hline(4, 11, y, p.light);
        c.hline(4, 11, y + 1, p.dark);
        c.set(4, y + 2, withAlpha(p.deep, 120));  // rung shadow on the rail
    }
    return c;
}

Canvas paintStairs(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c;
    // The variant only picks the material; the step is cut out of the finished block texture
    // afterwards. Every value other than 0, 1 and 2 gives bricks.
    switch (variant) {
        case 0:
            c = paintPlanks(p, 0, seed);
            break;
        case 1:
            c = paintPebbles(p, 0, seed);
            break;
        case 2:
            c = paintSmooth(p, 0, seed);
            break;
        default:
            c = paintBricks(p, 0, seed);
            break;
    }
    // Clearing the upper right quarter leaves the upper left quarter standing on a full lower
    // half, which is the side view of one step.
    for (int y = 0; y < N / 2; ++y)
        for (int x = N / 2; x < N; ++x) c.set(x, y, kClear);
    // Treads lit, risers and underside shaded.
    for (int x = 0; x < N / 2; ++x) c.set(x, 0, shade(c.at(x, 0), 0.45f));
    for (int x = N / 2; x < N; ++x) c.set(x, N / 2, shade(c.at(x, N / 2), 0.45f));
    // The riser is column 7, from row 1 to row 7. Starting at 1 keeps the lit tread pixel at row 0
    // from being darkened again.
    for (int y = 1; y < N / 2; ++y) c.set(N / 2 - 1, y, shade(c.at(N / 2 - 1, y), -0.4f));
    for (int y = N / 2 + 1; y < N; ++y) c.set(N - 1, y, shade(c.at(N - 1, y), -0.4f));
    // These passes read back what earlier ones wrote, so the tints add up at the corners: the
    // lower right pixel is darkened twice and the upper left one lightened twice.
    for (int x = 0; x < N; ++x) c.set(x, N - 1, shade(c.at(x, N - 1), -0.35f));
    for (int y = 0; y < N; ++y) c.set(0, y, shade(c.at(0, y), 0.2f));
    return c;
}

Canvas paintFencePost(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c(N, N);
    if (variant == 0) {
        // Width and board width are both 4, so the post is a single board with a light left and a
        // deep right edge.
        verticalBoards(c, 6, 1, 4, 15, 4, p, seed);
        c.hline(6, 9, 1, p.light);
        c.hline(7, 8, 0, p.light);  // rounded cap
        c.set(6, 0, kClear);
        return c;
    }
    Canvas stone = paintPebbles(p, 0, seed);
    // The shaft is columns 4 to 11 of a whole pebble texture. The cap reaches one pixel further on
    // both sides and replaces row 2 of the shaft, which is why the bevel below starts at row 3.
    for (int y = 2; y < N; ++y)
        for (int x = 4; x < 12; ++x) c.set(x, y, stone.at(x, y));
    for (int x = 3; x < 13; ++x) {  // cap stone
        c.set(x, 0, p.light);
        c.set(x, 1, p.base);
        c.set(x, 2, p.deep);
    }
    bevel(c, 4, 3, 8, 13, 0.25f, 0.35f);
    return c;
}

Canvas paintFenceRails(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c(N, N);
    if (variant == 0) {
        // Each rail is three rows thick and runs from edge to edge, so rails in adjoining pictures
        // meet. The rail's row feeds the noise, which gives the two rails different grain.
        for (int rail : {3, 9})
            for (int x = 0; x < N; ++x) {
                c.set(x, rail, p.light);
                c.set(x, rail + 1, rand01(x / 3, rail, seed) < 0.3f ? p.dark : p.base);
                c.set(x, rail + 2, p.deep);
            }
        return c;
    }
    Canvas stone = paintPebbles(p, 0, seed);
    for (int y = 4; y < N; ++y)
        for (int x = 0; x < N; ++x) c.set(x, y, stone.at(x, y));
    c.hline(0, 15, 4, p.light);
    c.hline(0, 15, 5, shade(p.base, 0.15f));
    return c;
}

Canvas paintSign(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    // The post is drawn first, and its row 9 disappears under the board, which covers rows 1 to 9.
    for (int y = 9; y < N; ++y) {
        c.set(7, y, p.dark);
        c.set(8, y, p.deep);
    }
    woodGrain(c, 1, 1, 14, 9, p, seed);
    frame(c, 1, 1, 14, 9, p.deep);
    bevel(c, 2, 2, 12, 7, 0.35f, 0.3f);
    // Lines of writing.
    for (int row : {4, 6}) {
        int x = 4;
        while (x < 12) {
            // Words are 1 to 3 pixels long with one pixel between them, and none passes column 11.
            // A word of 3 starting at column 10 is cut to 2 pixels, and x then becomes 14 and ends
            // the row.
            int w = 1 + static_cast<int>(hashAt(x, row, seed) % 3);
            c.hline(x, std::min(x + w - 1, 11), row, hex(0x3A2612));
            x += w + 1;
        }
    }
    return c;
}

Canvas paintSapling(const Palette& p, int variant, std::uint32_t) {
    Canvas c(N, N);
    if (variant == 1) {  // dry desert bush: bare branching twigs
        Argb twig = p.base, twigDark = p.dark;
        c.line(8, 15, 8, 9, twig);
        c.line(8, 12, 4, 8, twig);
        c.line(4, 8, 3, 5, twigDark);
        c.line(8, 11, 12, 7, twig);
        c.line(12, 7, 13, 4, twigDark);
        c.line(8, 9, 7, 5, twig);
        c.line(6, 10, 2, 10, twigDark);
        c.line(10, 9, 14, 10, twigDark);
        c.line(5, 9, 6, 6, twigDark);
        c.set(9, 15, twigDark);
        c.set(7, 15, p.light);
        return c;
    }
    // The bush has returned by now, so from here on variant 0 is the green sapling and every other
    // value the withered one.
    Argb stem = variant == 0 ? kOak.dark : p.deep;
    c.vline(7, variant == 0 ? 8 : 10, 15, stem);
    c.vline(8, variant == 0 ? 9 : 10, 15, shade(stem, -0.3f));
    if (variant == 0) {
        c.fillCircle(8.0f, 5.5f, 3.3f, p.base);
        c.fillCircle(4.5f, 8.5f, 2.2f, p.base);
        c.fillCircle(11.5f, 8.5f, 2.2f, p.base);
        c.fillCircle(7.0f, 4.5f, 1.3f, p.light);
        c.set(4, 7, p.light);
        c.set(11, 7, p.light);
        c.fillCircle(9.5f, 7.0f, 1.0f, p.dark);
        // Runs after all the leaves are placed, so the light follows the outer edge of the joined
        // crown and not each circle.
        rimLight(c, 0.2f, 0.3f);
        return c;
    }
    // Withered: the same little tree, its crown browned and sagging, leaves on the ground.
    c.fillEllipse(8.0f, 8.5f, 3.4f, 2.3f, p.base);
    c.fillEllipse(4.5f, 11.0f, 2.0f, 1.9f, p.dark);
    c.fillEllipse(11.5f, 11.0f, 2.0f, 1.9f, p.base);
    c.set(6, 7, p.light);
    c.set(7, 7, p.light);
    c.set(11, 10, p.light);
    // Holes are punched with set, which replaces the pixel. Blending in a colour of zero alpha
    // would leave the crown unchanged.
    for (auto [hx, hy] : {std::pair{9, 8}, std::pair{5, 11}, std::pair{10, 9}})
        c.set(hx, hy, kClear);
    c.set(4, 13, p.dark);  // a leaf hanging off
    c.set(12, 13, p.dark);
    c.set(2, 15, p.light);  // fallen leaves
    c.set(13, 15, p.dark);
    // Coming after the holes and loose leaves, this also lights and shades the rims of the holes.
    // A single leaf with nothing above it is lightened.
    rimLight(c, 0.15f, 0.25f);
    return c;
}

Canvas paintTuft(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    for (int i = 0; i < 9; ++i) {
        auto h = hashAt(i, 0, seed);
        // Spreads nine blades over columns 1 to 15: i = 0, 1, 2, 3 give 1, 2, 4, 6, and i = 8
        // gives 15. The last tip may lean to column 16, where set drops it.
        int x = 1 + (i * 14) / 8;
        // Heights range from 4 to 10 rows and the lean from -1 to 1 column.
        int height = 4 + static_cast<int>(h % 7);
        int lean = static_cast<int>((h >> 4) % 3) - 1;
        Argb col = i % 3 == 0 ? p.dark : (i % 3 == 1 ? p.base : p.light);
        c.line(x, 15, x + lean, 15 - height, col);
        c.set(x + lean, 15 - height, p.accentLight);
    }
    return c;
}

Canvas paintIronBars(const Palette& p, int, std::uint32_t) {
    Canvas c(N, N);
    // Bars repeat every 4 columns, and 13 + 4 is column 1 of the next picture, so the spacing
    // carries on across adjoining blocks.
    for (int bar : {1, 5, 9, 13})
        for (int y = 0; y < N; ++y) {
            c.set(bar, y, p.light);
            c.set(bar + 1, y, p.dark);
        }
    // The bands are drawn after the bars and therefore pass in front of them.
    for (int band : {2, 13}) {
        c.hline(0, 15, band, p.base);
        c.hline(0, 15, band + 1, p.deep);
    }
    return c;
}

Canvas paintTrapdoor(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    woodGrain(c, 0, 0, N, N, p, seed);
    // Four openings; the light catches their lower and right inner edges.
    for (int hy : {3, 9})
        for (int hx : {3, 9}) {
            // An opening with its edges takes 6 by 6 pixels, columns 2 to 7 and 8 to 13, so the
            // four borders touch without overwriting each other.
            c.fillRect(hx, hy, 4, 4, kClear);
            c.hline(hx, hx + 3, hy - 1, p.deep);
            c.vline(hx - 1, hy - 1, hy + 3, p.deep);
            c.hline(hx - 1, hx + 3, hy + 4, p.light);
            c.vline(hx + 4, hy - 1, hy + 4, p.light);
        }
    frame(c, 0, 0, N, N, p.deep);
    // The hinges replace part of the dark edge in column 2, so they come after the openings.
    for (int y : {3, 11}) c.fillRect(1, y, 2, 2, kIron.dark);  // hinges
    return c;
}

Canvas paintDoor(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c(N, 2 * N);
    if (variant == 0) {
        // Boards start at columns 1, 5, 9 and 13, and the last is only two columns wide. The frame
        // then replaces the outermost column on both sides.
        verticalBoards(c, 1, 0, 14, 32, 4, p, seed);
        frame(c, 1, 0, 14, 32, p.deep);
        for (int wx : {3, 9}) {  // two small windows
            // The panes fill columns 3 to 6 and 9 to 12. Their frames are one pixel larger all
            // round and meet between columns 7 and 8.
            c.fillRect(wx, 4, 4, 6, kGlassPane);
            frame(c, wx - 1, 3, 6, 8, p.deep);
            c.set(wx, 5, hex(0xFFFFFF, 200));
            c.set(wx + 1, 4, hex(0xFFFFFF, 200));
        }
        for (int brace : {14, 25}) {
            c.hline(2, 13, brace, p.light);
            c.hline(2, 13, brace + 1, p.base);
            c.hline(2, 13, brace + 2, p.deep);
        }
        c.fillRect(11, 19, 2, 2, kIron.base);
        c.set(11, 19, kIron.light);
        c.set(12, 20, kIron.deep);
        return c;
    }
    // Painted panel door with one large glazed window and a brass knob.
    c.fillRect(1, 0, 14, 32, p.base);
    frame(c, 1, 0, 14, 32, p.deep);
    bevel(c, 2, 1, 12, 30, 0.35f, 0.3f);
    c.fillRect(4, 3, 8, 10, kGlassPane);
    frame(c, 3, 2, 10, 12, p.dark);
    // The light and dark pairs at columns 7 and 8 and rows 7 and 8 form a cross that divides the
    // window into four panes.
    c.vline(7, 3, 12, p.light);
    c.vline(8, 3, 12, p.dark);
    c.hline(4, 11, 7, p.light);
    c.hline(4, 11, 8, p.dark);
    c.set(4, 4, hex(0xFFFFFF, 220));
    c.set(5, 3, hex(0xFFFFFF, 220));
    c.set(9, 4, hex(0xFFFFFF, 180));
    for (int px : {3, 9})
        for (int py : {16, 23}) {
            // Each panel is 4 by 5 with a frame one pixel outside it, so the upper frames end at
            // row 21 and the lower ones begin at row 22.
            c.fillRect(px, py, 4, 5, p.light);
            bevel(c, px, py, 4, 5, 0.3f, 0.4f);
            frame(c, px - 1, py - 1, 6, 7, p.dark);
        }
    // The knob overlaps the frame of the upper right panel, so it is drawn after the panels.
    c.fillRect(12, 19, 2, 2, p.accent);
    c.set(12, 19, p.accentLight);
    return c;
}

Canvas paintBed(const Palette& p, int, std::uint32_t seed) {
    Canvas c(2 * N, N);
    // Frame, legs and boards.
    woodGrain(c, 0, 3, 3, 13, kOak, seed);
    woodGrain(c, 29, 7, 3, 9, kOak, seed + 1);
    c.fillRect(0, 11, 32, 2, kOak.base);
    c.hline(0, 31, 11, kOak.light);
    c.hline(0, 31, 12, kOak.deep);
    c.fillRect(3, 13, 26, 3, kClear);
    frame(c, 0, 3, 3, 13, kOak.deep);
    frame(c, 29, 7, 3, 9, kOak.deep);
    c.hline(0, 2, 3, kOak.light);
    // Mattress, pillow and blanket.
    c.fillRect(3, 8, 26, 3, hex(0xF0ECE4));
    c.hline(3, 28, 10, hex(0xC8C0B4));
    // The pillow covers rows 6 to 8, hiding the top row of the mattress in its columns. The
    // blanket starts at column 9, right beside it.
    c.fillRect(3, 6, 6, 3, hex(0xFAF8F4));
    c.hline(3, 8, 6, hex(0xFFFFFF));
    c.hline(4, 8, 8, hex(0xD0CCC4));
    for (int y = 6; y <= 10; ++y)
        for (int x = 9; x <= 28; ++x) {
            // The quilting runs diagonally: row 8 has it at columns 10, 16, 22 and 28, row 9 one
            // column further left. The marks in row 7 are covered by the turned-down edge drawn
            // below.
            Argb col = p.base;
            if (y == 6)
                col = p.light;
            else if (y == 10)
                col = p.dark;
            else if ((x + y) % 6 == 0)
                col = mix(p.base, p.dark, 0.5f);  // quilting
            c.set(x, y, col);
        }
    c.vline(9, 6, 10, p.deep);
    c.hline(10, 28, 7, mix(p.base, p.light, 0.5f));  // turned-down edge
    return c;
}

Canvas paintCropStage(int crop, int stage) {
    Canvas c(N, N);
    // A stage outside 0 to 3 is drawn as the nearest valid one. Any crop other than 0 is drawn as
    // wheat.
    stage = std::clamp(stage, 0, 3);
    if (crop == 0) {
        // Carrot tops: feathery leaves growing from one point; at the end the root shows.
        static constexpr Argb kLeaf[] = {hex(0x4CA83A), hex(0x7ACB52), hex(0x2E7A26)};
        // The four stages give heights of 3, 6, 9 and 12 and fans of 3, 5, 7 and 9 leaves.
        int height = 3 + stage * 3;
        int spread = 1 + stage;
        for (int l = -spread; l <= spread; ++l) {
            // Tips are 2 columns apart and sink one row for each step from the middle. At stage 3
            // the middle tip is at row 3 and the outer ones at row 7; the rightmost falls on
            // column 16 and is clipped.
            int tipX = 8 + l * 2;
            int tipY = 15 - height + std::abs(l);
            // In C++ the remainder of a negative number is not positive, so 3 is added before the
            // second remainder: l = -1 gives index 2, not -1.
            Argb col = kLeaf[static_cast<std::size_t>(((l % 3) + 3) % 3)];
            c.line(8, 15, tipX, tipY, col);
            if (stage >= 2) {
                c.set(tipX - 1, tipY + 1, kLeaf[1]);
                c.set(tipX + 1, tipY + 1, kLeaf[2]);
            }
        }
        if (stage == 3) {
            // The centre lies near the lower edge of the canvas, so the lower part of the root is
            // clipped and only its shoulder shows.
            c.fillEllipse(8.0f, 15.0f, 3.0f, 2.2f, hex(0xF08A24));
            c.set(6, 13, hex(0xFFB45A));
            c.set(7, 13, hex(0xFFB45A));
            c.set(10, 15, hex(0xC0601A));
        }
        return c;
    }
    // Wheat: stalks rising and turning gold, ears at the top once grown.
    Argb stalk = stage < 2 ? hex(0x5CB040) : (stage == 2 ? hex(0x9CBA3A) : hex(0xD8B040));
    Argb stalkDark = shade(stalk, -0.3f);
    Argb ear = stage == 2 ? hex(0xA8C850) : hex(0xF0CC58);
    Argb earDark = stage == 2 ? hex(0x7A9A34) : hex(0xB88A2A);
    int height = 3 + stage * 3;
    for (int s = 0; s < 5; ++s) {
        int x = 2 + s * 3;
        // Every second stalk is shorter, by 1 pixel at stage 0 and by 2 later, so the tops do not
        // form a straight line.
        int h = height - (s % 2) * (stage == 0 ? 1 : 2);
        c.vline(x, 15 - h + 1, 15, s % 2 == 0 ? stalk : stalkDark);
        if (stage >= 2) {
            // The ear alternates two colours over two columns, from one row below the top of the
            // stalk to three rows above it. A full-grown stalk of 12 has its top at row 4, so the
            // ear ends at row 1 and still fits.
            int top = 15 - h + 1;
            for (int e = 0; e < 4; ++e) {
                c.set(x, top - e, e % 2 == 0 ? ear : earDark);
                c.set(x + 1, top - e + 1, e % 2 == 0 ? earDark : ear);
            }
            c.set(x - 1, top - 1, ear);
        } else if (stage == 1) {
            c.set(x + 1, 15 - h + 3, stalk);
        }
    }
    return c;
}

}  // namespace art
