// Random numbers, rounding, allowed addresses and the text keyboard.
#include "engine/services.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_harness.hpp"
#include "engine/text_keyboard.hpp"
#include "support/rounding.hpp"

namespace enginetest {
namespace {

using engine::KeyboardStatus;
using engine::Random;
using engine::TextKeyboard;

// Half-open bounds: b is the first value that must not come up. The test below needs a < b,
// because it expects b - a distinct values and reads the first and last of them.
struct IntRange {
    int a;
    int b;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// type. Without it a failing parameter is shown as raw bytes.
void PrintTo(const IntRange& c, std::ostream* os) {
    *os << c.a << ".." << c.b;
}

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, ExcludesTheUpperEndAndHitsEveryOtherValue) {
    auto [a, b] = GetParam();
    Random r;
    // The fixed seed makes a run repeatable, so a value that is not hit fails on each run and not
    // by chance.
    r.seed(7);
    std::set<int> seen;
    // The widest range used is 1..72 with 71 values. Evenly spread, 20000 draws hit each of them
    // about 280 times, so a missing value means a wrong range and not bad luck.
    for (int i = 0; i < 20000; ++i) {
        int v = r.range(a, b);
        ASSERT_GE(v, a);
        ASSERT_LT(v, b);
        seen.insert(v);
    }
    // The loop has shown that nothing lies outside [a, b), so a full count leaves no gap: -5..5
    // must give ten values, -5 to 4. The two end checks name the missing end when the count is
    // wrong.
    EXPECT_EQ(static_cast<int>(seen.size()), b - a);
    EXPECT_EQ(*seen.begin(), a);
    EXPECT_EQ(*seen.rbegin(), b - 1);
}

// Two ranges hold a single value (-30..-29 and 10..11), where the result has to be a. The range
// -5..5 crosses zero, where rounding towards zero would favour one value.
INSTANTIATE_TEST_SUITE_P(Random, RandomIntRange,
                         ::testing::Values(IntRange{0, 2}, IntRange{0, 3}, IntRange{1, 72},
                                           IntRange{-5, 5}, IntRange{-30, -29}, IntRange{10, 11}));

TEST(Random, IntRangeWithNothingBetweenGivesTheLowerEnd) {
    Random r;
    // The generator is unseeded and the calls repeat, since the answer may not depend on its
    // state. For the reversed bounds 9 and 3 the first argument comes back, not the smaller one.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(r.range(4, 4), 4);
        EXPECT_EQ(r.range(9, 3), 9);
    }
}

// Here both ends may come up, unlike in the integer ranges.
struct FloatRange {
    float a;
    float b;
};

void PrintTo(const FloatRange& c, std::ostream* os) {
    *os << c.a << ".." << c.b;
}

class RandomFloatRange : public ::testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatRange, StaysWithinBothEnds) {
    auto [a, b] = GetParam();
    Random r;
    r.seed(11);
    // Each starts at the opposite end, so the first draw within range replaces both, and after the
    // loop they hold the smallest and the largest draw.
    float lo = b, hi = a;
    for (int i = 0; i < 100000; ++i) {
        float v = r.range(a, b);
        ASSERT_GE(v, a);
        ASSERT_LE(v, b);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Spread over the whole range, not stuck in a corner.
    EXPECT_LT(lo, a + (b - a) * 0.01f);
    // For -30..30 the margin is 60 * 0.01 = 0.6, so some draw must lie above 29.4 and, by the
    // check before, some draw below -29.4. An even spread puts about 1000 of the 100000 draws in
    // each margin.
    EXPECT_GT(hi, b - (b - a) * 0.01f);
}

// The pair 0.1f and 0.100001f is little more than a hundred float steps wide, so a rounding error
// at either end would show as a draw outside. The pair of a million does the same for large
// magnitudes.
INSTANTIATE_TEST_SUITE_P(Random, RandomFloatRange,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-30, 30}, FloatRange{5, 8},
                                           FloatRange{0.1f, 0.100001f}, FloatRange{-1e6f, 1e6f}));

