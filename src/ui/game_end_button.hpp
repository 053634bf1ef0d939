/*
 * An end-screen button whose click starts a routine that waits kNextDelay seconds and then loads
 * the given room.
 */
#pragma once
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"

namespace game {

class gameEndButton : public engine::GameBehaviour<gameEndButton> {
  public:
    static constexpr std::string_view kTypeName = "gameEndButton";
    static constexpr double kNextDelay = 0.05;
    void OnClickNext();
    engine::Routine WaitAndNextRoom(int room);
};

}  // namespace game
