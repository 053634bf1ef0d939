#pragma once
// The game's screens on a portrait screen. The scene lays everything out for a landscape one and
// gives the objects that must move a portrait place: while the screen is taller than wide they
// take it, and when it turns sideways they go back to where the scene put them. The screen is
// looked at every frame, so a phone turned during a game rearranges at once.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/ref.hpp"
#include "engine/types.hpp"

namespace game {

class portraitLayout : public engine::GameBehaviour<portraitLayout> {
  public:
    static constexpr std::string_view kTypeName = "portraitLayout";

    // A UI object's place: anchors, pivot and offset, and its size unless that is left alone
    // (a panel that sizes itself to what it holds).
    struct Place {
        engine::Vec2 anchorMin{0.5f, 0.5f};
        engine::Vec2 anchorMax{0.5f, 0.5f};
        engine::Vec2 pivot{0.5f, 0.5f};
        engine::Vec2 pos{};
        std::optional<engine::Vec2> size;
    };
    // Anchored at anchor with the pivot there too (as the scene's widgets are).
    static Place at(engine::Vec2 anchor, engine::Vec2 pos,
                    std::optional<engine::Vec2> size = std::nullopt);
    // Anchored at anchor, pivot elsewhere.
    static Place at(engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 pos,
                    std::optional<engine::Vec2> size);
    // Filling the parent, less the given insets from each edge.
    static Place inset(float left, float top, float right, float bottom);

    // The object takes this place on a portrait screen.
    void add(engine::GameObject& obj, Place portrait);
    // Called after every turn of the screen, once the places are taken (true: portrait).
    void onTurn(std::function<void(bool)> call);
    bool portrait() const { return portrait_; }
    // Whether the screen is portrait this frame.
    bool screenIsPortrait() const;

    void start() override;
    void update() override;
    void fields(engine::Fields& f) const override;

  private:
    struct Entry {
        engine::ObjectRef obj;
        Place portrait;
        Place landscape;  // where the scene put it
    };
    void turn(bool portrait);
    std::vector<Entry> entries_;
    std::vector<std::function<void(bool)>> onTurn_;
    bool portrait_ = false;
};

}  // namespace game
