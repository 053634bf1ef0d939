#include "save/creature_record.hpp"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/stored_number.hpp"
#include "base/world_block.hpp"
#include "creatures/animal.hpp"
#include "creatures/zombie.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"
#include "world/spawner_block.hpp"

namespace game {

namespace {

enum class Kind { pig, sheep, chicken, hatchling, zombie };

struct KindName {
    Kind kind;
    std::string_view name;
};
constexpr KindName kKindNames[] = {{Kind::pig, "pig"},
                                   {Kind::sheep, "sheep"},
                                   {Kind::chicken, "chicken"},
                                   {Kind::hatchling, "hatchling"},
                                   {Kind::zombie, "zombie"}};

constexpr const char* kSceneBlocksName = "sceneBlocks";
constexpr std::string_view kCloneSuffix = "(Clone)";

// Where a creature may stand: between the outer edges of the world's first and last columns
// (where the walls that keep walkers in stand), from the deadly zone under the world to high in
// the sky.
constexpr float kLeft = (static_cast<float>(SpawnerBlock::kFirstColumn) - 0.5f) * kCell;
constexpr float kRight = (static_cast<float>(SpawnerBlock::kLastColumn) + 0.5f) * kCell;
constexpr float kBottom = static_cast<float>(SpawnerBlock::kSurfaceRow - 30) * kCell;
constexpr float kTop = static_cast<float>(SpawnerBlock::kSurfaceRow + 60) * kCell;

struct Creature {
    Kind kind = Kind::pig;
    float x = 0, y = 0;
    int dir = -1;
    bool small = false;  // pigs and sheep
    bool held = true;    // pigs, sheep and chickens: under the scene's blocks holder
    float health = zombie::kStartHealth;
};

std::string_view nameOf(Kind k) {
    for (const KindName& n : kKindNames)
        if (n.kind == k) return n.name;
    return {};
}

std::optional<Kind> kindNamed(std::string_view name) {
    for (const KindName& n : kKindNames)
        if (n.name == name) return n.kind;
    return std::nullopt;
}

bool isBreeding(Kind k) {
    return k == Kind::pig || k == Kind::sheep;
}

// The template list entry k, or null where the list is shorter.
engine::GameObject* blockTemplate(const display& d, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < d.blocks.size()
               ? d.blocks[static_cast<std::size_t>(k)]
               : nullptr;
}

engine::GameObject* templateOf(const display& d, Kind k) {
    switch (k) {
        case Kind::pig:
            return blockTemplate(d, kind::pig);
        case Kind::sheep:
            return blockTemplate(d, kind::sheep);
        case Kind::chicken:
            return d.chickenTemplate.get();
        case Kind::hatchling:
            return blockTemplate(d, kind::hatchling);
        case Kind::zombie:
            return d.zombieTemplate.get();
    }
    return nullptr;
}

// A chick is a chicken of block template 25, hatched under the blocks folder.
bool isHatchling(const display& d, const engine::GameObject& o) {
    if (engine::GameObject* t = templateOf(d, Kind::hatchling))
        if (o.name == t->name + std::string(kCloneSuffix)) return true;
    return o.parent() && o.parent() == d.blocksFolder.get();
}

// The creature kind of a world object, if it is one.
std::optional<Kind> kindOf(const display& d, const engine::GameObject& o) {
    if (o.getComponent<zombie>()) return Kind::zombie;
    if (o.getComponent<pig>()) return Kind::pig;
    if (o.getComponent<sheep>()) return Kind::sheep;
    if (o.getComponent<chicken>()) return isHatchling(d, o) ? Kind::hatchling : Kind::chicken;
    return std::nullopt;
}

// Creatures turn by the sign of their scale: positive while they face left.
int facingOf(const engine::GameObject& o) {
    return o.localScale().x > 0 ? -1 : 1;
}

// The boolean at key; fallback where there is none. False when it is there but not a boolean.
bool flag(const nlohmann::json& j, const char* key, bool fallback, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) {
        out = fallback;
        return true;
    }
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// One stored entry, when everything it needs is there and possible in a game.
std::optional<Creature> readEntry(const display& d, const nlohmann::json& e) {
    if (!e.is_object()) return std::nullopt;
    auto kindIt = e.find("kind");
    if (kindIt == e.end() || !kindIt->is_string()) return std::nullopt;
    std::optional<Kind> k = kindNamed(kindIt->get<std::string>());
    if (!k || !templateOf(d, *k)) return std::nullopt;
    Creature c;
    c.kind = *k;
    double x = 0, y = 0, dir = 0;
    if (!storedNumber(e, "x", kLeft, kRight, x) || !storedNumber(e, "y", kBottom, kTop, y))
        return std::nullopt;
    if (!storedNumber(e, "dir", -1, 1, dir) || (dir != -1 && dir != 1)) return std::nullopt;
    c.x = static_cast<float>(x);
    c.y = static_cast<float>(y);
    c.dir = dir < 0 ? -1 : 1;
    if (isBreeding(c.kind)) {
        auto smallIt = e.find("small");
        if (smallIt == e.end() || !smallIt->is_boolean()) return std::nullopt;
        c.small = smallIt->get<bool>();
    }
    // Newborns have no parent unless the entry says otherwise; the scene's own animals do.
    if ((isBreeding(c.kind) || c.kind == Kind::chicken) && !flag(e, "held", !c.small, c.held))
        return std::nullopt;
    if (c.kind == Kind::zombie) {
        double h = 0;
        if (!storedNumber(e, "health", 0, zombie::kStartHealth, h) || h <= 0) return std::nullopt;
        c.health = static_cast<float>(h);
    }
    return c;
}

void face(engine::GameObject& o, int dir, float size) {
    o.setLocalScale({static_cast<float>(-dir) * size, size});
}

template <typename Animal>
void placeBreeding(engine::Scene& s, const engine::GameObject& t, const Creature& c,
                   engine::GameObject* holder) {
    engine::GameObject& o = s.instantiate(t, {c.x, c.y, 0}, c.held ? holder : nullptr);
    o.setRotation(0);
    face(o, c.dir, c.small ? Animal::kYoungScale : Animal::kAdultScale);
    // Young before it is live: its start-up then grows it up rather than breeds.
    if (auto* a = o.getComponent<Animal>()) {
        a->small = c.small;
        a->dir = c.dir;
    }
    o.setActive(true);
}

void place(display& d, engine::GameObject* holder, const Creature& c) {
    engine::Scene& s = d.scene();
    const engine::GameObject* t = templateOf(d, c.kind);
    if (!t) return;
    switch (c.kind) {
        case Kind::pig:
            placeBreeding<pig>(s, *t, c, holder);
            return;
        case Kind::sheep:
            placeBreeding<sheep>(s, *t, c, holder);
            return;
        case Kind::chicken: {
            engine::GameObject& o = s.instantiate(*t, {c.x, c.y, 0}, c.held ? holder : nullptr);
            o.setRotation(0);
            face(o, c.dir, std::abs(t->localScale().y));
            if (auto* a = o.getComponent<chicken>()) a->dir = c.dir;
            o.setActive(true);
            return;
        }
        case Kind::hatchling:
            placeWorldBlock(s, *t, {c.x, c.y}, d.blocksFolder.get(), [&](engine::GameObject& o) {
                face(o, c.dir, std::abs(t->localScale().y));
                if (auto* a = o.getComponent<chicken>()) a->dir = c.dir;
            });
            return;
        case Kind::zombie: {
            engine::GameObject& o = s.instantiate(*t, {c.x, c.y, 0});
            o.setRotation(0);
            face(o, c.dir, std::abs(t->localScale().y));
            o.setActive(true);
            // After it woke (which gives it full health).
            if (auto* z = o.getComponent<zombie>()) {
                z->dir = c.dir;
                z->health = c.health;
            }
            return;
        }
    }
}

}  // namespace

nlohmann::json captureCreatures(const display& d) {
    nlohmann::json out = nlohmann::json::array();
    const engine::GameObject* holder = d.scene().find(kSceneBlocksName);
    for (const engine::GameObject* o : d.scene().worldObjects()) {
        if (out.size() >= kMaxStoredCreatures) break;
        if (!o->live()) continue;
        std::optional<Kind> k = kindOf(d, *o);
        if (!k) continue;
        const engine::Vec3 p = o->position();
        nlohmann::json e = {{"kind", nameOf(*k)}, {"x", p.x}, {"y", p.y}, {"dir", facingOf(*o)}};
        const bool held = holder && o->parent() == holder;
        switch (*k) {
            case Kind::pig:
                e["small"] = o->getComponent<pig>()->small;
                e["held"] = held;
                break;
            case Kind::sheep:
                e["small"] = o->getComponent<sheep>()->small;
                e["held"] = held;
                break;
            case Kind::chicken:
                e["held"] = held;
                break;
            case Kind::hatchling:
                break;
            case Kind::zombie:
                e["health"] = o->getComponent<zombie>()->health;
                break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

int applyCreatures(display& d, const nlohmann::json& creatures) {
    if (!creatures.is_array()) return 1;
    int skipped = 0;
    std::vector<Creature> kept;
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        if (i >= kMaxStoredCreatures) {
            skipped += static_cast<int>(creatures.size() - kMaxStoredCreatures);
            break;
        }
        if (std::optional<Creature> c = readEntry(d, creatures[i]))
            kept.push_back(*c);
        else
            ++skipped;
    }
    // A list with nothing usable in it is no word on the creatures: the fresh ones stay.
    if (kept.empty() && !creatures.empty()) return skipped;

    engine::Scene& s = d.scene();
    std::vector<engine::GameObject*> fresh;
    for (engine::GameObject* o : s.worldObjects())
        if (!o->destroyed() && kindOf(d, *o)) fresh.push_back(o);
    for (engine::GameObject* o : fresh) s.destroy(*o);

    engine::GameObject* holder = s.find(kSceneBlocksName);
    for (const Creature& c : kept) place(d, holder, c);
    return skipped;
}

}  // namespace game
