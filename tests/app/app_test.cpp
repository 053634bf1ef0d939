// The binary as scripts and CI use it: command line, scripts, dumps, screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/script.hpp"
#include "control/pad_controls.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"
#include "platform/local_http_server.hpp"
#include "support/file_bytes.hpp"
#include "support/game_harness.hpp"
#include "support/picture_bytes.hpp"

namespace {

using testing_support::TempDir;

// code is the exit status, or -1 when the shell did not exit normally. err and out hold each
// stream's full text, read once the run is over.
struct RunResult {
    int code;
    std::string err;
    std::string out;
};

// Reads the whole file through its stream buffer. A file that cannot be opened gives an empty
// string, not an error.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The binary with exactly these arguments; env is put in front of the command (VAR=value ...).
// A run that does not end by itself is stopped after a minute (and fails its test), so that
// a fault such as a frame count read as "for ever" cannot hang the suite.
RunResult runBinary(const std::string& args, const TempDir& dir, const std::string& env = "") {
    // Both names are fixed, so a second run in the same folder overwrites the first one's files.
    // The texts are copied into the result before that can happen.
    auto outFile = dir.path() / "stdout.txt", errFile = dir.path() / "stderr.txt";
    // The shell splits this string at spaces and nothing in it is quoted, so a path or value with
    // a space would fall apart into several arguments. When the minute runs out, timeout itself
    // exits with 124, a code no test here expects.
    std::string cmd = env + " timeout 60 " + BLOCKHOUSE_BINARY + " " + args + " >" +
                      outFile.string() + " 2>" + errFile.string();
    // This blocks until the game has ended, so whatever the game writes on its way out is there
    // when the files are read.
    int status = std::system(cmd.c_str());
    // The raw wait status has to be decoded before it can be compared with an exit code. The
    // values follow the field order code, err, out; swapping the two strings would still compile.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(errFile), readText(outFile)};
}

RunResult runGame(const std::string& args, const TempDir& dir, const std::string& env = "") {
    return runBinary("--headless --data-dir " + (dir.path() / "data").string() + " " + args, dir,
                     env);
}

// The UTF-8 byte-order mark some editors start a file with.
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// Errors are reported on one line: exactly one newline, at the end.
bool oneLine(const std::string& s) {
    // The empty check comes first because back() needs a character. "bad\n" passes; "bad\nworse\n"
    // has two newlines and "bad" has none, so both fail.
    return !s.empty() && s.back() == '\n' && std::count(s.begin(), s.end(), '\n') == 1;
}

// A missing or malformed file makes parse throw, which fails the test. Callers therefore check the
// exit code first, to get the clearer message.
nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

// Returns the path as a string, ready to be joined into an argument list. The stream is a
// temporary that closes at the end of its statement, so the text is on disk before the game is
// started.
std::string writeFile(const TempDir& dir, const std::string& name, const std::string& text) {
    auto p = dir.path() / name;
    std::ofstream(p) << text;
    return p.string();
}

}  // namespace

