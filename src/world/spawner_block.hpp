#pragma once
// The world generator: terrain at scene load, one house blueprint, and the blueprint's blinking.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/grid.hpp"
#include "engine/game_object.hpp"
#include "engine/routine.hpp"
#include "engine/services.hpp"
#include "engine/types.hpp"

namespace game {

class display;

// One of the scene's own blocks as the scene built it: its object's name, whether it was
// mirrored, and for a chest what each slot held (name, count; an empty name for none).
struct SceneCell {
    std::string name;
    bool mirrored = false;
    std::vector<std::pair<std::string, int>> chestSlots;
};
using SceneCells = std::map<std::pair<int, int>, SceneCell>;

class SpawnerBlock : public engine::GameBehaviour<SpawnerBlock> {
  public:
    static constexpr std::string_view kTypeName = "SpawnerBlock";
    int visinaKreiranja = 0;  // creation height: the terrain's surface row

    void awake() override;  // generation runs when the scene loads

    void CreateSenkaHouse1() { createHouse(1); }
    void CreateSenkaHouse2() { createHouse(2); }
    void CreateSenkaHouse3() { createHouse(3); }
    void CreateSenkaHouse4() { createHouse(4); }
    void CreateSenkaHouse5() { createHouse(5); }
    void CreateSenkaHouse6() { createHouse(6); }
    void CreateSenkaHouse7() { createHouse(7); }
    void CreateSenkaHouse8() { createHouse(8); }
    void CreateSenkaHouse9() { createHouse(9); }
    void CreateSenkaHouse10() { createHouse(10); }
    void CreateSenkaHouse11() { createHouse(11); }
    void CreateSenkaHouse12() { createHouse(12); }
    void CreateSenkaHouse13() { createHouse(13); }
    void createBlockSenka(const engine::GameObject& g2, engine::Vec2 pos);
    engine::Routine WaitAndShowTutorial();
    // Tree builders: row 0, column 0 of the tree at treePos. Neither looks at the trunk cells nor
    // removes anything there; taken crown cells are skipped. The desert tree draws its own lean.
    void createTree(engine::Vec2 treePos);
    void createTreeDesert(engine::Vec2 treePos);

    // Calls builder n (1..13).
    void createHouseNumber(int n);
    // One cell of the ore band (drawn from the terrain's own generator).
    int oreLottery();
    // The terrain of a world seed: the same cells for the same seed, whatever else the game drew
    // before (a stored game is rebuilt from its seed and the changes made since).
    void buildTerrainFromSeed(std::uint32_t seed);
    // The seed the terrain was built from (0 while none was built).
    std::uint32_t worldSeed = 0;
    // What the terrain put in each cell as built (column, row) -> kind, before any change.
    const std::map<std::pair<int, int>, int>& generatedCells() const { return generated_; }
    // The scene's own blocks (the camp and the placed objects under "sceneBlocks") as they stood
    // when the scene was built, before any play: taken in awake.
    const SceneCells& sceneCells() const { return sceneCells_; }
    // Number of the blueprint laid out in this game (1..13), 0 before.
    int houseNumber = 0;

    static constexpr int kFirstColumn = -40;
    static constexpr int kLastColumn = 39;
    static constexpr int kSurfaceRow = 2;
    static constexpr float kBlinkSeconds = 3.0f;

    void fields(engine::Fields& f) const override;

  private:
    void createHouse(int number);
    void buildTerrain(display& d);
    engine::Random terrainRandom_;
    std::map<std::pair<int, int>, int> generated_;
    SceneCells sceneCells_;
    engine::GameObject& placeBlock(display& d, int kind, float x, float y);
};

}  // namespace game
