/*
 * Runs a table of texts through parseJsonDocument and checks that a value comes back for one whole
 * document within the depth limit, and a reason for each text that is refused.
 */
#include "engine/json_document.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Depth 2 gives [[1]]; 64 and 65 sit on either side of the limit.
std::string nested(std::size_t depth, const std::string& inside = "1") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

}  // namespace

// A document read from a file is one JSON value, all of the text, nested at most 64 deep.
TEST(JsonDocument, OnlyAWholeShallowDocumentIsRead) {
    struct Case {
        const char* name;
        std::string text;
        bool good;
    };
    // Texts with a NUL are built with an explicit length, 7 + 1 + 7 = 15 characters for the first.
    // Without it the string would stop at the NUL and look like a good document.
    const Case cases[] = {
        {"an_object", R"({"a": [1, {"b": "c"}]})", true},
        {"nested_64_deep", nested(64), true},
        {"nested_65_deep", nested(65), false},
        {"objects_65_deep",
         [] {
             std::string t;
             for (int i = 0; i < 65; ++i) t += "{\"k\":";
             return t + "1" + std::string(65, '}');
         }(),
         false},
        {"a_million_deep_and_never_closed", std::string(1000000, '['), false},
        {"brackets_inside_a_string_are_text", "[\"" + std::string(500, '[') + "\"]", true},
        {"garbage_after_a_nul", std::string("{\"a\":1}\0garbage", 15), false},
        {"a_nul_alone_at_the_end", std::string("{\"a\":1}\0", 8), false},
        {"garbage_after_the_document", "{\"a\":1} x", false},
        {"two_documents", "{} {}", false},
        {"blank_around_it", " \n{\"a\":1}\n ", true},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto doc = engine::parseJsonDocument(c.text, why);
        EXPECT_EQ(doc.has_value(), c.good);
        // The reason must be empty on success and filled in on failure.
        EXPECT_EQ(why.empty(), c.good) << why;
    }
}
