#pragma once
// A burst of confetti over a screen: bright pieces that fall, drift and flutter for a few seconds
// from the moment the screen shows, then are gone.
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace game {

class confettiBurst : public engine::GameBehaviour<confettiBurst> {
  public:
    static constexpr std::string_view kTypeName = "confettiBurst";
    static constexpr int kPieces = 48;
    static constexpr float kSeconds = 3.5f;

    engine::SpriteId piece = engine::kNoSprite;
    void start() override;
    void update() override;
    void fields(engine::Fields& f) const override;
    int piecesFalling() const { return static_cast<int>(pieces_.size()); }

  private:
    struct Piece {
        engine::ObjectRef object;
        engine::Vec2 velocity;
        float phase = 0;
    };
    std::vector<Piece> pieces_;
    float age_ = 0;
};

}  // namespace game
