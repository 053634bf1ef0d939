/*
 * Paints the small inventory pictures from letter grids, in which each character is one pixel and
 * a short table gives every letter its colour. paintItemIcon picks the grid for an item; swords,
 * pickaxes and apples go through helpers because two items share one shape and differ only in the
 * shades passed in. Letters have meaning only within their own call: L is the lit edge of a blade
 * in one grid and a leaf in another. Dots have no colour entry and mark the empty pixels.
 */
#include "art/item_icons.hpp"

namespace art {

namespace {

// Three shades of one head material, filled by position from lit to shadowed. Handles are not part
// of it, so wooden and stone tools share theirs.
struct Tool {
    Argb light, base, dark;
};
constexpr Tool kWoodHead{hex(0xD8A868), hex(0xA87840), hex(0x6E4A22)};
constexpr Tool kStoneHead{hex(0xC8C8CC), hex(0x8A8A92), hex(0x55555C)};
constexpr Argb kHandle = hex(0x7A5028);
constexpr Argb kHandleDark = hex(0x4E3216);

// The blade runs from the top right to the lower left with its light edge on the upper left and
// its dark edge on the lower right. The guard, G, crosses it on the other diagonal, and its colour
// is fixed for both materials.
Canvas sword(const Tool& blade) {
    Canvas c(kItemPx, kItemPx);
    c.paint(0, 0,
            {"......LB", ".....LBD", "....LBD.", ".G.LBD..", "..GBD...", "..hG....", ".h..G...",
             "H......."},
            {{'L', blade.light},
             {'B', blade.base},
             {'D', blade.dark},
             {'G', hex(0x5A4A3A)},
             {'h', kHandle},
             {'H', kHandleDark}});
    return c;
}

// The head bends around the top right corner, lit at its left tip and darkening towards the right
// one, while the handle runs down to the lower left. Only the head takes its shades from the
// argument.
Canvas pickaxe(const Tool& head) {
    Canvas c(kItemPx, kItemPx);
    c.paint(0, 0,
            {".LBBBB..", "L...hBD.", "....h.BD", "...h...D", "..h.....", ".h......", "H.......",
             "........"},
            {{'L', head.light},
             {'B', head.base},
             {'D', head.dark},
             {'h', kHandle},
             {'H', kHandleDark}});
    return c;
}

// Stem and leaf colours are fixed; only the fruit changes. The three arguments share a type, so a
// swapped order still compiles and merely puts the highlight in the wrong place.
Canvas apple(Argb light, Argb base, Argb dark) {
    Canvas c(kItemPx, kItemPx);
    c.paint(0, 0,
            {"....sL..", "...sLL..", ".RRsRRR.", "RhhRRRRD", "RhRRRRRD", "RRRRRRDD", ".RRRRDD.",
             "..RR.D.."},
            {{'s', hex(0x5A3A1A)}, {'L', hex(0x4CAF3A)}, {'R', base}, {'h', light}, {'D', dark}});
    return c;
}

}  // namespace

Canvas paintItemIcon(ItemIcon icon) {
    // Stays blank for None and for a value without a case. Cases that paint here must end in
    // break, or the next icon would be drawn on top; those using a helper return its canvas
    // instead.
    Canvas c(kItemPx, kItemPx);
    switch (icon) {
        case ItemIcon::None:
            break;
        case ItemIcon::Apple:
            return apple(hex(0xFF8A7A), hex(0xD8302A), hex(0x8E1A18));
        case ItemIcon::GoldenApple:
            return apple(hex(0xFFF6B0), hex(0xF2C230), hex(0xB0801A));
        case ItemIcon::Bread:
            c.paint(0, 0,
                    {"........", "..hhhh..", ".hBBBBh.", "hBcBcBcD", "BBBBBBBD", "BBBBBBDD",
                     ".DDDDDD.", "........"},
                    {{'h', hex(0xE8B86A)},
                     {'B', hex(0xC88A3C)},
                     {'c', hex(0xF4D8A0)},
                     {'D', hex(0x8A5A22)}});
            break;
        case ItemIcon::Egg:
            // The highlight sits at the upper left and the shade gathers at the lower right, which
            // makes the flat outline look round.
            c.paint(0, 0,
                    {"...ww...", "..hwww..", ".hwwwww.", ".hwwwws.", "wwwwwwss", "wwwwwwss",
                     ".wwwwss.", "..ssss.."},
                    {{'h', hex(0xFFFFFF)}, {'w', hex(0xF2E6CE)}, {'s', hex(0xC8B08A)}});
            break;
        case ItemIcon::RawChicken:
            c.paint(0, 0,
                    {".PPP....", "PpPPP...", "PpPPPD..", "PPPPPD..", ".PPPDb..", "..DDbb..",
                     "....bWW.", "....WW.."},
                    {{'P', hex(0xF0A0A0)},
                     {'p', hex(0xFFD0CC)},
                     {'D', hex(0xC06A6A)},
                     {'b', hex(0xE8E0D0)},
                     {'W', hex(0xFFFFFF)}});
            break;
        case ItemIcon::Carrot:
            c.paint(0, 0,
                    {"......GL", "....G.G.", "....OOG.", "...OhOO.", "..OOOd..", ".OOOd...",
                     ".Od.....", "O......."},
                    {{'G', hex(0x3E9A32)},
                     {'L', hex(0x7ACB52)},
                     {'O', hex(0xF08A24)},
                     {'h', hex(0xFFC070)},
                     {'d', hex(0xB85A14)}});
            break;
        case ItemIcon::Wheat:  // one ripe ear on its stalk
            // Upper and lower case are separate entries: E is the bright grain and e the dark one,
            // alternating like a chequerboard so that single grains can be told apart.
            c.paint(0, 0,
                    {".....eE.", "....EeEe", "...eEeE.", "..EeEe..", "..sE....", ".s.L....",
                     "s.L.....", "........"},
                    {{'E', hex(0xF0CC58)},
                     {'e', hex(0xB88A2A)},
                     {'s', hex(0xA07830)},
                     {'L', hex(0xC8A040)}});
            break;
        case ItemIcon::WoodSword:
            return sword(kWoodHead);
        case ItemIcon::StoneSword:
            return sword(kStoneHead);
        case ItemIcon::WoodPickaxe:
            return pickaxe(kWoodHead);
        case ItemIcon::StonePickaxe:
            return pickaxe(kStoneHead);
        case ItemIcon::Gunpowder:
            // The heap widens by two pixels a row, from 2 to 8. Here the lower-case g is the
            // lightest grey, G the middle one and d the darkest, which also forms the base.
            c.paint(0, 0,
                    {"........", "........", "...gG...", "..gGdG..", ".gGgGdg.", "gGdGgGdg",
                     "GdGgGdGG", ".dddddd."},
                    {{'g', hex(0x8A8A8A)}, {'G', hex(0x5E5E62)}, {'d', hex(0x35353A)}});
            break;
        case ItemIcon::Door:
            c.paint(0, 0,
                    {".DDDDDD.", ".DgBgBD.", ".DgBgBD.", ".DBBBBD.", ".DLLLLD.", ".DBBBkD.",
                     ".DBBBBD.", ".DDDDDD."},
                    {{'D', hex(0x5E4020)},
                     {'B', hex(0xA87840)},
                     {'L', hex(0xC89858)},
                     {'g', hex(0xB8E0F4)},
                     {'k', hex(0xD0D0D8)}});
            break;
        case ItemIcon::GlazedDoor:
            // Keeps the frame and the knob position of the plain door, but has one pane four
            // pixels wide with a single white glint instead of two narrow ones.
            c.paint(0, 0,
                    {".DDDDDD.", ".DggggD.", ".DgWggD.", ".DggggD.", ".DBBBBD.", ".DBBBkD.",
                     ".DBBBBD.", ".DDDDDD."},
                    {{'D', hex(0x8A7A58)},
                     {'B', hex(0xE2D6B8)},
                     {'g', hex(0x9CD4F0)},
                     {'W', hex(0xFFFFFF)},
                     {'k', hex(0xE0B040)}});
            break;
        case ItemIcon::Bed:
            // The left post starts two rows above the right one and so reads as the headboard,
            // with the white pillow next to it.
            c.paint(0, 0,
                    {"........", "........", "o.......", "oWRRRRR.", "oWRRRRRo", "oooooooo",
                     "o......o", "........"},
                    {{'o', hex(0x946A38)}, {'W', hex(0xF4F0E8)}, {'R', hex(0xC83A34)}});
            break;
        case ItemIcon::Sign:
            // The two dark strokes are shifted by one pixel against each other, so they look like
            // lines of writing rather than a block.
            c.paint(0, 0,
                    {"DDDDDDDD", "DLLLLLLD", "DLkkkLLD", "DLLkkkLD", "DDDDDDDD", "...PP...",
                     "...PP...", "...PP..."},
                    {{'D', hex(0x5E4020)},
                     {'L', hex(0xD4A468)},
                     {'k', hex(0x6E4A22)},
                     {'P', hex(0x7A5028)}});
            break;
    }
    return c;
}

}  // namespace art
