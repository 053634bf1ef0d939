/*
 * Builds a JSON snapshot of a running engine and turns it into text. The top-level function reads
 * clock, platform and settings first, then the scene if there is one, then the overlay and the
 * sounds played, and hands the result to the game's extension last. Scene and overlay objects go
 * through the same per-object helper, so their entries have the same form. Components describe
 * themselves through a field writer bound to a JSON object, which keeps this code independent of
 * their members.
 */
#include "app/state_dump.hpp"

#include "engine/animator.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"

namespace app {

using nlohmann::json;

namespace {

// Gives a four-element array in the order r, g, b, a, not an object with named channels.
json colorJson(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Collects the fields of game components only, keyed by type name; if two components share a type
// name, the later one replaces the earlier.
json gameFields(const engine::GameObject& o) {
    json fields = json::object();
    for (auto& c : o.components())
        if (c->isGameComponent()) {
            json f = json::object();
            // The writer fills f by reference, so f may be copied into the result only after
            // fields() has run.
            engine::Fields w(f);
            c->fields(w);
            fields[std::string(c->typeName())] = f;
        }
    return fields;
}

json componentFields(const engine::Component& c) {
    json f = json::object();
    engine::Fields w(f);
    c.fields(w);
    return f;
}

json objectJson(const engine::Engine& e, const engine::GameObject& o) {
    json j;
    j["id"] = o.id();
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    // The parent is given by name, not id, and is null for a root object.
    j["parent"] = o.parent() ? json(o.parent()->name) : json(nullptr);
    auto p = o.position();
    j["x"] = p.x;
    j["y"] = p.y;
    j["z"] = p.z;
    auto s = o.localScale();
    j["scaleX"] = s.x;
    j["scaleY"] = s.y;
    json comps = json::array();
    json colliders = json::array();
    for (auto& c : o.components()) {
        comps.push_back(std::string(c->typeName()));
        if (auto* col = dynamic_cast<engine::Collider*>(c.get()))
            colliders.push_back({{"type", std::string(col->typeName())},
                                 {"trigger", col->isTrigger()},
                                 {"enabled", col->enabled()}});
    }
    j["components"] = comps;
    j["colliders"] = colliders;
    // A sprite renderer takes precedence over an image. Both keys are written in every branch,
    // with null where there is no value, whereas text, animator, screenRect and fields appear only
    // when they apply.
    if (auto* sr = o.getComponent<engine::SpriteRenderer>()) {
        j["sortOrder"] = sr->sortingOrder;
        j["color"] = colorJson(sr->color);
    } else if (auto* img = o.getComponent<engine::Image>()) {
        j["sortOrder"] = nullptr;
        j["color"] = colorJson(img->color);
    } else {
        j["sortOrder"] = nullptr;
        j["color"] = nullptr;
    }
    if (auto* t = o.getComponent<engine::Text>())
        j["text"] = t->text;
    else if (auto* tm = o.getComponent<engine::TextMesh>())
        j["text"] = tm->text;
    if (auto* a = o.getComponent<engine::Animator>()) j["animator"] = a->currentState();
    // Where a UI element sits on the screen, in pixels from the top left (layouts are tested by
    // it).
    if (o.getComponent<engine::UIRect>()) {
        engine::Rect r = e.uiScreenRect(o);
        j["screenRect"] = {r.x, r.y, r.w, r.h};
    }
    auto fields = gameFields(o);
    if (!fields.empty()) j["fields"] = fields;
    return j;
}

}  // namespace

json dumpState(engine::Engine& e, const DumpExtension& extend) {
    json d;
    d["frame"] = e.time.frameCount;
    d["time"] = e.time.time;
    d["unscaledTime"] = e.time.unscaledTime;
    d["timeScale"] = e.time.timeScale;
    d["platform"] = e.platform.name;
    json settings = json::object();
    for (auto& [k, v] : e.settings.values()) {
        // A setting that is not an int is read as a string; std::get would throw on any other
        // alternative.
        if (auto* i = std::get_if<int>(&v))
            settings[k] = *i;
        else
            settings[k] = std::get<std::string>(v);
    }
    d["settings"] = settings;
    d["scene"] = e.hasScene() ? json(e.scene().name()) : json(nullptr);
    // These three start as null so that the keys exist even without a scene or a match; "objects",
    // by contrast, is absent when there is no scene.
    d["display"] = nullptr;
    d["player"] = nullptr;
    d["camera"] = nullptr;
    if (e.hasScene()) {
        engine::Scene& s = e.scene();
        if (auto* cam = s.mainCamera()) {
            auto p = cam->position();
            auto* c = cam->getComponent<engine::Camera>();
            d["camera"] = {
                {"x", p.x}, {"y", p.y}, {"z", p.z}, {"size", c ? c->orthographicSize : 0.0f}};
            if (auto* disp = cam->componentByName("display")) d["display"] = componentFields(*disp);
        }
        // The first live object with a "stick" component becomes the player, and the break ends
        // the search there. Without a rigid body its velocity is reported as a default Vec2.
        for (auto* o : s.worldObjects()) {
            auto* stick = o->live() ? o->componentByName("stick") : nullptr;
            if (!stick) continue;
            json pl;
            auto p = o->position();
            pl["name"] = o->name;
            pl["x"] = p.x;
            pl["y"] = p.y;
            auto* rb = o->getComponent<engine::RigidBody>();
            auto v = rb ? rb->velocity() : engine::Vec2{};
            pl["vx"] = v.x;
            pl["vy"] = v.y;
            pl["scaleX"] = o->localScale().x;
            pl["scaleY"] = o->localScale().y;
            pl["stick"] = componentFields(*stick);
            // The inventory record is a plain member of stick, dumped with its fields.
            if (pl["stick"].contains("inventory")) pl["inventory"] = pl["stick"]["inventory"];
            d["player"] = pl;
            break;
        }
        json objs = json::array();
        for (auto* o : s.worldObjects())
            if (!o->destroyed()) objs.push_back(objectJson(e, *o));
        d["objects"] = objs;
    }
    // What lies over the scene and outlives it: a full-screen ad, the keyboard's field.
    json overlay = json::array();
    // Read outside the scene check, so an overlay is dumped even when no scene is loaded.
    if (const engine::Scene* o = e.overlayIfAny())
        for (auto* obj : o->worldObjects())
            if (!obj->destroyed()) overlay.push_back(objectJson(e, *obj));
    d["overlay"] = overlay;
    json sounds = json::array();
    for (auto& r : e.audio.played)
        sounds.push_back(
            {{"frame", r.frame}, {"clip", r.clipIndex}, {"name", r.clip}, {"source", r.source}});
    d["sounds"] = sounds;
    d["ads"] = json::array();
    // Runs last, so the extension sees the finished dump and can replace any section, including
    // the empty "ads" list.
    if (extend) extend(e, d);
    return d;
}

std::string dumpText(engine::Engine& e, const DumpExtension& extend) {
    // Indents by one space a level and leaves valid non-ASCII text unescaped.
    return dumpState(e, extend).dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace app
