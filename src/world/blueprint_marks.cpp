/*
 * Draws the marks over the blueprint and the legend of its kinds. BlueprintMarks makes one Cell
 * per shadow block and then works by change: cellChanged() finds the cells through byCell_,
 * markDue() queues them in due_, and update() looks at the queued ones and redraws those whose
 * fill differs. BlueprintLegend counts the shadows by kind once, makes an icon and a count for
 * each kind, and fits them on the screen while the countdown shows and again after showAgain().
 * Both build from the display's shadow folder and do nothing useful until it exists.
 */
#include "world/blueprint_marks.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "base/catalogue.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"
#include "hub/display.hpp"
#include "world/block_senka_checker.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kOutlineOrder = 14;  // over blocks and plants, under the character
constexpr int kBadgeOrder = 15;
constexpr float kOutlineLine = 0.1f;  // a pixel of a block's art
// Both sit in the cell's top-right corner (they never show together): the tick a little in
// from the edges, the corner flag flush with them.
constexpr float kBadgeSize = 0.62f;
constexpr float kBadgeInset = 0.12f;
constexpr float kCornerSize = 0.72f;
const Color kWrongRed = Color::rgba8(235, 48, 40);
const Color kTickGreen = Color::rgba8(120, 236, 110);
constexpr float kOutlineAlpha = 0.9f;

// Column in the high half, row in the low half. Both pass through 32 bits first, because a
// negative row widened directly would fill the column's half with ones: column 2, row -1 gives
// 0x00000002FFFFFFFF.
std::uint64_t cellKey(int column, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
           static_cast<std::uint32_t>(row);
}

// Decoration the generator scatters: it stands in a cell without being a block of it.
bool decoration(std::string_view name) {
    return name == "trava(Clone)" || name == "granaDead(Clone)";
}

engine::SpriteId spriteOr(const engine::Engine& e, std::string_view name,
                          std::string_view fallback) {
    engine::SpriteId id = e.sprite(name);
    return id != engine::kNoSprite ? id : e.sprite(fallback);
}

GameObject& spriteObject(engine::Scene& s, GameObject* parent, const std::string& name,
                         engine::SpriteId sprite, int order, Vec2 worldSize, Color colour) {
    GameObject& o = s.create(name, parent);
    auto& sr = o.addComponent<engine::SpriteRenderer>(sprite, order);
    sr.color = colour;
    o.setLocalScale(spriteScaleFor(s.engine().atlas(), sprite, worldSize));
    return o;
}

// Scales and places a sprite object so that its art covers the world rectangle at lo of size,
// whatever the sprite's pivot.
void cover(GameObject& o, const engine::SpriteAtlas& atlas, engine::SpriteId sprite, Vec2 lo,
           Vec2 size) {
    o.setLocalScale(spriteScaleFor(atlas, sprite, size));
    const engine::SpriteRegion* reg = atlas.region(sprite);
    // The object's position is where its pivot lands, so the pivot's share of the size is added to
    // the corner. With lo.x 3 and a width of 0.62, a pivot of 0.5 puts the object at 3.31 and a
    // pivot of 0 at 3; the art covers the same rectangle.
    float px = reg ? reg->pivotX : 0.5f, py = reg ? reg->pivotY : 0.5f;
    o.setPosition(lo.x + px * size.x, lo.y + py * size.y);
}

// Takes channels from 0 to 1 and gives the hue as a fraction of a full turn, from 0 up to 1, the
// form hsvToRgb() expects.
void rgbToHsv(float r, float g, float b, float& h, float& s, float& v) {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    v = mx;
    float delta = mx - mn;
    s = mx > 0 ? delta / mx : 0;
    // A grey has no hue, and the divisions below would be by zero.
    if (delta <= 0) {
        h = 0;
        return;
    }
    if (mx == r)
        h = std::fmod((g - b) / delta, 6.0f);
    else if (mx == g)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    h /= 6;
    if (h < 0) h += 1;
}

