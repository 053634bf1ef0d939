// Interface pieces sized for thumbs: rounded pixel corners, a bevel lit from the top left, dark
// translucent fills that keep the world visible behind them, and bold outlined icons.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "art/sprite_set.hpp"

namespace art {

namespace {

// Passed to outline() by finishIcon, so the icons and the tick share this contour colour. With one
// argument hex gives a solid colour; a second one sets the alpha.
constexpr Argb kInk = hex(0x141820);
constexpr Argb kWhite = hex(0xFFFFFF);

// Clamps the pixel's centre into the rectangle shrunk by r on all sides and accepts it if it lies
// within r of that point, so straight edges pass and only corners are trimmed. For r = 3.5 the
// corner pixel is 3 and 3 away (4.24, out), its neighbour 2 and 3 (3.61, out), the next 1 and 3
// (3.16, in): three pixels go per corner. At r = 2 to 3 one pixel goes, at 1.5 or less none. r
// must not exceed half the shorter side, or std::clamp gets its bounds reversed.
bool insideRounded(int px, int py, int x, int y, int w, int h, float r) {
    if (px < x || py < y || px >= x + w || py >= y + h) return false;
    float cx = std::clamp(static_cast<float>(px) + 0.5f, static_cast<float>(x) + r,
                          static_cast<float>(x + w) - r);
    float cy = std::clamp(static_cast<float>(py) + 0.5f, static_cast<float>(y) + r,
                          static_cast<float>(y + h) - r);
    return std::hypot(static_cast<float>(px) + 0.5f - cx, static_cast<float>(py) + 0.5f - cy) <=
           r + 0.05f;
}

// Visits the whole box and leaves pixels outside the rounded shape untouched, so cut corners keep
// whatever was drawn there before.
void roundedRect(Canvas& c, int x, int y, int w, int h, float r, Argb col) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            if (insideRounded(px, py, x, y, w, h, r)) c.set(px, py, col);
}

// A rounded band `thickness` wide, raised (or sunken): the edges that face the top-left light
// are lit, those facing away are shaded. Each edge is uniform along its length, so the band
// stretches cleanly as a nine-slice.
void bevelBand(Canvas& c, int x, int y, int w, int h, float r, int thickness, Argb base, Argb lit,
               Argb shadow, bool sunken) {
    int t = thickness;
    // The hole's radius is one less than the outer one whatever the thickness, and stops at 0.5,
    // where corners are already square. Callers that fill the hole with roundedRect use this same
    // radius, so fill and band meet without a gap.
    float innerR = std::max(0.5f, r - 1);
    auto outer = [&](int px, int py) { return insideRounded(px, py, x, y, w, h, r); };
    auto inner = [&](int px, int py) {
        return insideRounded(px, py, x + t, y + t, w - 2 * t, h - 2 * t, innerR);
    };
    // Pixels outside the shape or inside the hole are skipped, so the band can be laid over a fill
    // that is already there.
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            if (!outer(px, py) || inner(px, py)) continue;
            // Looks at direct neighbours: nothing above or to the left means an outer top or left
            // edge, the hole below or to the right means the inner side of that same band. Both
            // rims of the top and left bands therefore count as lit, and a band 3 thick keeps a
            // base-coloured row between them, while one 2 thick has none.
            bool facesLight =
                !outer(px, py - 1) || !outer(px - 1, py) || inner(px, py + 1) || inner(px + 1, py);
            bool facesAway =
                !outer(px, py + 1) || !outer(px + 1, py) || inner(px, py - 1) || inner(px - 1, py);
            // Pixels that face both ways, as where the top band meets the right one, keep the base
            // colour, as do those that touch no edge.
            Argb col = base;
            if (facesLight && !facesAway) col = sunken ? shadow : lit;
            if (facesAway && !facesLight) col = sunken ? lit : shadow;
            c.set(px, py, col);
        }
}

