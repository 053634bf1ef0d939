/*
 * Reads a test script into commands and plays them into the engine frame by frame. parseScript
 * checks the words up front, so that run can convert numbers and look up names without checking
 * again. beforeFrame runs the commands that are due; some act on the engine at once, others only
 * change the runner's touches, keys and pad. feed then merges that state into the engine's input
 * frame, so beforeFrame has to come before feed within a frame. The first step that fails stops
 * the script.
 */
#include "app/script.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/options.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"

namespace app {

namespace {

// One row of the command table: parseScript compares the word count with args and shows usage when
// it does not match.
struct CommandSpec {
    const char* name;
    int args;  // -1: free text, at least one word
    const char* usage;
};

// A command needs a row here to be parsed at all, and then either a branch in ScriptRunner::run or
// a handler set under its name; with neither, it does nothing.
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
    {"network-wait", 1, "network-wait SECONDS"},
    {"dump", 1, "dump FILE"},
    {"shot", 1, "shot FILE"},
    {"quit", 0, "quit"},
    {"key", 1, "key NAME"},
    {"hold", 2, "hold NAME on|off"},
    {"pad", 2, "pad BUTTON on|off"},
    {"pad-axis", 2, "pad-axis AXIS VALUE"},
};

// Finite decimal numbers only, the whole word: "nan", "inf", hexadecimal and anything the C
// locale would read otherwise are refused. (Not every standard library the game is built with
// has from_chars for floating point.)
bool parseFloat(const std::string& s, float& out) {
    if (s.empty() || s[0] == '+' || s.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    // strtof sets errno on a range error but does not clear it, so an old ERANGE would refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // The end check refuses a word such as "1-2", where reading stops after the 1, and a lone "-".
    // ERANGE refuses "1e50", which is too large for a float.
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Accepts a leading minus, so callers check the sign themselves. "12a" stores 12 and still returns
// false, so out counts only when the result is true.
bool parseLong(const std::string& s, long& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// The carriage return is in the set because getline leaves it at the end of a CRLF line.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

// Names match exactly, in lower case. parseScript refuses a name that is not found here, which is
// why run dereferences the result without a test; the pad lookups below work the same way.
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

std::optional<engine::PadButton> padButtonByName(const std::string& name) {
    using engine::PadButton;
    static const std::map<std::string, PadButton> buttons{
        {"a", PadButton::A},         {"b", PadButton::B},       {"x", PadButton::X},
        {"y", PadButton::Y},         {"lb", PadButton::LB},     {"rb", PadButton::RB},
        {"start", PadButton::Start}, {"back", PadButton::Back}, {"up", PadButton::Up},
        {"down", PadButton::Down},   {"left", PadButton::Left}, {"right", PadButton::Right}};
    auto it = buttons.find(name);
    if (it == buttons.end()) return std::nullopt;
    return it->second;
}

std::optional<engine::PadAxis> padAxisByName(const std::string& name) {
    using engine::PadAxis;
    static const std::map<std::string, PadAxis> axes{
        {"leftx", PadAxis::LeftX},   {"lefty", PadAxis::LeftY}, {"rightx", PadAxis::RightX},
        {"righty", PadAxis::RightY}, {"lt", PadAxis::LT},       {"rt", PadAxis::RT}};
    auto it = axes.find(name);
    if (it == axes.end()) return std::nullopt;
    return it->second;
}

// Stops at the first bad line and returns its number and reason instead of the commands, so a
// script is either accepted whole or not run at all.
std::variant<std::vector<ScriptCommand>, ScriptError> parseScript(const std::string& text) {
    std::vector<ScriptCommand> out;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                           : text);
    std::string raw;
    int lineNo = 0;
    long lastFrame = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // The carriage return of a CRLF ending is not counted, so the limit is the same for both
        // kinds of line ending.
        if (raw.size() - (raw.ends_with('\r') ? 1 : 0) > kMaxScriptLineBytes)
            return ScriptError{
                lineNo, fmt::format("the line is longer than {} bytes", kMaxScriptLineBytes)};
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
        // Skipped lines have already been counted in lineNo, so errors still give the line number
        // an editor shows.
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string frameWord, name;
        words >> frameWord >> name;
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (!parseLong(frameWord, cmd.frame) || cmd.frame < 0)
            return ScriptError{lineNo, fmt::format("'{}' is not a frame number", frameWord)};
        // Equal frames are fine and run in file order. Going back is refused because beforeFrame
        // stops at the first command that is not due yet, so an earlier frame behind it would run
        // late.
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
        // The rest is cut from the line itself rather than joined from words, so "10 type a  b"
        // keeps both spaces. Only blanks stand between the frame word and the name, so the first
        // match is the command.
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
            for (const auto& a : cmd.args) {
                if (!parseFloat(a, v))
                    return ScriptError{lineNo, fmt::format("'{}' is not a finite number", a)};
                // A joy value only has to be finite; touch and warp are world positions and must
                // stay within the limit on either side of zero.
                if (name != "joy" && std::fabs(v) > kMaxScriptCoordinate)
                    return ScriptError{lineNo,
                                       fmt::format("'{}' is beyond the world's reach "
                                                   "(-{:.0f} to {:.0f})",
                                                   a, kMaxScriptCoordinate, kMaxScriptCoordinate)};
            }
        }
        if (name == "network-wait") {
            float v;
            // The handler GameSession sets reads this word with std::stod, which throws on text
            // that is not a number, so it has to be checked here. The upper limit keeps one
            // command's wait to a minute.
            if (!parseFloat(cmd.args[0], v) || v < 0 || v > 60)
                return ScriptError{lineNo, "usage: network-wait SECONDS (0 to 60)"};
        }
        if (name == "ads-loaded" && cmd.args[0] != "on" && cmd.args[0] != "off")
            return ScriptError{lineNo, "usage: ads-loaded on|off"};
        if (name == "key" || name == "hold") {
            if (!keyByName(cmd.args[0]))
                return ScriptError{lineNo, fmt::format("unknown key '{}'", cmd.args[0])};
            if (name == "hold" && cmd.args[1] != "on" && cmd.args[1] != "off")
                return ScriptError{lineNo, "usage: hold NAME on|off"};
        }
        if (name == "pad") {
            if (!padButtonByName(cmd.args[0]))
                return ScriptError{lineNo, fmt::format("unknown pad button '{}'", cmd.args[0])};
            if (cmd.args[1] != "on" && cmd.args[1] != "off")
                return ScriptError{lineNo, "usage: pad BUTTON on|off"};
        }
        if (name == "pad-axis") {
            auto a = padAxisByName(cmd.args[0]);
            if (!a) return ScriptError{lineNo, fmt::format("unknown pad axis '{}'", cmd.args[0])};
            // Triggers run from 0 to 1 and stick axes from -1 to 1: "pad-axis leftx -0.5" passes,
            // "pad-axis lt -0.5" does not.
            bool trigger = *a == engine::PadAxis::LT || *a == engine::PadAxis::RT;
            float v;
            if (!parseFloat(cmd.args[1], v) || v > 1 || v < (trigger ? 0 : -1))
                return ScriptError{lineNo, trigger ? "usage: pad-axis lt|rt VALUE (0 to 1)"
                                                   : "usage: pad-axis AXIS VALUE (-1 to 1)"};
        }
        out.push_back(std::move(cmd));
    }
    return out;
}

ScriptRunner::ScriptRunner(engine::Engine& engine, std::vector<ScriptCommand> commands)
    : engine_(engine), commands_(std::move(commands)) {}

std::optional<ScriptRunner::UiElement> ScriptRunner::uiElement(const std::string& name) const {
    // What lies over the scene (an ad's close button) first, and one showing before one hidden.
    const engine::Scene* scene = engine_.hasScene() ? &engine_.scene() : nullptr;
    // The first match that is not showing, kept while the search goes on for a live one.
    std::optional<UiElement> hidden;
    for (const engine::Scene* s : {engine_.overlayIfAny(), scene}) {
        if (!s) continue;
        for (auto* o : s->worldObjects()) {
            if (o->name != name || o->destroyed() || !o->getComponent<engine::UIRect>()) continue;
            engine::Rect r = engine_.uiScreenRect(*o);
            // The point is the middle of the element on screen: x 100 and width 50 give 125.
            UiElement e{{r.x + r.w * 0.5f, r.y + r.h * 0.5f}, o->live()};
            if (e.live) return e;
            if (!hidden) hidden = e;
        }
    }
    // A hidden match is returned too, so that tap and down can tell "not showing" from "no such
    // element", and up can still let go over it.
    return hidden;
}

// Runs what is due up to and including this frame: with commands at frames 5, 5 and 9, frame 5
// runs two and leaves the third. After a failure or a quit the remaining commands stay unrun, even
// those of the same frame.
void ScriptRunner::beforeFrame(long frame) {
    while (!failure_ && next_ < commands_.size() && commands_[next_].frame <= frame) {
        run(commands_[next_]);
        ++next_;
        if (quit_) return;
    }
}

int ScriptRunner::fingersDown() const {
    // A touch lifting this frame leaves its place to a new one, as on the screen.
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(), [](const auto& t) {
        // A negative framesLeft is a finger held until its up command, so it counts; zero means
        // the next feed lifts it.
        return !t.releaseNow && t.framesLeft != 0;
    }));
}