TEST(AppSlow, DumpHoldsTheStateSections) {
    TempDir dir;
    auto dump = dir.path() / "out.json";
    ASSERT_EQ(runGame("--frames 120 --seed 1 --dump " + dump.string(), dir).code, 0);
    auto d = readJson(dump);
    for (const char* key : {"frame", "time", "timeScale", "scene", "settings", "display", "player",
                            "camera", "objects", "sounds", "ads"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["frame"], 120);
    EXPECT_EQ(d["scene"], "Menu");
    ASSERT_FALSE(d["objects"].empty());
    for (const char* key :
         {"id", "name", "tag", "active", "activeInHierarchy", "parent", "x", "y", "z", "scaleX",
          "scaleY", "sortOrder", "color", "colliders", "components"})
        EXPECT_TRUE(d["objects"][0].contains(key)) << key;
}

TEST(AppSlow, AnAdOverTheNextSceneIsInTheDumpUntilItsXIsTapped) {
    TempDir dir;
    auto shown = dir.path() / "shown.json", closed = dir.path() / "closed.json";
    // Paused after the first 50 s with no ad loaded yet, then Back with one loaded: the ad shows
    // as the menu loads.
    std::string script = writeFile(dir, "ad.txt",
                                   "10 ads-loaded off\n3100 tap pauseButton\n3120 ads-loaded on\n"
                                   "3130 tap backButton\n3200 dump " +
                                       shown.string() + "\n3210 tap adCloseButton\n3230 dump " +
                                       closed.string() + "\n");
    ASSERT_EQ(
        runGame("--scene Staza1 --platform android --frames 3240 --script " + script, dir).code, 0);
    auto names = [](const nlohmann::json& d) {
        std::vector<std::string> out;
        for (auto& o : d["overlay"]) out.push_back(o["name"]);
        return out;
    };
    auto d = readJson(shown);
    EXPECT_EQ(d["scene"], "Menu");
    auto over = names(d);
    EXPECT_NE(std::find(over.begin(), over.end(), "adCloseButton"), over.end());
    EXPECT_TRUE(names(readJson(closed)).empty());
}

TEST(AppSlow, TheSameSeedGivesTheSameDump) {
    TempDir a, b;
    auto da = a.path() / "d.json", db = b.path() / "d.json";
    ASSERT_EQ(runGame("--scene Staza1 --frames 200 --seed 9 --dump " + da.string(), a).code, 0);
    ASSERT_EQ(runGame("--scene Staza1 --frames 200 --seed 9 --dump " + db.string(), b).code, 0);
    EXPECT_EQ(readJson(da), readJson(db));
    TempDir c;
    auto dc = c.path() / "d.json";
    ASSERT_EQ(runGame("--scene Staza1 --frames 200 --seed 10 --dump " + dc.string(), c).code, 0);
    EXPECT_NE(readJson(da)["objects"], readJson(dc)["objects"]);
}

TEST(AppSlow, GameSceneDumpHasTerrainAndBlueprint) {
    TempDir dir;
    auto dump = dir.path() / "d.json";
    auto shot = dir.path() / "s.png";
    ASSERT_EQ(runGame("--scene Staza1 --seed 7 --frames 60 --screenshot " + shot.string() +
                          " --dump " + dump.string(),
                      dir)
                  .code,
              0);
    auto d = readJson(dump);
    int terrain = 0, shadows = 0;
    for (auto& o : d["objects"]) {
        if (o["parent"] == "blocksFolder" && o["name"] != "trava(Clone)") ++terrain;
        if (o["parent"] == "blockSenkaFolder") ++shadows;
    }
    EXPECT_EQ(terrain, 1840);
    EXPECT_GE(shadows, 55);
    EXPECT_LE(shadows, 107);
    EXPECT_FLOAT_EQ(d["camera"]["z"].get<float>(), -10.0f);
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    SDL_FreeSurface(s);
}

TEST(AppSlow, MalformedScriptLinesStopTheRunBeforeItStarts) {
    struct Case {
        std::string script;
        int line;
    };
    const Case cases[] = {
        {"0 tap play\nten tap play\n", 2},
        {"# comment\n\n5 fly away\n", 3},
        {"5 touch 1\n", 1},
        {"5 touch a b\n", 1},
        {"9 quit\n3 quit\n", 2},
        {"1 ads-loaded maybe\n", 1},
        {"1 network-wait soon\n", 1},
        {"1 network-wait -1\n", 1},
        {"1 network-wait 61\n", 1},
        {"1 key f12\n", 1},
        {"1 type\n", 1},
        // Coordinates and axes are finite numbers.
        {"1 warp nan nan\n", 1},
        {"1 touch 0 inf\n", 1},
        {"0 quit\n1 joy -infinity 0\n", 2},
        {"1 warp NaN 0\n", 1},
        {"1 warp 1e39 0\n", 1},
        // Points a touch or warp may aim at lie within a million units of the centre.
        {"1 warp 1e38 -1e38\n", 1},
        {"0 quit\n1 warp 0 -1000001\n", 2},
        {"1 touch 1000001 0\n", 1},
        // A line holds at most 4096 bytes.
        {"0 quit\n1 type " + std::string(4090, 'a') + "\n", 2},
        // A byte-order mark is skipped only where an editor puts it: at the very start.
        {"0 quit\n" + kByteOrderMark + "1 quit\n", 2},
        // The pad: its twelve buttons on or off, its six axes within their ranges.
        {"0 pad a on\n1 pad z on\n", 2},
        {"1 pad A on\n", 1},
        {"1 pad start\n", 1},
        {"1 pad b pressed\n", 1},
        {"1 pad x on off\n", 1},
        {"0 quit\n1 pad-axis leftz 0\n", 2},
        {"1 pad-axis leftx\n", 1},
        {"1 pad-axis leftx 1.01\n", 1},
        {"1 pad-axis righty -1.5\n", 1},
        {"1 pad-axis lt -0.1\n", 1},
        {"1 pad-axis rt 2\n", 1},
        {"1 pad-axis lefty nan\n", 1},
        {"1 pad-axis rightx far\n", 1},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto script = writeFile(dir, "s.txt", c.script);
        auto dump = dir.path() / "never.json";
        RunResult r = runGame("--frames 5 --script " + script + " --dump " + dump.string(), dir);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.err.find("s.txt:" + std::to_string(c.line) + ":"), std::string::npos)
            << c.script << " -> " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dump)) << "the run must not start";
    }
}

TEST(AppSlow, ScriptDrivesTheRealUi) {
    TempDir dir;
    auto mid = dir.path() / "mid.json";
    auto end = dir.path() / "end.json";
    std::string script = "2 tap play\n4 dump " + mid.string() + "\n10 quit\n";
    ASSERT_EQ(runGame("--frames 100 --script " + writeFile(dir, "s.txt", script) + " --dump " +
                          end.string(),
                      dir)
                  .code,
              0);
    EXPECT_EQ(readJson(mid)["scene"], "Staza1");
    EXPECT_EQ(readJson(end)["frame"], 10);  // quit at frame 10
}

// The object of a dump shown under this name, or null.
const nlohmann::json* shownIn(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name && o["activeInHierarchy"].get<bool>()) return &o;
    return nullptr;
}