Canvas panel() {
    Canvas c(48, 48);
    // Layers go from the outside in: a dark outline on pixel 0, the band on pixels 1 to 3, then
    // the fills from 4 and 5. The band starts at 1 and is 3 thick, so its hole is the 40x40 box at
    // (4, 4) with radius 1.5, just what the next fill covers. Change the thickness and the fills
    // have to move with it.
    roundedRect(c, 0, 0, 48, 48, 3.5f, hex(0x1E140C, 235));
    bevelBand(c, 1, 1, 46, 46, 2.5f, 3, hex(0x8A5A30, 245), hex(0xB88450, 245), hex(0x5A3A1E, 245),
              false);
    roundedRect(c, 4, 4, 40, 40, 1.5f, hex(0x24180E, 230));
    roundedRect(c, 5, 5, 38, 38, 1.0f, hex(0x3A2A1E, 205));
    // Nail heads in the corners (corners are never stretched).
    for (int nx : {2, 44})
        for (int ny : {2, 44}) {
            c.set(nx, ny, hex(0xD8C8A8, 245));
            c.set(nx + 1, ny + 1, hex(0x3A2614, 245));
        }
    return c;
}

// The panel drawn solid: nothing behind it shows through (the rounded corners stay clear).
Canvas solidPanel() {
    // Starts from the finished panel, so any change to panel() carries over to this one.
    Canvas c = panel();
    // The alpha test matters: without it the empty corner pixels would be made solid too and the
    // panel would turn square.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (Argb p = c.at(x, y); alphaOf(p) > 0) c.set(x, y, hex(p));
    return c;
}

// Both states use a 32x32 canvas. The pressed one starts two rows lower but ends on the same
// bottom row, so swapping the sprites makes the button sink without moving its base.
Canvas button(bool pressed) {
    Canvas c(32, 32);
    int top = pressed ? 2 : 0;
    int h = 32 - top;
    roundedRect(c, 0, top, 32, h, 3.5f, hex(0x141A24, 240));
    Argb face = pressed ? hex(0x76828F) : hex(0x8E9AAC);
    int lip = pressed ? 0 : 3;
    // The lip colour fills the whole body first and the face then covers all but the last `lip`
    // rows. Released, the face takes rows 1 to 27 and the lip shows on 28 to 30; pressed, the face
    // runs from 3 to 30 and hides it.
    roundedRect(c, 1, top + 1, 30, h - 2, 2.5f, hex(0x4E5868));  // lip: the button's thickness
    roundedRect(c, 1, top + 1, 30, h - 2 - lip, 2.5f, face);
    if (pressed) {
        c.hline(3, 28, top + 1, hex(0x4E5868));  // inner shadow under the rim
        c.hline(2, 29, top + 2, hex(0x66707E));
        c.vline(1, top + 3, 28, hex(0x66707E));
    } else {
        // Released, light falls on the top and left of the face and shade on the right and on row
        // 27, the last row of the face above the lip. These rows are fixed numbers and must follow
        // if the lip height changes.
        c.hline(3, 28, 1, hex(0xD6DEE8));
        c.hline(2, 29, 2, hex(0xB8C4D2));
        c.vline(1, 3, 26, hex(0xB8C4D2));
        c.vline(30, 3, 26, hex(0x6E7888));
        c.hline(2, 29, 27, hex(0x6E7888));
    }
    return c;
}

Canvas slot() {
    Canvas c(20, 20);
    roundedRect(c, 0, 0, 20, 20, 2.0f, hex(0x0C0E14, 210));
    // Sunken swaps lit and shadow, so the top and left edges are dark and the slot looks pressed
    // in.
    bevelBand(c, 1, 1, 18, 18, 1.5f, 2, hex(0x8A94A4, 230), hex(0xC8D0DC, 230), hex(0x4A5464, 230),
              true);
    // The well is the hole of the band: 1 + 2 = 3 from the edge, 18 - 4 = 14 wide. The hole's
    // radius is 0.5 here, so a plain rectangle fits it.
    c.fillRect(3, 3, 14, 14, hex(0x10141C, 130));
    return c;
}

