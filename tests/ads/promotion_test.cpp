// The menu's promotion panel against a real HTTP server on 127.0.0.1: what it shows, what a tap
// opens, and what a slow, wrong or hostile server leaves behind (a hidden panel, a menu that keeps
// running, no request left over).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ads/load_picture.hpp"
#include "platform/curl/http_client.hpp"
#include "platform/local_http_server.hpp"
#include "support/game_harness.hpp"
#include "support/picture_bytes.hpp"

namespace {

using game::loadPicture;
using game::readPromotion;
using testing_http::LocalHttpServer;
using testing_http::Reply;
using testing_support::GameHarness;
using namespace std::chrono_literals;

// The four values go into blocks told apart by the digit in their markers: none for the first
// link, 2 for the first picture, 3 for the second link, 4 for the second picture. With "a", "b",
// "c", "d" the text begins "POCETAK!!!aKRAJ!!!", then a line break and "POCETAK2!!!bKRAJ2!!!".
std::string promotionText(const std::string& link1, const std::string& pic1,
                          const std::string& link2, const std::string& pic2) {
    return "POCETAK!!!" + link1 + "KRAJ!!!\nPOCETAK2!!!" + pic1 + "KRAJ2!!!\nPOCETAK3!!!" + link2 +
           "KRAJ3!!!\nPOCETAK4!!!" + pic2 + "KRAJ4!!!\n";
}

// ---- Reading the text ------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    bool readable;
    game::Promotion expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadingAPromotion : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingAPromotion, TakesEachFieldExactlyOrNothing) {
    const ReadCase& c = GetParam();
    auto p = readPromotion(c.text);
    ASSERT_EQ(p.has_value(), c.readable);
    // An unreadable text gives an empty optional, which must not be dereferenced below; for those
    // cases the check above is the whole test.
    if (!p) return;
    EXPECT_EQ(p->urlPic1, c.expected.urlPic1);
    EXPECT_EQ(p->imgPic1, c.expected.imgPic1);
    EXPECT_EQ(p->urlPic2, c.expected.urlPic2);
    EXPECT_EQ(p->imgPic2, c.expected.imgPic2);
}