TEST(AppSlow, AScriptPlaysOnAfterTheChallengeThroughTheNightAndContinuesIt) {
    // From the menu at 60 frames a second: PLAY; the countdown, then the clock runs out and the
    // challenge is scored; KEEP BUILDING; to the camp's bed; night falls 360 s after the game
    // began; a sleep; the pause saves; MENU and CONTINUE.
    TempDir dir;
    auto file = [&](const char* name) { return (dir.path() / name).string(); };
    const std::string script =
        "2 tap play\n"
        "10800 dump " +
        file("end.json") +
        "\n"
        "10810 tap keepBuildingButton\n"
        "10830 dump " +
        file("free.json") +
        "\n"
        "10840 warp -14.4 9.0\n"
        "21700 dump " +
        file("night.json") +
        "\n"
        "21710 tap sleepButton\n"
        "22000 dump " +
        file("morning.json") +
        "\n"
        "22010 tap pauseButton\n"
        "22020 tap backButton\n"
        "22040 tap loadGame\n"
        "22060 dump " +
        file("continued.json") +
        "\n"
        "22070 quit\n";
    RunResult r =
        runGame("--seed 7 --frames 23000 --script " + writeFile(dir, "s.txt", script), dir);
    ASSERT_EQ(r.code, 0) << r.err;

    const nlohmann::json end = readJson(file("end.json"));
    ASSERT_TRUE(end["display"]["finished"].get<bool>());
    ASSERT_EQ(end["settings"]["houseCompletedMax"], 1);
    ASSERT_NE(shownIn(end, "keepBuildingButton"), nullptr);
    const nlohmann::json scored = end["settings"];

    const nlohmann::json free = readJson(file("free.json"));
    EXPECT_TRUE(free["display"]["freePlay"].get<bool>());
    EXPECT_EQ(shownIn(free, "gameEndUI"), nullptr);
    EXPECT_EQ(shownIn(free, "gameCompletedUI"), nullptr);
    EXPECT_EQ(free["display"]["dayText"], "DAY 1");
    EXPECT_EQ(shownIn(free, "doneButton"), nullptr);

    const nlohmann::json night = readJson(file("night.json"));
    EXPECT_FALSE(night["display"]["dan"].get<bool>());
    EXPECT_EQ(night["display"]["dayText"], "DAY 2");
    EXPECT_NE(shownIn(night, "sleepButton"), nullptr) << "the character lies against the bed";

    const nlohmann::json morning = readJson(file("morning.json"));
    EXPECT_TRUE(morning["display"]["dan"].get<bool>());
    EXPECT_EQ(morning["display"]["dayCount"], 2);
    EXPECT_EQ(morning["display"]["dayText"], "DAY 2");
    EXPECT_EQ(morning["display"]["clockText"], "01:00 PM");
    for (const char* counter : {"houseCompleted", "houseCompletedMax"})
        EXPECT_EQ(morning["settings"].value(counter, 0), scored.value(counter, 0)) << counter;

    const nlohmann::json continued = readJson(file("continued.json"));
    EXPECT_EQ(continued["scene"], "Staza1");
    EXPECT_TRUE(continued["display"]["freePlay"].get<bool>());
    EXPECT_EQ(continued["display"]["dayCount"], 2);
    EXPECT_EQ(continued["display"]["dayText"], "DAY 2");
    EXPECT_EQ(shownIn(continued, "countdown"), nullptr);
    for (const char* counter : {"houseCompleted", "houseCompletedMax"})
        EXPECT_EQ(continued["settings"].value(counter, 0), scored.value(counter, 0)) << counter;
}

// The first "loadPicture" component found in a dump.
const nlohmann::json* promotionIn(const nlohmann::json& j) {
    // A depth-first search: an object's own key is tried first, then its values in turn, so the
    // caller need not know where in the dump the component sits.
    if (j.is_object()) {
        // The result points into the document passed in, so that document must be kept in a
        // variable for as long as the pointer is used.
        if (auto it = j.find("loadPicture"); it != j.end()) return &*it;
        for (const auto& [k, v] : j.items())
            if (auto* found = promotionIn(v)) return found;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (auto* found = promotionIn(v)) return found;
    }
    // Reached for plain values and for branches without the key; the callers above then go on to
    // the next branch.
    return nullptr;
}

TEST(AppSlow, PromoUrlPointsThePanelAtAServerAndAScriptTapsThePicture) {
    testing_http::LocalHttpServer server;
    ASSERT_TRUE(server.listening());
    server.on("/promo.txt", testing_http::Reply::text(
                                200, "POCETAK!!!" + server.url("/store") + "KRAJ!!!POCETAK2!!!" +
                                         server.url("/p.png") +
                                         "KRAJ2!!!POCETAK3!!!x2KRAJ3!!!POCETAK4!!!y2KRAJ4!!!"));
    server.on("/p.png", testing_http::Reply::text(200, testing_support::pngBytes(8, 4, ~0u)));
    TempDir dir;
    auto dump = dir.path() / "d.json";
    auto script = writeFile(dir, "s.txt", "0 network-wait 10\n20 tap promoPicture\n30 quit\n");
    ASSERT_EQ(runGame("--promo-url " + server.url("/promo.txt") + " --script " + script +
                          " --frames 100 --dump " + dump.string(),
                      dir)
                  .code,
              0);
    auto d = readJson(dump);
    const nlohmann::json* promo = promotionIn(d["objects"]);
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ((*promo)["loadedImg"], true);
    EXPECT_EQ((*promo)["urlPic1"], server.url("/store"));
    EXPECT_EQ(d["openedUrls"], nlohmann::json::array({server.url("/store")}));
}

TEST(AppSlow, AStalledPromotionServerNeverHoldsUpTheMenu) {
    testing_http::LocalHttpServer server;
    ASSERT_TRUE(server.listening());
    server.on("/promo.txt", testing_http::Reply::stall());
    TempDir dir;
    auto dump = dir.path() / "d.json";
    ASSERT_EQ(
        runGame("--promo-url " + server.url("/promo.txt") + " --frames 600 --dump " + dump.string(),
                dir)
            .code,
        0);
    auto d = readJson(dump);
    EXPECT_EQ(d["frame"], 600);
    const nlohmann::json* promo = promotionIn(d["objects"]);
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ((*promo)["loadedImg"], false);
    EXPECT_EQ((*promo)["failure"], "");  // still waiting when the run ended
}

