#pragma once
// The pieces of the game scene, each built by its own file.
#include "engine/scene.hpp"
#include "scenes/game_assets.hpp"

namespace game {

class display;
struct Material;

// Canvases of the game scene, drawn in this order.
class autoPause;
class portraitLayout;

struct GameCanvases {
    engine::GameObject* hud = nullptr;        // controls: joystick, bars, action buttons
    engine::GameObject* inventory = nullptr;  // long inventory, chest and crafting panels
    engine::GameObject* screens = nullptr;    // countdown, end screens, pause
    engine::GameObject* overlay = nullptr;    // message banner, moving-item marker
    autoPause* escape = nullptr;              // Escape's handler, once the pause is built
    portraitLayout* portrait = nullptr;       // the places objects take on a portrait screen
};

// The three characters ("stick"), the joystick, the jump button and the inventory slots.
void buildPlayerAndInventory(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui);
// The chest panel, the moving-item marker and the presses that drag slots.
void buildInventoryScreens(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui);
// Once the HUD is complete: the controls that work with the bag open go over its dimming layer.
void raiseOverBagDimmer(GameCanvases& ui);
// The craft button and its two panels: at a crafting table, and by hand.
void buildCraftingScreens(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui);
// Components a block template carries by its kind (chests, signs, crops...).
void attachBlockBehaviours(const Material& m, engine::GameObject& blockTemplate, display& d,
                           const GameAssets& a);
// The blast of a TNT block: the effect template under the controller's `effects`.
void buildEffects(engine::Scene& s, const GameAssets& a, display& d);
// The farm animals out beyond the camps: two pigs, two sheep, three chickens.
void buildFarmAnimals(engine::Scene& s, display& d, engine::GameObject& chickenTemplate);
// Objects placed in the scene's world beforehand, the message banner.
void buildWorldExtras(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui);
// Countdown, clock and health panels, action buttons, Done, end screens.
void buildChallengeUi(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui);

}  // namespace game