// One pixel larger than slot() on each side. Centred on it, the cleared 14x14 window at (4, 4)
// falls exactly on the slot's well at (3, 3), so the frame surrounds the contents without covering
// them.
Canvas slotSelected() {
    Canvas c(22, 22);
    roundedRect(c, 0, 0, 22, 22, 3.0f, hex(0x201808));
    bevelBand(c, 1, 1, 20, 20, 2.0f, 2, hex(0xFFD030), hex(0xFFF6B0), hex(0xD89A10), false);
    roundedRect(c, 3, 3, 16, 16, 1.0f, hex(0x201808));
    // Cuts the middle out of the dark fill and leaves a one-pixel dark line inside the golden
    // band.
    c.fillRect(4, 4, 14, 14, kClear);
    return c;
}

Canvas joystickBase() {
    Canvas c(64, 64);
    c.fillCircle(32, 32, 31.5f, hex(0x0C1018, 60));
    c.ring(32, 32, 25.0f, 31.5f, hex(0xFFFFFF, 70));
    c.ring(32, 32, 30.5f, 31.5f, hex(0x0C1018, 120));
    c.ring(32, 32, 24.0f, 25.0f, hex(0x0C1018, 90));
    c.ring(32, 32, 26.0f, 27.0f, hex(0xFFFFFF, 50));
    // Direction marks.
    Argb mark = hex(0xFFFFFF, 120);
    // The four marks are one arrowhead turned about the centre (32, 32): tip 25 pixels out, base
    // 20 pixels out, 4 to each side. Keep them in step when moving one.
    c.triangle(32, 7, 28, 12, 36, 12, mark);
    c.triangle(32, 57, 28, 52, 36, 52, mark);
    c.triangle(7, 32, 12, 28, 12, 36, mark);
    c.triangle(57, 32, 52, 28, 52, 36, mark);
    return c;
}

// Each lighter disc is smaller and, after the first two, shifted further to the top left, which
// makes the flat circles read as a dome lit like the bevels.
Canvas joystickKnob() {
    Canvas c(32, 32);
    c.fillCircle(16, 16, 15.5f, hex(0x141A24, 200));
    c.fillCircle(16, 16, 14.0f, hex(0xAEB8C8, 235));
    c.fillCircle(15, 15, 12.5f, hex(0xD6DEE8, 235));
    c.fillCircle(12, 11, 5.0f, hex(0xF4F8FC, 235));
    c.fillCircle(11, 10, 2.0f, hex(0xFFFFFF, 245));
    return c;
}

Canvas banner() {
    Canvas c(48, 32);
    roundedRect(c, 0, 0, 48, 32, 3.5f, hex(0x20140A, 240));
    bevelBand(c, 1, 1, 46, 30, 2.5f, 2, hex(0xD8A838), hex(0xFFE88A), hex(0x9A6A18), false);
    // Fills the hole of the band above, inset 1 + 2 = 3 with radius 2.5 - 1 = 1.5.
    roundedRect(c, 3, 3, 42, 26, 1.5f, hex(0x20140A, 230));
    roundedRect(c, 4, 4, 40, 24, 1.0f, hex(0x1C2A4A, 225));
    return c;
}

Canvas healthFrame() {
    Canvas c(48, 12);
    roundedRect(c, 0, 0, 48, 12, 2.5f, hex(0x100C0C, 230));
    bevelBand(c, 1, 1, 46, 10, 1.5f, 1, hex(0x8A8A94, 230), hex(0xD8D8E0, 230), hex(0x5A5A64, 230),
              false);
    // The trough inside the one-pixel band: 44x8 pixels from (2, 2).
    c.fillRect(2, 2, 44, 8, hex(0x2A0E0E, 170));
    return c;
}

