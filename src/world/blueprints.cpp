/*
 * Turns thirteen houses drawn as text into sorted lists of cells, each with a column, a row and a
 * block kind. parse reads a drawing line by line, kindOf turns a letter into a kind through the
 * legend, and malformed throws when the text breaks the format. The first call of blueprints()
 * parses all the drawings; later calls return the same array. A mistake in a drawing therefore
 * shows at run time, on that first call, with the house and the line in the message.
 */
#include "world/blueprints.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <tuple>

#include "base/catalogue.hpp"

namespace game {
namespace {

struct LegendEntry {
    char letter;
    int kind;
};

// Letters of the drawings below; '.' is a cell without a shadow block.
constexpr std::array<LegendEntry, 12> kLegend{{
    {'L', kind::leaves},
    {'T', kind::wood},
    {'P', kind::wood2},
    {'D', kind::door},
    {'B', kind::bedrock},
    {'I', kind::ironBlock},
    {'S', kind::stoneBlock},
    {'U', kind::wool},
    {'g', kind::glassBlue},
    {'G', kind::woolGray},
    {'d', kind::door2},
    {'O', kind::woolOrange},
}};

constexpr char kEmpty = '.';
// Column of the first letter in a row. With kWidth it fixes the range: letter 0 is column -7,
// letter 7 is column 0 and letter 14 is column 7.
constexpr int kLeftColumn = -7;
constexpr int kWidth = 15;  // columns -7..7
constexpr std::string_view kRowLabel = "row ";
// "row NN " then one letter per column.
constexpr std::size_t kLettersAt = kRowLabel.size() + 3;

// One house as text. Both views point at string literals, so they stay valid for the whole run and
// parse can pass the name on without copying its characters.
struct Drawing {
    std::string_view name;
    std::string_view grid;  // top row first; one "row NN ..." line per row
};

// Column ruler for the drawings:
//            -7      0      7
constexpr std::array<Drawing, 13> kDrawings{{
    {"house1", R"(
        row 11 .......GGG.....
        row 10 UUUUUUUUUUU....
        row  9 UOPggPOGGG.....
        row  8 UOPggPOGUUUUU..
        row  7 UOPggPOGGGPPU..
        row  6 UUUUUUUUUGPPU..
        row  5 .OIIIIOGGGPPU..
        row  4 LOIIIIOG.GUUU..
        row  3 LOIIIIOGdGPPL..
)"},
    {"house2", R"(
        row 12 ...UUUUUUU.....
        row 11 ...UPPPPP......
        row 10 ...UPgPUUUUU...
        row  9 ...UPgPUOgO....
        row  8 ...UPgPUOgO....
        row  7 ...UPgPUOgO....
        row  6 ...UPgPUUUUU...
        row  5 ...UPPPUGGGU...
        row  4 ..LUUUUUG.GUL..
        row  3 ..LLLLLUGdGUL..
)"},
    {"house3", R"(
        row 10 ..GGGGGG.......
        row  9 .UGgGGgGUUUUUU.
        row  8 .UGgGGgGggPPgU.
        row  7 .UGgGGgGggPPgU.
        row  6 .UGgGGgGggPPgU.
        row  5 .UGGGGGGUUUUUU.
        row  4 .UG.GGGGPPPPP..
        row  3 .UGdGGGGPPPPP..
)"},
    {"house4", R"(
        row 11 .......GGGGGGGG
        row 10 .UUUUUUUBBBBBB.
        row  9 ..gggggUBBBBBB.
        row  8 ..gggggUBBBBBB.
        row  7 ..gggggUB.BBBB.
        row  6 .UUUUUUUBdBUUUU
        row  5 ..PPPPPPSSSUgg.
        row  4 ..PPPPPSSSSUgg.
        row  3 ..PPPPSSSSSUUUU
)"},
    {"house5", R"(
        row 10 ......UUUUUUUU.
        row  9 ......UPggggg..
        row  8 ......UPggggg..
        row  7 .gggggUPggggg..
        row  6 .UUUUUUUUUUUUU.
        row  5 .UPgggPPPgggPU.
        row  4 .UPgggP.PgggPU.
        row  3 .UPgggPdPgggPU.
)"},
    {"house6", R"(
        row 10 .........BBB...
        row  9 ..UUUUUUUBgBUU.
        row  8 .........BgBgU.
        row  7 ...LLLLLLBgBgU.
        row  6 ..UUUUUUUBgBgU.
        row  5 ..UPPPPPPBgBgU.
        row  4 ..UPPPP.PBgBgU.
        row  3 ..UPPPPdPBgBUU.
)"},
    {"house7", R"(
        row  8 .......BBB.....
        row  7 ..UUUUUBGBUUU..
        row  6 ..UggggBGB.....
        row  5 ..UggggBGBgg...
        row  4 ..UUUUUB.BUUU..
        row  3 .LLLLLLBDBLLLL.
)"},
    {"house8", R"(
        row  9 .UUUUUUUUUUUU..
        row  8 .U.UUPPggggP...
        row  7 .UdUUPPggggP...
        row  6 .UUUUUUUUUUUU..
        row  5 .PPPPPPPPPPP...
        row  4 .PgggPPP.PPP...
        row  3 .PgggPLPdPPPL..
)"},
    {"house9", R"(
        row 10 ..PPPUUUUUUUU..
        row  9 ..PgPGgGgPPPU..
        row  8 ..PPPGgGgP.PU..
        row  7 ..PgPGgGgPdPU..
        row  6 ..PPPUUUUUUUU..
        row  5 ..PgPUUUgGgGG..
        row  4 ..PPP.UUgGgGG..
        row  3 .LLLPdUUUUUUU..
)"},
    {"house10", R"(
        row 10 .PPPPPPPPPPPPP.
        row  9 .PTTggTgTgTgT..
        row  8 .PTTggTgTgTgT..
        row  7 .PTTggTgTgTgT..
        row  6 .PPPPPPPPPPPPP.
        row  5 .......P.....P.
        row  4 .......P.....P.
        row  3 .LLLLLLP.....P.
)"},
    {"house11", R"(
        row  9 .......BBB.....
        row  8 ..UUUUUBgBUUU..
        row  7 ..UggggBgBggU..
        row  6 ..UggggBgBggU..
        row  5 ..UUUUUBgBUUU..
        row  4 ...TggTBgBTTU..
        row  3 ..LLLLLBgBTTU..
)"},
    {"house12", R"(
        row  9 .UUUUSSSUUUUUU.
        row  8 ...PPSSSggUggU.
        row  7 ...PPSSSggUggU.
        row  6 ..UUUSSSUUUggU.
        row  5 ...PPSSSggUggU.
        row  4 ...PPS.SggUggU.
        row  3 ..LLLSdSPPUggU.
)"},
    {"house13", R"(
        row  9 ...SSSSSSSSS...
        row  8 ..SSSSSSSSSSS..
        row  7 .SSSSSSSSSSSSS.
        row  6 ..TPPPPPPPPPT..
        row  5 ..TPggPPPPgPT..
        row  4 ..TPPPPP.PPPT..
        row  3 .LTPPPPPDPPPTL.
)"},
}};

// Never returns, which lets kindOf end in a call to it without a return value.
[[noreturn]] void malformed(std::string_view name, std::string_view line, const char* why) {
    throw std::logic_error(std::string(name) + ": " + why + ": \"" + std::string(line) + "\"");
}

int kindOf(std::string_view name, std::string_view line, char letter) {
    for (const auto& entry : kLegend)
        if (entry.letter == letter) return entry.kind;
    malformed(name, line, "unknown letter");
}

// Row numbers come from the labels, not from a line's place in the text, so a row can be left out
// without moving the others. In house1 the letter at index 7 of "row 11" is 'G', which gives
// column 0, row 11, woolGray.
Blueprint parse(const Drawing& drawing) {
    Blueprint blueprint{drawing.name, {}};
    std::string_view rest = drawing.grid;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);

