#include "app/script.hpp"

#include <fmt/format.h>

#include <charconv>
#include <sstream>

#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"

namespace app {

namespace {

struct CommandSpec {
    const char* name;
    int args;  // -1: free text, at least one word
    const char* usage;
};

constexpr CommandSpec kCommands[] = {
    {"touch", 2, "touch X Y"},
    {"tap", 1, "tap NAME"},
    {"down", 1, "down NAME"},
    {"up", 1, "up NAME"},
    {"joy", 2, "joy H V"},
    {"warp", 2, "warp X Y"},
    {"type", -1, "type TEXT"},
    {"submit", 0, "submit"},
    {"cancel", 0, "cancel"},
    {"ads-loaded", 1, "ads-loaded on|off"},
    {"dump", 1, "dump FILE"},
    {"shot", 1, "shot FILE"},
    {"quit", 0, "quit"},
    {"key", 1, "key NAME"},
    {"hold", 2, "hold NAME on|off"},
};

bool parseFloat(const std::string& s, float& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

bool parseLong(const std::string& s, long& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<engine::Key> keyByName(const std::string& name) {
    using engine::Key;
    static const std::map<std::string, Key> keys{
        {"left", Key::Left},   {"right", Key::Right},        {"up", Key::Up},
        {"down", Key::Down},   {"space", Key::Space},        {"escape", Key::Escape},
        {"enter", Key::Enter}, {"backspace", Key::Backspace}};
    auto it = keys.find(name);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

std::variant<std::vector<ScriptCommand>, ScriptError> parseScript(const std::string& text) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    long lastFrame = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        bool isType = false;
        {
            // '#' starts a comment, except inside the text of a type command.
            std::istringstream probe(line);
            std::string f, c;
            probe >> f >> c;
            isType = c == "type";
        }
        if (!isType) {
            auto hash = line.find('#');
            if (hash != std::string::npos) line.erase(hash);
        }
        line = trim(line);
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string frameWord, name;
        words >> frameWord >> name;
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (!parseLong(frameWord, cmd.frame) || cmd.frame < 0)
            return ScriptError{lineNo, fmt::format("'{}' is not a frame number", frameWord)};
        if (cmd.frame < lastFrame)
            return ScriptError{lineNo,
                               fmt::format("frame {} comes before frame {}", cmd.frame, lastFrame)};
        lastFrame = cmd.frame;
        if (name.empty()) return ScriptError{lineNo, "a command is missing after the frame number"};
        const CommandSpec* spec = nullptr;
        for (const auto& s : kCommands)
            if (name == s.name) spec = &s;
        if (!spec) return ScriptError{lineNo, fmt::format("unknown command '{}'", name)};
        cmd.name = name;
        auto restPos = line.find(name, frameWord.size());
        cmd.rest = trim(line.substr(restPos + name.size()));
        for (std::string w; words >> w;) cmd.args.push_back(w);
        if (spec->args < 0) {
            if (cmd.rest.empty()) return ScriptError{lineNo, fmt::format("usage: {}", spec->usage)};
        } else if (static_cast<int>(cmd.args.size()) != spec->args) {
            return ScriptError{lineNo, fmt::format("usage: {}", spec->usage)};
        }
        if (name == "touch" || name == "joy" || name == "warp") {
            float v;
            for (const auto& a : cmd.args)
                if (!parseFloat(a, v))
                    return ScriptError{lineNo, fmt::format("'{}' is not a number", a)};
        }
        if (name == "ads-loaded" && cmd.args[0] != "on" && cmd.args[0] != "off")
            return ScriptError{lineNo, "usage: ads-loaded on|off"};
        if (name == "key" || name == "hold") {
            if (!keyByName(cmd.args[0]))
                return ScriptError{lineNo, fmt::format("unknown key '{}'", cmd.args[0])};
            if (name == "hold" && cmd.args[1] != "on" && cmd.args[1] != "off")
                return ScriptError{lineNo, "usage: hold NAME on|off"};
        }
        out.push_back(std::move(cmd));
    }
    return out;
}

ScriptRunner::ScriptRunner(engine::Engine& engine, std::vector<ScriptCommand> commands)
    : engine_(engine), commands_(std::move(commands)) {}

std::optional<engine::Vec2> ScriptRunner::uiCentre(const std::string& name) const {
    // What lies over the scene (an ad's close button) first.
    const engine::Scene* scene = engine_.hasScene() ? &engine_.scene() : nullptr;
    for (const engine::Scene* s : {engine_.overlayIfAny(), scene}) {
        if (!s) continue;
        for (auto* o : s->worldObjects()) {
            if (o->name != name || !o->live() || !o->getComponent<engine::UIRect>()) continue;
            engine::Rect r = engine_.uiScreenRect(*o);
            return engine::Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        }
    }
    return std::nullopt;
}

void ScriptRunner::beforeFrame(long frame) {
    while (next_ < commands_.size() && commands_[next_].frame <= frame) {
        run(commands_[next_]);
        ++next_;
        if (quit_) return;
    }
}

void ScriptRunner::run(const ScriptCommand& c) {
    auto fail = [&](const std::string& what) {
        lastError = fmt::format("script line {}: {}", c.line, what);
        std::fprintf(stderr, "blockhouse: %s\n", lastError.c_str());
    };
    auto num = [](const std::string& s) {
        float v = 0;
        parseFloat(s, v);
        return v;
    };
    if (c.name == "touch") {
        engine::Vec2 world{num(c.args[0]), num(c.args[1])};
        auto* cam = engine_.hasScene() ? engine_.scene().mainCamera() : nullptr;
        auto* camera = cam ? cam->getComponent<engine::Camera>() : nullptr;
        if (!camera) return fail("no camera to aim a touch");
        touches_.push_back({nextId_++, camera->worldToScreen(world), false, 1});
    } else if (c.name == "tap" || c.name == "down") {
        auto at = uiCentre(c.args[0]);
        if (!at) return fail(fmt::format("no active UI element named '{}'", c.args[0]));
        touches_.push_back({nextId_++, *at, false, c.name == "tap" ? 1 : -1});
    } else if (c.name == "up") {
        auto at = uiCentre(c.args[0]);
        if (!at) return fail(fmt::format("no active UI element named '{}'", c.args[0]));
        for (auto it = touches_.rbegin(); it != touches_.rend(); ++it)
            if (it->framesLeft < 0) {
                it->pos = *at;
                it->releaseNow = true;
                return;
            }
        fail("up without a held touch");
    } else if (c.name == "joy") {
        engine_.input.scriptedAxes = engine::Vec2{num(c.args[0]), num(c.args[1])};
    } else if (c.name == "warp") {
        if (!engine_.hasScene()) return;
        for (auto* o : engine_.scene().worldObjects()) {
            if (!o->live() || !o->componentByName("stick")) continue;
            o->setPosition(num(c.args[0]), num(c.args[1]));
            if (auto* rb = o->getComponent<engine::RigidBody>()) rb->setVelocity({0, 0});
            return;
        }
        fail("no player to warp");
    } else if (c.name == "type") {
        engine_.keyboard.type(c.rest);
    } else if (c.name == "submit") {
        engine_.keyboard.submit();
    } else if (c.name == "cancel") {
        engine_.keyboard.cancel();
    } else if (c.name == "dump") {
        if (onDump) onDump(c.args[0]);
    } else if (c.name == "shot") {
        if (onShot) onShot(c.args[0]);
    } else if (c.name == "quit") {
        quit_ = true;
    } else if (c.name == "key") {
        keyTaps_.push_back(*keyByName(c.args[0]));
    } else if (c.name == "hold") {
        auto k = static_cast<int>(*keyByName(c.args[0]));
        held_[k] = c.args[1] == "on";
    } else if (auto it = handlers_.find(c.name); it != handlers_.end()) {
        it->second(c);
    }
}

void ScriptRunner::feed(engine::InputFrame& f) {
    for (auto& t : touches_) {
        bool lifted = t.releaseNow || t.framesLeft == 0;
        f.touches.push_back({t.id, t.pos.x, t.pos.y, !lifted});
        if (t.framesLeft > 0) --t.framesLeft;
        if (lifted) t.id = -1;
    }
    std::erase_if(touches_, [](const ScriptTouch& t) { return t.id < 0; });
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
        if (held_[k]) f.keys[k] = true;
    for (auto k : keyTaps_) {
        f.keys[static_cast<int>(k)] = true;
        f.keysPressed[static_cast<int>(k)] = true;
    }
    keyTaps_.clear();
}

}  // namespace app