Canvas heart() {
    Canvas c(12, 12);
    // One string per row and one character per pixel, coloured through the table below. '.' has no
    // entry there and marks the empty pixels. Rows must stay 12 characters long to keep the shape
    // aligned.
    c.paint(
        0, 0,
        {"..ooo..ooo..", ".oRRRooRRRo.", "oRhhRRRRRRDo", "oRhRRRRRRRDo", "oRRRRRRRRRDo",
         "oRRRRRRRRDDo", ".oRRRRRRDDo.", "..oRRRRDDo..", "...oRRDDo...", "....oDDo....",
         ".....oo.....", "............"},
        {{'o', hex(0x2A0A0E)}, {'R', hex(0xE83A44)}, {'h', hex(0xFFB0B4)}, {'D', hex(0xA81E2A)}});
    return c;
}

// ---- 16x16 icons: a bold glyph, shaded on its lower right, with a dark contour. ----

Canvas finishIcon(Canvas c) {
    // Shading comes before the contour, so it works on the glyph's own edge; the other way round
    // it would find the contour there instead.
    rimLight(c, 0.0f, 0.2f);
    outline(c, kInk);
    return c;
}

// Shared by soundOn and soundOff. It ends at x = 9, which leaves the right of the icon for the
// waves or the cross.
void speaker(Canvas& c) {
    c.fillRect(2, 6, 3, 4, kWhite);
    c.triangle(3.5f, 8.0f, 9.0f, 2.5f, 9.0f, 13.5f, kWhite);
}

// An eighth note: a round head low on the left, its stem and flag.
void note(Canvas& c) {
    c.fillCircle(4.5f, 11.5f, 2.6f, kWhite);
    c.fillRect(6, 2, 2, 10, kWhite);
    c.capsule(7.5f, 2.5f, 9.5f, 6.0f, 1.0f, kWhite);
}

// The red cross of a switch that is off, on the icon's right.
void offCross(Canvas& c) {
    c.capsule(10.5f, 5.5f, 14.0f, 10.5f, 1.1f, hex(0xF04848));
    c.capsule(14.0f, 5.5f, 10.5f, 10.5f, 1.1f, hex(0xF04848));
}

void magnifier(Canvas& c, bool plus) {
    c.capsule(10.0f, 10.0f, 13.5f, 13.5f, 1.6f, hex(0x8A5A30));
    // The glass is slightly larger (3.6) than the inner radius of the rim (3.4), so no gap shows
    // between them. Both are drawn after the handle and cover its upper end.
    c.fillCircle(6.5f, 6.5f, 3.6f, hex(0x9CD4F0));
    c.ring(6.5f, 6.5f, 3.4f, 5.2f, kWhite);
    Argb sign = hex(0x1A3A6A);
    c.hline(4, 9, 6, sign);
    c.hline(4, 9, 7, sign);
    if (plus) {
        c.vline(6, 4, 9, sign);
        c.vline(7, 4, 9, sign);
    }
}

// Gives the callback an empty 16x16 canvas and finishes the result, so a glyph function paints
// just the bare shape and leaves shading and contour to finishIcon.
Canvas icon(const std::function<void(Canvas&)>& draw) {
    Canvas c(16, 16);
    draw(c);
    return finishIcon(std::move(c));
}

