/*
 * Runs the promotion panel as two coroutines in a row. The first fetches the text and cuts four
 * fields out of it by their markers; the second fetches one picture, decodes it and switches the
 * panel's parts on. Both use the same fetch_, so the first lets go of it before starting the
 * second. Each step that fails records a reason and ends the chain before anything is shown. The
 * picture and the tap's link are picked by the same comparison with the display's globalGame, so
 * they belong to the same game.
 */
#include "ads/load_picture.hpp"

#include <array>

#include "engine/scene.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"

namespace game {

namespace {

// The digit stands before the exclamation marks, so a search for "POCETAK!!!" does not stop at
// "POCETAK2!!!".
struct Markers {
    std::string_view start, end;
};
// In the order of the fields.
constexpr std::array<Markers, 4> kMarkers{{{"POCETAK!!!", "KRAJ!!!"},
                                           {"POCETAK2!!!", "KRAJ2!!!"},
                                           {"POCETAK3!!!", "KRAJ3!!!"},
                                           {"POCETAK4!!!", "KRAJ4!!!"}}};

// Checks against all four pairs, so a field that swallowed another pair's marker is caught too.
bool holdsMarker(std::string_view value) {
    for (const auto& m : kMarkers)
        if (value.find(m.start) != std::string_view::npos ||
            value.find(m.end) != std::string_view::npos)
            return true;
    return false;
}

// For "POCETAK!!!abcKRAJ!!!" start is 0, from is 10 and end is 13, which gives "abc". Markers with
// nothing between them give an empty string, not a failure.
std::optional<std::string> field(std::string_view text, const Markers& m) {
    const auto start = text.find(m.start);
    const auto end = text.find(m.end);
    if (start == std::string_view::npos || end == std::string_view::npos) return std::nullopt;
    const auto from = start + m.start.size();
    // Also keeps end - from, an unsigned subtraction, from wrapping round.
    if (end < from) return std::nullopt;
    std::string_view value = text.substr(from, end - from);
    if (holdsMarker(value)) return std::nullopt;
    return std::string(value);
}

// Only s is folded to lower case, and only A to Z, so the prefix must be passed in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

void enableText(engine::GameObject* o) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::Text>()) t->enabled = true;
}

}  // namespace

std::optional<Promotion> readPromotion(std::string_view text) {
    std::array<std::string, 4> values;
    for (std::size_t i = 0; i < kMarkers.size(); ++i) {
        auto v = field(text, kMarkers[i]);
        if (!v) return std::nullopt;
        values[i] = std::move(*v);
    }
    // The values go in by position, so kMarkers and the members of Promotion must keep the same
    // order.
    return Promotion{values[0], values[1], values[2], values[3]};
}