        const std::size_t start = line.find_first_not_of(' ');
        // Each raw string starts with a newline, so its first line is empty and is skipped here.
        if (start == std::string_view::npos) continue;
        line.remove_prefix(start);

        // The length test comes before the look at the separator, so that index is in range. A
        // valid line has 4 + 3 + 15 = 22 characters; a trailing space or a tab in the indentation
        // is enough to have it refused.
        if (!line.starts_with(kRowLabel) || line.size() != kLettersAt + kWidth ||
            line[kLettersAt - 1] != ' ')
            malformed(drawing.name, line, "bad row line");
        int row = 0;
        // Numbers below 10 are padded with a space: " 9" gives 9, while "12" gives 1 and then 1 *
        // 10 + 2.
        for (const char c : line.substr(kRowLabel.size(), 2)) {
            if (c == ' ') continue;
            if (c < '0' || c > '9') malformed(drawing.name, line, "bad row number");
            row = row * 10 + (c - '0');
        }
        const std::string_view letters = line.substr(kLettersAt);
        for (int i = 0; i < kWidth; ++i) {
            const char letter = letters[static_cast<std::size_t>(i)];
            if (letter == kEmpty) continue;
            blueprint.cells.push_back({kLeftColumn + i, row, kindOf(drawing.name, line, letter)});
        }
    }
    // The drawings run top row first; builders go column by column, bottom up.
    std::sort(blueprint.cells.begin(), blueprint.cells.end(),
              [](const BlueprintCell& a, const BlueprintCell& b) {
                  // Column first, then row. house1 thus begins with (-7, 3), (-7, 4) and (-7, 6),
                  // as row 5 is empty in that column.
                  return std::tuple{a.column, a.row} < std::tuple{b.column, b.row};
              });
    return blueprint;
}

}  // namespace

const std::array<Blueprint, 13>& blueprints() {
    // Initialised once, even when threads meet here. If parse throws, the array stays unbuilt and
    // the next call tries again.
    static const std::array<Blueprint, 13> all = [] {
        std::array<Blueprint, 13> parsed;
        // Keeps the order of kDrawings, so house n ends up at index n - 1, where createHouse looks
        // for it.
        for (std::size_t i = 0; i < kDrawings.size(); ++i) parsed[i] = parse(kDrawings[i]);
        return parsed;
    }();
    return all;
}

}  // namespace game