TEST(Random, FloatRangeOfOnePointIsThatPoint) {
    Random r;
    // Exact equality is meant: scaling into a range of zero width must not add a rounding error.
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    float v = r.value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a, b, c;
    a.seed(2024);
    b.seed(2024);
    c.seed(2025);
    std::vector<float> sa, sb, sc;
    for (int i = 0; i < 50; ++i) {
        // An integer and a float draw go into each element, so comparing the lists covers both
        // overloads taking turns on one generator.
        sa.push_back(static_cast<float>(a.range(0, 1000)) + a.range(-1.0f, 1.0f));
        sb.push_back(static_cast<float>(b.range(0, 1000)) + b.range(-1.0f, 1.0f));
        sc.push_back(static_cast<float>(c.range(0, 1000)) + c.range(-1.0f, 1.0f));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // By now the generator has made 100 draws. Seeding it again has to reset its whole state, so
    // that the next pair equals the very first one.
    a.seed(2024);
    EXPECT_EQ(static_cast<float>(a.range(0, 1000)) + a.range(-1.0f, 1.0f), sa.front());
}

// Two generators nobody seeded must not share a default seed. With 20 draws from 2^30 values each,
// equal lists by chance are out of the question.
TEST(Random, UnseededGeneratorsDiffer) {
    Random a, b;
    std::vector<int> sa, sb;
    for (int i = 0; i < 20; ++i) {
        sa.push_back(a.range(0, 1 << 30));
        sb.push_back(b.range(0, 1 << 30));
    }
    EXPECT_NE(sa, sb);
}

struct RoundCase {
    float in;
    float out;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.in;
}

class RoundHalfEven : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // Rounding -0.5 may give -0.0, which compares equal to the 0 in the table.
    EXPECT_EQ(engine::roundHalfEven(GetParam().in), GetParam().out);
    // The helper the tests use is held to the same table, so expectations computed with it agree
    // with the engine on ties.
    EXPECT_EQ(testing_support::roundToInt(GetParam().in), static_cast<int>(GetParam().out));
}

INSTANTIATE_TEST_SUITE_P(Rounding, RoundHalfEven,
                         ::testing::Values(RoundCase{0.5f, 0}, RoundCase{1.5f, 2},
                                           RoundCase{2.5f, 2}, RoundCase{3.5f, 4},
                                           RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2},
                                           RoundCase{-2.5f, -2}, RoundCase{0.49f, 0},
                                           RoundCase{0.51f, 1}, RoundCase{-0.51f, -1},
                                           RoundCase{7, 7}));

struct UrlCase {
    const char* url;
    bool allowed;
};

// The quotes make an empty address or a leading space visible in the test output.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << '"' << c.url << '"';
}

class AllowedUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(AllowedUrl, OnlyWebAndStoreSchemes) {
    EXPECT_EQ(engine::Platform::allowedUrl(GetParam().url), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Platform, AllowedUrl,
    ::testing::Values(
        UrlCase{"http://example.com", true}, UrlCase{"https://example.com/a?b=c", true},
        UrlCase{"market://details?id=com.example.game", true},
        UrlCase{"itms-apps://itunes.apple.com/app/id1", true}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"/relative/path", false},
        UrlCase{"relative.html", false}, UrlCase{"", false}, UrlCase{"https://", false},
        UrlCase{" https://example.com", false}, UrlCase{"ftp://example.com", false},
        UrlCase{"data:text/html,hi", false}, UrlCase{"httpx://example.com", false},
        // Schemes are case-insensitive.
        UrlCase{"HTTPS://example.com", true}, UrlCase{"Market://details?id=a", true},
        UrlCase{"ITMS-APPS://apps.apple.com/app/id1", true},
        UrlCase{"https://example.com:8080/a#b", true}, UrlCase{"http://[::1]:80/", true},
        // Hostile links: a second line, spaces, quotes, controls, bad hosts.
        UrlCase{"https://x\nfile:///etc/passwd", false},
        UrlCase{"https://x\rLocation: file:///", false}, UrlCase{"https://example.com/a b", false},
        UrlCase{"https://example.com/\"onclick=\"x", false},
        UrlCase{"https://example.com/'x", true},  // allowed in a path
        UrlCase{"https://example.com/<script>", false}, UrlCase{"https://example.com/\t", false},
        UrlCase{"https://example.com/\x7f", false}, UrlCase{"https://exa\xC3\xA9mple.com", false},
        UrlCase{"https://example.com\\..\\file", false}, UrlCase{"https:example.com", false},
        UrlCase{"https:///etc/passwd", false}, UrlCase{"https://-bad.com", false},
        UrlCase{"https://host:99999999", false}, UrlCase{"https://host:", false},
        UrlCase{"market://", false}, UrlCase{"itms-appss://apps.apple.com", false},
        UrlCase{"jav ascript://x", false}, UrlCase{"1http://x.com", false}));