TEST(AppSlow, SizeSetsTheScreenAndTheDumpGivesEachUiElementItsRect) {
    TempDir dir;
    auto dump = dir.path() / "d.json";
    auto shot = dir.path() / "s.png";
    ASSERT_EQ(runGame("--size 960x720 --frames 3 --dump " + dump.string() + " --screenshot " +
                          shot.string(),
                      dir)
                  .code,
              0);
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 960);
    EXPECT_EQ(s->h, 720);
    SDL_FreeSurface(s);
    auto d = readJson(dump);
    bool found = false;
    for (const auto& o : d["objects"])
        if (o["name"] == "play") {
            found = true;
            ASSERT_TRUE(o.contains("screenRect"));
            // 420x86 canvas units at 0.75 pixels a unit (960 wide fits the 1280 reference).
            EXPECT_NEAR(o["screenRect"][2].get<float>(), 315.0f, 0.5f);
            EXPECT_NEAR(o["screenRect"][3].get<float>(), 64.5f, 0.5f);
        }
    EXPECT_TRUE(found);
}

TEST(AppSlow, AtlasOptionWritesThePng) {
    TempDir dir;
    auto atlas = dir.path() / "atlas.png";
    ASSERT_EQ(runGame("--atlas " + atlas.string(), dir).code, 0);
    SDL_Surface* s = IMG_Load(atlas.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->w, 256);
    SDL_FreeSurface(s);
}

// The icon menus and home screens show: square at the asked size, opaque, and not one flat
// colour (the house and the grass are drawn on the sky). A size outside 16 to 1024 is refused.
TEST(AppSlow, IconOptionWritesASquareIconOfTheGamesArt) {
    TempDir dir;
    for (int size : {16, 48, 192, 512}) {
        SCOPED_TRACE(size);
        auto icon = dir.path() / ("icon-" + std::to_string(size) + ".png");
        ASSERT_EQ(
            runGame("--icon " + icon.string() + " --icon-size " + std::to_string(size), dir).code,
            0);
        SDL_Surface* s = IMG_Load(icon.string().c_str());
        ASSERT_NE(s, nullptr);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(argb, nullptr);
        EXPECT_EQ(argb->w, size);
        EXPECT_EQ(argb->h, size);
        std::set<std::uint32_t> colours;
        bool opaque = true;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x) {
                const std::uint32_t c = static_cast<const std::uint32_t*>(
                    argb->pixels)[static_cast<std::size_t>(y) * (argb->pitch / 4) + x];
                opaque = opaque && (c >> 24) == 0xFF;
                colours.insert(c);
            }
        SDL_FreeSurface(argb);
        EXPECT_TRUE(opaque);
        EXPECT_GT(colours.size(), 8u);
    }
    for (const char* bad : {"15", "1025", "0"})
        EXPECT_EQ(
            runGame("--icon " + (dir.path() / "x.png").string() + " --icon-size " + bad, dir).code,
            2);
}

TEST(AppSlow, BadCommandLinesExitTwoWithOneLineAndTheHint) {
    struct Case {
        const char* args;
        const char* fragment;  // what the line must name
    };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"stray", "stray"},
        {"--frames", "--frames"},
        {"--frames 1 --frames 2", "--frames"},
        {"--platform windows", "windows"},
        {"--scene Nowhere", "Nowhere"},
        {"--script /nonexistent/file", "/nonexistent/file"},
        // Integers are decimal and within their range.
        {"--frames abc", "abc"},
        {"--frames -1", "-1"},
        {"--frames 0x10", "0x10"},
        {"--frames 1.5", "1.5"},
        {"--frames 99999999999999999999", "99999999999999999999"},
        {"--fps 0", "--fps"},
        {"--fps 1001", "1001"},
        {"--fps 0x3c", "0x3c"},
        {"--fps 99999999999999999999", "99999999999999999999"},
        {"--seed -1", "-1"},
        {"--seed 0x10", "0x10"},
        {"--seed 1e3", "1e3"},
        {"--seed 4294967296", "4294967296"},
        // The promotion is read over http or https only.
        {"--promo-url file:///etc/passwd", "file:///etc/passwd"},
        {"--promo-url javascript:void", "javascript:void"},
        {"--promo-url ftp://127.0.0.1/p.txt", "ftp://127.0.0.1/p.txt"},
        // Sizes are WIDTHxHEIGHT, each from 160 to 7680.
        {"--size 1280", "1280"},
        {"--size 100x720", "100x720"},
        {"--size 1280x99999", "1280x99999"},
        {"--size 0x0", "0x0"},
        {"--size 12a0x720", "12a0x720"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto dump = dir.path() / "never.json";
        RunResult r = runGame(std::string(c.args) + " --dump " + dump.string(), dir);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_TRUE(oneLine(r.err)) << c.args << " -> " << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << c.args << " -> " << r.err;
        EXPECT_NE(r.err.find("run with --help"), std::string::npos) << c.args << " -> " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dump)) << c.args << ": the run must not start";
    }
}

TEST(AppSlow, HelpGoesToStdoutAndExitsZero) {
    TempDir dir;
    RunResult r = runGame("--help", dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--frames"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(AppSlow, IntegerOptionsAreReadAsDecimalWithLeadingZeros) {
    TempDir dir;
    auto frames = dir.path() / "frames.json";
    ASSERT_EQ(runGame("--frames 010 --dump " + frames.string(), dir).code, 0);
    EXPECT_EQ(readJson(frames)["frame"], 10);

    // Ten frames of a 10 fps clock are one second.
    auto fps = dir.path() / "fps.json";
    ASSERT_EQ(runGame("--fps 010 --frames 10 --dump " + fps.string(), dir).code, 0);
    EXPECT_NEAR(readJson(fps)["time"].get<double>(), 1.0, 1e-6);

    auto seeded = [&](const std::string& seed) {
        auto p = dir.path() / ("seed-" + seed + ".json");
        EXPECT_EQ(
            runGame("--scene Staza1 --frames 2 --seed " + seed + " --dump " + p.string(), dir).code,
            0);
        return readJson(p)["objects"];
    };
    // Compared as a whole: a whole dump in a failure message would drown it.
    auto ten = seeded("10");
    EXPECT_TRUE(seeded("010") == ten) << "--seed 010 is not --seed 10";
    EXPECT_FALSE(seeded("8") == ten) << "the seed must change the world";
}

TEST(AppSlow, CorruptSettingsFileIsMovedAsideAndTheGameStarts) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data" / "settings.json") << "{\"houseCompleted\": 3,";
    auto dump = dir.path() / "d.json";
    RunResult r = runGame("--frames 3 --dump " + dump.string(), dir);
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("unreadable"), std::string::npos);
    bool aside = false;
    for (auto& e : std::filesystem::directory_iterator(dir.path() / "data"))
        if (e.path().filename().string().find("settings.json.corrupt-") == 0) aside = true;
    EXPECT_TRUE(aside);
}