void addIcons(SpriteSet& out) {
    // Runs `draw` at once and stores the finished sprite under "icon:" plus the name, centred and
    // with no nine-slice border.
    auto add = [&](const char* name, const std::function<void(Canvas&)>& draw) {
        out.push_back({std::string("icon:") + name, icon(draw), 0.5f, 0.5f, 0});
    };
    add("eat", [](Canvas& c) {
        c.capsule(8.5f, 8.5f, 12.0f, 12.0f, 1.2f, hex(0xF4F0E6));
        c.fillCircle(13.0f, 11.5f, 1.4f, hex(0xF4F0E6));
        c.fillCircle(11.5f, 13.0f, 1.4f, hex(0xF4F0E6));
        // The meat goes over the bone and hides its inner end.
        c.fillEllipse(6.0f, 6.0f, 4.8f, 4.3f, hex(0xC8743A));
        c.fillEllipse(5.0f, 5.0f, 2.4f, 2.0f, hex(0xE8A060));
        c.set(4, 4, hex(0xFFD0A0));
    });
    add("throw", [](Canvas& c) {
        c.fillEllipse(10.5f, 8.0f, 3.4f, 4.3f, hex(0xF4E8D0));
        c.fillEllipse(9.6f, 6.6f, 1.2f, 1.6f, kWhite);
        c.hline(1, 4, 5, kWhite);
        c.hline(2, 5, 8, kWhite);
        c.hline(1, 4, 11, kWhite);
    });
    add("attack", [](Canvas& c) {
        c.capsule(5.0f, 11.0f, 13.5f, 2.5f, 1.4f, hex(0xDCE2EC));
        c.line(6, 10, 13, 3, kWhite);
        c.capsule(2.5f, 8.5f, 7.5f, 13.5f, 1.0f, hex(0xD8A030));
        c.capsule(2.5f, 13.5f, 4.5f, 11.5f, 1.0f, hex(0x7A5028));
        c.fillCircle(2.0f, 14.0f, 1.1f, hex(0xD8A030));
    });
    add("lighter", [](Canvas& c) {
        // Three flames from the largest to the smallest, the first two each a circle with a
        // triangle as its tip. The order matters, since each covers the middle of the one before.
        c.fillCircle(8.0f, 10.0f, 4.6f, hex(0xFF7A1A));
        c.triangle(3.6f, 9.5f, 12.4f, 9.5f, 8.5f, 0.8f, hex(0xFF7A1A));
        c.fillCircle(8.0f, 11.0f, 2.6f, hex(0xFFD84A));
        c.triangle(5.6f, 10.5f, 10.4f, 10.5f, 8.2f, 4.5f, hex(0xFFD84A));
        c.fillCircle(8.0f, 12.0f, 1.2f, hex(0xFFFBE0));
    });
    add("sleep", [](Canvas& c) {
        c.fillCircle(7.0f, 8.5f, 6.0f, hex(0xFFE07A));
        // The crescent is a disc with a second disc taken away. The second is drawn on a scratch
        // canvas that serves as a mask, and the moon is cleared wherever the mask is opaque.
        Canvas bite(16, 16);
        bite.fillCircle(10.0f, 6.0f, 5.0f, kWhite);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (bite.opaqueAt(x, y)) c.set(x, y, kClear);
        // Has to follow the clearing: the letter covers x 11 to 14 and y 1 to 4, mostly inside the
        // bite, and would be erased with it.
        c.paint(11, 1, {"####", "..#.", ".#..", "####"}, {{'#', kWhite}});
    });
    add("done", [](Canvas& c) {
        c.capsule(2.5f, 8.5f, 6.0f, 12.0f, 1.7f, hex(0x56D850));
        c.capsule(6.0f, 12.0f, 13.5f, 3.5f, 1.7f, hex(0x56D850));
    });
    add("jump", [](Canvas& c) {
        c.triangle(8.0f, 1.0f, 14.5f, 8.0f, 1.5f, 8.0f, kWhite);
        c.fillRect(6, 8, 4, 6, kWhite);
    });
    add("pause", [](Canvas& c) {
        c.fillRect(3, 2, 4, 12, kWhite);
        c.fillRect(9, 2, 4, 12, kWhite);
    });
    add("zoomIn", [](Canvas& c) { magnifier(c, true); });
    add("zoomOut", [](Canvas& c) { magnifier(c, false); });
    add("inventory", [](Canvas& c) {
        c.fillRect(2, 3, 12, 4, hex(0x8A5A28));
        c.fillRect(2, 7, 12, 7, hex(0xB07838));
        c.hline(2, 13, 7, hex(0x4E3216));
        c.hline(3, 12, 3, hex(0xC48C4C));
        // The latch spans rows 6 to 8 and so crosses the dark seam on row 7; it is drawn after the
        // seam to stay whole.
        c.fillRect(7, 6, 2, 3, hex(0xF0D060));
        c.set(7, 6, hex(0xFFF6B0));
    });
    add("craft", [](Canvas& c) {
        c.capsule(3.5f, 12.5f, 9.5f, 6.5f, 1.2f, hex(0xB07838));
        c.capsule(8.0f, 3.0f, 13.0f, 8.0f, 2.0f, hex(0xB8BEC8));
        c.capsule(8.0f, 3.0f, 10.0f, 5.0f, 1.0f, hex(0xE4E8F0));
    });
    add("soundOn", [](Canvas& c) {
        speaker(c);
        // Full rings go on a scratch canvas and the columns from x = 11 on are copied, which turns
        // them into arcs. Drawn directly, the rings would run across the speaker.
        Canvas waves(16, 16);
        waves.ring(7.0f, 8.0f, 3.6f, 4.6f, kWhite);
        waves.ring(7.0f, 8.0f, 6.0f, 7.0f, kWhite);
        for (int y = 0; y < 16; ++y)
            for (int x = 11; x < 16; ++x)
                if (waves.opaqueAt(x, y)) c.set(x, y, kWhite);
    });
    add("soundOff", [](Canvas& c) {
        speaker(c);
        offCross(c);
    });
    // Two notes joined by a beam; off, one note and the sound switch's cross.
    add("musicOn", [](Canvas& c) {
        c.fillCircle(4.0f, 12.0f, 2.4f, kWhite);
        c.fillCircle(11.5f, 10.5f, 2.4f, kWhite);
        c.fillRect(5, 3, 2, 9, kWhite);
        c.fillRect(12, 2, 2, 8, kWhite);
        c.capsule(6.0f, 3.5f, 13.0f, 2.5f, 1.2f, kWhite);
    });
    add("musicOff", [](Canvas& c) {
        note(c);
        offCross(c);
    });
    add("left", [](Canvas& c) {
        c.triangle(1.0f, 8.0f, 8.5f, 1.0f, 8.5f, 15.0f, kWhite);
        c.fillRect(8, 5, 6, 6, kWhite);
    });
    // The mirror image of "left" about x = 8: the tip moves from 1 to 15 and the shaft from
    // columns 8-13 to 2-7. Change both together.
    add("right", [](Canvas& c) {
        c.triangle(15.0f, 8.0f, 7.5f, 1.0f, 7.5f, 15.0f, kWhite);
        c.fillRect(2, 5, 6, 6, kWhite);
    });
    add("close", [](Canvas& c) {
        c.capsule(3.5f, 3.5f, 12.5f, 12.5f, 1.8f, hex(0xF05A4A));
        c.capsule(12.5f, 3.5f, 3.5f, 12.5f, 1.8f, hex(0xF05A4A));
    });
    add("play", [](Canvas& c) { c.triangle(3.5f, 1.5f, 3.5f, 14.5f, 14.0f, 8.0f, hex(0x6ADC5A)); });
    add("help", [](Canvas& c) {
        c.paint(3, 1,
                {".#####.", "###.###", "##...##", ".....##", "....###", "...###.", "...##..",
                 "...##..", ".......", "...##..", "...##.."},
                {{'#', kWhite}});
        c.hline(3, 9, 14, kClear);
    });
    add("exit", [](Canvas& c) {
        c.fillRect(2, 2, 7, 12, hex(0x9A6436));
        c.fillRect(3, 3, 5, 10, hex(0x6E4422));
        c.set(7, 8, hex(0xF0D060));
        c.fillRect(8, 7, 3, 2, kWhite);
        c.triangle(10.5f, 3.5f, 10.5f, 12.5f, 15.0f, 8.0f, kWhite);
    });
    add("load", [](Canvas& c) {
        // A ring with its upper right quarter left out while copying. The arrowhead then starts at
        // the open upper end, level with the middle of the ring's stroke (8.5 - 4.5 = 4), and
        // points clockwise into the gap.
        Canvas loop(16, 16);
        loop.ring(8.0f, 8.5f, 3.4f, 5.6f, kWhite);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (loop.opaqueAt(x, y) && !(x >= 8 && y < 8)) c.set(x, y, kWhite);
        c.triangle(7.5f, 0.5f, 7.5f, 7.5f, 12.0f, 4.0f, kWhite);
    });
    add("clock", [](Canvas& c) {
        c.fillCircle(8.0f, 8.0f, 6.6f, kWhite);
        Argb hand = hex(0x303640);
        c.vline(7, 4, 8, hand);
        c.hline(7, 11, 8, hand);
        c.set(7, 2, hex(0x8A94A4));
        c.set(13, 7, hex(0x8A94A4));
        c.set(7, 13, hex(0x8A94A4));
        c.set(2, 7, hex(0x8A94A4));
    });
    add("house", [](Canvas& c) {
        // The chimney comes first so that the roof's slope covers its foot.
        c.fillRect(11, 2, 2, 4, hex(0x9A3A2A));
        c.triangle(0.5f, 8.5f, 8.0f, 1.0f, 15.5f, 8.5f, hex(0xD84A3A));
        c.fillRect(3, 8, 10, 6, hex(0xF0E0C0));
        c.fillRect(7, 10, 3, 4, hex(0x8A5A30));
        c.fillRect(4, 9, 2, 2, hex(0x9CD4F0));
        c.fillRect(11, 9, 1, 2, hex(0x9CD4F0));
    });
}