Color hsvToRgb(float h, float s, float v) {
    float c = v * s;
    float hp = h * 6;
    float x = c * (1 - std::abs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    // Each sixth of the turn has its own largest and middle channel, and the third stays 0 until m
    // lifts all three. For h 0.5, s 0.5, v 0.8: c and x are both 0.4, case 3 applies, m is 0.4,
    // and the result is (0.4, 0.8, 0.8). A hue of exactly 1 wraps to case 0.
    switch (static_cast<int>(hp) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    float m = v - c;
    return {r + m, g + m, b + m, 1};
}

}  // namespace

// ---- Colour and size ----

Color materialHue(const engine::SpriteAtlas& atlas, engine::SpriteId blockSprite) {
    const engine::SpriteRegion* reg = atlas.region(blockSprite);
    if (!reg || atlas.pixels.empty()) return Color::white();
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = reg->y; y < reg->y + reg->h; ++y)
        for (int x = reg->x; x < reg->x + reg->w; ++x) {
            std::uint32_t p = atlas.pixel(x, y);
            // Pixels hold alpha in the top byte, then red, green and blue. Each colour counts by
            // its alpha, so faint edge pixels barely shift the average.
            double a = static_cast<double>((p >> 24) & 0xFF) / 255.0;
            if (a <= 0) continue;
            r += a * static_cast<double>((p >> 16) & 0xFF);
            g += a * static_cast<double>((p >> 8) & 0xFF);
            b += a * static_cast<double>(p & 0xFF);
            weight += a;
        }
    // With no visible pixel there is nothing to average, and the division below would be by zero.
    if (weight <= 0) return Color::white();
    float h = 0, s = 0, v = 0;
    rgbToHsv(static_cast<float>(r / weight / 255.0), static_cast<float>(g / weight / 255.0),
             static_cast<float>(b / weight / 255.0), h, s, v);
    // Greys stay grey (a stone outline is light, not tinted); colours get livelier.
    if (s > 0.08f) s = std::min(1.0f, s * 1.35f + 0.1f);
    // Brightness has a floor as well as a gain: 0.5 becomes 0.625 and is raised to 0.72, 0.7
    // becomes 0.875, and 0.9 is cut to 1. In the step before, a saturation of 0.4 becomes 0.64.
    v = std::min(1.0f, std::max(v * 1.25f, 0.72f));
    return hsvToRgb(h, s, v);
}

// A sprite's unscaled width is its pixels divided by its pixels per unit. One of 16 pixels at 32
// per unit is half a unit wide, so a world width of 1 needs a scale of 2. Width and height are
// scaled separately, so the art stretches if the proportions differ.
Vec2 spriteScaleFor(const engine::SpriteAtlas& atlas, engine::SpriteId sprite, Vec2 worldSize) {
    const engine::SpriteRegion* reg = atlas.region(sprite);
    if (!reg || reg->w <= 0 || reg->h <= 0) return {1, 1};
    float ppu = engine::pixelsPerUnitOf(*reg);
    return {worldSize.x * ppu / static_cast<float>(reg->w),
            worldSize.y * ppu / static_cast<float>(reg->h)};
}

int kindOfBlockName(std::string_view objectName) {
    constexpr std::string_view kClone = "(Clone)";
    if (objectName.ends_with(kClone)) objectName.remove_suffix(kClone.size());
    // Asked for every block of the world when a game is saved: looked up, not searched for.
    static const std::unordered_map<std::string_view, int> kByName = [] {
        // The keys are views into the names in kMaterials, so that table has to outlive the map.
        // If two entries shared a name, the first would win.
        std::unordered_map<std::string_view, int> m;
        for (const Material& mat : kMaterials) m.emplace(mat.name, mat.number);
        return m;
    }();
    auto it = kByName.find(objectName);
    return it == kByName.end() ? -1 : it->second;
}

// ---- CellFrame ----