TEST(Script, ParsesCommandsAndComments) {
    // Four lines give three commands, since the first is only a comment. The "# go" after the tap
    // is dropped too, and two commands may share frame 3.
    auto parsed =
        app::parseScript("# start\n0 tap play   # go\n3 joy 0.5 -1\n3 type hello # world\n");
    // parseScript returns a variant. get_if gives null when it does not hold the command list, so
    // a refused script fails at the next line.
    auto* cmds = std::get_if<std::vector<app::ScriptCommand>>(&parsed);
    ASSERT_NE(cmds, nullptr);
    ASSERT_EQ(cmds->size(), 3u);
    EXPECT_EQ((*cmds)[0].name, "tap");
    EXPECT_EQ((*cmds)[0].args, std::vector<std::string>{"play"});
    EXPECT_EQ((*cmds)[1].frame, 3);
    EXPECT_EQ((*cmds)[2].rest, "hello # world");  // typed text keeps its '#'
}

TEST(Script, LinesAndCoordinatesAreBoundedAtTheirLimitsExactly) {
    struct Case {
        std::string line;
        bool accepted;
    };
    // "1 type " is seven bytes; the rest of the line makes it up to the length named.
    auto typeLine = [](std::size_t length) { return "1 type " + std::string(length - 7, 'a'); };
    const Case cases[] = {
        {typeLine(4096) + "\n", true},
        {typeLine(4096) + "\r\n", true},  // the line break is not the line's
        {typeLine(4096), true},           // the last line, without a break
        {typeLine(4097) + "\n", false},
        {typeLine(4097), false},
        {"1 warp 1000000 -1000000\n", true},
        {"1 touch -1000000 1000000\n", true},
        {"1 warp 1000000.1 0\n", false},
        {"1 touch 0 -1e7\n", false},
        {"1 joy 2 -2\n", true},  // axes are no coordinates
    };
    for (const auto& c : cases) {
        auto parsed = app::parseScript(c.line);
        EXPECT_EQ(std::holds_alternative<std::vector<app::ScriptCommand>>(parsed), c.accepted)
            << c.line.substr(0, 40) << " (" << c.line.size() << " bytes)";
    }
}

TEST(Script, PadLinesTakeEveryButtonAndAxisToTheEndsOfTheirRanges) {
    // Frames only go forwards: each kind of line at a frame of its own.
    std::string lines[6];
    for (const char* b :
         {"a", "b", "x", "y", "lb", "rb", "start", "back", "up", "down", "left", "right"}) {
        lines[0] += std::string("1 pad ") + b + " on\n";
        lines[1] += std::string("2 pad ") + b + " off\n";
    }
    for (const char* a : {"leftx", "lefty", "rightx", "righty"}) {
        lines[2] += std::string("3 pad-axis ") + a + " -1\n";
        lines[3] += std::string("4 pad-axis ") + a + " 1\n";
    }
    for (const char* t : {"lt", "rt"}) {
        lines[4] += std::string("5 pad-axis ") + t + " 0\n";
        lines[5] += std::string("6 pad-axis ") + t + " 1\n";
    }
    std::string text;
    for (const auto& l : lines) text += l;
    auto parsed = app::parseScript(text);
    auto* cmds = std::get_if<std::vector<app::ScriptCommand>>(&parsed);
    ASSERT_NE(cmds, nullptr) << std::get<app::ScriptError>(parsed).message;
    EXPECT_EQ(cmds->size(), 12u * 2 + 4 * 2 + 2 * 2);
}

TEST(AppSlow, AByteOrderMarkAtTheStartOfAScriptIsSkipped) {
    TempDir dir;
    auto mid = dir.path() / "mid.json";
    std::string script = kByteOrderMark + "2 tap play\n4 dump " + mid.string() + "\n";
    RunResult r = runGame("--frames 6 --script " + writeFile(dir, "s.txt", script), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readJson(mid)["scene"], "Staza1");
}