void ScriptRunner::run(const ScriptCommand& c) {
    // Only records the failure for beforeFrame and the session to find; it does not leave run, so
    // a branch with more to do has to return as well.
    auto fail = [&](const std::string& what, int exitCode = kExitStep) {
        failure_ = Failure{c.line, exitCode, fmt::format("script line {}: {}", c.line, what)};
    };
    // The result of parseFloat is ignored because parseScript has already accepted these words.
    auto num = [](const std::string& s) {
        float v = 0;
        parseFloat(s, v);
        return v;
    };
    auto press = [&](engine::Vec2 at, int frames, std::string element) {
        if (fingersDown() >= engine::Input::kMaxTouches)
            return fail(fmt::format("{} touches are down already, as many as a screen takes",
                                    engine::Input::kMaxTouches));
        // Each touch takes a new id. feed marks a lifted touch with id -1, so a live one must not
        // have a negative id.
        touches_.push_back({nextId_++, at, false, frames, std::move(element)});
    };
    if (c.name == "touch") {
        engine::Vec2 world{num(c.args[0]), num(c.args[1])};
        auto* cam = engine_.hasScene() ? engine_.scene().mainCamera() : nullptr;
        auto* camera = cam ? cam->getComponent<engine::Camera>() : nullptr;
        if (!camera) return fail("no camera to aim a touch");
        // The world point is turned into a screen point once, here; the touch does not follow a
        // camera that moves afterwards.
        press(camera->worldToScreen(world), 1, "");
    } else if (c.name == "tap" || c.name == "down") {
        auto el = uiElement(c.args[0]);
        if (!el) return fail(fmt::format("no UI element named '{}'", c.args[0]));
        if (!el->live) return fail(fmt::format("the UI element '{}' is not showing", c.args[0]));
        // A count of 1 makes a tap: one feed reports it down, the next reports it lifted. With -1
        // it stays down until an up command.
        press(el->centre, c.name == "tap" ? 1 : -1, c.args[0]);
    } else if (c.name == "up") {
        // The finger that went down on this element, else the latest one held (a drag's end).
        ScriptTouch* held = nullptr;
        for (auto it = touches_.rbegin(); it != touches_.rend() && !held; ++it)
            if (it->framesLeft < 0 && !it->releaseNow && it->element == c.args[0]) held = &*it;
        // Reached with held still null when no finger went down on the named element. After "down
        // A" and "down B", "up C" takes the finger of B, the latest, and lets it go over C.
        for (auto it = touches_.rbegin(); it != touches_.rend() && !held; ++it)
            if (it->framesLeft < 0 && !it->releaseNow) held = &*it;
        auto el = uiElement(c.args[0]);
        // An element gone since the finger went down on it lets go where the finger is.
        if (!el && !(held && held->element == c.args[0]))
            return fail(fmt::format("no UI element named '{}'", c.args[0]));
        if (!held) return fail("up with no touch held");
        // Over the element whatever its state: hidden or switched off, it still lets go.
        if (el) held->pos = el->centre;
        // The touch stays in the list until feed has reported the lift at this position.
        held->releaseNow = true;
    } else if (c.name == "joy") {
        // Each joy overwrites the one before; "joy 0 0" puts both axes back to zero.
        engine_.input.scriptedAxes = engine::Vec2{num(c.args[0]), num(c.args[1])};
    } else if (c.name == "warp") {
        if (engine_.hasScene()) {
            for (auto* o : engine_.scene().worldObjects()) {
                // The player is recognised as the first live object with a "stick" component.
                if (!o->live() || !o->componentByName("stick")) continue;
                o->setPosition(num(c.args[0]), num(c.args[1]));
                // Without this, the speed from before the warp would carry the player on from the
                // new place.
                if (auto* rb = o->getComponent<engine::RigidBody>()) rb->setVelocity({0, 0});
                return;
            }
        }
        fail("no player to warp");
    } else if (c.name == "type") {
        // Takes rest rather than args, so the spaces inside the text are typed as written.
        engine_.keyboard.type(c.rest);
    } else if (c.name == "submit") {
        engine_.keyboard.submit();
    } else if (c.name == "cancel") {
        engine_.keyboard.cancel();
    } else if (c.name == "dump" || c.name == "shot") {
        const Writer& write = c.name == "dump" ? onDump : onShot;
        // Without a writer set, dump and shot are passed over and do not fail the script.
        if (!write) return;
        // Written before the frame of that number runs: "10 dump FILE" shows the state after
        // frames 0 to 9. A failed write ends with kExitFailed, unlike the other failures here,
        // which give kExitStep.
        if (std::string why = write(c.args[0]); !why.empty())
            fail(fmt::format("cannot write {}: {}", c.args[0], why), kExitFailed);
    } else if (c.name == "quit") {
        // beforeFrame returns right after this, and GameSession::step then ends the run without
        // drawing another frame.
        quit_ = true;
    } else if (c.name == "key") {
        keyTaps_.push_back(*keyByName(c.args[0]));
    } else if (c.name == "hold") {
        auto k = static_cast<int>(*keyByName(c.args[0]));
        held_[k] = c.args[1] == "on";
    } else if (c.name == "pad") {
        // Set by "off" as well as "on": naming a button is enough to plug the pad in.
        pad_.connected = true;
        pad_.buttons[static_cast<int>(*padButtonByName(c.args[0]))] = c.args[1] == "on";
    } else if (c.name == "pad-axis") {
        pad_.connected = true;
        pad_.axes[static_cast<int>(*padAxisByName(c.args[0]))] = num(c.args[1]);
    } else if (auto it = handlers_.find(c.name); it != handlers_.end()) {
        // Reached by commands without a branch above, such as ads-loaded and network-wait, whose
        // handlers GameSession sets.
        it->second(c);
    }
}