void CellFrame::make(engine::Scene& s, GameObject* parent, const std::string& name, int order,
                     float line, float size) {
    const engine::Engine& e = s.engine();
    GameObject& root = s.create(name, parent);
    root_ = &root;
    parts_.clear();
    engine::SpriteId outline = e.sprite("ui:cellOutline");
    if (outline != engine::kNoSprite) {
        auto& part =
            spriteObject(s, &root, name + "Line", outline, order, {size, size}, Color::white());
        parts_.push_back(part.getComponent<engine::SpriteRenderer>());
        return;
    }
    // Top, bottom, left, right: each strip lies inside the cell.
    engine::SpriteId white = e.sprite("ui:white");
    float edge = size * 0.5f - line * 0.5f;
    struct Strip {
        Vec2 at, size;
    };
    // The side strips are shorter by two line widths so that they stop where the top and bottom
    // ones begin. Overlapping corners would look denser once the frame gets a translucent tint.
    const Strip strips[] = {{{0, edge}, {size, line}},
                            {{0, -edge}, {size, line}},
                            {{-edge, 0}, {line, size - 2 * line}},
                            {{edge, 0}, {line, size - 2 * line}}};
    int i = 0;
    for (const Strip& st : strips) {
        auto& part = spriteObject(s, &root, name + "Line" + std::to_string(i++), white, order,
                                  st.size, Color::white());
        // Positions are relative to the root, so place() moves the whole frame by moving the root
        // alone.
        part.setLocalPosition({st.at.x, st.at.y, 0});
        parts_.push_back(part.getComponent<engine::SpriteRenderer>());
    }
}

void CellFrame::place(Vec2 centre) {
    if (GameObject* r = root_.get()) r->setPosition(centre.x, centre.y);
}

void CellFrame::tint(Color c) {
    if (c == colour_) return;
    colour_ = c;
    for (auto& p : parts_)
        if (auto* sr = p.get()) sr->color = c;
}

void CellFrame::show(bool on) {
    if (GameObject* r = root_.get(); r && r->activeSelf() != on) r->setActive(on);
}

bool CellFrame::shown() const {
    GameObject* r = root_.get();
    return r && r->live();
}

// ---- BlueprintMarks ----

void BlueprintMarks::start() {
    // With no display yet nothing is built here; update() tries again until it succeeds.
    if (display* d = display::of(scene())) build(*d);
}