TEST(AppSlow, AScriptStepThatCannotBeCarriedOutStopsTheRunWithExitThree) {
    struct Case {
        std::string script;
        int line;
        const char* fragment;  // what the line must name, if anything
    };
    std::string elevenDowns;
    for (int i = 0; i < 11; ++i) elevenDowns += "1 down play\n";
    const Case cases[] = {
        {"1 tap nosuch\n", 1, "nosuch"},
        {"1 down nosuch\n", 1, "nosuch"},
        {"1 down play\n3 up nosuch\n", 2, "nosuch"},
        {"# nothing is down\n1 up play\n", 2, ""},
        {"1 warp 0 0\n", 1, ""},  // the menu has no player
        {elevenDowns, 11, ""},    // a screen takes ten fingers
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto later = dir.path() / "later.json", atExit = dir.path() / "exit.json";
        auto script = writeFile(dir, "s.txt", c.script + "8 dump " + later.string() + "\n");
        RunResult r = runGame("--frames 10 --script " + script + " --dump " + atExit.string(), dir);
        EXPECT_EQ(r.code, 3) << c.script;
        EXPECT_TRUE(oneLine(r.err)) << c.script << " -> " << r.err;
        EXPECT_NE(r.err.find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << c.script << " -> " << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << c.script << " -> " << r.err;
        EXPECT_FALSE(std::filesystem::exists(later)) << c.script << ": the run stops at once";
        EXPECT_FALSE(std::filesystem::exists(atExit)) << c.script << ": the run stops at once";
    }
}

TEST(AppSlow, AnOutputThatCannotBeWrittenExitsOneNamingTheFileAndWhy) {
    TempDir dir;
    std::string missing = (dir.path() / "missing" / "out").string();
    std::string folder = dir.path().string();
    struct Case {
        std::string args;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"--frames 2 --dump " + missing, missing, "No such file or directory"},
        {"--frames 2 --dump " + folder, folder, "Is a directory"},
        {"--frames 2 --dump /dev/full", "/dev/full", "No space left on device"},
        {"--frames 2 --screenshot " + missing, missing, "No such file or directory"},
        {"--frames 2 --screenshot " + folder, folder, "Is a directory"},
        {"--frames 4 --script " + writeFile(dir, "dump.txt", "2 dump " + missing + "\n"), missing,
         "No such file or directory"},
        {"--frames 4 --script " + writeFile(dir, "shot.txt", "2 shot " + folder + "\n"), folder,
         "Is a directory"},
        {"--atlas " + missing, missing, "No such file or directory"},
    };
    for (const auto& c : cases) {
        RunResult r = runGame(c.args, dir);
        EXPECT_EQ(r.code, 1) << c.args;
        EXPECT_TRUE(oneLine(r.err)) << c.args << " -> " << r.err;
        EXPECT_NE(r.err.find(c.path), std::string::npos) << c.args << " -> " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << " -> " << r.err;
    }
}

// The names in a folder, to see that a run left nothing of its own behind.
std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// Each way a run writes a file: the arguments that have it written to file (a script that
// writes it goes into dir).
struct Output {
    const char* what;
    bool png;  // else a JSON dump
    std::function<std::string(const std::string& file, const TempDir& dir)> args;
};

std::vector<Output> everyOutput() {
    auto script = [](const char* command) {
        return [command](const std::string& file, const TempDir& dir) {
            return "--frames 4 --script " +
                   writeFile(dir, "s.txt", "2 " + std::string(command) + " " + file + "\n");
        };
    };
    return {
        {"--screenshot", true,
         [](const std::string& file, const TempDir&) { return "--frames 2 --screenshot " + file; }},
        {"--atlas", true,
         [](const std::string& file, const TempDir&) { return "--atlas " + file; }},
        {"--dump", false,
         [](const std::string& file, const TempDir&) { return "--frames 2 --dump " + file; }},
        {"script dump", false, script("dump")},
        {"script shot", true, script("shot")},
    };
}

// The names in a folder but for the run's own bookkeeping: its output streams, its data folder.
std::set<std::string> namesBesideTheRun(const std::filesystem::path& dir) {
    auto names = namesIn(dir);
    for (const char* own : {"stdout.txt", "stderr.txt", "data"}) names.erase(own);
    return names;
}

TEST(AppSlow, AnOutputThatCannotBeWrittenLeavesNothingAndWhatWasThere) {
    const std::string before = "what was there before\n";
    struct Target {
        const char* what;
        std::string (*prepare)(const TempDir& dir, const std::string& before);
        const char* reason;
        // A limit on the size of any file the run writes stands in for a full disk; the
        // signal it raises is ignored, so that the write fails instead.
        const char* env;
    };
    const Target targets[] = {
        {"a device with no room",
         [](const TempDir&, const std::string&) -> std::string { return "/dev/full"; },
         "No space left on device", ""},
        {"a name under a plain file",
         [](const TempDir& dir, const std::string& before) {
             testing_support::writeRaw(dir.path() / "plain", before);
             return (dir.path() / "plain" / "out").string();
         },
         "Not a directory", ""},
        {"a file on a full disk",
         [](const TempDir& dir, const std::string& before) {
             testing_support::writeRaw(dir.path() / "old", before);
             return (dir.path() / "old").string();
         },
         "File too large", "trap '' XFSZ; ulimit -f 1;"},
    };
    for (const auto& output : everyOutput()) {
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(output.what) + " to " + target.what);
            TempDir dir;
            const std::string file = target.prepare(dir, before);
            const std::string args = output.args(file, dir);
            const auto names = namesIn(dir.path());
            const auto devices = namesIn("/dev");
            RunResult r = runGame(args, dir, target.env);
            EXPECT_EQ(r.code, 1) << r.err;
            EXPECT_TRUE(oneLine(r.err)) << r.err;
            EXPECT_NE(r.err.find("cannot write " + file + ": "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(target.reason), std::string::npos) << r.err;
            // Nothing new beside the file (no temporary, no cut-off file), nor in /dev.
            EXPECT_EQ(namesBesideTheRun(dir.path()), names);
            EXPECT_EQ(namesIn("/dev"), devices);
            for (const char* kept : {"plain", "old"}) {
                if (!names.contains(kept)) continue;
                EXPECT_EQ(testing_support::readAll(dir.path() / kept), before) << kept;
            }
        }
    }
}

// A whole PNG ends with its IEND chunk; a whole dump parses.
bool wholeOutput(const std::string& bytes, bool png) {
    if (png) return bytes.starts_with("\x89PNG") && bytes.ends_with("IEND\xae\x42\x60\x82");
    return nlohmann::json::accept(bytes);
}

