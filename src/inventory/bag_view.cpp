/*
 * Computes the bag panel's layout in passes: cells are sorted by starting family, flowed into
 * rows, and only then given heights, since a row's height depends on whether a group starts in it.
 * Positions are measured from the panel's top left corner, and the panel is resized to fit.
 * Opening lays everything out and shows the dimmer; closing or disabling hides it.
 */
#include "inventory/bag_view.hpp"

#include <algorithm>

#include "hub/display.hpp"
#include "inventory/inventory_ui.hpp"

namespace game {

namespace {

// A button without an inventoryUI gives -1, which startingFamily turns into Empty, so it sorts
// behind the materials.
int slotOf(const engine::GameObject& button) {
    auto* ui = button.getComponent<inventoryUI>();
    return ui ? ui->invNumber : -1;
}

// A caption is drawn about this wide (a generous guess at the bold font's glyphs).
float captionWidth(std::string_view caption) {
    // Each character counts 15 × 0.68 = 10.2 units: "STONE" needs 51, less than a slot, and "DOORS
    // & LADDERS" 153.
    return static_cast<float>(caption.size()) * bagView::kCaptionFont * 0.68f;
}

void place(engine::GameObject* o, engine::Vec2 centre) {
    auto* r = o ? o->getComponent<engine::UIRect>() : nullptr;
    if (!r) return;
    r->anchorMin = r->anchorMax = {0, 1};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = centre;
}

}  // namespace

// The result runs parallel to cells, one family per cell, so both can be read with the same index.
std::vector<BagFamily> bagView::startingFamilies() const {
    std::vector<BagFamily> families;
    families.reserve(cells.size());
    for (const Cell& c : cells)
        families.push_back(c.button ? startingFamily(slotOf(*c.button)) : BagFamily::Empty);
    return families;
}

void bagView::opened() {
    if (dimmer && !dimmer->activeSelf()) dimmer->setActive(true);
    layOut();
}

void bagView::closed() {
    if (dimmer && dimmer->activeSelf()) dimmer->setActive(false);
}

// Shows the dimmer again if it was switched off while the bag stayed open.
void bagView::update() {
    if (dimmer && !dimmer->activeSelf()) dimmer->setActive(true);
}

void bagView::layOut() {
    display* d = display::of(scene());
    if (cells.empty()) return;
    const std::vector<BagFamily> laidOut = startingFamilies();

    // Cells by family, then by slot: the family of each cell is known, so sort the cell indexes.
    std::vector<std::size_t> order(cells.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stability keeps cells of one family in their order in cells; the enumerator order puts Empty
    // last.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return laidOut[a] < laidOut[b]; });

    // Captions from an earlier layout are hidden first; those whose family has a cell come back at
    // the end.
    for (auto& c : captions)
        if (c && c->activeSelf()) c->setActive(false);

    // First the flow: each cell's row and left edge, and where each group's caption starts.
    const float width = widthFor(columns);
    // Twelve columns give a width of 894 and an inner width of 858. The twelfth cell starts at 792
    // and ends exactly at 858, so it still fits.
    const float inner = width - 2 * kPad;
    const float step = kSlot + kGap;
    struct Spot {
        int row;
        float x;
    };
    std::vector<Spot> spots(cells.size());
    std::array<Spot, kBagFamilies> captionAt{};
    std::array<float, kBagFamilies> captionW{};
    std::array<bool, kBagFamilies> captioned{};
    std::vector<bool> rowCaptioned;
    float x = 0;         // left edge of the next cell in its row
    float reserved = 0;  // the current group's caption reaches this far in its row
    int row = 0;
    bool any = false;
    BagFamily group = BagFamily::Empty;
    for (std::size_t i : order) {
        BagFamily family = laidOut[i];
        bool starts = !any || family != group;
        std::string_view caption = starts ? bagCaption(family) : std::string_view{};
        float need = caption.empty() ? kSlot : std::max(kSlot, captionWidth(caption));
        // x already includes a gap after the last cell, so that is taken off before the wider
        // group gap. After one cell under a 153 wide caption from 0, the next group starts at
        // max(66, 153) + 18 = 171.
        if (starts && x > 0) x = std::max(x - kGap, reserved) + kGroupGap;
        // A group's first cell wraps together with its caption. The x > 0 test lets a row's first
        // cell stay however wide its caption is, so no row is left empty.
        if (x > 0 && x + need > inner) {
            ++row;
            x = 0;
        }
        if (rowCaptioned.size() <= static_cast<std::size_t>(row)) rowCaptioned.resize(row + 1);
        if (starts) reserved = x + need;
        auto f = static_cast<std::size_t>(family);
        // Empty has no caption, and its value equals the arrays' size, so it must not index them.
        if (!caption.empty() && f < captionAt.size()) {
            captionAt[f] = {row, x};
            captionW[f] = need;
            captioned[f] = true;
            rowCaptioned[static_cast<std::size_t>(row)] = true;
        }
        spots[i] = {row, x};
        x += step;
        group = family;
        any = true;
    }

    // Then the rows: a caption band only above rows where a group starts.
    std::vector<float> rowTop(rowCaptioned.size());
    float y = kTitle;
    for (std::size_t r = 0; r < rowCaptioned.size(); ++r) {
        // With a caption, the first row's slots start at 46 + 20 = 66 and the next band at 136; an
        // uncaptioned row would have its slots at 136 itself.
        rowTop[r] = y + (rowCaptioned[r] ? kCaption : 0);
        y = rowTop[r] + kSlot + kRowGap;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        float top = rowTop[static_cast<std::size_t>(spots[i].row)];
        // Y grows upwards from the top anchor, hence the minus: the first cell under a caption is
        // centred at (51, -99).
        engine::Vec2 centre{kPad + spots[i].x + kSlot / 2, -(top + kSlot / 2)};
        place(cells[i].button, centre);
        place(cells[i].backing, centre);
    }
    for (std::size_t f = 0; f < captions.size(); ++f) {
        if (!captions[f] || !captioned[f]) continue;
        engine::GameObject& cap = *captions[f];
        if (auto* r = cap.getComponent<engine::UIRect>()) {
            r->anchorMin = r->anchorMax = {0, 1};
            r->pivot = {0, 1};
            float top = rowTop[static_cast<std::size_t>(captionAt[f].row)] - kCaption;
            r->anchoredPosition = {kPad + captionAt[f].x, -top};
            r->size = {captionW[f], kCaption};
        }
        cap.setActive(true);
    }

    auto* rect = gameObject().getComponent<engine::UIRect>();
    // y already includes the gap after the last row, which gives way to the bottom padding: one
    // captioned row makes 136 - 4 + 18 = 150.
    if (rect) rect->size = {width, y - kRowGap + kPad};

    // The selection frame stays on its slot when that slot moved.
    if (d && d->invSelect && d->invSelect->parent() == &gameObject()) {
        int selected = d->globalItemSelected;
        for (const Cell& c : cells) {
            if (!c.button || slotOf(*c.button) != selected) continue;
            auto* to = d->invSelect->getComponent<engine::UIRect>();
            auto* from = c.button->getComponent<engine::UIRect>();
            if (to && from) {
                to->anchorMin = from->anchorMin;
                to->anchorMax = from->anchorMax;
                to->pivot = from->pivot;
                to->anchoredPosition = from->anchoredPosition;
            }
        }
    }
}

}  // namespace game