TEST(AllowedUrlLength, LongLinksAreRefused) {
    std::string base = "https://example.com/";
    // The base has 20 characters, so a link of 2020 passes and one of 2068 is refused. The limit
    // lies somewhere between; its exact value is not fixed here.
    EXPECT_TRUE(engine::Platform::allowedUrl(base + std::string(2000, 'a')));
    EXPECT_FALSE(engine::Platform::allowedUrl(base + std::string(2048, 'a')));
    EXPECT_FALSE(engine::Platform::allowedUrl(base + std::string(100 * 1024, 'a')));
}

TEST(OpenUrl, TheEngineChecksTheSchemeBeforeTheBackend) {
    EngineHarness h;
    EXPECT_TRUE(h.engine.openUrl("https://example.com"));
    EXPECT_FALSE(h.engine.openUrl("file:///tmp/x"));
    // The list must hold the first address alone: a refused one may not reach the backend at all,
    // whatever openUrl returns.
    EXPECT_EQ(h.backend.openedUrls, (std::vector<std::string>{"https://example.com"}));
}

TEST(TextKeyboard, TypingRespectsTheLimitInCharacters) {
    TextKeyboard k;
    k.open("ab", 5);
    EXPECT_TRUE(k.active());
    EXPECT_EQ(k.status(), KeyboardStatus::Visible);
    k.type("c\xC4\x8D");  // "c" and a two-byte letter
    EXPECT_EQ(k.text(), "abc\xC4\x8D");
    k.type("defg");
    // The text so far is four characters in five bytes. A limit counted in bytes would have no
    // room left; counted in characters there is room for "d", and "efg" is dropped. The literal is
    // split because a hex escape would swallow the "d" as another digit.
    EXPECT_EQ(k.text(),
              "abc\xC4\x8D"
              "d");
    // The first step removes "d", the second both bytes of the last letter. Removing one byte
    // would leave half a letter behind.
    k.backspace();
    k.backspace();
    EXPECT_EQ(k.text(), "abc") << "a multi-byte letter goes in one step";
    // Three of five places are taken, so it is not the limit that keeps these out.
    k.type("\n\t");
    EXPECT_EQ(k.text(), "abc") << "control characters are not text";
}