TEST(AppSlow, AnOutputReplacesAnOlderLongerFileWholeAndWritesThroughALink) {
    // Longer than any output, so that what is left of it would show.
    const std::string older(4 << 20, 'x');
    for (const auto& output : everyOutput()) {
        for (bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(output.what) + (throughLink ? " through a link" : ""));
            TempDir dir;
            const auto real = dir.path() / "real";
            testing_support::writeRaw(real, older);
            auto file = real;
            if (throughLink) {
                file = dir.path() / "link";
                std::filesystem::create_symlink(real, file);
            }
            RunResult r = runGame(output.args(file.string(), dir), dir);
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_TRUE(wholeOutput(testing_support::readAll(real), output.png));
            // The link stays a link, to the file now holding the output.
            EXPECT_EQ(std::filesystem::is_symlink(file), throughLink);
        }
    }
}

TEST(AppSlow, ADumpToStandardOutputGoesWhereverThatLeads) {
    TempDir dir;
    const auto devices = namesIn("/dev");
    // Into a file (the test's runs send their output to one).
    RunResult toFile = runGame("--frames 2 --dump /dev/stdout", dir);
    ASSERT_EQ(toFile.code, 0) << toFile.err;
    ASSERT_TRUE(nlohmann::json::accept(toFile.out));
    EXPECT_EQ(nlohmann::json::parse(toFile.out)["frame"], 2);
    // Into a pipe.
    const auto piped = dir.path() / "piped.json", status = dir.path() / "status";
    const std::string cmd = "{ timeout 60 " + std::string(BLOCKHOUSE_BINARY) +
                            " --headless --data-dir " + (dir.path() / "data").string() +
                            " --frames 3 --dump /dev/stdout; echo $? >" + status.string() +
                            "; } | cat >" + piped.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(readText(status), "0\n");
    const std::string text = readText(piped);
    ASSERT_TRUE(nlohmann::json::accept(text));
    EXPECT_EQ(nlohmann::json::parse(text)["frame"], 3);
    EXPECT_EQ(namesIn("/dev"), devices);  // no file of the run's own beside /dev/stdout
}

TEST(AppSlow, AScriptThatIsNoPlainFileOrTooLargeIsRefusedBeforeTheRun) {
    TempDir dir;
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = dir.path() / "folder";
    std::filesystem::create_directory(folder);
    // A script one byte over 16 MB, every line of it a good one (comments).
    const auto large = dir.path() / "large.txt";
    {
        const std::string comment = "#" + std::string(1022, '-') + "\n";  // 1 KB a line
        std::ofstream out(large, std::ios::binary);
        for (int i = 0; i < 16 * 1024; ++i) out << comment;
        out << "\n";
    }
    // Each run is bounded by runBinary's timeout: a run that waits on the pipe, or reads the
    // device for ever, fails instead of holding up the suite.
    for (const std::string& script :
         {std::string("/dev/zero"), fifo.string(), folder.string(), large.string()}) {
        SCOPED_TRACE(script);
        auto dump = dir.path() / "never.json";
        RunResult r = runGame("--frames 5 --script " + script + " --dump " + dump.string(), dir);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(oneLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(script), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("run with --help"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dump)) << "the run must not start";
    }
}

TEST(AppSlow, TheCharacterWarpedFarOutRunsOn) {
    // Far beyond the world, up to the bound a script may reach: cells, shadow and camera
    // worked out there with no overflow (the sanitizer build stops at any).
    for (const char* at : {"5000 -5000", "-1000000 1000000", "1000000 -1000000"}) {
        SCOPED_TRACE(at);
        TempDir dir;
        auto dump = dir.path() / "d.json";
        auto script = writeFile(dir, "s.txt", "2 warp " + std::string(at) + "\n");
        RunResult r = runGame(
            "--scene Staza1 --seed 2 --frames 8 --script " + script + " --dump " + dump.string(),
            dir);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
        EXPECT_EQ(readJson(dump)["frame"], 8);
    }
}

