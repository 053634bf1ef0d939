// The dump is written whatever text the scene holds.
#include "app/state_dump.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/game_harness.hpp"

TEST(StateDump, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    testing_support::GameHarness h;
    h.load("Staza1");
    h.frames(2);
    // Names and texts that came from outside: a truncated sequence, a stray byte, an overlong.
    h.scene().create("bad\xC3");
    h.scene().create("worse\xFF\xFE");
    h.scene().create("sly\xC0\xAF");
    std::string text;
    ASSERT_NO_THROW(text = app::dumpText(h.engine()));
    nlohmann::json d;
    ASSERT_NO_THROW(d = nlohmann::json::parse(text)) << "the written dump reads back";
    int replaced = 0;
    for (auto& o : d["objects"]) {
        std::string name = o["name"];
        if (name.rfind("bad", 0) == 0 || name.rfind("worse", 0) == 0 || name.rfind("sly", 0) == 0) {
            EXPECT_NE(name.find("\xEF\xBF\xBD"), std::string::npos) << name;
            ++replaced;
        }
    }
    EXPECT_EQ(replaced, 3);
}
