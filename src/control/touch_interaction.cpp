// Touching the world: break what is under the finger, or place the selected block into its cell.
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/catalogue.hpp"
#include "base/cell_index.hpp"
#include "base/grid.hpp"
#include "base/numbers.hpp"
#include "base/world_block.hpp"
#include "control/build_cursor.hpp"
#include "engine/animator.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "inventory/chest.hpp"
#include "inventory/sign.hpp"
#include "player/stick.hpp"
#include "world/carrot.hpp"
#include "world/psenica.hpp"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Added to the broken object's height for its drop: one broken at y 3.2 throws its item out at
// 2.9, and a plant harvested from above it starts from that same point.
constexpr float kDropOffset = -0.3f;
constexpr float kDropPushSide = 30.0f;
constexpr float kDropPushUp = 180.0f;
constexpr float kSupportDepth = 2.0f;  // reaches into the cell below the target
constexpr float kPlantHeight = 1.5f;   // reaches into the cell above a broken ground block
constexpr float kSmallProbe = 0.1f;
// Wider than kSmallProbe. It serves both to see whether a fence cell is taken and to gather the
// connectors around a broken post.
constexpr float kOccupancyProbe = 0.2f;
// How far a neighbouring post must stand to one side to count. With the cell at x 10, a post at 11
// is right and one at 9 is left, while one at 10.2 is taken as standing in the cell itself and
// gives no connector.
constexpr float kNeighbourThreshold = 0.3f;
constexpr float kConnectorOffset = 0.8f;
constexpr float kFenceDepth = -5.0f;
constexpr float kBedLength = 1.6f;
constexpr float kBedClearance = 0.2f;
constexpr const char* kPlaceError = "You can't place block on that position";
// Where seeds and saplings grow (the surface's own grass is not a grass block).
constexpr const char* kGrowsOnGrassOrDirt = "Plant it on a grass or dirt block";
constexpr const char* kGrowsOnSand = "Plant it on a sand block";

// What breaking an object gives: its instance name and the item number thrown out.
struct BreakEntry {
    std::string_view name;
    // Index into the display's items, the list copyItem draws from; placing uses item numbers as
    // indexes into its blocks instead.
    int item;
};
// Several names may give one item: grass, dirt and grassSnow all give kind::grass, ice gives
// water, and the three animals give chickenEat. A name without a row does not break, apart from
// trava and granaDead, which breaks() lists by hand. The names carry "(Clone)" because they are
// matched against placed instances, not templates.
constexpr BreakEntry kBreakTable[] = {
    {"grass(Clone)", kind::grass},
    {"dirt(Clone)", kind::grass},
    {"grassSnow(Clone)", kind::grass},
    {"chest(Clone)", kind::chest},
    {"leaves(Clone)", kind::leaves},
    {"wood(Clone)", kind::wood},
    {"stone(Clone)", kind::stone},
    {"lava(Clone)", kind::lava},
    {"water(Clone)", kind::water},
    {"ice(Clone)", kind::water},
    {"torch(Clone)", kind::torch},
    {"craftingTable(Clone)", kind::craftingTable},
    {"grana(Clone)", kind::grana},
    {"sand(Clone)", kind::sand},
    {"wood2(Clone)", kind::wood2},
    {"door(Clone)", kind::door},
    {"carrot(Clone)", kind::carrot},
    {"psenica(Clone)", kind::psenica},
    {"merdevine(Clone)", kind::merdevine},
    {"stepenice(Clone)", kind::stepenice},
    {"bookshelf(Clone)", kind::bookshelf},
    {"sign(Clone)", kind::sign},
    {"pig(Clone)", kind::chickenEat},
    {"sheep(Clone)", kind::chickenEat},
    {"chicken(Clone)", kind::chickenEat},
    {"bed(Clone)", kind::bed},
    {"noteblock(Clone)", kind::noteblock},
    {"tnt(Clone)", kind::tnt},
    {"gold(Clone)", kind::gold},
    {"bedrock(Clone)", kind::bedrock},
    {"diamond(Clone)", kind::diamond},
    {"iron(Clone)", kind::iron},
    {"ironBlock(Clone)", kind::ironBlock},
    {"diamondBlock(Clone)", kind::diamondBlock},
    {"goldBlock(Clone)", kind::goldBlock},
    {"coal(Clone)", kind::coal},
    {"fence(Clone)", kind::fence},
    {"anvil(Clone)", kind::anvil},
    {"stoneFence(Clone)", kind::stoneFence},
    {"cactus(Clone)", kind::cactus},
    {"sandBlock(Clone)", kind::sandBlock},
    {"seno(Clone)", kind::seno},
    {"ironBar(Clone)", kind::ironBar},
    {"leaves2(Clone)", kind::leaves2},
    {"granaDesert(Clone)", kind::granaDesert},
    {"stoneBlock(Clone)", kind::stoneBlock},
    {"trapdoor(Clone)", kind::trapdoor},
    {"wool(Clone)", kind::wool},
    {"stoneBlock2(Clone)", kind::stoneBlock2},
    {"glassBlue(Clone)", kind::glassBlue},
    {"stepeniceStone(Clone)", kind::stepeniceStone},
    {"woolGray(Clone)", kind::woolGray},
    {"stepeniceWhite(Clone)", kind::stepeniceWhite},
    {"stepeniceBlack(Clone)", kind::stepeniceBlack},
    {"door2(Clone)", kind::door2},
    {"woolOrange(Clone)", kind::woolOrange},
};