bool promotionPictureAddress(const std::string& url) {
    return engine::Platform::allowedUrl(url) &&
           (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"));
}

void loadPicture::start() {
    if (engine().platform.isIos() && !iosUrl.empty()) url2 = iosUrl;
    if (url2.empty()) return;  // no address configured: no panel
    startRoutine(GetTextFromWWW());
}

// Waits by looking at the fetch once a frame. The loop also ends when the result is gone, which
// arrived() then reports as a failure.
engine::Routine loadPicture::GetTextFromWWW() {
    if (!promotionPictureAddress(url2)) {
        fail("the promotion text address is not an http or https address");
        co_return;
    }
    fetch_.start(engine(), url2, kMaxTextBytes);
    while (fetch_.result() && !fetch_.result()->done()) co_await nextFrame();
    const engine::HttpResult* r = arrived("promotion text");
    if (!r) co_return;
    // Copied before the reset, because r points to the result held by fetch_.
    textFromWWW = r->body;
    fetch_.reset();
    loadedText = true;
    auto promotion = readPromotion(textFromWWW);
    if (!promotion) {
        fail("promotion text: a field is missing or its markers are out of order");
        co_return;
    }
    urlPic1 = promotion->urlPic1;
    imgPic1 = promotion->imgPic1;
    urlPic2 = promotion->urlPic2;
    imgPic2 = promotion->imgPic2;
    display* d = display::of(scene());
    // Without a display the name is empty, so the first game is taken unless its link is empty
    // too.
    const std::string own = d ? d->globalGame : std::string();
    startRoutine(loadSpriteImageFromUrl(urlPic1 != own ? imgPic1 : imgPic2));
}

// The address is taken by value so that the coroutine has its own copy across the waits.
engine::Routine loadPicture::loadSpriteImageFromUrl(std::string URL) {
    // A panel whose tap would lead nowhere, or whose picture comes from somewhere the game does
    // not fetch from, is not shown.
    if (!engine::Platform::allowedUrl(chosenLink())) {
        fail("promotion: the store link cannot be opened");
        co_return;
    }
    if (!promotionPictureAddress(URL)) {
        fail("promotion: the picture address is not an http or https address");
        co_return;
    }
    fetch_.start(engine(), URL, kMaxPictureBytes);
    while (fetch_.result() && !fetch_.result()->done()) co_await nextFrame();
    const engine::HttpResult* r = arrived("promotion picture");
    if (!r) co_return;
    // Decoded away from the frame loop: the menu runs on whatever the server sent.
    decoding_.start(engine(), r->body);
    fetch_.reset();
    while (decoding_.result() && !decoding_.result()->done()) co_await nextFrame();
    const engine::PictureDecode* decoded = decoding_.result();
    if (!decoded || !decoded->ok()) {
        fail("promotion picture: " + (decoded ? decoded->error : std::string("decode gone")));
        decoding_.reset();
        co_return;
    }
    // Taken out before decoding_ is reset, since decoded comes from it.
    const engine::PictureId picture = decoded->picture;
    decoding_.reset();
    engine::GameObject* shown = imageToDisplay;
    auto* img = shown ? shown->getComponent<engine::Image>() : nullptr;
    if (!img) {
        fail("promotion: no image to show the picture in");
        co_return;
    }
    // There is no wait from here to the end, so the parts of the panel come on together.
    img->picture = picture;
    img->enabled = true;
    enableText(text);
    enableText(text2);
    if (engine::GameObject* o = adLabel) o->setActive(true);
    if (auto* own = gameObject().getComponent<engine::Image>()) own->enabled = true;
    if (engine::GameObject* o = okvir) o->setActive(true);
    loadedImg = true;
    if (engine::GameObject* o = bg) o->setActive(true);
}

const std::string& loadPicture::chosenLink() const {
    display* d = display::of(scene());
    const std::string own = d ? d->globalGame : std::string();
    return urlPic1 != own ? urlPic1 : urlPic2;
}

void loadPicture::onPictureUrlClick() {
    if (!loadedImg) return;
    engine().openUrl(chosenLink());
}

// The returned pointer lasts only until fetch_ is reset, so callers take what they need first.
const engine::HttpResult* loadPicture::arrived(const std::string& what) {
    const engine::HttpResult* r = fetch_.result();
    if (r && r->ok()) return r;
    fail(what + ": " + (r ? r->errorText : std::string("request gone")));
    fetch_.reset();
    return nullptr;
}

// Only notes the reason; the caller has to end its routine itself.
void loadPicture::fail(std::string why) {
    failure = std::move(why);
}

// iosUrl is not listed, but start() copies it into url2 when it is used.
void loadPicture::fields(engine::Fields& f) const {
    f("imageToDisplay", imageToDisplay.get());
    f("urlPic1", urlPic1);
    f("imgPic1", imgPic1);
    f("urlPic2", urlPic2);
    f("imgPic2", imgPic2);
    f("picUrlReserve", picUrlReserve);
    f("loadedImg", loadedImg);
    f("text", text.get());
    f("text2", text2.get());
    f("adLabel", adLabel.get());
    f("okvir", okvir.get());
    f("bg", bg.get());
    f("textFromWWW", textFromWWW);
    f("url2", url2);
    f("loadedText", loadedText);
    f("failure", failure);
}

}  // namespace game