TEST(AppSlow, WithoutADisplayTheGameSaysWhyAndPointsAtHeadless) {
    TempDir dir;
    RunResult r = runBinary("--frames 1 --data-dir " + (dir.path() / "data").string(), dir,
                            "SDL_VIDEODRIVER=nonexistent");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(oneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("nonexistent"), std::string::npos) << r.err;  // SDL's reason
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

// A script on the real game, frame by frame, to look at the input it leaves behind.
class ScriptOnTheGame : public ::testing::Test {
  protected:
    // Plays the script for the given number of frames. Frames count from 0 on each call, whatever
    // the game has run before, so the numbers in the text are relative to the call.
    void run(const std::string& text, long frames) {
        auto parsed = app::parseScript(text);
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(std::holds_alternative<std::vector<app::ScriptCommand>>(parsed));
        app::ScriptRunner runner(game.engine(),
                                 std::get<std::vector<app::ScriptCommand>>(std::move(parsed)));
        // The hook lets the runner put its touches into each frame's input. It captures the local
        // runner by reference, so it must not outlive this call.
        game.engine().inputHook = [&](engine::InputFrame& f) { runner.feed(f); };
        for (long frame = 0; frame < frames; ++frame) {
            // The script's steps for a frame have to be carried out before the engine runs that
            // frame, or their input would arrive one frame late.
            runner.beforeFrame(frame);
            game.engine().frame();
        }
        // The runner is destroyed on return; a hook left in place would then call into a dead
        // object on the next frame.
        game.engine().inputHook = nullptr;
    }
    // By name, shown or hidden.
    engine::GameObject& object(const std::string& name) {
        // The first match wins. The reference points to an object of the current scene and should
        // not be kept across a scene change. A missing name throws, which fails the test.
        for (auto* o : game.scene().worldObjects())
            if (o->name == name) return *o;
        throw std::runtime_error("no object " + name);
    }
    testing_support::GameHarness game;
};

TEST_F(ScriptOnTheGame, UpLetsGoOfATouchWhoseElementWasHiddenMeanwhile) {
    game.load("Staza1");
    // The clock, with its done button, shows once the countdown is over.
    engine::GameObject& done = object("doneButton");
    // Runs frame by frame until the button shows, with a limit of 1000 so that a button that stays
    // hidden fails the next check and does not loop for ever.
    for (int i = 0; i < 1000 && !done.live(); ++i) game.frames(1);
    ASSERT_TRUE(done.live());
    // Pausing hides the clock panel, and the done button on it, under the held finger.
    run("1 down doneButton\n3 tap pauseButton\n6 up doneButton\n", 10);
    ASSERT_FALSE(done.live()) << "the pause must hide the clock";
    // No touch may be left over, neither the held finger nor the one that tapped the pause button.
    EXPECT_EQ(game.engine().input.touchCount(), 0);
    EXPECT_FALSE(done.getComponent<engine::Button>()->pressed);
}

TEST_F(ScriptOnTheGame, PadCommandsPlugInASimulatedPadThatPlacesWithTheTrigger) {
    game.load("Staza1");
    game.frames(300);  // past the countdown
    auto* d = game::display::of(game.scene());
    ASSERT_FALSE(game.engine().input.padConnected()) << "the headless backend has no pad";
    // The cursor one cell up from its start beside the character (an empty cell above the
    // ground), then the right trigger: a block where the cursor is.
    auto* pad = d->gameObject().getComponent<game::PadControls>();
    ASSERT_NE(pad, nullptr);
    run("0 pad a on\n1 pad a off\n3 pad-axis righty 1\n4 pad-axis righty 0\n", 40);
    EXPECT_TRUE(game.engine().input.padConnected());
    EXPECT_TRUE(game.engine().input.padInUse());
    engine::Vec2 cell = pad->cursorPoint();
    auto blocks = [&] {
        int n = 0;
        for (const auto& hit : game.scene().physics().overlapPointAll(cell))
            if (hit.object->parent() == d->blocksFolder.get()) ++n;
        return n;
    };
    ASSERT_EQ(blocks(), 0);
    run("0 pad-axis rt 1\n1 pad-axis rt 0\n", 6);
    EXPECT_EQ(blocks(), 1);
    // A run's simulated pad lets go of everything when the runner goes.
    game.frames(2);
    EXPECT_FALSE(game.engine().input.padConnected());
}

TEST(AppSlow, FallingIntoTheDeadlyZoneEndsTheGameAndWipesTheStore) {
    // A whole run from the scene's load, through a script as a player's input would come: the
    // character is taken below the bedrock, falls into the zone under the world and dies.
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data" / "settings.json")
        << R"({"globalSelected": 2, "houseCompleted": 3, "houseCompletedMax": 5, "stickColor": 3})";
    auto dump = dir.path() / "end.json";
    std::string script = "300 warp 0 -39\n301 joy 0 -1\n360 dump " + dump.string() + "\n";
    ASSERT_EQ(runGame("--scene Staza1 --seed 3 --frames 370 --script " +
                          writeFile(dir, "fall.txt", script),
                      dir)
                  .code,
              0);
    nlohmann::json d = readJson(dump);
    const auto& stick = d["player"]["stick"];
    EXPECT_EQ(stick["live"], false);
    EXPECT_EQ(stick["health"], 0.0);
    bool endShown = false, joystickShown = false;
    for (const auto& o : d["objects"]) {
        if (o["name"] == "gameEndUI") endShown = o["activeInHierarchy"];
        if (o["name"] == "joystick") joystickShown = o["activeInHierarchy"];
    }
    EXPECT_TRUE(endShown);
    EXPECT_FALSE(joystickShown);
    // Only the character choice is left, on disk as in the dump.
    nlohmann::json stored = readJson(dir.path() / "data" / "settings.json");
    EXPECT_EQ(stored, nlohmann::json({{"globalSelected", 2}}));
    EXPECT_EQ(d["settings"], nlohmann::json({{"globalSelected", 2}}));
}

// A run that quits mid-game keeps it, marked; the next run continues it where it stood.
TEST(AppSlow, AQuitKeepsTheGameAndTheNextRunContinuesIt) {
    TempDir dir;
    const auto data = dir.path() / "data";
    // Past the countdown (four seconds), then quit at once: no ten-second save came before.
    auto play = writeFile(dir, "play.txt", "5 tap play\n400 quit\n");
    auto first = dir.path() / "first.json";
    ASSERT_EQ(runGame("--seed 4 --script " + play + " --dump " + first.string(), dir).code, 0);
    ASSERT_TRUE(std::filesystem::exists(data / "world.json"));
    EXPECT_EQ(readJson(data / "settings.json").value("save1", ""), "1");
    const int left = readJson(first)["display"]["timerCount"];
    EXPECT_LT(left, 170);

    auto cont = writeFile(dir, "continue.txt", "5 tap loadGame\n9 quit\n");
    auto second = dir.path() / "second.json";
    ASSERT_EQ(runGame("--seed 5 --script " + cont + " --dump " + second.string(), dir).code, 0);
    const auto d = readJson(second);
    EXPECT_EQ(d["scene"], "Staza1");
    EXPECT_EQ(d["display"]["timerCount"], left);
    bool continued = false;
    for (const auto& o : d["objects"])
        if (o["name"] == "gameKeeper") continued = o["fields"]["gameKeeper"]["continued"];
    EXPECT_TRUE(continued);
}