// A text is readable when all four blocks are there, each start comes before its end and no block
// lies inside another; order and surrounding text do not matter. An empty value still counts as a
// value, and white space within a block is kept. When a block is doubled, the first wins, so the
// trailing "zz" is ignored. The last case passes its length, 15, because the bytes contain zeros,
// at which a plain C string would end.
INSTANTIATE_TEST_SUITE_P(
    Promotion, ReadingAPromotion,
    ::testing::Values(
        ReadCase{"in_order", "POCETAK!!!a1KRAJ!!!POCETAK2!!!b2KRAJ2!!!POCETAK3!!!c3KRAJ3!!!POCETAK4!!!d4KRAJ4!!!",
                 true, {"a1", "b2", "c3", "d4"}},
        ReadCase{"any_order_with_text_around",
                 "intro POCETAK4!!!d4KRAJ4!!! between POCETAK2!!!b2KRAJ2!!!\n--\n"
                 "POCETAK3!!!c3KRAJ3!!! more POCETAK!!!a1KRAJ!!! the end",
                 true, {"a1", "b2", "c3", "d4"}},
        ReadCase{"spaces_and_line_breaks_kept",
                 "POCETAK!!! a1\nKRAJ!!!POCETAK2!!!\tb2 KRAJ2!!!POCETAK3!!!\r\nc3KRAJ3!!!"
                 "POCETAK4!!!d4  KRAJ4!!!",
                 true, {" a1\n", "\tb2 ", "\r\nc3", "d4  "}},
        ReadCase{"empty_values", "POCETAK!!!KRAJ!!!POCETAK2!!!KRAJ2!!!POCETAK3!!!KRAJ3!!!POCETAK4!!!KRAJ4!!!",
                 true, {"", "", "", ""}},
        ReadCase{"doubled_block_takes_the_first",
                 promotionText("a1", "b2", "c3", "d4") + "POCETAK!!!zzKRAJ!!!", true,
                 {"a1", "b2", "c3", "d4"}},
        ReadCase{"one_marker_missing", "POCETAK!!!a1KRAJ!!!POCETAK2!!!b2KRAJ2!!!POCETAK3!!!c3KRAJ3!!!d4KRAJ4!!!",
                 false, {}},
        ReadCase{"one_block_missing", "POCETAK!!!a1KRAJ!!!POCETAK2!!!b2KRAJ2!!!POCETAK3!!!c3KRAJ3!!!",
                 false, {}},
        ReadCase{"end_before_start",
                 "KRAJ!!!a1POCETAK!!!POCETAK2!!!b2KRAJ2!!!POCETAK3!!!c3KRAJ3!!!POCETAK4!!!d4KRAJ4!!!", false, {}},
        ReadCase{"nested_blocks",
                 "POCETAK!!!a1POCETAK2!!!b2KRAJ2!!!KRAJ!!!POCETAK3!!!c3KRAJ3!!!POCETAK4!!!d4KRAJ4!!!", false, {}},
        ReadCase{"empty_text", "", false, {}},
        ReadCase{"not_text", std::string("\x89\0\xff\x01POCETAK\0!!!", 15), false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromotionAddress, OnlyPlainWebAddressesAreFetched) {
    EXPECT_TRUE(game::promotionPictureAddress("http://127.0.0.1:8080/p.png"));
    EXPECT_TRUE(game::promotionPictureAddress("HTTPS://promo.example/p.png"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://h/p.png",
                            "http://h/p\n.png", "http://h/p\x01.png", " http://h/p.png", "",
                            "market://details?id=x", "data:image/png;base64,AAAA"})
        EXPECT_FALSE(game::promotionPictureAddress(bad)) << bad;
}

// ---- The panel in the menu --------------------------------------------------------------------

constexpr const char* kOwnAndroidStorePage = "market://details?id=net.blockhouse.game";

// Runs the menu scene with a real HTTP client and a given promotion address, and keeps the panel's
// loader at hand. Tests either wait for an outcome with settle or let time pass with runFor, then
// compare the panel's state with expectHidden or expectShown.
struct Menu {
    explicit Menu(const std::string& promoUrl, const std::string& platform = "desktop")
        : h(1, platform) {
        // The client and the address have to be in place before the scene loads, because the panel
        // starts its fetch from there. With the harness's default, each request would fail at
        // once.
        h.http(std::make_shared<platform::CurlHttpClient>());
        h.promoUrl(promoUrl);
        h.load("Menu");
        // Belongs to the menu scene, so it must not be used once another scene has been loaded.
        loader = h.component<loadPicture>("promoPicture");
    }
    // Runs frames until the panel has shown or given up, for at most a few seconds.
    bool settle(std::chrono::milliseconds limit = 5s) {
        // The limit is in real time, not frames, because the server and the transfer do not follow
        // the game clock. A steady clock is not moved by changes to the system time.
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            h.frames(1);
            // The two ways a fetch can end: a picture is up, or a reason for giving up has been
            // written. A false return means that neither came within the limit, so callers assert
            // on the result before looking at the panel.
            if (loader->loadedImg || !loader->failure.empty()) return true;
            // Leaves the processor to the server and the transfer between frames; without it the
            // loop would spin through frames while nothing had arrived.
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Runs frames for a while of real time, so that a slow server has time to be slow.
    void runFor(std::chrono::milliseconds span) {
        auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            h.frames(1);
            std::this_thread::sleep_for(1ms);
        }
    }
    // A component that cannot be found counts as off. A misspelt name therefore makes expectShown
    // fail but would slip through expectHidden, so the two need to keep using the same names.
    bool textOn(const std::string& name) {
        auto* t = h.component<engine::Text>(name);
        return t && t->enabled;
    }
    bool imageOn(const std::string& name) {
        auto* i = h.component<engine::Image>(name);
        return i && i->enabled;
    }
    // Unlike the two checks above, this looks at the object and its parents, so an object under a
    // switched-off parent counts as inactive whatever its own flag says.
    bool active(const std::string& name) {
        auto* o = h.find(name);
        return o && o->activeInHierarchy();
    }
    // Nothing of the panel shows, and a tap on it opens nothing.
    void expectHidden() {
        EXPECT_FALSE(loader->loadedImg);
        EXPECT_FALSE(active("promoBg"));
        EXPECT_FALSE(active("promoFrame"));
        EXPECT_FALSE(active("promoAdLabel"));
        EXPECT_FALSE(imageOn("promoPicture"));
        EXPECT_FALSE(imageOn("promoImage"));
        EXPECT_FALSE(textOn("promoText"));
        EXPECT_FALSE(textOn("promoText2"));
        // Handle 0 means that no picture is bound to the image, which is more than its being
        // switched off.
        EXPECT_EQ(h.component<engine::Image>("promoImage")->picture, 0u);
        // The result of the tap is ignored, since a hidden picture need not be hit. The handler is
        // then called directly, so it has to refuse by itself and cannot rely on being out of
        // reach.
        h.tap("promoPicture");
        loader->onPictureUrlClick();
        EXPECT_TRUE(h.backend().openedUrls.empty());
    }
    // The size tells which picture is up: the server hands out one of 4x2 and one of 3x3, so a
    // mix-up between the two promotions shows here.
    void expectShown(int width, int height) {
        EXPECT_TRUE(loader->loadedImg);
        EXPECT_TRUE(active("promoBg"));
        EXPECT_TRUE(active("promoFrame"));
        EXPECT_TRUE(active("promoAdLabel"));
        EXPECT_TRUE(imageOn("promoPicture"));
        EXPECT_TRUE(imageOn("promoImage"));
        EXPECT_TRUE(textOn("promoText"));
        EXPECT_TRUE(textOn("promoText2"));
        const engine::Picture* pic =
            h.engine().pictures().find(h.component<engine::Image>("promoImage")->picture);
        // Stops this helper before the null pointer is read. It leaves only the helper, so the
        // calling test goes on with its next line.
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->width, width);
        EXPECT_EQ(pic->height, height);
    }

    GameHarness h;
    loadPicture* loader = nullptr;
};

// The text is built by a function because it contains the server's own address, which is known
// only once the server of that test is running.
struct ShownCase {
    const char* name;
    const char* platform;
    // The promotion text, given the server's base address.
    std::function<std::string(const std::string& base)> text;
    int width, height;       // of the picture that must show
    const char* openedPath;  // what a tap on it opens
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class PromotionShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(PromotionShown, ShowsTheRightPictureAndATapOpensItsLink) {
    const ShownCase& c = GetParam();
    LocalHttpServer server;
    ASSERT_TRUE(server.listening());
    const std::string base = server.url("");
    server.on("/promo.txt", Reply::text(200, c.text(base)));
    // These two differ in size so that expectShown can tell them apart. The moved address leads to
    // the first one, so a 4x2 picture from it shows that the redirect was followed.
    server.on("/one.png", Reply::text(200, testing_support::pngBytes(4, 2, 0xFFCC3311u)));
    server.on("/two.png", Reply::text(200, testing_support::pngBytes(3, 3, 0xFF1133CCu)));
    server.on("/moved.png", Reply::redirect(base + "/one.png"));
    Menu m(server.url("/promo.txt"), c.platform);
    ASSERT_TRUE(m.settle());
    EXPECT_EQ(m.loader->failure, "");
    m.expectShown(c.width, c.height);
    EXPECT_TRUE(m.loader->loadedText);
    // Nothing may open by itself; the single address found after the tap is then known to come
    // from it.
    EXPECT_TRUE(m.h.backend().openedUrls.empty());
    ASSERT_TRUE(m.h.tap("promoPicture"));
    ASSERT_EQ(m.h.backend().openedUrls.size(), 1u);
    // The expected value is a path on this server or a complete store link. "/store1" gets the
    // base address put before it, while a value starting with "market" is compared as it stands;
    // rfind with position 0 is a test for that beginning.
    EXPECT_EQ(m.h.backend().openedUrls[0], std::string(c.openedPath).rfind("market", 0) == 0
                                               ? std::string(c.openedPath)
                                               : base + c.openedPath);
    // The picture not chosen is never fetched.
    for (const auto& p : server.paths()) EXPECT_NE(p, "/unused.png");
}

// The first promotion is used unless its link is this game's own store page for the running
// platform. On android that link moves the choice to the second one, 3x3 and "/store2"; on ios the
// same link is just another app's page, so the first is shown and the tap opens the market link
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Promotion, PromotionShown,
    ::testing::Values(
        ShownCase{"first_promotion", "desktop",
                  [](const std::string& b) {
                      return promotionText(b + "/store1", b + "/one.png", b + "/store2",
                                           b + "/unused.png");
                  },
                  4, 2, "/store1"},
        ShownCase{"own_store_link_gives_the_second", "android",
                  [](const std::string& b) {
                      return promotionText(kOwnAndroidStorePage, b + "/unused.png", b + "/store2",
                                           b + "/two.png");
                  },
                  3, 3, "/store2"},
        ShownCase{"own_link_of_another_platform_is_promoted", "ios",
                  [](const std::string& b) {
                      return promotionText(kOwnAndroidStorePage, b + "/one.png", b + "/store2",
                                           b + "/unused.png");
                  },
                  4, 2, kOwnAndroidStorePage},
        ShownCase{"blocks_in_any_order_with_text_around", "desktop",
                  [](const std::string& b) {
                      return "Our games!\nPOCETAK4!!!" + b + "/unused.pngKRAJ4!!! and "
                             "POCETAK2!!!" + b + "/one.pngKRAJ2!!!\n\nPOCETAK3!!!" + b +
                             "/store2KRAJ3!!!POCETAK!!!" + b + "/store1KRAJ!!! bye";
                  },
                  4, 2, "/store1"},
        ShownCase{"redirected_picture", "desktop",
                  [](const std::string& b) {
                      return promotionText(b + "/store1", b + "/moved.png", b + "/store2",
                                           b + "/unused.png");
                  },
                  4, 2, "/store1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every case: the menu keeps running, the panel stays hidden, nothing is left held.
struct HiddenCase {
    const char* name;
    const char* why;  // found in the reason the panel gives up
    // Sets up the server; returns the address of the promotion text.
    std::function<std::string(LocalHttpServer& s)> setup;
};

void PrintTo(const HiddenCase& c, std::ostream* os) {
    *os << c.name;
}

class PromotionHidden : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(PromotionHidden, LeavesThePanelHidden) {
    const HiddenCase& c = GetParam();
    LocalHttpServer server;
    ASSERT_TRUE(server.listening());
    // The setup runs before the constructor, so the replies are registered by the time the menu
    // sends its first request.
    Menu m(c.setup(server));
    ASSERT_TRUE(m.settle()) << "the panel neither showed nor gave up";
    // The reason is compared as well as the outcome. A panel hidden by some other failure, such as
    // a mistyped path in the setup, would otherwise pass for the case being tested.
    EXPECT_NE(m.loader->failure.find(c.why), std::string::npos) << m.loader->failure;
    m.expectHidden();
    // Giving up must also let go of what was held: no request still open and no picture in the
    // store.
    EXPECT_EQ(m.h.engine().requestsHeld(), 0u);
    EXPECT_EQ(m.h.engine().pictures().size(), 0u);
    // Nothing the text named outside http and https was asked for.
    for (const auto& p : server.paths()) EXPECT_EQ(p.find("passwd"), std::string::npos) << p;
}

// Registers the text and returns its address, which is just what a setup has to hand back.
std::string servedText(LocalHttpServer& s, const std::string& text) {
    s.on("/promo.txt", Reply::text(200, text));
    return s.url("/promo.txt");
}
// Builds a promotion whose links are good, so that the first picture address decides the outcome.
// Nothing is registered here for "/two.png", and an unknown path is answered with 404, so falling
// back to the second promotion would give a different reason from the one most cases expect.
std::string withPicture(LocalHttpServer& s, const std::string& pictureAddress) {
    return servedText(s, promotionText(s.url("/store1"), pictureAddress, s.url("/store2"),
                                       s.url("/two.png")));
}
// Takes the reply by value and moves it on, which spares copying bodies of several megabytes.
std::string pictureServed(LocalHttpServer& s, Reply picture) {
    s.on("/one.png", std::move(picture));
    return withPicture(s, s.url("/one.png"));
}

// A progressive 2048x2048 of 10,000 scans (160 KB of them): seconds of decoding here, minutes on
// a phone, if let through.
std::string hostileJpeg() {
    // The extra scans join those the picture already has. At about 16 bytes each they add little
    // to the download, yet a scan can make the decoder go over the whole image again, so neither
    // the byte limit nor the declared size gives the cost away. Only counting the scans does.
    return testing_support::withExtraScans(
        testing_support::progressiveJpegBytes(2048, 2048, 0xFFC86432u), 9995);
}

// The cases follow the course of a fetch: getting the text, finding its markers, checking the
// addresses in it, then the picture's bytes, and last the redirects. The second string of each is
// a fragment of the reason expected, so rewording a failure message in the loader can break cases
// here.
INSTANTIATE_TEST_SUITE_P(
    Promotion, PromotionHidden,
    ::testing::Values(
        HiddenCase{"connection_refused", "promotion text",
                   [](LocalHttpServer&) {
                       // Nothing listens on this port, so the connection itself fails and no
                       // status or body ever arrives.
                       return "http://127.0.0.1:" + std::to_string(testing_http::unusedPort()) + "/promo.txt";
                   }},
        HiddenCase{"text_404", "404", [](LocalHttpServer& s) { return s.url("/nothing-here.txt"); }},
        HiddenCase{"text_500", "500",
                   [](LocalHttpServer& s) {
                       // The body is a readable promotion, so the status alone has to make the
                       // panel give up.
                       s.on("/promo.txt", Reply::text(500, promotionText("a", "b", "c", "d")));
                       return s.url("/promo.txt");
                   }},
        HiddenCase{"text_of_50_megabytes", "larger than",
                   [](LocalHttpServer& s) {
                       // The markers come after 52,428,800 bytes of filler. Cutting the body at a
                       // limit and reading on would end in a complaint about markers; the expected
                       // reason is the size.
                       return servedText(s, std::string(50u << 20, 'x') +
                                                promotionText("a", "b", "c", "d"));
                   }},
        HiddenCase{"body_not_text", "markers",
                   [](LocalHttpServer& s) {
                       std::string junk;
                       // 131 is odd, so each run of 256 steps yields every byte value once: 0,
                       // 131, 6, 137 and so on. The 4096 bytes therefore contain zeros and bytes
                       // above 127 as well.
                       for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131) & 0xFF);
                       return servedText(s, junk);
                   }},
        HiddenCase{"markers_missing", "markers",
                   [](LocalHttpServer& s) {
                       // Two complete blocks out of four are not enough; a partial promotion is
                       // not used.
                       return servedText(s, "POCETAK!!!aKRAJ!!! POCETAK2!!!bKRAJ2!!!");
                   }},
        HiddenCase{"markers_reversed", "markers",
                   [](LocalHttpServer& s) {
                       return servedText(s, "KRAJ!!!aPOCETAK!!!POCETAK2!!!bKRAJ2!!!"
                                            "POCETAK3!!!cKRAJ3!!!POCETAK4!!!dKRAJ4!!!");
                   }},
        HiddenCase{"markers_nested", "markers",
                   [](LocalHttpServer& s) {
                       return servedText(s, "POCETAK!!!aPOCETAK2!!!bKRAJ2!!!KRAJ!!!"
                                            "POCETAK3!!!cKRAJ3!!!POCETAK4!!!dKRAJ4!!!");
                   }},
        HiddenCase{"picture_address_file", "picture address",
                   [](LocalHttpServer& s) { return withPicture(s, "file:///etc/passwd"); }},
        HiddenCase{"picture_address_javascript", "picture address",
                   [](LocalHttpServer& s) { return withPicture(s, "javascript:alert(1)"); }},
        HiddenCase{"picture_address_with_control_characters", "picture address",
                   [](LocalHttpServer& s) {
                       // A good picture waits at the part before the line break. A client that cut
                       // the address there would show the panel, so the refusal has to come from
                       // checking the address as a whole.
                       s.on("/one.png", Reply::text(200, testing_support::pngBytes(4, 2, ~0u)));
                       return withPicture(s, s.url("/one.png\r\nX-Injected: 1"));
                   }},
        HiddenCase{"store_link_javascript", "store link",
                   [](LocalHttpServer& s) {
                       // The picture is fine and only the link is bad. The panel must give up over
                       // the link while loading, not wait for a tap to find out.
                       s.on("/one.png", Reply::text(200, testing_support::pngBytes(4, 2, ~0u)));
                       return servedText(s, promotionText("javascript:alert(1)", s.url("/one.png"),
                                                          s.url("/store2"), s.url("/two.png")));
                   }},
        HiddenCase{"picture_404", "404",
                   [](LocalHttpServer& s) { return withPicture(s, s.url("/missing.png")); }},
        HiddenCase{"picture_not_an_image", "not a picture",
                   [](LocalHttpServer& s) {
                       return pictureServed(s, Reply::text(200, "<html>not a picture</html>"));
                   }},
        HiddenCase{"picture_truncated", "cut off",
                   [](LocalHttpServer& s) {
                       // The first half still starts with the PNG signature, so the data is
                       // recognised as a picture and the reason is its missing end, unlike the
                       // HTML case above.
                       std::string png = testing_support::pngBytes(64, 64, 0xFF808080u);
                       return pictureServed(s, Reply::text(200, png.substr(0, png.size() / 2)));
                   }},
        HiddenCase{"picture_declares_30000_by_30000", "30000x30000",
                   [](LocalHttpServer& s) {
                       // Only a header is sent, a few bytes that declare 900 million pixels, or
                       // 3.6 billion bytes at four per pixel. The refusal has to rest on the
                       // declared size, before memory is set aside for it.
                       return pictureServed(
                           s, Reply::text(200, testing_support::pngHeaderOnly(30000, 30000)));
                   }},
        HiddenCase{
            "picture_jpeg_of_10000_scans", "more than 64 scans",
            [](LocalHttpServer& s) { return pictureServed(s, Reply::text(200, hostileJpeg())); }},
        HiddenCase{"picture_gif_image_of_4_gigabytes", "65535x65535",
                   [](LocalHttpServer& s) {
                       // 65535 is the largest side a GIF can declare in its 16-bit fields. Squared
                       // it gives 4,294,836,225 pixels, about 4 GB at one byte each, which the
                       // small download does not reveal.
                       return pictureServed(s,
                                            Reply::text(200, testing_support::fourGigabyteGif()));
                   }},
        HiddenCase{"picture_over_4_megabytes", "larger than",
                   [](LocalHttpServer& s) {
                       // 5,242,880 bytes, over the limit of 4 megabytes. They are no picture
                       // either, so the expected reason shows that the size is judged before the
                       // content.
                       return pictureServed(s, Reply::text(200, std::string(5u << 20, 'x')));
                   }},
        HiddenCase{"text_redirected_to_another_scheme", "promotion text",
                   [](LocalHttpServer& s) {
                       s.on("/promo.txt", Reply::redirect("file:///etc/passwd"));
                       return s.url("/promo.txt");
                   }},
        HiddenCase{"picture_redirected_to_another_scheme", "promotion picture",
                   [](LocalHttpServer& s) {
                       // The address in the text is plain http and passes the check made on it.
                       // The scheme changes only in the redirect, so the rule has to hold for
                       // redirect targets too.
                       return pictureServed(s, Reply::redirect("ftp://127.0.0.1/passwd.png"));
                   }},
        HiddenCase{"redirect_loop", "redirects",
                   [](LocalHttpServer& s) {
                       // The address leads back to itself, so the fetch ends only because the
                       // number of redirects is limited.
                       s.on("/promo.txt", Reply::redirect(s.url("/promo.txt")));
                       return s.url("/promo.txt");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that takes the request and then says nothing, or one byte a second: the menu runs on
// with the panel hidden, and leaving it hangs up on the server.
struct SlowCase {
    const char* name;
    bool slowPicture;  // the text comes at once and the picture is slow
    Reply reply;
};

void PrintTo(const SlowCase& c, std::ostream* os) {
    *os << c.name;
}

class PromotionStalled : public ::testing::TestWithParam<SlowCase> {};

TEST_P(PromotionStalled, TheMenuRunsOnAndLeavingItHangsUp) {
    const SlowCase& c = GetParam();
    LocalHttpServer server;
    ASSERT_TRUE(server.listening());
    std::string url = server.url("/promo.txt");
    // Just one reply is slow in each case. With a slow picture the text is served at once, which
    // brings the loader to its second request; otherwise the text itself is slow and no picture is
    // asked for.
    if (c.slowPicture) {
        server.on("/one.png", c.reply);
        url = withPicture(server, server.url("/one.png"));
    } else {
        server.on("/promo.txt", c.reply);
    }
    Menu m(url);
    // Shorter than the 1000 ms between dripped bytes, and long enough for the request to reach the
    // server.
    m.runFor(300ms);
    // No reason yet and one request held: the loader is still waiting and has not given up. One is
    // the right count for the picture cases too, since the text's request is finished before the
    // picture's begins.
    EXPECT_EQ(m.loader->failure, "");
    EXPECT_EQ(m.h.engine().requestsHeld(), 1u);
    m.expectHidden();
    // Leaving the menu while the fetch runs.
    m.h.load("Staza1");
    // Gives the scene change time to take effect. The menu is gone after this, so m.loader is not
    // touched again.
    m.h.frames(2);
    EXPECT_EQ(m.h.engine().requestsHeld(), 0u);
    // The engine's list and the client's own are checked apart: dropping a request from the first
    // without cancelling it in the second would leave the transfer running.
    EXPECT_EQ(m.h.engine().http().pendingCount(), 0u);
    // The server learns of the closed connection in its own time, so the test polls for up to
    // three seconds before it compares the count.
    auto until = std::chrono::steady_clock::now() + 3s;
    while (server.connectionsLeftByClient() < 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(server.connectionsLeftByClient(), 1);
}

// The dripped text is 82 bytes long, so at one byte a second it would take over a minute. The test
// leaves long before that and sees only an unfinished transfer.
INSTANTIATE_TEST_SUITE_P(
    Promotion, PromotionStalled,
    ::testing::Values(SlowCase{"text_never_answered", false, Reply::stall()},
                      SlowCase{"text_dripping", false,
                               Reply::drip(promotionText("a", "b", "c", "d"), 1000ms)},
                      SlowCase{"picture_never_answered", true, Reply::stall()},
                      SlowCase{"picture_dripping", true,
                               Reply::drip(testing_support::pngBytes(8, 8, ~0u), 1000ms)}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes further than the hidden cases with the two costliest pictures: it also watches the frame
// counter and the decodes, since a refused picture must neither stop the menu nor leave work
// behind.
TEST(PromotionPanel, AHostilePictureLeavesTheMenuRunning) {
    struct Case {
        const char* name;
        std::string picture;
        const char* why;
    };
    const Case cases[] = {
        {"jpeg of 10000 scans", hostileJpeg(), "scans"},
        {"gif image of 4 GB", testing_support::fourGigabyteGif(), "65535x65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        ASSERT_TRUE(server.listening());
        Menu m(pictureServed(server, Reply::text(200, c.picture)));
        // Taken before the wait, so that the frames run while the picture is fetched and judged
        // are included in the comparison.
        const auto before = m.h.engine().time.frameCount;
        ASSERT_TRUE(m.settle());
        EXPECT_NE(m.loader->failure.find(c.why), std::string::npos) << m.loader->failure;
        EXPECT_GT(m.h.engine().time.frameCount, before);
        // The menu goes on, the panel hidden and nothing of the picture kept.
        m.h.frames(60);
        EXPECT_GE(m.h.engine().time.frameCount, before + 60);
        m.expectHidden();
        // No decode may be waiting for its result or still running on the worker. One left there
        // would keep its memory and processor time although the panel has already given up.
        EXPECT_EQ(m.h.engine().decodesHeld(), 0u);
        EXPECT_EQ(m.h.engine().decodesOnWorker(), 0u);
        EXPECT_EQ(m.h.engine().pictures().size(), 0u);
    }
}

TEST(PromotionPanel, IosReadsItsOwnAddressAndEveryOtherPlatformTheAndroidOne) {
    for (const char* platformName : {"android", "ios", "desktop"}) {
        LocalHttpServer server;
        ASSERT_TRUE(server.listening());
        server.on("/one.png", Reply::text(200, testing_support::pngBytes(4, 2, ~0u)));
        // The second picture address is "x", which could not be fetched. The panel still shows,
        // because only the chosen promotion has to be usable.
        std::string text =
            promotionText(server.url("/store1"), server.url("/one.png"), server.url("/s2"), "x");
        // Both addresses serve the same text, so the panel looks alike either way and only the
        // requested path tells which address was used.
        server.on("/android.txt", Reply::text(200, text));
        server.on("/ios.txt", Reply::text(200, text));
        GameHarness h(1, platformName);
        h.http(std::make_shared<platform::CurlHttpClient>());
        h.promoUrls(server.url("/android.txt"), server.url("/ios.txt"));
        h.load("Menu");
        auto* loader = h.component<loadPicture>("promoPicture");
        auto until = std::chrono::steady_clock::now() + 5s;
        // The same wait as in Menu::settle, written out because that helper takes a single address
        // and this test needs one for each platform.
        while (!loader->loadedImg && loader->failure.empty() &&
               std::chrono::steady_clock::now() < until) {
            h.frames(1);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(loader->loadedImg) << platformName;
        const std::string expected = std::string(platformName) == "ios" ? "/ios.txt" : "/android.txt";
        EXPECT_EQ(loader->url2, server.url(expected)) << platformName;
        ASSERT_FALSE(server.paths().empty());
        // The first path is the text's; the picture's request can only follow once the text has
        // been read.
        EXPECT_EQ(server.paths().front(), expected) << platformName;
    }
}

TEST(PromotionPanel, WithoutNetworkTheMenuDrawsNothingOfIt) {
    GameHarness h;  // no client: every request fails at once
    h.load("Menu");
    h.frames(3);
    auto* loader = h.component<loadPicture>("promoPicture");
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->loadedImg);
    // Counts the draw commands with the hidden panel still in the scene. If the number is the same
    // after the panel is destroyed, it contributed none, not even an empty or transparent one.
    const auto withPanel = h.engine().buildDrawList().cmds.size();
    h.scene().destroy(*h.find("promoPanel"));
    // Lets the removal take effect before the commands are counted again.
    h.frames(1);
    EXPECT_EQ(h.engine().buildDrawList().cmds.size(), withPanel);
}

class PromotionPlacement : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PromotionPlacement, ItCoversNoneOfTheMenusButtons) {
    LocalHttpServer server;
    ASSERT_TRUE(server.listening());
    server.on("/one.png", Reply::text(200, testing_support::pngBytes(4, 2, ~0u)));
    Menu m(withPicture(server, server.url("/one.png")));
    // Set after the scene has loaded, so the layout has to follow a change of screen size.
    m.h.screenSize(GetParam().first, GetParam().second);
    ASSERT_TRUE(m.settle());
    ASSERT_TRUE(m.loader->loadedImg);
    engine::Rect panel = m.h.engine().uiScreenRect(*m.h.find("promoBg"));
    EXPECT_GE(panel.x, 0);
    EXPECT_LE(panel.x + panel.w, static_cast<float>(GetParam().first));
    EXPECT_LE(panel.y + panel.h, static_cast<float>(GetParam().second));
    // Each name must exist in the menu, because the result of find is dereferenced: renaming one
    // of these objects would crash the test instead of failing it.
    for (const char* name : {"play", "loadGame", "newGameButton", "howToPlayButton", "exitButton",
                             "soundToggle", "Left", "Right", "character1", "character2",
                             "character3", "averageHouse", "title"}) {
        engine::Rect r = m.h.engine().uiScreenRect(*m.h.find(name));
        // Two rectangles overlap when each begins before the other ends on both axes. The
        // comparisons are strict, so touching edges are allowed: a button from x 100 to 200 and a
        // panel starting at 200 do not overlap.
        bool overlap = r.x < panel.x + panel.w && panel.x < r.x + r.w && r.y < panel.y + panel.h &&
                       panel.y < r.y + r.h;
        EXPECT_FALSE(overlap) << name;
    }
}

// 16:9, 4:3 and a wide phone.
INSTANTIATE_TEST_SUITE_P(Promotion, PromotionPlacement,
                         ::testing::Values(std::pair{1280, 720}, std::pair{960, 720},
                                           std::pair{2400, 1080}));

}  // namespace
