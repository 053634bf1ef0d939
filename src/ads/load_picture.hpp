#pragma once
// The promotion panel of the menu: fetches a short text naming two promoted games (a store link
// and a picture address each), downloads the picture of the first, or of the second when the
// first is this game itself, decodes it off the frame loop, and only then shows the panel.
// Anything that goes wrong leaves the panel hidden.
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"

namespace game {

// The four fields of a promotion text, each taken exactly as it stands between its markers.
struct Promotion {
    std::string urlPic1, imgPic1, urlPic2, imgPic2;
};

// Reads a promotion text: each field is the text between the first start marker and the first
// end marker of its pair, anywhere in the text and in any order. Nothing when a marker is
// missing, an end comes before its start, or a field holds a marker (a nested or broken text),
// so that a half-read text never shows a wrong picture or link.
std::optional<Promotion> readPromotion(std::string_view text);

// A picture address the panel may fetch: http or https, and nothing a URL may not hold.
bool promotionPictureAddress(const std::string& url);

class loadPicture : public engine::GameBehaviour<loadPicture> {
  public:
    static constexpr std::string_view kTypeName = "loadPicture";
    // What may come down: a promotion text is a few lines, a picture a few hundred KB.
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    static constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;

    engine::ObjectRef imageToDisplay;  // holds the Image that receives the picture
    std::string urlPic1;
    std::string imgPic1;
    std::string urlPic2;
    std::string imgPic2;
    std::string picUrlReserve;
    bool loadedImg = false;
    engine::ObjectRef text;
    engine::ObjectRef text2;
    engine::ObjectRef adLabel;
    engine::ObjectRef okvir;  // the picture's frame
    engine::ObjectRef bg;
    std::string textFromWWW;
    std::string url2;
    bool loadedText = false;

    // Where the promotion text comes from on iOS; url2 starts as the Android one (set in the
    // scene, both from the configuration or the command line).
    std::string iosUrl;

    void start() override;
    engine::Routine GetTextFromWWW();
    engine::Routine loadSpriteImageFromUrl(std::string URL);
    void onPictureUrlClick();
    void fields(engine::Fields& f) const override;

    // Why the panel stayed hidden, for logs and dumps (empty while loading or once shown).
    std::string failure;

  private:
    void fail(std::string why);
    // The finished fetch when it brought a body; else the failure is noted, the request let go
    // of, and nothing is returned.
    const engine::HttpResult* arrived(const std::string& what);
    // The store link a tap opens.
    const std::string& chosenLink() const;
    engine::Fetch fetch_;
    engine::Decoding decoding_;
};

}  // namespace game
