#pragma once
// Marks drawn over the house blueprint: an outline in each shadow cell's material colour, a tick
// on a cell that holds the right block, a red corner on one that holds a wrong block; and the
// legend of the blueprint's kinds shown during the countdown.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/cell_index.hpp"
#include "base/grid.hpp"
#include "engine/game_object.hpp"
#include "engine/ref.hpp"
#include "engine/render.hpp"
#include "engine/sprite_atlas.hpp"

namespace game {

class display;

// The colour a material reads as: the average of its block sprite's opaque pixels, made a little
// more saturated and brighter so that it stands out over the sky. White for a sprite that is
// missing or fully transparent.
engine::Color materialHue(const engine::SpriteAtlas& atlas, engine::SpriteId blockSprite);

// The scale that gives a sprite of the atlas this size in the world (1 when it is missing).
engine::Vec2 spriteScaleFor(const engine::SpriteAtlas& atlas, engine::SpriteId sprite,
                            engine::Vec2 worldSize);

// A square frame over a grid cell: the atlas's outline sprite, tinted, or four thin strips of
// white where the atlas has no such sprite.
class CellFrame {
  public:
    void make(engine::Scene& s, engine::GameObject* parent, const std::string& name, int order,
              float line, float size = kCell);
    void place(engine::Vec2 centre);
    void tint(engine::Color c);
    void show(bool on);
    engine::GameObject* root() const { return root_.get(); }
    bool shown() const;

  private:
    engine::ObjectRef root_;
    std::vector<engine::Ref<engine::SpriteRenderer>> parts_;
    engine::Color colour_{};
};

// What stands in a shadow cell.
enum class CellFill { Empty, Right, Wrong };

class BlueprintMarks : public engine::GameBehaviour<BlueprintMarks>, public CellWatcher {
  public:
    static constexpr std::string_view kTypeName = "BlueprintMarks";

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    // A block in a shadow cell came or went: the cell is looked at again in the next update.
    void cellChanged(int column, int row) override;

    // What the marks last saw in the cell centred at (x, y), if it is a shadow cell.
    const CellFill* fillAt(engine::Vec2 centre) const;
    int cellCount() const { return static_cast<int>(cells_.size()); }

  private:
    struct Cell {
        engine::Vec2 centre;
        std::string rightName;  // the name of the block that belongs in the cell
        CellFill fill = CellFill::Empty;
        bool due = false;  // in due_: a block in it changed since it was last looked at
        CellFrame outline;
        engine::ObjectRef tick;
        engine::ObjectRef corner;
    };
    void build(display& d);
    CellFill look(display& d, const Cell& c);
    void show(Cell& c, CellFill fill);
    void markDue(std::size_t i);

    engine::ObjectRef root_;
    std::vector<Cell> cells_;
    std::unordered_multimap<std::uint64_t, std::size_t> byCell_;       // (column, row) to cells_
    std::vector<std::size_t> due_;                                     // cells to look at again
    int lowColumn_ = 0, highColumn_ = -1, lowRow_ = 0, highRow_ = -1;  // around every cell
    bool built_ = false;
};

// The kinds of the blueprint with their counts: icons with "×N", near the top of the screen
// while the countdown runs, and again for a few seconds when the player asks (a tap on the live
// count), under the count. It wraps into rows and moves down as far as it must so that it covers
// none of the controls it is told to keep clear of.
class BlueprintLegend : public engine::GameBehaviour<BlueprintLegend> {
  public:
    static constexpr std::string_view kTypeName = "BlueprintLegend";
    engine::ObjectRef countdown;  // the countdown's panel: the legend shows while it does
    engine::ObjectRef below;      // shown again, it hangs under this (the live count)
    std::vector<engine::ObjectRef> keepClear;  // controls it never covers

    void start() override;
    void update() override;
    // Shows the legend again for this many seconds of play, under `below`; only while `below`
    // shows.
    void showAgain(float seconds);
    bool shownAgain() const { return again_; }

    // (kind, count), most needed first.
    const std::vector<std::pair<int, int>>& entries() const { return entries_; }
    int columns() const { return columns_; }

  private:
    struct Entry {
        engine::ObjectRef back, icon, label;
    };
    void build(display& d);
    void hide();
    // Picks the widest arrangement that covers no control, and places the legend.
    void place();
    void arrange(int columns);
    engine::Vec2 sizeFor(int columns) const;

    std::vector<std::pair<int, int>> entries_;
    std::vector<Entry> parts_;
    int columns_ = 0;
    bool done_ = false;   // the countdown is over
    bool again_ = false;  // shown again by the player
    double until_ = 0;    // game time the legend shown again goes at
};

// The kind number of a block or shadow by its object name ("wool(Clone)" is wool); -1 for none.
int kindOfBlockName(std::string_view objectName);

}  // namespace game