// A linear search whose result points into the constant table, so it stays valid for the whole
// run. Null means that breaking the object gives no item.
const BreakEntry* breakEntry(std::string_view name) {
    for (const auto& e : kBreakTable)
        if (e.name == name) return &e;
    return nullptr;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto n : names)
        if (n == name) return true;
    return false;
}

float distance(Vec2 a, Vec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

Vec2 flat(Vec3 p) {
    return {p.x, p.y};
}

// Flips the picture by negating the x scale and keeps the size; a second call turns it back.
void mirror(GameObject& obj) {
    Vec2 s = obj.localScale();
    obj.setLocalScale({-s.x, s.y});
}

// What one touch works with, read at the moment of the touch.
struct TouchContext {
    // The context holds references to the display, scene, player and inventory, so it must not
    // outlive the touch it was built for.
    display& d;
    engine::Scene& scene;
    engine::Physics& physics;
    GameObject& player;
    const Inventory& inventory;
    Vec2 point;
    Vec2 playerPos() const { return flat(player.position()); }
};

// ---- Placing ----

GameObject& placeCopy(TouchContext& c, const GameObject& t, Vec3 at) {
    // The height into the scene comes from at.z, apart from the cell's x and y: fence posts go in
    // at kFenceDepth, their connectors at 0.
    return placeWorldBlock(c.scene, t, {at.x, at.y}, c.d.blocksFolder, {}, at.z);
}

void showPlaceError(display& d, std::string_view hint = {}) {
    // While the panel is still up, further refusals are dropped, so quick repeated touches neither
    // replace the message nor restart its animation.
    if (!d.blockError || d.blockError->activeSelf()) return;
    std::string message = kPlaceError;
    if (!hint.empty()) message += "\n" + std::string(hint);
    d.BlockPostError(message);
}

// One object whose collider comes within the radius, or null where the spot is empty. Where
// several overlap, the caller sees just the one that physics returns.
GameObject* probe(TouchContext& c, Vec2 at, float radius) {
    return c.physics.overlapCircle(at, radius).object;
}

// Saplings and crops need the right ground in the cell below; refused, the message says which.
void placePlant(TouchContext& c, const GameObject& t, Vec2 cell,
                std::initializer_list<std::string_view> grounds, std::string_view where) {
    // Looks for the ground by its collider: for a cell at y 3.2 the probe sits at 1.2. An empty
    // spot and the wrong ground are refused alike, with the hint in where.
    GameObject* below = probe(c, {cell.x, cell.y - kSupportDepth}, kSmallProbe);
    if (below && isOneOf(below->name, grounds)) {
        placeCopy(c, t, {cell.x, cell.y, 0});
        c.d.playSound(sound::placed);
    } else {
        showPlaceError(c.d, where);
    }
}

// Doors and signs stand on a solid block.
void placeOnBlock(TouchContext& c, const GameObject& t, Vec2 cell) {
    GameObject* below = probe(c, {cell.x, cell.y - kSupportDepth}, kSmallProbe);
    if (!below) {
        showPlaceError(c.d);
        return;
    }
    // Something below that is not tagged as a block refuses the placing silently; just the empty
    // space above gets the message.
    if (below->tag != kTagBlock) return;
    GameObject& copy = placeCopy(c, t, {cell.x, cell.y, 0});
    // A new sign asks for its text at once, so the keyboard opens within the touch that placed it.
    if (copy.name == "sign(Clone)")
        if (auto* s = copy.getComponent<sign>()) s->openKeyboard(c.scene.engine().keyboard);
    c.d.playSound(sound::placed);
}

// A post joins the posts of its kind beside it with connectors.
void placeFence(TouchContext& c, const GameObject& t, Vec2 cell, std::string_view neighbour,
                int connectorKind) {
    bool right = false, left = false;
    // The area has no height: it is a line from the centre of the left cell to the centre of the
    // right one, so posts in the rows above and below are not joined.
    for (const auto& hit :
         c.physics.overlapAreaAll({cell.x - kCell, cell.y}, {cell.x + kCell, cell.y})) {
        if (!hit.object || hit.object->name != neighbour) continue;
        float x = hit.object->position().x;
        if (x > cell.x + kNeighbourThreshold)
            right = true;
        else if (x < cell.x - kNeighbourThreshold)
            left = true;
    }
    // The fence's own check that its cell is free; a taken cell ends it without message or sound.
    // It comes before any copy is made, since the new post would itself be found here.
    if (probe(c, cell, kOccupancyProbe)) return;
    placeCopy(c, t, {cell.x, cell.y, kFenceDepth});
    // connectorKind indexes the display's blocks unchecked, so that list must reach as far as
    // fence2 and stoneFence2.
    const GameObject& connector = *c.d.blocks[static_cast<std::size_t>(connectorKind)];
    if (right) placeCopy(c, connector, {cell.x + kConnectorOffset, cell.y, 0});
    if (left) placeCopy(c, connector, {cell.x - kConnectorOffset, cell.y, 0});
    c.d.playSound(sound::placed);
}

// A bed needs a floor and a free second cell on the side away from the player.
void placeBed(TouchContext& c, const GameObject& t, Vec2 cell) {
    Vec2 me = c.playerPos();
    // The bed extends away from the player. With the player at x 0 and the cell at 3.2, the area
    // checked below runs from 3.2 to 4.8; with the cell at -3.2 it runs from -3.2 to -4.8.
    float side = cell.x > me.x ? kBedLength : -kBedLength;
    GameObject* floor = probe(c, {cell.x, cell.y - kCell}, kSmallProbe);
    bool blocked =
        c.physics
            .overlapArea({cell.x, cell.y + kBedClearance}, {cell.x + side, cell.y - kBedClearance})
            .object != nullptr;
    if (!floor || blocked) {
        showPlaceError(c.d);
        return;
    }
    if (floor->tag != kTagBlock) return;
    GameObject& copy = placeCopy(c, t, {cell.x, cell.y, 0});
    // The template's own direction serves for a bed to the player's right; to the left it is
    // flipped, so that it covers the side that was checked.
    if (copy.position().x < me.x) mirror(copy);
    c.d.playSound(sound::placed);
}

// Everything else goes in as it is, and never pushes anyone: its colliders become triggers.
void placeOrdinary(TouchContext& c, const GameObject& t, Vec2 cell) {
    GameObject& copy = placeWorldBlock(c.scene, t, cell, c.d.blocksFolder, [&](GameObject& b) {
        // A copied chest has its items reset as it is set up, before anyone can open it. Stairs to
        // the player's right are mirrored here, so that they face according to the side they are
        // placed from.
        if (b.name == "chest(Clone)") {
            if (auto* ch = b.getComponent<chest>()) ch->resetItems();
        } else if (isOneOf(b.name, {"stepenice(Clone)", "stepeniceStone(Clone)",
                                    "stepeniceWhite(Clone)", "stepeniceBlack(Clone)"}) &&
                   b.position().x > c.playerPos().x) {
            mirror(b);
        }
    });
    c.d.playSound(sound::placed);
    for (auto* col : copy.getComponents<engine::Collider>()) col->setTrigger(true);
    // Comes after the colliders have become triggers, so that the refresh sees the block in its
    // final state.
    if (auto* cb = copy.getComponent<CellBlock>()) cb->refresh();
}

// The block template a touch of an empty cell would place from the selected slot, or null.
const GameObject* selectedTemplate(const display& d, const Inventory& inventory) {
    // Each condition guards the next: the slot must lie in the inventory before its value is read,
    // and its item number must lie in blocks before the template is. Food and weapons have
    // templates there too but are not placed, so holding one makes a touch of an empty cell do
    // nothing.
    int s = d.globalItemSelected;
    if (s < 0 || s >= Inventory::kSlots) return nullptr;
    auto slot = static_cast<std::size_t>(s);
    if (inventory.itemValue[slot] == 0) return nullptr;
    int k = inventory.itemIndex[slot];
    if (k < 0 || k >= static_cast<int>(d.blocks.size())) return nullptr;
    const GameObject& t = *d.blocks[static_cast<std::size_t>(k)];
    if (t.tag == kTagFood || t.tag == kTagWeapon) return nullptr;
    return &t;
}

// The selected block t goes into the cell, within reach (aimTouch has measured it).
void place(TouchContext& c, const GameObject& t, Vec2 cell) {
    // Template names have no "(Clone)", unlike the instance names the helpers look for around the
    // cell. A name not listed falls to placeOrdinary, which asks for no support below.
    const std::string& name = t.name;
    if (isOneOf(name, {"grana", "carrot", "psenica"}))
        placePlant(c, t, cell, {"grass(Clone)", "dirt(Clone)"}, kGrowsOnGrassOrDirt);
    else if (name == "granaDesert")
        placePlant(c, t, cell, {"sand(Clone)"}, kGrowsOnSand);
    else if (isOneOf(name, {"door", "sign", "door2"}))
        placeOnBlock(c, t, cell);
    else if (name == "stoneFence")
        placeFence(c, t, cell, "stoneFence(Clone)", kind::stoneFence2);
    else if (name == "fence")
        placeFence(c, t, cell, "fence(Clone)", kind::fence2);
    else if (name == "bed")
        placeBed(c, t, cell);
    else
        placeOrdinary(c, t, cell);
}

// ---- Breaking ----

GameObject* copyItem(TouchContext& c, int item, Vec3 at) {
    // Also takes the -1 that breakObject uses for an object without a table row, and answers null
    // for it. The caller switches the copy on and pushes it.
    if (item < 0 || item >= static_cast<int>(c.d.items.size())) return nullptr;
    return &c.scene.instantiate(*c.d.items[static_cast<std::size_t>(item)], at);
}

void push(TouchContext& c, GameObject& drop) {
    // The sideways force is random between -30 and 30 and the upward one is fixed, so each drop
    // hops up and several from one spot spread out. A drop without a body just stays put.
    if (auto* rb = drop.getComponent<engine::RigidBody>())
        rb->addForce({c.scene.engine().random.range(-kDropPushSide, kDropPushSide), kDropPushUp});
}

void removeConnectors(TouchContext& c, Vec2 at, std::string_view connector) {
    // A connector is found when its collider reaches within 0.2 of the post. One object may be hit
    // more than once, hence the check that it is not destroyed already.
    for (const auto& hit : c.physics.overlapCircleAll(at, kOccupancyProbe))
        if (hit.object && !hit.object->destroyed() && hit.object->name == connector)
            c.scene.destroy(*hit.object);
}

// A plant standing on a broken ground block goes with it.
void harvestPlantAbove(TouchContext& c, Vec2 at, Vec3 dropAt) {
    GameObject* plant = probe(c, {at.x, at.y + kPlantHeight}, kSmallProbe);
    if (!plant) return;
    if (isOneOf(plant->name,
                {"grana(Clone)", "granaDesert(Clone)", "carrot(Clone)", "psenica(Clone)"})) {
        // The lookup is not checked for null: each of the four names above must keep its row in
        // kBreakTable.
        if (GameObject* item = copyItem(c, breakEntry(plant->name)->item, dropAt)) {
            item->setActive(true);
            push(c, *item);
        }
        c.scene.destroy(*plant);
    } else if (isOneOf(plant->name, {"trava(Clone)", "granaDead(Clone)"})) {
        c.scene.destroy(*plant);
    }
}

// Whether a crop has grown, read from whichever of the two crop components it has; anything else
// counts as unripe.
bool ripe(const GameObject& crop) {
    if (auto* k = crop.getComponent<carrot>()) return k->grow;
    if (auto* w = crop.getComponent<psenica>()) return w->grow;
    return false;
}

int breakSound(std::string_view name) {
    if (name == "chicken(Clone)") return sound::chickenTouched;
    if (name == "pig(Clone)") return sound::pigTouched;
    if (name == "sheep(Clone)") return sound::sheep;
    return sound::broken;
}

// Does breaking this object take it away? Some objects only answer with a sound.
bool breaks(std::string_view name) {
    return breakEntry(name) != nullptr || isOneOf(name, {"trava(Clone)", "granaDead(Clone)"});
}

// h has a parent and is within reach (aimTouch has measured it).
void breakObject(TouchContext& c, GameObject& h) {
    Vec2 hp = flat(h.position());
    // The special cases come before the general table branch, because most of their names have a
    // row too and would otherwise lose their extra step. A drop left null means that h is not
    // removed at the end.
    const BreakEntry* entry = breakEntry(h.name);
    int item = entry ? entry->item : -1;
    Vec3 p{hp.x, hp.y + kDropOffset, 0};
    const std::string& name = h.name;
    GameObject* drop = nullptr;
    if (name == "chest(Clone)") {
        drop = copyItem(c, item, p);
        // The contents are thrown out while the chest still exists; the chest itself is destroyed
        // further down.
        if (auto* ch = h.getComponent<chest>()) ch->OnDestroyDropItems();
    } else if (name == "stoneFence(Clone)") {
        removeConnectors(c, hp, "stoneFence2(Clone)");
        drop = copyItem(c, item, p);
    } else if (name == "fence(Clone)") {
        removeConnectors(c, hp, "fence2(Clone)");
        drop = copyItem(c, item, p);
    } else if (isOneOf(name, {"grass(Clone)", "dirt(Clone)", "grassSnow(Clone)", "sand(Clone)"})) {
        harvestPlantAbove(c, hp, p);
        drop = copyItem(c, item, p);
    } else if (isOneOf(name, {"carrot(Clone)", "psenica(Clone)"})) {
        drop = copyItem(c, item, p);
        // Ripeness is tested first, so an unripe crop draws no random number. The extra item gets
        // no push and falls where it appears.
        if (ripe(h) && c.scene.engine().random.range(0, 2) == 1)
            if (GameObject* extra = copyItem(c, item, p)) extra->setActive(true);
    } else if (isOneOf(name, {"trava(Clone)", "granaDead(Clone)"})) {
        // Destroyed here because it leaves no drop, and the common removal below runs just for
        // objects that do.
        c.scene.destroy(h);
    } else if (isOneOf(name, {"fence2(Clone)", "stoneFence2(Clone)", "zombie1(Clone)",
                              "grassNotCollect(Clone)"})) {
        // Stays where it is.
    } else if (entry) {
        drop = copyItem(c, item, p);
    } else {
        return;  // nothing the game knows: no effect at all
    }
    // The object goes only once its item exists: if the item number has no template, it stays in
    // the world and the sound alone answers.
    if (drop) {
        drop->setActive(true);
        push(c, *drop);
        c.scene.destroy(h);
    }
    c.d.playSound(breakSound(name));
}

}  // namespace

