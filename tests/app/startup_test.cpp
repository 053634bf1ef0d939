// What a start of the binary loads: a headless run that plays no sound, decodes no picture,
// draws no text and asks no network never loads the libraries for them. The dynamic loader says
// what it opens (LD_DEBUG=files), whether listed as needed or opened later.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_harness.hpp"

namespace {

using testing_support::TempDir;

// The game's optional libraries, by the names their files start with.
const char* const kOptional[] = {"libSDL2_mixer", "libSDL2_image", "libSDL2_ttf", "libcurl"};

// Every file the loader reported opening in a headless run with these arguments.
std::string loadedBy(const std::string& args, const TempDir& dir) {
    const auto log = dir.path() / "loader";
    const std::string cmd =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_DEBUG=files"
        " LD_DEBUG_OUTPUT=" +
        log.string() + " timeout 60 " + BLOCKHOUSE_BINARY + " --headless --seed 7 --data-dir " +
        (dir.path() / "data").string() + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::string opened;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("loader.", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            if (line.find("file=") != std::string::npos) opened += line + "\n";
        std::filesystem::remove(entry.path());
    }
    return opened;
}

TEST(StartupSlow, AHeadlessRunLoadsNoneOfTheLibrariesItNeverUses) {
    TempDir dir;
    const std::string runs[] = {
        "--frames 1", "--scene Staza1 --frames 240 --dump " + (dir.path() / "dump.json").string()};
    for (const std::string& args : runs) {
        SCOPED_TRACE(args);
        const std::string opened = loadedBy(args, dir);
        ASSERT_NE(opened.find("libSDL2-2.0"), std::string::npos) << "the loader's report is read:\n"
                                                                 << opened;
        for (const char* lib : kOptional) EXPECT_EQ(opened.find(lib), std::string::npos) << lib;
    }
}

TEST(StartupSlow, AScreenshotOpensThePictureAndFontLibrariesWhenItIsTaken) {
    TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    const std::string opened = loadedBy("--frames 2 --screenshot " + shot, dir);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_NE(opened.find("libSDL2_image"), std::string::npos) << opened;
    EXPECT_NE(opened.find("libSDL2_ttf"), std::string::npos) << opened;
    EXPECT_EQ(opened.find("libSDL2_mixer"), std::string::npos) << "a headless run plays nothing";
    EXPECT_EQ(opened.find("libcurl"), std::string::npos) << "nor asks the network";
}

}  // namespace