// ---- Marks drawn over the world's cells. ----

// Stretched over a cell, its one-pixel border traces the cell's edge; the game tints it.
Canvas cellOutline() {
    Canvas c(16, 16);
    c.hline(0, 15, 0, kWhite);
    c.hline(0, 15, 15, kWhite);
    c.vline(0, 0, 15, kWhite);
    c.vline(15, 0, 15, kWhite);
    return c;
}

// A block that is being broken: dark fissures running out from a knot, each with a pale chipped
// edge below it so the crack reads on dark blocks as well as light ones.
Canvas crack() {
    struct Point {
        int x, y;
    };
    // Each branch is a path of four points that starts at the central 2x2 knot and runs outwards;
    // neighbouring points are joined by lines.
    static constexpr std::array<std::array<Point, 4>, 5> kBranches{{
        {{{7, 7}, {6, 5}, {4, 3}, {2, 2}}},
        {{{8, 7}, {10, 5}, {11, 3}, {13, 1}}},
        {{{7, 8}, {5, 10}, {4, 11}, {2, 13}}},
        {{{8, 8}, {10, 9}, {12, 11}, {13, 13}}},
        {{{7, 8}, {8, 10}, {8, 12}, {7, 14}}},
    }};
    constexpr Argb kFissure = hex(0x16120E, 225);
    // Fissures are collected on their own canvas because the chipped edge below depends on the
    // complete set of lines.
    Canvas lines(16, 16);
    for (const auto& branch : kBranches)
        for (std::size_t i = 0; i + 1 < branch.size(); ++i)
            lines.line(branch[i].x, branch[i].y, branch[i + 1].x, branch[i + 1].y, kFissure);
    // Short twigs off the main fissures.
    lines.line(4, 3, 4, 1, kFissure);
    lines.line(11, 3, 13, 4, kFissure);
    lines.line(10, 9, 11, 7, kFissure);
    lines.fillRect(7, 7, 2, 2, kFissure);
    Canvas c(16, 16);
    // A fissure pixel puts a faint white one diagonally below it, unless a fissure is there
    // already. No point lies beyond 14 on either axis, so x + 1 and y + 1 stay on the 16x16
    // canvas.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (lines.opaqueAt(x, y) && !lines.opaqueAt(x + 1, y + 1))
                c.set(x + 1, y + 1, hex(0xFFFFFF, 60));
    c.draw(lines, 0, 0);
    return c;
}

