// The binary as scripts and CI use it: command line, scripts, dumps, screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/script.hpp"
#include "support/game_harness.hpp"

namespace {

using testing_support::TempDir;

struct RunResult {
    int code;
    std::string err;
};

RunResult runGame(const std::string& args, const TempDir& dir) {
    std::string errFile = (dir.path() / "stderr.txt").string();
    std::string cmd = std::string(BLOCKHOUSE_BINARY) + " --headless --data-dir " +
                      (dir.path() / "data").string() + " " + args + " 2>" + errFile;
    int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

std::string writeFile(const TempDir& dir, const std::string& name, const std::string& text) {
    auto p = dir.path() / name;
    std::ofstream(p) << text;
    return p.string();
}

}  // namespace

TEST(App, DumpHoldsTheStateSections) {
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

TEST(App, AnAdOverTheNextSceneIsInTheDumpUntilItsXIsTapped) {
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

TEST(App, TheSameSeedGivesTheSameDump) {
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

TEST(App, GameSceneDumpHasTerrainAndBlueprint) {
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

TEST(App, MalformedScriptLinesStopTheRunBeforeItStarts) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"0 tap play\nten tap play\n", 2},
        {"# comment\n\n5 fly away\n", 3},
        {"5 touch 1\n", 1},
        {"5 touch a b\n", 1},
        {"9 quit\n3 quit\n", 2},
        {"1 ads-loaded maybe\n", 1},
        {"1 key f12\n", 1},
        {"1 type\n", 1},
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

TEST(App, ScriptDrivesTheRealUi) {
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

TEST(App, AtlasOptionWritesThePng) {
    TempDir dir;
    auto atlas = dir.path() / "atlas.png";
    ASSERT_EQ(runGame("--atlas " + atlas.string(), dir).code, 0);
    SDL_Surface* s = IMG_Load(atlas.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->w, 256);
    SDL_FreeSurface(s);
}

TEST(App, BadOptionsAreRefused) {
    TempDir dir;
    EXPECT_NE(runGame("--platform windows --frames 1", dir).code, 0);
    EXPECT_NE(runGame("--scene Nowhere --frames 1", dir).code, 0);
    EXPECT_NE(runGame("--script /nonexistent/file --frames 1", dir).code, 0);
}

TEST(App, CorruptSettingsFileIsMovedAsideAndTheGameStarts) {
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
    auto parsed =
        app::parseScript("# start\n0 tap play   # go\n3 joy 0.5 -1\n3 type hello # world\n");
    auto* cmds = std::get_if<std::vector<app::ScriptCommand>>(&parsed);
    ASSERT_NE(cmds, nullptr);
    ASSERT_EQ(cmds->size(), 3u);
    EXPECT_EQ((*cmds)[0].name, "tap");
    EXPECT_EQ((*cmds)[0].args, std::vector<std::string>{"play"});
    EXPECT_EQ((*cmds)[1].frame, 3);
    EXPECT_EQ((*cmds)[2].rest, "hello # world");  // typed text keeps its '#'
}
