#pragma once
// Characters, farm animals and the zombie, all drawn facing right (the game mirrors them).
#include "art/pixel_canvas.hpp"

namespace art {

enum class Animal { Pig, Sheep, Chicken, Chick };

// frame 0 stands, 1 and 2 are the two steps of the walk.
Canvas paintAnimal(Animal animal, int frame);
// 16x32; frame 0 stands, 1 and 2 shamble.
Canvas paintZombie(int frame);

}  // namespace art