// A thin white circle, soft at both edges; the game scales and tints it.
Canvas ring() {
    constexpr int kSize = 64;
    constexpr float kCentre = kSize / 2.0f, kMiddle = 30.0f, kHalfWidth = 1.0f, kFeather = 1.0f;
    Canvas c(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - kCentre,
                                 static_cast<float>(y) + 0.5f - kCentre);
            // How far the pixel lies outside the solid band; zero or negative within it. Coverage
            // is full from radius 29 to 31 and fades to nothing at 28 and 32, the latter being the
            // canvas edge. At d = 31.25, off is 0.25, cover 0.75 and alpha 191.
            float off = std::fabs(d - kMiddle) - kHalfWidth;
            float cover = std::clamp(1.0f - off / kFeather, 0.0f, 1.0f);
            if (cover > 0)
                c.set(x, y, withAlpha(kWhite, static_cast<int>(std::lround(cover * 255))));
        }
    return c;
}

// A cell placed right: a bold green check with a dark contour.
Canvas tick() {
    Canvas c(12, 12);
    Argb green = hex(0x56D850);
    // The two strokes share the point (4.8, 8.8), which keeps the bend of the check closed.
    c.capsule(2.5f, 6.5f, 4.8f, 8.8f, 1.25f, green);
    c.capsule(4.8f, 8.8f, 9.3f, 2.8f, 1.25f, green);
    return finishIcon(std::move(c));
}