// The name becomes part of the test's name, so it may hold letters, digits and underscores only.
struct TypedCase {
    const char* name;
    std::string typed;
    std::string expected;  // with a limit of 20 characters
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileTyping : public ::testing::TestWithParam<TypedCase> {};

TEST_P(HostileTyping, KeepsValidTextOfAtMostTheLimitInCharacters) {
    TextKeyboard k;
    k.open("", 20);
    k.type(GetParam().typed);
    EXPECT_EQ(k.text(), GetParam().expected);
}

// Three bytes long, but one character towards the limit.
const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD, what an invalid sequence becomes

// Each byte of an invalid sequence gets its own replacement: the overlong slash gives two, the
// surrogate three, the value past the last code point four. In the four-byte case one letter and
// 24 times "x" go in, and the letter with 19 of them stays: 20 characters in 23 bytes.
INSTANTIATE_TEST_SUITE_P(
    TextKeyboard, HostileTyping,
    ::testing::Values(TypedCase{"continuation_bytes_count", std::string(120000, '\x80'),
                                [] {
                                    std::string s;
                                    // Out of 120000 stray bytes 20 replacements remain, 60 bytes
                                    // in all, so the limit applies to the cleaned text and not to
                                    // the bytes that came in.
                                    for (int i = 0; i < 20; ++i) s += "\xEF\xBF\xBD";
                                    return s;
                                }()},
                      TypedCase{"delete_and_c1_controls",
                                "a\x7F"
                                "b\xC2\x85"
                                "c\x1B"
                                "d",
                                "abcd"},
                      TypedCase{"four_byte_letters_count_once",
                                std::string(25, 'x').replace(0, 1, "\xF0\x9F\x8F\xA0"),
                                "\xF0\x9F\x8F\xA0" + std::string(19, 'x')},
                      TypedCase{"overlong_slash",
                                "a\xC0\xAF"
                                "b",
                                "a" + kBad + kBad + "b"},
                      TypedCase{"surrogate", "\xED\xA0\x80", kBad + kBad + kBad},
                      TypedCase{"past_the_last_code_point", "\xF4\x90\x80\x80",
                                kBad + kBad + kBad + kBad},
                      TypedCase{"cut_short_at_the_end", "ab\xE2\x82", "ab" + kBad + kBad},
                      TypedCase{"lone_lead_byte_then_text",
                                "\xC3"
                                "z",
                                kBad + "z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextKeyboard, StartingTextIsCleanedToo) {
    TextKeyboard k;
    k.open("ok\xFF", 20);
    EXPECT_EQ(k.text(), "ok" + kBad);
}

TEST(TextKeyboard, WithoutALimitTakesEverything) {
    TextKeyboard k;
    // A limit of 0 means no limit, not a field without room.
    k.open("", 0);
    k.type(std::string(300, 'x'));
    EXPECT_EQ(k.text().size(), 300u);
}

TEST(TextKeyboard, BackspaceOnEmptyTextIsHarmless) {
    TextKeyboard k;
    k.open("", 3);
    k.backspace();
    EXPECT_EQ(k.text(), "");
}

// The way to end is a pointer to a member function, so one test body runs for all three of them.
struct EndCase {
    const char* name;
    void (TextKeyboard::*end)();
    KeyboardStatus status;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(KeyboardEnd, EndsWithItsStatusAndIgnoresLaterInput) {
    TextKeyboard k;
    k.open("name", 10);
    (k.*GetParam().end)();
    EXPECT_EQ(k.status(), GetParam().status);
    EXPECT_FALSE(k.active());
    // Four of ten places are taken, so "zz" would fit; it is refused because the keyboard has
    // ended. The later submit would turn Canceled or LostFocus into Done if the first ending did
    // not hold.
    k.type("zz");
    k.backspace();
    k.submit();
    EXPECT_EQ(k.text(), "name");
    EXPECT_EQ(k.status(), GetParam().status) << "the first ending sticks";
}

INSTANTIATE_TEST_SUITE_P(
    TextKeyboard, KeyboardEnd,
    ::testing::Values(EndCase{"submit", &TextKeyboard::submit, KeyboardStatus::Done},
                      EndCase{"cancel", &TextKeyboard::cancel, KeyboardStatus::Canceled},
                      EndCase{"lose_focus", &TextKeyboard::loseFocus, KeyboardStatus::LostFocus}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextKeyboard, FedByTheFrameKeysAndTextInput) {
    EngineHarness h;
    h.load([](engine::Scene&) {});
    h.engine.keyboard.open("", 4);
    std::string typed = "hello";
    bool enter = false;
    // The hook captures typed and enter by reference, so changing them between frames changes what
    // the next frame delivers.
    h.backend.onPoll = [&](engine::InputFrame& f) {
        f.text = typed;
        f.keysPressed[static_cast<int>(engine::Key::Enter)] = enter;
    };
    h.frames(1);
    // The five letters arrive in a single frame, and the limit of four cuts within that batch.
    EXPECT_EQ(h.engine.keyboard.text(), "hell");
    EXPECT_EQ(h.backend.textInput, (std::vector<bool>{true}));
    // Cleared so that the second frame brings Enter alone. That frame ends the keyboard and must
    // also tell the backend to stop text input, which adds the false to the list.
    typed.clear();
    enter = true;
    h.frames(1);
    EXPECT_EQ(h.engine.keyboard.status(), KeyboardStatus::Done);
    EXPECT_FALSE(h.engine.keyboard.active());
    EXPECT_EQ(h.backend.textInput, (std::vector<bool>{true, false}));

    // The keyboard can be opened again after it has ended, and its status starts afresh.
    h.engine.keyboard.open("x", 4);
    enter = false;
    h.backend.onPoll = [&](engine::InputFrame& f) {
        f.keysPressed[static_cast<int>(engine::Key::Escape)] = true;
    };
    h.frames(1);
    EXPECT_EQ(h.engine.keyboard.status(), KeyboardStatus::Canceled);
    EXPECT_EQ(h.engine.keyboard.text(), "x");
}

TEST(TextKeyboard, ItsFieldShowsTheTextOverTheSceneWhileOpenAndScalesWithTheWindow) {
    EngineHarness h;
    h.load([](engine::Scene&) {});
    // Gives a pointer into a static list, which outlives the call but is replaced by the next one.
    // That is why t is fetched again after each change and the font size is copied out first. It
    // matches the start of the text because a caret follows it.
    auto fieldText = [&]() -> const engine::DrawCmd* {
        static engine::DrawList list;
        list = h.engine.buildDrawList();
        for (const auto& c : list.cmds)
            if (c.kind == engine::DrawKind::Text && c.text.rfind("sign", 0) == 0) return &c;
        return nullptr;
    };
    h.frames(1);
    EXPECT_EQ(fieldText(), nullptr);
    h.engine.keyboard.open("sign", 10);
    h.frames(1);
    const engine::DrawCmd* t = fieldText();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->text == "sign|" || t->text == "sign ") << "a blinking caret: " << t->text;
    float smallFont = t->fontPx;
    // Both sides double, so the shape of the window stays the same and the scale is exactly 2.
    h.backend.windowWidth *= 2;
    h.backend.windowHeight *= 2;
    h.frames(1);
    t = fieldText();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->fontPx, smallFont * 2) << "sized on the reference canvas, not in pixels";
    h.engine.keyboard.submit();
    h.frames(1);
    EXPECT_EQ(fieldText(), nullptr);
}

TEST(TextKeyboard, ItsFieldShowsThePromptOnlyWhileNothingIsTyped) {
    EngineHarness h;
    h.load([](engine::Scene&) {});
    // Compares the whole text, so a prompt drawn with anything added to it would not be found.
    auto shows = [&](const std::string& text) {
        for (const auto& c : h.engine.buildDrawList().cmds)
            if (c.kind == engine::DrawKind::Text && c.text == text) return true;
        return false;
    };
    h.engine.keyboard.open("", 10, "Write here");
    h.frames(1);
    EXPECT_TRUE(shows("Write here"));
    h.backend.onPoll = [](engine::InputFrame& f) { f.text = "a"; };
    h.frames(1);
    // Without this the hook would type another "a" in each later frame.
    h.backend.onPoll = nullptr;
    EXPECT_EQ(h.engine.keyboard.text(), "a");
    EXPECT_FALSE(shows("Write here"));
    // Without a prompt nothing stands in for the text.
    h.engine.keyboard.submit();
    h.frames(1);
    // Opened without a prompt, so the one from the earlier opening must not carry over.
    h.engine.keyboard.open("", 10);
    h.frames(1);
    EXPECT_FALSE(shows("Write here"));
}

}  // namespace
}  // namespace enginetest