void BlueprintMarks::build(display& d) {
    // built_ stays false while the shadow folder is missing, so a later call can still do the
    // work.
    if (built_ || !d.blockSenkaFolder) return;
    built_ = true;
    engine::Scene& s = scene();
    const engine::Engine& e = engine();
    GameObject& root = s.create("blueprintMarksFolder");
    root_ = &root;
    engine::SpriteId tick = spriteOr(e, "ui:tick", "icon:done");
    engine::SpriteId corner = e.sprite("ui:wrongCorner");
    Color cornerColour = Color::white();
    // The fallback icon has to be tinted red, while the proper corner sprite keeps its own colours
    // under white.
    if (corner == engine::kNoSprite) {
        corner = e.sprite("icon:close");
        cornerColour = kWrongRed;
    }
    // The tick keeps its own colours when it has them; the fallback icon is tinted green.
    Color tickColour = e.sprite("ui:tick") != engine::kNoSprite ? Color::white() : kTickGreen;
    // One colour per kind, since materialHue() reads every pixel of a sprite. Names of no known
    // kind share the key -1, and with it the colour of the first such shadow.
    std::map<int, Color> hues;
    const auto& shadows = d.blockSenkaFolder->children();
    cells_.reserve(shadows.size());
    int n = 0;
    for (GameObject* shadow : shadows) {
        if (!shadow || shadow->destroyed()) continue;
        Cell c;
        engine::Vec3 p = shadow->position();
        c.centre = {p.x, p.y};
        auto* checker = shadow->getComponent<BlockSenkaChecker>();
        // The checker's name is filled in by its own start(). If that has not run yet, the
        // shadow's object name is used, which is what start() would copy.
        c.rightName = checker && !checker->nameCheck.empty() ? checker->nameCheck : shadow->name;
        int k = kindOfBlockName(c.rightName);
        auto hue = hues.find(k);
        if (hue == hues.end()) {
            auto* sr = shadow->getComponent<engine::SpriteRenderer>();
            hue =
                hues.emplace(k, materialHue(e.atlas(), sr ? sr->sprite : engine::kNoSprite)).first;
        }
        std::string name = "blueprintMark" + std::to_string(n++);
        const int column = cellIndex(c.centre.x), row = cellIndex(c.centre.y);
        // The size before the push is the index this cell will get. Indices stay valid when cells_
        // grows, where pointers would not, and the multimap lets several shadows share one grid
        // cell.
        byCell_.emplace(cellKey(column, row), cells_.size());
        // The first cell sets the bounds, otherwise the starting 0 would count as a column and row
        // of the blueprint. Until then the range 0 to -1 is empty, so cellChanged() turns
        // everything away.
        if (cells_.empty()) {
            lowColumn_ = highColumn_ = column;
            lowRow_ = highRow_ = row;
        }
        lowColumn_ = std::min(lowColumn_, column), highColumn_ = std::max(highColumn_, column);
        lowRow_ = std::min(lowRow_, row), highRow_ = std::max(highRow_, row);
        c.outline.make(s, &root, name, kOutlineOrder, kOutlineLine);
        c.outline.place(c.centre);
        Color outline = hue->second;
        outline.a = kOutlineAlpha;
        c.outline.tint(outline);
        GameObject& t = spriteObject(s, &root, name + "Tick", tick, kBadgeOrder,
                                     {kBadgeSize, kBadgeSize}, tickColour);
        float edge = kCell * 0.5f;
        // For a cell of side 1 centred at 0, the tick's lower left corner is at 0.5 - 0.12 - 0.62
        // = -0.24 and its upper right at 0.38, which leaves the inset free.
        cover(t, e.atlas(), tick,
              {c.centre.x + edge - kBadgeInset - kBadgeSize,
               c.centre.y + edge - kBadgeInset - kBadgeSize},
              {kBadgeSize, kBadgeSize});
        // Tick and corner both start off, which matches the Empty fill a new Cell has.
        t.setActive(false);
        c.tick = &t;
        GameObject& w = spriteObject(s, &root, name + "Wrong", corner, kBadgeOrder,
                                     {kCornerSize, kCornerSize}, cornerColour);
        cover(w, e.atlas(), corner,
              {c.centre.x + edge - kCornerSize, c.centre.y + edge - kCornerSize},
              {kCornerSize, kCornerSize});
        w.setActive(false);
        c.corner = &w;
        cells_.push_back(std::move(c));
    }
    // The first look at every cell, so that nothing waits for its turn at the start.
    for (Cell& c : cells_) show(c, look(d, c));
    // Every cell has just been looked at, so the queue is emptied. The flags must be cleared with
    // it: a cell flagged as due but absent from due_ would be passed over by markDue() from then
    // on.
    due_.clear();
    for (Cell& c : cells_) c.due = false;
    root.setActive(d.blockSenkaFolder->activeInHierarchy());
}

// The right block decides at once, whatever its parent and even if a wrong one was met before it.
// A wrong block only counts when it hangs directly under the blocks folder and is not decoration,
// so other objects in the cell leave it Empty.
CellFill BlueprintMarks::look(display& d, const Cell& c) {
    bool wrong = false;
    for (const CellBlock* b :
         CellIndex::of(scene()).at(cellIndex(c.centre.x), cellIndex(c.centre.y))) {
        const GameObject& o = b->gameObject();
        if (o.name == c.rightName) return CellFill::Right;
        // Blocks of the world: the generated ones and those the player placed.
        if (o.parent() == d.blocksFolder.get() && !decoration(o.name)) wrong = true;
    }
    return wrong ? CellFill::Wrong : CellFill::Empty;
}

void BlueprintMarks::show(Cell& c, CellFill fill) {
    c.fill = fill;
    if (GameObject* t = c.tick.get(); t && t->activeSelf() != (fill == CellFill::Right))
        t->setActive(fill == CellFill::Right);
    if (GameObject* w = c.corner.get(); w && w->activeSelf() != (fill == CellFill::Wrong))
        w->setActive(fill == CellFill::Wrong);
}