// A cell placed wrong: a red corner flag in the cell's top-right corner with a white bar, a
// different shape from the tick so it reads without colour.
Canvas wrongCorner() {
    constexpr int kSize = 12;
    Canvas c(kSize, kSize);
    // Starting x at y fills the half above the diagonal, with the right angle at the top right.
    // The diagonal, top row and right column are dark, the diagonal next to the long side is
    // light, the rest is red.
    for (int y = 0; y < kSize; ++y)
        for (int x = y; x < kSize; ++x) {
            bool edge = x == y || y == 0 || x == kSize - 1;
            c.set(x, y, edge ? hex(0x3A0A0C) : x == y + 1 ? hex(0xFF6A60) : hex(0xE0302C));
        }
    c.fillRect(6, 3, 4, 2, kWhite);  // a bold bar, plain at any size
    return c;
}

}  // namespace

// Appends the interface sprites and icons to `out` and keeps what it already holds. An entry is
// name, picture, anchor as a fraction of its size, and the nine-slice border in pixels; shorter
// entries rely on the defaults.
void addUiSprites(SpriteSet& out) {
    // The border has to contain whatever must not stretch. Here 8 covers the outline, the band and
    // the nail heads, which reach 4 pixels in.
    out.push_back({"ui:panel", panel(), 0.5f, 0.5f, 8});
    out.push_back({"ui:panelSolid", solidPanel(), 0.5f, 0.5f, 8});
    out.push_back({"ui:button", button(false), 0.5f, 0.5f, 8});
    out.push_back({"ui:buttonPressed", button(true), 0.5f, 0.5f, 8});
    out.push_back({"ui:slot", slot(), 0.5f, 0.5f, 4});
    // One more than the plain slot's border, to match the extra pixel on each side.
    out.push_back({"ui:slotSelected", slotSelected(), 0.5f, 0.5f, 5});
    out.push_back({"ui:joystickBase", joystickBase()});
    out.push_back({"ui:joystickKnob", joystickKnob()});
    out.push_back({"ui:white", Canvas(8, 8, kWhite)});
    out.push_back({"ui:banner", banner(), 0.5f, 0.5f, 8});
    out.push_back({"ui:healthFrame", healthFrame(), 0.5f, 0.5f, 4});
    out.push_back({"ui:heart", heart()});
    addIcons(out);
    out.push_back({"ui:cellOutline", cellOutline(), 0.5f, 0.5f, 1});
    out.push_back({"ui:crack", crack()});
    out.push_back({"ui:ring", ring()});
    out.push_back({"ui:tick", tick()});
    // Anchored at its corner: placed on a cell's top-right corner.
    out.push_back({"ui:wrongCorner", wrongCorner(), 1.0f, 1.0f});
}

}  // namespace art