// Decides what a touch would do without changing the world. A collider under the point always wins
// over placing, and reach is measured from the player to the object's position or the cell's
// centre, not to the point touched; a distance equal to the reach is already too far.
TouchAim aimTouch(const display& d, engine::Physics& physics, const GameObject& player,
                  const Inventory& inventory, Vec2 worldPoint) {
    TouchAim aim;
    Vec2 me = flat(player.position());
    if (GameObject* h = physics.overlapPoint(worldPoint).object) {
        // Something is there: a touch breaks it, or nothing (never places over it).
        aim.target = h;
        aim.cell = flat(h->position());
        aim.reach = kBreakReach;
        if (!h->parent()) return aim;  // not part of the world's blocks
        aim.inReach = distance(me, aim.cell) < kBreakReach;
        if (breaks(h->name))
            aim.action = aim.inReach ? TouchAction::Break : TouchAction::OutOfReach;
        return aim;
    }
    aim.cell = display::cellOf(worldPoint);
    aim.reach = kPlaceReach;
    aim.inReach = distance(me, aim.cell) < kPlaceReach;
    aim.block = selectedTemplate(d, inventory);
    if (aim.block) aim.action = aim.inReach ? TouchAction::Place : TouchAction::OutOfReach;
    return aim;
}

Vec2 display::cellOf(Vec2 worldPoint) {
    return snapToCell(worldPoint);
}