void BlueprintMarks::onEnable() {
    // Paired with unwatch() in onDisable(). If cells_ is still empty the loop below does nothing,
    // and build() takes the first look itself.
    CellIndex::of(scene()).watch(*this);
    // What changed while it was switched off is looked at again.
    for (std::size_t i = 0; i < cells_.size(); ++i) markDue(i);
}

void BlueprintMarks::onDisable() {
    CellIndex::of(scene()).unwatch(*this);
}

// The flag keeps each index in due_ at most once, however many blocks change in the cell between
// two updates.
void BlueprintMarks::markDue(std::size_t i) {
    Cell& c = cells_[i];
    if (c.due) return;
    c.due = true;
    due_.push_back(i);
}

void BlueprintMarks::cellChanged(int column, int row) {
    // Most changes are far from the blueprint (the terrain being built): no look-up for them.
    if (column < lowColumn_ || column > highColumn_ || row < lowRow_ || row > highRow_) return;
    auto [from, to] = byCell_.equal_range(cellKey(column, row));
    for (auto it = from; it != to; ++it) markDue(it->second);
}

void BlueprintMarks::update() {
    display* d = display::of(scene());
    if (!d) return;
    if (!built_) build(*d);
    GameObject* root = root_.get();
    if (!root || !d->blockSenkaFolder) return;
    // The marks come and go with the blueprint's blinking.
    bool shown = d->blockSenkaFolder->activeInHierarchy();
    // The root is an object apart from this component's own, so hiding the marks does not switch
    // this component off, and changes keep being followed while the blueprint is hidden.
    if (root->activeSelf() != shown) root->setActive(shown);
    // Only the cells whose blocks changed are looked at again.
    for (std::size_t i : due_) {
        // Nothing called in this loop may reach markDue(), because growing due_ would invalidate
        // the iteration.
        Cell& c = cells_[i];
        c.due = false;
        CellFill fill = look(*d, c);
        if (fill != c.fill) show(c, fill);
    }
    due_.clear();
}

// Compares centres within 0.01 to absorb float error. The pointer leads into cells_ and shows the
// fill as of the last look, so a change still waiting in due_ is not in it yet.
const CellFill* BlueprintMarks::fillAt(Vec2 centre) const {
    for (const Cell& c : cells_)
        if (std::abs(c.centre.x - centre.x) < 0.01f && std::abs(c.centre.y - centre.y) < 0.01f)
            return &c.fill;
    return nullptr;
}

// ---- BlueprintLegend ----

namespace {
// Eight kinds, the most a blueprint has, fit in one row between the screen's left edge and the
// pause button on the narrowest canvas (1280 wide).
constexpr float kLegendRow = 54;    // a row of icons
constexpr float kLegendRowPad = 5;  // above the first row and under the last
constexpr float kLegendIcon = 36;
constexpr float kLegendLabelAt = kLegendIcon + 2;  // the count starts this far right of the icon
constexpr float kLegendCountWidth = 58;
constexpr float kLegendGap = 8;
// 38 + 58 + 8 = 104 units from one icon to the next.
constexpr float kLegendStep = kLegendLabelAt + kLegendCountWidth + kLegendGap;
constexpr float kLegendPad = 16;
constexpr float kLegendFont = 26;
constexpr float kLegendTop = 16;  // from the top of the screen, where the clock comes later
constexpr float kUnderGap = 6;    // between the live count and the legend shown again
constexpr float kClearGap = 4;    // kept free around every control it must not cover
const Color kLegendText = Color::rgba8(255, 236, 170);

// Anchored to the parent's top left corner with the pivot at the middle of the left edge: a
// position gives the child's left side and its vertical centre, with y negative going down.
GameObject& uiChild(engine::Scene& s, GameObject& parent, const std::string& name, Vec2 size) {
    GameObject& o = s.create(name, &parent);
    auto& r = o.addComponent<engine::UIRect>();
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 0.5f};
    r.size = size;
    return o;
}

void moveTo(GameObject* o, Vec2 pos) {
    if (auto* r = o ? o->getComponent<engine::UIRect>() : nullptr) r->anchoredPosition = pos;
}

// Rectangles that only touch do not overlap. place() relies on this when it moves the legend to
// exactly the bottom edge of a control.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