// Adds the script's input to the frame's own and moves the touches on by one frame, so it should
// run once per frame. A tap takes two calls: framesLeft 1 is reported down and drops to 0, then
// the touch is reported lifted and removed.
void ScriptRunner::feed(engine::InputFrame& f) {
    for (auto& t : touches_) {
        bool lifted = t.releaseNow || t.framesLeft == 0;
        f.touches.push_back({t.id, t.pos.x, t.pos.y, !lifted});
        // Only a positive count goes down, so a held touch keeps its -1.
        if (t.framesLeft > 0) --t.framesLeft;
        if (lifted) t.id = -1;
    }
    // Removed after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(touches_, [](const ScriptTouch& t) { return t.id < 0; });
    // Held keys are only switched on, so a key the frame already has down stays down after "hold
    // NAME off".
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
        if (held_[k]) f.keys[k] = true;
    for (auto k : keyTaps_) {
        f.keys[static_cast<int>(k)] = true;
        f.keysPressed[static_cast<int>(k)] = true;
    }
    // Cleared so that a key command lasts for a single frame; hold is the one that persists.
    keyTaps_.clear();
    // The simulated pad, plugged in from its first command on, joins any real one.
    if (pad_.connected) {
        f.pad.connected = true;
        for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b)
            f.pad.buttons[b] = f.pad.buttons[b] || pad_.buttons[b];
        // The larger deflection wins, whatever its sign: 0.3 in the frame and -0.8 from the script
        // give -0.8. On a tie the frame's own value stays.
        for (int a = 0; a < static_cast<int>(engine::PadAxis::Count); ++a)
            if (std::fabs(pad_.axes[a]) > std::fabs(f.pad.axes[a])) f.pad.axes[a] = pad_.axes[a];
    }
}

}  // namespace app