void display::touchStep() {
    engine::Engine& e = engine();
    auto* cam = gameObject().getComponent<engine::Camera>();
    if (!cam) return;
    // The count is read again after every touch.
    for (int i = 0; i < e.input.touchCount(); ++i) {
        engine::Touch t = e.input.touches()[static_cast<std::size_t>(i)];
        if (t.phase != engine::TouchPhase::Began) continue;  // a held finger acts once
        // A touch that starts on a control belongs to that control, not to the world behind it.
        if (t.beganOverUI) continue;
        touchWorld(cam->screenToWorld(t.position));
    }
}

void display::touchWorld(Vec2 point) {
    // An open bag takes the touch from the world, and so does a player who is missing or no longer
    // live. The checks stand here rather than in touchStep, so they hold for the gamepad's trigger
    // too.
    if (longInventory && longInventory->activeInHierarchy()) return;
    stick* s = player ? player->getComponent<stick>() : nullptr;
    if (!s || !s->live) return;
    TouchContext c{*this, scene(), scene().physics(), *player, s->inventory, point};
    TouchAim aim = aimTouch(*this, c.physics, *player, s->inventory, point);
    // The cursor is told before anything is broken or placed, while aim.target still stands in the
    // world, and it hears of refused touches as well.
    if (auto* cursor = gameObject().getComponent<BuildCursor>()) cursor->touched(aim, point);
    if (aim.target) {
        // Tests reach rather than the action: objects that do not break, such as a zombie or a
        // fence connector, have no Break action but still answer with a sound.
        if (aim.inReach) breakObject(c, *aim.target);
    } else if (aim.action == TouchAction::Place) {
        place(c, *aim.block, aim.cell);
    }
}

void display::BlockPostError(const std::string& message) {
    if (!blockError) return;
    blockError->setActive(true);
    // The message goes to the panel's second child, so the order of its children matters. Unlike
    // showPlaceError, a direct call replaces a message that is still showing.
    if (GameObject* line = blockError->child(1))
        if (auto* text = line->getComponent<engine::Text>()) text->text = message;
    if (auto* anim = blockError->getComponent<engine::Animator>()) anim->SetTrigger("go");
}

}  // namespace game