void BlueprintLegend::start() {
    if (display* d = display::of(scene())) build(*d);
}

void BlueprintLegend::build(display& d) {
    // Filled entries mean the legend is already built; a second pass would add the icons twice.
    if (!d.blockSenkaFolder || !entries_.empty()) return;
    std::map<int, int> counts;
    for (GameObject* shadow : d.blockSenkaFolder->children()) {
        if (!shadow || shadow->destroyed()) continue;
        auto* checker = shadow->getComponent<BlockSenkaChecker>();
        int k = kindOfBlockName(checker && !checker->nameCheck.empty() ? checker->nameCheck
                                                                       : shadow->name);
        // Shadows of no known kind are left out. This also keeps k usable as an index below, which
        // needs kMaterials to stay ordered by its numbers.
        if (k >= 0) ++counts[k];
    }
    entries_.assign(counts.begin(), counts.end());
    // The map hands the kinds over in number order and the stable sort keeps it for equal counts:
    // kinds 1, 2 and 5 with counts 4, 9 and 4 come out as 2, 1, 5.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    engine::Scene& s = scene();
    GameObject& me = gameObject();
    for (const auto& [k, count] : entries_) {
        std::string name(kMaterials[static_cast<std::size_t>(k)].name);
        Entry e;
        // On a slot's light back, so that dark materials read on the panel too.
        GameObject& back = uiChild(s, me, "legendBack_" + name, {kLegendIcon + 6, kLegendIcon + 6});
        auto& slot = back.addComponent<engine::Image>(engine().sprite("ui:slot"));
        slot.raycastTarget = false;
        slot.nineSlice = true;
        GameObject& icon = uiChild(s, me, "legendIcon_" + name, {kLegendIcon, kLegendIcon});
        auto& img = icon.addComponent<engine::Image>(d.itemSprite(k));
        img.raycastTarget = false;
        img.preserveAspect = true;
        GameObject& label = uiChild(s, me, "legendCount_" + name, {kLegendCountWidth, kLegendRow});
        auto& t = label.addComponent<engine::Text>("\u00D7" + std::to_string(count), kLegendFont);
        t.color = kLegendText;
        t.align = engine::TextAlign::Left;
        parts_.push_back({&back, &icon, &label});
    }
    if (entries_.empty()) {
        me.setActive(false);
        return;
    }
    // Starts as a single row; place() changes the number of columns when that does not fit.
    arrange(static_cast<int>(entries_.size()));
}

// Rows are rounded up, so 7 kinds in 3 columns take 3 rows. The last column has no gap after it:
// eight columns are 32 + 832 - 8 = 856 units wide. columns must be at least 1.
Vec2 BlueprintLegend::sizeFor(int columns) const {
    int n = static_cast<int>(entries_.size());
    int rows = (n + columns - 1) / columns;
    return {2 * kLegendPad + static_cast<float>(columns) * kLegendStep - kLegendGap,
            2 * kLegendRowPad + static_cast<float>(rows) * kLegendRow};
}

void BlueprintLegend::arrange(int columns) {
    columns_ = columns;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        float x = kLegendPad + static_cast<float>(col) * kLegendStep;
        // The vertical centre of the row, below the panel's top edge: -32 for the first row and
        // -86 for the second.
        float y = -(kLegendRowPad + (static_cast<float>(row) + 0.5f) * kLegendRow);
        // The back is 6 units larger than the icon, so starting 3 further left centres it behind.
        moveTo(parts_[i].back, {x - 3, y});
        moveTo(parts_[i].icon, {x, y});
        moveTo(parts_[i].label, {x + kLegendLabelAt, y});
    }
    if (auto* r = gameObject().getComponent<engine::UIRect>()) r->size = sizeFor(columns);
}

// Works in screen pixels with y going down, as the controls' rectangles are, and converts to
// canvas units only at the end.
void BlueprintLegend::place() {
    auto* rect = gameObject().getComponent<engine::UIRect>();
    int n = static_cast<int>(entries_.size());
    if (!rect || n == 0) return;
    const engine::Engine& e = engine();
    float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    float scale = engine::uiScaleOf(gameObject(), w, h);
    // Where it goes: centred at the top of the screen, or under the count.
    float cx = w / 2, top = kLegendTop * scale;
    if (GameObject* b = below.get(); again_ && b && b->live()) {
        engine::Rect r = e.uiScreenRect(*b);
        cx = r.x + r.w / 2;
        top = r.y + r.h + kUnderGap * scale;
    }
    std::vector<engine::Rect> avoid;
    float gap = kClearGap * scale;
    for (const auto& ref : keepClear)
        if (GameObject* o = ref.get(); o && o->live()) {
            engine::Rect r = e.uiScreenRect(*o);
            avoid.push_back({r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap});
        }
    auto at = [&](int columns, float y) {
        Vec2 size = sizeFor(columns);
        float sw = size.x * scale;
        // Kept within the screen's sides. The inner max matters when the legend is wider than the
        // screen, since clamp needs an upper bound no lower than the lower one.
        float x = std::clamp(cx - sw / 2, 0.0f, std::max(0.0f, w - sw));
        return engine::Rect{x, y, sw, size.y * scale};
    };
    auto firstHit = [&](const engine::Rect& r) -> const engine::Rect* {
        for (const auto& a : avoid)
            if (overlaps(r, a)) return &a;
        return nullptr;
    };
    // The fewest rows that cover nothing there, each row as full as the others.
    int chosen = 0, widest = 0;
    // Each try evens out the rows, then goes on from one column fewer. Eight kinds are tried as 8,
    // 4, 3, 2 and 1 columns: 7 would need two rows, and two rows are even at 4. As even never
    // exceeds columns, the loop always ends.
    for (int columns = n; columns >= 1;) {
        int rows = (n + columns - 1) / columns;
        int even = (n + rows - 1) / rows;
        engine::Rect r = at(even, top);
        if (r.w <= w) {
            if (!widest) widest = even;
            if (!firstHit(r)) {
                chosen = even;
                break;
            }
        }
        columns = even - 1;
    }
    float y = top;
    if (!chosen) {
        // Nothing fits there: the widest that the screen takes, moved down past what it covers.
        chosen = widest ? widest : 1;
        // Each move puts the legend below one control, which it cannot meet again because y only
        // grows. So there are at most as many moves as controls.
        for (std::size_t guard = 0; guard <= avoid.size(); ++guard) {
            const engine::Rect* hit = firstHit(at(chosen, y));
            if (!hit) break;
            y = hit->y + hit->h;
        }
    }
    if (chosen != columns_) arrange(chosen);
    engine::Rect r = at(chosen, y);
    // Anchor and pivot both go to the top left, so the position is the offset from that corner. At
    // a scale of 1.5, a spot at pixel (300, 24) becomes (200, -16).
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
    rect->anchoredPosition = {r.x / scale, -r.y / scale};
}

void BlueprintLegend::hide() {
    again_ = false;
    if (gameObject().activeSelf()) gameObject().setActive(false);
}

void BlueprintLegend::showAgain(float seconds) {
    GameObject* b = below.get();
    // Refused while the countdown still has the legend, and when there is no visible count to hang
    // it under.
    if (!done_ || entries_.empty() || !b || !b->live()) return;
    again_ = true;
    // Counted from now, so asking again while it shows restarts the time instead of adding to it.
    until_ = engine().time.time + seconds;
    gameObject().setActive(true);
    // Placed at once, so that it does not appear first where the countdown left it.
    place();
}

void BlueprintLegend::update() {
    if (!done_) {
        GameObject* panel = countdown.get();
        if (panel && panel->activeInHierarchy()) {
            // Placed anew on each update, because the screen size and the visible controls can
            // change while it shows.
            place();
            return;
        }
        // The clock runs (or the countdown is gone): the legend has done its part, until the
        // player asks for it again.
        done_ = true;
        hide();
        return;
    }
    GameObject* b = below.get();
    // It also goes early when the count it hangs under disappears.
    if (!again_ || engine().time.time >= until_ || !b || !b->live()) {
        hide();
        return;
    }
    place();
}

}  // namespace game
